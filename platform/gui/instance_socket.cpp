#include "platform/gui/instance_socket.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The folder at `path`, opened without following a link at its end, when it is a folder of
// this user's with none of the `forbidden` mode bits; -1 otherwise.
int OpenOwnFolder(const std::string& path, mode_t forbidden)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & forbidden) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A path as given in the environment: absolute, without the trailing "/" that would make
// the open follow a link at its end; empty when not absolute.
std::string FolderFromEnvironment(const char* variable)
{
    const char* value = std::getenv(variable);
    std::string path = value != nullptr ? value : "";
    if (path.empty() || path[0] != '/')
        return std::string();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool SocketAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

int NewSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

// The user the program at the other end of a connected socket runs as; -1 when unknown.
long PeerUser(int fd)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials)
        return -1;
    return static_cast<long>(credentials.uid);
}

bool IsOwnUser(int fd) { return PeerUser(fd) == static_cast<long>(::geteuid()); }

// Whether a socket stands at `name` that nothing listens at (left by a copy that ended
// without removing it). Anything else there, or a socket that answers, is not ours to remove.
bool IsDeadSocket(int folder, const std::string& name, const std::string& address)
{
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISSOCK(st.st_mode))
        return false;
    sockaddr_un to{};
    const int probe = NewSocket();
    if (probe < 0 || !SocketAddress(address, to)) {
        if (probe >= 0)
            ::close(probe);
        return false;
    }
    const bool refused =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 && errno == ECONNREFUSED;
    ::close(probe);
    return refused;
}

