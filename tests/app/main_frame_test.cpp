// The main window as a breeder sees it: the large toolbar at the left, the
// two rows of view managers, the menus, the remembered placement and upper
// row, the routing of commands to the panes, drop-down menus under toolbar
// buttons, queued messages and the refusal to close while a form is designed.
#include "app/dummy_view.h"
#include "app/kn_app.h"
#include "app/main_frame.h"
#include "app/reg_doc_view_manager.h"
#include "app/settings_root.h"
#include "app/shell_globals.h"
#include "document/kn_doc.h"
#include "document/kn_doc_settings.h"
#include "foundation/registry_key.h"
#include "foundation/term_expansion.h"
#include "foundation/window_utils.h"
#include "platform/gui/cmd_ui.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/shutdown_block_reason.h"
#include "platform/gui/win_app.h"
#include "platform/gui/work_area.h"
#include "render/guide_text.h"
#include "tests/app/found_help_files.h"
#include "tests/app/started_program.h"
#include "tests/document/doc_test_util.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/source_folders.h"
#include "tests/support/test_in_new_process.h"
#include "tests/support/window_pictures.h"
#include "ui/disable_cmds_in_doc_form_design_mode_cmd.h"
#include "ui/keyboard_letters.h"
#include "ui/my_menu.h"
#include "ui/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A command target that counts the commands offered to it.
class CCountingView : public CView {
    DECLARE_DYNCREATE(CCountingView)
public:
    void OnDraw(CDC*) override {}
    static std::vector<UINT>& Handled()
    {
        static std::vector<UINT> handled;
        return handled;
    }

protected:
    afx_msg void OnCounted() { Handled().push_back(44001); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CCountingView, CView)
BEGIN_MESSAGE_MAP(CCountingView, CView)
    ON_COMMAND(44001, &CCountingView::OnCounted)
END_MESSAGE_MAP()

class MainFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartedProgram();
        SetProgramSettingsRoot("Main Frame Test Ltd", ::testing::UnitTest::GetInstance()->current_test_info()->name());
        CMainFrame::s_bFirstActivation = TRUE;
        g_bForceMainWinSize = FALSE;
        g_bDocFormDesignMode = FALSE;
        ForgetFoundHelpFiles();
        AfxClearModalAnswers();
        AfxGetAnsweredModalTexts().RemoveAll();
        // The test owns its database; closing the window must not delete it.
        m_database.m_bAutoDelete = FALSE;
        ASSERT_TRUE(StartEmptyDatabase(m_database));
    }

    void TearDown() override
    {
        // Closing the program's main window would end the program.
        AfxGetApp()->m_pMainWnd = m_pProgramWindow;
        if (m_pFrame != nullptr && ::IsWindow(m_pFrame->GetSafeHwnd()))
            m_pFrame->DestroyWindow();
        AfxPumpUntilIdle();
    }

    // A main window over the test's database, shown as start-up shows it.
    CMainFrame& OpenFrame(BOOL show = TRUE)
    {
        CCreateContext context;
        context.m_pCurrentDoc = &m_database;
        context.m_pNewViewClass = RUNTIME_CLASS(CDummyView1);
        m_pFrame = new CMainFrame;
        EXPECT_TRUE(m_pFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context));
        // The idle pass updates the main window's menus and buttons.
        m_pProgramWindow = AfxGetApp()->m_pMainWnd;
        AfxGetApp()->m_pMainWnd = m_pFrame;
        if (show) {
            m_pFrame->RebuildMainMenu();
            m_pFrame->InitialUpdateFrame(&m_database, TRUE);
            AfxPumpUntilIdle();
        }
        return *m_pFrame;
    }

    // The main window closed, the program's own main window kept.
    void CloseFrame()
    {
        AfxGetApp()->m_pMainWnd = m_pProgramWindow;
        if (m_pFrame != nullptr)
            m_pFrame->DestroyWindow();
        m_pFrame = nullptr;
        AfxPumpUntilIdle();
    }

    // What the main window keeps in the settings when it goes.
    struct FrameState {
        DWORD maximised = 1;
        CString rect;
        DWORD upperRow = 0;
    };
    static FrameState StoredFrameState()
    {
        FrameState state;
        CRegistryKey key;
        EXPECT_TRUE(key.Open("FrameState_4.20", TRUE, KEY_READ));
        EXPECT_TRUE(key.ReadDWord("Maximized", &state.maximised));
        EXPECT_TRUE(key.ReadString("Rect", state.rect));
        EXPECT_TRUE(key.ReadDWord("SplitterPosition0", &state.upperRow));
        return state;
    }

    static std::string Shown()
    {
        std::string all;
        for (int i = 0; i < AfxGetAnsweredModalTexts().GetSize(); i++)
            all += std::string(static_cast<LPCTSTR>(AfxGetAnsweredModalTexts()[i])) + "\n";
        return all;
    }

    static CMenu* HelpMenu(CMainFrame& frame)
    {
        return FindSubMenuByPath(frame.GetMenu(), "Help", MENUFIND_EXACT, nullptr);
    }

    // The items' texts as the owner-drawn menu shows them.
    static std::vector<std::string> ItemTexts(CMenu* menu)
    {
        std::vector<std::string> texts;
        CMyMenu* own = menu != nullptr ? CMyMenu::FromSubmenuHandle(menu->GetSafeHmenu()) : nullptr;
        for (int i = 0; own != nullptr && i < own->GetItemCount(); ++i)
            texts.emplace_back(static_cast<LPCTSTR>(TextAsShown(own->GetItem(i)->m_strText)));
        return texts;
    }

    CKnDoc m_database;
    CMainFrame* m_pFrame = nullptr;
    CWnd* m_pProgramWindow = nullptr;
};

