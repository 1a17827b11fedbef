// File facts (size, last-write time, folder part) and the one wording of
// file and folder failures, built here and shown by the caller.
#pragma once

#include "platform/core/core.h"

// Error kinds of ReportFileError.
enum {
    FILEERR_OPEN_READ = 1,
    FILEERR_OPEN_WRITE = 2,
    FILEERR_CREATE = 3,
    FILEERR_CLOSE = 4,
    FILEERR_READ = 5,
    FILEERR_WRITE = 6,
    FILEERR_SAVE = 7,
    FILEERR_LOAD = 8,
    FILEERR_TOO_LARGE = 9,
    FILEERR_READ_ONLY = 10,
    FILEERR_DELETE = 11,
    FILEERR_RENAME = 12,
    FILEERR_FOLDER_ACCESS = 13,
    FILEERR_FOLDER_CREATE = 14,
    FILEERR_FOLDER_READ = 15,
    FILEERR_FOLDER_WRITE = 16,
    FILEERR_FOLDER_DELETE = 17,
    FILEERR_GET_TIMESTAMP = 18,
    FILEERR_SET_TIMESTAMP = 19,
    FILEERR_ACCESS = 20,
};

// "Failed to open CSV file /data/x.csv for read access. ": the error kind's
// wording with the file kind's name (none for kind 0) and the name, made a
// sentence ending in ". ".
CString ReportFileError(int errorKind, const char* name, int fileKind);

// The last-write time (UTC) of an existing file; FALSE when it cannot be read.
BOOL GetFileLastWriteTime(const char* name, FILETIME* time);
// TRUE with the size (cut to 32 bits) for an existing regular file.
BOOL GetFileSizeOf(const char* name, DWORD* size);
// The path up to its last "/", "\" or ":" (a ":" is kept, a separator not).
CString GetFolderOfPath(const char* path);
// The time in local time: the date in the user's output date pattern (the
// locale's until one is set), ", ", and the hour and minute (flag 1: always in
// 24 hours). A time that cannot be converted raises the invalid-argument
// exception.
CString FormatFileTime(const FILETIME& time, UINT timeFlags);
