// Drawing on memory device contexts, read back pixel by pixel.
#include "platform/gui/dc.h"
#include "platform/gui/dc_qt.h"
#include "platform/gui/font_face.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// A memory DC with a white 32-bit DIB section of the given size.
struct Canvas {
    CDC screen;
    CDC dc;
    HBITMAP bitmap = nullptr;
    // Points into the memory of the DIB section, so it is valid until the bitmap is deleted.
    BYTE* bits = nullptr;
    HGDIOBJ old = nullptr;
    int width, height;

    Canvas(int w, int h) : width(w), height(h)
    {
        dc.CreateCompatibleDC(nullptr);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h; // top-down
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* p = nullptr;
        bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<BYTE*>(p);
        old = dc.SelectObject(static_cast<HGDIOBJ>(bitmap));
        CRect all(0, 0, w, h);
        // A new DIB section is all zeros, which is black. White lets the tests find black and
        // coloured drawing alike.
        dc.FillSolidRect(&all, RGB(255, 255, 255));
    }
    ~Canvas()
    {
        // The bitmap has to leave the device context before it is deleted, since GDI does not
        // delete a bitmap that is still selected.
        dc.SelectObject(old);
        DeleteObject(bitmap);
    }
    COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
    // The smallest rectangle holding every pixel of the colour.
    CRect BoundsOf(COLORREF c)
    {
        // Starting inside out, the first matching pixel sets all four edges. If no pixel matches,
        // this rectangle is returned unchanged, and the extreme coordinate test relies on that
        // value.
        CRect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (At(x, y) == c) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    // Right and bottom are exclusive, so a single pixel at (3, 4) gives (3, 4, 4,
                    // 5) and the result compares directly with the rectangle that was filled.
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }
    int Count(COLORREF c)
    {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += At(x, y) == c;
        return n;
    }
};

// The caller owns the font and has to select something else into the device context before
// deleting it.
HFONT MakeFont(const char* face, int pointSize, int dpi, int weight = FW_NORMAL)
{
    LOGFONT lf{};
    // A negative height asks for the character height without internal leading. Ten points at 96
    // dpi are 10 * 96 / 72 = 13.3, rounded to 13.
    lf.lfHeight = -MulDiv(pointSize, dpi, 72);
    lf.lfWeight = weight;
    // The structure was zeroed and one byte is left out of the copy, so even a face name of full
    // length stays terminated.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

} // namespace

TEST(DrawText, TimesNewRomanMetricsFollowTheResolution)
{
    struct Case {
        int dpi;
    } cases[] = {{96}, {300}, {600}};
    // Filled in by the 96 dpi round and used by the later ones, so 96 has to stay first in the
    // table.
    int width96 = 0;
    for (const Case& c : cases) {
        CMetricsDC dc(c.dpi, c.dpi);
        ASSERT_EQ(dc.GetDeviceCaps(LOGPIXELSY), c.dpi);
        HFONT font = MakeFont("Times New Roman", 10, c.dpi);
        HGDIOBJ old = dc.SelectObject(static_cast<HGDIOBJ>(font));
        TEXTMETRIC tm{};
        ASSERT_TRUE(dc.GetTextMetrics(&tm));
        // the character height is exactly the requested height
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, MulDiv(10, c.dpi, 72)) << c.dpi;
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        EXPECT_GT(tm.tmAveCharWidth, 0);
        EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
        CSize ext = dc.GetTextExtent("The quick brown fox", 19);
        EXPECT_EQ(ext.cy, tm.tmHeight);
        if (c.dpi == 96)
            width96 = ext.cx;
        else
            EXPECT_NEAR(ext.cx, width96 * c.dpi / 96.0, width96 * c.dpi / 96.0 * 0.03) << c.dpi;
        // the same numbers every time
        CSize again = dc.GetTextExtent("The quick brown fox", 19);
        EXPECT_EQ(again, ext);
        // widths of single characters add up to the extent
        int widths[256];
        ASSERT_TRUE(dc.GetCharWidth(0, 255, widths));
        int sum = 0;
        for (const char* p = "The quick brown fox"; *p; ++p)
            sum += widths[static_cast<unsigned char>(*p)];
        EXPECT_EQ(sum, ext.cx);
        ABC abc[256];
        ASSERT_TRUE(dc.GetCharABCWidths(0, 255, abc));
        const unsigned letter = 'W';
        // The space before the letter, its body and the space after it make up its advance. abcB
        // is unsigned, and the cast keeps the sum signed when abcA or abcC is negative.
        EXPECT_EQ(abc[letter].abcA + static_cast<int>(abc[letter].abcB) + abc[letter].abcC, widths[letter]);
        dc.SelectObject(old);
        DeleteObject(font);
    }
}

