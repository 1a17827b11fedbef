// What stands at a name the previous versions need and is not the program's own is in the
// way, and never decides anything: a hard link of the database that no save made, a
// folder or another database's version at a "~" name, a copy a stopped save was making,
// a record that cannot be read or written. The saves take other names or keep no version
// this time, say once what is in the way, never fail and never delete it; an open of a
// damaged database deletes nothing at all.
#include "document/backup_dlgs.h"
#include "document/version_ledger.h"
#include "platform/core/scope_exit.h"
#include "platform/gui/doc_template.h"
#include "tests/document/kept_versions_fixture.h"

#include <grp.h>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

using namespace kept_versions;

int CountOf(const std::vector<std::string>& texts, const std::string& part)
{
    return int(std::count_if(texts.begin(), texts.end(),
                             [&](const std::string& text) { return text.find(part) != std::string::npos; }));
}

// The names of the folder that end in "~": versions held back by a save.
std::set<std::string> HeldNames(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.empty() && name.back() == '~')
            names.insert(name);
    }
    return names;
}

// The names in the folder but the marks of the copies that have a database open.
long NamesIn(const std::string& folder)
{
    long nNames = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".lock") == std::string::npos)
            ++nNames;
    }
    return nNames;
}

// Every name of the folder with what it holds (a folder as "<folder>"), the program's
// marks and its save's temporary file left out.
std::map<std::string, std::string> NamesAndContents(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".lock") != std::string::npos || name == CKnDoc::SAVE_TEMPORARY_NAME)
            continue;
        files[name] = entry.is_directory() ? "<folder>" : ReadFileText(entry.path().string());
    }
    return files;
}

// A hard link of the database in a version's place that no save made (a snapshot) is in
// the way, never the save's to remove: where no save needs the place it stays as it is,
// and where one does it gets a name of its own, told once; the state it holds is in a file
// after every save.
TEST_F(KeptVersionsTest, AHardLinkOfTheDatabaseInAPlaceIsNeverRemoved)
{
    for (const int nBackupCount : {1, 2, 9}) {
        SCOPED_TRACE(std::to_string(nBackupCount) + " kept");
        MakeHistory(nBackupCount, std::min(nBackupCount, 3));
        ASSERT_EQ(::link(m_path.c_str(), VersionOf(5).c_str()), 0);
        const std::string snapshot = ReadFileText(m_path);
        CBoxScript boxes;
        CKnDoc saver;
        ASSERT_TRUE(KeptOpen(saver, m_path));
        for (int i = 0; i < nBackupCount + 2; ++i) {
            KeptAddAnimals(saver, 1);
            ASSERT_TRUE(saver.DoFileSave());
            EXPECT_TRUE(AnyFileHolds(snapshot)) << "the snapshot's state is lost after save " << i + 1;
        }
        const std::string own = PathOf("Dogs (from Dogs.gz5).gzk");
        if (nBackupCount < 5) {
            EXPECT_EQ(ReadFileText(VersionOf(5)), snapshot) << "Dogs.gz5 is no place a save needs";
            EXPECT_EQ(boxes.texts, std::vector<std::string>{});
        } else {
            EXPECT_EQ(ReadFileText(own), snapshot);
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_NE(boxes.texts[0].find(VersionOf(5) + " stood where"), std::string::npos) << boxes.texts[0];
            EXPECT_NE(boxes.texts[0].find(own + "\n"), std::string::npos) << boxes.texts[0];
        }
    }
}

