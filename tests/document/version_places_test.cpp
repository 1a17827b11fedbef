// A file is a previous version only in the place where a save of its database put it,
// and only while it is the file kept there (or holds its bytes): a copy of a database in
// another place, a version written into with its time put back, another database's
// version in a place the two share, are never moved along or deleted. The record of the
// versions is never reached through a link at its name and never stops a save, nor does
// a name at the file system's limit; a save stopped half way leaves the good version
// offered when the database is found damaged.
#include "document/backup_dlgs.h"
#include "document/kn_doc_backup_cmds.h"
#include "document/version_ledger.h"
#include "platform/gui/doc_template.h"
#include "tests/document/kept_versions_fixture.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

using namespace kept_versions;

// Writes into the file where it stands (the same inode) so that its size stays, and puts
// its times back as a tool that restores them does. Returns what it holds now.
std::string RewriteInPlaceKeepingTheTime(const std::string& path)
{
    // A write in the same tick of the file system's clock as the file's last change would
    // leave its change time as it was.
    WaitForTheClockToPass(path);
    struct stat before {};
    EXPECT_EQ(::stat(path.c_str(), &before), 0) << path;
    std::string bytes = ReadFileText(path);
    const size_t nAt = bytes.size() / 2;
    bytes[nAt] = char(bytes[nAt] ^ 0x55);
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(std::streamoff(nAt));
        file.put(bytes[nAt]);
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    struct stat after {};
    EXPECT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
    return bytes;
}

// The record beside the database as an older build wrote it: its lines name no places
// and no status-change time.
void WriteRecordAsAnOlderBuild(const std::string& database)
{
    const std::string record = database + ".versions";
    std::istringstream lines(ReadFileText(record));
    std::string line;
    std::string older;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream words(line);
        for (std::string word; words >> word;)
            fields.push_back(word);
        if (older.empty()) {
            older = "Stirpex previous versions 1\n";
            continue;
        }
        if (fields.size() == 10) {
            fields.erase(fields.begin() + 1);
            fields.resize(7);
        }
        for (size_t i = 0; i < fields.size(); ++i)
            older += (i > 0 ? " " : "") + fields[i];
        older += "\n";
    }
    WriteFileText(record, older);
}

int CountOf(const std::vector<std::string>& texts, const std::string& part)
{
    return int(std::count_if(texts.begin(), texts.end(),
                             [&](const std::string& text) { return text.find(part) != std::string::npos; }));
}

// A copy of the database that the user saved in a place no save of it needed (Dogs.gz5),
// with the bytes the database had when the next save kept it as a version: the saves
// after the count is raised give the copy a name of its own, once, and never move it
// along or delete it.
TEST_F(KeptVersionsTest, ACopyInAPlaceNoSaveHadTakenIsNeverTakenForTheVersionWithItsBytes)
{
    struct Row {
        int nBefore; // kept before, while the copy is made
        int nPlace;  // where the copy is
        int nAfter;  // kept after
    };
    for (const Row& row : {Row{1, 2, 2}, Row{1, 5, 9}, Row{2, 5, 9}, Row{2, 3, 9}, Row{9, 9, 9}}) {
        SCOPED_TRACE(std::to_string(row.nBefore) + " kept, a copy as Dogs.gz" + std::to_string(row.nPlace) + ", then " +
                     std::to_string(row.nAfter) + " kept");
        // Fewer versions than places, so that the copy stands in a free place.
        MakeHistory(row.nBefore, std::min(row.nBefore, row.nPlace - 1));
        const std::string copy = VersionOf(row.nPlace);
        fs::copy_file(m_path, copy);
        const std::string copied = ReadFileText(copy);
        CBoxScript boxes;
        CKnDoc saver;
        ASSERT_TRUE(KeptOpen(saver, m_path));
        KeptAddAnimals(saver, 1);
        ASSERT_TRUE(saver.DoFileSave());
        CKnDoc::s_nBackupCount = row.nAfter;
        for (int i = 0; i < row.nAfter + 2; ++i) {
            KeptAddAnimals(saver, 1);
            ASSERT_TRUE(saver.DoFileSave());
        }
        const std::string own = PathOf("Dogs (from Dogs.gz" + std::to_string(row.nPlace) + ").gzk");
        EXPECT_TRUE(ReadFileText(own) == copied) << "the copy is lost";
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find(copy + " stood where"), std::string::npos) << boxes.texts[0];
        EXPECT_NE(boxes.texts[0].find(own + "\n\n"), std::string::npos) << boxes.texts[0];
        EXPECT_NE(boxes.texts[0].find("no record says that a save of it put the file there"), std::string::npos)
            << boxes.texts[0];
    }
}

