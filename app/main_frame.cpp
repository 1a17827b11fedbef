/*
 * Runs the main window: its toolbar, status bar and menu, and a splitter with the record list
 * above and the selected record's form below. Commands go to the active pane, then the other pane,
 * then the frame. Much of the code looks after the upper row's height: GiveUpperRow notes the
 * height with the splitter height it belongs to, OnSize scales it by that share, and the settings
 * keep one height for each view. The first ActivateFrame restores the saved placement, and
 * m_bFitUpperRow makes OnSize fit the remembered height afresh until the window has its maximised
 * size.
 */
#include "app/main_frame.h"

#include "app/app_command_ids.h"
#include "app/kn_app.h"
#include "app/menu_image_toolbars.h"
#include "app/new_version_notice.h"
#include "app/reg_doc_view_manager.h"
#include "app/reg_view.h"
#include "app/shell_globals.h"
#include "app/terms_dlg.h"
#include "app/toolbar_pictures.h"
#include "app/view_manager.h"
#include "document/kn_doc.h"
#include "fields/ent_config.h"
#include "foundation/registry_key.h"
#include "foundation/term_definitions.h"
#include "foundation/text_utilities.h"
#include "foundation/time_of_day.h"
#include "foundation/window_utils.h"
#include "platform/core/win_string.h"
#include "platform/gui/cmd_ui.h"
#include "platform/gui/document.h"
#include "platform/gui/shutdown_block_reason.h"
#include "platform/gui/win_app.h"
#include "platform/gui/work_area.h"
#include "records/ent_configs.h"
#include "render/printer_data_cache.h"
#include "ui/command_images.h"
#include "ui/debug_menu.h"
#include "ui/disable_cmds_in_doc_form_design_mode_cmd.h"
#include "ui/message_box.h"
#include "ui/msg_type.h"
#include "ui/settings_dialogs.h"
#include "ui/system_colours.h"
#include "ui/window_placement.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

const char* const CMainFrame::SETTINGS_SECTION = "FrameState_4.20";
// The view's index is added to make the value's name, as in "SplitterPosition0".
const char* const CMainFrame::SPLITTER_VALUE_STEM = "SplitterPosition";
// Static, so the saved placement is restored once in a run of the program, not at each activation.
BOOL CMainFrame::s_bFirstActivation = TRUE;

namespace {

// The large toolbar's buttons; a drop-down button's value is the command its
// arrow sends.
const MYTBBUTTON kToolbarButtons[] = {
    {ID_REGDOC_RECORD_BACK, TBSTYLE_DROPDOWN, ID_REGDOC_RECORD_BACK_DROPDOWN},       // Go Back
    {ID_REGDOC_RECORD_FORWARD, TBSTYLE_DROPDOWN, ID_REGDOC_RECORD_FORWARD_DROPDOWN}, // Go Forward
    {0, TBSTYLE_SEP, 0},
    {ID_RECORD_ADD, TBSTYLE_BUTTON, 0},                                            // Add Record
    {ID_RECORD_UPDATE, TBSTYLE_BUTTON, 0},                                         // Update Record
    {ID_ANIMAL_ADD_LITTER, TBSTYLE_BUTTON, 0},                                     // Add Litter
    {ID_FORM_PRINT, TBSTYLE_DROPDOWN, ID_FORM_PRINT_DROPDOWN},                     // Print form
    {ID_ANIMAL_BREEDERS_OWNERS, TBSTYLE_BUTTON, 0},                                // Breeders/Owners
    {ID_RECENT_EMAIL_ADDRESSES, TBSTYLE_DROPDOWN, ID_RECENT_EMAIL_ADDRESSES_MENU}, // Email, recent addresses
    {ID_RECENT_WEB_SITES, TBSTYLE_DROPDOWN, ID_RECENT_WEB_SITES_MENU},             // Website, recent sites
    {ID_FILE_SAVE, TBSTYLE_BUTTON, 0},                                             // Save Database
    {ID_HELP_FINDER, TBSTYLE_BUTTON, 0},                                           // Help: the guide's index
    {ID_APP_TUTORIAL_FIRST, TBSTYLE_BUTTON, 0},                                    // Tutorial
};
const int kToolbarButtonCount = sizeof(kToolbarButtons) / sizeof(kToolbarButtons[0]);

const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_CLOCK};

// The frame's timer only wakes the idle work at least once a second.
const UINT_PTR kIdleTimer = 1;
const UINT kIdleTimerPeriod = 1000;

// In pixels. It outweighs the percentage in a very low window: 33 per cent of 60 is 19, so 20 is
// used.
const int kMinimumRowHeight = 20;
// The least share of the splitter, in per cent, that each row keeps when the window
// changes size or a remembered height is given back: a list of records above, the
// record's form below.
const int kUsableRowPercent = 33;

// The placement "forcemainwinsize" asks for.
const RECT kForcedNormalRect = {50, 50, 1346, 778};

// Help menu additions.
const UINT ID_FAQ_IMAGE = 33271;

struct HelpReferenceItem {
    const char* text;
    UINT id;
};
const HelpReferenceItem kReferenceItems[] = {
    {"&Index...\tF1", ID_HELP_FINDER},
    {"&Preferences And Configuration Reference...", ID_APP_REF_PREFERENCES},
    {"&Fields And Field Codes Reference...", ID_APP_REF_FIELDS},
    {"&Text Styles Reference...", ID_APP_REF_TEXT_STYLES},
    {"Procedures &By Subject...", ID_APP_REF_PROCEDURES},
    {"&Glossary...", ID_APP_REF_GLOSSARY},
};

