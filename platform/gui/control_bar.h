// Control bars of a frame: the base CControlBar, CToolBar (buttons from a
// toolbar resource, drop-down arrows, saved state) and CStatusBar (panes).
#pragma once

#include "platform/gui/wnd.h"

class CFrameWnd;

// Toolbar messages of the common toolbar control.
#define TB_ENABLEBUTTON (WM_USER + 1)
// This group names a button by its command id in wParam and carries the new setting in the low
// word of lParam.
#define TB_CHECKBUTTON (WM_USER + 2)
#define TB_PRESSBUTTON (WM_USER + 3)
#define TB_HIDEBUTTON (WM_USER + 4)
#define TB_INDETERMINATE (WM_USER + 5)
#define TB_ISBUTTONENABLED (WM_USER + 9)
#define TB_ISBUTTONCHECKED (WM_USER + 10)
#define TB_ISBUTTONPRESSED (WM_USER + 11)
#define TB_ISBUTTONHIDDEN (WM_USER + 12)
// Replaces the whole set of state bits at once, where the messages above change a single one.
#define TB_SETSTATE (WM_USER + 17)
#define TB_GETSTATE (WM_USER + 18)
#define TB_ADDBUTTONS (WM_USER + 20)
#define TB_INSERTBUTTON (WM_USER + 21)
// Takes a position, not a command id; so do TB_GETBUTTON and TB_GETITEMRECT. TB_COMMANDTOINDEX
// converts an id to a position.
#define TB_DELETEBUTTON (WM_USER + 22)
#define TB_GETBUTTON (WM_USER + 23)
#define TB_BUTTONCOUNT (WM_USER + 24)
#define TB_COMMANDTOINDEX (WM_USER + 25)
#define TB_GETITEMRECT (WM_USER + 29)
#define TB_SETBUTTONSIZE (WM_USER + 31)
#define TB_SETBITMAPSIZE (WM_USER + 32)
#define TB_AUTOSIZE (WM_USER + 33)
#define TB_SAVERESTORE (WM_USER + 26)
#define TB_CUSTOMIZE (WM_USER + 27)
#define TB_GETBUTTONINFO (WM_USER + 65)
#define TB_SETBUTTONINFO (WM_USER + 66)
#define TB_SETEXTENDEDSTYLE (WM_USER + 84)
#define TB_GETEXTENDEDSTYLE (WM_USER + 85)

// The state bits combine in fsState: a button that is enabled and checked has 0x04 | 0x01 = 0x05.
#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08
#define TBSTATE_INDETERMINATE 0x10
#define TBSTATE_WRAP 0x20

// One button as it passes between a caller and the toolbar by pointer, when buttons are added,
// inserted or read.
struct TBBUTTON {
    // Image index, or the width in pixels when fsStyle marks a separator.
    int iBitmap;
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    BYTE bReserved[6];
    DWORD_PTR dwData;
    INT_PTR iString;
};
typedef TBBUTTON* LPTBBUTTON;

// These flags go into TBBUTTONINFO::dwMask and tell which of its fields are to be read or filled.
#define TBIF_IMAGE 0x00000001
#define TBIF_TEXT 0x00000002
#define TBIF_STATE 0x00000004
#define TBIF_STYLE 0x00000008
#define TBIF_LPARAM 0x00000010
#define TBIF_COMMAND 0x00000020
#define TBIF_SIZE 0x00000040
// Makes the message's wParam a position instead of a command id.
#define TBIF_BYINDEX 0x80000000

// The caller sets cbSize and dwMask before sending it; fields not named in the mask are ignored.
struct TBBUTTONINFO {
    UINT cbSize;
    DWORD dwMask;
    int idCommand;
    int iImage;
    BYTE fsState;
    BYTE fsStyle;
    WORD cx;
    DWORD_PTR lParam;
    LPTSTR pszText;
    // When text is being read, the size of the buffer at pszText.
    int cchText;
};
typedef TBBUTTONINFO* LPTBBUTTONINFO;

// Where TB_SAVERESTORE keeps a toolbar's arrangement.
struct TBSAVEPARAMS {
    HKEY hkr;
    LPCTSTR pszSubKey;
    LPCTSTR pszValueName;
};

// Toolbar notification data. hdr must stay first, because the receiver gets an NMHDR pointer and
// casts it to this type.
struct NMTOOLBAR {
    NMHDR hdr;
    int iItem;
    TBBUTTON tbButton;
    int cchText;
    LPTSTR pszText;
    RECT rcButton;
};
typedef NMTOOLBAR* LPNMTOOLBAR;
#define TBDDRET_DEFAULT 0

