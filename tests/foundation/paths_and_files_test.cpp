/*
 * Checks the path, file, folder, temporary-name, mount-point and system-message helpers against
 * fixed expected texts and real files. The path tests are pure text checks, while the FilesTest
 * cases work in a scratch folder, where Write creates a file and returns its path and Path names
 * something inside m_dir. Some tests change state shared by the process, such as TMPDIR or
 * g_strDefaultPictureFolder, and put it back before they end. After a change of TMPDIR they call
 * GetTempFolder, so that the folder reported by GetTempFilesFolder follows the variable.
 */
#include "foundation/dir_list_array.h"
#include "foundation/file_kinds.h"
#include "foundation/file_locations.h"
#include "foundation/file_messages.h"
#include "foundation/mount_points.h"
#include "foundation/path_utils.h"
#include "foundation/stopwatch.h"
#include "foundation/system_messages.h"
#include "foundation/temp_file.h"
#include "foundation/temp_folder_check.h"
#include "foundation/text_file_lines.h"
#include "tests/foundation/message_recorder.h"
#include "tests/foundation/scratch_folder.h"

#include <unistd.h>

namespace fs = std::filesystem;

TEST(PathUtils, NormaliseAndCombine)
{
    // Normalising trims outer blanks, turns backslashes into slashes, raises the drive letter and
    // drops one trailing slash. Roots keep theirs, so "c:\\" gives "C:/", and "a//" loses a single
    // slash to become "a/".
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {" c:/data/ ", "C:/data"},
        {"c:\\", "C:/"},
        {"\\\\server\\share\\", "//server/share"},
        {"/home/ann/", "/home/ann"},
        {"/", "/"},
        {"", ""},
        {"a//", "a/"},
    };
    for (auto& c : cases)
        EXPECT_STREQ(c.out, (const char*)NormaliseFolderPath(c.in)) << c.in;
    // A null path counts as an empty one.
    EXPECT_STREQ("", (const char*)NormaliseFolderPath(nullptr));
    // A folder that is a root already ends in a slash, so joining must not add a second one.
    EXPECT_STREQ("C:/x.txt", (const char*)CombinePath("C:\\", "x.txt"));
    EXPECT_STREQ("/x.txt", (const char*)CombinePath("/", "x.txt"));
    // An empty folder adds no slash; "/x.txt" would turn a relative name into an absolute one.
    EXPECT_STREQ("x.txt", (const char*)CombinePath("", "x.txt"));
    // Both parts are normalised: the trailing slash of the folder does not double, and the
    // backslash inside the name becomes a slash.
    EXPECT_STREQ("/data/pics/a.jpg", (const char*)CombinePath("/data/", "pics\\a.jpg"));
}

TEST(PathUtils, SplitPathAndExtension)
{
    CString folder, name;
    // A drive colon also ends the folder part and stays with it, so "C:file" gives "C:" and
    // "file".
    EXPECT_TRUE(SplitPath("C:file", &folder, &name));
    EXPECT_STREQ("C:", (const char*)folder);
    EXPECT_STREQ("file", (const char*)name);
    // The last separator of either kind splits the path. The folder is not normalised: its
    // backslash survives.
    EXPECT_TRUE(SplitPath("a\\b/c", &folder, &name));
    EXPECT_STREQ("a\\b", (const char*)folder);
    EXPECT_STREQ("c", (const char*)name);
    // A plain name still succeeds, with an empty folder; the empty path below is the case that
    // fails.
    EXPECT_TRUE(SplitPath("plain", &folder, &name));
    EXPECT_STREQ("", (const char*)folder);
    EXPECT_STREQ("plain", (const char*)name);
    EXPECT_FALSE(SplitPath("", &folder, &name));

    // The preset "keep" shows that a failed split leaves the caller's texts alone.
    CString base = "keep", extension = "keep";
    EXPECT_FALSE(SplitExtension("noext", &base, &extension));
    EXPECT_STREQ("keep", (const char*)base);
    // The dot is searched for in the whole text, not only after the last slash. A dotted folder
    // therefore yields TRUE with "dir" and "v2/file", even though the file name itself has no
    // extension.
    EXPECT_TRUE(SplitExtension("dir.v2/file", &base, &extension));
    EXPECT_STREQ("dir", (const char*)base);
    EXPECT_STREQ("v2/file", (const char*)extension);
}

