// The picture thumbnails window: its cells, rows and scrolling, the keys and
// the mouse that select a cell, the cell size setting, and the program's own
// decorative titles shown as thumbnails.
#include "boxes/image_thumbnails_wnd.h"

#include "foundation/file_locations.h"
#include "foundation/path_utils.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/win_app.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace {

CStringArray ThumbnailNames(int count)
{
    CStringArray names;
    for (int i = 0; i < count; i++) {
        CString name;
        name.Format("Picture %d.png", i);
        names.Add(name);
    }
    return names;
}

// A thumbnails window of the client size in a frame of its own.
class ThumbnailsHost {
public:
    ThumbnailsHost(int width, int height)
    {
        m_frame = new CFrameWnd;
        m_frame->Create(nullptr, "Thumbnails");
        m_frame->MoveWindow(0, 0, width + 80, height + 80);
        m_frame->ShowWindow(SW_SHOW);
        m_window.CreateChild(CRect(0, 0, width, height), m_frame, 40639);
        m_window.ModifyStyle(WS_VSCROLL, 0);
        m_window.MoveWindow(0, 0, width, height);
    }
    ~ThumbnailsHost()
    {
        m_window.DestroyWindow();
        m_frame->DestroyWindow();
    }
    CImageThumbnailsWnd m_window;
    CFrameWnd* m_frame;
};

TEST(ThumbnailsLayout, CellsFollowTheColumnsWantedWhileWideEnough)
{
    struct Case {
        int width, columnsWanted;
        double aspect;
        int cellWidth, cellHeight, columns;
    } cases[] = {
        {400, 2, 4.0, 200, 50, 2},
        {90, 2, 4.0, 120, 120, 1}, // 45 per column is too narrow: the stored size
        {300, 3, 2.5, 100, 40, 3},
        {300, 0, 1.0, 120, 120, 2},
    };
    for (const Case& c : cases) {
        ThumbnailsHost host(c.width, 200);
        host.m_window.SetContents("/tmp", ThumbnailNames(5), "", c.columnsWanted, c.aspect);
        EXPECT_EQ(host.m_window.m_nCellWidth, c.cellWidth) << c.width;
        EXPECT_EQ(host.m_window.m_nCellHeight, c.cellHeight) << c.width;
        EXPECT_EQ(host.m_window.m_nColumns, c.columns) << c.width;
    }
}

TEST(ThumbnailsLayout, RowsAndScrolling)
{
    ThumbnailsHost host(300, 150);
    CImageThumbnailsWnd& window = host.m_window;
    window.SetContents("/tmp", ThumbnailNames(20), "picture 19.PNG", 3, 1.0);
    EXPECT_EQ(window.m_nVisibleRows, 1);
    EXPECT_EQ(window.m_nRowsTouched, 2);
    EXPECT_EQ(window.GetSelection(), 19) << "preselected in another letter case";
    EXPECT_EQ(window.m_nTopRow, 5) << "the last row is scrolled into view";
    struct Case {
        UINT code;
        int top;
    } cases[] = {{SB_TOP, 0},      {SB_LINEDOWN, 1}, {SB_PAGEDOWN, 2}, {SB_BOTTOM, 6},
                 {SB_LINEDOWN, 6}, {SB_LINEUP, 5},   {SB_PAGEUP, 4},   {SB_ENDSCROLL, 4}};
    for (const Case& c : cases) {
        window.SendMessage(WM_VSCROLL, c.code, 0);
        EXPECT_EQ(window.m_nTopRow, c.top) << c.code;
    }
    const int width = window.m_nCellWidth, height = window.m_nCellHeight;
    EXPECT_TRUE(window.GetCellRect(13) == CRect(width, 0, 2 * width, height));
    EXPECT_EQ(window.HitTest(CPoint(width + 5, height + 5)), 16);
    EXPECT_TRUE(window.IsItemVisible(17));
    EXPECT_FALSE(window.IsItemVisible(11));
    window.SetContents("", ThumbnailNames(3), "", 3, 1.0);
    EXPECT_EQ(window.m_nItemCount, 0);
    EXPECT_EQ(window.GetSelectedName(), "");
}

