// Saved sessions offered at start-up: their descriptions read with every
// refusal, found and ordered in the data folder, and each answer of the
// question worked through as the user gives it.
#include "document/saved_sessions.h"
#include "platform/core/file_faults.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/modal_answers.h"
#include "tests/document/doc_test_util.h"
#include "tests/support/modal_windows_guard.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"
#include "ui/radio_question_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

namespace {

// One row of the description table. The lines are borrowed pointers, so any string built at run
// time must outlive the table. A null path means that the path read is not compared.
struct CDescCase {
    const char* name;
    std::vector<const char*> lines;
    BOOL bValid;
    const char* path;
    int nRecords;
    int nChanges;
};

// Each test gets a folder of its own with a "data" folder inside: sessions go into the inner one,
// while databases and saved copies lie beside it. The call that would end the program is replaced
// by one that only notes the exit code, so a test can run through the Exit answer and go on
// checking.
class SavedSessions : public ::testing::Test, protected CModalWindowsGuard {
protected:
    void SetUp() override
    {
        m_folder = ScratchPath("sessions") + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A run that broke off before TearDown may have left files here, and a leftover
        // "Kennel-Previous.gzk" alone would change the names that the tests expect.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(Data());
        g_bSuppressDialogs = FALSE;
        // The Exit answer ends with code 0, so -1 stands for a program that was not ended.
        s_nExitCode = -1;
        m_pfnPreviousEnd = g_pfnEndProgramForSession;
        // A plain function pointer takes only a lambda without captures, which is why the exit
        // code is kept in a static member and not in the fixture object.
        g_pfnEndProgramForSession = [](int nCode) { s_nExitCode = nCode; };
    }
    void TearDown() override
    {
        g_bSuppressDialogs = FALSE;
        g_pfnEndProgramForSession = m_pfnPreviousEnd;
        std::filesystem::remove_all(m_folder);
    }
    std::string Data() const { return m_folder + "/data"; }
    std::string Database() const { return m_folder + "/Kennel.gzk"; }
    // A file that is missing or cannot be opened gives empty bytes and no error. Comparing it with
    // expected content therefore simply fails, which the test of failing restores relies on when
    // it looks at files that may not exist.
    static Bytes ReadBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
    // A session of the data folder: its bytes and the description's lines.
    std::string WriteSession(const char* pszName, const Bytes& bytes, const std::vector<std::string>& desc)
    {
        // The description lies beside the session under the full file name plus "-desc", so
        // "x.gzk" goes with "x.gzk-desc". Both files are complete on return, since the stream
        // closes at the end of the function.
        const std::string path = Data() + "/" + pszName;
        WriteFileBytes(path, bytes);
        std::ofstream out(path + "-desc");
        for (const std::string& line : desc)
            out << line << "\n";
        return path;
    }
    // The session name is fixed, so a second call in the same test would overwrite the first
    // session. A test that needs two gives the other its own name through WriteSession.
    std::string WriteSessionFor(const std::string& database, const Bytes& bytes)
    {
        return WriteSession("savedsession-20261212183005-1.gzk", bytes,
                            {"path=" + database, "records=12", "changes=3"});
    }

    // One question: which dialog it was and its note are kept; the answer is
    // given by its position (with OK), or -1 cancels.
    struct CQuestionSeen {
        bool bWithRestore = false;
        CString note;
    };
    // Queues the answer to one question, so a test calls this once for each time it expects to be
    // asked, before RestoreSavedSessions runs. The handler runs later and writes into seen by
    // reference, so seen must still exist then. What a position means depends on the dialog: with
    // the restore answer, 0 restores, 2 discards and 3 exits; without it, 0 saves elsewhere, 1
    // discards and 2 exits.
    static void AnswerQuestion(std::vector<CQuestionSeen>& seen, int nAnswer, const char* pszPicture = nullptr)
    {
        AfxPushModalAnswer("What do you want to do?", [&seen, nAnswer, pszPicture](CWnd* wnd) {
            CQuestionSeen question;
            // Only the dialog that offers the restore has a fourth answer, so the presence of that
            // button tells the two apart.
            question.bWithRestore = wnd->GetDlgItem(IDC_RESTORE_SESSION_ANSWER4) != nullptr;
            wnd->GetDlgItemText(IDC_RADIOQ_QUESTION, question.note);
            seen.push_back(question);
            if (pszPicture != nullptr)
                GrabPicture(*wnd, pszPicture);
            // Cancel is handed back as the result at once. The other answers go through the
            // dialog's own radio buttons and OK command, so its own handling of OK is exercised
            // too.
            if (nAnswer < 0)
                return IDCANCEL;
            // Indexed by nAnswer, which must lie between 0 and 3; 3 makes sense only where the
            // fourth button exists.
            static const int ids[] = {IDC_RADIOQ_FIRST, IDC_RESTORE_SESSION_ANSWER2, IDC_RESTORE_SESSION_ANSWER3,
                                      IDC_RESTORE_SESSION_ANSWER4};
            wnd->CheckRadioButton(IDC_RADIOQ_FIRST, IDC_RESTORE_SESSION_ANSWER4, ids[nAnswer]);
            wnd->SendMessage(WM_COMMAND, IDOK);
            return AFX_MODAL_KEEP_OPEN;
        });
    }

