// Property sheets and wizards answered by the scripted-answer hook.
#include "window_test_support.h"

#include "tests/support/window_pictures.h"

namespace {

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
)";

class CPageOne : public CPropertyPage {
public:
    CPageOne() : CPropertyPage(7310) {}
    CString m_text = "first";
    int m_nApplied = 0;
    int m_nActivated = 0;
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 7301, m_text); }
    BOOL OnSetActive() override
    {
        ++m_nActivated;
        return CPropertyPage::OnSetActive();
    }
    BOOL OnApply() override
    {
        ++m_nApplied;
        return CPropertyPage::OnApply();
    }
};

class CPageTwo : public CPropertyPage {
public:
    CPageTwo() : CPropertyPage(7311, "~Display~") {}
    int m_show = 0;
    LRESULT m_nextAnswer = 0;
    void DoDataExchange(CDataExchange* pDX) override { DDX_Check(pDX, 7302, m_show); }
};

class PropertySheetTest : public WindowTest {
protected:
    void SetUp() override
    {
        static bool registered = false;
        if (!registered) {
            RegisterScript(kSheetScript);
            registered = true;
        }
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
        AfxSetResourceTextHook(nullptr);
        WindowTest::TearDown();
    }
};

TEST_F(PropertySheetTest, PagesExchangeTheirDataWhenTheSheetIsClosedWithOK)
{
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
        item.mask = TCIF_TEXT;
        item.pszText = buf;
        item.cchTextMax = sizeof buf;
        pSheet->GetTabControl()->GetItem(1, &item);
        tabText = buf;
        one.SetDlgItemText(7301, "changed");
        EXPECT_TRUE(pSheet->SetActivePage(1));
        two.GetDlgItem(7302)->GetWindowText(checkText);
        two.CheckDlgButton(7302, BST_CHECKED);
        pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(one.m_text, CString("changed"));
    EXPECT_EQ(two.m_show, 1);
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
    sheet.SetWizardMode();
    std::vector<int> seen;
    AfxPushModalAnswer("Assistant", [&](CWnd* pWnd) {
        auto* pSheet = static_cast<CPropertySheet*>(pWnd);
        EXPECT_EQ(pSheet->GetTabControl(), nullptr);
        seen.push_back(pSheet->GetActiveIndex());
        pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZNEXT, BN_CLICKED), 0);
        seen.push_back(pSheet->GetActiveIndex());
        pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZBACK, BN_CLICKED), 0);
        seen.push_back(pSheet->GetActiveIndex());
        pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZNEXT, BN_CLICKED), 0);
        pSheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        pSheet->SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZFINISH, BN_CLICKED), 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(one.m_nActivated, 2);
}

// A sheet whose tabs do not fit its pages' width widens until every tab shows whole (Windows
// would stack them in rows); tabs that fit leave the sheet as it is. The buttons stay at the
// right-hand edge either way.
TEST_F(PropertySheetTest, EveryTabShowsWholeHoweverLongTheTitles)
{
    struct Case {
        const char* title;
        bool widens;
    } cases[] = {{"Short", false}, {"Advanced Search - Results Sort Order", true}};
    int shortSheetWidth = 0;
    for (const Case& c : cases) {
        CPageOne one;
        CPageTwo two;
        CPropertyPage three(7310, c.title);
        CPropertySheet sheet("Tabs");
        sheet.AddPage(&one);
        sheet.AddPage(&two);
        sheet.AddPage(&three);
        int lastRight = 0, tabWidth = 0, sheetWidth = 0, applyToEdge = -1, okToCancel = -1;
        AfxPushModalAnswer("Tabs", [&](CWnd* wnd) {
            CTabCtrl* tabs = static_cast<CPropertySheet*>(wnd)->GetTabControl();
            RECT last{};
            tabs->SendMessage(TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&last));
            lastRight = last.right;
            CRect rect;
            tabs->GetClientRect(&rect);
            tabWidth = rect.Width();
            tabs->GetWindowRect(&rect);
            CRect ok, cancel, apply;
            wnd->GetDlgItem(IDOK)->GetWindowRect(&ok);
            wnd->GetDlgItem(IDCANCEL)->GetWindowRect(&cancel);
            wnd->GetDlgItem(ID_APPLY_NOW)->GetWindowRect(&apply);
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

} // namespace
