// The record view's finds and searches over a small animal register: Find, Advanced
// Find and Find Next moving the selection, searches listing their records in "subset"
// with the count or the no-match message, the simple search through its dialog, and
// saved searches kept, listed in the menu and run.
#include "document/config_objects_dlg.h"
#include "document/document_hooks.h"
#include "document/reg_view_search.h"
#include "document/reg_view_search_cmds.h"
#include "document/similarity_search_dlg.h"
#include "fields/saved_search.h"
#include "fields/similarity_search_params.h"
#include "fields/text_field_match_data.h"
#include "fields_ui/ent_match_ctrls.h"
#include "fields_ui/field_dialog_ids.h"
#include "fields_ui/field_match_dlg.h"
#include "fields_ui/reg_simple_search_dlg.h"
#include "foundation/term_expansion.h"
#include "platform/gui/list_box.h"
#include "platform/gui/menu.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/property_sheet.h"
#include "platform/gui/window_api.h"
#include "tests/fields_ui/dialog_test_util.h"
#include "tests/records/records_test_util.h"
#include "tests/support/modal_windows_guard.h"
#include "ui/get_text_dlg.h"
#include "ui/keyboard_letters.h"
#include "ui/msg_type.h"
#include "ui/my_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The window side of a record view, kept as plain state.
class CTestSearchView : public CRegViewSearch {
public:
    // CRegViewSearch asks its window for everything through these overrides. A test sets the
    // members below before a call and reads them afterwards to see what the search code did to the
    // view.
    CReg* GetSearchRegister() const override { return m_pReg; }
    CRegIndex* GetDisplayedIndex() const override { return m_pIndex; }
    int GetSelectedPosition() const override { return m_nSelected; }
    void SelectPosition(int nPosition) override { m_nSelected = nPosition; }
    // -1 stands for no selection, here and in the tests below.
    void ResetSelectedPosition() override { m_nSelected = -1; }
    // Counts the calls as well as storing the index, so that a test can tell one switch from
    // several.
    void ShowIndex(CRegIndex* pIndex) override
    {
        m_pIndex = pIndex;
        ++m_nIndexSwitches;
    }
    void UpdateSearchView() override { ++m_nUpdates; }

    // This pointer and the next point into the test's document and are not owned here.
    CReg* m_pReg = nullptr;
    CRegIndex* m_pIndex = nullptr;
    int m_nSelected = -1;
    int m_nIndexSwitches = 0;
    int m_nUpdates = 0;
};

CTextFieldMatchData* NameContains(const char* pszText)
{
    // The callers hand the new object straight to a condition set or to SetLastQuickFind and do
    // not delete it. Case is ignored, so "blue" finds "Bravo Blue" and "Charlie Blue".
    return new CTextFieldMatchData(a_str_name, MATCH_MODE_VALUE, TEXT_MATCH_CONTAINS | TEXT_MATCH_IGNORE_CASE, pszText);
}

class RegViewSearch : public RecordsTest, protected CModalWindowsGuard {
protected:
    void SetUp() override
    {
        pDoc = NewDatabase();
        // The names are in alphabetical order, so the positions in the by-name index are 0 for
        // Alpha, 1 for Bravo Blue, 2 for Charlie Blue and 3 for Delta. The tests use these numbers
        // directly.
        for (const char* pszName : {"Alpha", "Bravo Blue", "Charlie Blue", "Delta"})
            AddAnimal(*pDoc, pszName);
        view.m_pReg = &pDoc->GetAnimals();
        view.m_pIndex = view.m_pReg->FindIndexByName("s-a-all-byname");
        ASSERT_NE(view.m_pIndex, nullptr);
        ASSERT_EQ(view.m_pIndex->GetCount(), 4);
        // Adding the animals marked the document as modified. Clearing the mark lets the tests see
        // whether a find or search sets it.
        pDoc->SetModifiedFlag(FALSE);
    }
    CString NameAt(const CRegIndex* pIndex, int nPosition)
    {
        // Goes from the position to the record number in the index, and from there to the record.
        // The position must be one of the index's own, so -1 for no selection is not allowed.
        return view.m_pReg->GetEnt(pIndex->GetEntNo(nPosition))->GetTextField(a_str_name);
    }
    // Answers the next box holding the text with OK; after it was shown, *pShown holds
    // the texts of the last window answered (caption, then contents).
    void ExpectBox(const char* pszText, CString* pShown)
    {
        // This only queues the answer; it is used when the box comes up inside a later call. The
        // callback leaves a marker in *pShown, and the real text arrives when TakeShownText is
        // called, so the string has to live until then.
        AfxPushModalAnswer(pszText, [pShown](CWnd*) {
            *pShown = "(answered)";
            return IDOK;
        });
        m_pShown = pShown;
    }
    void TakeShownText()
    {
        // Reads the last window answered, so it must be called before another window is shown.
        // Nothing is copied if no box was expected or no window was answered.
        const CStringArray& texts = AfxGetAnsweredModalTexts();
        if (m_pShown != nullptr && texts.GetSize() > 0)
            *m_pShown = texts[texts.GetSize() - 1];
    }
    CString* m_pShown = nullptr;

    // Declared before the view, so the document is destroyed after it and the view's pointers stay
    // valid for as long as the view exists.
    std::unique_ptr<CKnDoc> pDoc;
    CTestSearchView view;
};

