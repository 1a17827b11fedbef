// A program listening at the socket path where copies of the program meet that is no
// copy of it, or runs as another user (a process that gave up root): it reports every
// byte it is sent, so that a test can tell what a copy told it.
#pragma once

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// The user a listener or caller of another user runs as.
constexpr uid_t kOtherUser = 65534;

inline sockaddr_un AddressOfPath(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

// Gives up root for `user` (the saved user stays root when `keepSaved`).
inline bool BecomeUser(uid_t user, bool keepSaved)
{
    return ::setgroups(0, nullptr) == 0 && ::setresgid(user, user, keepSaved ? 0 : user) == 0 &&
           ::setresuid(user, user, keepSaved ? 0 : user) == 0;
}

enum class StrangeListener {
    OtherUser,
    AnswersGarbage,
    NeverAnswers,
    NeverAccepts
};

class StrangeListenerProcess {
public:
    StrangeListenerProcess(const std::string& path, StrangeListener kind)
    {
        int report[2];
        if (::pipe(report) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(report[0]);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const sockaddr_un at = AddressOfPath(path);
            if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0)
                _exit(2);
            // The socket is root's file, the listener another user's process.
            if (kind == StrangeListener::OtherUser && !BecomeUser(kOtherUser, false))
                _exit(3);
            if (::listen(fd, 8) != 0)
                _exit(4);
            (void)!::write(report[1], "L", 1);
            if (kind == StrangeListener::NeverAccepts)
                for (;;)
                    ::pause();
            for (;;) {
                const int caller = ::accept(fd, nullptr, nullptr);
                if (caller < 0)
                    continue;
                bool answered = false;
                char buffer[4096];
                for (ssize_t n; (n = ::read(caller, buffer, sizeof buffer)) > 0;) {
                    (void)!::write(report[1], buffer, static_cast<size_t>(n));
                    if (kind == StrangeListener::AnswersGarbage && !answered)
                        answered = ::write(caller, "result 1\nhello\n", 15) > 0;
                }
                ::close(caller);
            }
        }
        ::close(report[1]);
        m_report = report[0];
        char ready = 0;
        m_listening = m_pid > 0 && ::read(m_report, &ready, 1) == 1 && ready == 'L';
        ::fcntl(m_report, F_SETFL, O_NONBLOCK);
    }
    ~StrangeListenerProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_report >= 0)
            ::close(m_report);
    }
    StrangeListenerProcess(const StrangeListenerProcess&) = delete;
    StrangeListenerProcess& operator=(const StrangeListenerProcess&) = delete;

    bool IsListening() const { return m_listening; }
    // What it was sent so far.
    std::string Received()
    {
        char buffer[4096];
        for (ssize_t n; (n = ::read(m_report, buffer, sizeof buffer)) > 0;)
            m_received.append(buffer, static_cast<size_t>(n));
        return m_received;
    }

private:
    pid_t m_pid = -1;
    int m_report = -1;
    bool m_listening = false;
    std::string m_received;
};
