// CDatabaseLock: the mark beside a database file that says a copy of the program has
// it open, so that a second copy (under another login or user, in a sandbox with its
// own temporary folder, on another computer sharing the folder) is told who has it
// instead of opening it a second time for writing.
//
// The mark is the file "<database file name>.lock" in the database's own folder (for a
// database reached through a link, beside the file itself): a short text, one
// "name=value" per line, naming the user, the computer (its name and machine id), the
// computer's boot, the process with its start time, when the database was opened and a
// key of its own. It is written whole under a passing name and linked into place, so that
// it never stands half-written and only one copy can make it; where the file system has
// no links it is created exclusively instead. Its maker holds an advisory lock (flock)
// on it while it stands.
//
// A mark of this computer whose copy has ended is stale, and is taken over without
// asking: the computer has started again since it was made, or its advisory lock is
// free and its process is gone (or is another process under the same number). A mark
// of another computer cannot be checked from here and counts as held, as does one that
// cannot be read.
//
// One process marks a database once: further locks of the same file in that process
// share the mark, which goes with the last of them, and at the latest when the process
// ends normally (ReleaseAll). A process that is killed leaves a stale mark behind.
#pragma once

#include "platform/core/afx.h"

#include <string>

// Who made a mark.
struct CDatabaseLockOwner {
    CString strUser;     // the login name
    CString strFullName; // the user's full name; may be empty
    CString strHost;     // the computer's name
    CString strMachine;  // the computer's machine id; may be empty
    CString strBoot;     // the id of the computer's current boot; may be empty
    DWORD nProcess = 0;
    ULONGLONG nProcessStart = 0; // clock ticks from the boot to the process's start; 0 unknown
    LONGLONG nOpened = 0;        // seconds since 1970 (UTC)
    CString strKey;              // the mark's own random key

    // This process, now, with a new key.
    static CDatabaseLockOwner ThisProcess();
    // The mark's text, and back. A text that names no computer or no process gives an
    // owner that is not readable; values are cut to a sensible length, and bytes that
    // are not UTF-8 become '?'.
    std::string FormatMark() const;
    static CDatabaseLockOwner ParseMark(const std::string& text);
    BOOL IsReadable() const { return !strHost.IsEmpty() && nProcess != 0; }
    // The same computer: the same name, and the same machine id where both know one.
    BOOL IsSameComputer(const CDatabaseLockOwner& other) const;
    // "Alice Smith (alice) on this computer, since <date>, <time>" as the user is told;
    // "another copy whose mark cannot be read" for a mark that is not readable.
    CString Describe(const CDatabaseLockOwner& here) const;
};

class CDatabaseLock {
public:
    // What a mark beside a database means for this process.
    enum EState {
        LOCK_FREE,  // no mark: a lock would be taken
        LOCK_STALE, // a mark whose copy has ended: a lock would take it over
        LOCK_OURS,  // this process has marked it
        LOCK_HELD,  // another copy has it, or its mark cannot be read or checked
    };
    // How the advisory lock on a mark was found.
    enum EAdvisory {
        ADVISORY_FREE,
        ADVISORY_BUSY,
        ADVISORY_UNKNOWN, // the file system does not say
    };

    CDatabaseLock() = default;
    ~CDatabaseLock() { Release(); }
    CDatabaseLock(CDatabaseLock&& other) noexcept;
    CDatabaseLock& operator=(CDatabaseLock&& other) noexcept;
    CDatabaseLock(const CDatabaseLock&) = delete;
    CDatabaseLock& operator=(const CDatabaseLock&) = delete;

    // Marks the database at the path as open in this process (what this lock held
    // before goes first): a free or stale mark is taken, one this process made is
    // shared. FALSE when another copy holds it; `pOwner` then names that copy. TRUE also
    // when no mark can be made there (a folder that cannot be written): nothing else
    // stops the open then, and IsHeld says FALSE.
    BOOL Acquire(LPCTSTR pszDatabasePath, CDatabaseLockOwner* pOwner = nullptr);
    // Lets go of the mark; the mark goes when no other lock of this process shares it and
    // it is still the one this process made.
    void Release();
    // This lock shares a mark that stands (ReleaseAll ends them all).
    BOOL IsHeld() const;
    // The database the held mark is for, as it was given.
    const CString& GetDatabasePath() const { return m_strDatabasePath; }

    // What the mark beside the database means now, without taking it; `pOwner` names
    // the copy of a stale or held mark.
    static EState Probe(LPCTSTR pszDatabasePath, CDatabaseLockOwner* pOwner = nullptr);
    // The mark's path: the database's real path followed by ".lock".
    static CString GetLockPath(LPCTSTR pszDatabasePath);
    static constexpr const char* LOCK_SUFFIX = ".lock";
    // Every mark this process holds goes (the program's end); the locks that shared them
    // hold nothing from then on.
    static void ReleaseAll();

    // Whether the copy that made `mark` is still there, seen from `here` with the
    // advisory lock found on the mark.
    static BOOL IsMarkLive(const CDatabaseLockOwner& mark, const CDatabaseLockOwner& here, EAdvisory advisory);
    // The process of that number runs on this computer and started then (0: any start).
    static BOOL IsProcessRunning(DWORD nProcess, ULONGLONG nStart);
    // Clock ticks from the boot to the start of the process; 0 when the system does not say.
    static ULONGLONG GetProcessStart(DWORD nProcess);

private:
    unsigned long m_nEntry = 0; // the process's mark this lock shares; 0 none
    std::string m_strLockPath;  // the mark's path, as the file system spells it
    CString m_strDatabasePath;
};
