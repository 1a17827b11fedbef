/*
 * Builds, measures and draws owner-drawn menus whose entries can show toolbar images. A CMyMenu
 * keeps its own item objects beside the entries of its Windows menu handle and hands Windows the
 * address of each item as item data; measuring, drawing and keyboard lookup turn that address back
 * into an item through a table of live items. Further program-wide tables lead from handles to
 * menus and from commands to texts and images. Texts are fixed when an item is inserted or
 * modified, while its image is looked up at the first drawing. Popup menus add an owner window and
 * a position, and can have their texts and enabled states refreshed from a command target.
 */
#include "ui/my_menu.h"

#include "foundation/term_expansion.h"
#include "foundation/window_utils.h"
#include "foundation/windows_version.h"
#include "platform/core/byte_order.h"
#include "platform/core/win_resource.h"
#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "ui/image_strip.h"
#include "ui/recently_used_items.h"
#include "ui/system_colours.h"
#include "ui/ui_globals.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <map>
#include <set>

IMPLEMENT_DYNAMIC(CMyMenu, CMenu)
IMPLEMENT_DYNAMIC(CMyPopupMenu, CMyMenu)

// ------------------------------------------------------------------ program-wide tables

namespace {

// Holds the address of each item from its insertion until just before its deletion. Item data can
// then be checked by value, without reading the memory it points to.
std::set<const CMyMenuItem*>& LiveItems()
{
    static std::set<const CMyMenuItem*> items;
    return items;
}

// A popup entry stores its submenu only as a handle, in m_nID, and this table leads back to the
// object. DestroyItems removes the entry before the handle dies, because Windows may give the same
// handle value to a later menu.
std::map<HMENU, CMyMenu*>& MenusByHandle()
{
    static std::map<HMENU, CMyMenu*> menus;
    return menus;
}

// Filled by RegisterMenuCommandTexts and read when a command is added without a text of its own,
// so the menu resources have to be registered before such commands are added.
CMap<UINT, UINT, CString, LPCTSTR>& CommandTexts()
{
    static CMap<UINT, UINT, CString, LPCTSTR> texts;
    return texts;
}

// The order counts: ResolveItemImage takes the first toolbar in this list that has a button for
// the command.
CUIntArray& ImageToolbars()
{
    static CUIntArray toolbars;
    return toolbars;
}

CMap<UINT, UINT, UINT, UINT>& ImageSubstitutes()
{
    static CMap<UINT, UINT, UINT, UINT> map;
    return map;
}

// Keyed by a command inside a submenu, not by the submenu, which has no command id of its own in
// the resource. LoadWithImages gives the image to the entry that opens the submenu.
CMap<UINT, UINT, UINT, UINT>& SubmenuImageCommands()
{
    static CMap<UINT, UINT, UINT, UINT> map;
    return map;
}

// Toolbar images loaded once for the whole program.
struct ToolbarImageCache {
    // The three containers run in parallel: index j gives a toolbar, its button ids and its
    // images. Items remember j in the form ~j, so entries must not be removed or reordered while
    // items exist.
    CUIntArray toolbarIds;
    std::vector<CUIntArray*> buttonIdLists;
    std::vector<CImageStrip*> imageLists;
    ~ToolbarImageCache()
    {
        for (CUIntArray* list : buttonIdLists)
            delete list;
        for (CImageStrip* list : imageLists)
            delete list;
    }
};

ToolbarImageCache& ImageCache()
{
    // Lives until the program ends and is never destroyed: at exit its image lists could
    // outlive the table of image lists they belong to.
    static ToolbarImageCache* cache = new ToolbarImageCache;
    return *cache;
}

// Does nothing for a menu without a handle. Repeating it for the same menu only writes the same
// entry again, so the insert paths can call it each time.
void TrackHandle(CMyMenu* menu)
{
    if (menu->m_hMenu != nullptr)
        MenusByHandle()[menu->m_hMenu] = menu;
}

// Used for measuring: DrawText shows a single "&" as an underline, whereas GetTextExtent would
// count it as a character and make the entry too wide.
CString StripAmpersands(const CString& text)
{
    CString result = text;
    result.Remove('&');
    return result;
}

// The system's flat-menu setting: menus here are always drawn flat.
BOOL IsFlatMenus() { return TRUE; }

} // namespace

void AddMenuImageToolbar(int toolbarId)
{
    CUIntArray& toolbars = ImageToolbars();
    // A toolbar that is added again keeps its first place, so its rank in the image search does
    // not change.
    for (INT_PTR i = 0; i < toolbars.GetSize(); ++i) {
        if (toolbars[i] == static_cast<UINT>(toolbarId))
            return;
    }
    toolbars.Add(static_cast<UINT>(toolbarId));
}

const CUIntArray& GetMenuImageToolbars() { return ImageToolbars(); }

// When the command is unknown the result is FALSE and text stays as it was; the callers here pass
// an empty label and so keep an empty one.
BOOL GetCommandText(UINT id, CString& text) { return CommandTexts().Lookup(id, text); }

void SetMenuImageSubstitute(UINT commandId, UINT imageCommandId)
{
    ImageSubstitutes().SetAt(commandId, imageCommandId);
}

void SetSubmenuImageCommand(UINT firstCommandId, UINT imageCommandId)
{
    SubmenuImageCommands().SetAt(firstCommandId, imageCommandId);
}

// Answers 0 for an index without a command. The mapping cannot be reversed, since two indexes may
// share a command: 8 and 46 both give 33135.
UINT CommandIdForImageIndex(int imageIndex)
{
    switch (imageIndex) {
        case 8:
        case 46: return 33135;
        case 9: return 33180;
        case 17: return 33182;
        case 25:
        case 49: return 33186;
        case 34: return 35333;
        case 41: return 35278;
        case 42: return 35269;
        case 43: return 33265;
        case 51: return 33277;
        case 52: return 33125;
        case 53: return 33163;
        case 54: return 33248;
        case 55: return 35336;
        case 88: return 33224;
        case 98: return 33258;
        default: return 0;
    }
}

// Reads the toolbar resource as 16-bit words: a version that must be 1 at byte 0, the number of
// entries at byte 6 and the ids from byte 8 on. The list is emptied first, so it is empty after a
// failure too.
BOOL LoadToolbarCommandIds(CUIntArray& list, UINT toolbarResourceId, BOOL skipSeparators)
{
    list.RemoveAll();
    HRSRC resource = ::FindResource(AfxGetResourceHandle(), MAKEINTRESOURCE(toolbarResourceId), RT_TOOLBAR);
    if (resource == nullptr)
        return FALSE;
    DWORD size = ::SizeofResource(AfxGetResourceHandle(), resource);
    const BYTE* bytes = static_cast<const BYTE*>(::LockResource(::LoadResource(AfxGetResourceHandle(), resource)));
    if (bytes == nullptr || size < 8)
        return FALSE;
    auto word = [bytes](DWORD offset) { return ReadLE16(bytes + offset); };
    if (word(0) != 1)
        return FALSE;
    WORD count = word(6);
    // The second test keeps both bytes of an id inside the resource, so a count that is too large
    // just ends the loop early. With a size of 12, i = 1 reads bytes 10 and 11, while i = 2 would
    // need byte 13 and stops.
    for (DWORD i = 0; i < count && 8 + 2 * i + 1 < size; ++i) {
        WORD id = word(8 + 2 * i);
        // A separator has the id 0 and no picture in the bitmap. Without the separators, the
        // position of an id in the list is also the index of its picture, which ResolveItemImage
        // relies on.
        if (id != 0 || !skipSeparators)
            list.Add(id);
    }
    return TRUE;
}

