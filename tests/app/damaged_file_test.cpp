// A database file damaged on the disk, opened as a breeder opens it: the box names the
// previous version kept beside it and, on Yes, the program opens that version once the
// refused open is over; the damaged file stays as it was.
#include "app/main_frame.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(DamagedFile, TheNewestVersionThatReadsIsOfferedAndOpened)
{
    const std::string path = ScratchPath("Damaged.gzk");
    const std::string version = ScratchPath("Damaged.gz1");
    std::filesystem::remove(path);
    std::filesystem::remove(version);
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    CDocument* doc = frame->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->DoSave(path.c_str()));
    doc->SetModifiedFlag(TRUE);
    ASSERT_TRUE(doc->DoSave(path.c_str()));
    ASSERT_TRUE(std::filesystem::exists(version)) << "the first save is kept as the previous version";
    AfxPushModalAnswer(kNewDatabaseQuestion, IDCANCEL);
    AfxPushModalAnswer("A new database has no filename until you save it", IDOK);
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    AfxPumpUntilIdle();
    std::string damaged = ReadFileText(path);
    damaged[0] = 'X';
    WriteFileText(path, damaged);

    AfxGetAnsweredModalTexts().RemoveAll();
    AfxPushModalAnswer("Corrupt file", [](CWnd* box) {
        GrabPicture(*box, "damaged_file_offer");
        return IDYES;
    });
    AfxPushModalAnswer("To save the database at any point", IDOK);
    StartedProgram().OpenDocumentFile(path.c_str());
    AfxPumpUntilIdle();
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    ASSERT_GE(AfxGetAnsweredModalTexts().GetSize(), 1);
    const std::string offer(AfxGetAnsweredModalTexts()[0]);
    EXPECT_NE(offer.find("Do you want to open " + version), std::string::npos) << offer;
    EXPECT_NE(offer.find("Repair Database"), std::string::npos) << offer;
    doc = frame->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(std::string(doc->GetPathName()), version);
    EXPECT_EQ(ReadFileText(path), damaged);
    AfxClearModalAnswers();
}
