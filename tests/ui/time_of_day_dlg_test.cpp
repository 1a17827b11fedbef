// The time-of-day dialog: the time shown, edited and read back, the label
// replaced by a prompt, and a wrong time refused.
#include "ui/time_of_day_dlg.h"

#include "platform/gui/modal_answers.h"

#include "tests/ui/ui_test_support.h"

#include <gtest/gtest.h>

TEST(TimeOfDayDlg, TheTimeIsShownEditedAndReadBack)
{
    CTimeOfDayDlg dlg;
    dlg.m_time = CTimeOfDay(13 * 60 + 5);
    CString shown, label;
    AfxPushModalAnswer("Edit Field", [&](CWnd* pDlg) {
        pDlg->GetDlgItemText(IDC_TIME_OF_DAY_EDIT, shown);
        pDlg->GetDlgItemText(IDC_TIME_OF_DAY_LABEL, label);
        pDlg->SetDlgItemText(IDC_TIME_OF_DAY_EDIT, "9:30am");
        ClickButton(pDlg, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown, CTimeOfDay(13 * 60 + 5).Format());
    EXPECT_EQ(label, "Please alter the &time as required:");
    EXPECT_EQ(dlg.m_time.m_nMinutes, 9 * 60 + 30);
    AfxClearModalAnswers();
}

TEST(TimeOfDayDlg, APromptReplacesTheLabelAndAWrongTimeIsRefused)
{
    CTimeOfDayDlg dlg;
    dlg.m_strPrompt = "When was the litter born?";
    CString label;
    int refused = 0;
    AfxPushModalAnswer("Edit Field", [&](CWnd* pDlg) {
        pDlg->GetDlgItemText(IDC_TIME_OF_DAY_LABEL, label);
        pDlg->SetDlgItemText(IDC_TIME_OF_DAY_EDIT, "25:99");
        AfxPushModalAnswer("", [&](CWnd*) {
            ++refused;
            return IDOK;
        });
        ClickButton(pDlg, IDOK);
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(label, "&When was the litter born?") << "with its letter";
    EXPECT_EQ(refused, 1);
    EXPECT_FALSE(dlg.m_time.HasTime());
    AfxClearModalAnswers();
}