TEST(DrawText, CoreFontsResolveToMetricCompatibleFamilies)
{
    EXPECT_EQ(GetSubstituteFontFamily("Arial"), CString("Liberation Sans"));
    EXPECT_EQ(GetSubstituteFontFamily("arial"), CString("Liberation Sans"));
    EXPECT_EQ(GetSubstituteFontFamily("Times New Roman"), CString("Liberation Serif"));
    EXPECT_EQ(GetSubstituteFontFamily("Courier New"), CString("Liberation Mono"));
    EXPECT_EQ(GetSubstituteFontFamily("MS Sans Serif"), CString("Liberation Sans"));
    EXPECT_EQ(GetSubstituteFontFamily("MS Shell Dlg"), CString("Liberation Sans"));
    // A face that is not known falls back on its family, so FF_ROMAN leads to the serif font.
    EXPECT_EQ(GetSubstituteFontFamily("No Such Face", FF_ROMAN), CString("Liberation Serif"));
    // Arial and its stand-in measure the same: Liberation Sans is installed
    CMetricsDC dc(96, 96);
    HFONT arial = MakeFont("Arial", 10, 96);
    HFONT liberation = MakeFont("Liberation Sans", 10, 96);
    dc.SelectObject(static_cast<HGDIOBJ>(arial));
    CSize a = dc.GetTextExtent("Pedigree of Champion", 20);
    dc.SelectObject(static_cast<HGDIOBJ>(liberation));
    CSize b = dc.GetTextExtent("Pedigree of Champion", 20);
    EXPECT_EQ(a, b);
    // Selecting a stock font releases the last of the two fonts, so that both can be deleted.
    dc.SelectStockObject(SYSTEM_FONT);
    DeleteObject(arial);
    DeleteObject(liberation);
}

TEST(DrawShapes, FillRectCoversExactlyItsPixels)
{
    Canvas c(60, 40);
    CBrush red(RGB(255, 0, 0));
    CRect r(10, 5, 30, 25);
    c.dc.FillRect(&r, &red);
    EXPECT_EQ(c.BoundsOf(RGB(255, 0, 0)), r);
    EXPECT_EQ(c.Count(RGB(255, 0, 0)), 20 * 20);
}

TEST(DrawShapes, FillRectUnderAnisotropicMapping)
{
    Canvas c(100, 100);
    c.dc.SetMapMode(MM_ANISOTROPIC);
    c.dc.SetWindowOrg(1000, 1000);
    c.dc.SetWindowExt(1000, 1000);
    c.dc.SetViewportOrg(10, 20);
    // Twenty units make a pixel across and forty make one down. The corner (1400, 1800) lies 400
    // and 800 units from the origin, so it lands at 10 + 20 = 30 and 20 + 20 = 40.
    c.dc.SetViewportExt(50, 25); // 1000 logical units = 50 x 25 pixels
    CBrush blue(RGB(0, 0, 255));
    CRect r(1000, 1000, 1400, 1800);
    c.dc.FillRect(&r, &blue);
    CPoint p(1400, 1800);
    c.dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(30, 40));
    c.dc.DPtoLP(&p);
    EXPECT_EQ(p, CPoint(1400, 1800));
    // GetPixel takes logical coordinates, so BoundsOf and Count read true pixels just when the
    // mapping is plain again and both origins are zero.
    c.dc.SetMapMode(MM_TEXT);
    c.dc.SetWindowOrg(0, 0);
    c.dc.SetViewportOrg(0, 0);
    EXPECT_EQ(c.BoundsOf(RGB(0, 0, 255)), CRect(10, 20, 30, 40));
    EXPECT_EQ(c.Count(RGB(0, 0, 255)), 20 * 20);
}

TEST(DrawShapes, HimetricMapsHundredthsOfAMillimetre)
{
    // At 254 dpi a pixel is a tenth of a millimetre, or ten units, so 2540 units come to exactly
    // 254 pixels with no rounding.
    CMetricsDC dc(254, 254);
    dc.SetMapMode(MM_HIMETRIC);
    CPoint p(2540, -2540); // one inch right and down (y grows upwards)
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(254, 254));
}

TEST(DrawShapes, RectangleOutlineAndInterior)
{
    Canvas c(40, 40);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush green(RGB(0, 255, 0));
    c.dc.SelectObject(&pen);
    c.dc.SelectObject(&green);
    c.dc.Rectangle(5, 5, 15, 12);
    // Right and bottom lie outside the figure, so the outline covers x from 5 to 14 and y from 5
    // to 11. The brush fills what lies one pixel further in.
    EXPECT_EQ(c.BoundsOf(RGB(0, 0, 0)), CRect(5, 5, 15, 12));
    EXPECT_EQ(c.BoundsOf(RGB(0, 255, 0)), CRect(6, 6, 14, 11));
    // The pen and brush are destroyed before the canvas, so stock objects have to take their place
    // while both still exist.
    c.dc.SelectStockObject(BLACK_PEN);
    c.dc.SelectStockObject(WHITE_BRUSH);
}

TEST(DrawShapes, LineToLeavesOutItsEndPoint)
{
    Canvas c(20, 20);
    // A width of 0 gives a line one pixel wide whatever the mapping.
    CPen pen(PS_SOLID, 0, RGB(255, 0, 0));
    c.dc.SelectObject(&pen);
    c.dc.MoveTo(2, 5);
    c.dc.LineTo(12, 5);
    EXPECT_EQ(c.BoundsOf(RGB(255, 0, 0)), CRect(2, 5, 12, 6));
    // The current position still moves to the end point, so a following line starts with the pixel
    // this one left out.
    EXPECT_EQ(c.dc.GetCurrentPosition(), CPoint(12, 5));
    c.dc.SelectStockObject(BLACK_PEN);
}

