// The toolkit's drawing, window, machine and printer helpers, the control
// metrics measured once, and the hidden Debug menu.
#include "ui/control_metrics.h"
#include "ui/debug_menu.h"
#include "ui/draw_utils.h"
#include "ui/printer_utils.h"

#include "foundation/registry_key.h"
#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/printers.h"
#include "ui/my_menu.h"
#include "ui/system_colours.h"

#include <gtest/gtest.h>

#include <sys/sysinfo.h>

namespace {

TEST(RectHelpers, KeepInsideAndCentre)
{
    struct Case {
        CRect rect, bounds, expected;
    } cases[] = {
        {{90, 90, 120, 110}, {0, 0, 100, 100}, {70, 80, 100, 100}},
        {{-10, -5, 20, 15}, {0, 0, 100, 100}, {0, 0, 30, 20}},
        // Larger than the bounds: the top-left corner wins.
        {{50, 50, 250, 250}, {0, 0, 100, 100}, {0, 0, 200, 200}},
        {{10, 10, 20, 20}, {0, 0, 100, 100}, {10, 10, 20, 20}},
    };
    // KeepRectInside changes the rectangle in place and moves it without resizing. 90,90,120,110
    // is 30 by 20 and sticks out by 20 on the right and 10 below, so it ends as 70,80,100,100. The
    // 200 by 200 one is not cut down to the bounds either.
    for (Case& c : cases) {
        RECT r = c.rect;
        KeepRectInside(r, c.bounds);
        EXPECT_EQ(c.expected, CRect(r));
    }
    // Odd sizes round down: half of 11 is 5 and half of 15 is 7. For -5 to 0 the expected -3 is
    // the left edge plus half the width (-5 + 2); halving the sum of the edges in C++ would cut
    // -2.5 to -2.
    EXPECT_EQ(CPoint(5, 7), RectCentre(CRect(0, 0, 11, 15)));
    EXPECT_EQ(CPoint(-3, 12), RectCentre(CRect(-5, 10, 0, 15)));
}

TEST(DrawHelpers, DoubleFrameAndFills)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(40, 40, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    FillRectWithColourCorners(&dc, 0, 0, 40, 40, RGB(1, 2, 3));
    // The fill must come first, since the frame is drawn over it. The frame is two pixels deep:
    // columns 0 and 39 hold the outer ring, 1 and 38 the inner one, with the lighter colour of
    // each ring on the left. Row 5 keeps the samples clear of the corners.
    DrawDoubleFrame(&dc, CRect(0, 0, 40, 40));
    EXPECT_EQ(GetSystemColour(COLOR_3DLIGHT), dc.GetPixel(0, 5));
    EXPECT_EQ(GetSystemColour(COLOR_3DDKSHADOW), dc.GetPixel(39, 5));
    EXPECT_EQ(GetSystemColour(COLOR_3DHIGHLIGHT), dc.GetPixel(1, 5));
    EXPECT_EQ(GetSystemColour(COLOR_3DSHADOW), dc.GetPixel(38, 5));
    EXPECT_EQ(RGB(1, 2, 3), dc.GetPixel(20, 20));

    CBrush red(RGB(255, 0, 0));
    // The two rectangles share 20,20 to 30,30. The point 5,5 is subtracted from that, so red
    // starts at pixel 15,15 and leaves 12,12 alone.
    FillRectIntersection(&dc, CRect(10, 10, 30, 30), CRect(20, 20, 50, 50), CPoint(5, 5), &red);
    EXPECT_EQ(RGB(255, 0, 0), dc.GetPixel(15, 15));
    EXPECT_EQ(RGB(1, 2, 3), dc.GetPixel(12, 12));
    // These two do not meet (one ends at 5, the other starts at 6), so nothing may be painted, not
    // even inside the second one at 7,7.
    FillRectIntersection(&dc, CRect(0, 0, 5, 5), CRect(6, 6, 8, 8), CPoint(0, 0), &red);
    EXPECT_EQ(RGB(1, 2, 3), dc.GetPixel(7, 7));
    // The bitmap is declared after the DC and is therefore destroyed before it. Putting the old
    // bitmap back keeps it from being deleted while still selected.
    dc.SelectObject(old);
}

TEST(DrawHelpers, TextMeasureAndPoints)
{
    // Measuring has to work without a DC. Empty and null text both give 0 by 0, not the height of
    // an empty line.
    EXPECT_EQ(CSize(0, 0), MeasureTextInRect(nullptr, CRect(0, 0, 100, 100), "", -1, DT_WORDBREAK));
    EXPECT_EQ(CSize(0, 0), MeasureTextInRect(nullptr, CRect(0, 0, 100, 100), nullptr, -1, 0));
    CSize one = MeasureTextInRect(nullptr, CRect(0, 0, 100, 100), "Pedigree", -1, 0);
    EXPECT_GT(one.cx, 0);
    // A width of 60 forces this longer text to break, so its height must exceed that of the single
    // line above.
    CSize wrapped = MeasureTextInRect(nullptr, CRect(0, 0, 60, 100), "Pedigree of the champion line", -1, DT_WORDBREAK);
    EXPECT_GT(wrapped.cy, one.cy);

    // Without a DC the points come back unchanged, as they would at 72 dpi. With one they are
    // scaled by its vertical resolution: at 600 dpi, for example, 12 points make 100 units.
    EXPECT_EQ(12, PointsToDeviceUnits(12, nullptr));
    CDC printer;
    ASSERT_TRUE(printer.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, nullptr));
    int dpi = printer.GetDeviceCaps(LOGPIXELSY);
    EXPECT_EQ(12 * dpi / 72, PointsToDeviceUnits(12, &printer));
}

