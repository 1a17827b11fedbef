// Context help of a dialog on a desktop without the title bar's "?" button: Shift+F1,
// or "What's This?" from the context menu of the dialog's background, then a click on
// a control asks the dialog for that control's help.
#include "window_test_support.h"

#include "platform/gui/context_help_mode.h"
#include "platform/gui/window_qt.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_mouse.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int IDC_HELPMODE_NAME = 7461;
constexpr int IDC_HELPMODE_ALIVE = 7462;
constexpr int IDC_HELPMODE_TAME = 7463;

const char kHelpScript[] = R"(
#define IDD_HELPMODE 7460
#define IDC_HELPMODE_NAME 7461
#define IDC_HELPMODE_ALIVE 7462
#define IDC_HELPMODE_TAME 7463

IDD_HELPMODE DIALOGEX 0, 0, 200, 80
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Help Mode"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT "&Name:", IDC_STATIC, 7, 9, 30, 8
    EDITTEXT IDC_HELPMODE_NAME, 40, 7, 100, 12, ES_AUTOHSCROLL
    AUTOCHECKBOX "Alive", IDC_HELPMODE_ALIVE, 40, 26, 40, 10, WS_DISABLED
    AUTOCHECKBOX "Tame", IDC_HELPMODE_TAME, 90, 26, 40, 10
    DEFPUSHBUTTON "OK", IDOK, 86, 60, 50, 14
END
)";

class CHelpModeDlg : public CDialog {
public:
    CHelpModeDlg() : CDialog(7460) {}
    HWND m_helpFor = nullptr;
    POINT m_helpAt{0, 0};
    bool m_inContextHelp = false;
    bool m_helpedInContextHelp = false;
    afx_msg BOOL OnHelpInfo(HELPINFO* info)
    {
        m_helpFor = static_cast<HWND>(info->hItemHandle);
        m_helpAt = info->MousePos;
        m_helpedInContextHelp = m_inContextHelp;
        return TRUE;
    }
    // The dialog has help for its OK button alone.
    afx_msg LRESULT OnQueryControlHelp(WPARAM wParam, LPARAM)
    {
        return reinterpret_cast<HWND>(wParam) == ::GetDlgItem(m_hWnd, IDOK);
    }
    // The help comes while the dialog's context-help command is still being handled.
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam)
    {
        m_inContextHelp = (nID & 0xFFF0) == SC_CONTEXTHELP;
        CDialog::OnSysCommand(nID, lParam);
        m_inContextHelp = false;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHelpModeDlg, CDialog)
    ON_WM_HELPINFO()
    ON_MESSAGE(WM_QUERYCONTROLHELP, &CHelpModeDlg::OnQueryControlHelp)
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

class ContextHelpModeTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        static bool registered = false;
        if (!registered) {
            RegisterScript(kHelpScript);
            registered = true;
        }
        ASSERT_TRUE(m_dlg.Create(7460, nullptr));
        m_dlg.ShowWindow(SW_SHOW);
        ::SetFocus(::GetDlgItem(m_dlg.m_hWnd, IDC_HELPMODE_NAME));
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        m_dlg.DestroyWindow();
        WindowTest::TearDown();
    }
    HWND Item(int id) const { return ::GetDlgItem(m_dlg.m_hWnd, id); }
    // The user clicks the control a moment later, once the mode runs.
    void ClickSoon(int id)
    {
        QWidget* control = QtWidgetFromHwnd(Item(id));
        QTimer::singleShot(20, [control]() { ClickWidget(control); });
    }
    // The control's context menu asked for by the mouse or by the keyboard, the menu's
    // first entry chosen if one shows; the scripted choices left.
    int AskForContextMenu(int id, QContextMenuEvent::Reason reason)
    {
        AfxPushMenuChoice(1);
        QWidget* control = QtWidgetFromHwnd(Item(id));
        EXPECT_NE(nullptr, control);
        if (control != nullptr) {
            const QPoint local(control->width() / 2, control->height() / 2);
            QContextMenuEvent event(reason, local, control->mapToGlobal(local));
            QApplication::sendEvent(control, &event);
            PumpEventsFor(100);
        }
        const int left = AfxGetModalAnswerCount();
        AfxClearModalAnswers();
        return left;
    }
    // A right click on the control as the desktop delivers it: the press, the context
    // menu event, the release; a button ignores the right button's press and release, so
    // they reach the dialog too. The menu's entry `choice` (0: none) chosen if one shows;
    // the scripted choices left.
    int RightClick(int id, UINT choice)
    {
        AfxPushMenuChoice(choice);
        QWidget* control = QtWidgetFromHwnd(Item(id));
        EXPECT_NE(nullptr, control);
        if (control != nullptr) {
            const QPointF local(control->width() / 2.0, control->height() / 2.0);
            const QPointF global = control->mapToGlobal(local);
            QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::RightButton, Qt::RightButton,
                              Qt::NoModifier);
            QContextMenuEvent menu(QContextMenuEvent::Mouse, local.toPoint(), global.toPoint());
            QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::RightButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(control, &press);
            QApplication::sendEvent(control, &menu);
            QApplication::sendEvent(control, &release);
            PumpEventsFor(100);
        }
        const int left = AfxGetModalAnswerCount();
        AfxClearModalAnswers();
        return left;
    }
    CHelpModeDlg m_dlg;
};