// A database of the user's named with a digit (Litter.gz2) that arrives again as the
// database of the program's extension (copied to Litter.gzk, or its backup restored
// there): the database's first save keeps its bytes as a version in the first place,
// and no later save takes Litter.gz2 for that version.
TEST_F(KeptVersionsTest, ADatabaseCopiedOrRestoredAsTheNewcomerLeavesTheOriginalBeside)
{
    const std::string litter = PathOf("Litter.gz2");
    const std::string newcomer = PathOf("Litter.gzk");
    const std::string own = PathOf("Litter (from Litter.gz2).gzk");
    for (const bool bRestored : {false, true}) {
        for (const int nAfter : {2, 9}) {
            SCOPED_TRACE(std::string(bRestored ? "restored" : "copied") + ", then " + std::to_string(nAfter) + " kept");
            EmptyTheFolder();
            CKnDoc::s_nBackupCount = 1;
            CBoxScript boxes;
            {
                CKnDoc mine;
                ASSERT_TRUE(StartEmptyDatabase(mine));
                KeptAddAnimals(mine, 70);
                ASSERT_TRUE(mine.OnSaveDocument(litter.c_str()));
            }
            const std::string original = ReadFileText(litter);
            if (bRestored) {
                WriteFileText(PathOf("Litter.bak"), original);
                ASSERT_TRUE(
                    CKnDocRestoreCmd::RestoreBackup(PathOf("Litter.bak").c_str(), m_folder.c_str(), "Litter.gzk"));
            } else {
                fs::copy_file(litter, newcomer);
            }
            CKnDoc opened;
            ASSERT_TRUE(KeptOpen(opened, newcomer));
            KeptAddAnimals(opened, 1);
            ASSERT_TRUE(opened.DoFileSave());
            CKnDoc::s_nBackupCount = nAfter;
            for (int i = 0; i < nAfter + 1; ++i) {
                KeptAddAnimals(opened, 1);
                ASSERT_TRUE(opened.DoFileSave());
            }
            // Where it is now, it holds what it held; moved, it was told once.
            const bool bMoved = fs::exists(own);
            EXPECT_TRUE(ReadFileText(bMoved ? own : litter) == original) << "Litter.gz2 is lost";
            EXPECT_EQ(boxes.texts.size(), bMoved ? 1u : 0u);
        }
    }
}

// A version written into where it stands, its size kept and its time put back (a tool
// that restores times), is no longer the version kept: its change time tells, and the
// next save that needs its place gives it a name of its own instead of deleting it.
TEST_F(KeptVersionsTest, AVersionRewrittenInPlaceWithItsTimePutBackIsSetAsideNeverDeleted)
{
    for (const int nBackupCount : {1, 2, 9}) {
        for (const int nWritten : std::set<int>{1, nBackupCount}) {
            SCOPED_TRACE(std::to_string(nBackupCount) + " kept, Dogs.gz" + std::to_string(nWritten) + " rewritten");
            MakeHistory(nBackupCount, nBackupCount);
            const std::string written = RewriteInPlaceKeepingTheTime(VersionOf(nWritten));
            CBoxScript boxes;
            CKnDoc saver;
            ASSERT_TRUE(KeptOpen(saver, m_path));
            for (int i = 0; i < nBackupCount + 1; ++i) {
                KeptAddAnimals(saver, 1);
                ASSERT_TRUE(saver.DoFileSave());
            }
            EXPECT_TRUE(AnyFileHolds(written)) << "the version written into is lost";
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_NE(boxes.texts[0].find(PathOf("Dogs (from Dogs.gz" + std::to_string(nWritten) + ").gzk")),
                      std::string::npos)
                << boxes.texts[0];
        }
    }
}