// Gives the menu itself when it is a CMyMenu, else the CMyMenu found by its handle, and null for a
// null menu. RebuildMainMenu needs the program's own type to insert items with pictures.
CMyMenu* AsMyMenu(CMenu* menu)
{
    if (auto* own = dynamic_cast<CMyMenu*>(menu))
        return own;
    return menu != nullptr ? CMyMenu::FromSubmenuHandle(menu->GetSafeHmenu()) : nullptr;
}

} // namespace

void ShowFinishDesigningFirst()
{
    ShowWarning(nullptr, 0, "%s", "You need to finish designing the form before you can do this");
}

BOOL CMainFrameConfigureToolbarCmd::IsEnabled()
{
    // Customising is offered while the toolbar is made, visible and docked; a floating or hidden
    // bar disables the command.
    return CCmd::IsEnabled() && m_pTarget->m_wndToolBar.GetSafeHwnd() != nullptr &&
           m_pTarget->m_wndToolBar.IsVisible() && !m_pTarget->m_wndToolBar.IsFloating();
}

void CMainFrameConfigureToolbarCmd::Execute() { m_pTarget->m_wndToolBar.GetToolBarCtrl().Customize(); }

BOOL CMainFrameTerminologyCmd::IsEnabled() { return g_aTermTokens.GetSize() > 0 && CCmd::IsEnabled(); }

void CMainFrameTerminologyCmd::Execute()
{
    EditTerminology(dynamic_cast<CKnDoc*>(m_pTarget->GetActiveDocument()), m_pTarget);
}

BOOL MainWindowEndSessionAnswer()
{
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    // Without a main frame there is nothing that could refuse, so the session may end.
    return frame != nullptr ? frame->CanEndSession() : TRUE;
}

// A null reason withdraws the one given before; any other text is shown by the desktop while it
// waits for this window. A window that has no handle is passed over.
void SetShutdownBlockReason(CWnd* pWnd, LPCTSTR pszReason)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return;
    if (pszReason == nullptr) {
        ShutdownBlockReasonDestroy(pWnd->GetSafeHwnd());
        return;
    }
    std::wstring reason;
    // The text has one byte to a character in Windows-1252 while the system call takes wide text,
    // so byte 0x80 becomes U+20AC. The cast to unsigned char keeps bytes from 0x80 up from turning
    // negative where char is signed.
    for (const char* pch = pszReason; *pch != '\0'; ++pch)
        reason += static_cast<wchar_t>(Cp1252ToUnicode(static_cast<unsigned char>(*pch)));
    ShutdownBlockReasonCreate(pWnd->GetSafeHwnd(), reason.c_str());
}

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_QUERYENDSESSION()
    ON_WM_ENDSESSION()
    ON_WM_TIMER()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
    ON_WM_MEASUREITEM()
    ON_WM_MENUCHAR()
    ON_NOTIFY(TBN_DROPDOWN, AFX_IDW_TOOLBAR, &CMainFrame::OnToolBarDropDown)
    ON_WM_CONTEXTMENU()
    ON_COMMAND(ID_SHOW_DEFERRED_MESSAGE, &CMainFrame::OnShowDeferredMessage)
    ON_MESSAGE(WM_COPYDATA, &CMainFrame::OnCopyData)
    ON_COMMAND(ID_DEBUG_TEST_COMMAND, &CMainFrame::OnDebugTestCommand)
    ON_COMMAND(ID_HELP, &CMainFrame::OnContextHelp)
    ON_COMMAND_EX(ID_NEXT_PANE, &CMainFrame::OnNextPane)
    ON_COMMAND_EX(ID_PREV_PANE, &CMainFrame::OnNextPane)
    ON_CMD(ID_CONFIGURE_TOOLBAR, CMainFrameConfigureToolbarCmd, CMDKIND_PLAIN)
    ON_CMD(ID_CONFIGURE_TERMINOLOGY, CMainFrameTerminologyCmd, CMDKIND_PLAIN)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CLOCK, &CMainFrame::OnUpdateClock)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, &CMainFrame::OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, &CMainFrame::OnUpdateKeyIndicator)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
    : m_nTimerId(0), m_rectDropDown(0, 0, 0, 0), m_nDropDownFirst(1), m_nDropDownLast(0), m_bRestorePlacement(TRUE),
      m_bFitUpperRow(FALSE), m_nUpperRowGiven(-1), m_nShareHeight(0), m_nShareOf(0), m_sizeWindowSeen(0, 0),
      m_bShown(FALSE)
{}

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // The title reads the program's name, then the database's.
    cs.style &= ~static_cast<LONG>(FWS_PREFIXTITLE);
    // A second copy of the program finds this one by the class.
    cs.lpszClass = g_szInstanceWindowClass;
    return TRUE;
}

