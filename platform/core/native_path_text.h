// Paths of the file system as the program's text.
//
// The file system names files in UTF-8 (any bytes but "/" and NUL); the program's text is
// Windows-1252, which holds the letters and signs of Western European languages only. A
// path with a character outside it (Ł, Д, 犬, or a byte that is not UTF-8) cannot be
// carried whole: its text shows '?' for each such character and leads to another file or
// to none. Each place where a path comes in from the desktop (the file dialogs, the
// command line, dropped files, a walk of the disk) asks here, and refuses such a path with
// AfxUnkeptNameMessage before it does any work with it.
#pragma once

#include "platform/core/win_string.h"

#include <string>
#include <vector>

struct CNativePathText {
    CString text;          // the path as far as it can be shown: '?' for each character not kept
    std::u32string unkept; // those characters, each once, as CStringFromUtf8 tells them
    BOOL IsWhole() const { return unkept.empty() ? TRUE : FALSE; }
};

CNativePathText AfxPathFromNative(const char* native);
CNativePathText AfxPathFromNative(const std::string& native);

// The refusal of paths that are not whole: each path as far as it can be shown, and the
// characters that the program cannot keep in a name, each shown as itself (through
// AfxShownCharacterText, for a message box) beside its code. `lead` replaces the first
// line, "This file or folder cannot be used:" (or "These files or folders ...").
CString AfxUnkeptNameMessage(const std::vector<CNativePathText>& paths, LPCTSTR lead = nullptr);
CString AfxUnkeptNameMessage(const CNativePathText& path, LPCTSTR lead = nullptr);
