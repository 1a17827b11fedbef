// A database another copy of the program has open, met through the program's own
// commands: Open asks who has it and offers it read-only, a read-only database's Save
// never writes over that copy's file, and Save and autosave never write over what
// another copy saved since, without asking. Each box is looked at as the user sees it
// and answered from the keyboard.
#include "app/main_frame.h"
#include "document/kn_doc.h"
#include "fields/field_ids.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/modal_answers.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/box_text.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string SharedScratch(const char* pszName)
{
    const char* tmp = getenv("TMPDIR");
    const std::string folder =
        std::string(tmp != nullptr ? tmp : "/tmp") + "/stirpex-sharing-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    return folder + "/" + pszName;
}

std::string SharedFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CKnDoc* SharedDatabase(CMainFrame* frame) { return dynamic_cast<CKnDoc*>(frame->GetActiveDocument()); }

void SendToProgram(CMainFrame* frame, UINT nId)
{
    frame->SendMessage(WM_COMMAND, nId, 0);
    AfxPumpUntilIdle();
}

// The text of the box's message (its longest child text).
std::string BoxMessage(CWnd* box)
{
    std::string longest;
    for (CWnd* child = box->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        CString text;
        child->GetWindowText(text);
        if (std::string(text).size() > longest.size())
            longest = static_cast<LPCTSTR>(text);
    }
    return WithPathsJoined(longest);
}

// A box looked at and kept as a picture, then answered by a key as the user would.
struct SeenBox {
    std::string caption;
    std::string message;
    QImage picture;
};

void AnswerBoxByKey(const char* pszContains, const char* pszPicture, int nQtKey, int nModifiers, SeenBox& seen)
{
    AfxPushModalAnswer(pszContains, [=, &seen](CWnd* box) {
        CString caption;
        box->GetWindowText(caption);
        seen.caption = static_cast<LPCTSTR>(caption);
        seen.message = BoxMessage(box);
        seen.picture = GrabPicture(*box, pszPicture);
        EXPECT_TRUE(PressKeyIn(caption, nQtKey, nModifiers));
        return AFX_MODAL_KEEP_OPEN;
    });
}

// The main window over the sample kennel saved as a file of its own.
CMainFrame* OpenSavedKennel(const std::string& path)
{
    CMainFrame* frame = OpenSampleKennel();
    if (frame == nullptr)
        return nullptr;
    std::filesystem::remove(path);
    AfxPushFileDialogAnswer(path.c_str());
    SendToProgram(frame, ID_FILE_SAVE);
    EXPECT_EQ(std::string(SharedDatabase(frame)->GetPathName()), path);
    return frame;
}

// A copy of the program on another computer has the file open: its mark beside it.
void MarkOpenOnAnotherComputer(const std::string& path)
{
    CDatabaseLockOwner other = CDatabaseLockOwner::ThisProcess();
    other.strUser = "ann";
    other.strFullName = "Ann Breeder";
    other.strHost = "far-away-kennel";
    other.strMachine = "0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f";
    std::ofstream(path + ".lock", std::ios::binary) << other.FormatMark();
}

