// A database file's life: new, open, save through "_$v4n3w3.585" with numbered previous
// versions, a save failing at each file step, autosave, the backup reminder, the close
// question and the end of a session.
#include "document/backup_dlgs.h"
#include "document/kn_doc.h"
#include "document/kn_doc_settings.h"
#include "document/previous_versions.h"
#include "fields/ent_config.h"
#include "foundation/date_format.h"
#include "foundation/registry_key.h"
#include "platform/core/file_faults.h"
#include "platform/core/scope_exit.h"
#include "platform/core/system_time.h"
#include "platform/gui/view.h"
#include "records/ent_configs.h"
#include "storage/reg.h"
#include "tests/document/doc_test_util.h"
#include "tests/records/records_test_util.h"
#include "ui/msg_type.h"
#include "ui/settings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool IsVersionRecord(const std::string& name)
{
    return name.size() > 9 && name.compare(name.size() - 9, 9, ".versions") == 0;
}

// The files of a folder with their contents; the record of the kept versions beside a
// database is left out unless asked for (the tests of the record look at it).
std::map<std::string, std::string> FolderContents(const std::string& folder, bool bWithRecords = false)
{
    std::map<std::string, std::string> files;
    if (DIR* pDir = ::opendir(folder.c_str())) {
        while (dirent* pEntry = ::readdir(pDir)) {
            const std::string name = pEntry->d_name;
            struct stat st {};
            // A folder or a fifo is named, never read (reading a fifo waits for a writer).
            if (name != "." && name != ".." && (bWithRecords || !IsVersionRecord(name)) &&
                ::lstat((folder + "/" + name).c_str(), &st) == 0)
                files[name] = S_ISREG(st.st_mode) ? ReadFileText(folder + "/" + name) : std::string("(no file)");
        }
        ::closedir(pDir);
    }
    return files;
}

// The names of the files as versions are numbered, the oldest first: Dogs.gz2~ before
// Dogs.gz2 before Dogs.gz1.
std::vector<std::string> OldestFirst(std::vector<std::string> names)
{
    auto age = [](const std::string& name) {
        const bool bHeld = !name.empty() && name.back() == '~';
        const std::string bare = bHeld ? name.substr(0, name.size() - 1) : name;
        return (bare.empty() ? 0 : bare.back() - '0') * 2 + (bHeld ? 1 : 0);
    };
    std::stable_sort(names.begin(), names.end(),
                     [&](const std::string& first, const std::string& second) { return age(first) > age(second); });
    return names;
}

bool AnyTextHas(const CBoxScript& boxes, const std::string& part)
{
    return std::any_of(boxes.texts.begin(), boxes.texts.end(),
                       [&](const std::string& text) { return text.find(part) != std::string::npos; });
}

// The first bytes of every database file: the header's magic, version 12 and the
// application id.
const std::string kDatabaseStart("\x13\xFD\x0C\x00\x09rovudored", 9 + 5);

// A database with two earlier versions beside it, as the fault tests start.
const std::map<std::string, std::string> kDatabaseAndTwoVersions = {
    {"Dogs.gzk", "the database"}, {"Dogs.gz1", "version 1"}, {"Dogs.gz2", "version 2"}};

class KnDocFileTest : public ::testing::Test {
protected:
    // The program's own record types, as every other test of this program may have
    // defined them already: the database check an open may run then judges the same
    // records in a run of one test as in a run of all.
    static void SetUpTestSuite() { DefineRecordTypesForTests(); }

    void SetUp() override
    {
        static int nFolder = 0;
        m_folder = ScratchPath(("file-" + std::to_string(++nFolder)).c_str());
        ::mkdir(m_folder.c_str(), 0700);
        m_nBackupCount = CKnDoc::s_nBackupCount;
        m_nAutoSaveMinutes = CKnDoc::s_nAutoSaveMinutes;
    }
    void TearDown() override
    {
        AfxFailNthFileCall(0);
        AfxClearTestClock();
        CKnDoc::s_nBackupCount = m_nBackupCount;
        CKnDoc::s_nAutoSaveMinutes = m_nAutoSaveMinutes;
        EmptyFolder();
        ::rmdir(m_folder.c_str());
    }

    std::string PathOf(const char* pszName) const { return m_folder + "/" + pszName; }

    void EmptyFolder() const
    {
        for (const auto& [name, text] : FolderContents(m_folder, true)) {
            if (::unlink((m_folder + "/" + name).c_str()) != 0)
                ::rmdir((m_folder + "/" + name).c_str());
        }
    }

    // The folder holding exactly these files (name, contents), written by earlier saves:
    // Dogs.gz1 to Dogs.gz9 (and those held back, Dogs.gz1~ ...) versions they kept.
    void ResetFolder(const std::map<std::string, std::string>& files) const
    {
        EmptyFolder();
        std::vector<std::string> versions;
        for (const auto& [name, text] : files) {
            WriteFileText(PathOf(name.c_str()), text);
            MakeOld(PathOf(name.c_str()));
            if (name.rfind("Dogs.gz", 0) == 0 && name.size() >= 8 && name[7] >= '1' && name[7] <= '9')
                versions.push_back(name);
        }
        RecordVersions(versions);
    }

    // The files named recorded as versions of Dogs.gzk that its saves kept.
    void RecordVersions(const std::vector<std::string>& names) const
    {
        std::vector<std::string> paths;
        for (const std::string& name : OldestFirst(names))
            paths.push_back(PathOf(name.c_str()));
        RecordAsKept(PathOf("Dogs.gzk"), paths);
    }

    // A new database holding `nAnimals` animals.
    static void MakeDatabase(CKnDoc& doc, int nAnimals)
    {
        ASSERT_TRUE(StartEmptyDatabase(doc));
        for (int i = 0; i < nAnimals; ++i) {
            // Named, as the check deletes an animal without a name.
            CEnt* pEnt = doc.GetAnimals().CreateRecordObject();
            pEnt->SetTextField(a_str_name, CString("Animal ") + char('A' + i % 26));
            doc.GetAnimals().AddRecord(pEnt);
        }
        doc.SetModifiedFlag(TRUE);
    }

    // A database of two animals saved at `path`: the bytes saved, none when it failed.
    static std::string SaveDatabaseOfTwo(const std::string& path)
    {
        CBoxScript boxes;
        CKnDoc source;
        MakeDatabase(source, 2);
        if (!source.OnSaveDocument(path.c_str()))
            return std::string();
        return ReadFileText(path);
    }

    std::string m_folder;
    int m_nBackupCount = 2;
    int m_nAutoSaveMinutes = 5;
};

TEST_F(KnDocFileTest, SavedDatabaseOpensWithItsRecordsAndNothingLeftBeside)
{
    CBoxScript boxes;
    CKnDoc doc;
    MakeDatabase(doc, 3);
    const std::string path = PathOf("Dogs.gzk");
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(FolderContents(m_folder).size(), 1u);
    EXPECT_EQ(ReadFileText(path).substr(0, 2), std::string("\x13\xFD"));

    CKnDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    EXPECT_EQ(opened.GetAnimals().GetAllocationMap().GetCount(), 3);
    EXPECT_FALSE(opened.IsModified());
}

TEST_F(KnDocFileTest, TheAutosaveAdviceSaysHowAutosaveWorksOrOffersToSwitchItOn)
{
    CKnDoc doc;
    CKnDoc::s_nAutoSaveMinutes = 7;
    {
        CBoxScript boxes;
        doc.ShowAutoSaveAdvice(FALSE);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0].rfind("PLEASE NOTE:\n\nIf you make changes to the database you are opening, the "
                                       "database will be automatically saved whenever 7 minute(s)",
                                       0),
                  0u);
        EXPECT_NE(boxes.texts[0].find("(e.g. it isn't on a CD or other read-only drive).\n\nTo adjust"),
                  std::string::npos);
    }
    {
        CBoxScript boxes;
        doc.ShowAutoSaveAdvice(TRUE);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_TRUE(AnyTextHas(boxes, "IMPORTANT: A new database has no filename until you save it"));
    }
    CKnDoc::s_nAutoSaveMinutes = 0;
    {
        CBoxScript boxes({IDNO});
        doc.ShowAutoSaveAdvice(FALSE);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_TRUE(AnyTextHas(boxes, "Do you want to enable auto-saving of the database?"));
        EXPECT_EQ(CKnDoc::s_nAutoSaveMinutes, 0);
    }
    {
        g_bSettingsChanged = FALSE;
        CBoxScript boxes({IDYES, IDOK});
        doc.ShowAutoSaveAdvice(TRUE);
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_EQ(CKnDoc::s_nAutoSaveMinutes, 5);
        EXPECT_TRUE(AnyTextHas(boxes, "To adjust the auto-save time period"));
        // The preference is to be saved, and the information box after an open is not shown again.
        EXPECT_TRUE(g_bSettingsChanged);
        UINT nAnswer = 0;
        EXPECT_FALSE(IsMessageTypeEnabled("AutoSaveInfoOnNewOrOpenDocument", &nAnswer));
    }
    GetMessageTypeStates().RemoveKey("AutoSaveInfoOnNewOrOpenDocument");
    g_bSettingsChanged = FALSE;
}

