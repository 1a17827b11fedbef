// The column chooser: offered columns without the chosen ones, Add, Remove, Up and Down,
// Reset to the defaults, Clear, an empty choice refused unless allowed, columns of the
// user's own and changed headings ("Customise Column"), and defaults that follow a
// search's sort order and conditions.
#include "record_ui/reg_index_col_item_dlg.h"

#include "record_ui/reg_index_cols_dlg.h"

#include "fields/ent_compare_data.h"
#include "fields/ent_match_data.h"
#include "fields/int_field_match_data.h"
#include "fields/text_field_compare_data.h"
#include "foundation/term_expansion.h"
#include "platform/gui/list_box.h"
#include "platform/gui/modal_answers.h"
#include "tests/fields_ui/dialog_test_util.h"
#include "tests/storage/reg_test_types.h"
#include "tests/support/modal_windows_guard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> ListTexts(CWnd* pDlg, UINT nId)
{
    std::vector<std::string> texts;
    CListBox* pList = static_cast<CListBox*>(pDlg->GetDlgItem(int(nId)));
    for (int i = 0; i < pList->GetCount(); ++i) {
        CString strText;
        pList->GetText(i, strText);
        texts.push_back(std::string(strText));
    }
    return texts;
}

void Select(CWnd* pDlg, UINT nId, const char* pszText)
{
    const std::vector<std::string> texts = ListTexts(pDlg, nId);
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == pszText)
            static_cast<CListBox*>(pDlg->GetDlgItem(int(nId)))->SetCurSel(int(i));
}

class ColumnChooser : public ::testing::Test, protected CModalWindowsGuard {
protected:
    void TearDown() override {}

    CTestRegister t;
};