TEST(Machine, MemoryRule)
{
    // Bytes are rounded up to whole megabytes. 0xFFFFFFFF is one byte short of 4096 MB and still
    // counts as 4096, and one byte over 1 MB counts as 2.
    EXPECT_EQ(4096u, PhysicalMemoryMBFor(0xFFFFFFFFull));
    EXPECT_EQ(1u, PhysicalMemoryMBFor(1));
    EXPECT_EQ(2u, PhysicalMemoryMBFor(1024 * 1024 + 1));
    EXPECT_GT(GetPhysicalMemoryMB(), 0u);
    EXPECT_EQ(GetPhysicalMemoryMB(), GetPhysicalMemoryMB());
    // Beyond 4 GB, as a 64-bit figure.
    EXPECT_EQ(24576u, PhysicalMemoryMBFor(24ull << 30));
    // 64 GB is 65536 MB, and the one extra byte rounds it up to 65537.
    EXPECT_EQ(65537u, PhysicalMemoryMBFor((64ull << 30) + 1));
    // The machine's memory, as the kernel tells it.
    struct sysinfo machine {};
    ASSERT_EQ(0, sysinfo(&machine));
    // The kernel counts totalram in units of mem_unit bytes. The cast comes before the
    // multiplication so that the product is formed in 64 bits.
    EXPECT_EQ(PhysicalMemoryMBFor(static_cast<ULONGLONG>(machine.totalram) * machine.mem_unit), GetPhysicalMemoryMB());
}

