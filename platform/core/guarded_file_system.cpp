/*
 * Works on files by name through POSIX calls, with failure reported as -1 or FALSE and the cause
 * in errno. A look turns lstat or fstat data into a CNameStatus, and opening and removing decide
 * by that status what they accept. Renaming leaves the check for a taken name to the kernel, and
 * the move to a free name builds on this by trying numbered names until one is accepted. Calls
 * that change the disk ask the test switch first, and errno is put back after any cleanup that
 * could overwrite it.
 */
#include "platform/core/guarded_file_system.h"

#include "platform/core/exception.h"
#include "platform/core/file.h"
#include "platform/core/file_facilities.h"
#include "platform/core/file_faults.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Folder limits count UTF-8 bytes while CString counts Cp1252 characters: "é" is one character but
// two bytes, so GetLength would let a name through that is too long.
size_t NativeLength(const CString& strText) { return Cp1252ToUtf8(strText).size(); }

// Purely textual: "a.gzk" gives ".", "/a.gzk" gives "/" and "/home/a.gzk" gives "/home".
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The test switch: true, with errno set, when this call is to fail.
bool CallFails()
{
    // Asking the switch uses up one counted call, so CallFails belongs exactly once before each
    // system call that is counted.
    if (const int err = AfxFileCallFault()) {
        errno = err;
        return true;
    }
    return false;
}

// Tells "this file system cannot do it" from a real refusal. EEXIST must stay out of this list,
// since a taken name has to reach the caller as the answer.
bool LacksFacility(int err) { return err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP; }

} // namespace

// ---- CNameStatus

void CNameStatus::SetFrom(const struct stat& st)
{
    if (S_ISREG(st.st_mode))
        kind = PLAIN_FILE;
    else if (S_ISDIR(st.st_mode))
        kind = FOLDER;
    else if (S_ISLNK(st.st_mode))
        kind = LINK;
    else if (S_ISFIFO(st.st_mode))
        kind = PIPE;
    else if (S_ISSOCK(st.st_mode))
        kind = SOCKET;
    else
        kind = DEVICE;
    nError = 0;
    nDevice = static_cast<ULONGLONG>(st.st_dev);
    nInode = static_cast<ULONGLONG>(st.st_ino);
    nSize = static_cast<ULONGLONG>(st.st_size);
    nLinks = static_cast<ULONGLONG>(st.st_nlink);
    nOwner = static_cast<unsigned>(st.st_uid);
    // Keeps the set-id and sticky bits along with the nine permission bits; the type bits are
    // dropped because kind already holds them.
    nMode = static_cast<unsigned>(st.st_mode & 07777);
    nModifiedSeconds = static_cast<LONGLONG>(st.st_mtim.tv_sec);
}

BOOL CNameStatus::IsOwnSingleFile() const
{
    return kind == PLAIN_FILE && nLinks == 1 && nOwner == static_cast<unsigned>(::geteuid());
}

BOOL CNameStatus::IsSameFileAs(const CNameStatus& other) const
{
    // Device and inode are both 0 in a status that was never filled, so without the kind tests two
    // missing names would pass for the same file.
    return kind != NOTHING && kind != UNKNOWN && other.kind != NOTHING && other.kind != UNKNOWN &&
           nDevice == other.nDevice && nInode == other.nInode;
}

CString CNameStatus::DescribeInTheWay(const CNameStatus* pDatabase) const
{
    switch (kind) {
        case NOTHING: return CString();
        case FOLDER: return "a folder";
        case LINK: return "a symbolic link";
        case PIPE: return "a pipe (FIFO)";
        case DEVICE: return "a device";
        case SOCKET: return "a socket";
        case UNKNOWN: return "something that cannot be looked at";
        case PLAIN_FILE: break;
    }
    // Tested before owner and link count, because a hard link of the database would otherwise get
    // one of the vaguer answers below.
    if (pDatabase != nullptr && IsSameFileAs(*pDatabase))
        return "a second name (a hard link) of the database";
    if (nOwner != static_cast<unsigned>(::geteuid()))
        return "a file of another user";
    if (nLinks > 1)
        return "a file with a second name elsewhere (a hard link)";
    return CString();
}