// A record written by an older build, without places, still reads: its versions go on
// rotating untold, and one of them rewritten in place with its time put back is set
// aside, never deleted.
TEST_F(KeptVersionsTest, AnOlderBuildsRecordStillReadsAndCostsNamesNeverWork)
{
    for (const int nBackupCount : {1, 2, 9}) {
        for (const bool bRewritten : {false, true}) {
            SCOPED_TRACE(std::to_string(nBackupCount) + " kept" + (bRewritten ? ", the oldest rewritten" : ""));
            std::vector<int> kept = MakeHistory(nBackupCount, nBackupCount);
            WriteRecordAsAnOlderBuild(m_path);
            ASSERT_EQ(ReadFileText(m_path + ".versions").rfind("Stirpex previous versions 1\n", 0), 0u);
            const std::string written = bRewritten ? RewriteInPlaceKeepingTheTime(VersionOf(nBackupCount)) : "";
            CBoxScript boxes;
            CKnDoc saver;
            ASSERT_TRUE(KeptOpen(saver, m_path));
            int nInDatabase = nBackupCount + 1;
            for (int i = 0; i < nBackupCount + 1; ++i) {
                kept.push_back(nInDatabase++);
                KeptAddAnimals(saver, 1);
                ASSERT_TRUE(saver.DoFileSave());
            }
            if (bRewritten) {
                EXPECT_TRUE(AnyFileHolds(written)) << "the version written into is lost";
                EXPECT_EQ(boxes.texts.size(), 1u);
            } else {
                EXPECT_EQ(boxes.texts, std::vector<std::string>{});
                ExpectNewestKept(kept, nBackupCount, Versions());
            }
        }
    }
}

// The record's name taken by a link (to a file outside the folder, or to none), a folder
// or a pipe: no save writes through the link or waits on the pipe, and every save gets
// through. A link is replaced by the record itself; a folder or a pipe stays, and a
// record that cannot be read or written there is told once, and costs the versions of
// the saves while it cannot be, never work.
TEST_F(KeptVersionsTest, TheRecordIsNeverReachedThroughALinkAndNeverStopsASave)
{
    enum EKind : int {
        LINK,
        DANGLING_LINK,
        FOLDER,
        PIPE
    };
    const char* const kKinds[] = {"a link to a file elsewhere", "a link to no file", "a folder", "a pipe"};
    for (const int nBackupCount : {1, 2, 9}) {
        for (const EKind kind : {LINK, DANGLING_LINK, FOLDER, PIPE}) {
            SCOPED_TRACE(std::to_string(nBackupCount) + " kept, the record's name " + kKinds[kind]);
            UseFreshFolder("record-" + std::to_string(kind) + "-" + std::to_string(nBackupCount));
            MakeHistory(nBackupCount, nBackupCount);
            const std::string record = m_path + ".versions";
            const std::string elsewhere =
                m_base + "/elsewhere-" + std::to_string(kind) + "-" + std::to_string(nBackupCount);
            fs::remove(record);
            if (kind == LINK)
                WriteFileText(elsewhere, "precious");
            if (kind == LINK || kind == DANGLING_LINK)
                fs::create_symlink(elsewhere, record);
            if (kind == FOLDER)
                fs::create_directory(record);
            if (kind == PIPE) {
                ASSERT_EQ(::mkfifo(record.c_str(), 0600), 0);
            }
            CBoxScript boxes;
            CKnDoc saver;
            ASSERT_TRUE(KeptOpen(saver, m_path));
            int nInDatabase = nBackupCount + 1;
            for (int i = 0; i < nBackupCount + 1; ++i) {
                KeptAddAnimals(saver, 1);
                ++nInDatabase;
                ASSERT_TRUE(saver.DoFileSave()) << (boxes.texts.empty() ? "" : boxes.texts.back());
            }
            EXPECT_EQ(KeptAnimalsIn(m_path), nInDatabase);
            if (kind == LINK) {
                EXPECT_EQ(ReadFileText(elsewhere), "precious");
            } else {
                EXPECT_FALSE(fs::exists(elsewhere)) << "a file was made outside the database's folder";
            }
            if (kind == FOLDER || kind == PIPE) {
                // Nothing can be recorded, so no new version is kept, and those kept
                // before stay where they are: nothing is deleted, and nothing set aside.
                EXPECT_EQ(fs::symlink_status(record).type(),
                          kind == FOLDER ? fs::file_type::directory : fs::file_type::fifo);
                EXPECT_EQ(CountOf(boxes.texts, "cannot be read or written"), 1) << "told once";
                const std::multiset<int> everything = Everything();
                for (int nAnimals = 1; nAnimals <= nBackupCount; ++nAnimals)
                    EXPECT_EQ(everything.count(nAnimals), 1u) << nAnimals << " animals";
                for (const auto& entry : fs::directory_iterator(m_folder))
                    EXPECT_EQ(entry.path().filename().string().find("(from"), std::string::npos)
                        << entry.path().filename().string() << " was set aside";
            } else {
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(record)));
                EXPECT_EQ(CountOf(boxes.texts, "cannot be read or written"), 0);
                // The versions rotate again, recorded.
                EXPECT_EQ(std::string(CPreviousVersions::GetVersionOf(VersionOf(1).c_str())), m_path);
                EXPECT_EQ(KeptAnimalsIn(VersionOf(1)), nInDatabase - 1);
            }
        }
    }
}