TEST_F(KnDocFileTest, SavesKeepNumberedPreviousVersions)
{
    struct Case {
        int nBackupCount;
        std::vector<std::string> before;          // the files there before the save
        std::map<std::string, std::string> after; // file -> which earlier file it holds
    };
    const Case cases[] = {
        {2, {"Dogs.gzk", "Dogs.gz1", "Dogs.gz2"}, {{"Dogs.gz1", "Dogs.gzk"}, {"Dogs.gz2", "Dogs.gz1"}}},
        {2, {"Dogs.gzk"}, {{"Dogs.gz1", "Dogs.gzk"}}},
        // A free place stops the move: no version falls off.
        {2, {"Dogs.gzk", "Dogs.gz2"}, {{"Dogs.gz1", "Dogs.gzk"}, {"Dogs.gz2", "Dogs.gz2"}}},
        {3,
         {"Dogs.gzk", "Dogs.gz1", "Dogs.gz3"},
         {{"Dogs.gz1", "Dogs.gzk"}, {"Dogs.gz2", "Dogs.gz1"}, {"Dogs.gz3", "Dogs.gz3"}}},
        {1, {"Dogs.gzk", "Dogs.gz1"}, {{"Dogs.gz1", "Dogs.gzk"}}},
        // None kept: the file is replaced, a version already there stays as it was.
        {0, {"Dogs.gzk", "Dogs.gz1"}, {{"Dogs.gz1", "Dogs.gz1"}}},
        {-3, {"Dogs.gzk"}, {}},
        // No more than nine.
        {12,
         {"Dogs.gzk", "Dogs.gz1", "Dogs.gz2", "Dogs.gz3", "Dogs.gz4", "Dogs.gz5", "Dogs.gz6", "Dogs.gz7", "Dogs.gz8",
          "Dogs.gz9"},
         {{"Dogs.gz1", "Dogs.gzk"},
          {"Dogs.gz2", "Dogs.gz1"},
          {"Dogs.gz3", "Dogs.gz2"},
          {"Dogs.gz4", "Dogs.gz3"},
          {"Dogs.gz5", "Dogs.gz4"},
          {"Dogs.gz6", "Dogs.gz5"},
          {"Dogs.gz7", "Dogs.gz6"},
          {"Dogs.gz8", "Dogs.gz7"},
          {"Dogs.gz9", "Dogs.gz8"}}},
        {2, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nBackupCount);
        EmptyFolder();
        std::vector<std::string> versions;
        for (const std::string& name : c.before) {
            WriteFileText(PathOf(name.c_str()), "old " + name);
            MakeOld(PathOf(name.c_str()));
            if (name != "Dogs.gzk")
                versions.push_back(name);
        }
        RecordVersions(versions);
        CKnDoc::s_nBackupCount = c.nBackupCount;
        CBoxScript boxes;
        CKnDoc doc;
        MakeDatabase(doc, 1);
        ASSERT_TRUE(doc.OnSaveDocument(PathOf("Dogs.gzk").c_str()));
        std::map<std::string, std::string> expected;
        for (const auto& [name, from] : c.after)
            expected[name] = "old " + from;
        auto files = FolderContents(m_folder);
        EXPECT_EQ(files["Dogs.gzk"].substr(0, 2), std::string("\x13\xFD"));
        files.erase("Dogs.gzk");
        EXPECT_EQ(files, expected);
        EXPECT_TRUE(boxes.texts.empty());
    }
}

// A previous version opened as a database (as the damaged file's offer does) is saved
// into itself when a save reaches it (the save command asks first, and saves elsewhere):
// its own name is one of the version places, so no version moves.
TEST_F(KnDocFileTest, AVersionOpenedAsTheDatabaseIsSavedWithoutMovingAVersion)
{
    struct Case {
        const char* pszTarget;
        int nBackupCount;
        std::vector<std::string> before;
    };
    const Case cases[] = {
        {"Dogs.gz1", 2, {"Dogs.gzk", "Dogs.gz1", "Dogs.gz2"}},
        {"Dogs.gz1", 9, {"Dogs.gzk", "Dogs.gz1"}},
        {"Dogs.gz3", 3, {"Dogs.gzk", "Dogs.gz1", "Dogs.gz2", "Dogs.gz3"}},
        // Fewer kept than its number: the database's own newest versions stay too.
        {"Dogs.gz3", 2, {"Dogs.gzk", "Dogs.gz1", "Dogs.gz2", "Dogs.gz3"}},
        // A version of a database of another extension, or of one named with a digit.
        {"Dogs.ab1", 2, {"Dogs.abc", "Dogs.ab1", "Dogs.ab2"}},
        {"Dogs.db2.1", 2, {"Dogs.db2", "Dogs.db2.1", "Dogs.db2.2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszTarget) + " keeping " + std::to_string(c.nBackupCount));
        EmptyFolder();
        // Databases as far as their first bytes go; the first, the database, kept the others.
        std::vector<std::string> versions;
        for (const std::string& name : c.before) {
            WriteFileText(PathOf(name.c_str()), kDatabaseStart + "old " + name);
            MakeOld(PathOf(name.c_str()));
            if (name != c.before.front())
                versions.push_back(PathOf(name.c_str()));
        }
        std::reverse(versions.begin(), versions.end());
        RecordAsKept(PathOf(c.before.front().c_str()), versions);
        CKnDoc::s_nBackupCount = c.nBackupCount;
        CBoxScript boxes;
        CKnDoc doc;
        MakeDatabase(doc, 1);
        ASSERT_TRUE(doc.OnSaveDocument(PathOf(c.pszTarget).c_str()));
        auto files = FolderContents(m_folder);
        EXPECT_EQ(files[c.pszTarget].substr(0, 2), std::string("\x13\xFD"));
        std::map<std::string, std::string> expected;
        for (const std::string& name : c.before)
            expected[name] = name == c.pszTarget ? files[c.pszTarget] : kDatabaseStart + "old " + name;
        EXPECT_EQ(files, expected);
        EXPECT_TRUE(boxes.texts.empty());
    }
}

// A database whose name ends in a digit keeps its previous versions under names of their
// own, its name followed by "." and the digit: never the database itself, nor another
// database named with another digit. Through a link they stand beside the file it leads
// to.
TEST_F(KnDocFileTest, ADatabaseNamedWithADigitKeepsItsVersionsUnderNamesOfItsOwn)
{
    struct Case {
        const char* pszName;
        const char* pszFile;                      // the file saved into
        std::vector<std::string> before;          // the files there before the save
        std::map<std::string, std::string> after; // file -> which earlier file it holds
    };
    const Case cases[] = {
        {"alone", "Dogs.db2", {"Dogs.db2"}, {{"Dogs.db2.1", "Dogs.db2"}}},
        {"beside other databases",
         "Dogs.db2",
         {"Dogs.db2", "Dogs.db1", "Dogs.db3"},
         {{"Dogs.db1", "Dogs.db1"}, {"Dogs.db3", "Dogs.db3"}, {"Dogs.db2.1", "Dogs.db2"}}},
        {"with its versions",
         "Dogs.db2",
         {"Dogs.db2", "Dogs.db2.1", "Dogs.db2.2"},
         {{"Dogs.db2.1", "Dogs.db2"}, {"Dogs.db2.2", "Dogs.db2.1"}}},
    };
    CKnDoc::s_nBackupCount = 2;
    for (const bool bLinked : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.pszName) + (bLinked ? ", through a link" : ""));
            EmptyFolder();
            std::filesystem::remove_all(PathOf("shared"));
            ::mkdir(PathOf("shared").c_str(), 0700);
            const std::string folder = bLinked ? PathOf("shared") : m_folder;
            std::vector<std::string> versions;
            for (const std::string& name : c.before) {
                WriteFileText(folder + "/" + name, "old " + name);
                MakeOld(folder + "/" + name);
                if (name.rfind(std::string(c.pszFile) + ".", 0) == 0)
                    versions.insert(versions.begin(), folder + "/" + name);
            }
            RecordAsKept(folder + "/" + c.pszFile, versions);
            const std::string saved = PathOf(bLinked ? "Dogs.gzk" : c.pszFile);
            if (bLinked) {
                ASSERT_EQ(::symlink((std::string("shared/") + c.pszFile).c_str(), saved.c_str()), 0);
            }
            CBoxScript boxes;
            CKnDoc doc;
            MakeDatabase(doc, 1);
            ASSERT_TRUE(doc.OnSaveDocument(saved.c_str()));
            EXPECT_TRUE(boxes.texts.empty());
            auto files = FolderContents(folder);
            EXPECT_EQ(files[c.pszFile].substr(0, 2), std::string("\x13\xFD"));
            files.erase(c.pszFile);
            files.erase("shared");
            std::map<std::string, std::string> expected;
            for (const auto& [name, from] : c.after)
                expected[name] = "old " + from;
            EXPECT_EQ(files, expected);
        }
    }
    std::filesystem::remove_all(PathOf("shared"));
}