// A save stopped at any of its file steps, the database then found damaged: opening it
// moves and deletes nothing (every name holds what it held), lists a version held back
// under its "~" name among the copies kept, and offers the newest that reads; the next
// save that completes tidies what the stopped save left.
TEST_F(KeptVersionsTest, OpeningADamagedDatabaseAfterAStoppedSaveDeletesNothing)
{
    const CString savedBackupFolder = g_strBackupDeviceDir;
    g_strBackupDeviceDir.Empty();
    for (const int nBackupCount : {1, 2, 9}) {
        SCOPED_TRACE(std::to_string(nBackupCount) + " kept");
        MakeHistory(nBackupCount, nBackupCount);
        const std::string start = m_folder + "-start";
        fs::remove_all(start);
        fs::copy(m_folder, start);
        std::optional<CKnDoc> saver;
        int nHeldSeen = 0;
        TryEachFileCall(
            [&] {
                saver.reset();
                RestoreFolder(start);
                saver.emplace();
                ASSERT_TRUE(KeptOpen(*saver, m_path));
                KeptAddAnimals(*saver, 1000);
            },
            [&] {
                CBoxScript quiet;
                return saver->OnSaveDocument(m_path.c_str()) != FALSE;
            },
            [&](const FileCallTrial& trial) {
                if (!trial.bEnded)
                    return;
                CDatabaseLock::ReleaseAll();
                // Damaged in its first bytes, by a new file: a second name the stopped save
                // gave the database keeps what it held.
                const std::string sound = ReadFileText(m_path);
                std::string damaged = sound;
                std::fill(damaged.begin(), damaged.begin() + std::min<std::ptrdiff_t>(512, damaged.size()), '\0');
                WriteFileText(m_path + ".new", damaged);
                fs::rename(m_path + ".new", m_path);
                const auto before = NamesAndContents(m_folder);
                const std::set<std::string> held = HeldNames(m_folder);
                nHeldSeen += int(held.size());
                {
                    CTestProgram program;
                    CKnDoc refused;
                    CBoxScript boxes({IDNO});
                    EXPECT_FALSE(refused.OnOpenDocument(m_path.c_str()));
                    ASSERT_EQ(boxes.texts.size(), 1u);
                    for (const std::string& name : held) {
                        if (KeptAnimalsIn(PathOf(name)) > 0) {
                            EXPECT_NE(boxes.texts[0].find(PathOf(name) + " (previous version"), std::string::npos)
                                << boxes.texts[0];
                        }
                    }
                    EXPECT_NE(boxes.texts[0].find("Do you want to open"), std::string::npos) << boxes.texts[0];
                }
                EXPECT_EQ(NamesAndContents(m_folder), before) << "the open moved or deleted a file";
                // A sound database again, and a save that completes: nothing is left over.
                WriteFileText(m_path + ".new", sound);
                fs::rename(m_path + ".new", m_path);
                SaveAgain();
                EXPECT_EQ(HeldNames(m_folder), std::set<std::string>{});
                struct stat database {};
                ASSERT_EQ(::stat(m_path.c_str(), &database), 0);
                EXPECT_EQ(database.st_nlink, 1u) << "a second name of the database is left";
            },
            {FileFault::Crash});
        EXPECT_GT(nHeldSeen, 0) << "no stop left a version held back";
        saver.reset();
        fs::remove_all(start);
    }
    g_strBackupDeviceDir = savedBackupFolder;
}

