// Property sheets and wizards answered by the scripted-answer hook.
#include "window_test_support.h"

#include "platform/gui/window_qt.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <QApplication>

namespace {

// The texts between tildes are placeholders that the fixture's text hook replaces. The caption of
// 7311 does not reach its tab, because the page class gives a caption of its own.
const char kSheetScript[] = R"(
7310 DIALOGEX 0, 0, 160, 80
STYLE WS_CHILD | WS_CAPTION
CAPTION "General"
FONT 8, "MS Sans Serif"
BEGIN
    EDITTEXT 7301, 7, 7, 100, 12
END

7311 DIALOGEX 0, 0, 180, 90
STYLE WS_CHILD | WS_CAPTION
CAPTION "Unused"
FONT 8, "MS Sans Serif"
BEGIN
    AUTOCHECKBOX "Show ~animals~", 7302, 7, 7, 100, 10
END

7312 DIALOGEX 0, 0, 180, 90
STYLE WS_CHILD | WS_CAPTION
CAPTION "Choices"
FONT 8, "MS Sans Serif"
BEGIN
    COMBOBOX 7303, 7, 7, 100, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    COMBOBOX 7304, 7, 24, 100, 60, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP
    LISTBOX 7305, 7, 41, 100, 30, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP
    EDITTEXT 7306, 115, 7, 60, 40, ES_MULTILINE | ES_WANTRETURN | WS_TABSTOP
END
)";

// The sheet's calls are counted here, so a test can tell how often the page was shown and how
// often its data was applied.
class CPageOne : public CPropertyPage {
public:
    CPageOne() : CPropertyPage(7310) {}
    CString m_text = "first";
    int m_nApplied = 0;
    int m_nActivated = 0;
    // The same line works both ways: it puts m_text into the edit when the page is set up and
    // reads it back when the page is saved. A cancelled sheet leaves out the second half.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 7301, m_text); }
    BOOL OnSetActive() override
    {
        // Counted before the base class is called, so a call counts whatever the base answers.
        ++m_nActivated;
        return CPropertyPage::OnSetActive();
    }
    BOOL OnApply() override
    {
        ++m_nApplied;
        return CPropertyPage::OnApply();
    }
};

// The caption passed here takes the place of the template's and goes through the text hook too, so
// the tab reads "Display".
class CPageTwo : public CPropertyPage {
public:
    CPageTwo() : CPropertyPage(7311, "~Display~") {}
    int m_show = 0;
    LRESULT m_nextAnswer = 0;
    void DoDataExchange(CDataExchange* pDX) override { DDX_Check(pDX, 7302, m_show); }
};

// The text hook is global, so it is put in place for each test and taken away afterwards.
class PropertySheetTest : public WindowTest {
protected:
    void SetUp() override
    {
        // SetUp runs before each test, but the script needs registering only once in the process,
        // hence the static flag.
        static bool registered = false;
        if (!registered) {
            RegisterScript(kSheetScript);
            registered = true;
        }
        // The hook is set before the base SetUp and before a test builds its sheet, so page
        // captions and control texts are already expanded when they are read.
        AfxSetResourceTextHook([](const CString& text) {
            CString t = text;
            t.Replace("~Display~", "Display");
            t.Replace("~animals~", "animals");
            return t;
        });
        WindowTest::SetUp();
    }
    void TearDown() override
    {
        // Without this the hook would stay in force for the tests of other suites that follow in
        // the same program.
        AfxSetResourceTextHook(nullptr);
        WindowTest::TearDown();
    }
};