// A database whose name reaches the file system's limit: its versions' "~" names are
// shortened to fit, and where even the versions' names cannot fit (a name ending in a
// digit, whose versions add ".1"), its saves keep none and say so once. No save fails.
TEST_F(KeptVersionsTest, ANameAtTheFileSystemsLimitNeverStopsASave)
{
    struct Row {
        size_t nLength;
        const char* pszExtension;
        bool bVersionsFit;
    };
    const Row rows[] = {{255, ".gzk", true}, {253, ".gz2", true}, {254, ".gz2", false}, {255, ".gz2", false}};
    for (const int nBackupCount : {1, 2, 9}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::to_string(nBackupCount) + " kept, " + std::to_string(row.nLength) + " bytes, " +
                         row.pszExtension);
            UseFreshFolder("long-" + std::to_string(row.nLength) + row.pszExtension + "-" +
                           std::to_string(nBackupCount));
            CKnDoc::s_nBackupCount = nBackupCount;
            const std::string name = std::string(row.nLength - 4, 'L') + row.pszExtension;
            const std::string path = PathOf(name);
            CBoxScript boxes;
            {
                CKnDoc maker;
                ASSERT_TRUE(StartEmptyDatabase(maker));
                KeptAddAnimals(maker, 1);
                ASSERT_TRUE(maker.OnSaveDocument(path.c_str()));
            }
            CKnDoc saver;
            ASSERT_TRUE(KeptOpen(saver, path));
            std::vector<int> kept;
            for (int i = 1; i <= nBackupCount + 2; ++i) {
                kept.push_back(i);
                KeptAddAnimals(saver, 1);
                ASSERT_TRUE(saver.DoFileSave()) << (boxes.texts.empty() ? "" : boxes.texts.back());
            }
            EXPECT_EQ(KeptAnimalsIn(path), nBackupCount + 3);
            std::vector<int> versions;
            for (int i = 1; i <= CPreviousVersions::MAX_VERSIONS; ++i) {
                const std::string version = std::string(CPreviousVersions::GetVersionPath(path.c_str(), i));
                std::error_code tooLong;
                if (fs::exists(version, tooLong))
                    versions.push_back(KeptAnimalsIn(version));
            }
            if (row.bVersionsFit) {
                ExpectNewestKept(kept, nBackupCount, versions);
                EXPECT_EQ(boxes.texts, std::vector<std::string>{});
            } else {
                EXPECT_EQ(versions, std::vector<int>{});
                ASSERT_EQ(boxes.texts.size(), 1u) << "told once";
                EXPECT_NE(boxes.texts[0].find("too long"), std::string::npos) << boxes.texts[0];
            }
            for (const auto& entry : fs::directory_iterator(m_folder))
                EXPECT_NE(entry.path().filename().string().back(), '~') << "a version held back is left over";
        }
    }
}

