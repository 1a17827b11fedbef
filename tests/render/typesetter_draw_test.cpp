// Drawing laid-out text: on memory bitmaps read back pixel by pixel (scaling,
// colours, clipping, rotation, pictures and their error text) and to the
// "PDF file" printer, read back with pdftotext.
#include "render/typeset_line.h"
#include "render/typeset_special_object.h"
#include "render/typesetter.h"
#include "render/typesetter_cache.h"

#include "foundation/windows_version.h"
#include "picture_test_support.h"
#include "platform/gui/printers.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <string>

namespace {

// The smallest rectangle holding every pixel that is not white.
CRect InkBox(PictureCanvas& canvas, const RECT& area)
{
    // The box starts inside out, so the first inked pixel sets all four sides. Right and bottom
    // lie one past the last pixel, as usual for a RECT: a single pixel at (5, 7) gives (5, 7, 6,
    // 8).
    CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (canvas.Pixel(x, y) != RGB(255, 255, 255)) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    // The left side is still INT_MAX if no ink was found; an empty rectangle is returned then,
    // which callers test with IsRectEmpty.
    return box.left == INT_MAX ? CRect(0, 0, 0, 0) : box;
}

// Each test lays out mark-up against the canvas's device context and then draws the result into a
// target rectangle. Draw fits the layout to that target, so one layout can be drawn several times
// at different sizes and on different canvases.
class TypesetterDrawTest : public ::testing::Test {
protected:
    TypesetterDrawTest() : m_canvas(600, 400) { m_names.SetAt("Default", "Arial,20"); }

    void Layout(const char* markup, int width = 1000, int flags = 0)
    {
        m_typesetter.Layout(m_names, m_canvas.DC(), width, -1, 0, markup, "Arial,20", -1, -1, flags);
    }
    CRect Extent(int left = 10, int top = 10) const
    {
        // A target of exactly the layout's extent, so that Draw has nothing to scale.
        return CRect(left, top, left + m_typesetter.m_nExtentWidth, top + m_typesetter.m_nExtentHeight);
    }

