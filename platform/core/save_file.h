// CSaveFile: writes a user's file so that it is either the old file or the
// complete new one, never a mixture, whatever fails and wherever the program
// stops.
//
// Open creates a temporary file beside the target ("<target>.tmp-XXXXXX", on
// the same file system, so that the rename is one step); Write puts the new
// contents there. Commit (and Close) flushes the temporary file to the disk,
// renames it over the target and flushes the folder. A failure in any step
// throws CFileException* and removes the temporary file, leaving the target as
// it was; so does Abort, and destroying a save file that was not committed.
//
// Every save holds its temporary file locked until it ends, and every way of
// opening one first removes the temporary files of the same target that no save
// holds: those of saves that stopped before their end (the program killed mid-way).
// Only this user's plain files with no other name are taken for such files: nothing
// else at such a name is ever removed.
//
// Only a plain file is replaced: a folder, a pipe, a device or a socket at the
// target's name (found when the save opens or when it commits) refuses the save
// (CFileException::notOrdinaryFile, EISDIR for a folder), and stays as it is.
// OpenReplacingLink, for a file kept beside another, refuses only a folder.
//
// A target reached through a symbolic link (of its own or of a folder on its way) is
// saved into the file the link leads to, with the temporary file beside that file: the
// link stays a link. A link whose file is not there yet makes that file; a link that
// cannot be followed (a loop, a folder that is not there) is refused, and nothing is
// written.
//
// The new file takes the permissions of the file it replaces, and those of a
// new file (less the umask) when there is none. Its steps go through the file
// layer, so its test switch (file_faults.h) can make any of them fail.
#pragma once

#include "platform/core/file.h"
#include "platform/core/guarded_file_system.h"

#include <string>
#include <vector>

class CSaveFile : public CFile {
    DECLARE_DYNAMIC(CSaveFile)
public:
    CSaveFile();
    // Opens a save of `target`; throws CFileException* when it cannot.
    explicit CSaveFile(LPCTSTR target);
    ~CSaveFile() override;

    // Starts a save of `target` (a save in progress is abandoned first).
    // `newFileMode` gives the permissions of the file when it is new.
    BOOL Open(LPCTSTR target, CFileException* error = nullptr, unsigned newFileMode = 0666);
    // CFile's form: a save of `fileName`; the open flags must ask for writing.
    BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error) override;
    // Open for a path in the file system's own text (UTF-8), which may hold
    // characters that Windows-1252 names cannot (a settings folder, say).
    BOOL OpenNative(const std::string& target, CFileException* error = nullptr, unsigned newFileMode = 0666);
    // A save of a file the program keeps beside another (a record, say): a symbolic link
    // standing at the name of `target` is never followed, and the new file replaces the
    // link itself. Links among the folders on its way are followed.
    BOOL OpenReplacingLink(LPCTSTR target, CFileException* error = nullptr, unsigned newFileMode = 0666);
    // A save of `target` through the temporary file `temporary` (in the folder of the file
    // the target leads to), which must not exist yet. The save holds a lock on that file until it ends, so that
    // another program's FreeTemporary waits for it instead of taking it for a leftover.
    BOOL OpenWithTemporary(LPCTSTR target, LPCTSTR temporary, CFileException* error = nullptr,
                           unsigned newFileMode = 0666);

    // Flushes the written file to the disk and closes it: from here the new contents are
    // safe while the caller moves other files aside (previous versions, say); Commit then
    // puts them in place. The folder is flushed only after that rename, so the target must
    // keep its own name until then. Throws CFileException* (after rolling back) on failure.
    void Finish();

    // Puts the written file in place of the target; throws CFileException* on
    // failure, after rolling back. Committing twice is an error. With
    // `keepWrittenOnFailure` a finished file that cannot be renamed stays where it
    // was written (the exception names it), so that the new contents are not lost.
    void Commit(BOOL keepWrittenOnFailure = FALSE);
    // Commits: closing a save file ends the save.
    void Close() override;
    // Abandons the save: the temporary file goes, the target stays as it was.
    void Abort() override;

    // What stands at the fixed temporary file `temporary` of saves in a folder.
    enum ETemporary {
        TEMPORARY_FREE,       // nothing: a save may take the name
        TEMPORARY_LEFTOVER,   // a file a save that stopped left: this user's plain file with no
                              // other name, that no save holds
        TEMPORARY_BUSY,       // a save in progress holds it, still after the wait
        TEMPORARY_IN_THE_WAY, // anything else (a folder, a pipe, a link, another user's file, a
                              // file with a second name, one that cannot be read): never removed
    };
    // Looks at the name, waiting up to `waitMilliseconds` while a save holds it; `pFound`
    // says what stands there (AfxLookAtName). Nothing is opened but a plain file, and
    // nothing ever waits on a pipe.
    static ETemporary LookAtTemporary(LPCTSTR temporary, unsigned waitMilliseconds, CNameStatus* pFound = nullptr);
    // Makes way for a save through the fixed temporary file `temporary`: a file left there
    // by a save that stopped is removed; one that a save in progress holds is waited for,
    // up to `waitMilliseconds`. FALSE when the name is still taken, or something else stands
    // in the way there (left as it is).
    static BOOL FreeTemporary(LPCTSTR temporary, unsigned waitMilliseconds);
    // The temporary files beside the file `target` leads to ("<target>.tmp-XXXXXX") that
    // saves left when they stopped, which the next Open of a save of `target` removes: the
    // caller may first keep what it finds worth keeping (AfxMoveToNameOfItsOwn).
    static std::vector<CString> FindLeftoverTemporaries(LPCTSTR target);

    // Whether the next Open removes the temporary files that stopped saves of its target
    // left (the default); a caller that found one it must keep and could not says FALSE.
    void SetRemoveLeftovers(BOOL bRemove) { m_bRemoveLeftovers = bRemove != FALSE; }

    // The file being saved, as the caller named it (GetFilePath is the temporary file while
    // open).
    const CString& GetTargetPath() const { return m_strTarget; }

private:
    void RollBack();
    void Unlock();
    BOOL OpenTemporary(const std::string& target, const std::string* pTemporary, CFileException* error,
                       unsigned newFileMode, bool bFollowLink = true);

    CString m_strTarget;
    std::string m_nativeTarget;    // the file m_strTarget leads to, as the file system spells it
    std::string m_nativeTemporary; // empty when no save is in progress
    bool m_bFinished = false;      // the temporary file is complete and closed
    int m_lockFd = -1;             // holds the lock on a named temporary file until the save ends
    bool m_bRemoveLeftovers = true;
    bool m_bFollowLink = true; // OpenReplacingLink: anything but a folder at the name is replaced
};