// Two databases whose names differ in the extension's last character (Dogs.gzk, Dogs.gzx):
// neither takes the other's versions for files of its own, each keeps as many as the
// count says (Dogs.gzx under Dogs.gzx.1 ...), and nothing is set aside, whether one copy
// of the program saves both or two copies in two processes take turns.
TEST_F(KeptVersionsTest, TwoDatabasesSharingThePlacesKeepEachOthersVersionsWhereTheyAre)
{
    const std::string other = PathOf("Dogs.gzx");
    enum ERun : int {
        ONE_PROCESS,
        TWO_PROCESSES
    };
    const char* const kRuns[] = {"one process", "two processes"};
    constexpr int kRounds = 6;
    for (const int nBackupCount : {1, 2, 9}) {
        for (const ERun run : {ONE_PROCESS, TWO_PROCESSES}) {
            SCOPED_TRACE(std::to_string(nBackupCount) + " kept, " + kRuns[run]);
            EmptyTheFolder();
            CKnDoc::s_nBackupCount = nBackupCount;
            CBoxScript boxes;
            SaveNewKeptDatabase(m_path, 1);
            SaveNewKeptDatabase(other, 101);
            int toChild[2];
            int fromChild[2];
            ASSERT_EQ(::pipe(toChild), 0);
            ASSERT_EQ(::pipe(fromChild), 0);
            const bool bTwo = run == TWO_PROCESSES;
            auto wait = [](int fd) {
                char said = 0;
                return ::read(fd, &said, 1) == 1;
            };
            auto tell = [](int fd) {
                const char said = 's';
                return ::write(fd, &said, 1) == 1;
            };
            pid_t child = -1;
            if (bTwo) {
                child = ::fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    // The other copy saves Dogs.gzx after each save of Dogs.gzk.
                    CBoxScript told;
                    CKnDoc second;
                    bool bAllSaved = KeptOpen(second, other);
                    for (int i = 0; i < kRounds && bAllSaved; ++i) {
                        if (!wait(toChild[0]))
                            ::_exit(2);
                        KeptAddAnimals(second, 1);
                        bAllSaved = second.DoFileSave();
                        if (!tell(fromChild[1]))
                            ::_exit(2);
                    }
                    ::_exit(bAllSaved && told.texts.empty() ? 0 : 1);
                }
            }
            CKnDoc first;
            ASSERT_TRUE(KeptOpen(first, m_path));
            std::optional<CKnDoc> second;
            if (!bTwo) {
                second.emplace();
                ASSERT_TRUE(KeptOpen(*second, other));
            }
            for (int i = 0; i < kRounds; ++i) {
                KeptAddAnimals(first, 1);
                ASSERT_TRUE(first.DoFileSave()) << (boxes.texts.empty() ? "" : boxes.texts.back());
                if (!bTwo) {
                    KeptAddAnimals(*second, 1);
                    ASSERT_TRUE(second->DoFileSave());
                } else {
                    ASSERT_TRUE(tell(toChild[1]));
                    ASSERT_TRUE(wait(fromChild[0]));
                }
            }
            if (bTwo) {
                int nStatus = 0;
                ASSERT_EQ(::waitpid(child, &nStatus, 0), child);
                EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << "the other copy lost a save or told";
            }
            for (const int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
                ::close(fd);
            EXPECT_EQ(boxes.texts, std::vector<std::string>{});
            EXPECT_EQ(KeptAnimalsIn(m_path), 1 + kRounds);
            EXPECT_EQ(KeptAnimalsIn(other), 101 + kRounds);
            // Each keeps its newest versions, the one of another extension under names of
            // its own (Dogs.gzx.1 ...).
            std::map<std::string, std::vector<int>> versionsOf;
            for (int i = 1; i <= CPreviousVersions::MAX_VERSIONS; ++i) {
                for (const std::string& database : {m_path, other}) {
                    const std::string version = std::string(CPreviousVersions::GetVersionPath(database.c_str(), i));
                    if (fs::exists(version))
                        versionsOf[std::string(CPreviousVersions::GetVersionOf(version.c_str()))].push_back(
                            KeptAnimalsIn(version));
                }
            }
            std::vector<int> firstStates;
            std::vector<int> otherStates;
            for (int i = 0; i < kRounds; ++i) {
                firstStates.push_back(1 + i);
                otherStates.push_back(101 + i);
            }
            ExpectNewestKept(firstStates, nBackupCount, versionsOf[m_path]);
            ExpectNewestKept(otherStates, nBackupCount, versionsOf[other]);
            EXPECT_EQ(versionsOf.count(""), 0u) << "a file in a place is no one's version";
            for (const auto& entry : fs::directory_iterator(m_folder))
                EXPECT_EQ(entry.path().filename().string().find("(from"), std::string::npos)
                    << entry.path().filename().string() << " was set aside";
        }
    }
}

