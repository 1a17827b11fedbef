// The sample kennel of a new database, saved with the program's own Save command and
// opened again: every value of every record and every index reads back as it was, in
// memory after the save and in the reopened file, and unchanged data saves to the same
// bytes.
#include "platform/gui/file_dialog.h"
#include "tests/app/kennel_contents.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SampleKennelSave, TheSavedSampleReopensWithEveryValueAndIndex)
{
    CorruptionsNoted corruptions;
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    auto* doc = dynamic_cast<CKnDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetAnimals().GetAllocationMap().GetCount(), 30);
    ASSERT_EQ(doc->GetContacts().GetAllocationMap().GetCount(), 10);
    const KennelContents before = ContentsOf(*doc);

    // Save on an untitled database asks for its name.
    const std::string path = SampleScratch("sample.gzk");
    AfxPushFileDialogAnswer(path.c_str());
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    AfxPumpUntilIdle();
    EXPECT_EQ(NotedCorruptions(), std::vector<std::string>());
    ASSERT_EQ(std::string(doc->GetPathName()), path);
    EXPECT_FALSE(doc->IsModified());
    const std::string saved = FileBytes(path);
    ASSERT_FALSE(saved.empty());
    // The records now live only in their packed form.
    EXPECT_EQ(Differences(before, ContentsOf(*doc)), "");

    // Unchanged data saves to the same bytes.
    doc->SetModifiedFlag(TRUE);
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(FileBytes(path) == saved) << "a second save of the same data wrote other bytes";

    // The advice that opening a database gives.
    AfxPushModalAnswer("To save the database at any point", IDOK);
    ASSERT_NE(StartedProgram().OpenDocumentFile(path.c_str()), nullptr);
    AfxPumpUntilIdle();
    auto* reopened = dynamic_cast<CKnDoc*>(frame->GetActiveDocument());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(NotedCorruptions(), std::vector<std::string>());
    EXPECT_FALSE(reopened->IsModified());
    // The main window shows the reopened kennel: its list is drawn, not left blank.
    frame->UpdateWindow();
    const QImage picture = GrabPicture(*frame, "sample_kennel_reopened");
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(InkPixels(picture, picture.rect()), picture.width() * 20);
    EXPECT_EQ(Differences(before, ContentsOf(*reopened)), "");
    EXPECT_EQ(NotedCorruptions(), std::vector<std::string>());

    // Read back and saved again, the same data makes the same bytes.
    const std::string again = SampleScratch("again.gzk");
    ASSERT_TRUE(reopened->OnSaveDocument(again.c_str()));
    EXPECT_TRUE(FileBytes(again) == saved) << "the reopened database saved to other bytes";
}

} // namespace