TEST_F(RegViewSearch, FindsMoveTheSelectionAndFindNextRepeatsTheLastKind)
{
    CReg& reg = *view.m_pReg;
    CEntMatchData blue;
    blue.m_conditions.Add(NameContains("blue"));
    // From the top the first match is found even when the selected record matches.
    view.m_nSelected = 2;
    // Position 2 is selected and matches, but the search starts at the top and so stops at
    // position 1.
    EXPECT_TRUE(view.FindAndSelect(TRUE, blue));
    EXPECT_EQ(NameAt(view.m_pIndex, view.m_nSelected), "Bravo Blue");
    EXPECT_TRUE(view.CanFindNext());
    // From the selection the selected record itself is never found again.
    EXPECT_TRUE(view.FindAndSelect(FALSE, blue));
    EXPECT_EQ(NameAt(view.m_pIndex, view.m_nSelected), "Charlie Blue");
    const int nBeeps = AfxGetMessageBeepCount();
    // Delta at position 3 is all that is left after the selection, and it does not match. The
    // search does not go round to the top: it beeps, keeps position 2 selected and switches Find
    // Next off.
    EXPECT_FALSE(view.FindAndSelect(FALSE, blue));
    EXPECT_EQ(AfxGetMessageBeepCount(), nBeeps + 1);
    EXPECT_EQ(view.m_nSelected, 2);
    EXPECT_FALSE(view.CanFindNext());

    // Find Next after a Find repeats the quick condition, after an Advanced Find the set.
    reg.SetLastQuickFind(NameContains("a"));
    reg.GetLastFindCondition().RemoveAll();
    reg.GetLastFindCondition().m_conditions.Add(NameContains("delta"));
    // The selected Alpha contains an "a" too, so landing on Bravo Blue shows that Find Next starts
    // behind the selection.
    view.m_nSelected = 0;
    view.m_bLastFindQuick = TRUE;
    view.FindNext();
    EXPECT_EQ(NameAt(view.m_pIndex, view.m_nSelected), "Bravo Blue");
    // From position 1 the set asking for "delta" leads to position 3. The quick condition "a"
    // would have stopped at Charlie Blue on position 2, so the result tells which of the two was
    // used.
    view.m_bLastFindQuick = FALSE;
    view.FindNext();
    EXPECT_EQ(NameAt(view.m_pIndex, view.m_nSelected), "Delta");
}

TEST_F(RegViewSearch, FindKeepsItsConditionAndMarksTheDatabaseOnlyWhenItChanged)
{
    CReg& reg = *view.m_pReg;
    reg.SetLastQuickFind(NameContains("blue"));
    view.m_nSelected = 3;
    // The dialog opens on the last condition, "Start at top" checked.
    AfxPushModalAnswer("Find", [](CWnd* pDlg) {
        // The check box explains the result: Delta at position 3 is selected, and the search from
        // the top still reaches Bravo Blue at position 1.
        EXPECT_EQ(pDlg->IsDlgButtonChecked(IDC_QUICK_FIND_START_AT_TOP), BST_CHECKED);
        return PressOk(pDlg);
    });
    view.QuickFind();
    EXPECT_EQ(NameAt(view.m_pIndex, view.m_nSelected), "Bravo Blue");
    EXPECT_TRUE(view.m_bLastFindQuick);
    // OK was pressed on an unchanged condition, so there is nothing new to save.
    EXPECT_FALSE(pDoc->IsModified());

    AfxPushModalAnswer("Find", [](CWnd* pDlg) {
        pDlg->SetDlgItemText(IDC_TEXT_MATCH_PATTERN, "Delta");
        return PressOk(pDlg);
    });
    // The answer has to be queued before this call, because QuickFind runs its dialog to the end
    // before it returns.
    view.QuickFind();
    EXPECT_EQ(NameAt(view.m_pIndex, view.m_nSelected), "Delta");
    EXPECT_TRUE(pDoc->IsModified());
    ASSERT_NE(reg.m_pLastQuickFind, nullptr);
    // The cast holds because the condition is still one on a text field; just its pattern was
    // edited.
    EXPECT_STREQ(static_cast<CTextFieldMatchData*>(reg.m_pLastQuickFind)->m_strPattern, "Delta");

    // Cancel changes nothing.
    pDoc->SetModifiedFlag(FALSE);
    view.m_nSelected = 0;
    // Queued without a callback: the dialog closes with this result and its controls stay as they
    // were.
    AfxPushModalAnswer("Find", IDCANCEL);
    view.QuickFind();
    EXPECT_EQ(view.m_nSelected, 0);
    EXPECT_FALSE(pDoc->IsModified());
}

