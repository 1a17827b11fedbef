// Where the program finds its files: environment values, text files opened
// relative to the installation folder, the picture folder and the name of a
// picture in the program's own picture format.
#pragma once

#include "platform/core/core.h"

#include <cstdio>

// Preference "DefaultPictureFolder".
extern CString g_strDefaultPictureFolder;

// The variable's value, or the default when it is missing or empty.
CString GetEnvironmentString(const char* name, const char* defaultValue);
// The folder that holds the program file.
CString GetInstallFolder();
// The preferred picture folder, else the user's pictures folder (created
// when missing).
CString GetMyPicturesFolder();
// The path normalised, a relative one taken from the installation folder;
// empty for an empty path.
CString ResolveInInstallDir(const char* path);
// Opens a file (a relative path from the installation folder) as a C
// stream; NULL for an empty path or when it cannot be opened.
FILE* OpenFileInInstallDir(const char* path, const char* mode);
void CloseFile(FILE* file);
// "x.jpg", "x.jpe", "x.jpeg", "x.bmp", "x.wmf", "x.emf" (any case) become
// "x.qgf"; other names are unchanged.
CString ToOwnPictureFileName(const char* path);
