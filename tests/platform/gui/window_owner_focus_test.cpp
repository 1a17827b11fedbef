// A window behind a modal window takes no input and cannot take the focus or the
// activation, yet its controls keep their look (Windows does not grey them); a focused
// button, check box or radio button shows its focus cue however the focus came to it; a
// drop-down's Esc closes only its list, and its edit part keeps what was typed.
#include "window_test_support.h"

#include "platform/gui/modal_answers.h"
#include "platform/gui/window_table_qt.h"
#include "tests/support/window_pictures.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <vector>

namespace {

const char kOwnerScript[] = R"(
7700 DIALOGEX 0, 0, 200, 100
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Owner"
FONT 8, "MS Shell Dlg"
BEGIN
    EDITTEXT 7701, 7, 7, 100, 12, ES_AUTOHSCROLL
    AUTOCHECKBOX "&Alive", 7702, 7, 26, 60, 10, WS_TABSTOP
    AUTORADIOBUTTON "&Small", 7703, 7, 40, 60, 10, WS_GROUP | WS_TABSTOP
    AUTORADIOBUTTON "&Large", 7704, 7, 52, 60, 10
    COMBOBOX 7706, 110, 7, 80, 60, NOT CBS_SIMPLE | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP | WS_GROUP
    COMBOBOX 7707, 110, 26, 80, 60, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP
    PUSHBUTTON "&Apply", 7705, 86, 80, 50, 14, WS_GROUP | WS_TABSTOP
    DEFPUSHBUTTON "OK", IDOK, 143, 80, 50, 14
END
)";

class COwnerDlg : public CDialog {
public:
    COwnerDlg() : CDialog(7700) {}
    std::vector<int> m_commands; // buttons clicked, and OK and Cancel

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (HIWORD(wParam) == BN_CLICKED)
            m_commands.push_back(LOWORD(wParam));
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            return TRUE; // the dialog stays open
        return CDialog::OnCommand(wParam, lParam);
    }
};

class WindowOwnerFocusTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        static bool registered = false;
        if (!registered) {
            RegisterScript(kOwnerScript);
            registered = true;
        }
        ASSERT_TRUE(m_dlg.Create(7700, nullptr));
        m_dlg.ShowWindow(SW_SHOW);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        m_dlg.DestroyWindow();
        WindowTest::TearDown();
    }
    HWND Item(int id) const { return ::GetDlgItem(m_dlg.m_hWnd, id); }
    static QWidget* WidgetOf(HWND hWnd) { return AfxFindWindowRecord(hWnd)->outer; }
    static void Click(QWidget* widget)
    {
        const QPointF centre = QRectF(widget->rect()).center();
        const QPointF global = widget->mapToGlobal(centre);
        QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &release);
        QApplication::processEvents();
    }
    static void Press(QWidget* target, int key, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &release);
        QApplication::processEvents();
    }
    static int DifferentPixels(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return a.width() * a.height();
        int different = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    ++different;
        return different;
    }
    COwnerDlg m_dlg;
};

TEST_F(WindowOwnerFocusTest, ADisabledWindowKeepsItsLookAndTakesNoInput)
{
    ::SetFocus(Item(7705));
    const QImage before = GrabPicture(m_dlg, "owner_enabled");
    ::EnableWindow(m_dlg.m_hWnd, FALSE);
    QApplication::processEvents();
    const QImage after = GrabPicture(m_dlg, "owner_disabled");
    EXPECT_FALSE(::IsWindowEnabled(m_dlg.m_hWnd));
    EXPECT_TRUE(::IsWindowEnabled(Item(7705))) << "its controls keep their own state";
    EXPECT_EQ(DifferentPixels(before, after), 0) << "no control is drawn greyed";
    // Clicks and keys go nowhere.
    const struct {
        const char* name;
        int id;
    } targets[] = {{"push button", 7705}, {"check box", 7702}, {"radio button", 7704}};
    for (const auto& target : targets) {
        SCOPED_TRACE(target.name);
        Click(WidgetOf(Item(target.id)));
        Press(WidgetOf(Item(target.id)), Qt::Key_Space, QStringLiteral(" "));
    }
    Press(WidgetOf(Item(7701)), Qt::Key_A, QStringLiteral("a"));
    EXPECT_TRUE(m_dlg.m_commands.empty());
    EXPECT_EQ(m_dlg.IsDlgButtonChecked(7702), BST_UNCHECKED);
    CString typed;
    m_dlg.GetDlgItemText(7701, typed);
    EXPECT_EQ(typed, CString(""));
    // Enabled again, it works.
    ::EnableWindow(m_dlg.m_hWnd, TRUE);
    Click(WidgetOf(Item(7702)));
    EXPECT_EQ(m_dlg.IsDlgButtonChecked(7702), BST_CHECKED);
    EXPECT_EQ(m_dlg.m_commands, std::vector<int>{7702});
}

