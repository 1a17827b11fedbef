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

// The toolkit's menus are owner-drawn: their texts live in the items.
CMyMenu* FindOwnSubMenu(CMyMenu* menu, const char* text)
{
    for (int i = 0; i < menu->GetItemCount(); ++i) {
        CString itemText = menu->GetItem(i)->m_strText;
        itemText.Remove('&');
        if (itemText == text)
            if (CMyMenu* sub = menu->GetSubMenu(i))
                return sub;
    }
    return NULL;
}

BOOL HasOwnItem(CMyMenu* menu, const char* text)
{
    for (int i = 0; i < menu->GetItemCount(); ++i) {
        if (menu->GetItem(i)->m_strText == text)
            return TRUE;
    }
    return FALSE;
}

} // namespace

BOOL IsDebugMenuEnabled()
{
    CRegistryKey key;
    if (!key.Open("\\Config", FALSE, KEY_READ | KEY_WRITE))
        return FALSE;
    DWORD value = 0;
    BOOL enabled = key.ReadDWord("EnableDebugMenu", &value) && value != 0;
    key.Close();
    return enabled;
}

void AddDebugMenu(CMenu* menu)
{
    if (menu == NULL)
        return;
    CMyMenu loaded;
    if (!loaded.LoadWithImages(93) || loaded.GetSubMenu(0) == NULL)
        return;
    CMyMenu* database = NULL;
    if (CMyMenu* own = AsMyMenu(menu))
        database = FindOwnSubMenu(own, "Database");
    if (database == NULL) {
        CMenu* plain = FindSubMenuByPath(menu, "Database", MENUFIND_EXACT, NULL);
        database = plain != NULL ? AsMyMenu(plain) : NULL;
    }
    if (database == NULL || HasOwnItem(database, "&Debug") ||
        FindMenuItemByText(database, "&Debug", MENUFIND_EXACT) >= 0)
        return;
    CMyMenu* debug = loaded.GetSubMenu(0);
    loaded.RemoveItemKeepData(0, MF_BYPOSITION);
    database->AppendPopup(MF_POPUP, debug, "&Debug");
}
