// CPreviousVersions: keeps a database file as its newest previous version when a save (or
// a restore) replaces it, moving the older ones along, and puts them all back when that
// fails. It owns the one rule of what a previous version is, which the save, the restore,
// the damaged file's offer and the Database Locator all ask.
//
// Beside Dogs.gzk the places of the previous versions are Dogs.gz1 (the newest) to
// Dogs.gz9: the database path with its last character replaced by the digit. A database
// whose name ends in a digit (Dogs.db2) would find itself, and perhaps another database
// of the user's (Dogs.db1), among such names: its places are its path followed by "." and
// the digit (Dogs.db2.1 to Dogs.db2.9).
//
// The rule: a file in a version's place is a previous version of the database only when
// a save of it put that file in that very place and it is still as it was put there;
// nothing else decides it (not its name, its neighbours, its times, nor bytes that match
// a version kept somewhere else). What the saves kept, and where, is recorded beside the
// database (CVersionLedger, "Dogs.gzk.versions"), and the record follows every move a
// save makes: it is written before any version moves, naming each in the place it leaves
// and the one it takes, and again once the save is done, naming the place it took and
// its marks then (a rename moves a file's status-change time). A file in its place that
// is no longer the very file kept there is still that version when it holds the same
// bytes (a copied folder), and in that place only. A save moves along or deletes only
// such versions. Any other file in a place the save needs (written since it was kept,
// by an older build or another program; a database of the user's named so; a file
// copied there) is set aside first under a name of its own beside the database
// (Dogs (from Dogs.gz1).gzk), is never recorded as kept, and the caller tells the user
// where it went (DescribeSetAside). A file another database's record lists (Dogs.gzx
// keeps its versions in the same places as Dogs.gzk) is that database's version: it stays
// where it is, and this database keeps its versions in the other places. A damaged
// database keeps its versions: the record is not in the database file.
//
// A save that keeps N versions moves each version up one place as far as the first free
// place; when all N are taken, the oldest kept among them (by the record, not by its
// place) is deleted and those below it move up. The database then gets the second name
// of the first place (a hard link; a copy where the file system has none). A version that
// a copy of the program has open as its database (its mark stands beside it,
// CDatabaseLock) is no place: it stays where it is and the others move past it; the
// version the saving copy itself lets go of with this save (it is saved as the database)
// is a place like any other. What a save that stopped half way left (the database's
// second name, a version held back under its "~" name) is taken up first, so that the
// next save loses no version. A file written by an old build is kept once as Dogs.ofd (the
// last three characters replaced) instead. The database keeps its own name throughout:
// the save's last step replaces it with the new file in one rename, so that no moment
// leaves the database without a file.
//
// The versions never stop a save: where no place can take the file (their names too long
// for the file system, every place held) the save keeps no version, and where the record
// cannot be written the save keeps its versions unrecorded (a later save gives them names
// of their own: names, never work); either is told once in a run of the program.
//
// Nothing is deleted until the new file is in place: a version that goes is moved to its
// own name followed by "~" (shortened to fit the file system) and is removed by Complete.
// Until then Undo puts every file back where it was.
#pragma once

#include "document/version_ledger.h"
#include "platform/core/afx.h"

#include <utility>
#include <vector>


class CPreviousVersions {
public:
    // At most this many previous versions are kept, whatever "BackupCount" says.
    static constexpr int MAX_VERSIONS = 9;

    // `pszLettingGo`: a version the saving copy has open and lets go of with this save,
    // or none.
    explicit CPreviousVersions(LPCTSTR pszPath, LPCTSTR pszLettingGo = nullptr);
    // Puts everything back unless Complete ran.
    ~CPreviousVersions();
    CPreviousVersions(const CPreviousVersions&) = delete;
    CPreviousVersions& operator=(const CPreviousVersions&) = delete;

    // Keeps the file as the newest version, keeping `nCount` versions (0 or less keeps
    // none, and nothing moves; above 9 keeps 9), or as its old-format copy when
    // `bOldFormatCopy` and that copy does not exist yet. Sets aside first what stands in
    // the places it needs and is no version it kept (GetSetAside). `pDatabase`, when
    // given, is what the caller knows of the file (read or written by it): its contents
    // are not read again while it is untouched. Where no place can take the
    // file it keeps none, TRUE, and DescribeSetAside says so. FALSE after telling the user what could not be done;
    // everything is back where it was then.
    BOOL MoveAside(int nCount, BOOL bOldFormatCopy, const CFileIdentity* pDatabase = nullptr);
    // Where MoveAside kept the file: its newest version or its old-format copy; empty when
    // it kept none.
    const CString& GetKeptPath() const { return m_strKept; }
    // The new file is in place: the versions that went are removed, and the record names
    // the places the versions took. A failure tells the user and leaves the file, named
    // with its "~", for the next save to remove (FALSE).
    BOOL Complete();
    // Moves every file back where it was; FALSE when one could not be.
    BOOL Undo();
    // MoveAside made the old-format copy.
    BOOL MadeOldFormatCopy() const { return m_bMadeOldFormatCopy; }

