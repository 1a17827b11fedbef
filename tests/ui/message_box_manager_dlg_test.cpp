// The "Configure Message Prompts" dialog: the sorted list of prompts, the
// answers of the selected prompt with its default marked, switching a
// prompt off with an answer, Cancel and "Restore All Defaults".
#include "ui/message_box.h"
#include "ui/message_box_manager_dlg.h"
#include "ui/settings.h"

#include "platform/gui/modal_answers.h"
#include "tests/ui/ui_test_support.h"

#include <gtest/gtest.h>

namespace {

class PromptManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (GetMessageTypeRegistry().GetSize() == 0) {
            RegisterSaveSettingsPrompt();
            RegisterProgramPrompts();
        }
    }
    void SetUp() override
    {
        AfxClearModalAnswers();
        GetMessageTypeStates().RemoveAll();
        g_bSettingsChanged = FALSE;
    }
    void TearDown() override { AfxClearModalAnswers(); }
};

CStringArray& ListTexts(CWnd* dialog, UINT id, CStringArray& texts)
{
    texts.RemoveAll();
    CWnd* list = dialog->GetDlgItem((int)id);
    int count = (int)list->SendMessage(LB_GETCOUNT);
    for (int i = 0; i < count; ++i) {
        int length = (int)list->SendMessage(LB_GETTEXTLEN, (WPARAM)i);
        CString text;
        if (length >= 0) {
            list->SendMessage(LB_GETTEXT, (WPARAM)i, (LPARAM)text.GetBuffer(length + 1));
            text.ReleaseBuffer();
        }
        texts.Add(text);
    }
    return texts;
}

void SelectInList(CWnd* dialog, UINT id, const char* text)
{
    CWnd* list = dialog->GetDlgItem((int)id);
    int index = (int)list->SendMessage(LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)text);
    list->SendMessage(LB_SETCURSEL, (WPARAM)index);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), (LPARAM)list->GetSafeHwnd());
}

void SelectIndex(CWnd* dialog, UINT id, int index)
{
    CWnd* list = dialog->GetDlgItem((int)id);
    list->SendMessage(LB_SETCURSEL, (WPARAM)index);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), (LPARAM)list->GetSafeHwnd());
}

void ClickRadio(CWnd* dialog, UINT id, UINT other)
{
    dialog->CheckDlgButton((int)id, BST_CHECKED);
    dialog->CheckDlgButton((int)other, BST_UNCHECKED);
    ClickButton(dialog, id);
}

TEST_F(PromptManagerTest, SwitchesAPromptOffWithTheChosenAnswer)
{
    CStringArray messages, answers;
    CString showText, description;
    BOOL answersEnabledWhileShown = TRUE, answersEnabledWhenHidden = FALSE;
    AfxPushModalAnswer("Configure Message Prompts", [&](CWnd* dlg) {
        ListTexts(dlg, IDC_PROMPT_MESSAGES, messages);
        SelectInList(dlg, IDC_PROMPT_MESSAGES, "Run Tutorial Prompt");
        ListTexts(dlg, IDC_PROMPT_ANSWERS, answers);
        dlg->GetDlgItemText(IDC_PROMPT_SHOW, showText);
        dlg->GetDlgItemText(IDC_PROMPT_DESCRIPTION, description);
        answersEnabledWhileShown = dlg->GetDlgItem(IDC_PROMPT_ANSWERS)->IsWindowEnabled();
        ClickRadio(dlg, IDC_PROMPT_HIDE, IDC_PROMPT_SHOW);
        answersEnabledWhenHidden = dlg->GetDlgItem(IDC_PROMPT_ANSWERS)->IsWindowEnabled();
        SelectIndex(dlg, IDC_PROMPT_ANSWERS, 0); // "Yes"
        EXPECT_TRUE(dlg->SaveImageToFile(ArtefactPath("prompt_manager.png").c_str()));
        ClickButton(dlg, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(IDOK, ShowMessageBoxManager(nullptr));
    // The save-settings prompt and the 30 prompts of the program.
    ASSERT_EQ(31, (int)messages.GetSize());
    for (INT_PTR i = 1; i < messages.GetSize(); ++i)
        EXPECT_LE(messages[i - 1].CompareNoCase(messages[i]), 0) << (const char*)messages[i];
    ASSERT_EQ(2, (int)answers.GetSize());
    EXPECT_STREQ("Yes", (const char*)answers[0]);
    EXPECT_STREQ("No*", (const char*)answers[1]);
    EXPECT_EQ('*', showText[showText.GetLength() - 1]);
    EXPECT_STREQ("This is the prompt that asks if you want to display a tutorial", (const char*)description);
    EXPECT_FALSE(answersEnabledWhileShown);
    EXPECT_TRUE(answersEnabledWhenHidden);
    UINT answer = 0;
    EXPECT_FALSE(IsMessageTypeEnabled("RunTutorialPrompt", &answer));
    EXPECT_EQ((UINT)IDYES, answer);
    EXPECT_TRUE(g_bSettingsChanged);
}

TEST_F(PromptManagerTest, CancelKeepsStatesEvenAfterRestoringDefaults)
{
    SuppressMessageType("BackupReminder", 0x40, 0, IDOK);
    g_bSettingsChanged = FALSE;
    AfxPushModalAnswer("Configure Message Prompts", [&](CWnd* dlg) {
        ClickButton(dlg, IDC_PROMPT_RESTORE);
        SelectInList(dlg, IDC_PROMPT_MESSAGES, "Backup Reminder");
        EXPECT_EQ((UINT)BST_CHECKED, dlg->IsDlgButtonChecked(IDC_PROMPT_SHOW));
        dlg->SendMessage(WM_COMMAND, IDCANCEL);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(IDCANCEL, ShowMessageBoxManager(nullptr));
    EXPECT_FALSE(IsMessageTypeEnabled("BackupReminder", nullptr));
    EXPECT_FALSE(g_bSettingsChanged);
}

TEST_F(PromptManagerTest, AHiddenPromptShowsItsAnswer)
{
    SuppressMessageType("BackupReminder", 0x40, 0, IDOK);
    BOOL hideChecked = FALSE;
    int selection = -1;
    AfxPushModalAnswer("Configure Message Prompts", [&](CWnd* dlg) {
        SelectInList(dlg, IDC_PROMPT_MESSAGES, "Backup Reminder");
        hideChecked = dlg->IsDlgButtonChecked(IDC_PROMPT_HIDE) == BST_CHECKED;
        selection = (int)dlg->GetDlgItem(IDC_PROMPT_ANSWERS)->SendMessage(LB_GETCURSEL);
        ClickRadio(dlg, IDC_PROMPT_SHOW, IDC_PROMPT_HIDE);
        ClickButton(dlg, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    ShowMessageBoxManager(nullptr);
    EXPECT_TRUE(hideChecked);
    EXPECT_EQ(0, selection);
    EXPECT_TRUE(IsMessageTypeEnabled("BackupReminder", nullptr));
    int value = 0;
    GetMessageTypeStates().Lookup("BackupReminder", value);
    EXPECT_EQ(2, value); // shown, with IDOK remembered
}

} // namespace
