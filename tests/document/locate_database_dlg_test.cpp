// The Database Locator: the drives it offers from the mount table, the files
// it takes for databases, their order, the search of a folder tree and of the
// recently used folders, the check of the recently used list, and copying a
// found database elsewhere, driven through its dialog.
#include "document/document_hooks.h"
#include "document/kn_doc_locate_database_cmd.h"
#include "document/locate_database_dlg.h"
#include "foundation/number_text.h"
#include "platform/core/shown_characters.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/recent_file_list.h"
#include "platform/gui/window_qt.h"
#include "platform/gui/work_area.h"
#include "tests/document/doc_test_util.h"
#include "tests/support/box_during_long_job.h"
#include "tests/support/modal_windows_guard.h"
#include "tests/support/window_drag.h"
#include "tests/support/window_pictures.h"
#include "tests/ui/column_texts_cut.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <sys/time.h>

namespace {

using CLocated = CLocateDatabaseDlg::CLocatedDatabase;

// Reads the whole file unformatted, so that two files can be compared byte for byte. A file that
// cannot be opened gives no bytes instead of an error, because a stream that failed to open is at
// its end at once.
Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A database of `animals` animals and two contacts.
Bytes DatabaseBytes(int animals)
{
    CKnDoc doc;
    for (int i = 0; i < animals; ++i)
        doc.GetAnimals().AddRecord(doc.GetAnimals().CreateRecordObject());
    // The contacts stay at two whatever is asked for, so the number of animals is what tells one
    // test database from another in the rows found.
    for (int i = 0; i < 2; ++i)
        doc.GetContacts().AddRecord(doc.GetContacts().CreateRecordObject());
    return StoreDocument(doc);
}

// Sets the access time and the modification time alike, in whole seconds. It has to follow the
// last write to the file, since writing sets the modification time anew and the rows are ordered
// by it.
void SetModified(const std::string& path, time_t seconds)
{
    const timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimes(path.c_str(), times);
}

TEST(LocateDatabase, FilesAreTakenByTheExtensionsOfDatabasesPreviousVersionsAndBackups)
{
    // The extension is given without its dot, and the second argument is the extension of
    // databases. Kind 0 is a database, 1 a previous version, 2 a backup and -1 a file that is not
    // taken. The digit of a previous version starts at 1, so "gz0" is refused, and the whole
    // extension has to match, so "gz" and "gzkk" are refused too.
    const struct {
        const char* extension;
        int kind;
    } cases[] = {{"gzk", 0}, {"GZK", 0}, {"gz1", 1}, {"gz9", 1},  {"GZ3", 1}, {"gz0", -1},
                 {"bak", 2}, {"BAK", 2}, {"gz", -1}, {"txt", -1}, {"", -1},   {"gzkk", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(GetLocatedFileKind(c.extension, "gzk"), c.kind) << c.extension;
}

TEST(LocateDatabase, DrivesAreTheMountsThatHoldTheUsersFiles)
{
    // The lines have the form of the system's mount table: device, mount point, file system,
    // options and two numbers. A space in a mount point is written there as the octal escape \040,
    // so the stick's folder has to come out as "DOG SHOW". The last line has too few proper fields
    // and must be passed over without upsetting the others.
    const char* table = "proc /proc proc rw 0 0\n"
                        "sysfs /sys sysfs rw 0 0\n"
                        "tmpfs /dev/shm tmpfs rw 0 0\n"
                        "/dev/vda / ext4 rw 0 0\n"
                        "/dev/vda2 /boot ext4 rw 0 0\n"
                        "/dev/vdb /home xfs rw 0 0\n"
                        "/dev/sdb1 /media/kim/DOG\\040SHOW vfat rw 0 0\n"
                        "/dev/sdc1 /run/media/kim/STICK exfat rw 0 0\n"
                        "server:/kennel /mnt/nas nfs4 rw 0 0\n"
                        "/dev/sr0 /mnt/cd iso9660 ro 0 0\n"
                        "tmpfs /run tmpfs rw 0 0\n"
                        "/dev/loop3 /snap/core/1 squashfs ro 0 0\n"
                        "overlay /home overlay rw 0 0\n"
                        "not a mount line\n";
    std::vector<CMountedDrive> drives;
    ParseMountedDrives(table, drives);
    std::vector<std::pair<std::string, UINT>> found;
    for (const CMountedDrive& drive : drives)
        found.emplace_back(drive.mountPoint.GetString(), drive.driveType);
    // The drives come in the order of their mount points, not of the table: /mnt/cd precedes
    // /mnt/nas although its line comes later. Kernel file systems, memory file systems, /boot and
    // the snap image are left out. The type follows from where and how a drive is mounted: below
    // /media or /run/media it is removable, nfs4 is remote and iso9660 is an optical disc.
    EXPECT_EQ(found, (std::vector<std::pair<std::string, UINT>>{{"/", DRIVE_FIXED},
                                                                {"/media/kim/DOG SHOW", DRIVE_REMOVABLE},
                                                                {"/mnt/cd", DRIVE_CDROM},
                                                                {"/mnt/nas", DRIVE_REMOTE},
                                                                {"/run/media/kim/STICK", DRIVE_REMOVABLE}}))
        << "/home is hidden by the later overlay mount, which is no device";
}

TEST(LocateDatabase, GroupsAreOfferedOnlyWhereTheyDifferFromOneDriveAndFromAll)
{
    // Builds the list of locations for the given drives and returns each item as its text, a bar
    // and its data. The numbers in `fixed` and `removable` are indexes into `labels`. No case has
    // network drives, and every drive is described as "Fixed", since the description is only
    // passed through to the text.
    const auto items = [](std::vector<const char*> labels, std::vector<UINT> fixed, std::vector<UINT> removable,
                          BOOL bRecent) {
        CStringArray labelArray, descriptions;
        for (const char* label : labels) {
            labelArray.Add(label);
            descriptions.Add("Fixed");
        }
        CUIntArray fixedArray, network, removableArray;
        for (UINT i : fixed)
            fixedArray.Add(i);
        for (UINT i : removable)
            removableArray.Add(i);
        CStringArray out;
        CDWordArray data;
        BuildLocationItems(labelArray, descriptions, fixedArray, network, removableArray, bRecent, out, data);
        std::vector<std::string> texts;
        // The data is unsigned, so it is cast to int to show the codes of the groups as negative
        // numbers: 0xFFFFFFFF reads as -1. Items of single drives carry the index of the drive
        // instead, from 0 up.
        for (INT_PTR i = 0; i < out.GetSize(); ++i)
            texts.push_back(std::string(out[i].GetString()) + "|" + std::to_string(static_cast<int>(data[i])));
        return texts;
    };
    // One fixed drive and an optical one: both, and all drives.
    EXPECT_EQ(items({"/", "/mnt/cd"}, {0}, {}, FALSE),
              (std::vector<std::string>{"Drive /\tFixed|0", "Drive /mnt/cd\tFixed|1", "All Drives\t/ /mnt/cd|-1"}));
    // Only fixed drives: their group would be all drives.
    EXPECT_EQ(items({"/", "/home"}, {0, 1}, {}, TRUE),
              (std::vector<std::string>{"Drive /\tFixed|0", "Drive /home\tFixed|1", "All Drives\t/ /home|-1",
                                        "Recently saved database folders|-5"}));
    // Two of the three drives are fixed, so their group differs from all drives and is offered as
    // -2. The one removable drive gets no group of its own, as that would be the same as the drive
    // itself.
    EXPECT_EQ(items({"/", "/home", "/media/a"}, {0, 1}, {2}, FALSE),
              (std::vector<std::string>{"Drive /\tFixed|0", "Drive /home\tFixed|1", "Drive /media/a\tFixed|2",
                                        "All Fixed Drives\t/ /home|-2", "All Drives\t/ /home /media/a|-1"}));
    // With a single drive, "All Drives" would repeat it, so the drive is the only item.
    EXPECT_EQ(items({"/"}, {0}, {}, FALSE), (std::vector<std::string>{"Drive /\tFixed|0"}));
}

TEST(LocateDatabase, RowsAreNewestFirstThenFewerAnimalsThenByNameWhateverTheCase)
{
    // Makes a row with just the three values that decide its place; the rest stays as a new row
    // has it.
    const auto row = [](DWORD time, int animals, const char* name) {
        CLocated located;
        located.m_lastWritten = {time, 0};
        located.m_nAnimals = animals;
        located.m_strFileName = name;
        return located;
    };
    CSortedArrayEx<CLocated> rows;
    // The rows are added out of order on purpose. Times 30 and 20 put new.gzk and old.gzk first;
    // of the three rows with time 10, c.gzk leads with 2 animals against 5, and A.gzk and b.gzk,
    // equal in both, are left to their names.
    for (const CLocated& located :
         {row(10, 5, "b.gzk"), row(20, 5, "old.gzk"), row(10, 5, "A.gzk"), row(10, 2, "c.gzk"), row(30, 9, "new.gzk")})
        rows.AddSorted(located);
    std::vector<std::string> names;
    for (INT_PTR i = 0; i < rows.GetSize(); ++i)
        names.push_back(rows[i].m_strFileName.GetString());
    EXPECT_EQ(names, (std::vector<std::string>{"new.gzk", "old.gzk", "c.gzk", "A.gzk", "b.gzk"}));
    // The search uses the same order as the insertion, so a newly made row with equal values finds
    // the stored one at its index, 2.
    EXPECT_EQ(rows.FindSorted(row(10, 2, "c.gzk")), 2);
}

TEST(LocateDatabase, OnlyReadableDatabasesOfThisProgramAreSummarised)
{
    const std::string folder = ScratchPath("summary");
    // The intact bytes are kept in memory, and each damaged or shortened file below is made from
    // them.
    Bytes good = DatabaseBytes(3);
    WriteFileBytes(folder + "-good.gzk", good);
    CLocated row;
    ASSERT_TRUE(ReadDatabaseSummary((folder + "-good.gzk").c_str(), row));
    EXPECT_EQ(row.m_nAnimals, 3);
    EXPECT_EQ(row.m_nContacts, 2);
    // The description has to mention both counts, 2 contacts and 3 animals; the rest of its
    // wording is left open.
    EXPECT_NE(row.m_strDescription.Find("2 "), -1) << row.m_strDescription.GetString();
    EXPECT_NE(row.m_strDescription.Find("3 "), -1) << row.m_strDescription.GetString();
    struct {
        const char* name;
        size_t offset;
        BYTE value;
    } damages[] = {{"wrong magic", 0, 0x00}, {"wrong application", 6, 'x'}, {"later build", 15, 0x7F}};
    // Each case starts from a fresh copy and changes a single byte, so a refusal can only come
    // from that byte and not from the damage of the case before.
    for (const auto& damage : damages) {
        Bytes bad = good;
        bad[damage.offset] = damage.value;
        WriteFileBytes(folder + "-bad.gzk", bad);
        EXPECT_FALSE(ReadDatabaseSummary((folder + "-bad.gzk").c_str(), row)) << damage.name;
    }
    // The check reads up to the registers: a file cut short in them is refused.
    for (const size_t size : {size_t(0), size_t(10), good.size() / 2}) {
        // The sizes are an empty file, one of 10 bytes, which ends before offset 15 where the
        // build was altered above, and one that loses its second half.
        WriteFileBytes(folder + "-short.gzk", Bytes(good.begin(), good.begin() + long(size)));
        EXPECT_FALSE(ReadDatabaseSummary((folder + "-short.gzk").c_str(), row)) << size << " bytes";
    }
    EXPECT_FALSE(ReadDatabaseSummary((folder + "-missing.gzk").c_str(), row));
}

TEST(LocateDatabase, TheRecentListCheckSaysWhatItFoundAndRemoved)
{
    CStringArray none;
    // The sentence is 41 characters long, so only the beginning is compared and notes may follow
    // it.
    EXPECT_STREQ(FormatRecentListCheck(0, none).Left(41), "The recently used database list is empty.");
    // The first argument is the number of entries before the check, the second the entries
    // removed. A Find that gives 0 means that the message starts with the text, which leaves the
    // wording of the notes after it open.
    const CString allGood = FormatRecentListCheck(3, none);
    EXPECT_EQ(allGood.Find("The recently used database list contains 3 entries, all of which currently exist and "
                           "appear to be Stirpex databases.\r\n\r\nNOTE:\r\nThe checks carried out here"),
              0)
        << allGood.GetString();
    // With something removed the message changes in three ways: it speaks of what the list
    // "contained", it names the removed entries one to a line, and the single note becomes
    // numbered notes, the second of them about the removal.
    CStringArray one;
    one.Add("/home/kim/gone.gzk");
    const CString oneOfTwo = FormatRecentListCheck(2, one);
    EXPECT_EQ(oneOfTwo.Find("The recently used database list contained 2 entries, one of which did not exist or did "
                            "not appear to be a Stirpex database.\r\n\r\nThe following entry has been removed from the "
                            "list:\r\n- /home/kim/gone.gzk\r\n\r\nNOTES:\r\n1. The checks"),
              0)
        << oneOfTwo.GetString();
    EXPECT_NE(oneOfTwo.Find("\r\n2. When entries are removed"), -1);
    // Both of two entries are removed, which is worded as "none of which", and the list of
    // removals gives its number. The single entry of a list of one has a sentence of its own,
    // checked last.
    CStringArray two = one;
    two.Add("/media/stick/x.gzk");
    EXPECT_EQ(FormatRecentListCheck(2, two).Find("The recently used database list contained 2 entries, none of which "
                                                 "currently exist or appear to be Stirpex databases.\r\n\r\nThe "
                                                 "following 2 entries have been removed from the list:"),
              0);
    EXPECT_EQ(FormatRecentListCheck(1, one).Find("The recently used database list contained 1 entry which does not "
                                                 "exist or appear to be a Stirpex database."),
              0);
}

// Gives each test a folder tree of its own and runs the real dialog over it. SetUp writes four
// databases and two files that must not be found; RunDialog shows the dialog with that folder as
// its one drive and hands it to the test's function; Rows turns the result into text. What a test
// wants to check after the dialog has closed has to be copied out of it inside that function.
class LocateDatabaseDialog : public ::testing::Test, protected CModalWindowsGuard {
protected:
    void SetUp() override
    {
        // The test's name is part of the folder's name, so that tests do not meet in one folder.
        // What an interrupted run may have left there is removed first, as a leftover database
        // would add a row.
        m_folder = ScratchPath("locator") + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder + "/Dogs/2025/old");
        std::filesystem::create_directories(m_folder + "/Empty");
        // The four databases hold 4, 3, 2 and 1 animals, so a row can be recognised by its count
        // as well as by its name. Litters.GZK and Kennel.BAK have their extensions in capitals,
        // which the search has to accept.
        WriteFileBytes(m_folder + "/Dogs/Kennel.gzk", DatabaseBytes(4));
        WriteFileBytes(m_folder + "/Dogs/Kennel.gz1", DatabaseBytes(3));
        WriteFileBytes(m_folder + "/Dogs/2025/Kennel.BAK", DatabaseBytes(2));
        WriteFileBytes(m_folder + "/Dogs/2025/old/Litters.GZK", DatabaseBytes(1));
        // This file has the right extension but is no database, while Kennel.txt below is a
        // database with the wrong extension. Neither may appear in the rows, and so the search has
        // to check both the name and the contents.
        WriteFileBytes(m_folder + "/Dogs/notes.gzk", {'n', 'o', 't', 'e', 's'});
        WriteFileBytes(m_folder + "/Dogs/Kennel.txt", DatabaseBytes(1));
        // The times lie 100 seconds apart and fix the order of the rows, newest first: Kennel.gzk
        // is row 0, Kennel.gz1 row 1, Kennel.BAK row 2 and Litters.GZK row 3. Tests below select
        // rows by these indexes, so a change of the times or a newer file shifts them.
        SetModified(m_folder + "/Dogs/Kennel.gzk", 1700000400);
        SetModified(m_folder + "/Dogs/Kennel.gz1", 1700000300);
        SetModified(m_folder + "/Dogs/2025/Kennel.BAK", 1700000200);
        SetModified(m_folder + "/Dogs/2025/old/Litters.GZK", 1700000100);
        // Marks Kennel.gz1 as a version kept by a save of Kennel.gzk; without this it would be
        // listed as a database of its own. It is done once the file has its final contents and
        // time, because a version counts as one only while it is as it was kept.
        RecordAsKept(m_folder + "/Dogs/Kennel.gzk", {m_folder + "/Dogs/Kennel.gz1"});
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    // The dialog with the scratch folder as its only drive; `work` runs in it.
    INT_PTR RunDialog(CKnDoc* pDoc, CRecentFileList* pRecent, std::function<void(CLocateDatabaseDlg&)> work,
                      CString* pSelected = nullptr)
    {
        CLocateDatabaseDlg dialog(pDoc, pRecent);
        // The function is queued before DoModal and runs once the dialog is up. The text picks out
        // the dialog among the windows that may appear, which is what allows the cast below: the
        // window that carries it is the locator made above.
        AfxPushModalAnswer("Select Location(s):", [this, &work](CWnd* wnd) {
            auto& locator = *static_cast<CLocateDatabaseDlg*>(wnd);
            CMountedDrive drive;
            drive.mountPoint = m_folder.c_str();
            drive.driveType = DRIVE_FIXED;
            // Replaces the drives of the machine the test runs on, so that nothing outside the
            // scratch folder is searched. The folder becomes location 0, which is what the tests
            // hand to Search.
            locator.FillLocations({drive});
            work(locator);
            // A dialog that chose a database has ended itself.
            return locator.m_strSelectedPath.IsEmpty() ? IDCANCEL : AFX_MODAL_KEEP_OPEN;
        });
        const INT_PTR nResult = dialog.DoModal();
        // The path is read after the dialog has closed, while the object still exists. It stays
        // empty when the dialog was cancelled.
        if (pSelected != nullptr)
            *pSelected = dialog.m_strSelectedPath;
        return nResult;
    }
    // Joins the text of columns 1 to 6 of each row with bars: file name, size, animals, kind,
    // drive and folder. Column 0 is left out.
    static std::vector<std::string> Rows(CLocateDatabaseDlg& locator)
    {
        std::vector<std::string> rows;
        for (INT_PTR i = 0; i < locator.m_grid.m_rows.GetSize(); ++i) {
            std::string row;
            for (int column = 1; column < 7; ++column)
                row += std::string(column > 1 ? "|" : "") + locator.m_grid.GetCellText(int(i), column).GetString();
            rows.push_back(row);
        }
        return rows;
    }

    std::string m_folder;
};

TEST_F(LocateDatabaseDialog, SearchingADriveFindsEveryDatabaseInItsFolderTreeNewestFirst)
{
    std::vector<std::string> rows;
    CString found;
    // Records the text of each message box. With no answers given, the question before the search
    // is still passed, so a test that only wants the search to run needs nothing more.
    CBoxScript boxes;
    RunDialog(nullptr, nullptr, [&](CLocateDatabaseDlg& locator) {
        locator.Search(0);
        rows = Rows(locator);
        locator.GetDlgItemText(IDC_LOCATE_FOUND, found);
        locator.m_grid.m_wndList.SetCurSel(0);
        GrabPicture(locator, "database_locator");
    });
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("cursory checks"), std::string::npos);
    // The expected size is formatted by the program's own function from a database built again
    // with 4 animals, so the test depends neither on the size of the format nor on the way numbers
    // are written.
    const std::string size4 = FormatCountAndTotal(0, int(DatabaseBytes(4).size()), -1).GetString();
    ASSERT_EQ(rows.size(), 4u);
    // The whole row is compared here. The drive is the scratch folder, and the folder is given
    // relative to it with a leading slash, so /Dogs and not the full path. The rows after it are
    // checked only for what differs: the kind, the count and the deeper folders.
    EXPECT_EQ(rows[0], "Kennel.gzk|" + size4 + "|4|Database|" + m_folder + "|/Dogs");
    EXPECT_EQ(rows[1].substr(0, 11), "Kennel.gz1|");
    EXPECT_NE(rows[1].find("|3|Old Database|"), std::string::npos);
    EXPECT_NE(rows[2].find("Kennel.BAK|"), std::string::npos);
    EXPECT_NE(rows[2].find("|2|Backup|" + m_folder + "|/Dogs/2025"), std::string::npos);
    EXPECT_NE(rows[3].find("Litters.GZK|"), std::string::npos);
    EXPECT_NE(rows[3].find("|/Dogs/2025/old"), std::string::npos);
    EXPECT_STREQ(found, "4 Databases Found:");
}

// A file named as a previous version is listed as one only where a save of its database
// kept it there and it is as it was kept; written into since, or never kept, it is a
// database of its own.
TEST_F(LocateDatabaseDialog, AFileNamedAsAVersionIsOneOnlyWhereASaveKeptIt)
{
    // The case without a record runs first, since the record made in the second one would
    // otherwise still be there. In the second the file is recorded with 5 animals and then
    // overwritten with 6, so the record no longer fits it. Either way the row has to say
    // "Database".
    for (const bool bWrittenInto : {false, true}) {
        SCOPED_TRACE(bWrittenInto ? "written into since" : "never kept");
        const std::string named = m_folder + "/Dogs/2025/old/Litters.GZ1";
        WriteFileBytes(named, DatabaseBytes(5));
        if (bWrittenInto) {
            RecordAsKept(m_folder + "/Dogs/2025/old/Litters.GZK", {named});
            WriteFileBytes(named, DatabaseBytes(6));
        }
        std::vector<std::string> rows;
        CBoxScript boxes;
        RunDialog(nullptr, nullptr, [&](CLocateDatabaseDlg& locator) {
            locator.Search(0);
            rows = Rows(locator);
        });
        std::string row;
        for (const std::string& each : rows) {
            // An rfind that may only match at position 0 tests whether the row begins with the
            // name.
            if (each.rfind("Litters.GZ1|", 0) == 0)
                row = each;
            // The version that SetUp recorded is the counterpart: it has to remain an "Old
            // Database" while the other file is not one.
            if (each.rfind("Kennel.gz1|", 0) == 0) {
                EXPECT_NE(each.find("|Old Database|"), std::string::npos) << each;
            }
        }
        // The bar before the count and the one after it tie the number to the kind, so "|5|Old
        // Database|" would not match. If the file was not listed at all, `row` is empty and the
        // check fails as well.
        EXPECT_NE(row.find("|" + std::to_string(bWrittenInto ? 6 : 5) + "|Database|"), std::string::npos) << row;
    }
}

// A database file whose path holds characters that the program cannot keep is not
// listed, since nothing could be done with it by that path; the search still goes through
// a folder so named, and after it one message names each such file as far as it can be
// shown and the characters. Names of the code page are listed as any other.
TEST_F(LocateDatabaseDialog, DatabasesTheProgramCannotNameAreNamedAfterTheSearchNotListed)
{
    std::filesystem::create_directories(m_folder + "/\xE7\x8A\xAC/deeper");
    WriteFileBytes(m_folder + "/\xE7\x8A\xAC/deeper/Dogs.gzk", DatabaseBytes(2));
    // This file lies in the same folder but has no extension of a database, so the message after
    // the search must not mention it.
    WriteFileBytes(m_folder + "/\xE7\x8A\xAC/notes.txt", {'x'});
    // The literal is broken before the "d" because a hexadecimal escape takes in each hex digit
    // that follows: "\xB3d" would be read as one number too large for a character.
    WriteFileBytes(m_folder + "/\xC5\x81\xC3\xB3"
                              "d\xC5\xBA.gz1",
                   DatabaseBytes(2));
    WriteFileBytes(m_folder + "/caf\xC3\xA9.gzk", DatabaseBytes(5));
    std::vector<std::string> rows;
    CBoxScript boxes;
    RunDialog(nullptr, nullptr, [&](CLocateDatabaseDlg& locator) {
        locator.Search(0);
        rows = Rows(locator);
    });
    // The four databases of SetUp and the one with an accented name make five; the two files that
    // cannot be named are missing from the rows.
    ASSERT_EQ(rows.size(), 5u);
    // On disk the é is two bytes of UTF-8, in the row it is the single byte E9 of the program's
    // code page. The search therefore has to convert the names it reads.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const std::string& row) { return row.rfind("caf\xE9.gzk|", 0) == 0; }),
              1);
    ASSERT_EQ(boxes.texts.size(), 2u) << "the question before the search, and the message after it";
    const std::string& message = boxes.texts[1];
    // Each character that cannot be kept shows as one question mark, while the ó, which the code
    // page has, stays as the byte F3. The folder above Dogs.gzk is named the same way, so its path
    // reads "/?/deeper/Dogs.gzk".
    EXPECT_EQ(message.find("The search found these database files, but cannot list them:\n\n" + m_folder +
                           "/?\xF3"
                           "d?.gz1\n" +
                           m_folder + "/?/deeper/Dogs.gzk\n"),
              0u)
        << message;
    // As the box shows it: each character itself, beside its code.
    EXPECT_NE(
        AfxShownTextToUtf8(message.c_str())
            .find("in a name: \xC5\x81\xC2\xA0(U+0141), \xC5\xBA\xC2\xA0(U+017A), \xE7\x8A\xAC\xC2\xA0(U+72AC) (each"),
        std::string::npos)
        << message;
}

// A message box that comes while the search runs (a report posted to the main window)
// closes its "Searching - please wait" window; the search goes on and finds them all.
TEST_F(LocateDatabaseDialog, ABoxDuringTheSearchClosesItsWindowAndTheSearchGoesOn)
{
    std::vector<std::string> rows;
    // The question before the search is answered by its own text, which leaves the box that comes
    // during the search to the helper declared next.
    AfxPushModalAnswer("cursory checks", IDYES);
    CBoxDuringLongJob box;
    RunDialog(nullptr, nullptr, [&](CLocateDatabaseDlg& locator) {
        locator.Search(0);
        rows = Rows(locator);
    });
    // Asserted and not just expected, because the checks after it read the first window shown.
    ASSERT_TRUE(box.m_bBoxShown);
    ASSERT_FALSE(box.m_shown.empty());
    EXPECT_NE(std::string::npos, box.m_shown[0].strText.find("Searching - please wait"));
    EXPECT_TRUE(box.m_shown[0].bRegistered);
    EXPECT_EQ("", box.m_shown[0].strLayoutFaults);
    // The wait window has to be gone while the box is up, and yet all four databases are found, so
    // closing the window does not cancel the search.
    EXPECT_FALSE(box.m_bJobWindowDuringBox) << "the window stayed up under the box";
    EXPECT_EQ(4u, rows.size());
    EXPECT_TRUE(CBoxDuringLongJob::RegistriesEmpty());
}

// The list's large font in the dialog: every column is as wide as its title and the
// values found, and the list scrolls sideways to what lies beyond.
TEST_F(LocateDatabaseDialog, EveryColumnFitsItsTitleAndTheValuesFound)
{
    // Starts with a value that fails the last check, so the test cannot pass when the function
    // inside the dialog never ran.
    std::vector<std::string> cut = {"not searched"};
    int rows = 0;
    CBoxScript boxes;
    RunDialog(nullptr, nullptr, [&](CLocateDatabaseDlg& locator) {
        locator.Search(0);
        rows = locator.m_grid.GetRowCount();
        cut = ColumnTextsCut(locator.m_grid.m_wndList, rows,
                             [&](int nRow, int nColumn) { return locator.m_grid.GetCellText(nRow, nColumn); });
        GrabPicture(locator, "database_locator_columns");
    });
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(cut, std::vector<std::string>());
}

TEST_F(LocateDatabaseDialog, NoSearchWithoutTheUsersYes)
{
    // Starts with one row, so that the final check for an empty list proves that the rows were
    // read from the dialog after the No.
    std::vector<std::string> rows = {"x"};
    CBoxScript boxes({IDNO});
    RunDialog(nullptr, nullptr, [&](CLocateDatabaseDlg& locator) {
        locator.Search(0);
        rows = Rows(locator);
    });
    EXPECT_TRUE(rows.empty());
}

TEST_F(LocateDatabaseDialog, RecentFoldersAreSearchedWithoutTheirSubFolders)
{
    CRecentFileList recent(0, "Recent File List", "File%d", 4);
    // Both entries lie in the same folder, and Other.gzk does not exist. The folder counts and not
    // the file, and it is searched once: two rows come out, not four. Kennel.BAK and Litters.GZK
    // lie in folders below it and stay out.
    recent.Add((m_folder + "/Dogs/Kennel.gzk").c_str());
    recent.Add((m_folder + "/Dogs/Other.gzk").c_str());
    std::vector<std::string> rows;
    CBoxScript boxes;
    RunDialog(nullptr, &recent, [&](CLocateDatabaseDlg& locator) {
        locator.Search(LOCATE_RECENT_FOLDERS);
        rows = Rows(locator);
    });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].substr(0, 11), "Kennel.gzk|");
    EXPECT_EQ(rows[1].substr(0, 11), "Kennel.gz1|");
}

