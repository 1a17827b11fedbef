// The command that opens a PDF file at a named destination with the desktop's
// PDF viewer: each viewer is told a destination its own way (Evince and its
// kin by --named-dest, Okular after "#" in the file's name, web browsers by
// "#nameddest=" in the file's address). The command is a program and a list
// of arguments, started without a shell.
#pragma once

#include "platform/core/core.h"

// The command for the viewer of that desktop entry ("org.gnome.Evince.desktop");
// FALSE when the viewer is not one that can be told a destination, or the
// destination is not a plain name (small letters, digits and dashes).
BOOL BuildPdfDestinationCommand(const char* desktopEntry, const char* path, const char* destination, CString& program,
                                CStringArray& arguments);
// "file://" and the absolute path, its UTF-8 bytes percent-encoded where an
// address may not hold them as they are.
CString FileAddress(const char* path);