// A save of the newest version as the database (the database damaged in its first bytes,
// its newest version offered and taken) that stops at any of its file steps, or fails at
// any: opening the database again offers a version that reads, the newest good one, and
// never lists the database's second name as a version.
TEST_F(KeptVersionsTest, ARecoverySaveStoppedAtAnyStepLeavesTheGoodVersionOffered)
{
    const CString savedBackupFolder = g_strBackupDeviceDir;
    g_strBackupDeviceDir.Empty();
    for (const int nBackupCount : {1, 2, 9}) {
        SCOPED_TRACE(std::to_string(nBackupCount) + " kept");
        MakeHistory(nBackupCount, nBackupCount);
        std::string damaged = ReadFileText(m_path);
        std::fill(damaged.begin(), damaged.begin() + std::min<std::ptrdiff_t>(512, std::ptrdiff_t(damaged.size())),
                  '\0');
        WriteFileText(m_path, damaged);
        const std::string start = m_folder + "-start";
        fs::remove_all(start);
        fs::copy(m_folder, start);
        const int nWork = nBackupCount + 50;
        KeptDocument copy;
        TryEachFileCall(
            [&] {
                copy.Close();
                RestoreFolder(start);
                CKnDoc& doc = copy.Make();
                ASSERT_TRUE(KeptOpen(doc, VersionOf(1)));
                KeptAddAnimals(doc, 50);
            },
            [&] {
                CBoxScript asked({IDYES});
                return copy->DoFileSave() != FALSE;
            },
            [&](const FileCallTrial& trial) {
                copy.Close();
                if (trial.nCall == 0) {
                    ASSERT_EQ(KeptAnimalsIn(m_path), nWork);
                    return;
                }
                CDatabaseLock::ReleaseAll();
                CTestProgram program;
                CKnDoc opened;
                CBoxScript boxes({IDYES});
                if (opened.OnOpenDocument(m_path.c_str())) {
                    // The save got through: the database holds the work.
                    EXPECT_EQ(int(opened.GetAnimals().GetAllocationMap().GetCount()), nWork);
                    return;
                }
                ASSERT_EQ(boxes.texts.size(), 1u);
                const std::string& text = boxes.texts[0];
                EXPECT_EQ(text.find("No previous version"), std::string::npos) << text;
                EXPECT_EQ(text.find("None of them can be read"), std::string::npos) << text;
                ASSERT_EQ(program.openedLater.size(), 1u) << text;
                EXPECT_EQ(KeptAnimalsIn(program.openedLater[0]), nBackupCount) << "not the newest good version";
                // No copy listed is the database under another name.
                struct stat database {};
                ASSERT_EQ(::stat(m_path.c_str(), &database), 0);
                std::istringstream lines(text);
                for (std::string line; std::getline(lines, line);) {
                    const size_t nKind = line.find(" (previous version");
                    if (line.rfind("  ", 0) != 0 || nKind == std::string::npos)
                        continue;
                    struct stat listed {};
                    const std::string path = line.substr(2, nKind - 2);
                    ASSERT_EQ(::stat(path.c_str(), &listed), 0) << path;
                    EXPECT_FALSE(listed.st_ino == database.st_ino) << path << " is the database's second name";
                }
            });
        fs::remove_all(start);
    }
    g_strBackupDeviceDir = savedBackupFolder;
}