TEST_F(PropertySheetTest, PagesExchangeTheirDataWhenTheSheetIsClosedWithOK)
{
    // The sheet keeps pointers to its pages, so they are declared before it: locals are destroyed
    // in reverse order, and the pages outlive the sheet.
    CPageOne one;
    CPageTwo two;
    CPropertySheet sheet("Options");
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    CString tabText, checkText;
    AfxPushModalAnswer("Options", [&](CWnd* pWnd) {
        auto* pSheet = static_cast<CPropertySheet*>(pWnd);
        EXPECT_EQ(pSheet->GetActiveIndex(), 0);
        EXPECT_EQ(pSheet->GetTabControl()->GetItemCount(), 2);
        char buf[64] = {};
        TCITEM item{};
        // The mask says which fields to fill in. The caller supplies the buffer and its size for
        // the text.
        item.mask = TCIF_TEXT;
        item.pszText = buf;
        item.cchTextMax = sizeof buf;
        pSheet->GetTabControl()->GetItem(1, &item);
        tabText = buf;
        // The edit is changed through the page object while its page is showing. Nothing reaches
        // m_text yet; that waits for the OK.
        one.SetDlgItemText(7301, "changed");
        // Property pages usually get their window when first shown, so page two is turned to
        // before its check box is used.
        EXPECT_TRUE(pSheet->SetActivePage(1));
        two.GetDlgItem(7302)->GetWindowText(checkText);
        two.CheckDlgButton(7302, BST_CHECKED);
        // The low word carries the button's id and the high word the notification, as a real click
        // would send them. The sheet closes by itself, so the handler leaves the result alone.
        pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(one.m_text, CString("changed"));
    EXPECT_EQ(two.m_show, 1);
    // One OK applies the page once, although another page was showing when it was pressed.
    EXPECT_EQ(one.m_nApplied, 1);
    EXPECT_EQ(tabText, CString("Display")); // the page's caption text, expanded
    EXPECT_EQ(checkText, CString("Show animals"));
}

TEST_F(PropertySheetTest, CancelDropsTheChanges)
{
    CPageOne one;
    CPropertySheet sheet("Options");
    sheet.AddPage(&one);
    AfxPushModalAnswer("Options", [&](CWnd*) {
        // The edit holds "changed" when the sheet closes, but cancelling skips the exchange that
        // would copy it into m_text.
        one.SetDlgItemText(7301, "changed");
        return IDCANCEL;
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(one.m_text, CString("first"));
}

TEST_F(PropertySheetTest, WizardMovesWithNextAndBackAndEndsWithFinish)
{
    CPageOne one;
    CPageTwo two;
    CPropertySheet sheet("Assistant");
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    // The mode has to be chosen before DoModal builds the window. A wizard has no tabs, which is
    // why GetTabControl gives null below.
    sheet.SetWizardMode();
    std::vector<int> seen;
    AfxPushModalAnswer("Assistant", [&](CWnd* pWnd) {
        auto* pSheet = static_cast<CPropertySheet*>(pWnd);
        EXPECT_EQ(pSheet->GetTabControl(), nullptr);
        // The page index is noted at the start, after Next and after Back, giving 0, 1, 0. The
        // second Next is not noted; it only leads to the last page for Finish.
        seen.push_back(pSheet->GetActiveIndex());
        pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZNEXT, BN_CLICKED), 0);
        seen.push_back(pSheet->GetActiveIndex());
        pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZBACK, BN_CLICKED), 0);
        seen.push_back(pSheet->GetActiveIndex());
        pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZNEXT, BN_CLICKED), 0);
        // Finish is offered on the last page before it is pressed.
        pSheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZFINISH, BN_CLICKED), 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 0}));
    // Page one is activated when the wizard opens and again by Back.
    EXPECT_EQ(one.m_nActivated, 2);
}