CNameStatus AfxLookAtName(const std::string& nativePath)
{
    CNameStatus status;
    struct stat st {};
    if (nativePath.empty()) {
        status.nError = ENOENT;
        return status;
    }
    if (::lstat(nativePath.c_str(), &st) == 0) {
        status.SetFrom(st);
        return status;
    }
    status.nError = errno;
    // ENOTDIR means a part of the path is itself a file, so the name cannot exist either. Any
    // other error, such as EACCES, gives UNKNOWN, which IsThere counts as something standing
    // there.
    status.kind = errno == ENOENT || errno == ENOTDIR ? CNameStatus::NOTHING : CNameStatus::UNKNOWN;
    return status;
}

CNameStatus AfxLookAtName(LPCTSTR pszPath) { return AfxLookAtName(Cp1252ToUtf8(pszPath != nullptr ? pszPath : "")); }

CNameStatus AfxLookAtOpenFile(int fd)
{
    CNameStatus status;
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0) {
        status.SetFrom(st);
    } else {
        status.kind = CNameStatus::UNKNOWN;
        // For a negative fd no system call was made, so errno would be left over from something
        // earlier.
        status.nError = fd < 0 ? EBADF : errno;
    }
    return status;
}

// ---- the path of a file read

std::string AfxPathOfOpenFile(int fd)
{
    if (fd < 0)
        return std::string();
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    std::string path(PATH_MAX, '\0');
    // readlink adds no terminator and cuts silently, so a completely filled buffer is treated as a
    // cut path. Pipes and sockets show up as text like "pipe:[123]", which the test for a leading
    // slash turns away.
    const ssize_t nRead = ::readlink(link, path.data(), path.size());
    if (nRead <= 0 || static_cast<size_t>(nRead) >= path.size() || path[0] != '/')
        return std::string();
    path.resize(static_cast<size_t>(nRead));
    // A file removed while open is named "... (deleted)": only a name that still holds
    // the very file counts.
    struct stat named {};
    struct stat opened {};
    if (::stat(path.c_str(), &named) != 0 || ::fstat(fd, &opened) != 0 || named.st_dev != opened.st_dev ||
        named.st_ino != opened.st_ino)
        return std::string();
    return path;
}

// ---- opening

int AfxOpenPlainFile(const std::string& nativePath, int nFlags, BOOL bFollowLink, CNameStatus* pFound)
{
    CNameStatus found;
    // Each way out goes through here, so the caller gets whatever was found, on failure too. A
    // refusal before the open hands over a default status, kind NOTHING.
    auto give = [&](int fd) {
        if (pFound != nullptr)
            *pFound = found;
        return fd;
    };
    if ((nFlags & O_CREAT) != 0) {
        errno = EINVAL;
        return give(-1);
    }
    // O_TRUNC changes the file even with O_RDONLY, so it counts as writing.
    const bool bWriting = (nFlags & O_ACCMODE) != O_RDONLY || (nFlags & O_TRUNC) != 0;
    if (bWriting && CallFails())
        return give(-1);
    // Truncation waits until the file is known to be a plain file.
    const int nOpenFlags = (nFlags & ~O_TRUNC) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (bFollowLink ? 0 : O_NOFOLLOW);
    // O_NONBLOCK keeps the open itself from hanging on a pipe; it is taken off again once the file
    // proves plain. O_NOCTTY stops a terminal at this name from becoming the controlling one.
    const int fd = ::open(nativePath.c_str(), nOpenFlags);
    if (fd < 0) {
        const int err = errno;
        // O_NOFOLLOW says ELOOP at a link; a pipe opened for writing with no reader, ENXIO.
        found = AfxLookAtName(nativePath);
        errno = err;
        return give(-1);
    }
    found = AfxLookAtOpenFile(fd);
    if (!found.IsPlainFile()) {
        ::close(fd);
        // An UNKNOWN status comes from a failed fstat, whose own error is passed on; close may
        // have changed errno by now.
        errno = found.kind == CNameStatus::FOLDER ? EISDIR : found.kind == CNameStatus::UNKNOWN ? found.nError : ENXIO;
        return give(-1);
    }
    // Reading the flags first keeps others, such as O_APPEND, when O_NONBLOCK is cleared. The
    // truncation stands last in the chain, so a failure to restore blocking leaves the contents
    // untouched.
    const int nStatusFlags = ::fcntl(fd, F_GETFL);
    if (nStatusFlags == -1 || ::fcntl(fd, F_SETFL, nStatusFlags & ~O_NONBLOCK) != 0 ||
        ((nFlags & O_TRUNC) != 0 && ::ftruncate(fd, 0) != 0)) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return give(-1);
    }
    return give(fd);
}