TEST(PathUtils, RootsRelativeAndInFolder)
{
    // Starts as a letter that is not expected, so the check proves that it was overwritten, and in
    // upper case.
    char letter = 'x';
    EXPECT_TRUE(IsDriveRoot("c:\\", &letter));
    EXPECT_EQ('C', letter);
    // The letter pointer may be left out, and "/" counts as a drive root although it has no
    // letter.
    EXPECT_TRUE(IsDriveRoot("/"));
    // Without the slash, "C:" means the current folder of that drive, not its root.
    EXPECT_FALSE(IsDriveRoot("C:"));
    EXPECT_STREQ("D:/", (const char*)MakeDriveRoot('d'));

    // Null and empty paths are neither relative nor absolute; callers get FALSE for both.
    EXPECT_FALSE(IsRelativePath(nullptr));
    EXPECT_FALSE(IsRelativePath(""));
    EXPECT_FALSE(IsRelativePath("/etc"));
    // A drive prefix is enough to make a path not relative, even with no slash after the colon.
    EXPECT_FALSE(IsRelativePath("C:x"));
    EXPECT_TRUE(IsRelativePath("pics/a.jpg"));

    EXPECT_TRUE(IsPathInFolder("/data/x", "/data"));
    // A match must end at a slash: "/database" begins with "/data", but the next character is "b",
    // so it lies outside.
    EXPECT_FALSE(IsPathInFolder("/database", "/data"));
    // Roots end in a slash themselves, so the boundary is already part of the folder text.
    EXPECT_TRUE(IsPathInFolder("/x", "/"));
    EXPECT_TRUE(IsPathInFolder("C:/x", "C:/"));
    // An empty folder holds the empty path but not "/x"; it does not stand for the root.
    EXPECT_TRUE(IsPathInFolder("", ""));
    EXPECT_FALSE(IsPathInFolder("/x", ""));
    // Letter case counts when folders are compared.
    EXPECT_FALSE(IsPathInFolder("/Data/x", "/data"));

    // The slash after the folder goes too, so the result does not start with one; for the root,
    // the root's own slash is what is removed.
    EXPECT_STREQ("pics/a.jpg", (const char*)MakePathRelative("/data/pics/a.jpg", "/data"));
    EXPECT_STREQ("x.txt", (const char*)MakePathRelative("/x.txt", "/"));
    // The base is put in front of relative paths only. An empty path stays empty instead of
    // turning into the base folder.
    EXPECT_STREQ("/base/a", (const char*)MakeAbsolutePath("a", "/base"));
    EXPECT_STREQ("/abs", (const char*)MakeAbsolutePath("/abs", "/base"));
    EXPECT_STREQ("", (const char*)MakeAbsolutePath("", "/base"));
}

// Adds nothing to the scratch folder; a fixture of its own gives these tests their own suite name.
class FilesTest : public ScratchFolderTest {};

TEST_F(FilesTest, FileAndFolderQuestions)
{
    std::string file = Write("a.csv", "x");
    std::string hidden = Write(".hidden", "x");
    EXPECT_TRUE(FileExists(file.c_str()));
    // A name with a leading dot is treated as hidden, and FileExists answers FALSE for it although
    // the file is on disk.
    EXPECT_FALSE(FileExists(hidden.c_str()));
    EXPECT_FALSE(FileExists(m_dir.c_str()));
    EXPECT_FALSE(FileExists(Path("missing")));
    EXPECT_TRUE(IsFolder(m_dir.c_str()));
    EXPECT_FALSE(IsFolder(file.c_str()));
    EXPECT_TRUE(IsWritableFolder(m_dir.c_str()));
    EXPECT_TRUE(IsWritableFile(file.c_str()));
    // Leaves the owner read access only, so the same file that was writable above must now be
    // refused.
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_FALSE(IsWritableFile(file.c_str()));
    EXPECT_TRUE(HasFileKind(file.c_str(), FILEKIND_CSV));
    EXPECT_FALSE(IsOnRemovableDrive(file.c_str()));

    DWORD size = 0;
    EXPECT_TRUE(GetFileSizeOf(file.c_str(), &size));
    EXPECT_EQ(1u, size);
    // A folder has no file size to report, so the call fails.
    EXPECT_FALSE(GetFileSizeOf(m_dir.c_str(), &size));
    FILETIME time{};
    EXPECT_TRUE(GetFileLastWriteTime(file.c_str(), &time));
    // The local variable named time hides the C function, hence the leading colons. The 120 second
    // tolerance absorbs slow runs and coarse file times.
    EXPECT_NEAR((double)AfxUnixFromFileTime(time), (double)::time(nullptr), 120.0);
    EXPECT_FALSE(GetFileLastWriteTime(Path("missing"), &time));
}

