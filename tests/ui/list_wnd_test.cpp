// The list window in a real window, driven by keys, mouse and wheel: current
// row, scrolling (also beyond 16-bit positions), notifications, the veto of
// selection changes, colours and the binding of "LISTWND" controls.
#include "ui/list_preferences.h"
#include "ui/list_wnd.h"
#include "ui/my_dialog.h"
#include "ui/my_property_sheet.h"
#include "ui/system_colours.h"

#include "platform/core/win_resource.h"
#include "platform/gui/dc.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/sys_colors.h"

#include "tests/ui/ui_test_support.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <set>
#include <vector>

namespace {

// Records every notification it receives from its list.
class CNotifyHost : public CFrameWnd {
public:
    struct Note {
        UINT code;
        int row;
        int x;
        int y;
    };
    std::vector<Note> notes;
    int Count(UINT code) const
    {
        int n = 0;
        for (const Note& note : notes)
            n += note.code == code ? 1 : 0;
        return n;
    }

protected:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        Note note{hdr->code, -9, 0, 0};
        if (hdr->code == LWN_ACTIVATE)
            note.row = reinterpret_cast<NMLISTWNDACTIVATE*>(lParam)->nRow;
        if (hdr->code == LWN_CONTEXTCLICK) {
            auto* nm = reinterpret_cast<NMLISTWNDCONTEXT*>(lParam);
            note.row = nm->nRow;
            note.x = nm->x;
            note.y = nm->y;
        }
        notes.push_back(note);
        *pResult = 0;
        return TRUE;
    }
};

class CTestList : public CListWnd {
public:
    std::set<int> unselectable;
    BOOL veto = FALSE;
    CString vetoMessage;
    std::vector<int> drawn;
    int edits = 0;
    BOOL paintByIndex = FALSE;

    // A row's own colour, so that a grab tells which row stands where.
    static COLORREF RowColour(int nRow) { return RGB(nRow % 256, (nRow / 256) % 256, 77); }
    void DrawItem(CDC* pDC, RECT rcRow, int nRow, BOOL bCurrent) override
    {
        drawn.push_back(nRow);
        COLORREF text = 0, back = 0;
        GetColours(&text, &back, bCurrent, nRow);
        pDC->FillSolidRect(&rcRow, paintByIndex ? RowColour(nRow) : back);
    }
    BOOL IsItemSelectable(int nRow) override { return unselectable.count(nRow) == 0; }
    BOOL CanChangeSelection(CString& message) override
    {
        message = vetoMessage;
        return !veto;
    }
    void EditCurrent() override { ++edits; }
};

constexpr int kRowHeight = 20;
constexpr int kVisibleRows = 10;

class ListWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = new CNotifyHost;
        ASSERT_TRUE(host->Create(nullptr, "Lists"));
        host->MoveWindow(0, 0, 400, 500);
        host->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        list.DestroyWindow();
        host->DestroyWindow();
    }
    // A list whose row band holds exactly kVisibleRows rows plus a half row.
    void CreateList(int rows, int cxContent = 150)
    {
        int cyHeader = GetListFontMetrics(TRUE).tmHeight + 6;
        int cy = cyHeader + kVisibleRows * kRowHeight + kRowHeight / 2;
        ASSERT_TRUE(list.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, cy), host, 500));
        list.SetPageSize(cxContent, kRowHeight);
        list.SetItemCount(rows);
    }
    CPoint RowPoint(int row) const
    {
        return CPoint(10, list.m_cyHeader + (row - list.m_nTop) * kRowHeight + kRowHeight / 4);
    }
    void Key(UINT vk) { list.SendMessage(WM_KEYDOWN, vk, 0); }
    void Click(CPoint pt, UINT msg = WM_LBUTTONDOWN) { list.SendMessage(msg, 0, MAKELPARAM(pt.x, pt.y)); }
    void Wheel(int delta) { list.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, delta), 0); }

    CNotifyHost* host = nullptr;
    CTestList list;
};

