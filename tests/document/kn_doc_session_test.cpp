// The database written as a saved session when the desktop session ends: only
// with unsaved changes, exactly as a save writes it, with its description,
// and the reason the session was refused for cleared.
#include "document/kn_doc.h"
#include "document/saved_sessions.h"
#include "platform/gui/modal_answers.h"
#include "tests/document/doc_test_util.h"
#include "ui/settings.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <iterator>

namespace {

// Each test gets a folder of its own, which it passes to SaveSessionAtShutdown, so whatever the
// helpers find there was written by that test alone. The helpers give back empty results for a
// file that cannot be opened, so a missing session or description shows up as a failed comparison.
class SessionSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = ScratchPath("session-save") + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // TearDown does not run if a test crashes, and files left by such a run would be counted
        // by Files().
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives entries in no fixed order, so the names are sorted before
        // they can be compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::vector<std::string> Lines(const std::string& path)
    {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    static Bytes ReadBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string m_folder;
};

// The database is modified here, so only the FALSE passed for the ending keeps a session from
// being written.
TEST_F(SessionSave, ACancelledEndWritesNothingAndRemovesTheReason)
{
    CKnDoc doc;
    doc.SetModifiedFlag(TRUE);
    doc.m_bShutdownReasonSet = 1;
    EXPECT_TRUE(doc.SaveSessionAtShutdown(nullptr, FALSE, m_folder.c_str()).IsEmpty());
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(doc.m_bShutdownReasonSet, 0);
}

TEST_F(SessionSave, AnUnchangedDatabaseWritesNoSessionButChangedSettingsAreSaved)
{
    CKnDoc doc;
    // The document is left unmodified, so the cleared flag comes from the settings being saved
    // without any session.
    g_bSettingsChanged = TRUE;
    EXPECT_TRUE(doc.SaveSessionAtShutdown(nullptr, TRUE, m_folder.c_str()).IsEmpty());
    EXPECT_FALSE(g_bSettingsChanged);
    EXPECT_TRUE(Files().empty());
}

TEST_F(SessionSave, UnsavedChangesAreWrittenAsASaveWouldWithTheirDescription)
{
    CKnDoc doc;
    CReg& animals = doc.GetAnimals();
    animals.AddRecord(animals.CreateRecordObject());
    const DWORD nGone = animals.AddRecord(animals.CreateRecordObject());
    doc.GetContacts().AddRecord(doc.GetContacts().CreateRecordObject());
    // Two animals and one contact less the deleted animal give records=2 in the description below,
    // while the three additions and the deletion together give changes=1.
    animals.DeleteRecord(animals.GetRegisterPosition(), nGone);
    doc.SetPathName((m_folder + "/Kennel.gzk").c_str(), FALSE);
    doc.SetModifiedFlag(TRUE);
    // Taken before the session is written, so that anything the session save altered in the
    // document or its output would show as a difference.
    const Bytes expected = StoreDocument(doc);
    const CString first = doc.SaveSessionAtShutdown(nullptr, TRUE, m_folder.c_str());
    // The second call usually falls within the same second as the first, so the time in the name
    // cannot be relied on to tell the two files apart.
    const CString second = doc.SaveSessionAtShutdown(nullptr, TRUE, m_folder.c_str());
    ASSERT_FALSE(first.IsEmpty());
    ASSERT_FALSE(second.IsEmpty());
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadBytes(first.GetString()), expected);
    const std::string name = std::filesystem::path(first.GetString()).filename().string();
    // The date in the sample name serves only for its length: 13 characters of prefix, 14 digits
    // of date and time, then "-1.gzk" from position 27, 33 in all.
    ASSERT_EQ(name.size(), std::string("savedsession-20261213081500-1.gzk").size());
    EXPECT_EQ(name.substr(0, 13), "savedsession-");
    EXPECT_EQ(name.substr(27), "-1.gzk");
    EXPECT_EQ(Lines(first.GetString() + std::string("-desc")),
              (std::vector<std::string>{"path=" + m_folder + "/Kennel.gzk", "records=2", "changes=1"}));
    EXPECT_TRUE(doc.IsModified()) << "the database itself is not saved";
    // What the next start finds.
    CStringArray sessions;
    FindSavedSessions(m_folder.c_str(), "gzk", sessions);
    // The description files lie in the same folder and must not be counted as sessions.
    EXPECT_EQ(sessions.GetSize(), 2);
}