// Must run before the menus are loaded with their images. A toolbar's pictures are added to the
// menus only when its registration succeeded; the command texts are registered either way.
void RegisterMainMenuImages()
{
    // The image of each button of toolbar 104, in its order.
    static const int kImages[] = {0, 1, 2, 3, 88, 51, 52, 55, 9, 17, 16};
    if (RegisterCommandImageToolbar(IDR_MENU_IMAGES, kImages, static_cast<int>(std::size(kImages))))
        AddMenuImageToolbar(IDR_MENU_IMAGES);
    RegisterMenuCommandTexts(IDR_MAINFRAME);
    if (RegisterToolbarMenuImages())
        AddMenuImageToolbar(IDR_TOOLBAR_MENU_IMAGES);
    RegisterMenuCommandTexts(IDR_TOOLBAR_MENU);
    // Toolbar 106 holds pictures only: no menu goes with it.
    if (RegisterImageCommandImages())
        AddMenuImageToolbar(IDR_IMAGE_COMMANDS);
}

// Returning -1 cancels the window's creation. The base class's OnCreate comes before the bars
// because it creates the client area through OnCreateClient, and the bars then take their room
// from the frame.
int CMainFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    RegisterMainMenuImages();

    if (CFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    if (CWinApp* app = AfxGetApp()) {
        HICON icon = app->LoadIcon(IDR_MAINFRAME);
        SetIcon(icon, TRUE);
        SetIcon(icon, FALSE);
    }

    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_FLYBY, CRect(0, 0, 0, 0),
                               AFX_IDW_TOOLBAR))
        return -1;
    m_wndToolBar.GetToolBarCtrl().SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
    RegisterMainToolbarPictures();
    if (!m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    // Gives the toolbar the full set of buttons it can show; which of them appear, and in what
    // order, is settled by the saved state below.
    m_wndToolBar.SetButtons(kToolbarButtons, kToolbarButtonCount);
    const CString stateKey = GetAppRegistryPath() + SETTINGS_SECTION;
    m_wndToolBar.SetStateKey(GetAppRegistryRootKey(), stateKey, "Toolbar");
    // With no saved arrangement, the toolbar shows the whole table in its order, the ids of 0
    // standing for separators.
    if (!m_wndToolBar.RestoreButtonState()) {
        std::vector<UINT> ids;
        for (const MYTBBUTTON& button : kToolbarButtons)
            ids.push_back(button.idCommand);
        m_wndToolBar.SetButtonsFromIds(ids);
    }
    // An arrangement can leave separators with no button between them.
    m_wndToolBar.RemoveRedundantSeparators();

    if (!m_wndStatusBar.Create(this, WS_CHILD | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, sizeof(kIndicators) / sizeof(kIndicators[0])))
        return -1;

    DockControlBar(&m_wndToolBar);
    // The saved state is applied to bars that exist, so this follows the creation of both and the
    // docking of the toolbar.
    LoadBarState(SETTINGS_SECTION);
    m_palHandler.HookWnd(this);
    m_nTimerId = SetTimer(kIdleTimer, kIdleTimerPeriod, nullptr);
    // The window may show while its first database opens (with a box about the file over
    // it): its menus are the program's from the start, in the user's terms.
    RebuildMainMenu();
    return 0;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // Two rows in one column. FALSE from here on any failure stops the window's creation.
    if (!m_wndSplitter.CreateStatic(this, 2, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return FALSE;
    if (!m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CKnDocViewManager), CSize(130, 20), pContext))
        return FALSE;
    // View 0's height serves while the window is being made; the first ActivateFrame then applies
    // the height of the view that is active.
    GiveUpperRow(GetStoredSplitterHeight(0));
    if (!m_wndSplitter.CreateView(1, 0, RUNTIME_CLASS(CNoUIViewManager), CSize(0, 0), pContext))
        return FALSE;
    // the lower pane shows the record selected above through its form
    if (auto* pUpper = dynamic_cast<CRegDocViewManager*>(m_wndSplitter.GetPane(0, 0)))
        pUpper->LinkRecordDisplay(dynamic_cast<CViewManager*>(m_wndSplitter.GetPane(1, 0)), pContext);
    return TRUE;
}

// Null before the splitter exists, and also when the upper pane is not a view manager, so callers
// test the result.
CViewManager* CMainFrame::GetDocViewManager() const
{
    if (m_wndSplitter.GetSafeHwnd() == nullptr)
        return nullptr;
    return dynamic_cast<CViewManager*>(m_wndSplitter.GetPane(0, 0));
}

void CMainFrame::FocusRecordList()
{
    CViewManager* manager = GetDocViewManager();
    auto* view = manager != nullptr ? dynamic_cast<CRegView*>(manager->GetView(manager->GetActiveIndex())) : nullptr;
    if (view == nullptr)
        return;
    // The view becomes the frame's active one before its list takes the keyboard, so that commands
    // and focus go to the same place.
    SetActiveView(view);
    view->FocusIndexList();
}