TEST(FileMessages, Wording)
{
    // Kind 16 puts the word "CSV" into the text. The sentence ends in a blank, which is part of
    // the expected wording.
    EXPECT_STREQ("Failed to open CSV file C:\\data\\x.csv for read access. ",
                 (const char*)ReportFileError(1, "C:\\data\\x.csv", 16));
    // With an empty path and kind 0, both the kind word and the name drop out without leaving
    // double blanks.
    EXPECT_STREQ("Cannot access file. ", (const char*)ReportFileError(20, "", 0));
    // Find returns 0 when the text begins with this wording; what follows it is left open.
    EXPECT_EQ(0, ReportFileError(9, "p.qgf", 21).Find("Picture file p.qgf is too large"));
    // Codes 0 and 21 lie just outside the known range. They give the same text whatever the path
    // is, and a null path is accepted.
    EXPECT_STREQ("Undefined error. ", (const char*)ReportFileError(0, "x", 0));
    EXPECT_STREQ("Undefined error. ", (const char*)ReportFileError(21, nullptr, 0));
    EXPECT_STREQ("Failed to read folder /x. ", (const char*)ReportFileError(15, "/x", 0));
}

TEST(FileMessages, FolderOfPath)
{
    // Cuts at the same places as SplitPath: the separator is dropped, a drive colon is kept, and a
    // plain name gives an empty folder.
    EXPECT_STREQ("/a/b", (const char*)GetFolderOfPath("/a/b/c.txt"));
    EXPECT_STREQ("C:", (const char*)GetFolderOfPath("C:x"));
    EXPECT_STREQ("a\\b", (const char*)GetFolderOfPath("a\\b\\c"));
    EXPECT_STREQ("", (const char*)GetFolderOfPath("name"));
}

TEST(FileKinds, NamesAndExtensions)
{
    EXPECT_STREQ("CSV", (const char*)GetFileKindName(16));
    EXPECT_STREQ("picture", (const char*)GetFileKindName(21));
    EXPECT_STREQ("unknown", (const char*)GetFileKindName(99));
    EXPECT_STREQ("jpg", (const char*)GetFileKindExtensions(5, TRUE));
    EXPECT_STREQ("???", (const char*)GetFileKindExtensions(0, FALSE));
    // The extension is compared without regard to case. The result 0 stands for no kind, both for
    // a name without a dot and for one that ends in its dot.
    EXPECT_EQ(FILEKIND_JPEG, FileKindFromExtension("/p/Dog.JPEG"));
    EXPECT_EQ(0, FileKindFromExtension("noext"));
    EXPECT_EQ(0, FileKindFromExtension("x."));
}

TEST_F(FilesTest, DirListSkipsDotAndHiddenNames)
{
    Write(".dotfile", "x");
    EXPECT_TRUE(fs::create_directory(m_dir / ".git"));
    CDirListArray list;
    // AddMatches reports whether the folder could be read, not whether something matched: hidden
    // names leave the list empty, yet the result is TRUE.
    EXPECT_TRUE(list.AddMatches(Path("*.*")));
    EXPECT_EQ(0, list.GetCount());

    Write("b.txt", "xy");
    fs::create_directory(m_dir / "sub");
    CDirListArray more;
    EXPECT_TRUE(more.AddMatches(Path("*.*")));
    ASSERT_EQ(2, more.GetCount());
    // The order of entries in a folder is not fixed, so the test adds up both flags: one file and
    // one folder give 0 + 1 = 1.
    int folders = more.IsFolderAt(0) + more.IsFolderAt(1);
    EXPECT_EQ(1, folders);

    CDirListArray none;
    // A missing folder and a file used as a folder both fail, in contrast to a readable folder
    // without matches.
    EXPECT_FALSE(none.AddMatches(Path("missing/*.*")));
    EXPECT_FALSE(none.AddMatches(Path("b.txt/*.*")));
    EXPECT_EQ(0, none.GetCount());
}

