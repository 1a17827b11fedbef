// Text clipped to a rectangle on a memory bitmap: the painter's clip is left
// out where the pixels the text changes lie inside the rectangle anyway, and a memory DC's
// painter keeps its clip between calls; neither may change a pixel.
#include "platform/gui/dc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

const int CANVAS_WIDTH = 220, CANVAS_HEIGHT = 60;

// A memory DC on a bitmap of stripes, so that a pixel left alone or changed shows.
class CStripedCanvas {
public:
    CStripedCanvas()
    {
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateBitmap(CANVAS_WIDTH, CANVAS_HEIGHT, 1, 32, nullptr);
        m_pOld = m_dc.SelectObject(&m_bitmap);
        for (int y = 0; y < CANVAS_HEIGHT; y += 2) {
            CBrush stripe(RGB(255, 250 - 3 * y, 200 + y));
            const CRect row(0, y, CANVAS_WIDTH, y + 2);
            m_dc.FillRect(&row, &stripe);
        }
    }
    ~CStripedCanvas() { m_dc.SelectObject(m_pOld); }

    std::vector<COLORREF> Pixels()
    {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < CANVAS_HEIGHT; ++y)
            for (int x = 0; x < CANVAS_WIDTH; ++x)
                pixels.push_back(m_dc.GetPixel(x, y));
        return pixels;
    }

    CDC m_dc;

private:
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
};

struct TextClipCase {
    const char* name;
    const char* face;
    int height;
    BOOL italic;
    CRect clip;
};

void DrawSample(CDC& dc, const TextClipCase& sample, const CRect* clip, int x = 10)
{
    LOGFONT lf{};
    lf.lfHeight = -sample.height;
    lf.lfItalic = static_cast<BYTE>(sample.italic);
    std::strncpy(lf.lfFaceName, sample.face, LF_FACESIZE - 1);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(20, 40, 160));
    dc.ExtTextOut(x, 15, clip != nullptr ? ETO_CLIPPED : 0, clip, "Quigley's Fjord", 15, nullptr);
    dc.SelectObject(old);
}

// The clipped text against the text drawn whole and then cut to the rectangle
// by hand: inside it the whole text's pixels, outside it the stripes.
TEST(DrawTextClip, ClippedTextChangesOnlyThePixelsInsideTheRectangle)
{
    const TextClipCase cases[] = {
        {"generous", "Arial", 20, FALSE, CRect(0, 0, 220, 60)},
        {"touching the ink", "Arial", 20, FALSE, CRect(10, 15, 170, 38)},
        {"through the descenders", "Arial", 20, FALSE, CRect(0, 0, 220, 34)},
        {"through the capitals", "Times New Roman", 24, FALSE, CRect(0, 19, 220, 60)},
        {"through a letter", "Arial", 20, FALSE, CRect(0, 0, 31, 60)},
        {"italic overhang", "Times New Roman", 26, TRUE, CRect(11, 0, 220, 60)},
        {"small", "Arial", 9, FALSE, CRect(10, 16, 80, 27)},
        {"empty", "Arial", 20, FALSE, CRect(40, 20, 40, 30)},
    };
    for (const TextClipCase& sample : cases) {
        SCOPED_TRACE(sample.name);
        CStripedCanvas clipped, whole, background;
        DrawSample(clipped.m_dc, sample, &sample.clip);
        DrawSample(whole.m_dc, sample, nullptr);
        const std::vector<COLORREF> drawn = clipped.Pixels(), wholeText = whole.Pixels(), stripes = background.Pixels();
        std::vector<COLORREF> expected(stripes.size());
        for (int y = 0; y < CANVAS_HEIGHT; ++y)
            for (int x = 0; x < CANVAS_WIDTH; ++x) {
                const size_t at = static_cast<size_t>(y * CANVAS_WIDTH + x);
                expected[at] = sample.clip.PtInRect(CPoint(x, y)) ? wholeText[at] : stripes[at];
            }
        EXPECT_EQ(drawn, expected);
        EXPECT_NE(wholeText, stripes);
    }
}

struct TextEdgeCase {
    const char* face;
    int height;
    int width; // 0: the face's own
    BOOL italic;
    const char* text;
    UINT align;
    int x;
};

void DrawEdgeSample(CDC& dc, const TextEdgeCase& sample, const CRect* clip)
{
    LOGFONT lf{};
    lf.lfHeight = -sample.height;
    lf.lfWidth = sample.width;
    lf.lfItalic = static_cast<BYTE>(sample.italic);
    std::strncpy(lf.lfFaceName, sample.face, LF_FACESIZE - 1);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(sample.align);
    dc.SetTextColor(RGB(150, 30, 20));
    const UINT count = static_cast<UINT>(std::strlen(sample.text));
    dc.ExtTextOut(sample.x, 12, clip != nullptr ? ETO_CLIPPED : 0, clip, sample.text, count, nullptr);
    dc.SelectObject(old);
}