// Loads the menu into a local object only to walk its items; the object frees the whole tree on
// return. Where a command occurs more than once, the last text read replaces the earlier ones.
void RegisterMenuCommandTexts(UINT menuResourceId)
{
    CMyMenu menu;
    if (!menu.LoadWithImages(menuResourceId))
        return;
    struct Walker {
        static void Walk(CMyMenu* m)
        {
            for (int i = 0; i < m->GetItemCount(); ++i) {
                CMyMenuItem* item = m->GetItem(i);
                if (item->m_nFlags & MF_POPUP) {
                    if (CMyMenu* sub = m->GetSubMenu(i))
                        Walk(sub);
                    continue;
                }
                // Separators carry the id 0 and must not enter the table.
                if (item->m_nID == 0)
                    continue;
                CString text = item->m_strText.Left(1024);
                text = ExpandTermsText(text);
                if (!text.IsEmpty())
                    CommandTexts().SetAt(static_cast<UINT>(item->m_nID), text);
            }
        }
    };
    Walker::Walk(&menu);
}

BOOL IsMyMenu(const CMenu* menu) { return menu != nullptr && menu->IsKindOf(RUNTIME_CLASS(CMyMenu)); }

// ------------------------------------------------------------------ CMyMenu

namespace {

// The menu finders of the window utilities read our items' texts here.
BOOL ReadOwnerDrawnText(ULONG_PTR data, CString* text)
{
    CMyMenuItem* item = CMyMenu::ItemFromData(data);
    if (item == nullptr)
        return FALSE;
    *text = item->m_strText;
    return TRUE;
}

} // namespace

// Our items keep their texts in their item data: from the first menu of ours on, the
// menu finders read them there.
CMyMenu::CMyMenu() : m_pParent(nullptr), m_bMenuBar(FALSE) { g_pfnOwnerDrawnMenuText = &ReadOwnerDrawnText; }

// A menu owns its attached submenus and deletes them here. Take a submenu out with
// RemoveItemKeepData before deleting it elsewhere, or the parent would delete it a second time.
CMyMenu::~CMyMenu() { DestroyItems(); }

CMyMenu* CMyMenu::FromSubmenuHandle(HMENU hMenu)
{
    auto found = MenusByHandle().find(hMenu);
    if (found != MenusByHandle().end())
        return found->second;
    // FromHandlePermanent, unlike FromHandle, creates no temporary CMenu, so an unknown handle
    // ends in null. This step finds menus of ours that were given a handle without being put in
    // the table.
    CMenu* menu = CMenu::FromHandlePermanent(hMenu);
    return IsMyMenu(menu) ? static_cast<CMyMenu*>(menu) : nullptr;
}

CMyMenuItem* CMyMenu::ItemFromData(ULONG_PTR data)
{
    const CMyMenuItem* item = reinterpret_cast<const CMyMenuItem*>(data);
    // The pointer is only compared with known addresses, so item data set by other code yields
    // null instead of being read as one of our items.
    return LiveItems().count(item) ? const_cast<CMyMenuItem*>(item) : nullptr;
}

BOOL CMyMenu::MeasureOwnItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct->CtlType != ODT_MENU)
        return FALSE;
    // For an entry that opens a submenu, Windows passes the submenu's handle as itemID; for a
    // command it passes the command id, which normally matches no menu. The owner stored in the
    // item then supplies the menu. MeasureItem goes by the item data in both cases.
    CMyMenu* menu = FromSubmenuHandle(reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(lpMeasureItemStruct->itemID)));
    CMyMenuItem* item = ItemFromData(lpMeasureItemStruct->itemData);
    if (menu == nullptr && item != nullptr)
        menu = item->m_pOwner;
    if (menu == nullptr)
        return FALSE;
    menu->MeasureItem(lpMeasureItemStruct);
    return TRUE;
}

CMyMenuItem* CMyMenu::GetItem(int position) const
{
    return position >= 0 && position < static_cast<int>(m_items.size()) ? m_items[static_cast<size_t>(position)]
                                                                        : nullptr;
}

CMyMenu* CMyMenu::GetTopLevelMenu()
{
    CMyMenu* menu = this;
    while (menu->m_pParent != nullptr)
        menu = menu->m_pParent;
    return menu;
}

// Searches this level only, not the submenus, and returns the first match. The id of a popup entry
// is its submenu's handle, so this also finds the entry that opens a given submenu.
int CMyMenu::FindItemById(UINT_PTR id) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->m_nID == id)
            return static_cast<int>(i);
    }
    return -1;
}

CMyMenu* CMyMenu::GetSubMenu(int position) const
{
    CMyMenuItem* item = GetItem(position);
    if (item == nullptr || !(item->m_nFlags & MF_POPUP))
        return nullptr;
    return FromSubmenuHandle(reinterpret_cast<HMENU>(item->m_nID));
}

// Turns a position or a command id into an index, or -1. Callers use that index both in m_items
// and on the Windows handle, so the two must agree: entries put directly into the handle have to
// stand after ours.
int CMyMenu::ResolvePosition(UINT position, UINT flags) const
{
    int index = (flags & MF_BYPOSITION) ? static_cast<int>(position) : FindItemById(position);
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return -1;
    return index;
}

// Copies no items: the result is an empty menu of the same kind, with a handle of its own, and it
// belongs to the caller until it is attached to a parent.
CMyMenu* CMyMenu::Clone()
{
    CMyMenu* menu = new CMyMenu;
    menu->CreatePopupMenu();
    TrackHandle(menu);
    return menu;
}

