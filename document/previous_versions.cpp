#include "document/previous_versions.h"

#include "document/database_lock.h"
#include "document/version_ledger.h"
#include "foundation/file_messages.h"
#include "foundation/term_expansion.h"
#include "platform/core/file.h"
#include "platform/core/file_identity.h"
#include "platform/core/file_system.h"
#include "platform/core/native_path_text.h"
#include "platform/core/win_error.h"
#include "ui/message_box.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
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

bool IsVersionDigit(char ch) { return ch >= '1' && ch <= '9'; }

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// A copy of the program has the file open as its database: its mark stands beside it.
bool IsOpenSomewhere(const CString& strPath)
{
    const CDatabaseLock::EState state = CDatabaseLock::Probe(strPath);
    return state == CDatabaseLock::LOCK_OURS || state == CDatabaseLock::LOCK_HELD;
}

// A version's place that no save may use: a copy of the program has the file there open
// (the version the saving copy lets go of aside), or a folder stands there.
bool IsPlaceTaken(const CString& strPath, const CString& strLettingGo)
{
    struct stat st {};
    if (::lstat(Cp1252ToUtf8(strPath).c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) || (strPath != strLettingGo && IsOpenSomewhere(strPath));
}

// The names in the folder of the path that differ from its name only in a last character
// that is no digit: the databases whose version places the path's name may be.
std::vector<CString> NamesWithoutTheDigit(const CString& strPath)
{
    std::vector<CString> names;
    const int nSeparator = strPath.ReverseFind('/');
    const CString strFolder = nSeparator < 0 ? CString(".") : strPath.Left(nSeparator + 1);
    const CString strName = strPath.Mid(nSeparator + 1);
    DIR* pFolder = ::opendir(Cp1252ToUtf8(strFolder).c_str());
    if (pFolder == nullptr)
        return names;
    while (const dirent* pEntry = ::readdir(pFolder)) {
        // A name the program's text cannot carry whole is another file's name.
        const CNativePathText entry = AfxPathFromNative(pEntry->d_name);
        if (!entry.IsWhole())
            continue;
        const CString& strEntry = entry.text;
        if (strEntry.GetLength() == strName.GetLength() && strEntry != strName &&
            strEntry.Left(strEntry.GetLength() - 1) == strName.Left(strName.GetLength() - 1) &&
            !IsDigit(strEntry[strEntry.GetLength() - 1]))
            names.push_back(nSeparator < 0 ? strEntry : strFolder + strEntry);
    }
    ::closedir(pFolder);
    std::sort(names.begin(), names.end());
    return names;
}

// The program's own database extension, "gzk" say.
CString OwnExtension() { return ExpandTermsText("~ext~"); }

bool HasOwnExtension(const CString& strPath)
{
    const CString strExtension = OwnExtension();
    return !strExtension.IsEmpty() && strPath.GetLength() > strExtension.GetLength() + 1 &&
           strPath.Right(strExtension.GetLength() + 1).CompareNoCase("." + strExtension) == 0;
}

// The databases whose version place the path may be, by their names alone: the path
// without ".<digit>" when that leaves a name ending in a digit (Dogs.db2.1), the name of
// the program's extension (Dogs.gzk for Dogs.gz1), and the names beside it that differ
// only in a last character that is no digit. Those that are no file may be too: a
// database that is missing keeps its versions.
std::vector<CString> CandidateDatabases(const CString& strPath)
{
    std::vector<CString> candidates;
    const int nLength = strPath.GetLength();
    if (nLength < 2 || !IsVersionDigit(strPath[nLength - 1]) || strPath[nLength - 2] == '/')
        return candidates;
    if (nLength >= 3 && strPath[nLength - 2] == '.' && IsDigit(strPath[nLength - 3]))
        candidates.push_back(strPath.Left(nLength - 2));
    const CString strExtension = OwnExtension();
    if (!strExtension.IsEmpty() && !IsDigit(strExtension[strExtension.GetLength() - 1])) {
        const CString strOwn = strPath.Left(nLength - 1) + strExtension.Right(1);
        if (HasOwnExtension(strOwn))
            candidates.push_back(strOwn);
    }
    for (const CString& strName : NamesWithoutTheDigit(strPath)) {
        if (std::find(candidates.begin(), candidates.end(), strName) == candidates.end())
            candidates.push_back(strName);
    }
    const int nDigit = strPath[nLength - 1] - '0';
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [&](const CString& strDatabase) {
                                        return CPreviousVersions::GetVersionPath(strDatabase, nDigit) != strPath;
                                    }),
                     candidates.end());
    return candidates;
}

size_t NativeLength(const CString& strText) { return Cp1252ToUtf8(strText).size(); }