TEST_F(RegViewSearch, SearchResultsFillTheSubsetIndexAndSayHowManyWereFound)
{
    CReg& reg = *view.m_pReg;
    CRegIndex* pByName = view.m_pIndex;
    CString strBox;
    ExpectBox("matching records found", &strBox);
    EXPECT_TRUE(view.RunSimpleSearch("blue"));
    TakeShownText();
    EXPECT_NE(strBox.Find("2 matching records found"), -1) << strBox.GetString();
    CRegIndex* pSubset = reg.FindIndexByName("subset");
    // Checked at once, since everything below reads the index through pSubset. The results are
    // shown by switching the view to this index, and the by-name index stays in the register.
    ASSERT_EQ(view.m_pIndex, pSubset);
    EXPECT_EQ(view.m_nIndexSwitches, 1);
    EXPECT_EQ(pSubset->GetCount(), 2);
    EXPECT_EQ(pSubset->GetTitle(), "Search Results - 'blue'");
    EXPECT_EQ(pSubset->m_strDescription, "'blue'");
    EXPECT_TRUE(reg.m_bIndexListChanged);
    // The positions of the old index mean nothing in the new one, so the selection is reset.
    EXPECT_EQ(view.m_nSelected, -1);
    EXPECT_TRUE(view.m_bHaveLastSearch);
    EXPECT_EQ(reg.m_strSimpleSearchQuery, "blue");
    EXPECT_TRUE(pDoc->IsModified());

    // The same search again keeps the index (history entries into it stay); another one
    // rebuilds it and drops them.
    pDoc->GetHistory().AddHistoryElt(CRegDocHistoryElt{1, "subset", pSubset->GetEntNo(0)});
    const int nEntries = pDoc->GetHistory().GetCount();
    ExpectBox("matching records found", &strBox);
    EXPECT_TRUE(view.RunSimpleSearch("blue"));
    // The same query over unchanged records leaves the index alone, so the history entry is still
    // good.
    EXPECT_EQ(pDoc->GetHistory().GetCount(), nEntries);
    ExpectBox("matching record found", &strBox);
    EXPECT_TRUE(view.RunSimpleSearch("delta*"));
    TakeShownText();
    EXPECT_NE(strBox.Find("1 matching record found"), -1) << strBox.GetString();
    // "delta*" finds one record instead of two. The index was refilled, and the entry pointing
    // into it was removed.
    EXPECT_EQ(pDoc->GetHistory().GetCount(), nEntries - 1);
    EXPECT_EQ(pSubset->GetCount(), 1);

    // No match: the view stays where it is, with the message or, switched off, a beep.
    view.m_pIndex = pByName;
    ExpectBox("No matching records found", &strBox);
    // TRUE says that the search ran, not that it found something.
    EXPECT_TRUE(view.RunSimpleSearch("zebra"));
    EXPECT_EQ(view.m_pIndex, pByName);
    TakeShownText();
    EXPECT_NE(strBox.Find("No matching records found"), -1) << strBox.GetString();
    // Switches this message off, so the next search without a match has to beep instead of showing
    // a box. The state is not part of the document, so it is switched on again below to keep it
    // from reaching later tests.
    SetMessageTypeState(GetMessageTypeStates(), CMyMsgType("SearchResultNone", nullptr, MB_ICONINFORMATION, 0), FALSE,
                        IDOK);
    const int nBeeps = AfxGetMessageBeepCount();
    EXPECT_TRUE(view.RunSimpleSearch("zebra"));
    EXPECT_EQ(AfxGetMessageBeepCount(), nBeeps + 1);
    SetMessageTypeState(GetMessageTypeStates(), CMyMsgType("SearchResultNone", nullptr, MB_ICONINFORMATION, 0), TRUE,
                        IDOK);
}

TEST_F(RegViewSearch, SearchIsOfferedOnlyForARegisterWithRecords)
{
    EXPECT_TRUE(view.CanSearch());
    CTestSearchView empty;
    // The set-up adds animals only, so the contacts register has no records to search.
    empty.m_pReg = &pDoc->GetContacts();
    EXPECT_FALSE(empty.CanSearch());
}

TEST_F(RegViewSearch, TheSearchDialogRefusesAQueryWithoutWordsAndSearchesTheTypedOne)
{
    CString strRefused;
    AfxPushModalAnswer("Search", [&](CWnd* pDlg) {
        // Checking the position, and not just the presence, also pins the wording in front of the
        // field name.
        EXPECT_EQ(ItemText(pDlg, IDC_SIMPLE_SEARCH_NOTE).Find("the Name field"), 34);
        // Spaces and asterisks alone leave no word to search for, so OK is refused, the dialog
        // stays open and the focus goes back to the query.
        for (const char* pszQuery : {"  ", "*", "**"}) {
            pDlg->SetDlgItemText(IDC_SIMPLE_SEARCH_QUERY, pszQuery);
            const CRefusal refusal = PressOkExpectingRefusal(pDlg, "Please enter a valid search query");
            EXPECT_TRUE(refusal.bStillOpen) << pszQuery;
            EXPECT_EQ(refusal.nFocus, UINT(IDC_SIMPLE_SEARCH_QUERY)) << pszQuery;
            strRefused = refusal.strBox;
        }
        // The spaces on both sides are dropped before the query is kept, as the check for
        // "charlie" below shows.
        pDlg->SetDlgItemText(IDC_SIMPLE_SEARCH_QUERY, "  charlie  ");
        KeepPicture(pDlg, "simple_search");
        return PressOk(pDlg);
    });
    CString strBox;
    // Two windows come up during Search: first the dialog, then the box with the count. Both
    // answers are in the queue before the call.
    ExpectBox("matching record found", &strBox);
    view.Search();
    EXPECT_NE(strRefused, "(no message)");
    // The register remembers the query that was accepted, not one of the three refused before it.
    EXPECT_EQ(view.m_pReg->m_strSimpleSearchQuery, "charlie");
    EXPECT_EQ(view.m_pIndex->GetCount(), 1);
    EXPECT_EQ(NameAt(view.m_pIndex, 0), "Charlie Blue");
}

TEST_F(RegViewSearch, TheSearchNoteNamesTheFieldsSearched)
{
    CReg& reg = *view.m_pReg;
    // A search pair is one DWORD with a field in the high word. The low word is 0 for a field of
    // the record itself, and names a field of the linked record when the high word is a link.
    const CString strName = reg.GetSimpleSearchPairName(DWORD(a_str_name) << 16);
    const CString strBreed = reg.GetSimpleSearchPairName(DWORD(a_str_breed) << 16);
    CDWordArray pairs;
    // The wording depends on the number of pairs: none, one by name, two joined by "and", and from
    // three on the first name with a count of the others.
    EXPECT_NE(BuildSimpleSearchNote(&reg, pairs).Find("\n1. No search fields have been defined."), -1);
    pairs.Add(DWORD(a_str_name) << 16);
    EXPECT_NE(BuildSimpleSearchNote(&reg, pairs).Find("search against the " + strName + " field."), -1);
    pairs.Add(DWORD(a_str_breed) << 16);
    EXPECT_NE(BuildSimpleSearchNote(&reg, pairs).Find("search against " + strName + " and " + strBreed + "."), -1);
    pairs.Add(DWORD(a_str_tattoo) << 16);
    const CString strNote = BuildSimpleSearchNote(&reg, pairs);
    // Three pairs give one name and two others, so the first field is not included in the count.
    EXPECT_NE(strNote.Find("search against " + strName + " and 2 other fields."), -1) << strNote.GetString();
    EXPECT_EQ(strNote.Left(5), "NOTE:");
    EXPECT_NE(strNote.Find("\n3. Use * as a wildcard"), -1);
    EXPECT_NE(strNote.Find("\n4. For more specific searching use 'Advanced Search' on the Animal menu."), -1);
}

