// The column list window: widths from specs, titles and saved extents, spare
// width, row heights, dragging dividers, cell mode and cell text cut with an
// ellipsis; the parent draws the cells.
#include "ui/column_list_wnd.h"
#include "ui/list_preferences.h"
#include "ui/settings.h"
#include "ui/system_colours.h"

#include "platform/gui/dc.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/paint_dc.h"
#include "platform/gui/sys_colors.h"

#include "tests/ui/shown_cursor.h"
#include "tests/ui/ui_test_support.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

class CCellHost : public CFrameWnd {
public:
    // Used while drawing, so the fixture sets it before the list's window exists.
    CColumnListWnd* list = nullptr;
    int cellsDrawn = 0;
    std::vector<NMLISTWNDEDITCELL> edits;
    std::vector<int> contextColumns;

protected:
    // Stands in for the parent that draws the cells and starts the edits. The code is read through
    // the common header first, and only then is the pointer cast to the larger structure that the
    // code calls for. TRUE reports each notification as handled.
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr->code == LWN_DRAWCELL) {
            auto* nm = reinterpret_cast<NMLISTWNDDRAWCELL*>(lParam);
            ++cellsDrawn;
            CString text;
            text.Format("Row %d column %d with a long text", nm->nRow, nm->nColumn);
            list->DrawTextWithEllipsis(CDC::FromHandle(nm->hDC), nm->rcCell, nm->bSelected, nm->crText, nm->crBack,
                                       text);
        } else if (hdr->code == LWN_EDITCELL) {
            // Copied, because the structure belongs to the sender and is needed after the
            // notification has returned.
            edits.push_back(*reinterpret_cast<NMLISTWNDEDITCELL*>(lParam));
        }
        *pResult = 0;
        return TRUE;
    }
};

class CContextList : public CColumnListWnd {
public:
    std::vector<int> columns;
    // Replaces the base handling and keeps only the column, so a right click can be checked
    // without a menu opening.
    void OnContextClick(UINT, int, int nColumn, int, int) override { columns.push_back(nColumn); }
};

// Gives each test a visible list in a host frame. Most tests then call ThreeColumns and compare
// the measured layout, which they read straight from the list's members.
class ColumnListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved widths are global and win over the specs, so a width left by another test would
        // change the layouts measured here. TearDown clears them again.
        g_mapListExtents.RemoveAll();
        host = new CCellHost;
        host->list = &list;
        ASSERT_TRUE(host->Create(nullptr, "Columns"));
        host->MoveWindow(0, 0, 500, 400);
        host->ShowWindow(SW_SHOW);
        ASSERT_TRUE(list.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), host, 700));
        list.GetClientRect(&client);
    }
    void TearDown() override
    {
        // The list is a member of the fixture, so its window is destroyed here while its parent
        // still exists.
        list.DestroyWindow();
        host->DestroyWindow();
        g_mapListExtents.RemoveAll();
    }
    int AvgChar() const { return GetListFontMetrics(FALSE).tmAveCharWidth; }
    void Mouse(UINT msg, int x, int y)
    {
        // No button is held any more when a button-up message arrives, hence the 0. The point is
        // in the list's client coordinates.
        list.SendMessage(msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    }
    // The x of a column's right edge as the mouse sees it: the end of the text area plus the right
    // margin, less the sideways scroll.
    int Divider(int col) const
    {
        const CColumnListWndElt& c = list.m_aColumns[col];
        return c.m_xText + c.m_cx + c.m_cxRightMargin - list.m_xScroll;
    }
    void ThreeColumns()
    {
        list.RemoveAllColumns();
        // The three specs cover the three kinds of width: 10 asks for ten average characters, -60
        // for 60 pixels, and 0 gives no width of its own. The last number is the column's data,
        // which comes back in edit notifications.
        list.AddColumn("Name", 10, 0, "Test.Name", 11);
        list.AddColumn("Born", -60, 0, "Test.Born", 22);
        list.AddColumn("Notes", 0, 0, "", 33);
        list.MeasureColumns();
        // Forty rows of at least 15 pixels are far more than the 200 pixel window can show, so the
        // visible part is always filled.
        list.SetItemCount(40);
    }

    CCellHost* host = nullptr;
    CContextList list;
    CRect client;
};