// Folder names differ by their case too: a recently used database in "Kennel" and one in
// "kennel" are in two folders, and both are searched.
TEST_F(LocateDatabaseDialog, RecentFoldersWhoseNamesDifferOnlyInCaseAreBothSearched)
{
    std::filesystem::create_directories(m_folder + "/Kennel");
    std::filesystem::create_directories(m_folder + "/kennel");
    WriteFileBytes(m_folder + "/Kennel/Upper.gzk", DatabaseBytes(2));
    WriteFileBytes(m_folder + "/kennel/lower.gzk", DatabaseBytes(1));
    CRecentFileList recent(0, "Recent File List", "File%d", 4);
    recent.Add((m_folder + "/Kennel/Upper.gzk").c_str());
    recent.Add((m_folder + "/kennel/lower.gzk").c_str());
    std::vector<std::string> rows;
    CBoxScript boxes;
    RunDialog(nullptr, &recent, [&](CLocateDatabaseDlg& locator) {
        locator.Search(LOCATE_RECENT_FOLDERS);
        rows = Rows(locator);
    });
    // Both files were written just now and have no set times, so the order of the rows is not
    // certain. Sorted by bytes the capital comes first, "Upper.gzk" before "lower.gzk".
    std::sort(rows.begin(), rows.end());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].substr(0, 10), "Upper.gzk|");
    EXPECT_EQ(rows[1].substr(0, 10), "lower.gzk|");
}

