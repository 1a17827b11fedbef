/*
 * Finds folders through the shell, and lets a folder given by the caller take precedence over a
 * special one.
 */
#include "foundation/special_folders.h"

#include "foundation/path_utils.h"
#include "platform/gui/shell.h"

CString GetSpecialFolderPath(int folderId)
{
    char buffer[MAX_PATH] = {};
    if (SHGetSpecialFolderPath(nullptr, buffer, folderId & ~CSIDL_FLAG_CREATE, FALSE))
        return NormaliseFolderPath(buffer);
    if ((folderId & CSIDL_FLAG_CREATE) != 0 && SHGetSpecialFolderPath(nullptr, buffer, folderId, TRUE))
        return NormaliseFolderPath(buffer);
    return CString();
}

CString GetFolderOrSpecialFolder(const char* folder, int folderId)
{
    // A given folder is returned as it stands, not normalised; id 0 counts as no special folder.
    if (folder != nullptr && *folder != '\0')
        return CString(folder);
    if (folderId != 0)
        return GetSpecialFolderPath(folderId);
    return CString();
}