    PictureCanvas m_canvas;
    CNamedStringMap m_names;
    CTypesetter m_typesetter;
    // A clip that covers the whole canvas, for tests that are not about clipping.
    const CRect m_all{0, 0, 600, 400};
};

TEST_F(TypesetterDrawTest, TextDrawsInItsColourInsideTheTarget)
{
    Layout("{r#ff0000}Dralec {r#0000ff}Star");
    const CRect target = Extent();
    m_typesetter.Draw(m_canvas.DC(), target, m_all, 0);
    const CRect ink = InkBox(m_canvas, m_all);
    EXPECT_GE(ink.left, target.left);
    EXPECT_LE(ink.right, target.right + 1);
    EXPECT_GE(ink.top, target.top);
    EXPECT_LE(ink.bottom, target.bottom);
    // Smooth edges mix the text colour with the background, so pixels within 40 of the pure colour
    // are counted and only a modest number is asked for.
    EXPECT_GT(m_canvas.Count(target, RGB(255, 0, 0), 40), 20);
    EXPECT_GT(m_canvas.Count(target, RGB(0, 0, 255), 40), 20);
    m_canvas.SavePng("typeset-colours.png");

    // A fresh canvas, so that the coloured ink of the first drawing is not counted.
    // TYPESET_DRAW_BLACK must override the colours written in the mark-up.
    PictureCanvas black(600, 400);
    m_typesetter.Draw(black.DC(), target, m_all, TYPESET_DRAW_BLACK);
    EXPECT_EQ(black.Count(target, RGB(255, 0, 0), 40), 0);
    EXPECT_GT(black.Count(target, RGB(0, 0, 0), 40), 20);
}

// The two axes scale separately. The same layout is drawn at its own size and then into a target
// of double width and equal height, and the ink must follow the width only.
TEST_F(TypesetterDrawTest, ATargetTwiceAsWideStretchesTheTextOnlyAcross)
{
    Layout("Wendover Regent");
    // Starting at the left edge leaves the doubled target the most room on the canvas.
    const CRect target = Extent(0, 10);
    m_typesetter.Draw(m_canvas.DC(), target, m_all, TYPESET_DRAW_BLACK);
    const CRect normal = InkBox(m_canvas, m_all);

    PictureCanvas wide(600, 400);
    CRect doubled = target;
    doubled.right = doubled.left + 2 * target.Width();
    m_typesetter.Draw(wide.DC(), doubled, m_all, TYPESET_DRAW_BLACK);
    const CRect stretched = InkBox(wide, m_all);
    wide.SavePng("typeset-stretched.png");
    // Allows a tenth of the normal width for character widths that do not scale exactly.
    EXPECT_NEAR(stretched.Width(), 2 * normal.Width(), normal.Width() / 10);
    EXPECT_NEAR(stretched.Height(), normal.Height(), 2);
    EXPECT_LE(stretched.right, doubled.right + 2);
}

TEST_F(TypesetterDrawTest, TextScaledFarDownKeepsItsSpacesAndItsTarget)
{
    // a whole page on the screen: the words a few pixels high, the font's small
    // sizes wider than the scaled layout
    for (const char* style : {"Arial,20", "Times New Roman,10"}) {
        for (const char* text : {"Border Collie", "Female", "Black & White"}) {
            m_typesetter.Layout(m_names, m_canvas.DC(), 1000, -1, 0, text, style, -1, -1, 0);
            for (const int divisor : {2, 3, 4, 5}) {
                PictureCanvas canvas(600, 400);
                // The text is laid out once and only the target shrinks, down to a fifth in both
                // directions. Draw has to make the words fit although character widths are rounded
                // to whole pixels at such sizes.
                const CRect target(10, 10, 10 + m_typesetter.m_nExtentWidth / divisor,
                                   10 + m_typesetter.m_nExtentHeight / divisor);
                m_typesetter.Draw(canvas.DC(), target, m_all, TYPESET_DRAW_BLACK);
                const CRect ink = InkBox(canvas, m_all);
                EXPECT_LE(ink.right, target.right + 1) << style << ": " << text << " / " << divisor;
                EXPECT_GE(ink.left, target.left - 1) << style << ": " << text << " / " << divisor;
                if (std::string(text) != "Border Collie")
                    continue;
                // a blank column between the words
                BOOL gap = FALSE;
                // Looks only at the middle third of the ink, where the space between two words of
                // six letters falls. A strip one pixel wide without any ink counts as the gap.
                for (int x = ink.left + ink.Width() / 3; x < ink.right - ink.Width() / 3 && !gap; ++x)
                    gap = InkBox(canvas, CRect(x, ink.top, x + 1, ink.bottom)).IsRectEmpty();
                EXPECT_TRUE(gap) << style << ": " << text << " / " << divisor;
                canvas.SavePng(std::string("typeset-scaled-down-") + style + "-" + std::to_string(divisor) + ".png");
            }
        }
    }
}

// The clip ends where the second line begins, so only "first" may leave ink. Line rectangles are
// relative to the layout, which is why the top of the target is added; without scaling the two add
// up directly.
TEST_F(TypesetterDrawTest, LinesOutsideTheClipAreNotDrawn)
{
    Layout("first\nsecond\nthird");
    const CRect target = Extent();
    const CTypesetLine* second = m_typesetter.GetLine(1);
    const CRect clip(0, 0, 600, target.top + second->m_rect.top);
    m_typesetter.Draw(m_canvas.DC(), target, clip, TYPESET_DRAW_BLACK);
    const CRect ink = InkBox(m_canvas, m_all);
    EXPECT_FALSE(ink.IsRectEmpty());
    EXPECT_LE(ink.bottom, clip.bottom);

    PictureCanvas none(600, 400);
    // Neither an empty clip nor a target without width may leave any ink.
    m_typesetter.Draw(none.DC(), target, CRect(0, 0, 0, 0), 0);
    m_typesetter.Draw(none.DC(), CRect(10, 10, 10, 50), m_all, 0);
    EXPECT_TRUE(InkBox(none, m_all).IsRectEmpty());
}

// A picture that cannot be loaded still becomes an object with the 3 by 1 inches asked for, and
// its error text has to stay within that space.
TEST_F(TypesetterDrawTest, AMissingPictureDrawsItsErrorTextInRed)
{
    Layout("{pno-such-picture.bmp|3in|1in}");
    ASSERT_EQ(m_typesetter.GetObjectCount(), 1);
    const CRect target = Extent();
    m_typesetter.Draw(m_canvas.DC(), target, m_all, 0);
    m_canvas.SavePng("typeset-missing-picture.png");
    int reddish = 0; // small antialiased text: count pixels that are clearly red
    for (int y = target.top; y < target.bottom; ++y)
        for (int x = target.left; x < target.right; ++x) {
            const COLORREF pixel = m_canvas.Pixel(x, y);
            reddish += GetRValue(pixel) > 200 && GetGValue(pixel) < 150 && GetBValue(pixel) < 150 ? 1 : 0;
        }
    EXPECT_GT(reddish, 30);
    const CRect ink = InkBox(m_canvas, m_all);
    EXPECT_GE(ink.left, target.left);
    EXPECT_LE(ink.bottom, target.bottom);
}

TEST_F(TypesetterDrawTest, APictureDrawsInline)
{
    // One solid colour, so the picture can be found on the canvas by counting pixels.
    const std::string path = WritePictureFile("typeset-green.bmp", SolidBmp(30, 30, RGB(0, 160, 0)));
    const std::string markup = "ab{p" + path + "|0.5in|0.5in}cd";
    Layout(markup.c_str());
    ASSERT_EQ(m_typesetter.GetObjectCount(), 1);
    // The only code in this mark-up that makes an object is the picture, so the cast is valid. An
    // image that is not null shows that the file was loaded and that no error text will be drawn.
    ASSERT_NE(static_cast<CTypesetPicture*>(m_typesetter.GetObject(0))->GetImage(), nullptr);
    const CRect target = Extent();
    m_typesetter.Draw(m_canvas.DC(), target, m_all, 0);
    m_canvas.SavePng("typeset-picture.png");
    const int side = m_typesetter.GetObject(0)->m_nWidth;
    // Width and height were both given as half an inch, so the square of the width is the full
    // area; half of it must have the picture's colour.
    EXPECT_GT(m_canvas.Count(target, RGB(0, 160, 0), 10), side * side / 2);
}

TEST_F(TypesetterDrawTest, APictureWithoutASizeFitsTheSpaceLeft)
{
    // 60 x 30 pixels at 300 dpi: 0.2 by 0.1 inches, twice as wide as high
    const std::string path = WritePictureFile("typeset-wide.bmp", SolidBmp(60, 30, RGB(0, 0, 200)));
    std::string markup = "{p" + path + "}";
    // The space is 200 by 300 and the picture twice as wide as high, so the width is the limit:
    // 200 by 100. Filling the height would take a width of 600.
    m_typesetter.Layout(m_names, m_canvas.DC(), 200, 300, 0, markup.c_str(), "Arial,20", -1, -1, 0);
    ASSERT_EQ(m_typesetter.GetObjectCount(), 1);
    EXPECT_EQ(m_typesetter.GetObject(0)->m_nWidth, 200);
    EXPECT_EQ(m_typesetter.GetObject(0)->m_nHeight, 100);
    markup = "{p" + path + "||40pt}"; // the width follows a given height
    m_typesetter.Layout(m_names, m_canvas.DC(), 200, 300, 0, markup.c_str(), "Arial,20", -1, -1, 0);
    const int height = m_typesetter.GetObject(0)->m_nHeight;
    // The width is worked out from the height in whole pixels, so it may be off by one.
    EXPECT_NEAR(m_typesetter.GetObject(0)->m_nWidth, 2 * height, 1);
    EXPECT_EQ(m_typesetter.RealizePalettes(nullptr, TRUE), -1); // a true-colour picture has no palette
}

// The mark-up makes Draw change font and colour several times. The font, background mode and text
// colour selected beforehand must all be back when it returns.
TEST_F(TypesetterDrawTest, DrawingLeavesTheDeviceContextAsItWas)
{
    Layout("{b+}bold{b-} {i+}italic{i-} {r#00ff00}green");
    CDC* dc = m_canvas.DC();
    CFont font;
    font.CreateStockObject(ANSI_VAR_FONT);
    CFont* before = dc->SelectObject(&font);
    dc->SetBkMode(OPAQUE);
    dc->SetTextColor(RGB(1, 2, 3));
    m_typesetter.Draw(dc, Extent(), m_all, 0);
    EXPECT_EQ(dc->GetCurrentFont()->GetSafeHandle(), font.GetSafeHandle());
    EXPECT_EQ(dc->GetBkMode(), OPAQUE);
    EXPECT_EQ(dc->GetTextColor(), RGB(1, 2, 3));
    // The test's font must be out of the device context before it is destroyed at the end of the
    // test.
    dc->SelectObject(before);
}

// The scaled fonts of drawing stay with the device context: the cells of a
// page find them again, and a zoom through ever new sizes keeps only the
// newest.
TEST_F(TypesetterDrawTest, TypesettersDrawnOnOneDeviceContextShareTheirFonts)
{
    // Bold, plain and italic at one size make the three fonts counted below.
    Layout("{b+}bold{b-} plain {i+}italic");
    CDC* dc = m_canvas.DC();
    CFont* before = dc->GetCurrentFont();
    m_typesetter.Draw(dc, Extent(), m_all, 0);
    // The cache is reached through the device context and not through a typesetter, which is how
    // separate typesetters can share it.
    const auto* cache = static_cast<const CTypesetterCacheInfo*>(dc->m_pTypesetterCache);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->GetDrawFontCount(), 3);
    CTypesetter another;
    another.Layout(m_names, dc, 1000, -1, 0, "{i+}italic{i-} {b+}bold", "Arial,20", -1, -1, 0);
    // The second typesetter is drawn at its own extent, so it needs the same three fonts at the
    // same sizes. The count must stay at 3.
    another.Draw(dc, CRect(10, 200, 10 + another.m_nExtentWidth, 200 + another.m_nExtentHeight), m_all, 0);
    EXPECT_EQ(cache->GetDrawFontCount(), 3);

