// CMainFrame: the program's main window. Its large toolbar is docked at the
// left, its client area is a splitter of two rows of view managers (the
// database's record view above, the record display below), and it offers
// every command to those managers before the usual routing. It remembers its
// placement, the upper row's height and the toolbar in the settings, rebuilds
// the Help menu at run time, shows queued information messages one at a
// time, tracks drop-down menus under toolbar buttons, takes part in ending
// the desktop session and, when it closes, looks for a new program version.
#pragma once

#include "app/app_command_ids.h"
#include "app/our_splitter_wnd.h"
#include "platform/gui/control_bar.h"
#include "platform/gui/frame_wnd.h"
#include "ui/cmd_base.h"
#include "ui/drop_down_menu_host.h"
#include "ui/msg_hook.h"
#include "ui/my_menu.h"
#include "ui/my_tool_bar.h"

class CViewManager;

// The main window's resources: title string, menu, accelerators, toolbar.
#define IDR_MAINFRAME 103
// The large toolbar's context menu.
#define IDR_TOOLBAR_MENU 105
// The small pictures of the main menu's commands.
#define IDR_MENU_IMAGES 104


class CMainFrame : public CFrameWnd, public CDropDownMenuHost {
    DECLARE_DYNCREATE(CMainFrame)
public:
    // The settings section of the window's state and the stem of the upper
    // row's height values.
    static const char* const SETTINGS_SECTION;
    static const char* const SPLITTER_VALUE_STEM;

    CMainFrame();
    ~CMainFrame() override;

    // The placement is applied the first time any main window is activated.
    static BOOL s_bFirstActivation;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void ActivateFrame(int nCmdShow = -1) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    // FALSE (after saying why) while a form is being designed; otherwise the
    // changed settings are saved.
    virtual BOOL PrepareToClose();
    // Loads or saves the window's placement; `showCommand` receives the show
    // command a load chose.
    virtual BOOL ExchangePlacement(BOOL save, int* showCommand);

    // The document's view manager: the upper row.
    CViewManager* GetDocViewManager() const;
    // The record view of the upper row made the active view, its list of records given
    // the keyboard.
    void FocusRecordList();
    // The upper row's height remembered for the view at position n (-1: none).
    void RestoreSplitterPosition(int n);
    void StoreSplitterPosition(int n);
    // The height the upper row gets for n from the settings or its default; a height from
    // the settings that no longer fits the window is brought back within the usable range.
    int GetStoredSplitterHeight(int n) const;
    // The upper row's heights that leave each row a usable share of a splitter this high
    // (at least a third of it): the height given brought within them.
    static int UsableUpperRowHeight(int height, int splitterHeight);
    // Shown after the current message, one at a time, in order.
    void QueueDeferredMessage(const char* caption, const char* text);
    // A drop-down menu opens under the toolbar button whose arrow was pressed;
    // tracking answers the chosen item's position or -1 (the database's e-mail and
    // web-site arrows find the main window through CDropDownMenuHost).
    void PrepareDropDownMenu(CMyPopupMenu* menu) override;
    int TrackDropDownMenu(CMyPopupMenu* menu) override;
    // The active database's answer to the end of the desktop session.
    BOOL CanEndSession();
    // The menu bar from the menu resource, with the Help menu's items for the
    // help files found and the Debug menu when it is enabled.
    void RebuildMainMenu();
    // The large toolbar's context menu (menu 105) at a point of the screen (negative:
    // under the toolbar's first button); the chosen command is sent to the frame.
    void ShowToolBarMenu(CPoint point);

    COurSplitterWnd m_wndSplitter;
    CStatusBar m_wndStatusBar;
    CMyToolBar m_wndToolBar;
    CPalMsgHandler m_palHandler;
    UINT_PTR m_nTimerId;
    CMyMenu m_mainMenu;
    CRect m_rectDropDown;
    UINT m_nDropDownFirst;
    UINT m_nDropDownLast;
    CStringArray m_aQueuedCaptions;
    CStringArray m_aQueuedTexts;
    BOOL m_bRestorePlacement;
    // Set from the first activation until the window stands at its remembered size (a
    // window manager may maximise it some time after it was shown) or the user moves the
    // divider: meanwhile the upper row takes its remembered height at every size.
    BOOL m_bFitUpperRow;
    // The height the frame last gave the upper row (-1: none), and the row's share of the
    // splitter that the row keeps whatever size the window takes: this height of a
    // splitter this high (0 high: none yet).
    int m_nUpperRowGiven;
    int m_nShareHeight;
    int m_nShareOf;
    // The window's size when its client area last changed size: where it stays the same,
    // the frame's own bars took or gave the room, and the upper row keeps its height.
    CSize m_sizeWindowSeen;
    // The window has been shown. One that never was (made for a database that did not
    // open) keeps neither its placement nor its upper row when it goes: they are not the
    // user's.
    BOOL m_bShown;

protected:
    // The splitter's height, 0 before it has one.
    int GetSplitterHeight() const;
    // The upper row made this high, its share kept from now on.
    void GiveUpperRow(int height);
    // Asked to be maximised, the window still stands at its normal size: the window
    // manager has yet to maximise it.
    BOOL IsAwaitingMaximise() const;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg BOOL OnQueryEndSession();
    // The desktop session ends: unsaved changes are kept as a saved session
    // for the next start before the documents close.
    afx_msg void OnEndSession(BOOL bEnding);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSysColorChange();
    afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg LRESULT OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu);
    afx_msg void OnToolBarDropDown(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg void OnShowDeferredMessage();
    // Data from a second start of the program: the database it was started with
    // (TakeHandedOnDatabase); 0 for anything else.
    afx_msg LRESULT OnCopyData(WPARAM wParam, LPARAM lParam);
    afx_msg void OnUpdateClock(CCmdUI* pCmdUI);
    afx_msg void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
    afx_msg void OnDebugTestCommand();
    // Help for where the user is: a Help button or F1 in any window of the program.
    afx_msg void OnContextHelp();
    // F6 and Shift+F6: the keyboard to the next pane, or back to the one before.
    afx_msg BOOL OnNextPane(UINT nID);
    DECLARE_MESSAGE_MAP()
};

// Configure > Configure Large Toolbar: the toolbar's customising dialog,
// while the toolbar is shown and docked.
class CMainFrameConfigureToolbarCmd : public CCmd<CMainFrame> {
public:
    using CCmd::CCmd;
    BOOL IsEnabled() override;
    void Execute() override;
};

// Configure > Advanced > Terminology for the open database.
class CMainFrameTerminologyCmd : public CCmd<CMainFrame> {
public:
    using CCmd::CCmd;
    // Only while some term is defined to be configured.
    BOOL IsEnabled() override;
    void Execute() override;
};

// "You need to finish designing the form before you can do this".
// The pictures and texts of the main menu's commands, for every menu that shows them.
void RegisterMainMenuImages();
void ShowFinishDesigningFirst();

// The main window's answer to the end of the desktop session, which dialogs
// give while they are open (TRUE without a main window).
BOOL MainWindowEndSessionAnswer();
// The reason the desktop is given for not ending the session yet, registered
// for the window; nullptr removes it.
void SetShutdownBlockReason(CWnd* pWnd, LPCTSTR pszReason);