TEST_F(WindowOwnerFocusTest, AWindowBehindAModalWindowCannotTakeTheFocus)
{
    ::EnableWindow(m_dlg.m_hWnd, FALSE);
    CWnd modal;
    ASSERT_TRUE(
        modal.CreateEx(0, nullptr, "Modal", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(0, 0, 200, 80), &m_dlg, 0));
    CEdit answer;
    ASSERT_TRUE(answer.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(5, 5, 150, 25), &modal, 7799));
    answer.SetFocus();
    QApplication::processEvents();
    ASSERT_EQ(::GetFocus(), answer.m_hWnd);
    // Code of the window behind that asks for the focus (as a view does when it is
    // updated) gets nothing: the modal window keeps the keys and stays active.
    EXPECT_EQ(::SetFocus(Item(7701)), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(::GetFocus(), answer.m_hWnd);
    EXPECT_EQ(::GetActiveWindow(), modal.m_hWnd);
    // Nor can the desktop make it the active window (a window manager that activates the
    // main window as it maps it): the modal window takes the activation back.
    WidgetOf(m_dlg.m_hWnd)->activateWindow();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(::GetActiveWindow(), modal.m_hWnd);
    EXPECT_EQ(::GetFocus(), answer.m_hWnd);
    modal.DestroyWindow();
    ::EnableWindow(m_dlg.m_hWnd, TRUE);
    ::SetFocus(Item(7701));
    EXPECT_EQ(::GetFocus(), Item(7701));
}

// From its first moment (before the window system has told Qt that it is active) a modal
// dialog has the focus and the activation: the control its owner had focused does not,
// though Qt still keeps its focus there.
TEST_F(WindowOwnerFocusTest, AModalDialogHasTheFocusBeforeTheWindowSystemActivatesIt)
{
    ::SetFocus(Item(7701));
    QApplication::processEvents();
    ASSERT_EQ(::GetFocus(), Item(7701));
    HWND focus = nullptr, active = nullptr, dialog = nullptr, firstControl = nullptr;
    AfxPushModalAnswer("Owner", [&](CWnd* pDlg) {
        dialog = pDlg->GetSafeHwnd();
        firstControl = ::GetDlgItem(dialog, 7701);
        focus = ::GetFocus();
        active = ::GetActiveWindow();
        return IDCANCEL;
    });
    CDialog question(7700, &m_dlg);
    EXPECT_EQ(question.DoModal(), IDCANCEL);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(focus, firstControl) << "the dialog's first control";
    EXPECT_EQ(active, dialog);
    QApplication::processEvents();
    EXPECT_EQ(::GetFocus(), Item(7701)) << "closed, it gives the focus back";
}

