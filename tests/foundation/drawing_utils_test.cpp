/*
 * Checks the drawing helpers by painting on bitmaps in memory and reading the pixels back, and the
 * colour, path, edit limit and dialog helpers by calling them directly. Canvas supplies a white
 * surface and counts the pixels of one colour together with the box around them. CaptionWidths
 * measures text separately, which gives the placeholder test widths to compare with what was
 * drawn. Exact positions are checked at chosen pixels, while text and line extents get a small
 * tolerance.
 */
#include "foundation/drawing_utils.h"
#include "foundation/windows_version.h"
#include "platform/gui/gui.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class Canvas {
public:
    Canvas(int w, int h) : m_w(w), m_h(h)
    {
        // A new memory DC has just a one-pixel monochrome bitmap, so the colour bitmap must be
        // selected before anything is painted.
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateBitmap(w, h, 1, 32, nullptr);
        m_old = m_dc.SelectObject(&m_bitmap);
        CBrush white(RGB(255, 255, 255));
        CRect all(0, 0, w, h);
        m_dc.FillRect(&all, &white);
    }
    // GDI cannot delete a bitmap that is still selected. The members are destroyed after this
    // body, m_bitmap before m_dc, so the old bitmap has to go back here.
    ~Canvas() { m_dc.SelectObject(m_old); }
    // Counts exact matches, so blended pixels at the edges of smoothed text are left out.
    int Count(COLORREF colour, CRect* box = nullptr)
    {
        int n = 0;
        // Starts inside out so that the first match sets every side. Right and bottom end one past
        // the last match; without a match the box stays inverted.
        CRect bounds(m_w, m_h, -1, -1);
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x)
                if (m_dc.GetPixel(x, y) == colour) {
                    ++n;
                    bounds.left = std::min<LONG>(bounds.left, x);
                    bounds.top = std::min<LONG>(bounds.top, y);
                    bounds.right = std::max<LONG>(bounds.right, x + 1);
                    bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
                }
        if (box != nullptr)
            *box = bounds;
        return n;
    }
    CDC m_dc;

private:
    int m_w, m_h;
    CBitmap m_bitmap;
    CBitmap* m_old;
};

const COLORREF BLUE = RGB(0, 0, 255);
const COLORREF RED = RGB(255, 0, 0);

} // namespace

TEST(DrawingUtils, ClipLineToRect)
{
    struct Case {
        double x1, y1, x2, y2;
        BOOL inside;
        // The expected end points matter only when inside is TRUE.
        double cx1, cy1, cx2, cy2;
    } cases[] = {
        // wholly inside: unchanged
        {2, 3, 8, 7, TRUE, 2, 3, 8, 7},
        // both ends left of the rectangle
        {-5, 2, -1, 8, FALSE, 0, 0, 0, 0},
        // both ends below it
        {2, 12, 8, 15, FALSE, 0, 0, 0, 0},
        // across it from left to right: the inner part
        {-10, 5, 20, 5, TRUE, 0, 5, 10, 5},
        // a diagonal through two corners' edges
        {-5, -5, 15, 15, TRUE, 0, 0, 10, 10},
        // from above to below
        {4, -10, 4, 30, TRUE, 4, 0, 4, 10},
        // outside past a corner without touching it
        {-5, 2, 2, -5, FALSE, 0, 0, 0, 0},
        // one end inside, the other moved to the far edge
        {5, 5, 5, 40, TRUE, 5, 5, 5, 10},
    };
    for (const Case& c : cases) {
        // ClipLineToRect changes its end points in place, so it gets copies of the constant row.
        // In the corner row the ends lie beyond different sides, and neither side alone rules the
        // line out: it meets x = 0 at y = -3, above the rectangle.
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        BOOL inside = ClipLineToRect(x1, y1, x2, y2, 0, 0, 10, 10);
        EXPECT_EQ(c.inside, inside) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        if (inside && c.inside) {
            EXPECT_DOUBLE_EQ(c.cx1, x1);
            EXPECT_DOUBLE_EQ(c.cy1, y1);
            EXPECT_DOUBLE_EQ(c.cx2, x2);
            EXPECT_DOUBLE_EQ(c.cy2, y2);
        }
    }
}

