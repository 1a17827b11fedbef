// The one guarded way to the names the program keeps beside a user's file (a database,
// its previous versions and their "~" names, their record, the save's temporary file, the
// mark that says a copy has it open): what stands at such a name decides nothing it must
// not.
//
// - A path is resolved by the kernel, never by its text: "lnk/.." is where the link
//   leads and one folder up from there (LinkedFilePath, linked_file.h, for a name; the
//   opened file's own path for a file read, AfxPathOfOpenFile).
// - What stands at a name is looked at without following a link (AfxLookAtName), so that
//   a caller tells its own kind of file from what is in the way: a folder, a pipe, a
//   link, a device, a socket, a file of another user, a file with a second name (a hard
//   link, of the database say).
// - A file the program did not make is opened without following a link at its name and
//   without waiting (a pipe waits for a writer, a device for its medium), and only read
//   once the opened descriptor is found to be a plain file (AfxOpenPlainFile).
// - A rename that must not replace is one step (renameat2 with RENAME_NOREPLACE), or
//   where the file system lacks that a second name and then the first removed (link and
//   unlink); never a look followed by a rename (AfxRenameNoReplace).
// - A name is removed only while it still holds the file looked at (AfxRemoveName).
// - The longest name is asked of the folder (AfxLongestNameIn), not assumed.
// - A file moved out of the way gets a name of its own beside the file it is kept for
//   ("Dogs (from Dogs.gz1).gzk", "Dogs (unfinished save).gzk"), taken in one step
//   (AfxMoveToNameOfItsOwn).
// The folder's one save lock is CFolderSaveLock (folder_save_lock.h).
//
// The calls that create, rename or remove go through the file layer's test switch
// (file_faults.h): each is one counted call (a rename that falls back to link and unlink
// counts those two as well). Looking at a name and opening a file only to read it are
// never made to fail.
#pragma once

#include "platform/core/win_string.h"
#include "platform/core/win_types.h"

#include <string>

struct stat;

// What stands at a name, looked at without following a link.
struct CNameStatus {
    enum EKind {
        NOTHING,    // no such name (nor the folder it would be in)
        PLAIN_FILE, // a regular file
        FOLDER,
        LINK, // a symbolic link, whatever it leads to (or does not)
        PIPE, // a FIFO
        DEVICE,
        SOCKET,
        UNKNOWN, // the name could not be looked at (nError says why)
    };
    EKind kind = NOTHING;
    int nError = 0; // the errno of a look that failed (kind UNKNOWN)
    ULONGLONG nDevice = 0;
    ULONGLONG nInode = 0;
    ULONGLONG nSize = 0;
    ULONGLONG nLinks = 0; // names of the file (hard links)
    unsigned nOwner = 0;
    unsigned nMode = 0; // permission bits
    LONGLONG nModifiedSeconds = 0;

    BOOL IsThere() const { return kind != NOTHING; }
    BOOL IsPlainFile() const { return kind == PLAIN_FILE; }
    // A plain file of this user with no other name: the kind of file the program makes.
    BOOL IsOwnSingleFile() const;
    // Both name one file (the same device and inode).
    BOOL IsSameFileAs(const CNameStatus& other) const;
    // Why this stands in the way of a name that should hold a file of the program's own,
    // in the user's words ("a folder", "a pipe (FIFO)", "a symbolic link", "a second name
    // (a hard link) of the database" when it is `pDatabase`'s file ...); empty when
    // nothing stands there or an own single file does (IsOwnSingleFile).
    CString DescribeInTheWay(const CNameStatus* pDatabase = nullptr) const;

    void SetFrom(const struct stat& st);
};

// What stands at the path now (lstat: a link is the link).
CNameStatus AfxLookAtName(LPCTSTR pszPath);
CNameStatus AfxLookAtName(const std::string& nativePath);
// What the open descriptor is (fstat).
CNameStatus AfxLookAtOpenFile(int fd);

// The path of the file open as `fd`, as the kernel names it (its own path under
// /proc/self/fd): the very file read, whatever spelling led to it. Empty when it has no
// name any more (removed meanwhile) or the system does not say.
std::string AfxPathOfOpenFile(int fd);