TEST_F(MainFrame, FirstStartIsMaximisedWithTheToolbarAtTheLeftAndTwoRowsOfPanes)
{
    CMainFrame& frame = OpenFrame();
    EXPECT_TRUE(frame.IsZoomed()) << "a first start is maximised";
    EXPECT_FALSE(frame.m_wndStatusBar.IsVisible()) << "the status bar starts hidden";

    CRect client, bar, splitter;
    frame.GetClientRect(&client);
    frame.m_wndToolBar.GetWindowRect(&bar);
    frame.ScreenToClient(&bar);
    frame.m_wndSplitter.GetWindowRect(&splitter);
    frame.ScreenToClient(&splitter);
    EXPECT_EQ(bar.left, 0);
    EXPECT_EQ(bar.top, 0);
    EXPECT_EQ(bar.Height(), client.Height()) << "the toolbar runs down the left edge";
    EXPECT_EQ(splitter.left, bar.right) << "the panes fill the rest";
    EXPECT_EQ(splitter.right, client.right);

    // The default buttons, the two history buttons with their drop-down commands, the
    // buttons of the contacts' e-mail and web addresses with theirs, and the Help button,
    // which opens the user guide's index.
    CToolBarCtrl& buttons = frame.m_wndToolBar.GetToolBarCtrl();
    const int expected[] = {33212, 33218, 0, 33211, 33229, 35334, 33163, 35333, 33205, 33207, 57603, 57667, 34300};
    ASSERT_EQ(buttons.GetButtonCount(), 13);
    for (int i = 0; i < 13; ++i) {
        TBBUTTON button = {};
        buttons.GetButton(i, &button);
        EXPECT_EQ((button.fsStyle & TBSTYLE_SEP) ? 0 : button.idCommand, expected[i]) << "button " << i;
    }
    TBBUTTON back = {}, forward = {};
    buttons.GetButton(0, &back);
    buttons.GetButton(1, &forward);
    EXPECT_EQ(back.dwData, 33213u);
    EXPECT_EQ(forward.dwData, 33219u);
    TBBUTTON email = {}, web = {};
    buttons.GetButton(8, &email);
    buttons.GetButton(9, &web);
    EXPECT_EQ(email.dwData, 33206u);
    EXPECT_EQ(web.dwData, 33208u);

    auto* upper = dynamic_cast<CKnDocViewManager*>(frame.m_wndSplitter.GetPane(0, 0));
    auto* lower = dynamic_cast<CNoUIViewManager*>(frame.m_wndSplitter.GetPane(1, 0));
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(frame.GetDocViewManager(), upper);
    EXPECT_EQ(upper->GetDocument(), &m_database);
    ASSERT_EQ(upper->GetItemCount(), 1);
    EXPECT_EQ(upper->GetItem(0)->m_nId, 1);
    EXPECT_STREQ(upper->GetItem(0)->m_strCaption, m_database.GetReg(1)->GetName());

    // The upper row takes 60% of the window's height on a first start.
    int height = 0, minimum = 0;
    frame.m_wndSplitter.GetRowInfo(0, height, minimum);
    CRect splitterClient;
    frame.m_wndSplitter.GetClientRect(&splitterClient);
    EXPECT_NEAR(height, client.Height() * 60 / 100, 2);
    EXPECT_EQ(minimum, 20);

    const QImage picture = GrabPicture(frame, "main_window_empty");
    ASSERT_FALSE(picture.isNull());
    // The toolbar's pictures are there: ink in the first button.
    EXPECT_GT(InkPixels(picture, QRect(bar.left + 4, bar.top + 30, 40, 40)), 100);
    // Each button follows its command: greyed when nobody answers it.
    AfxPumpUntilIdle();
    for (int id : expected) {
        if (id == 0)
            continue;
        struct Probe : CCmdUI {
            int enabled = 0;
            void Enable(BOOL on) override { enabled = on ? 1 : 0; }
        } probe;
        probe.m_nID = static_cast<UINT>(id);
        const BOOL updated = frame.OnCmdMsg(static_cast<UINT>(id), CN_UPDATE_COMMAND_UI, &probe, nullptr);
        // Without an update handler a command that has a handler stays enabled.
        AFX_CMDHANDLERINFO info = {};
        const BOOL answered = frame.OnCmdMsg(static_cast<UINT>(id), CN_COMMAND, nullptr, &info);
        EXPECT_EQ(buttons.IsButtonEnabled(id) != FALSE, updated ? probe.enabled == 1 : answered != FALSE) << id;
    }
    EXPECT_TRUE(buttons.IsButtonEnabled(57603)) << "saving is offered";
}