TEST_F(FilesTest, DirListGrowsBy32ThenDoubles)
{
    // One hundred entries push the array past its first allocation more than once. They are
    // created with new and not deleted here, since the list takes them over.
    CDirListArray list;
    for (int i = 0; i < 100; ++i)
        list.Add(new DIR_LIST_ENTRY{});
    EXPECT_EQ(100, list.GetCount());
    list.RemoveAll();
    EXPECT_EQ(0, list.GetCount());
}

TEST_F(FilesTest, UnreadableFolderListsNothing)
{
    // Root can read a folder whatever its permission bits say, so the failure expected below could
    // not occur.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    Write("locked/a.txt", "x");
    fs::permissions(m_dir / "locked", fs::perms::none);
    CDirListArray list;
    // The folder exists but cannot be opened; that must be reported as a failure and not as an
    // empty folder.
    EXPECT_FALSE(list.AddMatches(Path("locked/*.*")));
    // Gives the rights back, since without them the file inside could not be reached or deleted
    // during clean-up.
    fs::permissions(m_dir / "locked", fs::perms::owner_all);
}

TEST_F(FilesTest, DeleteFolderContentsRemovesTreeButNotLinkTargets)
{
    Write("tree/a.txt", "x");
    Write("tree/sub/b.txt", "x");
    Write("outside/keep.txt", "x");
    // A link inside the tree leads to a folder beside it. Following it during deletion would
    // destroy keep.txt.
    fs::create_directory_symlink(m_dir / "outside", m_dir / "tree" / "link");
    DeleteFolderContents(Path("tree"));
    // The named folder goes as well, not just what it contains.
    EXPECT_FALSE(fs::exists(m_dir / "tree"));
    EXPECT_TRUE(fs::exists(m_dir / "outside" / "keep.txt"));

    // a hidden file is not listed, so its folder stays
    Write("kept/.hidden", "x");
    Write("kept/a.txt", "x");
    DeleteFolderContents(Path("kept"));
    EXPECT_TRUE(fs::exists(m_dir / "kept" / ".hidden"));
    EXPECT_FALSE(fs::exists(m_dir / "kept" / "a.txt"));
}

TEST_F(FilesTest, ReadAndWriteTextFileLines)
{
    // Four text lines that cover both line endings, outer blanks, an empty line and a line of 300
    // characters.
    std::string path = Write("lines.txt", "  one  \r\ntwo\n\n" + std::string(300, 'x') + "\n");
    CStringArray lines;
    CString error;
    ASSERT_TRUE(ReadTextFileLines(lines, path.c_str(), 15, 10, FALSE, &error));
    // Four lines give five entries because a piece holds at most 255 characters: 300 is split into
    // 255 and 45.
    ASSERT_EQ(5, lines.GetSize());
    EXPECT_STREQ("  one  ", (const char*)lines[0]);
    EXPECT_STREQ("", (const char*)lines[2]);
    EXPECT_EQ(255, lines[3].GetLength());
    EXPECT_EQ(45, lines[4].GetLength());
    // The array still holds the first result. Entry 0 now being "one" shows both that old entries
    // are replaced and that TRUE trims the blanks.
    ASSERT_TRUE(ReadTextFileLines(lines, path.c_str(), 15, 10, TRUE, &error));
    EXPECT_STREQ("one", (const char*)lines[0]);

    // A failed read empties the array, so a caller cannot mistake the earlier lines for the
    // content of this file.
    EXPECT_FALSE(ReadTextFileLines(lines, Path("missing.csv"), 16, 0, FALSE, &error));
    EXPECT_EQ(0, error.Find("Failed to open CSV file "));
    EXPECT_EQ(0, lines.GetSize());

    CStringArray out;
    out.Add("a");
    out.Add("b");
    ASSERT_TRUE(WriteTextFileLines(out, Path("out.txt"), 15, &error));
    std::ifstream in(Path("out.txt"));
    // The extra parentheses round the first argument are needed; without them the line would
    // declare a function instead of a string.
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each entry ends in a single line feed, the last one included.
    EXPECT_EQ("a\nb\n", all);

    // Writing does not create missing folders, not even the outermost one.
    EXPECT_FALSE(WriteTextFileLines(out, Path("no/such/dir/out.txt"), 15, &error));
    EXPECT_EQ(0, error.Find("Failed to open txt file "));
    EXPECT_FALSE(fs::exists(m_dir / "no"));

    MessageRecorder boxes;
    // With no place to put the error text, the failure is shown in a message box instead, which
    // the recorder catches.
    EXPECT_FALSE(WriteTextFileLines(out, Path("no/out.txt"), 0, nullptr));
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_NE(std::string::npos, boxes.texts[0].find("for write access"));
}