    // Ten sizes more than the cache may hold. Each step makes the target one pixel taller, which
    // changes the scale, and the limit is checked after each drawing and not just at the end.
    const int sizes = static_cast<int>(CTypesetterCacheInfo::DRAW_FONT_LIMIT) + 10;
    for (int step = 1; step <= sizes; ++step) {
        const CRect target = Extent();
        m_typesetter.Draw(dc, CRect(target.left, target.top, target.right, target.bottom + step), m_all, 0);
        ASSERT_LE(cache->GetDrawFontCount(), static_cast<int>(CTypesetterCacheInfo::DRAW_FONT_LIMIT));
    }
    // Dropping fonts from the cache must not leave one of them selected; the original font has to
    // be back.
    EXPECT_EQ(dc->GetCurrentFont()->GetSafeHandle(), before->GetSafeHandle());
    // Clears the canvas so that the black counted below comes from the last drawing alone. That
    // drawing is back at the first size, whose fonts may have been dropped by now and then have to
    // be made again.
    dc->FillSolidRect(m_all, RGB(255, 255, 255));
    m_typesetter.Draw(dc, Extent(), m_all, TYPESET_DRAW_BLACK);
    EXPECT_GT(m_canvas.Count(Extent(), RGB(0, 0, 0), 40), 20);
}