// The large toolbar shows the arrangement saved by an earlier run as it was saved, the Help
// button (57667) where it stood; a separator first or doubled goes.
TEST_F(MainFrame, TheToolbarShowsTheArrangementSavedWithTheHelpButtonWhereItStood)
{
    const struct {
        const char* name;
        std::vector<DWORD> saved; // empty: none saved
        std::vector<UINT> shown;
    } cases[] = {
        {"none saved", {}, {33212, 33218, 0, 33211, 33229, 35334, 33163, 35333, 33205, 33207, 57603, 57667, 34300}},
        {"saved last", {33212, 33218, 0, 33211, 57603, 57667}, {33212, 33218, 0, 33211, 57603, 57667}},
        {"saved between separators", {33212, 0, 57667, 0, 33211}, {33212, 0, 57667, 0, 33211}},
        {"saved first", {57667, 0, 33211, 34300}, {57667, 0, 33211, 34300}},
        {"saved without it", {33212, 0, 33211}, {33212, 0, 33211}},
        {"separators first and doubled", {0, 33212, 0, 0, 57667}, {33212, 0, 57667}},
    };
    const CString root = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetProgramSettingsRoot("Main Frame Test Ltd", root + " " + c.name);
        if (!c.saved.empty()) {
            CRegistryKey key;
            ASSERT_TRUE(key.Open("FrameState_4.20"));
            ASSERT_EQ(::RegSetValueEx(key, "Toolbar", 0, REG_BINARY, reinterpret_cast<const BYTE*>(c.saved.data()),
                                      static_cast<DWORD>(c.saved.size() * sizeof(DWORD))),
                      ERROR_SUCCESS);
        }
        CMainFrame& frame = OpenFrame();
        CToolBarCtrl& buttons = frame.m_wndToolBar.GetToolBarCtrl();
        std::vector<UINT> shown;
        for (int i = 0; i < buttons.GetButtonCount(); ++i) {
            TBBUTTON button = {};
            buttons.GetButton(i, &button);
            shown.push_back((button.fsStyle & TBSTYLE_SEP) ? 0 : static_cast<UINT>(button.idCommand));
        }
        EXPECT_EQ(shown, c.shown);
        CloseFrame();
        // The arrangement kept at the end is the one shown.
        CRegistryKey key;
        ASSERT_TRUE(key.Open("FrameState_4.20", TRUE, KEY_READ));
        std::vector<DWORD> kept(64);
        DWORD type = 0, size = static_cast<DWORD>(kept.size() * sizeof(DWORD));
        ASSERT_EQ(::RegQueryValueEx(key, "Toolbar", nullptr, &type, reinterpret_cast<BYTE*>(kept.data()), &size),
                  ERROR_SUCCESS);
        kept.resize(size / sizeof(DWORD));
        EXPECT_EQ(std::vector<UINT>(kept.begin(), kept.end()), c.shown);
    }
}

// The register shown is remembered in the database's settings ("MRU_Reg") when its view
// becomes the active one; one remembered that the window has no view of (the contacts,
// 0) shows the animals, and the animals are remembered.
TEST_F(MainFrame, TheRegisterShownIsRememberedInTheDatabasesSettings)
{
    for (const DWORD remembered : {DWORD(0), DWORD(1), DWORD(7)}) {
        SCOPED_TRACE(remembered);
        m_database.GetKnDocSettings().m_nRecentRegister = remembered;
        CMainFrame& frame = OpenFrame();
        m_database.PostInitUpdate();
        AfxPumpUntilIdle();
        CViewManager* upper = frame.GetDocViewManager();
        ASSERT_NE(upper, nullptr);
        EXPECT_EQ(upper->GetActiveIndex(), 0);
        EXPECT_EQ(m_database.GetKnDocSettings().m_nRecentRegister, 1u);
        CloseFrame();
    }
}

// A window manager shows the main window at its normal size and maximises it a moment
// later, after the program has gone idle: the upper row takes its share of the final
// window. The divider stands out between the panes; where the user moves it, the rows keep
// the share the user gave them whatever size the window takes.
TEST_F(MainFrame, TheUpperRowKeepsItsShareAndTheShareTheUserGivesIt)
{
    CMainFrame& frame = OpenFrame();
    const auto upperRow = [&frame] {
        int height = 0, minimum = 0;
        frame.m_wndSplitter.GetRowInfo(0, height, minimum);
        return height;
    };
    const auto share = [&frame] {
        CRect client;
        frame.GetClientRect(&client);
        return client.Height() * 60 / 100;
    };
    frame.ShowWindow(SW_SHOWNORMAL);
    frame.MoveWindow(0, 0, 500, 400);
    AfxPumpUntilIdle();
    frame.MoveWindow(0, 0, 1100, 850);
    AfxPumpUntilIdle();
    EXPECT_NEAR(upperRow(), share(), 2) << "the share of the maximised window";

    // The divider: a light edge above a dark one, where the panes meet.
    CRect window, splitter;
    frame.GetWindowRect(&window);
    frame.m_wndSplitter.GetWindowRect(&splitter);
    const QImage picture = GrabPicture(frame, "main_window_divider");
    ASSERT_FALSE(picture.isNull());
    const int barTop = splitter.top - window.top + upperRow();
    const QRect bar(splitter.left - window.left + 20, barTop, 300, frame.m_wndSplitter.m_cySplitter);
    const QRgb face = picture.pixel(bar.left(), barTop + 2);
    EXPECT_GT(InkPixels(picture, QRect(bar.left(), bar.bottom(), bar.width(), 1), face, 48), 250)
        << "a dark edge under the divider";

    // The user drags the divider 50 pixels down; resizing the window then keeps it there.
    const int before = upperRow();
    CWnd& bars = frame.m_wndSplitter;
    bars.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, before + 2));
    bars.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, before + 52));
    bars.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(30, before + 52));
    EXPECT_EQ(upperRow(), before + 50);
    EXPECT_TRUE(frame.m_wndSplitter.m_bMovedByUser);
    CRect splitterBefore;
    frame.m_wndSplitter.GetClientRect(&splitterBefore);
    frame.MoveWindow(0, 0, 1000, 700);
    AfxPumpUntilIdle();
    CRect splitterAfter;
    frame.m_wndSplitter.GetClientRect(&splitterAfter);
    EXPECT_NEAR(upperRow(), (before + 50) * splitterAfter.Height() / splitterBefore.Height(), 1)
        << "the share the user chose";
    frame.MoveWindow(0, 0, 1100, 850);
    AfxPumpUntilIdle();
    EXPECT_NEAR(upperRow(), before + 50, 1) << "the height the user chose, in the window they chose it in";
}

