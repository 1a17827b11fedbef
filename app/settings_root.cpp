/*
 * Derives the previous version's key name from the folder name, copies that key's tree when the
 * current key is missing, and only then points the program's registry access at the current key,
 * so that settings read through it already include the copied ones.
 */
#include "app/settings_root.h"

#include "foundation/registry_key.h"
#include "platform/gui/win_app.h"

namespace {

CString CompanyPath(const char* company) { return CString("Software\\") + company + "\\"; }

} // namespace

CString GetPreviousVersionFolderName(const char* folderName)
{
    CString name = folderName != nullptr ? folderName : "";
    const int length = name.GetLength();
    // At least one character must stand before the blank and the digit.
    if (length <= 2)
        return CString();
    const char digit = name[length - 1];
    if (digit < '2' || digit > '9' || name[length - 2] != ' ')
        return CString();
    CString previous = name;
    // "App 4" gives "App 3"; "App 10" was refused above, as its last character is below '2'.
    previous.SetAt(length - 1, static_cast<char>(digit - 1));
    return previous;
}

BOOL CarryOverPreviousVersionSettings(const char* company, const char* folderName)
{
    const CString previousName = GetPreviousVersionFolderName(folderName);
    if (previousName.IsEmpty())
        return FALSE;
    const CString base = CompanyPath(company);
    CRegistryKey current;
    if (current.Open(folderName, TRUE, KEY_READ, 0, base, HKEY_CURRENT_USER))
        return FALSE;
    CRegistryKey previous;
    if (!previous.Open(previousName, TRUE, KEY_READ, 0, base, HKEY_CURRENT_USER))
        return FALSE;
    // Opened for writing only once the previous key is found. From then on the key exists, so
    // later starts stop at the first Open.
    if (!current.Open(folderName, FALSE, KEY_READ | KEY_WRITE, 0, base, HKEY_CURRENT_USER))
        return FALSE;
    return previous.CopyTree(current, TRUE);
}

void SetProgramSettingsRoot(const char* company, const char* folderName)
{
    CarryOverPreviousVersionSettings(company, folderName);
    SetAppRegistryPath(CompanyPath(company) + folderName + "\\", HKEY_CURRENT_USER);
    if (CWinApp* app = AfxGetApp())
        app->SetRegistryKeyAndProfile(company, folderName);
}