TEST_F(ListWndTest, LayoutCountsRowsAndSetsTheVerticalRangeInRows)
{
    CreateList(100);
    EXPECT_EQ(list.m_nRowsFull, kVisibleRows);
    EXPECT_EQ(list.m_nRowsPartial, kVisibleRows + 1);
    EXPECT_TRUE(list.m_bPartialRow);
    EXPECT_EQ(list.m_yScrollMax, 100 - kVisibleRows);
    EXPECT_EQ(list.m_xScrollMax, 0);
    EXPECT_EQ(list.GetCurSel(), 0);
    CRect rc;
    ASSERT_TRUE(list.GetRowRect(&rc, 3, FALSE));
    EXPECT_EQ(rc.top, list.m_cyHeader + 3 * kRowHeight);
    EXPECT_EQ(rc.Height(), kRowHeight);
    EXPECT_FALSE(list.GetRowRect(&rc, 50, FALSE));
    EXPECT_FALSE(list.GetRowRect(&rc, -1, FALSE));
    EXPECT_TRUE(list.GetRowRect(&rc, -1, TRUE));
    EXPECT_FALSE(list.GetRowRect(&rc, 100, FALSE));
}

TEST_F(ListWndTest, KeysMoveTheCurrentRowAndNotifyOnlyOnChange)
{
    CreateList(100);
    struct Step {
        UINT key;
        int cur;
        int top;
    } steps[] = {
        {VK_DOWN, 1, 0},
        {VK_UP, 0, 0},
        {VK_UP, 0, 0},
        {VK_NEXT, kVisibleRows, 1},
        {VK_END, 99, 99 - kVisibleRows + 1},
        {VK_PRIOR, 99 - kVisibleRows, 99 - kVisibleRows},
        {VK_HOME, 0, 0},
    };
    int changes = 0;
    int prev = 0;
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(list.GetCurSel(), s.cur) << "key " << s.key;
        EXPECT_EQ(list.GetTopIndex(), s.top) << "key " << s.key;
        changes += s.cur != prev ? 1 : 0;
        prev = s.cur;
    }
    EXPECT_EQ(host->Count(LWN_SELCHANGE), changes);
    Key(VK_RETURN);
    ASSERT_EQ(host->Count(LWN_ACTIVATE), 1);
    EXPECT_EQ(host->notes.back().row, 0);
    Key(VK_F2);
    EXPECT_EQ(list.edits, 1);
}

TEST_F(ListWndTest, UnselectableRowsAreSkippedAndWithNoneTheKeysOnlyScroll)
{
    list.unselectable = {1, 2, 5};
    CreateList(30);
    Key(VK_DOWN);
    EXPECT_EQ(list.GetCurSel(), 3);
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(list.GetCurSel(), 6);
    Key(VK_UP);
    EXPECT_EQ(list.GetCurSel(), 4);

    for (int i = 0; i < 30; ++i)
        list.unselectable.insert(i);
    list.SetCurSel(-1);
    list.SetItemCount(30);
    EXPECT_EQ(list.GetCurSel(), -1);
    Key(VK_DOWN);
    EXPECT_EQ(list.GetCurSel(), -1);
    EXPECT_EQ(list.GetTopIndex(), 1);
}

TEST_F(ListWndTest, ClicksSelectAndAPartlyVisibleRowComesIntoView)
{
    CreateList(100);
    Click(RowPoint(4));
    EXPECT_EQ(list.GetCurSel(), 4);
    EXPECT_EQ(host->Count(LWN_SELCHANGE), 1);
    // The current row again: the click edits it and still notifies.
    Click(RowPoint(4));
    EXPECT_EQ(list.edits, 1);
    EXPECT_EQ(host->Count(LWN_SELCHANGE), 2);
    // The half row at the bottom.
    Click(RowPoint(kVisibleRows));
    EXPECT_EQ(list.GetCurSel(), kVisibleRows);
    EXPECT_EQ(list.GetTopIndex(), 1);
    // The header selects nothing.
    Click(CPoint(10, 2));
    EXPECT_EQ(list.GetCurSel(), kVisibleRows);

    Click(RowPoint(list.GetTopIndex() + 2), WM_LBUTTONDBLCLK);
    ASSERT_EQ(host->Count(LWN_ACTIVATE), 1);
    EXPECT_EQ(host->notes.back().row, 3);

    Click(RowPoint(list.GetTopIndex() + 5), WM_RBUTTONDOWN);
    EXPECT_EQ(list.GetCurSel(), 6);
    EXPECT_EQ(host->notes.back().code, static_cast<UINT>(LWN_CONTEXTCLICK));
    EXPECT_EQ(host->notes.back().row, 6);

    list.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.m_hWnd), 0);
    EXPECT_EQ(host->notes.back().row, 6);
    EXPECT_EQ(host->notes.back().x, -1);
}