// A file named as a previous version is one only where a save of its database kept it
// and it is still as it was kept, whatever else stands beside it: its database may be
// damaged or missing, the folder copied; a file written into since, or a database of the
// user's that a newcomer beside it never kept, is a database of its own. A save into a
// version moves nothing; a database of its own keeps versions of its own, and the files
// beside it stay as they are.
TEST_F(KnDocFileTest, ANameEndingInADigitIsAVersionOnlyWhereASaveOfItsDatabaseKeptIt)
{
    enum EChange : int {
        AS_KEPT,
        WRITTEN_INTO,     // another program saved into it since
        COPIED_ELSEWHERE, // the folder copied: other inode and time, the same bytes
    };
    struct Case {
        const char* pszName;
        const char* pszFile;
        std::vector<std::string> neighbours; // databases of the program's beside it
        const char* pszKeptBy;               // the database whose save kept it, or none
        EChange nChange;
        const char* pszVersionOf; // the database it is a version of; none: its own
    };
    const Case cases[] = {
        {"alone", "Litter.gz2", {}, nullptr, AS_KEPT, nullptr},
        {"beside a database that never kept it", "Litter.gz2", {"Litter.gzk"}, nullptr, AS_KEPT, nullptr},
        {"beside another program's file", "Dogs.db2", {"Dogs.dbf"}, nullptr, AS_KEPT, nullptr},
        {"beside its database, which kept it", "Dogs.gz1", {"Dogs.gzk"}, "Dogs.gzk", AS_KEPT, "Dogs.gzk"},
        {"its database damaged", "Dogs.gz1", {"Dogs.gzk(damaged)"}, "Dogs.gzk", AS_KEPT, "Dogs.gzk"},
        {"its database missing", "Dogs.gz1", {}, "Dogs.gzk", AS_KEPT, "Dogs.gzk"},
        {"written into since", "Dogs.gz1", {"Dogs.gzk"}, "Dogs.gzk", WRITTEN_INTO, nullptr},
        {"copied with its folder", "Dogs.gz1", {"Dogs.gzk"}, "Dogs.gzk", COPIED_ELSEWHERE, "Dogs.gzk"},
        {"a database of another extension", "Dogs.db2", {"Dogs.db_", "Dogs.dbf"}, "Dogs.dbf", AS_KEPT, "Dogs.dbf"},
        {"beside its database named with a digit", "Dogs.db2.1", {"Dogs.db2"}, "Dogs.db2", AS_KEPT, "Dogs.db2"},
    };
    CKnDoc::s_nBackupCount = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        EmptyFolder();
        std::map<std::string, std::string> before;
        for (std::string name : c.neighbours) {
            std::string text = kDatabaseStart + name;
            if (const size_t nMark = name.find("(damaged)"); nMark != std::string::npos) {
                name.erase(nMark);
                text = std::string(64, '\0');
            }
            before[name] = text;
        }
        const std::string file = PathOf(c.pszFile);
        before[c.pszFile] = kDatabaseStart + "kept";
        for (const auto& [name, text] : before) {
            WriteFileText(PathOf(name.c_str()), text);
            MakeOld(PathOf(name.c_str()));
        }
        if (c.pszKeptBy != nullptr)
            RecordAsKept(PathOf(c.pszKeptBy), {file});
        if (c.nChange == WRITTEN_INTO) {
            WriteFileText(file, kDatabaseStart + "saved into");
            before[c.pszFile] = kDatabaseStart + "saved into";
        } else if (c.nChange == COPIED_ELSEWHERE) {
            ::unlink(file.c_str());
            WriteFileText(file, before[c.pszFile]);
        }
        EXPECT_EQ(std::string(CPreviousVersions::GetVersionOf(file.c_str())),
                  c.pszVersionOf != nullptr ? PathOf(c.pszVersionOf) : "");
        CBoxScript boxes;
        CKnDoc doc;
        MakeDatabase(doc, 1);
        ASSERT_TRUE(doc.OnSaveDocument(file.c_str()));
        EXPECT_TRUE(boxes.texts.empty());
        std::map<std::string, std::string> expected = before;
        expected[c.pszFile] = ReadFileText(file);
        // A database of its own keeps the file it replaced as its own first version.
        if (c.pszVersionOf == nullptr)
            expected[c.pszFile + std::string(".1")] = before[c.pszFile];
        EXPECT_EQ(FolderContents(m_folder), expected);
    }
}

// A damaged database named with a digit offers its own previous versions, never another
// database beside it named with another digit, beside a file of another program too.
TEST_F(KnDocFileTest, ADamagedDatabaseNamedWithADigitOffersOnlyItsOwnVersions)
{
    const std::string path = PathOf("Dogs.db2");
    const std::string good = SaveDatabaseOfTwo(path);
    ASSERT_FALSE(good.empty());
    std::string damaged = good;
    damaged[20] = char(damaged[20] ^ 0x40);
    const CString savedBackupFolder = g_strBackupDeviceDir;
    g_strBackupDeviceDir.Empty();
    ScopeExit restoreFolder([&] { g_strBackupDeviceDir = savedBackupFolder; });
    for (const bool bOwnVersion : {true, false}) {
        SCOPED_TRACE(bOwnVersion ? "with a version of its own" : "without");
        ResetFolder({{"Dogs.db2", damaged}, {"Dogs.dbf", "not ours"}, {"Dogs.db1", good}, {"Dogs.db3", good}});
        if (bOwnVersion) {
            WriteFileText(PathOf("Dogs.db2.1"), good);
            MakeOld(PathOf("Dogs.db2.1"));
            RecordAsKept(path, {PathOf("Dogs.db2.1")});
        }
        CTestProgram program;
        CKnDoc doc;
        CBoxScript boxes({IDYES});
        EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
        ASSERT_EQ(boxes.texts.size(), 1u);
        const std::string& text = boxes.texts[0];
        EXPECT_EQ(text.find("Dogs.db1"), std::string::npos) << text;
        EXPECT_EQ(text.find("Dogs.db3"), std::string::npos) << text;
        if (bOwnVersion) {
            EXPECT_NE(text.find(PathOf("Dogs.db2.1") + " (previous version"), std::string::npos) << text;
            EXPECT_EQ(program.openedLater, std::vector<std::string>{PathOf("Dogs.db2.1")});
        } else {
            EXPECT_NE(text.find("No previous version of Dogs.db2 (Dogs.db2.1 and so on) was found"), std::string::npos)
                << text;
            EXPECT_EQ(program.openedLater, std::vector<std::string>{});
        }
    }
}

TEST_F(KnDocFileTest, AfterAnAutosaveSavesReplaceTheFileAlone)
{
    CBoxScript boxes;
    CKnDoc doc;
    MakeDatabase(doc, 1);
    const std::string path = PathOf("Dogs.gzk");
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    doc.SetPathName(path.c_str(), FALSE);
    doc.SetModifiedFlag(TRUE);
    doc.FileAutoSave();
    EXPECT_TRUE(doc.m_bAutosavedFile);
    EXPECT_EQ(ReadFileText(PathOf("Dogs.gz1")).substr(0, 2), std::string("\x13\xFD"));
    WriteFileText(PathOf("Dogs.gz1"), "kept");
    MakeOld(PathOf("Dogs.gz1"));
    doc.GetAnimals().AddRecord(doc.GetAnimals().CreateRecordObject());
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    EXPECT_EQ(ReadFileText(PathOf("Dogs.gz1")), "kept");
    EXPECT_FALSE(Exists(PathOf("Dogs.gz2")));
    EXPECT_FALSE(Exists(path + "~"));
    CKnDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    EXPECT_EQ(opened.GetAnimals().GetAllocationMap().GetCount(), 2);
}

// A database reached through a symbolic link (into a shared or synchronised folder, say)
// is saved into the file the link leads to, with its previous versions as files of their
// own beside it; the link stays a link, and nothing is written beside it.
TEST_F(KnDocFileTest, ADatabaseReachedThroughALinkIsSavedIntoTheFileItLeadsTo)
{
    struct Case {
        const char* pszName;
        std::vector<std::pair<std::string, std::string>> links; // link under m_folder -> what it says
        const char* pszSaved;                                   // the path saved, under m_folder
        const char* pszFile;                                    // the file it leads to, under m_folder
        bool bFileThere;                                        // the file and a version were there before
    };
    const std::string shared = PathOf("shared");
    const Case cases[] = {
        {"to another folder", {{"link/Dogs.gzk", shared + "/Dogs.gzk"}}, "link/Dogs.gzk", "shared/Dogs.gzk", true},
        {"relative", {{"link/Dogs.gzk", "../shared/Dogs.gzk"}}, "link/Dogs.gzk", "shared/Dogs.gzk", true},
        {"under another name", {{"shared/Current.gzk", "Dogs.gzk"}}, "shared/Current.gzk", "shared/Dogs.gzk", true},
        {"through a second link",
         {{"link/Dogs.gzk", "Chain.gzk"}, {"link/Chain.gzk", "../shared/Dogs.gzk"}},
         "link/Dogs.gzk",
         "shared/Dogs.gzk",
         true},
        {"through a linked folder", {{"link/folder", "../shared"}}, "link/folder/Dogs.gzk", "shared/Dogs.gzk", true},
        {"to a file not there yet",
         {{"link/Dogs.gzk", "../shared/Dogs.gzk"}},
         "link/Dogs.gzk",
         "shared/Dogs.gzk",
         false},
    };
    // The names of a folder, each with what it is.
    auto kinds = [](const std::string& folder) {
        std::map<std::string, std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            found[entry.path().filename().string()] = entry.is_symlink() ? "link" : "no link";
        return found;
    };
    auto linkText = [](const std::string& path) {
        char text[4096];
        const ssize_t nRead = ::readlink(path.c_str(), text, sizeof text);
        return nRead < 0 ? std::string("(no link)") : std::string(text, size_t(nRead));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        EmptyFolder();
        std::filesystem::remove_all(PathOf("link"));
        std::filesystem::remove_all(shared);
        ::mkdir(PathOf("link").c_str(), 0700);
        ::mkdir(shared.c_str(), 0700);
        const std::string file = PathOf(c.pszFile);
        const std::string firstVersion = file.substr(0, file.size() - 1) + "1";
        const std::string secondVersion = file.substr(0, file.size() - 1) + "2";
        if (c.bFileThere) {
            WriteFileText(file, "old database");
            WriteFileText(firstVersion, "old version");
            MakeOld(firstVersion);
            RecordAsKept(file, {firstVersion});
        }
        for (const auto& [link, target] : c.links)
            ASSERT_EQ(::symlink(target.c_str(), PathOf(link.c_str()).c_str()), 0);
        const auto linksBefore = kinds(PathOf("link"));

        CKnDoc::s_nBackupCount = 2;
        CBoxScript boxes;
        CKnDoc doc;
        MakeDatabase(doc, 1);
        ASSERT_TRUE(doc.OnSaveDocument(PathOf(c.pszSaved).c_str()));
        EXPECT_TRUE(boxes.texts.empty());

        for (const auto& [link, target] : c.links)
            EXPECT_EQ(linkText(PathOf(link.c_str())), target) << link;
        EXPECT_EQ(kinds(PathOf("link")), linksBefore);
        EXPECT_EQ(ReadFileText(file).substr(0, 2), std::string("\x13\xFD"));
        std::map<std::string, std::string> kept;
        for (const std::string& version : {firstVersion, secondVersion}) {
            struct stat st {};
            if (::lstat(version.c_str(), &st) == 0)
                kept[version] = S_ISREG(st.st_mode) ? ReadFileText(version) : std::string("(no file)");
        }
        if (c.bFileThere)
            EXPECT_EQ(kept, (std::map<std::string, std::string>{{firstVersion, "old database"},
                                                                {secondVersion, "old version"}}));
        else
            EXPECT_TRUE(kept.empty());

        CKnDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(PathOf(c.pszSaved).c_str()));
        EXPECT_EQ(opened.GetAnimals().GetAllocationMap().GetCount(), 1);
    }
    std::filesystem::remove_all(PathOf("link"));
    std::filesystem::remove_all(shared);
}