// Open, No: nothing opens and the database shown stays; Open, Yes: it opens read-only,
// and Save only ever offers another name.
TEST(DatabaseSharing, OpenAsksWhoHasTheDatabaseAndOffersItReadOnly)
{
    const std::string mine = SharedScratch("Mine.gzk");
    CMainFrame* frame = OpenSavedKennel(mine);
    ASSERT_NE(frame, nullptr);
    const int nAnimals = SharedDatabase(frame)->GetAnimals().GetAllocationMap().GetCount();
    const std::string shared = SharedScratch("Shared.gzk");
    std::filesystem::copy_file(mine, shared, std::filesystem::copy_options::overwrite_existing);
    MarkOpenOnAnotherComputer(shared);
    const std::string file = SharedFileText(shared);
    const std::string mark = SharedFileText(shared + ".lock");

    // Alt+N answers No.
    SeenBox question;
    AfxPushFileDialogAnswer(shared.c_str());
    AnswerBoxByKey("is already open in", "database_in_use_question", Qt::Key_N, Qt::AltModifier, question);
    SendToProgram(frame, ID_FILE_OPEN);
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    EXPECT_NE(question.message.find(shared + " is already open in Stirpex"), std::string::npos) << question.message;
    EXPECT_NE(question.message.find("by Ann Breeder (ann) on the computer far-away-kennel, since "), std::string::npos)
        << question.message;
    EXPECT_NE(question.message.find("delete the file " + shared + ".lock"), std::string::npos) << question.message;
    EXPECT_NE(question.caption.find("Stirpex"), std::string::npos);
    EXPECT_FALSE(question.picture.isNull());
    EXPECT_EQ(std::string(SharedDatabase(frame)->GetPathName()), mine);
    EXPECT_EQ(SharedDatabase(frame)->GetAnimals().GetAllocationMap().GetCount(), nAnimals);
    EXPECT_TRUE(std::filesystem::exists(mine + ".lock"));

    // Enter takes the default answer, Yes: read-only.
    SeenBox again;
    AfxPushFileDialogAnswer(shared.c_str());
    AnswerBoxByKey("is already open in", "database_in_use_question_again", Qt::Key_Return, 0, again);
    SendToProgram(frame, ID_FILE_OPEN);
    // No advice about autosave follows: a database opened read-only is never autosaved.
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    CKnDoc* database = SharedDatabase(frame);
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(std::string(database->GetPathName()), shared);
    EXPECT_TRUE(database->IsOpenedReadOnly());
    CString title;
    frame->GetWindowText(title);
    EXPECT_NE(std::string(title).find("Shared.gzk (Read-Only)"), std::string::npos) << title.GetString();
    EXPECT_FALSE(std::filesystem::exists(mine + ".lock"));
    GrabPicture(*frame, "database_opened_read_only");

    // An autosave, as the idle pass sends it, saves nothing and asks for no name: one box,
    // answered by Enter, says that the changes are not saved, and later autosaves say
    // nothing more.
    database->SetModifiedFlag(TRUE);
    const std::string elsewhere = SharedScratch("Elsewhere.gzk");
    std::filesystem::remove(elsewhere);
    AfxPushFileDialogAnswer(elsewhere.c_str());
    SeenBox notSaved;
    AnswerBoxByKey("not saved automatically", "read_only_not_autosaved", Qt::Key_Return, 0, notSaved);
    const int nUnanswered = AfxGetUnansweredModalCount();
    SendToProgram(frame, ID_FILE_AUTOSAVE);
    SendToProgram(frame, ID_FILE_AUTOSAVE);
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    EXPECT_EQ(AfxGetUnansweredModalCount(), nUnanswered);
    EXPECT_NE(notSaved.message.find(shared + " is open read-only here"), std::string::npos) << notSaved.message;
    EXPECT_FALSE(std::filesystem::exists(elsewhere));
    EXPECT_EQ(SharedFileText(shared), file);
    EXPECT_TRUE(database->IsModified());
    {
        // The name is still waiting: no file box was shown.
        CFileDialog unused(FALSE);
        EXPECT_EQ(unused.DoModal(), IDOK);
    }
    database->SetModifiedFlag(FALSE);

    // Save: the file the other copy has open is refused, in a box answered by Enter,
    // and the name asked again (cancelled).
    database->SetModifiedFlag(TRUE);
    SeenBox refused;
    AfxPushFileDialogAnswer(shared.c_str());
    AnswerBoxByKey("cannot be replaced", "database_in_use_not_replaced", Qt::Key_Return, 0, refused);
    AfxPushFileDialogAnswer("");
    SendToProgram(frame, ID_FILE_SAVE);
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    EXPECT_NE(refused.message.find(shared + " is open in Stirpex by Ann Breeder (ann)"), std::string::npos)
        << refused.message;
    EXPECT_EQ(SharedFileText(shared), file);
    EXPECT_EQ(SharedFileText(shared + ".lock"), mark);
    EXPECT_TRUE(database->IsModified());
    database->SetModifiedFlag(FALSE);
}