TEST_F(RegViewSearch, SearchFieldsAreChosenInTheirDialog)
{
    CReg& reg = *view.m_pReg;
    // A pair through a link: the owner field in the high word and the surname of the contact it
    // leads to in the low word.
    const CString strOwnerSurname =
        reg.GetSimpleSearchPairName((DWORD(a_refcontact_owner) << 16) | DWORD(c_str_surname));
    AfxPushModalAnswer("Configure Search Fields", [&](CWnd* pDlg) {
        CListBox* pChosen = static_cast<CListBox*>(pDlg->GetDlgItem(IDC_SEARCH_PAIRS_CHOSEN));
        CListBox* pAvailable = static_cast<CListBox*>(pDlg->GetDlgItem(IDC_SEARCH_PAIRS_AVAILABLE));
        EXPECT_EQ(pChosen->GetCount(), 1); // the default: the name
        EXPECT_NE(ItemText(pDlg, IDC_SEARCH_PAIRS_INTRO).Find("The fields chosen here do not affect"), -1);
        const int nOwner = pAvailable->FindStringExact(-1, strOwnerSurname);
        EXPECT_GE(nOwner, 0);
        pAvailable->SetCurSel(nOwner);
        Press(pDlg, IDC_SEARCH_PAIRS_ADD);
        EXPECT_EQ(pChosen->GetCount(), 2);
        // Adding moves the pair from one list to the other, so it cannot be chosen twice.
        EXPECT_EQ(pAvailable->FindStringExact(-1, strOwnerSurname), LB_ERR);
        // Moved to the top, then the name taken out.
        Press(pDlg, IDC_SEARCH_PAIRS_UP);
        // The added pair was at position 1 and still selected, so Up took it to 0 and pushed the
        // name down to 1. Removing position 1 therefore takes the name out.
        pChosen->SetCurSel(1);
        Press(pDlg, IDC_SEARCH_PAIRS_REMOVE);
        KeepPicture(pDlg, "search_fields");
        // An empty list is refused.
        pChosen->SetCurSel(0);
        Press(pDlg, IDC_SEARCH_PAIRS_REMOVE);
        const CRefusal refusal =
            PressOkExpectingRefusal(pDlg, "You need to include at least one field in the search list");
        EXPECT_TRUE(refusal.bStillOpen);
        // Removing the pair put it back among the available ones, so it is looked up by its text
        // again instead of relying on the earlier position.
        pAvailable->SetCurSel(pAvailable->FindStringExact(-1, strOwnerSurname));
        Press(pDlg, IDC_SEARCH_PAIRS_ADD);
        return PressOk(pDlg);
    });
    view.ConfigureSimpleSearchFields();
    ASSERT_EQ(reg.m_simpleSearchFields.GetSize(), 1);
    // The pair has the same value that gave the list text, so the dialog translated the chosen
    // text back to the right fields.
    EXPECT_EQ(reg.m_simpleSearchFields[0], (DWORD(a_refcontact_owner) << 16) | DWORD(c_str_surname));
    EXPECT_TRUE(pDoc->IsModified());
}

