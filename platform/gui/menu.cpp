/*
 * Emulates Win32 menus on top of Qt. A process-wide table maps opaque HMENU values to records
 * holding a vector of items; the Win32-style functions look up a record, then read or edit it
 * without touching a Qt widget. Qt menus are built from the records late: a menu bar when it is
 * attached or redrawn, a submenu when it is about to show, after the owner window had its chance
 * to update the items. Choices go back to the owner as posted WM_COMMAND messages or as a return
 * value. CMenu wraps a handle and forwards to these functions.
 */
#include "platform/gui/menu.h"

#include "platform/core/byte_order.h"
#include "platform/core/null_object.h"
#include "platform/gui/controls_qt.h"
#include "platform/gui/dc_qt.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/window_table_qt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QWidgetAction>

#include <algorithm>
#include <cstring>
#include <unordered_map>

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

struct MenuItemRec {
    // MF_POPUP and MF_BYPOSITION are stripped before storing, so test sub, not flags, to learn
    // whether an item opens a submenu.
    UINT flags = 0; // MF_ type and state bits
    // For a submenu item this is set to -1, so lookups by command skip such items and match them
    // by handle instead.
    UINT id = 0;
    HMENU sub = nullptr;
    CString text;
    ULONG_PTR data = 0; // item data (owner-drawn items)
    bool radio = false;
    bool isDefault = false;
};

struct MenuRec {
    std::vector<MenuItemRec> items;
    bool popup = false;
    // The attached CMenu, not owned by the record; its m_hMenu is cleared when the menu is
    // destroyed.
    CMenu* perm = nullptr;
    // A wrapper made on demand by CMenu::FromHandle; the record owns it and deletes it with the
    // menu.
    CMenu* temp = nullptr;
};

// Kept as a function-local static so the table is constructed on first use, whatever the order in
// which other static objects start up.
std::unordered_map<uintptr_t, MenuRec*>& Menus()
{
    static std::unordered_map<uintptr_t, MenuRec*> menus;
    return menus;
}
// Handles are plain numbers, not pointers: the first menu gets 0x20000, the third 0x20008. The
// counter only grows, so the handle of a destroyed menu is not given to a later one.
uintptr_t g_nextMenu = 0x20000;

// Returns null for a null, unknown or destroyed handle; the functions below rely on this to reject
// stale handles instead of following them.
MenuRec* Find(HMENU h)
{
    auto it = Menus().find(reinterpret_cast<uintptr_t>(h));
    return it == Menus().end() ? nullptr : it->second;
}

HMENU NewMenu(bool popup)
{
    auto* rec = new MenuRec;
    rec->popup = popup;
    HMENU h = reinterpret_cast<HMENU>(g_nextMenu);
    g_nextMenu += 4;
    // The table holds the raw pointer and so owns the record until DestroyMenu erases and deletes
    // it.
    Menus()[reinterpret_cast<uintptr_t>(h)] = rec;
    return h;
}

// Finds an item by position or by command id (searching submenus).
MenuItemRec* FindItem(HMENU h, UINT uItem, bool byPos, HMENU* pOwner = nullptr, int* pIndex = nullptr)
{
    // The returned pointer, like the owner and index outputs, points into a vector: it is good
    // only until an item is inserted into or erased from the owning menu. The outputs are written
    // only when an item is found.
    MenuRec* rec = Find(h);
    if (rec == nullptr)
        return nullptr;
    if (byPos) {
        // uItem is unsigned, so a position of -1 becomes a huge number and is refused here too.
        if (uItem >= rec->items.size())
            return nullptr;
        if (pOwner)
            *pOwner = h;
        if (pIndex)
            *pIndex = static_cast<int>(uItem);
        return &rec->items[uItem];
    }
    // This level's own commands are tried before the submenus, so with duplicate ids the item
    // nearest the top menu on the searched path wins. Separators are skipped because their id,
    // often 0, is not a command.
    for (size_t i = 0; i < rec->items.size(); ++i) {
        MenuItemRec& it = rec->items[i];
        if (it.sub == nullptr && it.id == uItem && !(it.flags & MF_SEPARATOR)) {
            if (pOwner)
                *pOwner = h;
            if (pIndex)
                *pIndex = static_cast<int>(i);
            return &it;
        }
    }
    for (auto& it : rec->items) {
        if (it.sub != nullptr) {
            // The owner and index are filled by the level that matched, so callers learn which
            // nested menu to edit, not just the one they passed in.
            if (MenuItemRec* found = FindItem(it.sub, uItem, false, pOwner, pIndex))
                return found;
        }
    }
    // A popup item may be named by its submenu handle.
    for (size_t i = 0; i < rec->items.size(); ++i) {
        if (rec->items[i].sub != nullptr && reinterpret_cast<UINT_PTR>(rec->items[i].sub) == uItem) {
            if (pOwner)
                *pOwner = h;
            if (pIndex)
                *pIndex = static_cast<int>(i);
            return &rec->items[i];
        }
    }
    return nullptr;
}

// Translates the Win32 argument triple into a record. uIDNewItem is a submenu handle under
// MF_POPUP and a command id otherwise; lpNewItem is item data under MF_OWNERDRAW and text
// otherwise. The radio and default marks are left as they were, which matters when ModifyMenu
// reuses an existing item.
void FillItem(MenuItemRec& it, UINT uFlags, UINT_PTR uIDNewItem, LPCTSTR lpNewItem)
{
    // MF_BYPOSITION only says how the caller names the item, and sub stands in for MF_POPUP, so
    // neither is kept as item state.
    it.flags = uFlags & ~(MF_BYPOSITION | MF_POPUP);
    if (uFlags & MF_POPUP) {
        it.sub = reinterpret_cast<HMENU>(uIDNewItem);
        it.id = static_cast<UINT>(-1);
        // A menu made by CreateMenu becomes a popup once it hangs under another;
        // AfxFindPopupMenuOfItem depends on this mark.
        if (MenuRec* s = Find(it.sub))
            s->popup = true;
    } else {
        it.sub = nullptr;
        it.id = static_cast<UINT>(uIDNewItem);
    }
    if (uFlags & MF_OWNERDRAW) {
        // The pointer is kept as an opaque number for the owner's measure and draw messages and is
        // not read as a string.
        it.data = reinterpret_cast<ULONG_PTR>(lpNewItem);
        it.text.Empty();
    } else if (!(uFlags & (MF_SEPARATOR | MF_BITMAP))) {
        it.text = lpNewItem != nullptr ? CString(lpNewItem) : CString();
    } else {
        it.text.Empty();
    }
}