TEST(DrawShapes, ClipRegionClips)
{
    Canvas c(50, 50);
    CRgn rgn;
    rgn.CreateRectRgn(10, 10, 20, 20);
    c.dc.SelectClipRgn(&rgn);
    CRect box;
    EXPECT_EQ(c.dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(10, 10, 20, 20));
    CBrush red(RGB(255, 0, 0));
    CRect all(0, 0, 50, 50);
    c.dc.FillRect(&all, &red);
    EXPECT_EQ(c.BoundsOf(RGB(255, 0, 0)), CRect(10, 10, 20, 20));
    // removing the clip region lets drawing reach everywhere again
    c.dc.SelectClipRgn(nullptr);
    c.dc.FillRect(&all, &red);
    EXPECT_EQ(c.Count(RGB(255, 0, 0)), 50 * 50);
}

TEST(DrawShapes, SaveAndRestoreKeepTheClipAndObjects)
{
    Canvas c(30, 30);
    int saved = c.dc.SaveDC();
    c.dc.IntersectClipRect(0, 0, 5, 5);
    c.dc.SetTextColor(RGB(1, 2, 3));
    // SaveDC's answer names the state to return to, and restoring it undoes both the narrower clip
    // and the text colour set since.
    c.dc.RestoreDC(saved);
    EXPECT_EQ(c.dc.GetTextColor(), RGB(0, 0, 0));
    CRect box;
    c.dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 30, 30));
}

