// A small example program: a frame with a menu, a toolbar, a status bar and
// a static splitter of two views over one document, and a modal dialog.
// It shows command routing, the idle update of commands and the window
// grabbed to a picture.
#include "window_test_support.h"

#include "platform/gui/window_table_qt.h"
#include "tests/support/window_pictures.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>

#include <string>
#include <vector>

namespace {

// Builds a small program from this resource script and drives it through messages, idle passes and
// direct calls. SetUp opens a new document through a single-document template, which creates the
// frame, its bars and the splitter's two views. The command handlers do little but count into
// g_hits, so a test reads from the counters which object took a command. Update handlers run in
// OnIdle and act on the menu and the toolbar alike. Each test gets fresh counters and a new frame,
// and TearDown must leave no main window and no quit message for the next one.
const char kExampleScript[] = R"(
#define IDR_EXAMPLE 7200
#define ID_EXAMPLE_VIEWCMD 7201
#define ID_EXAMPLE_DOCCMD 7202
#define ID_EXAMPLE_FRAMECMD 7203
#define ID_EXAMPLE_DISABLED 7204
#define ID_EXAMPLE_ABOUT 7205
#define IDD_EXAMPLE_ABOUT 7210

IDR_EXAMPLE MENU
BEGIN
    POPUP "&File"
    BEGIN
        MENUITEM "&New\tCtrl+N", ID_FILE_NEW
        MENUITEM SEPARATOR
        MENUITEM "E&xit", ID_APP_EXIT
    END
    POPUP "&Example"
    BEGIN
        MENUITEM "&View command", ID_EXAMPLE_VIEWCMD
        MENUITEM "&Document command", ID_EXAMPLE_DOCCMD
        MENUITEM "&Frame command", ID_EXAMPLE_FRAMECMD
        MENUITEM "D&isabled command", ID_EXAMPLE_DISABLED
        MENUITEM "&About...", ID_EXAMPLE_ABOUT
    END
END

IDR_EXAMPLE TOOLBAR 16, 15
BEGIN
    BUTTON ID_FILE_NEW
    SEPARATOR
    BUTTON ID_EXAMPLE_VIEWCMD
    BUTTON ID_EXAMPLE_DISABLED
END

IDR_EXAMPLE ACCELERATORS
BEGIN
    "D", ID_EXAMPLE_DOCCMD, VIRTKEY, CONTROL
END

STRINGTABLE
BEGIN
    IDR_EXAMPLE "Example\n\nExample"
    ID_INDICATOR_CAPS "CAP"
END

IDD_EXAMPLE_ABOUT DIALOGEX 0, 0, 120, 50
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "About the example"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT "Example program", IDC_STATIC, 7, 7, 100, 8
    DEFPUSHBUTTON "OK", IDOK, 35, 30, 50, 14
END
)";

// These repeat the numbers defined inside the script, which is a string that the C++ preprocessor
// does not read. A number changed in one place must be changed in the other.
const UINT ID_VIEWCMD = 7201, ID_DOCCMD = 7202, ID_FRAMECMD = 7203, ID_DISABLED = 7204, ID_ABOUT = 7205;

struct Hits {
    // Three commands raise frame: ID_FRAMECMD, ID_DOCCMD when neither view nor document took it,
    // and ID_DISABLED if it got through. An unchanged value therefore shows that none of them
    // reached the frame.
    int view = 0, doc = 0, frame = 0, defaultHelp = 0;
    // Starts at a value other than IDOK, so the test can tell that the dialog ran and was ended
    // with OK.
    INT_PTR about = 0;
    std::vector<std::string> contents; // the document emptied, its views told

} g_hits;