// The calls that add commands, separators and popups all end here. Without MF_BYPOSITION, position
// is a command id of this level and the new item goes in front of it; an unknown id inserts
// nothing and returns FALSE.
BOOL CMyMenu::InsertItem(UINT position, UINT flags, UINT_PTR id, const char* text, int toolbarId, int imageCommand)
{
    if (!(flags & MF_BYPOSITION)) {
        int index = FindItemById(position);
        if (index < 0)
            return FALSE;
        return InsertItem(static_cast<UINT>(index), flags | MF_BYPOSITION, id, text, toolbarId, imageCommand);
    }
    if (m_hMenu == nullptr)
        CreatePopupMenu();
    TrackHandle(this);
    // An id of 0 makes the entry a separator whatever else was asked for; the other flags, such as
    // MF_GRAYED, are dropped.
    if (id == 0)
        flags = MF_SEPARATOR | (flags & MF_BYPOSITION);
    if (flags & MF_POPUP) {
        CMyMenu* submenu = FromSubmenuHandle(reinterpret_cast<HMENU>(id));
        if (submenu != nullptr) {
            // The submenu must be listed once at most, because DestroyItems deletes each pointer
            // in the list.
            if (std::find(m_submenus.begin(), m_submenus.end(), submenu) == m_submenus.end())
                m_submenus.push_back(submenu);
            submenu->m_pParent = this;
        }
    }
    CMyMenuItem* item = new CMyMenuItem;
    item->m_nFlags = (flags & ~static_cast<UINT>(MF_BYPOSITION)) | MF_OWNERDRAW;
    item->m_nID = id;
    item->m_strText = ExpandTermsText(text != nullptr ? text : "");
    item->m_nToolbarId = toolbarId;
    item->m_nImageCommand = imageCommand;
    item->m_pOwner = this;
    LiveItems().insert(item);
    // With three items, position 1 puts the new one at index 1, while 7 or -1 puts it at the end,
    // index 3.
    if (position == static_cast<UINT>(-1) || position >= m_items.size())
        m_items.push_back(item);
    else
        m_items.insert(m_items.begin() + position, item);
    // With MF_OWNERDRAW, Windows keeps the last argument as item data and does not read it as a
    // string. The item must therefore live as long as the entry does.
    return ::InsertMenu(m_hMenu, position, flags | MF_OWNERDRAW | MF_BYPOSITION, id, reinterpret_cast<LPCTSTR>(item));
}

BOOL CMyMenu::AppendItem(UINT flags, UINT_PTR id, const char* text, int toolbarId, int imageCommand)
{
    return InsertItem(static_cast<UINT>(-1), flags | MF_BYPOSITION, id, text, toolbarId, imageCommand);
}

BOOL CMyMenu::AppendSeparator() { return AppendItem(MF_SEPARATOR, 0, nullptr); }

BOOL CMyMenu::InsertSeparator(UINT position, UINT flags)
{
    return InsertItem(position, flags | MF_SEPARATOR, 0, nullptr);
}

BOOL CMyMenu::AppendPopup(UINT flags, CMyMenu* submenu, const char* text, int toolbarId, int imageCommand)
{
    return InsertPopup(static_cast<UINT>(-1), flags | MF_BYPOSITION, submenu, text, toolbarId, imageCommand);
}

BOOL CMyMenu::InsertPopup(UINT position, UINT flags, CMyMenu* submenu, const char* text, int toolbarId,
                          int imageCommand)
{
    if (submenu == nullptr)
        return FALSE;
    // The submenu's handle serves as the id of the entry, so it has to exist before the insertion.
    if (submenu->m_hMenu == nullptr)
        submenu->CreatePopupMenu();
    TrackHandle(submenu);
    flags |= MF_POPUP;
    // A submenu that is still empty gets a greyed entry. This is decided once, at insertion, so
    // fill the submenu before attaching it.
    if (submenu->GetItemCount() == 0)
        flags |= MF_GRAYED | MF_DISABLED;
    return InsertItem(position, flags, reinterpret_cast<UINT_PTR>(submenu->m_hMenu), text, toolbarId, imageCommand);
}

BOOL CMyMenu::AppendCommandList(UINT flags, CMyMenu* submenu, const char* text, int toolbarId, int imageCommand, ...)
{
    va_list args;
    va_start(args, imageCommand);
    // The arguments after imageCommand are command ids and must end with an int -1; nothing else
    // stops the loop. The commands go into the submenu first, so that AppendPopup does not find it
    // empty and grey it.
    for (;;) {
        int id = va_arg(args, int);
        if (id == -1)
            break;
        submenu->AddItem(flags, static_cast<UINT>(id), 0, nullptr, -1, -1);
    }
    va_end(args);
    return AppendPopup(flags, submenu, text, toolbarId, imageCommand);
}

// A nonzero alternate lends its registered text and its image, while the entry still reports id.
// With id 100 and alternate 200, the entry looks like command 200 but choosing it gives 100.
void CMyMenu::AddItem(UINT flags, UINT id, UINT alternate, const char* text, int toolbarId, int imageCommand)
{
    CString label(text != nullptr ? text : "");
    if (label.IsEmpty())
        GetCommandText(alternate != 0 ? alternate : id, label);
    if (imageCommand == -1)
        imageCommand = static_cast<int>(alternate != 0 ? alternate : id);
    AppendItem(flags, id, label, toolbarId, imageCommand);
}

BOOL CMyMenu::InsertCommandItem(UINT position, UINT flags, UINT id, UINT alternate, const char* text, int toolbarId,
                                int imageCommand)
{
    CString label(text != nullptr ? text : "");
    if (label.IsEmpty())
        GetCommandText(alternate != 0 ? alternate : id, label);
    if (imageCommand == -1)
        imageCommand = static_cast<int>(alternate != 0 ? alternate : id);
    return InsertItem(position, flags, id, label, toolbarId, imageCommand);
}

// Changes the item in place, so its address, which Windows holds as item data, stays the same. All
// values are replaced, so a caller has to pass again those it wants to keep.
BOOL CMyMenu::ModifyItem(UINT position, UINT flags, UINT_PTR id, const char* text, int toolbarId, int imageCommand)
{
    int index = ResolvePosition(position, flags);
    if (index < 0)
        return FALSE;
    flags |= MF_BYPOSITION;
    CMyMenuItem* item = m_items[static_cast<size_t>(index)];
    if (item->m_nFlags & MF_POPUP) {
        CMyMenu* old = FromSubmenuHandle(reinterpret_cast<HMENU>(item->m_nID));
        if (old != nullptr) {
            // The old submenu leaves the list before a new one joins it, so naming the same
            // submenu again leaves it listed once.
            m_submenus.erase(std::remove(m_submenus.begin(), m_submenus.end(), old), m_submenus.end());
            old->m_pParent = nullptr;
        }
    }
    if (id == 0)
        flags = MF_SEPARATOR | MF_BYPOSITION;
    if (flags & MF_POPUP) {
        CMyMenu* submenu = FromSubmenuHandle(reinterpret_cast<HMENU>(id));
        if (submenu != nullptr) {
            m_submenus.push_back(submenu);
            submenu->m_pParent = this;
        }
    }
    item->m_nFlags = (flags & ~static_cast<UINT>(MF_BYPOSITION)) | MF_OWNERDRAW;
    item->m_nID = id;
    item->m_strText = ExpandTermsText(text != nullptr ? text : "");
    item->m_nToolbarId = toolbarId;
    item->m_nImageCommand = imageCommand;
    // Text, toolbar or image command may have changed, so the next drawing must look the image up
    // again.
    item->m_bResolved = FALSE;
    return ::ModifyMenu(m_hMenu, static_cast<UINT>(index), flags | MF_OWNERDRAW, id, reinterpret_cast<LPCTSTR>(item));
}

