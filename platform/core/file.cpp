/*
 * Wraps a POSIX file descriptor in a file object, and renames and removes files by name. Open
 * tries the path, refuses what is not an ordinary file, takes the lock and only then empties the
 * file; on success m_fd and m_hFile name the same descriptor, and on failure the object stays
 * closed. Reading, writing, seeking and sizing need an open descriptor and throw a CFileException
 * without one, whereas Open reports failure by returning FALSE and the closing functions accept a
 * closed object.
 */
#include "platform/core/file.h"

#include "platform/core/file_facilities.h"
#include "platform/core/file_faults.h"
#include "platform/core/file_system.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd)); }

} // namespace

CString AfxFullPathOf(const CString& path)
{
    // The first call gives the size with the closing null, the second the length without it: for a
    // full path of 6 characters, 7 and then 6. A length not below needed means that the result no
    // longer fits, and the input is returned unchanged.
    const DWORD needed = GetFullPathName(path, 0, nullptr, nullptr);
    if (needed == 0)
        return path;
    CString full;
    const DWORD length = GetFullPathName(path, needed, full.GetBuffer(static_cast<int>(needed)), nullptr);
    full.ReleaseBuffer(length < needed ? static_cast<int>(length) : 0);
    return length != 0 && length < needed ? full : path;
}

CString AfxFileNameOfPath(const CString& path)
{
    int cut = -1;
    for (int i = 0; i < path.GetLength(); ++i)
        if (path[i] == '/' || path[i] == '\\')
            cut = i;
    return path.Mid(cut + 1);
}

CFile::CFile() : m_hFile(hFileNull), m_fd(-1) {}

