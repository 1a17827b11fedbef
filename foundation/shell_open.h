// Opening documents and links with the program the desktop associates with
// them (xdg-open, given the target as its one argument, never a shell), and
// the messages shown when that fails.
#pragma once

#include "platform/core/core.h"

// Links are opened only for the schemes http, https and mailto; files by
// their absolute path. TRUE when the opener started; otherwise the failure is
// shown (ShowShellExecuteError) and FALSE.
BOOL ShellOpen(const char* target);
// A missing file is reported; otherwise ShellOpen, with the help-file
// message when no program is associated with a help file.
BOOL OpenDocumentWithProgram(const char* fileName);
// "Cannot access file <name>.\n\n<the shell error's text>" as a warning.
void ShowShellExecuteError(int result, const char* fileName);
// The shell error's text ("A unknown error occurred." for other values).
const char* ShellExecuteErrorText(int result);
// TRUE when the target starts with a scheme ("http:", "mailto:" ...) rather
// than naming a file (a drive letter is not a scheme).
BOOL HasLinkScheme(const char* target);