// A first start's window is maximised, and restored it is a smaller window in the middle
// of the work area, saved so; a place an earlier version saved as the whole work area,
// without the frame the window system draws around it, comes back covering the work area
// together with that frame, its title bar on the screen.
TEST_F(MainFrame, TheRestoredWindowIsSmallerOnAFirstStartAndKeepsItsFrameOnTheScreen)
{
    // A window with a title bar was shown before: the desktop's frame is known.
    CFrameWnd* before = new CFrameWnd; // deletes itself when its window goes
    ASSERT_TRUE(before->Create(nullptr, "Before"));
    before->ShowWindow(SW_SHOW);
    AfxPumpUntilIdle();
    const RECT frameSides = AfxGetWindowFrameThickness(before->GetSafeHwnd());
    before->DestroyWindow();
    ASSERT_GT(frameSides.top, 0) << "the desktop draws a frame";
    RECT work = {};
    ASSERT_TRUE(::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    auto text = [](const RECT& rect) {
        CString shown;
        shown.Format("%d %d %d %d", static_cast<int>(rect.left), static_cast<int>(rect.top),
                     static_cast<int>(rect.right), static_cast<int>(rect.bottom));
        return shown;
    };
    const LONG width = work.right - work.left, height = work.bottom - work.top;
    const RECT middle{work.left + width / 10, work.top + height / 10, work.left + width / 10 + width * 4 / 5,
                      work.top + height / 10 + height * 4 / 5};
    for (const bool savedWhole : {false, true}) {
        SCOPED_TRACE(savedWhole ? "saved as the whole work area" : "a first start");
        CMainFrame::s_bFirstActivation = TRUE;
        SetProgramSettingsRoot("Main Frame Test Ltd", savedWhole ? "Saved whole" : "First start");
        if (savedWhole) {
            CRegistryKey key;
            ASSERT_TRUE(key.Open("FrameState_4.20"));
            ASSERT_TRUE(key.WriteDWord("Maximized", 0));
            ASSERT_TRUE(key.WriteString("Rect", text(work)));
        }
        CMainFrame& frame = OpenFrame();
        EXPECT_EQ(frame.IsZoomed() != FALSE, !savedWhole);
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof(placement);
        ASSERT_TRUE(frame.GetWindowPlacement(&placement));
        const RECT normal = placement.rcNormalPosition;
        const RECT framed{normal.left - frameSides.left, normal.top - frameSides.top, normal.right + frameSides.right,
                          normal.bottom + frameSides.bottom};
        if (savedWhole) {
            EXPECT_STREQ(text(framed), text(work));
        } else {
            EXPECT_STREQ(text(normal), text(middle));
            // Restored, it is that window.
            frame.ShowWindow(SW_RESTORE);
            AfxPumpUntilIdle();
            CRect window;
            frame.GetWindowRect(&window);
            EXPECT_STREQ(text(window), text(middle));
        }
        CloseFrame();
        EXPECT_STREQ(StoredFrameState().rect, text(normal));
    }
}

// Started maximised, the window restored takes the normal place the user left, and each
// row keeps its share of the window: the form below as well as the records above. The
// window is left so, and the next start shows it as it was left.
TEST_F(MainFrame, RestoredFromMaximisedTheWindowTakesItsNormalPlaceAndEachRowItsShare)
{
    const char* const place = "100 80 700 530";
    {
        CRegistryKey key;
        ASSERT_TRUE(key.Open("FrameState_4.20"));
        ASSERT_TRUE(key.WriteDWord("Maximized", 1));
        ASSERT_TRUE(key.WriteString("Rect", place));
    }
    const auto rows = [](CMainFrame& frame) {
        int upper = 0, minimum = 0;
        frame.m_wndSplitter.GetRowInfo(0, upper, minimum);
        CRect splitter;
        frame.m_wndSplitter.GetClientRect(&splitter);
        return std::pair<int, int>(upper, splitter.Height());
    };
    // A first run, maximised, leaves its upper row as the maximised window shows it.
    OpenFrame();
    CloseFrame();
    const DWORD remembered = StoredFrameState().upperRow;
    ASSERT_GT(remembered, 0u);

    CMainFrame::s_bFirstActivation = TRUE;
    CMainFrame& frame = OpenFrame();
    ASSERT_TRUE(frame.IsZoomed());
    const auto [upperMaximised, heightMaximised] = rows(frame);
    EXPECT_EQ(upperMaximised, static_cast<int>(remembered));
    frame.ShowWindow(SW_RESTORE);
    AfxPumpUntilIdle();
    EXPECT_FALSE(frame.IsZoomed());
    CRect window;
    frame.GetWindowRect(&window);
    EXPECT_EQ(window, CRect(100, 80, 700, 530)) << "the normal place the user left";
    const auto [upper, height] = rows(frame);
    ASSERT_GT(height, 0);
    EXPECT_NEAR(upper * 1000 / height, upperMaximised * 1000 / heightMaximised, 10) << "the share kept";
    EXPECT_GE(height - upper, height / 3) << "the form below keeps a usable share";
    CloseFrame();
    const FrameState left = StoredFrameState();
    EXPECT_EQ(left.maximised, 0u);
    EXPECT_STREQ(left.rect, place);
    EXPECT_EQ(left.upperRow, static_cast<DWORD>(upper));

    CMainFrame::s_bFirstActivation = TRUE;
    CMainFrame& again = OpenFrame();
    EXPECT_FALSE(again.IsZoomed());
    EXPECT_EQ(rows(again).first, upper) << "as it was left";
}

// Set in the new process that runs the main window on two screens.
constexpr const char* TWO_SCREENS_CHILD = "STIRPEX_TWO_SCREENS_CHILD";

// A main window left on the second screen of two comes back there, normal or maximised,
// and is saved there: the off-screen desktop is given two screens side by side.
TEST(MainFrameScreens, AWindowLeftOnTheSecondScreenComesBackThere)
{
    const ScratchDirectory folder("two-screens");
    const std::string layout = folder.PathOf("screens.json");
    std::ofstream(layout) << R"({"screens": [
        {"name": "First", "x": 0, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96},
        {"name": "Second", "x": 1600, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96}
    ]})";
    EXPECT_TRUE(RunTestInNewProcess(
        "MainFrameOnTwoScreens.*",
        {{"QT_QPA_PLATFORM", QString::fromStdString("offscreen:configfile=" + layout)}, {TWO_SCREENS_CHILD, "1"}}));
}

