// The search dialogs' condition and sort-field controls: conditions added through their
// editors, restrictive and relaxed matching offered only for two conditions or more,
// empty sets refused or confirmed, duplicate sort fields refused, defaults offered.
#include "fields/int_field_val.h"
#include "fields/text_field_match_data.h"
#include "fields/text_field_val.h"
#include "fields_ui/ent_match_dlg.h"
#include "fields_ui/ent_search_pages.h"
#include "fields_ui/field_dialog_ids.h"
#include "platform/gui/list_box.h"
#include "tests/fields_ui/dialog_test_util.h"
#include "tests/storage/reg_test_types.h"
#include "tests/support/modal_windows_guard.h"

#include <gtest/gtest.h>

namespace {

// Works the condition and sort-field lists of the search dialogs as a user would. A callback
// queued for the outer dialog presses its buttons, and before each press that opens a further
// window it queues that window's answer as well, so the modal runs nest inside one another. Each
// dialog needs its m_pReg set to the fixture's register before DoModal. The results are read
// afterwards from the m_ctrls member of the dialog or page, whose match or compare data holds what
// OK accepted.
class SearchDialogs : public ::testing::Test, protected CModalWindowsGuard {
protected:
    void TearDown() override {}

    CTestRegister t;
};

CListBox* ListOf(CWnd* pDlg, UINT nId) { return static_cast<CListBox*>(pDlg->GetDlgItem(int(nId))); }

// Compares the whole text of each entry and returns the index of the first equal one, or LB_ERR if
// there is none.
int FindItem(CListBox* pList, const char* pszText)
{
    for (int i = 0; i < pList->GetCount(); ++i) {
        CString strText;
        pList->GetText(i, strText);
        if (strText == pszText)
            return i;
    }
    return LB_ERR;
}

// Selects the available entry with the label and presses Add; the field's own dialog is
// answered by `editor`.
void AddField(CWnd* pDlg, const char* pszLabel, const char* pszEditorCaption, std::function<int(CWnd*)> editor)
{
    CListBox* pList = ListOf(pDlg, IDC_ENT_AVAILABLE);
    const int nItem = FindItem(pList, pszLabel);
    // A failure here returns from AddField only: Add is not pressed, no answer is left queued, and
    // the calling test goes on.
    ASSERT_NE(LB_ERR, nItem) << pszLabel;
    pList->SetCurSel(nItem);
    // Queued before Add is pressed, because the press opens the field's dialog and returns only
    // when that has closed.
    AfxPushModalAnswer(pszEditorCaption, std::move(editor));
    Press(pDlg, IDC_ENT_ADD);
}

// Fills in a text condition and presses OK; the value returned is meant to be passed on as the
// editor's own result.
int TypeName(CWnd* pEditor, const char* pszPattern)
{
    Press(pEditor, IDC_FIELD_MATCH_MODE_VALUE);
    pEditor->SetDlgItemText(IDC_TEXT_MATCH_PATTERN, pszPattern);
    return PressOk(pEditor);
}

TEST_F(SearchDialogs, RestrictiveOrRelaxedIsOfferedForTwoConditionsOrMore)
{
    CPowerFindDlg dialog;
    dialog.m_ctrls.m_pReg = &t.reg;
    // These start as the opposite of the expected values, so a callback that never ran would be
    // noticed.
    BOOL bWithOne = TRUE, bWithTwo = FALSE, bAfterRemove = TRUE, bAfterCancel = TRUE;
    int nAfterCancel = -1;
    CString strRestrictive, strRelaxed;
    AfxPushModalAnswer("Advanced Find", [&](CWnd* pDlg) {
        pDlg->GetDlgItemText(IDC_ENT_MATCH_RESTRICTIVE, strRestrictive);
        pDlg->GetDlgItemText(IDC_ENT_MATCH_RELAXED, strRelaxed);
        AddField(pDlg, "Name", "Field Match", [](CWnd* pEditor) { return TypeName(pEditor, "Bel"); });
        bWithOne = ItemEnabled(pDlg, IDC_ENT_MATCH_RELAXED);
        // A cancelled editor must add nothing: the current list stays at one entry and relaxed
        // matching stays disabled.
        AddField(pDlg, "Count", "Field Match", [](CWnd*) { return IDCANCEL; });
        nAfterCancel = ListOf(pDlg, IDC_ENT_CURRENT)->GetCount();
        bAfterCancel = ItemEnabled(pDlg, IDC_ENT_MATCH_RELAXED);
        AddField(pDlg, "Count", "Field Match", [](CWnd* pEditor) {
            Press(pEditor, IDC_FIELD_MATCH_MODE_ANY);
            return PressOk(pEditor);
        });
        bWithTwo = ItemEnabled(pDlg, IDC_ENT_MATCH_RELAXED);
        // Chosen while two conditions are present. The choice has to survive the drop to one
        // condition and the return to two, since m_bRelaxed is expected to be true at the end.
        Press(pDlg, IDC_ENT_MATCH_RELAXED);
        KeepPicture(pDlg, "advanced-find");
        // Conditions are listed in the order they were added, so index 1 is Count and Name
        // remains.
        ListOf(pDlg, IDC_ENT_CURRENT)->SetCurSel(1);
        Press(pDlg, IDC_ENT_REMOVE);
        bAfterRemove = ItemEnabled(pDlg, IDC_ENT_MATCH_RELAXED);
        // Count is added again in a different mode, so the final check can tell this condition
        // from the one removed.
        AddField(pDlg, "Count", "Field Match", [](CWnd* pEditor) {
            Press(pEditor, IDC_FIELD_MATCH_MODE_NOT_SET);
            return PressOk(pEditor);
        });
        return PressOk(pDlg);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ("Use res&trictive matching - all conditions must be true for a record to match", strRestrictive);
    EXPECT_STREQ("Use rela&xed matching - any one condition must be true for a record to match", strRelaxed);
    EXPECT_FALSE(bWithOne);
    EXPECT_EQ(1, nAfterCancel);
    EXPECT_FALSE(bAfterCancel);
    EXPECT_TRUE(bWithTwo);
    EXPECT_FALSE(bAfterRemove);
    const CEntMatchData& result = dialog.m_ctrls.m_matchData;
    // Fatal, because the lines below index both conditions.
    ASSERT_EQ(2, result.m_conditions.GetSize());
    EXPECT_TRUE(result.m_bRelaxed);
    EXPECT_EQ(a_str_name, result.m_conditions[0]->m_nField);
    EXPECT_STREQ("Bel", static_cast<CTextFieldMatchData*>(result.m_conditions[0])->m_strPattern);
    EXPECT_EQ(MATCH_MODE_NOT_SET, result.m_conditions[1]->m_nMode);
    EXPECT_TRUE(dialog.m_bStartAtTop);
}

TEST_F(SearchDialogs, AnEmptySetIsRefusedOrConfirmed)
{
    {
        CPowerFindDlg dialog;
        dialog.m_ctrls.m_pReg = &t.reg;
        CRefusal refusal;
        AfxPushModalAnswer("Advanced Find", [&](CWnd* pDlg) {
            refusal = PressOkExpectingRefusal(pDlg, "You must set up at least one match condition");
            return IDCANCEL;
        });
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        EXPECT_TRUE(refusal.bStillOpen);
    }
    CPowerFindDlg dialog;
    dialog.m_ctrls.m_pReg = &t.reg;
    // With empty sets allowed, the outcome depends on the matching: restrictive with no conditions
    // is still refused, while relaxed asks for confirmation and is accepted on Yes.
    dialog.m_ctrls.m_bAllowEmpty = TRUE;
    CRefusal restrictive;
    CString question;
    AfxPushModalAnswer("Advanced Find", [&](CWnd* pDlg) {
        // A new dialog starts with restrictive matching, so this first OK needs no choice to be
        // made.
        restrictive =
            PressOkExpectingRefusal(pDlg, "You must set up at least one condition when using restrictive matching");
        // The buttons are disabled without two conditions; the choice is still read.
        pDlg->CheckRadioButton(IDC_ENT_MATCH_RESTRICTIVE, IDC_ENT_MATCH_RELAXED, IDC_ENT_MATCH_RELAXED);
        // Message boxes are answered by their text instead of a caption. The answer is queued
        // first because the box opens inside the PressOk that follows.
        AfxPushModalAnswer("You have not set any match conditions.", [&](CWnd* pBox) {
            // The newest recorded text belongs to the box being answered now, so the last entry is
            // the full question, of which the queued text is only a part.
            question = AfxGetAnsweredModalTexts()[AfxGetAnsweredModalTexts().GetSize() - 1];
            (void)pBox;
            return IDYES;
        });
        return PressOk(pDlg);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_TRUE(restrictive.bStillOpen);
    EXPECT_NE(-1, question.Find("This will have the effect of matching all animals."));
    EXPECT_NE(-1, question.Find("Is this what you intended?"));
    EXPECT_EQ(0, dialog.m_ctrls.m_matchData.m_conditions.GetSize());
    EXPECT_TRUE(dialog.m_ctrls.m_matchData.m_bRelaxed);
}

TEST_F(SearchDialogs, ASortFieldGivenTwiceIsRefused)
{
    CEntComparePage page("Animals - Results Sort Order");
    page.m_ctrls.m_pReg = &t.reg;
    page.m_ctrls.m_compareData.m_keys.Add(CIntFieldVal(g_int_u1).CreateCompareData(g_int_u1));
    CFieldCompareData* pDescending = CIntFieldVal(g_int_u1).CreateCompareData(g_int_u1);
    // The two keys differ only in direction, which must not stop them from counting as the same
    // sort field.
    pDescending->SetAscending(FALSE);
    page.m_ctrls.m_compareData.m_keys.Add(pDescending);
    CMyPropertySheet sheet("Search");
    sheet.AddPage(&page);
    CRefusal duplicate;
    CString firstEntry;
    BOOL bDefaultsShown = TRUE;
    AfxPushModalAnswer("Search", [&](CWnd* pSheet) {
        // The lists and their buttons belong to the page, while OK belongs to the sheet, so the
        // two windows are addressed separately.
        CWnd* pPage = static_cast<CPropertySheet*>(pSheet)->GetActivePage();
        ListOf(pPage, IDC_ENT_CURRENT)->GetText(0, firstEntry);
        bDefaultsShown = pPage->GetDlgItem(IDC_ENT_COMPARE_DEFAULTS)->IsWindowVisible();
        KeepPicture(pSheet, "sort-order");
        duplicate = PressOkExpectingRefusal(
            pSheet, "You have set up the same sort field (Count) twice or more.\n\nEach different sort field may only "
                    "be given once.");
        // Removes the second Count entry, the descending one, and leaves the ascending one as the
        // only key.
        ListOf(pPage, IDC_ENT_CURRENT)->SetCurSel(1);
        Press(pPage, IDC_ENT_REMOVE);
        ListOf(pPage, IDC_ENT_AVAILABLE)->SetCurSel(FindItem(ListOf(pPage, IDC_ENT_AVAILABLE), "Name"));
        AfxPushModalAnswer("Field Comparison", [](CWnd* pDirection) {
            Press(pDirection, IDC_FIELD_COMPARE_DESCENDING);
            return PressOk(pDirection);
        });
        Press(pPage, IDC_ENT_ADD);
        // Name was added after Count; moving it up gives Name, descending, then Count. This relies
        // on the new entry being the selected one after Add.
        Press(pPage, IDC_ENT_COMPARE_UP);
        return PressOk(pSheet);
    });
    ASSERT_EQ(IDOK, sheet.DoModal());
    EXPECT_STREQ("Count, ascending", firstEntry);
    EXPECT_FALSE(bDefaultsShown); // the register has no usual order and no conditions
    EXPECT_TRUE(duplicate.bStillOpen);
    const CEntCompareData& order = page.m_ctrls.m_compareData;
    ASSERT_EQ(2, order.m_keys.GetSize());
    EXPECT_EQ(a_str_name, order.m_keys[0]->m_nField);
    EXPECT_FALSE(order.m_keys[0]->m_bAscending);
    EXPECT_EQ(g_int_u1, order.m_keys[1]->m_nField);
}

} // namespace
