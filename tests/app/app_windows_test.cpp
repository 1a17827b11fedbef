// The program's own small windows and commands: the About window, the
// splash, the tip of the day, the terminology dialog, and the enabling rules
// of the application's commands; each window looked at as a picture.
#include "app/app_info_dlg.h"
#include "app/kn_app.h"
#include "app/kn_app_cmds.h"
#include "app/kn_command_line_info.h"
#include "app/shell_globals.h"
#include "app/splash_dlg.h"
#include "app/terms_dlg.h"
#include "app/tip_of_the_day_dlg.h"
#include "app/version.h"
#include "foundation/term_definitions.h"
#include "foundation/term_expansion.h"
#include "platform/gui/cmd_ui.h"
#include "platform/gui/modal_answers.h"
#include "render/output_layer.h"
#include "tests/fields_ui/dialog_test_util.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"
#include "ui/destroy_on_dlg_or_msg_box_mixin.h"
#include "ui/disable_cmds_in_doc_form_design_mode_cmd.h"
#include "ui/message_box.h"
#include "ui/msg_type.h"
#include "ui/progress_wnd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <sys/sysinfo.h>

namespace {

// The recorded texts of the modal windows answered so far, one to a line. SetUp empties the
// record, so it covers the current test only.
std::string Shown()
{
    std::string all;
    for (int i = 0; i < AfxGetAnsweredModalTexts().GetSize(); i++)
        all += std::string(static_cast<LPCTSTR>(AfxGetAnsweredModalTexts()[i])) + "\n";
    return all;
}

// The state a command's update handler leaves.
struct CommandState : CCmdUI {
    // Stays -1 when no handler calls Enable, which keeps a command that was left alone apart from
    // one that was disabled (0).
    int enabled = -1;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
};

// Sends the update request through the application's own command routing, so the test sees the
// state that a menu item with this id would get.
int EnabledState(UINT id)
{
    CommandState state;
    state.m_nID = id;
    GetKnApp()->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
    return state.enabled;
}

class AppWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // As the start-up leaves them: the product's name and the output layer
        // that draws pictures.
        static const bool started = []() {
            // The terms must be set before the name is expanded, because ~FullAppName~ is itself
            // one of them.
            SetProductTerms();
            GetKnApp()->SetAppName(ExpandTermsText("~FullAppName~"));
            InstallOutputLayer();
            return true;
        }();
        (void)started;
        // Answers left over from an earlier test would be used up by the wrong window and would
        // spoil the checks that none remain.
        AfxClearModalAnswers();
        AfxGetAnsweredModalTexts().RemoveAll();
    }
};

