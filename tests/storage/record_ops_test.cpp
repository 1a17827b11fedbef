// Whole-record checks and register-wide refreshes: the required and unique checks, the
// columns of search results, and the views brought up to date before a lengthy search.
#include "fields/ent_config.h"
#include "fields/ent_match_data.h"
#include "fields/int_field_match_data.h"
#include "fields/saved_search.h"
#include "fields/text_field_compare_data.h"
#include "fields/text_field_match_data.h"
#include "storage/record_engine_ui.h"
#include "storage/reg_index.h"
#include "tests/storage/change_test_support.h"
#include "tests/support/record_engine_ui_override.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Animals 0..n-1 with their links in the back references and the three indexes.
class CRecordOps : public ::testing::Test {
protected:
    CRecordOps() : db(60)
    {
        db.AddIndexes();
        db.EnterBackReferences();
    }

    CTestDatabase db;
    // Bound to the register inside db, so db must stay declared above it: members are initialised
    // in the order of their declaration.
    CReg& reg = db.Animals();
};

// ---- checks

TEST(RecordChecks, RequiredFieldsAreNamedByTheirShortLabels)
{
    CEntConfig config;
    config.m_entityType = 0x81;
    // The short label is the second line of the label text. The date field is the one where it
    // differs from the first line, so the Born in the expected messages shows which line was
    // taken.
    config.AddTextField(a_str_name, 0x1E, "Name\nName\nName\nName\n20");
    config.AddDateField(a_date_birth, 0x1E, "Date of birth\nBorn\nBorn\nBorn\n10");
    config.AddIntField(g_int_u1, 0x1E, "Count\nCount\nCount\nCount\n8");
    config.FinishFieldLists();
    CTestRecord ent;
    ent.SetConfig(&config);
    ent.ResetValues();
    CString strMessage;
    CFieldArray missing;
    ent.CheckRequiredFields(strMessage, &missing);
    EXPECT_EQ(strMessage, "The Name, Born and Count fields must be specified.");
    EXPECT_EQ(missing.GetSize(), 3);
    ent.SetTextField(a_str_name, "Rex");
    ent.SetIntField(g_int_u1, 3);
    // The same message and array are passed again without being emptied. The array then holds one
    // field, not four, so the check replaces what an earlier call left there.
    ent.CheckRequiredFields(strMessage, &missing);
    EXPECT_EQ(strMessage, "The Born field must be specified.");
    ASSERT_EQ(missing.GetSize(), 1);
    EXPECT_EQ(missing[0], a_date_birth);
    ent.SetDateField(a_date_birth, CDate(2020, 1, 2));
    ent.CheckRequiredFields(strMessage, &missing);
    EXPECT_TRUE(strMessage.IsEmpty());
    EXPECT_EQ(missing.GetSize(), 0);
}

TEST_F(CRecordOps, UniqueFieldsNameTheRecordThatHasTheSameValues)
{
    const CString strTaken = reg.GetEnt(7)->GetTextField(a_str_name);
    CEnt* pNew = reg.AddNewEnt(nullptr, nullptr);
    pNew->SetTextField(a_str_name, strTaken);
    CString strMessage;
    DWORD nOther = 0;
    pNew->CheckUniqueFields(strMessage, &nOther);
    EXPECT_EQ(nOther, 7u);
    EXPECT_EQ(strMessage,
              "The Name field must be unique. There is another animal ('" + strTaken + "') that matches this field.");
    // The record itself never clashes with itself.
    reg.GetEnt(7)->CheckUniqueFields(strMessage, &nOther);
    // pNew has the same name at this point, yet the check of record 7 finds no other record. A
    // record still under entry does not count as a clash for a stored one.
    EXPECT_TRUE(strMessage.IsEmpty());
    EXPECT_EQ(nOther, NO_RECORD);

    // With a second unique field, a clash needs the same name and the same count together. The
    // term between tildes in the extra message is shown expanded.
    db.animals.config.m_uniqueFields.Add(g_int_u1);
    db.animals.config.m_strUniqueMessage = "Most likely two ~animals~ were given one name.";
    pNew->SetIntField(g_int_u1, reg.GetEnt(7)->GetIntFieldOr(g_int_u1, 0));
    pNew->CheckUniqueFields(strMessage, &nOther);
    EXPECT_EQ(strMessage, "The Name and Count fields must be unique. There is another animal ('" + strTaken +
                              "') that matches these fields.\n\nMost likely two animals were given one name.");
    // The name is still the taken one; the different count alone ends the clash.
    pNew->SetIntField(g_int_u1, 123456);
    pNew->CheckUniqueFields(strMessage, &nOther);
    EXPECT_TRUE(strMessage.IsEmpty());
    reg.DiscardEnt(pNew);
}

TEST(RecordChecks, ARegisterWithoutTheUniquenessIndexNeverClashes)
{
    CTestDatabase db(10);
    CEnt* pNew = db.Animals().AddNewEnt(db.Animals().GetEnt(3), nullptr);
    // Both outputs start with values that the check has to overwrite, x with an empty text and 0
    // with NO_RECORD. Had it returned early without setting them, the expectations would fail.
    CString strMessage = "x";
    DWORD nOther = 0;
    pNew->CheckUniqueFields(strMessage, &nOther);
    EXPECT_TRUE(strMessage.IsEmpty());
    EXPECT_EQ(nOther, NO_RECORD);
    db.Animals().DiscardEnt(pNew);
}