// The template creates the document from its runtime class, hence the dynamic creation macros.
// Both command handlers raise the same counter, so a view command that slipped past the view would
// show up as a document hit.
class CExampleDoc : public CDocument {
    DECLARE_DYNCREATE(CExampleDoc)
protected:
    void OnViewCmd() { ++g_hits.doc; } // never reached: the view comes first
    void OnDocCmd() { ++g_hits.doc; }
    // Goes into the same list as the views' updates, so that the order of the two can be compared.
    void DeleteContents() override { g_hits.contents.push_back("emptied"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CExampleDoc, CDocument)
BEGIN_MESSAGE_MAP(CExampleDoc, CDocument)
    ON_COMMAND(ID_VIEWCMD, &CExampleDoc::OnViewCmd)
    ON_COMMAND(ID_DOCCMD, &CExampleDoc::OnDocCmd)
END_MESSAGE_MAP()

class CExampleView : public CView {
    DECLARE_DYNCREATE(CExampleView)
public:
    COLORREF m_color = RGB(0, 0, 255);
    // Fills the whole client area with one colour, so that a single pixel at the centre of a pane
    // identifies the view in the grabbed picture.
    void OnDraw(CDC* pDC) override
    {
        CRect rc;
        GetClientRect(&rc);
        CBrush brush(m_color);
        pDC->FillRect(&rc, &brush);
    }
    void OnUpdate(CView*, LPARAM, CObject*) override { g_hits.contents.push_back("view told"); }

protected:
    void OnViewCmd() { ++g_hits.view; }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CExampleView, CView)
BEGIN_MESSAGE_MAP(CExampleView, CView)
    ON_COMMAND(ID_VIEWCMD, &CExampleView::OnViewCmd)
END_MESSAGE_MAP()

class CExampleView2 : public CExampleView {
    DECLARE_DYNCREATE(CExampleView2)
public:
    // The base class has set blue by now, and this replaces it with green. The class has no
    // message map of its own, so ID_VIEWCMD is handled by the inherited one.
    CExampleView2() { m_color = RGB(0, 160, 0); }
};
IMPLEMENT_DYNCREATE(CExampleView2, CExampleView)

class CExampleFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CExampleFrame)
public:
    CToolBar m_toolBar;
    CStatusBar m_statusBar;
    CSplitterWnd m_splitter;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        // The base class comes first: it calls OnCreateClient, so the splitter exists before the
        // bars do. Returning -1 from here makes the creation of the window fail.
        if (CFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        if (!m_toolBar.CreateEx(this) || !m_toolBar.LoadToolBar(7200))
            return -1;
        // The separator is the stretching text pane; the second pane takes its text, CAP, from the
        // string table.
        static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS};
        if (!m_statusBar.Create(this) || !m_statusBar.SetIndicators(indicators, 2))
            return -1;
        // The bars were added after the client window, so the layout is worked out again to give
        // the splitter what they leave.
        RecalcLayout();
        return 0;
    }
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override
    {
        // The two rows must exist before views can be put into them, and the first failure ends
        // the chain with FALSE. The height of 100 holds for the upper pane; the lower one, being
        // last, takes the rest of the splitter. The context ties both views to the document being
        // opened.
        return m_splitter.CreateStatic(this, 2, 1) &&
               m_splitter.CreateView(0, 0, RUNTIME_CLASS(CExampleView), CSize(400, 100), pContext) &&
               m_splitter.CreateView(1, 0, RUNTIME_CLASS(CExampleView2), CSize(400, 100), pContext);
    }
    void OnFrameCmd() { ++g_hits.frame; }
    // Runs only if ID_DOCCMD gets past the document, which the routing test rules out by expecting
    // a frame count of 0.
    void OnDocCmdFrame() { ++g_hits.frame; }
    void OnDefaultHelp() { ++g_hits.defaultHelp; }
    // The same handler serves the menu item and the toolbar button, as pCmdUI stands for whichever
    // is being updated.
    void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    void OnAbout()
    {
        // With the frame as its owner, the dialog disables the frame while it runs and enables it
        // again at the end.
        CDialog dlg(7210, this);
        g_hits.about = dlg.DoModal();
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CExampleFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CExampleFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_FRAMECMD, &CExampleFrame::OnFrameCmd)
    ON_COMMAND(ID_DOCCMD, &CExampleFrame::OnDocCmdFrame)
    ON_COMMAND(ID_DISABLED, &CExampleFrame::OnFrameCmd)
    ON_UPDATE_COMMAND_UI(ID_DISABLED, &CExampleFrame::OnUpdateDisabled)
    ON_COMMAND(ID_ABOUT, &CExampleFrame::OnAbout)
    ON_COMMAND(ID_DEFAULT_HELP, &CExampleFrame::OnDefaultHelp)
