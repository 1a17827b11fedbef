// The font enumeration lists the installed families once each, with the
// character set and pitch a font list filters on.
#include "platform/gui/font_enum.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// The pointer refers into the caller's vector and holds only while that vector is unchanged; null
// means no exact, case-sensitive match.
const ENUMERATEDFONT* FindFont(const std::vector<ENUMERATEDFONT>& fonts, const char* face)
{
    for (const ENUMERATEDFONT& font : fonts)
        if (std::strcmp(font.lf.lfFaceName, face) == 0)
            return &font;
    return nullptr;
}

} // namespace

TEST(FontEnumTest, ListsInstalledOutlineFontsWithTheirPitch)
{
    std::vector<ENUMERATEDFONT> fonts;
    EnumerateFonts(nullptr, fonts);

    struct Case {
        const char* face;
        bool variablePitch;
    };
    for (const Case& c : {Case{"Liberation Sans", true}, Case{"Liberation Mono", false}}) {
        SCOPED_TRACE(c.face);
        const ENUMERATEDFONT* font = FindFont(fonts, c.face);
        // Stops the test here if the family is not installed, before the pointer is used.
        ASSERT_NE(nullptr, font);
        EXPECT_EQ(TRUETYPE_FONTTYPE, font->fontType & TRUETYPE_FONTTYPE);
        EXPECT_EQ(ANSI_CHARSET, font->lf.lfCharSet);
        // Despite its name, TMPF_FIXED_PITCH is set for a variable pitch font and clear for a
        // fixed one.
        EXPECT_EQ(c.variablePitch, (font->pitchAndFamily & TMPF_FIXED_PITCH) != 0);
    }

    std::set<std::string> faces;
    for (const ENUMERATEDFONT& font : fonts) {
        ASSERT_LT(std::strlen(font.lf.lfFaceName), size_t(LF_FACESIZE));
        // insert reports false in second for a name already in the set, which is how a repeated
        // family shows.
        EXPECT_TRUE(faces.insert(font.lf.lfFaceName).second) << font.lf.lfFaceName;
    }
}