TEST_F(KnDocFileTest, PathsThatCannotBeSavedAreRefusedBeforeAnythingIsWritten)
{
    CBoxScript boxes;
    CKnDoc doc;
    MakeDatabase(doc, 1);
    EXPECT_FALSE(doc.OnSaveDocument(PathOf("Dogs").c_str()));
    EXPECT_TRUE(AnyTextHas(boxes, "File name must have an extension"));
    EXPECT_FALSE(doc.OnSaveDocument(""));
    EXPECT_FALSE(doc.OnSaveDocument("Dogs.gzk"));
    EXPECT_TRUE(FolderContents(m_folder).empty());
    EXPECT_TRUE(doc.IsModified());
}

// What a save that stopped left, and what a restore or backup of the same file killed
// mid-way left, goes with the next save.
TEST_F(KnDocFileTest, ALeftoverTemporaryFileIsRemovedFirst)
{
    for (const char* pszLeftover : {"_$v4n3w3.585", "Dogs.gzk.tmp-a1b2c3"}) {
        SCOPED_TRACE(pszLeftover);
        EmptyFolder();
        CBoxScript boxes;
        WriteFileText(PathOf(pszLeftover), "from a save that stopped");
        CKnDoc doc;
        MakeDatabase(doc, 1);
        ASSERT_TRUE(doc.OnSaveDocument(PathOf("Dogs.gzk").c_str()));
        EXPECT_EQ(FolderContents(m_folder).size(), 1u);
    }
}

// Every file call of a save fails in turn: the database and its previous versions stay
// byte for byte as they were, and the user is told; or, where what failed need not stop
// the save (the record of the versions, the removal of the oldest), the save is done and
// the next one leaves nothing behind and sets nothing aside.
TEST_F(KnDocFileTest, ASaveFailingAtAnyStepKeepsEveryFileAsItWas)
{
    struct Case {
        const char* pszName;
        int nBackupCount;
        BOOL bAutosavedFile;
        BOOL bDropsAVersion; // the save's last call removes the version that fell off the end
    };
    const Case cases[] = {
        {"two versions", 2, FALSE, TRUE}, {"none kept", 0, FALSE, FALSE}, {"after an autosave", 2, TRUE, FALSE}};
    const std::string path = PathOf("Dogs.gzk");
    const std::map<std::string, std::string>& before = kDatabaseAndTwoVersions;
    auto restore = [&] { ResetFolder(before); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CKnDoc::s_nBackupCount = c.nBackupCount;
        CKnDoc doc;
        MakeDatabase(doc, 2);
        auto save = [&] {
            doc.m_bAutosavedFile = c.bAutosavedFile;
            doc.SetModifiedFlag(TRUE);
            return doc.OnSaveDocument(path.c_str());
        };
        restore();
        int nCalls = 0;
        {
            CBoxScript boxes;
            AfxFailNthFileCall(0);
            ASSERT_TRUE(save());
            nCalls = AfxFileCallCount();
        }
        // At least: the temporary file opened, written and flushed, and put in place.
        ASSERT_GE(nCalls, 4);
        for (const FileFault fault : {FileFault::DiskFull, FileFault::IoError}) {
            for (int n = 1; n <= nCalls; ++n) {
                SCOPED_TRACE(n);
                restore();
                CBoxScript boxes;
                AfxFailNthFileCall(n, fault);
                const BOOL bSaved = save();
                AfxFailNthFileCall(0);
                auto files = FolderContents(m_folder);
                if (bSaved) {
                    // Only the record of the versions (written before they move and again
                    // once the save is done: either will do) and the removal of the file
                    // that fell off the end may fail without failing the save. That
                    // removal says once what it could not remove, and the next save
                    // removes what is left.
                    EXPECT_TRUE(c.bDropsAVersion);
                    const bool bLeftOver = files.count("Dogs.gz2~") == 1;
                    EXPECT_EQ(files.size(), before.size() + (bLeftOver ? 1 : 0));
                    EXPECT_EQ(boxes.texts.size(), bLeftOver ? 1u : 0u);
                    if (bLeftOver) {
                        EXPECT_TRUE(AnyTextHas(boxes, "Dogs.gz2~"));
                    }
                    EXPECT_FALSE(doc.IsModified());
                    CBoxScript quiet;
                    ASSERT_TRUE(save());
                    EXPECT_EQ(quiet.texts, std::vector<std::string>{});
                    EXPECT_EQ(FolderContents(m_folder).count("Dogs.gz2~"), 0u);
                    continue;
                }
                EXPECT_FALSE(bSaved);
                EXPECT_TRUE(doc.IsModified());
                EXPECT_FALSE(boxes.texts.empty());
                // A failed final rename keeps the new data in the temporary file and names it.
                if (files.erase("_$v4n3w3.585") != 0) {
                    EXPECT_TRUE(AnyTextHas(boxes, "_$v4n3w3.585"));
                }
                EXPECT_EQ(files, before);
            }
        }
        restore();
        ASSERT_TRUE(save());
    }
}

// The program ending at any file step of a save, as in a power cut, leaves the database
// whole under its own name: the old file until the new one replaces it in one step. No
// earlier version is lost before the new file is in place.
TEST_F(KnDocFileTest, TheProcessEndingAtAnyStepOfASaveLeavesTheDatabaseUnderItsName)
{
    CKnDoc::s_nBackupCount = 2;
    const std::string path = PathOf("Dogs.gzk");
    const std::map<std::string, std::string>& before = kDatabaseAndTwoVersions;
    auto restore = [&] { ResetFolder(before); };
    CBoxScript boxes;
    CKnDoc doc;
    MakeDatabase(doc, 2);
    restore();
    AfxFailNthFileCall(0);
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    const int nCalls = AfxFileCallCount();
    const std::string saved = ReadFileText(path);
    ASSERT_GE(nCalls, 5);
    for (int n = 1; n <= nCalls; ++n) {
        SCOPED_TRACE(n);
        restore();
        EXPECT_EXIT(
            {
                AfxFailNthFileCall(n, FileFault::Crash);
                doc.SetModifiedFlag(TRUE);
                doc.OnSaveDocument(path.c_str());
                ::_exit(0);
            },
            ::testing::ExitedWithCode(kFileFaultCrashStatus), "");
        const auto files = FolderContents(m_folder);
        const std::string text = ReadFileText(path);
        EXPECT_TRUE(text == "the database" || text == saved);
        std::multiset<std::string> kept;
        for (const auto& [name, contents] : files)
            kept.insert(contents);
        for (const char* pszOld : {"the database", "version 1"})
            EXPECT_GT(kept.count(pszOld), 0u) << pszOld;
        if (text == "the database") {
            EXPECT_EQ(kept.count("version 2"), 1u);
        }
    }
}

// After the program ended at any file step of a save, the next save keeps every version:
// the database becomes the newest, the others move up one place, and only the oldest of a
// full set falls off. No "~" file or temporary file stays behind; a new file the stopped
// save wrote whole is kept under a name of its own.
TEST_F(KnDocFileTest, TheSaveAfterAProcessEndedAtAnyStepKeepsEveryVersion)
{
    CKnDoc::s_nBackupCount = 2;
    const std::string path = PathOf("Dogs.gzk");
    const std::map<std::string, std::string>& before = kDatabaseAndTwoVersions;
    CBoxScript boxes;
    CKnDoc doc;
    MakeDatabase(doc, 2);
    ResetFolder(before);
    AfxFailNthFileCall(0);
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    const int nCalls = AfxFileCallCount();
    const std::string saved = ReadFileText(path);
    for (int n = 1; n <= nCalls; ++n) {
        SCOPED_TRACE(n);
        ResetFolder(before);
        EXPECT_EXIT(
            {
                AfxFailNthFileCall(n, FileFault::Crash);
                doc.SetModifiedFlag(TRUE);
                doc.OnSaveDocument(path.c_str());
                ::_exit(0);
            },
            ::testing::ExitedWithCode(kFileFaultCrashStatus), "");
        // The stopped save may have put its file in place before it ended, or have written
        // it whole without putting it in place: then it may hold work that is in no other
        // file, and the next save keeps it under a name of its own, saying where.
        const bool bReplaced = ReadFileText(path) == saved;
        const std::string temporary = PathOf(CKnDoc::SAVE_TEMPORARY_NAME);
        const bool bLeftWhole =
            !bReplaced && ::access(temporary.c_str(), F_OK) == 0 && ReadFileText(temporary) == saved;
        doc.SetModifiedFlag(TRUE);
        boxes.texts.clear();
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str())) << (boxes.texts.empty() ? "" : boxes.texts[0]);
        if (bLeftWhole) {
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_NE(boxes.texts[0].find("left a complete database behind"), std::string::npos) << boxes.texts[0];
        } else {
            EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
        }
        std::map<std::string, std::string> expected =
            bReplaced ? std::map<std::string, std::string>{{"Dogs.gzk", saved},
                                                           {"Dogs.gz1", saved},
                                                           {"Dogs.gz2", "the database"}}
                      : std::map<std::string, std::string>{
                            {"Dogs.gzk", saved}, {"Dogs.gz1", "the database"}, {"Dogs.gz2", "version 1"}};
        if (bLeftWhole)
            expected["Dogs (unfinished save).gzk"] = saved;
        EXPECT_EQ(FolderContents(m_folder), expected);
    }
}

