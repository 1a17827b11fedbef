// The dialog keyboard: arrow keys move within a group and choose radio
// buttons as they go; Tab enters a group of radio buttons at its chosen one.
#include "window_test_support.h"

#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char kKeysScript[] = R"(
#define IDD_KEYS 7400
#define IDC_KEYS_NAME 7401
#define IDC_KEYS_SMALL 7402
#define IDC_KEYS_MEDIUM 7403
#define IDC_KEYS_LARGE 7404
#define IDC_KEYS_ALIVE 7405
#define IDC_KEYS_AGE 7406
#define IDC_KEYS_BAR 7407

IDD_KEYS DIALOGEX 0, 0, 200, 120
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Keys"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT "&Name:", IDC_STATIC, 7, 9, 30, 8
    EDITTEXT IDC_KEYS_NAME, 40, 7, 100, 12, ES_AUTOHSCROLL
    CONTROL "Small", IDC_KEYS_SMALL, "Button", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 100, 26, 40, 10
    CONTROL "Medium", IDC_KEYS_MEDIUM, "Button", BS_AUTORADIOBUTTON, 100, 38, 40, 10
    CONTROL "Large", IDC_KEYS_LARGE, "Button", BS_AUTORADIOBUTTON | WS_DISABLED, 100, 50, 40, 10
    AUTOCHECKBOX "Alive", IDC_KEYS_ALIVE, 100, 64, 40, 10, WS_GROUP
    EDITTEXT IDC_KEYS_AGE, 40, 80, 30, 12
    SCROLLBAR IDC_KEYS_BAR, 150, 7, 10, 60, SBS_VERT | WS_TABSTOP
    DEFPUSHBUTTON "OK", IDOK, 86, 100, 50, 14, WS_GROUP
    PUSHBUTTON "Cancel", IDCANCEL, 143, 100, 50, 14
END
)";

class CKeysDlg : public CDialog {
public:
    CKeysDlg() : CDialog(7400) {}
    int m_size = 1;
    std::vector<int> m_clicked;
    std::vector<UINT> m_scrolls;
    void DoDataExchange(CDataExchange* pDX) override { DDX_Radio(pDX, 7402, m_size); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (HIWORD(wParam) == BN_CLICKED)
            m_clicked.push_back(LOWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
    afx_msg void OnVScroll(UINT nSBCode, UINT, CScrollBar*) { m_scrolls.push_back(nSBCode); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKeysDlg, CDialog)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

class DialogKeysTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        static bool registered = false;
        if (!registered) {
            RegisterScript(kKeysScript);
            registered = true;
        }
        ASSERT_TRUE(m_dlg.Create(7400, nullptr));
        m_dlg.ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        m_dlg.DestroyWindow();
        WindowTest::TearDown();
    }
    // A key pressed where the focus is, as the window system delivers it.
    void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QCoreApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods);
        QCoreApplication::sendEvent(focus, &release);
    }
    void Focus(int id)
    {
        ::SetFocus(::GetDlgItem(m_dlg.m_hWnd, id));
        QCoreApplication::processEvents();
    }
    int Focused() const { return ::GetDlgCtrlID(::GetFocus()); }
    BOOL Tabbed(int id) const { return (::GetWindowLong(::GetDlgItem(m_dlg.m_hWnd, id), GWL_STYLE) & WS_TABSTOP) != 0; }
    CKeysDlg m_dlg;
};

TEST_F(DialogKeysTest, CheckedRadioButtonIsTheTabStopOfItsGroup)
{
    EXPECT_EQ(m_dlg.GetCheckedRadioButton(7402, 7404), 7403);
    EXPECT_FALSE(Tabbed(7402));
    EXPECT_TRUE(Tabbed(7403));
    m_dlg.CheckRadioButton(7402, 7404, 7402);
    EXPECT_TRUE(Tabbed(7402));
    EXPECT_FALSE(Tabbed(7403));
    EXPECT_TRUE(Tabbed(7405)) << "check boxes keep theirs";
}