TEST_F(ListWndTest, AVetoedSelectionChangeShowsTheMessageAndKeepsTheRow)
{
    CreateList(50);
    list.veto = TRUE;
    list.vetoMessage = "Save the record first";
    AfxPushModalAnswer("Save the record first", IDOK);
    Key(VK_DOWN);
    EXPECT_EQ(list.GetCurSel(), 0);
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    // The wheel drops the action silently.
    AfxSetUnansweredModalResult(TRUE, IDOK);
    int before = AfxGetUnansweredModalCount();
    Wheel(-120);
    EXPECT_EQ(AfxGetUnansweredModalCount(), before);
    AfxSetUnansweredModalResult(FALSE);
    EXPECT_EQ(list.GetCurSel(), 0);
    EXPECT_EQ(host->Count(LWN_SELCHANGE), 0);
}

TEST_F(ListWndTest, TheWheelMovesTheSelectionAndScrollsPastTheLastRow)
{
    CreateList(12);
    Wheel(-120);
    EXPECT_EQ(list.GetCurSel(), 1);
    Wheel(120);
    EXPECT_EQ(list.GetCurSel(), 0);
    list.SetCurSel(11);
    list.ScrollToSelection(FALSE);
    EXPECT_EQ(list.GetTopIndex(), 2);
    list.SendMessage(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(list.GetTopIndex(), 0);
    Wheel(-120);
    EXPECT_EQ(list.GetCurSel(), 11);
    EXPECT_EQ(list.GetTopIndex(), 1);
}

TEST_F(ListWndTest, AnEmptyListIgnoresKeysAndReportsRightClicksWithNoRow)
{
    CreateList(0);
    EXPECT_EQ(list.GetCurSel(), -1);
    Key(VK_DOWN);
    Wheel(-120);
    EXPECT_EQ(list.GetCurSel(), -1);
    Click(RowPoint(0), WM_RBUTTONDOWN);
    ASSERT_EQ(host->notes.size(), 1u);
    EXPECT_EQ(host->notes[0].code, static_cast<UINT>(LWN_CONTEXTCLICK));
    EXPECT_EQ(host->notes[0].row, -1);
}

// A focused list shows where the keyboard is: on the current row, on row 0 while no row is
// current, and in an empty list as a frame around its empty area, never across a row that
// is not there.
TEST_F(ListWndTest, TheFocusIsDrawnOnARowThatIsThereElseAroundTheEmptyList)
{
    struct Case {
        int rows;
        int current;
        bool onRowZero;
        bool aroundTheList;
    };
    const Case cases[] = {{0, -1, false, true}, {5, -1, true, false}, {5, 2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rows << " rows, current " << c.current);
        CreateList(c.rows);
        if (c.current >= 0)
            list.SetCurSel(c.current);
        list.SetFocus();
        ASSERT_EQ(CWnd::GetFocus(), &list);
        const std::string png = ArtefactPath(("list_focus_" + std::to_string(c.rows) + ".png").c_str());
        ASSERT_TRUE(list.SaveImageToFile(png.c_str()));
        const QImage img(QString::fromStdString(png));
        ASSERT_FALSE(img.isNull());
        const QColor window(GetRValue(GetSystemColour(COLOR_WINDOW)), GetGValue(GetSystemColour(COLOR_WINDOW)),
                            GetBValue(GetSystemColour(COLOR_WINDOW)));
        const auto marked = [&](int x0, int y0, int x1, int y1) {
            int n = 0;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    n += img.pixelColor(x, y) != window ? 1 : 0;
            return n;
        };
        // The line where row 0's focus frame ends, and the list's left edge below the rows.
        const int rowZeroBottom = list.m_cyHeader + kRowHeight - 1;
        EXPECT_EQ(c.onRowZero, marked(20, rowZeroBottom, 200, rowZeroBottom) > 20);
        EXPECT_EQ(c.aroundTheList,
                  marked(0, list.m_cyHeader + 6 * kRowHeight, 2, list.m_cyHeader + 9 * kRowHeight) > 10);
        list.DestroyWindow();
    }
}

TEST_F(ListWndTest, TheThumbReachesEveryRowOfAMillionRowList)
{
    CreateList(1000000);
    ASSERT_EQ(list.m_yScrollMax, 1000000 - kVisibleRows);
    QScrollBar* bar = nullptr;
    for (QWidget* w : QApplication::allWidgets()) {
        auto* sb = qobject_cast<QScrollBar*>(w);
        if (sb != nullptr && sb->orientation() == Qt::Vertical && sb->maximum() >= list.m_yScrollMax - 1 &&
            sb->isVisible())
            bar = sb;
    }
    ASSERT_NE(bar, nullptr);
    bar->setSliderPosition(987654);
    EXPECT_EQ(list.GetTopIndex(), 987654);
    list.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(list.GetTopIndex(), list.m_yScrollMax);
    Key(VK_END);
    EXPECT_EQ(list.GetCurSel(), 999999);
    list.drawn.clear();
    ASSERT_TRUE(list.SaveImageToFile(ArtefactPath("list_million.png").c_str()));
    ASSERT_FALSE(list.drawn.empty());
    EXPECT_EQ(list.drawn.back(), 999999);
    EXPECT_LE(list.drawn.size(), static_cast<size_t>(kVisibleRows + 1));
}

TEST_F(ListWndTest, TheCurrentRowIsDrawnInTheSelectionColours)
{
    CreateList(5);
    Key(VK_DOWN);
    std::string png = ArtefactPath("list_rows.png");
    ASSERT_TRUE(list.SaveImageToFile(png.c_str()));
    QImage img(QString::fromStdString(png));
    ASSERT_FALSE(img.isNull());
    auto colourAt = [&](CPoint p) {
        QColor c = img.pixelColor(p.x, p.y);
        return RGB(c.red(), c.green(), c.blue());
    };
    EXPECT_EQ(colourAt(RowPoint(1)), GetSystemColour(COLOR_HIGHLIGHT));
    EXPECT_EQ(colourAt(RowPoint(2)), GetSystemColour(COLOR_WINDOW));
    // Below the last row the background is drawn.
    EXPECT_EQ(colourAt(RowPoint(7)), GetSystemColour(COLOR_WINDOW));
}

TEST_F(ListWndTest, AfterSmallAndLargeScrollsEveryRowIsDrawnWhereItStands)
{
    list.paintByIndex = TRUE;
    CreateList(2000);
    auto check = [&](const char* name) {
        std::string png = ArtefactPath(name);
        ASSERT_TRUE(list.SaveImageToFile(png.c_str()));
        QImage img(QString::fromStdString(png));
        ASSERT_FALSE(img.isNull());
        for (int i = 0; i < kVisibleRows; ++i) {
            CPoint p = RowPoint(list.GetTopIndex() + i);
            QColor c = img.pixelColor(p.x, p.y);
            EXPECT_EQ(RGB(c.red(), c.green(), c.blue()), CTestList::RowColour(list.GetTopIndex() + i))
                << name << " row " << i;
        }
    };
    check("list_scroll_0.png");
    Wheel(-120 * 3);
    for (int i = 0; i < 12; ++i)
        Key(VK_DOWN);
    EXPECT_EQ(list.GetTopIndex(), 15 - kVisibleRows + 1);
    check("list_scroll_1.png");
    list.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    list.SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    check("list_scroll_2.png");
    Key(VK_END);
    check("list_scroll_3.png");
}

TEST_F(ListWndTest, ButtonFaceColoursShadeEvenRowsAndFollowThePreferences)
{
    CreateList(5);
    list.m_bWindowColours = FALSE;
    COLORREF text = 0, back = 0;
    COLORREF face = GetSystemColour(COLOR_BTNFACE);
    list.GetColours(&text, &back, FALSE, 1);
    EXPECT_EQ(back, face);
    list.GetColours(&text, &back, FALSE, 2);
    EXPECT_NE(back, face);
    EXPECT_GE(GetRValue(back), GetRValue(face));
    list.m_bAlternateRows = FALSE;
    list.GetColours(&text, &back, FALSE, 2);
    EXPECT_EQ(back, face);
    g_crEntBgSelected = RGB(1, 2, 3);
    list.GetColours(&text, &back, TRUE, 2);
    g_crEntBgSelected = LIST_COLOUR_NOT_SET;
    EXPECT_EQ(back, RGB(1, 2, 3));
    // A rejected row is grey.
    list.unselectable = {3};
    list.GetColours(&text, &back, FALSE, 3);
    EXPECT_EQ(text, GetSystemColour(COLOR_BTNSHADOW));
    // Text equal to the background takes another colour.
    g_crEntColour = RGB(9, 9, 9);
    g_crEntBg = RGB(9, 9, 9);
    list.GetColours(&text, &back, FALSE, 1);
    g_crEntColour = 0;
    g_crEntBg = LIST_COLOUR_NOT_SET;
    EXPECT_NE(text, back);
}

// The contrast of two colours as the accessibility guidelines measure it.
static double Contrast(COLORREF a, COLORREF b)
{
    auto luminance = [](COLORREF c) {
        auto channel = [](int v) {
            double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
    };
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(ListWndTest, SelectedRowsOnTheButtonFaceStayReadable)
{
    CreateList(5);
    list.m_bWindowColours = FALSE;
    COLORREF text = 0, back = 0;
    list.GetColours(&text, &back, TRUE, 1);
    EXPECT_EQ(back, GetSystemColour(COLOR_BTNSHADOW));
    // White on Windows' button-shadow grey (160) is 2.6:1; on a lighter grey
    // it fades to 2:1.
    EXPECT_GE(Contrast(text, back), 2.5);
}

TEST_F(ListWndTest, AnEmptyPageResetsTheViewToTheTopLeft)
{
    CreateList(100, 1000);
    EXPECT_GT(list.m_xScrollMax, 0);
    list.SendMessage(WM_HSCROLL, SB_PAGERIGHT, 0);
    list.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(list.m_xScroll, 100);
    EXPECT_EQ(list.GetTopIndex(), kVisibleRows - 1);
    list.SetPageSize(0, kRowHeight);
    EXPECT_EQ(list.m_xScroll, 0);
    EXPECT_EQ(list.GetTopIndex(), 0);
    EXPECT_EQ(list.m_yScrollMax, 0);
    EXPECT_EQ(list.m_nRowsFull, 0);
}

TEST_F(ListWndTest, CentringPutsTheCurrentRowMidPage)
{
    CreateList(100);
    list.SetCurSel(50);
    list.ScrollToSelection(TRUE);
    EXPECT_EQ(list.GetTopIndex(), 50 - kVisibleRows / 2);
    list.SetCurSel(2);
    list.ScrollToSelection(TRUE);
    EXPECT_EQ(list.GetTopIndex(), 0);
}

TEST(ListWndBinding, APendingListBecomesTheObjectOfItsControl)
{
    CFrameWnd* host = new CFrameWnd;
    ASSERT_TRUE(host->Create(nullptr, "Binding"));
    CTestList list;
    int before = CListWnd::GetPendingCount();
    ASSERT_TRUE(list.RegisterWindowClass(321));
    EXPECT_EQ(CListWnd::GetPendingCount(), before + 1);
    HWND h = ::CreateWindowEx(0, "LISTWND", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150, host->m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<uintptr_t>(321)), nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(CListWnd::BindPendingControls(host), 1);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), &list);
    EXPECT_EQ(CListWnd::GetPendingCount(), before);
    EXPECT_EQ(list.m_cxClient, 200);
    // A control nobody registered stays a plain window.
    HWND other = ::CreateWindowEx(0, "LISTWND", "", WS_CHILD, 0, 0, 10, 10, host->m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<uintptr_t>(322)), nullptr, nullptr);
    EXPECT_FALSE(CListWnd::BindControl(other));
    host->DestroyWindow();
}