TEST_F(RegViewSearch, TheLastSearchIsSavedOnceListedInTheMenuAndRunAgain)
{
    CReg& reg = *view.m_pReg;
    // No search has run yet, so there is nothing to save.
    EXPECT_FALSE(view.CanSaveLastSearch());
    CString strBox;
    ExpectBox("matching records found", &strBox);
    view.RunSimpleSearch("blue");
    ASSERT_TRUE(view.CanSaveLastSearch());
    // A name in use is refused and asked again.
    reg.GetSavedSearches().Add(new CSavedSearch);
    reg.GetSavedSearch(0)->m_strName = "Taken";
    // Three windows are queued for the one call below, in the order in which they appear: the name
    // prompt with a name in use, the refusal, and the prompt again with a free name.
    AfxPushModalAnswer("New Saved Search", [](CWnd* pDlg) {
        pDlg->SetDlgItemText(IDC_GET_TEXT_EDIT, "Taken");
        return PressOk(pDlg);
    });
    AfxPushModalAnswer("There is already a saved search with the name 'Taken'", IDOK);
    AfxPushModalAnswer("New Saved Search", [](CWnd* pDlg) {
        pDlg->SetDlgItemText(IDC_GET_TEXT_EDIT, "Blue ones");
        return PressOk(pDlg);
    });
    // The search has already marked the document as modified, so the mark is cleared to see that
    // saving sets it.
    pDoc->SetModifiedFlag(FALSE);
    view.SaveLastSearch();
    ASSERT_EQ(reg.GetSavedSearches().GetSize(), 2);
    const CSavedSearch& saved = *reg.GetSavedSearch(1);
    EXPECT_EQ(saved.m_strName, "Blue ones");
    EXPECT_TRUE(saved.m_condition == view.m_lastCondition);
    EXPECT_TRUE(pDoc->IsModified());
    // Saved once: not again until another search ran.
    EXPECT_FALSE(view.CanSaveLastSearch());

    // The submenu: saved searches first, a separator, the two fixed items.
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_REGVIEW_SEARCH_SAVED_ORGANISE, "~Organise~ Saved Searches...");
    menu.AppendMenu(MF_STRING, ID_REGVIEW_SEARCH_SAVED_ADD_LAST, "Save Last Search...");
    view.UpdateSavedSearchesMenu(&menu);
    // Called twice on purpose: the second call has to replace what the first one inserted. Two
    // saved searches, a separator and the two fixed items make 5, where adding again would give 8.
    view.UpdateSavedSearchesMenu(&menu);
    ASSERT_EQ(menu.GetMenuItemCount(), 5);
    EXPECT_EQ(menu.GetMenuItemID(0), UINT(ID_REGVIEW_SEARCH_SAVED_FIRST));
    EXPECT_EQ(menu.GetMenuItemID(1), UINT(ID_REGVIEW_SEARCH_SAVED_FIRST + 1));
    CString strItem;
    menu.GetMenuString(1, strItem, MF_BYPOSITION);
    EXPECT_EQ(strItem, "Blue ones");
    EXPECT_EQ(menu.GetMenuItemID(3), UINT(ID_REGVIEW_SEARCH_SAVED_ORGANISE));

    // Running it lists its records under its name, and does not make it the last search.
    view.m_pIndex = reg.FindIndexByName("s-a-all-byname");
    ExpectBox("matching records found", &strBox);
    view.ExecuteSavedSearch(ID_REGVIEW_SEARCH_SAVED_FIRST + 1);
    EXPECT_EQ(view.m_pIndex->GetTitle(), "Search Results - Saved Search 'Blue ones' - 'blue'");
    // The last search is still the simple one that was already saved, so saving stays off.
    EXPECT_FALSE(view.CanSaveLastSearch());
    // A number beyond the list does nothing.
    view.ExecuteSavedSearch(ID_REGVIEW_SEARCH_SAVED_FIRST + 7);
}

TEST_F(RegViewSearch, ThirtySavedSearchesFillTheMenuAndStopSaving)
{
    CReg& reg = *view.m_pReg;
    // Fills the list up to the limit, which is 30.
    for (int i = 0; i < CSavedSearch::MAX_SAVED_SEARCHES; ++i) {
        reg.GetSavedSearches().Add(new CSavedSearch);
        reg.GetSavedSearch(i)->m_strName.Format("Search %d", i + 1);
    }
    CString strBox;
    ExpectBox("matching records found", &strBox);
    view.RunSimpleSearch("blue");
    // A search has just run, so it is the full list that stops the saving.
    EXPECT_FALSE(view.CanSaveLastSearch());
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_REGVIEW_SEARCH_SAVED_ORGANISE, "~Organise~ Saved Searches...");
    menu.AppendMenu(MF_STRING, ID_REGVIEW_SEARCH_SAVED_ADD_LAST, "Save Last Search...");
    view.UpdateSavedSearchesMenu(&menu);
    // 30 saved searches, a separator and the two fixed items. The saved search at position 29 has
    // the last command id set aside for them.
    EXPECT_EQ(menu.GetMenuItemCount(), 33);
    EXPECT_EQ(menu.GetMenuItemID(29), UINT(ID_REGVIEW_SEARCH_SAVED_LAST));
}


TEST_F(RegViewSearch, SimilaritySearchAsksAndReportsWhatItFound)
{
    // Collects the reports that would otherwise be shown, so that their captions and texts can be
    // read.
    CTestOutputLayer output;
    view.m_nSelected = 1; // "Bravo Blue"
    AfxPushModalAnswer("Similarity Search", [](CWnd* pDlg) {
        EXPECT_EQ(ItemText(pDlg, IDC_SIMILARITY_TEXT), "Bravo Blue");
        EXPECT_EQ(ItemText(pDlg, IDC_SIMILARITY_THRESHOLD), "80");
        EXPECT_EQ(pDlg->IsDlgButtonChecked(IDC_SIMILARITY_IGNORE_YES), BST_CHECKED);
        EXPECT_EQ(pDlg->IsDlgButtonChecked(IDC_SIMILARITY_COMMON_ONLY), BST_CHECKED);
        EXPECT_NE(ItemText(pDlg, IDC_SIMILARITY_SCOPE).Find("in the current index"), -1);
        // 4 lies below the range, 100.5 just above it, and "many" is no number. The same message
        // refuses all three and leaves the dialog open.
        for (const char* pszRefused : {"4", "100.5", "many"}) {
            pDlg->SetDlgItemText(IDC_SIMILARITY_THRESHOLD, pszRefused);
            const CRefusal refusal = PressOkExpectingRefusal(pDlg, "Please enter a number between 5 and 100.");
            EXPECT_TRUE(refusal.bStillOpen) << pszRefused;
            EXPECT_NE(refusal.strBox, "(no message)") << pszRefused;
        }
        // The match below scores 20%, so it is reported at a threshold of 15 but would be missed
        // at the 80 the dialog opened with.
        pDlg->SetDlgItemText(IDC_SIMILARITY_THRESHOLD, "15");
        KeepPicture(pDlg, "similarity_search");
        return PressOk(pDlg);
    });
    view.SimilaritySearch();
    ASSERT_EQ(1u, output.reports.size());
    EXPECT_EQ(output.reportCaptions[0], "Similarity Search Results");
    const CString strReport = output.reports[0].c_str();
    // The first line of the report ends at the first line break; comparing it whole also checks
    // that one match has the singular form.
    EXPECT_EQ(strReport.Left(strReport.Find("\r\n")), "1 match found:") << strReport.GetString();
    EXPECT_NE(strReport.Find("20% - Charlie Blue"), -1) << strReport.GetString();
    // The choices are kept for the register.
    CSimilaritySearchParams kept;
    // 1 is the animals register. The choices are stored as one text and must load into a fresh set
    // of parameters.
    ASSERT_TRUE(kept.LoadFromString(pDoc->GetDocSettings().GetSimilaritySearchData(1)));
    EXPECT_EQ(kept.m_nField, int(a_str_name));
    EXPECT_EQ(kept.m_threshold.Format(), "15");
    EXPECT_EQ(kept.m_strText, "Bravo Blue");

    // Text without pairs: nothing to find.
    view.m_nSelected = 3;
    AfxPushModalAnswer("Similarity Search", [](CWnd* pDlg) {
        // The second dialog takes its threshold from the stored choices and no longer starts at
        // 80.
        EXPECT_EQ(ItemText(pDlg, IDC_SIMILARITY_THRESHOLD), "15");
        return PressOk(pDlg);
    });
    AfxPushModalAnswer("No similarity matches were found.", IDOK);
    // Removes the report of the first search, so that an empty list afterwards means that the
    // second made none.
    output.reports.clear();
    // Delta's name differs from every other in its pairs beyond the 15% threshold.
    view.SimilaritySearch();
    EXPECT_TRUE(output.reports.empty());
}