LONG AfxNotPlainFileError(const CNameStatus& found)
{
    return found.kind == CNameStatus::FOLDER ? EISDIR : CFileException::notOrdinaryFile;
}

int AfxCreateNewFile(const std::string& nativePath, unsigned nMode)
{
    if (CallFails())
        return -1;
    // O_EXCL refuses any name that stands, a dangling link too, and follows none.
    return ::open(nativePath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, nMode & 07777);
}

// ---- renaming and removing

BOOL AfxRenameNoReplace(const std::string& from, const std::string& to)
{
    bool bFallBack = false;
    // The switch is asked directly instead of through CallFails because ENOTSUP has a meaning of
    // its own here: it skips the first call and exercises the link and unlink path.
    if (const int err = AfxFileCallFault()) {
        if (err != ENOTSUP) {
            errno = err;
            return FALSE;
        }
        bFallBack = true;
    }
    if (!bFallBack) {
        if (AfxRenameNoReplaceCall(from.c_str(), to.c_str()) == 0)
            return TRUE;
        if (!LacksFacility(errno))
            return FALSE;
    }
    // A second name refuses a name that stands, as the rename would have.
    if (CallFails())
        return FALSE;
    // From here until the unlink the file has both names, so a stop in between loses no data.
    if (AfxLinkCall(from.c_str(), to.c_str()) != 0) {
        if (errno == EPERM || LacksFacility(errno))
            errno = ENOTSUP; // no hard links either (FAT, some network shares)
        return FALSE;
    }
    // Asked before the unlink, so that a simulated failure leaves the first name in place and the
    // undo below is really run.
    const int err = AfxFileCallFault();
    if (err == 0 && ::unlink(from.c_str()) == 0)
        return TRUE;
    // The file stays under its first name: the second one goes again.
    const int failure = err != 0 ? err : errno;
    ::unlink(to.c_str());
    errno = failure;
    return FALSE;
}

// Must stay in step with AfxRenameNoReplace: same order, same errno values, but without asking the
// switch.
BOOL AfxRenameNoReplaceAlreadyCounted(const std::string& from, const std::string& to)
{
    if (AfxRenameNoReplaceCall(from.c_str(), to.c_str()) == 0)
        return TRUE;
    if (!LacksFacility(errno))
        return FALSE;
    if (AfxLinkCall(from.c_str(), to.c_str()) != 0) {
        if (errno == EPERM || LacksFacility(errno))
            errno = ENOTSUP;
        return FALSE;
    }
    if (::unlink(from.c_str()) == 0)
        return TRUE;
    const int err = errno;
    ::unlink(to.c_str());
    errno = err;
    return FALSE;
}

BOOL AfxRenameNoReplace(LPCTSTR pszFrom, LPCTSTR pszTo)
{
    return AfxRenameNoReplace(Cp1252ToUtf8(pszFrom != nullptr ? pszFrom : ""),
                              Cp1252ToUtf8(pszTo != nullptr ? pszTo : ""));
}

BOOL AfxRemoveName(const std::string& nativePath, const CNameStatus& expected)
{
    if (CallFails())
        return FALSE;
    const CNameStatus now = AfxLookAtName(nativePath);
    if (!now.IsThere()) {
        errno = now.kind == CNameStatus::NOTHING ? ENOENT : now.nError;
        return FALSE;
    }
    // A name that could not be looked at ends here too, as UNKNOWN never matches: the file is kept
    // and the caller sees ESTALE.
    if (!now.IsSameFileAs(expected)) {
        errno = ESTALE;
        return FALSE;
    }
    if (now.kind == CNameStatus::FOLDER) {
        errno = EISDIR;
        return FALSE;
    }
    return ::unlink(nativePath.c_str()) == 0 ? TRUE : FALSE;
}

