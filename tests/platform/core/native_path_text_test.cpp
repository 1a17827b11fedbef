// Paths of the file system as the program's text: which names come over whole, which
// characters do not (each named once, in order), and the message that refuses them.
#include "platform/core/native_path_text.h"
#include "platform/core/shown_characters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct NameCase {
    const char* trace;
    const char* native; // UTF-8, as the file system gives it
    const char* text;   // Windows-1252, as the program holds it
    std::u32string unkept;
};

const NameCase kNames[] = {
    {"plain", "/home/kim/Kennel.gzk", "/home/kim/Kennel.gzk", U""},
    {"accents of the code page",
     "/home/kim/caf\xC3\xA9 M\xC3\xBCller Stra\xC3\x9F"
     "e.gzk",
     "/home/kim/caf\xE9 M\xFCller Stra\xDF"
     "e.gzk",
     U""},
    {"signs of its upper half", "/\xE2\x82\xAC \xC5\x92 \xC5\xB8 \xE2\x80\x9Equoted\xE2\x80\x9C.gzk",
     "/\x80 \x8C \x9F \x84quoted\x93.gzk", U""},
    {"a question mark of its own", "/home/kim/Why?.gzk", "/home/kim/Why?.gzk", U""},
    {"Polish letters", "/home/kim/\xC5\x81\xC3\xB3\x64\xC5\xBA.gzk",
     "/home/kim/?\xF3"
     "d?.gzk",
     U"\u0141\u017A"},
    {"a Chinese folder", "/home/kim/\xE7\x8A\xAC/Dogs.gzk", "/home/kim/?/Dogs.gzk", U"\u72AC"},
    {"Documents in Russian, each letter once",
     "/home/kim/\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B/a.gzk",
     "/home/kim/?????????"
     "/a.gzk",
     U"\u0414\u043E\u043A\u0443\u043C\u0435\u043D\u0442\u044B"},
    {"Greek, a letter twice", "/\xCE\xB1\xCE\xB2\xCE\xB1", "/???", U"\u03B1\u03B2"},
    {"beyond the first plane", "/\xF0\x9F\x90\x95.gzk", "/?.gzk", U"\U0001F415"},
    {"a C1 control the code page has no place for", "/a\xC2\x80.gzk", "/a?.gzk", U"\u0080"},
    {"a Latin-1 byte that is no UTF-8", "/caf\xE9.gzk", "/caf?.gzk", std::u32string(1, kUnkeptByte + 0xE9)},
    {"a sequence cut short: each byte", "/a\xE7\x8A", "/a??", std::u32string{kUnkeptByte + 0xE7, kUnkeptByte + 0x8A}},
};

TEST(NativePathText, NamesOfTheCodePageComeOverWholeAndOthersSayWhatIsLost)
{
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.trace);
        const CNativePathText path = AfxPathFromNative(c.native);
        EXPECT_STREQ(path.text, c.text);
        EXPECT_EQ(path.unkept, c.unkept);
        EXPECT_EQ(path.IsWhole() != FALSE, c.unkept.empty());
        EXPECT_EQ(path.text, CStringFromUtf8(c.native)) << "the same text as the plain conversion";
        if (path.IsWhole()) {
            EXPECT_EQ(CStringToUtf8(path.text), c.native) << "and back to the same name";
        }
    }
}

TEST(NativePathText, TheRefusalShowsThePathAndNamesEachCharacterOnce)
{
    const CString one = AfxUnkeptNameMessage(AfxPathFromNative("/home/kim/\xC5\x81\xC3\xB3\x64\xC5\xBA.gzk"));
    EXPECT_NE(one.Find("This file or folder cannot be used:\n\n/home/kim/?\xF3"
                       "d?.gzk\n"),
              -1)
        << one;
    // Each character is shown as itself beside its code, in the message box that shows
    // the text; in the program's own text it is a mark that stands for it.
    EXPECT_NE(
        AfxShownTextToUtf8(one).find("Its path holds characters that the program cannot keep in a name: "
                                     "\xC5\x81\xC2\xA0(U+0141), \xC5\xBA\xC2\xA0(U+017A) (each shown as \"?\" above)"),
        std::string::npos)
        << AfxShownTextToUtf8(one);
    EXPECT_NE(
        one.Find(AfxShownCharacterText(0x0141) + "\xA0(U+0141), " + AfxShownCharacterText(0x017A) + "\xA0(U+017A)"), -1)
        << one;
    EXPECT_NE(one.Find("Windows-1252"), -1) << one;

    const CString two = AfxUnkeptNameMessage(
        {AfxPathFromNative("/k/\xE7\x8A\xAC/a.gzk"), AfxPathFromNative("/k/\xE7\x8A\xAC/b\xE9.gzk")});
    EXPECT_NE(two.Find("These files or folders cannot be used:\n\n/k/?/a.gzk\n/k/?/b?.gzk\n"), -1) << two;
    EXPECT_NE(AfxShownTextToUtf8(two).find("Their paths hold characters that the program cannot keep in a name: "
                                           "\xE7\x8A\xAC\xC2\xA0(U+72AC), the byte 0xE9, which is no UTF-8 text (each"),
              std::string::npos)
        << AfxShownTextToUtf8(two);

    const CString led = AfxUnkeptNameMessage(AfxPathFromNative("/\xE7\x8A\xAC"), "Found, but not listed:");
    EXPECT_EQ(led.Find("Found, but not listed:\n\n/?\n"), 0) << led;
}

// A character with nothing of its own to show (one that turns the text's direction, a
// joiner, a control) is named by its code alone, so that the message shows no text the
// name did not hold; an emoji beyond the first plane is shown as itself.
TEST(NativePathText, OnlyCharactersWithAPictureAreShownAsThemselves)
{
    const struct {
        const char* name;
        const char* native;
        const char* shown;
    } cases[] = {
        {"right-to-left override", "/k/a\xE2\x80\xAE.gzk", ": U+202E (each"},
        {"zero-width joiner", "/k/a\xE2\x80\x8D.gzk", ": U+200D (each"},
        {"private use", "/k/\xEE\x80\x80.gzk", ": U+E000 (each"},
        {"a dog's face", "/k/\xF0\x9F\x90\xB6.gzk", ": \xF0\x9F\x90\xB6\xC2\xA0(U+1F436) (each"},
        {"a Greek letter", "/k/\xCE\xA9.gzk", ": \xCE\xA9\xC2\xA0(U+03A9) (each"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shown = AfxShownTextToUtf8(AfxUnkeptNameMessage(AfxPathFromNative(c.native)));
        EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
    }
}

TEST(NativePathText, AFolderInAnotherScriptIsNamedInPart)
{
    // Twelve letters of the Cyrillic alphabet, and twelve folders.
    std::string name = "/";
    for (char32_t letter = 0x0430; letter < 0x0430 + 12; ++letter) {
        name += static_cast<char>(0xD0 | (letter >> 6));
        name += static_cast<char>(0x80 | (letter & 0x3F));
    }
    std::vector<CNativePathText> paths(12, AfxPathFromNative(name));
    const CString message = AfxUnkeptNameMessage(paths);
    EXPECT_NE(AfxShownTextToUtf8(message).find("\xD0\xB7\xC2\xA0(U+0437) and 4 more (each"), std::string::npos)
        << message;
    EXPECT_NE(message.Find("\n(and 2 more)\n"), -1) << message;
    EXPECT_EQ(message.Find("U+0438"), -1) << message;
}

} // namespace