TEST(DrawingUtils, HatchLines)
{
    {
        Canvas canvas(20, 20);
        DrawHatchLines(&canvas.m_dc, BLUE, CRect(0, 0, 20, 20), 1, 40, FALSE);
        EXPECT_EQ(0, canvas.Count(BLUE)); // a gap as large as W + H draws nothing
    }
    {
        Canvas canvas(20, 20);
        DrawHatchLines(&canvas.m_dc, BLUE, CRect(0, 0, 20, 20), 1, 3, FALSE);
        EXPECT_GT(canvas.Count(BLUE), 40);
        EXPECT_EQ(BLUE, canvas.m_dc.GetPixel(1, 2)); // on x + y = 3
        // Here x + y is 18, which falls between two lines.
        EXPECT_NE(BLUE, canvas.m_dc.GetPixel(1, 17));
    }
    {
        Canvas canvas(20, 20);
        DrawHatchLines(&canvas.m_dc, BLUE, CRect(0, 0, 20, 20), 1, 3, TRUE);
        // The flag flips the pattern top to bottom: y = 2 becomes 19 - 2 = 17.
        EXPECT_EQ(BLUE, canvas.m_dc.GetPixel(1, 17)); // mirrored: y becomes 19 - y
        EXPECT_NE(BLUE, canvas.m_dc.GetPixel(1, 2));
    }
    {
        // offset by the rectangle, and nothing outside it
        Canvas canvas(40, 40);
        DrawHatchLines(&canvas.m_dc, BLUE, CRect(10, 10, 30, 30), 2, 2, FALSE);
        CRect box;
        EXPECT_GT(canvas.Count(BLUE, &box), 0);
        // Allows one pixel beyond the rectangle on each side. The right and bottom of the box are
        // exclusive, so 31 means the last painted column or row is 30.
        EXPECT_GE(box.left, 9);
        EXPECT_GE(box.top, 9);
        EXPECT_LE(box.right, 31);
        EXPECT_LE(box.bottom, 31);
    }
    {
        // no width and no gap must not loop for ever
        Canvas canvas(10, 10);
        // Passing means returning: a step of 0 would never advance across the rectangle.
        DrawHatchLines(&canvas.m_dc, BLUE, CRect(0, 0, 10, 10), 0, 0, FALSE);
    }
}

namespace {

// The caption's width in bold Arial at each size. The fonts stay alive
// until all are measured, so that no two share a handle.
std::vector<int> CaptionWidths(CDC& dc, std::vector<int> points, const char* text)
{
    std::vector<HFONT> fonts;
    std::vector<int> widths;
    for (int size : points) {
        LOGFONT lf{};
        // A negative height asks for the size of the characters without internal leading. At 96
        // dots per inch, 20 points become 20 * 96 / 72, rounded to 27 pixels.
        lf.lfHeight = -MulDiv(size, dc.GetDeviceCaps(LOGPIXELSY), 72);
        lf.lfWeight = FW_BOLD;
        strcpy(lf.lfFaceName, "Arial");
        fonts.push_back(::CreateFontIndirect(&lf));
        HGDIOBJ old = dc.SelectObject((HGDIOBJ)fonts.back());
        widths.push_back(dc.GetTextExtent(text, (int)strlen(text)).cx);
        // The font must be out of the DC before it can be deleted below.
        dc.SelectObject(old);
    }
    for (HFONT font : fonts)
        ::DeleteObject(font);
    return widths;
}

} // namespace