// The upper row's height in pixels for view n: the remembered one fitted to the present window, or
// a default share when none is stored. Views past the first have one default percentage between
// them.
int CMainFrame::GetStoredSplitterHeight(int n) const
{
    CString name = CString(SPLITTER_VALUE_STEM) + FormatInt(n);
    int height = -1;
    // The missing value's -1 survives the trip through UINT, so it lands in the default branch
    // below together with a stored zero or negative height.
    if (CWinApp* app = AfxGetApp())
        height = static_cast<int>(app->GetProfileInt(SETTINGS_SECTION, name, static_cast<UINT>(-1)));
    CRect client;
    GetClientRect(&client);
    if (height <= 0) {
        // Start from the register's share of the window.
        const int percent = GetEntConfig(n != 0).m_nDefaultSplitterPercent;
        // A client area 600 high at 40 per cent gives 240. A percentage that yields nothing, or
        // the full height or more, falls back to half, here 300.
        height = client.Height() * percent / 100;
        if (height <= 0 || height >= client.Height())
            height = client.Height() / 2;
        return height;
    }
    // Remembered in a larger window (maximised, or on a larger screen), or with a row
    // dragged nearly shut: each row keeps a usable share of the window as it is now.
    const int splitterHeight = GetSplitterHeight();
    return UsableUpperRowHeight(height, splitterHeight > 0 ? splitterHeight : client.Height());
}

// Keeps a usable share for both rows. In a splitter 600 high the least is 198, so a remembered 500
// becomes 402 and a remembered 50 becomes 198; heights between 198 and 402 stay as they are.
// Without a splitter height there is nothing to fit to, and the height comes back unchanged.
int CMainFrame::UsableUpperRowHeight(int height, int splitterHeight)
{
    if (splitterHeight <= 0)
        return height;
    const int least = std::max(kMinimumRowHeight, splitterHeight * kUsableRowPercent / 100);
    // Two least heights do not fit: in a splitter 30 high each row would want 20, so it is halved
    // to 15. This also keeps std::clamp below from getting a lower bound above its upper one,
    // which is undefined.
    if (splitterHeight - least < least)
        return splitterHeight / 2;
    return std::clamp(height, least, splitterHeight - least);
}

int CMainFrame::GetSplitterHeight() const
{
    if (m_wndSplitter.GetSafeHwnd() == nullptr)
        return 0;
    // Its place in the frame, which the frame gives it at once, also while its own layout
    // waits for the window to show.
    CRect splitter;
    m_wndSplitter.GetWindowRect(&splitter);
    return std::max(0, splitter.Height());
}

// Sets the row and notes what OnSize needs. m_nUpperRowGiven lets it tell a height set here from
// one the user dragged, and m_nShareHeight out of m_nShareOf is the fraction it scales by. A row
// set without these notes would be taken for the user's own choice.
void CMainFrame::GiveUpperRow(int height)
{
    m_wndSplitter.SetRowInfo(0, height, kMinimumRowHeight);
    m_wndSplitter.RecalcLayout();
    m_nUpperRowGiven = height;
    m_nShareHeight = height;
    m_nShareOf = GetSplitterHeight();
}

// True while the window already counts as maximised but still has the size of its restored
// rectangle, because the window manager has not enlarged it yet. Sizes alone are compared:
// rcNormalPosition is in workspace coordinates, whose origin can differ from the screen's.
BOOL CMainFrame::IsAwaitingMaximise() const
{
    if (!IsZoomed())
        return FALSE;
    WINDOWPLACEMENT placement = {};
    // The system call requires the structure's length to be filled in first.
    placement.length = sizeof(placement);
    if (!GetWindowPlacement(&placement))
        return FALSE;
    CRect window;
    GetWindowRect(&window);
    return window.Size() == CRect(placement.rcNormalPosition).Size();
}

void CMainFrame::RestoreSplitterPosition(int n)
{
    if (m_wndSplitter.GetSafeHwnd() == nullptr)
        return;
    GiveUpperRow(GetStoredSplitterHeight(n));
}

