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
// the program kept it there and it is still as it was kept; nothing else decides it (not
// its name, its neighbours or its times). What the saves kept is recorded beside the
// database (CVersionLedger, "Dogs.gzk.versions"), and the record is written before any
// file moves, so that a save that stops anywhere leaves every version recognisable. A
// save moves along or deletes only such versions. Any other file in a place the save
// needs (written since it was kept, by an older build or another program; a database of
// the user's named so; a file copied there) is set aside first under a name of its own
// beside the database (Dogs (from Dogs.gz1).gzk), and the caller tells the user where it
// went (DescribeSetAside). A damaged database keeps its versions: the record is not in
// the database file.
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
// Nothing is deleted until the new file is in place: a version that goes is moved to its
// own name followed by "~" and is removed by Complete. Until then Undo puts every file
// back where it was.
#pragma once

#include "platform/core/afx.h"

#include <vector>

class CFileIdentity;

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
    // are not read again while it is untouched. FALSE after telling the user what could
    // not be done; everything is back where it was then.
    BOOL MoveAside(int nCount, BOOL bOldFormatCopy, const CFileIdentity* pDatabase = nullptr);
    // Where MoveAside kept the file: its newest version or its old-format copy; empty when
    // it kept none.
    const CString& GetKeptPath() const { return m_strKept; }
    // The new file is in place: the versions that went are removed. A failure tells the
    // user and leaves the file, named with its "~", for the next save to remove (FALSE).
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
    // that a save kept this very file (or its bytes) in this place, whether the database
    // itself is sound, damaged or missing. Empty for every other file, whatever its name:
    // a database of its own.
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
    // The message that tells the user where they went, in one box; empty when MoveAside
    // set none aside.
    CString DescribeSetAside() const;
    // Where a save of the database at the path keeps the file as it is now: the first
    // version's place that no copy of the program has open (the version the saving copy
    // lets go of counts as free); empty when every one is open.
    static CString GetNextKeptPath(LPCTSTR pszPath, LPCTSTR pszLettingGo = nullptr);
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
    BOOL TakeUpInterruptedSave(std::vector<Place>& places);

    CString m_strPath;
    CString m_strLettingGo;
    std::vector<Move> m_moves;
    std::vector<SetAside> m_setAside;
    std::vector<CString> m_dropped; // "~" names that Complete removes
    CString m_strNewRecord;         // the record of the versions, made by this save
    CString m_strKept;
    BOOL m_bMadeOldFormatCopy;
    BOOL m_bComplete;
};