TEST(ThumbnailsKeys, KeysMoveTheSelectionWithinTheItems)
{
    struct Case {
        const char* why;
        int height; // 100 for one visible row, 200 for two
        int from;
        int key;
        bool control;
        int to;
    } cases[] = {
        {"left", 100, 4, Qt::Key_Left, false, 3},
        {"right at the end", 100, 6, Qt::Key_Right, false, 6},
        {"down past the items", 100, 5, Qt::Key_Down, false, 5},
        {"down", 100, 1, Qt::Key_Down, false, 4},
        {"up from the first row", 100, 2, Qt::Key_Up, false, 2},
        {"end of the row", 100, 4, Qt::Key_End, false, 5},
        {"end of a short row", 100, 6, Qt::Key_End, false, 6},
        {"home of the row", 100, 5, Qt::Key_Home, false, 3},
        {"ctrl home", 100, 5, Qt::Key_Home, true, 0},
        {"ctrl end", 100, 1, Qt::Key_End, true, 6},
        {"page up", 200, 4, Qt::Key_PageUp, false, 1},
        {"page down", 200, 1, Qt::Key_PageDown, false, 4},
        {"another key", 100, 4, Qt::Key_A, false, 4},
    };
    for (const Case& c : cases) {
        ThumbnailsHost host(300, c.height);
        CImageThumbnailsWnd& window = host.m_window;
        window.SetContents("/tmp", ThumbnailNames(7), "", 3, 1.0);
        window.Select(c.from);
        window.SetFocus();
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        PressKeyOn(focus, c.key, c.control ? static_cast<int>(Qt::ControlModifier) : 0);
        EXPECT_EQ(window.GetSelection(), c.to) << c.why;
    }
    ThumbnailsHost host(300, 100);
    host.m_window.SetContents("/tmp", ThumbnailNames(7), "", 3, 1.0);
    EXPECT_EQ(host.m_window.m_nTopRow, 0);
    host.m_window.Select(6);
    EXPECT_EQ(host.m_window.m_nTopRow, 2) << "the largest top row";
    EXPECT_EQ(host.m_window.SendMessage(WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_WANTARROWS));
}

TEST(ThumbnailsMouse, AClickBesideTheCellsClearsTheSelection)
{
    ThumbnailsHost host(350, 250);
    CImageThumbnailsWnd& window = host.m_window;
    // Two columns of the stored 120-pixel cells, two rows of items.
    window.SetContents("/tmp", ThumbnailNames(3), "Picture 1.png", 0, 1.0);
    struct Case {
        int x, y;
        int selection;
        const char* name;
    } cases[] = {{150, 50, 1, "Picture 1.png"},
                 {300, 50, -1, ""},
                 {50, 150, 2, "Picture 2.png"},
                 {150, 150, -1, ""},
                 {50, 245, -1, ""}};
    for (const Case& c : cases) {
        window.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
        EXPECT_EQ(window.GetSelection(), c.selection) << c.x << "," << c.y;
        EXPECT_EQ(window.GetSelectedName(), c.name);
    }
}

TEST(ThumbnailsSetting, TheStoredCellSize)
{
    struct Case {
        int width, height; // -1: not stored
        int cellWidth, cellHeight;
    } cases[] = {{10, 500, 30, 500}, {200, -1, 120, 120}, {64, 48, 64, 48}, {-1, -1, 120, 120}};
    for (const Case& c : cases) {
        CImageThumbnailsWnd window;
        const CString key = "TestThumbnailCell";
        CWinApp* app = AfxGetApp();
        ASSERT_NE(app, nullptr);
        app->WriteProfileString("Preferences", key + "_x", nullptr);
        app->WriteProfileString("Preferences", key + "_y", nullptr);
        if (c.width >= 0)
            app->WriteProfileInt("Preferences", key + "_x", c.width);
        if (c.height >= 0)
            app->WriteProfileInt("Preferences", key + "_y", c.height);
        window.SetCellSizeSetting("Preferences", key);
        EXPECT_EQ(window.m_nCellWidth, c.cellWidth) << c.width << "x" << c.height;
        EXPECT_EQ(window.m_nCellHeight, c.cellHeight) << c.width << "x" << c.height;
    }
}

TEST(ThumbnailsPictures, TheDecorativeTitlesAreDrawnOnceRead)
{
    ThumbnailsHost host(480, 320);
    CImageThumbnailsWnd& window = host.m_window;
    const CString folder = CombinePath(GetInstallFolder(), "DecorativeText/PedigreeCertificate/TwoLine");
    CStringArray names;
    for (const char* name : {"Fancy-01.qgf", "Flowing-01.qgf", "Italic-01.qgf", "Missing.qgf"})
        names.Add(name);
    window.SetContents(folder, names, "flowing-01.QGF", 3, 1.2);
    window.SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(window.CountVisiblePending(), 4) << "nothing is read before the loader runs";
    QImage before = GrabPicture(window, "thumbnails_waiting");
    for (int pass = 0; pass < 100 && window.LoadPendingPictures(30) > 0; pass++)
        QApplication::processEvents();
    EXPECT_EQ(window.CountVisiblePending(), 0);
    QImage after = GrabPicture(window, "thumbnails_titles");
    ASSERT_FALSE(after.isNull());
    const CRect first = window.GetCellRect(0), missing = window.GetCellRect(3);
    const QRect firstPicture(first.left + 12, first.top + 12, first.Width() - 24, first.Height() - 40);
    EXPECT_GT(InkPixels(after, firstPicture), 4 * InkPixels(before, firstPicture) + 100) << "the picture came";
    const QRect missingPicture(missing.left + 12, missing.top + 12, missing.Width() - 24, missing.Height() - 40);
    EXPECT_LT(InkPixels(after, missingPicture), 50) << "a missing picture leaves its cell empty";
}

} // namespace