// After a search the dialog widens, within the desktop's work area, until every column of
// what it found shows whole; a narrow desktop keeps it inside, the list scrolling sideways.
TEST_F(LocateDatabaseDialog, TheDialogWidensWithinTheWorkAreaUntilEveryColumnShows)
{
    struct Case {
        int nDesktopWidth; // 0: as wide as the dialog before the search, and 40 more
        bool bEveryColumnWhole;
    };
    // The scratch folder's long path is the drive's name: a wide desktop shows it whole.
    for (const Case& c : {Case{2600, true}, Case{0, false}}) {
        SCOPED_TRACE(c.nDesktopWidth);
        int nLacking = -1, nWidthBefore = 0;
        CRect window, desktop;
        CBoxScript boxes;
        RunDialog(nullptr, nullptr, [&](CLocateDatabaseDlg& locator) {
            CRect before;
            locator.GetWindowRect(&before);
            nWidthBefore = before.Width();
            // A desktop with a panel down its left side.
            RECT area = {100, 0, 100 + (c.nDesktopWidth > 0 ? c.nDesktopWidth : before.Width() + 40), 1000};
            ::SystemParametersInfo(SPI_SETWORKAREA, 0, &area, 0);
            // Brings the dialog inside the work area just set before the search widens it. In the
            // narrow case the area is 40 pixels wider than the dialog, enough for it to grow but
            // not enough for all columns.
            locator.CenterWindow();
            locator.Search(0);
            const CColumnListWnd& list = locator.m_grid.m_wndList;
            // The width of all columns less the width the list can show. Above 0, that many pixels
            // are reached only by scrolling sideways; at 0 or below, every column shows whole.
            nLacking = list.m_cxContent - list.m_cxClient;
            locator.GetWindowRect(&window);
            desktop = area;
            GrabPicture(locator, "database_locator_widened_" + std::to_string(c.nDesktopWidth));
        });
        ::SystemParametersInfo(SPI_SETWORKAREA, 0, nullptr, 0);
        // Both cases have to widen the dialog and keep it between the edges of the area; only the
        // wide one may end with nothing lacking.
        EXPECT_EQ(c.bEveryColumnWhole, nLacking <= 0) << nLacking << " pixels lacking";
        EXPECT_GT(window.Width(), nWidthBefore) << "widened";
        EXPECT_GE(window.left, desktop.left);
        EXPECT_LE(window.right, desktop.right);
    }
}