// Clip rectangles whose edges lie one pixel inside, on and one pixel outside
// the pixels the whole text changes, one edge at a time: the clipped text
// keeps exactly the whole text's pixels inside the rectangle.
TEST(DrawTextClip, ClipEdgesAroundTheInkCutExactlyAtTheRectangle)
{
    const TextEdgeCase edgeCases[] = {
        {"Arial", 11, 0, FALSE, "Jolly Wave, R1032812", TA_LEFT | TA_TOP, 8},
        {"Arial", 16, 0, FALSE, "fjord (Quay) 4711", TA_LEFT | TA_TOP, 9},
        {"Arial", 16, 0, TRUE, "Windy Jet, Whippet", TA_LEFT | TA_TOP, 7},
        {"Times New Roman", 22, 0, FALSE, "Vigil's Tawny Maple", TA_LEFT | TA_TOP, 10},
        {"Times New Roman", 13, 0, TRUE, "fly-by Jasper Quill", TA_CENTER | TA_TOP, 105},
        {"Courier New", 14, 0, FALSE, "Wmj_|[]{}", TA_CENTER | TA_TOP, 110},
        {"Arial", 30, 0, TRUE, "Afjy", TA_RIGHT | TA_TOP, 200},
        {"Arial", 12, 13, FALSE, "Wide Joy, Beagle", TA_LEFT | TA_TOP, 6},
        {"Times New Roman", 15, 3, TRUE, "narrow fjQ Wyvern", TA_LEFT | TA_TOP, 9},
        {"Arial", 14, 17, TRUE, "AVJfy", TA_CENTER | TA_TOP, 111},
    };
    for (const TextEdgeCase& sample : edgeCases) {
        SCOPED_TRACE(sample.text);
        CStripedCanvas whole, background;
        DrawEdgeSample(whole.m_dc, sample, nullptr);
        const std::vector<COLORREF> wholeText = whole.Pixels(), stripes = background.Pixels();
        CRect ink;
        for (int y = 0; y < CANVAS_HEIGHT; ++y)
            for (int x = 0; x < CANVAS_WIDTH; ++x)
                if (wholeText[static_cast<size_t>(y * CANVAS_WIDTH + x)] !=
                    stripes[static_cast<size_t>(y * CANVAS_WIDTH + x)])
                    ink.UnionRect(ink, CRect(x, y, x + 1, y + 1));
        ASSERT_FALSE(ink.IsRectEmpty());
        for (int edge = 0; edge < 4; ++edge)
            for (int shift = -1; shift <= 1; ++shift) {
                SCOPED_TRACE(testing::Message() << "edge " << edge << " moved " << shift);
                CRect clip = ink;
                (&clip.left)[edge] += edge < 2 ? -shift : shift;
                CStripedCanvas clipped;
                DrawEdgeSample(clipped.m_dc, sample, &clip);
                std::vector<COLORREF> expected(stripes.size());
                for (int y = 0; y < CANVAS_HEIGHT; ++y)
                    for (int x = 0; x < CANVAS_WIDTH; ++x) {
                        const size_t at = static_cast<size_t>(y * CANVAS_WIDTH + x);
                        expected[at] = clip.PtInRect(CPoint(x, y)) ? wholeText[at] : stripes[at];
                    }
                EXPECT_EQ(clipped.Pixels(), expected);
            }
    }
}

// After clipped text, the DC's own clip holds again for the next text, and a
// changed DC clip is taken up.
TEST(DrawTextClip, TheDcClipHoldsAgainAfterClippedText)
{
    CStripedCanvas canvas, stripes;
    CDC& dc = canvas.m_dc;
    dc.IntersectClipRect(0, 0, 150, 60);
    const TextClipCase sample{"", "Arial", 20, FALSE, CRect(12, 18, 40, 30)};
    DrawSample(dc, sample, &sample.clip);
    DrawSample(dc, sample, nullptr, 60);
    dc.SelectClipRgn(nullptr); // pixels outside the clip read as invalid
    const std::vector<COLORREF> afterSecond = canvas.Pixels();
    dc.IntersectClipRect(0, 0, 220, 30);
    DrawSample(dc, sample, nullptr, 60);
    dc.SelectClipRgn(nullptr); // pixels outside the clip read as invalid
    const std::vector<COLORREF> drawn = canvas.Pixels(), before = stripes.Pixels();
    int changedBeyondText = 0, changedBelowRight = 0, changedTopRight = 0;
    for (int y = 0; y < CANVAS_HEIGHT; ++y)
        for (int x = 0; x < CANVAS_WIDTH; ++x) {
            const size_t at = static_cast<size_t>(y * CANVAS_WIDTH + x);
            changedBeyondText += x >= 60 && x < 150 && afterSecond[at] != before[at] ? 1 : 0;
            if (drawn[at] == before[at])
                continue;
            changedBelowRight += x >= 150 && y >= 30 ? 1 : 0;
            changedTopRight += x >= 150 && y < 30 ? 1 : 0;
        }
    EXPECT_GT(changedBeyondText, 100);
    EXPECT_GT(changedTopRight, 20);
    EXPECT_EQ(changedBelowRight, 0);
}

} // namespace
