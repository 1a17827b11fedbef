// Where the copies of the program that one user runs meet: a local socket for each
// announced window class, in a folder of that user's alone.
//
// The folder is $XDG_RUNTIME_DIR when it is a folder of this user's that no one else may
// write in, else "<temporary folder>/stirpex-<uid>", made mode 0700 when missing and used
// only while it is this user's, mode 0700 and no link. In a folder another user can write
// in, or reach through a link, someone else could listen at the name first and be handed
// every database the user opens. Beside each socket a lock file is held by the copy that
// listens there: a socket is removed (left by a copy that ended without closing it) only
// by the one that holds the lock and only when nothing answers at it, so two copies
// starting at once never remove a live copy's socket. Both ends talk only to a program of
// their own user (SO_PEERCRED).
#pragma once

#include <cstddef>
#include <string>

// Why no other copy was reached (the copy starts on its own then).
enum EInstanceSocketProblem : int {
    INSTANCE_SOCKET_FINE = 0,         // reached, or no copy listens
    INSTANCE_SOCKET_NO_SAFE_FOLDER,   // no folder of this user's alone to meet in
    INSTANCE_SOCKET_NAME_TAKEN,       // something that is not a socket stands at the name
    INSTANCE_SOCKET_FOREIGN_LISTENER, // the program listening at the name runs as another user
    INSTANCE_SOCKET_NOT_ANSWERING,    // the program listening at the name does not answer as a copy
};

// The folder the copies meet in, opened and checked once; the descriptor keeps naming
// the folder that was checked.
class CInstanceFolder {
public:
    CInstanceFolder();
    ~CInstanceFolder();
    CInstanceFolder(const CInstanceFolder&) = delete;
    CInstanceFolder& operator=(const CInstanceFolder&) = delete;

    bool IsSafe() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }
    // The folder's path; when none is safe, the last one tried.
    const std::string& Path() const { return m_path; }
    // The socket address of `name` in the folder: its path, or the path through the
    // folder's descriptor when the path is longer than a socket address holds.
    std::string AddressOf(const std::string& name) const;

private:
    int m_fd = -1;
    std::string m_path;
};

// The name of the socket for a window class (upper case), and of its lock file.
std::string AfxInstanceSocketName(const std::string& upperClass);

// The listening end, held by the copy that announces a class.
class CInstanceListener {
public:
    CInstanceListener() = default;
    ~CInstanceListener();
    CInstanceListener(const CInstanceListener&) = delete;
    CInstanceListener& operator=(const CInstanceListener&) = delete;

    // Listens at `name` in the meeting folder. False when this copy cannot: no safe
    // folder, another copy holds the lock, something that is not a socket stands at the
    // name, or a program answers there; what stands there is never removed then.
    bool Listen(const std::string& name);
    bool IsListening() const { return m_socket >= 0; }
    int Descriptor() const { return m_socket; }
    // A waiting connection from a program of this user (non-blocking, closed on exec);
    // -1 when none waits. Connections from another user are closed unanswered.
    int Accept();
    // Removes the socket, then lets go of the lock.
    void Close();

private:
    int m_folder = -1;
    int m_lock = -1;
    int m_socket = -1;
    int m_owner = 0; // the process that listens
    std::string m_name;
};

// The asking end: one connection to the copy listening at a name.
class CInstanceConnection {
public:
    CInstanceConnection() = default;
    ~CInstanceConnection();
    CInstanceConnection(const CInstanceConnection&) = delete;
    CInstanceConnection& operator=(const CInstanceConnection&) = delete;

    // Connects to a program of this user listening at `name`. False when none listens
    // there (Problem() is INSTANCE_SOCKET_FINE) or it cannot or must not be talked to
    // (Problem() says why, Where() names the folder or socket concerned).
    bool Connect(const std::string& name);
    EInstanceSocketProblem Problem() const { return m_problem; }
    const std::string& Where() const { return m_where; }
    // Writes all of `bytes`, waiting at most `milliseconds` in all.
    bool Send(const std::string& bytes, int milliseconds);
    // The next line, "\n" included, waiting at most `milliseconds` for it; false when none
    // came in time, the other end closed or the line is longer than `longest`.
    bool ReadLine(std::string& line, std::size_t longest, int milliseconds);
    void Close();

private:
    int m_fd = -1;
    EInstanceSocketProblem m_problem = INSTANCE_SOCKET_FINE;
    std::string m_where;
    std::string m_pending;
};
