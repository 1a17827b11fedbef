// Command user-interface updates: one CCmdUI names a menu item, a toolbar
// button, a status pane or a dialog control while its state is updated.
#pragma once

#include "platform/gui/cmd_target.h"

class CMenu;
class CWnd;

class CCmdUI {
public:
    CCmdUI();
    virtual ~CCmdUI() = default;

    UINT m_nID;
    UINT m_nIndex;
    CMenu* m_pMenu;       // the menu holding the item, or nullptr
    CMenu* m_pSubMenu;    // the item's submenu when it has one
    CMenu* m_pParentMenu; // the menu holding the popup of m_pMenu
    CWnd* m_pOther;       // the control or bar being updated
    BOOL m_bEnableChanged;
    BOOL m_bContinueRouting;
    UINT m_nIndexMax;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1); // 0 unchecked, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);

    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Lets the target update the element; when no handler answers and
    // bDisableIfNoHndler is set, the element is disabled. Menu item texts
    // holding terminology tokens are expanded after the update.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// Runs the update of every item of a popup menu through the target (the
// class library's handling of WM_INITMENUPOPUP).
void AfxUpdateMenuCmdUI(CMenu* pPopupMenu, CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