void NotifyMenuChanged() {}

} // namespace

// ---------------------------------------------------------------- Win32 functions
HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

// Destroys the whole tree below the menu as well, so a submenu that must survive has to be taken
// out with RemoveMenu first.
BOOL DestroyMenu(HMENU hMenu)
{
    MenuRec* rec = Find(hMenu);
    if (rec == nullptr)
        return FALSE;
    for (auto& it : rec->items)
        if (it.sub != nullptr)
            ::DestroyMenu(it.sub);
    Menus().erase(reinterpret_cast<uintptr_t>(hMenu));
    // The attached wrapper lives on with a null handle, so its destructor will not try to destroy
    // the menu a second time.
    if (rec->perm != nullptr)
        rec->perm->m_hMenu = nullptr;
    // The temporary wrapper's destructor skips DestroyMenu because m_bTemporary is set, so this
    // delete does not come back here.
    delete rec->temp;
    delete rec;
    return TRUE;
}

BOOL IsMenu(HMENU hMenu) { return Find(hMenu) != nullptr; }

// Reads one level of a binary menu template into hMenu and returns the position after it. An item
// is a flags word, an id word unless it is a popup, and a zero-terminated string of 16-bit
// characters; a popup's children follow its string directly. Data that stops early ends the level,
// keeping the items read so far.
static const BYTE* ReadMenuItems(HMENU hMenu, const BYTE* p, const BYTE* end)
{
    for (;;) {
        if (p + 2 > end)
            return end;
        WORD flags = ReadLE16(p);
        p += 2;
        WORD id = 0;
        // Popup entries carry no id word; reading one here would shift everything after it by two
        // bytes.
        if (!(flags & MF_POPUP)) {
            if (p + 2 > end)
                return end;
            id = ReadLE16(p);
            p += 2;
        }
        CString text;
        while (p + 2 <= end) {
            WORD ch = ReadLE16(p);
            p += 2;
            if (ch == 0)
                break;
            text += static_cast<char>(ch & 0xFF);
        }
        // MF_END belongs to the template's layout and shares its bit with MF_HILITE, so it must
        // not reach the stored item flags.
        UINT itemFlags = flags & ~(MF_END | MF_POPUP);
        if (flags & MF_POPUP) {
            HMENU sub = ::CreatePopupMenu();
            // The recursion consumes the children up to their own end mark, which leaves p at this
            // popup's next sibling.
            p = ReadMenuItems(sub, p, end);
            ::AppendMenu(hMenu, MF_POPUP | itemFlags, reinterpret_cast<UINT_PTR>(sub), text);
        } else if (id == 0 && text.IsEmpty() && !(flags & ~MF_END)) {
            ::AppendMenu(hMenu, MF_SEPARATOR, 0, nullptr);
        } else {
            ::AppendMenu(hMenu, itemFlags, id, text);
        }
        // Tested after the children were read, because a popup that is last in its level still has
        // its children behind it.
        if (flags & MF_END)
            return p;
    }
}

static HMENU LoadMenuFromBytes(const void* bytes, DWORD size)
{
    // The four bytes required here cover the two header words, of which the second is read below.
    if (bytes == nullptr || size < 4)
        return nullptr;
    auto* p = static_cast<const BYTE*>(bytes);
    WORD offset = ReadLE16(p + 2);
    // The offset counts from the end of the header: with 0 the items start at byte 4, with 6 at
    // byte 10.
    const BYTE* start = p + 4 + offset;
    const BYTE* end = p + size;
    if (start > end)
        return nullptr;
    HMENU h = ::CreateMenu();
    ReadMenuItems(h, start, end);
    return h;
}

HMENU LoadMenuIndirect(const void* lpMenuTemplate)
{
    // Without a size, trust the template's own end marks.
    return LoadMenuFromBytes(lpMenuTemplate, 0x100000);
}

HMENU LoadMenu(HINSTANCE, LPCTSTR lpMenuName)
{
    HRSRC r = ::FindResource(nullptr, lpMenuName, RT_MENU);
    if (r == nullptr)
        return nullptr;
    // The resource's real size bounds the parse, so a cut-off template ends at its last byte.
    return LoadMenuFromBytes(::LockResource(::LoadResource(nullptr, r)), ::SizeofResource(nullptr, r));
}

BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCTSTR lpNewItem)
{
    MenuRec* rec = Find(hMenu);
    if (rec == nullptr)
        return FALSE;
    MenuItemRec it;
    FillItem(it, uFlags, uIDNewItem, lpNewItem);
    rec->items.push_back(it);
    NotifyMenuChanged();
    return TRUE;
}

// Places the new item before the one named by uPosition. By command, that item may sit in a nested
// submenu, and the new item then goes there; if no such command exists, it is appended to hMenu
// itself.
BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCTSTR lpNewItem)
{
    MenuRec* rec = Find(hMenu);
    if (rec == nullptr)
        return FALSE;
    MenuItemRec it;
    FillItem(it, uFlags, uIDNewItem, lpNewItem);
    if (uFlags & MF_BYPOSITION) {
        // Positions past the end mean append: with three items, 7 is clamped to 3, the same place
        // that -1 gives.
        size_t pos =
            uPosition == static_cast<UINT>(-1) ? rec->items.size() : std::min<size_t>(uPosition, rec->items.size());
        rec->items.insert(rec->items.begin() + static_cast<long>(pos), it);
        return TRUE;
    }
    HMENU owner = nullptr;
    int index = 0;
    if (FindItem(hMenu, uPosition, false, &owner, &index) == nullptr) {
        rec->items.push_back(it);
        return TRUE;
    }
    // Looked up again because the match may belong to a submenu; index counts within that menu,
    // not within hMenu.
    MenuRec* o = Find(owner);
    o->items.insert(o->items.begin() + index, it);
    return TRUE;
}