TEST(DrawingUtils, PlaceholderCaptionShrinksToFit)
{
    const char* caption = "WWWW";
    Canvas probe(10, 10);
    // 16 points is 80% of 20, the reduced size the placeholder falls back to.
    std::vector<int> widths = CaptionWidths(probe.m_dc, {20, 16}, caption);
    int full = widths[0], smaller = widths[1];
    // The two widths must differ by at least 5 pixels, more than the tolerance of 3 used below, or
    // a caption in the wrong size could pass.
    ASSERT_GT(full, smaller + 4);

    struct Case {
        int rectWidth;
        int expectedWidth;
    } cases[] = {
        {full + 40, full},               // fits at once
        {(full + smaller) / 2, smaller}, // fits only at 80%
        {smaller / 2, smaller},          // fits neither way: still 80%
    };
    for (const Case& c : cases) {
        // Leaves 100 pixels on either side of the rectangle, so a caption wider than its rectangle
        // is still on the canvas and can be measured whole.
        Canvas canvas(c.rectWidth + 200, 120);
        CRect rect(100, 10, 100 + c.rectWidth, 110);
        DrawHatchedPlaceholder(&canvas.m_dc, rect, caption, 20, FALSE, BLUE, RGB(255, 255, 255), RED);
        CRect box;
        ASSERT_GT(canvas.Count(RED, &box), 0) << c.rectWidth;
        // The box spans the painted pixels, while the expected width includes the spacing around
        // the letters, so they may differ slightly.
        EXPECT_NEAR(c.expectedWidth, box.Width(), 3) << c.rectWidth;
        EXPECT_GT(canvas.Count(BLUE), 100) << c.rectWidth;
    }

    // the caption colour 0xFF000000 means the hatch colour; no caption, no text
    Canvas plain(60, 60);
    DrawHatchedPlaceholder(&plain.m_dc, CRect(0, 0, 60, 60), nullptr, 10, TRUE, BLUE, RGB(255, 255, 255), 0xFF000000);
    EXPECT_EQ(RGB(255, 255, 255), plain.m_dc.GetPixel(1, 1)); // outside the ellipse
    EXPECT_EQ(0, plain.Count(RED));
}

TEST(DrawingUtils, ColourWordsLengthsAndPaths)
{
    // A COLORREF holds blue in the high byte and red in the low one, so blue is 0xFF0000. The word
    // after # is case-sensitive; an unknown or missing word gives 0xFF000000, the same value
    // DrawHatchedPlaceholder takes as "use the hatch colour".
    EXPECT_EQ(0xFF0000u, ColourFromHashName("X.YS#blue"));
    EXPECT_EQ(0xFF000000u, ColourFromHashName("0.00#Blue"));
    EXPECT_EQ(0x009300u, ColourFromHashName("#green"));
    EXPECT_EQ(0x0000FFu, ColourFromHashName("x#red"));
    EXPECT_EQ(0xFF000000u, ColourFromHashName("0.00"));
    EXPECT_EQ(0xFF000000u, ColourFromHashName(nullptr));

    // The version is global, so it is put back for later tests.
    int saved = g_nWindowsVersionCode;
    g_nWindowsVersionCode = 4;
    EXPECT_EQ(65535, GetMaxEditTextLength());
    g_nWindowsVersionCode = 9;
    EXPECT_EQ(4194304, GetMaxEditTextLength());
    g_nWindowsVersionCode = saved;

    // An empty path stays empty and does not turn into the base folder.
    EXPECT_STREQ("", (const char*)MakePathAbsolute("", "/base"));
    EXPECT_STREQ("/base/a/b", (const char*)MakePathAbsolute("a/b", "/base"));
    EXPECT_STREQ("/abs", (const char*)MakePathAbsolute("/abs", "/base"));
}

TEST(DrawingUtils, EnableControlWithItsLabel)
{
    CWnd parent;
    // The child controls below need an existing parent window. It is never shown, which does not
    // affect IsWindowEnabled.
    ASSERT_TRUE(parent.CreateEx(0, "STATIC", "parent", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    CStatic label;
    CEdit edit, other;
    ASSERT_TRUE(label.Create("Name:", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &parent, 100));
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(60, 0, 150, 20), &parent, 101));
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(60, 30, 150, 50), &parent, 102));
    EnableDlgItemAndLabel(&parent, 101, FALSE);
    EXPECT_FALSE(edit.IsWindowEnabled());
    EXPECT_FALSE(label.IsWindowEnabled());
    // The neighbouring edit must stay enabled: the call reaches the named control and its label,
    // not the other children.
    EXPECT_TRUE(other.IsWindowEnabled());
    EnableDlgItemAndLabel(&parent, 101, TRUE);
    EXPECT_TRUE(edit.IsWindowEnabled());
    EXPECT_TRUE(label.IsWindowEnabled());
    EnableDlgItemAndLabel(&parent, 999, FALSE); // no such control: nothing
    EnableDlgItemAndLabel(nullptr, 101, FALSE);
    EXPECT_TRUE(edit.IsWindowEnabled());
    // Destroys the child windows as well, while their C++ objects still exist.
    parent.DestroyWindow();
}
