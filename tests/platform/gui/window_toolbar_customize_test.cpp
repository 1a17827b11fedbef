// The toolbar's customise dialog: the owner names the buttons, allows or
// refuses each change and hears of every change; the dialog adds, removes,
// moves and resets buttons.
#include "window_test_support.h"

#include "platform/gui/tool_bar_customize.h"

#include <algorithm>
#include <cstdio>

namespace {

struct TableEntry {
    int id;
    const char* text;
};

const TableEntry kTable[] = {{100, "New"}, {101, "Open"}, {0, nullptr}, {102, "Print"}, {103, "Find"}};

// The toolbar's owner, as a frame answers its toolbar.
class CBarOwner : public CWnd {
public:
    std::vector<UINT> m_codes;
    BOOL m_allowDelete = TRUE;
    CToolBarCtrl m_bar;

    void AddTable(bool all)
    {
        for (const TableEntry& e : kTable) {
            if (!all && e.id == 103)
                continue;
            TBBUTTON b = Entry(e);
            m_bar.AddButtons(1, &b);
        }
    }
    CString Arrangement() const
    {
        CString s;
        for (int i = 0; i < m_bar.GetButtonCount(); ++i) {
            TBBUTTON b{};
            m_bar.GetButton(i, &b);
            CString part;
            part.Format((b.fsStyle & TBSTYLE_SEP) ? "|" : "%d ", b.idCommand);
            s += part;
        }
        s.TrimRight();
        return s;
    }

protected:
    static TBBUTTON Entry(const TableEntry& e)
    {
        TBBUTTON b{};
        b.idCommand = e.id;
        b.fsState = TBSTATE_ENABLED;
        b.fsStyle = e.id == 0 ? TBSTYLE_SEP : TBSTYLE_BUTTON;
        b.iBitmap = e.id == 0 ? 0 : e.id - 100;
        b.iString = -1;
        return b;
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        auto* nm = reinterpret_cast<NMTOOLBAR*>(lParam);
        if (nm->hdr.hwndFrom != m_bar.m_hWnd)
            return CWnd::OnNotify(wParam, lParam, pResult);
        m_codes.push_back(nm->hdr.code);
        switch (nm->hdr.code) {
            case TBN_GETBUTTONINFO:
                if (nm->iItem < 0 || nm->iItem >= static_cast<int>(std::size(kTable))) {
                    *pResult = FALSE;
                    return TRUE;
                }
                nm->tbButton = Entry(kTable[nm->iItem]);
                if (kTable[nm->iItem].text != nullptr)
                    std::snprintf(nm->pszText, static_cast<size_t>(nm->cchText), "%s", kTable[nm->iItem].text);
                *pResult = TRUE;
                return TRUE;
            case TBN_QUERYINSERT: *pResult = TRUE; return TRUE;
            case TBN_QUERYDELETE: *pResult = m_allowDelete; return TRUE;
            case TBN_RESET:
                while (m_bar.GetButtonCount() > 0)
                    m_bar.DeleteButton(0);
                AddTable(true);
                *pResult = 0;
                return TRUE;
            default: *pResult = 0; return TRUE;
        }
    }
};

class ToolBarCustomizeTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(m_owner.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr));
        ASSERT_TRUE(m_owner.m_bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 26), &m_owner, 59392));
        m_owner.AddTable(false);
        ASSERT_EQ(m_owner.Arrangement(), CString("100 101 |102"));
    }
    void TearDown() override
    {
        m_owner.DestroyWindow();
        WindowTest::TearDown();
    }
    static void Click(CWnd* pDlg, int id) { pDlg->GetDlgItem(id)->SendMessage(BM_CLICK); }
    static CListBox* List(CWnd* pDlg, int id) { return static_cast<CListBox*>(pDlg->GetDlgItem(id)); }
    static std::vector<CString> Lines(CWnd* pDlg, int id)
    {
        std::vector<CString> lines;
        CListBox* pList = List(pDlg, id);
        for (int i = 0; i < pList->GetCount(); ++i) {
            CString t;
            pList->GetText(i, t);
            lines.push_back(t);
        }
        return lines;
    }
    CBarOwner m_owner;
};