class MainFrameOnTwoScreens : public MainFrame {};

TEST_F(MainFrameOnTwoScreens, AWindowLeftOnTheSecondScreenComesBackThere)
{
    if (std::getenv(TWO_SCREENS_CHILD) == nullptr)
        GTEST_SKIP() << "runs in the new process that MainFrameScreens.AWindowLeftOnTheSecondScreenComesBackThere "
                        "starts";
    const std::vector<RECT> screens = AfxGetWorkAreas();
    ASSERT_EQ(screens.size(), 2u) << "the desktop's two screens";
    const CRect second(screens[1]);
    ASSERT_EQ(second.left, 1600);
    const char* const place = "1800 150 2600 650";
    for (const DWORD maximised : {DWORD(0), DWORD(1)}) {
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        CMainFrame::s_bFirstActivation = TRUE;
        SetProgramSettingsRoot("Main Frame Test Ltd", maximised ? "Two screens maximised" : "Two screens normal");
        {
            CRegistryKey key;
            ASSERT_TRUE(key.Open("FrameState_4.20"));
            ASSERT_TRUE(key.WriteDWord("Maximized", maximised));
            ASSERT_TRUE(key.WriteString("Rect", place));
        }
        CMainFrame& frame = OpenFrame();
        EXPECT_EQ(frame.IsZoomed() != FALSE, maximised != 0);
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof(placement);
        ASSERT_TRUE(frame.GetWindowPlacement(&placement));
        EXPECT_EQ(CRect(placement.rcNormalPosition), CRect(1800, 150, 2600, 650));
        CRect window;
        frame.GetWindowRect(&window);
        EXPECT_TRUE(second.PtInRect(window.CenterPoint())) << "shown on the second screen";
        CloseFrame();
        EXPECT_STREQ(StoredFrameState().rect, place);
    }
}

// The title bar names the program, then the database: the same one title whatever the
// database is called.
TEST_F(MainFrame, TheTitleNamesTheProgramThenTheDatabase)
{
    CMainFrame& frame = OpenFrame();
    const CString program = GetKnApp()->GetProductName();
    ASSERT_STREQ(program, "Stirpex Breeder Edition 1");
    const struct {
        const char* path;
        const char* shown;
    } cases[] = {
        {nullptr, "Stirpex Breeder Edition 1 - Untitled"},
        {"/srv/kennels/Larkspur.gzk", "Stirpex Breeder Edition 1 - Larkspur.gzk"},
    };
    for (const auto& c : cases) {
        if (c.path != nullptr)
            m_database.SetPathName(c.path, FALSE);
        else
            m_database.SetTitle("Untitled"); // as a new database is called
        CString title;
        frame.GetWindowText(title);
        EXPECT_STREQ(title, c.shown);
    }
}

TEST_F(MainFrame, TheMainWindowAt1280By800)
{
    CMainFrame& frame = OpenFrame();
    frame.ShowWindow(SW_SHOWNORMAL);
    frame.MoveWindow(0, 0, 1280, 800);
    AfxPumpUntilIdle();
    const QImage picture = GrabPicture(frame, "main_window");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), 1280);
    // The menu bar's names are readable along the top.
    EXPECT_GT(InkPixels(picture, QRect(0, 0, 300, 16)), 100);
}

