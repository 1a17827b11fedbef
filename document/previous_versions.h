// CPreviousVersions: keeps a database file as its newest previous version when a save (or
// a restore) replaces it, moving the older ones along, and puts them all back when that
// fails. It owns the one rule of what a previous version is, which the save, the restore,
// the damaged file's offer and the Database Locator all ask.
//
// Beside Dogs.gzk the places of the previous versions are Dogs.gz1 (the newest) to
// Dogs.gz9: the database path with its last character replaced by the digit. A database
// whose name ends in a digit (Dogs.db2) would find itself, and perhaps another database
// of the user's (Dogs.db1), among such names: its places are its path followed by "." and
// the digit (Dogs.db2.1 to Dogs.db2.9). So are those of a database whose name differs
// from one of the program's extension beside it only in its last character (Dogs.gzx
// beside Dogs.gzk: Dogs.gzx.1 ...), so that the two never share places.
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
// such versions. Anything else at a name the save needs is in the way, and is never
// deleted: a file (written since it was kept, by an older build or another program; a
// database of the user's named so; a file copied there; a second name of the database
// that no save made) is set aside first under a name of its own beside the database
// (Dogs (from Dogs.gz1).gzk), is never recorded as kept, and the caller tells the user
// where it went (DescribeSetAside); a folder, a version another copy of the program has
// open, and a file another database's record lists stay where they are, and this
// database keeps its versions in the other places.
//
// The count in force at the save decides how many versions stay, oldest going first: a
// save that keeps N (the database it replaces the newest of them) lets go of every
// version of this database but the newest N - 1, wherever each stands, and those left
// move up one place as far as the first place free. A save that keeps the file it
// replaces though the count keeps none (the user agreed to replace a file saved by
// another) lets go of the oldest only where no place is free. A version held back by a
// save that stopped counts as any other: it goes back to a place when it is among those
// that stay. The database then gets the second name of the first place (a hard link; a
// copy where the file system has none). The version the saving copy itself lets go of
// with this save (it is saved as the database) is a place like any other. A file written
// by an old build is kept once as Dogs.ofd (the last three characters replaced) instead.
// The database keeps its own name throughout: the save's last step replaces it with the
// new file in one rename, so that no moment leaves the database without a file.
//
// What a save that stopped left is taken up by the next save, never by an open: the
// database's second name that it made goes, a version it held back counts as above, and
// a copy it was making where the file system has no hard links (Dogs.gz1.copy-Xy12Ab)
// goes when it holds nothing but the start of the database, else it is set aside and
// told, since it may hold work.
//
// The versions never stop a save: where no place can take the file (their names too long
// for the file system, every place held) the save keeps no version, and where the record
// cannot be read (or its name holds what cannot be replaced: a folder, a pipe) the save
// keeps no new version and moves none of those kept before; where it only fails to be
// written this once, the save keeps its versions unrecorded (a later save gives them names
// of their own: names, never work). Each is told once in a run of the program. A file the
// user agreed to have replaced on the promise that it is kept (saved there by another) is
// kept all the same: in a free place, unrecorded, or under a name of its own, and said.
//
// Nothing is deleted until the new file is in place: a version that goes is moved to its
// place's name followed by "~" (shortened to fit the file system; another place's where
// that name is taken) and is removed by Complete. Until then Undo puts every file back
// where it was.
#pragma once