// A wizard page that renames Finish ("Continue") keeps Back, so that the user can go back;
// the keyboard goes with the page: a focus in the page put away, or on the Next button
// that Finish replaced, moves on.
TEST_F(PropertySheetTest, AWizardsFinishTextKeepsBackAndTheFocusGoesWithThePage)
{
    CPageOne one;
    CPageTwo two;
    CPropertySheet sheet("Assistant");
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    sheet.SetWizardMode();
    bool focusOnPageTwo = false, backShown = false, backEnabled = false, nextHidden = false, focusOnFinish = false;
    CString finishText;
    // No page has index -1, so the last check fails if the handler never ran.
    int pageAfterBack = -1;
    AfxPushModalAnswer("Assistant", [&](CWnd* pWnd) {
        auto* pSheet = static_cast<CPropertySheet*>(pWnd);
        ::SetFocus(one.GetDlgItem(7301)->GetSafeHwnd());
        // The focus is in page one's edit when this turns the page. It must not stay in the hidden
        // page but move to the check box, the only control of page two.
        pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZNEXT, BN_CLICKED), 0);
        focusOnPageTwo = ::GetFocus() == two.GetDlgItem(7302)->GetSafeHwnd();
        // Next is offered on the last page on purpose, so that it can take the focus before Finish
        // replaces it.
        pSheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
        ::SetFocus(pSheet->GetDlgItem(ID_WIZNEXT)->GetSafeHwnd());
        // This one call is to show Finish with the new text, hide Next, leave Back usable and
        // carry the focus from Next to Finish. Each effect is read below while the sheet is still
        // open.
        pSheet->SetFinishText("Continue");
        CWnd* back = pSheet->GetDlgItem(ID_WIZBACK);
        backShown = back->IsWindowVisible() != FALSE;
        backEnabled = back->IsWindowEnabled() != FALSE;
        nextHidden = !pSheet->GetDlgItem(ID_WIZNEXT)->IsWindowVisible();
        pSheet->GetDlgItem(ID_WIZFINISH)->GetWindowText(finishText);
        focusOnFinish = ::GetFocus() == pSheet->GetDlgItem(ID_WIZFINISH)->GetSafeHwnd();
        GrabPicture(*pWnd, "wizard_finish_text_keeps_back");
        // Pressing Back proves that it works and is not merely drawn: the wizard goes from page 1
        // to page 0.
        pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZBACK, BN_CLICKED), 0);
        pageAfterBack = pSheet->GetActiveIndex();
        return IDCANCEL;
    });
    sheet.DoModal();
    EXPECT_TRUE(focusOnPageTwo) << "Next from the edit of page 1 leaves the focus on page 2";
    EXPECT_TRUE(backShown);
    EXPECT_TRUE(backEnabled);
    EXPECT_TRUE(nextHidden) << "Finish takes Next's place";
    EXPECT_STREQ("Continue", finishText);
    EXPECT_TRUE(focusOnFinish) << "the focus leaves the hidden Next for Finish";
    EXPECT_EQ(0, pageAfterBack);
}