TEST(DrawText, TextOutPaintsInsideItsExtent)
{
    for (int dpi : {96, 600}) {
        // Whole-number division makes this 1 at 96 dpi and 6 at 600, enough to size the canvas and
        // the expected amount of ink.
        int scale = dpi / 96;
        Canvas c(200 * scale, 40 * scale);
        HFONT font = MakeFont("Arial", 12, dpi);
        c.dc.SelectObject(static_cast<HGDIOBJ>(font));
        // An opaque background would paint the whole text cell, not just the letters.
        c.dc.SetBkMode(TRANSPARENT);
        c.dc.TextOut(10, 5, "Champion", 8);
        CSize ext = c.dc.GetTextExtent("Champion", 8);
        CRect ink(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        int dark = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (GetRValue(c.At(x, y)) < 128) {
                    ++dark;
                    ink.left = std::min<LONG>(ink.left, x);
                    ink.top = std::min<LONG>(ink.top, y);
                    ink.right = std::max<LONG>(ink.right, x + 1);
                    ink.bottom = std::max<LONG>(ink.bottom, y + 1);
                }
        EXPECT_GT(dark, 50 * scale * scale) << dpi;
        // One pixel of overhang is allowed on the left of the start at 10, and one on the right of
        // the measured width.
        EXPECT_GE(ink.left, 9) << dpi;
        EXPECT_LE(ink.right, 10 + ext.cx + 1) << dpi;
        EXPECT_GE(ink.top, 5) << dpi;
        EXPECT_LE(ink.bottom, 5 + ext.cy) << dpi;
        // the ink fills most of the measured width
        EXPECT_GT(ink.Width(), ext.cx * 9 / 10) << dpi;
        c.dc.SelectStockObject(SYSTEM_FONT);
        DeleteObject(font);
    }
}

TEST(DrawText, CalcRectWithWordBreakAnswersTheWrappedHeight)
{
    CMetricsDC dc(96, 96);
    HFONT font = MakeFont("Arial", 10, 96);
    dc.SelectObject(static_cast<HGDIOBJ>(font));
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    CString word = "wordy";
    int wordWidth = dc.GetTextExtent(word).cx;
    // three words per line at most
    int width = dc.GetTextExtent("wordy wordy wordy").cx + 2;
    CString text = "wordy wordy wordy wordy wordy wordy wordy";
    CRect r(0, 0, width, 0);
    // DT_CALCRECT measures without drawing and writes the size back to r, whose height starts at
    // 0.
    int h = dc.DrawText(text, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    EXPECT_EQ(h, 3 * tm.tmHeight);
    EXPECT_EQ(r.Height(), 3 * tm.tmHeight);
    EXPECT_LE(r.Width(), width);
    EXPECT_GE(r.Width(), wordWidth);
    // a single line measures its own width
    CRect one(0, 0, 1000, 0);
    EXPECT_EQ(dc.DrawText(CString("wordy"), &one, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
    EXPECT_EQ(one.Width(), wordWidth);
    // line breaks in the text start new lines
    CRect two(0, 0, 1000, 0);
    // Carriage return and line feed together make one break, so the text has two lines, not three.
    EXPECT_EQ(dc.DrawText(CString("a\r\nb"), &two, DT_CALCRECT), 2 * tm.tmHeight);
    dc.SelectStockObject(SYSTEM_FONT);
    DeleteObject(font);
}

TEST(DrawText, EndEllipsisAddsThreeDots)
{
    CMetricsDC dc(96, 96);
    HFONT font = MakeFont("Arial", 10, 96);
    dc.SelectObject(static_cast<HGDIOBJ>(font));
    // DT_MODIFYSTRING writes the shortened text back, so the buffer has to be writable and needs
    // room to spare beyond the text.
    char buf[64] = "A very long name that cannot fit";
    // The width is that of the first eleven characters, so the whole text cannot fit, and the dots
    // need room within it too.
    int width = dc.GetTextExtent("A very long", 11).cx;
    CRect r(0, 0, width, 20);
    dc.DrawTextEx(buf, -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_NOPREFIX, nullptr);
    CString shown(buf);
    ASSERT_GE(shown.GetLength(), 3);
    EXPECT_EQ(shown.Right(3), CString("..."));
    EXPECT_LE(dc.GetTextExtent(shown).cx, width);
    // a text that fits is left alone
    char fits[16] = "Short";
    CRect wide(0, 0, 500, 20);
    dc.DrawTextEx(fits, -1, &wide, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING, nullptr);
    EXPECT_STREQ(fits, "Short");
    dc.SelectStockObject(SYSTEM_FONT);
    DeleteObject(font);
}

TEST(DrawBlits, BitBltCopiesAndStretchBltScales)
{
    Canvas src(10, 10);
    CBrush red(RGB(255, 0, 0));
    CRect r(0, 0, 5, 5);
    src.dc.FillRect(&r, &red);
    Canvas dst(40, 40);
    dst.dc.BitBlt(20, 20, 10, 10, &src.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.BoundsOf(RGB(255, 0, 0)), CRect(20, 20, 25, 25));
    Canvas big(40, 40);
    // This mode drops or repeats pixels without blending them. The edges stay pure red, which
    // BoundsOf needs because it matches colours exactly.
    big.dc.SetStretchBltMode(COLORONCOLOR);
    big.dc.StretchBlt(0, 0, 20, 20, &src.dc, 0, 0, 10, 10, SRCCOPY);
    EXPECT_EQ(big.BoundsOf(RGB(255, 0, 0)), CRect(0, 0, 10, 10));
}

TEST(DrawBlits, DibSectionPixelsAreWrittenBackWhenDeselected)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 4;
    bi.bmiHeader.biHeight = 2; // bottom-up
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bmp, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc.SelectObject(static_cast<HGDIOBJ>(bmp));
    dc.SetPixel(0, 0, RGB(10, 20, 30)); // top row = last row in memory
    // The drawn pixel is looked for in the section's memory after the bitmap has been taken out of
    // the device context.
    dc.SelectObject(old);
    // In a bottom-up bitmap y = 0 is the last row in memory. Four pixels of 3 bytes make rows of
    // 12 bytes, so the top row starts at byte 12.
    const BYTE* row1 = static_cast<const BYTE*>(bits) + DibRowBytes(4, 24);
    // The bytes of a pixel run blue, green, red, the reverse of the arguments to RGB.
    EXPECT_EQ(row1[0], 30);
    EXPECT_EQ(row1[1], 20);
    EXPECT_EQ(row1[2], 10);
    // The memory behind bits goes with the bitmap, so this has to follow the checks.
    DeleteObject(bmp);
}

// Device bitmaps of every size keep their pixels alike: made from bits, drawn
// on at their far corner, copied whole and read back; a page-sized one (a
// 300 dpi page) lives in memory of another kind than a small one.
TEST(DrawBlits, DeviceBitmapsOfEverySizeHoldTheirPixels)
{
    struct Case {
        const char* name;
        int width, height;
    };
    const Case cases[] = {{"small", 37, 21}, {"a 300 dpi page", 2480, 3508}, {"one pixel wide", 1, 3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t pixels = static_cast<size_t>(c.width) * c.height;
        std::vector<DWORD> bits(pixels);
        // The multiplier is odd and every case has fewer than 2 to the power 24 pixels, so no two
        // pixels share a 24-bit value. A shifted or swapped row therefore shows up as a
        // difference.
        for (size_t index = 0; index < pixels; ++index)
            bits[index] = static_cast<DWORD>(index * 2654435761u) & 0xFFFFFF;
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(c.width, c.height, 1, 32, bits.data()));
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* old = dc.SelectObject(&bitmap);
        EXPECT_EQ(dc.GetPixel(0, 0), RGB(bits[0] >> 16, (bits[0] >> 8) & 0xFF, bits[0] & 0xFF));
        dc.SetPixel(c.width - 1, c.height - 1, RGB(10, 20, 30));
        CBitmap copy;
        ASSERT_TRUE(copy.CreateBitmap(c.width, c.height, 1, 32, nullptr));
        CDC copyDC;
        copyDC.CreateCompatibleDC(nullptr);
        CBitmap* oldCopy = copyDC.SelectObject(&copy);
        copyDC.BitBlt(0, 0, c.width, c.height, &dc, 0, 0, SRCCOPY);
        // Both bitmaps are deselected before the bits of the copy are read back.
        copyDC.SelectObject(oldCopy);
        dc.SelectObject(old);
        // RGB puts its first argument in the lowest byte, while the bits keep blue there. The
        // arguments are therefore reversed, and 0x0A141E stands for red 10, green 20, blue 30, the
        // pixel set above.
        bits.back() = RGB(30, 20, 10); // 0x00RRGGBB as the bits hold it
        std::vector<DWORD> back(pixels, 0);
        EXPECT_EQ(copy.GetBitmapBits(static_cast<DWORD>(pixels * 4), back.data()), pixels * 4);
        size_t differing = 0;
        // The top byte holds no colour and is masked off. Counting the differences gives one
        // failure message where a check per pixel could give millions.
        for (size_t index = 0; index < pixels; ++index)
            differing += (back[index] & 0xFFFFFF) != bits[index] ? 1 : 0;
        EXPECT_EQ(differing, 0u);
    }
}

TEST(DrawObjects, StockObjectsAndBadHandles)
{
    EXPECT_NE(GetStockObject(WHITE_BRUSH), nullptr);
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), GetStockObject(WHITE_BRUSH));
    // Stock objects are shared by everyone who asks for them, so a request to delete one is
    // refused.
    EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_PEN)));
    // The address of a local variable was never handed out as a handle, so the calls have to
    // recognise it as foreign and refuse it.
    int junk = 0;
    EXPECT_FALSE(DeleteObject(&junk));
    EXPECT_EQ(GetObjectType(&junk), 0u);
    HPEN pen = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
    LOGPEN lp{};
    ASSERT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    EXPECT_TRUE(DeleteObject(pen));
    // A deleted handle has to be forgotten, so that deleting it again fails and does not touch
    // released memory.
    EXPECT_FALSE(DeleteObject(pen));
}