TEST_F(ToolBarCustomizeTest, ButtonsAreAddedRemovedAndMovedThroughTheDialog)
{
    std::vector<CString> available, current, afterAdd;
    int chosenAfterAdd = -1;
    AfxPushModalAnswer("Customize Toolbar", [&](CWnd* pDlg) {
        available = Lines(pDlg, IDC_TBCUSTOM_AVAILABLE);
        current = Lines(pDlg, IDC_TBCUSTOM_CURRENT);
        // "Find" goes after "New", and stays chosen.
        List(pDlg, IDC_TBCUSTOM_AVAILABLE)->SetCurSel(1);
        List(pDlg, IDC_TBCUSTOM_CURRENT)->SetCurSel(0);
        Click(pDlg, IDC_TBCUSTOM_ADD);
        afterAdd = Lines(pDlg, IDC_TBCUSTOM_CURRENT);
        chosenAfterAdd = List(pDlg, IDC_TBCUSTOM_CURRENT)->GetCurSel();
        // The separator goes away, "New" moves down one place.
        List(pDlg, IDC_TBCUSTOM_CURRENT)->SetCurSel(3);
        Click(pDlg, IDC_TBCUSTOM_REMOVE);
        List(pDlg, IDC_TBCUSTOM_CURRENT)->SetCurSel(0);
        Click(pDlg, IDC_TBCUSTOM_DOWN);
        // A separator at the end: after the last line.
        List(pDlg, IDC_TBCUSTOM_AVAILABLE)->SetCurSel(0);
        List(pDlg, IDC_TBCUSTOM_CURRENT)->SetCurSel(List(pDlg, IDC_TBCUSTOM_CURRENT)->GetCount() - 1);
        Click(pDlg, IDC_TBCUSTOM_ADD);
        return IDCANCEL; // Close
    });
    m_owner.m_bar.Customize();
    EXPECT_EQ(available, (std::vector<CString>{"Separator", "Find"}));
    EXPECT_EQ(current, (std::vector<CString>{"New", "Open", "Separator", "Print"})) << "a line a button, none blank";
    EXPECT_EQ(afterAdd, (std::vector<CString>{"New", "Find", "Open", "Separator", "Print"}));
    EXPECT_EQ(chosenAfterAdd, 1);
    EXPECT_EQ(m_owner.Arrangement(), CString("103 100 101 102 |"));
    ASSERT_FALSE(m_owner.m_codes.empty());
    EXPECT_EQ(m_owner.m_codes.front(), TBN_BEGINADJUST);
    EXPECT_EQ(m_owner.m_codes.back(), TBN_ENDADJUST);
    EXPECT_EQ(std::count(m_owner.m_codes.begin(), m_owner.m_codes.end(), TBN_TOOLBARCHANGE), 4);
    EXPECT_EQ(std::count(m_owner.m_codes.begin(), m_owner.m_codes.end(), TBN_QUERYINSERT), 2);
    EXPECT_EQ(std::count(m_owner.m_codes.begin(), m_owner.m_codes.end(), TBN_QUERYDELETE), 1);
}

TEST_F(ToolBarCustomizeTest, OwnerRefusesRemovalsAndResetsTheBar)
{
    m_owner.m_allowDelete = FALSE;
    std::vector<CString> afterReset;
    AfxPushModalAnswer("Customize Toolbar", [&](CWnd* pDlg) {
        List(pDlg, IDC_TBCUSTOM_CURRENT)->SetCurSel(0);
        Click(pDlg, IDC_TBCUSTOM_REMOVE);
        EXPECT_EQ(m_owner.Arrangement(), CString("100 101 |102"));
        Click(pDlg, IDC_TBCUSTOM_RESET);
        afterReset = Lines(pDlg, IDC_TBCUSTOM_AVAILABLE);
        Click(pDlg, IDC_TBCUSTOM_HELP);
        return IDCANCEL;
    });
    m_owner.m_bar.Customize();
    EXPECT_EQ(m_owner.Arrangement(), CString("100 101 |102 103"));
    EXPECT_EQ(afterReset, std::vector<CString>{"Separator"}) << "every button is on the bar again";
    for (UINT code : {TBN_RESET, TBN_CUSTHELP})
        EXPECT_NE(std::find(m_owner.m_codes.begin(), m_owner.m_codes.end(), code), m_owner.m_codes.end());
    EXPECT_EQ(std::count(m_owner.m_codes.begin(), m_owner.m_codes.end(), TBN_TOOLBARCHANGE), 0);
}

} // namespace