END_MESSAGE_MAP()

// A view that answers the help request itself.
class CHelpfulView : public CWnd {
public:
    int requests = 0;

protected:
    afx_msg LRESULT OnCommandHelp(WPARAM, LPARAM)
    {
        ++requests;
        // A nonzero result says that the request was answered, which keeps it from going on to the
        // default help.
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CHelpfulView, CWnd)
    ON_MESSAGE(WM_COMMANDHELP, &CHelpfulView::OnCommandHelp)
END_MESSAGE_MAP()

class ExampleAppTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Static, because each test has its own fixture object while the script is to be
        // registered only once in the process.
        static bool registered = false;
        if (!registered) {
            RegisterScript(kExampleScript);
            registered = true;
        }
        g_hits = Hits{};
        // The view class named here does not fill the frame, since OnCreateClient creates its own
        // two views.
        m_template = new CSingleDocTemplate(7200, RUNTIME_CLASS(CExampleDoc), RUNTIME_CLASS(CExampleFrame),
                                            RUNTIME_CLASS(CExampleView));
        m_template->LoadTemplate();
        // A null path opens a new, untitled document instead of reading a file.
        m_doc = m_template->OpenDocumentFile(nullptr);
        ASSERT_NE(m_doc, nullptr);
        m_frame = static_cast<CExampleFrame*>(AfxGetApp()->m_pMainWnd);
        ASSERT_NE(m_frame, nullptr);
        // A fixed size makes the layout and the grabbed picture the same in each test.
        m_frame->MoveWindow(0, 0, 640, 480);
        AfxPumpUntilIdle();
    }
    void TearDown() override
    {
        // Cleared first, so that destroying the frame does not count as the end of the main window
        // and post a quit message.
        AfxGetApp()->m_pMainWnd = nullptr;
        // A test may have closed the frame already and set m_frame to nullptr; GetSafeHwnd then
        // gives a null handle and the step is skipped.
        if (::IsWindow(m_frame->GetSafeHwnd()))
            m_frame->DestroyWindow();
        MSG msg;
        // Closing the main window in a test leaves a quit message behind, which would end the
        // first modal loop of the next test.
        while (::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        // The fixture owns the template. It goes after the frame, because the document that closes
        // with its views still refers to it.
        delete m_template;
        WindowTest::TearDown();
    }
    CSingleDocTemplate* m_template = nullptr;
    CDocument* m_doc = nullptr;
    CExampleFrame* m_frame = nullptr;
};

TEST_F(ExampleAppTest, CommandsGoToTheViewBeforeTheDocumentAndTheFrame)
{
    ASSERT_NE(m_frame->GetActiveView(), nullptr);
    EXPECT_EQ(m_frame->GetActiveView()->GetDocument(), m_doc);
    m_frame->SendMessage(WM_COMMAND, ID_VIEWCMD);
    EXPECT_EQ(g_hits.view, 1);
    EXPECT_EQ(g_hits.doc, 0);
    m_frame->SendMessage(WM_COMMAND, ID_DOCCMD);
    EXPECT_EQ(g_hits.doc, 1);
    EXPECT_EQ(g_hits.frame, 0);
    m_frame->SendMessage(WM_COMMAND, ID_FRAMECMD);
    EXPECT_EQ(g_hits.frame, 1);
    // A toolbar button's command takes the same road.
    m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEWCMD, BN_CLICKED),
                         reinterpret_cast<LPARAM>(m_frame->m_toolBar.m_hWnd));
    EXPECT_EQ(g_hits.view, 2);
    // A disabled command does nothing even when sent.
    AfxGetApp()->OnIdle(0);
    m_frame->SendMessage(WM_COMMAND, ID_DISABLED);
    // ID_DISABLED is mapped to OnFrameCmd, so a command that got through would have made this 2.
    EXPECT_EQ(g_hits.frame, 1);
}