BOOL CMyMenu::RemoveItemAt(UINT position, UINT flags, BOOL deleteSubmenu)
{
    int index = ResolvePosition(position, flags);
    if (index < 0)
        return FALSE;
    CMyMenuItem* item = m_items[static_cast<size_t>(index)];
    // The submenu is looked up before the item that holds its handle is deleted. RemoveMenu,
    // unlike DeleteMenu, takes the entry out without destroying the submenu's handle, which still
    // belongs to the submenu object.
    CMyMenu* submenu = (item->m_nFlags & MF_POPUP) ? FromSubmenuHandle(reinterpret_cast<HMENU>(item->m_nID)) : nullptr;
    ::RemoveMenu(m_hMenu, static_cast<UINT>(index), MF_BYPOSITION);
    m_items.erase(m_items.begin() + index);
    LiveItems().erase(item);
    delete item;
    if (submenu != nullptr) {
        m_submenus.erase(std::remove(m_submenus.begin(), m_submenus.end(), submenu), m_submenus.end());
        submenu->m_pParent = nullptr;
        if (deleteSubmenu)
            delete submenu;
    }
    return TRUE;
}

BOOL CMyMenu::RemoveItem(UINT position, UINT flags) { return RemoveItemAt(position, flags, TRUE); }

// What is kept is the submenu, not the item: the item is deleted here as well, and the caller
// becomes the owner of a submenu without a parent.
BOOL CMyMenu::RemoveItemKeepData(UINT position, UINT flags) { return RemoveItemAt(position, flags, FALSE); }

BOOL CMyMenu::SetItemValue(UINT position, UINT flags, int imageCommand)
{
    int index = ResolvePosition(position, flags);
    if (index < 0)
        return FALSE;
    m_items[static_cast<size_t>(index)]->m_nImageCommand = imageCommand;
    m_items[static_cast<size_t>(index)]->m_bResolved = FALSE;
    return TRUE;
}

void CMyMenu::DestroyItems()
{
    // Detach the submenus first: each owns and destroys its own handle.
    if (m_hMenu != nullptr) {
        // Runs backwards so that the positions still to be removed do not shift. Without this
        // step, DestroyMenu would also destroy the submenu handles, which the submenu objects
        // destroy themselves.
        for (int i = static_cast<int>(m_items.size()) - 1; i >= 0; --i)
            ::RemoveMenu(m_hMenu, static_cast<UINT>(i), MF_BYPOSITION);
    }
    std::vector<CMyMenu*> submenus;
    submenus.swap(m_submenus);
    for (CMyMenu* submenu : submenus) {
        submenu->m_pParent = nullptr;
        delete submenu;
    }
    for (CMyMenuItem* item : m_items) {
        LiveItems().erase(item);
        delete item;
    }
    m_items.clear();
    for (CUIntArray* list : m_aButtonIdLists)
        delete list;
    m_aButtonIdLists.clear();
    for (CImageStrip* list : m_aImageLists)
        delete list;
    m_aImageLists.clear();
    m_aToolbarIds.RemoveAll();
    if (m_hMenu != nullptr) {
        // The table entry goes first, because DestroyMenu clears m_hMenu, which is the key.
        MenusByHandle().erase(m_hMenu);
        DestroyMenu();
    }
}

// Reads the menu resource by hand, since each entry needs an item object of ours. If the resource
// is missing or too short, the function returns before DestroyItems and the present content stays.
BOOL CMyMenu::LoadWithImages(UINT menuResourceId)
{
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC resource = ::FindResource(module, MAKEINTRESOURCE(menuResourceId), RT_MENU);
    if (resource == nullptr)
        return FALSE;
    DWORD size = ::SizeofResource(module, resource);
    const BYTE* bytes = static_cast<const BYTE*>(::LockResource(::LoadResource(module, resource)));
    if (bytes == nullptr || size < 4)
        return FALSE;
    DestroyItems();
    if (!CreateMenu())
        return FALSE;
    TrackHandle(this);
    // The word at byte 2 gives the length of any extra header, and the entries start behind it:
    // with 0 there, the first entry is at byte 4.
    DWORD offset = 4 + ReadLE16(bytes + 2);
    auto readWord = [&](WORD& value) {
        if (offset + 2 > size)
            return false;
        value = ReadLE16(bytes + offset);
        offset += 2;
        return true;
    };
    // The two vectors grow and shrink together: stack holds the menus being filled, from this one
    // down to the innermost, and ends says whether the last entry of that level has been read.
    std::vector<CMyMenu*> stack{this};
    std::vector<bool> ends{false};
    while (!stack.empty()) {
        WORD option = 0, id = 0;
        if (!readWord(option))
            break;
        // A popup entry has no id word in the resource; reading one would swallow the first
        // character of its text.
        if (!(option & MF_POPUP) && !readWord(id))
            break;
        CString text;
        WORD unit = 0;
        while (readWord(unit) && unit != 0) {
            int ch = UnicodeToCp1252(unit);
            text += static_cast<char>(ch < 0 ? '?' : ch);
        }
        UINT flags = option & ~static_cast<UINT>(MF_END);
        // On a popup entry the end mark concerns the level that contains it, so it is noted before
        // the submenu is pushed.
        if (option & MF_END)
            ends.back() = true;
        CMyMenu* top = stack.back();
        if (option & MF_POPUP) {
            CMyMenu* submenu = new CMyMenu;
            submenu->CreatePopupMenu();
            TrackHandle(submenu);
            // Uses AppendItem rather than AppendPopup: the submenu is still empty at this point,
            // and AppendPopup would grey its entry.
            top->AppendItem(flags, reinterpret_cast<UINT_PTR>(submenu->m_hMenu), text, -1, -1);
            stack.push_back(submenu);
            ends.push_back(false);
        } else {
            top->AppendItem(flags, id, text, -1, -1);
            UINT imageCommand = 0;
            // Three levels mean that the command sits in a submenu of a submenu, for example bar,
            // File, Recent. The image then goes to the entry for Recent in File, and the first
            // command that supplies one wins.
            if (stack.size() >= 3 && SubmenuImageCommands().Lookup(id, imageCommand)) {
                CMyMenu* parent = stack[stack.size() - 2];
                int entry = parent->FindItemById(reinterpret_cast<UINT_PTR>(top->m_hMenu));
                if (entry >= 0 && parent->m_items[static_cast<size_t>(entry)]->m_nImageCommand == -1)
                    parent->m_items[static_cast<size_t>(entry)]->m_nImageCommand = static_cast<int>(imageCommand);
            }
        }
        // One entry can close several levels. If Recent is the last entry of File, the last
        // command of Recent pops both Recent and File. Popping the outermost level ends the outer
        // loop.
        while (!stack.empty() && ends.back()) {
            stack.pop_back();
            ends.pop_back();
        }
    }
    return TRUE;
}