TEST_F(AppWindows, TheAboutWindowShowsTheProductUntilItIsClosed)
{
    // Half of 1920 is 960, cut to 600; half of 800 is 400, raised to 500; half of 1100 is 550 and
    // lies within the limits.
    EXPECT_EQ(HalfWidthClamped(1920), 600);
    EXPECT_EQ(HalfWidthClamped(800), 500);
    EXPECT_EQ(HalfWidthClamped(1100), 550);
    const CString text = GetAboutText();
    EXPECT_EQ(text.Find(GetKnApp()->GetNameAndVersion()), 0);
    // The one version, the one --version names.
    const CString version = CString(StirpexVersionText()).Mid(static_cast<int>(strlen("Stirpex ")));
    EXPECT_EQ(text.Find(", v" + version + " Built On: "), text.Find(", v")) << static_cast<LPCTSTR>(text);
    EXPECT_GE(text.Find("Built On: "), 0);
    EXPECT_GE(text.Find("Mem. Usage "), 0);
    // The machine's memory, beyond 4 GB too.
    struct sysinfo machine {};
    ASSERT_EQ(0, sysinfo(&machine));
    // totalram counts units of mem_unit bytes. The product is taken in 64 bits, so that it does
    // not overflow where unsigned long has 32.
    const unsigned long long bytes = static_cast<unsigned long long>(machine.totalram) * machine.mem_unit;
    CString memory;
    // Adding 2^20 - 1 before the shift rounds up to whole megabytes: 1048577 bytes give 2, not 1.
    memory.Format("\n\nPhysical Memory: %lluMb\n", (bytes + (1ull << 20) - 1) >> 20);
    EXPECT_GE(text.Find(memory), 0) << static_cast<LPCTSTR>(text);

    int width = 0;
    QImage picture;
    CString caption;
    CRect button, client;
    // The answer runs while the window is up. Whatever the checks below need is copied out here,
    // because the window is closed once IDOK is returned.
    AfxPushModalAnswer("", [&](CWnd* window) {
        CRect rect;
        window->GetWindowRect(&rect);
        width = rect.Width();
        window->GetWindowText(caption);
        window->GetClientRect(&client);
        CWnd* ok = window->GetDlgItem(IDC_PROGRESS_BUTTON);
        if (ok != nullptr) {
            ok->GetWindowRect(&button);
            // GetWindowRect gives screen coordinates; the button is compared with a position in
            // the client area further down.
            window->ScreenToClient(&button);
        }
        picture = GrabPicture(*window, "about_window");
        return IDOK;
    });
    ShowAboutWindow();
    EXPECT_EQ(AfxGetModalAnswerCount(), 0) << "the window was shown and closed";
    EXPECT_GE(width, 500);
    // Without a title bar, the window has an edge of its own: a line that stands out
    // from the face on every side, and the raised edge of a dialog frame inside it.
    ASSERT_FALSE(picture.isNull());
    // The background colour is taken from the picture itself, so the checks do not depend on a
    // fixed colour scheme.
    const QRgb face = CommonColour(picture, picture.rect());
    const int middleX = picture.width() / 2, middleY = picture.height() / 2;
    for (const QPoint edge : {QPoint(0, middleY), QPoint(middleX, 0), QPoint(middleX, picture.height() - 1),
                              QPoint(picture.width() - 1, 2)}) {
        SCOPED_TRACE(std::to_string(edge.x()) + "," + std::to_string(edge.y()));
        EXPECT_GT(ColourDistance(picture.pixel(edge), face), 60);
    }
    // One dialog frame on the left and one on the right make up the whole difference between
    // window and client width.
    EXPECT_EQ(client.Width(), width - 2 * ::GetSystemMetrics(SM_CXDLGFRAME)) << "the edge is outside the client";
    EXPECT_STREQ(caption, GetKnApp()->GetProductName()) << "the program's name, not its file's";
    EXPECT_GT(InkPixels(picture, QRect(0, 0, picture.width(), picture.height() / 3)), 200) << "the texts are there";
    // The picture fills the window's height at its right-hand end: the OK button stays
    // clear of it, over plain background.
    ASSERT_FALSE(button.IsRectEmpty());
    // The client area's place in the picture of the window, inside its edge.
    const QPoint origin((picture.width() - client.Width()) / 2, (picture.height() - client.Height()) / 2);
    // Scans from the right-hand end for the first x whose top four pixels are background and whose
    // left neighbour is background over the full client height. The picture begins no further left
    // than that. With no such gap the answer is client.left, and the check on the button then
    // fails.
    const int pictureLeft = [&] {
        for (int x = client.right - 1; x > client.left; --x)
            if (InkPixels(picture, QRect(origin.x() + x, origin.y(), 1, 4), face, 24) == 0 &&
                InkPixels(picture, QRect(origin.x() + x - 1, origin.y(), 1, client.Height()), face, 24) == 0)
                return x;
        return client.left;
    }();
    EXPECT_LT(button.right, pictureLeft) << "the button ends at " << button.right << ", the picture starts at "
                                         << pictureLeft;
}

