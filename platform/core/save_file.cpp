#include "platform/core/save_file.h"

#include "platform/core/file_facilities.h"
#include "platform/core/file_faults.h"
#include "platform/core/guarded_file_system.h"
#include "platform/core/linked_file.h"
#include "platform/core/scope_exit.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CSaveFile, CFile)

namespace {

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// After a rename the new name is safe only once the folder is on the disk too.
// A failure here is not reported: the new file is in place either way.
void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

constexpr const char kTemporaryMark[] = ".tmp-";
constexpr std::size_t kTemporarySuffixLength = 6;
constexpr char kTemporaryLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";

// Where the file system keeps no record locks, a save in progress cannot be told from one
// that stopped by its lock: only a temporary file nobody has written to for this long is
// taken for a leftover there.
constexpr auto kLeftoverAge = std::chrono::minutes(10);

// Removes a temporary file just made when it cannot be used; -1 with the errno of the
// failure.
int GiveUpTemporary(const std::string& temporary, int fd)
{
    const int err = errno;
    ::unlink(temporary.c_str());
    ::close(fd);
    errno = err;
    return -1;
}

// The save's lock on its temporary file: a record lock over the whole file, held by the
// open file. It is not the lock the file layer's share modes take (flock), so that the
// program itself may still open the file exclusively, to set its time stamp before the
// rename, say. A second descriptor keeps it when Finish closes the file. A file system without
// locks leaves the file unlocked (-1 in lockFd); only the age of its file then keeps it
// from another copy's clean-up.
bool LockTemporary(int fd, int& lockFd)
{
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    int locked = 0;
    while ((locked = AfxRecordLockCall(fd, F_OFD_SETLKW, &whole)) != 0 && errno == EINTR) {
    }
    if (locked != 0)
        return true;
    lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    return lockFd >= 0;
}

enum class SaveHold {
    held,
    free,
    unknown
};

// Whether a save holds the file open in `fd` (opened on its own) locked; unknown on a file
// system without record locks.
SaveHold HoldOn(int fd)
{
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (AfxRecordLockCall(fd, F_OFD_GETLK, &whole) != 0)
        return SaveHold::unknown;
    return whole.l_type != F_UNLCK ? SaveHold::held : SaveHold::free;
}

// Creates "<target>.tmp-XXXXXX" with `mode` less the umask, locked; -1 and errno on failure.
int CreateTemporaryBeside(const std::string& target, unsigned mode, std::string& temporary, int& lockFd)
{
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kTemporaryLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target + kTemporaryMark;
        for (std::size_t i = 0; i < kTemporarySuffixLength; ++i)
            temporary += kTemporaryLetters[pick(random)];
        const int fd = AfxCreateNewFile(temporary, mode);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd >= 0 && !LockTemporary(fd, lockFd))
            return GiveUpTemporary(temporary, fd);
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// Whether `name` is "<targetName>.tmp-" and six letters or digits: a temporary file of a
// save of that target.
bool IsTemporaryOf(std::string_view name, std::string_view targetName)
{
    const std::size_t prefix = targetName.size() + std::strlen(kTemporaryMark);
    if (name.size() != prefix + kTemporarySuffixLength || name.substr(0, targetName.size()) != targetName ||
        name.substr(targetName.size(), prefix - targetName.size()) != kTemporaryMark)
        return false;
    return name.find_first_not_of(kTemporaryLetters, prefix) == std::string_view::npos;
}

// Whether the file at the path is a temporary file that a save left when it stopped: this
// user's own plain file with no other name, that no save holds locked (on a file system
// without such locks: that nothing has written to since `oldest`).
bool IsLeftover(const std::string& path, std::chrono::system_clock::time_point oldest)
{
    CNameStatus named;
    const int fd = AfxOpenPlainFile(path, O_RDONLY, FALSE, &named);
    if (fd < 0)
        return false;
    ScopeExit closeFile([fd] { ::close(fd); });
    if (!named.IsOwnSingleFile())
        return false;
    const SaveHold hold = HoldOn(fd);
    if (hold == SaveHold::held)
        return false; // a save in progress
    if (hold == SaveHold::unknown &&
        std::chrono::system_clock::from_time_t(static_cast<std::time_t>(named.nModifiedSeconds)) > oldest)
        return false;
    // Still the file opened: another may have taken the name meanwhile.
    return AfxLookAtName(path).IsSameFileAs(named);
}

// The temporary files that earlier saves of `target` left behind when they stopped before
// their end (IsLeftover): every save holds its file locked until it ends, so a save in
// progress in another copy of the program is never among them.
std::vector<std::string> LeftoverTemporaries(const std::string& target)
{
    std::vector<std::string> found;
    const std::string folder = FolderOf(target);
    const std::size_t slash = target.rfind('/');
    const std::string targetName = slash == std::string::npos ? target : target.substr(slash + 1);
    DIR* entries = ::opendir(folder.c_str());
    if (entries == nullptr)
        return found;
    ScopeExit closeFolder([entries] { ::closedir(entries); });
    const auto oldest = std::chrono::system_clock::now() - kLeftoverAge;
    while (const dirent* entry = ::readdir(entries)) {
        if (!IsTemporaryOf(entry->d_name, targetName))
            continue;
        const std::string path = folder + "/" + entry->d_name;
        if (IsLeftover(path, oldest))
            found.push_back(path);
    }
    return found;
}

// Removes them, each only while it is still the file found.
void RemoveLeftoverTemporaries(const std::string& target)
{
    for (const std::string& path : LeftoverTemporaries(target))
        AfxRemoveName(path, AfxLookAtName(path));
}

// Creates the named temporary file and locks it. Another save's FreeTemporary may take the
// file for a leftover between the two steps and remove it; then the name is in use by
// that save, and this one fails as if the file had been there.
int CreateLockedTemporary(const std::string& temporary, unsigned mode, int& lockFd)
{
    const int fd = AfxCreateNewFile(temporary, mode);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (AfxLockFileCall(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
        ::close(fd);
        errno = EEXIST;
        return -1;
    }
    // The lock stays with this second descriptor when Finish closes the file.
    lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (lockFd < 0)
        return GiveUpTemporary(temporary, fd);
    return fd;
}

} // namespace

CSaveFile::CSaveFile() = default;

CSaveFile::CSaveFile(LPCTSTR target)
{
    CFileException error;
    if (!Open(target, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CSaveFile::~CSaveFile()
{
    if (!m_nativeTemporary.empty())
        RollBack();
}

BOOL CSaveFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error)
{
    if ((openFlags & (modeWrite | modeReadWrite)) == 0) {
        if (error != nullptr) {
            error->m_cause = CFileException::accessDenied;
            error->m_lOsError = EACCES;
            error->m_strFileName = fileName;
        }
        return FALSE;
    }
    return Open(fileName, error);
}

BOOL CSaveFile::Open(LPCTSTR target, CFileException* error, unsigned newFileMode)
{
    return OpenNative(Cp1252ToUtf8(target), error, newFileMode);
}

BOOL CSaveFile::OpenNative(const std::string& target, CFileException* error, unsigned newFileMode)
{
    return OpenTemporary(target, nullptr, error, newFileMode);
}

BOOL CSaveFile::OpenReplacingLink(LPCTSTR target, CFileException* error, unsigned newFileMode)
{
    return OpenTemporary(Cp1252ToUtf8(target), nullptr, error, newFileMode, false);
}

BOOL CSaveFile::OpenWithTemporary(LPCTSTR target, LPCTSTR temporary, CFileException* error, unsigned newFileMode)
{
    const std::string nativeTemporary = Cp1252ToUtf8(temporary);
    return OpenTemporary(Cp1252ToUtf8(target), &nativeTemporary, error, newFileMode);
}

BOOL CSaveFile::OpenTemporary(const std::string& target, const std::string* pTemporary, CFileException* error,
                              unsigned newFileMode, bool bFollowLink)
{
    if (m_fd >= 0 || !m_nativeTemporary.empty())
        RollBack();
    // Through a symbolic link the file it leads to is replaced, beside itself: the link
    // stays a link. Errors name the file as the caller gave it.
    if (bFollowLink) {
        m_nativeTarget = LinkedFilePath(target);
    } else {
        const std::size_t slash = target.rfind('/');
        std::string folder = LinkedFilePath(FolderOf(target));
        if (!folder.empty() && folder.back() == '/')
            folder.pop_back();
        m_nativeTarget = folder + "/" + (slash == std::string::npos ? target : target.substr(slash + 1));
    }
    m_bFollowLink = bFollowLink;
    m_strTarget = CStringFromUtf8(target);
    auto fail = [&](int err) {
        if (error != nullptr) {
            error->m_cause = CFileException::OsErrorToException(err);
            error->m_lOsError = err;
            error->m_strFileName = m_strTarget;
        }
        return FALSE;
    };
    if (target.empty())
        return fail(ENOENT);

    const CNameStatus existing = AfxLookAtName(m_nativeTarget);
    if (existing.kind == CNameStatus::LINK && bFollowLink) {
        // A link that cannot be followed (a loop, a folder that is not there): the rename
        // would put a plain file in its place.
        struct stat followed {};
        return fail(::stat(target.c_str(), &followed) != 0 ? errno : ELOOP);
    }
    // Only a plain file is replaced (or, not following, a link): a folder, a pipe, a device
    // or a socket at the name stays, and nothing is written. A file kept beside another
    // (not following) replaces whatever is no folder, never waiting on it. Replacing a
    // link, the new file takes the permissions of a new one.
    const bool replacing = existing.IsPlainFile();
    const bool refused = bFollowLink ? existing.IsThere() && !replacing && existing.kind != CNameStatus::LINK
                                     : existing.kind == CNameStatus::FOLDER;
    if (refused) {
        if (error != nullptr) {
            error->m_cause = CFileException::accessDenied;
            error->m_lOsError = AfxNotPlainFileError(existing);
            error->m_strFileName = m_strTarget;
        }
        return FALSE;
    }
    // What stopped saves of this target left goes, whatever temporary name this save
    // takes: a copy killed mid-way leaves a file as big as the database.
    if (m_bRemoveLeftovers)
        RemoveLeftoverTemporaries(m_nativeTarget);
    int fd = -1;
    if (pTemporary != nullptr) {
        m_nativeTemporary = *pTemporary;
        fd = CreateLockedTemporary(m_nativeTemporary, newFileMode & 07777, m_lockFd);
    } else {
        fd = CreateTemporaryBeside(m_nativeTarget, newFileMode & 07777, m_nativeTemporary, m_lockFd);
    }
    if (fd < 0) {
        const int err = errno;
        m_nativeTemporary.clear();
        return fail(err);
    }
    if (replacing)
        AfxSetModeCall(fd, existing.nMode); // best effort, as a copy would be
    m_fd = fd;
    m_hFile = reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd));
    m_strFileName = CStringFromUtf8(m_nativeTemporary);
    return TRUE;
}

void CSaveFile::Finish()
{
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strTarget);
    ScopeExit rollBack([this] { RollBack(); });
    Flush();
    CFile::Close();
    m_bFinished = true;
    rollBack.Dismiss();
}