// A version saved into since it was kept is given a name of its own by the next save.
// That save failing at any file step leaves every file as it was; the program ending at
// any step, as in a power cut, loses nothing: the saved work stands under one name or the
// other, and the save after it completes the move.
TEST_F(KnDocFileTest, ASaveThatSetsAVersionAsideLosesNothingAtAnyStep)
{
    CKnDoc::s_nBackupCount = 2;
    const std::string path = PathOf("Dogs.gzk");
    const char* const pszOwn = "Dogs (from Dogs.gz1).gzk";
    auto restore = [&] {
        ResetFolder(kDatabaseAndTwoVersions);
        WaitForTheClockToPass(path);
        WriteFileText(PathOf("Dogs.gz1"), "saved into");
    };
    CBoxScript boxes;
    CKnDoc doc;
    MakeDatabase(doc, 2);
    auto save = [&] {
        doc.SetModifiedFlag(TRUE);
        return doc.OnSaveDocument(path.c_str());
    };
    restore();
    AfxFailNthFileCall(0);
    ASSERT_TRUE(save());
    const int nCalls = AfxFileCallCount();
    const std::string saved = ReadFileText(path);
    const std::map<std::string, std::string> done = {
        {"Dogs.gzk", saved}, {pszOwn, "saved into"}, {"Dogs.gz1", "the database"}, {"Dogs.gz2", "version 2"}};
    EXPECT_EQ(FolderContents(m_folder), done);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find(PathOf(pszOwn)), std::string::npos) << boxes.texts[0];
    for (int n = 1; n <= nCalls; ++n) {
        SCOPED_TRACE(n);
        restore();
        const auto before = FolderContents(m_folder);
        AfxFailNthFileCall(n, FileFault::IoError);
        const BOOL bSaved = save();
        AfxFailNthFileCall(0);
        if (!bSaved) {
            auto files = FolderContents(m_folder);
            files.erase("_$v4n3w3.585");
            EXPECT_EQ(files, before);
        }
        restore();
        EXPECT_EXIT(
            {
                AfxFailNthFileCall(n, FileFault::Crash);
                save();
                ::_exit(0);
            },
            ::testing::ExitedWithCode(kFileFaultCrashStatus), "");
        std::multiset<std::string> kept;
        for (const auto& [name, contents] : FolderContents(m_folder))
            kept.insert(contents);
        for (const char* pszOld : {"the database", "saved into", "version 2"})
            EXPECT_GT(kept.count(pszOld), 0u) << pszOld;
        ASSERT_TRUE(save());
        auto files = FolderContents(m_folder);
        EXPECT_EQ(files[pszOwn], "saved into");
        EXPECT_EQ(files.count("_$v4n3w3.585"), 0u);
    }
}

// The folder as a save that stopped half way may leave it, and what the next save makes
// of it; with a file system without hard links the newest version is a copy.
TEST_F(KnDocFileTest, TheSaveAfterOneThatStoppedTakesUpWhatItLeft)
{
    CKnDoc::s_nBackupCount = 2;
    const std::string path = PathOf("Dogs.gzk");
    struct Case {
        const char* pszName;
        std::map<std::string, std::string> files;
        bool bNewestIsALink;
        std::map<std::string, std::string> after; // beside the new Dogs.gzk
    };
    const std::map<std::string, std::string> kept = {{"Dogs.gz1", "the database"}, {"Dogs.gz2", "version 1"}};
    const Case cases[] = {
        {"the oldest held back",
         {{"Dogs.gzk", "the database"}, {"Dogs.gz1", "version 1"}, {"Dogs.gz2~", "version 2"}},
         false,
         kept},
        {"moved up",
         {{"Dogs.gzk", "the database"}, {"Dogs.gz2", "version 1"}, {"Dogs.gz2~", "version 2"}},
         false,
         kept},
        {"linked", {{"Dogs.gzk", "the database"}, {"Dogs.gz2", "version 1"}, {"Dogs.gz2~", "version 2"}}, true, kept},
        {"copied",
         {{"Dogs.gzk", "the database"},
          {"Dogs.gz1", "the database"},
          {"Dogs.gz2", "version 1"},
          {"Dogs.gz2~", "version 2"}},
         false,
         kept},
        {"held back and not removed",
         {{"Dogs.gzk", "the database"}, {"Dogs.gz1", "version 1"}, {"Dogs.gz2", "version 2"}, {"Dogs.gz2~", "old"}},
         false,
         {{"Dogs.gz1", "the database"}, {"Dogs.gz2", "version 1"}}},
        {"a gap below",
         {{"Dogs.gzk", "the database"}, {"Dogs.gz2", "version 2"}},
         false,
         {{"Dogs.gz1", "the database"}, {"Dogs.gz2", "version 2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        ResetFolder(c.files);
        if (c.bNewestIsALink) {
            ASSERT_EQ(::link(path.c_str(), PathOf("Dogs.gz1").c_str()), 0);
            // Recorded by the stopped save before it made the link: a second name no save
            // made is no save's to remove.
            RecordAsKept(path, {PathOf("Dogs.gz1")});
        }
        CBoxScript boxes;
        CKnDoc doc;
        MakeDatabase(doc, 1);
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
        EXPECT_TRUE(boxes.texts.empty()) << boxes.texts[0];
        auto files = FolderContents(m_folder);
        ASSERT_EQ(files.count("Dogs.gzk"), 1u);
        EXPECT_NE(files["Dogs.gzk"], "the database");
        files.erase("Dogs.gzk");
        EXPECT_EQ(files, c.after);
    }
}

// A record that packs itself as a record of another type: written, it would not read back.
class CForeignRecord : public CGenericEnt {
public:
    const CEntConfig* GetConfig() const override
    {
        static const CEntConfig* pForeign = [] {
            auto* pConfig = new CEntConfig;
            pConfig->m_entityType = 0x8F;
            pConfig->FinishFieldLists();
            return pConfig;
        }();
        return pForeign;
    }
};

// Damaged data met while saving fails the save as a file error does: the database and
// its versions stay as they were, the user is told once, the program goes on with the
// changes still to be saved, and a save without the damage goes through.
TEST_F(KnDocFileTest, DamagedDataMetWhileSavingKeepsTheOldFileAndTheChanges)
{
    CKnDoc::s_nBackupCount = 2;
    const std::string path = PathOf("Dogs.gzk");
    ResetFolder(kDatabaseAndTwoVersions);
    CBoxScript boxes;
    CKnDoc doc;
    MakeDatabase(doc, 2);
    CReg& animals = doc.GetAnimals();
    const DWORD nForeign = animals.AddRecord(new CForeignRecord);
    ASSERT_NE(nForeign, NO_RECORD);
    doc.SetModifiedFlag(TRUE);
    EXPECT_FALSE(doc.OnSaveDocument(path.c_str()));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0].rfind("Error saving " + path + ". Data corruption error (unpacking entry)", 0), 0u)
        << boxes.texts[0];
    EXPECT_EQ(FolderContents(m_folder), kDatabaseAndTwoVersions);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_NE(animals.PeekEnt(nForeign), nullptr);

    animals.DeleteEnt(nForeign, NO_RECORD);
    boxes.texts.clear();
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    EXPECT_TRUE(boxes.texts.empty());
    CKnDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    EXPECT_EQ(opened.GetAnimals().GetAllocationMap().GetCount(), 2);
}

TEST_F(KnDocFileTest, AReadOnlyFolderRefusesTheSaveInTheProgramsWords)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    const std::string path = PathOf("Dogs.gzk");
    WriteFileText(path, "the database");
    ::chmod(m_folder.c_str(), 0500);
    CBoxScript boxes;
    CKnDoc doc;
    MakeDatabase(doc, 1);
    EXPECT_FALSE(doc.OnSaveDocument(path.c_str()));
    ::chmod(m_folder.c_str(), 0700);
    EXPECT_TRUE(AnyTextHas(boxes, "Error saving"));
    EXPECT_EQ(ReadFileText(path), "the database");
    EXPECT_EQ(FolderContents(m_folder).size(), 1u);
}

