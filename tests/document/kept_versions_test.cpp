// The previous versions a database's saves keep beside it, decided by what the program
// kept there and nothing else: a save moves along or deletes only a version it kept that
// is still as it was kept, and gives anything else in a version's place a name of its own
// and says so. Each save of a database here adds an animal, so that the number of animals
// in a file tells which save made it.
#include "document/backup_dlgs.h"
#include "document/kn_doc_backup_cmds.h"
#include "document/version_ledger.h"
#include "platform/gui/doc_template.h"
#include "platform/gui/file_dialog.h"
#include "tests/document/kept_versions_fixture.h"

#include <optional>
#include <sys/wait.h>

namespace {

using namespace kept_versions;

// A previous version opened as the database and saved as the database: the database saved
// over is kept as its newest version, as the question says, and is the last of them to go;
// the version this copy had open moves along with the others. Whichever save comes next,
// an autosave too, the newest versions stay.
TEST_F(KeptVersionsTest, TheDatabaseSavedFromAVersionIsItsNewestVersionAndTheLastToGo)
{
    for (const int nBackupCount : {1, 2, 9}) {
        for (const bool bAutosaveNext : {false, true}) {
            SCOPED_TRACE(std::to_string(nBackupCount) + " kept" + (bAutosaveNext ? ", an autosave next" : ""));
            std::vector<int> kept = MakeHistory(nBackupCount, nBackupCount);
            CSingleDocTemplate docTemplate(103, RUNTIME_CLASS(CKnDoc), nullptr, nullptr);
            CKnDoc copy;
            docTemplate.AddDocument(&copy);
            ASSERT_TRUE(KeptOpen(copy, VersionOf(1)));
            KeptAddAnimals(copy, 100);
            {
                CBoxScript asked({IDYES});
                ASSERT_TRUE(copy.DoFileSave());
                ASSERT_EQ(asked.texts.size(), 1u);
                EXPECT_NE(asked.texts[0].find("kept as its newest previous version, " + VersionOf(1) + "."),
                          std::string::npos)
                    << asked.texts[0];
            }
            EXPECT_EQ(std::string(copy.GetPathName()), m_path);
            const int nSavedOver = nBackupCount + 1;
            kept.push_back(nSavedOver);
            EXPECT_EQ(KeptAnimalsIn(VersionOf(1)), nSavedOver);
            int nInDatabase = nBackupCount + 100;
            CBoxScript quiet;
            for (int nSave = 1; nSave < nBackupCount + 2; ++nSave) {
                SCOPED_TRACE(nSave);
                kept.push_back(nInDatabase);
                KeptAddAnimals(copy, 1);
                ++nInDatabase;
                if (bAutosaveNext) {
                    copy.FileAutoSave();
                } else {
                    ASSERT_TRUE(copy.DoFileSave());
                }
                const std::vector<int> versions = Versions();
                ExpectNewestKept(kept, nBackupCount, versions);
                // The database saved over goes only once as many newer ones are kept.
                const bool bStillKept = std::find(versions.begin(), versions.end(), nSavedOver) != versions.end();
                EXPECT_EQ(bStillKept, nSave < nBackupCount);
                // After an autosave later saves replace the file alone.
                if (bAutosaveNext)
                    break;
            }
            EXPECT_EQ(quiet.texts, std::vector<std::string>{});
            EXPECT_EQ(KeptAnimalsIn(m_path), nInDatabase);
        }
    }
}

// A version another copy has open stays where it is while the database is saved, and the
// others move past it; once it is let go of, the saves still drop the oldest, so that the
// newest versions are there after every save, in either order of holding.
TEST_F(KeptVersionsTest, TheNewestVersionsStayWhileAnotherCopyHoldsOne)
{
    for (const int nBackupCount : {1, 2, 9}) {
        for (const bool bNewestHeld : {true, false}) {
            const int nHeld = bNewestHeld ? 1 : nBackupCount;
            SCOPED_TRACE(std::to_string(nBackupCount) + " kept, Dogs.gz" + std::to_string(nHeld) + " held");
            std::vector<int> kept = MakeHistory(nBackupCount, nBackupCount);
            const int nHeldState = KeptAnimalsIn(VersionOf(nHeld));
            CKnDoc saver;
            ASSERT_TRUE(KeptOpen(saver, m_path));
            int nInDatabase = nBackupCount + 1;
            CBoxScript quiet;
            auto save = [&] {
                kept.push_back(nInDatabase);
                KeptAddAnimals(saver, 1);
                ++nInDatabase;
                ASSERT_TRUE(saver.DoFileSave());
            };
            MarkOpenElsewhere(VersionOf(nHeld));
            std::vector<int> notHeld = kept;
            notHeld.erase(std::find(notHeld.begin(), notHeld.end(), nHeldState));
            for (int i = 0; i < 2; ++i) {
                save();
                notHeld.push_back(kept.back());
                EXPECT_EQ(KeptAnimalsIn(VersionOf(nHeld)), nHeldState) << "the version held stays where it is";
                // Nine places in all, one of them held.
                ExpectNewestKept(notHeld, std::min(nBackupCount, CPreviousVersions::MAX_VERSIONS - 1), Versions());
            }
            Unmark(VersionOf(nHeld));
            for (int i = 0; i < nBackupCount + 1; ++i) {
                save();
                ExpectNewestKept(kept, nBackupCount, Versions());
            }
            EXPECT_EQ(quiet.texts, std::vector<std::string>{});
        }
    }
}

// A database damaged in its first bytes (zeroed, cut short) is still the database its
// versions were kept for: the damaged file's box offers the newest version, a save of it
// asks first, and the work saved from it under another name outlives every later save of
// the database, once a sound file stands there again (put back while the version is open,
// or restored).
TEST_F(KeptVersionsTest, ADamagedDatabaseKeepsItsVersionsAndTheCopyOfferedAsksBeforeASave)
{
    const CString savedBackupFolder = g_strBackupDeviceDir;
    g_strBackupDeviceDir.Empty();
    struct Damage {
        const char* pszName;
        std::string (*damage)(const std::string&);
    };
    const Damage damages[] = {
        {"zeroed", [](const std::string& bytes) { return std::string(std::min<size_t>(bytes.size(), 512), '\0'); }},
        {"cut short", [](const std::string& bytes) { return bytes.substr(0, 10); }},
    };
    for (const int nBackupCount : {1, 2, 9}) {
        for (const Damage& damage : damages) {
            for (const int nAnswer : {IDNO, IDYES}) {
                SCOPED_TRACE(std::to_string(nBackupCount) + " kept, " + damage.pszName +
                             (nAnswer == IDYES ? ", saved as the database" : ", saved under another name"));
                MakeHistory(nBackupCount, nBackupCount);
                const std::string sound = ReadFileText(m_path);
                WriteFileText(m_path, damage.damage(sound));
                EXPECT_EQ(std::string(CPreviousVersions::GetVersionOf(VersionOf(1).c_str())), m_path);
                CTestProgram program;
                {
                    CKnDoc refused;
                    CBoxScript boxes({IDYES});
                    EXPECT_FALSE(refused.OnOpenDocument(m_path.c_str()));
                    ASSERT_EQ(boxes.texts.size(), 1u);
                    EXPECT_NE(boxes.texts[0].find(VersionOf(1) + " (previous version"), std::string::npos)
                        << boxes.texts[0];
                }
                ASSERT_EQ(program.openedLater, std::vector<std::string>{VersionOf(1)});
                CSingleDocTemplate docTemplate(103, RUNTIME_CLASS(CKnDoc), nullptr, nullptr);
                CKnDoc copy;
                docTemplate.AddDocument(&copy);
                ASSERT_TRUE(KeptOpen(copy, VersionOf(1)));
                KeptAddAnimals(copy, 50);
                const int nWork = nBackupCount + 50;
                const std::string own = PathOf("Dogs (from Dogs.gz1).gzk");
                {
                    CBoxScript asked({nAnswer});
                    if (nAnswer == IDNO)
                        AfxPushFileDialogAnswer(own.c_str());
                    ASSERT_TRUE(copy.DoFileSave());
                    ASSERT_EQ(asked.texts.size(), 1u);
                    EXPECT_NE(asked.texts[0].find(VersionOf(1) + " is a previous version of " + m_path),
                              std::string::npos)
                        << asked.texts[0];
                }
                AfxClearModalAnswers();
                const std::string saved = nAnswer == IDYES ? m_path : own;
                EXPECT_EQ(KeptAnimalsIn(saved), nWork);
                if (nAnswer == IDYES) {
                    // The damaged file is kept as the newest version, as it was.
                    EXPECT_EQ(ReadFileText(VersionOf(1)), damage.damage(sound));
                    continue;
                }
                // A sound database stands there again while the copy is open; its saves
                // never reach the work.
                WriteFileText(m_path + ".new", sound);
                fs::rename(m_path + ".new", m_path);
                CKnDoc database;
                ASSERT_TRUE(KeptOpen(database, m_path));
                CBoxScript quiet;
                for (int i = 0; i < nBackupCount + 1; ++i) {
                    KeptAddAnimals(database, 1);
                    ASSERT_TRUE(database.DoFileSave());
                }
                EXPECT_EQ(quiet.texts, std::vector<std::string>{});
                EXPECT_EQ(KeptAnimalsIn(own), nWork);
            }
        }
    }
    g_strBackupDeviceDir = savedBackupFolder;
}

// A database of the user's named with a digit (Litter.gz2) is no version of a newcomer of
// the program's extension beside it (Litter.gzk, however it came: a new database saved,
// a backup restored, a file put back): the newcomer's saves never move it along or delete
// it; the one that needs its place gives it a name of its own and says so once. Save As
// onto its name asks first, No the default.
TEST_F(KeptVersionsTest, ADatabaseOfItsOwnNamedWithADigitIsNeverAVersionOfANewcomer)
{
    enum EArrival : int {
        SAVED_NEW,
        RESTORED,
        PUT_BACK
    };
    const char* const kArrivals[] = {"a new database saved", "its backup restored", "a file put back"};
    const std::string litter = PathOf("Litter.gz2");
    const std::string newcomer = PathOf("Litter.gzk");
    const std::string own = PathOf("Litter (from Litter.gz2).gzk");
    for (const int nBackupCount : {1, 2, 9}) {
        for (const EArrival arrival : {SAVED_NEW, RESTORED, PUT_BACK}) {
            SCOPED_TRACE(std::to_string(nBackupCount) + " kept, " + kArrivals[arrival]);
            EmptyTheFolder();
            CKnDoc::s_nBackupCount = nBackupCount;
            CBoxScript boxes;
            {
                // Saved twice as a database of its own: it has a version of its own.
                CKnDoc mine;
                ASSERT_TRUE(StartEmptyDatabase(mine));
                KeptAddAnimals(mine, 70);
                ASSERT_TRUE(mine.OnSaveDocument(litter.c_str()));
                KeptAddAnimals(mine, 1);
                ASSERT_TRUE(mine.OnSaveDocument(litter.c_str()));
            }
            ASSERT_EQ(KeptAnimalsIn(litter + ".1"), 70);
            const std::string newcomerBytes = KeptDatabaseBytes(5);
            if (arrival == SAVED_NEW) {
                CKnDoc other;
                ASSERT_TRUE(StartEmptyDatabase(other));
                KeptAddAnimals(other, 5);
                ASSERT_TRUE(other.OnSaveDocument(newcomer.c_str()));
            } else if (arrival == RESTORED) {
                WriteFileText(PathOf("Litter.bak"), newcomerBytes);
                ASSERT_TRUE(
                    CKnDocRestoreCmd::RestoreBackup(PathOf("Litter.bak").c_str(), m_folder.c_str(), "Litter.gzk"));
            } else {
                WriteFileText(PathOf("trash"), newcomerBytes);
                fs::rename(PathOf("trash"), newcomer);
            }
            EXPECT_EQ(std::string(CPreviousVersions::GetVersionOf(litter.c_str())), "");
            {
                // Save As onto its name, from the newcomer: asked, No the default.
                CSingleDocTemplate docTemplate(103, RUNTIME_CLASS(CKnDoc), nullptr, nullptr);
                CKnDoc opened;
                docTemplate.AddDocument(&opened);
                ASSERT_TRUE(KeptOpen(opened, newcomer));
                KeptAddAnimals(opened, 1);
                CBoxScript asked({IDCANCEL});
                AfxPushFileDialogAnswer(litter.c_str());
                EXPECT_FALSE(opened.DoSave(nullptr));
                AfxClearModalAnswers();
                ASSERT_EQ(asked.texts.size(), 1u);
                EXPECT_NE(asked.texts[0].find(litter + " is the name of a previous version of " + newcomer),
                          std::string::npos)
                    << asked.texts[0];
                EXPECT_EQ(asked.types[0] & MB_DEFMASK, UINT(MB_DEFBUTTON2));
            }
            boxes.texts.clear();
            CKnDoc opened;
            ASSERT_TRUE(KeptOpen(opened, newcomer));
            for (int i = 0; i < nBackupCount + 2; ++i) {
                KeptAddAnimals(opened, 1);
                ASSERT_TRUE(opened.DoFileSave());
            }
            // Where it is now, it holds what it held; moved, it was told once.
            const std::string now = fs::exists(own) ? own : litter;
            EXPECT_EQ(KeptAnimalsIn(now), 71);
            if (now == own) {
                ASSERT_EQ(boxes.texts.size(), 1u);
                EXPECT_NE(boxes.texts[0].find(own), std::string::npos) << boxes.texts[0];
            } else {
                EXPECT_EQ(boxes.texts, std::vector<std::string>{});
            }
            EXPECT_EQ(nBackupCount >= 2, now == own) << "moved when the newcomer needs Litter.gz2";
        }
    }
}

// A version written into after it was kept (by an older build, another program) is never
// moved along or deleted, whatever happened to the files before: a save or a restore that
// failed, the database's permissions changed, the folder linked into a snapshot, the
// database copied over, put in place by a rename or restored while missing, the version
// arriving with an older time or with the database's own time.
TEST_F(KeptVersionsTest, AVersionWrittenIntoIsNeverRotatedAwayWhateverHappenedBefore)
{
    struct Event {
        const char* pszName;
        std::function<void(KeptVersionsTest& test)> happen;
        bool bOlderTime = false; // the version written gets a time before the database's
        bool bSameTime = false;  // the version written gets the database's time
    };
    const std::string backup = PathOf("../kept-backup.bak");
    const Event events[] = {
        {"nothing else", [](KeptVersionsTest&) {}},
        {"a save that failed",
         [](KeptVersionsTest& test) {
             CKnDoc doc;
             CBoxScript quiet;
             ASSERT_TRUE(KeptOpen(doc, test.m_path));
             KeptAddAnimals(doc, 1);
             // Each step fails in turn, until the save gets through.
             for (int n = 1; n < 100; ++n) {
                 AfxFailNthFileCall(n);
                 const BOOL bSaved = doc.OnSaveDocument(test.m_path.c_str());
                 AfxFailNthFileCall(0);
                 if (bSaved)
                     break;
             }
         }},
        {"a restore that failed",
         [](KeptVersionsTest& test) {
             const std::string backup = test.PathOf("../kept-backup.bak");
             WriteFileText(backup, ReadFileText(test.m_path));
             CBoxScript answers;
             for (int n = 1; n < 100; ++n) {
                 AfxFailNthFileCall(n);
                 const BOOL bRestored =
                     CKnDocRestoreCmd::RestoreBackup(backup.c_str(), test.m_folder.c_str(), "Dogs.gzk");
                 AfxFailNthFileCall(0);
                 if (bRestored)
                     break;
             }
         }},
        {"the database's permissions changed",
         [](KeptVersionsTest& test) {
             fs::permissions(test.m_path, fs::perms::others_read, fs::perm_options::remove);
         }},
        {"the folder linked into a snapshot",
         [](KeptVersionsTest& test) {
             const std::string snapshot = test.m_folder + "-snapshot";
             fs::remove_all(snapshot);
             fs::create_directories(snapshot);
             for (const auto& entry : fs::directory_iterator(test.m_folder))
                 fs::create_hard_link(entry.path(), snapshot + "/" + entry.path().filename().string());
         }},
        {"the database copied over",
         [](KeptVersionsTest& test) {
             const std::string bytes = ReadFileText(test.m_path);
             WriteFileText(test.m_path, bytes);
         }},
        {"the database renamed into place",
         [](KeptVersionsTest& test) {
             fs::copy_file(test.m_path, test.PathOf("moved"));
             fs::rename(test.PathOf("moved"), test.m_path);
         }},
        {"the database restored while missing",
         [](KeptVersionsTest& test) {
             const std::string backup = test.PathOf("../kept-backup.bak");
             WriteFileText(backup, ReadFileText(test.m_path));
             fs::remove(test.m_path);
             CBoxScript answers;
             EXPECT_TRUE(CKnDocRestoreCmd::RestoreBackup(backup.c_str(), test.m_folder.c_str(), "Dogs.gzk"));
         }},
        {"an older time", [](KeptVersionsTest&) {}, true},
        {"the database's own time", [](KeptVersionsTest&) {}, false, true},
    };
    for (const int nBackupCount : {1, 2}) {
        for (const int nWritten : std::set<int>{1, nBackupCount}) {
            for (const Event& event : events) {
                SCOPED_TRACE(std::to_string(nBackupCount) + " kept, Dogs.gz" + std::to_string(nWritten) + " written, " +
                             event.pszName);
                MakeHistory(nBackupCount, nBackupCount);
                event.happen(*this);
                const std::string version = VersionOf(nWritten);
                // Another program writes 500 animals into the version, in place.
                WriteFileText(version, KeptDatabaseBytes(500));
                struct stat database {};
                ASSERT_EQ(::stat(m_path.c_str(), &database), 0);
                if (event.bOlderTime || event.bSameTime) {
                    timespec times[2] = {database.st_mtim, database.st_mtim};
                    if (event.bOlderTime)
                        times[0].tv_sec = times[1].tv_sec = database.st_mtim.tv_sec - 86400;
                    ASSERT_EQ(::utimensat(AT_FDCWD, version.c_str(), times, 0), 0);
                }
                CKnDoc saver;
                CBoxScript boxes;
                ASSERT_TRUE(KeptOpen(saver, m_path));
                for (int i = 0; i < nBackupCount + 1; ++i) {
                    KeptAddAnimals(saver, 1);
                    ASSERT_TRUE(saver.DoFileSave());
                }
                const std::string own = PathOf("Dogs (from Dogs.gz" + std::to_string(nWritten) + ").gzk");
                EXPECT_EQ(KeptAnimalsIn(own), 500);
                ASSERT_EQ(boxes.texts.size(), 1u);
                EXPECT_NE(boxes.texts[0].find(own), std::string::npos) << boxes.texts[0];
                fs::remove_all(m_folder + "-snapshot");
            }
        }
    }
    fs::remove(backup);
}

// The versions kept are known by what the program kept, not by their times or inodes: a
// folder copied file by file (the database first, so that every version arrives after it)
// or a version touched sets nothing aside, and the saves go on rotating them. Without the
// record beside the database (versions of an older build, say), no file in a version's
// place is one the program knows it kept: the first save that needs the places gives them
// names of their own, in one message, and moves nothing else.
TEST_F(KeptVersionsTest, ACopiedFolderOrATouchSetsNothingAsideAndAMissingRecordIsToldOnce)
{
    const int nBackupCount = 9;
    std::vector<int> kept = MakeHistory(nBackupCount, nBackupCount);
    const std::string copied = m_folder + "/copied";
    fs::create_directories(copied);
    fs::copy_file(m_path, copied + "/Dogs.gzk");
    for (const auto& entry : fs::directory_iterator(m_folder)) {
        if (entry.is_regular_file() && entry.path().filename() != "Dogs.gzk")
            fs::copy_file(entry.path(), copied + "/" + entry.path().filename().string());
    }
    // A version touched in the original.
    ASSERT_EQ(::utimensat(AT_FDCWD, VersionOf(3).c_str(), nullptr, 0), 0);
    CBoxScript boxes;
    for (const std::string& folder : {m_folder, copied}) {
        SCOPED_TRACE(folder);
        std::vector<int> history = kept;
        CKnDoc saver;
        ASSERT_TRUE(KeptOpen(saver, folder + "/Dogs.gzk"));
        int nInDatabase = nBackupCount + 1;
        for (int i = 0; i < 3; ++i) {
            history.push_back(nInDatabase++);
            KeptAddAnimals(saver, 1);
            ASSERT_TRUE(saver.DoFileSave());
        }
        std::vector<int> versions;
        for (int i = 1; i <= nBackupCount; ++i)
            versions.push_back(KeptAnimalsIn(folder + "/Dogs.gz" + std::to_string(i)));
        std::vector<int> newest(history.rbegin(), history.rbegin() + nBackupCount);
        EXPECT_EQ(versions, newest);
    }
    EXPECT_EQ(boxes.texts, std::vector<std::string>{});

    // The record gone: one message names where the files went.
    fs::remove(m_path + ".versions");
    const std::multiset<int> before = Everything();
    CKnDoc saver;
    ASSERT_TRUE(KeptOpen(saver, m_path));
    KeptAddAnimals(saver, 1);
    ASSERT_TRUE(saver.DoFileSave());
    ASSERT_EQ(boxes.texts.size(), 1u);
    // What is known, and no more: they may well be versions an older build kept.
    EXPECT_NE(boxes.texts[0].find("but no record says that a save of it put them there as they are now"),
              std::string::npos)
        << boxes.texts[0];
    for (int i = 1; i <= nBackupCount; ++i)
        EXPECT_NE(boxes.texts[0].find(VersionOf(i) + "\n    is now " +
                                      PathOf("Dogs (from Dogs.gz" + std::to_string(i) + ").gzk")),
                  std::string::npos)
            << boxes.texts[0];
    // Nothing went: the database as it was is its newest version now.
    std::multiset<int> after = Everything();
    after.erase(after.find(KeptAnimalsIn(m_path)));
    EXPECT_EQ(after, before);
    KeptAddAnimals(saver, 1);
    ASSERT_TRUE(saver.DoFileSave());
    EXPECT_EQ(boxes.texts.size(), 1u) << "told once";
}

// A database whose file name is long keeps being saved after a version was saved into:
// the version's name of its own, and the name the Save As box proposes for it, are
// shortened to fit the file system, and stay apart from each other.
TEST_F(KeptVersionsTest, ALongNameIsSavedAgainAfterAVersionWasSavedInto)
{
    for (const size_t nLength : {size_t(124), size_t(160), size_t(200), size_t(230)}) {
        for (const bool bAccented : {false, true}) {
            SCOPED_TRACE(std::to_string(nLength) + (bAccented ? " bytes, accented" : " bytes"));
            EmptyTheFolder();
            CKnDoc::s_nBackupCount = 2;
            // "Zwinger Müller" in the program's text is one byte a letter, two on the disk.
            std::string base;
            while (base.size() + 4 < nLength)
                base += bAccented ? "M\xFCller " : "Kennel ";
            while (Cp1252ToUtf8(base.c_str()).size() + 4 > nLength)
                base.pop_back();
            const std::string name = base + ".gzk";
            const std::string path = PathOf(name);
            const std::string version = path.substr(0, path.size() - 1) + "1";
            CBoxScript boxes;
            CKnDoc doc;
            ASSERT_TRUE(StartEmptyDatabase(doc));
            KeptAddAnimals(doc, 1);
            ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
            doc.SetPathName(path.c_str(), FALSE);
            for (int i = 0; i < 2; ++i) {
                KeptAddAnimals(doc, 1);
                ASSERT_TRUE(doc.DoFileSave());
            }
            WriteFileText(Cp1252ToUtf8(version.c_str()), KeptDatabaseBytes(500));
            for (int i = 0; i < 3; ++i) {
                KeptAddAnimals(doc, 1);
                ASSERT_TRUE(doc.DoFileSave()) << (boxes.texts.empty() ? "" : boxes.texts.back());
            }
            ASSERT_EQ(boxes.texts.size(), 1u);
            const std::string own = std::string(CPreviousVersions::GetNameOfItsOwn(version.c_str(), path.c_str()));
            const size_t nNamePart = boxes.texts[0].rfind('/');
            const std::string shown =
                boxes.texts[0].substr(nNamePart + 1, boxes.texts[0].find('\n', nNamePart) - nNamePart - 1);
            EXPECT_LE(Cp1252ToUtf8(shown.c_str()).size(), 255u) << shown;
            EXPECT_EQ(KeptAnimalsIn(m_folder + "/" + shown), 500) << boxes.texts[0];
            // Another one saved into next: a name of its own apart from the first.
            EXPECT_NE(own, m_folder + "/" + shown);
            EXPECT_LE(Cp1252ToUtf8(own.substr(own.rfind('/') + 1).c_str()).size(), 255u);
        }
    }
}

// A save that stopped while another copy had a version open (the process ended at any of
// its file steps) leaves what it left; the next save, once the version is let go of,
// tidies it: no version held back under its "~" name, no second name of the database.
TEST_F(KeptVersionsTest, ASaveStoppedWhileAnotherCopyHeldAVersionIsTidiedByTheNext)
{
    const int nBackupCount = 2;
    MakeHistory(nBackupCount, nBackupCount);
    const std::string start = m_folder + "-start";
    fs::remove_all(start);
    fs::copy(m_folder, start);
    CKnDoc saver;
    ASSERT_TRUE(KeptOpen(saver, m_path));
    KeptAddAnimals(saver, 1);
    std::multiset<int> before;
    TryEachFileCall(
        [&] {
            EmptyTheFolder();
            fs::copy(start, m_folder);
            MarkOpenElsewhere(VersionOf(1));
            before = Everything();
        },
        [&] {
            CBoxScript quiet;
            saver.SetModifiedFlag(TRUE);
            return saver.OnSaveDocument(m_path.c_str()) != FALSE;
        },
        [&](const FileCallTrial& trial) {
            if (trial.nCall == 0)
                return;
            Unmark(VersionOf(1));
            CBoxScript boxes;
            saver.SetModifiedFlag(TRUE);
            ASSERT_TRUE(saver.OnSaveDocument(m_path.c_str()));
            // A new file the stopped save wrote whole is kept under a name of its own, and said.
            for (const std::string& text : boxes.texts)
                EXPECT_NE(text.find("left a complete database behind"), std::string::npos) << text;
            struct stat database {};
            ASSERT_EQ(::stat(m_path.c_str(), &database), 0);
            for (const auto& entry : fs::directory_iterator(m_folder)) {
                const std::string name = entry.path().filename().string();
                EXPECT_NE(name.back(), '~') << name;
                struct stat st {};
                ASSERT_EQ(::stat(entry.path().c_str(), &st), 0);
                if (name != "Dogs.gzk") {
                    EXPECT_FALSE(st.st_ino == database.st_ino) << name << " is a second name of the database";
                }
            }
            // The database as it was and as it is saved now are there.
            const std::multiset<int> after = Everything();
            EXPECT_GT(after.count(3), 0u);
            EXPECT_GT(after.count(4), 0u);
            EXPECT_EQ(before.count(3), 1u);
        },
        {FileFault::Crash});
    fs::remove_all(start);
}

// Save As onto a previous version of another database (Dogs.gz1 while Cats.gzk is open)
// says plainly that it replaces that database, with No the default; Yes replaces it,
// keeping it as its newest version; No offers another name.
TEST_F(KeptVersionsTest, SaveAsOntoAVersionOfAnotherDatabaseSaysSoWithNoTheDefault)
{
    MakeHistory(2, 2);
    const std::string cats = PathOf("Cats.gzk");
    for (const int nAnswer : {IDNO, IDYES}) {
        SCOPED_TRACE(nAnswer == IDYES ? "Yes" : "No");
        CSingleDocTemplate docTemplate(103, RUNTIME_CLASS(CKnDoc), nullptr, nullptr);
        CKnDoc doc;
        docTemplate.AddDocument(&doc);
        {
            CBoxScript quiet;
            ASSERT_TRUE(StartEmptyDatabase(doc));
            KeptAddAnimals(doc, 40);
            ASSERT_TRUE(doc.OnSaveDocument(cats.c_str()));
            doc.SetPathName(cats.c_str(), FALSE);
        }
        const int nDatabase = KeptAnimalsIn(m_path);
        CBoxScript asked({nAnswer});
        std::string offered;
        AfxPushFileDialogAnswer(VersionOf(1).c_str());
        if (nAnswer == IDNO)
            AfxPushFileDialogUser([&](CFileDialog& dialog) { offered = dialog.m_szFileName; });
        const BOOL bSaved = doc.DoSave(nullptr);
        AfxClearModalAnswers();
        ASSERT_GE(asked.texts.size(), 1u);
        EXPECT_NE(asked.texts[0].find("another database than the one you are saving"), std::string::npos)
            << asked.texts[0];
        EXPECT_EQ(asked.types[0] & MB_DEFMASK, UINT(MB_DEFBUTTON2));
        if (nAnswer == IDYES) {
            EXPECT_TRUE(bSaved);
            EXPECT_EQ(KeptAnimalsIn(m_path), 40);
            EXPECT_EQ(KeptAnimalsIn(VersionOf(1)), nDatabase);
        } else {
            EXPECT_FALSE(bSaved);
            EXPECT_EQ(offered, PathOf("Dogs (from Dogs.gz1).gzk"));
            EXPECT_EQ(KeptAnimalsIn(m_path), nDatabase);
        }
    }
}

// Each file step of the saves that keep versions fails in turn, and the process ends at
// each in turn: a failure leaves every file as it was (the record of the versions may name
// more than is there), and after the process ended the next save completes with every
// state kept that the save would have kept, and nothing the program did not keep is lost.
TEST_F(KeptVersionsTest, ASaveFailingOrStoppingAtAnyStepLosesNoVersionAndNoWork)
{
    enum EScenario : int {
        ROTATES,
        SETS_ASIDE,
        FROM_A_VERSION,
        WITHOUT_A_RECORD
    };
    const char* const kScenarios[] = {"the versions move along", "a version saved into is set aside",
                                      "a version saved as the database", "no record beside the database"};
    for (const int nBackupCount : {1, 2, 9}) {
        for (const EScenario scenario : {ROTATES, SETS_ASIDE, FROM_A_VERSION, WITHOUT_A_RECORD}) {
            SCOPED_TRACE(std::to_string(nBackupCount) + " kept, " + kScenarios[scenario]);
            MakeHistory(nBackupCount, nBackupCount);
            if (scenario == SETS_ASIDE)
                WriteFileText(VersionOf(1), KeptDatabaseBytes(500));
            if (scenario == WITHOUT_A_RECORD)
                fs::remove(m_path + ".versions");
            const std::string start = m_folder + "-start";
            fs::remove_all(start);
            fs::copy(m_folder, start);
            const std::multiset<int> before = Everything();
            auto reset = [&] {
                EmptyTheFolder();
                for (const auto& entry : fs::directory_iterator(start))
                    fs::copy(entry.path(), m_folder + "/" + entry.path().filename().string(),
                             fs::copy_options::copy_symlinks);
            };
            const std::string opened = scenario == FROM_A_VERSION ? VersionOf(1) : m_path;
            auto save = [&](CKnDoc& doc) {
                if (scenario != FROM_A_VERSION)
                    return doc.OnSaveDocument(m_path.c_str());
                CBoxScript asked({IDYES});
                return doc.DoFileSave();
            };
            KeptDocument doc;
            std::map<std::string, std::string> was;
            TryEachFileCall(
                [&] {
                    doc.Close();
                    reset();
                    was = FileContents();
                    CKnDoc& opening = doc.Make();
                    ASSERT_TRUE(KeptOpen(opening, opened));
                    KeptAddAnimals(opening, 1000);
                },
                [&] {
                    // The question, if any, comes before the first file step.
                    CBoxScript asked({IDYES});
                    return save(*doc) != FALSE;
                },
                [&](const FileCallTrial& trial) {
                    if (trial.nCall == 0) {
                        EXPECT_TRUE(trial.bSucceeded);
                        return;
                    }
                    if (trial.fault != FileFault::Crash) {
                        if (!trial.bSucceeded) {
                            EXPECT_EQ(FileContents(), was);
                        }
                        // The other checks are made after a stop, and a failure has its
                        // own.
                        return;
                    }
                    doc.Close();
                    // Whatever the save left, the next one completes it.
                    SaveAgain();
                    // The states saved, the oldest first (the more animals, the newer):
                    // those there before but the file written into a version, what the
                    // stopped save put in place if it got that far, and before the
                    // database's state now, the newest of them all. The newest as many as
                    // are kept are all there, the database holds what the last save
                    // saved, and nothing the program did not keep is lost.
                    const std::multiset<int> after = Everything();
                    const int nFinal = KeptAnimalsIn(m_path);
                    const bool bStoppedSaveInPlace = nFinal - 1 >= 1000;
                    // The history made leaves nBackupCount + 1 animals in the database,
                    // one fewer in the newest version.
                    const int nStopped = (scenario == FROM_A_VERSION ? nBackupCount : nBackupCount + 1) + 1000;
                    EXPECT_EQ(nFinal, bStoppedSaveInPlace ? nStopped + 1 : nBackupCount + 2)
                        << "the database holds what the last save saved";
                    std::vector<int> saved;
                    for (const int nAnimals : before) {
                        if (nAnimals != 500)
                            saved.push_back(nAnimals);
                    }
                    if (bStoppedSaveInPlace)
                        saved.push_back(nFinal - 1);
                    ExpectNewestKept(saved, nBackupCount, std::vector<int>(after.begin(), after.end()));
                    if (scenario == SETS_ASIDE) {
                        EXPECT_GT(after.count(500), 0u) << "the version written into is lost";
                    }
                    if (scenario == WITHOUT_A_RECORD) {
                        // The versions of the history (all but the database's state) have
                        // no record: they are never deleted.
                        for (int nAnimals = 1; nAnimals <= nBackupCount; ++nAnimals)
                            EXPECT_GT(after.count(nAnimals), 0u) << nAnimals << " animals, kept without a record";
                    }
                });
            doc.Close();
            fs::remove_all(start);
        }
    }
}

// Two copies of the program in two processes: one has the newest version open and saves
// it as the database (with Save, or Save As onto the database: asked once either way), the
// other saves the database before and after, in either order.
// While the version is open elsewhere it stays where it is; once saved as the database,
// the database it replaced is its newest version, and no save loses the other's work.
TEST_F(KeptVersionsTest, TwoProcessesSavingTheDatabaseAndAVersionLoseNothing)
{
    for (const int nBackupCount : {1, 2, 9}) {
        for (const auto& [bVersionFirst, bSaveAs] :
             {std::pair{true, false}, std::pair{false, false}, std::pair{true, true}, std::pair{false, true}}) {
            SCOPED_TRACE(std::to_string(nBackupCount) + " kept, " +
                         (bVersionFirst ? "the version saved first" : "the database saved first") +
                         (bSaveAs ? ", with Save As" : ""));
            MakeHistory(nBackupCount, nBackupCount);
            const int nInVersion = KeptAnimalsIn(VersionOf(1));
            int toChild[2];
            int fromChild[2];
            ASSERT_EQ(::pipe(toChild), 0);
            ASSERT_EQ(::pipe(fromChild), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The other copy: opens the newest version, waits, saves it as the database.
                ::close(toChild[1]);
                ::close(fromChild[0]);
                CSingleDocTemplate docTemplate(103, RUNTIME_CLASS(CKnDoc), nullptr, nullptr);
                CKnDoc copy;
                docTemplate.AddDocument(&copy);
                CBoxScript answers({IDYES});
                const bool bOpened = KeptOpen(copy, VersionOf(1));
                KeptAddAnimals(copy, 300);
                char said = bOpened ? 'o' : 'x';
                if (::write(fromChild[1], &said, 1) != 1 || ::read(toChild[0], &said, 1) != 1)
                    ::_exit(2);
                if (bSaveAs)
                    AfxPushFileDialogAnswer(m_path.c_str());
                const bool bSaved =
                    bOpened && (bSaveAs ? copy.DoSave(nullptr) : copy.DoFileSave()) && answers.texts.size() == 1;
                said = bSaved ? 's' : 'x';
                ::_exit(::write(fromChild[1], &said, 1) == 1 && bSaved ? 0 : 1);
            }
            ::close(toChild[0]);
            ::close(fromChild[1]);
            char said = 0;
            ASSERT_EQ(::read(fromChild[0], &said, 1), 1);
            ASSERT_EQ(said, 'o');
            CBoxScript boxes;
            auto saveDatabase = [&](int nSaves) {
                CKnDoc database;
                ASSERT_TRUE(KeptOpen(database, m_path));
                for (int i = 0; i < nSaves; ++i) {
                    KeptAddAnimals(database, 1);
                    ASSERT_TRUE(database.DoFileSave());
                }
            };
            if (!bVersionFirst) {
                saveDatabase(1);
                EXPECT_EQ(KeptAnimalsIn(VersionOf(1)), nInVersion) << "the version open elsewhere stays";
            }
            const int nReplaced = KeptAnimalsIn(m_path);
            char go = 'g';
            ASSERT_EQ(::write(toChild[1], &go, 1), 1);
            ASSERT_EQ(::read(fromChild[0], &said, 1), 1);
            EXPECT_EQ(said, 's');
            int nStatus = 0;
            ASSERT_EQ(::waitpid(child, &nStatus, 0), child);
            EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
            ::close(toChild[1]);
            ::close(fromChild[0]);
            const int nWork = nInVersion + 300;
            EXPECT_EQ(KeptAnimalsIn(m_path), nWork);
            EXPECT_EQ(KeptAnimalsIn(VersionOf(1)), nReplaced) << "the database replaced is the newest version";
            saveDatabase(nBackupCount + 1);
            EXPECT_EQ(KeptAnimalsIn(m_path), nWork + nBackupCount + 1);
            EXPECT_EQ(boxes.texts, std::vector<std::string>{});
        }
    }
}

} // namespace