TEST_F(SessionSave, ANeverSavedDatabaseIsDescribedWithAnEmptyPath)
{
    CKnDoc doc;
    doc.SetModifiedFlag(TRUE);
    const CString session = doc.SaveSessionAtShutdown(nullptr, TRUE, m_folder.c_str());
    ASSERT_FALSE(session.IsEmpty());
    EXPECT_EQ(Lines(session.GetString() + std::string("-desc")),
              (std::vector<std::string>{"path=", "records=0", "changes=0"}));
}

TEST_F(SessionSave, AnOpenTransactionIsRolledBackFirst)
{
    CKnDoc doc;
    doc.SetModifiedFlag(TRUE);
    // The state to return to: the animal added inside the transaction must be missing from the
    // session's bytes.
    const Bytes before = StoreDocument(doc);
    doc.BeginTransaction(0);
    doc.GetAnimals().AddRecord(doc.GetAnimals().CreateRecordObject());
    const CString session = doc.SaveSessionAtShutdown(nullptr, TRUE, m_folder.c_str());
    ASSERT_FALSE(session.IsEmpty());
    EXPECT_FALSE(doc.IsInTransaction());
    EXPECT_EQ(ReadBytes(session.GetString()), before);
}

TEST_F(SessionSave, ADescriptionThatCannotBeWrittenIsReportedWithWhereTheDatabaseIs)
{
    CKnDoc doc;
    doc.SetModifiedFlag(TRUE);
    // A folder in the place of the description of every session this test may name.
    const std::time_t now = std::time(nullptr);
    // The session's name holds the second it is written in, which may be later than now, so the
    // names of five seconds in a row are blocked.
    for (std::time_t t = now; t < now + 5; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        // The tm fields count years from 1900 and months from 0, so 126 and 11 stand for 2026 and
        // 12.
        const CString stamp = FormatSavedSessionStamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                                      local.tm_hour, local.tm_min, local.tm_sec);
        // A directory cannot be opened as a file for writing, whatever rights the user running the
        // test has.
        std::filesystem::create_directories(m_folder + "/savedsession-" + stamp.GetString() + "-1.gzk-desc");
    }
    CBoxScript boxes({IDOK});
    const CString session = doc.SaveSessionAtShutdown(nullptr, TRUE, m_folder.c_str());
    // The failure concerns the description only: the path still comes back and, as checked at the
    // end, the database file is there.
    ASSERT_FALSE(session.IsEmpty());
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("Failed to open"), std::string::npos) << boxes.texts[0];
    EXPECT_NE(boxes.texts[0].find("kept as " + std::string(session.GetString())), std::string::npos) << boxes.texts[0];
    EXPECT_TRUE(std::filesystem::is_regular_file(session.GetString()));
}

// The desktop is told why it waits while the session is written, and the
// reason goes at the end whatever happened; one the refusal gave stays
// until then.
TEST_F(SessionSave, TheShutdownReasonIsSetWhileSavingAndAlwaysRemoved)
{
    CTestProgram program;
    // A reference to the program's own record, so clearing it before each case drops the calls of
    // the case before.
    std::vector<std::string>& calls = program.shutdownReasons;
    struct Case {
        BOOL ending;
        BOOL modified;
        // Nonzero stands for a reason already given when the end of the session was refused.
        BYTE reasonBefore;
        std::vector<std::string> expected;
    };
    // A reason is set only when the session is ending, the database is modified and none was set
    // before. With one set before, the first call is skipped and only the removal is seen, even if
    // nothing is saved; with none set at all, nothing is removed either.
    const Case cases[] = {
        {TRUE, TRUE, 0, {"The database is being saved.", "(removed)"}},
        {TRUE, TRUE, 1, {"(removed)"}},
        {FALSE, TRUE, 1, {"(removed)"}},
        {TRUE, FALSE, 1, {"(removed)"}},
        {TRUE, FALSE, 0, {}},
        {FALSE, TRUE, 0, {}},
    };
    for (const Case& c : cases) {
        calls.clear();
        // A new document for each case, so that neither the modified flag nor the reason carries
        // over.
        CKnDoc doc;
        doc.SetModifiedFlag(c.modified);
        doc.m_bShutdownReasonSet = c.reasonBefore;
        doc.SaveSessionAtShutdown(nullptr, c.ending, m_folder.c_str());
        EXPECT_EQ(calls, c.expected) << "ending " << c.ending << " modified " << c.modified << " reason "
                                     << int(c.reasonBefore);
        EXPECT_EQ(doc.m_bShutdownReasonSet, 0);
    }
}

} // namespace