// Where the file system has no hard links the newest version is a copy, made under a
// name of its own first (Dogs.gz1.copy-XXXXXX); a process that ends during the copy
// leaves it there. The next save removes it when it holds nothing but the start of the
// database; anything else may hold work, and gets a name of its own beside the database,
// told in one message. Whatever the count, a save keeping none too.
TEST_F(KeptVersionsTest, ACopyAStoppedSaveWasMakingIsRemovedOrSetAsideByTheNextSave)
{
    struct Row {
        const char* pszName;
        std::string (*bytes)(const std::string& database);
        bool bMayHoldWork;
    };
    const Row rows[] = {
        {"nothing yet", [](const std::string&) { return std::string(); }, false},
        {"the start of the database",
         [](const std::string& database) { return database.substr(0, database.size() / 2); }, false},
        {"the whole database", [](const std::string& database) { return database; }, false},
        {"another database", [](const std::string&) { return KeptDatabaseBytes(500); }, true},
        {"the database with more after it", [](const std::string& database) { return database + "more"; }, true},
    };
    for (const int nBackupCount : {0, 1, 2, 9}) {
        for (const Row& row : rows) {
            for (const char* pszPlace : {"Dogs.gz1", "Dogs.ofd"}) {
                SCOPED_TRACE(std::to_string(nBackupCount) + " kept, " + pszPlace + ".copy-Ab12Cd holding " +
                             row.pszName);
                MakeHistory(nBackupCount, nBackupCount);
                const std::string leftover = PathOf(std::string(pszPlace) + ".copy-Ab12Cd");
                const std::string bytes = row.bytes(ReadFileText(m_path));
                WriteFileText(leftover, bytes);
                // A name of the kind that is no copy of the program's stays.
                const std::string notACopy = PathOf("Dogs.gz1.copy-Ab12C");
                WriteFileText(notACopy, "mine");
                CBoxScript boxes;
                CKnDoc saver;
                ASSERT_TRUE(KeptOpen(saver, m_path));
                KeptAddAnimals(saver, 1);
                ASSERT_TRUE(saver.DoFileSave());
                EXPECT_FALSE(fs::exists(leftover)) << "left for ever";
                EXPECT_EQ(ReadFileText(notACopy), "mine");
                const std::string own = PathOf("Dogs (from " + std::string(pszPlace) + ".copy-Ab12Cd).gzk");
                if (row.bMayHoldWork) {
                    EXPECT_TRUE(ReadFileText(own) == bytes) << "what it held is lost";
                    ASSERT_EQ(boxes.texts.size(), 1u);
                    EXPECT_NE(boxes.texts[0].find(leftover + "\n    is now " + own + "\n"), std::string::npos)
                        << boxes.texts[0];
                } else {
                    EXPECT_FALSE(fs::exists(own));
                    EXPECT_EQ(boxes.texts, std::vector<std::string>{});
                }
                fs::remove(notACopy);
            }
        }
    }
}

// A folder at the "~" name a save holds a version back under, or another database's
// version held back there: the save takes another "~" name, never fails, never touches
// what is there, and the newest versions are kept as ever.
TEST_F(KeptVersionsTest, AFolderOrAnotherDatabasesVersionAtAHeldNameNeverFailsASave)
{
    enum EInTheWay : int {
        FOLDER,
        FOLDERS_EVERYWHERE_BUT_ONE,
        ANOTHER_DATABASES_VERSION
    };
    const char* const kInTheWay[] = {"a folder", "folders at every \"~\" name but another place's",
                                     "another database's version held back"};
    for (const int nBackupCount : {1, 2, 9}) {
        for (const EInTheWay inTheWay : {FOLDER, FOLDERS_EVERYWHERE_BUT_ONE, ANOTHER_DATABASES_VERSION}) {
            SCOPED_TRACE(std::to_string(nBackupCount) + " kept, " + kInTheWay[inTheWay]);
            // Databases of another extension, so that Dogs.abd shares the places of Dogs.abc.
            UseFreshFolder("held-" + std::to_string(inTheWay) + "-" + std::to_string(nBackupCount));
            m_path = PathOf("Dogs.abc");
            auto version = [&](int nVersion) { return PathOf("Dogs.ab" + std::to_string(nVersion)); };
            std::vector<int> kept = MakeHistory(nBackupCount, nBackupCount);
            const std::string blocked = version(nBackupCount) + "~";
            std::string other;
            if (inTheWay == FOLDER) {
                fs::create_directory(blocked);
            } else if (inTheWay == FOLDERS_EVERYWHERE_BUT_ONE) {
                // The one left free is another place's.
                for (int i = 1; i <= 9; ++i) {
                    if (i != nBackupCount % 9 + 1)
                        fs::create_directory(version(i) + "~");
                }
            } else {
                const std::string database = PathOf("Dogs.abd");
                WriteFileText(database, KeptDatabaseBytes(300));
                other = KeptDatabaseBytes(200);
                WriteFileText(blocked, other);
                RecordAsKept(database, {blocked});
                ASSERT_EQ(std::string(CPreviousVersions::GetVersionOf(version(nBackupCount).c_str())), m_path);
            }
            CBoxScript boxes;
            CKnDoc saver;
            ASSERT_TRUE(KeptOpen(saver, m_path));
            int nInDatabase = nBackupCount + 1;
            for (int i = 0; i < nBackupCount + 1; ++i) {
                kept.push_back(nInDatabase++);
                KeptAddAnimals(saver, 1);
                ASSERT_TRUE(saver.DoFileSave()) << (boxes.texts.empty() ? "" : boxes.texts.back());
            }
            EXPECT_EQ(boxes.texts, std::vector<std::string>{});
            EXPECT_EQ(KeptAnimalsIn(m_path), nInDatabase);
            std::vector<int> versions;
            for (int i = 1; i <= 9; ++i)
                versions.push_back(fs::is_regular_file(version(i)) ? KeptAnimalsIn(version(i)) : -1);
            ExpectNewestKept(kept, nBackupCount, versions);
            if (inTheWay == ANOTHER_DATABASES_VERSION) {
                EXPECT_TRUE(ReadFileText(blocked) == other) << "another database's version was touched";
            } else {
                for (int i = 1; i <= 9; ++i) {
                    if (i == nBackupCount || (inTheWay == FOLDERS_EVERYWHERE_BUT_ONE && i != nBackupCount % 9 + 1)) {
                        EXPECT_TRUE(fs::is_directory(version(i) + "~")) << i;
                    }
                }
            }
            for (const auto& entry : fs::directory_iterator(m_folder)) {
                const std::string name = entry.path().filename().string();
                EXPECT_FALSE(entry.is_regular_file() && name.back() == '~' && PathOf(name) != blocked)
                    << name << " is left over";
            }
        }
    }
}