// A sheet whose tabs do not fit its pages' width widens until every tab shows whole (Windows
// would stack them in rows); tabs that fit leave the sheet as it is. The buttons stay at the
// right-hand edge either way.
TEST_F(PropertySheetTest, EveryTabShowsWholeHoweverLongTheTitles)
{
    // The short title has to come first: the width of its sheet is the measure for the long one.
    struct Case {
        const char* title;
        bool widens;
    } cases[] = {{"Short", false}, {"Advanced Search - Results Sort Order", true}};
    int shortSheetWidth = 0;
    for (const Case& c : cases) {
        CPageOne one;
        CPageTwo two;
        // The third page uses the same template as page one, so the two sheets differ only in the
        // title on the last tab.
        CPropertyPage three(7310, c.title);
        CPropertySheet sheet("Tabs");
        sheet.AddPage(&one);
        sheet.AddPage(&two);
        sheet.AddPage(&three);
        // The -1 values make the checks on the buttons fail if the handler never ran.
        int lastRight = 0, tabWidth = 0, sheetWidth = 0, applyToEdge = -1, okToCancel = -1;
        AfxPushModalAnswer("Tabs", [&](CWnd* wnd) {
            CTabCtrl* tabs = static_cast<CPropertySheet*>(wnd)->GetTabControl();
            RECT last{};
            // Index 2 is the third and last tab. Its rectangle is in the tab control's client
            // coordinates, so its right side can be compared with the client width read next.
            tabs->SendMessage(TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&last));
            lastRight = last.right;
            CRect rect;
            tabs->GetClientRect(&rect);
            tabWidth = rect.Width();
            // From here the rectangles are in screen coordinates, for the tabs and the buttons
            // alike, so their sides can be subtracted from each other.
            tabs->GetWindowRect(&rect);
            CRect ok, cancel, apply;
            wnd->GetDlgItem(IDOK)->GetWindowRect(&ok);
            wnd->GetDlgItem(IDCANCEL)->GetWindowRect(&cancel);
            wnd->GetDlgItem(ID_APPLY_NOW)->GetWindowRect(&apply);
            // Zero means that Apply ends exactly under the right-hand side of the tabs, a negative
            // number that it sticks out beyond them. 0 to 9 pixels is accepted.
            applyToEdge = rect.right - apply.right;
            okToCancel = cancel.left - ok.right;
            wnd->GetWindowRect(&rect);
            sheetWidth = rect.Width();
            GrabPicture(*wnd, c.widens ? "sheet_long_tabs" : "sheet_short_tabs");
            return IDCANCEL;
        });
        sheet.DoModal();
        EXPECT_LE(lastRight, tabWidth) << c.title << ": the last tab is in view";
        EXPECT_GE(applyToEdge, 0) << c.title << ": Apply stays under the tabs";
        EXPECT_LT(applyToEdge, 10) << c.title << ": Apply stays at the right-hand edge";
        EXPECT_GT(okToCancel, 0) << c.title;
        EXPECT_LT(okToCancel, 10) << c.title << ": the buttons stay together";
        if (c.widens)
            EXPECT_GT(sheetWidth, shortSheetWidth) << "a sheet widens for long tabs";
        else
            shortSheetWidth = sheetWidth;
    }
}