TEST_F(RegViewSearch, AdvancedFindAndAdvancedSearchWorkOnTheirConditionSets)
{
    CReg& reg = *view.m_pReg;
    // An empty set is refused; the register's set is what the dialog starts with.
    AfxPushModalAnswer("Advanced Find", [](CWnd* pDlg) {
        EXPECT_NE(ItemText(pDlg, IDC_ENT_MATCH_INTRO).Find("find and select a record listed within the main window"),
                  -1);
        // The register's set is still empty, so OK is refused and the dialog has to be left with
        // Cancel.
        const CRefusal refusal = PressOkExpectingRefusal(pDlg, "You must set up at least one match condition");
        EXPECT_TRUE(refusal.bStillOpen);
        return IDCANCEL;
    });
    view.PowerFind();
    // Put straight into the set that the dialog opens on, so pressing OK without an edit searches
    // for "delta". For the same reason the document stays unmodified afterwards.
    reg.GetLastFindCondition().m_conditions.Add(NameContains("delta"));
    view.m_nSelected = 0;
    AfxPushModalAnswer("Advanced Find", [](CWnd* pDlg) { return PressOk(pDlg); });
    view.PowerFind();
    EXPECT_EQ(NameAt(view.m_pIndex, view.m_nSelected), "Delta");
    // Find Next will now repeat the condition set and not the quick condition.
    EXPECT_FALSE(view.m_bLastFindQuick);
    EXPECT_FALSE(pDoc->IsModified());

    // Advanced Search starts from the conditions of the results shown last.
    CString strBox;
    ExpectBox("matching records found", &strBox);
    view.RunSimpleSearch("blue");
    // The simple search has set this flag. It is cleared so that finding it set at the end is the
    // work of the advanced search.
    view.m_bHaveLastSearch = FALSE;
    AfxPushModalAnswer("Advanced Search", [](CWnd* pSheet) {
        // Every page's tab shows whole, however long its title.
        CTabCtrl* pTabs = static_cast<CPropertySheet*>(pSheet)->GetTabControl();
        CRect tabs;
        pTabs->GetClientRect(&tabs);
        RECT last{};
        // Asks for the rectangle of the tab at position 2, the last of the three. The tabs run
        // from left to right, so if its right edge fits, the ones before it fit too.
        pTabs->SendMessage(TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&last));
        EXPECT_LE(last.right, tabs.right);
        // each page is named after the search
        auto* pPages = static_cast<CPropertySheet*>(pSheet);
        std::vector<std::string> names;
        for (int i = 0; i < pPages->GetPageCount(); i++)
            names.emplace_back(static_cast<LPCTSTR>(pPages->GetPage(i)->GetTabText()));
        EXPECT_EQ(names, (std::vector<std::string>{"Advanced Search - Match Conditions",
                                                   "Advanced Search - Results Sort Order",
                                                   "Advanced Search - Results Columns"}));
        KeepPicture(pSheet, "advanced_search");
        return PressOk(pSheet);
    });
    ExpectBox("matching records found", &strBox);
    view.PowerSearch();
    CRegIndex* pSubset = reg.FindIndexByName("subset");
    // The dialog started from the condition for "blue" and was not edited, so the same two records
    // come out.
    EXPECT_EQ(pSubset->GetCount(), 2);
    // The title is now made from the condition and starts with the field's name, where the simple
    // search showed its query in quotes.
    EXPECT_EQ(pSubset->GetTitle().Left(20), "Search Results - Nam") << pSubset->GetTitle().GetString();
    EXPECT_TRUE(view.m_bHaveLastSearch);
    // The sort order and the columns come from the other two pages and are kept with the
    // conditions, ready for saving the search.
    EXPECT_GT(view.m_lastOrder.GetCount(), 0);
    EXPECT_GT(view.m_lastColumns.GetSize(), 0);
}

