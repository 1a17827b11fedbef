#include "document/previous_versions.h"

#include "document/database_lock.h"
#include "document/version_ledger.h"
#include "foundation/file_messages.h"
#include "foundation/term_expansion.h"
#include "platform/core/file.h"
#include "platform/core/file_identity.h"
#include "platform/core/file_system.h"
#include "platform/core/guarded_file_system.h"
#include "platform/core/linked_file.h"
#include "platform/core/native_path_text.h"
#include "platform/core/scope_exit.h"
#include "platform/core/win_error.h"
#include "ui/message_box.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Exists(const CString& strPath) { return AfxLookAtName(strPath).IsThere(); }

// The room a name of its own leaves for what the program puts after a database's name
// (its mark beside it, and the mark's passing names).
constexpr size_t kRoomAfterName = 55;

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

// The name of the path is one its folder can hold.
bool NameFits(const CString& strPath)
{
    return NativeLength(strPath.Mid(strPath.ReverseFind('/') + 1)) <= AfxLongestNameIn(strPath);
}

bool IsPlainFile(const CString& strPath) { return AfxLookAtName(strPath).IsPlainFile(); }

// What stands at a name the program needs, as the user is told it.
CString DescribeInTheWay(const CString& strPath)
{
    const CNameStatus there = AfxLookAtName(strPath);
    if (!there.IsThere())
        return strPath + " is free again";
    if (const CString strWhat = there.DescribeInTheWay(); !strWhat.IsEmpty())
        return strPath + " is " + strWhat;
    if (IsOpenSomewhere(strPath))
        return strPath + " is open in a copy of the program";
    return strPath + " holds a file that is no version this save may move";
}

// The keys of what was told once in this run of the program.
std::set<CString>& ToldOnce()
{
    static std::set<CString> told;
    return told;
}

// The names in the folder of the path, each with the folder; the names the program's
// text cannot carry whole are other files' names, and are left out.
std::vector<CString> NamesInFolderOf(const CString& strPath)
{
    std::vector<CString> names;
    const int nSeparator = strPath.ReverseFind('/');
    const CString strFolder = nSeparator < 0 ? CString(".") : strPath.Left(nSeparator + 1);
    DIR* pFolder = ::opendir(Cp1252ToUtf8(strFolder).c_str());
    if (pFolder == nullptr)
        return names;
    while (const dirent* pEntry = ::readdir(pFolder)) {
        const CNativePathText entry = AfxPathFromNative(pEntry->d_name);
        if (entry.IsWhole() && entry.text != "." && entry.text != "..")
            names.push_back(nSeparator < 0 ? entry.text : strFolder + entry.text);
    }
    ::closedir(pFolder);
    std::sort(names.begin(), names.end());
    return names;
}