TEST(DrawText, ExtremeFontsDrawWithoutHarm)
{
    // sizes and stretches a damaged metafile may ask for
    Canvas c(64, 64);
    struct Case {
        // Escapement counts tenths of a degree, so 900 is a quarter turn. In the pairs beside it,
        // height and width are tried at both tiny and huge values.
        int height, width, escapement;
    } cases[] = {{-1, 0, 0},   {-20000, 0, 0}, {30000, 0, 0}, {-100, 32767, 0},
                 {-100, 1, 0}, {-70, 0, 900},  {-300, 0, 0}};
    for (const Case& k : cases) {
        HFONT font = CreateFont(k.height, k.width, k.escapement, 0, FW_BOLD, 0, 1, 1, 0, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = c.dc.SelectObject(static_cast<HGDIOBJ>(font));
        c.dc.TextOut(0, 0, CString("Wq"));
        TEXTMETRIC tm{};
        // The picture itself is not checked here, just that the device context still answers
        // metrics with a positive height after drawing.
        EXPECT_TRUE(c.dc.GetTextMetrics(&tm));
        EXPECT_GT(tm.tmHeight, 0);
        c.dc.SelectObject(old);
        DeleteObject(font);
    }
}

namespace {
int g_cachesDeleted = 0;
// Counts its own destructions, which lets a test see when a device context wrapper lets go of its
// cache.
class CountingCache : public CObject {
public:
    ~CountingCache() override { ++g_cachesDeleted; }
};
} // namespace

TEST(DrawObjects, TemporaryWrappersGoWithTheirHandles)
{
    // The counter is global, so a repeated run would otherwise start from the count of the last
    // one.
    g_cachesDeleted = 0;
    HDC hdc = CreateMetricsDC(300, 300);
    CDC* temp = CDC::FromHandle(hdc);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(CDC::FromHandle(hdc), temp);
    EXPECT_EQ(temp->GetDeviceCaps(LOGPIXELSX), 300);
    temp->m_pTypesetterCache = new CountingCache;
    // The temporary wrapper goes together with its handle and takes the cache along, so temp must
    // not be used after this.
    DeleteDC(hdc);
    EXPECT_EQ(g_cachesDeleted, 1);
    // a wrapper made on purpose deletes its cache with itself
    {
        // The inner block ends the life of this wrapper before the counter is read again.
        CMetricsDC dc;
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 75);
        dc.m_pTypesetterCache = new CountingCache;
    }
    EXPECT_EQ(g_cachesDeleted, 2);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    CGdiObject* wrapper = CGdiObject::FromHandle(pen);
    // The class of a temporary wrapper follows the kind of object behind the handle, so a pen
    // arrives as a CPen.
    EXPECT_TRUE(wrapper->IsKindOf(RUNTIME_CLASS(CPen)));
    DeleteObject(pen);
    // Emptying both maps keeps temporary wrappers from lasting into later tests.
    CGdiObject::DeleteTempMap();
    CDC::DeleteTempMap();
}

TEST(DrawShapes, IsotropicMappingKeepsUnitsSquare)
{
    CMetricsDC dc(96, 96);
    dc.SetMapMode(MM_ISOTROPIC);
    // In isotropic mode the window extent is set first, because setting the viewport extent then
    // adjusts it to the window's proportions.
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(400, 200); // the smaller scale wins: 2 pixels a unit
    CSize vp = dc.GetViewportExt();
    EXPECT_EQ(vp.cx, 200);
    EXPECT_EQ(vp.cy, 200);
    CPoint p(50, 50);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(100, 100));
    // extents are ignored outside the two scalable modes
    CMetricsDC text(96, 96);
    text.SetWindowExt(10, 10);
    // A new device context is in MM_TEXT, where both extents stay at one, so the 10 x 10 is
    // dropped.
    EXPECT_EQ(text.GetWindowExt(), CSize(1, 1));
}

TEST(DrawText, SingleLinePlacement)
{
    Canvas c(200, 60);
    HFONT font = MakeFont("Arial", 10, 96);
    c.dc.SelectObject(static_cast<HGDIOBJ>(font));
    TEXTMETRIC tm{};
    c.dc.GetTextMetrics(&tm);
    c.dc.SetBkColor(RGB(0, 0, 255)); // the opaque background shows the text cell
    struct Case {
        UINT format;
        int top; // expected top of the cell
        bool right;
    } cases[] = {
        {DT_SINGLELINE | DT_TOP, 0, false},
        {DT_SINGLELINE | DT_VCENTER, (60 - tm.tmHeight) / 2, false},
        {DT_SINGLELINE | DT_BOTTOM, 60 - tm.tmHeight, false},
        {DT_SINGLELINE | DT_RIGHT, 0, true},
    };
    for (const Case& k : cases) {
        CRect all(0, 0, 200, 60);
        // Wipes the last case's text. The background colour is set once before the loop, so the
        // checks count on this fill leaving it blue.
        c.dc.FillSolidRect(&all, RGB(255, 255, 255));
        CRect r(0, 0, 200, 60);
        c.dc.DrawText(CString("Sire"), &r, k.format);
        // The letters cover part of the cell, but its blue background still reaches all four
        // edges, so the bounds are those of the cell.
        CRect cell = c.BoundsOf(RGB(0, 0, 255));
        EXPECT_EQ(cell.top, k.top) << k.format;
        EXPECT_EQ(cell.Height(), tm.tmHeight) << k.format;
        if (k.right)
            EXPECT_EQ(cell.right, 200) << k.format;
        else
            EXPECT_EQ(cell.left, 0) << k.format;
    }
    c.dc.SelectStockObject(SYSTEM_FONT);
    DeleteObject(font);
}