TEST_F(RegViewSearch, SavedSearchesAreOrganisedOnACopyTakenBackOnOk)
{
    CReg& reg = *view.m_pReg;
    for (const char* pszName : {"Blue ones", "Deltas"}) {
        auto* pSearch = new CSavedSearch;
        pSearch->m_strName = pszName;
        // Each search looks for its own name, so a test can still tell by the pattern which one it
        // was after a rename.
        pSearch->m_condition.m_conditions.Add(NameContains(pszName));
        reg.GetSavedSearches().Add(pSearch);
    }
    const auto selectName = [](CWnd* pDlg, const char* pszName) {
        auto* pList = dynamic_cast<CConfigObjectsDlg*>(pDlg);
        ASSERT_NE(pList, nullptr);
        CListOrComboRef list(&pList->m_list);
        for (int i = 0; i < list.GetCount(); ++i) {
            if (pList->GetItemName(i) == pszName) {
                list.SetCurSel(i);
                // Setting the selection from code sends no notification, so the dialog is told of
                // the change here; otherwise it would not learn which search the buttons act on.
                pDlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CONFIG_OBJECTS_LIST, LBN_SELCHANGE),
                                  LPARAM(pList->m_list.GetSafeHwnd()));
                return;
            }
        }
        ADD_FAILURE() << pszName;
    };
    // Renamed, then cancelled: every name stays.
    AfxPushModalAnswer(ExpandTermsText("~Organise~ Saved Searches"), [&](CWnd* pDlg) {
        EXPECT_EQ(ItemText(pDlg, IDC_CONFIG_OBJECTS_NEW), "&New Search...");
        selectName(pDlg, "Deltas");
        // Queued from inside the outer dialog's callback, just before the button is pressed,
        // because the prompt opens while the outer dialog is still running.
        AfxPushModalAnswer("Rename Saved Search", [](CWnd* pAsk) {
            pAsk->SetDlgItemText(IDC_GET_TEXT_EDIT, "Last ones");
            return PressOk(pAsk);
        });
        Press(pDlg, IDC_CONFIG_OBJECTS_RENAME);
        KeepPicture(pDlg, "saved_searches");
        return IDCANCEL;
    });
    view.OrganiseSavedSearches();
    // The rename was made on the dialog's copy, and Cancel threw that copy away.
    EXPECT_EQ(reg.GetSavedSearch(1)->m_strName, "Deltas");
    EXPECT_FALSE(pDoc->IsModified());

    // Renamed and the other deleted, then OK: the register takes the copy.
    AfxPushModalAnswer(ExpandTermsText("~Organise~ Saved Searches"), [&](CWnd* pDlg) {
        selectName(pDlg, "Deltas");
        AfxPushModalAnswer("Rename Saved Search", [](CWnd* pAsk) {
            pAsk->SetDlgItemText(IDC_GET_TEXT_EDIT, "Last ones");
            return PressOk(pAsk);
        });
        Press(pDlg, IDC_CONFIG_OBJECTS_RENAME);
        selectName(pDlg, "Blue ones");
        Press(pDlg, IDC_CONFIG_OBJECTS_DELETE);
        return PressOk(pDlg);
    });
    view.OrganiseSavedSearches();
    ASSERT_EQ(reg.GetSavedSearches().GetSize(), 1);
    EXPECT_EQ(reg.GetSavedSearch(0)->m_strName, "Last ones");
    // The pattern is still "Deltas", so the remaining search is the renamed one and the rename
    // changed nothing but its name.
    EXPECT_STREQ(static_cast<CTextFieldMatchData*>(reg.GetSavedSearch(0)->m_condition.m_conditions[0])->m_strPattern,
                 "Deltas");
    EXPECT_TRUE(pDoc->IsModified());

    // Updated through its sheet: the conditions come back as edited.
    AfxPushModalAnswer(ExpandTermsText("~Organise~ Saved Searches"), [&](CWnd* pDlg) {
        selectName(pDlg, "Last ones");
        // The sheet's caption contains the current name, so it also shows that the rename of the
        // previous round was kept.
        AfxPushModalAnswer("Saved Search 'Last ones'", [](CWnd* pSheet) { return PressOk(pSheet); });
        Press(pDlg, IDC_CONFIG_OBJECTS_UPDATE);
        return PressOk(pDlg);
    });
    view.OrganiseSavedSearches();
    ASSERT_EQ(reg.GetSavedSearches().GetSize(), 1);
    // One condition, as before: the sheet's result replaces the old conditions and is not added to
    // them.
    EXPECT_EQ(reg.GetSavedSearch(0)->m_condition.GetCount(), 1);
}