// The result tells where the images are: 0 for none, i + 1 for this menu's own list, ~j for the
// program-wide cache. The first own toolbar gives 1, the first cached one -1, the second -2. Both
// places are searched whatever programWide says; it decides only where newly loaded images go. The
// id list handed back still belongs to its table.
int CMyMenu::LoadToolbarImages(int toolbarId, BOOL programWide, const CUIntArray** commandIds)
{
    *commandIds = nullptr;
    for (INT_PTR i = 0; i < m_aToolbarIds.GetSize(); ++i) {
        if (m_aToolbarIds[i] == static_cast<UINT>(toolbarId)) {
            *commandIds = m_aButtonIdLists[static_cast<size_t>(i)];
            return static_cast<int>(i) + 1;
        }
    }
    ToolbarImageCache& cache = ImageCache();
    for (INT_PTR j = 0; j < cache.toolbarIds.GetSize(); ++j) {
        if (cache.toolbarIds[j] == static_cast<UINT>(toolbarId)) {
            *commandIds = cache.buttonIdLists[static_cast<size_t>(j)];
            return ~static_cast<int>(j);
        }
    }
    CUIntArray* ids = new CUIntArray;
    CImageStrip* images = new CImageStrip;
    // The toolbar bitmaps are drawn on the standard button grey, which is transparent.
    if (!LoadToolbarCommandIds(*ids, static_cast<UINT>(toolbarId), TRUE) ||
        !images->LoadBitmapResource(static_cast<UINT>(toolbarId), MENU_IMAGE_WIDTH, RGB(192, 192, 192))) {
        delete ids;
        delete images;
        return 0;
    }
    *commandIds = ids;
    if (programWide) {
        cache.toolbarIds.Add(static_cast<UINT>(toolbarId));
        cache.buttonIdLists.push_back(ids);
        cache.imageLists.push_back(images);
        return ~static_cast<int>(cache.toolbarIds.GetSize() - 1);
    }
    m_aToolbarIds.Add(static_cast<UINT>(toolbarId));
    m_aButtonIdLists.push_back(ids);
    m_aImageLists.push_back(images);
    return static_cast<int>(m_aToolbarIds.GetSize());
}

void CMyMenu::ResolveItemImage(CMyMenuItem* item)
{
    // Set before anything is found, so that an item without an image is not searched for again at
    // each drawing.
    item->m_bResolved = TRUE;
    item->m_nImageSource = 0;
    item->m_nImageIndex = -1;
    UINT command =
        item->m_nImageCommand != -1 ? static_cast<UINT>(item->m_nImageCommand) : static_cast<UINT>(item->m_nID);
    // For a popup entry m_nID is a handle, not a command, so without an image command of its own
    // it gets no image.
    if (command == 0 || (item->m_nFlags & MF_POPUP && item->m_nImageCommand == -1))
        return;
    int toolbar = item->m_nToolbarId;
    auto indexIn = [](const CUIntArray* ids, UINT id) {
        if (ids == nullptr)
            return -1;
        for (INT_PTR i = 0; i < ids->GetSize(); ++i) {
            if ((*ids)[i] == id)
                return static_cast<int>(i);
        }
        return -1;
    };
    if (toolbar == -1) {
        BOOL substituted = FALSE;
        // Makes two passes at most: one for the command and, if no toolbar has it, one for its
        // substitute. A substitute's own substitute is not followed.
        for (;;) {
            const CUIntArray& toolbars = ImageToolbars();
            for (INT_PTR i = 0; i < toolbars.GetSize() && toolbar == -1; ++i) {
                const CUIntArray* ids = nullptr;
                if (LoadToolbarImages(static_cast<int>(toolbars[i]), TRUE, &ids) != 0 && indexIn(ids, command) >= 0)
                    toolbar = static_cast<int>(toolbars[i]);
            }
            if (toolbar != -1 || substituted)
                break;
            UINT substitute = 0;
            if (!ImageSubstitutes().Lookup(command, substitute))
                return;
            command = substitute;
            substituted = TRUE;
        }
        if (toolbar == -1)
            return;
    }
    const CUIntArray* ids = nullptr;
    // A positive source counts in the lists of the top-level menu, so DrawItemImage has to look
    // there too. A toolbar found by the search above is already loaded, so this call just returns
    // its number.
    int source = GetTopLevelMenu()->LoadToolbarImages(toolbar, FALSE, &ids);
    int index = indexIn(ids, command);
    if (source != 0 && index >= 0) {
        item->m_nImageSource = source;
        item->m_nImageIndex = index;
    }
}

// ------------------------------------------------------------------ measuring and drawing

void CMyMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    CMyMenuItem* item = ItemFromData(lpMIS->itemData);
    if (item == nullptr)
        return;
    if (item->m_nFlags & MF_SEPARATOR) {
        // A separator asks for no width, so the texts set the width of the menu; its height is
        // half that of a normal entry.
        lpMIS->itemWidth = 0;
        lpMIS->itemHeight = static_cast<UINT>(::GetSystemMetrics(SM_CYMENU) / 2);
        return;
    }
    // Measured on the main window, or the screen while there is none.
    CWnd* window = AfxGetMainWnd();
    HWND hWnd = window != nullptr ? window->GetSafeHwnd() : nullptr;
    HDC hdc = ::GetDC(hWnd);
    CDC* dc = CDC::FromHandle(hdc);
    CFont* old = g_pMenuFont != nullptr ? dc->SelectObject(g_pMenuFont) : nullptr;
    CSize extent = dc->GetTextExtent(StripAmpersands(item->m_strText));
    if (old != nullptr)
        dc->SelectObject(old);
    ::ReleaseDC(hWnd, hdc);
    lpMIS->itemHeight = static_cast<UINT>(max(::GetSystemMetrics(SM_CYMENU), MENU_IMAGE_HEIGHT + 4));
    // Entries in the menu bar show no image and take the bare text width. Others get two image
    // widths and one pixel more, for the image on the left and space on the right.
    BOOL barEntry = (item->m_nFlags & MF_POPUP) && item->m_pOwner->m_bMenuBar;
    lpMIS->itemWidth = static_cast<UINT>(barEntry ? extent.cx : extent.cx + 2 * MENU_IMAGE_WIDTH + 1);
}