// Every "~" name taken and the oldest version to go: the save keeps no version this time
// and says once what is in the way, naming it; the database is saved.
TEST_F(KeptVersionsTest, EveryHeldNameTakenKeepsNoVersionAndNamesWhatIsInTheWay)
{
    for (const int nBackupCount : {1, 2, 9}) {
        SCOPED_TRACE(std::to_string(nBackupCount) + " kept");
        UseFreshFolder("all-held-" + std::to_string(nBackupCount));
        MakeHistory(nBackupCount, nBackupCount);
        for (int i = 1; i <= 9; ++i)
            fs::create_directory(VersionOf(i) + "~");
        const std::vector<int> before = Versions();
        CBoxScript boxes;
        CKnDoc saver;
        ASSERT_TRUE(KeptOpen(saver, m_path));
        for (int i = 0; i < 2; ++i) {
            KeptAddAnimals(saver, 1);
            ASSERT_TRUE(saver.DoFileSave());
        }
        EXPECT_EQ(KeptAnimalsIn(m_path), nBackupCount + 3);
        EXPECT_EQ(Versions(), before) << "a version moved or went";
        ASSERT_EQ(boxes.texts.size(), 1u) << "told once";
        EXPECT_NE(boxes.texts[0].find(VersionOf(nBackupCount) + "~ is a folder"), std::string::npos) << boxes.texts[0];
    }
}

