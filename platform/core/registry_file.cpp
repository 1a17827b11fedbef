#include "platform/core/registry_file.h"

#include "platform/core/linked_file.h"
#include "platform/core/save_file.h"
#include "platform/core/win_error.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int g_lockWaitMs = 5000;

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// mkdir -p, private to the user as a settings folder should be.
bool MakeDirectories(const std::string& dir)
{
    if (dir.empty() || dir == "/" || dir == ".")
        return true;
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    if (!MakeDirectories(DirectoryOf(dir)))
        return false;
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string HomeDirectory()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return home;
    const passwd* pw = ::getpwuid(::getuid());
    if (pw != nullptr && pw->pw_dir != nullptr)
        return pw->pw_dir;
    return "/tmp";
}

void SyncDirectory(const std::string& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string ErrnoText(const char* what, const std::string& path, int err = errno)
{
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

class LockHolder {
public:
    explicit LockHolder(int fd) : m_fd(fd) {}
    ~LockHolder()
    {
        if (m_fd >= 0) {
            ::flock(m_fd, LOCK_UN);
            ::close(m_fd);
        }
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd;
};

} // namespace

void RegistryFile::SetLockWait(int milliseconds) { g_lockWaitMs = milliseconds; }

void RegistryFile::SetPath(const std::string& path)
{
    // An open batch ends with the file it was for (its changes written there).
    if (m_batchDepth > 0) {
        m_batchDepth = 1;
        EndBatch();
    }
    m_path = path;
    m_pathResolved = !path.empty();
    m_loaded = false;
    m_identity = Identity{};
    m_tree = RegistryKeyNode{};
    m_setAsidePath.clear();
    m_damageReason.clear();
    m_damagedInPlace = false;
    m_ioError.clear();
    m_failedWrites = 0;
}

void RegistryFile::ResolvePath()
{
    if (m_pathResolved)
        return;
    const char* named = std::getenv("STIRPEX_REGISTRY");
    if (named != nullptr && *named != '\0') {
        m_path = named;
    } else {
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        // The XDG rules ignore a relative path here.
        const std::string base = (xdg != nullptr && xdg[0] == '/') ? std::string(xdg) : HomeDirectory() + "/.config";
        m_path = base + "/stirpex/registry.txt";
    }
    m_pathResolved = true;
}

const std::string& RegistryFile::Path()
{
    ResolvePath();
    return m_path;
}

std::string RegistryFile::TargetPath() const { return LinkedFilePath(m_path); }

RegistryFile::Identity RegistryFile::Identity::Of(const struct stat& st)
{
    Identity id;
    id.exists = true;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = static_cast<unsigned long long>(st.st_size);
    id.mtimeSec = st.st_mtim.tv_sec;
    id.mtimeNsec = st.st_mtim.tv_nsec;
    return id;
}

RegistryFile::Identity RegistryFile::StatFile() const
{
    struct stat st;
    if (::stat(m_path.c_str(), &st) != 0)
        return Identity{};
    return Identity::Of(st);
}

const RegistryKeyNode& RegistryFile::Tree()
{
    ResolvePath();
    if (!m_loaded || StatFile() != m_identity) {
        // A batch holds the lock already: a second one would wait for it.
        if (m_batchLock >= 0) {
            LoadFromDisk(true);
            return m_tree;
        }
        if (!LoadFromDisk(false)) {
            // Damaged: set it aside under the lock, after reading it once more
            // (another program may just have replaced it with a good one).
            MakeDirectories(DirectoryOf(m_path));
            LockHolder lock(LockFile());
            if (lock.Held())
                LoadFromDisk(true);
            else
                m_damagedInPlace = true; // it cannot be moved safely: keep off it
        }
    }
    return m_tree;
}

bool RegistryFile::LoadFromDisk(bool locked)
{
    m_tree = RegistryKeyNode{};
    m_identity = Identity{};
    m_loaded = true;
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) {
            m_ioError = ErrnoText("Cannot read", m_path);
            // Read again next time rather than keep an empty tree for good.
            m_loaded = false;
        }
        return true;
    }
    std::string text;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    if (ok) {
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0)
                break;
            text.append(buf, static_cast<std::size_t>(n));
        }
    }
    if (!ok) {
        m_ioError = ErrnoText("Cannot read", m_path);
        ::close(fd);
        m_loaded = false;
        return true;
    }
    ::close(fd);
    m_identity = Identity::Of(st);

    std::string error;
    if (ParseRegistryText(text, m_tree, error))
        return true;
    m_tree = RegistryKeyNode{};
    m_damageReason = error;
    if (!locked) {
        m_loaded = false;
        return false;
    }
    SetAside(error);
    return true;
}

