// The program's message box as the user sees it: buttons of every set,
// defaults, Escape, the "don't show this again" check box, text fitting,
// tool windows closed first, and a screenshot of a long message.
#include "ui/help_failure.h"
#include "ui/message_box.h"
#include "ui/message_box_dlg.h"
#include "ui/msg_type.h"
#include "ui/my_dialog.h"
#include "ui/my_wnd.h"
#include "ui/text_print_no_ui_dlg.h"
#include "ui/ui_globals.h"

#include "platform/gui/edit.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/win_app.h"
#include "tests/ui/ui_test_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

const UINT kAnswerIds[] = {IDCANCEL, IDOK,       IDOKTOALL, IDYES,      IDYESTOALL, IDNO,        IDNOTOALL,
                           IDRETRY,  IDRETRYALL, IDABORT,   IDABORTALL, IDIGNORE,   IDIGNOREALL, IDPRINTINFO};

struct BoxView {
    std::vector<UINT> ids; // left to right
    std::vector<CString> captions;
    UINT defaultId = 0;
    CString caption;
    CString text;
    CRect textRect;
    CRect client;
    CRect window;
    CRect lastButton;
    bool hasCheck = false;
    CString checkText;
};

BoxView Inspect(CWnd* box)
{
    BoxView view;
    std::vector<ChildInfo> children = ListChildren(box);
    std::vector<ChildInfo> buttons;
    for (const ChildInfo& child : children) {
        if (std::find(std::begin(kAnswerIds), std::end(kAnswerIds), child.id) != std::end(kAnswerIds))
            buttons.push_back(child);
    }
    std::sort(buttons.begin(), buttons.end(),
              [](const ChildInfo& a, const ChildInfo& b) { return a.rect.left < b.rect.left; });
    for (const ChildInfo& b : buttons) {
        view.ids.push_back(b.id);
        view.captions.push_back(b.text);
    }
    if (!buttons.empty())
        view.lastButton = buttons.back().rect;
    LRESULT def = box->SendMessage(DM_GETDEFID);
    view.defaultId = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : 0;
    box->GetWindowText(view.caption);
    if (const ChildInfo* text = FindChild(children, IDC_MSGBOX_TEXT)) {
        view.text = text->text;
        view.textRect = text->rect;
    }
    if (const ChildInfo* check = FindChild(children, IDC_MSGBOX_CHECK)) {
        view.hasCheck = true;
        view.checkText = check->text;
    }
    box->GetClientRect(&view.client);
    box->GetWindowRect(&view.window);
    return view;
}

class MessageBoxDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetAppMessageBoxHandler(nullptr);
        AfxClearModalAnswers();
    }
    void TearDown() override
    {
        AfxClearModalAnswers();
        GetMessageTypeStates().RemoveAll();
    }
};