// Before any search the dialog opens wide enough, within the work area, for every column's
// title.
TEST_F(LocateDatabaseDialog, TheDialogOpensWideEnoughForEveryColumnsTitle)
{
    // The area runs from 100 to 1700, so it is 1600 pixels wide and does not begin at 0. A dialog
    // placed without regard to its left edge would fail the check on `window.left`.
    RECT area = {100, 0, 1700, 1000};
    ::SystemParametersInfo(SPI_SETWORKAREA, 0, &area, 0);
    int nLacking = -1;
    CRect window;
    RunDialog(nullptr, nullptr, [&](CLocateDatabaseDlg& locator) {
        const CColumnListWnd& list = locator.m_grid.m_wndList;
        nLacking = list.m_cxContent - list.m_cxClient;
        locator.GetWindowRect(&window);
        GrabPicture(locator, "database_locator_opened");
    });
    ::SystemParametersInfo(SPI_SETWORKAREA, 0, nullptr, 0);
    EXPECT_LE(nLacking, 0) << nLacking << " pixels lacking";
    EXPECT_GE(window.left, area.left);
    EXPECT_LE(window.right, area.right);
}

// The selected database's details show whole in their two lines, at the width the dialog
// opens with and narrower: a folder that fits stays whole with no tip, a long one that
// would wrap to a third line (cut off) is shortened in its middle, its last folder kept,
// and the whole path shows in the details' tip.
TEST_F(LocateDatabaseDialog, ALongFolderIsShortenedInItsMiddleAndWholeInTheTip)
{
    const std::string deep = m_folder + "/Dogs/Kennel Club Registrations Of The Western Hills/2024 Breeding Season "
                                        "Spring And Summer/Copies Made Before Each Championship Show";
    std::filesystem::create_directories(deep);
    WriteFileBytes(deep + "/Deep.gzk", DatabaseBytes(5));
    // Later than the times given in SetUp, so this database is row 0 and Kennel.gzk moves to row
    // 1. The cases below rely on these two indexes.
    SetModified(deep + "/Deep.gzk", 1700000500);
    struct Case {
        const char* name;
        int nRow;
        std::string folder;
        bool bShortened;
    };
    const Case cases[] = {
        {"deep folder", 0, deep, true},
        {"folder that fits", 1, m_folder + "/Dogs", false},
    };
    CBoxScript boxes;
    RunDialog(nullptr, nullptr, [&](CLocateDatabaseDlg& locator) {
        locator.Search(0);
        CWnd* pDetails = locator.GetDlgItem(IDC_LOCATE_DETAILS1);
        // A failed assertion leaves only the function run in the dialog; RunDialog then cancels
        // the dialog as usual, so the test ends and does not hang in it.
        ASSERT_NE(pDetails, nullptr);
        // The Qt label behind the control is needed because it can tell how high its text becomes
        // when wrapped at a given width.
        auto* pLabel = qobject_cast<QLabel*>(QtWidgetFromHwnd(pDetails->GetSafeHwnd()));
        ASSERT_NE(pLabel, nullptr);
        CRect opened;
        locator.GetWindowRect(&opened);
        // The width is reckoned from the opening width each time, so the second round is 120
        // pixels narrower than that.
        for (const int nNarrower : {0, 120}) {
            locator.SetWindowPos(nullptr, 0, 0, opened.Width() - nNarrower, opened.Height(),
                                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(nNarrower) + " pixels narrower");
                locator.m_grid.m_wndList.SetCurSel(c.nRow);
                // Selecting the row is followed by a notice to the dialog, as a selection by the
                // user would be, so that the details and their tip are those of the new row when
                // they are read below.
                locator.m_grid.m_wndList.NotifyParent();
                ASSERT_STREQ(locator.m_grid.m_rows[c.nRow].m_strFolder, c.folder.c_str());
                CString details;
                pDetails->GetWindowText(details);
                const int nPath = details.Find("\nPath:\t");
                ASSERT_GE(nPath, 0) << details.GetString();
                // The searched text "\nPath:\t" is 7 characters long, so the folder begins 7 after
                // the place where it was found and runs to the end of the details.
                const std::string shown = details.Mid(nPath + 7).GetString();
                CRect room;
                pDetails->GetClientRect(&room);
                // The height that the wrapped text needs at the label's width must not exceed the
                // label's height; a third line would be cut off.
                EXPECT_LE(pLabel->heightForWidth(room.Width()), room.Height()) << "both lines show whole: " << shown;
                const CString tip = locator.m_toolTip.GetToolText(pDetails->GetSafeHwnd());
                // At the opening width the short folder has to show whole. When narrower it may be
                // shortened too, and then has to meet the same rules as the long one below.
                if (!c.bShortened && nNarrower == 0) {
                    EXPECT_EQ(shown, c.folder);
                    EXPECT_STREQ(tip, "");
                }
                if (shown == c.folder) {
                    EXPECT_STREQ(tip, "") << "no tip for what shows whole";
                    continue;
                }
                EXPECT_TRUE(c.bShortened || nNarrower > 0) << shown;
                // What stands before the dots has to be the folder's own beginning. The last part,
                // slash included, has to be kept at the end: for the deep folder that is "/Copies
                // Made Before Each Championship Show".
                const size_t nDots = shown.find("...");
                ASSERT_NE(nDots, std::string::npos) << shown;
                EXPECT_EQ(c.folder.substr(0, nDots), shown.substr(0, nDots)) << "its start";
                const std::string last = c.folder.substr(c.folder.rfind('/'));
                EXPECT_EQ(shown.substr(shown.size() - last.size()), last) << "its last folder";
                // The tip gives more than the details' path line: the full folder and also the
                // name of the file in it.
                EXPECT_STREQ(tip, (c.folder + "/" + (c.nRow == 0 ? "Deep.gzk" : "Kennel.gzk")).c_str());
            }
        }
        locator.SetWindowPos(nullptr, 0, 0, opened.Width(), opened.Height(),
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        locator.m_grid.m_wndList.SetCurSel(0);
        locator.m_grid.m_wndList.NotifyParent();
        GrabPicture(locator, "database_locator_long_folder");
    });
}