BOOL AfxRemoveName(LPCTSTR pszPath, const CNameStatus& expected)
{
    return AfxRemoveName(Cp1252ToUtf8(pszPath != nullptr ? pszPath : ""), expected);
}

// ---- names

size_t AfxLongestNameIn(const std::string& nativePathInFolder)
{
    errno = 0;
    const long nLongest = ::pathconf(FolderOf(nativePathInFolder).c_str(), _PC_NAME_MAX);
    // pathconf gives -1 both for an error and for "no limit"; either way NAME_MAX applies.
    return nLongest > 0 ? static_cast<size_t>(nLongest) : static_cast<size_t>(NAME_MAX);
}

size_t AfxLongestNameIn(LPCTSTR pszPathInFolder)
{
    return AfxLongestNameIn(Cp1252ToUtf8(pszPathInFolder != nullptr ? pszPathInFolder : ""));
}

CString AfxNameOfItsOwn(LPCTSTR pszBeside, LPCTSTR pszLead, LPCTSTR pszName, int nNumber, size_t nRoom)
{
    const CString strBeside(pszBeside != nullptr ? pszBeside : "");
    const int nSeparator = strBeside.ReverseFind('/');
    // Without a slash ReverseFind gives -1, so the folder is empty and the whole text is the file
    // name.
    const CString strFolder = strBeside.Left(nSeparator + 1);
    const CString strFileName = strBeside.Mid(nSeparator + 1);
    const int nDot = strFileName.ReverseFind('.');
    // An extension longer than a few characters is part of the name.
    const BOOL bExtension = nDot > 0 && strFileName.GetLength() - nDot <= 16;
    CString strBase = bExtension ? strFileName.Left(nDot) : strFileName;
    const CString strExtension = bExtension ? strFileName.Mid(nDot) : CString();
    const CString strLead(pszLead != nullptr ? pszLead : "");
    CString strName(pszName != nullptr ? pszName : "");
    CString strNumber;
    if (nNumber > 1)
        strNumber.Format(" %d", nNumber);
    const size_t nLongestName = AfxLongestNameIn(strBeside);
    // The sizes are unsigned, so the comparison comes before the subtraction. With a limit of 255,
    // room 10 leaves 245; room 250 would leave 5 and gets the floor of 16 instead.
    const size_t nLongest = nLongestName > nRoom + 16 ? nLongestName - nRoom : 16;
    BOOL bNameCut = FALSE;
    auto compose = [&] {
        return strBase + " (" + strLead + (bNameCut ? "..." : "") + strName + ")" + strNumber + strExtension;
    };
    // The longer of the two names gives way: the file's loses its end, the other its
    // start, so that both stay recognisable.
    while (NativeLength(compose()) > nLongest && (strBase.GetLength() > 1 || strName.GetLength() > 1)) {
        // Each pass shortens one of the two by at least a character, and neither goes below one,
        // so the loop ends even if lead, number and extension alone exceed the limit; the result
        // is then still too long.
        if (strBase.GetLength() > 1 && (NativeLength(strBase) >= NativeLength(strName) || strName.GetLength() <= 1)) {
            strBase.Truncate(strBase.GetLength() - 1);
            strBase.TrimRight();
            // A base that was all blanks after the cut would leave nothing before the bracket.
            if (strBase.IsEmpty())
                strBase = "_";
        } else {
            strName = strName.Mid(1);
            bNameCut = TRUE;
        }
    }
    return strFolder + compose();
}

BOOL AfxMoveToNameOfItsOwn(LPCTSTR pszFrom, LPCTSTR pszBeside, LPCTSTR pszLead, LPCTSTR pszName, CString& strNow,
                           size_t nRoom)
{
    // Far more than any folder holds of one file's names: a bound, not a limit met.
    constexpr int kMostNumbers = 10000;
    for (int nNumber = 1; nNumber <= kMostNumbers; ++nNumber) {
        const CString strName = AfxNameOfItsOwn(pszBeside, pszLead, pszName, nNumber, nRoom);
        if (AfxRenameNoReplace(pszFrom, strName)) {
            strNow = strName;
            return TRUE;
        }
        // Only a taken name is worth the next number; any other error would most likely repeat for
        // each of them.
        if (errno != EEXIST)
            return FALSE;
    }
    errno = EEXIST;
    return FALSE;
}
