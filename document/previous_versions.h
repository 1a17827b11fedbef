// CPreviousVersions: moves a database file and its numbered previous versions aside
// before a save puts the new file in its place, and puts them all back when that fails.
//
// Beside Dogs.gzk the previous versions are Dogs.gz1 (the newest) to Dogs.gz9: the
// database path with its last character replaced by the digit. A database whose name
// ends in a digit (Dogs.db2) would find itself, and perhaps another database of the
// user's (Dogs.db1), among such names: its versions are its path followed by "." and the
// digit (Dogs.db2.1 to Dogs.db2.9). A save that keeps N versions moves each version up
// one place as far as the first free place (when all N are taken, the Nth falls off), and
// gives the file itself the second name of the first place (a hard link; a copy where the
// file system has none). A version that a copy of the program has open as its database
// (its mark stands beside it, CDatabaseLock) is no place: it stays where it is, and the
// others move past it. What a save that stopped half way left is taken up first, so that
// the next save loses no version. A file written by an old build is kept once as Dogs.ofd
// (the last three characters replaced) instead. The file keeps its own name throughout:
// the save's last step replaces it with the new file in one rename, so that no moment
// leaves the database without a file.
//
// Nothing is deleted until the new file is in place: the version that falls off the end
// is moved to its own name followed by "~" and is removed by Complete. Until then Undo
// puts every file back where it was.
//
// A version is the database as a save left it, and no more than that: one that was
// written after the database file took its place (a copy of the program opened it as its
// database and saved it, or another program wrote it) holds work that is in no other
// file. No save moves such a version along or lets it fall off the end: MoveAside first
// gives it a name of its own beside the database (Dogs (from Dogs.gz1).gzk), and the
// caller tells the user where it went (DescribeSetAside).
#pragma once

#include "platform/core/afx.h"

#include <vector>

class CPreviousVersions {
public:
    // At most this many previous versions are kept, whatever "BackupCount" says.
    static constexpr int MAX_VERSIONS = 9;

    explicit CPreviousVersions(LPCTSTR pszPath);
    // Puts everything back unless Complete ran.
    ~CPreviousVersions();
    CPreviousVersions(const CPreviousVersions&) = delete;
    CPreviousVersions& operator=(const CPreviousVersions&) = delete;

    // Sets aside the versions saved into since they were kept (GetSetAside), then moves the
    // versions aside and keeps the file as the newest, keeping `nCount` versions (0 or less
    // keeps none, and no other version moves; above 9 keeps 9), or keeps the file as its
    // old-format copy when `bOldFormatCopy` and that copy does not exist yet. FALSE after
    // telling the user which file could not be moved; everything is back where it was then.
    BOOL MoveAside(int nCount, BOOL bOldFormatCopy);
    // Where MoveAside kept the file: its newest version or its old-format copy; empty when
    // it kept none.
    const CString& GetKeptPath() const { return m_strKept; }
    // The new file is in place: the file that fell off the end goes. A failure tells the
    // user and leaves it, named with its "~", for the next save to remove (FALSE).
    BOOL Complete();
    // Moves every file back where it was; FALSE when one could not be.
    BOOL Undo();
    // MoveAside made the old-format copy.
    BOOL MadeOldFormatCopy() const { return m_bMadeOldFormatCopy; }

    // The name of the version (1 to 9) of the database at the path: the path with its last
    // character replaced by the digit, or followed by "." and the digit when it ends in a
    // digit itself. Never the path itself.
    static CString GetVersionPath(LPCTSTR pszPath, int nVersion);
    // The database the file at the path is a previous version of: a database of the
    // program's (CKnDoc::HasDatabaseHeader) beside it, named as the file is but for a last
    // character that is no digit (Dogs.gz1 beside Dogs.gzk), or, for a name ending in "."
    // and a digit, named as the file is without them and ending in a digit itself
    // (Dogs.db2.1 beside Dogs.db2). Empty for every other file: one named so with no such
    // database beside it (Litter.gz2 alone, Dogs.db2 beside another program's Dogs.dbf) is
    // a database of its own, with versions of its own.
    static CString GetVersionOf(LPCTSTR pszPath);
    // A name of its own for a version that leaves the versions of its database: the
    // database's name with " (from <the version's file name>)" before its extension,
    // beside it, and " 2", " 3" ... after that when the name is taken.
    static CString GetNameOfItsOwn(LPCTSTR pszVersionPath, LPCTSTR pszDatabasePath);
    // A version MoveAside gave a name of its own, because it had been saved into since it
    // was kept.
    struct SetAside {
        CString strVersion; // the name it had
        CString strNow;     // its name of its own
    };
    const std::vector<SetAside>& GetSetAside() const { return m_setAside; }
    // The message that tells the user where they went; empty when MoveAside set none
    // aside.
    CString DescribeSetAside() const;
    // Where a save of the database at the path keeps the file as it is now: the first
    // version's name that no copy of the program has open; empty when every one is open.
    static CString GetNextKeptPath(LPCTSTR pszPath);
    // The path with its last three characters replaced by "ofd"; empty for a path of three
    // characters or fewer.
    static CString GetOldFormatCopyPath(LPCTSTR pszPath);

private:
    struct Move {
        CString strFrom;
        CString strTo;
        BOOL bKept; // strFrom stays: strTo is a second name or a copy of it
    };
    // One move through the file layer; FALSE after telling the user, naming `strFrom`
    // with the kind of failure `nErrorKind`.
    BOOL MoveFile(const CString& strFrom, const CString& strTo, int nErrorKind);
    // Gives `strFrom` the second name `strTo` (or copies it there), leaving it where it is.
    BOOL KeepAs(const CString& strFrom, const CString& strTo, int nErrorKind);
    BOOL Drop(const CString& strPath);
    // What a save that stopped before its end left behind: the database's second name
    // as the newest version goes, and the oldest version it held back under its "~"
    // name goes back in place while the places below it are taken.
    BOOL TakeUpInterruptedSave(const std::vector<CString>& places);
    // Gives each version that was written after the database file took its place, and
    // that no copy of the program has open, a name of its own.
    BOOL SetAsideVersionsSavedInto();
    // The names of the first `nCount` versions that no copy of the program has open.
    static std::vector<CString> GetPlaces(const CString& strPath, int nCount);

    CString m_strPath;
    std::vector<Move> m_moves;
    std::vector<SetAside> m_setAside;
    CString m_strDropped;
    CString m_strLeftOver; // a held-back version an earlier save left, removed by Complete
    CString m_strKept;
    BOOL m_bMadeOldFormatCopy;
    BOOL m_bComplete;
};