TEST_F(KnDocFileTest, AFileOfAnOldBuildIsKeptOnceAsItsOldFormatCopy)
{
    const std::string path = PathOf("Dogs.gzk");
    CBoxScript boxes;
    CKnDoc doc;
    MakeDatabase(doc, 1);
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    // Build 410 in the header.
    std::string bytes = ReadFileText(path);
    bytes[14] = char(0x9A);
    WriteFileText(path, bytes);

    CKnDoc opened;
    boxes.texts.clear();
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str())) << (boxes.texts.empty() ? "" : boxes.texts.back());
    ASSERT_TRUE(opened.IsOldBuild());
    // The open ran the database check such a file asks for, and its rebuilt indexes are
    // to be saved.
    EXPECT_TRUE(AnyTextHas(boxes, "No errors found. Indexes rebuilt."));
    EXPECT_FALSE(opened.IsAutomaticCheckRequested());
    EXPECT_TRUE(opened.IsModified());
    EXPECT_EQ(opened.GetAnimals().GetAllocationMap().GetCount(), 1);
    opened.SetPathName(path.c_str(), FALSE);
    // Autosave leaves such a file alone.
    opened.FileAutoSave();
    EXPECT_EQ(ReadFileText(path), bytes);
    ASSERT_TRUE(opened.OnSaveDocument(path.c_str()));
    EXPECT_EQ(ReadFileText(PathOf("Dogs.ofd")), bytes);
    EXPECT_FALSE(Exists(PathOf("Dogs.gz1")));
    EXPECT_FALSE(opened.IsOldBuild());

    // A copy made before does not stop the save: the file becomes a numbered version.
    WriteFileText(path, bytes);
    CKnDoc again;
    ASSERT_TRUE(again.OnOpenDocument(path.c_str()));
    ASSERT_TRUE(again.IsOldBuild());
    ASSERT_TRUE(again.OnSaveDocument(path.c_str()));
    EXPECT_EQ(ReadFileText(PathOf("Dogs.gz1")), bytes);
    EXPECT_FALSE(again.IsOldBuild());

    // Read as the source of an import (its records are read without the indexes), the
    // file asks nothing and shows no outcome of a check.
    WriteFileText(path, bytes);
    CKnDoc source;
    source.SetImportSourceMode(TRUE);
    boxes.texts.clear();
    ASSERT_TRUE(source.OnOpenDocument(path.c_str()));
    EXPECT_FALSE(AnyTextHas(boxes, "Indexes rebuilt"));
    EXPECT_FALSE(source.IsAutomaticCheckRequested());
    EXPECT_EQ(source.GetAnimals().GetAllocationMap().GetCount(), 1);
}

// Whatever refuses a file (no database, a later build, a header of another kind, no file
// at all, a folder or a fifo), the open is reported once and leaves an empty, untitled
// database that nothing marks as changed: a save asks for a name and can never write it
// over the database that was open. The file is left as it was, and a fifo is refused
// at once.
TEST_F(KnDocFileTest, AFileThatIsRefusedLeavesAnEmptyUntitledDatabase)
{
    const std::string path = PathOf("Dogs.gzk");
    CBoxScript boxes;
    CKnDoc doc;
    MakeDatabase(doc, 2);
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    const std::string good = ReadFileText(path);

    std::string later = good;
    later[14] = char(0xA5); // build 421
    std::string newer = good;
    newer[2] = 13; // header version 13
    std::string otherApplication = good;
    otherApplication[5] = 'R'; // "rovudored" becomes "roRudored"
    struct Case {
        const char* pszName;
        std::string bytes;
        const char* pszMessage;
    };
    const Case cases[] = {
        {"Notes.txt", "Just some notes.\n", "Corrupt file"},
        {"Later.gzk", later, "later version"},
        {"Newer.gzk", newer, "unsupported"},
        {"Other.gzk", otherApplication, "unsupported"},
        {"Missing.gzk", "", "was not found"},
        {"Folder.gzk", "", "is a folder, not a file"},
        {"Fifo.gzk", "", "is not a file that can be opened"},
    };
    ::mkdir(PathOf("Folder.gzk").c_str(), 0700);
    ASSERT_EQ(::mkfifo(PathOf("Fifo.gzk").c_str(), 0600), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::string other = PathOf(c.pszName);
        if (!c.bytes.empty())
            WriteFileText(other, c.bytes);
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        doc.SetPathName(path.c_str(), FALSE);
        ASSERT_EQ(doc.GetAnimals().GetAllocationMap().GetCount(), 2);
        CBoxScript failures;
        EXPECT_FALSE(doc.OnOpenDocument(other.c_str()));
        ASSERT_EQ(failures.texts.size(), 1u);
        EXPECT_TRUE(AnyTextHas(failures, c.pszMessage)) << failures.texts[0];
        EXPECT_EQ(doc.GetAnimals().GetAllocationMap().GetCount(), 0);
        EXPECT_EQ(std::string(doc.GetPathName()), "");
        EXPECT_EQ(std::string(doc.GetTitle()), "Untitled");
        EXPECT_FALSE(doc.IsModified());
        if (!c.bytes.empty()) {
            EXPECT_EQ(ReadFileText(other), c.bytes);
        }
    }
    EXPECT_EQ(ReadFileText(path), good);
}