TEST_F(ColumnListTest, OneColumnTakesTheWholeWidthAndRowsAreAtLeast15High)
{
    list.RemoveAllColumns();
    list.AddColumn("Name", 0, 5, "", 0);
    list.MeasureColumns();
    ASSERT_EQ(list.m_aColumns.GetSize(), 1);
    EXPECT_EQ(list.m_aColumns[0].m_xText, 1);
    // The text starts at 1 and is 3 narrower than the client area, so it ends 2 pixels before the
    // right edge.
    EXPECT_EQ(list.m_aColumns[0].m_cx, client.Width() - 3);
    EXPECT_EQ(list.m_cyRow, 15);
    EXPECT_EQ(list.m_cyFooter, 2);
    // The last column has no resizable divider.
    EXPECT_EQ(list.HitTestDivider(CPoint(Divider(0), 30)), -1);
}

TEST_F(ColumnListTest, SpecsGiveWidthsAndSpareWidthGoesByWeight)
{
    ThreeColumns();
    const CColumnListWndElt& name = list.m_aColumns[0];
    const CColumnListWndElt& born = list.m_aColumns[1];
    const CColumnListWndElt& notes = list.m_aColumns[2];
    // At least, not exactly: spare width may be added on top of what the spec asks for.
    EXPECT_GE(name.m_cx, 10 * AvgChar());
    EXPECT_GE(born.m_cx, 60);
    // The text areas of neighbouring columns lie 3 pixels apart, made up of the margins on both
    // sides of the divider.
    EXPECT_EQ(born.m_xText, name.m_xText + name.m_cx + 1 + 2);
    EXPECT_EQ(notes.m_xText, born.m_xText + born.m_cx + 1 + 2);
    // All the width is shared out, within a rounding of the unit.
    int right = notes.m_xText + notes.m_cx + notes.m_cxRightMargin;
    EXPECT_LE(right, client.Width());
    // Less than 40 pixels may stay unused at the right, since the spare width is given out in
    // whole units.
    EXPECT_GT(right, client.Width() - 40);
    EXPECT_EQ(list.m_cxContent, right);
}

// Many columns in a narrow list: a short title is never cut to its first letter while
// other columns have room; the list scrolls sideways instead.
TEST_F(ColumnListTest, ManyColumnsKeepTheirShortTitlesWhole)
{
    list.RemoveAllColumns();
    list.AddColumn("Name", 28, 0, "", 0);
    const char* const titles[] = {"Reg. No.", "Title", "Colour", "Breed", "Cage"};
    for (int i = 0; i < 40; ++i)
        list.AddColumn(titles[i % 5], 0, 0, "", DWORD(i + 1));
    list.MeasureColumns();
    CClientDC dc(&list);
    // The titles are drawn in the bold font, so they must be measured in it too.
    CFont* old = dc.SelectObject(GetListFont(TRUE));
    // Column 0 is left out, as its width comes from its spec and not from its title.
    for (INT_PTR j = 1; j < list.m_aColumns.GetSize(); ++j) {
        const CColumnListWndElt& column = list.m_aColumns[j];
        EXPECT_GE(column.m_cx, dc.GetTextExtent(column.m_strTitle).cx) << column.m_strTitle.GetString();
    }
    dc.SelectObject(old);
    EXPECT_GT(list.m_cxContent, client.Width()) << "the list scrolls sideways";
}

TEST_F(ColumnListTest, ASavedWidthWinsAndIsNotWidened)
{
    // Stored before the columns are added and measured, since measuring is where a saved width
    // replaces the spec.
    CColumnListWnd::SetListExtent("Test.Name", 80);
    ThreeColumns();
    // Exactly 80, although the list has spare width to give out: a width chosen by the user is not
    // stretched.
    EXPECT_EQ(list.m_aColumns[0].m_cx, 80);
    EXPECT_EQ(CColumnListWnd::GetListExtent("Test.Name"), 80);
    // 0 is the answer for a key with nothing saved, so 0 cannot serve as a saved width.
    EXPECT_EQ(CColumnListWnd::GetListExtent("Unknown"), 0);
    EXPECT_EQ(CColumnListWnd::GetListExtent(""), 0);
}