BOOL ModifyMenu(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCTSTR lpNewItem)
{
    MenuItemRec* it = FindItem(hMnu, uPosition, (uFlags & MF_BYPOSITION) != 0);
    if (it == nullptr)
        return FALSE;
    // Saved before FillItem overwrites it. The old submenu is destroyed afterwards unless the
    // caller passed the same handle again, as when only the item's text changes.
    HMENU oldSub = it->sub;
    FillItem(*it, uFlags, uIDNewItem, lpNewItem);
    if (oldSub != nullptr && oldSub != it->sub)
        ::DestroyMenu(oldSub);
    return TRUE;
}

// Takes the item out but leaves its submenu alive in the table, so the caller can reuse the handle
// and must destroy it in the end. DeleteMenu is the variant that destroys it.
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags)
{
    HMENU owner = nullptr;
    int index = 0;
    if (FindItem(hMenu, uPosition, (uFlags & MF_BYPOSITION) != 0, &owner, &index) == nullptr)
        return FALSE;
    MenuRec* o = Find(owner);
    o->items.erase(o->items.begin() + index);
    return TRUE;
}

BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags)
{
    HMENU owner = nullptr;
    int index = 0;
    MenuItemRec* it = FindItem(hMenu, uPosition, (uFlags & MF_BYPOSITION) != 0, &owner, &index);
    if (it == nullptr)
        return FALSE;
    // Copied first, because erasing the item leaves the found pointer dangling.
    HMENU sub = it->sub;
    MenuRec* o = Find(owner);
    o->items.erase(o->items.begin() + index);
    if (sub != nullptr)
        ::DestroyMenu(sub);
    return TRUE;
}

UINT EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable)
{
    MenuItemRec* it = FindItem(hMenu, uIDEnableItem, (uEnable & MF_BYPOSITION) != 0);
    if (it == nullptr)
        return static_cast<UINT>(-1);
    // The return value holds the earlier grayed and disabled bits, with 0 meaning enabled; -1
    // reports that no such item was found.
    UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
    // Both bits are replaced together, so passing MF_ENABLED, which is 0, clears them both.
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    return old;
}

DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck)
{
    MenuItemRec* it = FindItem(hMenu, uIDCheckItem, (uCheck & MF_BYPOSITION) != 0);
    if (it == nullptr)
        return static_cast<DWORD>(-1);
    DWORD old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (uCheck & MF_CHECKED);
    // A plain check replaces a radio mark; CheckMenuRadioItem is the call that sets it.
    it->radio = false;
    return old;
}

// Works on this menu's own items and does not descend into submenus. With ids 100 to 103 and 102
// to check, item 102 gains the mark and the other three lose it.
BOOL CheckMenuRadioItem(HMENU hmenu, UINT first, UINT last, UINT check, UINT flags)
{
    bool byPos = (flags & MF_BYPOSITION) != 0;
    MenuRec* rec = Find(hmenu);
    if (rec == nullptr)
        return FALSE;
    bool found = false;
    for (size_t i = 0; i < rec->items.size(); ++i) {
        MenuItemRec& it = rec->items[i];
        // first, last and check are positions or command ids depending on flags, so the key they
        // are compared with changes too.
        UINT key = byPos ? static_cast<UINT>(i) : it.id;
        if (key < first || key > last || it.sub != nullptr)
            continue;
        if (key == check) {
            it.flags |= MF_CHECKED;
            it.radio = true;
            found = true;
        } else {
            it.flags &= ~MF_CHECKED;
        }
    }
    // FALSE also when check lies outside the range; the items inside the range have been unchecked
    // by then.
    return found ? TRUE : FALSE;
}

int GetMenuItemCount(HMENU hMenu)
{
    MenuRec* rec = Find(hMenu);
    return rec != nullptr ? static_cast<int>(rec->items.size()) : -1;
}

UINT GetMenuItemID(HMENU hMenu, int nPos)
{
    MenuRec* rec = Find(hMenu);
    if (rec == nullptr || nPos < 0 || nPos >= static_cast<int>(rec->items.size()))
        return static_cast<UINT>(-1);
    const MenuItemRec& it = rec->items[static_cast<size_t>(nPos)];
    // A submenu has no command id and answers -1, the same value as a bad position; a separator
    // answers 0.
    if (it.sub != nullptr)
        return static_cast<UINT>(-1);
    return (it.flags & MF_SEPARATOR) ? 0 : it.id;
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags)
{
    MenuItemRec* it = FindItem(hMenu, uId, (uFlags & MF_BYPOSITION) != 0);
    if (it == nullptr)
        return static_cast<UINT>(-1);
    UINT state = it->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_OWNERDRAW | MF_MENUBARBREAK |
                              MF_MENUBREAK | MF_HILITE | MF_DEFAULT);
    if (it->sub != nullptr)
        state |= MF_POPUP | (static_cast<UINT>(::GetMenuItemCount(it->sub)) << 8);
    return state;
}

int GetMenuString(HMENU hMenu, UINT uIDItem, LPTSTR lpString, int cchMax, UINT flags)
{
    MenuItemRec* it = FindItem(hMenu, uIDItem, (flags & MF_BYPOSITION) != 0);
    if (it == nullptr)
        return 0;
    // Without a usable buffer the call reports the full length, so a caller can size its buffer
    // and ask again.
    if (lpString == nullptr || cchMax <= 0)
        return it->text.GetLength();
    // One place is kept for the terminator: with cchMax 5, "Options" is cut to "Opti" and 4 is
    // returned.
    int n = std::min(it->text.GetLength(), cchMax - 1);
    std::memcpy(lpString, static_cast<LPCTSTR>(it->text), static_cast<size_t>(n));
    lpString[n] = '\0';
    return n;
}

