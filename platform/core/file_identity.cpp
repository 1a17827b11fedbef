/*
 * Records what a file looked like, to tell later whether a path still holds the same contents. An
 * identity has marks from stat (device, inode, size, modification and change time) and, when the
 * bytes could be read, a CRC-32. The ReadFrom methods gather both through ReadFromDescriptor,
 * while ReadMarksFrom takes the marks alone without opening the file. FormatText and ParseText
 * carry an identity through a line of text. CompareWith reads the file only when its size agrees
 * but another mark does not.
 */
#include "platform/core/file_identity.h"

#include "platform/core/file.h"
#include "platform/core/guarded_file_system.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <fcntl.h>
#include <string_view>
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
        // A signal came before any byte was read; the same offset is tried again.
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

// The next number of a line of numbers separated by single spaces: all of its digits,
// in range, and nothing else up to the next space (which another number follows) or the
// end.
template <typename T>
bool NextNumber(std::string_view& rest, T& value, int nBase = 10)
{
    const size_t nEnd = std::min(rest.find(' '), rest.size());
    const std::string_view field = rest.substr(0, nEnd);
    // The last test refuses a trailing space: in "12 " the space is at 2 and the size is 3. Of two
    // spaces in a row, the second gives the next call an empty field.
    if (field.empty() || field[0] == '+' || nEnd + 1 == rest.size())
        return false;
    const auto [pEnd, error] = std::from_chars(field.data(), field.data() + field.size(), value, nBase);
    // A number that stops early, as in "12x", or does not fit T is refused.
    if (error != std::errc() || pEnd != field.data() + field.size())
        return false;
    // "12 34" leaves "34", and the last number leaves nothing, by which ParseText knows the end.
    rest.remove_prefix(nEnd == rest.size() ? nEnd : nEnd + 1);
    return true;
}

} // namespace

BOOL CFileIdentity::ReadFromDescriptor(int fd)
{
    Clear();
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return FALSE;
    SetMarks(st);
    // A failed read still gives a known identity, only without a checksum; HasSameContents then
    // says FALSE and CompareWith has the marks alone.
    m_bHasChecksum = ChecksumOf(fd, m_nChecksum);
    return TRUE;
}

void CFileIdentity::SetMarks(const struct stat& st)
{
    m_nDevice = static_cast<ULONGLONG>(st.st_dev);
    m_nInode = static_cast<ULONGLONG>(st.st_ino);
    m_nSize = static_cast<ULONGLONG>(st.st_size);
    m_nModifiedSeconds = static_cast<LONGLONG>(st.st_mtim.tv_sec);
    m_nModifiedNanoseconds = static_cast<LONGLONG>(st.st_mtim.tv_nsec);
    m_nChangedSeconds = static_cast<LONGLONG>(st.st_ctim.tv_sec);
    m_nChangedNanoseconds = static_cast<LONGLONG>(st.st_ctim.tv_nsec);
    m_bHasChangeTime = true;
    m_bKnown = true;
}

