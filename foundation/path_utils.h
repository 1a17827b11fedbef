// Paths, questions about files and folders, special folders and deleting a
// folder tree.
//
// Paths are POSIX: "/" separates and names are case-sensitive. Windows paths
// that arrive in stored data stay readable: normalising turns their "\" into
// "/", and a path that starts with a drive letter and ":" still counts as
// absolute. A root is "/" or a drive root such as "C:/".
#pragma once

#include "platform/core/core.h"

// NULL gives ""; "\" becomes "/"; trimmed; a root keeps its "/" (a drive
// letter is upper-cased); any other path loses one trailing "/".
CString NormaliseFolderPath(const char* path);
// Both normalised; the folder, "/" unless it is empty or ends in "/", the name.
CString CombinePath(const char* folder, const char* name);
// Splits at the last "/", else the last "\", else the last ":" (which stays
// with the folder). Outputs may be NULL. FALSE for an empty path.
BOOL SplitPath(const char* path, CString* folder, CString* name);
// At the last "." of the whole text; FALSE (outputs untouched) without one.
BOOL SplitExtension(const char* name, CString* base, CString* extension);
CString MakeDriveRoot(char letter);
// TRUE for "/" and for a drive root ("C:/" or "C:\"); the upper-case letter
// (0 for "/") is stored when asked.
BOOL IsDriveRoot(const char* text, char* letter = nullptr);
// FALSE for an empty path, one starting with "/" or "\", or with a drive letter.
BOOL IsRelativePath(const char* path);
BOOL IsPathInFolder(const char* path, const char* folder);
// The path without the folder and the separator after it; check
// IsPathInFolder first.
CString MakePathRelative(const char* path, const char* folder);
// A relative path with a folder becomes CombinePath(folder, path).
CString MakeAbsolutePath(const char* path, const char* folder);

// An existing entry that is neither a folder nor hidden.
BOOL FileExists(const char* path);
BOOL IsFolder(const char* path);
BOOL IsWritableFolder(const char* path);
BOOL IsWritableFile(const char* path);
// An existing file on removable media or an optical disc.
BOOL IsOnRemovableDrive(const char* path);
BOOL HasFileKind(const char* path, int kind);
BOOL IsSymbolicLink(const char* path);
// Deletes the listed files and sub-folders (names starting with "." and
// hidden entries are not listed) and then the folder; nothing when the
// folder cannot be listed. A link is removed as a link, never followed.
// Failures are not reported.
void DeleteFolderContents(const char* folder);