// The names in the folder of the path that differ from its name only in a last character
// that is no digit: the databases whose version places the path's name may be.
std::vector<CString> NamesWithoutTheDigit(const CString& strPath)
{
    std::vector<CString> names;
    const int nSeparator = strPath.ReverseFind('/');
    const CString strName = strPath.Mid(nSeparator + 1);
    for (const CString& strEntryPath : NamesInFolderOf(strPath)) {
        const CString strEntry = strEntryPath.Mid(nSeparator + 1);
        if (strEntry.GetLength() == strName.GetLength() && strEntry != strName &&
            strEntry.Left(strEntry.GetLength() - 1) == strName.Left(strName.GetLength() - 1) &&
            !IsDigit(strEntry[strEntry.GetLength() - 1]))
            names.push_back(strEntryPath);
    }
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

// The places Dogs.gz1 ... of a database of another extension whose name differs from one
// of the program's extension only in its last character (Dogs.gzx, Dogs.gzk) are that
// database's while it is there (its file, or its record: a database that is missing keeps
// its versions).
bool PlacesAreAnotherDatabases(const CString& strPath)
{
    const CString strExtension = OwnExtension();
    if (strExtension.IsEmpty() || IsDigit(strExtension[strExtension.GetLength() - 1]) || HasOwnExtension(strPath) ||
        strPath.GetLength() < 2 || strPath[strPath.GetLength() - 2] == '/')
        return false;
    const CString strOwner = strPath.Left(strPath.GetLength() - 1) + strExtension.Right(1);
    if (strOwner == strPath || !HasOwnExtension(strOwner))
        return false;
    const CNameStatus owner = AfxLookAtName(strOwner);
    return owner.IsPlainFile() || owner.kind == CNameStatus::LINK ||
           IsPlainFile(CVersionLedger::GetLedgerPath(strOwner));
}

// The databases whose version place the path may be, by their names alone: the path
// without ".<digit>" (Dogs.db2.1, Dogs.gzx.1), the name of the program's extension
// (Dogs.gzk for Dogs.gz1), and the names beside it that differ only in a last character
// that is no digit. Those that are no file may be too: a database that is missing keeps
// its versions.
std::vector<CString> CandidateDatabases(const CString& strPath)
{
    std::vector<CString> candidates;
    const int nLength = strPath.GetLength();
    if (nLength < 2 || !IsVersionDigit(strPath[nLength - 1]) || strPath[nLength - 2] == '/')
        return candidates;
    if (nLength >= 3 && strPath[nLength - 2] == '.' && strPath[nLength - 3] != '/')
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

// What a copy through a temporary file adds to the name of the copy (CopyFile): ".copy-"
// and six letters or digits.
const char* const kCopyingMark = ".copy-";
constexpr int kCopyingMarkLetters = 6;

// The file at `strPart` holds nothing but the start of the file at `strWhole` (all of it,
// or none): a copy of it that stopped. Neither is read through a link, nor is a pipe
// waited on.
bool HoldsOnlyTheStartOf(const CString& strPart, const CString& strWhole)
{
    auto openPlain = [](const CString& strPath, CNameStatus& found) {
        return AfxOpenPlainFile(Cp1252ToUtf8(strPath), O_RDONLY, FALSE, &found);
    };
    CNameStatus part;
    CNameStatus whole;
    const int fdPart = openPlain(strPart, part);
    ScopeExit closePart([fdPart] {
        if (fdPart >= 0)
            ::close(fdPart);
    });
    const int fdWhole = openPlain(strWhole, whole);
    ScopeExit closeWhole([fdWhole] {
        if (fdWhole >= 0)
            ::close(fdWhole);
    });
    if (fdPart < 0 || fdWhole < 0 || part.nSize > whole.nSize)
        return false;
    auto readFull = [](int fd, char* pBuffer, size_t nWanted) {
        size_t nRead = 0;
        while (nRead < nWanted) {
            const ssize_t nBytes = ::read(fd, pBuffer + nRead, nWanted - nRead);
            if (nBytes < 0 && errno == EINTR)
                continue;
            if (nBytes <= 0)
                return false;
            nRead += size_t(nBytes);
        }
        return true;
    };
    std::vector<char> partBytes(65536);
    std::vector<char> wholeBytes(65536);
    for (off_t nLeft = off_t(part.nSize); nLeft > 0;) {
        const size_t nChunk = size_t(std::min<off_t>(nLeft, off_t(partBytes.size())));
        if (!readFull(fdPart, partBytes.data(), nChunk) || !readFull(fdWhole, wholeBytes.data(), nChunk) ||
            std::memcmp(partBytes.data(), wholeBytes.data(), nChunk) != 0)
            return false;
        nLeft -= off_t(nChunk);
    }
    return true;
}

} // namespace


struct CPreviousVersions::Place {
    enum EState {
        FREE,        // nothing there
        KEPT,        // a version the program kept there, as it was kept
        OTHER,       // in the way: a file the program did not keep there, or that changed since
        SECOND_NAME, // the database itself, under a second name or as a copy a save made there
        STAYS,       // open in a copy of the program, a folder, another database's version,
                     // or a name the file system cannot hold: nothing touches it
    };
    int nVersion = 0;
    CString strPath;
    EState state = FREE;
    CNameStatus there; // what stands at its name
    CVersionLedger::Found kept;
    // Its "~" name, where a save holds back a version that goes.
    CString strHeld;
    EState heldState = FREE;
    CNameStatus heldThere;
    CVersionLedger::Found held;
    // The record's entries of the versions there (m_entries), -1 for none.
    int nEntry = -1;
    int nHeldEntry = -1;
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
    if (IsDigit(strPath[strPath.GetLength() - 1]) || PlacesAreAnotherDatabases(strPath))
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
        // A database reached through a link at its name is the file the link leads to.
        CNameStatus database = AfxLookAtName(strDatabase);
        if (database.kind == CNameStatus::LINK)
            database = AfxLookAtName(LinkedFilePath(strDatabase));
        if (!database.IsPlainFile())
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
    for (int nNumber = 1;; ++nNumber) {
        const CString strPath =
            AfxNameOfItsOwn(pszDatabasePath, "from ", AfxFileNameOfPath(pszVersionPath), nNumber, kRoomAfterName);
        if (!Exists(strPath))
            return strPath;
    }
}

CString CPreviousVersions::DescribeSetAside() const
{
    const CString strDatabase = AfxFileNameOfPath(m_strPath);
    std::vector<SetAside> inPlaces;
    std::vector<SetAside> copies;
    for (const SetAside& aside : m_setAside)
        (aside.bCopying ? copies : inPlaces).push_back(aside);
    // The paths stand on lines of their own, and never last: the box ends a text with a
    // full stop, which would read as part of a name.
    CString strText;
    if (inPlaces.size() == 1) {
        strText.Format("%s stood where %s keeps its previous versions, but no record says that a save of it put "
                       "the file there as it is now. It is now a database of its own:\n\n%s\n\nNo save of %s "
                       "moves it along or deletes it.",
                       LPCTSTR(inPlaces[0].strVersion), LPCTSTR(strDatabase), LPCTSTR(inPlaces[0].strNow),
                       LPCTSTR(strDatabase));
    } else if (!inPlaces.empty()) {
        strText.Format("These files stood where %s keeps its previous versions, but no record says that a save of "
                       "it put them there as they are now. Each is now a database of its own:\n",
                       LPCTSTR(strDatabase));
        for (const SetAside& aside : inPlaces)
            strText += "\n" + aside.strVersion + "\n    is now " + aside.strNow;
        CString strEnd;
        strEnd.Format("\n\nNo save of %s moves them along or deletes them.", LPCTSTR(strDatabase));
        strText += strEnd;
    }
    if (!copies.empty()) {
        CString strCopies;
        strCopies.Format("A save of %s that stopped before its end was copying the database, and what it left holds "
                         "more than the start of the database as it is now: it may hold work. %s now a file of "
                         "its own:\n",
                         LPCTSTR(strDatabase), copies.size() == 1 ? "It is" : "Each is");
        for (const SetAside& aside : copies)
            strCopies += "\n" + aside.strVersion + "\n    is now " + aside.strNow;
        strCopies += CString("\n\nNo save of ") + strDatabase + " moves " + (copies.size() == 1 ? "it" : "them") +
                     " or deletes " + (copies.size() == 1 ? "it." : "them.");
        if (!strText.IsEmpty())
            strText += "\n\n";
        strText += strCopies;
    }
    if (!m_strKeptOutside.IsEmpty()) {
        CString strKept;
        strKept.Format("The file that %s replaced is kept beside it as\n\n%s\n\nsince no previous version "
                       "could be kept in the usual way now.",
                       LPCTSTR(strDatabase), LPCTSTR(m_strKeptOutside));
        if (!strText.IsEmpty())
            strText += "\n\n";
        strText += strKept;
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
    // Without a record that can be read, a save keeps the file it must keep in the first
    // place where nothing stands (KeepOutsideThePlaces).
    CVersionLedger ledger;
    const BOOL bRecord = ledger.Load(strDatabase);
    for (int nVersion = 1; nVersion <= MAX_VERSIONS; ++nVersion) {
        const CString strVersion = GetVersionPath(pszPath, nVersion);
        if (!NameFits(strVersion))
            continue;
        const CNameStatus there = AfxLookAtName(strVersion);
        if (!there.IsThere() && (bRecord || !Exists(GetHeldPath(strVersion))))
            return strVersion;
        if (!bRecord || there.kind == CNameStatus::FOLDER || there.kind == CNameStatus::UNKNOWN ||
            (strVersion != strLettingGo && IsOpenSomewhere(strVersion)))
            continue;
        if (there.IsPlainFile() && ledger.Find(strVersion, CVersionLedger::PlaceOf(nVersion)).nNumber == 0 &&
            !FindDatabaseThatKept(strVersion, false, strDatabase).IsEmpty())
            continue;
        return strVersion;
    }
    // Nowhere among the places: under a name of its own.
    return GetNameOfItsOwn(pszPath, pszPath);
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

void CPreviousVersions::NoteRecordUnusable(const CString& strWhy)
{
    const CString strName = AfxFileNameOfPath(m_strPath);
    CString strText;
    strText.Format("The previous versions of %s are recorded beside it in\n\n%s\n\nbut that record cannot be read or "
                   "written: %s\n\nUntil it can, the saves of %s keep no new previous version, and leave those kept "
                   "before where they are: without the record they could not tell the versions they keep from files "
                   "of their own.",
                   LPCTSTR(strName), LPCTSTR(CVersionLedger::GetLedgerPath(m_strPath)), LPCTSTR(strWhy),
                   LPCTSTR(strName));
    Note("record", strText);
}

BOOL CPreviousVersions::MoveFile(const CString& strFrom, const CString& strTo, int nErrorKind)
{
    // Never onto anything: what took the name since it was looked at stays.
    if (!AfxRenameNoReplace(strFrom, strTo)) {
        const int nError = errno;
        // What stands in the way is named, not the file that was to move there.
        const CString strCause = nError == EEXIST ? DescribeInTheWay(strTo) + "."
                                                  : CString(::AfxSystemErrorText(::AfxErrnoToWin32Error(nError)));
        TellFailure(nErrorKind, strFrom, strCause);
        Undo();
        return FALSE;
    }
    m_moves.push_back({strFrom, strTo, FALSE, CNameStatus()});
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
    m_moves.push_back({strFrom, strTo, TRUE, AfxLookAtName(strTo)});
    return TRUE;
}

BOOL CPreviousVersions::Remove(const CString& strPath, const CNameStatus& expected)
{
    // Only while the name still holds the file looked at.
    if (!AfxRemoveName(strPath, expected)) {
        const int nError = errno;
        const CString strCause = nError == ESTALE ? DescribeInTheWay(strPath) + "."
                                                  : CString(::AfxSystemErrorText(::AfxErrnoToWin32Error(nError)));
        TellFailure(FILEERR_DELETE, strPath, strCause);
        Undo();
        return FALSE;
    }
    return TRUE;
}

BOOL CPreviousVersions::PutAside(const CString& strPath, BOOL bCopying)
{
    // The first name of its own that is free, taken in one step.
    CString strNow;
    if (!AfxMoveToNameOfItsOwn(strPath, m_strPath, "from ", AfxFileNameOfPath(strPath), strNow, kRoomAfterName)) {
        TellFailure(FILEERR_RENAME, strPath, ::AfxSystemErrorText(::AfxErrnoToWin32Error(errno)));
        Undo();
        return FALSE;
    }
    m_moves.push_back({strPath, strNow, FALSE, CNameStatus()});
    SetAside aside;
    aside.strVersion = strPath;
    aside.strNow = strNow;
    aside.bCopying = bCopying;
    m_setAside.push_back(aside);
    return TRUE;
}

std::vector<CPreviousVersions::Place> CPreviousVersions::Survey(const CVersionLedger& ledger,
                                                                const CFileIdentity& database) const
{
    const CNameStatus databaseThere = AfxLookAtName(m_strPath);
    auto look = [&](const Place& place, bool bHeld, CVersionLedger::Found& kept, CNameStatus& there) {
        const CString& strPath = bHeld ? place.strHeld : place.strPath;
        const unsigned nPlace =
            bHeld ? CVersionLedger::HeldPlaceOf(place.nVersion) : CVersionLedger::PlaceOf(place.nVersion);
        there = AfxLookAtName(strPath);
        if (!there.IsThere())
            return Place::FREE;
        // A folder, or what cannot even be looked at, is never touched.
        if (there.kind == CNameStatus::FOLDER || there.kind == CNameStatus::UNKNOWN)
            return Place::STAYS;
        // A link, a pipe, a device: no one's version, and never followed or opened.
        if (!there.IsPlainFile())
            return Place::OTHER;
        kept = ledger.Find(strPath, nPlace);
        if (strPath != m_strLettingGo && IsOpenSomewhere(strPath))
            return Place::STAYS;
        if (kept.nNumber == 0) {
            // Another database's version, kept in a place the two share.
            if (!FindDatabaseThatKept(place.strPath, bHeld, m_strPath).IsEmpty())
                return Place::STAYS;
            // Anything else, a second name of the database that no save made there too.
            return Place::OTHER;
        }
        // The database itself, where the record names a version with its bytes: a second
        // name or a copy that a save which stopped made there.
        if (there.IsSameFileAs(databaseThere) || kept.identity.HasSameContents(database))
            return Place::SECOND_NAME;
        return Place::KEPT;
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
            place.heldState = Place::STAYS;
            continue;
        }
        place.state = look(place, false, place.kept, place.there);
        place.heldState = look(place, true, place.held, place.heldThere);
    }
    return places;
}

BOOL CPreviousVersions::TakeUp(std::vector<Place>& places)
{
    for (Place& place : places) {
        // The database's second name, given by a save that stopped before its new file
        // took the database's name: a name, not a version.
        if (place.state == Place::SECOND_NAME) {
            if (!Remove(place.strPath, place.there))
                return FALSE;
            place.state = Place::FREE;
        }
        switch (place.heldState) {
            case Place::SECOND_NAME:
                if (!Remove(place.strHeld, place.heldThere))
                    return FALSE;
                place.heldState = Place::FREE;
                break;
            case Place::KEPT:
                // Held back by a save that stopped: back in its place while that is free;
                // else it counts where it is, as every version does.
                if (place.state == Place::FREE) {
                    if (!MoveFile(place.strHeld, place.strPath, FILEERR_RENAME))
                        return FALSE;
                    place.state = Place::KEPT;
                    place.kept = place.held;
                    place.there = place.heldThere;
                    place.held = CVersionLedger::Found();
                    place.heldThere = CNameStatus();
                    place.heldState = Place::FREE;
                }
                break;
            case Place::OTHER:
                if (!PutAside(place.strHeld))
                    return FALSE;
                place.heldState = Place::FREE;
                break;
            default: break;
        }
    }
    return TRUE;
}

BOOL CPreviousVersions::TakeUpCopies(const CFileIdentity& database)
{
    std::vector<CString> names;
    for (int nVersion = 1; nVersion <= MAX_VERSIONS; ++nVersion)
        names.push_back(GetVersionPath(m_strPath, nVersion) + kCopyingMark);
    if (const CString strOldFormat = GetOldFormatCopyPath(m_strPath); !strOldFormat.IsEmpty())
        names.push_back(strOldFormat + kCopyingMark);
    for (const CString& strEntry : NamesInFolderOf(m_strPath)) {
        const bool bCopying = std::any_of(names.begin(), names.end(), [&](const CString& strStart) {
            if (strEntry.GetLength() != strStart.GetLength() + kCopyingMarkLetters ||
                strEntry.Left(strStart.GetLength()) != strStart)
                return false;
            const CString strLetters = strEntry.Mid(strStart.GetLength());
            return strLetters.SpanIncluding("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789") ==
                   strLetters;
        });
        const CNameStatus there = AfxLookAtName(strEntry);
        if (!bCopying || !there.IsPlainFile())
            continue;
        // A copy the program made, all of it in the database still: it goes. Anything else
        // may hold work.
        const BOOL bTaken = there.IsOwnSingleFile() && database.IsKnown() && HoldsOnlyTheStartOf(strEntry, m_strPath)
                                ? Remove(strEntry, there)
                                : PutAside(strEntry, TRUE);
        if (!bTaken)
            return FALSE;
    }
    return TRUE;
}

void CPreviousVersions::RecordWhereTheyStand(std::vector<Place>& places)
{
    for (Place& place : places) {
        const unsigned nPlace = CVersionLedger::PlaceOf(place.nVersion);
        if (place.kept.nNumber != 0 && (place.state == Place::KEPT || place.state == Place::STAYS)) {
            place.nEntry = int(m_entries.size());
            m_entries.push_back({place.kept, nPlace, place.strPath, nPlace});
        }
        // Held back by a save that stopped.
        if (place.heldState == Place::KEPT) {
            const unsigned nHeld = CVersionLedger::HeldPlaceOf(place.nVersion);
            place.nHeldEntry = int(m_entries.size());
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

BOOL CPreviousVersions::MoveAside(int nCount, BOOL bOldFormatCopy, const CFileIdentity* pDatabase, BOOL bKeepAnyway)
{
    if (!Exists(m_strPath))
        return TRUE;
    // Nothing moves while a save, a take-up or a restore of another copy is under way in
    // the folder; the caller's own lock is shared.
    if (!m_folderLock.IsHeld() && !m_folderLock.Take(m_strPath)) {
        ShowWarning(nullptr, 0,
                    "Another copy of the program is saving or restoring a database in the folder of %s, and has "
                    "not ended, so %s cannot be saved now.",
                    LPCTSTR(m_strPath), LPCTSTR(AfxFileNameOfPath(m_strPath)));
        return FALSE;
    }
    // The database as it is now: its contents are read unless the caller knows them.
    CFileIdentity database;
    CFileIdentity marks;
    if (pDatabase != nullptr && marks.ReadMarksFrom(m_strPath) && marks.IsUntouchedSince(*pDatabase))
        database = *pDatabase;
    else
        database.ReadFrom(m_strPath, FALSE);
    // A copy that a save which stopped was making is taken up whatever this one keeps.
    if (!TakeUpCopies(database))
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
    // Keeping none, the new file simply replaces this one, and nothing else moves.
    if (nCount <= 0 && !bKeepAnyway)
        return TRUE;
    // Without its record a save could not tell the versions it keeps from files of their
    // own: none is kept, and none moves.
    CVersionLedger ledger;
    if (CString strWhyNot; !ledger.Load(m_strPath, &strWhyNot)) {
        NoteRecordUnusable(strWhyNot);
        return !bKeepAnyway || KeepOutsideThePlaces(TRUE);
    }
    std::vector<Place> slots = Survey(ledger, database);

    // What a save that stopped left is dealt with first: no version moves yet, and the
    // record before this save names every version that is where it was.
    if (!TakeUp(slots))
        return FALSE;
    // The places this database can use: a version another copy has open, another
    // database's, a folder stay where they are, and the others move past them.
    std::vector<Place*> usable;
    for (Place& slot : slots) {
        if (slot.state != Place::STAYS)
            usable.push_back(&slot);
    }
    if (usable.empty()) {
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
                           "program, a previous version of another database, or a folder, so a save of it kept no "
                           "previous version.",
                           LPCTSTR(strName));
            Note("places", strText);
        }
        return !bKeepAnyway || KeepOutsideThePlaces(FALSE);
    }
    RecordWhereTheyStand(slots);

    // This database's versions, the newest first, wherever they stand: the newest stay, as
    // many as the count keeps with the file kept now, and the others go.
    struct Version {
        Place* pPlace;
        bool bHeld;
        unsigned nNumber;
    };
    std::vector<Version> versions;
    for (Place& slot : slots) {
        if (slot.state == Place::KEPT)
            versions.push_back({&slot, false, slot.kept.nNumber});
        if (slot.heldState == Place::KEPT)
            versions.push_back({&slot, true, slot.held.nNumber});
    }
    std::stable_sort(versions.begin(), versions.end(),
                     [](const Version& first, const Version& second) { return first.nNumber > second.nNumber; });
    const size_t nKeep = nCount > 0 ? std::min(size_t(nCount), usable.size()) : usable.size();
    std::set<const Place*> staying;     // a version that stays, in its place
    std::vector<Place*> heldStaying;    // a version that stays, held back under its "~" name
    std::vector<Place*> goingFromPlace; // a version that goes, in its place
    std::vector<Place*> goingHeld;      // a version that goes, held back already
    for (size_t i = 0; i < versions.size(); ++i) {
        const Version& version = versions[i];
        const bool bStays = i + 1 < nKeep;
        if (version.bHeld)
            (bStays ? heldStaying : goingHeld).push_back(version.pPlace);
        else if (bStays)
            staying.insert(version.pPlace);
        else
            goingFromPlace.push_back(version.pPlace);
    }
    // The versions staying in the first places move up one place as far as the first
    // place no version stays in, and the file kept now takes the first.
    size_t nLanding = 0;
    while (nLanding < usable.size() && staying.count(usable[nLanding]) != 0)
        ++nLanding;
    if (nLanding == usable.size())
        return TRUE; // not reached: fewer stay than there are places
    std::set<const Place*> needed(usable.begin(), usable.begin() + std::ptrdiff_t(nLanding) + 1);
    // A version held back that stays takes a place no version stays in, after those.
    std::vector<std::pair<Place*, Place*>> heldBack; // its place, the place it takes
    for (Place* pHeld : heldStaying) {
        Place* pTaken = nullptr;
        for (size_t i = nLanding + 1; i < usable.size() && pTaken == nullptr; ++i) {
            if (staying.count(usable[i]) == 0 && needed.count(usable[i]) == 0)
                pTaken = usable[i];
        }
        if (pTaken == nullptr) {
            goingHeld.push_back(pHeld);
            continue;
        }
        needed.insert(pTaken);
        heldBack.emplace_back(pHeld, pTaken);
    }
    // Each version that goes is held back under a "~" name until the save is done: its
    // place's, else another place's that nothing stands at. One that goes from a place
    // this save needs must find one, else this save keeps no version; any other stays
    // where it is this time.
    std::set<const Place*> heldNameTaken;
    std::vector<std::pair<Place*, Place*>> dropped; // its place, the place whose "~" name it takes
    for (Place* pGoing : goingFromPlace) {
        Place* pHeldName = nullptr;
        if (pGoing->heldState == Place::FREE && heldNameTaken.count(pGoing) == 0)
            pHeldName = pGoing;
        for (size_t i = 0; i < slots.size() && pHeldName == nullptr; ++i) {
            if (slots[i].heldState == Place::FREE && NameFits(slots[i].strPath) && heldNameTaken.count(&slots[i]) == 0)
                pHeldName = &slots[i];
        }
        if (pHeldName != nullptr) {
            heldNameTaken.insert(pHeldName);
            dropped.emplace_back(pGoing, pHeldName);
        } else if (needed.count(pGoing) != 0) {
            const CString strName = AfxFileNameOfPath(m_strPath);
            CString strText;
            strText.Format("A save of %s lets go of its oldest previous version, %s, by holding it back under another "
                           "name until the save is done, but every such name is taken (%s), so the save kept no "
                           "previous version.",
                           LPCTSTR(strName), LPCTSTR(pGoing->strPath), LPCTSTR(DescribeInTheWay(pGoing->strHeld)));
            Note("held", strText);
            m_entries.clear();
            return !bKeepAnyway || KeepOutsideThePlaces(FALSE);
        }
    }
    // What stands in a place this save takes, or in one of the first places its count
    // keeps versions in, and is no version of it gets a name of its own first, all told
    // in one message.
    for (size_t i = 0; i < usable.size(); ++i) {
        Place* pNeeded = usable[i];
        if ((needed.count(pNeeded) != 0 || i < size_t(std::max(nCount, 0))) && pNeeded->state == Place::OTHER) {
            if (!PutAside(pNeeded->strPath))
                return FALSE;
            pNeeded->state = Place::FREE;
        }
    }

    // Where each version goes, recorded before anything moves: wherever the save stops,
    // every version stands in a place its line names.
    auto moveEntry = [&](int nEntry, const CString& strFinal, unsigned nFinal) {
        if (nEntry >= 0) {
            m_entries[size_t(nEntry)].strFinal = strFinal;
            m_entries[size_t(nEntry)].nFinal = nFinal;
        }
    };
    for (const auto& [pGoing, pHeldName] : dropped)
        moveEntry(pGoing->nEntry, pHeldName->strHeld, CVersionLedger::HeldPlaceOf(pHeldName->nVersion));
    for (size_t i = nLanding; i >= 1; --i)
        moveEntry(usable[i - 1]->nEntry, usable[i]->strPath, CVersionLedger::PlaceOf(usable[i]->nVersion));
    for (const auto& [pHeld, pTaken] : heldBack)
        moveEntry(pHeld->nHeldEntry, pTaken->strPath, CVersionLedger::PlaceOf(pTaken->nVersion));
    if (database.IsKnown()) {
        CVersionLedger::Found kept;
        kept.identity = database;
        for (const Entry& entry : m_entries)
            kept.nNumber = std::max(kept.nNumber, entry.found.nNumber);
        ++kept.nNumber;
        const unsigned nFirst = CVersionLedger::PlaceOf(usable.front()->nVersion);
        m_entries.push_back({kept, nFirst, usable.front()->strPath, nFirst});
    }
    // The record never stops a save, nor loses a version: where it cannot be written now
    // (a passing failure: one that cannot be read at all keeps no version, above), the
    // version kept is unrecorded, and a later save gives it a name of its own, which costs
    // a name, never work. Complete tries again once the save is done.
    StoreRecord(TRUE);
    m_bRecorded = TRUE;

    for (const auto& [pGoing, pHeldName] : dropped) {
        if (!MoveFile(pGoing->strPath, pHeldName->strHeld, FILEERR_DELETE))
            return FALSE;
        m_dropped.push_back({pHeldName->strHeld, pGoing->there});
    }
    for (const Place* pHeld : goingHeld)
        m_dropped.push_back({pHeld->strHeld, pHeld->heldThere});
    for (size_t i = nLanding; i >= 1; --i) {
        if (!MoveFile(usable[i - 1]->strPath, usable[i]->strPath, FILEERR_RENAME))
            return FALSE;
    }
    for (const auto& [pHeld, pTaken] : heldBack) {
        if (!MoveFile(pHeld->strHeld, pTaken->strPath, FILEERR_RENAME))
            return FALSE;
    }
    if (!KeepAs(m_strPath, usable.front()->strPath, FILEERR_RENAME))
        return FALSE;
    m_strKept = usable.front()->strPath;
    return TRUE;
}

BOOL CPreviousVersions::KeepOutsideThePlaces(BOOL bFreePlace)
{
    // Where nothing stands, a version's place takes it, unrecorded: a later save that can
    // read the record gives it a name of its own, which costs a name, never work.
    CString strKept;
    for (int nVersion = 1; nVersion <= MAX_VERSIONS && bFreePlace && strKept.IsEmpty(); ++nVersion) {
        const CString strPlace = GetVersionPath(m_strPath, nVersion);
        if (NameFits(strPlace) && !Exists(strPlace) && !Exists(GetHeldPath(strPlace)))
            strKept = strPlace;
    }
    if (strKept.IsEmpty())
        strKept = GetNameOfItsOwn(m_strPath, m_strPath);
    if (!KeepAs(m_strPath, strKept, FILEERR_RENAME))
        return FALSE;
    m_strKept = strKept;
    m_strKeptOutside = strKept;
    return TRUE;
}

BOOL CPreviousVersions::Complete()
{
    m_bComplete = TRUE;
    m_moves.clear();
    m_strNewRecord.Empty();
    BOOL bRemoved = TRUE;
    for (const Dropped& dropped : m_dropped) {
        // The new file is in place and every version kept: the save stands. A file that
        // cannot be removed stays under its "~" name, and the next save lets go of it; one
        // that took the name since is not the version, and stays.
        if (!AfxRemoveName(dropped.strPath, dropped.there) && errno != ESTALE && errno != ENOENT) {
            TellFailure(FILEERR_DELETE, dropped.strPath, ::AfxSystemErrorText(::AfxErrnoToWin32Error(errno)));
            bRemoved = FALSE;
        }
    }
    m_dropped.clear();
    if (m_bRecorded) {
        // The record names each version in the place it took, with its marks now (a move
        // moves its status-change time), so that the next save reads none of their bytes.
        // A version that is no longer there (it went) is left out. Should the record not
        // be written, the one written before the moves names every place a version may
        // stand in.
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
    m_folderLock.Release();
    return bRemoved;
}

BOOL CPreviousVersions::Undo()
{
    // Putting back never replaces what took a name meanwhile, and removes only the very
    // file this save made (the test switch fails one call only: never one of these after
    // the save's own failed).
    BOOL bAllBack = TRUE;
    for (auto it = m_moves.rbegin(); it != m_moves.rend(); ++it) {
        // A second name goes while the file is still under its own; without it, it is
        // the only copy left and moves back.
        const BOOL bBack = it->bKept && Exists(it->strFrom) ? AfxRemoveName(it->strTo, it->kept)
                                                            : AfxRenameNoReplace(it->strTo, it->strFrom);
        if (!bBack)
            bAllBack = FALSE;
    }
    m_moves.clear();
    m_dropped.clear();
    m_entries.clear();
    m_bRecorded = FALSE;
    m_strKept.Empty();
    m_strKeptOutside.Empty();
    m_setAside.clear();
    m_notes.clear();
    m_bMadeOldFormatCopy = FALSE;
    if (!m_strNewRecord.IsEmpty()) {
        if (const CNameStatus record = AfxLookAtName(m_strNewRecord); record.IsPlainFile())
            AfxRemoveName(m_strNewRecord, record);
    }
    m_strNewRecord.Empty();
    m_folderLock.Release();
    return bAllBack;
}