BOOL CFileIdentity::ReadMarksFrom(LPCTSTR path)
{
    Clear();
    struct stat st {};
    if (path == nullptr || *path == '\0' || ::stat(Cp1252ToUtf8(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return FALSE;
    SetMarks(st);
    return TRUE;
}

// The checksum is not looked at. The change time counts only if the earlier identity has one; if
// it has and this one has none, the answer is FALSE.
BOOL CFileIdentity::IsUntouchedSince(const CFileIdentity& earlier) const
{
    if (!m_bKnown || !earlier.m_bKnown || m_nDevice != earlier.m_nDevice || m_nInode != earlier.m_nInode ||
        m_nSize != earlier.m_nSize || m_nModifiedSeconds != earlier.m_nModifiedSeconds ||
        m_nModifiedNanoseconds != earlier.m_nModifiedNanoseconds)
        return FALSE;
    if (!earlier.m_bHasChangeTime)
        return TRUE;
    return m_bHasChangeTime && m_nChangedSeconds == earlier.m_nChangedSeconds &&
           m_nChangedNanoseconds == earlier.m_nChangedNanoseconds;
}

// Takes over a change time that moved without the contents being written, as chmod or a new hard
// link moves it. The other marks must agree first, and the checksum is kept, not recomputed. On
// FALSE this identity stays as it was, because the new marks are read into a separate object.
BOOL CFileIdentity::UpdateMarksFrom(LPCTSTR path)
{
    CFileIdentity now;
    if (!m_bKnown || !now.ReadMarksFrom(path) || now.m_nDevice != m_nDevice || now.m_nInode != m_nInode ||
        now.m_nSize != m_nSize || now.m_nModifiedSeconds != m_nModifiedSeconds ||
        now.m_nModifiedNanoseconds != m_nModifiedNanoseconds)
        return FALSE;
    m_nChangedSeconds = now.m_nChangedSeconds;
    m_nChangedNanoseconds = now.m_nChangedNanoseconds;
    m_bHasChangeTime = true;
    return TRUE;
}

// Device, inode and times are left out, so a copy matches its source. Without a checksum on both
// sides the answer is FALSE even for equal sizes.
BOOL CFileIdentity::HasSameContents(const CFileIdentity& other) const
{
    return m_bKnown && other.m_bKnown && m_bHasChecksum && other.m_bHasChecksum && m_nSize == other.m_nSize &&
           m_nChecksum == other.m_nChecksum;
}

CString CFileIdentity::FormatText() const
{
    if (!m_bKnown)
        return CString();
    // The longest line has 156 characters: seven numbers of up to 20, the checksum's 9 with its
    // '-', and seven spaces.
    char szText[240];
    int nLength =
        std::snprintf(szText, sizeof szText, "%" PRIu64 " %s%08" PRIx32 " %" PRIu64 " %" PRIu64 " %" PRId64 " %" PRId64,
                      static_cast<uint64_t>(m_nSize), m_bHasChecksum ? "" : "-", static_cast<uint32_t>(m_nChecksum),
                      static_cast<uint64_t>(m_nDevice), static_cast<uint64_t>(m_nInode),
                      static_cast<int64_t>(m_nModifiedSeconds), static_cast<int64_t>(m_nModifiedNanoseconds));
    if (m_bHasChangeTime)
        std::snprintf(szText + nLength, sizeof szText - size_t(nLength), " %" PRId64 " %" PRId64,
                      static_cast<int64_t>(m_nChangedSeconds), static_cast<int64_t>(m_nChangedNanoseconds));
    return szText;
}

BOOL CFileIdentity::ParseText(LPCTSTR text)
{
    Clear();
    if (text == nullptr)
        return FALSE;
    std::string_view rest(text);
    uint64_t nSize = 0;
    uint64_t nDevice = 0;
    uint64_t nInode = 0;
    int64_t nSeconds = 0;
    int64_t nNanoseconds = 0;
    uint32_t nChecksum = 0;
    if (!NextNumber(rest, nSize))
        return FALSE;
    // FormatText puts '-' before the digits when there is no checksum; the eight digits must
    // follow even then.
    const bool bHasChecksum = !rest.starts_with('-');
    if (!bHasChecksum)
        rest.remove_prefix(1);
    // Eight hex digits, no more and no fewer.
    if (rest.substr(0, std::min(rest.find(' '), rest.size())).size() != 8 || !NextNumber(rest, nChecksum, 16))
        return FALSE;
    if (!NextNumber(rest, nDevice) || !NextNumber(rest, nInode) || !NextNumber(rest, nSeconds) ||
        !NextNumber(rest, nNanoseconds) || nNanoseconds < 0 || nNanoseconds >= 1000000000)
        return FALSE;
    int64_t nChangedSeconds = 0;
    int64_t nChangedNanoseconds = 0;
    // The text may end after six fields, as FormatText writes it without a change time; a seventh
    // must be followed by the eighth.
    const bool bHasChangeTime = !rest.empty();
    if (bHasChangeTime && (!NextNumber(rest, nChangedSeconds) || !NextNumber(rest, nChangedNanoseconds) ||
                           !rest.empty() || nChangedNanoseconds < 0 || nChangedNanoseconds >= 1000000000))
        return FALSE;
    // Members are set only once the whole line has parsed, so a bad line never leaves half of its
    // values behind.
    m_nSize = nSize;
    m_bHasChecksum = bHasChecksum;
    m_nChecksum = static_cast<DWORD>(nChecksum);
    m_nDevice = nDevice;
    m_nInode = nInode;
    m_nModifiedSeconds = nSeconds;
    m_nModifiedNanoseconds = nNanoseconds;
    m_bHasChangeTime = bHasChangeTime;
    m_nChangedSeconds = nChangedSeconds;
    m_nChangedNanoseconds = nChangedNanoseconds;
    m_bKnown = true;
    return TRUE;
}

BOOL CFileIdentity::ReadFrom(const CFile& file) { return ReadFromDescriptor(file.GetDescriptor()); }

BOOL CFileIdentity::ReadFrom(LPCTSTR path, BOOL bFollowLink)
{
    Clear();
    if (path == nullptr || *path == '\0')
        return FALSE;
    // Never waits: a pipe or a device at the name is no file read.
    const int fd = AfxOpenPlainFile(Cp1252ToUtf8(path), O_RDONLY, bFollowLink);
    if (fd < 0)
        return FALSE;
    const BOOL bRead = ReadFromDescriptor(fd);
    ::close(fd);
    return bRead;
}

// Doubt about the path itself counts as SAME: an unknown identity, an empty path, or a stat
// failure such as a denied folder. Only a name that is gone is MISSING.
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
    // What took the name since the look is no file read either (a pipe is never waited on).
    const int fd = AfxOpenPlainFile(nativePath, O_RDONLY, TRUE);
    if (fd < 0)
        return CHANGED;
    DWORD nChecksum = 0;
    const bool bRead = ChecksumOf(fd, nChecksum);
    ::close(fd);
    // A file touched but holding the same bytes ends as SAME here; one that cannot be read counts
    // as CHANGED.
    return bRead && nChecksum == m_nChecksum ? SAME : CHANGED;
}