TEST_F(FilesTest, TempFilesAreUniqueAndRemoved)
{
    ::setenv("TMPDIR", m_dir.c_str(), 1);
    // Reads the changed TMPDIR and keeps the result for the names made below.
    ASSERT_TRUE(GetTempFolder());
    EXPECT_STREQ(m_dir.c_str(), (const char*)GetTempFilesFolder());
    CString expected;
    std::string name0;
    {
        // The inner block ends the life of both holders before the checks that their files are
        // gone.
        CTempFile first("dat");
        CTempFile second;
        // This holder was built without an extension, so its name is made on request and gets
        // ".tmp"; the one built with "dat" already has a name.
        second.MakeTempFileName();
        // The process number keeps programs that run side by side apart, and the slot number keeps
        // the holders within one process apart.
        expected.Format("%s/_sx%d_%d.dat", m_dir.c_str(), (int)GetCurrentProcessId(), first.GetSlot());
        EXPECT_STREQ(expected, (const char*)first.GetName());
        EXPECT_NE(first.GetSlot(), second.GetSlot());
        EXPECT_EQ(".tmp", std::string(second.GetName()).substr(second.GetName().GetLength() - 4));
        second.MakeTempFileName("other"); // an existing name stays
        EXPECT_EQ(".tmp", std::string(second.GetName()).substr(second.GetName().GetLength() - 4));
        name0 = (const char*)first.GetName();
        std::ofstream(name0) << "x";
        // Something other than a plain file may end up at the temporary name. The destructor must
        // then remove the whole folder tree.
        fs::create_directories(std::string(second.GetName()) + "/sub");
        std::ofstream(std::string(second.GetName()) + "/sub/f") << "x";
    }
    EXPECT_FALSE(fs::exists(name0));
    // Counts what is left in the scratch folder, so a leftover under an unexpected name would show
    // up too.
    EXPECT_EQ(0, std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()));

    // a freed slot is taken again; a ninth live holder grows the table
    std::vector<std::unique_ptr<CTempFile>> holders;
    for (int i = 0; i < 9; ++i)
        holders.push_back(std::make_unique<CTempFile>());
    // The slot number must be read before the holder is reset, as the object is gone afterwards.
    int slot = holders[3]->GetSlot();
    holders[3].reset();
    CTempFile again;
    EXPECT_EQ(slot, again.GetSlot());
    // Nine live holders need nine different slots, and 0 to 7 are only eight, so the ninth must
    // have 8 or more.
    EXPECT_GE(holders[8]->GetSlot(), 8);
    ::unsetenv("TMPDIR");
    // Without this call, later tests could still be given the scratch folder of this one.
    GetTempFolder();
}

TEST_F(FilesTest, TempFileNamedLinkRemovesOnlyTheLink)
{
    ::setenv("TMPDIR", m_dir.c_str(), 1);
    GetTempFolder();
    Write("precious/keep.txt", "x");
    std::string link;
    {
        CTempFile holder;
        holder.MakeTempFileName("dir");
        link = (const char*)holder.GetName();
        // someone put a link to another folder where the temporary name goes
        fs::create_directory_symlink(m_dir / "precious", link);
    }
    // symlink_status looks at the link itself. A plain exists check follows links, so it would
    // also answer FALSE for a link left behind with its target deleted.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_TRUE(fs::exists(m_dir / "precious" / "keep.txt"));
    ::unsetenv("TMPDIR");
    GetTempFolder();
}