// Abstract base of the docked bars. It handles docking, layout messages and idle updates; a
// derived bar supplies its size and the update of its items.
class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    // Returns the wanted size; the side along the docking edge may be a huge value, as the layout
    // uses the free length there.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // Called at idle time for visible bars. The flag asks for items without a handler to be
    // disabled.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
    // Only stores the bits; a changed edge takes effect at the next layout pass.
    void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
    DWORD GetBarStyle() const { return m_dwStyle; }
    BOOL IsVisible() const;
    BOOL IsFloating() const { return FALSE; }
    CFrameWnd* GetDockingFrame() const;
    void PostNcDestroy() override;

    // The CBRS bits alone, separate from the window style. The alignment bits choose the edge in
    // OnSizeParent.
    DWORD m_dwStyle;
    // Set it only for bars allocated with new, which then delete themselves once their window is
    // gone.
    BOOL m_bAutoDelete;
    // The frame the bar is registered with, not owned; null when the parent is no frame window.
    CFrameWnd* m_pDockSite;

protected:
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM);
    // Takes the bar's strip of the parent's free area (RepositionBars).
    afx_msg LRESULT OnSizeParent(WPARAM, LPARAM lParam);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

// A thin wrapper that keeps no button data: each call becomes a message to the toolbar window, so
// m_hWnd must be valid.
class CToolBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolBarCtrl)
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL EnableButton(int nID, BOOL bEnable = TRUE)
    {
        // The flag sits in the low word of lParam, with the high word zero.
        return static_cast<BOOL>(SendMessage(TB_ENABLEBUTTON, static_cast<WPARAM>(nID), MAKELONG(bEnable, 0)));
    }
    BOOL CheckButton(int nID, BOOL bCheck = TRUE)
    {
        return static_cast<BOOL>(SendMessage(TB_CHECKBUTTON, static_cast<WPARAM>(nID), MAKELONG(bCheck, 0)));
    }
    BOOL PressButton(int nID, BOOL bPress = TRUE)
    {
        return static_cast<BOOL>(SendMessage(TB_PRESSBUTTON, static_cast<WPARAM>(nID), MAKELONG(bPress, 0)));
    }
    BOOL HideButton(int nID, BOOL bHide = TRUE)
    {
        return static_cast<BOOL>(SendMessage(TB_HIDEBUTTON, static_cast<WPARAM>(nID), MAKELONG(bHide, 0)));
    }
    BOOL IsButtonEnabled(int nID) const
    {
        return static_cast<BOOL>(SendMessage(TB_ISBUTTONENABLED, static_cast<WPARAM>(nID)));
    }
    BOOL IsButtonChecked(int nID) const
    {
        return static_cast<BOOL>(SendMessage(TB_ISBUTTONCHECKED, static_cast<WPARAM>(nID)));
    }
    BOOL IsButtonPressed(int nID) const
    {
        return static_cast<BOOL>(SendMessage(TB_ISBUTTONPRESSED, static_cast<WPARAM>(nID)));
    }
    BOOL IsButtonHidden(int nID) const
    {
        return static_cast<BOOL>(SendMessage(TB_ISBUTTONHIDDEN, static_cast<WPARAM>(nID)));
    }
    // Returns the TBSTATE bits combined, where the Is... methods each ask for one.
    int GetState(int nID) const { return static_cast<int>(SendMessage(TB_GETSTATE, static_cast<WPARAM>(nID))); }
    // Bits left out of nState are cleared, so leaving out TBSTATE_ENABLED disables the button.
    BOOL SetState(int nID, UINT nState)
    {
        return static_cast<BOOL>(SendMessage(TB_SETSTATE, static_cast<WPARAM>(nID), MAKELONG(nState, 0)));
    }
    BOOL AddButtons(int nNumButtons, LPTBBUTTON lpButtons)
    {
        return static_cast<BOOL>(
            SendMessage(TB_ADDBUTTONS, static_cast<WPARAM>(nNumButtons), reinterpret_cast<LPARAM>(lpButtons)));
    }
    BOOL InsertButton(int nIndex, LPTBBUTTON lpButton)
    {
        return static_cast<BOOL>(
            SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpButton)));
    }
    // Takes a position, and the buttons behind it move down by one, so positions kept by a caller
    // go stale.
    BOOL DeleteButton(int nIndex)
    {
        return static_cast<BOOL>(SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(nIndex)));
    }
    BOOL GetButton(int nIndex, LPTBBUTTON lpButton) const
    {
        return static_cast<BOOL>(
            SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpButton)));
    }
    int GetButtonCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }
    // The control answers -1 for an unknown id, which becomes the largest UINT here;
    // CToolBar::CommandToIndex casts it back to -1.
    UINT CommandToIndex(UINT nID) const { return static_cast<UINT>(SendMessage(TB_COMMANDTOINDEX, nID)); }
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const
    {
        return static_cast<BOOL>(
            SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)));
    }
    DWORD SetExtendedStyle(DWORD dwExStyle)
    {
        return static_cast<DWORD>(SendMessage(TB_SETEXTENDEDSTYLE, 0, static_cast<LPARAM>(dwExStyle)));
    }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(TB_GETEXTENDEDSTYLE)); }
    void AutoSize() { SendMessage(TB_AUTOSIZE); }
    BOOL GetButtonInfo(int nID, TBBUTTONINFO* ptbbi) const
    {
        // Success is the button's position, and 0 is a valid one, so the result is compared with
        // -1.
        return SendMessage(TB_GETBUTTONINFO, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(ptbbi)) != -1;
    }
    BOOL SetButtonInfo(int nID, TBBUTTONINFO* ptbbi)
    {
        return static_cast<BOOL>(
            SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(ptbbi)));
    }
    // The arrangement of the buttons in the registry (TB_SAVERESTORE).
    void SaveState(HKEY hKeyRoot, LPCTSTR lpszSubKey, LPCTSTR lpszValueName);
    void RestoreState(HKEY hKeyRoot, LPCTSTR lpszSubKey, LPCTSTR lpszValueName);
    void Customize() { SendMessage(TB_CUSTOMIZE); }
};