#include "document/version_ledger.h"
#include "platform/core/afx.h"
#include "platform/core/folder_save_lock.h"
#include "platform/core/guarded_file_system.h"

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
    // `bOldFormatCopy` and that copy does not exist yet. With `bKeepAnyway` the file is
    // kept also when `nCount` keeps none, and then no other version goes unless every
    // place is taken. Sets aside first what stands in the places it needs and is no
    // version it kept (GetSetAside). `pDatabase`, when given, is what the caller knows of
    // the file (read or written by it): its contents are not read again while it is
    // untouched. Where no place can take the file, or the record cannot be used, it
    // keeps none, TRUE, and DescribeSetAside says so. FALSE after telling the user what
    // could not be done; everything is back where it was then.
    BOOL MoveAside(int nCount, BOOL bOldFormatCopy, const CFileIdentity* pDatabase = nullptr, BOOL bKeepAnyway = FALSE);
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
        CString strVersion;    // the name it had
        CString strNow;        // its name of its own
        BOOL bCopying = FALSE; // a copy a save that stopped was making of the database
    };
    const std::vector<SetAside>& GetSetAside() const { return m_setAside; }
    // The message that tells the user where they went, in one box, and what MoveAside
    // could not keep or record (each such thing once in a run of the program); empty
    // when there is nothing to tell.
    CString DescribeSetAside() const;
    // Where a save of the database at the path keeps the file as it is now: the first
    // version's place whose name fits the file system, that no copy of the program has
    // open (the version the saving copy lets go of counts as free) and that holds no
    // version of another database (without a record that can be read, the first where
    // nothing stands); where there is none, the name of its own a save that must keep it
    // gives it.
    static CString GetNextKeptPath(LPCTSTR pszPath, LPCTSTR pszLettingGo = nullptr);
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
        BOOL bKept;       // strFrom stays: strTo is a second name or a copy of it
        CNameStatus kept; // what strTo holds then
    };
    // A version that goes, held back under a "~" name until the save is done.
    struct Dropped {
        CString strPath;
        CNameStatus there;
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
    // with the kind of failure `nErrorKind`, and what is in the way at `strTo` if
    // anything is.
    BOOL MoveFile(const CString& strFrom, const CString& strTo, int nErrorKind);
    // Gives `strFrom` the second name `strTo` (or copies it there), leaving it where it is.
    BOOL KeepAs(const CString& strFrom, const CString& strTo, int nErrorKind);
    // Gives the file at the path a name of its own.
    BOOL PutAside(const CString& strPath, BOOL bCopying = FALSE);
    // Removes the name while it holds the file looked at (`expected`).
    BOOL Remove(const CString& strPath, const CNameStatus& expected);
    // Where the versions of this database stand now, by the record.
    std::vector<Place> Survey(const CVersionLedger& ledger, const CFileIdentity& database) const;
    // What a save that stopped before its end left behind in the places: the database's
    // second names that it made go, a version held back under its "~" name goes back to
    // its place when that is free (else it counts where it is), and what is not the
    // program's at a "~" name is set aside.
    BOOL TakeUp(std::vector<Place>& places);
    // The copies of the database that a save which stopped was making, where the file
    // system has no hard links: one holding only the start of the database goes, any
    // other is set aside.
    BOOL TakeUpCopies(const CFileIdentity& database);
    // The versions found where they stand, each to stay there.
    void RecordWhereTheyStand(std::vector<Place>& places);
    // Writes the record of m_entries, with the places they stand in now as well as those
    // they take when `bMoving`; FALSE (with m_strNotRecorded saying why) when it cannot.
    BOOL StoreRecord(BOOL bMoving);
    // Something to tell the user once in a run of the program, after the save.
    void Note(const CString& strKey, const CString& strText);
    // Told once: the record cannot be read or written, so no version is kept.
    void NoteRecordUnusable(const CString& strWhy);
    // Keeps the file though the places cannot take it as a version (the user agreed to
    // replace a file saved by another, which is kept): in a free place, unrecorded, when
    // `bFreePlace` allows, else under a name of its own; DescribeSetAside says where.
    BOOL KeepOutsideThePlaces(BOOL bFreePlace);

    CString m_strPath;
    CString m_strLettingGo;
    std::vector<Move> m_moves;
    std::vector<SetAside> m_setAside;
    std::vector<Dropped> m_dropped;                   // what Complete removes
    std::vector<Entry> m_entries;                     // the versions the record names
    BOOL m_bRecorded = FALSE;                         // Complete writes the record of this save
    CString m_strNotRecorded;                         // why the record could not be written, if it could not
    CString m_strNewRecord;                           // the record of the versions, made by this save
    std::vector<std::pair<CString, CString>> m_notes; // once-told key and text
    CString m_strKept;
    CString m_strKeptOutside; // where KeepOutsideThePlaces kept the file
    BOOL m_bMadeOldFormatCopy;
    BOOL m_bComplete;
    // The folder's save lock, from MoveAside to Complete or Undo (shared with the caller's).
    CFolderSaveLock m_folderLock;
};