TEST_F(DialogKeysTest, ArrowKeysMoveWithinTheGroupAndChooseAsTheyGo)
{
    Focus(7403);
    ASSERT_EQ(Focused(), 7403);
    Press(Qt::Key_Up);
    EXPECT_EQ(Focused(), 7402);
    EXPECT_EQ(m_dlg.GetCheckedRadioButton(7402, 7404), 7402);
    EXPECT_EQ(m_dlg.m_clicked, std::vector<int>{7402});
    EXPECT_TRUE(Tabbed(7402));
    // The disabled button is passed over; the group wraps round.
    Press(Qt::Key_Down);
    EXPECT_EQ(Focused(), 7403);
    Press(Qt::Key_Right);
    EXPECT_EQ(Focused(), 7402);
    Press(Qt::Key_Left);
    EXPECT_EQ(Focused(), 7403);
    EXPECT_EQ(m_dlg.GetCheckedRadioButton(7402, 7404), 7403);
    ASSERT_TRUE(m_dlg.UpdateData(TRUE));
    EXPECT_EQ(m_dlg.m_size, 1);
    // An edit line keeps its arrow keys.
    Focus(7401);
    Press(Qt::Key_Down);
    EXPECT_EQ(Focused(), 7401);
    // So does a scroll bar.
    Focus(7407);
    ASSERT_EQ(Focused(), 7407);
    Press(Qt::Key_Down);
    EXPECT_EQ(Focused(), 7407);
    EXPECT_NE(std::find(m_dlg.m_scrolls.begin(), m_dlg.m_scrolls.end(), static_cast<UINT>(SB_LINEDOWN)),
              m_dlg.m_scrolls.end());
    // Push buttons of one group share the arrow keys too.
    Focus(IDOK);
    Press(Qt::Key_Right);
    EXPECT_EQ(Focused(), IDCANCEL);
}

TEST_F(DialogKeysTest, TabEntersARadioGroupAtItsChosenButton)
{
    Focus(7401);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), 7403) << "the checked button, not the group's first";
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), 7405);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), 7403);
    EXPECT_EQ(m_dlg.GetCheckedRadioButton(7402, 7404), 7403) << "Tab chooses nothing";
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), 7401);
}

TEST_F(DialogKeysTest, TabFollowsTheOrderTheProgramGivesItsControls)
{
    // A button made at run time and put after the name in the Z order.
    CButton extra;
    ASSERT_TRUE(extra.Create("Extra", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 40, 20), &m_dlg, 7408));
    Focus(7401);
    Press(Qt::Key_Tab);
    EXPECT_NE(Focused(), 7408) << "made last, so last in the tab order";
    extra.SetWindowPos(m_dlg.GetDlgItem(7401), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(::GetNextDlgTabItem(m_dlg.m_hWnd, ::GetDlgItem(m_dlg.m_hWnd, 7401), FALSE), extra.m_hWnd);
    Focus(7401);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), 7408);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), 7403);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), 7408);
    extra.DestroyWindow();
}

TEST_F(DialogKeysTest, TabGoesRoundTheControlsAndNeverToTheDialog)
{
    Focus(IDCANCEL);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), 7401) << "after the last control, the first";
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), IDCANCEL) << "before the first, the last";
    for (int i = 0; i < 12; ++i) {
        Press(Qt::Key_Tab);
        EXPECT_NE(::GetFocus(), m_dlg.m_hWnd) << "press " << i;
        EXPECT_NE(Focused(), 0) << "press " << i;
    }
}