// Stores nothing before ActivateFrame has run, so the provisional height from OnCreateClient
// cannot replace the one the user left.
void CMainFrame::StoreSplitterPosition(int n)
{
    // While the window waits to be maximised, the row shows the remembered height fitted to
    // a window of another size: what is remembered stays.
    if (m_wndSplitter.GetSafeHwnd() == nullptr || !m_bShown || m_bFitUpperRow)
        return;
    // Stored in plain pixels under the view's own name; GetStoredSplitterHeight does the fitting
    // to the window when it is read back.
    int current = 0, minimum = 0;
    m_wndSplitter.GetRowInfo(0, current, minimum);
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(SETTINGS_SECTION, CString(SPLITTER_VALUE_STEM) + FormatInt(n), current);
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Every item of an open drop-down menu can be chosen.
    if (nCode == CN_UPDATE_COMMAND_UI && pExtra != nullptr && m_nDropDownFirst <= nID && nID <= m_nDropDownLast) {
        // TrackDropDownMenu sets this range while its menu is open. The constructor starts it as 1
        // to 0, which no id fits.
        static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
        return TRUE;
    }
    if (m_wndSplitter.GetSafeHwnd() != nullptr) {
        // The active pane is asked first, so a command that both panes know acts on the one in
        // use.
        CWnd* active = GetSplitterActivePane(&m_wndSplitter);
        auto* activeManager = dynamic_cast<CViewManager*>(active);
        if (activeManager != nullptr && activeManager->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        for (int row = 0; row < m_wndSplitter.GetRowCount(); ++row)
            for (int col = 0; col < m_wndSplitter.GetColumnCount(); ++col) {
                auto* manager = dynamic_cast<CViewManager*>(m_wndSplitter.GetPane(row, col));
                // The active manager has already declined, so it is left out and does not see the
                // same message twice.
                if (manager != nullptr && manager != activeManager &&
                    manager->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
                    return TRUE;
            }
    }
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// A click on a button's arrow. The command kept in the button's dwData is sent in place of the
// button's own, and its handler builds the menu with PrepareDropDownMenu and TrackDropDownMenu.
void CMainFrame::OnToolBarDropDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    auto* notice = reinterpret_cast<NMTOOLBAR*>(pNMHDR);
    CToolBarCtrl& bar = m_wndToolBar.GetToolBarCtrl();
    const int index = static_cast<int>(bar.CommandToIndex(static_cast<UINT>(notice->iItem)));
    TBBUTTON button = {};
    // Without a command in dwData the button has no menu to open.
    if (index < 0 || !bar.GetButton(index, &button) || button.dwData == 0)
        return;
    CRect rect;
    if (!bar.GetItemRect(index, &rect))
        return;
    m_wndToolBar.ClientToScreen(&rect);
    m_rectDropDown = rect;
    // Sent rather than posted, so that the handler runs while m_rectDropDown still holds this
    // button's rectangle.
    SendMessage(WM_COMMAND, static_cast<WPARAM>(button.dwData), 0);
}

void CMainFrame::OnContextMenu(CWnd* pWnd, CPoint pos)
{
    if (pWnd != nullptr && m_wndToolBar.GetSafeHwnd() != nullptr && pWnd->GetSafeHwnd() == m_wndToolBar.GetSafeHwnd()) {
        ShowToolBarMenu(pos);
        return;
    }
    CFrameWnd::OnContextMenu(pWnd, pos);
}

// The resource is a menu bar whose first submenu holds the items. They are copied into a popup
// that can be tracked on its own and gives back the item chosen.
void CMainFrame::ShowToolBarMenu(CPoint point)
{
    CMyMenu resource;
    if (!resource.LoadWithImages(IDR_TOOLBAR_MENU))
        return;
    const CMyMenu* items = resource.GetSubMenu(0);
    if (items == nullptr)
        return;
    if (point.x < 0 || point.y < 0) {
        // Asked from the keyboard: under the first button.
        CRect bar;
        m_wndToolBar.GetWindowRect(&bar);
        point = CPoint(bar.left + 4, bar.top + 4);
    }
    CMyPopupMenu menu;
    menu.m_bRelativePos = FALSE; // the point is on the screen already
    menu.SetOwnerAndPos(this, point.x, point.y);
    for (int i = 0; i < items->GetItemCount(); ++i) {
        const CMyMenuItem* item = items->GetItem(i);
        if (item->m_nID == 0)
            menu.AppendSeparator();
        else
            menu.AddItem(MF_STRING, static_cast<UINT>(item->m_nID), 0, item->m_strText);
    }
    // Sets the items' states before the menu shows, by asking this frame about each command.
    UpdatePopupMenuCommands(&menu, this);
    // The choice comes back instead of being sent, and is 0 when the menu is dismissed; a real
    // choice then goes out as an ordinary command.
    const UINT chosen = menu.TrackReturnCmd(TPM_RIGHTBUTTON);
    if (chosen != 0)
        SendMessage(WM_COMMAND, chosen, 0);
}

// Places the menu at the lower left corner of the button last noted by OnToolBarDropDown, so it
// belongs in the handling of the command sent from there.
void CMainFrame::PrepareDropDownMenu(CMyPopupMenu* menu)
{
    menu->m_bRelativePos = FALSE; // the button's rectangle is on the screen already
    menu->SetOwnerAndPos(this, m_rectDropDown.left, m_rectDropDown.bottom);
}

// Returns the chosen item's place counted from 0, or -1 for an empty or dismissed menu. The place
// is worked out from the ids, so the menu's items must have consecutive ids in menu order: with
// ids 500 to 504, choosing 502 gives 2.
int CMainFrame::TrackDropDownMenu(CMyPopupMenu* menu)
{
    const int count = menu->GetMenuItemCount();
    if (count <= 0)
        return -1;
    const UINT first = menu->GetMenuItemID(0);
    const UINT last = menu->GetMenuItemID(count - 1);
    if (last < first)
        return -1;
    // Opens the range that OnCmdMsg enables, since the items' ids need have no update handler of
    // their own.
    m_nDropDownFirst = first;
    m_nDropDownLast = last;
    const UINT chosen = menu->TrackReturnCmd(TPM_VERTICAL);
    m_nDropDownFirst = first;
    // Closes the range by putting its end below its start, such as 500 to 499.
    m_nDropDownLast = first - 1;
    return chosen >= first && chosen <= last ? static_cast<int>(chosen - first) : -1;
}

// Captions and texts are kept in two arrays in step, so a null is stored as an empty string to
// keep the indexes matched. A command is posted only for the first text in the queue;
// OnShowDeferredMessage posts the next one itself.
void CMainFrame::QueueDeferredMessage(const char* caption, const char* text)
{
    m_aQueuedCaptions.Add(caption != nullptr ? caption : "");
    m_aQueuedTexts.Add(text != nullptr ? text : "");
    if (m_aQueuedTexts.GetSize() == 1)
        PostMessage(WM_COMMAND, ID_SHOW_DEFERRED_MESSAGE, 0);
}

void CMainFrame::OnShowDeferredMessage()
{
    // The queue can be empty here: a message queued while a box is open posts a command, and the
    // closing box may post another for the same message.
    if (m_aQueuedTexts.GetSize() == 0)
        return;
    const CString caption = m_aQueuedCaptions.GetSize() > 0 ? m_aQueuedCaptions[0] : CString();
    const CString text = m_aQueuedTexts[0];
    if (m_aQueuedCaptions.GetSize() > 0)
        m_aQueuedCaptions.RemoveAt(0);
    // Taken out before the box opens. The box handles messages while it waits, so this method can
    // be entered again and would otherwise show the same text twice.
    m_aQueuedTexts.RemoveAt(0);
    if (!text.IsEmpty())
        ShowInfoSystemModalWithCaption(nullptr, caption, "%s", static_cast<LPCTSTR>(text));
    if (m_aQueuedTexts.GetSize() > 0)
        PostMessage(WM_COMMAND, ID_SHOW_DEFERRED_MESSAGE, 0);
}

BOOL CMainFrame::CanEndSession()
{
    // Nothing is asked while the desktop ends the session: an unsaved
    // database refuses, with its reason, and is kept as a saved session if
    // the session ends all the same.
    if (auto* database = dynamic_cast<CKnDoc*>(GetActiveDocument()))
        return database->QueryEndSession(this);
    return TRUE;
}

void CMainFrame::RebuildMainMenu()
{
    // The window lets go of its menu before the old one is destroyed. If the new one cannot be
    // loaded, the window stays without a menu.
    SetMenu(nullptr);
    if (m_pMenuBar != nullptr) {
        m_pMenuBar->DestroyMenu();
        delete m_pMenuBar;
        m_pMenuBar = nullptr;
    }
    m_mainMenu.m_bMenuBar = TRUE;
    if (!m_mainMenu.LoadWithImages(IDR_MAINFRAME))
        return;
    if (IsDebugMenuEnabled())
        AddDebugMenu(&m_mainMenu);

    int position = -1;
    CMyMenu* help = AsMyMenu(FindSubMenuByPath(&m_mainMenu, "Help", MENUFIND_EXACT, &position));
    if (help != nullptr) {
        const int tipPosition = help->FindItemById(ID_APP_TIP_OF_THE_DAY);
        // New items go in ahead of the tip of the day, or at the end of the menu when that item is
        // absent.
        int before = tipPosition >= 0 ? tipPosition : help->GetItemCount();
        auto insert = [&](UINT id, const char* text, UINT image) {
            // An item whose text is there already is not added again. Each one added moves the
            // position on, so the items appear in the order of the calls below.
            if (FindMenuItemByText(help, text, MENUFIND_EXACT) >= 0)
                return;
            help->InsertItem(static_cast<UINT>(before), MF_BYPOSITION | MF_OWNERDRAW, id, text, -1,
                             static_cast<int>(image));
            ++before;
        };
        if (g_aTutorials.GetSize() > 0)
            insert(ID_APP_TUTORIAL_FIRST, g_aTutorials.GetSize() == 1 ? "&Tutorial..." : "&Tutorials...",
                   ID_APP_TUTORIAL_FIRST);
        if (!g_strUserGuidePdf.IsEmpty() || !g_strUserGuideHelpFile.IsEmpty())
            insert(ID_APP_USER_GUIDE, "&User Guide...", ID_HELP_FINDER);
        insert(ID_APP_FAQ, "&Frequently Asked Questions...", ID_FAQ_IMAGE);
        if (FindMenuItemByText(help, "&Reference", MENUFIND_EXACT) < 0) {
            auto* reference = new CMyMenu;
            reference->CreatePopupMenu();
            for (const HelpReferenceItem& item : kReferenceItems)
                reference->AppendItem(MF_OWNERDRAW, item.id, item.text);
            // The PDF entry appears when the file's path is known, the same condition on which its
            // command opens anything.
            if (!g_strPdfReferencePath.IsEmpty()) {
                reference->AppendSeparator();
                reference->AppendItem(MF_OWNERDRAW, ID_APP_REF_PDF, "P&DF Reference...");
            }
            help->InsertPopup(static_cast<UINT>(before), MF_BYPOSITION | MF_POPUP, reference, "&Reference", -1,
                              static_cast<int>(ID_HELP_FINDER));
        }
    }
    // The bar's own entries carry their texts: the desktop draws the bar.
    for (int i = 0; i < m_mainMenu.GetItemCount(); ++i) {
        CMyMenuItem* item = m_mainMenu.GetItem(i);
        HMENU submenu = ::GetSubMenu(m_mainMenu.GetSafeHmenu(), i);
        // Entries that open no submenu are left alone. The others become plain text items on the
        // same submenu handle.
        if (item != nullptr && submenu != nullptr)
            ::ModifyMenu(m_mainMenu.GetSafeHmenu(), static_cast<UINT>(i), MF_BYPOSITION | MF_STRING | MF_POPUP,
                         reinterpret_cast<UINT_PTR>(submenu), item->m_strText);
    }
    SetMenu(&m_mainMenu);
    DrawMenuBar();
}

void CMainFrame::ActivateFrame(int nCmdShow)
{
    // Noted before anything is shown, because StoreSplitterPosition and OnDestroy save nothing for
    // a window that was never activated.
    m_bShown = TRUE;
    if (s_bFirstActivation && m_bRestorePlacement) {
        s_bFirstActivation = FALSE;
        int showCommand = nCmdShow;
        if (ExchangePlacement(FALSE, &showCommand))
            nCmdShow = showCommand;
        // Set before the base class shows the window, so that the sizes arriving meanwhile fit the
        // remembered height again instead of scaling a provisional one.
        m_bFitUpperRow = TRUE;
        CFrameWnd::ActivateFrame(nCmdShow);
        // The upper row's share is of the window as it is shown; where the window manager
        // has yet to maximise the window, of the window it maximises.
        if (CViewManager* manager = GetDocViewManager())
            RestoreSplitterPosition(manager->GetActiveIndex());
        // OnSize may have cleared the flag already. It stays set only if the window is still
        // waiting for its maximised size.
        m_bFitUpperRow = m_bFitUpperRow && IsAwaitingMaximise();
        return;
    }
    CFrameWnd::ActivateFrame(nCmdShow);
}

// Saves the window's placement or restores it. FALSE means the settings key could not be opened or
// the placement not captured; the show command is then left as the caller set it. On a restore it
// receives the way the window should be shown.
BOOL CMainFrame::ExchangePlacement(BOOL save, int* showCommand)
{
    CWindowPlacement placement;
    placement.m_bMaximised = TRUE;
    // A first start's window is maximised; restored, it is a smaller window in the middle
    // of the work area.
    RECT work = {};
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // Four fifths of the work area, centred. With 1920 by 1040 at the origin the window is 1536 by
    // 832, its corner at 192, 104.
    const LONG width = (work.right - work.left) * 4 / 5, height = (work.bottom - work.top) * 4 / 5;
    const LONG left = work.left + (work.right - work.left - width) / 2;
    const LONG top = work.top + (work.bottom - work.top - height) / 2;
    placement.m_rectDefault = RECT{left, top, left + width, top + height};
    CRegistryKey key;
    if (!key.Open(SETTINGS_SECTION, FALSE, KEY_READ | KEY_WRITE))
        return FALSE;
    if (save && !placement.CaptureFromWindow(this, PLACEMENT_FULL))
        return FALSE;
    placement.Exchange(save, &key, PLACEMENT_FULL);
    if (!save) {
        if (!g_bForceMainWinSize) {
            const int chosen = placement.ApplyToWindow(this, PLACEMENT_FULL);
            if (showCommand != nullptr)
                *showCommand = chosen;
        } else {
            // The forced placement replaces the saved one for this start: 1296 by 728 pixels,
            // which CenterWindow then centres, so the rectangle's own position does not last.
            WINDOWPLACEMENT forced = {};
            forced.length = sizeof(forced);
            forced.showCmd = SW_SHOWNORMAL;
            forced.rcNormalPosition = kForcedNormalRect;
            forced.ptMinPosition = POINT{0, 0};
            // A maximised window starts one border's width outside the screen, which hides its
            // borders.
            forced.ptMaxPosition = POINT{-::GetSystemMetrics(SM_CXBORDER), -::GetSystemMetrics(SM_CYBORDER)};
            SetWindowPlacement(&forced);
            CenterWindow();
            if (showCommand != nullptr)
                *showCommand = SW_SHOWNORMAL;
        }
    }
    key.Close();
    return TRUE;
}

LRESULT CMainFrame::OnCopyData(WPARAM, LPARAM lParam)
{
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // A path: bytes without a NUL among them.
    if (data == nullptr || data->dwData != kOpenHandedOnDatabase || data->lpData == nullptr ||
        std::memchr(data->lpData, '\0', data->cbData) != nullptr)
        return HANDED_ON_NOT_TAKEN;
    // The bytes belong to the sender and last only as long as this message, and they have no NUL
    // at the end, so they are copied by their length.
    return TakeHandedOnDatabase(CString(static_cast<const char*>(data->lpData), static_cast<int>(data->cbData)));
}

void CMainFrame::OnClose()
{
    if (!PrepareToClose())
        return;
    // Saved while the bars still exist: the base class goes on to close the database and destroy
    // the window.
    SaveBarState(SETTINGS_SECTION);
    CFrameWnd::OnClose();
}

// FALSE keeps the window open, which happens while a form is being designed. The question about
// changed settings has no say in it, as its result is not used.
BOOL CMainFrame::PrepareToClose()
{
    if (g_bDocFormDesignMode) {
        ShowFinishDesigningFirst();
        return FALSE;
    }
    PromptSaveChangedSettings(FALSE);
    return TRUE;
}

BOOL CMainFrame::OnQueryEndSession() { return CanEndSession(); }

// Also arrives with bEnding FALSE, when the session was asked to end but goes on after all. The
// database is told in both cases, so that it can act on the difference.
void CMainFrame::OnEndSession(BOOL bEnding)
{
    if (auto* database = dynamic_cast<CKnDoc*>(GetActiveDocument()))
        database->SaveSessionAtShutdown(this, bEnding, g_strDataFolder);
    CFrameWnd::OnEndSession(bEnding);
}

void CMainFrame::OnDestroy()
{
    if (IsMessageTypeEnabled("EnableUpdateInfo", nullptr))
        ShowNewVersionNotice();
    // Done here because the window can still be measured. A window that was never shown would
    // replace the user's placement with its initial one.
    if (m_bRestorePlacement && m_bShown)
        ExchangePlacement(TRUE, nullptr);
    if (m_nTimerId != 0) {
        KillTimer(m_nTimerId);
        m_nTimerId = 0;
    }
    CFrameWnd::OnDestroy();
}

void CMainFrame::OnSize(UINT nType, int cx, int cy)
{
    const BOOL split = m_wndSplitter.GetSafeHwnd() != nullptr && m_wndSplitter.GetRowCount() > 1;
    // A height the row was given since (the user dragged the divider, a view was shown)
    // is the share it keeps, of the splitter as it was.
    if (split && m_wndSplitter.GetRowIdealHeight(0) != m_nUpperRowGiven && GetSplitterHeight() > 0) {
        // Read before the base class lays the window out again: the dragged height has to be
        // paired with the splitter height it was dragged in, not the new one.
        m_nShareHeight = m_wndSplitter.GetRowIdealHeight(0);
        m_nShareOf = GetSplitterHeight();
    }
    CFrameWnd::OnSize(nType, cx, cy);
    // A minimised window reports a size of 0 by 0, and the share must outlast that.
    if (!split || cx <= 0 || cy <= 0)
        return;
    // Once the user has moved the divider, that height counts and the remembered one is no longer
    // fitted.
    if (m_wndSplitter.m_bMovedByUser)
        m_bFitUpperRow = FALSE;
    CRect window;
    GetWindowRect(&window);
    // Tells a change of the window itself from a change inside it, such as a bar appearing: the
    // first scales the row, the second leaves its height.
    const BOOL windowResized = window.Size() != m_sizeWindowSeen;
    m_sizeWindowSeen = window.Size();
    if (m_bFitUpperRow) {
        // While the maximised size is awaited, the height is worked out afresh from the settings
        // at each size, and the wait is then tested again.
        if (CViewManager* manager = GetDocViewManager())
            RestoreSplitterPosition(manager->GetActiveIndex());
        m_bFitUpperRow = IsAwaitingMaximise();
        return;
    }
    const int height = GetSplitterHeight();
    if (height <= 0)
        return;
    if (m_nShareOf <= 0 || !windowResized) {
        // The first size the splitter has, or the room the menu bar or the status bar took
        // or gave: the row keeps its height, which is its share from now on.
        m_nShareHeight = m_wndSplitter.GetRowIdealHeight(0);
        m_nShareOf = height;
        return;
    }
    // Each row keeps its share of the window, whatever size the window takes.
    const int upper = static_cast<int>((static_cast<long long>(m_nShareHeight) * height + m_nShareOf / 2) / m_nShareOf);
    // Half the divisor was added to round to the nearest pixel: a share of 200 in 500, with the
    // splitter now 334 high, is 133.6 and gives 134.
    if (upper != m_wndSplitter.GetRowIdealHeight(0)) {
        m_wndSplitter.SetRowInfo(0, upper, kMinimumRowHeight);
        m_wndSplitter.RecalcLayout();
    }
    // Marks the height as the frame's own, so the next OnSize does not take it for a drag. The
    // share itself stays as it was, so repeated resizing does not pile up rounding errors.
    m_nUpperRowGiven = upper;
}

// Nothing to do: the arrival of the message is enough to wake the idle pass, which brings the
// clock up to date.
void CMainFrame::OnTimer(UINT_PTR) {}

void CMainFrame::OnSysColorChange() { RefreshSystemColours(); }

void CMainFrame::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CFrameWnd::OnSettingChange(uFlags, lpszSection);
    // A change of the default printer is announced by this message too, so printer data no longer
    // in use is let go here.
    FreeUnusedPrinterData();
}

// The program's own menu items are measured by CMyMenu; whatever it does not recognise goes to the
// base class.
void CMainFrame::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (CMyMenu::MeasureOwnItem(lpMeasureItemStruct))
        return;
    CFrameWnd::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

LRESULT CMainFrame::OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu)
{
    // Windows cannot find the underlined letter of an item that the program draws itself, so for
    // such menus the key is matched here.
    if (IsMyMenu(pMenu))
        return HandleMenuChar(nChar, nFlags, pMenu);
    return CFrameWnd::OnMenuChar(nChar, nFlags, pMenu);
}

void CMainFrame::OnUpdateClock(CCmdUI* pCmdUI)
{
    CTimeOfDay now;
    now.SetToNow();
    pCmdUI->SetText(now.Format());
    pCmdUI->Enable(TRUE);
}

void CMainFrame::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    const int key = pCmdUI->m_nID == ID_INDICATOR_CAPS ? VK_CAPITAL : VK_NUMLOCK;
    // The low bit of the key's state is its toggle, on or off, whereas the high bit would tell
    // whether it is held down.
    pCmdUI->Enable((::GetKeyState(key) & 1) != 0);
}

void CMainFrame::OnDebugTestCommand() {}

void CMainFrame::OnContextHelp()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->OnHelp();
}

BOOL CMainFrame::OnNextPane(UINT nID)
{
    // Serves both pane commands, which is why it takes the id; moving back is the TRUE case. FALSE
    // lets the command go on to other handlers.
    if (m_wndSplitter.GetSafeHwnd() == nullptr)
        return FALSE;
    m_wndSplitter.ActivateNextPane(nID == ID_PREV_PANE);
    return TRUE;
}