void RegistryFile::SetAside(const std::string& reason)
{
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tmNow{};
    ::localtime_r(&now, &tmNow);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tmNow);
    const std::string damaged = TargetPath();
    std::string target = damaged + ".damaged-" + stamp;
    struct stat st;
    for (int n = 2; ::lstat(target.c_str(), &st) == 0; ++n)
        target = damaged + ".damaged-" + stamp + "-" + std::to_string(n);
    m_damageReason = reason;
    if (::rename(damaged.c_str(), target.c_str()) != 0) {
        // The damaged file stays where it is; it must not be overwritten, so
        // every write fails until it has been moved.
        m_ioError = ErrnoText("Cannot set aside the damaged settings file", damaged);
        m_setAsidePath.clear();
        m_damagedInPlace = true;
        m_identity = StatFile();
        m_loaded = false;
        return;
    }
    SyncDirectory(DirectoryOf(damaged));
    m_setAsidePath = target;
    m_damagedInPlace = false;
    m_identity = Identity{};
}

int RegistryFile::LockFile()
{
    // Beside the file the path leads to: a copy that names it through a link and one
    // that names it itself take the same lock.
    const std::string lockPath = TargetPath() + ".lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_ioError = ErrnoText("Cannot lock", lockPath);
        return -1;
    }
    // Another copy of the program holds the lock only for one write; one that
    // holds it longer is hung, and this program must not hang with it.
    const int stepMs = 20;
    for (int waitedMs = 0;; waitedMs += stepMs) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return fd;
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        if (errno == EWOULDBLOCK && waitedMs >= g_lockWaitMs) {
            m_ioError =
                "The settings file " + m_path + " is held by another copy of the program, which does not let go";
            ::close(fd);
            return -1;
        }
        if (errno == EWOULDBLOCK)
            ::usleep(stepMs * 1000);
    }
    m_ioError = ErrnoText("Cannot lock", lockPath);
    ::close(fd);
    return -1;
}

bool RegistryFile::WriteTree(const RegistryKeyNode& tree)
{
    // The save clears the temporary files that stopped writers left, and only those that
    // no save holds: the settings lock alone does not keep them from one that does not
    // share it (its lock file removed meanwhile, say). Through a symbolic link the file it
    // leads to is replaced, beside itself.
    const std::string target = TargetPath();
    const std::string text = FormatRegistryText(tree);
    CSaveFile file;
    CFileException error;
    if (!file.OpenNative(target, &error, 0600)) {
        m_ioError = ErrnoText("Cannot create a temporary file beside", target, error.m_lOsError);
        return false;
    }
    try {
        file.Write(text.data(), static_cast<UINT>(text.size()));
        file.Commit();
    } catch (CFileException* e) {
        AfxCatchGuard caught(e);
        m_ioError = ErrnoText("Cannot write", target, e->m_lOsError);
        return false;
    }
    m_identity = StatFile();
    m_ioError.clear();
    return true;
}

void RegistryFile::BeginBatch()
{
    if (m_batchDepth++ > 0)
        return;
    m_batchChanged = false;
    ResolvePath();
    if (!MakeDirectories(DirectoryOf(m_path)))
        return;
    m_batchLock = LockFile();
    if (m_batchLock >= 0)
        LoadFromDisk(true);
}

bool RegistryFile::EndBatch()
{
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return true;
    bool written = true;
    if (m_batchLock >= 0 && m_batchChanged && !WriteTree(m_tree)) {
        m_loaded = false; // read what is really on disk next time
        ++m_failedWrites;
        written = false;
    }
    LockHolder release(m_batchLock);
    m_batchLock = -1;
    m_batchChanged = false;
    return written;
}

long RegistryFile::Modify(const std::function<long(RegistryKeyNode&, bool&)>& change)
{
    if (m_batchLock >= 0) {
        // Under the batch's lock the tree is what is on disk with the batch's changes:
        // this one joins them, and a change that fails leaves none of itself behind.
        if (!m_loaded) {
            ++m_failedWrites;
            return ERROR_REGISTRY_IO_FAILED;
        }
        const std::string before = FormatRegistryText(m_tree);
        bool changed = false;
        const long rc = change(m_tree, changed);
        std::string error;
        if (rc != ERROR_SUCCESS) {
            m_tree = RegistryKeyNode{};
            ParseRegistryText(before, m_tree, error);
        } else if (changed)
            m_batchChanged = true;
        return rc;
    }
    ResolvePath();
    if (!MakeDirectories(DirectoryOf(m_path))) {
        m_ioError = ErrnoText("Cannot create the settings folder for", m_path);
        ++m_failedWrites;
        return ERROR_REGISTRY_IO_FAILED;
    }
    LockHolder lock(LockFile());
    if (!lock.Held()) {
        ++m_failedWrites;
        return ERROR_REGISTRY_IO_FAILED;
    }
    LoadFromDisk(true);
    if (!m_loaded) {
        // Unreadable, or damaged and could not be set aside: never write over it.
        ++m_failedWrites;
        return ERROR_REGISTRY_IO_FAILED;
    }
    bool changed = false;
    const long rc = change(m_tree, changed);
    if (rc != ERROR_SUCCESS || !changed) {
        if (rc != ERROR_SUCCESS)
            m_loaded = false; // the change may have left part of itself behind
        return rc;
    }
    if (!WriteTree(m_tree)) {
        m_loaded = false; // read what is really on disk next time
        ++m_failedWrites;
        return ERROR_REGISTRY_IO_FAILED;
    }
    return ERROR_SUCCESS;
}
