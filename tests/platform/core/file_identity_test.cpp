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
#include <unistd.h>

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

// The status-change time moved on: waits until the clock of the file system has passed
// the file's last change, then changes it the way `change` does.
void ChangeLater(const std::string& path, const std::function<void()>& change)
{
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    for (int nTry = 0; nTry < 5000; ++nTry) {
        change();
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        if (after.st_ctim.tv_sec != before.st_ctim.tv_sec || after.st_ctim.tv_nsec != before.st_ctim.tv_nsec)
            return;
        ::usleep(1000);
    }
    ADD_FAILURE() << "the change time of " << path << " never moved";
}

// What the record of kept files holds of each: its text reads back as the same identity,
// in any locale, and so does the line an older build wrote without the status-change
// time. The marks alone tell a file untouched since; anything that moves its status-change
// time (a rename, a second name, a write whose time is put back) sends it to its
// contents, and only the program's own moves take the marks anew.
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
    // Renamed, and given a second name: the same bytes, but the marks tell no more.
    const std::string moved = folder.PathOf("Dogs.gz3");
    ChangeLater(path, [&] {
        ::unlink(folder.PathOf("Dogs.gz2").c_str());
        ASSERT_EQ(::link(path.c_str(), folder.PathOf("Dogs.gz2").c_str()), 0);
    });
    ASSERT_EQ(std::rename(path.c_str(), moved.c_str()), 0);
    ASSERT_TRUE(marks.ReadMarksFrom(moved.c_str()));
    EXPECT_FALSE(marks.IsUntouchedSince(read));
    CFileIdentity whole;
    ASSERT_TRUE(whole.ReadFrom(moved.c_str()));
    EXPECT_TRUE(whole.HasSameContents(read));
    // The program's own move: the marks are taken anew, the checksum kept.
    CFileIdentity updated = read;
    ASSERT_TRUE(updated.UpdateMarksFrom(moved.c_str()));
    EXPECT_TRUE(marks.IsUntouchedSince(updated));
    EXPECT_TRUE(updated.HasSameContents(read));
    // Written in place, its size kept and its last-write time put back: its change time
    // tells.
    struct stat st {};
    ASSERT_EQ(::stat(moved.c_str(), &st), 0);
    ChangeLater(moved, [&] {
        PutText(moved, "kept as a previous versioN");
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, moved.c_str(), times, 0), 0);
    });
    ASSERT_TRUE(marks.ReadMarksFrom(moved.c_str()));
    EXPECT_FALSE(marks.IsUntouchedSince(updated));
    ASSERT_TRUE(whole.ReadFrom(moved.c_str()));
    EXPECT_FALSE(whole.HasSameContents(read));
    // Another file in its place is never taken for it.
    ReplaceByRename(moved, "kept as a previous version");
    EXPECT_FALSE(updated.UpdateMarksFrom(moved.c_str()));
    EXPECT_FALSE(marks.ReadMarksFrom(folder.Path().c_str())) << "a folder is no file";

    // An older build's line, without the status-change time, reads; the marks it has
    // are compared without it.
    CFileIdentity older;
    ASSERT_TRUE(older.ParseText("26 0a1b2c3d 2049 131077 1765000000 123456789"));
    EXPECT_EQ(std::string(older.FormatText()), "26 0a1b2c3d 2049 131077 1765000000 123456789");
    ASSERT_TRUE(older.ParseText("26 -0a1b2c3d 2049 131077 -1765000000 123456789 1765000100 999999999"));
    EXPECT_EQ(std::string(older.FormatText()), "26 -0a1b2c3d 2049 131077 -1765000000 123456789 1765000100 999999999");

    for (const char* pszBad :
         {"", "1 2 3", "12 0a1b2c3d 1 2 3 1000000000", "12 0a1b2c3 1 2 3 4", "12 0a1b2c3d 1 2 3 4 5",
          "x 0a1b2c3d 1 2 3 4", "12 0a1b2c3d 1 2 3 4 ", "12 0a1b2c3d 1 2 3 4 5 1000000000", "12 0a1b2c3d  1 2 3 4",
          "18446744073709551616 0a1b2c3d 1 2 3 4", "12 0a1b2c3d 1 2 9223372036854775808 4", "+12 0a1b2c3d 1 2 3 4",
          "12 0a1b2c3d0 1 2 3 4", "12 --a1b2c3d 1 2 3 4", "12 0a1b2c3d 1 2 3 4 5 6 7"}) {
        CFileIdentity bad;
        EXPECT_FALSE(bad.ParseText(pszBad)) << pszBad;
        EXPECT_FALSE(bad.IsKnown()) << pszBad;
    }
}

// A pipe or a device at the name is no file read: the identity is refused at once, and a
// pipe put where the file was compares as changed, never waiting for a writer. A link at
// the name is followed only where asked.
TEST(FileIdentity, NeverWaitsOnAPipeOrADevice)
{
    ScratchDirectory folder("stirpex-identity-pipe");
    const std::string path = folder.PathOf("Dogs.gzk");
    PutText(path, "the database as it was read");
    CFileIdentity read;
    ASSERT_TRUE(read.ReadFrom(path.c_str()));
    ::alarm(20); // a wait ends the test here
    ASSERT_EQ(std::remove(path.c_str()), 0);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    CFileIdentity pipe;
    EXPECT_FALSE(pipe.ReadFrom(path.c_str()));
    EXPECT_FALSE(pipe.IsKnown());
    EXPECT_EQ(read.CompareWith(path.c_str()), CFileIdentity::CHANGED);
    CFileIdentity device;
    EXPECT_FALSE(device.ReadFrom("/dev/zero"));
    EXPECT_FALSE(device.ReadFrom("/dev/null"));
    ::alarm(0);

    const std::string target = folder.PathOf("Target.gzk");
    const std::string link = folder.PathOf("Link.gzk");
    PutText(target, "the database a link leads to");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    CFileIdentity followed;
    EXPECT_TRUE(followed.ReadFrom(link.c_str()));
    CFileIdentity notFollowed;
    EXPECT_FALSE(notFollowed.ReadFrom(link.c_str(), FALSE));
}

} // namespace
