// The text entry dialog: character rules, empty texts, OK enabled only for
// acceptable texts, and the text entered coming back trimmed.
#include "ui/get_text_dlg.h"

#include "platform/gui/modal_answers.h"

#include <gtest/gtest.h>

namespace {

// Exercises a text entry dialog at two levels: the first test calls ValidateText on a dialog that
// is never opened, the other two run DoModal with scripted answers. An answer pushed before
// DoModal runs as a callback on the open window, where it changes the edit and reads the controls
// back. The modal tests empty the answer queue first, so that an answer left from elsewhere cannot
// be taken by this dialog.
TEST(GetTextRules, AllowedForbiddenAndEmpty)
{
    CGetTextDlg dialog;
    dialog.SetAllowedChars("0123456789");
    // The result is the message to show, naming the offending character; an empty string means the
    // text is accepted.
    EXPECT_STREQ("You may not use the x character here", dialog.ValidateText("12x4"));
    EXPECT_STREQ("", dialog.ValidateText("1234"));
    // An empty text passes the character rules when empty texts are allowed.
    EXPECT_STREQ("", dialog.ValidateText(""));
    // Null lifts the allowed set. With the digits still in force, the letters of the next text
    // would be refused too, and the colon would not be what is tested.
    dialog.SetAllowedChars(nullptr);
    dialog.m_strForbiddenChars = "\\/:*?\"<>|";
    EXPECT_STREQ("You may not use the : character here", dialog.ValidateText("Litter: spring"));
    dialog.m_bAllowEmpty = FALSE;
    EXPECT_STREQ("You must enter some text in the box", dialog.ValidateText(""));
}

TEST(GetTextDialog, OkFollowsTheTextAndTheResultIsTrimmed)
{
    CGetTextDlg dialog;
    dialog.m_strInitial = "Bella";
    dialog.m_strPrompt = "New name of the dog:";
    dialog.m_strOKText = "Rename";
    dialog.m_strForbiddenChars = ":";
    dialog.m_bAllowEmpty = FALSE;
    CString prompt, okCaption, shown;
    // Each flag starts as the opposite of what is expected, so a callback that never ran fails the
    // test.
    BOOL okWithColon = TRUE, okWithName = FALSE, okEmpty = TRUE;
    AfxClearModalAnswers();
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        wnd->GetDlgItemText(IDC_GET_TEXT_PROMPT, prompt);
        wnd->GetDlgItemText(IDOK, okCaption);
        wnd->GetDlgItemText(IDC_GET_TEXT_EDIT, shown);
        // As if typed: the edit tells the dialog of each change.
        dialog.m_edit.m_bNotifyOnSetText = TRUE;
        wnd->SetDlgItemText(IDC_GET_TEXT_EDIT, "Bella: 2");
        okWithColon = wnd->GetDlgItem(IDOK)->IsWindowEnabled();
        // Blanks alone count as empty, because the text is trimmed before it is judged.
        wnd->SetDlgItemText(IDC_GET_TEXT_EDIT, "   ");
        okEmpty = wnd->GetDlgItem(IDOK)->IsWindowEnabled();
        wnd->SetDlgItemText(IDC_GET_TEXT_EDIT, "  Bella II ");
        okWithName = wnd->GetDlgItem(IDOK)->IsWindowEnabled();
        // This command is what ends the dialog with IDOK, so the callback then returns keep-open
        // instead of a result of its own.
        wnd->SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ("&New name of the dog:", prompt) << "with its letter";
    EXPECT_STREQ("&Rename", okCaption);
    EXPECT_STREQ("Bella", shown);
    EXPECT_FALSE(okWithColon);
    EXPECT_FALSE(okEmpty);
    EXPECT_TRUE(okWithName);
    EXPECT_STREQ("Bella II", dialog.m_strText);
}

TEST(GetTextDialog, ForbiddenTextKeepsTheDialogOpenWithTheWarning)
{
    CGetTextDlg dialog;
    dialog.m_strForbiddenChars = "/";
    BOOL stillOpen = FALSE;
    AfxClearModalAnswers();
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        wnd->SetDlgItemText(IDC_GET_TEXT_EDIT, "a/b");
        // The warning opens while the OK command below is still being handled, so its answer has
        // to be queued before that command is sent.
        AfxPushModalAnswer("You may not use the / character here", IDOK);
        wnd->SendMessage(WM_COMMAND, IDOK);
        // A count of zero shows that the warning did appear and took its answer; the window check
        // shows that OK did not close the dialog.
        stillOpen = ::IsWindow(wnd->GetSafeHwnd()) && AfxGetModalAnswerCount() == 0;
        return IDCANCEL;
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_TRUE(stillOpen);
}

} // namespace