void DrawMenuCheckMark(CDC* pDC, int x, int y, BOOL radio, BOOL selected)
{
    CRect box(x + 1, y + 2, x + MENU_IMAGE_WIDTH + 1, y + MENU_IMAGE_HEIGHT + 2);
    pDC->FillSolidRect(&box, GetSystemColour(selected ? COLOR_MENU : COLOR_3DLIGHT));
    pDC->DrawEdge(&box, BDR_SUNKENOUTER, BF_RECT);
    COLORREF ink = GetSystemColour(COLOR_MENUTEXT);
    if (radio) {
        CBrush brush(ink);
        CPen pen(PS_SOLID, 1, ink);
        CBrush* oldBrush = pDC->SelectObject(&brush);
        CPen* oldPen = pDC->SelectObject(&pen);
        pDC->Ellipse(x + 5, y + 4, x + 11, y + 10);
        // The old objects go back into the DC before the local brush and pen are destroyed, as GDI
        // objects must not be deleted while selected.
        pDC->SelectObject(oldBrush);
        pDC->SelectObject(oldPen);
        return;
    }
    // The tick, pixel by pixel.
    int tx = x + 4, ty = y + 4;
    // The tick is seven columns wide and three pixels high in each. Counted from ty, the columns
    // start at rows 2, 3, 4, 3, 2, 1 and 0, so the low point is in the third column and the long
    // stroke rises to the right.
    for (int i = 2; i <= 4; ++i)
        pDC->SetPixel(tx, ty + i, ink);
    for (int i = 3; i <= 5; ++i)
        pDC->SetPixel(tx + 1, ty + i, ink);
    pDC->SetPixel(tx + 2, ty + 4, ink);
    for (int i = 0; i <= 3; ++i) {
        pDC->SetPixel(tx + i + 2, ty - i + 5, ink);
        pDC->SetPixel(tx + i + 2, ty - i + 6, ink);
        pDC->SetPixel(tx + i + 3, ty - i + 3, ink);
    }
    pDC->SetPixel(tx + 6, ty + 1, ink);
    pDC->SetPixel(tx + 6, ty + 2, ink);
}

void DrawDisabledImage(CDC* pDC, int x, int y, CBitmap* bitmap)
{
    CDC memory;
    memory.CreateCompatibleDC(pDC);
    CBitmap* old = memory.SelectObject(bitmap);
    COLORREF background = GetSystemColour(COLOR_MENU);
    pDC->FillSolidRect(x, y, MENU_IMAGE_WIDTH, MENU_IMAGE_HEIGHT, GetSystemColour(COLOR_BTNFACE));
    bool mask[MENU_IMAGE_HEIGHT][MENU_IMAGE_WIDTH];
    // Whatever differs from the menu colour counts as part of the image. This works because
    // DrawItemImage fills the bitmap with that same colour before drawing into it.
    for (int row = 0; row < MENU_IMAGE_HEIGHT; ++row)
        for (int col = 0; col < MENU_IMAGE_WIDTH; ++col)
            mask[row][col] = memory.GetPixel(col, row) != background;
    memory.SelectObject(old);
    // The highlight one pixel right and down, then the shadow in place.
    COLORREF light = GetSystemColour(COLOR_BTNHIGHLIGHT);
    COLORREF shadow = GetSystemColour(COLOR_BTNSHADOW);
    for (int row = 0; row < MENU_IMAGE_HEIGHT; ++row)
        for (int col = 0; col < MENU_IMAGE_WIDTH; ++col)
            if (mask[row][col])
                pDC->SetPixel(x + col + 1, y + row + 1, light);
    // The shadow comes last and wins where the two overlap: the highlight of pixel (2, 2) falls on
    // (3, 3) and is painted over if (3, 3) belongs to the image as well.
    for (int row = 0; row < MENU_IMAGE_HEIGHT; ++row)
        for (int col = 0; col < MENU_IMAGE_WIDTH; ++col)
            if (mask[row][col])
                pDC->SetPixel(x + col, y + row, shadow);
}

void CMyMenu::DrawItemImage(CDC* pDC, CMyMenuItem* item, const RECT& cellIn, int state, COLORREF background)
{
    CMyMenu* top = GetTopLevelMenu();
    CImageStrip* list = nullptr;
    // Undoes the numbering of LoadToolbarImages: 2 is index 1 in the top-level menu's lists, and
    // -1 is index 0 in the cache. With 0 or a number out of range, nothing is drawn.
    if (item->m_nImageSource > 0 && item->m_nImageSource <= static_cast<int>(top->m_aImageLists.size()))
        list = top->m_aImageLists[static_cast<size_t>(item->m_nImageSource) - 1];
    else if (item->m_nImageSource < 0 && ~item->m_nImageSource < static_cast<int>(ImageCache().imageLists.size()))
        list = ImageCache().imageLists[static_cast<size_t>(~item->m_nImageSource)];
    if (list == nullptr)
        return;
    CRect cell(cellIn);
    CPoint at(cell.left + 1, cell.top + 1);
    if (state == 2) {
        // Disabled: the image over the menu colour, then embossed.
        CDC memory;
        memory.CreateCompatibleDC(pDC);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(pDC, MENU_IMAGE_WIDTH, MENU_IMAGE_HEIGHT);
        CBitmap* old = memory.SelectObject(&bitmap);
        memory.FillSolidRect(0, 0, MENU_IMAGE_WIDTH, MENU_IMAGE_HEIGHT, GetSystemColour(COLOR_MENU));
        list->Draw(&memory, item->m_nImageIndex, CPoint(0, 0));
        // A bitmap can be selected into one DC at a time, so it is released here before
        // DrawDisabledImage selects it into its own.
        memory.SelectObject(old);
        DrawDisabledImage(pDC, at.x, at.y, &bitmap);
        return;
    }
    UNUSED(background);
    list->Draw(pDC, item->m_nImageIndex, at);
}

