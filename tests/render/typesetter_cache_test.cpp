// A face's character spacing in the typesetter's font cache: what the device
// context measured for every character when the face was made, whatever the
// device context does afterwards.
#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "render/typesetter_cache.h"
#include "tests/support/dc_mapping.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

struct FaceCase {
    const char* face;
    int height;
    int weight;
    int windowExtent;   // anisotropic mapping of this many units onto...
    int viewportExtent; // ...this many pixels; 0: the plain mapping
    bool trueType;      // as the metrics say
};

// The rows cover normal and bold, a mapping that enlarges (100 units onto 833 pixels), one that
// shrinks (3 onto 2), and a face treated as not TrueType.
const FaceCase kCases[] = {
    {"Times New Roman", -83, FW_NORMAL, 0, 0, true},  {"Times New Roman", -83, FW_BOLD, 0, 0, true},
    {"Arial", -12, FW_NORMAL, 100, 833, true},        {"Courier New", -20, FW_NORMAL, 3, 2, true},
    {"Times New Roman", -30, FW_NORMAL, 0, 0, false},
};

// The widths are first measured directly, then Fill stores them, and then both the mapping and the
// selected font are changed before anything is read back. If Get measured on demand it would see
// 20-point Arial under a 5:13 mapping and differ from the expected values.
TEST(TypesetterCache, FaceSpacingIsWhatTheDeviceContextMeasuredWhenTheFaceWasMade)
{
    CFont other;
    other.CreatePointFont(200, "Arial");
    for (const FaceCase& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.face << " " << c.height << " " << c.windowExtent << ":"
                                          << c.viewportExtent << (c.trueType ? "" : " not TrueType"));
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        UseMapping(dc, c.windowExtent, c.viewportExtent);
        LOGFONT lf{};
        lf.lfHeight = c.height;
        lf.lfWeight = c.weight;
        // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the
        // name keeps its terminating null.
        std::strncpy(lf.lfFaceName, c.face, LF_FACESIZE - 1);
        CFont font;
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        CFont* old = dc.SelectObject(&font);
        TEXTMETRIC metrics{};
        ASSERT_TRUE(dc.GetTextMetrics(&metrics));
        // The arrays below hold 224 entries, one for each character from 32 to 255, so the face
        // must reach 255.
        ASSERT_EQ(metrics.tmLastChar, 255);
        if (!c.trueType)
            metrics.tmPitchAndFamily &= ~TMPF_TRUETYPE;
        std::array<ABC, 224> expected{};
        if (c.trueType)
            ASSERT_TRUE(dc.GetCharABCWidths(32, 255, expected.data()));
        else {
            // ABC widths exist only for TrueType faces. Otherwise the whole character width goes
            // into abcB, with nothing before or after it.
            std::array<int, 224> widths{};
            ASSERT_TRUE(dc.GetCharWidth(32, 255, widths.data()));
            for (size_t index = 0; index < widths.size(); ++index)
                expected[index] = ABC{0, static_cast<UINT>(widths[index]), 0};
        }
        CFaceABCWidths spacing;
        spacing.Fill(&dc, metrics);
        // From here on the device context no longer matches the one Fill measured with.
        UseMapping(dc, 5, 13);
        dc.SelectObject(&other);
        ASSERT_FALSE(spacing.IsEmpty());
        ASSERT_EQ(spacing.m_nFirst, 32u);
        ASSERT_EQ(spacing.m_nLast, 255u);
        // Character 32 is at index 0 of the expected widths. The loop can count down with an
        // unsigned code because it stops at 31, well before zero.
        for (UINT code = 255; code >= 32; --code) {
            const ABC got = spacing.Get(code);
            const ABC& want = expected[code - 32];
            EXPECT_EQ(got.abcA, want.abcA) << "character " << code;
            EXPECT_EQ(got.abcB, want.abcB) << "character " << code;
            EXPECT_EQ(got.abcC, want.abcC) << "character " << code;
        }
        // Selects the first font again, so that neither of the test's fonts is still in use when
        // it is destroyed.
        dc.SelectObject(old);
    }
}

} // namespace