TEST_F(CRecordOps, SearchColumnsFollowTheirSavedSearchOrTheirOwnConditions)
{
    CSavedSearch* pSearch = new CSavedSearch;
    pSearch->m_strName = "Big Ones";
    pSearch->m_condition.m_conditions.Add(new CIntFieldMatchData(g_int_u1, MATCH_MODE_VALUE, 5, 100));
    pSearch->m_sortOrder.m_keys.Add(new CTextFieldCompareData(a_str_name, TRUE, 0));
    pSearch->m_columns.Add(CRegIndexColItem(a_str_name));
    reg.GetSavedSearches().Add(pSearch);
    CEntCompareData byName;
    byName.m_keys.Add(new CTextFieldCompareData(a_str_name, TRUE, 0));
    CEntMatchData uncounted;
    // Asks for animals without a count. Such results would all show the same empty cell, so this
    // condition must not bring a count column.
    uncounted.m_conditions.Add(new CIntFieldMatchData(g_int_u1, MATCH_MODE_NOT_SET, 0, 0));
    CRegIndex* pResults = new CRegIndex("subset", "Search Results", &reg, byName, uncounted, 0, nullptr, 0,
                                        CRegIndex::KIND_SEARCH_RESULTS);
    reg.AddIndex(pResults);
    // What ties the results to the saved search is the name quoted in the title. Its case does not
    // matter: 'big ones' finds the search named Big Ones.
    pResults->SetTitle("Search Results - Saved Search 'big ones'");

    reg.RefreshSearchColumns();
    // One column was listed, the name. The refresh appends the count to the saved search itself,
    // and the results take over the whole list.
    ASSERT_EQ(pSearch->m_columns.GetSize(), 2);
    EXPECT_EQ(pSearch->m_columns[1].m_nField, g_int_u1); // the varying condition's field
    EXPECT_TRUE(pResults->m_columns == pSearch->m_columns);

    // Its saved search gone, the results show what they were found by.
    pSearch->m_strName = "Renamed";
    // No saved search has the title's name any more, so the columns come from the index itself:
    // the name from its sort key.
    reg.RefreshSearchColumns();
    ASSERT_GE(pResults->m_columns.GetSize(), 1);
    EXPECT_EQ(pResults->m_columns[0].m_nField, a_str_name);
    EXPECT_LT(pResults->m_columns.FindByField(g_int_u1), 0); // a field left without a value does not vary
}

TEST_F(CRecordOps, ALengthySearchBringsTheViewsUpToDateBeforeItGoesOn)
{
    CTestDatabase big(2500);
    big.AddIndexes();
    const CRegIndex* pByName = big.Animals().FindIndexByName("s-a-all-byname");
    CEntMatchData condition;
    condition.m_conditions.Add(new CTextFieldMatchData(g_str_u1, MATCH_MODE_VALUE, TEXT_MATCH_LEFT, "nothing like it"));
    CRecordEngineUiOverride ui;
    ui.askLengthySearch = [](int) { return TRUE; };
    // The flag makes the difference: this search updates the views once, and the same search
    // without it leaves the counter at 1.
    EXPECT_EQ(pByName->FindFirstMatch(condition, 0, NO_RECORD, FINDMATCH_WARN_LENGTHY), -1);
    EXPECT_EQ(big.doc.m_nViewUpdates, 1);
    EXPECT_EQ(pByName->FindFirstMatch(condition, 0, NO_RECORD, 0), -1);
    EXPECT_EQ(big.doc.m_nViewUpdates, 1);
}

} // namespace

namespace {

// Notes the engine's busy indicator, in place of the user interface.
class CBusyNotes : public CRecordEngineUiOverride {
public:
    // The depth is raised before it is compared, so two nested calls leave m_nDeepest at 2 even
    // after both have ended.
    void BeginBusy() override { m_nDeepest = std::max(m_nDeepest, ++m_nDepth); }
    void EndBusy() override { --m_nDepth; }
    int m_nDepth = 0;
    int m_nDeepest = 0;
};

// Deleting a record that more than 100 others link to shows the busy indicator for the
// deletion only; fewer links show nothing. Without a user interface the engine shows
// nothing at all.
TEST(RecordOps, DeletingAMuchLinkedRecordShowsTheBusyIndicator)
{
    // The two counts stand on either side of the limit. Each round has its own database, so links
    // do not add up.
    for (const int nLinks : {100, 101}) {
        SCOPED_TRACE(nLinks);
        CTestDatabase db(2);
        for (int i = 0; i < nLinks; ++i)
            db.AddNote("note", 1);
        ASSERT_EQ(db.Animals().GetEnt(1)->GetBackrefCount(), nLinks);
        // Made after the notes are added, so that only the deletion is counted.
        CBusyNotes busy;
        EXPECT_TRUE(db.Animals().DeleteEnt(1, NO_RECORD));
        EXPECT_EQ(busy.m_nDeepest, nLinks > 100 ? 1 : 0);
        EXPECT_EQ(busy.m_nDepth, 0);
    }
    EXPECT_TRUE(GetRecordEngineUi().AskLengthySearch(100000)) << "the stand-in lets a search go on";
}

} // namespace