TEST_F(RegViewSearch, FindNextsMenuUpdateEndsTheRecordMenuWithTheRecordsOwnCommands)
{
    const struct {
        const char* name;
        BOOL bContacts;
        int nSelected;
        // The texts expected after the fixed items, where an empty text stands for a separator.
        std::vector<std::string> tail;
    } cases[] = {
        {"a selected animal", FALSE, 0, {"", "Associated Records", "Linked Records"}},
        {"no animal selected", FALSE, -1, {"", "Associated Records", "Linked Records"}},
        {"no contact selected",
         TRUE,
         -1,
         {"", "Send Email...", "Visit Website...", "", "Associated Records", "Add Associated Record"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view.m_pReg = c.bContacts ? &pDoc->GetContacts() : &pDoc->GetAnimals();
        view.m_pIndex = c.bContacts ? nullptr : view.m_pReg->FindIndexByName("s-a-all-byname");
        view.m_nSelected = c.nSelected;
        CMyMenu menu;
        menu.CreatePopupMenu();
        menu.AppendItem(MF_STRING, ID_RECORD_ADD, "&Add ~Animal~...");
        menu.AppendSeparator();
        menu.AppendItem(MF_STRING, ID_RECORD_DELETE, "&Delete ~Animal~");
        menu.AppendSeparator();
        menu.AppendItem(MF_STRING, ID_REGVIEW_FIND_NEXT, "Find &Next ~Animal~");
        menu.AppendSeparator();
        menu.AppendItem(MF_STRING, ID_REGVIEW_SIMILARITY_SEARCH, "Similarity Search...");
        menu.AppendSeparator();
        // This item and the separator before it play the part of a tail left by an earlier
        // opening. The update has to remove them before it adds its own.
        menu.AppendItem(MF_STRING, ID_RECORD_UPDATE, "left from before");
        // Counts the items up to and including Similarity Search, separators included. What
        // follows at position 7 and beyond is the tail.
        const int nFixed = 7;
        // Each opening of the menu gives the same tail.
        for (int nOpening = 0; nOpening < 2; ++nOpening) {
            CCmdUI state;
            state.m_pMenu = &menu;
            // The position of Find Next in this menu: add, separator, delete and separator come
            // before it.
            state.m_nIndex = 4;
            // Read before the update, so it still counts the old tail.
            state.m_nIndexMax = UINT(menu.GetMenuItemCount());
            state.m_nID = ID_REGVIEW_FIND_NEXT;
            CRegViewFindNextCmd command(&view, ID_REGVIEW_FIND_NEXT, CMDKIND_PLAIN);
            command.UpdateCmdUI(&state);
            std::vector<std::string> tail;
            for (int i = nFixed; i < menu.GetItemCount(); ++i)
                tail.emplace_back(LPCTSTR(TextAsShown(menu.GetItem(i)->m_strText)));
            EXPECT_EQ(tail, c.tail) << nOpening;
            // The update changes the length of the menu, so it has to correct this bound as well.
            // A loop that updates the items one after another uses it to know where to stop.
            EXPECT_EQ(state.m_nIndexMax, UINT(menu.GetMenuItemCount()));
        }
    }
}

TEST_F(RegViewSearch, CommandsFollowTheirEnablingRules)
{
    // Takes the command by value, so a temporary can be built and asked in one line.
    const auto enabled = [](auto command) { return command.IsEnabled(); };
    view.m_nSelected = -1;
    // Without a selected record both Find and the similarity search are off.
    EXPECT_FALSE(enabled(CRegViewQuickFindCmd(&view, ID_REGVIEW_QUICK_FIND, CMDKIND_PLAIN)));
    EXPECT_FALSE(enabled(CRegViewSimilaritySearchCmd(&view, ID_REGVIEW_SIMILARITY_SEARCH, CMDKIND_PLAIN)));
    view.m_nSelected = 0;
    EXPECT_TRUE(enabled(CRegViewQuickFindCmd(&view, ID_REGVIEW_QUICK_FIND, CMDKIND_PLAIN)));
    EXPECT_TRUE(enabled(CRegViewPowerFindCmd(&view, ID_REGVIEW_POWER_FIND, CMDKIND_PLAIN)));
    EXPECT_FALSE(enabled(CRegViewFindNextCmd(&view, ID_REGVIEW_FIND_NEXT, CMDKIND_PLAIN)));
    // Set by hand in place of a successful find, which would switch it on.
    view.m_bFindNextEnabled = TRUE;
    EXPECT_TRUE(enabled(CRegViewFindNextCmd(&view, ID_REGVIEW_FIND_NEXT, CMDKIND_PLAIN)));
    EXPECT_TRUE(enabled(CRegViewSearchCmd(&view, ID_REGVIEW_SEARCH, CMDKIND_PLAIN)));
    EXPECT_TRUE(enabled(CRegViewPowerSearchCmd(&view, ID_REGVIEW_POWER_SEARCH, CMDKIND_PLAIN)));
    // No search has been run on this view, so there is no last search to save.
    EXPECT_FALSE(enabled(CRegViewSearchSavedAddLastCmd(&view, ID_REGVIEW_SEARCH_SAVED_ADD_LAST, CMDKIND_PLAIN)));

    // The update of "Save Last Search" puts the saved searches above it and its own
    // state on its item.
    auto* pSearch = new CSavedSearch;
    pSearch->m_strName = "Blue ones";
    view.m_pReg->GetSavedSearches().Add(pSearch);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_REGVIEW_SEARCH_SAVED_ORGANISE, "~Organise~ Saved Searches...");
    menu.AppendMenu(MF_STRING, ID_REGVIEW_SEARCH_SAVED_ADD_LAST, "Save Last Search...");
    CCmdUI state;
    state.m_pMenu = &menu;
    state.m_nIndex = 1;
    state.m_nIndexMax = 2;
    state.m_nID = ID_REGVIEW_SEARCH_SAVED_ADD_LAST;
    CRegViewSearchSavedAddLastCmd command(&view, ID_REGVIEW_SEARCH_SAVED_ADD_LAST, CMDKIND_PLAIN);
    command.UpdateCmdUI(&state);
    ASSERT_EQ(menu.GetMenuItemCount(), 4);
    // One saved search and a separator were inserted in front, so the item moved from 1 to 3, and
    // the state has to follow it.
    EXPECT_EQ(state.m_nIndex, 3u);
    // The command is disabled, and the grey must land on the moved item. Using the old position 1
    // would miss it, and the saved search at 0 has to stay available.
    EXPECT_EQ(menu.GetMenuState(3, MF_BYPOSITION) & MF_GRAYED, UINT(MF_GRAYED));
    EXPECT_EQ(menu.GetMenuState(0, MF_BYPOSITION) & MF_GRAYED, 0u);

    // The status-bar texts.
    CString strText;
    ASSERT_TRUE(strText.LoadString(ID_REGVIEW_FIND_NEXT));
    EXPECT_EQ(
        strText.Left(strText.Find('\n')),
        "Find the next record matching the most recently specified condition(s) in the currently displayed index");
}

} // namespace
