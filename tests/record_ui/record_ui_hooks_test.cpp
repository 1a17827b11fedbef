// The record engine's questions as the program asks them.
#include "platform/gui/modal_answers.h"
#include "record_ui/record_ui_hooks.h"
#include "storage/record_engine_ui.h"
#include "ui/msg_type.h"

#include <gtest/gtest.h>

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

} // namespace