// A dialog opened without a parent while a dialog of the main window is in use belongs to
// that dialog, and closing it gives that dialog the activation back (not the main window).
TEST_F(WindowOwnerFocusTest, ADialogWithoutParentReturnsTheActivationToTheDialogInUse)
{
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    AfxGetApp()->m_pMainWnd = &main;
    COwnerDlg inUse;
    ASSERT_TRUE(inUse.Create(7700, &main));
    inUse.SetWindowText("In Use");
    // As while it runs modal: the main window disabled, the dialog active.
    ::EnableWindow(main.m_hWnd, FALSE);
    inUse.ShowWindow(SW_SHOW);
    ::SetFocus(::GetDlgItem(inUse.m_hWnd, 7701));
    QApplication::processEvents();
    ASSERT_EQ(::GetActiveWindow(), inUse.m_hWnd);
    HWND owner = nullptr;
    AfxPushModalAnswer("Owner", [&](CWnd* pDlg) {
        owner = ::GetWindow(pDlg->GetSafeHwnd(), GW_OWNER);
        return IDCANCEL;
    });
    CDialog question(7700);
    EXPECT_EQ(question.DoModal(), IDCANCEL);
    QApplication::processEvents();
    EXPECT_EQ(owner, inUse.m_hWnd);
    EXPECT_EQ(::GetActiveWindow(), inUse.m_hWnd);
    EXPECT_FALSE(::IsWindowEnabled(main.m_hWnd)) << "the main window stays as the dialog in use left it";
    EXPECT_TRUE(::IsWindowEnabled(inUse.m_hWnd));
    inUse.DestroyWindow();
    AfxGetApp()->m_pMainWnd = nullptr;
    main.DestroyWindow();
}

// A dialog or wizard given a parent object whose window does not exist (a dialog that is
// not shown, used for its data) belongs to the main window as if it had no parent: the
// main window is disabled while it runs, and enabled again after.
TEST_F(WindowOwnerFocusTest, AParentWithoutAWindowLeavesTheModalWindowToTheMainWindow)
{
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    AfxGetApp()->m_pMainWnd = &main;
    COwnerDlg unshown; // never created
    for (const bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "wizard" : "dialog");
        HWND owner = nullptr;
        BOOL mainEnabled = TRUE;
        AfxPushModalAnswer("Owner", [&](CWnd* window) {
            owner = ::GetWindow(window->GetSafeHwnd(), GW_OWNER);
            mainEnabled = ::IsWindowEnabled(main.m_hWnd);
            return IDCANCEL;
        });
        if (wizard) {
            CPropertyPage page(7700);
            CPropertySheet sheet("Owner", &unshown);
            sheet.AddPage(&page);
            sheet.SetWizardMode();
            sheet.DoModal();
        } else {
            CDialog dialog(7700, &unshown);
            dialog.DoModal();
        }
        EXPECT_EQ(0, AfxGetModalAnswerCount());
        EXPECT_EQ(main.m_hWnd, owner) << "owned by the main window";
        EXPECT_FALSE(mainEnabled) << "the main window waits while it runs";
        EXPECT_TRUE(::IsWindowEnabled(main.m_hWnd)) << "and works again after";
    }
    AfxGetApp()->m_pMainWnd = nullptr;
    main.DestroyWindow();
}

TEST_F(WindowOwnerFocusTest, AFocusedButtonShowsItsFocusCue)
{
    const struct {
        const char* name;
        int id;
    } buttons[] = {{"push button", 7705}, {"check box", 7702}, {"radio button", 7703}};
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.name);
        QWidget* widget = WidgetOf(Item(button.id));
        ::SetFocus(Item(7701));
        QApplication::processEvents();
        const QImage plain = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The focus given by the program, as a dialog gives it to its first control.
        ::SetFocus(Item(button.id));
        QApplication::processEvents();
        ASSERT_EQ(::GetFocus(), Item(button.id));
        const QImage focused = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        focused.save(QString::fromStdString(PicturePath(std::string("focus_cue_") + button.name + ".png")));
        EXPECT_GT(DifferentPixels(plain, focused), 10) << "the focus shows";
    }
}

// Dark dots along the row of a push button's picture where its focus rectangle runs.
int FocusDots(const QImage& button)
{
    const int row = 3;
    int dots = 0;
    for (int x = 6; x < button.width() - 6; ++x)
        if (qGray(button.pixel(x, row)) < 96)
            ++dots;
    return dots;
}

