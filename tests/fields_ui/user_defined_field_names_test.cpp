// The user-defined field names sheet: each kind's fields on its page with their built-in
// labels and codes, blank names refused, new names reaching the register's labels, and
// closing without changes leaving the register untouched.
#include "fields_ui/user_defined_field_names_sheet.h"

#include "fields_ui/field_dialog_ids.h"
#include "tests/fields_ui/dialog_test_util.h"
#include "tests/storage/reg_test_types.h"
#include "tests/support/modal_windows_guard.h"

#include <gtest/gtest.h>

namespace {

// Each test gets its own register, since the fixture is built anew per test, so names given in one
// never reach another. An answer has to be queued before Configure is called, because Configure
// runs the modal sheet and returns only once that is closed.
class UserFieldNames : public ::testing::Test, protected CModalWindowsGuard {
protected:
    void TearDown() override {}

    CTestRegister t;
};

// The window handed to an answer must be the property sheet itself; the cast is unchecked.
CWnd* ActivePage(CWnd* pSheet) { return static_cast<CPropertySheet*>(pSheet)->GetActivePage(); }

TEST_F(UserFieldNames, TheFlagPageShowsItsFieldsAndRenamesThem)
{
    CString label, code, explanation, name;
    BOOL bSixthRowHidden = FALSE;
    std::vector<std::string> clipped;
    AfxPushModalAnswer("Configure User Defined Field Names", [&](CWnd* pSheet) {
        // Page index 2 holds the flag fields; the sheet opens on the page of the text fields, so
        // the switch must come before any row is read.
        static_cast<CPropertySheet*>(pSheet)->SetActivePage(2);
        CWnd* pPage = ActivePage(pSheet);
        label = ItemText(pPage, IDC_USER_FIELD_NAMES_ROW_FIRST);
        name = ItemText(pPage, IDC_USER_FIELD_NAMES_ROW_FIRST + 1);
        code = ItemText(pPage, IDC_USER_FIELD_NAMES_ROW_FIRST + 3);
        explanation = ItemText(pPage, IDC_USER_FIELD_NAMES_EXPLANATION);
        // The blanks around the name are there on purpose: the register must get back "Hip scored"
        // without them.
        pPage->SetDlgItemText(IDC_USER_FIELD_NAMES_ROW_FIRST + 1, "  Hip scored ");
        pPage->SetDlgItemText(IDC_USER_FIELD_NAMES_ROW_FIRST + 2, "Hips");
        KeepPicture(pSheet, "user-field-names");
        // Clipping is measured while the page still exists, before OK closes the sheet.
        clipped = ClippedTexts(pPage);
        return PressOk(pSheet);
    });
    ASSERT_TRUE(CUserDefinedFieldNamesSheet::Configure(&t.reg, nullptr));
    (void)bSixthRowHidden;
    EXPECT_STREQ("&User Flag 1:", label) << "with its letter";
    // An empty code is turned into a blank first, so that character 0 is not read from an empty
    // string and the comparison simply fails.
    EXPECT_EQ('<', code.IsEmpty() ? ' ' : code[0]);
    EXPECT_NE(-1, explanation.Find("'User Fields' tab of the Animal Details window"));
    EXPECT_TRUE(clipped.empty()) << (clipped.empty() ? "" : clipped.front());
    EXPECT_STREQ("Hip scored", t.reg.GetFieldShortLabel(g_flag_u1));
    EXPECT_STREQ("Hips", t.reg.GetFieldSpecLine(g_flag_u1, 2));
    EXPECT_TRUE(t.reg.IsModified());
}

TEST_F(UserFieldNames, ABlankNameIsRefusedAndNothingChanges)
{
    CRefusal refusal;
    AfxPushModalAnswer("Configure User Defined Field Names", [&](CWnd* pSheet) {
        CWnd* pPage = ActivePage(pSheet);
        pPage->SetDlgItemText(IDC_USER_FIELD_NAMES_ROW_FIRST + 1, "   ");
        refusal = PressOkExpectingRefusal(pSheet, "Please enter at least 1 character.");
        // The refused sheet is still open, so the answer has to cancel it for Configure to return
        // FALSE.
        return IDCANCEL;
    });
    EXPECT_FALSE(CUserDefinedFieldNamesSheet::Configure(&t.reg, nullptr));
    EXPECT_TRUE(refusal.bStillOpen);
    EXPECT_EQ(UINT(IDC_USER_FIELD_NAMES_ROW_FIRST + 1), refusal.nFocus);
    EXPECT_EQ(0, t.reg.GetFieldSpecOverrides().GetCount());
    EXPECT_FALSE(t.reg.IsModified());
}

TEST_F(UserFieldNames, OkWithoutEditsLeavesTheRegisterAlone)
{
    // Names given before: the sheet shows them and keeps them.
    AfxPushModalAnswer("Configure User Defined Field Names", [&](CWnd* pSheet) {
        ActivePage(pSheet)->SetDlgItemText(IDC_USER_FIELD_NAMES_ROW_FIRST + 1, "Kennel notes");
        return PressOk(pSheet);
    });
    ASSERT_TRUE(CUserDefinedFieldNamesSheet::Configure(&t.reg, nullptr));
    // The first run left the register modified; clearing the flag makes the last check speak for
    // the second run alone.
    t.reg.SetModified(FALSE);
    CString shown;
    AfxPushModalAnswer("Configure User Defined Field Names", [&](CWnd* pSheet) {
        shown = ItemText(ActivePage(pSheet), IDC_USER_FIELD_NAMES_ROW_FIRST + 1);
        return PressOk(pSheet);
    });
    EXPECT_FALSE(CUserDefinedFieldNamesSheet::Configure(&t.reg, nullptr));
    EXPECT_STREQ("Kennel notes", shown);
    EXPECT_FALSE(t.reg.IsModified());
    EXPECT_STREQ("Kennel notes", t.reg.GetFieldShortLabel(g_str_u1));
}

} // namespace