// A file refused as damaged names the earlier copies kept of it (its previous versions
// and its backup, newest first) and offers to open the newest of them that reads, later,
// under its own name; the damaged file is left as it is, and Repair Database is named for
// a file that opens with damaged records.
TEST_F(KnDocFileTest, ADamagedFileOffersTheNewestKeptCopyThatReads)
{
    const std::string path = PathOf("Dogs.gzk");
    const std::string good = SaveDatabaseOfTwo(path);
    ASSERT_FALSE(good.empty());
    std::string damaged = good;
    damaged[0] = 'X'; // no database starts so
    const std::string stick = PathOf("stick");
    const CString savedBackupFolder = g_strBackupDeviceDir;
    g_strBackupDeviceDir = stick.c_str();
    ScopeExit restoreFolder([&] { g_strBackupDeviceDir = savedBackupFolder; });

    struct Copy {
        const char* pszName; // in the database's folder, or "stick/..." in the backup folder
        bool bReads;
        time_t nWritten;
    };
    struct Case {
        const char* pszName;
        std::vector<Copy> copies;
        int nAnswer;
        const char* pszOffered; // none: nothing can be opened
        bool bOpened;
    };
    const Case cases[] = {
        {"versions and a backup",
         {{"Dogs.gz1", true, 3000}, {"Dogs.gz2", true, 2000}, {"stick/Dogs.bak", true, 1000}},
         IDYES,
         "Dogs.gz1",
         true},
        {"the user says No", {{"Dogs.gz1", true, 3000}}, IDNO, "Dogs.gz1", false},
        {"the newest version is damaged too",
         {{"Dogs.gz1", false, 3000}, {"Dogs.gz2", true, 2000}},
         IDYES,
         "Dogs.gz2",
         true},
        {"a backup newer than the versions",
         {{"Dogs.gz1", true, 2000}, {"stick/Dogs.bak", true, 3000}},
         IDYES,
         "stick/Dogs.bak",
         true},
        {"a backup alone", {{"stick/Dogs.bak", true, 1000}}, IDYES, "stick/Dogs.bak", true},
        {"no copy reads", {{"Dogs.gz1", false, 3000}}, IDYES, nullptr, false},
        {"no copy", {}, IDYES, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        ::unlink(PathOf("stick/Dogs.bak").c_str());
        EmptyFolder();
        ::mkdir(stick.c_str(), 0700);
        WriteFileText(path, damaged);
        for (const Copy& copy : c.copies) {
            const std::string copyPath = PathOf(copy.pszName);
            WriteFileText(copyPath, copy.bReads ? good : damaged);
            const timeval times[2] = {{copy.nWritten, 0}, {copy.nWritten, 0}};
            ::utimes(copyPath.c_str(), times);
        }
        CTestProgram program;
        CKnDoc doc;
        CBoxScript boxes({c.nAnswer});
        EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
        ASSERT_EQ(boxes.texts.size(), 1u);
        const std::string& text = boxes.texts[0];
        EXPECT_EQ(text.find("Corrupt file"), 0u) << text;
        EXPECT_NE(text.find("Repair Database"), std::string::npos) << text;
        for (const Copy& copy : c.copies)
            EXPECT_NE(text.find(PathOf(copy.pszName)), std::string::npos) << text;
        if (c.copies.empty()) {
            EXPECT_NE(text.find("No previous version of Dogs.gzk (Dogs.gz1 and so on) was found"), std::string::npos)
                << text;
        }
        const UINT nButtons = boxes.types[0] & MB_TYPEMASK;
        if (c.pszOffered != nullptr) {
            EXPECT_EQ(nButtons, UINT(MB_YESNO));
            EXPECT_NE(
                text.find("Do you want to open " + PathOf(c.pszOffered) + ", the newest of them that can be read?"),
                std::string::npos)
                << text;
        } else {
            EXPECT_EQ(nButtons, UINT(MB_OK));
        }
        EXPECT_EQ(program.openedLater,
                  c.bOpened ? std::vector<std::string>{PathOf(c.pszOffered)} : std::vector<std::string>{});
        EXPECT_EQ(ReadFileText(path), damaged);
        EXPECT_EQ(std::string(doc.GetPathName()), "");
    }
    ::unlink(PathOf("stick/Dogs.bak").c_str());
}

// Each kept copy the damaged file's box lists says when it was saved: the day and the
// time, for a copy saved today as for an older one, whether or not the user has chosen a
// pattern for dates.
TEST_F(KnDocFileTest, TheKeptCopiesAreListedWithTheDayTheyWereSaved)
{
    const std::string path = PathOf("Dogs.gzk");
    const std::string good = SaveDatabaseOfTwo(path);
    ASSERT_FALSE(good.empty());
    std::string damaged = good;
    damaged[20] = char(damaged[20] ^ 0x40);
    const CString savedPattern = g_strOutputDateFormat;
    const CString savedBackupFolder = g_strBackupDeviceDir;
    g_strBackupDeviceDir.Empty();
    ScopeExit restore([&] {
        g_strOutputDateFormat = savedPattern;
        g_strBackupDeviceDir = savedBackupFolder;
    });
    const time_t nOld = 981201600; // 3 February 2001, noon
    ResetFolder({{"Dogs.gzk", damaged}, {"Dogs.gz1", good}, {"Dogs.gz2", good}});
    const timespec times[2] = {{nOld, 0}, {nOld, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, PathOf("Dogs.gz2").c_str(), times, 0), 0);
    WriteFileText(PathOf("Dogs.gz1"), good);
    const time_t nToday = std::time(nullptr);
    for (const char* pszPattern : {"", "dd/mm/yyyy"}) {
        SCOPED_TRACE(std::string("date pattern \"") + pszPattern + "\"");
        g_strOutputDateFormat = pszPattern;
        CTestProgram program;
        CKnDoc doc;
        CBoxScript boxes({IDNO});
        EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
        ASSERT_EQ(boxes.texts.size(), 1u);
        const std::string& text = boxes.texts[0];
        for (const auto& [pszName, nWritten] : {std::pair{"Dogs.gz1", nToday}, std::pair{"Dogs.gz2", nOld}}) {
            const std::string line = PathOf(pszName) + " (previous version, saved ";
            const size_t nStart = text.find(line);
            ASSERT_NE(nStart, std::string::npos) << text;
            const size_t nDay = nStart + line.size();
            const std::string day = text.substr(nDay, text.find(", ", nDay) - nDay);
            std::tm local{};
            ::localtime_r(&nWritten, &local);
            EXPECT_EQ(day.size(), 10u) << pszName << ": " << text;
            for (const char* pszPart : {"%Y", "%m", "%d"}) {
                char szPart[16] = "";
                std::strftime(szPart, sizeof szPart, pszPart, &local);
                EXPECT_NE(day.find(szPart), std::string::npos) << pszName << ": " << text;
            }
        }
    }
}

// Whatever refuses a file whose bytes could be read (a damaged header, a check deep in the
// file, bad data, a file cut short), the box names the previous version kept beside the
// file, beside the file a link leads to too, and offers it; the damaged file is never
// changed. A header naming a later version may be sound: the box says both, and its
// offer is for a damaged file, with No the default.
TEST_F(KnDocFileTest, EveryRefusalOfAFileThatWasReadOffersTheKeptCopies)
{
    std::string good;
    {
        CBoxScript boxes;
        CKnDoc source;
        MakeDatabase(source, 60);
        const std::string made = PathOf("Made.gzk");
        ASSERT_TRUE(source.OnSaveDocument(made.c_str()));
        good = ReadFileText(made);
        ::unlink(made.c_str());
    }
    ASSERT_GT(good.size(), 8192u);
    const CString savedBackupFolder = g_strBackupDeviceDir;
    g_strBackupDeviceDir.Empty();
    ScopeExit restoreFolder([&] { g_strBackupDeviceDir = savedBackupFolder; });

    struct Damage {
        std::string strName;
        std::string bytes;
        bool bLaterVersion;
    };
    auto changed = [&](size_t nOffset, char cBits) {
        std::string bytes = good;
        bytes[nOffset] = char(bytes[nOffset] ^ cBits);
        return bytes;
    };
    std::string zeroedPage = good;
    std::fill(zeroedPage.begin() + 4096, zeroedPage.begin() + 8192, '\0');
    std::vector<Damage> damages = {
        {"the magic number", changed(0, 0x01), false},
        {"the header version", changed(3, 0x01), false},
        {"the length of the application id", changed(4, 0x01), false},
        {"the application id", changed(5, 0x01), false},
        {"the application id's middle", changed(8, 0x10), false},
        {"the application id's end", changed(12, 0x01), false},
        {"the build number", changed(16, 0x01), true},
        {"a zeroed page", zeroedPage, false},
        {"cut short", good.substr(0, good.size() / 2), false},
    };
    struct Place {
        const char* pszName;
        const char* pszFile;    // the file with the damage
        const char* pszVersion; // its previous version
        bool bLinked;           // opened through the link Dogs.gzk
    };
    const Place places[] = {
        {"by its own path", "Dogs.gzk", "Dogs.gz1", false},
        {"through a link", "shared/Dogs.gzk", "shared/Dogs.gz1", true},
        {"through a link to a name ending in a digit", "shared/Dogs.db2", "shared/Dogs.db2.1", true},
    };
    const std::string opened = PathOf("Dogs.gzk");
    // The open's box, empty when the file opened; each refusal is told as above.
    auto tryOpen = [&](const Place& place, const Damage& damage) {
        EmptyFolder();
        std::filesystem::remove_all(PathOf("shared"));
        ::mkdir(PathOf("shared").c_str(), 0700);
        const std::string file = PathOf(place.pszFile);
        const std::string version = PathOf(place.pszVersion);
        WriteFileText(file, damage.bytes);
        WriteFileText(version, good);
        RecordAsKept(file, {version});
        if (place.bLinked) {
            EXPECT_EQ(::symlink(file.c_str(), opened.c_str()), 0);
        }
        CTestProgram program;
        CKnDoc doc;
        CBoxScript boxes({IDYES, IDYES, IDYES});
        if (doc.OnOpenDocument(opened.c_str()))
            return std::string();
        EXPECT_EQ(boxes.texts.size(), 1u);
        const std::string text = boxes.texts.empty() ? std::string() : boxes.texts[0];
        EXPECT_NE(text.find(version + " (previous version"), std::string::npos) << text;
        if (damage.bLaterVersion) {
            EXPECT_NE(text.find("later version"), std::string::npos) << text;
            EXPECT_NE(text.find("If the file is damaged, do you want to open " + version + ","), std::string::npos)
                << text;
            EXPECT_NE(boxes.types[0] & MB_DEFBUTTON2, 0u) << "No is the default";
        } else {
            EXPECT_NE(text.find("Do you want to open " + version + ", the newest of them that can be read?"),
                      std::string::npos)
                << text;
            EXPECT_EQ(boxes.types[0] & MB_DEFBUTTON2, 0u) << "Yes is the default";
        }
        EXPECT_EQ(program.openedLater, std::vector<std::string>{version});
        EXPECT_EQ(ReadFileText(file), damage.bytes);
        return text.empty() ? std::string("(no box)") : text;
    };
    for (const Place& place : places) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE(std::string(place.pszName) + ", " + damage.strName);
            EXPECT_NE(tryOpen(place, damage), "");
        }
    }
    // A bit changed at every 193rd byte: each refusal is told the same way, those of the
    // checks deep in the file, a newer format of a part and bad data among them.
    std::set<std::string> refusals;
    for (size_t nOffset = 20; nOffset < good.size(); nOffset += 193) {
        SCOPED_TRACE("a bit changed at " + std::to_string(nOffset));
        const std::string text = tryOpen(places[0], {"", changed(nOffset, 0x04), false});
        for (const char* pszKind : {"Corrupt file (unsupported", "Corrupt file", "Bad data"}) {
            if (text.rfind(pszKind, 0) == 0) {
                refusals.insert(pszKind);
                break;
            }
        }
    }
    EXPECT_EQ(refusals, (std::set<std::string>{"Corrupt file (unsupported", "Corrupt file", "Bad data"}));
    std::filesystem::remove_all(PathOf("shared"));
}

// A file of no bytes opens as an empty database with nothing to save yet, so that ending
// the program writes no session for it.
TEST_F(KnDocFileTest, AnEmptyFileOpensAsANewDatabaseWithNothingToSave)
{
    const std::string path = PathOf("Empty.gzk");
    WriteFileText(path, "");
    CBoxScript boxes;
    CKnDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetAnimals().GetAllocationMap().GetCount(), 0);
    EXPECT_EQ(ReadFileText(path), "");
}

// The document's clearing and its views' updates, counted.
class CCountingDoc : public CKnDoc {
public:
    void DeleteContents() override
    {
        ++m_nClears;
        CKnDoc::DeleteContents();
    }
    int m_nClears = 0;
};

// Opening a database reads its file once (one file opened), clears the database left
// once, and tells the views once, when the file has been read; the frame's first update
// that follows an open shows the new database. Opening over an open database does the
// same.
TEST_F(KnDocFileTest, AnOpenReadsTheFileOnceClearsOnceAndUpdatesTheViewsOnce)
{
    const std::string path = PathOf("Dogs.gzk");
    CBoxScript boxes;
    {
        CKnDoc written;
        MakeDatabase(written, 3);
        ASSERT_TRUE(written.OnSaveDocument(path.c_str()));
    }
    // The mark beside the file is this process's already: the open shares it, and the
    // one file call counted is the database's own.
    CDatabaseLock marked;
    ASSERT_TRUE(marked.Acquire(path.c_str()));
    CCountingDoc doc;
    doc.m_bAutoDelete = FALSE;
    CUpdateCountingView view;
    doc.AddView(&view);
    for (const char* pszCase : {"into an empty database", "over an open database"}) {
        SCOPED_TRACE(pszCase);
        doc.m_nClears = 0;
        view.m_nUpdates = 0;
        AfxFailNthFileCall(0);
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        EXPECT_EQ(AfxFileCallCount(), 1) << "files opened";
        EXPECT_EQ(doc.m_nClears, 1);
        EXPECT_EQ(view.m_nUpdates, 1);
        EXPECT_EQ(doc.GetAnimals().GetAllocationMap().GetCount(), 3);
        EXPECT_FALSE(doc.IsModified());
    }
    doc.RemoveView(&view);
}

