/*
 * Reads the registry switch for the Debug menu and moves that popup from a menu resource into the
 * Database menu.
 */
#include "ui/debug_menu.h"

#include "foundation/registry_key.h"
#include "foundation/window_utils.h"
#include "ui/my_menu.h"

namespace {

CMyMenu* AsMyMenu(CMenu* menu)
{
    if (CMyMenu* own = dynamic_cast<CMyMenu*>(menu))
        return own;
    return CMyMenu::FromSubmenuHandle(menu->GetSafeHmenu());
}

} // namespace

BOOL IsDebugMenuEnabled()
{
    CRegistryKey key;
    if (!key.Open("\\Config", FALSE, KEY_READ | KEY_WRITE))
        return FALSE;
    DWORD value = 0;
    // A failed read counts as off, just like a stored 0.
    BOOL enabled = key.ReadDWord("EnableDebugMenu", &value) && value != 0;
    key.Close();
    return enabled;
}

void AddDebugMenu(CMenu* menu)
{
    if (menu == nullptr)
        return;
    CMyMenu loaded;
    if (!loaded.LoadWithImages(93) || loaded.GetSubMenu(0) == nullptr)
        return;
    CMenu* found = FindSubMenuByPath(menu, "Database", MENUFIND_EXACT, nullptr);
    CMyMenu* database = found != nullptr ? AsMyMenu(found) : nullptr;
    // An existing Debug entry ends the call, so repeated calls add only one.
    if (database == nullptr || FindMenuItemByText(database, "&Debug", MENUFIND_EXACT) >= 0)
        return;
    CMyMenu* debug = loaded.GetSubMenu(0);
    // Detached first, so that destroying the loaded menu does not take the popup with it.
    loaded.RemoveItemKeepData(0, MF_BYPOSITION);
    database->AppendPopup(MF_POPUP, debug, "&Debug");
}