void CMyMenu::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CMyMenuItem* item = ItemFromData(lpDIS->itemData);
    if (item == nullptr)
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRect rect(lpDIS->rcItem);
    if (item->m_nFlags & MF_SEPARATOR) {
        CRect line(rect.left, rect.top + rect.Height() / 2, rect.right, rect.bottom);
        pDC->FillSolidRect(&rect, GetSystemColour(COLOR_MENU));
        pDC->DrawEdge(&line, EDGE_ETCHED, BF_TOP);
        return;
    }
    BOOL selected = (lpDIS->itemState & ODS_SELECTED) != 0;
    BOOL grayed = (lpDIS->itemState & ODS_GRAYED) != 0;
    BOOL checked = (lpDIS->itemState & ODS_CHECKED) != 0;
    // The item's owner is used instead of this object, because the item is found by its data alone
    // and may belong to another menu than the one asked to draw.
    CMyMenu* holder = item->m_pOwner;
    BOOL inBar = holder->m_bMenuBar;
    int backIndex = (g_nWindowsVersionCode >= 7 && IsFlatMenus() && inBar) ? COLOR_MENUBAR : COLOR_MENU;
    COLORREF background = GetSystemColour(backIndex);
    COLORREF textColour = GetSystemColour(COLOR_MENUTEXT);
    if (!item->m_bResolved)
        holder->ResolveItemImage(item);
    BOOL hasImage = item->m_nImageSource != 0 && item->m_nImageIndex >= 0 && !inBar;
    // 0 plain, 1 raised, 2 disabled.
    int imageState = grayed ? 2 : (selected ? 1 : 0);

    if (selected) {
        CRect highlight(rect);
        // Beside an image or a check mark the highlight starts further right, so the cell on the
        // left keeps the menu background.
        if (hasImage || checked)
            highlight.left += MENU_IMAGE_WIDTH + 5;
        pDC->FillSolidRect(&rect, background);
        pDC->FillSolidRect(&highlight, GetSystemColour(COLOR_HIGHLIGHT));
        textColour = GetSystemColour(COLOR_HIGHLIGHTTEXT);
    } else {
        pDC->FillSolidRect(&rect, background);
    }
    // Centres the image cell vertically; the lower limit of 0 keeps it from starting above a row
    // that is too low for it.
    int v = max(0, (rect.Height() - MENU_IMAGE_HEIGHT - 4) / 2);
    CRect cell(rect.left + 1, rect.top + v + 1, rect.left + MENU_IMAGE_WIDTH + 3, rect.top + v + MENU_IMAGE_HEIGHT + 3);
    if (hasImage) {
        // A checked image gets a sunken frame, with the shadow colour at the top and left; a
        // selected, unchecked one gets a raised frame. The disabled state needs no fill here,
        // since DrawDisabledImage paints its own background.
        if (imageState == 0) {
            if (checked) {
                pDC->FillSolidRect(&cell, GetSystemColour(COLOR_3DLIGHT));
                pDC->Draw3dRect(&cell, GetSystemColour(COLOR_BTNSHADOW), GetSystemColour(COLOR_BTNHIGHLIGHT));
            } else {
                pDC->FillSolidRect(&cell, background);
            }
        } else if (imageState == 1) {
            pDC->FillSolidRect(&cell, background);
            if (checked)
                pDC->Draw3dRect(&cell, GetSystemColour(COLOR_BTNSHADOW), GetSystemColour(COLOR_BTNHIGHLIGHT));
            else
                pDC->Draw3dRect(&cell, GetSystemColour(COLOR_BTNHIGHLIGHT), GetSystemColour(COLOR_BTNSHADOW));
        }
        DrawItemImage(pDC, item, cell, imageState, background);
    } else if (checked && !inBar) {
        MENUITEMINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_CHECKMARKS | MIIM_FTYPE;
        BOOL radio = FALSE;
        // The entry counts as a radio item if it has the radio type or a checked bitmap of its
        // own; if the query fails, a tick is drawn.
        if (::GetMenuItemInfo(holder->m_hMenu, lpDIS->itemID, FALSE, &info))
            radio = info.hbmpChecked != nullptr || (info.fType & MFT_RADIOCHECK) != 0;
        DrawMenuCheckMark(pDC, rect.left, rect.top + v, radio, selected);
    }
    if (item->m_strText.IsEmpty())
        return;
    CRect textRect(inBar ? rect.left : rect.left + MENU_IMAGE_WIDTH + 9, rect.top - 1, rect.right, rect.bottom - 1);
    CString label = item->m_strText, accelerator;
    // The text is split at its last tab: "&Open\tCtrl+O" gives the label "&Open" on the left and
    // "Ctrl+O", drawn to the right.
    int tab = label.ReverseFind('\t');
    if (tab >= 0) {
        accelerator = label.Mid(tab + 1);
        label = label.Left(tab);
    }
    int oldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* oldFont = g_pMenuFont != nullptr ? pDC->SelectObject(g_pMenuFont) : nullptr;
    UINT format = (inBar ? DT_CENTER : DT_LEFT) | DT_VCENTER | DT_SINGLELINE;
    CRect acceleratorRect(textRect);
    acceleratorRect.right -= MENU_IMAGE_WIDTH;
    // Only left and top of the offset are used. Both texts move together, so the greyed style can
    // draw them twice, first one pixel right and down in the highlight colour, then in grey on
    // top.
    auto drawTexts = [&](const CRect& offset, COLORREF colour) {
        pDC->SetTextColor(colour);
        CRect r1(textRect), r2(acceleratorRect);
        r1.OffsetRect(offset.left, offset.top);
        r2.OffsetRect(offset.left, offset.top);
        pDC->DrawText(label, &r1, format);
        if (!accelerator.IsEmpty())
            pDC->DrawText(accelerator, &r2, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    };
    if (grayed && selected) {
        drawTexts(CRect(0, 0, 0, 0), background);
    } else if (grayed) {
        drawTexts(CRect(1, 1, 0, 0), GetSystemColour(COLOR_BTNHIGHLIGHT));
        drawTexts(CRect(0, 0, 0, 0), GetSystemColour(COLOR_GRAYTEXT));
    } else {
        drawTexts(CRect(0, 0, 0, 0), textColour);
    }
    if (oldFont != nullptr)
        pDC->SelectObject(oldFont);
    pDC->SetBkMode(oldMode);
}

// ------------------------------------------------------------------ popup menus

CMyPopupMenu::CMyPopupMenu() : m_pOwnerWnd(nullptr), m_bRelativePos(TRUE), m_x(0), m_y(0), m_idMap(10), m_pRoot(this)
{
    CreatePopupMenu();
    TrackHandle(this);
}

CMyPopupMenu::~CMyPopupMenu() = default;

// The new menu shares the owner window and the root but has no items and no position. Commands
// added to it are recorded in the root's map, so the root must exist as long as its clones are
// being filled.
CMyMenu* CMyPopupMenu::Clone()
{
    CMyPopupMenu* menu = new CMyPopupMenu;
    menu->m_pOwnerWnd = m_pOwnerWnd;
    menu->m_pRoot = m_pRoot;
    return menu;
}

void CMyPopupMenu::AddItem(UINT flags, UINT id, UINT alternate, const char* text, int toolbarId, int imageCommand)
{
    CMyMenu::AddItem(flags, id, alternate, text, toolbarId, imageCommand);
    // The root's map gathers the alternates for the whole family of menus. A command without an
    // alternate is stored with 0, and adding an id again replaces its earlier alternate.
    m_pRoot->m_idMap.SetAt(id, alternate);
}

BOOL CMyPopupMenu::InsertCommandItem(UINT position, UINT flags, UINT id, UINT alternate, const char* text,
                                     int toolbarId, int imageCommand)
{
    BOOL result = CMyMenu::InsertCommandItem(position, flags, id, alternate, text, toolbarId, imageCommand);
    m_pRoot->m_idMap.SetAt(id, alternate);
    return result;
}