// Finish stands in Next's place on the last page of a wizard; a wizard that asks for both
// shows Next and Finish side by side on every page, Finish usable only when the page says so.
TEST_F(PropertySheetTest, AWizardShowsFinishInNextsPlaceUnlessItAsksForBoth)
{
    // The first two fields are what the test sets, the rest what must follow; defaultId is the
    // button that Enter presses. In the third row a disabled Finish still replaces Next and is
    // still the default. In the fourth both buttons show, but Finish stays disabled because its
    // flag was not given.
    struct Case {
        DWORD sheetFlags;
        DWORD buttons;
        bool nextShown, finishShown, finishEnabled;
        UINT defaultId;
    } cases[] = {
        {0, PSWIZB_NEXT, true, false, false, ID_WIZNEXT},
        {0, PSWIZB_BACK | PSWIZB_FINISH, false, true, true, ID_WIZFINISH},
        {0, PSWIZB_BACK | PSWIZB_DISABLEDFINISH, false, true, false, ID_WIZFINISH},
        {PSH_WIZARDHASFINISH, PSWIZB_NEXT, true, true, false, ID_WIZNEXT},
        {PSH_WIZARDHASFINISH, PSWIZB_NEXT | PSWIZB_FINISH, true, true, true, ID_WIZNEXT},
        {PSH_WIZARDHASFINISH, PSWIZB_BACK | PSWIZB_FINISH, true, true, true, ID_WIZFINISH},
    };
    // Numbers the cases in the failure messages and gives each picture a name of its own.
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << round);
        CPageOne one;
        CPageTwo two;
        CPropertySheet sheet("Assistant");
        sheet.AddPage(&one);
        sheet.AddPage(&two);
        sheet.SetWizardMode();
        // Added with |= after SetWizardMode, so the flags already set are kept, and before
        // DoModal, which reads them.
        sheet.m_psh.dwFlags |= c.sheetFlags;
        bool nextShown = false, finishShown = false, finishEnabled = false;
        UINT defaultId = 0;
        std::vector<CRect> shownButtons;
        CRect client;
        AfxPushModalAnswer("Assistant", [&](CWnd* pWnd) {
            auto* pSheet = static_cast<CPropertySheet*>(pWnd);
            pSheet->SetWizardButtons(c.buttons);
            CWnd* next = pSheet->GetDlgItem(ID_WIZNEXT);
            CWnd* finish = pSheet->GetDlgItem(ID_WIZFINISH);
            nextShown = next->IsWindowVisible() != FALSE;
            finishShown = finish->IsWindowVisible() != FALSE;
            finishEnabled = finish->IsWindowEnabled() != FALSE;
            // DM_GETDEFID answers with the id in the low word and a marker in the high word, so
            // only the low word is compared.
            defaultId = LOWORD(pSheet->SendMessage(DM_GETDEFID));
            // The ids are listed in the order in which the buttons should stand. Hidden ones are
            // left out, so the neighbours compared below are neighbours on screen.
            for (int id : {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDCANCEL}) {
                CWnd* button = pSheet->GetDlgItem(id);
                if (!button->IsWindowVisible())
                    continue;
                CRect rect;
                button->GetWindowRect(&rect);
                // Converted to client coordinates, so that the right sides can be compared with
                // the client area's.
                pSheet->ScreenToClient(&rect);
                shownButtons.push_back(rect);
            }
            pSheet->GetClientRect(&client);
            GrabPicture(*pWnd, "wizard_buttons_" + std::to_string(round));
            return IDCANCEL;
        });
        sheet.DoModal();
        EXPECT_EQ(nextShown, c.nextShown);
        EXPECT_EQ(finishShown, c.finishShown);
        EXPECT_EQ(finishEnabled, c.finishEnabled);
        EXPECT_EQ(defaultId, c.defaultId);
        // The buttons shown stand in one row, left to right, none over another, inside the sheet.
        ASSERT_FALSE(shownButtons.empty());
        for (size_t i = 0; i < shownButtons.size(); ++i) {
            EXPECT_EQ(shownButtons[i].top, shownButtons[0].top);
            EXPECT_LE(shownButtons[i].right, client.right);
            // The first button has no left neighbour. Two buttons may touch, since the right side
            // of a rectangle lies just outside it, but they may not overlap.
            if (i > 0) {
                EXPECT_LE(shownButtons[i - 1].right, shownButtons[i].left);
            }
        }
        ++round;
    }
}

} // namespace

namespace {

// A page of choices: two combo boxes, a list and a multi-line edit, each with a choice made.
class CChoicesPage : public CPropertyPage {
public:
    CChoicesPage() : CPropertyPage(7312) {}
    BOOL OnInitDialog() override
    {
        // The base class runs first; the lists are filled once the page's own set-up is done.
        CPropertyPage::OnInitDialog();
        // The u suffix makes the list's elements unsigned, to match the type of id.
        for (UINT id : {7303u, 7304u}) {
            auto* pCombo = static_cast<CComboBox*>(GetDlgItem(id));
            for (const char* text : {"Whippet", "Beagle", "Collie", "Saluki"})
                pCombo->AddString(text);
            // The second of four entries is chosen, so a key that wrongly reached the control
            // could move the choice up as well as down and be noticed.
            pCombo->SetCurSel(1);
        }
        auto* pList = static_cast<CListBox*>(GetDlgItem(7305));
        for (const char* text : {"Whippet", "Beagle", "Collie", "Saluki"})
            pList->AddString(text);
        pList->SetCurSel(1);
        // Several lines give the caret somewhere to go if the edit took a page key itself.
        SetDlgItemText(7306, "line one\r\nline two\r\nline three");
        return TRUE;
    }
    // What the user chose: the combos' and the list's selections, the edit's caret.
    std::vector<int> Choices()
    {
        DWORD dwCaret = 0;
        // EM_GETSEL writes the start of the selection through the first pointer; the second is
        // null because the end is not wanted. With nothing selected, the start is where the caret
        // stands.
        GetDlgItem(7306)->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&dwCaret), 0);
        return {static_cast<CComboBox*>(GetDlgItem(7303))->GetCurSel(),
                static_cast<CComboBox*>(GetDlgItem(7304))->GetCurSel(),
                static_cast<CListBox*>(GetDlgItem(7305))->GetCurSel(), static_cast<int>(dwCaret)};
    }
};