// A file the user agreed to have replaced on the promise that it is kept (saved meanwhile
// by another, "changed on disk") where no version can be kept now (the record cannot be
// read, every place or every "~" name is a folder): it is kept all the same, where the
// question said, and the save says where.
TEST_F(KeptVersionsTest, AFileTheUserAgreedToReplaceIsKeptWhereNoVersionCanBe)
{
    enum EBlocked : int {
        RECORD_A_FOLDER,
        EVERY_PLACE_A_FOLDER,
        EVERY_HELD_NAME_A_FOLDER
    };
    const char* const kBlocked[] = {"the record a folder", "every place a folder", "every \"~\" name a folder"};
    for (const int nBackupCount : {0, 1, 2, 9}) {
        for (const EBlocked blocked : {RECORD_A_FOLDER, EVERY_PLACE_A_FOLDER, EVERY_HELD_NAME_A_FOLDER}) {
            SCOPED_TRACE(std::to_string(nBackupCount) + " kept, " + kBlocked[blocked]);
            UseFreshFolder("promised-" + std::to_string(blocked) + "-" + std::to_string(nBackupCount));
            MakeHistory(9, blocked == EVERY_PLACE_A_FOLDER ? 0 : 9);
            CKnDoc::s_nBackupCount = nBackupCount;
            if (blocked == RECORD_A_FOLDER) {
                fs::remove(m_path + ".versions");
                fs::create_directory(m_path + ".versions");
            }
            for (int i = 1; i <= 9; ++i) {
                if (blocked == EVERY_PLACE_A_FOLDER)
                    fs::create_directory(VersionOf(i));
                if (blocked == EVERY_HELD_NAME_A_FOLDER)
                    fs::create_directory(VersionOf(i) + "~");
            }
            CKnDoc saver;
            ASSERT_TRUE(KeptOpen(saver, m_path));
            KeptAddAnimals(saver, 1);
            const std::string replaced = KeptDatabaseBytes(500);
            WriteFileText(m_path + ".new", replaced);
            fs::rename(m_path + ".new", m_path);
            CBoxScript boxes({IDYES});
            ASSERT_TRUE(saver.DoFileSave());
            ASSERT_GE(boxes.texts.size(), 1u);
            const std::string& question = boxes.texts[0];
            const size_t nAt = question.find("is kept as ");
            ASSERT_NE(nAt, std::string::npos) << question;
            const std::string promised = question.substr(nAt + 11, question.find(".\n", nAt) - nAt - 11);
            // Where every "~" name is taken, the question cannot tell that the versions will
            // not move: the file is kept all the same, and the save says where.
            if (blocked != EVERY_HELD_NAME_A_FOLDER) {
                EXPECT_TRUE(ReadFileText(promised) == replaced) << promised << " does not hold the file replaced";
            }
            ASSERT_EQ(boxes.texts.size(), 2u);
            const std::string& told = boxes.texts[1];
            const std::string lead = "is kept beside it as\n\n";
            const size_t nKept = told.find(lead);
            ASSERT_NE(nKept, std::string::npos) << told;
            const std::string kept =
                told.substr(nKept + lead.size(), told.find("\n", nKept + lead.size()) - nKept - lead.size());
            EXPECT_TRUE(ReadFileText(kept) == replaced) << kept << " does not hold the file replaced";
        }
    }
}

// A record that cannot be read or written (a folder at its name, a file too large to be
// one): said once, and while it cannot be, the saves keep no new version and move none:
// no file is set aside, so the folder does not grow with each save.
TEST_F(KeptVersionsTest, ARecordThatCannotBeReadOrWrittenKeepsNoNewVersionAndIsToldOnce)
{
    enum EKind : int {
        FOLDER,
        TOO_LARGE
    };
    const char* const kKinds[] = {"a folder", "a file too large to be a record"};
    for (const int nBackupCount : {1, 2, 9}) {
        for (const EKind kind : {FOLDER, TOO_LARGE}) {
            SCOPED_TRACE(std::to_string(nBackupCount) + " kept, the record's name " + kKinds[kind]);
            UseFreshFolder("unusable-" + std::to_string(kind) + "-" + std::to_string(nBackupCount));
            MakeHistory(nBackupCount, nBackupCount);
            const std::string record = m_path + ".versions";
            fs::remove(record);
            if (kind == FOLDER)
                fs::create_directory(record);
            else
                WriteFileText(record, std::string(70000, 'x'));
            const std::vector<int> before = Versions();
            const long nFiles = NamesIn(m_folder);
            CBoxScript boxes;
            CKnDoc saver;
            ASSERT_TRUE(KeptOpen(saver, m_path));
            int nInDatabase = nBackupCount + 1;
            for (int i = 0; i < nBackupCount + 2; ++i) {
                KeptAddAnimals(saver, 1);
                ++nInDatabase;
                ASSERT_TRUE(saver.DoFileSave());
            }
            EXPECT_EQ(KeptAnimalsIn(m_path), nInDatabase);
            EXPECT_EQ(Versions(), before) << "a version kept before moved or went";
            EXPECT_EQ(NamesIn(m_folder), nFiles) << "the folder grows with each save";
            ASSERT_EQ(CountOf(boxes.texts, "cannot be read or written"), 1) << "told once";
            EXPECT_EQ(boxes.texts.size(), 1u);
            EXPECT_NE(boxes.texts[0].find(record), std::string::npos) << boxes.texts[0];
            if (kind == FOLDER) {
                EXPECT_TRUE(fs::is_directory(record));
            } else {
                EXPECT_EQ(fs::file_size(record), 70000u) << "what stood at its name was replaced";
            }
        }
    }
}