TEST_F(ColumnListTest, DraggingADividerResizesSavesAndLeavesNoLine)
{
    ThreeColumns();
    int x = Divider(0);
    int oldWidth = list.m_aColumns[0].m_cx;
    int oldBorn = list.m_aColumns[1].m_xText;
    // The divider can be caught up to 2 pixels from its x; at 3 pixels the point belongs to no
    // divider.
    EXPECT_EQ(list.HitTestDivider(CPoint(x + 2, 30)), 0);
    EXPECT_EQ(list.HitTestDivider(CPoint(x + 3, 30)), -1);
    g_bSettingsChanged = FALSE;
    Mouse(WM_LBUTTONDOWN, x, 30);
    EXPECT_TRUE(list.IsResizeLineShown());
    EXPECT_EQ(CWnd::GetCapture(), &list);
    // The second 25 is a move to the same place. The line must still be shown then, not wiped out
    // by being drawn twice.
    for (int dx : {10, -5, 25, 25}) {
        Mouse(WM_MOUSEMOVE, x + dx, 30);
        EXPECT_TRUE(list.IsResizeLineShown());
    }
    Mouse(WM_LBUTTONUP, x + 25, 30);
    EXPECT_FALSE(list.IsResizeLineShown());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // The new width follows from the distance between press and release, 25, and not from the sum
    // of the moves, which would be 55.
    EXPECT_EQ(list.m_aColumns[0].m_cx, oldWidth + 25);
    // The columns to the right shift by the same amount, and the new width is saved under the
    // column's key.
    EXPECT_EQ(list.m_aColumns[1].m_xText, oldBorn + 25);
    EXPECT_EQ(CColumnListWnd::GetListExtent("Test.Name"), oldWidth + 25);
    EXPECT_TRUE(g_bSettingsChanged);
    // Back to -1, meaning that no column is being resized.
    EXPECT_EQ(list.m_nResizeColumn, -1);
}

TEST_F(ColumnListTest, TheDoubleBarShowsOverADividerAndWhileItIsDragged)
{
    ThreeColumns();
    const int x = Divider(0);
    const struct Case {
        int dx;
        int id;
    } hovers[] = {
        {0, IDC_COLUMN_DIVIDER}, {2, IDC_COLUMN_DIVIDER}, {-2, IDC_COLUMN_DIVIDER}, {3, 0}, {-3, 0}, {-40, 0}};
    for (const Case& c : hovers) {
        // These moves go in as Qt mouse events and not as messages from Mouse(), so the test
        // covers the way from the event to the cursor on the screen.
        MouseEventAt(list, QEvent::MouseMove, x + c.dx, 30, Qt::NoButton);
        EXPECT_EQ(ShownCursorId(), c.id) << c.dx;
    }
    MouseEventAt(list, QEvent::MouseButtonPress, x, 30, Qt::LeftButton);
    ASSERT_EQ(CWnd::GetCapture(), &list);
    EXPECT_EQ(ShownCursorId(), IDC_COLUMN_DIVIDER);
    for (int dx : {10, 30, -20})
        MouseEventAt(list, QEvent::MouseMove, x + dx, 30, Qt::LeftButton);
    // The last move left the mouse 20 pixels from the divider's old place, well outside the 2
    // pixel zone, yet the cursor stays for as long as the drag lasts.
    EXPECT_EQ(ShownCursorId(), IDC_COLUMN_DIVIDER);
    MouseEventAt(list, QEvent::MouseButtonRelease, x + 30, 30, Qt::NoButton);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // The divider has moved with the mouse, which is still over it.
    MouseEventAt(list, QEvent::MouseMove, x + 30, 30, Qt::NoButton);
    EXPECT_EQ(ShownCursorId(), IDC_COLUMN_DIVIDER);
}

TEST_F(ColumnListTest, ADragToThreePixelsOrLessIsIgnored)
{
    ThreeColumns();
    int x = Divider(0);
    int oldWidth = list.m_aColumns[0].m_cx;
    Mouse(WM_LBUTTONDOWN, x, 30);
    Mouse(WM_LBUTTONUP, 0, 30);
    // The drag stops 4 pixels into the text area: a width of 3 at most.
    EXPECT_EQ(list.m_aColumns[0].m_cx, oldWidth);
    // A refused drag must not save a width either; 0 means that nothing is stored.
    EXPECT_EQ(CColumnListWnd::GetListExtent("Test.Name"), 0);
}