// While a modal window runs its owner is disabled and the focus is in the modal window;
// enabled again, the owner gives the focus back to the control that had it.
TEST_F(DialogKeysTest, AWindowEnabledAgainGivesTheFocusBackToItsControl)
{
    for (const bool bStillUsable : {true, false}) {
        Focus(7406);
        ASSERT_EQ(Focused(), 7406);
        ::EnableWindow(m_dlg.m_hWnd, FALSE);
        CWnd modal;
        ASSERT_TRUE(
            modal.CreateEx(0, nullptr, "Modal", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(0, 0, 200, 80), &m_dlg, 0));
        CEdit answer;
        ASSERT_TRUE(answer.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(5, 5, 150, 25), &modal, 7499));
        answer.SetFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(Focused(), 7499);
        if (!bStillUsable)
            ::EnableWindow(::GetDlgItem(m_dlg.m_hWnd, 7406), FALSE);
        modal.DestroyWindow();
        ::EnableWindow(m_dlg.m_hWnd, TRUE);
        QCoreApplication::processEvents();
        // A control disabled in the meantime does not get it.
        if (bStillUsable)
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(m_dlg.m_hWnd, 7406));
        else
            EXPECT_NE(::GetFocus(), ::GetDlgItem(m_dlg.m_hWnd, 7406));
        ::EnableWindow(::GetDlgItem(m_dlg.m_hWnd, 7406), TRUE);
    }
}

const char kNotesScript[] = R"(
7420 DIALOGEX 0, 0, 200, 110
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Notes"
FONT 8, "MS Shell Dlg"
BEGIN
    EDITTEXT 7421, 7, 7, 100, 12, ES_AUTOHSCROLL
    DEFPUSHBUTTON "OK", IDOK, 86, 88, 50, 14
    PUSHBUTTON "Cancel", IDCANCEL, 143, 88, 50, 14
END

7424 DIALOGEX 0, 0, 190, 56
STYLE DS_CONTROL | WS_CHILD
FONT 8, "MS Shell Dlg"
BEGIN
    EDITTEXT 7422, 0, 0, 186, 50, ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL
END
)";

// A modifier key pressed reads as down and, let go, as up, whichever state of the
// modifiers its events carry: here the state after the key (as Qt keeps it off screen),
// for which Qt reports the key's own modifier the other way round.
TEST_F(DialogKeysTest, AModifierKeyReadsUpOnceLetGo)
{
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifier modifier;
        int vk;
    } keys[] = {{"Shift", Qt::Key_Shift, Qt::ShiftModifier, VK_SHIFT},
                {"Ctrl", Qt::Key_Control, Qt::ControlModifier, VK_CONTROL},
                {"Alt", Qt::Key_Alt, Qt::AltModifier, VK_MENU}};
    Focus(7405);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QWindow* window = QApplication::focusWidget()->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        qt_handleKeyEvent(window, QEvent::KeyPress, k.key, k.modifier);
        EXPECT_LT(::GetKeyState(k.vk), 0) << "held";
        qt_handleKeyEvent(window, QEvent::KeyRelease, k.key, Qt::NoModifier);
        EXPECT_GE(::GetKeyState(k.vk), 0) << "let go";
    }
}

class CNotesDlg : public CDialog {
public:
    CNotesDlg() : CDialog(7420) {}
    // The OK and Cancel commands the dialog was given.
    std::vector<int> m_commands;
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            m_commands.push_back(LOWORD(wParam));
        return TRUE; // the dialog stays open
    }
};

// A page of a dialog that leaves the keys to the dialog, as a sheet's pages do.
class CNotesPage : public CDialog {
public:
    CNotesPage() : CDialog(7424) {}
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }
};

// A multi-line edit that takes Enter as a new line takes only Enter from the dialog,
// also on a page inside it.
TEST_F(DialogKeysTest, AMultiLineEditTakesEnterAndLeavesTabAndEscToTheDialog)
{
    static bool registered = false;
    if (!registered) {
        RegisterScript(kNotesScript);
        registered = true;
    }
    CNotesDlg notes;
    ASSERT_TRUE(notes.Create(7420, nullptr));
    // The notes sit on a page inside the dialog, as on a sheet's page, after the edit line.
    CNotesPage page;
    ASSERT_TRUE(page.Create(7424, &notes));
    page.SetWindowPos(notes.GetDlgItem(7421), 10, 40, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    page.ShowWindow(SW_SHOW);
    notes.ShowWindow(SW_SHOW);
    notes.SetFocus();
    const HWND hNotes = ::GetDlgItem(page.m_hWnd, 7422);
    ::SetFocus(hNotes);
    QCoreApplication::processEvents();
    const auto focused = []() { return ::GetDlgCtrlID(::GetFocus()); };
    ASSERT_EQ(focused(), 7422);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QCoreApplication::sendEvent(QApplication::focusWidget(), &enter);
    EXPECT_TRUE(notes.m_commands.empty()) << "Enter is a new line, not OK";
    EXPECT_EQ(focused(), 7422);
    Press(Qt::Key_Tab);
    EXPECT_EQ(focused(), IDOK) << "Tab moves on to the dialog's next control";
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), 7422) << "Shift+Tab comes back";
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), 7421);
    ::SetFocus(hNotes);
    Press(Qt::Key_Escape);
    EXPECT_EQ(notes.m_commands, std::vector<int>{IDCANCEL}) << "Esc cancels";
    page.DestroyWindow();
    notes.DestroyWindow();
}

