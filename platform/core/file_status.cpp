// CFile::GetStatus and SetStatus.
#include "platform/core/file_status.h"

#include "platform/core/file.h"
#include "platform/core/file_facilities.h"
#include "platform/core/native_path_text.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/time.h>

namespace {

// Fills status from the file's stat data; the name is what the caller gave.
BOOL StatusFrom(const std::string& path, LPCTSTR name, CFileStatus& status)
{
    struct stat st {};
    // stat follows links, so a link is described by what it points to. On failure nothing has been
    // written to `status` yet, and the caller's struct stays as it was.
    if (::stat(path.c_str(), &st) != 0)
        return FALSE;
    status.m_ctime = CTime(st.st_ctime);
    status.m_mtime = CTime(st.st_mtime);
    status.m_atime = CTime(st.st_atime);
    status.m_size = S_ISDIR(st.st_mode) ? 0 : static_cast<ULONGLONG>(st.st_size);
    BYTE attribute = 0;
    if (S_ISDIR(st.st_mode))
        attribute |= CFile::directory;
    // Read from the permission bits alone: a file with mode 0444 counts as read-only even for a
    // user who could write to it anyway.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        attribute |= CFile::readOnly;
    const CString base = AfxFileNameOfPath(CString(name));
    // The name as given decides, not the resolved one: ".profile" is hidden, while "." and ".."
    // are folder references and are not.
    if (base.GetLength() > 1 && base[0] == '.' && base != "..")
        attribute |= CFile::hidden;
    status.m_attribute = attribute;
    char full[PATH_MAX];
    // A full name the program cannot keep (a link into such a folder) would lead elsewhere.
    const CNativePathText resolved = AfxPathFromNative(::realpath(path.c_str(), full) != nullptr ? full : "");
    // The fallback is the caller's own text, so the full name can be relative when the path could
    // not be resolved or carried over.
    const CString fullName = resolved.IsWhole() && !resolved.text.IsEmpty() ? resolved.text : CString(name);
    // Cut to the array's size with its NUL, so a longer path is shortened without a failure.
    std::snprintf(status.m_szFullName, sizeof status.m_szFullName, "%s", fullName.GetString());
    return TRUE;
}

} // namespace

BOOL CFile::GetStatus(LPCTSTR fileName, CFileStatus& status)
{
    if (fileName == nullptr || *fileName == '\0')
        return FALSE;
    return StatusFrom(Cp1252ToUtf8(fileName), fileName, status);
}

BOOL CFile::GetStatus(CFileStatus& status) const
{
    if (m_strFileName.IsEmpty())
        return FALSE;
    return StatusFrom(CStringToUtf8(m_strFileName), m_strFileName, status);
}

void CFile::SetStatus(LPCTSTR fileName, const CFileStatus& status)
{
    const std::string path = Cp1252ToUtf8(fileName);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        CFileException::ThrowErrno(errno, fileName);
    // A time of 0 means "leave it": without a modification time neither time is set, and without
    // an access time the present one is written back, because utimes sets both together.
    if (status.m_mtime.GetTime() != 0) {
        const std::time_t access = status.m_atime.GetTime() != 0 ? status.m_atime.GetTime() : st.st_atime;
        struct timeval times[2] = {{access, 0}, {status.m_mtime.GetTime(), 0}};
        if (::utimes(path.c_str(), times) != 0)
            CFileException::ThrowErrno(errno, fileName);
    }
    // Read-only is the absence of write permission.
    mode_t mode = st.st_mode & 07777;
    // Clearing the attribute gives back the owner's bit only: 0664 made read-only is 0444, and
    // made writable again is 0644.
    if (status.m_attribute & readOnly)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        mode |= S_IWUSR;
    if (mode != (st.st_mode & 07777) && AfxSetPathModeCall(path.c_str(), mode) != 0)
        CFileException::ThrowErrno(errno, fileName);
}
