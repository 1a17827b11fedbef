/*
 * Brings menu items and controls up to date by asking a command target about each one.
 * AfxUpdateMenuCmdUI walks a popup menu with a single CCmdUI, DoUpdate sends the update request,
 * and the handler answers through Enable, SetCheck, SetRadio or SetText, which change the menu
 * item at m_nIndex or else the window m_pOther. Enable also sets m_bEnableChanged, by which
 * DoUpdate knows that the handler has decided and that it must not choose the state itself.
 */
#include "platform/gui/cmd_ui.h"

#include "platform/gui/menu.h"
#include "platform/gui/wnd.h"

CCmdUI::CCmdUI()
    : m_nID(0), m_nIndex(0), m_pMenu(nullptr), m_pSubMenu(nullptr), m_pParentMenu(nullptr), m_pOther(nullptr),
      m_bEnableChanged(FALSE), m_bContinueRouting(FALSE), m_nIndexMax(0)
{}

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu != nullptr) {
        if (m_pSubMenu != nullptr)
            return; // popups are not enabled or disabled through their first item
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther != nullptr) {
        // The focus moves to the next control before this one is disabled, since a disabled window
        // that kept it would swallow the keyboard input.
        if (!bOn && CWnd::GetFocus() == m_pOther) {
            CWnd* pParent = m_pOther->GetParent();
            if (pParent != nullptr)
                pParent->SendMessage(WM_NEXTDLGCTL, 0, FALSE);
        }
        m_pOther->EnableWindow(bOn);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu != nullptr) {
        if (m_pSubMenu != nullptr)
            return;
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther != nullptr) {
        // Only a window that reports itself as a button is sent BM_SETCHECK.
        if (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)
            m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
    }
}

void CCmdUI::SetRadio(BOOL bOn)
{
    if (m_pMenu != nullptr) {
        if (m_pSubMenu != nullptr)
            return;
        MENUITEMINFO mi{};
        mi.cbSize = sizeof mi;
        // Type and state are read, changed and written back, so the item's other bits survive.
        mi.fMask = MIIM_FTYPE | MIIM_STATE;
        m_pMenu->GetMenuItemInfo(m_nIndex, &mi, TRUE);
        mi.fType |= MFT_RADIOCHECK;
        mi.fState = bOn ? (mi.fState | MFS_CHECKED) : (mi.fState & ~static_cast<UINT>(MFS_CHECKED));
        m_pMenu->SetMenuItemInfo(m_nIndex, &mi, TRUE);
        return;
    }
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (lpszText == nullptr)
        lpszText = "";
    if (m_pMenu != nullptr) {
        if (m_pSubMenu != nullptr)
            return;
        UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
        // Type bits and the high byte, which holds the item count for a popup, are masked off;
        // only states such as checked or grayed pass to the new string item.
        state &= ~static_cast<UINT>(MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_POPUP | 0xFF00);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
    } else if (m_pOther != nullptr) {
        CString old;
        m_pOther->GetWindowText(old);
        // An unchanged text is not set again, which spares the control a repaint at each update.
        if (old != lpszText)
            m_pOther->SetWindowText(lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF)
        return TRUE;
    m_bEnableChanged = FALSE;
    BOOL bResult = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        // The info block turns this second call into a lookup, so the command is not carried out
        // just to learn whether it has a handler.
        AFX_CMDHANDLERINFO info{nullptr, nullptr};
        BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(bHandler);
    }
    // Menu item texts written with terminology tokens are expanded once.
    if (m_pMenu != nullptr && m_pSubMenu == nullptr) {
        // The text is read after the handler has run, because SetText may have replaced it.
        CString text;
        m_pMenu->GetMenuString(m_nIndex, text, MF_BYPOSITION);
        if (text.Find('~') >= 0) {
            CString expanded = AfxApplyResourceTextHook(text);
            UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
            state &= ~static_cast<UINT>(MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_POPUP | 0xFF00);
            m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, expanded);
        }
    }
    return bResult;
}

void AfxUpdateMenuCmdUI(CMenu* pPopupMenu, CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (pPopupMenu == nullptr || pTarget == nullptr)
        return;
    CCmdUI state;
    state.m_pMenu = pPopupMenu;
    state.m_nIndexMax = static_cast<UINT>(pPopupMenu->GetMenuItemCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = pPopupMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0)
            continue; // separator
        if (state.m_nID == static_cast<UINT>(-1)) {
            // A popup is updated through its first item, never disabled.
            state.m_pSubMenu = pPopupMenu->GetSubMenu(static_cast<int>(state.m_nIndex));
            if (state.m_pSubMenu == nullptr || (state.m_nID = state.m_pSubMenu->GetMenuItemID(0)) == 0 ||
                state.m_nID == static_cast<UINT>(-1))
                continue;
            state.DoUpdate(pTarget, FALSE);
        } else {
            state.m_pSubMenu = nullptr;
            // IDs from 0xF000 up are system commands, which the window itself carries out, so a
            // missing handler does not disable them.
            state.DoUpdate(pTarget, bDisableIfNoHndler && state.m_nID < 0xF000);
        }
        // The update may have added or removed items after this one.
        UINT nCount = static_cast<UINT>(pPopupMenu->GetMenuItemCount());
        if (nCount < state.m_nIndexMax) {
            // The index steps back by the number of items removed, then past items that still have
            // the ID just updated. With 6 items and index 4, a handler that leaves 4 items moves
            // the index to 2, and the loop goes on at 3, or later if item 2 has the same ID.
            state.m_nIndex -= (state.m_nIndexMax - nCount);
            while (state.m_nIndex < nCount &&
                   pPopupMenu->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID)
                state.m_nIndex++;
        }
        state.m_nIndexMax = nCount;
    }
}
