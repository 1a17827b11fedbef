#include "platform/core/save_file.h"

#include "platform/core/file_faults.h"
#include "platform/core/scope_exit.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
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

// Creates "<target>.tmp-XXXXXX" with `mode` less the umask; -1 and errno on failure.
int CreateTemporaryBeside(const std::string& target, unsigned mode, std::string& temporary)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target + ".tmp-";
        for (int i = 0; i < 6; ++i)
            temporary += kLetters[pick(random)];
        const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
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

BOOL CSaveFile::OpenWithTemporary(LPCTSTR target, LPCTSTR temporary, CFileException* error, unsigned newFileMode)
{
    const std::string nativeTemporary = Cp1252ToUtf8(temporary);
    return OpenTemporary(Cp1252ToUtf8(target), &nativeTemporary, error, newFileMode);
}

BOOL CSaveFile::OpenTemporary(const std::string& target, const std::string* pTemporary, CFileException* error,
                              unsigned newFileMode)
{
    if (m_fd >= 0 || !m_nativeTemporary.empty())
        RollBack();
    m_nativeTarget = target;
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
    if (const int err = AfxFileCallFault())
        return fail(err);

    struct stat existing {};
    const bool replacing = ::stat(target.c_str(), &existing) == 0;
    if (replacing && S_ISDIR(existing.st_mode))
        return fail(EISDIR);
    int fd = -1;
    if (pTemporary != nullptr) {
        m_nativeTemporary = *pTemporary;
        fd = ::open(m_nativeTemporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, newFileMode & 07777);
    } else {
        fd = CreateTemporaryBeside(target, newFileMode & 07777, m_nativeTemporary);
    }
    if (fd < 0) {
        const int err = errno;
        m_nativeTemporary.clear();
        return fail(err);
    }
    if (replacing)
        ::fchmod(fd, existing.st_mode & 07777); // best effort, as a copy would be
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
    SyncFolder(FolderOf(m_nativeTarget));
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
    if (::rename(m_nativeTemporary.c_str(), m_nativeTarget.c_str()) != 0)
        CFileException::ThrowErrno(errno, named);
    rollBack.Dismiss();
    m_nativeTemporary.clear();
    m_bFinished = false;
    m_strFileName = m_strTarget;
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
}
