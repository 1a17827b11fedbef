// Text through a painter that is not transformed is placed from the device
// point itself; through a translated painter the translation is added. Both
// must give the same pixels, shifted by the translation.
#include "platform/gui/dc.h"
#include "platform/gui/dc_qt.h"
#include "tests/platform/gui/patterned_image.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// One row of the first test's table. DrawSample turns the font fields into a LOGFONT and the rest
// into device context state, so both drawings of a row differ only in the painter's transform.
struct OriginCase {
    const char* name;
    const char* face;
    int height;
    BOOL italic;
    BOOL underline;
    UINT align;
    int bkMode;
    UINT options;
};

void DrawSample(CDC* dc, const OriginCase& sample, CPoint at, const CRect& box)
{
    LOGFONT lf{};
    // A negative lfHeight asks for a character height, a positive one for a cell height.
    lf.lfHeight = -sample.height;
    lf.lfItalic = static_cast<BYTE>(sample.italic);
    lf.lfUnderline = static_cast<BYTE>(sample.underline);
    // The copy stops one short of the array, and lf starts zeroed, so the name stays terminated
    // even if it is cut.
    std::strncpy(lf.lfFaceName, sample.face, LF_FACESIZE - 1);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc->SelectObject(&font);
    dc->SetBkMode(sample.bkMode);
    dc->SetBkColor(RGB(250, 240, 10));
    dc->SetTextColor(RGB(20, 40, 160));
    dc->SetTextAlign(sample.align);
    dc->ExtTextOut(at.x, at.y, sample.options, &box, "Quigley's Fjord", 15, nullptr);
    // The old font goes back before the local CFont is destroyed, so the context is never left
    // holding a deleted font.
    dc->SelectObject(old);
}

TEST(DrawTextOrigin, AnUntransformedPainterDrawsAsATranslatedOne)
{
    const OriginCase cases[] = {
        {"small, top left", "Arial", 12, FALSE, FALSE, TA_LEFT | TA_TOP, TRANSPARENT, 0},
        {"centred on the baseline", "Times New Roman", 17, FALSE, FALSE, TA_CENTER | TA_BASELINE, TRANSPARENT, 0},
        {"right and bottom, opaque", "Arial", 21, FALSE, FALSE, TA_RIGHT | TA_BOTTOM, OPAQUE, 0},
        {"italic, clipped through its letters", "Times New Roman", 27, TRUE, FALSE, TA_LEFT | TA_TOP, TRANSPARENT,
         ETO_CLIPPED},
        {"underlined and centred", "Arial", 15, FALSE, TRUE, TA_CENTER | TA_TOP, TRANSPARENT, 0},
        {"in an opaque box", "Courier New", 14, FALSE, FALSE, TA_LEFT | TA_TOP, TRANSPARENT, ETO_OPAQUE | ETO_CLIPPED},
        {"large, from glyph images", "Arial", 80, FALSE, FALSE, TA_CENTER | TA_TOP, TRANSPARENT, ETO_CLIPPED},
    };
    const int width = 320, height = 120;
    const CPoint at(160, 40), shift(23, 9);
    // The top edge is 2 below the text's y of 40, so top-aligned text with ETO_CLIPPED loses its
    // uppermost rows. Without ETO_CLIPPED or ETO_OPAQUE the box has no effect.
    const CRect box(40, 42, 250, 70);
    for (const OriginCase& sample : cases) {
        SCOPED_TRACE(sample.name);
        const QImage pattern = PatternedImage(width, height, QImage::Format_RGB32, 5);
        QImage plain = pattern.copy(), translated = pattern.copy();
        {
            // The inner scope ends the painter before the images are compared, and the HDC is
            // released while its painter still exists.
            QPainter painter(&plain);
            HDC hdc = QtCreateHdcForPainter(&painter, nullptr);
            DrawSample(CDC::FromHandle(hdc), sample, at, box);
            QtReleaseHdc(hdc);
        }
        {
            QPainter painter(&translated);
            painter.translate(shift.x, shift.y);
            HDC hdc = QtCreateHdcForPainter(&painter, nullptr);
            CRect shiftedBox(box);
            shiftedBox.OffsetRect(-shift.x, -shift.y);
            // Point and box both move back by the shift: (160, 40) becomes (137, 31), and the
            // painter's translation of (23, 9) brings it to (160, 40) again.
            DrawSample(CDC::FromHandle(hdc), sample, at - shift, shiftedBox);
            QtReleaseHdc(hdc);
        }
        EXPECT_EQ(plain, translated);
        // Two images left untouched would also be equal, so this makes sure that something was
        // drawn.
        EXPECT_NE(plain, pattern);
    }
}

// Text of every kind leaves the painter's transform as it found it, so that
// what is drawn next lands where it would have.
TEST(DrawTextOrigin, TextLeavesThePaintersTransformAsItWas)
{
    struct TransformCase {
        const char* name;
        int height;
        // Goes into lfWidth: 0 keeps the face's own proportions, another value asks for that
        // average character width, so 14 at height 12 stretches and 4 at height 16 squeezes.
        int width;
        BOOL underline;
        UINT options;
    };
    const TransformCase transformCases[] = {
        {"small", 12, 0, FALSE, 0},
        {"small, stretched", 12, 14, FALSE, 0},
        {"small, squeezed and clipped", 16, 4, FALSE, ETO_CLIPPED},
        {"underlined", 15, 0, TRUE, 0},
        {"large, from glyph images", 80, 0, FALSE, ETO_CLIPPED},
    };
    const QTransform transforms[] = {QTransform(), QTransform::fromTranslate(23, 9), QTransform::fromScale(1.5, 2)};
    for (const TransformCase& sample : transformCases)
        for (const QTransform& before : transforms) {
            // The two numbers tell the transforms apart: 1 and 0 for the identity, 1 and 23 for
            // the translation, 1.5 and 0 for the scale.
            SCOPED_TRACE(testing::Message() << sample.name << ", " << before.m11() << " " << before.dx());
            QImage image(240, 160, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setWorldTransform(before);
            HDC hdc = QtCreateHdcForPainter(&painter, nullptr);
            CDC* dc = CDC::FromHandle(hdc);
            LOGFONT lf{};
            lf.lfHeight = -sample.height;
            lf.lfWidth = sample.width;
            lf.lfUnderline = static_cast<BYTE>(sample.underline);
            std::strncpy(lf.lfFaceName, "Arial", LF_FACESIZE - 1);
            CFont font;
            font.CreateFontIndirect(&lf);
            CFont* old = dc->SelectObject(&font);
            dc->SetBkMode(TRANSPARENT);
            const CRect box(5, 5, 90, 30);
            dc->ExtTextOut(10, 8, sample.options, &box, "Jolly Quay", 10, nullptr);
            // Checked while the HDC is still open, so the text call itself must have put the
            // transform back, not the release.
            EXPECT_EQ(painter.worldTransform(), before);
            dc->SelectObject(old);
            QtReleaseHdc(hdc);
        }
}

} // namespace