// The user drags the dialog's corner: it stops at the size it opened with, its controls laid
// out as they were designed, none over another.
TEST_F(LocateDatabaseDialog, TheUserCannotDragTheDialogSmallerThanItOpened)
{
    CSize least, dragged, initial;
    std::vector<std::string> overlaps;
    RunDialog(nullptr, nullptr, [&](CLocateDatabaseDlg& locator) {
        initial = locator.m_sizeInitial;
        QWidget* window = QtWidgetFromHwnd(locator.GetSafeHwnd())->window();
        // The limit is looked at twice: as the minimum size that the Qt window has been given, and
        // as the size at which a drag towards 200 by 120 really stops.
        least = CSize(window->minimumWidth(), window->minimumHeight());
        const QSize after = DragWindowCornerTo(window, QSize(200, 120));
        dragged = CSize(after.width(), after.height());
        auto place = [&](int nId) {
            CRect rect;
            locator.GetDlgItem(nId)->GetWindowRect(&rect);
            return rect;
        };
        const int kPlaced[] = {IDC_LOCATE_LOCATIONS,
                               IDC_LOCATE_SEARCH,
                               IDC_LOCATE_GRID,
                               IDC_LOCATE_SELECTED_GROUP,
                               IDC_LOCATE_OPEN,
                               IDC_LOCATE_IMPORT,
                               IDOK,
                               IDCANCEL};
        for (const int nFirst : kPlaced)
            for (const int nSecond : kPlaced) {
                CRect both;
                // Comparing the ids takes each pair once and never a control with itself.
                // IntersectRect gives a nonzero result only when the two rectangles share an area,
                // so controls that merely touch do not count.
                if (nFirst < nSecond && both.IntersectRect(place(nFirst), place(nSecond)))
                    overlaps.push_back(std::to_string(nFirst) + " over " + std::to_string(nSecond));
            }
        GrabPicture(locator, "database_locator_dragged_smallest");
    });
    // Without this, two sizes of 0 would satisfy the comparisons below if the dialog had never
    // been measured.
    EXPECT_GT(initial.cx, 0);
    EXPECT_EQ(least, initial);
    EXPECT_EQ(dragged, initial);
    // The message after the check is only evaluated when the check fails, and then there is a
    // first overlap to show.
    EXPECT_TRUE(overlaps.empty()) << overlaps.front();
}

