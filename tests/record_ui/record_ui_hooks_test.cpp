// The record engine's questions as the program asks them, and its long job's window.
#include "platform/gui/modal_answers.h"
#include "record_ui/record_ui_hooks.h"
#include "storage/record_engine_ui.h"
#include "tests/support/progress_layout.h"
#include "ui/destroy_on_dlg_or_msg_box_mixin.h"
#include "ui/message_box.h"
#include "ui/msg_type.h"
#include "ui/progress_wnd.h"
#include "ui/toolkit_layers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const char kLengthySearchKey[] = "WarnOnLengthySearch";

class RecordUiHooks : public ::testing::Test {
protected:
    void SetUp() override { InstallRecordUi(); }
    void TearDown() override
    {
        GetMessageTypeStates().RemoveKey(kLengthySearchKey);
        AfxClearModalAnswers();
    }
};

TEST_F(RecordUiHooks, ALengthySearchGoesOnWhateverAnswerTheSwitchedOffQuestionKeeps)
{
    for (const UINT nKept : {UINT(IDYES), UINT(IDNO)}) {
        SCOPED_TRACE(nKept);
        SuppressMessageType(kLengthySearchKey, 0x124, 0, nKept);
        // Any box shown would take this answer.
        AfxPushModalAnswer("", IDNO);
        EXPECT_TRUE(GetRecordEngineUi().AskLengthySearch(5000));
        EXPECT_EQ(1, AfxGetModalAnswerCount()) << "no question is shown";
        AfxClearModalAnswers();
    }
}

TEST_F(RecordUiHooks, ALengthySearchStopsWhenTheQuestionIsAnsweredNo)
{
    const struct {
        int nAnswer;
        BOOL bGoesOn;
    } cases[] = {{IDYES, TRUE}, {IDNO, FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nAnswer);
        AfxPushModalAnswer("searching through 5,000 records", c.nAnswer);
        EXPECT_EQ(c.bGoesOn, GetRecordEngineUi().AskLengthySearch(5000));
        EXPECT_EQ(0, AfxGetModalAnswerCount());
    }
}

// The program's pictures as a token: the built-in picture is drawn as nothing.
class CBuiltInPictureToken : public CToolkitOutputLayer {
public:
    CBuiltInPictureToken() { InstallToolkitOutputLayer(this); }
    ~CBuiltInPictureToken() override { InstallToolkitOutputLayer(nullptr); }
    CBuiltInPictureToken(const CBuiltInPictureToken&) = delete;
    CBuiltInPictureToken& operator=(const CBuiltInPictureToken&) = delete;
    CImage* BuiltInPicture() override { return reinterpret_cast<CImage*>(&m_token); }

private:
    int m_token = 0;
};

// The engine's long job (the parentage links an old database lacks) tells of itself in a
// window with the program's picture; a message box that comes up meanwhile closes it, and
// the job's end finds nothing left to close.
TEST_F(RecordUiHooks, TheLongJobsWindowShowsThePictureAndGoesBeforeAMessageBox)
{
    CBuiltInPictureToken pictures;
    GetRecordEngineUi().BeginLongJob("Building sire/dam linkage table.");
    const std::vector<CWnd*>& closedBeforeBoxes = GetToolWindowRegistry(TOOLWND_MSGBOX);
    ASSERT_EQ(1u, closedBeforeBoxes.size()) << "the window is registered to close before a message box";
    auto* pWindow = dynamic_cast<CProgressWnd*>(closedBeforeBoxes[0]);
    ASSERT_NE(nullptr, pWindow);
    const HWND hWindow = pWindow->GetSafeHwnd();
    EXPECT_TRUE(::IsWindowVisible(hWindow));
    EXPECT_STREQ("Building sire/dam linkage table.", pWindow->m_strMessage);
    EXPECT_EQ(pictures.BuiltInPicture(), pWindow->m_pPicture);
    EXPECT_EQ("", ProgressLayoutFaults(*pWindow));
    EXPECT_GT(pWindow->m_rectPicture.left, pWindow->m_rectMessage.right) << "at the right";
    BOOL bUpDuringBox = TRUE;
    AfxPushModalAnswer("A record could not be read", [&](CWnd*) {
        bUpDuringBox = ::IsWindow(hWindow);
        return IDOK;
    });
    ShowInfo(nullptr, 0, "A record could not be read");
    EXPECT_FALSE(bUpDuringBox);
    GetRecordEngineUi().EndLongJob();
    for (int registry = 0; registry < 4; ++registry)
        EXPECT_TRUE(GetToolWindowRegistry(registry).empty()) << registry;
}

} // namespace