// Each file step of a save fails in turn, and the process ends at each in turn, with a
// file in the versions' places that the program did not keep there as it is (a copy of
// the database in a place no save had taken, a version rewritten in place with its time
// put back) or a link at the record's name: the file is never moved along or deleted and
// the link's file never written, whether the save failed (and left every file as it was),
// got through, or stopped and the next save completed it; and the newest state is kept.
TEST_F(KeptVersionsTest, AFailureOrAStopAtAnyStepNeverTakesAFileForAVersionNorFollowsTheRecordsLink)
{
    enum EScenario : int {
        COPY_IN_A_PLACE,
        REWRITTEN_IN_PLACE,
        RECORD_A_LINK
    };
    const char* const kScenarios[] = {"a copy of the database as Dogs.gz5", "the oldest version rewritten in place",
                                      "the record a link to a file elsewhere"};
    int nTried = 0;
    for (const int nBackupCount : {1, 2, 9}) {
        for (const EScenario scenario : {COPY_IN_A_PLACE, REWRITTEN_IN_PLACE, RECORD_A_LINK}) {
            SCOPED_TRACE(std::to_string(nBackupCount) + " kept, " + kScenarios[scenario]);
            const std::string elsewhere = m_base + "/elsewhere";
            std::string foreign; // what the file the program did not keep holds
            std::string foreignPath;
            if (scenario == COPY_IN_A_PLACE) {
                // Fewer versions than places; the copy's bytes become the newest version's
                // with the next save, and the saves after it keep nine.
                MakeHistory(nBackupCount, std::min(nBackupCount, 3));
                foreignPath = VersionOf(5);
                fs::copy_file(m_path, foreignPath);
                foreign = ReadFileText(foreignPath);
                CBoxScript quiet;
                CKnDoc saver;
                ASSERT_TRUE(KeptOpen(saver, m_path));
                KeptAddAnimals(saver, 1);
                ASSERT_TRUE(saver.DoFileSave());
                CKnDoc::s_nBackupCount = 9;
            } else {
                MakeHistory(nBackupCount, nBackupCount);
            }
            if (scenario == REWRITTEN_IN_PLACE)
                foreignPath = VersionOf(nBackupCount);
            if (scenario == RECORD_A_LINK) {
                WriteFileText(elsewhere, "precious");
                fs::remove(m_path + ".versions");
                fs::create_symlink(elsewhere, m_path + ".versions");
            }
            const std::string start = m_folder + "-start";
            fs::remove_all(start);
            fs::copy(m_folder, start, fs::copy_options::copy_symlinks | fs::copy_options::recursive);
            auto reset = [&] {
                EmptyTheFolder();
                for (const auto& entry : fs::directory_iterator(start))
                    fs::copy(entry.path(), m_folder + "/" + entry.path().filename().string(),
                             fs::copy_options::copy_symlinks);
                if (scenario == REWRITTEN_IN_PLACE) {
                    // The files copied are recorded as the saves would have recorded them
                    // there, and the oldest version is then written into.
                    fs::remove(m_path + ".versions");
                    std::vector<std::string> versions;
                    for (int i = nBackupCount; i >= 1; --i)
                        versions.push_back(VersionOf(i));
                    RecordAsKept(m_path, versions);
                    foreign = RewriteInPlaceKeepingTheTime(foreignPath);
                }
            };
            auto expectNothingLost = [&] {
                if (!foreign.empty()) {
                    EXPECT_TRUE(AnyFileHolds(foreign)) << "the file the program did not keep is lost";
                }
                if (scenario == COPY_IN_A_PLACE) {
                    // Where it was, or under its name of its own: never moved along.
                    EXPECT_TRUE((fs::exists(foreignPath) && ReadFileText(foreignPath) == foreign) ||
                                ReadFileText(PathOf("Dogs (from Dogs.gz5).gzk")) == foreign)
                        << "the copy was taken for a version";
                }
                if (scenario == RECORD_A_LINK) {
                    EXPECT_TRUE(ReadFileText(elsewhere) == "precious") << "written through the link";
                }
            };
            nTried += TryEachFileCallOfASave(reset, expectNothingLost) * 2;
            fs::remove_all(start);
            fs::remove(elsewhere);
        }
    }
    RecordProperty("InjectedFaults", nTried);
}

} // namespace
