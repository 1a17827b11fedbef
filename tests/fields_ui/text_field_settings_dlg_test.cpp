// The text field settings dialog: the text box follows the three switches, a switched-on
// initial value without text is refused, and OK stores the settings in the register.
#include "fields_ui/text_field_settings_dlg.h"

#include "tests/fields_ui/dialog_test_util.h"
#include "tests/storage/reg_test_types.h"
#include "tests/support/modal_windows_guard.h"

#include <gtest/gtest.h>

namespace {

class TextFieldSettingsDialog : public ::testing::Test, protected CModalWindowsGuard {
protected:
    void TearDown() override {}

    CTestRegister t;
};

TEST_F(TextFieldSettingsDialog, AnInitialValueNeedsItsTextAndIsStoredOnOk)
{
    BOOL bTextBefore = TRUE, bTextAfter = FALSE;
    CString field;
    CRefusal refusal;
    AfxPushModalAnswer("Configure Text Field Settings", [&](CWnd* pDlg) {
        field = ItemText(pDlg, IDC_TEXT_SETTINGS_FIELD);
        bTextBefore = ItemEnabled(pDlg, IDC_TEXT_SETTINGS_TEXT);
        Press(pDlg, IDC_TEXT_SETTINGS_ON_INSERT);
        bTextAfter = ItemEnabled(pDlg, IDC_TEXT_SETTINGS_TEXT);
        refusal = PressOkExpectingRefusal(pDlg, "Initial value text not given");
        pDlg->SetDlgItemText(IDC_TEXT_SETTINGS_TEXT, "  Not yet checked ");
        KeepPicture(pDlg, "text-field-settings");
        return PressOk(pDlg);
    });
    ASSERT_TRUE(CTextFieldSettingsDlg::Configure(&t.reg, nullptr));
    EXPECT_STREQ("Note", field);
    EXPECT_FALSE(bTextBefore);
    EXPECT_TRUE(bTextAfter);
    EXPECT_TRUE(refusal.bStillOpen);
    EXPECT_EQ(UINT(IDC_TEXT_SETTINGS_TEXT), refusal.nFocus);
    CTextFieldSettings stored;
    stored.Load(t.reg, g_str_u1);
    EXPECT_STREQ("Not yet checked", stored.m_strText);
    EXPECT_TRUE(stored.m_bSetOnInsert);
    EXPECT_FALSE(stored.m_bSetOnUpdate);
    EXPECT_TRUE(t.reg.IsModified());

    // Opened again, the settings are shown; OK without a change changes nothing.
    t.reg.SetModified(FALSE);
    CString shown;
    AfxPushModalAnswer("Configure Text Field Settings", [&](CWnd* pDlg) {
        shown = ItemText(pDlg, IDC_TEXT_SETTINGS_TEXT);
        return PressOk(pDlg);
    });
    EXPECT_FALSE(CTextFieldSettingsDlg::Configure(&t.reg, nullptr));
    EXPECT_STREQ("Not yet checked", shown);
    EXPECT_FALSE(t.reg.IsModified());
}

} // namespace
