// CFolderSaveLock: the one lock of a folder's places (a database's file, its previous
// versions, their record, the save's temporary file), held for the whole of each save into
// the folder, each take-up of what a stopped save left there and each restore, so that a
// second one (in another copy of the program, or another document) waits for the first
// instead of meeting its work half done.
//
// The lock is an advisory lock (flock) on the folder itself: nothing is added to the
// user's folder, and the lock goes with the process however it ends. Within one process
// the locks of one folder are one, counted: a take-up inside a save shares the save's
// lock. A child process (fork) shares none of its parent's locks: it waits for them as
// another copy would.
//
// Where the folder cannot be locked (a file system that keeps no such locks, a folder
// that cannot be opened) Take succeeds without a lock (IsLocked says FALSE): the save's
// own temporary file is then all that keeps two saves apart.
#pragma once

#include "platform/core/win_types.h"

#include <string>

class CFolderSaveLock {
public:
    // How long a save waits for another save in its folder to end.
    static constexpr unsigned WAIT_MILLISECONDS = 60000;

    CFolderSaveLock() = default;
    ~CFolderSaveLock() { Release(); }
    CFolderSaveLock(CFolderSaveLock&& other) noexcept;
    CFolderSaveLock& operator=(CFolderSaveLock&& other) noexcept;
    CFolderSaveLock(const CFolderSaveLock&) = delete;
    CFolderSaveLock& operator=(const CFolderSaveLock&) = delete;

    // Takes the lock of the folder the path is in (what this object held goes first),
    // waiting up to `nWaitMilliseconds` while another process holds it. FALSE when that
    // one still holds it then: nothing is held.
    BOOL Take(LPCTSTR pszPathInFolder, unsigned nWaitMilliseconds = WAIT_MILLISECONDS);
    BOOL Take(const std::string& nativePathInFolder, unsigned nWaitMilliseconds = WAIT_MILLISECONDS);
    // Lets go of it; the folder is unlocked when no other take of this process shares it.
    void Release();
    // This object holds its share of the folder's lock (TRUE too where the folder could
    // not be locked: Take succeeded).
    BOOL IsHeld() const { return m_bHeld; }
    // The folder is really locked for this object.
    BOOL IsLocked() const { return m_nKey != 0; }

    // Another process holds the lock of the folder the path is in now: a save, a take-up
    // or a restore is under way there. FALSE where this process holds it, and where the
    // folder cannot be locked (nothing can tell then).
    static BOOL IsTakenElsewhere(LPCTSTR pszPathInFolder);
    // This process holds the lock of the folder the path is in.
    static BOOL IsTakenHere(LPCTSTR pszPathInFolder);

private:
    unsigned long m_nKey = 0; // the process's lock of the folder that this one shares; 0 none
    ULONGLONG m_nDevice = 0;  // the folder locked
    ULONGLONG m_nInode = 0;
    bool m_bHeld = false;
};
