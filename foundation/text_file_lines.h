// Small text files read into and written from string lists, with the
// program's file messages on failure.
#pragma once

#include "platform/core/core.h"

// Empties `lines` and `error`; reads the file (a relative path from the
// installation folder) in lines of at most max(lineLength, 256) - 1
// characters (a longer line gives several entries), each trimmed with `trim`,
// else without its line break. On failure the message goes to `error` when
// given, else to a warning box; FALSE (and no lines).
BOOL ReadTextFileLines(CStringArray& lines, const char* path, int fileKind, int lineLength, BOOL trim, CString* error);
// Writes each string and "\n" (a relative name from the installation
// folder). The message goes to `error` when given, else to a warning box.
BOOL WriteTextFileLines(const CStringArray& lines, const char* fileName, int fileKind, CString* error);