TEST_F(LocateDatabaseDialog, OpenChoosesTheSelectedDatabase)
{
    CBoxScript boxes;
    CString selected;
    const INT_PTR nResult = RunDialog(
        nullptr, nullptr,
        [&](CLocateDatabaseDlg& locator) {
            locator.Search(0);
            locator.m_grid.m_wndList.SetCurSel(2);
            // Sends the click as the button itself would, with the button's id in the low word and
            // BN_CLICKED in the high word, so the dialog's own handling of the command is tested
            // as well.
            locator.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOCATE_OPEN, BN_CLICKED), 0);
        },
        &selected);
    // The dialog closes itself here: once a path is chosen, RunDialog's function asks to leave the
    // window alone, so IDOK comes from the dialog and not from the test.
    EXPECT_EQ(nResult, IDOK);
    EXPECT_STREQ(selected, (m_folder + "/Dogs/2025/Kennel.BAK").c_str());
}

TEST_F(LocateDatabaseDialog, TheCommandOpensTheChosenDatabaseOnceTheLocatorHasClosed)
{
    CTestProgram program;
    CKnDoc doc;
    CBoxScript boxes;
    // RunDialog cannot serve here, as the command makes the locator itself. The same steps are
    // therefore queued for the window that the command will open.
    AfxPushModalAnswer("Select Location(s):", [this, &program](CWnd* wnd) {
        auto& locator = *static_cast<CLocateDatabaseDlg*>(wnd);
        CMountedDrive drive;
        drive.mountPoint = m_folder.c_str();
        locator.FillLocations({drive});
        locator.Search(0);
        // Nothing may have been opened before the choice; the database is looked for only after
        // Execute has returned, when the locator has closed.
        EXPECT_TRUE(program.openedLater.empty());
        locator.m_grid.m_wndList.SetCurSel(0);
        locator.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOCATE_OPEN, BN_CLICKED), 0);
        return AFX_MODAL_KEEP_OPEN;
    });
    CKnDocLocateDatabase(&doc, ID_DATABASE_LOCATE, CMDKIND_PLAIN).Execute();
    EXPECT_EQ(program.openedLater, std::vector<std::string>{m_folder + "/Dogs/Kennel.gzk"});
}