const char kAnswerScript[] = R"(
7410 DIALOGEX 0, 0, 160, 90
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Answer"
FONT 8, "MS Shell Dlg"
BEGIN
    LTEXT "&Reason:", -1, 7, 9, 30, 8
    EDITTEXT 7411, 40, 7, 100, 12, ES_AUTOHSCROLL
    GROUPBOX "&Options", -1, 7, 24, 146, 30
    AUTOCHECKBOX "&Keep", 7412, 14, 36, 60, 10, WS_TABSTOP
    PUSHBUTTON "&Yes", IDYES, 7, 66, 40, 14, WS_TABSTOP
    PUSHBUTTON "&No", IDNO, 50, 66, 40, 14, WS_TABSTOP
END
)";

class CAnswerDlg : public CDialog {
public:
    CAnswerDlg() : CDialog(7410) {}
    std::vector<int> m_clicked;
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        if (HIWORD(wParam) == BN_CLICKED)
            m_clicked.push_back(LOWORD(wParam));
        return TRUE; // the dialog stays open
    }
};

class MnemonicKeysTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        static bool registered = false;
        if (!registered) {
            RegisterScript(kAnswerScript);
            registered = true;
        }
        ASSERT_TRUE(m_dlg.Create(7410, nullptr));
        m_dlg.ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        m_dlg.DestroyWindow();
        WindowTest::TearDown();
    }
    // A letter typed where the focus is, with or without Alt.
    void Type(char letter, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        int key = Qt::Key_A + (toupper(letter) - 'A');
        QKeyEvent press(QEvent::KeyPress, key, mods, QString(QChar(letter)));
        QCoreApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods, QString(QChar(letter)));
        QCoreApplication::sendEvent(focus, &release);
    }
    void Focus(int id)
    {
        ::SetFocus(::GetDlgItem(m_dlg.m_hWnd, id));
        QCoreApplication::processEvents();
    }
    int Focused() const { return ::GetDlgCtrlID(::GetFocus()); }
    CAnswerDlg m_dlg;
};

TEST_F(MnemonicKeysTest, ALetterOnAButtonActsAsWithAlt)
{
    Focus(IDYES);
    Type('n');
    EXPECT_EQ(m_dlg.m_clicked, std::vector<int>{IDNO}) << "N answers No";
    m_dlg.m_clicked.clear();
    Focus(IDYES);
    Type('k');
    EXPECT_EQ(m_dlg.m_clicked, std::vector<int>{7412});
    EXPECT_EQ(m_dlg.IsDlgButtonChecked(7412), BST_CHECKED);
    EXPECT_EQ(Focused(), 7412) << "a check box takes the focus";
    Type('r');
    EXPECT_EQ(Focused(), 7411) << "a label leads to the control after it";
}

TEST_F(MnemonicKeysTest, LettersTypedIntoAnEditAreText)
{
    Focus(7411);
    Type('n');
    Type('o');
    EXPECT_TRUE(m_dlg.m_clicked.empty());
    CString text;
    m_dlg.GetDlgItemText(7411, text);
    EXPECT_EQ(text, CString("no"));
    // With Alt the letter is the mnemonic, in an edit too.
    Type('y', Qt::AltModifier);
    EXPECT_EQ(m_dlg.m_clicked, std::vector<int>{IDYES});
    // A group box's mnemonic leads to the first control in it.
    Type('o', Qt::AltModifier);
    EXPECT_EQ(Focused(), 7412);
}

