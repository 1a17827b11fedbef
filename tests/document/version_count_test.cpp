// How many previous versions stay, and which: the count in force at the save decides, the
// oldest go first wherever they stand (a version held back by a save that stopped too),
// two databases whose names differ in their last letter each keep as many as the count
// says, and what decides that a file is a version is its place and the record, never
// bytes matching a version kept elsewhere. The record keeps each version's marks as they
// are after the save, so that the next save reads none of their bytes.
#include "document/version_ledger.h"
#include "platform/core/file_identity.h"
#include "platform/gui/doc_template.h"
#include "tests/document/kept_versions_fixture.h"

#include <optional>
#include <sstream>

namespace {

using namespace kept_versions;

// The states of `states` (the oldest first) found in `versions`, and none older than the
// newest `nCount` of them: the oldest went first.
void ExpectOnlyTheNewest(const std::vector<int>& states, int nCount, const std::vector<int>& versions)
{
    ExpectNewestKept(states, nCount, versions);
    const size_t nNewest = std::min(states.size(), size_t(nCount));
    for (size_t i = 0; i + nNewest < states.size(); ++i)
        EXPECT_EQ(std::find(versions.begin(), versions.end(), states[i]), versions.end())
            << "the save of " << states[i] << " animals is kept though newer ones went";
}

// Nine versions kept while the count was 9, then a save with the count lowered (or 0,
// where only a file saved meanwhile by another program is kept, the user agreeing to
// replace it): the versions that go are the oldest, and as many stay as the count in force
// says (all nine places' worth where it keeps none but the file replaced).
TEST_F(KeptVersionsTest, TheOldestVersionsGoFirstCountedWithTheCountInForce)
{
    struct Row {
        int nNow;
        bool bChangedOnDisk;
    };
    for (const Row& row :
         {Row{0, true}, Row{1, false}, Row{1, true}, Row{2, false}, Row{2, true}, Row{9, false}, Row{9, true}}) {
        SCOPED_TRACE(std::to_string(row.nNow) + " kept now" + (row.bChangedOnDisk ? ", the file changed on disk" : ""));
        std::vector<int> states = MakeHistory(9, 9);
        CKnDoc saver;
        ASSERT_TRUE(KeptOpen(saver, m_path));
        KeptAddAnimals(saver, 1);
        CKnDoc::s_nBackupCount = row.nNow;
        int nReplaced = 10;
        if (row.bChangedOnDisk) {
            nReplaced = 500;
            WriteFileText(m_path + ".new", KeptDatabaseBytes(nReplaced));
            fs::rename(m_path + ".new", m_path);
        }
        states.push_back(nReplaced);
        {
            CBoxScript asked({IDYES});
            ASSERT_TRUE(saver.DoFileSave());
            ASSERT_EQ(asked.texts.size(), row.bChangedOnDisk ? 1u : 0u);
            if (row.bChangedOnDisk) {
                EXPECT_NE(asked.texts[0].find("has been changed since you opened"), std::string::npos);
            }
        }
        EXPECT_EQ(KeptAnimalsIn(VersionOf(1)), nReplaced) << "the file replaced is the newest version";
        ExpectOnlyTheNewest(states, row.nNow > 0 ? row.nNow : 9, Versions());
        EXPECT_EQ(KeptAnimalsIn(m_path), 11);
    }
}

// A save with the count at 2 stopped (the process ended) or failed at any of its file
// steps, and the next save made with the count in force then: a version the stopped save
// held back to delete stays when that count has room for it, and otherwise the oldest go
// first.
TEST_F(KeptVersionsTest, AStoppedSavesDropIsCountedWithTheCountInForceNow)
{
    for (const int nNow : {1, 2, 9}) {
        SCOPED_TRACE(std::to_string(nNow) + " kept by the next save");
        MakeHistory(2, 2);
        const std::string start = m_folder + "-start";
        fs::remove_all(start);
        fs::copy(m_folder, start);
        std::optional<CKnDoc> saver;
        TryEachFileCall(
            [&] {
                saver.reset();
                CKnDoc::s_nBackupCount = 2;
                RestoreFolder(start);
                saver.emplace();
                ASSERT_TRUE(KeptOpen(*saver, m_path));
                KeptAddAnimals(*saver, 1000);
            },
            [&] {
                CBoxScript quiet;
                return saver->OnSaveDocument(m_path.c_str()) != FALSE;
            },
            [&](const FileCallTrial&) {
                saver.reset();
                CDatabaseLock::ReleaseAll();
                // The states in a file now, the oldest first (those a save that got through
                // let go of under the count of 2 are gone already): the database's is the
                // newest of them.
                std::multiset<int> there = Everything();
                // What a stopped save was writing is no state saved (it keeps its own name).
                if (const std::string temporary = PathOf(CKnDoc::SAVE_TEMPORARY_NAME); fs::exists(temporary))
                    there.erase(there.find(KeptAnimalsIn(temporary)));
                const std::set<int> distinct(there.begin(), there.end());
                const std::vector<int> states(distinct.begin(), distinct.end());
                const int nInDatabase = KeptAnimalsIn(m_path);
                ASSERT_EQ(states.back(), nInDatabase);
                CKnDoc::s_nBackupCount = nNow;
                std::vector<std::string> told;
                SaveAgain(&told);
                // Nothing is told but a complete new file the stopped save left.
                for (const std::string& text : told)
                    EXPECT_NE(text.find("left a complete database behind"), std::string::npos) << text;
                const std::multiset<int> after = Everything();
                std::vector<int> kept(after.begin(), after.end());
                kept.erase(std::find(kept.begin(), kept.end(), nInDatabase + 1));
                ExpectOnlyTheNewest(states, nNow, kept);
                for (const auto& entry : fs::directory_iterator(m_folder))
                    EXPECT_NE(entry.path().filename().string().back(), '~') << "a version held back is left";
            },
            {FileFault::Crash, FileFault::IoError});
        saver.reset();
        fs::remove_all(start);
    }
}

// Two databases whose names differ only in their last letter (Dogs.gzk, Dogs.gzx), their
// saves coming in either order: each keeps as many versions as the count says, the one of
// the other extension under names of its own (Dogs.gzx.1 ...), and nothing is told or set
// aside.
TEST_F(KeptVersionsTest, TwoDatabasesWhoseNamesDifferInTheLastLetterEachKeepTheCount)
{
    const std::string other = PathOf("Dogs.gzx");
    for (const int nBackupCount : {1, 2, 9}) {
        for (const bool bOtherFirst : {false, true}) {
            SCOPED_TRACE(std::to_string(nBackupCount) + " kept, " + (bOtherFirst ? "Dogs.gzx" : "Dogs.gzk") +
                         " saved first");
            EmptyTheFolder();
            CKnDoc::s_nBackupCount = nBackupCount;
            CBoxScript boxes;
            SaveNewKeptDatabase(m_path, 1);
            SaveNewKeptDatabase(other, 101);
            CKnDoc first;
            CKnDoc second;
            ASSERT_TRUE(KeptOpen(first, m_path));
            ASSERT_TRUE(KeptOpen(second, other));
            std::vector<int> firstStates;
            std::vector<int> otherStates;
            auto save = [&](CKnDoc& doc, std::vector<int>& states, int nFirst) {
                states.push_back(nFirst + int(states.size()));
                KeptAddAnimals(doc, 1);
                ASSERT_TRUE(doc.DoFileSave()) << (boxes.texts.empty() ? "" : boxes.texts.back());
            };
            for (int i = 0; i < nBackupCount + 1; ++i) {
                if (bOtherFirst)
                    save(second, otherStates, 101);
                else
                    save(first, firstStates, 1);
            }
            for (int i = 0; i < nBackupCount + 1; ++i) {
                if (bOtherFirst)
                    save(first, firstStates, 1);
                else
                    save(second, otherStates, 101);
            }
            for (int i = 0; i < 2; ++i) {
                save(first, firstStates, 1);
                save(second, otherStates, 101);
            }
            EXPECT_EQ(boxes.texts, std::vector<std::string>{});
            auto versionsOf = [](const std::string& database) {
                std::vector<int> versions;
                for (int i = 1; i <= CPreviousVersions::MAX_VERSIONS; ++i) {
                    const std::string version = std::string(CPreviousVersions::GetVersionPath(database.c_str(), i));
                    versions.push_back(fs::exists(version) ? KeptAnimalsIn(version) : -1);
                    if (fs::exists(version)) {
                        EXPECT_EQ(std::string(CPreviousVersions::GetVersionOf(version.c_str())), database) << version;
                    }
                }
                return versions;
            };
            EXPECT_EQ(std::string(CPreviousVersions::GetVersionPath(other.c_str(), 1)), other + ".1");
            ExpectOnlyTheNewest(firstStates, nBackupCount, versionsOf(m_path));
            ExpectOnlyTheNewest(otherStates, nBackupCount, versionsOf(other));
            for (const auto& entry : fs::directory_iterator(m_folder))
                EXPECT_EQ(entry.path().filename().string().find("(from"), std::string::npos)
                    << entry.path().filename().string() << " was set aside";
        }
    }
}

// A version copied over another place's (Dogs.gz1 over Dogs.gz3): its bytes match the
// version kept in the first place, which decides nothing. The copy is no version where it
// stands: the save that needs the place gives it a name of its own, and every state there
// was before the save is in a file after it.
TEST_F(KeptVersionsTest, BytesMatchingAVersionKeptInAnotherPlaceDecideNothing)
{
    struct Row {
        int nBackupCount;
        int nCopiedOver;
    };
    for (const Row& row : {Row{2, 2}, Row{3, 3}, Row{9, 3}, Row{9, 9}}) {
        SCOPED_TRACE(std::to_string(row.nBackupCount) + " kept, Dogs.gz1 copied over Dogs.gz" +
                     std::to_string(row.nCopiedOver));
        MakeHistory(row.nBackupCount, row.nBackupCount);
        fs::copy_file(VersionOf(1), VersionOf(row.nCopiedOver), fs::copy_options::overwrite_existing);
        const std::string copied = ReadFileText(VersionOf(row.nCopiedOver));
        std::multiset<int> before = Everything();
        CBoxScript boxes;
        CKnDoc saver;
        ASSERT_TRUE(KeptOpen(saver, m_path));
        KeptAddAnimals(saver, 1);
        ASSERT_TRUE(saver.DoFileSave());
        const std::string own = PathOf("Dogs (from Dogs.gz" + std::to_string(row.nCopiedOver) + ").gzk");
        EXPECT_TRUE(ReadFileText(own) == copied) << "the copy has no name of its own";
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find(own), std::string::npos) << boxes.texts[0];
        before.insert(row.nBackupCount + 2);
        EXPECT_EQ(Everything(), before) << "a state is lost";
    }
}