// The longest name of its own, in the file system's bytes: room is left for what the
// program adds to a database's name (its mark beside it, and the mark's passing names).
constexpr size_t kLongestNameOfItsOwn = 200;

} // namespace

struct CPreviousVersions::Place {
    enum EState {
        FREE,        // nothing there
        KEPT,        // a version the program kept, as it was kept
        OTHER,       // a file the program did not keep there, or that changed since
        SECOND_NAME, // the database itself, under a second name or as a copy
        STAYS,       // open in a copy of the program, or a folder: nothing touches it
    };
    CString strPath;
    EState state = FREE;
    CVersionLedger::Found kept;
    // Its "~" name, where a save holds back a version that goes (never STAYS).
    EState heldState = FREE;
    CVersionLedger::Found held;
};

CPreviousVersions::CPreviousVersions(LPCTSTR pszPath, LPCTSTR pszLettingGo)
    : m_strPath(pszPath), m_strLettingGo(pszLettingGo != nullptr ? pszLettingGo : ""), m_bMadeOldFormatCopy(FALSE),
      m_bComplete(FALSE)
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
    for (const CString& strDatabase : CandidateDatabases(strPath)) {
        CVersionLedger ledger;
        ledger.Load(strDatabase);
        if (ledger.Find(strPath).nNumber != 0)
            return strDatabase;
    }
    return CString();
}