TEST_F(ExampleAppTest, UpdateHandlerDisablesMenuItemAndToolbarButtonInOneIdlePass)
{
    CMenu* pMenu = m_frame->GetMenu();
    ASSERT_NE(pMenu, nullptr);
    // Start from both enabled (the idle pass of the set-up disabled them).
    pMenu->EnableMenuItem(ID_DISABLED, MF_BYCOMMAND | MF_ENABLED);
    m_frame->m_toolBar.GetToolBarCtrl().EnableButton(ID_DISABLED, TRUE);
    // Confirms the starting point, so that the change seen below can only come from the idle pass.
    EXPECT_EQ(pMenu->GetMenuState(ID_DISABLED, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_TRUE(m_frame->m_toolBar.GetToolBarCtrl().IsButtonEnabled(ID_DISABLED));
    AfxGetApp()->OnIdle(0);
    EXPECT_NE(pMenu->GetMenuState(ID_DISABLED, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_FALSE(m_frame->m_toolBar.GetToolBarCtrl().IsButtonEnabled(ID_DISABLED));
    // Commands with handlers stay enabled; one without a handler is disabled.
    EXPECT_EQ(pMenu->GetMenuState(ID_VIEWCMD, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_TRUE(m_frame->m_toolBar.GetToolBarCtrl().IsButtonEnabled(ID_VIEWCMD));
}

// While one of the bar's menus is open the idle pass leaves the menus as they were when
// it opened (handlers that rebuild a menu would pull its items out from under it); the
// toolbar goes on following its handlers.
TEST_F(ExampleAppTest, AnOpenMenuIsLeftAloneByTheIdlePass)
{
    CMenu* pMenu = m_frame->GetMenu();
    ASSERT_NE(pMenu, nullptr);
    QMenuBar* bar = nullptr;
    // The Qt menu bar is looked up among all widgets and recognised by the frame's window handle.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* candidate = qobject_cast<QMenuBar*>(widget))
            if (QtHwndFromWidget(candidate) == m_frame->GetSafeHwnd())
                bar = candidate;
    ASSERT_NE(bar, nullptr);
    // Index 1 is the Example menu, after File at 0. For an index out of range value gives a null
    // pointer, which the next line catches.
    QAction* example = bar->actions().value(1);
    ASSERT_NE(example, nullptr);
    bar->setActiveAction(example);
    QApplication::processEvents();
    ASSERT_NE(qobject_cast<QMenu*>(QApplication::activePopupWidget()), nullptr) << "the Example menu is open";
    pMenu->EnableMenuItem(ID_DISABLED, MF_BYCOMMAND | MF_ENABLED);
    m_frame->m_toolBar.GetToolBarCtrl().EnableButton(ID_DISABLED, TRUE);
    // One pass shows both sides: the menu item keeps the state set by hand, while the button is
    // disabled again, which proves that the pass did its work.
    AfxGetApp()->OnIdle(0);
    EXPECT_EQ(pMenu->GetMenuState(ID_DISABLED, MF_BYCOMMAND) & MF_GRAYED, 0u) << "the open menu is left alone";
    EXPECT_FALSE(m_frame->m_toolBar.GetToolBarCtrl().IsButtonEnabled(ID_DISABLED));
    // Closed in a loop, as another popup may still be active after the first is closed.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    bar->setActiveAction(nullptr);
    QApplication::processEvents();
    AfxGetApp()->OnIdle(0);
    EXPECT_NE(pMenu->GetMenuState(ID_DISABLED, MF_BYCOMMAND) & MF_GRAYED, 0u) << "closed, it follows again";
}

TEST_F(ExampleAppTest, ClosingTheMainWindowAsksOnceToSaveTheDocument)
{
    // No closes without saving; Cancel keeps the window. Either way one question.
    for (const int answer : {IDCANCEL, IDNO}) {
        // Cancel has to be the first round, because the frame survives it; No destroys the frame
        // and must come last.
        m_doc->SetModifiedFlag(TRUE);
        // The answered texts add up over the rounds, so they are emptied to count only this
        // round's questions.
        AfxGetAnsweredModalTexts().RemoveAll();
        AfxPushModalAnswer("Save changes to", answer);
        // Kept apart because closing may delete the frame object, after which only the handle can
        // still be asked about.
        const HWND frame = m_frame->GetSafeHwnd();
        m_frame->SendMessage(WM_CLOSE);
        if (!::IsWindow(frame))
            m_frame = nullptr; // gone with its window
        int questions = 0;
        for (int i = 0; i < AfxGetAnsweredModalTexts().GetSize(); ++i)
            if (CString(AfxGetAnsweredModalTexts()[i]).Find("Save changes to") >= 0)
                ++questions;
        EXPECT_EQ(questions, 1) << "answer " << answer;
        EXPECT_EQ(::IsWindow(frame) != FALSE, answer == IDCANCEL) << "answer " << answer;
    }
}

// When the session ends the documents are emptied where they stand and their views are
// told at once: the program's loops go on until they see the quit, and a view repainted
// then must not draw what was freed.
TEST_F(ExampleAppTest, TheEndOfTheSessionTellsTheViewsTheirDocumentIsEmpty)
{
    // Drops whatever opening the document in SetUp recorded.
    g_hits.contents.clear();
    m_template->CloseAllDocuments(TRUE);
    // One entry for the document and one for each pane. The document comes first, so a view that
    // is told finds it already empty.
    const std::vector<std::string> expected = {"emptied", "view told", "view told"};
    EXPECT_EQ(g_hits.contents, expected) << "both panes' views";
    EXPECT_TRUE(::IsWindow(m_frame->GetSafeHwnd())) << "the windows stay until the program ends";
}

TEST_F(ExampleAppTest, ModalDialogFromAMenuCommand)
{
    // Queued beforehand, since SendMessage does not return until the modal dialog has ended.
    AfxPushModalAnswer("About the example", IDOK);
    m_frame->SendMessage(WM_COMMAND, ID_ABOUT);
    EXPECT_EQ(g_hits.about, IDOK);
    EXPECT_TRUE(m_frame->IsWindowEnabled());
}

TEST_F(ExampleAppTest, WindowGrabShowsThePanesWhereTheSplitterPutsThem)
{
    std::string png = PicturePath("example_frame.png");
    ASSERT_TRUE(m_frame->SaveImageToFile(png.c_str()));
    QImage img(QString::fromStdString(png));
    ASSERT_FALSE(img.isNull());
    CRect window;
    m_frame->GetWindowRect(&window);
    // The picture covers the whole window, menu bar included, and not just the client area.
    EXPECT_EQ(img.width(), window.Width());
    EXPECT_EQ(img.height(), window.Height());

    CWnd* pTop = m_frame->m_splitter.GetPane(0, 0);
    CWnd* pBottom = m_frame->m_splitter.GetPane(1, 0);
    ASSERT_NE(pTop, nullptr);
    ASSERT_NE(pBottom, nullptr);
    CRect top, bottom, splitter;
    pTop->GetWindowRect(&top);
    pBottom->GetWindowRect(&bottom);
    m_frame->m_splitter.GetWindowRect(&splitter);
    EXPECT_EQ(top.Height(), 100);
    EXPECT_EQ(top.top, splitter.top);
    // The lower pane begins below the splitter bar, whose thickness is m_cySplitter.
    EXPECT_EQ(bottom.top, top.bottom + m_frame->m_splitter.m_cySplitter);
    EXPECT_EQ(bottom.bottom, splitter.bottom);
    // The toolbar is above the splitter and the status bar below it.
    CRect bar, status;
    m_frame->m_toolBar.GetWindowRect(&bar);
    m_frame->m_statusBar.GetWindowRect(&status);
    EXPECT_LE(bar.bottom, splitter.top);
    EXPECT_GE(status.top, splitter.bottom);
    EXPECT_EQ(status.bottom, window.bottom);

    // Pane rectangles are in screen coordinates and the picture starts at the window's corner, so
    // the corner is subtracted: with the window's top at 20, a centre at 150 is picture row 130.
    auto at = [&](const CRect& r) {
        return img.pixelColor(r.CenterPoint().x - window.left, r.CenterPoint().y - window.top);
    };
    EXPECT_EQ(at(top), QColor(0, 0, 255));
    EXPECT_EQ(at(bottom), QColor(0, 160, 0));
}

// The frame lays out its bars through RepositionBars: asked, it names the area
// between toolbar and status bar without moving anything; a hidden bar gives its
// strip back.
TEST_F(ExampleAppTest, BarsTakeTheirStripsAndTheSplitterTheRest)
{
    CRect client, bar, status, splitter;
    m_frame->GetClientRect(&client);
    m_frame->m_toolBar.GetWindowRect(&bar);
    m_frame->m_statusBar.GetWindowRect(&status);
    m_frame->m_splitter.GetWindowRect(&splitter);
    // Only the splitter is compared by position, so only it is converted to client coordinates; of
    // the bars just the heights are used.
    m_frame->ScreenToClient(&splitter);
    CRect rest;
    m_frame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &rest);
    EXPECT_EQ(splitter, rest);
    EXPECT_EQ(rest.top, client.top + bar.Height());
    EXPECT_EQ(rest.bottom, client.bottom - status.Height());
    CRect total;
    // Without a client rectangle and without stretching, the query gives the space the bars
    // themselves need instead of what they leave.
    m_frame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &total, nullptr, FALSE);
    EXPECT_EQ(total.Height(), bar.Height() + status.Height());

    // Extra borders stay free around the rest.
    CRect borders(4, 3, 2, 1);
    // The rectangle holds four border widths, not corners. Unlike the queries above, this call
    // does move the splitter.
    m_frame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposExtra, &borders);
    m_frame->m_splitter.GetWindowRect(&splitter);
    m_frame->ScreenToClient(&splitter);
    EXPECT_EQ(CRect(rest.left + 4, rest.top + 3, rest.right - 2, rest.bottom - 1), splitter);

    m_frame->m_statusBar.ShowWindow(SW_HIDE);
    // This layout knows nothing of the extra borders, so the top returns to rest.top while the
    // bottom reaches the client edge.
    m_frame->RecalcLayout();
    m_frame->m_splitter.GetWindowRect(&splitter);
    m_frame->ScreenToClient(&splitter);
    EXPECT_EQ(client.bottom, splitter.bottom);
    EXPECT_EQ(rest.top, splitter.top);
}

// The window rectangle for a wanted client rectangle adds what surrounds the
// client area: here the menu bar.
TEST_F(ExampleAppTest, WindowRectangleForAClientRectangle)
{
    CRect window, client;
    m_frame->GetWindowRect(&window);
    m_frame->GetClientRect(&client);
    ASSERT_GT(window.Height(), client.Height()); // the menu bar
    CRect wanted(0, 0, 300, 200);
    // Turns the client rectangle into a window rectangle in place. If the menu bar took 20 pixels
    // and nothing else surrounded the client area, a height of 200 would become 220.
    m_frame->CalcWindowRect(&wanted);
    EXPECT_EQ(300 + window.Width() - client.Width(), wanted.Width());
    EXPECT_EQ(200 + window.Height() - client.Height(), wanted.Height());
    // The way back: a window of the computed size must have exactly the wanted client area.
    m_frame->MoveWindow(&wanted);
    m_frame->GetClientRect(&client);
    EXPECT_EQ(CSize(300, 200), client.Size());
}

// Help goes to the window the user is in when it answers, otherwise to the
// program's default help.
TEST_F(ExampleAppTest, HelpGoesToTheFocusedWindowOrTheDefault)
{
    CHelpfulView helpful;
    ASSERT_TRUE(helpful.Create(nullptr, "helpful", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20),
                               m_frame->m_splitter.GetPane(0, 0), 901));
    helpful.SetFocus();
    AfxGetApp()->OnHelp();
    EXPECT_EQ(1, helpful.requests);
    EXPECT_EQ(0, g_hits.defaultHelp);
    // The other pane is not a parent of the helpful window, so the request no longer passes it and
    // ends at the frame's default help handler.
    m_frame->m_splitter.GetPane(1, 0)->SetFocus();
    AfxGetApp()->OnHelp();
    EXPECT_EQ(1, helpful.requests);
    EXPECT_EQ(1, g_hits.defaultHelp);
    // The object is a local variable, so its window is destroyed before it goes out of scope and
    // before the pane that holds it.
    helpful.DestroyWindow();
}

} // namespace
