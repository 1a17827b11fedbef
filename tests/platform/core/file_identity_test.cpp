#include "platform/core/file.h"
#include "platform/core/file_identity.h"

#include "tests/support/scratch_directory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>

namespace {

void PutText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The file's last-write time moved by whole seconds, its contents left alone.
void MoveTime(const std::string& path, int nSeconds)
{
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    timeval times[2] = {{st.st_atim.tv_sec, 0}, {st.st_mtim.tv_sec + nSeconds, 0}};
    ASSERT_EQ(::utimes(path.c_str(), times), 0);
}

// A new file renamed over the old one, as another program's save puts it in place.
void ReplaceByRename(const std::string& path, const std::string& text)
{
    PutText(path + ".new", text);
    ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
}

struct IdentityCase {
    const char* name;
    std::function<void(const std::string& path)> change;
    CFileIdentity::EComparison expected;
};

// What another program may do to the file after it was read, and what a save then sees.
TEST(FileIdentity, TellsWhetherTheFileIsStillTheOneRead)
{
    const std::string original = "the database as it was read, with its records";
    const IdentityCase cases[] = {
        {"left alone", [](const std::string&) {}, CFileIdentity::SAME},
        {"only touched", [](const std::string& path) { MoveTime(path, 7); }, CFileIdentity::SAME},
        {"saved again with the same bytes", [&](const std::string& path) { ReplaceByRename(path, original); },
         CFileIdentity::SAME},
        {"saved by another program",
         [](const std::string& path) { ReplaceByRename(path, "the other copy's database, 100 animals more"); },
         CFileIdentity::CHANGED},
        {"saved with the same size",
         [&](const std::string& path) {
             std::string other = original;
             other[4] = 'X';
             ReplaceByRename(path, other);
         },
         CFileIdentity::CHANGED},
        {"rewritten in place with the same size and time",
         [&](const std::string& path) {
             struct stat st {};
             ::stat(path.c_str(), &st);
             std::string other = original;
             other[0] = 'T';
             PutText(path, other);
             const timespec times[2] = {st.st_atim, st.st_mtim};
             ::utimensat(AT_FDCWD, path.c_str(), times, 0);
         },
         CFileIdentity::CHANGED},
        {"grown in place", [&](const std::string& path) { PutText(path, original + " and one more"); },
         CFileIdentity::CHANGED},
        {"emptied", [](const std::string& path) { PutText(path, ""); }, CFileIdentity::CHANGED},
        {"removed", [](const std::string& path) { std::remove(path.c_str()); }, CFileIdentity::MISSING},
        {"a folder in its place",
         [](const std::string& path) {
             std::remove(path.c_str());
             ::mkdir(path.c_str(), 0700);
         },
         CFileIdentity::CHANGED},
    };
    for (const IdentityCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory folder("stirpex-identity");
        const std::string path = folder.PathOf("Dogs.gzk");
        PutText(path, original);
        CFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
        char buffer[8];
        ASSERT_EQ(file.Read(buffer, sizeof buffer), sizeof buffer);
        CFileIdentity identity;
        ASSERT_TRUE(identity.ReadFrom(file));
        // The checksum was read without moving the file on.
        EXPECT_EQ(file.GetPosition(), sizeof buffer);
        file.Close();
        c.change(path);
        EXPECT_EQ(identity.CompareWith(path.c_str()), c.expected);
    }
}

TEST(FileIdentity, OneReadFromThePathComparesAsTheOneReadFromTheFile)
{
    ScratchDirectory folder("stirpex-identity");
    const std::string path = folder.PathOf("Dogs.gzk");
    PutText(path, "written by this program");
    CFileIdentity identity;
    ASSERT_TRUE(identity.ReadFrom(path.c_str()));
    EXPECT_TRUE(identity.IsKnown());
    EXPECT_EQ(identity.CompareWith(path.c_str()), CFileIdentity::SAME);
    ReplaceByRename(path, "written by another");
    EXPECT_EQ(identity.CompareWith(path.c_str()), CFileIdentity::CHANGED);
}

// Nothing known is nothing to warn about; a file that cannot be read gives no identity.
TEST(FileIdentity, AnUnknownIdentityComparesAsTheSame)
{
    ScratchDirectory folder("stirpex-identity");
    const std::string path = folder.PathOf("Dogs.gzk");
    CFileIdentity identity;
    EXPECT_FALSE(identity.ReadFrom(path.c_str()));
    EXPECT_FALSE(identity.IsKnown());
    PutText(path, "a file made later");
    EXPECT_EQ(identity.CompareWith(path.c_str()), CFileIdentity::SAME);
    EXPECT_FALSE(identity.ReadFrom(folder.Path().c_str()));
    ASSERT_TRUE(identity.ReadFrom(path.c_str()));
    identity.Clear();
    std::remove(path.c_str());
    EXPECT_EQ(identity.CompareWith(path.c_str()), CFileIdentity::SAME);
}

// What the record of kept files holds of each: its text reads back as the same identity,
// in any locale; the marks alone tell an untouched file (a second name or a rename keep
// them), and the contents tell a copy.
TEST(FileIdentity, TheTextReadsBackAndTheMarksTellAnUntouchedFile)
{
    ScratchDirectory folder("stirpex-identity");
    const std::string path = folder.PathOf("Dogs.gz1");
    PutText(path, "kept as a previous version");
    CFileIdentity kept;
    ASSERT_TRUE(kept.ReadFrom(path.c_str()));
    CFileIdentity read;
    ASSERT_TRUE(read.ParseText(kept.FormatText()));
    EXPECT_EQ(read.FormatText(), kept.FormatText());
    EXPECT_TRUE(read.HasSameContents(kept));

    CFileIdentity marks;
    ASSERT_TRUE(marks.ReadMarksFrom(path.c_str()));
    EXPECT_TRUE(marks.IsUntouchedSince(read));
    ASSERT_EQ(::link(path.c_str(), folder.PathOf("Dogs.gz2").c_str()), 0);
    ASSERT_EQ(std::rename(path.c_str(), folder.PathOf("Dogs.gz3").c_str()), 0);
    ASSERT_TRUE(marks.ReadMarksFrom(folder.PathOf("Dogs.gz3").c_str()));
    EXPECT_TRUE(marks.IsUntouchedSince(read));
    MoveTime(folder.PathOf("Dogs.gz3"), 5);
    ASSERT_TRUE(marks.ReadMarksFrom(folder.PathOf("Dogs.gz3").c_str()));
    EXPECT_FALSE(marks.IsUntouchedSince(read));
    CFileIdentity touched;
    ASSERT_TRUE(touched.ReadFrom(folder.PathOf("Dogs.gz3").c_str()));
    EXPECT_TRUE(touched.HasSameContents(read));
    PutText(folder.PathOf("Dogs.gz3"), "kept as a previous versioN");
    ASSERT_TRUE(touched.ReadFrom(folder.PathOf("Dogs.gz3").c_str()));
    EXPECT_FALSE(touched.HasSameContents(read));
    EXPECT_FALSE(marks.ReadMarksFrom(folder.Path().c_str())) << "a folder is no file";

    for (const char* pszBad : {"", "1 2 3", "12 0a1b2c3d 1 2 3 1000000000", "12 0a1b2c3 1 2 3 4",
                               "12 0a1b2c3d 1 2 3 4 5", "x 0a1b2c3d 1 2 3 4"}) {
        CFileIdentity bad;
        EXPECT_FALSE(bad.ParseText(pszBad)) << pszBad;
        EXPECT_FALSE(bad.IsKnown()) << pszBad;
    }
}

} // namespace