TEST(DrawBlits, ParallelogramBlitTurnsAndMasks)
{
    // source: 20 x 10, red; mask: only the left half set
    Canvas src(20, 10);
    src.dc.FillSolidRect(0, 0, 20, 10, RGB(255, 0, 0));
    CDC maskDc;
    maskDc.CreateCompatibleDC(nullptr);
    CBitmap mask;
    mask.CreateBitmap(20, 10, 1, 1, nullptr);
    CBitmap* oldMask = maskDc.SelectObject(&mask);
    // A bitmap made without bits has no defined contents, so the whole mask is cleared before its
    // left half is set.
    maskDc.PatBlt(0, 0, 20, 10, BLACKNESS);
    maskDc.PatBlt(0, 0, 10, 10, WHITENESS);
    maskDc.SelectObject(oldMask);
    // turned to read from bottom to top into (30,10)-(40,30)
    Canvas dst(60, 60);
    // The points are where the source's upper left, upper right and lower left corners go. The
    // source's x axis therefore runs upwards from y = 30 to y = 10, and its y axis runs to the
    // right.
    POINT pts[3] = {{30, 30}, {30, 10}, {40, 30}};
    // Pixels whose mask bit is clear are not drawn. The left half, x from 0 to 10, lands on y from
    // 30 up to 20, and the rest stays white.
    ASSERT_TRUE(dst.dc.PlgBlt(pts, &src.dc, 0, 0, 20, 10, mask, 0, 0));
    CRect red = dst.BoundsOf(RGB(255, 0, 0));
    // the left half of the source is the lower half of the turned picture
    EXPECT_EQ(red, CRect(30, 20, 40, 30));
}

TEST(DrawShapes, HatchedBrushesHonourTheBackgroundMode)
{
    Canvas c(16, 16);
    CBrush hatch(HS_BDIAGONAL, RGB(0, 0, 255));
    c.dc.SetBkColor(RGB(255, 255, 0));
    CRect r(0, 0, 16, 16);
    c.dc.SetBkMode(OPAQUE);
    c.dc.FillRect(&r, &hatch);
    EXPECT_GT(c.Count(RGB(0, 0, 255)), 16);
    EXPECT_GT(c.Count(RGB(255, 255, 0)), 100);
    // Clears the yellow of the opaque pass, so that any yellow counted afterwards must come from
    // the transparent one.
    c.dc.FillSolidRect(&r, RGB(255, 255, 255));
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.FillRect(&r, &hatch);
    EXPECT_GT(c.Count(RGB(0, 0, 255)), 16);
    EXPECT_EQ(c.Count(RGB(255, 255, 0)), 0);
}

TEST(DrawPainterDc, APaintersClipAndOffsetStayUnderTheDc)
{
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(10, 5);                 // a child drawn at (10,5) of its parent
    painter.setClipRect(QRect(0, 0, 20, 20)); // the part being painted
    HDC hdc = QtCreateHdcForPainter(&painter, nullptr);
    ASSERT_NE(hdc, nullptr);
    CDC* dc = CDC::FromHandle(hdc);
    dc->SetTextColor(RGB(1, 2, 3));
    CRect box;
    dc->GetClipBox(&box);
    // The device context starts from the painter's own origin, so the clip box is in the painter's
    // coordinates, without the offset of (10, 5).
    EXPECT_EQ(box, CRect(0, 0, 20, 20));
    CBrush red(RGB(255, 0, 0));
    // Larger than the clip on every side, so the clip alone limits what turns red.
    CRect all(-100, -100, 100, 100);
    dc->FillRect(&all, &red);
    QtReleaseHdc(hdc);
    // the painter is as it was
    EXPECT_EQ(painter.transform().dx(), 10);
    // Painting has to be finished before the pixels of the image are read.
    painter.end();
    // The clip covers image pixels from 10 to 29 across and 5 to 24 down. The checks take its
    // first and last pixel, then the neighbours just outside on the right and left.
    EXPECT_EQ(image.pixel(10, 5), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(29, 24), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(30, 24), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(9, 5), qRgb(255, 255, 255));
}