    static int s_nExitCode;
    std::string m_folder;
    void (*m_pfnPreviousEnd)(int) = nullptr;
};

int SavedSessions::s_nExitCode = -1;

// Validity rests on the path alone: bad or missing counts become 0 and leave the description
// valid. An empty path is accepted as a database never saved, while a description without any path
// line is refused.
TEST_F(SavedSessions, DescriptionsAreReadLineByLineAndRefuseAnythingButADatabaseFile)
{
    // The folder really exists and has the right extension, so only its being a folder can refuse
    // it. The text file exists too, so only its extension counts against it. Paths such as
    // /a/b.gzk are accepted without such a file being made here.
    std::filesystem::create_directories(m_folder + "/folder.gzk");
    WriteFileBytes(m_folder + "/notes.txt", {1});
    // These two strings are named variables because the table keeps only their c_str() pointers;
    // temporaries would be gone before the loop reads them.
    const std::string folderPath = "path=" + m_folder + "/folder.gzk";
    const std::string textPath = "path=" + m_folder + "/notes.txt";
    // For repeated keys the last usable value wins: "records=5" then "records=x" stays 5, and
    // "changes=1" then "changes=9" gives 9. A repeated path replaces the earlier one even when it
    // is refused, so the second path is reported and the description becomes invalid.
    const CDescCase cases[] = {
        {"all three", {"path=/home/kim/Kennel.gzk", "records=12", "changes=3"}, TRUE, "/home/kim/Kennel.gzk", 12, 3},
        {"never saved", {"path=", "records=4", "changes=4"}, TRUE, "", 4, 4},
        {"keys in any case, blanks trimmed", {"  PATH= /a/b.GZK ", "Records= 7", "CHANGES=2"}, TRUE, "/a/b.GZK", 7, 2},
        {"counts missing", {"path=/a/b.gzk"}, TRUE, "/a/b.gzk", 0, 0},
        {"counts bad", {"path=/a/b.gzk", "records=-5", "changes=many"}, TRUE, "/a/b.gzk", 0, 0},
        {"a later count only when valid",
         {"path=/a/b.gzk", "records=5", "records=x", "changes=1", "changes=9"},
         TRUE,
         "/a/b.gzk",
         5,
         9},
        {"a later path decides anew", {"path=/a/b.gzk", "path=/etc/passwd"}, FALSE, "/etc/passwd", 0, 0},
        {"no path line", {"records=1", "changes=1"}, FALSE, "", 1, 1},
        {"no extension", {"path=/a/b"}, FALSE, "/a/b", 0, 0},
        {"another extension", {textPath.c_str()}, FALSE, nullptr, 0, 0},
        {"relative path", {"path=Kennel.gzk"}, FALSE, "Kennel.gzk", 0, 0},
        {"a folder of the extension", {folderPath.c_str()}, FALSE, nullptr, 0, 0},
        {"other lines ignored", {"# written at shutdown", "path=/a/b.gzk", "x=1"}, TRUE, "/a/b.gzk", 0, 0},
    };
    for (const CDescCase& c : cases) {
        CStringArray lines;
        for (const char* line : c.lines)
            lines.Add(line);
        const CSavedSessionDesc desc = ParseSavedSessionDesc(lines, "gzk");
        EXPECT_EQ(desc.bValid, c.bValid) << c.name;
        // Rows whose path lies in the scratch folder leave it null, as the text is known only at
        // run time.
        if (c.path != nullptr) {
            EXPECT_STREQ(desc.strPath, c.path) << c.name;
        }
        EXPECT_EQ(desc.nRecords, c.nRecords) << c.name;
        EXPECT_EQ(desc.nChanges, c.nChanges) << c.name;
    }
}

TEST_F(SavedSessions, WrittenDescriptionsReadBackEqual)
{
    // The empty path is the database never saved; the other has a blank inside a folder name,
    // which trimming must leave alone.
    for (const char* path : {"", "/home/kim/Dogs 2026/Kennel.gzk"}) {
        CStringArray lines;
        // 2147483647 is the largest value of a 32-bit int, so reading it back shows that the
        // parser takes the whole range without overflow or refusal.
        FormatSavedSessionDesc(lines, path, 100000, 2147483647);
        // Stops the test before the lines are indexed if the count is wrong.
        ASSERT_EQ(lines.GetSize(), 3);
        EXPECT_STREQ(lines[0], CString("path=") + path);
        const CSavedSessionDesc desc = ParseSavedSessionDesc(lines, "gzk");
        EXPECT_TRUE(desc.bValid);
        EXPECT_STREQ(desc.strPath, path);
        EXPECT_EQ(desc.nRecords, 100000);
        EXPECT_EQ(desc.nChanges, 2147483647);
    }
}

TEST_F(SavedSessions, SessionNamesCountUpWithinOneSecond)
{
    // Each part is padded with zeros to a fixed width, so month 3, day 7 becomes "0307". Stamps of
    // equal length sort as text in the order of time, which the search for sessions depends on.
    const CString stamp = FormatSavedSessionStamp(2026, 3, 7, 9, 5, 2);
    EXPECT_STREQ(stamp, "20260307090502");
    const CString first = MakeSavedSessionPath(Data().c_str(), stamp, "gzk");
    EXPECT_STREQ(first, (Data() + "/savedsession-20260307090502-1.gzk").c_str());
    // The number moves on only because a file of the first name now exists: with "-1" taken, the
    // same stamp yields "-2".
    WriteFileBytes(first.GetString(), {1});
    EXPECT_STREQ(MakeSavedSessionPath(Data().c_str(), stamp, "gzk"),
                 (Data() + "/savedsession-20260307090502-2.gzk").c_str());
    // The suffix follows the extension, so a description ends in ".gzk-desc" and does not itself
    // count as a file of the extension.
    EXPECT_STREQ(GetSavedSessionDescPath(first), first + "-desc");
}

// Four files qualify, the one with the extension in capitals among them. The order is that of the
// names as text: the stamp decides first, so 20261130235959 comes before 20261201100000, and
// within one second "-1." precedes "-10", which precedes "-2".
TEST_F(SavedSessions, OnlyFilesOfTheExtensionWithADescriptionAreSessionsOldestFirst)
{
    const std::vector<std::string> desc = {"path="};
    WriteSession("savedsession-20261201100000-2.gzk", {1}, desc);
    WriteSession("savedsession-20261201100000-10.gzk", {1}, desc);
    WriteSession("savedsession-20261201100000-1.gzk", {1}, desc);
    WriteSession("savedsession-20261130235959-1.GZK", {1}, desc);
    WriteFileBytes(Data() + "/savedsession-20261129000000-1.gzk", {1}); // no description
    WriteFileBytes(Data() + "/Kennel.gzk-desc", {1});                   // a description alone
    // A folder with a matching name and a description beside it must still be left out.
    std::filesystem::create_directories(Data() + "/folder.gzk");
    WriteFileBytes(Data() + "/folder.gzk-desc", {1});
    CStringArray sessions;
    FindSavedSessions(Data().c_str(), "gzk", sessions);
    std::vector<std::string> names;
    // The search returns full paths; only the file names are compared, so the scratch folder does
    // not matter.
    for (INT_PTR i = 0; i < sessions.GetSize(); ++i)
        names.push_back(std::filesystem::path(sessions[i].GetString()).filename().string());
    EXPECT_EQ(names,
              (std::vector<std::string>{"savedsession-20261130235959-1.GZK", "savedsession-20261201100000-1.gzk",
                                        "savedsession-20261201100000-10.gzk", "savedsession-20261201100000-2.gzk"}));
}

// The second argument tells whether the database can be reached. With an empty path it makes no
// difference to the wording expected here, as there is no file to name.
TEST_F(SavedSessions, TheNoteNamesTheDatabaseAndCountsOnlyWhenBothCountsAreGiven)
{
    CSavedSessionDesc desc;
    desc.bValid = TRUE;
    desc.nRecords = 12;
    desc.nChanges = 3;
    // Without a saved file there is no last save to count from, so the 3 changes are left out and
    // only the 12 records are named.
    EXPECT_STREQ(BuildSavedSessionNote(desc, FALSE),
                 "NOTE: You were previously using a new database that you had not saved when the application was "
                 "shutdown. The temporary recovered copy of this database contains 12 record(s).");
    desc.strPath = "/home/kim/Kennel.gzk";
    EXPECT_STREQ(BuildSavedSessionNote(desc, TRUE),
                 "NOTE: You were previously using the database 'Kennel.gzk' in the folder '/home/kim' when the "
                 "application was shutdown. The temporary recovered copy of this database contains 12 record(s), and "
                 "there had been 3 record changes/additions/deletions since the last save.");
    // No count is shown now, although nRecords is still 12.
    desc.nChanges = 0;
    EXPECT_STREQ(BuildSavedSessionNote(desc, FALSE),
                 "NOTE: You were previously using the database 'Kennel.gzk' in the folder '/home/kim' when the "
                 "application was shutdown, however that file cannot be accessed. Perhaps it was on a removable drive "
                 "or has since been deleted.");
}

// The first name carries no number and the next one is 2, so there is no "-1". The database itself
// is never created here: only the previous files already present decide the name.
TEST_F(SavedSessions, TheLastSavedDatabaseIsKeptUnderTheFirstFreePreviousName)
{
    EXPECT_STREQ(ChoosePreviousDatabasePath(Database().c_str()), (m_folder + "/Kennel-Previous.gzk").c_str());
    WriteFileBytes(m_folder + "/Kennel-Previous.gzk", {1});
    EXPECT_STREQ(ChoosePreviousDatabasePath(Database().c_str()), (m_folder + "/Kennel-Previous-2.gzk").c_str());
    WriteFileBytes(m_folder + "/Kennel-Previous-2.gzk", {1});
    EXPECT_STREQ(ChoosePreviousDatabasePath(Database().c_str()), (m_folder + "/Kennel-Previous-3.gzk").c_str());
}

TEST_F(SavedSessions, RestoreReplacesTheDatabaseAndKeepsTheLastSavedFile)
{
    WriteFileBytes(Database(), {1, 1, 1});
    // An earlier previous file takes the first name, so the last saved database has to go to
    // "Kennel-Previous-2.gzk" and this one must keep its content. The contents all differ, so each
    // file can be traced to where it ended up.
    WriteFileBytes(m_folder + "/Kennel-Previous.gzk", {2});
    const Bytes recovered = {7, 8, 9, 10};
    const std::string session = WriteSessionFor(Database(), recovered);
    std::vector<CQuestionSeen> seen;
    AnswerQuestion(seen, 0, "restore_session_question");
    // Has to exist before the restore starts in order to collect its message boxes. No replies are
    // given because a restore that succeeds shows none.
    CBoxScript boxes;
    RestoreSavedSessions(Data().c_str());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].bWithRestore);
    // Find returns -1 when the text is absent.
    EXPECT_NE(seen[0].note.Find("'Kennel.gzk' in the folder '" + CString(m_folder.c_str()) + "'"), -1);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(ReadBytes(Database()), recovered);
    EXPECT_EQ(ReadBytes(m_folder + "/Kennel-Previous-2.gzk"), (Bytes{1, 1, 1}));
    EXPECT_EQ(ReadBytes(m_folder + "/Kennel-Previous.gzk"), (Bytes{2}));
    EXPECT_FALSE(Exists(session));
    EXPECT_FALSE(Exists(session + "-desc"));
}

