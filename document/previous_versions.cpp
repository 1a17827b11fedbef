#include "document/previous_versions.h"

#include "foundation/file_messages.h"
#include "platform/core/file.h"
#include "platform/core/file_system.h"
#include "platform/core/win_error.h"
#include "ui/message_box.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Exists(const CString& strPath)
{
    struct stat st {};
    return ::lstat(Cp1252ToUtf8(strPath).c_str(), &st) == 0;
}

// The file error in the program's words, with the cause.
void TellFailure(int nErrorKind, const CString& strPath, const CString& strCause)
{
    const CString strText = ReportFileError(nErrorKind, strPath, 0) + strCause;
    ShowWarning(nullptr, 0, "%s", LPCTSTR(strText));
}

} // namespace

CPreviousVersions::CPreviousVersions(LPCTSTR pszPath)
    : m_strPath(pszPath), m_bMadeOldFormatCopy(FALSE), m_bComplete(FALSE)
{}

CPreviousVersions::~CPreviousVersions()
{
    if (!m_bComplete)
        Undo();
}

CString CPreviousVersions::GetVersionPath(LPCTSTR pszPath, int nVersion)
{
    CString strPath(pszPath);
    if (strPath.IsEmpty())
        return strPath;
    return strPath.Left(strPath.GetLength() - 1) + char('0' + nVersion);
}

CString CPreviousVersions::GetOldFormatCopyPath(LPCTSTR pszPath)
{
    CString strPath(pszPath);
    if (strPath.GetLength() <= 3)
        return CString();
    return strPath.Left(strPath.GetLength() - 3) + "ofd";
}

BOOL CPreviousVersions::MoveFile(const CString& strFrom, const CString& strTo, int nErrorKind)
{
    try {
        CFile::Rename(strFrom, strTo);
    } catch (CFileException* pError) {
        AfxCatchGuard caught(pError);
        TellFailure(nErrorKind, strFrom, pError->GetMessageText());
        Undo();
        return FALSE;
    }
    m_moves.push_back({strFrom, strTo, FALSE});
    return TRUE;
}

BOOL CPreviousVersions::KeepAs(const CString& strFrom, const CString& strTo, int nErrorKind)
{
    BOOL bKept = ::CreateHardLink(strTo, strFrom, nullptr);
    const DWORD nError = ::GetLastError();
    if (!bKept && (nError == ERROR_NOT_SUPPORTED || nError == ERROR_TOO_MANY_LINKS))
        bKept = ::CopyFile(strFrom, strTo, TRUE);
    if (!bKept) {
        TellFailure(nErrorKind, strFrom, ::AfxSystemErrorText(::GetLastError()));
        Undo();
        return FALSE;
    }
    m_moves.push_back({strFrom, strTo, TRUE});
    return TRUE;
}

BOOL CPreviousVersions::Drop(const CString& strPath)
{
    const CString strHeld = strPath + "~";
    // What an earlier save could not remove goes first.
    if (Exists(strHeld)) {
        try {
            CFile::Remove(strHeld);
        } catch (CFileException* pError) {
            AfxCatchGuard caught(pError);
        }
    }
    if (!MoveFile(strPath, strHeld, FILEERR_DELETE))
        return FALSE;
    m_strDropped = strHeld;
    return TRUE;
}

BOOL CPreviousVersions::MoveAside(int nCount, BOOL bOldFormatCopy)
{
    if (!Exists(m_strPath))
        return TRUE;
    const CString strOldFormat = GetOldFormatCopyPath(m_strPath);
    // A copy made before is kept: the file then becomes a numbered version as usual.
    if (bOldFormatCopy && !strOldFormat.IsEmpty() && !Exists(strOldFormat)) {
        if (!KeepAs(m_strPath, strOldFormat, FILEERR_RENAME))
            return FALSE;
        m_bMadeOldFormatCopy = TRUE;
        return TRUE;
    }
    nCount = std::min(nCount, MAX_VERSIONS);
    // Keeping none, the new file simply replaces this one.
    if (nCount <= 0)
        return TRUE;
    for (int i = nCount; i >= 1; --i) {
        const CString strVersion = GetVersionPath(m_strPath, i);
        if (!Exists(strVersion))
            continue;
        if (i == nCount ? !Drop(strVersion) : !MoveFile(strVersion, GetVersionPath(m_strPath, i + 1), FILEERR_RENAME))
            return FALSE;
    }
    return KeepAs(m_strPath, GetVersionPath(m_strPath, 1), FILEERR_RENAME);
}

void CPreviousVersions::Complete()
{
    m_bComplete = TRUE;
    m_moves.clear();
    if (m_strDropped.IsEmpty())
        return;
    try {
        CFile::Remove(m_strDropped);
    } catch (CFileException* pError) {
        AfxCatchGuard caught(pError);
    }
    m_strDropped.Empty();
}

BOOL CPreviousVersions::Undo()
{
    // Putting back is not counted by the file layer's test switch: it must not fail
    // where the save it undoes did.
    BOOL bAllBack = TRUE;
    for (auto it = m_moves.rbegin(); it != m_moves.rend(); ++it) {
        const std::string strTo = Cp1252ToUtf8(it->strTo);
        const std::string strFrom = Cp1252ToUtf8(it->strFrom);
        // A second name goes while the file is still under its own; without it, it is
        // the only copy left and moves back.
        const BOOL bBack = it->bKept && Exists(it->strFrom) ? ::unlink(strTo.c_str()) == 0
                                                            : std::rename(strTo.c_str(), strFrom.c_str()) == 0;
        if (!bBack)
            bAllBack = FALSE;
    }
    m_moves.clear();
    m_strDropped.Empty();
    m_bMadeOldFormatCopy = FALSE;
    return bAllBack;
}