// Ctrl+Page Down and Ctrl+Tab turn to the next page, Ctrl+Page Up and Ctrl+Shift+Tab to the
// one before, round from the first to the last, whichever control of the page has the
// focus: the sheet takes them before a combo box, a list or an edit, whose choice stays.
TEST_F(PropertySheetTest, CtrlPageDownAndCtrlTabTurnThePagesWhateverControlHasTheFocus)
{
    const int ctrl = Qt::ControlModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // Forward from page 0 leads to page 1; backward wraps round to page 2, the last of three. Qt
    // reports Shift+Tab as Key_Backtab, so the table names that key along with the Shift modifier.
    const struct {
        int key, modifiers;         // pressed in the control on the first of three pages
        int backKey, backModifiers; // then where the focus went
        int page;                   // the page the first key turns to
    } keys[] = {
        {Qt::Key_PageDown, ctrl, Qt::Key_PageUp, ctrl, 1},
        {Qt::Key_PageUp, ctrl, Qt::Key_PageDown, ctrl, 2},
        {Qt::Key_Tab, ctrl, Qt::Key_Backtab, ctrlShift, 1},
        {Qt::Key_Backtab, ctrlShift, Qt::Key_Tab, ctrl, 2},
    };
    // Four controls with four keys make sixteen rounds, each with new pages and a new sheet, so no
    // choice or focus is carried over.
    for (UINT id : {7303u, 7304u, 7305u, 7306u}) {
        for (const auto& k : keys) {
            SCOPED_TRACE(testing::Message() << "control " << id << ", key " << k.key << ", page " << k.page);
            CChoicesPage choices;
            CPageOne one;
            CPageTwo two;
            CPropertySheet sheet("Turning");
            sheet.AddPage(&choices);
            sheet.AddPage(&one);
            sheet.AddPage(&two);
            int nTurnedTo = -1, nBack = -1;
            std::vector<int> before, after;
            AfxPushModalAnswer("Turning", [&](CWnd* pWnd) {
                auto* pSheet = static_cast<CPropertySheet*>(pWnd);
                // Lets waiting Qt events, such as those from showing the sheet, be handled before
                // the focus is set.
                QCoreApplication::processEvents();
                choices.GetDlgItem(id)->SetFocus();
                // Taken after the focus has moved, so that a change made by the focus itself is
                // not put down to the key.
                before = choices.Choices();
                // The key goes to the Qt widget behind the control's handle, which is where a
                // user's key would arrive.
                PressKeyOn(QtWidgetFromHwnd(choices.GetDlgItem(id)->GetSafeHwnd()), k.key, k.modifiers);
                nTurnedTo = pSheet->GetActiveIndex();
                after = choices.Choices();
                // The way back starts wherever the first turn left the focus. If no widget has it,
                // no key is pressed, nBack stays at 1 or 2 and the check for page 0 fails.
                if (QWidget* focus = QApplication::focusWidget())
                    PressKeyOn(focus, k.backKey, k.backModifiers);
                nBack = pSheet->GetActiveIndex();
                return IDCANCEL;
            });
            sheet.DoModal();
            EXPECT_EQ(k.page, nTurnedTo);
            EXPECT_EQ(0, nBack) << "and back to the first page";
            EXPECT_EQ(before, after) << "the control's choice stays as it was";
        }
    }
}

} // namespace