// After a save the record names each version with its marks as they are now (the
// program's own moves moved their status-change times): the next save can tell each is
// untouched without reading its bytes.
TEST_F(KeptVersionsTest, AfterASaveTheRecordHoldsEachVersionsMarksAsTheyAreNow)
{
    for (const int nBackupCount : {1, 2, 9}) {
        SCOPED_TRACE(std::to_string(nBackupCount) + " kept");
        MakeHistory(nBackupCount, nBackupCount);
        CBoxScript boxes;
        CKnDoc saver;
        ASSERT_TRUE(KeptOpen(saver, m_path));
        for (int nSave = 0; nSave < 2; ++nSave) {
            // Each move of the save then moves the time of the file it moves.
            WaitForTheClockToPass(m_path);
            KeptAddAnimals(saver, 1);
            ASSERT_TRUE(saver.DoFileSave());
            std::istringstream lines(ReadFileText(m_path + ".versions"));
            std::string line;
            ASSERT_TRUE(std::getline(lines, line));
            std::set<int> named;
            while (std::getline(lines, line)) {
                std::istringstream words(line);
                std::string number;
                std::string places;
                words >> number >> places;
                std::string identityText;
                std::getline(words, identityText);
                identityText.erase(0, identityText.find_first_not_of(' '));
                CFileIdentity identity;
                ASSERT_TRUE(identity.ParseText(identityText.c_str())) << line;
                ASSERT_EQ(places.size(), 1u) << "a version in one place only, once the save is done: " << line;
                const int nPlace = places[0] - '0';
                named.insert(nPlace);
                CFileIdentity marks;
                ASSERT_TRUE(marks.ReadMarksFrom(VersionOf(nPlace).c_str())) << line;
                EXPECT_TRUE(marks.IsUntouchedSince(identity))
                    << "the record's marks of Dogs.gz" << nPlace << " are old";
            }
            std::set<int> standing;
            for (int i = 1; i <= CPreviousVersions::MAX_VERSIONS; ++i) {
                if (fs::exists(VersionOf(i)))
                    standing.insert(i);
            }
            EXPECT_EQ(named, standing);
        }
        EXPECT_EQ(boxes.texts, std::vector<std::string>{});
    }
}

} // namespace