// Test reads the whole selected file after the user's Yes; a file damaged
// since the search is reported as damaged.
TEST_F(LocateDatabaseDialog, TestReadsTheSelectedDatabaseWholeAfterAYes)
{
    const std::string kennel = m_folder + "/Dogs/Kennel.gzk";
    // The answers in turn: Yes to the search; Yes to the first test and OK to its good result; No
    // to the second test, which ends it there; Yes to the third, then OK to the loading error and
    // OK to the closing message. A box more or less shifts the answers and the indexes checked
    // below.
    CBoxScript boxes({IDYES, IDYES, IDOK, IDNO, IDYES, IDOK, IDOK});
    RunDialog(nullptr, nullptr, [&](CLocateDatabaseDlg& locator) {
        locator.Search(0);
        locator.m_grid.m_wndList.SetCurSel(0);
        locator.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOCATE_TEST, BN_CLICKED), 0);
        locator.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOCATE_TEST, BN_CLICKED), 0);
        const Bytes whole = DatabaseBytes(4);
        // Cuts the file to half after it has been listed. The row still shows what the search
        // found, so only reading the file again can reveal the damage.
        WriteFileBytes(kennel, Bytes(whole.begin(), whole.begin() + long(whole.size() / 2)));
        locator.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOCATE_TEST, BN_CLICKED), 0);
    });
    ASSERT_EQ(boxes.texts.size(), 7u);
    EXPECT_NE(boxes.texts[1].find("Use this option to carry out a more detailed check that selected database - "
                                  "'Kennel.gzk' from drive " +
                                  m_folder),
              std::string::npos)
        << boxes.texts[1];
    EXPECT_EQ(boxes.texts[2].find("The database appears to be OK."), 0u) << boxes.texts[2];
    EXPECT_NE(boxes.texts[3].find("Use this option"), std::string::npos) << "No ends it";
    EXPECT_NE(boxes.texts[4].find("Use this option"), std::string::npos);
    EXPECT_NE(boxes.texts[5].find("Error loading " + kennel), std::string::npos) << boxes.texts[5];
    EXPECT_EQ(boxes.texts[6].find("One or more errors occurred"), 0u) << boxes.texts[6];
}

