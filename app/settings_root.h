// Where the program's settings live: "Software\<company>\<application folder>"
// under HKEY_CURRENT_USER. The folder name ends in a blank and the major
// version digit; the first start of a new major version takes over the
// settings of the version before it.
#pragma once

#include "platform/core/core.h"

// The previous major version's folder name ("... 3" for "... 4"); empty when
// the name does not end in a blank and a digit from 2 to 9.
CString GetPreviousVersionFolderName(const char* folderName);

// When the folder's key does not exist and the previous version's does,
// creates it and copies the previous key into it, values and sub-keys.
// TRUE when something was copied; any failure simply means no copy.
BOOL CarryOverPreviousVersionSettings(const char* company, const char* folderName);

// Carries the previous version's settings over and makes the key the root of
// every setting the program reads and writes (the settings of the class
// library included).
void SetProgramSettingsRoot(const char* company, const char* folderName);
