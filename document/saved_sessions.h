// Saved sessions: when the desktop session ends while the database has unsaved
// changes, the database is written whole as "savedsession-<stamp>-<n>.<ext>" in
// the program's data folder, with a "-desc" text file beside it that names the
// database it came from and counts its records and changes. The next start
// offers each such session back, oldest first, before any database is opened.
#pragma once

#include "platform/core/core.h"

// Dialogs of the question asked for each session: without the restore answer
// (the database's own file is missing, never existed, or a restore was tried)
// and with it.
#define IDD_RESTORE_SESSION_NO_DATABASE 730
#define IDD_RESTORE_SESSION 731
#define IDC_RESTORE_SESSION_ANSWER2 40031
#define IDC_RESTORE_SESSION_ANSWER3 40032
#define IDC_RESTORE_SESSION_ANSWER4 40033

// What a description file tells about its session.
struct CSavedSessionDesc {
    // The database path; empty for a database that was never saved.
    CString strPath;
    int nRecords = 0;
    int nChanges = 0;
    // A "path=" line was read and it names no file, or a database file.
    BOOL bValid = FALSE;
};

// "savedsession-" and the fourteen-digit local date and time.
CString FormatSavedSessionStamp(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond);
// The first free "savedsession-<stamp>-<n>.<extension>" of the folder, n from 1.
CString MakeSavedSessionPath(const char* pszFolder, const char* pszStamp, const char* pszExtension);
// The description file of a session file.
CString GetSavedSessionDescPath(const char* pszSessionPath);
// The three lines of a description.
void FormatSavedSessionDesc(CStringArray& lines, const char* pszPath, int nRecords, int nChanges);
// Reads the lines of a description. A later line of a kind replaces an
// earlier one; a count that is missing, negative or not a number stays 0. A
// "path=" that names anything but an absolute path to a database file (the
// program's extension, in any case, and a regular file when it exists) leaves
// the session invalid: restoring it would overwrite that file.
CSavedSessionDesc ParseSavedSessionDesc(const CStringArray& lines, const char* pszExtension);
// The session files of the folder (files of the extension with a description
// beside them), sorted by name without regard to case, so oldest first.
void FindSavedSessions(const char* pszFolder, const char* pszExtension, CStringArray& sessions);
// The "NOTE: ..." text of the question about a session.
CString BuildSavedSessionNote(const CSavedSessionDesc& desc, BOOL bExists);
// The name the database's last saved file is kept under while a session is
// restored in its place: "<base>-Previous.<ext>", else "<base>-Previous-<n>.<ext>"
// from 2 on, the first that does not exist.
CString ChoosePreviousDatabasePath(const char* pszDatabasePath);

// Offers every valid session of the data folder in turn: restore it in place
// of its database (keeping the last saved file under its previous name), save
// it elsewhere, discard it, or end the program to decide another time. Stops
// when the desktop session ends meanwhile; the sessions not handled stay.
void RestoreSavedSessions(const char* pszDataFolder);

// The exit answer ends the process with exit code 0 through this function;
// tests replace it.
extern void (*g_pfnEndProgramForSession)(int nExitCode);