// The About window's OK button has the keyboard, shows it, and is pressed by Enter and by
// Space; Esc closes the window too. Each key comes through the window system's key path.
TEST_F(AppWindows, EnterSpaceAndEscCloseTheAboutWindow)
{
    const struct {
        const char* name;
        int key;
    } keys[] = {{"Enter", Qt::Key_Return}, {"Space", Qt::Key_Space}, {"Esc", Qt::Key_Escape}};
    // Each key gets a window of its own, since the one before it has been closed.
    for (const auto& key : keys) {
        SCOPED_TRACE(key.name);
        bool okFocused = false, closedByKey = false;
        AfxPushModalAnswer("", [&](CWnd* window) {
            // The handle is kept by itself because the key may destroy the window; after that only
            // IsWindow on the handle is asked.
            const HWND about = window->GetSafeHwnd();
            // The window comes up without being activated; the desktop then gives it the keyboard.
            PumpEventsUntil([]() { return QApplication::focusWidget() != nullptr; }, 2000);
            CWnd* ok = window->GetDlgItem(IDC_PROGRESS_BUTTON);
            // Read before the key is pressed, as the button may be gone afterwards.
            okFocused = ok != nullptr && ::GetFocus() == ok->GetSafeHwnd();
            if (key.key == Qt::Key_Return)
                GrabPicture(*window, "about_window_ok_focused");
            PressKeyAtTheFocus(key.key);
            // Waits until the window has gone, at most for the time given, so a key that does
            // nothing makes the test fail and not hang.
            PumpEventsUntil([about]() { return !::IsWindow(about); }, 2000);
            closedByKey = !::IsWindow(about);
            // A window the key left open is closed here, so that the test goes on.
            return closedByKey ? AFX_MODAL_KEEP_OPEN : IDOK;
        });
        ShowAboutWindow();
        EXPECT_EQ(AfxGetModalAnswerCount(), 0);
        EXPECT_TRUE(okFocused) << "the OK button has the keyboard";
        EXPECT_TRUE(closedByKey);
    }
}

// A message box that opens while the About window shows takes its place: the window is
// gone before the box shows, and its loop ends with it.
TEST_F(AppWindows, AMessageBoxTakesTheAboutWindowsPlace)
{
    HWND about = nullptr;
    // Starts as TRUE, so the test also fails when the message box never comes up and its answer
    // never runs.
    BOOL aboutUpDuringBox = TRUE;
    AfxPushModalAnswer("", [&](CWnd* window) {
        about = window->GetSafeHwnd();
        // The box's answer is queued from within the About window's answer, and before ShowInfo,
        // which does not return until the box has been answered.
        AfxPushModalAnswer("The backup folder cannot be found", [&](CWnd*) {
            aboutUpDuringBox = ::IsWindow(about);
            return IDOK;
        });
        ShowInfo(nullptr, 0, "The backup folder cannot be found");
        // A window the box left up is closed here, as the user would.
        return ::IsWindow(about) ? IDOK : AFX_MODAL_KEEP_OPEN;
    });
    ShowAboutWindow();
    // A null handle would mean that the About window's answer never ran, and the checks on it
    // would prove nothing.
    ASSERT_NE(nullptr, about);
    EXPECT_FALSE(aboutUpDuringBox);
    EXPECT_FALSE(::IsWindow(about));
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    // A closed window must not leave an entry behind in any of the registries 0 to 3.
    for (int registry = 0; registry < 4; ++registry)
        EXPECT_TRUE(GetToolWindowRegistry(registry).empty()) << registry;
}