TEST(DrawText, CharacterPlacementAndExplicitAdvances)
{
    CMetricsDC dc(300, 300);
    HFONT font = MakeFont("Times New Roman", 12, 300);
    dc.SelectObject(static_cast<HGDIOBJ>(font));
    const char* text = "Ch. Dralec";
    int n = static_cast<int>(std::strlen(text));
    std::vector<int> dx(n);
    GCP_RESULTS r{};
    r.lStructSize = sizeof r;
    r.lpDx = dx.data();
    // Tells the call how many entries the array behind lpDx can hold, so it has to match the size
    // of dx.
    r.nGlyphs = static_cast<UINT>(n);
    DWORD wh = dc.GetCharacterPlacement(text, n, 0, &r, 0);
    int sum = 0;
    for (int v : dx)
        sum += v;
    CSize ext = dc.GetTextExtent(text, n);
    EXPECT_EQ(sum, ext.cx);
    // The low word of the answer is the width of the whole text, and the advances have to add up
    // to it.
    EXPECT_EQ(static_cast<int>(LOWORD(wh)), ext.cx);
    // Windows-1252 letters beyond ASCII have their own glyphs
    int widths[256];
    dc.GetCharWidth(0, 255, widths);
    EXPECT_GT(widths[0xE9], 0);                     // e acute
    EXPECT_EQ(widths[0xE9], widths[unsigned{'e'}]); // as wide as e in this face
    EXPECT_GT(widths[0x80], 0);                     // euro sign
    dc.SelectStockObject(SYSTEM_FONT);
    DeleteObject(font);
}

TEST(DrawText, ExplicitAdvancesPlaceEachCharacter)
{
    Canvas c(200, 40);
    HFONT font = MakeFont("Courier New", 12, 96);
    c.dc.SelectObject(static_cast<HGDIOBJ>(font));
    c.dc.SetBkMode(TRANSPARENT);
    // The first advance puts the second letter at x = 100, far beyond the face's own spacing. The
    // last one moves just the position after the text.
    int dx[2] = {100, 10};
    c.dc.ExtTextOut(0, 0, 0, nullptr, "II", 2, dx);
    // ink near x 0-20 and near x 100-120, none between
    int left = 0, middle = 0, right = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (GetRValue(c.At(x, y)) < 128) {
                // The limits leave slack around both letters, and any ink from 25 to 94 would mean
                // the natural advance had been used.
                if (x < 25)
                    ++left;
                else if (x < 95)
                    ++middle;
                else
                    ++right;
            }
    EXPECT_GT(left, 5);
    EXPECT_EQ(middle, 0);
    EXPECT_GT(right, 5);
    c.dc.SelectStockObject(SYSTEM_FONT);
    DeleteObject(font);
}