TEST_F(ColumnChooser, ColumnsAreChosenOrderedResetAndCleared)
{
    CRegIndexColsDlg dialog(&t.reg);
    dialog.m_strExplanation = "Use this feature to adjust the columns shown in the main window for the current index.";
    dialog.m_chooser.m_chosen.Add(CRegIndexColItem(a_str_name));
    dialog.m_chooser.m_defaults.Add(CRegIndexColItem(a_str_name));
    dialog.m_chooser.m_defaults.Add(CRegIndexColItem(a_date_birth));
    std::vector<std::string> available, afterAdd, afterUp, afterRemove, afterReset;
    CRefusal emptyRefused;
    AfxPushModalAnswer("Configure Columns", [&](CWnd* pDlg) {
        available = ListTexts(pDlg, IDC_COLS_AVAILABLE);
        Select(pDlg, IDC_COLS_AVAILABLE, "Count");
        Press(pDlg, IDC_COLS_ADD);
        afterAdd = ListTexts(pDlg, IDC_COLS_CHOSEN);
        Press(pDlg, IDC_COLS_UP);
        afterUp = ListTexts(pDlg, IDC_COLS_CHOSEN);
        KeepPicture(pDlg, "column-chooser");
        Select(pDlg, IDC_COLS_CHOSEN, "Name");
        Press(pDlg, IDC_COLS_REMOVE);
        afterRemove = ListTexts(pDlg, IDC_COLS_AVAILABLE);
        Press(pDlg, IDC_COLS_RESET);
        afterReset = ListTexts(pDlg, IDC_COLS_CHOSEN);
        Press(pDlg, IDC_COLS_CLEAR);
        emptyRefused = PressOkExpectingRefusal(pDlg, "You must select at least one column");
        Press(pDlg, IDC_COLS_RESET);
        Select(pDlg, IDC_COLS_CHOSEN, "Born");
        Press(pDlg, IDC_COLS_DOWN); // already last: nothing moves
        return PressOk(pDlg);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(available.end(), std::find(available.begin(), available.end(), "Name"));
    EXPECT_NE(available.end(), std::find(available.begin(), available.end(), "Count"));
    EXPECT_EQ((std::vector<std::string>{"Name", "Count"}), afterAdd);
    EXPECT_EQ((std::vector<std::string>{"Count", "Name"}), afterUp);
    EXPECT_NE(afterRemove.end(), std::find(afterRemove.begin(), afterRemove.end(), "Name"));
    EXPECT_EQ((std::vector<std::string>{"Name", "Born"}), afterReset);
    EXPECT_TRUE(emptyRefused.bStillOpen);
    ASSERT_EQ(2, dialog.m_chooser.m_chosen.GetSize());
    EXPECT_EQ(a_str_name, dialog.m_chooser.m_chosen[0].m_nField);
    EXPECT_EQ(a_date_birth, dialog.m_chooser.m_chosen[1].m_nField);
}

TEST_F(ColumnChooser, AnEmptyChoiceMayBeAllowed)
{
    CRegIndexColsDlg dialog(&t.reg);
    dialog.m_chooser.m_bAllowEmpty = TRUE;
    dialog.m_chooser.m_chosen.Add(CRegIndexColItem(a_str_name));
    BOOL bResetShown = TRUE;
    AfxPushModalAnswer("Configure Columns", [&](CWnd* pDlg) {
        bResetShown = pDlg->GetDlgItem(IDC_COLS_RESET)->IsWindowVisible();
        Press(pDlg, IDC_COLS_CLEAR);
        return PressOk(pDlg);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_FALSE(bResetShown); // no defaults to go back to
    EXPECT_EQ(0, dialog.m_chooser.m_chosen.GetSize());
}

} // namespace

namespace {

TEST_F(ColumnChooser, TheResultsColumnsPageKeepsItsChoice)
{
    CRegIndexDataColsPage page(&t.reg);
    page.m_chooser.m_chosen.Add(CRegIndexColItem(a_str_name));
    CMyPropertySheet sheet("Search");
    sheet.AddPage(&page);
    CString pageCaption;
    AfxPushModalAnswer("Search", [&](CWnd* pSheet) {
        CWnd* pPage = static_cast<CPropertySheet*>(pSheet)->GetActivePage();
        Select(pPage, IDC_COLS_AVAILABLE, "Count");
        Press(pPage, IDC_COLS_ADD);
        return PressOk(pSheet);
    });
    ASSERT_EQ(IDOK, sheet.DoModal());
    ASSERT_EQ(2, page.m_chooser.m_chosen.GetSize());
    EXPECT_EQ(g_int_u1, page.m_chooser.m_chosen[1].m_nField);
}

} // namespace

namespace {

TEST_F(ColumnChooser, ColumnsOfTheUsersOwnAreDescribedBeforeTheyJoinAndHeadingsChange)
{
    CRegIndexColsDlg dialog(&t.reg);
    dialog.m_chooser.m_chosen.Add(CRegIndexColItem(a_str_name));
    std::vector<std::string> chosen, availableAfter;
    CString strWhat, strCaption;
    BOOL bTextEnabledForField = TRUE;
    CRefusal noText;
    AfxPushModalAnswer("Configure Columns", [&](CWnd* pDlg) {
        // Cancelled: nothing joins.
        AfxPushModalAnswer("Column", IDCANCEL);
        Select(pDlg, IDC_COLS_AVAILABLE, "Custom");
        Press(pDlg, IDC_COLS_ADD);
        AfxPushModalAnswer("Column", [&](CWnd* pItemDlg) {
            pItemDlg->GetWindowText(strCaption);
            strWhat = ItemText(pItemDlg, IDC_COL_ITEM_FIELD);
            KeepPicture(pItemDlg, "customise-column");
            pItemDlg->SetDlgItemText(IDC_COL_ITEM_TEXT, "");
            noText = PressOkExpectingRefusal(pItemDlg, "Please enter at least 1 character.");
            pItemDlg->SetDlgItemText(IDC_COL_ITEM_LABEL, "Age");
            pItemDlg->SetDlgItemText(IDC_COL_ITEM_TEXT, "{age}");
            return PressOk(pItemDlg);
        });
        Select(pDlg, IDC_COLS_AVAILABLE, "Custom");
        Press(pDlg, IDC_COLS_ADD);
        // The name's heading changed, then set back to the field's own.
        AfxPushModalAnswer("Column", [&](CWnd* pItemDlg) {
            bTextEnabledForField = ItemEnabled(pItemDlg, IDC_COL_ITEM_TEXT);
            pItemDlg->SetDlgItemText(IDC_COL_ITEM_LABEL, "Call name");
            return PressOk(pItemDlg);
        });
        Select(pDlg, IDC_COLS_CHOSEN, "Name");
        Press(pDlg, IDC_COLS_CHANGE);
        chosen = ListTexts(pDlg, IDC_COLS_CHOSEN);
        availableAfter = ListTexts(pDlg, IDC_COLS_AVAILABLE);
        return PressOk(pDlg);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(std::string(ExpandTermsText("~Customise~ Column")), std::string(strCaption)); // the user's spelling
    EXPECT_EQ("Custom Column", std::string(strWhat));
    EXPECT_TRUE(noText.bStillOpen);
    EXPECT_FALSE(bTextEnabledForField);
    EXPECT_EQ((std::vector<std::string>{"Call name", "Age"}), chosen);
    EXPECT_NE(availableAfter.end(), std::find(availableAfter.begin(), availableAfter.end(), "Custom"));
    ASSERT_EQ(2, dialog.m_chooser.m_chosen.GetSize());
    EXPECT_EQ("Call name", std::string(dialog.m_chooser.m_chosen[0].m_strLabel));
    EXPECT_EQ(field_none, dialog.m_chooser.m_chosen[1].m_nField);
    EXPECT_EQ("{age}", std::string(dialog.m_chooser.m_chosen[1].m_strText));

    // The field's own heading given back is kept as none, so a later change shows.
    CRegIndexColItem item = dialog.m_chooser.m_chosen[0];
    AfxPushModalAnswer("Column", [&](CWnd* pItemDlg) {
        strWhat = ItemText(pItemDlg, IDC_COL_ITEM_FIELD);
        pItemDlg->SetDlgItemText(IDC_COL_ITEM_LABEL, t.reg.GetFieldColumnHeading(a_str_name));
        return PressOk(pItemDlg);
    });
    ASSERT_TRUE(EditIndexColItem(item, &t.reg, nullptr));
    EXPECT_EQ("Field: " + std::string(t.reg.GetFieldShortLabel(a_str_name)), std::string(strWhat));
    EXPECT_TRUE(item.m_strLabel.IsEmpty());
}

TEST_F(ColumnChooser, WithoutDefaultsOfItsOwnASearchShowsTheFieldsItSearchesThenTheUsualColumns)
{
    t.reg.m_typicalColumns.RemoveAll();
    t.reg.m_typicalColumns.Add(CRegIndexColItem(a_str_name));
    CEntCompareData order;
    order.m_keys.Add(new CTextFieldCompareData(a_str_name, TRUE, 0));
    CEntMatchData condition;
    condition.m_conditions.Add(new CIntFieldMatchData(g_int_u1, MATCH_MODE_VALUE, 5, 0));
    CRegIndexDataColsPage page(&t.reg);
    page.m_chooser.m_pSortOrder = &order;
    page.m_chooser.m_pCondition = &condition;
    CMyPropertySheet sheet("Search");
    sheet.AddPage(&page);
    std::vector<std::string> chosen, afterReset;
    AfxPushModalAnswer("Search", [&](CWnd* pSheet) {
        CWnd* pPage = static_cast<CPropertySheet*>(pSheet)->GetActivePage();
        chosen = ListTexts(pPage, IDC_COLS_CHOSEN);
        Press(pPage, IDC_COLS_CLEAR);
        Press(pPage, IDC_COLS_RESET);
        afterReset = ListTexts(pPage, IDC_COLS_CHOSEN);
        return PressOk(pSheet);
    });
    ASSERT_EQ(IDOK, sheet.DoModal());
    // No user index named: the sort fields are left to the usual columns.
    EXPECT_EQ((std::vector<std::string>{"Count", "Name"}), chosen);
    EXPECT_EQ(chosen, afterReset);

    CRegIndexColItemArray columns;
    columns.BuildFromCompareData(&t.reg, &order, &condition);
    ASSERT_EQ(2, columns.GetSize());
    EXPECT_EQ(a_str_name, columns[0].m_nField);
    EXPECT_EQ(g_int_u1, columns[1].m_nField);
}

} // namespace