// The path of this test is: restore, whose rename fails with a warning; discard, declined with No;
// then exit. After the failure the database counts as one that cannot be accessed, so the later
// questions have three answers and position 1 is discard, 2 exit.
TEST_F(SavedSessions, ADatabaseThatCannotBeMovedAsksAgainWithoutTheRestoreAnswer)
{
    WriteFileBytes(Database(), {1});
    const std::string session = WriteSessionFor(Database(), {5});
    std::vector<CQuestionSeen> seen;
    AnswerQuestion(seen, 0);
    AnswerQuestion(seen, 1);
    AnswerQuestion(seen, 2);
    // OK dismisses the rename warning and No declines the discard. The third box, the notice on
    // exit, comes without a scripted reply.
    CBoxScript boxes({IDOK, IDNO});
    // The first file call of the restore is the rename of the database.
    AfxFailNthFileCall(1, FileFault::IoError);
    RestoreSavedSessions(Data().c_str());
    // Zero means that no file call is made to fail.
    AfxFailNthFileCall(0);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].bWithRestore);
    EXPECT_FALSE(seen[1].bWithRestore);
    EXPECT_NE(seen[1].note.Find("cannot be accessed"), -1);
    ASSERT_EQ(boxes.texts.size(), 3u);
    EXPECT_NE(boxes.texts[0].find("Failed to rename file " + Database()), std::string::npos);
    EXPECT_NE(boxes.texts[1].find("Are you quite sure"), std::string::npos);
    EXPECT_NE(boxes.texts[2].find("next time you start"), std::string::npos);
    EXPECT_EQ(ReadBytes(Database()), (Bytes{1}));
    EXPECT_TRUE(Exists(session));
    EXPECT_EQ(s_nExitCode, 0);
}

