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
#include <fcntl.h>
#include <set>
#include <sys/file.h>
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

size_t NativeLength(const CString& strText) { return Cp1252ToUtf8(strText).size(); }

// The name of the path is one the file system can hold.
bool NameFits(const CString& strPath)
{
    return NativeLength(strPath.Mid(strPath.ReverseFind('/') + 1)) <= CVersionLedger::LONGEST_NAME;
}

bool IsPlainFile(const CString& strPath)
{
    struct stat st {};
    return ::lstat(Cp1252ToUtf8(strPath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A save of a database in the folder is under way: it holds the folder's fixed temporary
// file locked until it ends (CSaveFile::OpenWithTemporary). A file a save that stopped left
// there is no save under way, and stays: it may hold the work that save was writing.
bool IsSaveUnderWay(const CString& strTemporary)
{
    const int fd = ::open(Cp1252ToUtf8(strTemporary).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Taken for a moment only, and shared: closing the file lets it go.
    const bool bHeld = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return bHeld;
}

// The keys of what was told once in this run of the program.
std::set<CString>& ToldOnce()
{
    static std::set<CString> told;
    return told;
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

// The database, other than `strOther`, whose record says that a save of it put the file
// in the version place at the path (or, `bHeld`, under the place's "~" name) there; empty
// when there is none.
CString FindDatabaseThatKept(const CString& strPlace, bool bHeld, const CString& strOther)
{
    for (const CString& strDatabase : CandidateDatabases(strPlace)) {
        if (strDatabase == strOther)
            continue;
        CVersionLedger ledger;
        ledger.Load(strDatabase);
        const int nVersion = strPlace[strPlace.GetLength() - 1] - '0';
        if (bHeld ? ledger.Find(CPreviousVersions::GetHeldPath(strPlace), CVersionLedger::HeldPlaceOf(nVersion)).nNumber
                  : ledger.Find(strPlace, CVersionLedger::PlaceOf(nVersion)).nNumber)
            return strDatabase;
    }
    return CString();
}

// The longest name of its own, in the file system's bytes: room is left for what the
// program adds to a database's name (its mark beside it, and the mark's passing names).
constexpr size_t kLongestNameOfItsOwn = 200;

} // namespace


struct CPreviousVersions::Place {
    enum EState {
        FREE,        // nothing there
        KEPT,        // a version the program kept there, as it was kept
        OTHER,       // a file the program did not keep there, or that changed since
        SECOND_NAME, // the database itself, under a second name or as a copy
        STAYS,       // open in a copy of the program, a folder, another database's version,
                     // or a name the file system cannot hold: nothing touches it
    };
    int nVersion = 0;
    CString strPath;
    EState state = FREE;
    CVersionLedger::Found kept;
    // Its "~" name, where a save holds back a version that goes (STAYS only as another
    // database's).
    CString strHeld;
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

CString CPreviousVersions::GetHeldPath(LPCTSTR pszVersionPath)
{
    return CVersionLedger::GetPathBeside(pszVersionPath, "~");
}

CString CPreviousVersions::GetVersionOf(LPCTSTR pszPath) { return FindDatabaseThatKept(pszPath, false, CString()); }

CString CPreviousVersions::GetDatabaseOfVersionPlace(LPCTSTR pszPath)
{
    const CString strPath(pszPath);
    for (const CString& strDatabase : CandidateDatabases(strPath)) {
        struct stat st {};
        if (::stat(Cp1252ToUtf8(strDatabase).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        // Another program's file beside it keeps no versions of ours.
        if (HasOwnExtension(strDatabase) || IsDigit(strDatabase[strDatabase.GetLength() - 1]) ||
            IsPlainFile(CVersionLedger::GetLedgerPath(strDatabase)))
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
    const CString strDatabase = AfxFileNameOfPath(m_strPath);
    // The paths stand on lines of their own, and never last: the box ends a text with a
    // full stop, which would read as part of a name.
    CString strText;
    if (m_setAside.size() == 1) {
        strText.Format("%s stood where %s keeps its previous versions, but no record says that a save of it put "
                       "the file there as it is now. It is now a database of its own:\n\n%s\n\nNo save of %s "
                       "moves it along or deletes it.",
                       LPCTSTR(m_setAside[0].strVersion), LPCTSTR(strDatabase), LPCTSTR(m_setAside[0].strNow),
                       LPCTSTR(strDatabase));
    } else if (!m_setAside.empty()) {
        strText.Format("These files stood where %s keeps its previous versions, but no record says that a save of "
                       "it put them there as they are now. Each is now a database of its own:\n",
                       LPCTSTR(strDatabase));
        for (const SetAside& aside : m_setAside)
            strText += "\n" + aside.strVersion + "\n    is now " + aside.strNow;
        CString strEnd;
        strEnd.Format("\n\nNo save of %s moves them along or deletes them.", LPCTSTR(strDatabase));
        strText += strEnd;
    }
    for (const auto& [strKey, strNote] : m_notes) {
        if (!ToldOnce().insert(strKey).second)
            continue;
        if (!strText.IsEmpty())
            strText += "\n\n";
        strText += strNote;
    }
    return strText;
}

CString CPreviousVersions::GetNextKeptPath(LPCTSTR pszPath, LPCTSTR pszLettingGo)
{
    const CString strDatabase(pszPath);
    const CString strLettingGo = pszLettingGo != nullptr ? pszLettingGo : "";
    for (int nVersion = 1; nVersion <= MAX_VERSIONS; ++nVersion) {
        const CString strVersion = GetVersionPath(pszPath, nVersion);
        if (!NameFits(strVersion))
            continue;
        struct stat st {};
        if (::lstat(Cp1252ToUtf8(strVersion).c_str(), &st) != 0)
            return strVersion;
        if (S_ISDIR(st.st_mode) || (strVersion != strLettingGo && IsOpenSomewhere(strVersion)))
            continue;
        if (!FindDatabaseThatKept(strVersion, false, strDatabase).IsEmpty())
            continue;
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

void CPreviousVersions::Note(const CString& strKey, const CString& strText)
{
    m_notes.emplace_back(strKey + "\n" + m_strPath, strText);
}

BOOL CPreviousVersions::MoveFile(const CString& strFrom, const CString& strTo, int nErrorKind)
{
    try {
        CFile::Rename(strFrom, strTo);
    } catch (CFileException* pError) {
        AfxCatchGuard caught(pError);
        if (!m_bQuiet)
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
        if (!m_bQuiet)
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
        if (!m_bQuiet)
            TellFailure(FILEERR_DELETE, strPath, pError->GetMessageText());
        Undo();
        return FALSE;
    }
    return TRUE;
}

BOOL CPreviousVersions::Drop(const CString& strPath)
{
    const CString strHeld = GetHeldPath(strPath);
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
    auto look = [&](const Place& place, bool bHeld, CVersionLedger::Found& kept) {
        const CString& strPath = bHeld ? place.strHeld : place.strPath;
        const unsigned nPlace =
            bHeld ? CVersionLedger::HeldPlaceOf(place.nVersion) : CVersionLedger::PlaceOf(place.nVersion);
        struct stat st {};
        if (::lstat(Cp1252ToUtf8(strPath).c_str(), &st) != 0)
            return Place::FREE;
        if (S_ISDIR(st.st_mode))
            return Place::STAYS;
        CFileIdentity marks;
        const bool bSameFile = S_ISREG(st.st_mode) && marks.ReadMarksFrom(strPath) && marks.IsUntouchedSince(database);
        if (S_ISREG(st.st_mode) && !bSameFile)
            kept = ledger.Find(strPath, nPlace);
        if (!bHeld && strPath != m_strLettingGo && IsOpenSomewhere(strPath))
            return Place::STAYS;
        if (bSameFile)
            return Place::SECOND_NAME;
        if (kept.nNumber == 0) {
            // Another database's version, kept in a place the two share.
            if (S_ISREG(st.st_mode) && !FindDatabaseThatKept(place.strPath, bHeld, m_strPath).IsEmpty())
                return Place::STAYS;
            return Place::OTHER;
        }
        // A copy of the database, left by a save that stopped where there are no hard links.
        return kept.identity.HasSameContents(database) ? Place::SECOND_NAME : Place::KEPT;
    };
    std::vector<Place> places(MAX_VERSIONS);
    for (int nVersion = 1; nVersion <= MAX_VERSIONS; ++nVersion) {
        Place& place = places[size_t(nVersion - 1)];
        place.nVersion = nVersion;
        place.strPath = GetVersionPath(m_strPath, nVersion);
        place.strHeld = GetHeldPath(place.strPath);
        // A name the file system cannot hold is no place.
        if (!NameFits(place.strPath)) {
            place.state = Place::STAYS;
            continue;
        }
        place.state = look(place, false, place.kept);
        place.heldState = look(place, true, place.held);
    }
    return places;
}

BOOL CPreviousVersions::TakeUp(std::vector<Place>& places)
{
    for (Place& place : places) {
        // The database's second name, given by a save that stopped before its new file
        // took the database's name: a name, not a version.
        if (place.state == Place::SECOND_NAME) {
            if (!Remove(place.strPath))
                return FALSE;
            place.state = Place::FREE;
        }
        switch (place.heldState) {
            case Place::SECOND_NAME:
                if (!Remove(place.strHeld))
                    return FALSE;
                place.heldState = Place::FREE;
                break;
            case Place::KEPT:
                // Held back by a save that stopped: back in its place while that is free, else
                // it had gone already and goes once this save is done.
                if (place.state == Place::FREE) {
                    if (!MoveFile(place.strHeld, place.strPath, FILEERR_RENAME))
                        return FALSE;
                    place.state = Place::KEPT;
                    place.kept = place.held;
                    place.heldState = Place::FREE;
                } else {
                    m_dropped.push_back(place.strHeld);
                }
                break;
            case Place::OTHER:
                if (!PutAside(place.strHeld))
                    return FALSE;
                place.heldState = Place::FREE;
                break;
            default: place.heldState = Place::FREE; break;
        }
    }
    return TRUE;
}

void CPreviousVersions::RecordWhereTheyStand(const std::vector<Place>& places)
{
    for (const Place& place : places) {
        const unsigned nPlace = CVersionLedger::PlaceOf(place.nVersion);
        if (place.kept.nNumber != 0 && (place.state == Place::KEPT || place.state == Place::STAYS))
            m_entries.push_back({place.kept, nPlace, place.strPath, nPlace});
        // Held back to go once the save is done.
        if (place.heldState == Place::KEPT) {
            const unsigned nHeld = CVersionLedger::HeldPlaceOf(place.nVersion);
            m_entries.push_back({place.held, nHeld, place.strHeld, nHeld});
        }
    }
}

BOOL CPreviousVersions::StoreRecord(BOOL bMoving)
{
    CVersionLedger record;
    for (const Entry& entry : m_entries)
        record.Carry(entry.found, bMoving ? entry.nPlacesNow | entry.nFinal : entry.nFinal);
    const CString strRecord = CVersionLedger::GetLedgerPath(m_strPath);
    const BOOL bNewRecord = !Exists(strRecord);
    try {
        record.Store(m_strPath);
    } catch (CFileException* pError) {
        AfxCatchGuard caught(pError);
        m_strNotRecorded = pError->GetMessageText();
        return FALSE;
    }
    // A save that fails leaves no record where there was none; one that was there names
    // the places both before and after the moves, which fits what Undo leaves.
    if (bNewRecord && bMoving)
        m_strNewRecord = strRecord;
    m_strNotRecorded.Empty();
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

    // What a save that stopped left, and what stands in a place this save needs and is no
    // version it kept, are dealt with first: no version moves yet, and the record before
    // this save names every version that is where it was.
    if (!TakeUp(slots))
        return FALSE;
    // A version another copy has open, or another database's, stays where it is: the
    // others move past it.
    std::vector<Place*> places;
    for (Place& slot : slots) {
        if (slot.state != Place::STAYS && int(places.size()) < nCount)
            places.push_back(&slot);
    }
    for (Place* pPlace : places) {
        if (pPlace->state == Place::OTHER) {
            if (!PutAside(pPlace->strPath))
                return FALSE;
            pPlace->state = Place::FREE;
        }
    }
    RecordWhereTheyStand(slots);
    if (places.empty()) {
        const CString strName = AfxFileNameOfPath(m_strPath);
        CString strText;
        if (std::none_of(slots.begin(), slots.end(), [](const Place& slot) { return NameFits(slot.strPath); })) {
            strText.Format("The name of %s is too long for the file system to hold the names of its previous "
                           "versions (%s and so on), so its saves keep no previous versions. Under a shorter name "
                           "they would.",
                           LPCTSTR(strName), LPCTSTR(AfxFileNameOfPath(slots.front().strPath)));
            Note("names", strText);
        } else {
            strText.Format("Every place where %s keeps its previous versions holds a database open in a copy of the "
                           "program, or a previous version of another database, so a save of it kept no previous "
                           "version.",
                           LPCTSTR(strName));
            Note("places", strText);
        }
        return TRUE;
    }

    // The versions move up one place as far as the first free one; only when every place
    // is taken does one go: the oldest kept, wherever it stands.
    size_t nFree = 0;
    while (nFree < places.size() && places[nFree]->state != Place::FREE)
        ++nFree;
    const bool bDropping = nFree == places.size();
    if (bDropping) {
        nFree = 0;
        for (size_t i = 1; i < places.size(); ++i) {
            if (places[i]->kept.nNumber < places[nFree]->kept.nNumber)
                nFree = i;
        }
    }
    // Where each version goes, recorded before anything moves: wherever the save stops,
    // every version stands in a place its line names.
    auto entryOf = [&](const Place* pPlace) {
        const unsigned nPlace = CVersionLedger::PlaceOf(pPlace->nVersion);
        return std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
            return entry.nPlacesNow == nPlace && entry.strFinal == pPlace->strPath;
        });
    };
    if (bDropping) {
        if (auto it = entryOf(places[nFree]); it != m_entries.end()) {
            it->strFinal = GetHeldPath(places[nFree]->strPath);
            it->nFinal = CVersionLedger::HeldPlaceOf(places[nFree]->nVersion);
        }
    }
    for (size_t i = nFree; i >= 1; --i) {
        if (auto it = entryOf(places[i - 1]); it != m_entries.end()) {
            it->strFinal = places[i]->strPath;
            it->nFinal = CVersionLedger::PlaceOf(places[i]->nVersion);
        }
    }
    if (database.IsKnown()) {
        CVersionLedger::Found kept;
        kept.identity = database;
        for (const Entry& entry : m_entries)
            kept.nNumber = std::max(kept.nNumber, entry.found.nNumber);
        ++kept.nNumber;
        const unsigned nFirst = CVersionLedger::PlaceOf(places.front()->nVersion);
        m_entries.push_back({kept, nFirst, places.front()->strPath, nFirst});
    }
    // The record never stops a save: a version it cannot name is set aside by a later
    // save, which costs a name, never work. Complete tries again once the save is done.
    StoreRecord(TRUE);
    m_bRecorded = TRUE;

    if (bDropping && !Drop(places[nFree]->strPath))
        return FALSE;
    for (size_t i = nFree; i >= 1; --i) {
        if (!MoveFile(places[i - 1]->strPath, places[i]->strPath, FILEERR_RENAME))
            return FALSE;
    }
    if (!KeepAs(m_strPath, places.front()->strPath, FILEERR_RENAME))
        return FALSE;
    m_strKept = places.front()->strPath;
    return TRUE;
}

void CPreviousVersions::TakeUpInterruptedSave(LPCTSTR pszPath, LPCTSTR pszSaveTemporary)
{
    if (IsSaveUnderWay(pszSaveTemporary))
        return;
    CPreviousVersions versions(pszPath);
    versions.m_bQuiet = TRUE;
    CFileIdentity database;
    database.ReadFrom(pszPath);
    std::vector<Place> slots = versions.Survey(database);
    const bool bLeftOver = std::any_of(slots.begin(), slots.end(), [](const Place& slot) {
        return slot.state == Place::SECOND_NAME || slot.heldState == Place::SECOND_NAME ||
               slot.heldState == Place::KEPT;
    });
    if (!bLeftOver || !versions.TakeUp(slots))
        return;
    versions.RecordWhereTheyStand(slots);
    versions.m_bRecorded = TRUE;
    // What the record before named is where it was: only a record written now can fail.
    versions.m_strNotRecorded.Empty();
    versions.Complete();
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
            if (!m_bQuiet)
                TellFailure(FILEERR_DELETE, strDropped, pError->GetMessageText());
            bRemoved = FALSE;
        }
    }
    m_dropped.clear();
    if (m_bRecorded) {
        // The record names each version in the place it took, with its marks now (a move
        // moves its status-change time), so that the next save reads none of their bytes.
        // A version that is no longer there (it went) is left out; should the record not
        // be written, the one before names every place a version may stand in.
        std::vector<Entry> standing;
        for (Entry entry : m_entries) {
            if (!Exists(entry.strFinal))
                continue;
            entry.found.identity.UpdateMarksFrom(entry.strFinal);
            standing.push_back(entry);
        }
        m_entries = standing;
        // Should this one fail, the record written before the moves names every version
        // where it is; only when neither could be written is the user told.
        const BOOL bRecordedBefore = m_strNotRecorded.IsEmpty();
        if (!StoreRecord(FALSE) && !bRecordedBefore) {
            const CString strName = AfxFileNameOfPath(m_strPath);
            CString strText;
            strText.Format("The previous versions of %s could not be recorded beside it in\n\n%s\n%s\n\nThe "
                           "database is saved and its previous versions are kept, but until the record can be "
                           "written, a later save of %s cannot tell them from files of their own, and gives them "
                           "names of their own instead of moving them along.",
                           LPCTSTR(strName), LPCTSTR(CVersionLedger::GetLedgerPath(m_strPath)),
                           LPCTSTR(m_strNotRecorded), LPCTSTR(strName));
            Note("record", strText);
        }
        m_bRecorded = FALSE;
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
    m_dropped.clear();
    m_entries.clear();
    m_bRecorded = FALSE;
    m_strKept.Empty();
    m_setAside.clear();
    m_notes.clear();
    m_bMadeOldFormatCopy = FALSE;
    if (!m_strNewRecord.IsEmpty())
        ::unlink(Cp1252ToUtf8(m_strNewRecord).c_str());
    m_strNewRecord.Empty();
    return bAllBack;
}