void CSaveFile::Commit(BOOL keepWrittenOnFailure)
{
    if (!m_bFinished)
        Finish();
    ScopeExit rollBack([this, keepWrittenOnFailure] {
        if (keepWrittenOnFailure)
            m_nativeTemporary.clear();
        RollBack();
    });
    const CString named = keepWrittenOnFailure ? CStringFromUtf8(m_nativeTemporary) : m_strTarget;
    // Not CFile::Rename, which refuses to replace a file as Windows does.
    if (const int err = AfxFileCallFault())
        CFileException::ThrowErrno(err, named);
    // What took the target's name since the save began and is no file (a pipe, say) stays.
    if (const CNameStatus now = AfxLookAtName(m_nativeTarget); now.IsThere() && !now.IsPlainFile() &&
                                                               now.kind != CNameStatus::LINK &&
                                                               (m_bFollowLink || now.kind == CNameStatus::FOLDER))
        AfxThrowFileException(CFileException::accessDenied, AfxNotPlainFileError(now), m_strTarget);
    if (::rename(m_nativeTemporary.c_str(), m_nativeTarget.c_str()) != 0)
        CFileException::ThrowErrno(errno, named);
    rollBack.Dismiss();
    m_nativeTemporary.clear();
    m_bFinished = false;
    m_strFileName = m_strTarget;
    Unlock();
    SyncFolder(FolderOf(m_nativeTarget));
}