// Another copy of the program (on another computer sharing the folder) has the database
// open: the session is not put in its place under it; the question comes again, still
// offering the restore for later.
TEST_F(SavedSessions, ADatabaseOpenElsewhereIsNotReplaced)
{
    WriteFileBytes(Database(), {1});
    // The mark is built from this process and only the computer name is changed, which makes the
    // lock look as if it were held on another machine.
    CDatabaseLockOwner other = CDatabaseLockOwner::ThisProcess();
    other.strHost = "far-away-kennel";
    std::ofstream(Database() + ".lock", std::ios::binary) << other.FormatMark();
    const std::string session = WriteSessionFor(Database(), {5});
    std::vector<CQuestionSeen> seen;
    AnswerQuestion(seen, 0);
    // The restore is still offered after this refusal, so exit is at position 3, not at 2 as after
    // a failed rename.
    AnswerQuestion(seen, 3);
    CBoxScript boxes({IDOK, IDOK});
    RestoreSavedSessions(Data().c_str());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[1].bWithRestore);
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_NE(boxes.texts[0].find(Database() + " is open in"), std::string::npos) << boxes.texts[0];
    EXPECT_NE(boxes.texts[0].find("on the computer far-away-kennel"), std::string::npos) << boxes.texts[0];
    EXPECT_EQ(ReadBytes(Database()), (Bytes{1}));
    // The lock must be noticed before the database is moved aside; otherwise a previous file would
    // be lying here.
    EXPECT_FALSE(Exists(m_folder + "/Kennel-Previous.gzk"));
    EXPECT_TRUE(Exists(session));
    EXPECT_EQ(s_nExitCode, 0);
}