int MillisecondsLeft(std::chrono::steady_clock::time_point end)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for `events` on fd until `end`; false when the time is up first.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point end)
{
    for (;;) {
        pollfd one{fd, events, 0};
        const int ready = ::poll(&one, 1, MillisecondsLeft(end));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

CInstanceFolder::CInstanceFolder()
{
    // The user's runtime folder: the system makes it for this user alone.
    m_path = FolderFromEnvironment("XDG_RUNTIME_DIR");
    if (!m_path.empty()) {
        m_fd = OpenOwnFolder(m_path, S_IWGRP | S_IWOTH);
        if (m_fd >= 0)
            return;
    }
    // Else a folder of the program's own in the temporary folder, which anyone may
    // write in: whoever made the folder first owns it, so it is used only when it is
    // this user's and no one else's.
    std::string temporary = FolderFromEnvironment("TMPDIR");
    if (temporary.empty())
        temporary = "/tmp";
    m_path = (temporary == "/" ? std::string() : temporary) + "/stirpex-" + std::to_string(::geteuid());
    ::mkdir(m_path.c_str(), 0700);
    m_fd = OpenOwnFolder(m_path, S_IRWXG | S_IRWXO);
}

CInstanceFolder::~CInstanceFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string CInstanceFolder::AddressOf(const std::string& name) const
{
    const std::string path = m_path + "/" + name;
    if (path.size() < sizeof(sockaddr_un::sun_path))
        return path;
    return "/proc/self/fd/" + std::to_string(m_fd) + "/" + name;
}

std::string AfxInstanceSocketName(const std::string& upperClass)
{
    std::string name = "stirpex-" + upperClass;
    for (char& c : name)
        if (c == '/' || c == '\0')
            c = '_';
    return name;
}

CInstanceListener::~CInstanceListener() { Close(); }

bool CInstanceListener::Listen(const std::string& name)
{
    Close();
    CInstanceFolder folder;
    if (!folder.IsSafe())
        return false;
    const int dir = folder.Descriptor();
    // Held for as long as this copy listens: whoever holds it may remove a dead socket.
    const int lock =
        ::openat(dir, (name + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    struct stat st {};
    if (lock < 0 || ::fstat(lock, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        if (lock >= 0)
            ::close(lock);
        return false;
    }
    const std::string address = folder.AddressOf(name);
    sockaddr_un at{};
    const int fd = NewSocket();
    bool bound =
        fd >= 0 && SocketAddress(address, at) && ::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0;
    if (!bound && fd >= 0 && errno == EADDRINUSE && IsDeadSocket(dir, name, address)) {
        ::unlinkat(dir, name.c_str(), 0);
        bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0;
    }
    // Only this user may even try to connect.
    if (bound)
        ::fchmodat(dir, name.c_str(), 0600, 0);
    if (!bound || ::listen(fd, 16) != 0) {
        if (bound)
            ::unlinkat(dir, name.c_str(), 0);
        if (fd >= 0)
            ::close(fd);
        ::close(lock);
        return false;
    }
    m_folder = ::fcntl(dir, F_DUPFD_CLOEXEC, 0);
    m_lock = lock;
    m_socket = fd;
    m_name = name;
    m_owner = ::getpid();
    return true;
}

int CInstanceListener::Accept()
{
    while (m_socket >= 0) {
        const int fd = ::accept4(m_socket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return -1;
        }
        if (IsOwnUser(fd))
            return fd;
        ::close(fd);
    }
    return -1;
}

void CInstanceListener::Close()
{
    if (m_socket < 0)
        return;
    // A process forked from this copy leaves the copy's socket where it is.
    struct stat st {};
    if (m_owner == ::getpid() && m_folder >= 0 && ::fstatat(m_folder, m_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISSOCK(st.st_mode))
        ::unlinkat(m_folder, m_name.c_str(), 0);
    ::close(m_socket);
    if (m_folder >= 0)
        ::close(m_folder);
    // The lock file stays: removing it would let two copies each hold a lock of their own.
    ::close(m_lock);
    m_socket = m_folder = m_lock = -1;
    m_name.clear();
}

CInstanceConnection::~CInstanceConnection() { Close(); }

bool CInstanceConnection::Connect(const std::string& name)
{
    Close();
    m_problem = INSTANCE_SOCKET_FINE;
    CInstanceFolder folder;
    m_where = folder.Path();
    if (!folder.IsSafe()) {
        m_problem = INSTANCE_SOCKET_NO_SAFE_FOLDER;
        return false;
    }
    m_where = folder.Path() + "/" + name;
    struct stat st {};
    if (::fstatat(folder.Descriptor(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false; // no copy has announced itself
    if (!S_ISSOCK(st.st_mode)) {
        m_problem = INSTANCE_SOCKET_NAME_TAKEN;
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        m_problem = INSTANCE_SOCKET_FOREIGN_LISTENER;
        return false;
    }
    sockaddr_un to{};
    const int fd = NewSocket();
    if (fd < 0 || !SocketAddress(folder.AddressOf(name), to)) {
        if (fd >= 0)
            ::close(fd);
        m_problem = INSTANCE_SOCKET_NOT_ANSWERING;
        return false;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        // Refused: a socket left by a copy that has ended; nothing runs.
        m_problem = errno == ECONNREFUSED ? INSTANCE_SOCKET_FINE : INSTANCE_SOCKET_NOT_ANSWERING;
        ::close(fd);
        return false;
    }
    if (!IsOwnUser(fd)) {
        m_problem = INSTANCE_SOCKET_FOREIGN_LISTENER;
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

bool CInstanceConnection::Send(const std::string& bytes, int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    std::size_t sent = 0;
    while (m_fd >= 0 && sent < bytes.size()) {
        const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(m_fd, POLLOUT, end))
            continue;
        return false;
    }
    return m_fd >= 0;
}

bool CInstanceConnection::ReadLine(std::string& line, std::size_t longest, int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const std::size_t newline = m_pending.find('\n');
        if (newline != std::string::npos && newline < longest) {
            line = m_pending.substr(0, newline + 1);
            m_pending.erase(0, newline + 1);
            return true;
        }
        if (m_fd < 0 || m_pending.size() >= longest)
            return false;
        char buffer[4096];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            m_pending.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(m_fd, POLLIN, end))
            continue;
        return false;
    }
}

void CInstanceConnection::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_pending.clear();
}
