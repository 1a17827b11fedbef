// Characters beyond the code page in text that is only shown: a mark in the program's
// text, the character itself where the text is shown.
#include "platform/core/shown_characters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The mark around a code in hex.
std::string Marked(const char* hex) { return std::string("\x1A") + hex + "\x1A"; }

TEST(ShownCharacters, ACharacterWithAPictureIsMarkedByItsCode)
{
    EXPECT_EQ(std::string(AfxShownCharacterText(0x0141)), Marked("141"));
    EXPECT_EQ(std::string(AfxShownCharacterText(0x1F436)), Marked("1F436"));
    const struct {
        const char* name;
        char32_t character;
    } unmarked[] = {
        {"turns the text", 0x202E},
        {"joins letters", 0x200D},
        {"a surrogate", 0xDC41},
        {"private use", 0xE000},
        {"not a character", 0xFFFF},
        {"kept by the code page", 0x20AC},
        {"ASCII", 'A'},
        {"a control", 0x85},
        {"beyond Unicode", 0x110000},
    };
    for (const auto& c : unmarked) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(AfxShownCharacterText(c.character), "");
    }
}

// Shown, a mark is the character it stands for; anything that only looks like a mark
// stays as the text holds it.
TEST(ShownCharacters, AMarkIsShownAsItsCharacter)
{
    const struct {
        std::string text;
        std::string utf8;
    } cases[] = {
        {Marked("141") + " (U+0141)", "\xC5\x81 (U+0141)"},
        {"caf\xE9 " + Marked("72ac"), "caf\xC3\xA9 \xE7\x8A\xAC"},
        {Marked("1F436") + Marked("3A9"), "\xF0\x9F\x90\xB6\xCE\xA9"},
        {Marked("202E"), Marked("202E")},
        {Marked("41"), Marked("41")},
        {Marked("1234567"), Marked("1234567")},
        {std::string("\x1A") + "141", std::string("\x1A") + "141"},
        {"\x1A\x1A", "\x1A\x1A"},
        {"end \x1A", "end \x1A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AfxShownTextToUtf8(c.text.c_str()), c.utf8);
    }
}

} // namespace