TEST_F(AppWindows, TheSplashShowsOnceAndAKeyClosesIt)
{
    EXPECT_FALSE(IsSplashVisible());
    // A call while the splash is disabled shows nothing and does not use up its one showing: the
    // same call works once it is enabled.
    ShowSplash();
    EXPECT_FALSE(IsSplashVisible()) << "not enabled";
    SetSplashEnabled(TRUE);
    ShowSplash();
    ASSERT_TRUE(IsSplashVisible());
    // A further call while the splash is up; the single key press below must still be enough to
    // close it.
    ShowSplash();
    MSG key = {};
    key.message = WM_MOUSEMOVE;
    EXPECT_FALSE(SplashPreTranslateMessage(&key)) << "moving the mouse leaves it";
    key.message = WM_KEYDOWN;
    key.wParam = 'A';
    EXPECT_TRUE(SplashPreTranslateMessage(&key)) << "the key that closes it does nothing else";
    EXPECT_FALSE(IsSplashVisible());
    // With the splash gone the same key is no longer swallowed and goes on to the program.
    EXPECT_FALSE(SplashPreTranslateMessage(&key));
    ShowSplash();
    EXPECT_FALSE(IsSplashVisible()) << "at most once per run";
}

// The start-up's splash follows the command line: a program started by another one
// (Embedding, Automation) shows none.
TEST_F(AppWindows, TheStartUpSplashFollowsTheCommandLine)
{
    const struct {
        const char* name;
        const char* param; // a switch; null: none
        bool shown;
    } cases[] = {
        {"no switch", nullptr, true},
        {"Embedding", "Embedding", false},
        {"Automation", "Automation", false},
    };
    // A copy, not a reference: the prompt suppressed next changes the live map, and the last line
    // of the test puts this one back.
    const CNamedIntMap savedPrompts = GetMessageTypeStates();
    // The splash shows only when the tutorial question does not come at the end.
    SuppressMessageType("RunTutorialPrompt", MB_YESNO, 0, IDNO);
    CKnCommandLineInfo& commandLine = GetCommandLineInfo();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The command line object is shared by the whole application, so a switch from the case
        // before would still count without this.
        commandLine.Reset();
        if (c.param != nullptr)
            commandLine.ParseParam(c.param, TRUE, TRUE);
        GetKnApp()->ShowStartUpSplash();
        EXPECT_EQ(IsSplashVisible() != FALSE, c.shown);
        // Each case has to start with no splash up, or the next one would see this one's.
        HideSplashIfShown();
    }
    commandLine.Reset();
    GetMessageTypeStates() = savedPrompts;
}

TEST_F(AppWindows, TipsAreShownInTurnAndWrapAround)
{
    ASSERT_EQ(CTipOfTheDayDlg::GetTipCount(), 25);
    // g_nTipNext holds the tip shown last, and the dialog opens on the one after it. 40 is beyond
    // the end and becomes 24, the last of 25; one step on wraps to 0, shown as 1/25.
    g_nTipNext = 40;
    CTipOfTheDayDlg first;
    EXPECT_EQ(g_nTipNext, 0) << "40 is taken as the last tip, and the next one is the first";
    EXPECT_STREQ(first.m_strTitle, "Tip Of The Day");
    EXPECT_STREQ(first.m_strCounter, "1/25");
    // One step back from the first tip wraps to the last. The two steps forward then pass the
    // first again and end on the second.
    first.ShowTip(-1);
    EXPECT_STREQ(first.m_strTitle, "Other Products");
    EXPECT_STREQ(first.m_strCounter, "25/25");
    first.ShowTip(+1);
    first.ShowTip(+1);
    EXPECT_STREQ(first.m_strTitle, "Tutorials");
    // A single line break becomes a space, while an empty line stays as the break between
    // paragraphs.
    EXPECT_STREQ(ReflowTipText("First line\nsecond line\n\nThird line"), "First line second line\n\nThird line");
    EXPECT_EQ(first.m_strText.Find('~'), -1) << "terms are expanded";
}