TEST_F(MessageBoxDialogTest, YesNoDefaultYesEscapeDoesNothing)
{
    BoxView seen;
    BOOL stillOpen = FALSE;
    AfxPushModalAnswer("", [&](CWnd* box) {
        seen = Inspect(box);
        box->SendMessage(WM_COMMAND, IDCANCEL); // Escape
        stillOpen = ::IsWindow(box->GetSafeHwnd()) && box->IsWindowVisible();
        ClickButton(box, IDNO);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_FALSE(AskYesNo(nullptr, 0, "delete the selected records"));
    EXPECT_EQ((std::vector<UINT>{IDYES, IDNO}), seen.ids);
    EXPECT_STREQ("&Yes", (const char*)seen.captions[0]);
    EXPECT_EQ((UINT)IDYES, seen.defaultId);
    EXPECT_STREQ("Delete the selected records. ", (const char*)seen.text);
    EXPECT_STREQ("Stirpex", (const char*)seen.caption);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(seen.hasCheck);
}

// A key typed where the focus is, as the window system delivers it.
static void TypeKey(int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QCoreApplication::processEvents(); // the box shows and takes the focus
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(focus, &release);
}

TEST_F(MessageBoxDialogTest, TheLetterOfAButtonAnswersWithTheFocusOnAnother)
{
    UINT focused = 0;
    // A box the keys leave open is answered Yes, so that the test ends (and fails).
    auto closeIfOpen = [](CWnd* box) {
        if (::IsWindow(box->GetSafeHwnd()) && box->IsWindowVisible())
            ClickButton(box, IDYES);
    };
    AfxPushModalAnswer("", [&](CWnd* box) {
        focused = static_cast<UINT>(::GetDlgCtrlID(::GetFocus()));
        TypeKey(Qt::Key_N, "n");
        closeIfOpen(box);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_FALSE(AskYesNo(nullptr, 0, "delete the selected records"));
    EXPECT_EQ(focused, static_cast<UINT>(IDYES)) << "the default button has the focus";
    // Tab and Enter: No, as the user would.
    AfxPushModalAnswer("", [&](CWnd* box) {
        TypeKey(Qt::Key_Tab, "\t");
        focused = static_cast<UINT>(::GetDlgCtrlID(::GetFocus()));
        TypeKey(Qt::Key_Return, "\r");
        closeIfOpen(box);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_FALSE(AskYesNo(nullptr, 0, "delete the selected records"));
    EXPECT_EQ(focused, static_cast<UINT>(IDNO));
}

TEST_F(MessageBoxDialogTest, EveryButtonSet)
{
    struct Case {
        UINT type;
        int ext;
        std::vector<UINT> ids;
        UINT def;
        int escape; // 0: Escape does nothing
    } cases[] = {
        {0x40, 0, {IDOK}, IDOK, IDOK},
        {0x21, 0, {IDOK, IDCANCEL}, IDOK, IDCANCEL},
        {0x22, 0, {IDABORT, IDRETRY, IDIGNORE}, IDABORT, 0},
        {0x23, 0, {IDYES, IDNO, IDCANCEL}, IDYES, IDCANCEL},
        {0x124, 0, {IDYES, IDNO}, IDNO, 0},
        {0x25, 0, {IDRETRY, IDCANCEL}, IDRETRY, IDCANCEL},
        {0x20, 0x206, {IDYES, IDYESTOALL, IDNO}, IDNO, 0},
        {0x20, 0x403, {IDYES, IDYESTOALL, IDNO, IDNOTOALL, IDCANCEL}, IDCANCEL, IDCANCEL},
        {0x30, 0x001, {IDOK, IDOKTOALL, IDCANCEL}, IDOK, IDCANCEL},
        {0x30, 0x002, {IDABORT, IDABORTALL, IDRETRY, IDRETRYALL, IDIGNORE, IDIGNOREALL}, IDABORT, 0},
        {0x30, 0x004, {IDYES, IDYESTOALL, IDNO, IDNOTOALL}, IDYES, 0},
        {0x30, 0x005, {IDRETRY, IDRETRYALL, IDCANCEL}, IDRETRY, IDCANCEL},
        {0x40, 0x1000, {IDOK, IDPRINTINFO}, IDOK, IDOK},
    };
    for (const Case& c : cases) {
        BoxView seen;
        int escapeAnswer = -1;
        AfxPushModalAnswer("", [&](CWnd* box) {
            seen = Inspect(box);
            box->SendMessage(WM_COMMAND, IDCANCEL);
            if (::IsWindowVisible(box->GetSafeHwnd())) {
                escapeAnswer = 0;
                ClickButton(box, c.ids.back());
            }
            return AFX_MODAL_KEEP_OPEN;
        });
        int answer = CallAppMessageBox("Some text", "Caption", c.type, 0, c.ext, nullptr);
        EXPECT_EQ(c.ids, seen.ids) << std::hex << c.type << " " << c.ext;
        EXPECT_EQ(c.def, seen.defaultId) << std::hex << c.type << " " << c.ext;
        if (c.escape == 0) {
            EXPECT_EQ(0, escapeAnswer) << std::hex << c.type;
            EXPECT_EQ((int)c.ids.back(), answer);
        } else {
            EXPECT_EQ(c.escape, answer) << std::hex << c.type << " " << c.ext;
        }
        // Right-aligned row inside the box.
        EXPECT_LE(seen.lastButton.right, seen.client.right);
        EXPECT_LT(seen.client.right - seen.lastButton.right, 20);
    }
}

TEST_F(MessageBoxDialogTest, ExtendedButtonAnswersItsOwnId)
{
    AfxPushModalAnswer("", [](CWnd* box) {
        ClickButton(box, IDYESTOALL);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(IDYESTOALL, AskQuestionEx(nullptr, 0, "Replace this file?"));
}

TEST_F(MessageBoxDialogTest, DontShowAgainRecordsTheDefaultAnswer)
{
    BoxView seen;
    AfxPushModalAnswer("", [&](CWnd* box) {
        seen = Inspect(box);
        box->CheckDlgButton(IDC_MSGBOX_CHECK, BST_CHECKED);
        ClickButton(box, IDYES);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_TRUE(AskYesNoDefaultNo("TestPromptKey", 0, "Show the tutorial?"));
    EXPECT_TRUE(seen.hasCheck);
    EXPECT_STREQ("Please &don't ask me this question in future", (const char*)seen.checkText);
    UINT answer = 0;
    EXPECT_FALSE(IsMessageTypeEnabled("TestPromptKey", &answer));
    EXPECT_EQ((UINT)IDNO, answer);
    // Switched off: no box, the stored answer.
    int before = AfxGetAnsweredModalTexts().GetSize();
    EXPECT_FALSE(AskYesNoDefaultNo("TestPromptKey", 0, "Show the tutorial?"));
    EXPECT_EQ(before, (int)AfxGetAnsweredModalTexts().GetSize());
}

TEST_F(MessageBoxDialogTest, CheckBoxTextsAndCancelRecordsNothing)
{
    struct {
        UINT type;
        const char* text;
    } cases[] = {
        {0x30, "Please &don't show me this warning/error message in future"},
        {0x10 | 0x100, "Please &don't show me this warning/error message in future"},
        {0x40, "Please &don't show me this message in future"},
        {0x21, "Please &don't ask me this question in future"},
    };
    for (const auto& c : cases) {
        BoxView seen;
        AfxPushModalAnswer("", [&](CWnd* box) {
            seen = Inspect(box);
            box->CheckDlgButton(IDC_MSGBOX_CHECK, BST_CHECKED);
            box->SendMessage(WM_COMMAND, IDCANCEL);
            if (::IsWindowVisible(box->GetSafeHwnd()))
                ClickButton(box, IDOK);
            return AFX_MODAL_KEEP_OPEN;
        });
        CallAppMessageBox("Message", "Caption", c.type, 0, 0, "KindsKey");
        EXPECT_STREQ(c.text, (const char*)seen.checkText) << std::hex << c.type;
    }
    // The OK/Cancel box closed with Cancel leaves the prompt shown.
    GetMessageTypeStates().RemoveAll();
    AfxPushModalAnswer("", [](CWnd* box) {
        box->CheckDlgButton(IDC_MSGBOX_CHECK, BST_CHECKED);
        box->SendMessage(WM_COMMAND, IDCANCEL);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_FALSE(AskOkCancel("CancelKey", 0, "Go on?"));
    EXPECT_TRUE(IsMessageTypeEnabled("CancelKey", nullptr));
}

TEST_F(MessageBoxDialogTest, LongTextWidensTheBoxAndShortTextKeepsIt)
{
    BoxView shortBox, longBox;
    AfxPushModalAnswer("", [&](CWnd* box) {
        shortBox = Inspect(box);
        return IDOK;
    });
    ShowInfo(nullptr, 0, "Saved.");
    CString text = "The database could not be opened because another program is using it at the moment. "
                   "Close the other program, or wait until it has finished its work, and then try to open "
                   "the database again. If the problem persists, restart the computer and make sure that "
                   "the database is not stored on a network drive that has become unavailable meanwhile; "
                   "your previous versions and backups have not been touched.";
    AfxPushModalAnswer("", [&](CWnd* box) {
        longBox = Inspect(box);
        EXPECT_TRUE(box->SaveImageToFile(ArtefactPath("message_box_long.png").c_str()));
        return IDOK;
    });
    ShowWarningWithCaption(nullptr, "Open Database", "%s", (const char*)text);
    EXPECT_GT(longBox.window.Width(), shortBox.window.Width());
    EXPECT_GT(longBox.textRect.Width(), shortBox.textRect.Width());
    EXPECT_LE(longBox.window.Width(), GetSystemMetrics(SM_CXSCREEN) * 9 / 10 + 50);
    // The row of buttons stays right-aligned below the text.
    EXPECT_GE(longBox.lastButton.top, longBox.textRect.bottom);
    EXPECT_LT(longBox.client.right - longBox.lastButton.right, 20);
    EXPECT_STREQ("Open Database", (const char*)longBox.caption);
}

TEST_F(MessageBoxDialogTest, SuppressedDialogsAnswerCancel)
{
    g_bSuppressDialogs = TRUE;
    EXPECT_EQ(IDCANCEL, AskYesNoCancel(nullptr, 0, "Save the changes?"));
    g_bSuppressDialogs = FALSE;
}

TEST_F(MessageBoxDialogTest, ToolWindowsCloseBeforeTheBox)
{
    CMyWnd* tool = new CMyWnd;
    tool->m_bAutoDelete = TRUE;
    ASSERT_TRUE(tool->CreateEx(0, nullptr, "Progress", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 40), nullptr, 0));
    tool->Register();
    HWND hTool = tool->GetSafeHwnd();
    BOOL aliveDuringBox = TRUE;
    AfxPushModalAnswer("", [&](CWnd*) {
        aliveDuringBox = ::IsWindow(hTool);
        return IDOK;
    });
    ShowInfo(nullptr, 0, "Done");
    EXPECT_FALSE(aliveDuringBox);
    EXPECT_TRUE(GetToolWindowRegistry(TOOLWND_MSGBOX).empty());
}

// A box shown while the user works in a window over the main window belongs to that
// window: it takes no input meanwhile and has its focus back afterwards.
TEST_F(MessageBoxDialogTest, TheWindowInUseOwnsTheBoxAndGetsItsFocusBack)
{
    CFrameWnd* main = new CFrameWnd;
    ASSERT_TRUE(main->Create(nullptr, "Main"));
    main->ShowWindow(SW_SHOW);
    CWnd* previousMain = AfxGetApp()->m_pMainWnd;
    AfxGetApp()->m_pMainWnd = main;
    CWnd over;
    ASSERT_TRUE(
        over.CreateEx(0, nullptr, "Over", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(20, 20, 220, 120), main, 0));
    CEdit first, second;
    ASSERT_TRUE(first.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(5, 5, 150, 25), &over, 101));
    ASSERT_TRUE(second.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(5, 35, 150, 55), &over, 102));
    second.SetFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(::GetFocus(), second.GetSafeHwnd());
    BOOL overTookInput = TRUE;
    AfxPushModalAnswer("", [&](CWnd*) {
        overTookInput = over.IsWindowEnabled();
        return IDOK;
    });
    ShowInfo(nullptr, 0, "Saved");
    QCoreApplication::processEvents();
    EXPECT_FALSE(overTookInput);
    EXPECT_TRUE(over.IsWindowEnabled());
    EXPECT_EQ(::GetFocus(), second.GetSafeHwnd());
    over.DestroyWindow();
    AfxGetApp()->m_pMainWnd = previousMain;
    main->DestroyWindow();
}

TEST_F(MessageBoxDialogTest, FatalErrorEndsTheProgramAfterTheBox)
{
    EXPECT_EXIT(
        {
            AfxPushModalAnswer("", IDOK);
            ShowError(nullptr, 0, "paging error while unpacking a record");
        },
        ::testing::ExitedWithCode(1), "");
}

TEST_F(MessageBoxDialogTest, HelpEngineFailureMessages)
{
    AfxClearModalAnswers();
    int before = (int)AfxGetAnsweredModalTexts().GetSize();
    ReportHelpEngineFailure(HELP_CONTEXT_MAIN_WINDOW);
    EXPECT_EQ(before, (int)AfxGetAnsweredModalTexts().GetSize());
    BoxView topic, none;
    AfxPushModalAnswer("", [&](CWnd* box) {
        topic = Inspect(box);
        return IDOK;
    });
    ReportHelpEngineFailure(0x20000 + 604);
    AfxPushModalAnswer("", [&](CWnd* box) {
        none = Inspect(box);
        return IDOK;
    });
    ReportHelpEngineFailure(0);
    EXPECT_EQ(0, topic.text.Find("Please refer to the Tutorial(s) and/or User Guide"));
    EXPECT_EQ(0, none.text.Find("Failed to launch help."));
}

TEST_F(MessageBoxDialogTest, HelpRequestsOfWindowsAreReportedByTheProgram)
{
    InitUiGlobals(); // the toolkit's start-up installs the program's report
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "help", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    int before = (int)AfxGetAnsweredModalTexts().GetSize();
    wnd.WinHelp(HELP_CONTEXT_MAIN_WINDOW); // the main window's own context: nothing is shown
    EXPECT_EQ(before, (int)AfxGetAnsweredModalTexts().GetSize());
    AfxPushModalAnswer("Please refer to the Tutorial(s) and/or User Guide", IDOK);
    wnd.WinHelp(0x20070);
    AfxPushModalAnswer("Failed to launch help.", IDOK);
    AfxGetApp()->WinHelp(0); // no main window: the application reports it itself
    EXPECT_EQ(before + 2, (int)AfxGetAnsweredModalTexts().GetSize());
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    wnd.DestroyWindow();
}

CString g_printedCaption, g_printedText, g_printingWindowText;
int g_nPrintJobs = 0;

// The plain-text print job, as the printing code would run it: notes what it was given
// and what the small "Printing..." window showed meanwhile.
BOOL RecordPrintJob(CDocument*, const char* title, const char* text)
{
    ++g_nPrintJobs;
    g_printedCaption = title;
    g_printedText = text;
    CWnd* printing = CWnd::GetActiveWindow();
    g_printingWindowText.Empty();
    if (printing != nullptr)
        for (const ChildInfo& child : ListChildren(printing))
            g_printingWindowText += child.text;
    return TRUE;
}

// The user presses "Print Info": the message is printed through the plain-text print
// job under the box's caption, with CR LF line ends, and the box stays open.
TEST_F(MessageBoxDialogTest, PrintInfoPrintsAndKeepsTheBoxOpen)
{
    auto pPrintJob = std::make_unique<CTestPrintJob>(&RecordPrintJob);
    g_nPrintJobs = 0;
    BOOL openAfterPrint = FALSE;
    AfxPushModalAnswer("", [&](CWnd* box) {
        ClickButton(box, IDPRINTINFO);
        openAfterPrint = ::IsWindowVisible(box->GetSafeHwnd());
        ClickButton(box, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(IDOK, ShowInfoSystemModalWithCaption(nullptr, "Program Information", "line one\nline two"));
    pPrintJob.reset();
    EXPECT_TRUE(openAfterPrint);
    EXPECT_EQ(1, g_nPrintJobs);
    EXPECT_STREQ("Program Information", (const char*)g_printedCaption);
    EXPECT_STREQ("Line one\r\nline two. ", (const char*)g_printedText);
    EXPECT_STREQ("Printing...", (const char*)g_printingWindowText);
}

} // namespace