TEST_F(MainFrame, PlacementAndUpperRowAreRememberedAcrossStarts)
{
    // A desktop that holds the window.
    RECT work{0, 0, 1600, 1000};
    ASSERT_TRUE(::SystemParametersInfo(SPI_SETWORKAREA, 0, &work, 0));
    {
        CMainFrame& frame = OpenFrame();
        frame.ShowWindow(SW_SHOWNORMAL);
        frame.MoveWindow(100, 80, 900, 700);
        frame.m_wndSplitter.SetRowInfo(0, 300, 20);
        frame.m_wndSplitter.RecalcLayout();
        CloseFrame();
    }
    const FrameState stored = StoredFrameState();
    EXPECT_EQ(stored.maximised, 0u);
    EXPECT_EQ(stored.upperRow, 300u);

    CMainFrame::s_bFirstActivation = TRUE;
    CMainFrame& again = OpenFrame();
    EXPECT_FALSE(again.IsZoomed());
    CRect window;
    again.GetWindowRect(&window);
    EXPECT_EQ(window.Width(), 900);
    EXPECT_EQ(window.Height(), 700);
    int height = 0, minimum = 0;
    again.m_wndSplitter.GetRowInfo(0, height, minimum);
    EXPECT_EQ(height, 300);
    ::SystemParametersInfo(SPI_SETWORKAREA, 0, nullptr, 0);
}

// A main window that was made and never shown (for a database that then did not open)
// keeps nothing of its own when it goes: the placement and the upper row the user left
// stay for the window that follows.
TEST_F(MainFrame, AWindowNeverShownKeepsNeitherItsPlacementNorItsUpperRow)
{
    {
        CRegistryKey key;
        ASSERT_TRUE(key.Open("FrameState_4.20"));
        ASSERT_TRUE(key.WriteDWord("Maximized", 0));
        ASSERT_TRUE(key.WriteString("Rect", "100 80 1000 780"));
        ASSERT_TRUE(key.WriteDWord("SplitterPosition0", 333));
    }
    CMainFrame& frame = OpenFrame(FALSE);
    EXPECT_FALSE(frame.IsWindowVisible());
    frame.m_wndSplitter.SetRowInfo(0, 111, 20);
    CloseFrame();
    const FrameState stored = StoredFrameState();
    EXPECT_EQ(stored.maximised, 0u);
    EXPECT_STREQ(stored.rect, "100 80 1000 780");
    EXPECT_EQ(stored.upperRow, 333u);
}

TEST_F(MainFrame, ForcedWindowSizeIsCentredAndNormal)
{
    g_bForceMainWinSize = TRUE;
    CMainFrame& frame = OpenFrame();
    EXPECT_FALSE(frame.IsZoomed());
    CRect window;
    frame.GetWindowRect(&window);
    EXPECT_EQ(window.Width(), 1296);
    EXPECT_EQ(window.Height(), 728);
    g_bForceMainWinSize = FALSE;
}

TEST_F(MainFrame, StoredUpperRowHeightsOutsideTheWindowFallBack)
{
    CMainFrame& frame = OpenFrame();
    CRect client;
    frame.GetClientRect(&client);
    struct Case {
        int stored;
        int expected;
    };
    CRect splitter;
    frame.m_wndSplitter.GetClientRect(&splitter);
    const int third = splitter.Height() * 33 / 100;
    ASSERT_GT(third, 20);
    const Case cases[] = {
        {-1, client.Height() * 60 / 100},
        {0, client.Height() * 60 / 100},
        {splitter.Height() / 2, splitter.Height() / 2},
        // Remembered in a larger window, or a row dragged nearly shut: each row keeps a
        // third of the window at least.
        {5000, splitter.Height() - third},
        {splitter.Height() - 10, splitter.Height() - third},
        {5, third},
    };
    for (const Case& c : cases) {
        AfxGetApp()->WriteProfileInt("FrameState_4.20", "SplitterPosition0", c.stored);
        EXPECT_EQ(frame.GetStoredSplitterHeight(0), c.expected) << c.stored;
    }
    // Any other view position starts from the animals' share (20%).
    EXPECT_EQ(frame.GetStoredSplitterHeight(-1), client.Height() * 20 / 100);
}

TEST_F(MainFrame, CommandsReachTheManagersOfBothRows)
{
    CMainFrame& frame = OpenFrame();
    auto* lower = dynamic_cast<CViewManager*>(frame.m_wndSplitter.GetPane(1, 0));
    ASSERT_NE(lower, nullptr);
    CCreateContext context;
    context.m_pCurrentDoc = &m_database;
    ASSERT_NE(lower->AddView(7, "Counting", RUNTIME_CLASS(CCountingView), &context), nullptr);
    ASSERT_TRUE(lower->ActivateView(lower->GetItemCount() - 1)); // after the record display
    CCountingView::Handled().clear();
    frame.SendMessage(WM_COMMAND, 44001, 0);
    EXPECT_EQ(CCountingView::Handled().size(), 1u);

    // A command nobody handles reaches no one and does nothing.
    frame.SendMessage(WM_COMMAND, 44002, 0);
    EXPECT_EQ(CCountingView::Handled().size(), 1u);
}