HMENU GetSubMenu(HMENU hMenu, int nPos)
{
    MenuRec* rec = Find(hMenu);
    if (rec == nullptr || nPos < 0 || nPos >= static_cast<int>(rec->items.size()))
        return nullptr;
    return rec->items[static_cast<size_t>(nPos)].sub;
}

HMENU GetMenu(HWND hWnd)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    return rec != nullptr ? rec->menu : nullptr;
}

// Only stores the handle and refreshes the bar; the menu that was set before is not destroyed and
// stays with the caller. A null hMenu removes the bar. Child windows are refused.
BOOL SetMenu(HWND hWnd, HMENU hMenu)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr || (rec->style & WS_CHILD))
        return FALSE;
    rec->menu = hMenu;
    // The bar is created, refilled or removed first, so that the layout step after it works with
    // the bar the window now has.
    AfxAttachMenuBar(*rec);
    AfxLayoutFrameParts(*rec);
    return TRUE;
}

// Editing a menu changes only its record, so a caller that alters top-level items calls this to
// rebuild the visible bar. Submenus do not need it, since they are refilled when they open.
BOOL DrawMenuBar(HWND hWnd)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr)
        return FALSE;
    AfxAttachMenuBar(*rec);
    return TRUE;
}

BOOL GetMenuItemInfo(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFO lpmii)
{
    MenuItemRec* it = FindItem(hmenu, item, fByPosition != 0);
    if (it == nullptr || lpmii == nullptr)
        return FALSE;
    // The radio mark is reported as a type bit and the default mark as a state bit; both are kept
    // apart from flags and merged in here.
    if (lpmii->fMask & (MIIM_TYPE | MIIM_FTYPE))
        lpmii->fType = (it->flags & (MF_SEPARATOR | MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK | MF_BITMAP)) |
                       (it->radio ? MFT_RADIOCHECK : 0);
    if (lpmii->fMask & MIIM_STATE)
        lpmii->fState =
            (it->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE)) | (it->isDefault ? MFS_DEFAULT : 0);
    if (lpmii->fMask & MIIM_ID)
        lpmii->wID = it->id;
    if (lpmii->fMask & MIIM_SUBMENU)
        lpmii->hSubMenu = it->sub;
    if (lpmii->fMask & MIIM_DATA)
        lpmii->dwItemData = it->data;
    if (lpmii->fMask & (MIIM_STRING | MIIM_TYPE)) {
        if (lpmii->dwTypeData != nullptr && lpmii->cch > 0) {
            int n = std::min<int>(it->text.GetLength(), static_cast<int>(lpmii->cch) - 1);
            std::memcpy(lpmii->dwTypeData, static_cast<LPCTSTR>(it->text), static_cast<size_t>(n));
            lpmii->dwTypeData[n] = '\0';
        }
        // cch is set to the full length even if the copy was cut: a cch of 5 with "Options" copies
        // "Opti" and returns 7.
        lpmii->cch = static_cast<UINT>(it->text.GetLength());
    }
    return TRUE;
}

// Changes just the parts named in fMask and leaves the rest of the item as it was.
BOOL SetMenuItemInfo(HMENU hmenu, UINT item, BOOL fByPositon, LPCMENUITEMINFO lpmii)
{
    MenuItemRec* it = FindItem(hmenu, item, fByPositon != 0);
    if (it == nullptr || lpmii == nullptr)
        return FALSE;
    if (lpmii->fMask & (MIIM_TYPE | MIIM_FTYPE)) {
        // Old type bits are cleared before the new ones are added, so a former separator can
        // become a text item while its state bits survive.
        it->flags = (it->flags & ~(MF_SEPARATOR | MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK | MF_BITMAP)) |
                    (lpmii->fType & (MF_SEPARATOR | MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK | MF_BITMAP));
        it->radio = (lpmii->fType & MFT_RADIOCHECK) != 0;
    }
    if (lpmii->fMask & MIIM_STATE) {
        it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE)) |
                    (lpmii->fState & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE));
        it->isDefault = (lpmii->fState & MFS_DEFAULT) != 0;
    }
    if (lpmii->fMask & MIIM_ID)
        it->id = lpmii->wID;
    if (lpmii->fMask & MIIM_SUBMENU)
        it->sub = lpmii->hSubMenu;
    if (lpmii->fMask & MIIM_DATA)
        it->data = lpmii->dwItemData;
    // MIIM_STRING sets the text outright. The older MIIM_TYPE does so only for text items, since
    // for the other types dwTypeData does not hold a string.
    if ((lpmii->fMask & MIIM_STRING) ||
        ((lpmii->fMask & MIIM_TYPE) && !(lpmii->fType & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP))))
        it->text = lpmii->dwTypeData != nullptr ? CString(lpmii->dwTypeData) : CString();
    return TRUE;
}

BOOL InsertMenuItem(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFO lpmi)
{
    if (lpmi == nullptr)
        return FALSE;
    UINT flags = fByPosition ? MF_BYPOSITION : MF_BYCOMMAND;
    // A blank item is inserted first and then filled through SetMenuItemInfo, which keeps the
    // handling of fMask in one place.
    if (!::InsertMenu(hmenu, item, flags | MF_STRING, 0, ""))
        return FALSE;
    UINT pos = item;
    if (!fByPosition) {
        HMENU owner = nullptr;
        int index = -1;
        FindItem(hmenu, 0, false, &owner, &index);
    }
    MENUITEMINFO mi = *lpmi;
    if (!(mi.fMask & MIIM_ID)) {
        mi.fMask |= MIIM_ID;
        mi.wID = 0;
    }
    MenuRec* rec = Find(hmenu);
    if (fByPosition) {
        // InsertMenu appends when the position is past the end, so the new item must be looked for
        // there: inserting at 9 into three items puts it at 3, and min(9, 4 - 1) finds it.
        pos = std::min<UINT>(item, static_cast<UINT>(rec->items.size() - 1));
        return ::SetMenuItemInfo(hmenu, pos, TRUE, &mi);
    }
    return ::SetMenuItemInfo(hmenu, 0, FALSE, &mi);
}