    // The name of the version place (1 to 9) of the database at the path: the path with
    // its last character replaced by the digit, or followed by "." and the digit when it
    // ends in a digit itself. Never the path itself.
    static CString GetVersionPath(LPCTSTR pszPath, int nVersion);
    // The database whose previous version the file at the path is: one whose record says
    // that a save put this very file (or its bytes) in this place, whether the database
    // itself is sound, damaged or missing. Empty for every other file, whatever its name
    // or its bytes: a database of its own.
    static CString GetVersionOf(LPCTSTR pszPath);
    // A database of the program's extension, other than the file at the path, that stands
    // beside it and keeps its previous versions in the place the path names; empty when
    // the path is no such place.
    static CString GetDatabaseOfVersionPlace(LPCTSTR pszPath);
    // A name of its own for a file that leaves the versions' places of its database: the
    // database's name with " (from <the file's name>)" before its extension, beside it,
    // and " 2", " 3" ... after that when the name is taken. Shortened to fit the file
    // system (names are cut at their ends, the file's name at its start).
    static CString GetNameOfItsOwn(LPCTSTR pszVersionPath, LPCTSTR pszDatabasePath);
    // A file MoveAside gave a name of its own.
    struct SetAside {
        CString strVersion; // the name it had
        CString strNow;     // its name of its own
    };
    const std::vector<SetAside>& GetSetAside() const { return m_setAside; }
    // The message that tells the user where they went, in one box, and what MoveAside
    // could not keep or record (each such thing once in a run of the program); empty
    // when there is nothing to tell.
    CString DescribeSetAside() const;
    // Where a save of the database at the path keeps the file as it is now: the first
    // version's place whose name fits the file system, that no copy of the program has
    // open (the version the saving copy lets go of counts as free) and that holds no
    // version of another database; empty when there is none.
    static CString GetNextKeptPath(LPCTSTR pszPath, LPCTSTR pszLettingGo = nullptr);
    // Takes up what a save of the database at the path left when it stopped half way, as
    // its next save would: the database's second names in the versions' places go, and a
    // version held back under its "~" name goes back to its place. Nothing is done while
    // a save is under way there (`pszSaveTemporary`, the fixed temporary file of the
    // database saves in that folder, is held; a file a stopped save left there stays), and
    // nothing is shown: what cannot be done stays for the next save.
    static void TakeUpInterruptedSave(LPCTSTR pszPath, LPCTSTR pszSaveTemporary);
    // The "~" name under which a save holds back the version in the place at the path:
    // the path followed by "~", shortened to fit the file system.
    static CString GetHeldPath(LPCTSTR pszVersionPath);
    // The path with its last three characters replaced by "ofd"; empty for a path of three
    // characters or fewer.
    static CString GetOldFormatCopyPath(LPCTSTR pszPath);

private:
    struct Move {
        CString strFrom;
        CString strTo;
        BOOL bKept; // strFrom stays: strTo is a second name or a copy of it
    };
    struct Place;
    // A kept version as this save records it: where it stands now, and where it is once
    // the save is done.
    struct Entry {
        CVersionLedger::Found found;
        unsigned nPlacesNow = 0;
        CString strFinal;
        unsigned nFinal = 0;
    };
    // One move through the file layer; FALSE after telling the user, naming `strFrom`
    // with the kind of failure `nErrorKind`.
    BOOL MoveFile(const CString& strFrom, const CString& strTo, int nErrorKind);
    // Gives `strFrom` the second name `strTo` (or copies it there), leaving it where it is.
    BOOL KeepAs(const CString& strFrom, const CString& strTo, int nErrorKind);
    // Moves the version at the path to its "~" name, for Complete to remove.
    BOOL Drop(const CString& strPath);
    // Gives the file at the path a name of its own.
    BOOL PutAside(const CString& strPath);
    BOOL Remove(const CString& strPath);
    // Where the versions of this database stand now.
    std::vector<Place> Survey(const CFileIdentity& database) const;
    // What a save that stopped before its end left behind: the database's second names go,
    // and a version held back under its "~" name goes back to its place when that is free,
    // else goes once this save is done.
    BOOL TakeUp(std::vector<Place>& places);
    // The versions found where they stand, each to stay there.
    void RecordWhereTheyStand(const std::vector<Place>& places);
    // Writes the record of m_entries, with the places they stand in now as well as those
    // they take when `bMoving`; FALSE (and m_strNotRecorded says why) when it cannot.
    BOOL StoreRecord(BOOL bMoving);
    // Something to tell the user once in a run of the program, after the save.
    void Note(const CString& strKey, const CString& strText);

    CString m_strPath;
    CString m_strLettingGo;
    std::vector<Move> m_moves;
    std::vector<SetAside> m_setAside;
    std::vector<CString> m_dropped;                   // "~" names that Complete removes
    std::vector<Entry> m_entries;                     // the versions the record names
    BOOL m_bRecorded = FALSE;                         // Complete writes the record of this save
    CString m_strNotRecorded;                         // why the record could not be written, if it could not
    CString m_strNewRecord;                           // the record of the versions, made by this save
    std::vector<std::pair<CString, CString>> m_notes; // once-told key and text
    BOOL m_bQuiet = FALSE;                            // no failure is shown
    CString m_strKept;
    BOOL m_bMadeOldFormatCopy;
    BOOL m_bComplete;
};
