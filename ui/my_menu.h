// Owner-drawn menus: every item carries its term-expanded text and a small
// image taken from the button images of the program's toolbar resources,
// so that a menu command shows the picture of its toolbar button.
#pragma once

#include "platform/gui/cmd_ui.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/menu.h"

#include <vector>

class CDC;
class CImageStrip;
class CMyMenu;
class CCmdTarget;
class CRecentlyUsedItems;

// The answer of WM_MENUCHAR that chooses an item.
#ifndef MNC_EXECUTE
#define MNC_EXECUTE 2
#endif

// Menu images are toolbar cells.
#define MENU_IMAGE_WIDTH 16
#define MENU_IMAGE_HEIGHT 15

class CMyMenuItem : public CObject {
public:
    UINT m_nFlags = MF_OWNERDRAW;
    UINT_PTR m_nID = 0;
    CString m_strText;
    int m_nToolbarId = -1;
    int m_nImageCommand = -1;
    CMyMenu* m_pOwner = nullptr;
    BOOL m_bResolved = FALSE;
    // 0 none; n > 0 image list n-1 of the top-level menu; n < 0 program-wide list ~n.
    int m_nImageSource = 0;
    int m_nImageIndex = -1;
};

class CMyMenu : public CMenu {
    DECLARE_DYNAMIC(CMyMenu)
public:
    CMyMenu();
    ~CMyMenu() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    virtual CMyMenu* Clone();
    virtual void AddItem(UINT flags, UINT id, UINT alternate = 0, const char* text = nullptr, int toolbarId = -1,
                         int imageCommand = -1);
    virtual BOOL InsertCommandItem(UINT position, UINT flags, UINT id, UINT alternate = 0, const char* text = nullptr,
                                   int toolbarId = -1, int imageCommand = -1);
    virtual void DestroyItems();

    BOOL InsertItem(UINT position, UINT flags, UINT_PTR id, const char* text, int toolbarId = -1,
                    int imageCommand = -1);
    BOOL AppendItem(UINT flags, UINT_PTR id, const char* text, int toolbarId = -1, int imageCommand = -1);
    BOOL AppendSeparator();
    BOOL InsertSeparator(UINT position, UINT flags);
    BOOL AppendPopup(UINT flags, CMyMenu* submenu, const char* text, int toolbarId = -1, int imageCommand = -1);
    BOOL InsertPopup(UINT position, UINT flags, CMyMenu* submenu, const char* text, int toolbarId = -1,
                     int imageCommand = -1);
    // Fills `submenu` from command ids ending in -1 (0: separator) and appends it.
    BOOL AppendCommandList(UINT flags, CMyMenu* submenu, const char* text, int toolbarId, int imageCommand, ...);
    BOOL ModifyItem(UINT position, UINT flags, UINT_PTR id, const char* text, int toolbarId = -1,
                    int imageCommand = -1);
    BOOL RemoveItem(UINT position, UINT flags);
    BOOL RemoveItemKeepData(UINT position, UINT flags);
    int FindItemById(UINT_PTR id) const;
    CMyMenu* GetSubMenu(int position) const;
    BOOL SetItemValue(UINT position, UINT flags, int imageCommand);
    BOOL LoadWithImages(UINT menuResourceId);
    // Image source (0 on failure) of a toolbar's images for this menu or
    // program-wide, with the toolbar's command ids.
    int LoadToolbarImages(int toolbarId, BOOL programWide, const CUIntArray** commandIds);
    void ResolveItemImage(CMyMenuItem* item);

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    CMyMenuItem* GetItem(int position) const;
    CMyMenu* GetTopLevelMenu();

    // The toolkit menu of a handle, or NULL.
    static CMyMenu* FromSubmenuHandle(HMENU hMenu);
    // The item of an owner-drawn item's data, or NULL when it is not one of ours.
    static CMyMenuItem* ItemFromData(ULONG_PTR data);
    // Measures an owner-drawn menu item when it is one of ours: a submenu entry by
    // its submenu, any other item by its menu. FALSE when it is not ours.
    static BOOL MeasureOwnItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

    std::vector<CMyMenuItem*> m_items;
    std::vector<CMyMenu*> m_submenus;
    CUIntArray m_aToolbarIds;
    std::vector<CUIntArray*> m_aButtonIdLists;
    std::vector<CImageStrip*> m_aImageLists;
    CMyMenu* m_pParent;
    BOOL m_bMenuBar;

protected:
    // Converts a command position into an index; -1 when absent or out of range.
    int ResolvePosition(UINT position, UINT flags) const;
    BOOL RemoveItemAt(UINT position, UINT flags, BOOL deleteSubmenu);
    void DrawItemImage(CDC* pDC, CMyMenuItem* item, const RECT& cell, int state, COLORREF background);
};

class CMyPopupMenu : public CMyMenu {
    DECLARE_DYNAMIC(CMyPopupMenu)
public:
    CMyPopupMenu();
    ~CMyPopupMenu() override;

    CMyMenu* Clone() override;
    void AddItem(UINT flags, UINT id, UINT alternate = 0, const char* text = nullptr, int toolbarId = -1,
                 int imageCommand = -1) override;
    BOOL InsertCommandItem(UINT position, UINT flags, UINT id, UINT alternate = 0, const char* text = nullptr,
                           int toolbarId = -1, int imageCommand = -1) override;

    void SetOwnerAndPos(CWnd* owner, int x, int y);
    UINT Track(UINT flags);
    UINT TrackReturnCmd(UINT flags, void* params = nullptr);

    CWnd* m_pOwnerWnd;
    BOOL m_bRelativePos;
    int m_x, m_y;
    CMap<UINT, UINT, UINT, UINT> m_idMap;
    CMyPopupMenu* m_pRoot;
};

// The command-update object with which a context menu asks the command
// framework about its items.
class CPopupMenuCmdUI : public CCmdUI {
public:
    CPopupMenuCmdUI(UINT id, CCmdTarget* target);
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetRadio(BOOL bOn = TRUE) override;
    void SetText(LPCTSTR lpszText) override;

    CString m_strText;
    BOOL m_bEnabled;
    int m_nCheck;
    BOOL m_bRadio;
};

// ---- program-wide tables
void AddMenuImageToolbar(int toolbarId);
const CUIntArray& GetMenuImageToolbars();
void RegisterMenuCommandTexts(UINT menuResourceId);
BOOL GetCommandText(UINT id, CString& text);
void SetMenuImageSubstitute(UINT commandId, UINT imageCommandId);
void SetSubmenuImageCommand(UINT firstCommandId, UINT imageCommandId);
UINT CommandIdForImageIndex(int imageIndex);
BOOL LoadToolbarCommandIds(CUIntArray& list, UINT toolbarResourceId, BOOL skipSeparators);

BOOL IsMyMenu(const CMenu* menu);
LRESULT HandleMenuChar(UINT ch, UINT flags, CMenu* menu);
// Recent items after the anchor command (or at the top), ids firstId onwards.
void BuildRecentItemsSubmenu(const CRecentlyUsedItems& list, CMyMenu* menu, UINT anchorId, UINT firstId,
                             const char* prefix, BOOL stripPrefix = FALSE);
// Item texts and enabled states of a context menu from the command handlers of `target`.
void UpdatePopupMenuCommands(CMyMenu* menu, CCmdTarget* target);
// Draws a 16 x 15 bitmap embossed (the look of disabled images).
void DrawDisabledImage(CDC* pDC, int x, int y, CBitmap* bitmap);
// Draws the check mark of a checked item without image.
void DrawMenuCheckMark(CDC* pDC, int x, int y, BOOL radio, BOOL selected);