TEST(ColourDepth, ModesAndAutomaticRule)
{
    // Modes 1, 2 and 3 fix the depth at 4, 8 and 24 bits. The other modes tried here give 1 bit
    // with the very same remaining arguments.
    for (int mode : {0, 4, 9})
        EXPECT_EQ(1, ColourModeBitsPerPixelFor(mode, TRUE, 300, TRUE, 3, 24)) << mode;
    EXPECT_EQ(4, ColourModeBitsPerPixelFor(1, TRUE, 300, TRUE, 3, 24));
    EXPECT_EQ(8, ColourModeBitsPerPixelFor(2, TRUE, 300, TRUE, 3, 24));
    EXPECT_EQ(24, ColourModeBitsPerPixelFor(3, TRUE, 300, TRUE, 3, 24));
    // These rows are for mode 5, where the depth follows from the other arguments. Their order is
    // level, dpi, output, colour, screen, expected, which is not the order of the call below. Rows
    // 3 and 4 differ only in resolution: going from 200 to 400 dpi takes the result from 8 bits to
    // 1.
    struct Case {
        int level, dpi;
        BOOL output, colour;
        int screen, expected;
    } cases[] = {
        {1, 100, TRUE, TRUE, 24, 1},   {0, 100, TRUE, TRUE, 24, 1},   {2, 200, TRUE, TRUE, 24, 8},
        {2, 400, TRUE, TRUE, 24, 1},   {4, 200, TRUE, FALSE, 24, 24}, {3, 200, FALSE, TRUE, 8, 8},
        {3, 200, FALSE, TRUE, 16, 24}, {2, 100, TRUE, FALSE, 24, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ColourModeBitsPerPixelFor(5, c.output, c.dpi, c.colour, c.level, c.screen))
            << c.level << " " << c.dpi;

    int depth = 0;
    // Starts as TRUE so that the FALSE expected after the last call can only have been written by
    // ResolveColourDepth.
    BOOL palette = TRUE;
    ResolveColourDepth(TRUE, 300, 4, TRUE, 32, &depth, &palette);
    EXPECT_EQ(24, depth);
    EXPECT_TRUE(palette);
    ResolveColourDepth(TRUE, 300, 3, TRUE, 8, &depth, &palette);
    EXPECT_EQ(8, depth);
    ResolveColourDepth(TRUE, 300, 1, TRUE, 24, &depth, &palette);
    EXPECT_EQ(4, depth);
    EXPECT_FALSE(palette);
}

TEST(Printers, UnknownPrinterAnswersNothing)
{
    EXPECT_EQ(0, GetPrinterDevModeSize("No Such Printer"));
    EXPECT_GT(GetPrinterDevModeSize(PDF_PRINTER_NAME), 0);
    // The 8 bytes are far too few for a DEVMODE; they only serve as a valid handle for a call that
    // is expected to answer 0. The test keeps ownership and frees the block itself.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    EXPECT_EQ(0, EditPrinterProperties(nullptr, "No Such Printer", nullptr, block));
    GlobalFree(block);
}

TEST(ControlMetrics, MeasuredOnceAndPlausible)
{
    CSize check = GetCheckBoxSize();
    // Read after the first metric has been asked for and compared again at the end, so a getter in
    // between that measured anew would be noticed.
    int runs = GetControlMetricsDialogRuns();
    EXPECT_EQ(1, runs);
    EXPECT_GT(check.cy, 0);
    EXPECT_EQ(check.cx, check.cy);
    EXPECT_GE(GetCheckBoxGap(), 0);
    EXPECT_GT(GetGroupBoxMarginLeft(), 0);
    EXPECT_GT(GetGroupBoxMarginTop(), GetGroupBoxMarginBottom() / 2);
    EXPECT_GT(GetGroupBoxMarginRight(), 0);
    EXPECT_GT(GetDiscoveredMetricB(), GetDiscoveredMetricA());
    EXPECT_GE(GetDiscoveredSize().cx, 2 * GetDiscoveredMetricA());
    EXPECT_GT(GetOkTextSize().cx, 0);
    CRect inner = DeflateRectByControlMetrics(CRect(0, 0, 200, 100));
    EXPECT_EQ(GetGroupBoxMarginLeft(), inner.left);
    EXPECT_EQ(100 - GetGroupBoxMarginBottom(), inner.bottom);
    EXPECT_EQ(runs, GetControlMetricsDialogRuns());
}

TEST(DebugMenu, RegistrySwitchAndOneDebugItem)
{
    {
        // The key has its own block so that the object is gone before the switch is read back.
        CRegistryKey key;
        ASSERT_TRUE(key.Open("\\Config"));
        key.WriteDWord("EnableDebugMenu", 0);
    }
    EXPECT_FALSE(IsDebugMenuEnabled());
    {
        CRegistryKey key;
        ASSERT_TRUE(key.Open("\\Config"));
        key.WriteDWord("EnableDebugMenu", 1);
    }
    // The same process got FALSE a moment ago, so the switch has to be read afresh and not
    // remembered from the first call.
    EXPECT_TRUE(IsDebugMenuEnabled());

    CMyMenu loaded;
    ASSERT_TRUE(loaded.LoadWithImages(93));
    ASSERT_NE(nullptr, loaded.GetSubMenu(0));
    CMyMenu bar;
    ASSERT_TRUE(bar.CreateMenu());
    CMyMenu* database = new CMyMenu;
    database->CreatePopupMenu();
    database->AppendItem(MF_STRING, 100, "&Open");
    ASSERT_TRUE(bar.AppendPopup(0, database, "&Database"));
    // Called twice on purpose: the second call must find the item already there. The popup then
    // holds two entries, Open at 0 and the debug popup at 1.
    AddDebugMenu(&bar);
    AddDebugMenu(&bar);
    ASSERT_EQ(2, database->GetMenuItemCount());
    CMyMenu* debug = database->GetSubMenu(1);
    ASSERT_NE(nullptr, debug);
    EXPECT_EQ(2, debug->GetMenuItemCount());
    EXPECT_EQ(33276u, debug->GetMenuItemID(0));
    EXPECT_EQ(33110u, debug->GetMenuItemID(1));

    // Without a "Database" menu nothing is added.
    CMyMenu other;
    other.CreateMenu();
    AddDebugMenu(&other);
    EXPECT_EQ(0, other.GetMenuItemCount());
}

} // namespace