// The first owner stays; later calls change just the position. Relative coordinates count from the
// owner's window corner: with the window at (100, 50), the point (10, 20) becomes (110, 70).
// Without an owner they are taken as screen coordinates.
void CMyPopupMenu::SetOwnerAndPos(CWnd* owner, int x, int y)
{
    if (m_pOwnerWnd == nullptr)
        m_pOwnerWnd = owner;
    if (m_bRelativePos && m_pOwnerWnd != nullptr) {
        CRect window;
        m_pOwnerWnd->GetWindowRect(&window);
        x += window.left;
        y += window.top;
    }
    m_x = x;
    m_y = y;
}

UINT CMyPopupMenu::Track(UINT flags) { return TrackReturnCmd(flags, nullptr); }

UINT CMyPopupMenu::TrackReturnCmd(UINT flags, void* params)
{
    UNUSED(params);
    if (GetItemCount() == 0)
        return 0;
    // With TPM_RETURNCMD the call returns the id of the chosen command, or 0 if the menu was
    // closed without a choice, and the caller has to carry the command out.
    return static_cast<UINT>(TrackPopupMenu(flags | TPM_RETURNCMD, m_x, m_y, m_pOwnerWnd));
}

// ------------------------------------------------------------------ command updates

CPopupMenuCmdUI::CPopupMenuCmdUI(UINT id, CCmdTarget* target) : m_bEnabled(FALSE), m_nCheck(0), m_bRadio(FALSE)
{
    m_nID = id;
    m_nIndex = 0;
    // The target's update handlers run inside the constructor, so the object holds their answers
    // once it is built. As m_bEnabled starts out FALSE, a command stays disabled unless a handler
    // calls Enable with TRUE.
    if (target != nullptr)
        DoUpdate(target, FALSE);
}

// This and the setters below only record what a handler asks for; UpdatePopupMenuCommands then
// applies the text and the enabled state to the menu.
void CPopupMenuCmdUI::Enable(BOOL bOn)
{
    m_bEnabled = bOn;
    m_bEnableChanged = TRUE;
}

void CPopupMenuCmdUI::SetCheck(int nCheck) { m_nCheck = nCheck; }

void CPopupMenuCmdUI::SetRadio(BOOL bOn)
{
    m_nCheck = bOn;
    m_bRadio = TRUE;
}

void CPopupMenuCmdUI::SetText(LPCTSTR lpszText) { m_strText = lpszText != nullptr ? lpszText : ""; }

void UpdatePopupMenuCommands(CMyMenu* menu, CCmdTarget* target)
{
    if (menu == nullptr)
        return;
    for (int i = 0; i < menu->GetItemCount(); ++i) {
        CMyMenuItem* item = menu->GetItem(i);
        if (item->m_nFlags & MF_SEPARATOR)
            continue;
        if (item->m_nFlags & MF_POPUP) {
            UpdatePopupMenuCommands(menu->GetSubMenu(i), target);
            continue;
        }
        CPopupMenuCmdUI state(static_cast<UINT>(item->m_nID), target);
        // The text changes only if a handler supplied one. The other values are passed along
        // because ModifyItem replaces them all, and the enabled state is set afterwards because
        // ModifyMenu sets it from the flags.
        if (!state.m_strText.IsEmpty())
            menu->ModifyItem(static_cast<UINT>(i), (item->m_nFlags & ~static_cast<UINT>(MF_OWNERDRAW)) | MF_BYPOSITION,
                             item->m_nID, state.m_strText, item->m_nToolbarId, item->m_nImageCommand);
        ::EnableMenuItem(menu->m_hMenu, static_cast<UINT>(i),
                         MF_BYPOSITION | (state.m_bEnabled ? MF_ENABLED : MF_GRAYED));
    }
}

// ------------------------------------------------------------------ mnemonics and recent items

namespace {

// The letter a menu text marks with "&" ("&&" is a plain ampersand), lower case; 0 when none.
char MarkedLetter(const CString& text)
{
    // The bound guarantees a character after the "&", so one at the end of the text marks nothing.
    // In "A&&&B" the first two are skipped as a pair and the third marks "b".
    for (int i = 0; i + 1 < text.GetLength(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
        ++i;
    }
    return 0;
}

} // namespace

// The answer names the item by its place in the menu handle, as the menu shows it: the
// handle also holds the items others put there directly (the recent databases), which
// are not among our items.
LRESULT HandleMenuChar(UINT ch, UINT flags, CMenu* menu)
{
    UNUSED(flags);
    if (!IsMyMenu(menu) || menu->m_hMenu == nullptr)
        return 0;
    const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const int count = ::GetMenuItemCount(menu->m_hMenu);
    for (int i = 0; i < count; ++i) {
        const UINT position = static_cast<UINT>(i);
        const CMyMenuItem* item = (menu->GetMenuState(position, MF_BYPOSITION) & MF_OWNERDRAW)
                                      ? CMyMenu::ItemFromData(::AfxGetMenuItemData(menu->m_hMenu, position, TRUE))
                                      : nullptr;
        CString text;
        if (item != nullptr)
            text = item->m_strText;
        else
            menu->GetMenuString(position, text, MF_BYPOSITION);
        // MarkedLetter answers 0 for a text without a mark, so a wanted value of 0 must not be
        // compared. The first match is executed, even if a later entry has the same letter.
        if (wanted != 0 && MarkedLetter(text) == wanted)
            return MAKELRESULT(i, MNC_EXECUTE);
    }
    return 0;
}

void BuildRecentItemsSubmenu(const CRecentlyUsedItems& list, CMyMenu* menu, UINT anchorId, UINT firstId,
                             const char* prefix, BOOL stripPrefix)
{
    if (list.GetCount() == 0 || menu == nullptr)
        return;
    CString folder = NormaliseListPath(prefix);
    int position = 0;
    // The items go behind the anchor or, if it is not found, behind the last item. With the anchor
    // at index 4, the separator goes to 5 and the items start at 6. With an anchor id of 0 they
    // start at the top, without a separator.
    if (anchorId != 0 && menu->GetItemCount() > 0) {
        int anchor = menu->FindItemById(anchorId);
        if (anchor < 0)
            anchor = menu->GetItemCount() - 1;
        menu->InsertSeparator(static_cast<UINT>(anchor) + 1, MF_BYPOSITION);
        position = anchor + 2;
    }
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text = list.GetAt(i);
        // The folder is cut off only if something remains after it, so an entry never ends up
        // empty.
        if (stripPrefix && !folder.IsEmpty() && folder.GetLength() < text.GetLength() &&
            text.Left(folder.GetLength()) == folder)
            text = text.Mid(folder.GetLength());
        // Doubling keeps an "&" in a name from marking a letter: "R&D" is stored as "R&&D" and
        // shown as "R&D".
        text.Replace("&", "&&");
        // The ids run on from firstId in list order, so id - firstId gives the place in the list.
        // The ids from firstId on must be free for as many items as the list can hold.
        menu->InsertItem(static_cast<UINT>(position++), MF_BYPOSITION | MF_STRING, firstId + static_cast<UINT>(i),
                         text);
    }
}