TEST_F(ColumnListTest, CellModeClicksMoveTheColumnThenEdit)
{
    list.m_bCellMode = TRUE;
    ThreeColumns();
    // In cell mode a column is current from the start; without it the value is -1 until a key
    // picks one.
    ASSERT_EQ(list.m_nCurColumn, 0);
    // Half a row below the header, which is the middle of row 0.
    int y = list.m_cyHeader + list.m_cyRow / 2;
    int xBorn = list.m_aColumns[1].m_xText + 5;
    Mouse(WM_LBUTTONDOWN, xBorn, y);
    EXPECT_EQ(list.GetCurSel(), 0);
    EXPECT_EQ(list.m_nCurColumn, 1);
    // The first click only moves to the cell. The second click on the same cell asks the parent to
    // edit it.
    EXPECT_TRUE(host->edits.empty());
    Mouse(WM_LBUTTONDOWN, xBorn, y);
    ASSERT_EQ(host->edits.size(), 1u);
    EXPECT_EQ(host->edits[0].nColumn, 1);
    // 22 is the data given to "Born" in ThreeColumns, so the parent can tell the column without
    // relying on its position.
    EXPECT_EQ(host->edits[0].dwData, 22u);
    // The cell begins 2 pixels left of its text, so an edit box placed there covers the margin as
    // well.
    EXPECT_EQ(host->edits[0].rcCell.left, list.m_aColumns[1].m_xText - 2);
    list.SendMessage(WM_KEYDOWN, VK_F2, 0);
    EXPECT_EQ(host->edits.size(), 2u);
    list.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    // The first key moves from column 1 to 2; this one has no further column to go to and must
    // stay at 2.
    list.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(list.m_nCurColumn, 2);
}

TEST_F(ColumnListTest, WithoutCellModeRightPicksTheFirstColumnAndLeftStopsThere)
{
    ThreeColumns();
    EXPECT_EQ(list.m_nCurColumn, -1);
    list.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(list.m_nCurColumn, 0);
    list.SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(list.m_nCurColumn, 0);
}

TEST_F(ColumnListTest, RightClicksGoToTheColumnUnderThePoint)
{
    ThreeColumns();
    // Two pixels into the second row, so the right clicks must also select row 1.
    int y = list.m_cyHeader + list.m_cyRow + 2;
    Mouse(WM_RBUTTONDOWN, list.m_aColumns[1].m_xText + 3, y);
    // A point near the right edge counts as the last column.
    Mouse(WM_RBUTTONDOWN, list.m_cxClient - 2, y);
    // Sent without a click, this message has no column under it and reports -1.
    list.SendMessage(WM_CONTEXTMENU, 0, 0);
    // The extra brackets keep the preprocessor from splitting the list at its commas.
    EXPECT_EQ(list.columns, (std::vector<int>{1, 2, -1}));
    EXPECT_EQ(list.GetCurSel(), 1);
}

TEST_F(ColumnListTest, TheHeaderIsTheBoldFontPlusSixUnlessTitlesWrap)
{
    ThreeColumns();
    int bold = GetListFontMetrics(TRUE).tmHeight;
    EXPECT_EQ(list.m_cyHeader, bold + 6);
    list.m_bWrapTitles = TRUE;
    list.RemoveAllColumns();
    // 40 pixels are too few for this title on one line, so it has to wrap and the header grows.
    list.AddColumn("A very long title that has to wrap onto lines", -40, 0, "", 0);
    list.AddColumn("Short", 0, 0, "", 0);
    list.MeasureColumns();
    EXPECT_GT(list.m_cyHeader, bold + 6);
    // Wrapping needs both the list's own flag and this global one. Turning the global one off has
    // no effect on the header until the layout is worked out again.
    g_bMultilineColumnHeadings = FALSE;
    list.RecalcLayout();
    // Put back before the check, so the global does not stay off for later tests.
    g_bMultilineColumnHeadings = TRUE;
    EXPECT_EQ(list.m_cyHeader, bold + 6);
}

TEST_F(ColumnListTest, TheParentDrawsTheVisibleCells)
{
    ThreeColumns();
    // Showing the window may already have drawn cells, so the count starts afresh for the picture.
    host->cellsDrawn = 0;
    std::string png = ArtefactPath("column_list.png");
    ASSERT_TRUE(list.SaveImageToFile(png.c_str()));
    // A row is drawn with all three of its columns or not at all. A partly visible last row may
    // add three more to the full rows counted below.
    EXPECT_EQ(host->cellsDrawn % 3, 0);
    EXPECT_GE(host->cellsDrawn, 3 * list.m_nRowsFull);
    QImage img(QString::fromStdString(png));
    ASSERT_FALSE(img.isNull());
    // A point 3 pixels in from the top right corner, meant to fall on plain header background and
    // not on a title.
    QColor header = img.pixelColor(list.m_cxClient - 3, 3);
    COLORREF face = GetSystemColour(COLOR_BTNFACE);
    EXPECT_EQ(RGB(header.red(), header.green(), header.blue()), face);
}