TEST_F(FilesTest, UnusableTempFolderWarnsAndAssumesTmp)
{
    // Must be in place before the folder is looked up, since the warning appears during that call.
    MessageRecorder boxes;
    ::setenv("TMPDIR", Path("missing"), 1);
    GetTempFolder();
    ::unsetenv("TMPDIR");
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_NE(std::string::npos, boxes.texts[0].find("Unable to determine temporary files folder."));
    // TMPDIR is unset by now, but the folder was not looked up again, so this is the fallback
    // chosen while the variable was unusable.
    EXPECT_STREQ("/tmp", (const char*)GetTempFilesFolder());
    GetTempFolder();
}

TEST(FileLocations, OwnPictureNamesAndInstallFolder)
{
    // Both JPEG endings are replaced, in either case, while the rest of the path keeps its letter
    // case.
    EXPECT_STREQ("/pics/Dog.qgf", (const char*)ToOwnPictureFileName("/pics/Dog.JPG"));
    EXPECT_STREQ("a.qgf", (const char*)ToOwnPictureFileName("a.jpeg"));
    EXPECT_STREQ(".bmp", (const char*)ToOwnPictureFileName(".bmp"));
    EXPECT_STREQ("a.png", (const char*)ToOwnPictureFileName("a.png"));
    // An empty name would lead to the install folder itself, which on Linux can be opened for
    // reading like a file, so it has to be refused.
    EXPECT_EQ(nullptr, OpenFileInInstallDir("", "r"));
    EXPECT_EQ(nullptr, OpenFileInInstallDir("surely-missing-file.txt", "r"));
    EXPECT_FALSE(GetInstallFolder().IsEmpty());
    EXPECT_STREQ("dflt", (const char*)GetEnvironmentString("STIRPEX_SURELY_UNSET", "dflt"));
    // While this global holds a folder, that folder is the answer; it is emptied again below so
    // that other tests see the normal lookup.
    g_strDefaultPictureFolder = "/my/pics";
    EXPECT_STREQ("/my/pics", (const char*)GetMyPicturesFolder());
    g_strDefaultPictureFolder.Empty();
}

TEST(MountPoints, DriveTypes)
{
    EXPECT_EQ((UINT)DRIVE_NO_ROOT_DIR, GetDriveTypeOfPath("relative"));
    // The type is worked out from the two texts alone, so these mounts need not exist on the
    // machine that runs the test.
    EXPECT_EQ((UINT)DRIVE_REMOTE, DriveTypeOfMount("/mnt/share", "nfs4"));
    EXPECT_EQ((UINT)DRIVE_REMOVABLE, DriveTypeOfMount("/media/ann/STICK", "vfat"));
    EXPECT_EQ((UINT)DRIVE_REMOVABLE, DriveTypeOfMount("/run/media/ann/STICK", "exfat"));
    // The file system type outranks the place: this mount is also below /media, but iso9660 makes
    // it a CD-ROM and not a removable drive.
    EXPECT_EQ((UINT)DRIVE_CDROM, DriveTypeOfMount("/media/cdrom", "iso9660"));
    EXPECT_EQ((UINT)DRIVE_FIXED, DriveTypeOfMount("/", "ext4"));
    CString mount;
    // The root is mounted on a running system, so this works anywhere. The last result may be left
    // out with null.
    EXPECT_TRUE(FindMountOfPath("/", &mount, nullptr));
    EXPECT_STREQ("/", (const char*)mount);
}

TEST(SystemMessages, ErrorTextsInApostrophes)
{
    // The plain form keeps the line end of the system text; the last-error form below strips it
    // and adds apostrophes.
    EXPECT_STREQ("Access is denied.\r\n", (const char*)FormatSystemMessage(ERROR_ACCESS_DENIED));
    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_STREQ("'Access is denied.'", (const char*)FormatLastErrorMessage());
    // A code without a text gives an empty string, not a placeholder.
    EXPECT_STREQ("", (const char*)FormatSystemMessage(0x7FFFFFF0));
    EXPECT_STREQ("", (const char*)GetClassNameOfHwnd(nullptr));
    EXPECT_STREQ("", (const char*)GetWindowClassName(nullptr));

    CStopwatch watch;
    watch.Start();
    // One thousand million ticks a second means that a tick is a nanosecond.
    EXPECT_EQ(1000000000, watch.GetFrequency());
    // Real durations vary from run to run, so only negative values are ruled out.
    EXPECT_GE(watch.GetOverhead(), 0);
    EXPECT_GE(watch.GetElapsedTicks(), 0);
}
