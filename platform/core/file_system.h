// Win32 file-system functions over POSIX paths: temporary folder and file
// names, the program's path and process id, moving, copying, deleting,
// attributes, folders and the current folder. Path texts are Windows-1252 and
// cross to the file system (UTF-8) here. Failures return FALSE (or the
// documented failure value) and set GetLastError to the Win32 code. A path given
// back (the temporary folder, the current folder, a full path) that the program
// cannot carry whole (native_path_text.h) is a failure with
// ERROR_NO_UNICODE_TRANSLATION: its text would lead elsewhere.
#pragma once

#include "platform/core/registry.h" // SECURITY_ATTRIBUTES
#include "platform/core/win_types.h"

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_COPY_ALLOWED 0x00000002u
#define MOVEFILE_DELAY_UNTIL_REBOOT 0x00000004u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

// The temporary files folder ($TMPDIR, else /tmp) with a trailing "/". Returns
// its length, or the size needed (NUL included) when the buffer is too small.
DWORD GetTempPath(DWORD bufferLength, LPTSTR buffer);
// "<path>/<first 3 characters of prefix><unique in 4 hex digits>.TMP". With
// `unique` 0 a number is chosen and the empty file is created, so that the
// name is this caller's; otherwise only the name is formed. Returns the
// number used, 0 on failure. `tempFileName` holds MAX_PATH characters.
UINT GetTempFileName(LPCTSTR pathName, LPCTSTR prefix, UINT unique, LPTSTR tempFileName);
// The program file's full path (module ignored), cut to `size` - 1 characters
// (then the result is `size` and the last error ERROR_INSUFFICIENT_BUFFER).
DWORD GetModuleFileName(HMODULE module, LPTSTR fileName, DWORD size);
DWORD GetCurrentProcessId();

// Renames a file or folder. Without MOVEFILE_REPLACE_EXISTING an existing
// target fails (ERROR_ALREADY_EXISTS), and the rename refuses a target that
// appears meanwhile in the same step (AfxRenameNoReplace; ERROR_NOT_SUPPORTED
// where the file system can do that neither way); with MOVEFILE_COPY_ALLOWED a
// file is copied and the original deleted when the target is on another file
// system.
BOOL MoveFileEx(LPCTSTR existingName, LPCTSTR newName, DWORD flags);
// MoveFileEx without replacing, files copied across file systems.
BOOL MoveFile(LPCTSTR existingName, LPCTSTR newName);
// Copies a file with its permissions and last-write time. The copy is made
// beside the target and renamed into place, so a failed copy never leaves a
// half-written target. Only a plain file is copied: a pipe or a device is
// refused at once, never waited on.
BOOL CopyFile(LPCTSTR existingName, LPCTSTR newName, BOOL failIfExists);
// Gives the existing file a second name, `fileName`, in the same file system: both names
// then hold the same file. An existing `fileName` fails (ERROR_ALREADY_EXISTS); a file
// system without hard links fails with ERROR_NOT_SUPPORTED.
BOOL CreateHardLink(LPCTSTR fileName, LPCTSTR existingFileName, const SECURITY_ATTRIBUTES* security);
// A read-only file (no write permission) is not deleted, as on Windows.
BOOL DeleteFile(LPCTSTR fileName);

// FILE_ATTRIBUTE_DIRECTORY for folders, FILE_ATTRIBUTE_READONLY when no write
// permission bit is set, FILE_ATTRIBUTE_NORMAL when neither; INVALID_FILE_ATTRIBUTES on failure.
DWORD GetFileAttributes(LPCTSTR fileName);
// Only FILE_ATTRIBUTE_READONLY has an effect: set, every write permission bit
// is cleared; clear, the owner's write permission is given.
BOOL SetFileAttributes(LPCTSTR fileName, DWORD attributes);

BOOL CreateDirectory(LPCTSTR pathName, const SECURITY_ATTRIBUTES* security);
BOOL RemoveDirectory(LPCTSTR pathName);
DWORD GetCurrentDirectory(DWORD bufferLength, LPTSTR buffer);
BOOL SetCurrentDirectory(LPCTSTR pathName);
// The full path of `fileName`: a relative name is taken from the current folder, and
// "." and ".." parts are resolved by their text (links are not followed, the file need
// not exist). Returns the length, or the size needed (NUL included) when the buffer is
// too small; 0 on failure. `filePart`, when given, points at the name after the last "/".
DWORD GetFullPathName(LPCTSTR fileName, DWORD bufferLength, LPTSTR buffer, LPTSTR* filePart);
