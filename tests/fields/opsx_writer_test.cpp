// The interchange file's line writer (indentation, line ends, a write that fails) and
// the values an imported record collects.
#include "fields/field_family_support.h"
#include "fields/import_opsx_cached_record.h"
#include "fields/opsx_writer.h"
#include "fields/text_field_val.h"
#include "foundation/string_utils.h"
#include "platform/core/file_faults.h"
#include "platform/core/stdio_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string OpsxWriterScratchPath(const char* pszName)
{
    const std::string folder = ::testing::TempDir() + "stirpex-opsx-" + std::to_string(::getpid());
    ::mkdir(folder.c_str(), 0700);
    return folder + "/" + pszName;
}

std::string OpsxWriterFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The escaping as it was first written, one character at a time: the reference for the
// one that copies clean runs whole.
CString EscapeXmlTextByCharacter(const char* pszText)
{
    std::string out;
    for (const char* p = pszText; *p != '\0'; ++p) {
        switch (*p) {
            case '&': out += "&#038;"; break;
            case '<': out += "&#060;"; break;
            case '>': out += "&#062;"; break;
            case '\n': out += "&#013;"; break;
            case '\r': break;
            default: out += *p; break;
        }
    }
    Windows1252ToLatin9(out.data());
    return CString(out.c_str());
}

} // namespace

TEST(OpsxWriter, EscapesTextsAsTheCharacterByCharacterEscapingDid)
{
    const char* const texts[] = {
        "",
        "Rex",
        "&",
        "<<>>",
        "a & b < c > d",
        "line one\r\nline two\n",
        "\r\r\r",
        "\x80uro \x8a\x8c\x8e\x9a\x9c\x9e\x9f",
        "caf\xe9 & cr\xe8me\n",
        "ends with &",
    };
    for (const char* pszText : texts)
        EXPECT_EQ(EscapeXmlText(pszText), EscapeXmlTextByCharacter(pszText)) << pszText;
    EXPECT_EQ(EscapeXmlText(nullptr), CString());
    // Generated texts of every byte but NUL, some long.
    std::mt19937 random(58);
    for (int n = 0; n < 2000; ++n) {
        std::string text(size_t(random() % (n % 100 == 0 ? 5000 : 40)), ' ');
        for (char& ch : text)
            ch = char(1 + random() % 255);
        ASSERT_EQ(EscapeXmlText(text.c_str()), EscapeXmlTextByCharacter(text.c_str())) << n;
    }
}

TEST(OpsxWriter, IndentsDeeperThanOneRunOfBlanks)
{
    const std::string path = OpsxWriterScratchPath("deep.xml");
    {
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        COpsxWriter writer(&file);
        const int depths[] = {31, 32, 33, 70};
        for (int nDepth : depths) {
            writer.ChangeDepth(nDepth - writer.GetDepth());
            EXPECT_TRUE(writer.WriteField(1, "", "x"));
        }
        file.Close();
    }
    std::string expected;
    for (int nDepth : {31, 32, 33, 70})
        expected += std::string(size_t(nDepth), ' ') + "<f fid='1'>x</f>\r\n";
    EXPECT_EQ(expected, OpsxWriterFileBytes(path));
    ::unlink(path.c_str());
}

TEST(OpsxWriter, IndentsByTheDepthAndEndsLinesWithCrLf)
{
    const std::string path = OpsxWriterScratchPath("lines.xml");
    {
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        COpsxWriter writer(&file);
        EXPECT_TRUE(writer.WriteLine("<record>"));
        writer.ChangeDepth(2);
        EXPECT_TRUE(writer.WriteLine("<f fid='%d'>%s</f>", 500, "Rex"));
        writer.ChangeDepth(2);
        EXPECT_TRUE(writer.WriteLine("<g>"));
        writer.ChangeDepth(-4);
        EXPECT_EQ(0, writer.GetDepth());
        writer.ChangeDepth(-2); // never below the margin
        EXPECT_EQ(0, writer.GetDepth());
        EXPECT_TRUE(writer.WriteLine("</record>"));
        // Without line breaks the lines run on and the depth stands still.
        writer.SetLineBreaks(FALSE);
        writer.ChangeDepth(2);
        EXPECT_EQ(0, writer.GetDepth());
        EXPECT_TRUE(writer.WriteLine("<a/>"));
        EXPECT_TRUE(writer.WriteLine("<b/>"));
        EXPECT_FALSE(writer.HasFailed());
        file.Close();
    }
    EXPECT_EQ("<record>\r\n  <f fid='500'>Rex</f>\r\n    <g>\r\n</record>\r\n<a/><b/>", OpsxWriterFileBytes(path));
    ::unlink(path.c_str());
}

TEST(OpsxWriter, AFailedWriteAnswersFalseOnceReportedAndEveryLineAfter)
{
    const std::string path = OpsxWriterScratchPath("fails.xml");
    CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    COpsxWriter writer(&file);
    CString strError;
    writer.SetErrorSink(&strError);
    EXPECT_TRUE(writer.WriteLine("<opsg>"));
    AfxFailNthFileCall(1, FileFault::DiskFull);
    EXPECT_FALSE(writer.WriteLine("<definition>"));
    AfxFailNthFileCall(0);
    EXPECT_TRUE(writer.HasFailed());
    EXPECT_NE(-1, strError.Find("Failed to write to")) << strError.GetString();
    EXPECT_NE(-1, strError.Find("fails.xml")) << strError.GetString();
    // The disk has room again, yet the file is already incomplete: nothing more is written.
    strError.Empty();
    EXPECT_FALSE(writer.WriteLine("</opsg>"));
    EXPECT_TRUE(strError.IsEmpty());
    file.Close();
    EXPECT_EQ("<opsg>\r\n", OpsxWriterFileBytes(path));
    ::unlink(path.c_str());

    // Without a file nothing can be written.
    COpsxWriter noFile;
    noFile.SetErrorSink(&strError);
    EXPECT_FALSE(noFile.WriteLine("<opsg>"));
}

TEST(ImportOpsxCachedRecord, ASecondValueOfAFieldThroughTheSameLinkReplacesTheFirst)
{
    CImportOPSXCachedRecord values(1);
    EXPECT_EQ(1, values.GetRegisterPosition());
    values.AddText(a_str_name, "Rex");
    values.AddText(c_str_surname, "Ash", a_refcontact_breeder);
    values.AddText(c_str_surname, "Birch", a_refcontact_owner);
    values.AddText(c_str_surname, "Yew", a_refcontact_breeder);
    values.AddText(a_str_name, "Max");
    ASSERT_EQ(3, values.GetCount());
    EXPECT_EQ("Max", values.GetValue(0)->GetCanonicalText());
    EXPECT_EQ("Yew", values.GetValue(1)->GetCanonicalText());
    EXPECT_EQ(a_refcontact_breeder, values.GetLinkField(1));
    EXPECT_EQ("Birch", values.GetValue(2)->GetCanonicalText());
    EXPECT_EQ(a_refcontact_owner, values.GetLinkField(2));

    EXPECT_TRUE(values.HoldsValue(c_str_surname, a_refcontact_owner));
    EXPECT_FALSE(values.HoldsValue(c_str_surname)); // not for the record itself
    // A value that is not set is not held.
    values.AddText(a_str_title, "");
    EXPECT_FALSE(values.HoldsValue(a_str_title));
    EXPECT_EQ(4, values.GetCount());
}