TEST_F(ContextHelpModeTest, ShiftF1ThenAClickAsksForTheHelpOfTheControlClicked)
{
    const int enabled = IDC_HELPMODE_NAME, disabled = IDC_HELPMODE_ALIVE;
    for (int id : {enabled, disabled}) {
        m_dlg.m_helpFor = nullptr;
        ClickSoon(id);
        ASSERT_TRUE(PressKeyAtTheFocus(Qt::Key_F1, Qt::ShiftModifier));
        PumpEventsFor(100);
        EXPECT_EQ(Item(id), m_dlg.m_helpFor) << id;
        EXPECT_TRUE(m_dlg.m_helpedInContextHelp);
        EXPECT_FALSE(AfxIsContextHelpMode());
    }
}

TEST_F(ContextHelpModeTest, F1AloneAndEscEnterNoHelp)
{
    ClickSoon(IDC_HELPMODE_NAME);
    ASSERT_TRUE(PressKeyAtTheFocus(Qt::Key_F1));
    PumpEventsFor(100);
    EXPECT_EQ(nullptr, m_dlg.m_helpFor);

    QTimer::singleShot(20, []() { PressKeyAtTheFocus(Qt::Key_Escape); });
    ASSERT_TRUE(PressKeyAtTheFocus(Qt::Key_F1, Qt::ShiftModifier));
    PumpEventsFor(100);
    EXPECT_FALSE(AfxIsContextHelpMode());
    EXPECT_EQ(nullptr, m_dlg.m_helpFor);
    EXPECT_TRUE(::IsWindowVisible(m_dlg.m_hWnd)); // Esc ended the mode, not the dialog
}

TEST_F(ContextHelpModeTest, WhatsThisInTheBackgroundsContextMenuEntersTheMode)
{
    AfxPushMenuChoice(1);
    ClickSoon(IDC_HELPMODE_NAME);
    POINT background{2, 60};
    ::ClientToScreen(m_dlg.m_hWnd, &background);
    m_dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_dlg.m_hWnd), MAKELPARAM(background.x, background.y));
    PumpEventsFor(100);
    EXPECT_EQ(Item(IDC_HELPMODE_NAME), m_dlg.m_helpFor);
}

// A control without a context menu of its own offers "What's This?" in one, by the
// mouse or by the keyboard; choosing it asks for that control's help at once, while the
// dialog runs its context help command as for a click in the mode.
TEST_F(ContextHelpModeTest, WhatsThisInAControlsContextMenuAsksForThatControlsHelp)
{
    for (const auto reason : {QContextMenuEvent::Mouse, QContextMenuEvent::Keyboard}) {
        SCOPED_TRACE(reason == QContextMenuEvent::Mouse ? "mouse" : "keyboard");
        m_dlg.m_helpFor = nullptr;
        EXPECT_EQ(0, AskForContextMenu(IDOK, reason));
        EXPECT_EQ(Item(IDOK), m_dlg.m_helpFor);
        EXPECT_TRUE(m_dlg.m_helpedInContextHelp);
        EXPECT_FALSE(AfxIsContextHelpMode());
        EXPECT_TRUE(::IsWindowVisible(m_dlg.m_hWnd));
    }
}

// A control the dialog has no help for offers no "What's This?", neither by the mouse nor
// by the keyboard, and the dialog's own menu does not stand in for it.
TEST_F(ContextHelpModeTest, AControlWithoutHelpOffersNoWhatsThis)
{
    for (const auto reason : {QContextMenuEvent::Mouse, QContextMenuEvent::Keyboard}) {
        SCOPED_TRACE(reason == QContextMenuEvent::Mouse ? "mouse" : "keyboard");
        m_dlg.m_helpFor = nullptr;
        EXPECT_EQ(1, AskForContextMenu(IDC_HELPMODE_TAME, reason)) << "a menu was shown";
        EXPECT_EQ(nullptr, m_dlg.m_helpFor);
        EXPECT_FALSE(AfxIsContextHelpMode());
    }
}

// A right click on a button without help offers nothing either: the press and release
// the button leaves to the dialog do not open the dialog's menu in its place. One on a
// button with help offers its "What's This?".
TEST_F(ContextHelpModeTest, ARightClickOnAButtonOffersWhatsThisOnlyWithHelp)
{
    m_dlg.m_helpFor = nullptr;
    EXPECT_EQ(1, RightClick(IDC_HELPMODE_TAME, 0)) << "a menu was shown";
    EXPECT_EQ(nullptr, m_dlg.m_helpFor);
    EXPECT_FALSE(AfxIsContextHelpMode());
    EXPECT_EQ(0, RightClick(IDOK, 1)) << "no menu was shown";
    EXPECT_EQ(Item(IDOK), m_dlg.m_helpFor);
    EXPECT_FALSE(AfxIsContextHelpMode());
}

} // namespace