BOOL SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos)
{
    MenuRec* rec = Find(hMenu);
    if (rec == nullptr)
        return FALSE;
    // The old default goes before the lookup, so a failed lookup leaves this menu with no default
    // item. Only the menu's own items are cleared, not those of its submenus.
    for (auto& it : rec->items)
        it.isDefault = false;
    // -1 is the request to have no default item, and the loop above has already done it.
    if (uItem == static_cast<UINT>(-1))
        return TRUE;
    MenuItemRec* it = FindItem(hMenu, uItem, fByPos != 0);
    if (it == nullptr)
        return FALSE;
    it->isDefault = true;
    return TRUE;
}

UINT GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT)
{
    MenuRec* rec = Find(hMenu);
    if (rec == nullptr)
        return static_cast<UINT>(-1);
    for (size_t i = 0; i < rec->items.size(); ++i)
        if (rec->items[i].isDefault)
            return fByPos ? static_cast<UINT>(i) : rec->items[i].id;
    return static_cast<UINT>(-1);
}

ULONG_PTR AfxGetMenuItemData(HMENU hMenu, UINT uItem, BOOL fByPos)
{
    MenuItemRec* it = FindItem(hMenu, uItem, fByPos != 0);
    // 0 stands both for a missing item and for an item without data.
    return it != nullptr ? it->data : 0;
}

// ---------------------------------------------------------------- Qt menus
namespace {

QString MenuText(const CString& text)
{
    // "\t" separates the shortcut text; Qt shows it after a tab as well.
    return AfxToQString(text);
}

// An owner-drawn item: measured and painted by the owner window. It is drawn selected
// while it is its menu's current item, whether the mouse or the keyboard made it so.
class OwnerDrawItemWidget : public QWidget {
public:
    // Keeps the menu handle and position instead of a pointer to the item, because the owner may
    // change or destroy the menu while the widget exists; sizeHint and paintEvent look the item up
    // afresh and give up if it is gone.
    OwnerDrawItemWidget(HWND owner, HMENU menu, int index, QWidget* parent)
        : QWidget(parent), m_owner(owner), m_menu(menu), m_index(index)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
    }
    // Needed for the highlight: paintEvent compares this action with the menu's active one and
    // draws the item unselected while none is set.
    void SetAction(QAction* action) { m_action = action; }
    QSize sizeHint() const override
    {
        MenuRec* rec = Find(m_menu);
        if (rec == nullptr || m_index >= static_cast<int>(rec->items.size()))
            return QSize(0, 0);
        const MenuItemRec& it = rec->items[static_cast<size_t>(m_index)];
        // A submenu's item is named by its submenu's handle, as in its drawing.
        const UINT itemId = it.sub != nullptr ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(it.sub)) : it.id;
        // Width and height start at 0, so if the owner does not fill them in, the row has no
        // height.
        MEASUREITEMSTRUCT mis{ODT_MENU, 0, itemId, 0, 0, it.data};
        ::SendMessage(m_owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
        // Windows adds room for the check mark to the width the owner asks for, and
        // for the arrow of a submenu.
        int width = static_cast<int>(mis.itemWidth) + ::GetSystemMetrics(SM_CXMENUCHECK) - 1;
        // If the owner asks for 100 and the check mark metric is 15, the item is 100 + 15 - 1 =
        // 114 wide, or 130 with the arrow's 16.
        if (it.sub != nullptr)
            width += kSubmenuArrowRoom;
        return QSize(width, static_cast<int>(mis.itemHeight));
    }

protected:
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    void paintEvent(QPaintEvent*) override
    {
        MenuRec* rec = Find(m_menu);
        if (rec == nullptr || m_index >= static_cast<int>(rec->items.size()))
            return;
        const MenuItemRec& it = rec->items[static_cast<size_t>(m_index)];
        auto* menu = qobject_cast<QMenu*>(parentWidget());
        // The menu's active action is asked rather than the mouse position, so that keyboard
        // selection shows as well.
        const bool selected = menu != nullptr && m_action != nullptr && menu->activeAction() == m_action;
        QPainter painter(this);
        // The menu font is the interface font, as in dialogs.
        HDC hdc = QtCreateHdcForPainter(&painter, this);
        ::SelectObject(hdc, ::GetStockObject(DEFAULT_GUI_FONT));
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_MENU;
        dis.itemID = it.sub != nullptr ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(it.sub)) : it.id;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (selected ? ODS_SELECTED : 0) | ((it.flags & MF_GRAYED) ? (ODS_GRAYED | ODS_DISABLED) : 0) |
                        ((it.flags & MF_CHECKED) ? ODS_CHECKED : 0);
        // For menu items Windows passes the menu handle in hwndItem, and owners expect to find it
        // there.
        dis.hwndItem = reinterpret_cast<HWND>(m_menu);
        dis.hDC = hdc;
        dis.rcItem = RECT{0, 0, width(), height()};
        dis.itemData = it.data;
        ::SendMessage(m_owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
        // The device context is released before the arrow is drawn with the same painter, so the
        // arrow lands on top of what the owner drew.
        QtReleaseHdc(hdc);
        if (it.sub != nullptr)
            DrawSubmenuArrow(painter, selected, (it.flags & (MF_GRAYED | MF_DISABLED)) != 0);
    }

private:
    // As Windows does after the owner has drawn a submenu's item: the arrow at its right.
    void DrawSubmenuArrow(QPainter& painter, bool selected, bool grayed)
    {
        const int half = 4;
        // The arrow sits in the strip that sizeHint added: in an item 130 wide and 20 high its tip
        // is at (122, 10) and its base runs from (118, 6) to (118, 14).
        const int right = width() - kSubmenuArrowRoom / 2;
        const int middle = height() / 2;
        const QPoint points[3] = {QPoint(right - half, middle - half), QPoint(right, middle),
                                  QPoint(right - half, middle + half)};
        const int colour = grayed ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AfxSysQColor(colour));
        painter.drawPolygon(points, 3);
    }

    static constexpr int kSubmenuArrowRoom = 16;
    HWND m_owner;
    HMENU m_menu;
    int m_index;
    // Guarded, because the action can be deleted before this widget; it then reads as null.
    QPointer<QAction> m_action;
};