// A dialog or property page whose template holds a "LISTWND" control finds
// its list object bound by the time its own initialisation runs.
class CListDialog : public CMyDialog {
public:
    CListDialog(UINT id, CTestList* list) : CMyDialog(id), m_pList(list) {}
    BOOL OnInitDialog() override
    {
        BOOL result = CMyDialog::OnInitDialog();
        m_bBound = CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, kListCtrl)) == m_pList;
        return result;
    }
    static const UINT kListCtrl = 401;
    CTestList* m_pList;
    BOOL m_bBound = FALSE;
};

class CListPage : public CMyPropertyPage {
public:
    CListPage(UINT id, CTestList* list) : CMyPropertyPage(id), m_pList(list) {}
    BOOL OnInitDialog() override
    {
        BOOL result = CMyPropertyPage::OnInitDialog();
        m_bBound = CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, CListDialog::kListCtrl)) == m_pList;
        return result;
    }
    CTestList* m_pList;
    BOOL m_bBound = FALSE;
};

void RegisterListTemplate(UINT id, DWORD style)
{
    DialogTemplateInfo info;
    info.style = DS_SETFONT | style;
    info.cx = 160;
    info.cy = 100;
    info.caption = "Lists";
    info.hasFont = true;
    info.faceName = "MS Sans Serif";
    info.items.push_back(
        AfxMakeDialogItem("LISTWND", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 100, 60, CListDialog::kListCtrl));
    info.items.push_back(
        AfxMakeDialogItem("BUTTON", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 110, 5, 40, 14, IDOK, "OK"));
    static std::vector<std::vector<BYTE>> kept;
    kept.push_back(AfxBuildDialogTemplate(info));
    AfxRegisterResource(RT_DIALOG, id, kept.back().data(), static_cast<DWORD>(kept.back().size()));
}

