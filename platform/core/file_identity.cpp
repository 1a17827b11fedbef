#include "platform/core/file_identity.h"

#include "platform/core/file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

// The CRC-32 of the whole file, read from its start without moving its position.
bool ChecksumOf(int fd, DWORD& nChecksum)
{
    std::vector<unsigned char> buffer(1 << 16);
    uLong crc = ::crc32(0L, Z_NULL, 0);
    off_t offset = 0;
    for (;;) {
        const ssize_t nRead = ::pread(fd, buffer.data(), buffer.size(), offset);
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead < 0)
            return false;
        if (nRead == 0)
            break;
        crc = ::crc32(crc, buffer.data(), static_cast<uInt>(nRead));
        offset += nRead;
    }
    nChecksum = static_cast<DWORD>(crc);
    return true;
}

} // namespace

BOOL CFileIdentity::ReadFromDescriptor(int fd)
{
    Clear();
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return FALSE;
    m_nDevice = static_cast<ULONGLONG>(st.st_dev);
    m_nInode = static_cast<ULONGLONG>(st.st_ino);
    m_nSize = static_cast<ULONGLONG>(st.st_size);
    m_nModifiedSeconds = static_cast<LONGLONG>(st.st_mtim.tv_sec);
    m_nModifiedNanoseconds = static_cast<LONGLONG>(st.st_mtim.tv_nsec);
    m_nChangedSeconds = static_cast<LONGLONG>(st.st_ctim.tv_sec);
    m_nChangedNanoseconds = static_cast<LONGLONG>(st.st_ctim.tv_nsec);
    m_bHasChecksum = ChecksumOf(fd, m_nChecksum);
    m_bKnown = true;
    return TRUE;
}

BOOL CFileIdentity::ReadFrom(const CFile& file) { return ReadFromDescriptor(file.GetDescriptor()); }

BOOL CFileIdentity::ReadFrom(LPCTSTR path)
{
    Clear();
    if (path == nullptr || *path == '\0')
        return FALSE;
    const int fd = ::open(Cp1252ToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return FALSE;
    const BOOL bRead = ReadFromDescriptor(fd);
    ::close(fd);
    return bRead;
}

CFileIdentity::EComparison CFileIdentity::CompareWith(LPCTSTR path) const
{
    if (!m_bKnown || path == nullptr || *path == '\0')
        return SAME;
    const std::string nativePath = Cp1252ToUtf8(path);
    struct stat st {};
    if (::stat(nativePath.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? MISSING : SAME;
    if (!S_ISREG(st.st_mode) || static_cast<ULONGLONG>(st.st_size) != m_nSize)
        return CHANGED;
    if (static_cast<ULONGLONG>(st.st_dev) == m_nDevice && static_cast<ULONGLONG>(st.st_ino) == m_nInode &&
        static_cast<LONGLONG>(st.st_mtim.tv_sec) == m_nModifiedSeconds &&
        static_cast<LONGLONG>(st.st_mtim.tv_nsec) == m_nModifiedNanoseconds &&
        static_cast<LONGLONG>(st.st_ctim.tv_sec) == m_nChangedSeconds &&
        static_cast<LONGLONG>(st.st_ctim.tv_nsec) == m_nChangedNanoseconds)
        return SAME;
    // Another inode or time with the same size: the bytes decide.
    if (!m_bHasChecksum)
        return CHANGED;
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return CHANGED;
    DWORD nChecksum = 0;
    const bool bRead = ChecksumOf(fd, nChecksum);
    ::close(fd);
    return bRead && nChecksum == m_nChecksum ? SAME : CHANGED;
}
