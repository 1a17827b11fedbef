// The block-buffered output file writes the same bytes as the plain text file does.
#include "interchange/buffered_output_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

std::string BufferedFileBytes(const std::string& path)
{
    // Binary mode and stream buffer iterators give the bytes as stored, with no line ends
    // translated and no blanks skipped.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The process id keeps test programs running at the same time from writing to each other's files.
std::string BufferedScratchPath(const char* pszName)
{
    return ::testing::TempDir() + "stirpex-buffered-" + std::to_string(::getpid()) + "-" + pszName;
}

// Works for either file class, since it needs only Open, WriteString and Close. Texts go through
// c_str(), so a case cannot hold a NUL.
template <class TFile>
std::string WrittenBytes(const std::vector<std::string>& texts, UINT nMode, const char* pszName)
{
    const std::string path = BufferedScratchPath(pszName);
    TFile file;
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | nMode));
    for (const std::string& text : texts)
        file.WriteString(text.c_str());
    // The file must be closed before it is read back, as the last texts may still be in its
    // buffer.
    file.Close();
    const std::string bytes = BufferedFileBytes(path);
    ::unlink(path.c_str());
    return bytes;
}

} // namespace

TEST(BufferedOutputFile, WritesStringsAsThePlainTextFileDoes)
{
    // Three short of a block, so that line ends fall on the block's edge. In text mode the line
    // and its CR LF take BLOCK_SIZE - 1 bytes; the CR of the next feed is then the block's last
    // byte and its LF the first of the next block.
    const std::string longLine(CBufferedOutputFile::BLOCK_SIZE - 3, 'x');
    const struct {
        const char* pszName;
        std::vector<std::string> texts;
    } cases[] = {
        {"nothing", {}},
        {"empty texts", {"", "", ""}},
        {"lines", {"<record>\n", "  <f fid='1'>Rex</f>\n", "</record>\n"}},
        {"feeds only", {"\n", "\n\n", "a\n\nb"}},
        {"carriage returns kept", {"a\r\n", "\r", "b\rc\n"}},
        {"text after the last feed", {"one\ntwo", "three\nfour"}},
        {"lines across a block", {longLine + "\n", "\n\n\n", longLine, "\nend\n"}},
    };
    for (const auto& c : cases) {
        // The modes put the block's edge at different places in the same texts, since a line feed
        // takes two bytes in text mode and one in binary.
        for (UINT nMode : {UINT(CFile::typeText), UINT(CFile::typeBinary)}) {
            const std::string plain = WrittenBytes<CStdioFile>(c.texts, nMode, "plain.txt");
            const std::string buffered = WrittenBytes<CBufferedOutputFile>(c.texts, nMode, "buffered.txt");
            EXPECT_EQ(buffered, plain) << c.pszName << (nMode == CFile::typeText ? " (text)" : " (binary)");
        }
    }
    // In text mode every line feed became CR LF.
    EXPECT_EQ(WrittenBytes<CBufferedOutputFile>({"a\nb\n"}, CFile::typeText, "crlf.txt"), "a\r\nb\r\n");
}