// A push button with the focus shows a dotted rectangle inside its edge and the default
// button's look, which the dialog's default button gives up until the focus leaves the
// push buttons: the user sees which button Enter presses.
TEST_F(WindowOwnerFocusTest, AFocusedPushButtonShowsItIsTheOneEnterPresses)
{
    auto* apply = qobject_cast<QPushButton*>(WidgetOf(Item(7705)));
    auto* ok = qobject_cast<QPushButton*>(WidgetOf(Item(IDOK)));
    ASSERT_NE(apply, nullptr);
    ASSERT_NE(ok, nullptr);
    const struct {
        const char* focus;
        int id;
        bool applyLooksDefault;
        bool okLooksDefault;
    } cases[] = {
        {"edit", 7701, false, true},
        {"Apply", 7705, true, false},
        {"check box", 7702, false, true},
        {"OK", IDOK, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus);
        ::SetFocus(Item(c.id));
        QApplication::processEvents();
        EXPECT_EQ(apply->isDefault(), c.applyLooksDefault);
        EXPECT_EQ(ok->isDefault(), c.okLooksDefault);
        GrabPicture(m_dlg, std::string("push_button_focus_") + c.focus);
        for (QPushButton* button : {apply, ok}) {
            const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const int dots = FocusDots(shown);
            if (button->hasFocus())
                EXPECT_GT(dots, (button->width() - 12) / 3) << "the focus rectangle";
            else
                EXPECT_EQ(dots, 0) << "no focus rectangle";
        }
    }
    // Enter presses the focused push button.
    ::SetFocus(Item(7705));
    QApplication::processEvents();
    m_dlg.m_commands.clear();
    Press(apply, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(m_dlg.m_commands, std::vector<int>{7705});
}

TEST_F(WindowOwnerFocusTest, EscOnAnOpenDropDownClosesOnlyTheList)
{
    CComboBox* combo = static_cast<CComboBox*>(m_dlg.GetDlgItem(7707));
    combo->AddString("Dog");
    combo->AddString("Bitch");
    combo->SetFocus();
    combo->ShowDropDown(TRUE);
    QApplication::processEvents();
    ASSERT_TRUE(combo->GetDroppedState());
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QWidget* keys = popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    Press(keys, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_FALSE(combo->GetDroppedState());
    EXPECT_TRUE(m_dlg.m_commands.empty()) << "the dialog was not cancelled";
    // Enter in the open list chooses the row and closes the list, not the dialog.
    combo->ShowDropDown(TRUE);
    QApplication::processEvents();
    popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    keys = popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    Press(keys, Qt::Key_Down);
    Press(keys, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(combo->GetDroppedState());
    EXPECT_TRUE(m_dlg.m_commands.empty()) << "the dialog was not closed";
    EXPECT_NE(combo->GetCurSel(), CB_ERR);
}

// A drop-down combo box completes nothing: the text typed is the text it holds, and
// typing chooses no item of the list.
TEST_F(WindowOwnerFocusTest, TypingInADropDownKeepsWhatWasTyped)
{
    CComboBox* combo = static_cast<CComboBox*>(m_dlg.GetDlgItem(7706));
    for (const char* title : {"Mrs", "Miss", "Dr"})
        combo->AddString(title);
    combo->SetFocus();
    auto* edit = WidgetOf(combo->m_hWnd)->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    struct Step {
        int key;
        const char* typed;
        const char* shown; // the edit's text
    } const steps[] = {
        {Qt::Key_M, "M", "M"},          {Qt::Key_R, "r", "Mr"}, // not "Mrs"
        {Qt::Key_S, "s", "Mrs"},        {Qt::Key_Backspace, "\b", "Mr"},
        {Qt::Key_Backspace, "\b", "M"}, {Qt::Key_I, "i", "Mi"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.typed);
        Press(edit, step.key, QString::fromLatin1(step.typed));
        CString text;
        combo->GetWindowText(text);
        EXPECT_EQ(text, CString(step.shown));
        EXPECT_TRUE(edit->selectedText().isEmpty());
        EXPECT_EQ(combo->GetCurSel(), CB_ERR);
    }
}

} // namespace
