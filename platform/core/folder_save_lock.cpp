/*
 * Lets one process at a time save into a folder by locking the folder itself, with no lock file
 * left in it. Take opens the folder that contains the path and looks it up by device and inode in
 * a table shared by the whole process; the first taker gets the system lock, later ones add a
 * share to it. Release gives a share back, and the last one closes the descriptor, which ends the
 * lock. Where the folder cannot be opened or locked at all, Take still succeeds, without a lock.
 */
#include "platform/core/folder_save_lock.h"

#include "platform/core/file_facilities.h"
#include "platform/core/win_string.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

using FolderKey = std::pair<ULONGLONG, ULONGLONG>; // device and inode of the folder

// One entry for each folder locked by this process. The open descriptor also keeps the folder's
// inode from being reused, so the table's key stays true while the entry lives.
struct HeldFolder {
    int fd = -1; // holds the lock
    int nShares = 0;
    unsigned long nKey = 0;
};

std::map<FolderKey, HeldFolder>& HeldFolders()
{
    // Never freed: locks in objects that outlive the program's end still look here.
    static auto* pHeld = new std::map<FolderKey, HeldFolder>;
    static pid_t nProcess = ::getpid();
    // A child process holds none of its parent's locks. Closing its copies of the
    // descriptors leaves the parent's locks as they are.
    if (nProcess != ::getpid()) {
        for (auto& [key, held] : *pHeld)
            ::close(held.fd);
        pHeld->clear();
        nProcess = ::getpid();
    }
    return *pHeld;
}

// Numbers start at 1, leaving 0 to mean that an object has no share in the table.
unsigned long NextKey()
{
    static unsigned long nKey = 0;
    return ++nKey;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "/home/x/a.txt" gives "/home/x", "/a.txt" gives "/" and "a.txt" gives ".". A path ending in
    // "/" names that folder itself.
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The folder of the path, opened to be locked, and its key; -1 when it cannot be opened.
int OpenFolder(const std::string& pathInFolder, FolderKey& key)
{
    const int fd = ::open(FolderOf(pathInFolder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    // Asked of the descriptor, not the path, so the key belongs to the folder opened even if it is
    // renamed meanwhile.
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return -1;
    }
    key = {static_cast<ULONGLONG>(st.st_dev), static_cast<ULONGLONG>(st.st_ino)};
    return fd;
}

bool IsBusy(int err) { return err == EWOULDBLOCK || err == EAGAIN; }

} // namespace

CFolderSaveLock::CFolderSaveLock(CFolderSaveLock&& other) noexcept
    : m_nKey(other.m_nKey), m_nDevice(other.m_nDevice), m_nInode(other.m_nInode), m_bHeld(other.m_bHeld)
{
    // The share moves over uncounted; the emptied source must not give it back in its own Release.
    other.m_nKey = 0;
    other.m_bHeld = false;
}

CFolderSaveLock& CFolderSaveLock::operator=(CFolderSaveLock&& other) noexcept
{
    // Assigning to itself must not reach Release, which would drop the share.
    if (this != &other) {
        Release();
        m_nKey = other.m_nKey;
        m_nDevice = other.m_nDevice;
        m_nInode = other.m_nInode;
        m_bHeld = other.m_bHeld;
        other.m_nKey = 0;
        other.m_bHeld = false;
    }
    return *this;
}

BOOL CFolderSaveLock::Take(LPCTSTR pszPathInFolder, unsigned nWaitMilliseconds)
{
    return Take(Cp1252ToUtf8(pszPathInFolder != nullptr ? pszPathInFolder : ""), nWaitMilliseconds);
}

BOOL CFolderSaveLock::Take(const std::string& nativePathInFolder, unsigned nWaitMilliseconds)
{
    Release();
    FolderKey key;
    const int fd = OpenFolder(nativePathInFolder, key);
    if (fd < 0) {
        // Held without a share: the key stays 0, so Release leaves the table alone.
        m_bHeld = true;
        return TRUE;
    }
    auto& held = HeldFolders();
    // A lock attempt through the new descriptor would collide with this process's own lock, so the
    // existing one is shared. Closing the new descriptor does not end that lock.
    if (auto it = held.find(key); it != held.end()) {
        ::close(fd);
        ++it->second.nShares;
        m_nKey = it->second.nKey;
        m_nDevice = key.first;
        m_nInode = key.second;
        m_bHeld = true;
        return TRUE;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nWaitMilliseconds);
    for (;;) {
        if (AfxLockFileCall(fd, LOCK_EX | LOCK_NB) == 0)
            break;
        if (errno == EINTR)
            continue;
        if (!IsBusy(errno)) {
            // No locks here: the save goes on without one.
            ::close(fd);
            m_bHeld = true;
            return TRUE;
        }
        // Checked after an attempt, so a wait of 0 still tries once. With 25, attempts come at
        // about 0, 10, 20 and 30 milliseconds, and the last one gives up.
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return FALSE;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    HeldFolder& folder = held[key];
    folder.fd = fd;
    folder.nShares = 1;
    folder.nKey = NextKey();
    m_nKey = folder.nKey;
    m_nDevice = key.first;
    m_nInode = key.second;
    m_bHeld = true;
    return TRUE;
}

void CFolderSaveLock::Release()
{
    if (m_nKey != 0) {
        auto& held = HeldFolders();
        const auto it = held.find({m_nDevice, m_nInode});
        // The number must match as well as the folder: in a child process, an object inherited
        // from the parent may find a newer entry for the same folder, whose share is not its own.
        if (it != held.end() && it->second.nKey == m_nKey && --it->second.nShares <= 0) {
            ::close(it->second.fd);
            held.erase(it);
        }
    }
    m_nKey = 0;
    m_bHeld = false;
}

BOOL CFolderSaveLock::IsTakenHere(LPCTSTR pszPathInFolder)
{
    FolderKey key;
    const int fd = OpenFolder(Cp1252ToUtf8(pszPathInFolder != nullptr ? pszPathInFolder : ""), key);
    if (fd < 0)
        return FALSE;
    ::close(fd);
    // Compares folders by device and inode, so another path to the same folder gives the same
    // answer.
    return HeldFolders().count(key) != 0 ? TRUE : FALSE;
}

BOOL CFolderSaveLock::IsTakenElsewhere(LPCTSTR pszPathInFolder)
{
    FolderKey key;
    const int fd = OpenFolder(Cp1252ToUtf8(pszPathInFolder != nullptr ? pszPathInFolder : ""), key);
    if (fd < 0)
        return FALSE;
    BOOL bTaken = FALSE;
    // This process's own lock would also look busy through a second descriptor, so a folder held
    // here is answered FALSE without trying.
    if (HeldFolders().count(key) == 0) {
        // Taken for a moment only, and shared: it never keeps a save waiting long.
        if (AfxLockFileCall(fd, LOCK_SH | LOCK_NB) != 0)
            bTaken = IsBusy(errno) ? TRUE : FALSE;
    }
    ::close(fd);
    return bTaken;
}