TEST(ListWndBinding, DialogsAndPagesBindTheirTemplateLists)
{
    const UINT kDialog = 7961, kPage = 7962;
    RegisterListTemplate(kDialog, WS_POPUP | WS_CAPTION);
    RegisterListTemplate(kPage, WS_CHILD | WS_CAPTION);
    AfxClearModalAnswers();
    int before = CListWnd::GetPendingCount();
    {
        CTestList list;
        ASSERT_TRUE(list.RegisterWindowClass(CListDialog::kListCtrl));
        CListDialog dlg(kDialog, &list);
        int rows = -1;
        AfxPushModalAnswer("", [&](CWnd*) {
            list.SetItemCount(7);
            rows = list.GetItemCount();
            return IDOK;
        });
        dlg.DoModal();
        EXPECT_TRUE(dlg.m_bBound);
        EXPECT_EQ(7, rows);
        EXPECT_GT(list.m_cxClient, 0);
        EXPECT_EQ(before, CListWnd::GetPendingCount());
    }
    {
        CTestList list;
        ASSERT_TRUE(list.RegisterWindowClass(CListDialog::kListCtrl));
        CMyPropertySheet sheet("Lists");
        CListPage page(kPage, &list);
        sheet.AddPage(&page);
        AfxPushModalAnswer("", [&](CWnd*) { return IDOK; });
        sheet.DoModal();
        EXPECT_TRUE(page.m_bBound);
        EXPECT_EQ(before, CListWnd::GetPendingCount());
    }
    // Nothing pending: a dialog with a "LISTWND" control leaves it alone.
    CListDialog plain(kDialog, nullptr);
    AfxPushModalAnswer("", [&](CWnd*) { return IDOK; });
    plain.DoModal();
    EXPECT_TRUE(plain.m_bBound); // no object, as asked
}

TEST(ListWndBinding, TwentyRegistrationsMayWaitAtOnce)
{
    std::vector<std::unique_ptr<CTestList>> lists;
    int free = LISTWND_PENDING_SLOTS - CListWnd::GetPendingCount();
    for (int i = 0; i < free; ++i) {
        lists.push_back(std::make_unique<CTestList>());
        EXPECT_TRUE(lists.back()->RegisterWindowClass(1000 + i));
    }
    CTestList extra;
    EXPECT_FALSE(extra.RegisterWindowClass(2000));
    lists.pop_back();
    EXPECT_TRUE(extra.RegisterWindowClass(2000));
    lists.clear();
}

} // namespace