// The version code is changed only while the text is laid out, because Layout settles there
// whether the text is rotated and keeps the answer in m_bRotated. It is put back before the first
// check, so that a failure cannot carry the changed value into other tests.
TEST_F(TypesetterDrawTest, RotatedTextReadsUpwards)
{
    const int saved = g_nWindowsVersionCode;
    g_nWindowsVersionCode = 9;
    Layout("Pedigree", 1000, TYPESET_ROTATED);
    g_nWindowsVersionCode = saved;
    ASSERT_TRUE(m_typesetter.m_bRotated);
    // the drawing rectangle is the extent turned
    const CRect target(50, 20, 50 + m_typesetter.m_nExtentHeight, 20 + m_typesetter.m_nExtentWidth);
    m_typesetter.Draw(m_canvas.DC(), target, m_all, TYPESET_DRAW_BLACK);
    m_canvas.SavePng("typeset-rotated.png");
    const CRect ink = InkBox(m_canvas, m_all);
    ASSERT_FALSE(ink.IsRectEmpty());
    EXPECT_GT(ink.Height(), 2 * ink.Width());
    EXPECT_GE(ink.left, target.left - 1);
    EXPECT_LE(ink.bottom, target.bottom + 1);
    // "P" is at the bottom: the lower quarter holds the tall stem of the P
    const CRect lower(ink.left, ink.bottom - ink.Height() / 8, ink.right, ink.bottom);
    // Reading upwards, "Pedigree" has its P in the bottom eighth of the ink and its last e in the
    // top eighth. The stem of the P gives more black than the e, so text turned the other way
    // would fail the comparison.
    const CRect upper(ink.left, ink.top, ink.right, ink.top + ink.Height() / 8);
    EXPECT_GT(m_canvas.Count(lower, RGB(0, 0, 0), 100), m_canvas.Count(upper, RGB(0, 0, 0), 100));
}