TEST_F(MainFrame, ItemsOfAnOpenDropDownMenuAreEnabled)
{
    CMainFrame& frame = OpenFrame();
    // A popup menu is made with its menu.
    CMyPopupMenu empty;
    EXPECT_EQ(frame.TrackDropDownMenu(&empty), -1) << "an empty menu is not tracked";

    CMyPopupMenu menu;
    menu.AppendItem(0, 45003, "Third");
    menu.AppendItem(0, 45001, "First");
    EXPECT_EQ(frame.TrackDropDownMenu(&menu), -1) << "a last id below the first is not tracked";

    // While a menu is tracked its items are enabled, whatever their commands say.
    struct Probe : CCmdUI {
        int enabled = -1;
        void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    } probe;
    probe.m_nID = 45002;
    frame.m_nDropDownFirst = 45001;
    frame.m_nDropDownLast = 45002;
    EXPECT_TRUE(frame.OnCmdMsg(45002, CN_UPDATE_COMMAND_UI, &probe, nullptr));
    EXPECT_EQ(probe.enabled, 1);
    probe.enabled = -1;
    probe.m_nID = 45003;
    frame.OnCmdMsg(45003, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    EXPECT_NE(probe.enabled, 1) << "outside the range";

    CMyPopupMenu history;
    history.AppendItem(0, 45001, "Bella");
    history.AppendItem(0, 45002, "Max");
    frame.PrepareDropDownMenu(&history);
    AfxPushMenuChoice(45002);
    EXPECT_EQ(frame.TrackDropDownMenu(&history), 1) << "the second item";
    EXPECT_EQ(frame.m_nDropDownLast + 1, frame.m_nDropDownFirst) << "the range is empty after it closes";
    AfxPushMenuChoice(0);
    EXPECT_EQ(frame.TrackDropDownMenu(&history), -1) << "dismissed";
    // The database's drop-down commands reach the main window through its host side.
    EXPECT_EQ(dynamic_cast<CDropDownMenuHost*>(static_cast<CWnd*>(&frame)), &frame);
}

TEST_F(MainFrame, TheArrowOfAHistoryButtonSendsItsDropDownCommand)
{
    CMainFrame& frame = OpenFrame();
    CCountingView::Handled().clear();
    NMTOOLBAR notice = {};
    notice.hdr.hwndFrom = frame.m_wndToolBar.GetSafeHwnd();
    notice.hdr.idFrom = AFX_IDW_TOOLBAR;
    notice.hdr.code = TBN_DROPDOWN;
    notice.iItem = 33212;
    frame.SendMessage(WM_NOTIFY, AFX_IDW_TOOLBAR, reinterpret_cast<LPARAM>(&notice));
    CRect button;
    frame.m_wndToolBar.GetToolBarCtrl().GetItemRect(0, &button);
    frame.m_wndToolBar.ClientToScreen(&button);
    EXPECT_EQ(frame.m_rectDropDown, button);
}

TEST_F(MainFrame, QueuedMessagesShowOneAfterAnotherInOrder)
{
    CMainFrame& frame = OpenFrame();
    AfxGetAnsweredModalTexts().RemoveAll();
    frame.QueueDeferredMessage("First", "The first notice");
    frame.QueueDeferredMessage("Empty", "");
    frame.QueueDeferredMessage("Third", "The third notice");
    EXPECT_EQ(Shown(), "") << "nothing shows inside the current message";
    AfxPumpUntilIdle();
    const std::string shown = Shown();
    const size_t first = shown.find("The first notice");
    const size_t third = shown.find("The third notice");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(third, std::string::npos);
    EXPECT_LT(first, third);
    EXPECT_EQ(shown.find("Empty"), std::string::npos) << "an empty text shows nothing";
    EXPECT_EQ(frame.m_aQueuedTexts.GetSize(), 0);
}

TEST_F(MainFrame, ClosingWhileAFormIsDesignedKeepsTheWindow)
{
    CMainFrame& frame = OpenFrame();
    g_bDocFormDesignMode = TRUE;
    frame.SendMessage(WM_CLOSE);
    g_bDocFormDesignMode = FALSE;
    EXPECT_TRUE(::IsWindow(frame.GetSafeHwnd()));
    EXPECT_NE(Shown().find("You need to finish designing the form before you can do this"), std::string::npos);
}

// While the database is unsaved the end of the desktop session is refused
// without a question, and the desktop is told why; the reason goes when the
// session goes on.
TEST_F(MainFrame, AnUnsavedDatabaseRefusesTheEndOfTheSessionWithItsReason)
{
    CMainFrame& frame = OpenFrame();
    g_bSettingsChanged = FALSE;
    AfxGetAnsweredModalTexts().RemoveAll();
    const HWND hWnd = frame.GetSafeHwnd();
    const auto reason = [hWnd]() {
        WCHAR text[128] = {};
        DWORD size = 128;
        return ShutdownBlockReasonQuery(hWnd, text, &size) ? std::wstring(text) : std::wstring(L"(none)");
    };
    EXPECT_TRUE(frame.SendMessage(WM_QUERYENDSESSION));
    EXPECT_EQ(reason(), L"(none)");
    m_database.SetModifiedFlag(TRUE);
    EXPECT_FALSE(frame.SendMessage(WM_QUERYENDSESSION));
    EXPECT_EQ(reason(), L"The database and/or settings need to be saved.");
    EXPECT_EQ(Shown(), "") << "nothing is asked";
    frame.SendMessage(WM_ENDSESSION, FALSE);
    EXPECT_EQ(reason(), L"(none)");
    EXPECT_TRUE(m_database.IsModified());
    m_database.SetModifiedFlag(FALSE);
}

TEST_F(MainFrame, HelpMenuGetsTheItemsForTheHelpFound)
{
    g_aTutorials.Add("/opt/stirpex/Tutorial/BritishEnglish/1-First-Steps.pdf");
    g_strUserGuidePdf = "/opt/stirpex/User-Guide-BritishEnglish.pdf";
    g_strPdfReferencePath = "/opt/stirpex/stirpex-Help-BritishEnglish.pdf";
    CMainFrame& frame = OpenFrame();
    frame.RebuildMainMenu();
    const std::vector<std::string> help = ItemTexts(HelpMenu(frame));
    const std::vector<std::string> expected = {"Tutorial...",
                                               "User Guide...",
                                               "Frequently Asked Questions...",
                                               "Reference",
                                               "Tip Of The Day...",
                                               "Additional Help Resources (Online)...",
                                               "",
                                               "About Stirpex Breeder Edition 1...",
                                               "Stirpex Web Site"};
    ASSERT_EQ(help.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(help[i], expected[i]) << i;
    CMenu* reference = FindSubMenuByPath(frame.GetMenu(), "Help|Reference", MENUFIND_EXACT, nullptr);
    const std::vector<std::string> topics = ItemTexts(reference);
    ASSERT_EQ(topics.size(), 8u);
    EXPECT_EQ(topics.front(), "Index...\tF1");
    EXPECT_EQ(topics.back(), "PDF Reference...");

    const std::vector<std::string> menus = ItemTexts(frame.GetMenu());
    ASSERT_EQ(menus.size(), 5u);
    EXPECT_EQ(menus[0], "Database");
    EXPECT_EQ(menus[4], "Help");
}

// The menu bar a new main window shows, before anything else is done with it (the first
// database's open may put a box over it): each entry in the user's terms.
TEST_F(MainFrame, TheMenuBarIsInTheUsersTermsFromTheStart)
{
    CMainFrame& frame = OpenFrame(FALSE);
    CMenu* bar = frame.GetMenu();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuItemCount(), 5);
    for (int i = 0; i < bar->GetMenuItemCount(); ++i) {
        CString text;
        bar->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        EXPECT_EQ(text.Find('~'), -1) << text.GetString();
    }
    CString animals;
    bar->GetMenuString(1, animals, MF_BYPOSITION);
    EXPECT_STREQ("&Animal", animals);
}

// Every menu command the guides name ("Database > Import > GEDCOM...") is in the main
// window's menus under that path, in the words the menus show.
TEST_F(MainFrame, EveryMenuCommandTheGuidesNameIsInTheMenus)
{
    // The tutorials the program comes with.
    g_aTutorials.Add("/opt/stirpex/Tutorial/BritishEnglish/1-First-Steps.pdf");
    g_aTutorials.Add("/opt/stirpex/Tutorial/BritishEnglish/2-Importing-Data.pdf");
    g_strUserGuidePdf = "/opt/stirpex/User-Guide-BritishEnglish.pdf";
    CMainFrame& frame = OpenFrame();
    frame.RebuildMainMenu();
    std::ifstream file(std::string(TestSourceDir()) + "/render/guides/guides.txt", std::ios::binary);
    std::ostringstream source;
    source << file.rdbuf();
    CGuideText text;
    CString error;
    ASSERT_TRUE(text.Parse(source.str().c_str(), error)) << error.GetString();
    // A menu item as the user reads it: no mnemonic mark, no key after the tab.
    auto plain = [](CString item) {
        const int tab = item.Find('\t');
        if (tab >= 0)
            item = item.Left(tab);
        item.Remove('&');
        return std::string(item.GetString());
    };
    const std::regex path(R"(\{b\+\}([^{}]* > [^{}]*)\{b-\})");
    int paths = 0;
    for (const GUIDE_CHAPTER& chapter : text.m_chapters)
        for (const GUIDE_BLOCK& block : chapter.blocks) {
            const std::string words = ExpandTermsText(block.strText).GetString();
            for (auto found = std::sregex_iterator(words.begin(), words.end(), path); found != std::sregex_iterator();
                 ++found) {
                const std::string named = (*found)[1];
                SCOPED_TRACE(named);
                ++paths;
                CMyMenu* menu = CMyMenu::FromSubmenuHandle(frame.GetMenu()->GetSafeHmenu());
                std::istringstream parts(std::regex_replace(named, std::regex(" > "), "\n"));
                std::string part;
                bool last = false;
                while (!last && std::getline(parts, part)) {
                    last = parts.peek() == EOF;
                    ASSERT_NE(menu, nullptr) << "no menu holds " << part;
                    int position = -1;
                    for (int i = 0; i < menu->GetItemCount() && position < 0; ++i)
                        if (plain(menu->GetItem(i)->m_strText) == part)
                            position = i;
                    ASSERT_GE(position, 0) << part;
                    if (!last)
                        menu = menu->GetSubMenu(position);
                }
            }
        }
    EXPECT_GE(paths, 15);
}

TEST_F(MainFrame, WithoutHelpFilesTheHelpMenuOffersOnlyWhatAlwaysWorks)
{
    CMainFrame& frame = OpenFrame();
    const std::vector<std::string> help = ItemTexts(HelpMenu(frame));
    ASSERT_GE(help.size(), 2u);
    EXPECT_EQ(help[0], "Frequently Asked Questions...");
    EXPECT_EQ(help[1], "Reference");
    CMenu* reference = FindSubMenuByPath(frame.GetMenu(), "Help|Reference", MENUFIND_EXACT, nullptr);
    EXPECT_EQ(ItemTexts(reference).size(), 6u) << "no PDF reference";
}


} // namespace
