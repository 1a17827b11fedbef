/*
 * Checks the string helpers (building, hex, number formatting and parsing, line wrapping) and the
 * path, file-time and drive helpers against literal results. The text tests call the helpers
 * directly. The file tests run on a fixture derived from ScratchFolderTest, whose Write and Path
 * supply the file names they use. Many expectations pin edge cases such as null, empty or
 * oversized input, so a change there is a change of contract.
 */
#include "foundation/text_operations.h"
#include "tests/foundation/scratch_folder.h"

#include <vector>

namespace {

// Copies the CStringArray that WrapLines fills into a vector, so a whole result can be compared
// with one EXPECT_EQ and printed on failure.
std::vector<std::string> Wrapped(const char* text, int width)
{
    CStringArray lines;
    WrapLines(lines, text, width);
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        out.push_back((const char*)lines[i]);
    return out;
}

} // namespace

TEST(TextOperations, Building)
{
    EXPECT_STREQ("<Name>", MakeFieldCode("Name").GetText());
    EXPECT_STREQ("<>", MakeFieldCode(nullptr).GetText());
    EXPECT_STREQ("x", WrapText('\0', "x", '\0').GetText());
    // Only runs of blanks shrink. The two tabs stay, and the three trailing blanks become one
    // rather than being trimmed.
    CString spaced = "a  b\t\t c   ";
    CollapseSpaces(spaced);
    EXPECT_STREQ("a b\t\t c ", (const char*)spaced);
    CString out;
    // A CR goes before every LF without looking at what precedes it, so the existing "\r\n" after
    // b becomes "\r\r\n".
    ConvertLfToCrLf(out, "a\nb\r\nc");
    EXPECT_STREQ("a\r\nb\r\r\nc", (const char*)out);
    ConvertLfToCrLf(out, nullptr);
    EXPECT_STREQ("", (const char*)out);
    EXPECT_STREQ("w", (const char*)ModeLetterCode(1));
    EXPECT_STREQ("t", (const char*)ModeLetterCode(2));
    EXPECT_STREQ("n", (const char*)ModeLetterCode(7));
}

TEST(TextOperations, HexBytes)
{
    EXPECT_EQ(0xAB, HexDigitsToByte('a', 'B'));
    EXPECT_EQ(0x09, HexDigitsToByte('0', '9'));
    // The array starts with one element to show that old content is replaced. Five digits give two
    // bytes, 00 and FF, and the odd last digit is dropped without failing.
    CByteArray bytes;
    bytes.Add(1);
    EXPECT_TRUE(HexToBytes("00ff7", &bytes));
    ASSERT_EQ(2, bytes.GetSize());
    EXPECT_EQ(0x00, bytes[0]);
    EXPECT_EQ(0xFF, bytes[1]);
}

TEST(TextOperations, Numbers)
{
    EXPECT_STREQ("007", (const char*)FormatUnsigned(7, 3));
    // A width of 40 yields an empty string, while a negative width just means no padding.
    EXPECT_STREQ("", (const char*)FormatUnsigned(7, 40));
    EXPECT_STREQ("7", (const char*)FormatUnsigned(7, -1));
    EXPECT_STREQ("18446744073709551615", (const char*)FormatUnsigned64(~0ull));
    EXPECT_STREQ("1,000", (const char*)FormatWithThousandsSeparators(1000));
    EXPECT_STREQ("999", (const char*)FormatWithThousandsSeparators(999));
    EXPECT_STREQ("1,234,567", (const char*)FormatWithThousandsSeparators(1234567));
    // The inner group must keep its zeros: 1000001 splits into 1, 000 and 001.
    EXPECT_STREQ("1,000,001", (const char*)FormatWithThousandsSeparators(1000001));
    EXPECT_STREQ("1,234,567", (const char*)FormatWithThousandsCommas(1234567));

    FLAG_AND_AMOUNT value{12, 0};
    EXPECT_STREQ("12", (const char*)FormatAmountPart(value));
    EXPECT_TRUE(ParseFlagAndAmount(value, "t_250"));
    EXPECT_EQ(250u, value.nAmount);
    EXPECT_EQ(1, value.nFlag);
    // Each entry breaks one part of the letter, underscore, digits form: nothing at all, no
    // underscore, no letter, no digits, a wrong letter, or a non-digit amount.
    for (const char* bad : {"", "t250", "_5", "t_", "q_5", "t_x"})
        EXPECT_FALSE(ParseFlagAndAmount(value, bad)) << bad;
    EXPECT_FALSE(ParseFlagAndAmount(value, nullptr));
    int n = 0;
    EXPECT_TRUE(ParseIntValue(n, "-42"));
    EXPECT_EQ(-42, n);
    EXPECT_FALSE(ParseIntValue(n, ""));
    EXPECT_FALSE(ParseIntValue(n, nullptr));
}

TEST(TextOperations, WrapLines)
{
    EXPECT_EQ((std::vector<std::string>{"the quick", "brown fox"}), Wrapped("the quick brown fox", 10));
    EXPECT_EQ((std::vector<std::string>{"  indented", "words here"}), Wrapped("  indented words here", 10));
    // With width 0 nothing is wrapped, and a lone LF is not a line break. Only CR LF splits, as
    // the next case shows.
    EXPECT_EQ((std::vector<std::string>{"a\nb c d e f g h i"}), Wrapped("a\nb c d e f g h i", 0));
    EXPECT_EQ((std::vector<std::string>{"one", "two"}), Wrapped("one\r\ntwo", 0));
    // A word longer than the width is never cut. It gets a line of its own, here 12 characters at
    // width 5.
    EXPECT_EQ((std::vector<std::string>{"x", "enormousword", "y"}), Wrapped("x enormousword y", 5));
    EXPECT_EQ((std::vector<std::string>{"", "ok"}), Wrapped("            \r\nok", 5));
    EXPECT_EQ((std::vector<std::string>{"ab cd", "ef", "short"}), Wrapped("ab cd ef\r\nshort", 5));
}

class TextFileOperationsTest : public ScratchFolderTest {};

TEST_F(TextFileOperationsTest, RelativePathsTimesAndDrives)
{
    EXPECT_STREQ("Pics/a.jpg", (const char*)MakeRelativeToFolder("/data/Pics/a.jpg", "/data"));
    // "/data" is a textual prefix of "/database/x" but not its folder, so the path must come back
    // unchanged.
    EXPECT_STREQ("/database/x", (const char*)MakeRelativeToFolder("/database/x", "/data"));
    EXPECT_STREQ("x.txt", (const char*)MakeRelativeToFolder("/x.txt", "/"));
    EXPECT_STREQ("rel/x", (const char*)MakeRelativeToFolder("rel/x", "/data"));
    EXPECT_STREQ("", (const char*)MakeRelativeToFolder("", "/data"));

    std::string file = Write("t.txt", "x");
    FILETIME when = AfxFileTimeFromUnix(1000000000);
    ASSERT_TRUE(SetFileTimes(file.c_str(), when));
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(file.c_str(), status));
    EXPECT_EQ(1000000000, status.m_mtime.GetTime());
    EXPECT_EQ(1000000000, status.m_atime.GetTime());
    EXPECT_FALSE(SetFileTimes(Path("missing"), when));

    EXPECT_TRUE(IsOnKnownDrive(file.c_str()));
    EXPECT_FALSE(IsOnKnownDrive("relative/path"));
    EXPECT_FALSE(IsOnKnownDrive(""));
}
