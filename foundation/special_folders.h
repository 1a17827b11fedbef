// The desktop's special folders (documents, pictures, the program's data): the shell
// of the platform's window half answers them, so they stand apart from the path
// utilities the record engine uses.
#pragma once

#include "platform/core/win_string.h"

// The folder of a CSIDL_ id; with CSIDL_FLAG_CREATE it is created only when
// it cannot be found otherwise. "" when there is none.
CString GetSpecialFolderPath(int folderId);
CString GetFolderOrSpecialFolder(const char* folder, int folderId);