CFile::CFile(LPCTSTR fileName, UINT openFlags) : CFile()
{
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile()
{
    // Abort and not Close, as a throw from a destructor would end the program.
    if (m_fd >= 0)
        Abort();
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error)
{
    if (m_fd >= 0)
        Abort();
    m_strFileName = fileName;
    const std::string path = CStringToUtf8(m_strFileName);

    int flags = O_CLOEXEC;
    switch (openFlags & 3) {
        case modeRead: flags |= O_RDONLY; break;
        case modeWrite: flags |= O_WRONLY; break;
        default: flags |= O_RDWR; break;
    }
    // modeNoTruncate counts only together with modeCreate; without modeCreate the file must exist
    // and keeps its content.
    if (openFlags & modeCreate)
        flags |= (openFlags & modeNoTruncate) ? O_CREAT : (O_CREAT | O_TRUNC);

    auto fail = [&](int err, int cause) {
        if (error) {
            error->m_cause = cause;
            error->m_lOsError = err;
            error->m_strFileName = m_strFileName;
        }
        return FALSE;
    };
    if (path.empty())
        return fail(ENOENT, CFileException::badPath);
    if (const int err = AfxFileCallFault())
        return fail(err, CFileException::OsErrorToException(err));

    // Locking comes before truncation so that a file in use is left alone. The open
    // does not wait: a fifo named as a file would otherwise hold it until a writer came.
    const bool truncate = (flags & O_TRUNC) != 0;
    const int fd = ::open(path.c_str(), (flags & ~O_TRUNC) | O_NONBLOCK, 0666);
    if (fd < 0)
        return fail(errno, CFileException::OsErrorToException(errno));

    // Only files on a disk are the program's files: a folder, a device, a fifo or a
    // socket is refused at once.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(S_ISDIR(st.st_mode) ? EISDIR : CFileException::notOrdinaryFile, CFileException::accessDenied);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const UINT share = openFlags & 0x70;
    // Other share modes take no lock. LOCK_NB makes a lock held elsewhere fail at once with
    // EWOULDBLOCK instead of waiting.
    if (share == shareExclusive || share == shareDenyWrite) {
        const int op = (share == shareExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
        if (AfxLockFileCall(fd, op) != 0) {
            // Saved first, since close may overwrite errno.
            const int err = errno;
            ::close(fd);
            return fail(err, err == EWOULDBLOCK ? CFileException::sharingViolation
                                                : CFileException::OsErrorToException(err));
        }
    }
    if (truncate && ::ftruncate(fd, 0) != 0) {
        const int err = errno;
        ::close(fd);
        return fail(err, CFileException::OsErrorToException(err));
    }
    m_fd = fd;
    m_hFile = HandleOf(fd);
    return TRUE;
}

void CFile::ThrowErrno(int err) const { CFileException::ThrowErrno(err, m_strFileName); }

// Fewer bytes than count come back only at the end of the file: short reads are continued, and an
// error throws even when some bytes have already arrived in buffer.
UINT CFile::Read(void* buffer, UINT count)
{
    if (count == 0)
        return 0;
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    auto* p = static_cast<char*>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t n = ::read(m_fd, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

// A short write is carried on from where it stopped. A failure throws with no count, so part of
// the data may already be in the file.
void CFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    if (const int err = AfxFileCallFault())
        ThrowErrno(err);
    const auto* p = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_fd, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        // Without this test a write that makes no progress would loop for ever.
        if (n == 0)
            AfxThrowFileException(CFileException::diskFull, ENOSPC, m_strFileName);
        done += static_cast<UINT>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    const off_t pos = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (pos < 0) {
        // OsErrorToException would turn EINVAL into badPath; here it means a bad position, such as
        // one before the start of the file, so the cause is set by hand.
        if (errno == EINVAL)
            AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
        ThrowErrno(errno);
    }
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const
{
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        ThrowErrno(errno);
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG newLength)
{
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    // off_t is signed, so a larger value would turn negative in the cast below.
    if (newLength > static_cast<ULONGLONG>(LLONG_MAX))
        AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
    if (::ftruncate(m_fd, static_cast<off_t>(newLength)) != 0)
        ThrowErrno(errno);
}

ULONGLONG CFile::GetPosition() const
{
    if (m_fd < 0)
        AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    const off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    if (pos < 0)
        ThrowErrno(errno);
    return static_cast<ULONGLONG>(pos);
}

void CFile::Flush()
{
    if (m_fd < 0)
        return;
    if (const int err = AfxFileCallFault())
        ThrowErrno(err);
    // fsync fails with EINVAL on pipes and special files, which have nothing to flush.
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        ThrowErrno(errno);
}

void CFile::CloseDescriptor(bool throwOnError)
{
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    // Cleared before the call: the descriptor number may be reused at once, so a throw must not
    // leave it here for the destructor to close again.
    m_fd = -1;
    m_hFile = hFileNull;
    // On Linux the descriptor is released even when close is interrupted, so EINTR is no failure.
    if (::close(fd) != 0 && throwOnError && errno != EINTR)
        ThrowErrno(errno);
}

void CFile::Close() { CloseDescriptor(true); }

void CFile::Abort() { CloseDescriptor(false); }

CString CFile::GetFileName() const { return AfxFileNameOfPath(GetFilePath()); }

CString AfxFileTitleOfName(const CString& name)
{
    const int dot = name.ReverseFind('.');
    // A dot at position 0 does not start an extension: .profile stays whole, while a.tar.gz gives
    // a.tar.
    return dot > 0 ? name.Left(dot) : name;
}

CString CFile::GetFileTitle() const { return AfxFileTitleOfName(GetFileName()); }

void CFile::Rename(LPCTSTR oldName, LPCTSTR newName)
{
    if (const int err = AfxFileCallFault())
        CFileException::ThrowErrno(err, oldName);
    const std::string from = Cp1252ToUtf8(oldName);
    const std::string to = Cp1252ToUtf8(newName);
    // Windows refuses to rename onto an existing file; so do we.
    struct stat st {};
    // lstat does not follow links, so a link whose target is missing also blocks the new name.
    // Equal names go on to rename, which leaves an existing file as it is.
    if (::lstat(to.c_str(), &st) == 0 && from != to)
        AfxThrowFileException(CFileException::accessDenied, EEXIST, oldName);
    if (::rename(from.c_str(), to.c_str()) != 0)
        CFileException::ThrowErrno(errno, oldName);
}

void CFile::Remove(LPCTSTR fileName)
{
    if (const int err = AfxFileCallFault())
        CFileException::ThrowErrno(err, fileName);
    const std::string path = Cp1252ToUtf8(fileName);
    struct stat st {};
    // A folder is refused here so that it is reported as EISDIR whatever unlink would say. A link
    // to a folder passes the test, and unlink removes the link alone.
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        AfxThrowFileException(CFileException::accessDenied, EISDIR, fileName);
    if (::unlink(path.c_str()) != 0)
        CFileException::ThrowErrno(errno, fileName);
}