// Whichever file call of a restore fails, the last saved database is kept
// (in its place or under its previous name, as the warning says) and the
// session stays until the recovered copy is in place.
TEST_F(SavedSessions, AFailureAtAnyStepOfARestoreLosesNothing)
{
    const Bytes saved = {1, 1, 1};
    const Bytes recovered = {7, 8, 9};
    // Sets everything up afresh, runs one restore with the given file call failing, and returns
    // the number of calls made and the session's path. With 0 nothing fails, which gives the full
    // count of calls.
    const auto restore = [&](int nFailAt) {
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(Data());
        WriteFileBytes(Database(), saved);
        const std::string session = WriteSessionFor(Database(), recovered);
        std::vector<CQuestionSeen> seen;
        AnswerQuestion(seen, 0);
        AnswerQuestion(seen, 2); // then Exit, when asked again
        CBoxScript boxes({IDOK});
        AfxFailNthFileCall(nFailAt, FileFault::DiskFull);
        RestoreSavedSessions(Data().c_str());
        const int nCalls = AfxFileCallCount();
        AfxFailNthFileCall(0);
        // When the restore succeeds the second answer is never used. It must not stay queued: it
        // would be taken by the next round, and it refers to seen, which ends with this call.
        AfxClearModalAnswers();
        return std::make_pair(nCalls, session);
    };
    const int nCalls = restore(0).first;
    // Guards the loop below, which would pass without checking anything if no file calls were
    // counted.
    ASSERT_GT(nCalls, 2);
    for (int n = 1; n <= nCalls; ++n) {
        // Clears the code from the round before, so that an old 0 cannot pass for an exit in this
        // one.
        s_nExitCode = -1;
        const std::string session = restore(n).second;
        const std::string previous = m_folder + "/Kennel-Previous.gzk";
        // A database that is missing at this point reads as empty and so counts as not restored.
        const bool restored = ReadBytes(Database()) == recovered;
        EXPECT_TRUE(ReadBytes(Database()) == saved || ReadBytes(previous) == saved) << "call " << n;
        // A failure can also fall after the recovered copy is in place. The session may then
        // remain or be gone, so only the previous file is checked.
        if (restored) {
            EXPECT_EQ(ReadBytes(previous), saved) << "call " << n;
        } else {
            EXPECT_EQ(ReadBytes(session), recovered) << "call " << n;
            EXPECT_TRUE(Exists(session + "-desc")) << "call " << n;
            // Without a restore the question came again in its form with three answers, where the
            // queued position 2 is exit.
            EXPECT_EQ(s_nExitCode, 0) << "call " << n;
        }
        std::vector<std::string> left;
        // Looks only at the top level of the folder, where a half-written or temporary file beside
        // the database would show up.
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            left.push_back(entry.path().filename().string());
        for (const std::string& name : left)
            EXPECT_TRUE(name == "data" || name == "Kennel.gzk" || name == "Kennel-Previous.gzk")
                << "call " << n << " left " << name;
    }
}