TEST_F(AppWindows, TheTipDialogIsWorkedFromTheKeyboard)
{
    // With tip 0 as the last one shown, the dialog opens on tip 1, Tutorials, and Alt+N moves it
    // to tip 2.
    g_nTipNext = 0;
    g_nTipShowAtStartup = 1;
    CTipOfTheDayDlg dialog;
    CString before, after;
    QImage picture;
    AfxPushModalAnswer("Tip Of The Day", [&](CWnd* window) {
        // The modal window handed in is the dialog object below, so the cast reaches its members
        // directly.
        auto& tips = *static_cast<CTipOfTheDayDlg*>(window);
        before = tips.m_strTitle;
        picture = GrabPicture(tips, "tip_of_the_day");
        CString previous;
        tips.GetDlgItemText(40214, previous);
        EXPECT_STREQ(previous, "&Previous Tip");
        const std::vector<std::string> clipped = ClippedTexts(&tips);
        EXPECT_TRUE(clipped.empty()) << (clipped.empty() ? "" : clipped.front());
        PressKeyIn("Tip Of The Day", Qt::Key_N, Qt::AltModifier);
        // The key press is handled by the event loop, so the title is read only after events have
        // had time to run.
        PumpEventsFor(100);
        after = tips.m_strTitle;
        PressKeyIn("Tip Of The Day", Qt::Key_S, Qt::AltModifier);
        PumpEventsFor(100);
        // Close keeps the check box's state.
        tips.SendMessage(WM_COMMAND, IDOK);
        // The IDOK command has already ended the dialog, so the answer must not close it a second
        // time.
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(before, "Tutorials");
    EXPECT_STREQ(after, "Frequently Asked Questions") << "Alt+N shows the next tip";
    EXPECT_EQ(g_nTipShowAtStartup, 0) << "Alt+S cleared the check box and OK kept it";
    ASSERT_FALSE(picture.isNull());
    // The white panel holds the typeset tip.
    EXPECT_GT(
        InkPixels(picture, QRect(picture.width() / 4, picture.height() / 4, picture.width() / 2, picture.height() / 3)),
        300);
    // Puts the global setting back, as the dialog has just stored 0 in it.
    g_nTipShowAtStartup = 1;
}

TEST_F(AppWindows, TermsAreChangedInTheTerminologyDialog)
{
    CTermsDlg dialog;
    const char* tokens[] = {"Animal", "Litter", "Kennel"};
    const char* descriptions[] = {"Animal", "Litter", "Kennel name"};
    const char* values[] = {"Dog", "Litter", "Kennel"};
    // The five arrays run in parallel: index i in each belongs to the same term. Kennel has no
    // help text, and Litter is the one without title case.
    for (int i = 0; i < 3; ++i) {
        dialog.m_aTokens.Add(tokens[i]);
        dialog.m_aDescriptions.Add(descriptions[i]);
        dialog.m_aHelpTexts.Add(i == 2 ? "" : "The word for one of them.");
        dialog.m_aValues.Add(values[i]);
        dialog.m_aTitleCase.Add(i != 1 ? 1 : 0);
    }
    // Defaults are looked up by token. Kennel's is present but empty, which the dialog has to show
    // as "no default".
    dialog.m_defaults.SetAt("Animal", "Animal");
    dialog.m_defaults.SetAt("Kennel", "");
    CString defaultText, comments, line, kennelDefault, kennelComments;
    int selectionAfterTyping = -1;
    AfxPushModalAnswer("Terminology", [&](CWnd* window) {
        auto& terms = *static_cast<CTermsDlg*>(window);
        terms.m_list.SetCurSel(0);
        // SetCurSel does not notify the parent, so the selection change a user's click would cause
        // is sent by hand.
        terms.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TERM_LIST, LBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(terms.m_list.GetSafeHwnd()));
        terms.GetDlgItemText(IDC_TERM_DEFAULT, defaultText);
        terms.GetDlgItemText(IDC_TERM_COMMENTS, comments);
        // Setting the field's text stands in for typing. The term's line in the list must follow
        // at once, without the selection being lost.
        terms.SetDlgItemText(IDC_TERM_VALUE, "Zebra");
        terms.m_list.GetText(0, line);
        selectionAfterTyping = terms.m_list.GetCurSel();
        // List rows are not array indexes: row 1 is the Kennel term, added third, as the texts
        // expected below show. The list is in alphabetical order here.
        terms.m_list.SetCurSel(1);
        terms.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TERM_LIST, LBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(terms.m_list.GetSafeHwnd()));
        terms.GetDlgItemText(IDC_TERM_DEFAULT, kennelDefault);
        terms.GetDlgItemText(IDC_TERM_COMMENTS, kennelComments);
        GrabPicture(terms, "terminology");
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_STREQ(defaultText, "''Animal''");
    // With a help text the title case advice follows it as a NOTE after an empty line; without
    // one, as for Kennel, the advice stands alone.
    EXPECT_STREQ(comments, "The word for one of them.\n\nNOTE: Enter the value in Title Case, i.e. with the first "
                           "letter of each word in capitals.");
    EXPECT_STREQ(line, "Animal:\tZebra") << "the line changes in place";
    EXPECT_EQ(selectionAfterTyping, 0);
    EXPECT_STREQ(kennelDefault, "no default");
    EXPECT_STREQ(kennelComments, "Enter the value in Title Case, i.e. with the first letter of each word in capitals.");
}

TEST_F(AppWindows, TermsResetToTheirDefaults)
{
    CTermsDlg dialog;
    dialog.m_aTokens.Add("Kennel");
    dialog.m_aDescriptions.Add("Kennel name");
    dialog.m_aHelpTexts.Add("");
    dialog.m_aValues.Add("Hill Top");
    dialog.m_aTitleCase.Add(0);
    dialog.m_defaults.SetAt("Kennel", "");
    AfxPushModalAnswer("Terminology", [&](CWnd* window) {
        window->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TERM_RESET, BN_CLICKED), 0);
        // The value is checked in the dialog's array after DoModal, so the reset has to survive
        // closing with OK.
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(dialog.m_aValues[0], "") << "an empty default empties the value";
}

TEST_F(AppWindows, RecentDatabasesWaitWhileAFormIsDesigned)
{
    g_bDocFormDesignMode = TRUE;
    // The first entry and a later one are both asked, so that the rule is seen to cover more than
    // the first recent file.
    EXPECT_EQ(EnabledState(ID_FILE_MRU_FIRST), 0);
    EXPECT_EQ(EnabledState(ID_FILE_MRU_FIRST + 3), 0);
    // The flag is global and would keep commands disabled in later tests. The check after it
    // accepts 1 as well as -1, as it rules out only a disabled entry.
    g_bDocFormDesignMode = FALSE;
    EXPECT_NE(EnabledState(ID_FILE_MRU_FIRST + 3), 0) << "the others are left as they are";
}

TEST_F(AppWindows, TheUserGuideIsOfferedOnlyWhenOneWasFound)
{
    // Either a PDF or a help file might be on offer, so both names are emptied before the command
    // is expected to be disabled.
    g_strUserGuidePdf.Empty();
    g_strUserGuideHelpFile.Empty();
    EXPECT_EQ(EnabledState(ID_APP_USER_GUIDE), 0);
    g_strUserGuidePdf = "/opt/stirpex/User-Guide-BritishEnglish.pdf";
    EXPECT_EQ(EnabledState(ID_APP_USER_GUIDE), 1);
    g_strUserGuidePdf.Empty();
}

TEST_F(AppWindows, APendingDatabaseIsOpenedOnce)
{
    // The folder does not exist, so the opening cannot succeed; the pending name must be cleared
    // all the same, or the command would try it again.
    g_strPendingDatabaseFile = "/nonexistent/folder/Kennel.gzk";
    GetKnApp()->OnCmdMsg(ID_APP_DEFERRED_FILE_OPEN, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(g_strPendingDatabaseFile.IsEmpty());
    // Whatever the first attempt reported is kept here. The second must add no text to it, which
    // shows that nothing was tried again.
    const std::string first = Shown();
    GetKnApp()->OnCmdMsg(ID_APP_DEFERRED_FILE_OPEN, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(Shown(), first) << "the second finds nothing to open";
    EXPECT_TRUE(g_strPendingDatabaseFile.IsEmpty());
}

} // namespace