// Another copy saved the database while this one had it open: Save asks before replacing
// that save, No offers another name, and an autosave saves nothing and says so once.
TEST(DatabaseSharing, SaveAsksBeforeReplacingAnotherCopysSave)
{
    const std::string path = SharedScratch("Kennel.gzk");
    CMainFrame* frame = OpenSavedKennel(path);
    ASSERT_NE(frame, nullptr);
    CKnDoc* database = SharedDatabase(frame);
    ASSERT_NE(database, nullptr);
    const int nAnimals = database->GetAnimals().GetAllocationMap().GetCount();
    {
        // The other copy: it opens the file, adds an animal and saves.
        CBoxScript boxes;
        CKnDoc other;
        ASSERT_TRUE(other.OnOpenDocument(path.c_str()));
        other.SetPathName(path.c_str(), FALSE);
        CEnt* pEnt = other.GetAnimals().CreateRecordObject();
        pEnt->SetTextField(a_str_name, "The other copy's kid");
        other.GetAnimals().AddRecord(pEnt);
        other.SetModifiedFlag(TRUE);
        ASSERT_TRUE(other.DoFileSave());
    }
    const std::string saved = SharedFileText(path);
    database->SetModifiedFlag(TRUE);

    // Alt+N answers No; Save As is then cancelled.
    SeenBox question;
    AnswerBoxByKey("has been changed since", "database_changed_question", Qt::Key_N, Qt::AltModifier, question);
    AfxPushFileDialogAnswer("");
    SendToProgram(frame, ID_FILE_SAVE);
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    EXPECT_NE(question.message.find(path + " has been changed since you opened or last saved it"), std::string::npos)
        << question.message;
    EXPECT_NE(question.message.find("No: save your database under another name."), std::string::npos);
    EXPECT_EQ(SharedFileText(path), saved);
    EXPECT_TRUE(database->IsModified());

    // The autosave: one box, answered by Enter, and nothing written.
    SeenBox told;
    AnswerBoxByKey("not been saved automatically", "database_changed_not_autosaved", Qt::Key_Return, 0, told);
    SendToProgram(frame, ID_FILE_AUTOSAVE);
    SendToProgram(frame, ID_FILE_AUTOSAVE);
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    EXPECT_NE(told.message.find(path + " has been changed since"), std::string::npos) << told.message;
    EXPECT_EQ(SharedFileText(path), saved);

    // Esc cancels: nothing written either.
    SeenBox cancelled;
    AnswerBoxByKey("has been changed since", "database_changed_question_cancelled", Qt::Key_Escape, 0, cancelled);
    SendToProgram(frame, ID_FILE_SAVE);
    EXPECT_EQ(SharedFileText(path), saved);

    // Yes replaces it, keeping the other copy's save as the newest previous version.
    SeenBox replaced;
    AnswerBoxByKey("has been changed since", "database_changed_question_yes", Qt::Key_Y, Qt::AltModifier, replaced);
    SendToProgram(frame, ID_FILE_SAVE);
    EXPECT_FALSE(database->IsModified());
    std::string versionOne = path;
    versionOne.back() = '1';
    EXPECT_EQ(SharedFileText(versionOne), saved);
    CBoxScript boxes;
    CKnDoc reader;
    reader.SetImportSourceMode(TRUE);
    ASSERT_TRUE(reader.OnOpenDocument(path.c_str()));
    EXPECT_EQ(reader.GetAnimals().GetAllocationMap().GetCount(), nAnimals);
}

} // namespace