// Runs pdftotext with its output sent to standard output and waits at most 30 seconds. If the tool
// cannot be started the result is empty, and the caller's checks for the text fail.
QString PdfText(const QString& path)
{
    QProcess tool;
    tool.start("pdftotext", {"-layout", path, "-"});
    tool.waitForFinished(30000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// Three typesetters print on one page, at heights 600, 3000 and 4000: a wrapped block, a line cut
// by its clip and a line that fits. The document must be ended before the file is read back.
TEST(TypesetterPdf, PrintedTextReadsBackInOrder)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("typeset.pdf");
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, nullptr));
    // DOCINFO keeps only a pointer to the characters, so this string has to outlive the call to
    // StartDoc.
    const std::string file = path.toStdString();
    DOCINFO info{sizeof(DOCINFO), "Typesetter", file.c_str(), nullptr, 0};
    ASSERT_GT(dc.StartDoc(&info), 0);
    ASSERT_GT(dc.StartPage(), 0);
    // The map stays empty: the style is passed as text, so no name has to be found.
    CNamedStringMap names;
    CTypesetter pedigree;
    const int width = 3 * dc.GetDeviceCaps(LOGPIXELSX);
    pedigree.Layout(names, &dc, width, -1, 0,
                    "{b+}Ch. Dralec Sovereign{b-}\nSire: Wendover Regent{t}Dam: Morning Star\n"
                    "Bred by {i+}A. Breeder{i-}, a long line of words that wraps at three inches",
                    "Times New Roman,12", -1, -1, 0);
    // The two line breaks alone give three lines, so a fourth proves that the last sentence was
    // wrapped at three inches.
    EXPECT_GT(pedigree.GetLineCount(), 3);
    const CRect target(600, 600, 600 + pedigree.m_nExtentWidth, 600 + pedigree.m_nExtentHeight);
    pedigree.Draw(&dc, target, target, 0);
    CTypesetter cut;
    // A width this large keeps the words on one line, so that only the clip can cut them.
    cut.Layout(names, &dc, 100000, -1, 0, "Champion of champions", "Times New Roman,12", -1, -1, 0);
    const CRect half(600, 3000, 600 + cut.m_nExtentWidth, 3000 + cut.m_nExtentHeight);
    CRect clip = half;
    // The clip covers the left half of the target. The beginning, "Champ", must be printed, while
    // "champions" at the end must not appear in the file.
    clip.right = clip.left + half.Width() / 2;
    cut.Draw(&dc, half, clip, TYPESET_DRAW_ELLIPSIS_IF_CUT);
    CTypesetter whole;
    whole.Layout(names, &dc, 100000, -1, 0, "Best in Show", "Times New Roman,12", -1, -1, 0);
    const CRect fits(600, 4000, 600 + whole.m_nExtentWidth, 4000 + whole.m_nExtentHeight);
    whole.Draw(&dc, fits, CRect(0, 0, 4961, 7016), TYPESET_DRAW_ELLIPSIS); // "..." even though it fits
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);

    // simplified() turns line breaks and runs of blanks into single spaces, so a phrase is found
    // even if it was wrapped in the middle.
    const QString text = PdfText(path).simplified();
    const int name = text.indexOf("Ch. Dralec Sovereign");
    const int sire = text.indexOf("Sire: Wendover Regent");
    const int dam = text.indexOf("Dam: Morning Star");
    const int breeder = text.indexOf("Bred by A. Breeder");
    // indexOf gives -1 for a missing text. With the first position at least 0 and the others each
    // greater than the one before, all four texts are present and in order.
    EXPECT_GE(name, 0) << text.toStdString();
    EXPECT_GT(sire, name);
    EXPECT_GT(dam, sire);
    EXPECT_GT(breeder, dam);
    EXPECT_TRUE(text.contains("wraps at three inches")) << text.toStdString();
    EXPECT_TRUE(text.contains("Champ")) << text.toStdString();
    EXPECT_TRUE(text.contains("...")) << text.toStdString();
    EXPECT_FALSE(text.contains("champions")) << text.toStdString();
    EXPECT_TRUE(text.contains("Best in Show...")) << text.toStdString();
}

} // namespace