CString CPreviousVersions::GetDatabaseOfVersionPlace(LPCTSTR pszPath)
{
    const CString strPath(pszPath);
    for (const CString& strDatabase : CandidateDatabases(strPath)) {
        struct stat st {};
        if (::stat(Cp1252ToUtf8(strDatabase).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        // Another program's file beside it keeps no versions of ours.
        if (HasOwnExtension(strDatabase) || IsDigit(strDatabase[strDatabase.GetLength() - 1]) ||
            Exists(CVersionLedger::GetLedgerPath(strDatabase)))
            return strDatabase;
    }
    return CString();
}

CString CPreviousVersions::GetNameOfItsOwn(LPCTSTR pszVersionPath, LPCTSTR pszDatabasePath)
{
    const CString strDatabase(pszDatabasePath);
    const int nSeparator = strDatabase.ReverseFind('/');
    const CString strFolder = strDatabase.Left(nSeparator + 1);
    const CString strName = strDatabase.Mid(nSeparator + 1);
    const int nDot = strName.ReverseFind('.');
    // An extension longer than a few characters is part of the name.
    const BOOL bExtension = nDot > 0 && strName.GetLength() - nDot <= 16;
    CString strBase = bExtension ? strName.Left(nDot) : strName;
    const CString strExtension = bExtension ? strName.Mid(nDot) : CString();
    CString strFrom = AfxFileNameOfPath(pszVersionPath);
    BOOL bFromCut = FALSE;
    for (int nNumber = 1;; ++nNumber) {
        CString strNumber;
        if (nNumber > 1)
            strNumber.Format(" %d", nNumber);
        auto compose = [&] {
            return strBase + " (from " + (bFromCut ? "..." : "") + strFrom + ")" + strNumber + strExtension;
        };
        // The longer of the two names gives way: the database's loses its end, the file's
        // its start, so that both stay recognisable.
        while (NativeLength(compose()) > kLongestNameOfItsOwn && (strBase.GetLength() > 1 || strFrom.GetLength() > 1)) {
            if (strBase.GetLength() > 1 &&
                (NativeLength(strBase) >= NativeLength(strFrom) || strFrom.GetLength() <= 1)) {
                strBase.Truncate(strBase.GetLength() - 1);
                strBase.TrimRight();
            } else {
                strFrom = strFrom.Mid(1);
                bFromCut = TRUE;
            }
        }
        const CString strPath = strFolder + compose();
        if (!Exists(strPath))
            return strPath;
    }
}

CString CPreviousVersions::DescribeSetAside() const
{
    if (m_setAside.empty())
        return CString();
    const CString strDatabase = AfxFileNameOfPath(m_strPath);
    // The paths stand on lines of their own, and never last: the box ends a text with a
    // full stop, which would read as part of a name.
    CString strText;
    if (m_setAside.size() == 1) {
        strText.Format("%s stood where %s keeps its previous versions, but it is not a version that a save of it "
                       "kept there, or it has been changed since. It is now a database of its own:\n\n%s\n\nNo "
                       "save of %s moves it along or deletes it.",
                       LPCTSTR(m_setAside[0].strVersion), LPCTSTR(strDatabase), LPCTSTR(m_setAside[0].strNow),
                       LPCTSTR(strDatabase));
        return strText;
    }
    strText.Format("These files stood where %s keeps its previous versions, but they are not versions that a save "
                   "of it kept there, or they have been changed since. Each is now a database of its own:\n",
                   LPCTSTR(strDatabase));
    for (const SetAside& aside : m_setAside)
        strText += "\n" + aside.strVersion + "\n    is now " + aside.strNow;
    CString strEnd;
    strEnd.Format("\n\nNo save of %s moves them along or deletes them.", LPCTSTR(strDatabase));
    return strText + strEnd;
}

CString CPreviousVersions::GetNextKeptPath(LPCTSTR pszPath, LPCTSTR pszLettingGo)
{
    const CString strLettingGo = pszLettingGo != nullptr ? pszLettingGo : "";
    for (int nVersion = 1; nVersion <= MAX_VERSIONS; ++nVersion) {
        const CString strVersion = GetVersionPath(pszPath, nVersion);
        if (!IsPlaceTaken(strVersion, strLettingGo))
            return strVersion;
    }
    return CString();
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

BOOL CPreviousVersions::Remove(const CString& strPath)
{
    try {
        CFile::Remove(strPath);
    } catch (CFileException* pError) {
        AfxCatchGuard caught(pError);
        TellFailure(FILEERR_DELETE, strPath, pError->GetMessageText());
        Undo();
        return FALSE;
    }
    return TRUE;
}

BOOL CPreviousVersions::Drop(const CString& strPath)
{
    const CString strHeld = strPath + "~";
    // A version an earlier save held back there, and was to remove, goes first.
    if (auto it = std::find(m_dropped.begin(), m_dropped.end(), strHeld); it != m_dropped.end()) {
        if (!Remove(strHeld))
            return FALSE;
        m_dropped.erase(it);
    }
    if (!MoveFile(strPath, strHeld, FILEERR_DELETE))
        return FALSE;
    m_dropped.push_back(strHeld);
    return TRUE;
}

BOOL CPreviousVersions::PutAside(const CString& strPath)
{
    const CString strNow = GetNameOfItsOwn(strPath, m_strPath);
    if (!MoveFile(strPath, strNow, FILEERR_RENAME))
        return FALSE;
    m_setAside.push_back({strPath, strNow});
    return TRUE;
}

std::vector<CPreviousVersions::Place> CPreviousVersions::Survey(const CFileIdentity& database) const
{
    CVersionLedger ledger;
    ledger.Load(m_strPath);
    auto look = [&](const CString& strPath, CVersionLedger::Found& kept, bool bMayBeOpen) {
        struct stat st {};
        if (::lstat(Cp1252ToUtf8(strPath).c_str(), &st) != 0)
            return Place::FREE;
        if (S_ISDIR(st.st_mode))
            return Place::STAYS;
        CFileIdentity marks;
        const bool bSameFile = S_ISREG(st.st_mode) && marks.ReadMarksFrom(strPath) && marks.IsUntouchedSince(database);
        if (S_ISREG(st.st_mode) && !bSameFile)
            kept = ledger.Find(strPath);
        if (bMayBeOpen && strPath != m_strLettingGo && IsOpenSomewhere(strPath))
            return Place::STAYS;
        if (bSameFile)
            return Place::SECOND_NAME;
        if (kept.nNumber == 0)
            return Place::OTHER;
        // A copy of the database, left by a save that stopped where there are no hard links.
        return kept.identity.HasSameContents(database) ? Place::SECOND_NAME : Place::KEPT;
    };
    std::vector<Place> places(MAX_VERSIONS);
    for (int nVersion = 1; nVersion <= MAX_VERSIONS; ++nVersion) {
        Place& place = places[size_t(nVersion - 1)];
        place.strPath = GetVersionPath(m_strPath, nVersion);
        place.state = look(place.strPath, place.kept, true);
        place.heldState = look(place.strPath + "~", place.held, false);
    }
    return places;
}

BOOL CPreviousVersions::TakeUpInterruptedSave(std::vector<Place>& places)
{
    for (Place& place : places) {
        // The database's second name, given by a save that stopped before its new file
        // took the database's name: a name, not a version.
        if (place.state == Place::SECOND_NAME) {
            if (!Remove(place.strPath))
                return FALSE;
            place.state = Place::FREE;
        }
        const CString strHeld = place.strPath + "~";
        switch (place.heldState) {
            case Place::SECOND_NAME:
                if (!Remove(strHeld))
                    return FALSE;
                break;
            case Place::KEPT:
                // Held back by a save that stopped: back in its place while that is free, else
                // it had gone already and goes once this save is done.
                if (place.state == Place::FREE) {
                    if (!MoveFile(strHeld, place.strPath, FILEERR_RENAME))
                        return FALSE;
                    place.state = Place::KEPT;
                    place.kept = place.held;
                } else {
                    m_dropped.push_back(strHeld);
                }
                break;
            case Place::OTHER:
                if (!PutAside(strHeld))
                    return FALSE;
                break;
            default: break;
        }
        place.heldState = Place::FREE;
    }
    return TRUE;
}

BOOL CPreviousVersions::MoveAside(int nCount, BOOL bOldFormatCopy, const CFileIdentity* pDatabase)
{
    if (!Exists(m_strPath))
        return TRUE;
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
    // Keeping none, the new file simply replaces this one, and nothing else moves.
    if (nCount <= 0)
        return TRUE;
    // The database as it is now: its contents are read unless the caller knows them.
    CFileIdentity database;
    CFileIdentity marks;
    if (pDatabase != nullptr && marks.ReadMarksFrom(m_strPath) && marks.IsUntouchedSince(*pDatabase))
        database = *pDatabase;
    else
        database.ReadFrom(m_strPath);
    std::vector<Place> slots = Survey(database);
    // A version another copy has open stays where it is: the others move past it.
    std::vector<Place*> places;
    for (Place& slot : slots) {
        if (slot.state != Place::STAYS && int(places.size()) < nCount)
            places.push_back(&slot);
    }
    if (places.empty()) {
        TellFailure(FILEERR_RENAME, m_strPath,
                    "Every name for a previous version of it is a database open in a copy of the program.");
        return FALSE;
    }

    // What is kept is recorded before anything moves: wherever the save stops, every
    // version it leaves is one the record names, and a record naming more than is there
    // costs nothing.
    CVersionLedger record;
    for (const Place& slot : slots) {
        record.Carry(slot.kept);
        record.Carry(slot.held);
    }
    if (database.IsKnown())
        record.Add(database);
    const CString strRecord = CVersionLedger::GetLedgerPath(m_strPath);
    const BOOL bNewRecord = !Exists(strRecord);
    try {
        record.Store(m_strPath);
    } catch (CFileException* pError) {
        AfxCatchGuard caught(pError);
        TellFailure(FILEERR_SAVE, strRecord, pError->GetMessageText());
        return FALSE;
    }
    // A save that fails leaves no record where there was none; one that was there may
    // name more than is there now, which costs nothing.
    if (bNewRecord)
        m_strNewRecord = strRecord;

    if (!TakeUpInterruptedSave(slots))
        return FALSE;
    // Nothing the program did not keep is moved along or deleted: what stands in a place
    // this save needs gets a name of its own.
    for (Place* pPlace : places) {
        if (pPlace->state == Place::OTHER) {
            if (!PutAside(pPlace->strPath))
                return FALSE;
            pPlace->state = Place::FREE;
        }
    }
    // The versions move up one place as far as the first free one; only when every place
    // is taken does one go: the oldest kept, wherever it stands.
    size_t nFree = 0;
    while (nFree < places.size() && places[nFree]->state != Place::FREE)
        ++nFree;
    if (nFree == places.size()) {
        nFree = 0;
        for (size_t i = 1; i < places.size(); ++i) {
            if (places[i]->kept.nNumber < places[nFree]->kept.nNumber)
                nFree = i;
        }
        if (!Drop(places[nFree]->strPath))
            return FALSE;
    }
    for (size_t i = nFree; i >= 1; --i) {
        if (!MoveFile(places[i - 1]->strPath, places[i]->strPath, FILEERR_RENAME))
            return FALSE;
    }
    if (!KeepAs(m_strPath, places.front()->strPath, FILEERR_RENAME))
        return FALSE;
    m_strKept = places.front()->strPath;
    return TRUE;
}

BOOL CPreviousVersions::Complete()
{
    m_bComplete = TRUE;
    m_moves.clear();
    m_strNewRecord.Empty();
    BOOL bRemoved = TRUE;
    for (const CString& strDropped : m_dropped) {
        try {
            CFile::Remove(strDropped);
        } catch (CFileException* pError) {
            AfxCatchGuard caught(pError);
            // The new file is in place and every version kept: the save stands. The file
            // stays under its "~" name, and the next save removes it.
            TellFailure(FILEERR_DELETE, strDropped, pError->GetMessageText());
            bRemoved = FALSE;
        }
    }
    m_dropped.clear();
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
    m_dropped.clear();
    m_strKept.Empty();
    m_setAside.clear();
    m_bMadeOldFormatCopy = FALSE;
    if (!m_strNewRecord.IsEmpty())
        ::unlink(Cp1252ToUtf8(m_strNewRecord).c_str());
    m_strNewRecord.Empty();
    return bAllBack;
}