// Opens the plain file at the path (O_RDONLY, O_WRONLY or O_RDWR in `nFlags`, with
// O_APPEND or O_TRUNC if wanted; never O_CREAT, see AfxCreateNewFile), never waiting:
// without `bFollowLink` a link at its name is refused (ELOOP), and whatever it turns out
// to be is looked at on the descriptor before it is used: anything but a plain file is
// closed again and refused (EISDIR for a folder, ENXIO for a pipe, a device or a socket),
// `*pFound` then saying what it is. The descriptor given back blocks as usual. -1 and
// errno on failure. An open for writing is a counted call; one for reading is not.
int AfxOpenPlainFile(const std::string& nativePath, int nFlags, BOOL bFollowLink = FALSE,
                     CNameStatus* pFound = nullptr);
// The CFileException cause's OS error for a file that is no plain file: EISDIR for a
// folder, CFileException::notOrdinaryFile for the rest.
LONG AfxNotPlainFileError(const CNameStatus& found);

// Creates a new, empty plain file at the path with `nMode` (less the umask) and opens it
// for reading and writing: EEXIST when anything stands at the name, a link (even one that
// leads nowhere) included. -1 and errno on failure. A counted call.
int AfxCreateNewFile(const std::string& nativePath, unsigned nMode);

// Renames `from` to `to` unless a name `to` stands (EEXIST, whatever it is: a dangling
// link too), in one step: renameat2 with RENAME_NOREPLACE; where the file system lacks
// that (or the test switch says so with FileFault::Unsupported), `to` is made a second
// name of the file and `from` then removed, which a stop in between leaves as two names
// of one file. Where neither can be done, ENOTSUP: nothing is looked at and renamed.
// FALSE and errno on failure. One counted call, two more for the link and the unlink.
BOOL AfxRenameNoReplace(const std::string& from, const std::string& to);
BOOL AfxRenameNoReplace(LPCTSTR pszFrom, LPCTSTR pszTo);
// The same steps for a caller that has made its counted call already (MoveFileEx):
// nothing here is counted.
BOOL AfxRenameNoReplaceAlreadyCounted(const std::string& from, const std::string& to);

// Removes the name when it still holds the file `expected` was (the same device and
// inode; a folder never): a file that took the name since is left. FALSE and errno
// (ESTALE when another file stands there now) otherwise. A counted call.
BOOL AfxRemoveName(const std::string& nativePath, const CNameStatus& expected);
BOOL AfxRemoveName(LPCTSTR pszPath, const CNameStatus& expected);

// The longest name, in the file system's bytes, that the folder of the path takes
// (pathconf's _PC_NAME_MAX); the system's NAME_MAX where the folder does not say.
size_t AfxLongestNameIn(LPCTSTR pszPathInFolder);
size_t AfxLongestNameIn(const std::string& nativePathInFolder);

// A name of its own beside the file at `pszBeside`: that file's name with
// " (<lead><name>)" before its extension, and " 2", " 3" ... after the brackets from the
// `nNumber`th on (1: none). Cut to the folder's longest name less `nRoom` bytes (room for
// what the program puts after a name, its mark say): the file's name loses its end,
// `pszName` its start (shown by "..."), the longer first; `pszLead` stays whole.
CString AfxNameOfItsOwn(LPCTSTR pszBeside, LPCTSTR pszLead, LPCTSTR pszName, int nNumber = 1, size_t nRoom = 0);
// Moves the file at `pszFrom` to the first name of its own beside `pszBeside` that is free
// (AfxNameOfItsOwn with the numbers counted up), each taken in one step
// (AfxRenameNoReplace), so that no file is ever replaced. The name taken in `strNow`.
// FALSE and errno when it cannot be moved.
BOOL AfxMoveToNameOfItsOwn(LPCTSTR pszFrom, LPCTSTR pszBeside, LPCTSTR pszLead, LPCTSTR pszName, CString& strNow,
                           size_t nRoom = 0);