TEST_F(ColumnListTest, CellTextIsCutWithAnEllipsis)
{
    ThreeColumns();
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap(200, 20, 1, 32, nullptr));
    CBitmap* pOld = dc.SelectObject(&bmp);
    dc.SelectObject(GetListFont(FALSE));
    const COLORREF white = RGB(255, 255, 255), grey = RGB(200, 200, 200), black = RGB(0, 0, 0);
    // Counts only pixels that are exactly black, so blended edges of letters are left out and the
    // checks ask for more than 0, not for a fixed number.
    auto inked = [&](int left, int right) {
        int n = 0;
        for (int x = left; x < right; ++x)
            for (int y = 0; y < 20; ++y)
                n += dc.GetPixel(x, y) == black ? 1 : 0;
        return n;
    };
    // Text that fits is drawn whole; the background fills the cell only.
    dc.FillSolidRect(0, 0, 200, 20, white);
    // The cell leaves 10 pixels free on both sides of the bitmap. Pixel 5 lies outside and must
    // stay white; pixel 185 lies inside, beyond the short text, and must have the cell's
    // background.
    RECT cell{10, 0, 190, 20};
    list.DrawTextWithEllipsis(&dc, cell, FALSE, black, grey, "Ab");
    EXPECT_EQ(dc.GetPixel(5, 5), white);
    EXPECT_EQ(dc.GetPixel(185, 5), grey);
    EXPECT_GT(inked(12, 40), 0);
    // A long text in a narrow cell ends in the ellipsis and stays inside.
    dc.FillSolidRect(0, 0, 200, 20, white);
    RECT narrow{10, 0, 70, 20};
    list.DrawTextWithEllipsis(&dc, narrow, FALSE, black, grey, "Wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww");
    EXPECT_EQ(inked(70, 200), 0);
    EXPECT_EQ(dc.GetPixel(75, 5), white);
    // The ellipsis is three dots on the baseline: ink low in the last few pixels.
    EXPECT_GT(inked(70 - list.m_cxEllipsis - 2, 70), 0);
    // A cell narrower than the ellipsis shows only the clipped ellipsis.
    dc.FillSolidRect(0, 0, 200, 20, white);
    RECT tiny{10, 0, 10 + list.m_cxEllipsis, 20};
    list.DrawTextWithEllipsis(&dc, tiny, FALSE, black, grey, "Wide text");
    EXPECT_EQ(inked(tiny.right, 200), 0);
    // The dots sit low in the cell, so its top corner shows the background even where the ellipsis
    // fills the whole width.
    EXPECT_EQ(dc.GetPixel(tiny.right - 1, 1), grey);
    // Nothing at all for a cell of two pixels.
    dc.FillSolidRect(0, 0, 200, 20, white);
    RECT none{10, 0, 12, 20};
    list.DrawTextWithEllipsis(&dc, none, FALSE, black, grey, "Text");
    // White and not grey: for so narrow a cell even the background is not filled.
    EXPECT_EQ(dc.GetPixel(10, 5), white);
    // The bitmap must leave the DC before the two are destroyed. bmp was declared after dc, so it
    // goes first, and a bitmap still selected into a DC cannot be deleted.
    dc.SelectObject(pOld);
}

TEST(ListExtentsSettings, ExtentsAndStringsSurviveASaveAndLoad)
{
    g_mapListExtents.RemoveAll();
    g_mapListExtents.SetAt("Index.Name", 123);
    g_mapListStrings.SetAt("Kept", "as it was");
    // FALSE saves and TRUE loads.
    ListWindowsSettings(nullptr, FALSE);
    // Both maps are emptied between the save and the load, so what is found afterwards can only
    // have come from the stored settings.
    g_mapListExtents.RemoveAll();
    g_mapListStrings.RemoveAll();
    ListWindowsSettings(nullptr, TRUE);
    int n = 0;
    EXPECT_TRUE(g_mapListExtents.Lookup("Index.Name", n));
    EXPECT_EQ(n, 123);
    CString s;
    EXPECT_TRUE(g_mapListStrings.Lookup("Kept", s));
    EXPECT_EQ(s, "as it was");
    // The maps are global, so the test entries are removed to keep them out of later tests.
    g_mapListExtents.RemoveAll();
    g_mapListStrings.RemoveAll();
}

} // namespace