// A popup menu of the platform: a letter typed in it chooses the item it marks; the
// items the owner draws are asked of the owner (WM_MENUCHAR), as Windows asks.
class QtPopupMenu : public QMenu {
public:
    QtPopupMenu(HMENU hMenu, HWND hOwner, QWidget* parent) : QMenu(parent), m_menu(hMenu), m_owner(hOwner)
    {
        // Room for the frame every menu has on Windows, drawn around the items.
        setContentsMargins(1, 1, 1, 1);
        // Moving the current item repaints the items the owner draws.
        QObject::connect(this, &QMenu::hovered, this, [this]() {
            // The item that loses the highlight must be redrawn along with the one that gains it,
            // and keyboard moves bring neither an enter nor a leave event.
            for (QWidget* item : findChildren<QWidget*>())
                item->update();
        });
    }
    HMENU Handle() const { return m_menu; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The owner is asked first; keys it does not settle go on to Qt's own handling of letters,
        // arrows and Enter.
        if (AskOwnerForLetter(event))
            return;
        QMenu::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent* event) override
    {
        // The base class paints first, so the frame is not covered by the menu's background.
        QMenu::paintEvent(event);
        QPainter painter(this);
        painter.setPen(AfxSysQColor(COLOR_BTNSHADOW));
        painter.setBrush(Qt::NoBrush);
        // drawRect with a one-pixel pen covers one pixel more than the given size, so the
        // rectangle is shrunk by one to keep the right and bottom edges visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    // Returns true when the key has been dealt with and false to let Qt handle it. Only a single
    // printable character without Ctrl or Meta qualifies.
    bool AskOwnerForLetter(QKeyEvent* event)
    {
        const QString text = event->text();
        if (text.size() != 1 || !text[0].isPrint() || text[0].isSpace() ||
            (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        MenuRec* rec = Find(m_menu);
        // A menu without owner-drawn items has its texts known to Qt, which can match the letters
        // itself, so the owner is not bothered.
        if (rec == nullptr || std::none_of(rec->items.begin(), rec->items.end(),
                                           [](const MenuItemRec& it) { return (it.flags & MF_OWNERDRAW) != 0; }))
            return false;
        const CString letter = AfxFromQString(text);
        // The character travels in the low word and the menu type in the high word; the answer
        // likewise holds an item position in its low word and an action code in its high word.
        const WPARAM wParam = MAKEWPARAM(static_cast<unsigned char>(letter[0]), MF_POPUP);
        const LRESULT answer = ::SendMessage(m_owner, WM_MENUCHAR, wParam, reinterpret_cast<LPARAM>(m_menu));
        const int index = LOWORD(answer);
        // The owner's position can index this list directly because FillQMenu adds exactly one
        // action per menu item, separators included. Keep that one-to-one order when changing
        // FillQMenu.
        const QList<QAction*> items = actions();
        switch (HIWORD(answer)) {
            case kMenuCharClose: close(); return true;
            case kMenuCharExecute:
            case kMenuCharSelect: {
                if (index < 0 || index >= items.size() || items[index]->isSeparator())
                    return false;
                setActiveAction(items[index]);
                if (HIWORD(answer) == kMenuCharExecute) {
                    // Chosen as Enter chooses it: a command ends the menu, a submenu opens.
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    // Calls the base class directly, so the made-up key press does not pass
                    // through the owner query again.
                    QMenu::keyPressEvent(&enter);
                }
                return true;
            }
            default: return false;
        }
    }

    // The answers of WM_MENUCHAR.
    static constexpr int kMenuCharClose = 1;
    static constexpr int kMenuCharExecute = 2;
    static constexpr int kMenuCharSelect = 3;
    HMENU m_menu;
    HWND m_owner;
};

// Declared ahead because MakeSubMenu and FillQMenu refer to each other.
void FillQMenu(QMenu* qm, HMENU hMenu, HWND hOwner, bool sendInit, UINT* pChosen);

// The widget learns its action before the action joins the menu, so its first paint can already
// tell whether it is selected. The widget action takes ownership of the widget.
QAction* AddOwnerDrawnAction(QMenu* qm, HMENU hMenu, HWND hOwner, int index)
{
    auto* action = new QWidgetAction(qm);
    auto* item = new OwnerDrawItemWidget(hOwner, hMenu, index, qm);
    item->SetAction(action);
    action->setDefaultWidget(item);
    qm->addAction(action);
    return action;
}

// Returns an empty menu that is filled when it is about to show, and again at later openings.
// pChosen is kept by the handlers as a raw pointer, so it must outlive the menu; null means that
// choices are posted to the owner.
QMenu* MakeSubMenu(QWidget* parent, HMENU hSub, HWND hOwner, int index, UINT* pChosen)
{
    auto* qm = new QtPopupMenu(hSub, hOwner, parent);
    // The owner gets WM_INITMENUPOPUP before the items are read, so changes it makes in reply,
    // such as graying or checking, appear in this very opening.
    QObject::connect(qm, &QMenu::aboutToShow, qm, [qm, hSub, hOwner, index, pChosen]() {
        ::SendMessage(hOwner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hSub), MAKELPARAM(index, 0));
        // sendInit is false because the message has just been sent, with the submenu's position
        // that FillQMenu does not know.
        FillQMenu(qm, hSub, hOwner, false, pChosen);
    });
    return qm;
}

void FillQMenu(QMenu* qm, HMENU hMenu, HWND hOwner, bool sendInit, UINT* pChosen)
{
    if (sendInit)
        ::SendMessage(hOwner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), 0);
    // Drops the actions of an earlier opening; without this the items would pile up at each
    // refill.
    qm->clear();
    // Looked up only after the message above, since the owner may have rebuilt or destroyed the
    // menu while handling it.
    MenuRec* rec = Find(hMenu);
    if (rec == nullptr)
        return;
    for (size_t i = 0; i < rec->items.size(); ++i) {
        const MenuItemRec& it = rec->items[i];
        if (it.flags & MF_SEPARATOR) {
            qm->addSeparator();
            continue;
        }
        if (it.sub != nullptr) {
            QMenu* sub = MakeSubMenu(qm, it.sub, hOwner, static_cast<int>(i), pChosen);
            // The title is set here and not on first showing, because the parent menu displays it
            // before the submenu has opened.
            sub->setTitle(MenuText(it.text));
            QAction* a = nullptr;
            if (it.flags & MF_OWNERDRAW) {
                // The owner draws the submenu's item too; the arrow is the menu's.
                a = AddOwnerDrawnAction(qm, hMenu, hOwner, static_cast<int>(i));
                a->setMenu(sub);
            } else {
                a = qm->addMenu(sub);
            }
            a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
            continue;
        }
        QAction* a = nullptr;
        if (it.flags & MF_OWNERDRAW) {
            a = AddOwnerDrawnAction(qm, hMenu, hOwner, static_cast<int>(i));
        } else {
            a = qm->addAction(MenuText(it.text));
        }
        a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
        if (it.flags & MF_CHECKED) {
            // Qt may toggle this check when the item is chosen, but the record does not change;
            // the owner's own CheckMenuItem call decides what the next opening shows.
            a->setCheckable(true);
            a->setChecked(true);
        }
        QFont f = a->font();
        f.setBold(it.isDefault);
        a->setFont(f);
        // Copied for the handler, because the reference into the vector may no longer be valid
        // when the item is chosen.
        UINT id = it.id;
        QObject::connect(a, &QAction::triggered, qm, [id, hOwner, pChosen]() {
            // In a tracked popup the id is handed back to TrackPopupMenu, which decides whether to
            // return or post it; under a menu bar the command is posted straight away.
            if (pChosen != nullptr)
                *pChosen = id;
            else
                ::PostMessage(hOwner, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        });
    }
}

// The menu the keyboard is on after Alt or F10, or the mouse over, is drawn lit as on
// Windows, though none is open: some styles light a menu bar's entry only while its menu is
// open, which leaves the user not knowing where the keys are.
class LitMenuBarStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        // Selected and enabled but not sunken means highlighted while closed; an entry whose menu
        // is open is already sunken and takes the normal path.
        if (element == CE_MenuBarItem && item != nullptr && (item->state & State_Selected) &&
            (item->state & State_Enabled) && !(item->state & State_Sunken)) {
            // The option is const and belongs to the caller, so the extra state goes into a copy.
            QStyleOptionMenuItem lit(*item);
            lit.state |= State_Sunken;
            QProxyStyle::drawControl(element, &lit, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// One for every menu bar, kept for the program's life, as a window's style must outlive it.
QStyle* LitMenuBar()
{
    static QStyle* const style = new LitMenuBarStyle;
    return style;
}

} // namespace

// Brings the window's Qt menu bar in line with its menu and may be called repeatedly. A record
// that has a control, or has no outer widget, is left alone.
void AfxAttachMenuBar(WindowRecord& rec)
{
    if (rec.control != nullptr || rec.outer == nullptr)
        return;
    // Without a menu the bar itself is deleted, not merely emptied.
    if (rec.menu == nullptr) {
        if (rec.menuBar != nullptr) {
            delete rec.menuBar.data();
            rec.menuBar = nullptr;
        }
        return;
    }
    if (rec.menuBar == nullptr) {
        rec.menuBar = new QMenuBar(rec.outer);
        // Keeps the bar inside the window on platforms where Qt would otherwise move it to a
        // system-wide menu bar.
        rec.menuBar->setNativeMenuBar(false);
        rec.menuBar->setStyle(LitMenuBar());
        rec.menuBar->show();
    }
    // An existing bar is reused and rebuilt from the records, so calling this again after an edit
    // does not duplicate entries.
    rec.menuBar->clear();
    MenuRec* m = Find(rec.menu);
    if (m == nullptr)
        return;
    HWND h = rec.hwnd;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItemRec& it = m->items[i];
        if (it.flags & MF_SEPARATOR)
            continue;
        QAction* a = nullptr;
        if (it.sub != nullptr) {
            // i is the position in the menu, which can differ from the position in the bar because
            // separators are left out; the owner is told the menu position.
            QMenu* sub = MakeSubMenu(rec.menuBar, it.sub, h, static_cast<int>(i), nullptr);
            sub->setTitle(MenuText(it.text));
            a = rec.menuBar->addMenu(sub);
        } else {
            a = rec.menuBar->addAction(MenuText(it.text));
            UINT id = it.id;
            QObject::connect(a, &QAction::triggered, rec.menuBar,
                             [id, h]() { ::PostMessage(h, WM_COMMAND, MAKEWPARAM(id, 0), 0); });
        }
        a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
    }
}

// Popups of other kinds do not count, as the cast to QMenu then gives null.
bool AfxIsMenuOpen() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }

// Puts the keyboard on the first usable entry without opening it; LitMenuBarStyle is what makes
// that visible. Does nothing if the bar is missing or hidden, or the window is disabled.
void AfxEnterMenuBar(WindowRecord& rec)
{
    if (rec.menuBar == nullptr || !rec.menuBar->isVisible() || (rec.style & WS_DISABLED))
        return;
    for (QAction* action : rec.menuBar->actions()) {
        if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
            rec.menuBar->setActiveAction(action);
            return;
        }
    }
}