// Alt and a label's letter, as the window system delivers it (to the window's shortcuts
// first), take the user into the edit after the label with its whole text selected, so
// that what is typed replaces it; Tab does the same.
TEST_F(MnemonicKeysTest, ALabelsLetterSelectsTheWholeTextOfItsEdit)
{
    struct Case {
        const char* pszName;
        int nKey;
        int nStartFocus;
    };
    const Case cases[] = {
        {"Alt+R from a button", int(Qt::Key_R), IDYES},
        {"Alt+R in the edit itself", int(Qt::Key_R), 7411},
        {"Shift+Tab from the check box", int(Qt::Key_Tab), 7412},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_dlg.SetDlgItemText(7411, "/home/breeder/old.xml");
        Focus(c.nStartFocus);
        // The caret in the middle of the text, as the user left it.
        m_dlg.SendDlgItemMessage(7411, EM_SETSEL, 5, 5);
        if (c.nKey == Qt::Key_Tab)
            PressKeyOn(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        else // through the window's shortcuts, as the window system delivers it to the active window
            ASSERT_TRUE(PressKeyIn("Answer", Qt::Key_R, Qt::AltModifier));
        PumpEventsFor(20);
        ASSERT_EQ(Focused(), 7411);
        DWORD dwStart = 0;
        DWORD dwEnd = 0;
        m_dlg.SendDlgItemMessage(7411, EM_GETSEL, WPARAM(&dwStart), LPARAM(&dwEnd));
        EXPECT_EQ(0u, dwStart);
        EXPECT_EQ(DWORD(strlen("/home/breeder/old.xml")), dwEnd);
        PressKeyOn(QApplication::focusWidget(), Qt::Key_N);
        CString text;
        m_dlg.GetDlgItemText(7411, text);
        EXPECT_EQ(CString("n"), text) << "the typed letter replaced the text";
    }
    GrabPicture(m_dlg, "mnemonic_selects_edit_text");
}

// A control that the dialog's code destroys and creates again in its place (a combo box
// made again with another style) is still the one its label's letter leads to: Alt and
// the letter, as the window system delivers them, reach the new control, as Tab does.
TEST_F(MnemonicKeysTest, ALabelsLetterLeadsToAControlCreatedAgainInItsPlace)
{
    HWND hOld = ::GetDlgItem(m_dlg.m_hWnd, 7411);
    ASSERT_NE(hOld, nullptr);
    HWND hLabel = ::GetWindow(hOld, GW_HWNDPREV);
    CRect rect;
    ::GetWindowRect(hOld, &rect);
    m_dlg.ScreenToClient(&rect);
    ::DestroyWindow(hOld);
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL,
                             CRect(rect.left, rect.top, rect.right, rect.top + 100), &m_dlg, 7411));
    ::SetWindowPos(combo.m_hWnd, hLabel, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    combo.AddString("Breeders");
    combo.AddString("Owners");
    Focus(IDYES);
    // The labels and controls that the letter must pass over stay as they were.
    ASSERT_TRUE(PressKeyIn("Answer", Qt::Key_R, Qt::AltModifier));
    PumpEventsFor(20);
    EXPECT_EQ(::GetFocus(), combo.m_hWnd) << "Alt+R leads to the combo box made again";
    Focus(IDNO);
    PressKeyOn(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    PressKeyOn(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    PressKeyOn(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(::GetFocus(), combo.m_hWnd) << "Shift+Tab from No passes Yes and Keep to the combo box";
    // The other letters still work.
    ASSERT_TRUE(PressKeyIn("Answer", Qt::Key_Y, Qt::AltModifier));
    EXPECT_EQ(m_dlg.m_clicked, std::vector<int>{IDYES});
    GrabPicture(m_dlg, "mnemonic_control_created_again");
    combo.DestroyWindow();
}

} // namespace