// A record without permission to read it, for a user other than the superuser: the same
// (checked in a child process that runs as nobody, in a folder of its own).
TEST_F(KeptVersionsTest, ARecordWithoutPermissionToReadItKeepsNoNewVersionAndIsToldOnce)
{
    for (const int nBackupCount : {1, 2, 9}) {
        SCOPED_TRACE(std::to_string(nBackupCount) + " kept");
        // A folder that nobody may reach and write in, outside the tests' own (which are
        // the superuser's alone).
        struct stat shared {};
        if (::stat("/tmp", &shared) != 0 || (shared.st_mode & 01777) != 01777)
            GTEST_SKIP() << "no folder for every user to write in";
        m_folder = "/tmp/stirpex-unreadable-record-" + std::to_string(::getpid()) + "-" + std::to_string(nBackupCount);
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        fs::permissions(m_folder, fs::perms::all);
        m_path = PathOf("Dogs.gzk");
        ScopeExit removeFolder([this] {
            std::error_code ignored;
            fs::remove_all(m_folder, ignored);
        });
        EXPECT_EXIT(
            {
                if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
                    std::fprintf(stderr, "cannot run as nobody\n");
                    ::_exit(2);
                }
                MakeHistory(nBackupCount, nBackupCount);
                const std::string record = m_path + ".versions";
                ::chmod(record.c_str(), 0);
                const std::vector<int> before = Versions();
                const long nFiles = NamesIn(m_folder);
                CBoxScript boxes;
                CKnDoc saver;
                if (!KeptOpen(saver, m_path))
                    ::_exit(3);
                for (int i = 0; i < nBackupCount + 2; ++i) {
                    KeptAddAnimals(saver, 1);
                    if (!saver.DoFileSave())
                        ::_exit(4);
                }
                if (Versions() != before || NamesIn(m_folder) != nFiles) {
                    std::fprintf(stderr, "the versions moved or the folder grew\n");
                    ::_exit(5);
                }
                if (boxes.texts.size() != 1 || CountOf(boxes.texts, "cannot be read or written") != 1) {
                    for (const std::string& text : boxes.texts)
                        std::fprintf(stderr, "%s\n", text.c_str());
                    ::_exit(6);
                }
                ::_exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// The record is written with the database's own permissions, whatever those of the record
// it replaces: a record made unreadable is readable again after the next save.
TEST_F(KeptVersionsTest, TheRecordIsWrittenWithTheDatabasesPermissions)
{
    for (const mode_t nDatabaseMode : {mode_t(0600), mode_t(0644), mode_t(0664)}) {
        SCOPED_TRACE(std::to_string(nDatabaseMode));
        MakeHistory(2, 2);
        const std::string record = m_path + ".versions";
        ASSERT_EQ(::chmod(record.c_str(), 0), 0);
        ASSERT_EQ(::chmod(m_path.c_str(), nDatabaseMode), 0);
        CBoxScript boxes;
        CKnDoc saver;
        ASSERT_TRUE(KeptOpen(saver, m_path));
        KeptAddAnimals(saver, 1);
        ASSERT_TRUE(saver.DoFileSave());
        struct stat st {};
        ASSERT_EQ(::stat(record.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, nDatabaseMode);
    }
}

// Each file step of a save fails in turn, and the process ends at each in turn, with one
// of these in the way: a hard link of the database in a version's place, a copy a stopped
// save was making that may hold work (or holds only the start of the database), a folder
// at a "~" name, a folder at the record's name. A save that failed leaves every file as it
// was (but a partial copy the program made); after one that stopped, the next completes;
// what was in the way is in a file, or where it was, after each.
TEST_F(KeptVersionsTest, AFailureOrAStopAtAnyStepBesideWhatIsInTheWayLosesNothing)
{
    enum EInTheWay : int {
        HARD_LINK,
        COPY_THAT_MAY_HOLD_WORK,
        PARTIAL_COPY,
        FOLDER_AT_A_HELD_NAME,
        FOLDER_AT_THE_RECORD
    };
    const char* const kInTheWay[] = {"a hard link of the database as Dogs.gz5", "a copy that may hold work",
                                     "a copy holding the start of the database", "a folder at a \"~\" name",
                                     "a folder at the record's name"};
    for (const int nBackupCount : {1, 2, 9}) {
        for (const EInTheWay inTheWay :
             {HARD_LINK, COPY_THAT_MAY_HOLD_WORK, PARTIAL_COPY, FOLDER_AT_A_HELD_NAME, FOLDER_AT_THE_RECORD}) {
            SCOPED_TRACE(std::to_string(nBackupCount) + " kept, " + kInTheWay[inTheWay]);
            UseFreshFolder("faults-" + std::to_string(inTheWay) + "-" + std::to_string(nBackupCount));
            MakeHistory(nBackupCount, inTheWay == HARD_LINK ? std::min(nBackupCount, 3) : nBackupCount);
            std::string kept; // what must be in a file after every trial
            std::string folder;
            const std::string copy = PathOf("Dogs.gz1.copy-Qq42rS");
            switch (inTheWay) {
                case HARD_LINK:
                    ASSERT_EQ(::link(m_path.c_str(), VersionOf(5).c_str()), 0);
                    kept = ReadFileText(m_path);
                    break;
                case COPY_THAT_MAY_HOLD_WORK:
                    kept = KeptDatabaseBytes(600);
                    WriteFileText(copy, kept);
                    break;
                case PARTIAL_COPY: WriteFileText(copy, ReadFileText(m_path).substr(0, 100)); break;
                case FOLDER_AT_A_HELD_NAME: folder = VersionOf(nBackupCount) + "~"; break;
                case FOLDER_AT_THE_RECORD:
                    folder = m_path + ".versions";
                    fs::remove(folder);
                    break;
            }
            if (!folder.empty())
                fs::create_directory(folder);
            const std::string start = m_folder + "-start";
            fs::remove_all(start);
            fs::copy(m_folder, start, fs::copy_options::recursive);
            // Hard links are not copied as such: the one in the way is made again.
            auto reset = [&] {
                RestoreFolder(start);
                if (inTheWay == HARD_LINK) {
                    fs::remove(VersionOf(5));
                    ASSERT_EQ(::link(m_path.c_str(), VersionOf(5).c_str()), 0);
                }
            };
            // What each file holds, but the partial copy the program made.
            auto contents = [&] {
                auto files = FileContents();
                files.erase("Dogs.gz1.copy-Qq42rS");
                return files;
            };
            auto expectNothingLost = [&] {
                if (!kept.empty()) {
                    EXPECT_TRUE(AnyFileHolds(kept)) << "what was in the way is lost";
                }
                if (!folder.empty()) {
                    EXPECT_TRUE(fs::is_directory(folder));
                }
            };
            TryEachFileCallOfASave(reset, expectNothingLost, contents, inTheWay == FOLDER_AT_THE_RECORD);
            fs::remove_all(start);
        }
    }
}

// Two copies of the program in two processes save two databases of one folder (Dogs.gzk
// and Dogs.gzx), in turns or at the same time, with all of these in the way of the first:
// a hard link of it in a version's place, a folder at a "~" name, a copy a stopped save was
// making that may hold work. Every save gets through (one waits for the other's end), each
// keeps its newest versions, and what was in the way is in a file afterwards.
TEST_F(KeptVersionsTest, TwoProcessesSavingBesideWhatIsInTheWayLoseNothing)
{
    constexpr int kRounds = 6;
    for (const int nBackupCount : {1, 2, 9}) {
        for (const bool bAtOnce : {false, true}) {
            SCOPED_TRACE(std::to_string(nBackupCount) + " kept, " + (bAtOnce ? "at the same time" : "in turns"));
            UseFreshFolder("two-" + std::to_string(nBackupCount) + (bAtOnce ? "-at-once" : "-turns"));
            const std::string other = PathOf("Dogs.gzx");
            std::vector<int> kept = MakeHistory(nBackupCount, std::min(nBackupCount, 3));
            {
                CBoxScript quiet;
                CKnDoc maker;
                ASSERT_TRUE(StartEmptyDatabase(maker));
                KeptAddAnimals(maker, 101);
                ASSERT_TRUE(maker.OnSaveDocument(other.c_str()));
            }
            ASSERT_EQ(::link(m_path.c_str(), VersionOf(5).c_str()), 0);
            const std::string snapshot = ReadFileText(m_path);
            fs::create_directory(VersionOf(std::min(nBackupCount, 3)) + "~");
            const std::string mayHoldWork = KeptDatabaseBytes(700);
            WriteFileText(PathOf("Dogs.gz1.copy-Zz09aB"), mayHoldWork);
            int toChild[2];
            int fromChild[2];
            ASSERT_EQ(::pipe(toChild), 0);
            ASSERT_EQ(::pipe(fromChild), 0);
            auto wait = [](int fd) {
                char said = 0;
                return ::read(fd, &said, 1) == 1;
            };
            auto tell = [](int fd) {
                const char said = 's';
                return ::write(fd, &said, 1) == 1;
            };
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The other copy saves Dogs.gzx after each save of Dogs.gzk.
                CBoxScript told;
                CKnDoc second;
                bool bAllSaved = KeptOpen(second, other);
                for (int i = 0; i < kRounds && bAllSaved; ++i) {
                    if (!bAtOnce && !wait(toChild[0]))
                        ::_exit(2);
                    KeptAddAnimals(second, 1);
                    bAllSaved = second.DoFileSave();
                    if (!bAtOnce && !tell(fromChild[1]))
                        ::_exit(2);
                }
                for (const std::string& text : told.texts)
                    std::fprintf(stderr, "the other copy was told: %s\n", text.c_str());
                ::_exit(bAllSaved && told.texts.empty() ? 0 : 1);
            }
            CBoxScript boxes;
            CKnDoc first;
            ASSERT_TRUE(KeptOpen(first, m_path));
            int nInDatabase = KeptAnimalsIn(m_path);
            for (int i = 0; i < kRounds; ++i) {
                kept.push_back(nInDatabase++);
                KeptAddAnimals(first, 1);
                ASSERT_TRUE(first.DoFileSave()) << (boxes.texts.empty() ? "" : boxes.texts.back());
                if (!bAtOnce) {
                    ASSERT_TRUE(tell(toChild[1]));
                    ASSERT_TRUE(wait(fromChild[0]));
                }
            }
            for (const int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
                ::close(fd);
            int nStatus = 0;
            ASSERT_EQ(::waitpid(child, &nStatus, 0), child);
            EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << "the other copy lost a save or told";
            EXPECT_EQ(KeptAnimalsIn(m_path), nInDatabase);
            EXPECT_EQ(KeptAnimalsIn(other), 101 + kRounds);
            std::vector<int> versions;
            std::vector<int> otherVersions;
            for (int i = 1; i <= CPreviousVersions::MAX_VERSIONS; ++i) {
                versions.push_back(fs::is_regular_file(VersionOf(i)) ? KeptAnimalsIn(VersionOf(i)) : -1);
                const std::string version = other + "." + std::to_string(i);
                otherVersions.push_back(fs::is_regular_file(version) ? KeptAnimalsIn(version) : -1);
            }
            ExpectNewestKept(kept, nBackupCount, versions);
            std::vector<int> otherStates;
            for (int i = 0; i < kRounds; ++i)
                otherStates.push_back(101 + i);
            ExpectNewestKept(otherStates, nBackupCount, otherVersions);
            EXPECT_TRUE(AnyFileHolds(snapshot)) << "the hard link's state is lost";
            EXPECT_TRUE(AnyFileHolds(mayHoldWork)) << "the copy that may hold work is lost";
            EXPECT_TRUE(fs::is_directory(VersionOf(std::min(nBackupCount, 3)) + "~"));
            EXPECT_EQ(CountOf(boxes.texts, "Dogs.gz1.copy-Zz09aB"), 1) << "told once where it went";
        }
    }
}

} // namespace