// Runs the popup to its end before returning. The owner sees WM_ENTERMENULOOP, WM_INITMENUPOPUP
// and WM_EXITMENULOOP in that order, and a chosen command is posted only after them.
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT*)
{
    if (Find(hMenu) == nullptr || !::IsWindow(hWnd))
        return FALSE;
    ::SendMessage(hWnd, WM_ENTERMENULOOP, TRUE, 0);
    ::SendMessage(hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), 0);
    UINT chosen = 0;
    int scripted = 0;
    // A scripted answer stands in for showing the menu; it still goes through the messages around
    // it and the check for disabled items below.
    if (AfxTakeScriptedMenuChoice(hMenu, POINT{x, y}, &scripted)) {
        chosen = static_cast<UINT>(scripted);
    } else {
        QtPopupMenu qm(hMenu, hWnd, nullptr);
        // The address of a local is passed on, which holds because exec blocks and the menu is
        // gone before chosen is. It stays 0 if the user dismisses the menu.
        FillQMenu(&qm, hMenu, hWnd, false, &chosen);
        qm.exec(QPoint(x, y));
    }
    ::SendMessage(hWnd, WM_EXITMENULOOP, TRUE, 0);
    if (chosen != 0) {
        // A disabled item cannot be chosen.
        UINT state = ::GetMenuState(hMenu, chosen, MF_BYCOMMAND);
        if (state == static_cast<UINT>(-1) || (state & (MF_GRAYED | MF_DISABLED)))
            chosen = 0;
    }
    // With TPM_RETURNCMD the result is the command id, 0 for no choice, and nothing is posted.
    if (uFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    // Posted rather than sent, so the command runs from the message loop after this call has
    // returned. TRUE is returned even if nothing was chosen.
    if (chosen != 0 && !(uFlags & TPM_NONOTIFY))
        ::PostMessage(hWnd, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return TRUE;
}

// Looks in the window's own menu first, submenus included, and returns the attached CMenu of the
// menu holding the item, which is null if none is attached. Otherwise it tries the popups that
// have an attached CMenu.
CMenu* AfxFindPopupMenuOfItem(HWND hWnd, UINT nItemID)
{
    HMENU h = ::GetMenu(hWnd);
    HMENU owner = nullptr;
    if (h != nullptr && FindItem(h, nItemID, false, &owner) != nullptr)
        return CMenu::FromHandlePermanent(owner);
    // This pass looks at each popup's own items only. The table has no defined order, so if two
    // popups share an id, either may be returned.
    for (auto& [key, rec] : Menus()) {
        if (rec->perm == nullptr || !rec->popup)
            continue;
        // a submenu's item is named by its submenu's handle
        for (auto& it : rec->items)
            if (it.sub == nullptr ? it.id == nItemID : static_cast<UINT>(reinterpret_cast<UINT_PTR>(it.sub)) == nItemID)
                return rec->perm;
    }
    return nullptr;
}

// ---------------------------------------------------------------- CMenu
CMenu::CMenu() : m_hMenu(nullptr), m_bTemporary(FALSE) {}

CMenu::~CMenu()
{
    // A temporary wrapper does not own its menu and must leave it alone; a permanent one takes the
    // menu with it unless Detach was called.
    if (!m_bTemporary && m_hMenu != nullptr)
        DestroyMenu();
}

HMENU CMenu::GetSafeHmenu() const { return AfxIsNullObject(this) ? nullptr : m_hMenu; }

// Prefers the attached wrapper; otherwise makes one temporary wrapper and hands out the same one
// until the menu is destroyed. Callers must not delete it or keep it longer than the menu.
CMenu* CMenu::FromHandle(HMENU hMenu)
{
    MenuRec* rec = Find(hMenu);
    if (rec == nullptr)
        return nullptr;
    if (rec->perm != nullptr)
        return rec->perm;
    if (rec->temp == nullptr) {
        rec->temp = new CMenu;
        rec->temp->m_bTemporary = TRUE;
        rec->temp->m_hMenu = hMenu;
    }
    return rec->temp;
}

CMenu* CMenu::FromHandlePermanent(HMENU hMenu)
{
    MenuRec* rec = Find(hMenu);
    return rec != nullptr ? rec->perm : nullptr;
}

// Fails on a null or unknown handle and then leaves m_hMenu unchanged; thanks to that, the Create
// and Load methods can pass their result straight in and return FALSE if loading failed.
BOOL CMenu::Attach(HMENU hMenu)
{
    MenuRec* rec = Find(hMenu);
    if (rec == nullptr)
        return FALSE;
    m_hMenu = hMenu;
    rec->perm = this;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    if (MenuRec* rec = Find(h))
        if (rec->perm == this)
            rec->perm = nullptr;
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName) { return Attach(::LoadMenu(nullptr, lpszResourceName)); }
BOOL CMenu::LoadMenu(UINT nIDResource) { return Attach(::LoadMenu(nullptr, MAKEINTRESOURCE(nIDResource))); }
BOOL CMenu::LoadMenuIndirect(const void* lpMenuTemplate) { return Attach(::LoadMenuIndirect(lpMenuTemplate)); }

BOOL CMenu::DestroyMenu()
{
    if (m_hMenu == nullptr)
        return FALSE;
    // Detaching first empties m_hMenu, so a second call, or the destructor later, finds nothing
    // left to destroy.
    HMENU h = Detach();
    return ::DestroyMenu(h);
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable);
}
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }
BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
{
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}
BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos) { return ::SetMenuDefaultItem(m_hMenu, uItem, fByPos); }
// The last two arguments trade places compared with the global function; its flags argument has no
// effect on the search.
UINT CMenu::GetDefaultItem(UINT gmdiFlags, BOOL fByPos) { return ::GetMenuDefaultItem(m_hMenu, fByPos, gmdiFlags); }
int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const
{
    return ::GetMenuString(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}
// Reads the item directly, so the text is not limited by a buffer size; a missing item gives an
// empty string and length 0.
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    MenuItemRec* it = FindItem(m_hMenu, nIDItem, (nFlags & MF_BYPOSITION) != 0);
    rString = it != nullptr ? it->text : CString();
    return rString.GetLength();
}
// An item without a submenu gives a null handle, which FromHandle turns into a null pointer. The
// result may be a temporary wrapper that lasts no longer than the submenu.
CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }
BOOL CMenu::GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos)
{
    return ::GetMenuItemInfo(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}
BOOL CMenu::SetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos)
{
    return ::SetMenuItemInfo(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    // Without a window the handle is null, the window check fails and the call returns FALSE
    // without showing anything.
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr, lpRect);
}
void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}