// Two rounds are played. In the first, the file is chosen, No is given to overwriting, and the
// warning is dismissed; in the second, the same file is chosen, Yes is given, and the closing
// message is dismissed. That makes two questions, two file dialogs and four boxes, with replies in
// that order.
TEST_F(SavedSessions, SavingElsewhereCopiesTheSessionAndOverwritingAsksFirst)
{
    const std::string session =
        WriteSession("savedsession-20261212183005-1.gzk", {4, 4}, {"path=", "records=2", "changes=2"});
    const std::string chosen = m_folder + "/Recovered.gzk";
    WriteFileBytes(chosen, {9});
    std::vector<CQuestionSeen> seen;
    // The copy's own overwrite question answered No: the warning, then the
    // question again; then Yes.
    AnswerQuestion(seen, 0, "restore_session_no_database_question");
    AfxPushFileDialogAnswer(chosen.c_str());
    AnswerQuestion(seen, 0);
    AfxPushFileDialogAnswer(chosen.c_str());
    CBoxScript boxes({IDNO, IDOK, IDYES, IDOK});
    RestoreSavedSessions(Data().c_str());
    ASSERT_EQ(seen.size(), 2u);
    // The description has an empty path, so there is no database to put back and the restore is
    // not offered.
    EXPECT_FALSE(seen[0].bWithRestore);
    EXPECT_NE(seen[0].note.Find("a new database that you had not saved"), -1);
    ASSERT_EQ(boxes.texts.size(), 4u);
    EXPECT_NE(boxes.texts[0].find("already exists"), std::string::npos);
    EXPECT_NE(boxes.texts[1].find("Either you cancelled the file copy, or it was not possible to copy the file.\n\n"
                                  "When you dismiss this message you will again have the option"),
              std::string::npos);
    EXPECT_NE(boxes.texts[3].find("The database has been saved as the file you chose (" + chosen + ")."),
              std::string::npos);
    // The old content {9} has been replaced, and only after this successful copy may the session
    // and its description go.
    EXPECT_EQ(ReadBytes(chosen), (Bytes{4, 4}));
    EXPECT_FALSE(Exists(session));
    EXPECT_FALSE(Exists(session + "-desc"));
}

// Cancel brings the question back without any box. The first discard is declined with No, which
// asks again, and the second is confirmed with Yes: three questions, but only two boxes.
TEST_F(SavedSessions, CancelAsksAgainAndDiscardDeletesOnlyAfterYes)
{
    WriteFileBytes(Database(), {1});
    const std::string session = WriteSessionFor(Database(), {5});
    std::vector<CQuestionSeen> seen;
    AnswerQuestion(seen, -1);
    AnswerQuestion(seen, 2);
    AnswerQuestion(seen, 2);
    CBoxScript boxes({IDNO, IDYES});
    RestoreSavedSessions(Data().c_str());
    ASSERT_EQ(seen.size(), 3u);
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.captions[0], "Restore Session");
    EXPECT_FALSE(Exists(session));
    EXPECT_FALSE(Exists(session + "-desc"));
    // Discarding concerns the session only; the saved database keeps its content.
    EXPECT_EQ(ReadBytes(Database()), (Bytes{1}));
}

