#include "ui/msg_type.h"

#include "ui/message_box.h"
#include "ui/settings.h"

#include "platform/core/profile.h"

#include <gtest/gtest.h>

// Each test starts and ends with no message states and the settings unchanged: the
// tests of other windows change settings of the same process.
class MsgTypeTest : public ::testing::Test {
protected:
    void SetUp() override { Forget(); }
    void TearDown() override { Forget(); }
    static void Forget()
    {
        GetMessageTypeStates().RemoveAll();
        g_bSettingsChanged = FALSE;
    }
};

TEST_F(MsgTypeTest, UnknownKeyIsShownWithDefaultAnswer)
{
    CMyMsgType type("NeverSeen", nullptr, 0x124, 0);
    BOOL shown = FALSE;
    UINT answer = 0;
    GetMessageTypeAnswer(GetMessageTypeStates(), type, &shown, &answer);
    EXPECT_TRUE(shown);
    EXPECT_EQ((UINT)IDNO, answer);
    EXPECT_TRUE(IsMessageTypeEnabled("NeverSeen", &answer));
    EXPECT_EQ(0u, answer);
}

TEST_F(MsgTypeTest, StoredValuesAndChangedFlag)
{
    CMyMsgType type("BackupReminder", nullptr, 0x40, 0);
    // Same as the state without entry: no change.
    SetMessageTypeState(GetMessageTypeStates(), type, TRUE, IDOK);
    EXPECT_FALSE(g_bSettingsChanged);
    SetMessageTypeState(GetMessageTypeStates(), type, FALSE, IDOK);
    EXPECT_TRUE(g_bSettingsChanged);
    int value = 0;
    ASSERT_TRUE(GetMessageTypeStates().Lookup("BackupReminder", value));
    EXPECT_EQ(-2, value);
    UINT answer = 0;
    EXPECT_FALSE(IsMessageTypeEnabled("BackupReminder", &answer));
    EXPECT_EQ((UINT)IDOK, answer);
    g_bSettingsChanged = FALSE;
    SetMessageTypeState(GetMessageTypeStates(), type, TRUE, IDOK);
    EXPECT_TRUE(g_bSettingsChanged);
    GetMessageTypeStates().Lookup("BackupReminder", value);
    EXPECT_EQ(2, value);
    // A private copy never marks the settings changed.
    g_bSettingsChanged = FALSE;
    CNamedIntMap copy;
    SetMessageTypeState(copy, type, FALSE, IDOK);
    EXPECT_FALSE(g_bSettingsChanged);
}

TEST_F(MsgTypeTest, PersistRoundTripAndUnreadableValue)
{
    // It is one of the settings functions.
    SettingsCallback callback = &PersistMessageTypeSettings;
    SuppressMessageType("RunTutorialPrompt", 0x124, 0, IDNO);
    callback(nullptr, FALSE);
    GetMessageTypeStates().RemoveAll();
    PersistMessageTypeSettings(nullptr, TRUE);
    EXPECT_FALSE(IsMessageTypeEnabled("RunTutorialPrompt", nullptr));
    AfxProfileWriteString("MessageBoxes", "Settings", "garbage{");
    PersistMessageTypeSettings(nullptr, TRUE);
    EXPECT_TRUE(IsMessageTypeEnabled("RunTutorialPrompt", nullptr));
}

TEST_F(MsgTypeTest, RegisteredDescriptionsAreExpandedAndTitled)
{
    int before = (int)GetMessageTypeRegistry().GetSize();
    RegisterMessageType("TestPrompt", "A sentence\nShort Title", 0x24, 0);
    ASSERT_EQ(before + 1, (int)GetMessageTypeRegistry().GetSize());
    auto* type = static_cast<CMyMsgType*>(GetMessageTypeRegistry()[before]);
    EXPECT_STREQ("Short Title", (const char*)type->GetTitle());
    EXPECT_STREQ("A sentence", (const char*)type->GetSentence());
    CMyMsgType noTitle("k", "Only a sentence", 0x40, 0);
    EXPECT_STREQ("Only a sentence", (const char*)noTitle.GetTitle());
    delete GetMessageTypeRegistry()[before];
    GetMessageTypeRegistry().RemoveAt(before);
}