// A docked toolbar. It is itself the toolbar window and talks to its buttons through an inner
// CToolBarCtrl on the same handle.
class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    using CControlBar::Create;
    using CControlBar::CreateEx;
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    // rcBorders is accepted but has no effect on the layout.
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                  UINT nID = AFX_IDW_TOOLBAR);
    // Buttons and their images from a toolbar resource (RT_TOOLBAR) and the
    // bitmap resource of the same id.
    BOOL LoadToolBar(UINT nIDResource);
    // False when the resource is absent, shorter than its count requires or not of version 1; the
    // existing buttons are then left as they were.
    BOOL LoadToolBar(LPCTSTR lpszResourceName);
    // Replaces all buttons. An id of ID_SEPARATOR makes a gap and uses up no image.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    // nStyle has the style in the low word and the state in the high word, as GetButtonStyle
    // returns it.
    void SetButtonStyle(int nIndex, UINT nStyle);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    // The state part of nStyle is ignored; the button keeps its present state.
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    int GetCount() const;
    // The toolbar's control: an object of its own over the same window.
    CToolBarCtrl& GetToolBarCtrl() const
    {
        // Copied on every call, so the inner object follows the bar's handle through creation and
        // destruction. Don't keep the reference and use it after the window has changed.
        m_toolBarCtrl.m_hWnd = m_hWnd;
        return m_toolBarCtrl;
    }
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // The bitmap of the buttons' images (16 x 15 cells).
    HBITMAP m_hbmImageWell;
    // Its height decides how tall a horizontal bar is, and its width is the least width of a
    // vertical one.
    CSize m_sizeButton;
    CSize m_sizeImage;

private:
    // Not registered as the window's object, so it never destroys the window.
    mutable CToolBarCtrl m_toolBarCtrl;
};

struct AFX_STATUSPANE;

// Status bar that stores its panes and paints them itself. Pane positions aren't stored but
// computed from the client area on request.
class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();
    ~CStatusBar() override;
    using CControlBar::Create;
    using CControlBar::CreateEx;
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                  UINT nID = AFX_IDW_STATUS_BAR);
    // Rebuilds the panes, taking each indicator's text and width from the string resource with its
    // id.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    void GetPaneText(int nIndex, CString& rString) const;
    CString GetPaneText(int nIndex) const;
    // An unchanged text causes no repaint, and bUpdate FALSE stores the text without asking for
    // one.
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);
    // Signed, so that it can be compared with indexes that may be negative.
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}

    // One pane; its place in m_panes is its index and its order from left to right.
    struct Pane {
        UINT nID;
        // SBPS bits: stretching, border, and the disabled bit that hides the text.
        UINT nStyle;
        // Text width without the 8 pixels of padding added in layout; not used for the pane that
        // stretches.
        int cxText;
        CString strText;
    };
    // Code that changes it directly must call LayoutPanes to have the change painted.
    std::vector<Pane> m_panes;
    void LayoutPanes();

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    // Together with OnGetText, makes the bar's window text the text of its first separator pane.
    afx_msg LRESULT OnSetText(WPARAM, LPARAM lParam);
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// Gives a toolbar control its button images from a bitmap resource.
void AfxSetToolBarImages(HWND hWndToolBar, UINT nIDBitmap);