TEST_F(SavedSessions, ExitEndsTheProgramAndKeepsEverySession)
{
    WriteFileBytes(Database(), {1});
    const std::string first = WriteSessionFor(Database(), {5});
    // A second, later session shows that exit ends the whole run: only one question is seen, and
    // this session is never offered.
    const std::string second = WriteSession("savedsession-20261213090000-1.gzk", {6}, {"path="});
    std::vector<CQuestionSeen> seen;
    AnswerQuestion(seen, 3);
    CBoxScript boxes;
    RestoreSavedSessions(Data().c_str());
    EXPECT_EQ(s_nExitCode, 0);
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("next time you start"), std::string::npos);
    EXPECT_TRUE(Exists(first) && Exists(first + "-desc") && Exists(second) && Exists(second + "-desc"));
}

// Worked from the keyboard: Down moves to the next answer, Enter takes it.
TEST_F(SavedSessions, TheQuestionIsAnsweredWithTheArrowKeysAndEnter)
{
    // With an empty path the question has three answers, so the range of buttons read below ends
    // at the third.
    const std::string session = WriteSession("savedsession-20261201000000-1.gzk", {1}, {"path="});
    int nChecked = -1;
    AfxPushModalAnswer("What do you want to do?", [&nChecked](CWnd* wnd) {
        auto* dialog = dynamic_cast<CRadioQuestionDlg*>(wnd);
        EXPECT_NE(dialog, nullptr);
        // The handler returns a value, so an ASSERT macro, which needs a void function, cannot be
        // used; the expectation is followed by a return of its own.
        if (dialog == nullptr)
            return IDCANCEL;
        EXPECT_TRUE(PressKeyIn("Restore Session", Qt::Key_Down));
        // Read before Enter is pressed, because Enter ends the dialog.
        nChecked = dialog->GetCheckedRadioButton(IDC_RADIOQ_FIRST, IDC_RESTORE_SESSION_ANSWER3);
        EXPECT_TRUE(PressKeyIn("Restore Session", Qt::Key_Return));
        // If Enter did not end the dialog, cancelling closes it here so that the test does not
        // wait for ever.
        return dialog->ContinueModal() ? IDCANCEL : AFX_MODAL_KEEP_OPEN;
    });
    CBoxScript boxes({IDYES});
    RestoreSavedSessions(Data().c_str());
    EXPECT_EQ(nChecked, IDC_RESTORE_SESSION_ANSWER2);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("Are you quite sure"), std::string::npos);
    EXPECT_FALSE(Exists(session));
}

// No answer is queued, since none of the three sessions may get as far as a question.
TEST_F(SavedSessions, InvalidSessionsAreSkippedSilentlyAndKept)
{
    const std::string badPath = WriteSession("savedsession-20261201000000-1.gzk", {1}, {"path=/etc/passwd"});
    const std::string noPath = WriteSession("savedsession-20261201000000-2.gzk", {1}, {"records=5"});
    // A description too large to be one is not read.
    const std::string large =
        WriteSession("savedsession-20261201000000-3.gzk", {1}, {"path=", std::string(100000, 'x')});
    RestoreSavedSessions(Data().c_str());
    for (const std::string& path : {badPath, noPath, large})
        EXPECT_TRUE(Exists(path) && Exists(path + "-desc")) << path;
}

// Cancel normally asks again about the same session. Here the handler also sets the flag that
// suppresses dialogs while the question is open, as happens when the desktop session ends, and
// that must stop both the repeat and the second session.
TEST_F(SavedSessions, TheEndOfTheDesktopSessionStopsTheQuestions)
{
    const std::string first = WriteSession("savedsession-20261201000000-1.gzk", {1}, {"path="});
    const std::string second = WriteSession("savedsession-20261201000000-2.gzk", {1}, {"path="});
    std::vector<CQuestionSeen> seen;
    AfxPushModalAnswer("What do you want to do?", [&seen](CWnd*) {
        seen.emplace_back();
        g_bSuppressDialogs = TRUE;
        return IDCANCEL;
    });
    RestoreSavedSessions(Data().c_str());
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(Exists(first) && Exists(second));
}

} // namespace