TEST_F(KnDocFileTest, ADatabaseCutShortIsReportedAndLeavesAnEmptyDatabase)
{
    const std::string path = PathOf("Dogs.gzk");
    CBoxScript boxes;
    CKnDoc doc;
    MakeDatabase(doc, 2);
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    const std::string good = ReadFileText(path);
    const std::string cut = PathOf("Cut.gzk");
    WriteFileText(cut, good.substr(0, good.size() / 2));
    CBoxScript failures;
    EXPECT_FALSE(doc.OnOpenDocument(cut.c_str()));
    ASSERT_FALSE(failures.texts.empty());
    EXPECT_TRUE(AnyTextHas(failures, "Cut.gzk"));
    EXPECT_EQ(doc.GetAnimals().GetAllocationMap().GetCount(), 0);
    EXPECT_EQ(ReadFileText(cut), good.substr(0, good.size() / 2));
}

TEST_F(KnDocFileTest, SettingsFollowTheDatabaseThatIsOpen)
{
    CBoxScript boxes;
    const std::string first = PathOf("First.gzk");
    const std::string second = PathOf("Second.gzk");
    for (const std::string& path : {first, second}) {
        CKnDoc doc;
        MakeDatabase(doc, 1);
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    }
    CKnDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(first.c_str()));
    doc.SetPathName(first.c_str(), FALSE);
    doc.GetDocSettings().SetIndexName(1, "by-sire");
    doc.GetKnDocSettings().m_nRecentRegister = 0;
    // Opening the second database keeps the first one's settings under its name.
    ASSERT_TRUE(doc.OnOpenDocument(second.c_str()));
    doc.SetPathName(second.c_str(), FALSE);
    EXPECT_EQ(doc.GetDocSettings().GetIndexName(1), "");
    EXPECT_EQ(doc.GetKnDocSettings().m_nRecentRegister, 1u);
    ASSERT_TRUE(doc.OnOpenDocument(first.c_str()));
    doc.SetPathName(first.c_str(), FALSE);
    EXPECT_EQ(doc.GetDocSettings().GetIndexName(1), "by-sire");
    EXPECT_EQ(doc.GetKnDocSettings().m_nRecentRegister, 0u);
    // A new database starts from the defaults.
    ASSERT_TRUE(StartEmptyDatabase(doc));
    EXPECT_EQ(doc.GetDocSettings().GetIndexName(1), "");
    EXPECT_TRUE(doc.GetPathName().IsEmpty());
}

TEST_F(KnDocFileTest, SavesRemindOfABackupOverAWeekOld)
{
    // Noon on 20 March 2025, local time.
    std::tm noon{};
    noon.tm_year = 125;
    noon.tm_mon = 2;
    noon.tm_mday = 20;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    AfxSetTestClock(std::mktime(&noon));
    struct Case {
        DWORD nLastBackup;
        bool bReminder;
        DWORD nAfter;
    };
    const Case cases[] = {
        {20250311, true, 20250313},  // nine days ago
        {20250312, false, 20250312}, // eight days ago
        {20250218, true, 20250220},  // thirty days ago
        {0, false, 20250320},        // none yet: today
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nLastBackup);
        CBoxScript boxes;
        CKnDoc doc;
        MakeDatabase(doc, 1);
        doc.GetKnDocSettings().SetLastBackupDate(c.nLastBackup);
        ASSERT_TRUE(doc.OnSaveDocument(PathOf("Dogs.gzk").c_str()));
        EXPECT_EQ(AnyTextHas(boxes, "has not been backed up"), c.bReminder);
        EXPECT_EQ(doc.GetKnDocSettings().GetLastBackupDate(), c.nAfter);
    }
}

TEST_F(KnDocFileTest, AutosaveIsArmedByTheFirstIdlePassAndRunsOnceTheMinutesHavePassed)
{
    CBoxScript boxes;
    const std::string path = PathOf("Dogs.gzk");
    CKnDoc::s_nAutoSaveMinutes = 5;
    AfxSetTestClock(1'700'000'000);
    CKnDoc doc;
    MakeDatabase(doc, 1);
    doc.SetPathName(path.c_str(), FALSE);
    doc.SetModifiedFlag(TRUE);
    doc.OnIdle(0);
    EXPECT_TRUE(doc.m_bAutosaveArmed);
    EXPECT_FALSE(Exists(path));
    AfxSetTestClock(1'700'000'000 + 300);
    doc.OnIdle(0);
    EXPECT_FALSE(Exists(path));
    AfxSetTestClock(1'700'000'000 + 301);
    doc.OnIdle(0);
    ASSERT_TRUE(Exists(path));
    EXPECT_TRUE(doc.m_bAutosavedFile);
    // The user is still asked on close.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_nAutosaveDeadline, 1'700'000'000 + 601);

    // Switched off: nothing is armed.
    CKnDoc::s_nAutoSaveMinutes = 0;
    CKnDoc other;
    MakeDatabase(other, 1);
    other.OnIdle(0);
    EXPECT_FALSE(other.m_bAutosaveArmed);
}

TEST_F(KnDocFileTest, ASessionMayEndOnlyWithNothingUnsaved)
{
    CKnDoc doc;
    MakeDatabase(doc, 1);
    doc.SetModifiedFlag(FALSE);
    CTestProgram program;
    EXPECT_TRUE(doc.QueryEndSession(nullptr));
    EXPECT_EQ(doc.m_bShutdownReasonSet, 0);
    doc.SetModifiedFlag(TRUE);
    EXPECT_FALSE(doc.QueryEndSession(nullptr));
    EXPECT_EQ(program.shutdownReasons, std::vector<std::string>{"The database and/or settings need to be saved."});
    EXPECT_EQ(doc.m_bShutdownReasonSet, 1);
    // Program settings not yet saved refuse the end of the session too.
    doc.SetModifiedFlag(FALSE);
    g_bSettingsChanged = TRUE;
    EXPECT_FALSE(doc.QueryEndSession(nullptr));
    g_bSettingsChanged = FALSE;
}

TEST_F(KnDocFileTest, TheCloseQuestionIsSkippedWhenThePreferenceSaysSo)
{
    const std::string path = PathOf("Dogs.gzk");
    CKnDoc doc;
    MakeDatabase(doc, 1);
    doc.SetPathName(path.c_str(), FALSE);
    {
        CBoxScript boxes({IDNO});
        EXPECT_TRUE(doc.SaveModified());
        EXPECT_TRUE(AnyTextHas(boxes, "Save changes to Dogs.gzk?"));
        EXPECT_FALSE(Exists(path));
    }
    // Extensive changes: a No is asked again.
    doc.SetExtensiveChanges(TRUE);
    {
        CBoxScript boxes({IDNO, IDCANCEL});
        EXPECT_FALSE(doc.SaveModified());
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_TRUE(AnyTextHas(boxes, "You appear to have made extensive changes"));
        EXPECT_FALSE(Exists(path));
    }
    CRegDoc::s_bDontPromptToSave = TRUE;
    {
        CBoxScript boxes;
        EXPECT_TRUE(doc.SaveModified());
        EXPECT_FALSE(AnyTextHas(boxes, "Save changes"));
        EXPECT_TRUE(Exists(path));
    }
    CRegDoc::s_bDontPromptToSave = FALSE;
}

// Where the file system has no hard links the newest version (or the old-format copy) is a
// copy of the database; undone, the copy goes and the database stays.
TEST_F(KnDocFileTest, WithoutHardLinksTheKeptFileIsACopy)
{
    const std::string path = PathOf("Dogs.gzk");
    const struct {
        BOOL bOldFormatCopy;
        const char* pszKept;
    } cases[] = {{FALSE, "Dogs.gz1"}, {TRUE, "Dogs.ofd"}};
    for (const auto& c : cases) {
        for (const bool bComplete : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.pszKept << (bComplete ? " completed" : " undone"));
            EmptyFolder();
            WriteFileText(path, "old database");
            // A numbered version is recorded first; then comes the link.
            int nLink = 1;
            if (!c.bOldFormatCopy) {
                AfxFailNthFileCall(0);
                CVersionLedger().Store(PathOf("Other.gzk").c_str());
                nLink += AfxFileCallCount();
            }
            CBoxScript boxes;
            {
                CPreviousVersions versions(path.c_str());
                AfxFailNthFileCall(nLink, FileFault::Unsupported);
                ASSERT_TRUE(versions.MoveAside(2, c.bOldFormatCopy));
                EXPECT_EQ(AfxFileCallCount(), nLink + 1); // the link, then the copy
                AfxFailNthFileCall(0);
                EXPECT_EQ(versions.MadeOldFormatCopy(), c.bOldFormatCopy);
                struct stat database {};
                struct stat kept {};
                ASSERT_EQ(::stat(path.c_str(), &database), 0);
                ASSERT_EQ(::stat(PathOf(c.pszKept).c_str(), &kept), 0);
                EXPECT_NE(database.st_ino, kept.st_ino);
                EXPECT_EQ(database.st_nlink, 1u);
                if (bComplete)
                    versions.Complete();
            }
            std::map<std::string, std::string> expected{{"Dogs.gzk", "old database"}};
            if (bComplete)
                expected[c.pszKept] = "old database";
            EXPECT_EQ(FolderContents(m_folder), expected);
            EXPECT_TRUE(boxes.texts.empty());
        }
    }
}

TEST(PreviousVersions, PathsReplaceTheLastCharacters)
{
    EXPECT_EQ(CPreviousVersions::GetVersionPath("/d/Dogs.gzk", 1), "/d/Dogs.gz1");
    EXPECT_EQ(CPreviousVersions::GetVersionPath("/d/Dogs.gzk", 9), "/d/Dogs.gz9");
    EXPECT_EQ(CPreviousVersions::GetOldFormatCopyPath("/d/Dogs.gzk"), "/d/Dogs.ofd");
    EXPECT_EQ(CPreviousVersions::GetOldFormatCopyPath("gzk"), "");
}

} // namespace
