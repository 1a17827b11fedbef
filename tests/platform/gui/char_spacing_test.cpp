// A character spacing taken from a device context gives, character by
// character and in any order, what GetCharABCWidths gave for all of them at
// the moment it was taken, even once the mapping or the font has changed.
#include "platform/gui/char_spacing.h"
#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "tests/support/dc_mapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <random>

namespace {

struct SpacingCase {
    const char* face;
    int height; // negative: character height, positive: cell height
    int width;  // 0: the face's own
    int weight;
    bool italic;
    int windowExtent;   // anisotropic mapping of this many units...
    int viewportExtent; // ...onto this many pixels; 0: the plain mapping
};

const SpacingCase kCases[] = {
    {"Times New Roman", -13, 0, FW_NORMAL, false, 0, 0},
    {"Times New Roman", -83, 0, FW_BOLD, false, 0, 0},
    {"Times New Roman", 10, 0, FW_NORMAL, true, 100, 833},
    {"Arial", -11, 0, FW_NORMAL, false, 0, 0},
    {"Arial", -40, 30, FW_BOLD, true, 3, 2},
    {"Courier New", -17, 5, FW_NORMAL, false, 1, 2},
    {"Tahoma", -9, 0, FW_NORMAL, false, 16, 100},
    {"No Such Face", -15, 0, FW_LIGHT, false, 0, 0},
};

bool SameAbc(const ABC& left, const ABC& right)
{
    return left.abcA == right.abcA && left.abcB == right.abcB && left.abcC == right.abcC;
}

TEST(CharSpacing, EachCharacterAsMeasuringAllAtOnce)
{
    std::mt19937 random(11);
    CFont other;
    other.CreatePointFont(240, "Arial");
    for (const SpacingCase& c : kCases) {
        SCOPED_TRACE(::testing::Message()
                     << c.face << " " << c.height << " " << c.windowExtent << ":" << c.viewportExtent);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        UseMapping(dc, c.windowExtent, c.viewportExtent);
        LOGFONT lf{};
        lf.lfHeight = c.height;
        lf.lfWidth = c.width;
        lf.lfWeight = c.weight;
        lf.lfItalic = c.italic ? TRUE : FALSE;
        std::strncpy(lf.lfFaceName, c.face, LF_FACESIZE - 1);
        CFont font;
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        CFont* old = dc.SelectObject(&font);
        std::array<ABC, 224> allAtOnce{};
        ASSERT_TRUE(dc.GetCharABCWidths(32, 255, allAtOnce.data()));
        const std::unique_ptr<CCharSpacing> spacing = CCharSpacing::OfSelectedFont(dc);
        ASSERT_NE(spacing, nullptr);
        // What the device context does next must not reach the spacing.
        UseMapping(dc, 7, 19);
        dc.SelectObject(&other);
        std::array<int, 224> order{};
        std::iota(order.begin(), order.end(), 32);
        std::shuffle(order.begin(), order.end(), random);
        for (const int code : order) {
            const ABC& expected = allAtOnce[static_cast<size_t>(code - 32)];
            EXPECT_TRUE(SameAbc(spacing->Get(static_cast<unsigned char>(code)), expected)) << "character " << code;
            EXPECT_TRUE(SameAbc(spacing->Get(static_cast<unsigned char>(code)), expected)) << "again " << code;
        }
        dc.SelectObject(old);
    }
}

TEST(CharSpacing, NoneWithoutADeviceContext)
{
    CDC unattached;
    EXPECT_EQ(CCharSpacing::OfSelectedFont(unattached), nullptr);
}

} // namespace