void CSaveFile::Close()
{
    if (m_fd >= 0 || m_bFinished)
        Commit();
}

void CSaveFile::Abort() { RollBack(); }

void CSaveFile::RollBack()
{
    CFile::Abort();
    if (!m_nativeTemporary.empty())
        ::unlink(m_nativeTemporary.c_str());
    m_nativeTemporary.clear();
    m_bFinished = false;
    m_strFileName.Empty();
    Unlock();
}

void CSaveFile::Unlock()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
}

CSaveFile::ETemporary CSaveFile::LookAtTemporary(LPCTSTR temporary, unsigned waitMilliseconds, CNameStatus* pFound)
{
    const std::string path = Cp1252ToUtf8(temporary);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    for (;;) {
        CNameStatus found;
        const int fd = AfxOpenPlainFile(path, O_RDONLY, FALSE, &found);
        if (pFound != nullptr)
            *pFound = found;
        if (fd < 0 && found.kind == CNameStatus::NOTHING)
            return TEMPORARY_FREE;
        // Not a file a save of this user made, or one that cannot be looked at: it is
        // left as it is.
        if (fd < 0 || !found.IsOwnSingleFile()) {
            if (fd >= 0)
                ::close(fd);
            return TEMPORARY_IN_THE_WAY;
        }
        bool bHeld = false;
        {
            ScopeExit closeFile([fd] { ::close(fd); });
            if (AfxLockFileCall(fd, LOCK_EX | LOCK_NB) == 0) {
                // Unlocked: left by a save that stopped, unless the name moved on to
                // another file meanwhile.
                if (AfxLookAtName(path).IsSameFileAs(found))
                    return TEMPORARY_LEFTOVER;
            } else if (errno == EWOULDBLOCK) {
                bHeld = true;
            } else {
                return TEMPORARY_IN_THE_WAY;
            }
        }
        // Another save holds the name (or has just ended): look again shortly.
        if (std::chrono::steady_clock::now() >= deadline)
            return bHeld ? TEMPORARY_BUSY : TEMPORARY_IN_THE_WAY;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

BOOL CSaveFile::FreeTemporary(LPCTSTR temporary, unsigned waitMilliseconds)
{
    for (;;) {
        CNameStatus found;
        switch (LookAtTemporary(temporary, waitMilliseconds, &found)) {
            case TEMPORARY_FREE: return TRUE;
            case TEMPORARY_LEFTOVER:
                if (!AfxRemoveName(Cp1252ToUtf8(temporary), found) && errno != ENOENT && errno != ESTALE)
                    return FALSE;
                break;
            case TEMPORARY_BUSY:
            case TEMPORARY_IN_THE_WAY: return FALSE;
        }
    }
}

std::vector<CString> CSaveFile::FindLeftoverTemporaries(LPCTSTR target)
{
    std::vector<CString> found;
    for (const std::string& path : LeftoverTemporaries(LinkedFilePath(Cp1252ToUtf8(target))))
        found.push_back(CStringFromUtf8(path));
    return found;
}
