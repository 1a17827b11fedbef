#include "document/previous_versions.h"

#include "document/database_lock.h"
#include "document/kn_doc.h"
#include "foundation/file_messages.h"
#include "foundation/term_expansion.h"
#include "platform/core/file.h"
#include "platform/core/file_system.h"
#include "platform/core/win_error.h"
#include "ui/message_box.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Exists(const CString& strPath)
{
    struct stat st {};
    return ::lstat(Cp1252ToUtf8(strPath).c_str(), &st) == 0;
}

// A file (or a link to one), not a folder.
bool IsFile(const CString& strPath)
{
    struct stat st {};
    return ::stat(Cp1252ToUtf8(strPath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Two names of one file.
bool IsSameFile(const CString& strFirst, const CString& strSecond)
{
    struct stat first {};
    struct stat second {};
    return ::stat(Cp1252ToUtf8(strFirst).c_str(), &first) == 0 &&
           ::stat(Cp1252ToUtf8(strSecond).c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Two files holding the same bytes.
bool HaveSameBytes(const CString& strFirst, const CString& strSecond)
{
    std::ifstream first(Cp1252ToUtf8(strFirst), std::ios::binary);
    std::ifstream second(Cp1252ToUtf8(strSecond), std::ios::binary);
    if (!first || !second)
        return false;
    char bufferFirst[65536];
    char bufferSecond[65536];
    for (;;) {
        first.read(bufferFirst, sizeof bufferFirst);
        second.read(bufferSecond, sizeof bufferSecond);
        const std::streamsize nFirst = first.gcount();
        if (nFirst != second.gcount() || std::memcmp(bufferFirst, bufferSecond, size_t(nFirst)) != 0)
            return false;
        if (nFirst == 0 || !first || !second)
            return !first && !second;
    }
}

// The file error in the program's words, with the cause.
void TellFailure(int nErrorKind, const CString& strPath, const CString& strCause)
{
    const CString strText = ReportFileError(nErrorKind, strPath, 0) + strCause;
    ShowWarning(nullptr, 0, "%s", LPCTSTR(strText));
}

bool IsEarlier(const timespec& first, const timespec& second)
{
    return first.tv_sec != second.tv_sec ? first.tv_sec < second.tv_sec : first.tv_nsec < second.tv_nsec;
}

bool IsVersionDigit(char ch) { return ch >= '1' && ch <= '9'; }

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// A database of the program's beside the file at the path, named as it is but for a last
// character that is no digit; one of the program's own extension first.
CString FindDatabaseWithoutDigit(const CString& strPath)
{
    const int nSeparator = strPath.ReverseFind('/');
    const CString strFolder = nSeparator < 0 ? CString(".") : strPath.Left(nSeparator + 1);
    const CString strName = strPath.Mid(nSeparator + 1);
    const CString strOwnExtension = ExpandTermsText("~ext~");
    DIR* pFolder = ::opendir(Cp1252ToUtf8(strFolder).c_str());
    if (pFolder == nullptr)
        return CString();
    std::vector<CString> candidates;
    while (const dirent* pEntry = ::readdir(pFolder)) {
        const CString strEntry = CStringFromUtf8(pEntry->d_name);
        if (strEntry.GetLength() != strName.GetLength() ||
            strEntry.Left(strEntry.GetLength() - 1) != strName.Left(strName.GetLength() - 1) ||
            IsDigit(strEntry[strEntry.GetLength() - 1]))
            continue;
        const CString strCandidate = nSeparator < 0 ? strEntry : strFolder + strEntry;
        const BOOL bOwnExtension = !strOwnExtension.IsEmpty() && strEntry.GetLength() > strOwnExtension.GetLength() &&
                                   strEntry.Right(strOwnExtension.GetLength() + 1) == "." + strOwnExtension;
        candidates.insert(bOwnExtension ? candidates.begin() : candidates.end(), strCandidate);
    }
    ::closedir(pFolder);
    for (const CString& strCandidate : candidates) {
        if (IsFile(strCandidate) && CKnDoc::HasDatabaseHeader(strCandidate))
            return strCandidate;
    }
    return CString();
}

// A copy of the program has the file open as its database: its mark stands beside it.
bool IsOpenSomewhere(const CString& strPath)
{
    const CDatabaseLock::EState state = CDatabaseLock::Probe(strPath);
    return state == CDatabaseLock::LOCK_OURS || state == CDatabaseLock::LOCK_HELD;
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
    if (IsDigit(strPath[strPath.GetLength() - 1]))
        return strPath + '.' + char('0' + nVersion);
    return strPath.Left(strPath.GetLength() - 1) + char('0' + nVersion);
}

CString CPreviousVersions::GetVersionOf(LPCTSTR pszPath)
{
    const CString strPath(pszPath);
    const int nLength = strPath.GetLength();
    if (nLength < 2 || !IsVersionDigit(strPath[nLength - 1]) || strPath[nLength - 2] == '/')
        return CString();
    // Dogs.db2.1 beside Dogs.db2.
    if (nLength >= 3 && strPath[nLength - 2] == '.' && IsDigit(strPath[nLength - 3])) {
        const CString strDatabase = strPath.Left(nLength - 2);
        if (IsFile(strDatabase) && CKnDoc::HasDatabaseHeader(strDatabase))
            return strDatabase;
    }
    // Dogs.gz1 beside Dogs.gzk.
    return FindDatabaseWithoutDigit(strPath);
}

CString CPreviousVersions::GetNameOfItsOwn(LPCTSTR pszVersionPath, LPCTSTR pszDatabasePath)
{
    const CString strDatabase(pszDatabasePath);
    const int nSeparator = strDatabase.ReverseFind('/');
    const int nDot = strDatabase.ReverseFind('.');
    const BOOL bExtension = nDot > nSeparator + 1;
    const CString strBase = bExtension ? strDatabase.Left(nDot) : strDatabase;
    const CString strExtension = bExtension ? strDatabase.Mid(nDot) : CString();
    const CString strStart = strBase + " (from " + AfxFileNameOfPath(pszVersionPath) + ")";
    CString strName = strStart + strExtension;
    for (int nNumber = 2; Exists(strName); ++nNumber) {
        strName.Format("%s %d%s", LPCTSTR(strStart), nNumber, LPCTSTR(strExtension));
    }
    return strName;
}

CString CPreviousVersions::DescribeSetAside() const
{
    CString strText;
    for (const SetAside& aside : m_setAside) {
        CString strOne;
        strOne.Format("%s was kept as a previous version of %s, and has been saved into since. So that no save of "
                      "%s moves it along or deletes it, it is now a database of its own:\n\n%s",
                      LPCTSTR(aside.strVersion), LPCTSTR(AfxFileNameOfPath(m_strPath)),
                      LPCTSTR(AfxFileNameOfPath(m_strPath)), LPCTSTR(aside.strNow));
        strText += (strText.IsEmpty() ? "" : "\n\n") + strOne;
    }
    return strText;
}

std::vector<CString> CPreviousVersions::GetPlaces(const CString& strPath, int nCount)
{
    std::vector<CString> places;
    for (int nVersion = 1; nVersion <= MAX_VERSIONS && int(places.size()) < nCount; ++nVersion) {
        const CString strVersion = GetVersionPath(strPath, nVersion);
        if (!IsOpenSomewhere(strVersion))
            places.push_back(strVersion);
    }
    return places;
}

CString CPreviousVersions::GetNextKeptPath(LPCTSTR pszPath)
{
    const std::vector<CString> places = GetPlaces(pszPath, 1);
    return places.empty() ? CString() : places.front();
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
    if (m_strLeftOver == strHeld)
        m_strLeftOver.Empty();
    return TRUE;
}

BOOL CPreviousVersions::TakeUpInterruptedSave(const std::vector<CString>& places)
{
    // The newest version under the database's own inode is the second name a save gave
    // the file before it stopped: a name, not a version. Without hard links the save
    // copied the file instead; a copy is taken for one only beside a held-back version,
    // which shows that a save stopped in the middle.
    const CString& strNewest = places.front();
    const CString& strTop = places.back();
    const CString strHeld = strTop + "~";
    if (Exists(strNewest) &&
        (IsSameFile(strNewest, m_strPath) || (Exists(strHeld) && HaveSameBytes(strNewest, m_strPath)))) {
        try {
            CFile::Remove(strNewest);
        } catch (CFileException* pError) {
            AfxCatchGuard caught(pError);
            TellFailure(FILEERR_DELETE, strNewest, pError->GetMessageText());
            return FALSE;
        }
    }
    if (!Exists(strHeld))
        return TRUE;
    // The oldest version that save was dropping: back in its place while the versions
    // below it are all there, else it has fallen off already and goes once this save is
    // done.
    if (Exists(strTop)) {
        m_strLeftOver = strHeld;
        return TRUE;
    }
    return MoveFile(strHeld, strTop, FILEERR_RENAME);
}

BOOL CPreviousVersions::SetAsideVersionsSavedInto()
{
    // A file that is itself a version has no versions of its own to look at.
    if (!GetVersionOf(m_strPath).IsEmpty())
        return TRUE;
    // Each version was the database until a save replaced it: written before the file
    // that is the database now took its place, which changed its inode's change time.
    // Where a file system keeps no change time, the database's last write serves.
    struct stat database {};
    if (::stat(Cp1252ToUtf8(m_strPath).c_str(), &database) != 0)
        return TRUE;
    const timespec placed = std::max(database.st_ctim, database.st_mtim, IsEarlier);
    for (int nVersion = 1; nVersion <= MAX_VERSIONS; ++nVersion) {
        const CString strVersion = GetVersionPath(m_strPath, nVersion);
        struct stat version {};
        if (::stat(Cp1252ToUtf8(strVersion).c_str(), &version) != 0 || !S_ISREG(version.st_mode) ||
            !IsEarlier(placed, version.st_mtim) || IsOpenSomewhere(strVersion))
            continue;
        const CString strNow = GetNameOfItsOwn(strVersion, m_strPath);
        if (!MoveFile(strVersion, strNow, FILEERR_RENAME))
            return FALSE;
        m_setAside.push_back({strVersion, strNow});
    }
    return TRUE;
}

BOOL CPreviousVersions::MoveAside(int nCount, BOOL bOldFormatCopy)
{
    if (!Exists(m_strPath))
        return TRUE;
    if (!SetAsideVersionsSavedInto())
        return FALSE;
    const CString strOldFormat = GetOldFormatCopyPath(m_strPath);
    // A copy made before is kept: the file then becomes a numbered version as usual.
    if (bOldFormatCopy && !strOldFormat.IsEmpty() && !Exists(strOldFormat)) {
        if (!KeepAs(m_strPath, strOldFormat, FILEERR_RENAME))
            return FALSE;
        m_bMadeOldFormatCopy = TRUE;
        m_strKept = strOldFormat;
        return TRUE;
    }
    nCount = std::min(nCount, MAX_VERSIONS);
    // Keeping none, the new file simply replaces this one.
    if (nCount <= 0)
        return TRUE;
    // A version another copy has open stays where it is: the others move past it.
    const std::vector<CString> places = GetPlaces(m_strPath, nCount);
    if (places.empty()) {
        TellFailure(FILEERR_RENAME, m_strPath,
                    "Every name for a previous version of it is a database open in a copy of the program.");
        return FALSE;
    }
    if (!TakeUpInterruptedSave(places))
        return FALSE;
    // The versions move up one place as far as the first free one; only when every place
    // is taken does the oldest fall off. A gap left by a save that stopped so costs no
    // version.
    size_t nFree = 0;
    while (nFree < places.size() && Exists(places[nFree]))
        ++nFree;
    if (nFree == places.size()) {
        if (!Drop(places.back()))
            return FALSE;
        --nFree;
    }
    for (size_t i = nFree; i >= 1; --i) {
        if (!MoveFile(places[i - 1], places[i], FILEERR_RENAME))
            return FALSE;
    }
    if (!KeepAs(m_strPath, places.front(), FILEERR_RENAME))
        return FALSE;
    m_strKept = places.front();
    return TRUE;
}

BOOL CPreviousVersions::Complete()
{
    m_bComplete = TRUE;
    m_moves.clear();
    BOOL bRemoved = TRUE;
    for (CString* pFile : {&m_strDropped, &m_strLeftOver}) {
        if (pFile->IsEmpty())
            continue;
        try {
            CFile::Remove(*pFile);
        } catch (CFileException* pError) {
            AfxCatchGuard caught(pError);
            // The new file is in place and every version kept: the save stands. The file
            // stays under its "~" name, and the next save removes it.
            TellFailure(FILEERR_DELETE, *pFile, pError->GetMessageText());
            bRemoved = FALSE;
        }
        pFile->Empty();
    }
    return bRemoved;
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
    m_strLeftOver.Empty();
    m_strKept.Empty();
    m_setAside.clear();
    m_bMadeOldFormatCopy = FALSE;
    return bAllBack;
}