// A database an old version wrote is summarised without a question; its Test asks, as
// opening it does, and No ends the test, which says so, never the program.
TEST_F(LocateDatabaseDialog, NoToAnOldDatabasesQuestionEndsTheTestAndNeverTheProgram)
{
    WriteFileBytes(m_folder + "/Dogs/Kennel.gzk", OldRegisterBlockFile(DatabaseBytes(4)));
    SetModified(m_folder + "/Dogs/Kennel.gzk", 1700000400);
    CTestProgram program;
    std::vector<std::string> rows;
    // Yes to the search, Yes to the test, No to the question about the old version, OK to the
    // message that the test was ended. The question is the third box, which shows that the search
    // before it did not ask it.
    CBoxScript boxes({IDYES, IDYES, IDNO, IDOK});
    RunDialog(nullptr, nullptr, [&](CLocateDatabaseDlg& locator) {
        locator.Search(0);
        rows = Rows(locator);
        locator.m_grid.m_wndList.SetCurSel(0);
        locator.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOCATE_TEST, BN_CLICKED), 0);
    });
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].substr(0, 11), "Kennel.gzk|");
    EXPECT_NE(rows[0].find("|4|Database|"), std::string::npos) << rows[0];
    ASSERT_EQ(boxes.texts.size(), 4u);
    EXPECT_NE(boxes.texts[2].find("Kennel.gzk was written by an old version of the software"), std::string::npos)
        << boxes.texts[2];
    EXPECT_EQ(boxes.texts[3].find("The test of " + m_folder + "/Dogs/Kennel.gzk was ended"), 0u) << boxes.texts[3];
    // The No must end just the test: no exit of the program may have been asked for.
    EXPECT_TRUE(program.exitCodes.empty());
}

TEST_F(LocateDatabaseDialog, SaveAsRefusesTheSourceAndTheOpenDatabaseAndCopiesElsewhere)
{
    CKnDoc open;
    // Only the path is given to the document and nothing is loaded, as the path is what marks the
    // database as open. FALSE keeps it out of the recently used files.
    open.SetPathName((m_folder + "/Dogs/Kennel.gzk").c_str(), FALSE);
    const std::string copy = m_folder + "/Empty/Copy.gzk";
    CString selected;
    // The first Yes is for the search. Each of the three copies then begins with a question
    // answered Yes; the first two end in a refusal answered OK, the third in the offer to open the
    // copy, answered Yes.
    CBoxScript boxes({IDYES, IDYES, IDOK, IDYES, IDOK, IDYES, IDYES});
    RunDialog(
        &open, nullptr,
        [&](CLocateDatabaseDlg& locator) {
            // Drops whatever was recorded before the search, so that index 0 below is the question
            // of the search.
            boxes.texts.clear();
            locator.Search(0);
            locator.m_grid.m_wndList.SetCurSel(1); // Kennel.gz1
            // The path is the source written in another way, through "..". It has to be recognised
            // as the same file, so comparing the two texts as they stand would not be enough.
            AfxPushFileDialogAnswer((m_folder + "/Dogs/../Dogs/Kennel.gz1").c_str());
            locator.SaveSelectedAs();
            AfxPushFileDialogAnswer((m_folder + "/Dogs/Kennel.gzk").c_str());
            locator.SaveSelectedAs();
            AfxPushFileDialogAnswer(copy.c_str());
            locator.SaveSelectedAs();
        },
        &selected);
    ASSERT_EQ(boxes.texts.size(), 7u);
    EXPECT_NE(boxes.texts[2].find("Source and destination file paths are the same"), std::string::npos);
    EXPECT_NE(boxes.texts[4].find("You cannot use this feature to overwrite the currently open database"),
              std::string::npos);
    EXPECT_NE(boxes.texts.back().find("Would you like to open the copied database immediately?"), std::string::npos);
    EXPECT_EQ(ReadBytes(copy), ReadBytes(m_folder + "/Dogs/Kennel.gz1"));
    // The open database still has the bytes that SetUp wrote, so the refusal came before anything
    // was written to it.
    EXPECT_EQ(ReadBytes(m_folder + "/Dogs/Kennel.gzk"), DatabaseBytes(4));
    // The Yes to opening the copy makes the copy the chosen path, in place of the row that is
    // still selected.
    EXPECT_STREQ(selected, copy.c_str());
}

TEST_F(LocateDatabaseDialog, CheckingTheRecentListRemovesWhatIsNoDatabase)
{
    CRecentFileList recent(0, "Recent File List", "File%d", 4);
    // An added file goes to the front of the list, so Kennel.gzk, added last, is first. Of the
    // others one exists but is no database and one does not exist; the check has to remove both.
    recent.Add((m_folder + "/Dogs/notes.gzk").c_str());
    recent.Add((m_folder + "/Dogs/Missing.gzk").c_str());
    recent.Add((m_folder + "/Dogs/Kennel.gzk").c_str());
    CString message;
    CBoxScript boxes;
    RunDialog(nullptr, &recent, [&](CLocateDatabaseDlg& locator) { message = locator.CheckRecentFileList(); });
    // The size is looked at before the entry is read, so an emptied list fails the comparison and
    // is not read past its end.
    EXPECT_EQ(recent.GetSize() > 0 ? std::string(recent[0].GetString()) : "", m_folder + "/Dogs/Kennel.gzk");
    // A removed entry may be gone from the list or be left as an empty place; both are accepted.
    EXPECT_TRUE(recent.GetSize() < 2 || recent[1].IsEmpty());
    EXPECT_NE(message.Find("contained 3 entries, 2 of which did not exist"), -1) << message.GetString();
    ASSERT_EQ(boxes.types.size(), 1u);
    // The mask takes the icon out of the box's type, whatever buttons it has. The exclamation mark
    // goes with a check that removed entries.
    EXPECT_EQ(boxes.types[0] & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
}

} // namespace