TEST(DrawText, EscapementTurnsTheText)
{
    Canvas c(120, 120);
    HFONT font = CreateFont(-16, 0, 900, 900, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    c.dc.SelectObject(static_cast<HGDIOBJ>(font));
    c.dc.SetBkMode(TRANSPARENT);
    // Makes (60, 110) the start of the baseline, which the limits below are measured from.
    c.dc.SetTextAlign(TA_BASELINE | TA_LEFT);
    c.dc.TextOut(60, 110, CString("Lineage"));
    CRect ink(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            if (GetRValue(c.At(x, y)) < 128) {
                ink.left = std::min<LONG>(ink.left, x);
                ink.top = std::min<LONG>(ink.top, y);
                ink.right = std::max<LONG>(ink.right, x + 1);
                ink.bottom = std::max<LONG>(ink.bottom, y + 1);
            }
    // reading upwards from (60,110): taller than wide, left of the reference
    // point but for the descenders
    EXPECT_GT(ink.Height(), 2 * ink.Width());
    // Turned a quarter to the left, the tops of the letters point left and the descender of the g
    // points right. Five pixels are allowed for it.
    EXPECT_LE(ink.right, 65);
    EXPECT_LT(ink.left, 50);
    EXPECT_LE(ink.bottom, 111);
    c.dc.SelectStockObject(SYSTEM_FONT);
    DeleteObject(font);
}

namespace {
// A bottom-up 4 x 4 picture, all red, of 24 bits (drawn by the fast path) or
// 32 bits (drawn by the general one).
struct RedPicture {
    BITMAPINFO info{};
    std::vector<BYTE> bits;
    explicit RedPicture(WORD bitCount)
    {
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 4;
        info.bmiHeader.biHeight = 4;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = bitCount;
        const int pixelBytes = bitCount / 8;
        bits.assign(static_cast<size_t>(DibRowBytes(4, bitCount)) * 4, 0);
        // The buffer starts all zero and a pixel's bytes run blue, green, red, so setting the byte
        // at offset 2 gives pure red. Rows are DibRowBytes apart, 12 bytes for 24-bit pixels and
        // 16 for 32-bit ones.
        for (int row = 0; row < 4; ++row)
            for (int x = 0; x < 4; ++x)
                bits[static_cast<size_t>(row * DibRowBytes(4, bitCount) + x * pixelBytes + 2)] = 255;
    }
};
} // namespace

TEST(DrawBlits, ExtremeCoordinatesNeitherOverflowNorDrawAstray)
{
    // Pictures from files may name any coordinates: far edges past INT_MAX and
    // device coordinates beyond int must be held, not wrapped round.
    struct Case {
        const char* what;
        // Receives the target first and then the source; the DIB cases ignore the source and use
        // one of the pictures.
        std::function<void(CDC& dc, CDC& src)> draw;
        CRect red; // where red lands on the 40 x 40 canvas (empty: nowhere)
    };
    const RedPicture plain(24), general(32);
    auto dib = [](CDC& dc, const RedPicture& pic, int x, int y, int w, int h, int sx, int sy, int sw, int sh) {
        StretchDIBits(dc.GetSafeHdc(), x, y, w, h, sx, sy, sw, sh, pic.bits.data(), &pic.info, DIB_RGB_COLORS, SRCCOPY);
    };
    // The same inside-out rectangle that BoundsOf returns when it finds no pixel of the colour.
    const CRect nowhere(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    const Case cases[] = {
        {"StretchBlt in range", [](CDC& dc, CDC& src) { dc.StretchBlt(0, 0, 20, 20, &src, 0, 0, 5, 5, SRCCOPY); },
         CRect(0, 0, 20, 20)},
        {"StretchBlt target past INT_MAX",
         [](CDC& dc, CDC& src) { dc.StretchBlt(INT_MAX - 5, 0, 10, 10, &src, 0, 0, 5, 5, SRCCOPY); }, nowhere},
        {"StretchBlt target past INT_MIN",
         [](CDC& dc, CDC& src) { dc.StretchBlt(INT_MIN + 5, 0, -10, 10, &src, 0, 0, 5, 5, SRCCOPY); }, nowhere},
        {"StretchBlt source past INT_MAX",
         [](CDC& dc, CDC& src) { dc.StretchBlt(0, 0, 10, 10, &src, INT_MAX - 2, 0, 10, 10, SRCCOPY); }, nowhere},
        {"StretchBlt source of INT_MIN extent",
         [](CDC& dc, CDC& src) { dc.StretchBlt(0, 0, 10, 10, &src, INT_MIN + 2, 0, INT_MIN, 10, SRCCOPY); }, nowhere},
        {"fast DIB in range", [&](CDC& dc, CDC&) { dib(dc, plain, 0, 0, 8, 8, 0, 0, 4, 4); }, CRect(0, 0, 8, 8)},
        {"fast DIB source past INT_MAX", [&](CDC& dc, CDC&) { dib(dc, plain, 0, 0, 8, 8, INT_MAX - 1, 0, 4, 4); },
         nowhere},
        {"fast DIB target past INT_MAX", [&](CDC& dc, CDC&) { dib(dc, plain, INT_MAX - 5, 0, 10, 8, 0, 0, 4, 4); },
         nowhere},
        {"general DIB in range", [&](CDC& dc, CDC&) { dib(dc, general, 0, 0, 8, 8, 0, 0, 4, 4); }, CRect(0, 0, 8, 8)},
        {"general DIB source rows past INT_MAX",
         [&](CDC& dc, CDC&) { dib(dc, general, 0, 0, 8, 8, 0, INT_MAX - 1, 4, 4); }, nowhere},
        {"general DIB source of INT_MIN extent",
         [&](CDC& dc, CDC&) { dib(dc, general, 0, 0, 8, 8, INT_MIN + 2, 0, INT_MIN, 4); }, nowhere},
        {"general DIB target past INT_MAX", [&](CDC& dc, CDC&) { dib(dc, general, 0, INT_MAX - 5, 8, 10, 0, 0, 4, 4); },
         nowhere},
        {"device coordinates beyond int",
         [](CDC& dc, CDC&) {
             // 3,000,000 logical units are 3e9 pixels: held at INT_MAX, the
             // rectangle still covers the canvas
             dc.SetMapMode(MM_ANISOTROPIC);
             dc.SetWindowExt(1, 1);
             dc.SetViewportExt(1000, 1000);
             CBrush red(RGB(255, 0, 0));
             // One unit across is 1000 pixels, more than the canvas needs. Wrapped round, 3e9
             // would become -1294967296 and the rectangle would miss the canvas.
             CRect r(0, 0, 1, 3000000);
             dc.FillRect(&r, &red);
             // BoundsOf reads through this device context afterwards, so the plain mapping has to
             // be back.
             dc.SetMapMode(MM_TEXT);
         },
         CRect(0, 0, 40, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh source and target, so nothing drawn by one can count for the
        // next. The source is red all over, so any part of it that is copied shows.
        Canvas src(10, 10);
        CBrush red(RGB(255, 0, 0));
        CRect all(0, 0, 10, 10);
        src.dc.FillRect(&all, &red);
        Canvas dst(40, 40);
        c.draw(dst.dc, src.dc);
        EXPECT_EQ(dst.BoundsOf(RGB(255, 0, 0)), c.red);
    }
}

TEST(DrawShapes, DeviceCoordinatesBeyondIntAreHeldAtItsEnds)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    // The negative extent turns y round: 3 units become -3000, and -3000000 units become +3e9,
    // which is held at INT_MAX. Each sign is thus tried at both ends.
    dc.SetViewportExt(1000, -1000); // a thousand pixels a unit, y upwards
    const struct {
        POINT logical, device;
    } cases[] = {
        {{2, 3}, {2000, -3000}},
        {{3000000, -3000000}, {INT_MAX, INT_MAX}},
        {{-3000000, 3000000}, {INT_MIN, INT_MIN}},
        {{INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}},
    };
    for (const auto& c : cases) {
        // LPtoDP converts in place, so it works on a copy and the messages can still name the
        // logical point.
        POINT p = c.logical;
        // The call still has to report success when a coordinate was held at the end of the range.
        ASSERT_TRUE(::LPtoDP(dc.GetSafeHdc(), &p, 1));
        EXPECT_EQ(p.x, c.device.x) << c.logical.x << "," << c.logical.y;
        EXPECT_EQ(p.y, c.device.y) << c.logical.x << "," << c.logical.y;
    }
}
