/*
 * Exercises a small animal register inside a CTestDatabase: which settings changes mark the
 * document modified, how an index column yields cell text and a heading, and how a search
 * condition becomes a sort order. Both fixtures fill the register in their constructors. Edited
 * records are reported with MarkRecordModified and then packed with Repack, which takes the
 * allocation map word of that cluster, so later reads come from the packed bytes. Checks of the
 * modified flag reset it just before the call under test.
 */
#include "fields/ent_compare_data.h"
#include "fields/ent_match_data.h"
#include "fields/field_family_support.h"
#include "fields/field_ids.h"
#include "fields/int_field_match_data.h"
#include "fields/text_field_compare_data.h"
#include "fields/text_field_match_data.h"
#include "storage/cluster.h"
#include "tests/storage/change_test_support.h"

namespace {

// The animals of the test database: "Sire" (0) and "Dam" (1).
class CRegisterSettings : public ::testing::Test {
protected:
    CRegisterSettings()
    {
        CReg& reg = db.Animals();
        reg.Init(&db.animals.config, nullptr, new CTestRecord, 0);
        for (const char* pszName : {"Sire", "Dam"}) {
            CEnt* pEnt = reg.CreateRecordObject();
            pEnt->SetTextField(a_str_name, pszName);
            reg.AddRecord(pEnt);
        }
    }

    CTestDatabase db;
};

TEST_F(CRegisterSettings, HistoryFieldsAreEmptiedAndTheDocumentMarkedModified)
{
    CReg& reg = db.Animals();
    reg.GetEnt(0)->SetTextField(g_strmulti_history, "Born 2019\r\nSold 2021");
    reg.GetEnt(0)->SetIntField(g_int_u1, 7);
    // The register is told of the edits before the cache is trimmed and the clusters are packed,
    // so the packed form holds the new values.
    reg.MarkRecordModified(reg.GetEnt(0));
    reg.TrimRecordCache(TRUE);
    // GetCluster answers null past the last cluster, which ends the loop. Cluster k and map word k
    // cover the same records.
    for (int k = 0; reg.GetCluster(k) != nullptr; ++k)
        reg.GetCluster(k)->Repack(reg.GetAllocationMap().GetWord(k));
    // The set-up above may itself have set the flag. Resetting it here ties the check below to
    // ClearHistoryFields.
    db.doc.SetModifiedFlag(FALSE);
    EXPECT_TRUE(reg.ClearHistoryFields(nullptr));
    EXPECT_TRUE(reg.GetEnt(0)->IsFieldMissing(g_strmulti_history));
    // Clearing the history must leave the other fields alone; a lost count would read as the
    // default 0.
    EXPECT_EQ(reg.GetEnt(0)->GetIntFieldOr(g_int_u1, 0), 7);
    EXPECT_TRUE(db.doc.IsModified());
    // The cleared field is what gets stored.
    reg.GetCluster(0)->Repack(reg.GetAllocationMap().GetWord(0));
    EXPECT_TRUE(reg.GetEnt(0)->IsFieldMissing(g_strmulti_history));
    // Nothing to clear leaves the document as it was.
    db.doc.SetModifiedFlag(FALSE);
    // TRUE comes back even with nothing to clear, so the result does not tell whether a record
    // changed.
    EXPECT_TRUE(reg.ClearHistoryFields(nullptr));
    EXPECT_FALSE(db.doc.IsModified());
}

TEST_F(CRegisterSettings, TheSimpleSearchQueryMarksTheDocumentOnlyWhenItChanges)
{
    CReg& reg = db.Animals();
    // The order of the cases matters, as each starts from the query the one before left: "Blue"
    // replaces the empty query, "Blue" again changes nothing, null empties it, and "" then equals
    // what is stored.
    struct {
        const char* pszQuery;
        BOOL bModified;
    } cases[] = {{"Blue", TRUE}, {"Blue", FALSE}, {nullptr, TRUE}, {"", FALSE}};
    for (const auto& c : cases) {
        db.doc.SetModifiedFlag(FALSE);
        reg.SetSimpleSearchQuery(c.pszQuery);
        EXPECT_EQ(db.doc.IsModified(), c.bModified) << (c.pszQuery != nullptr ? c.pszQuery : "null");
        EXPECT_EQ(reg.m_strSimpleSearchQuery, c.pszQuery != nullptr ? c.pszQuery : "");
    }
    // Without a document that keeps settings there is no current index.
    reg.SetCurrentIndexName("s-a-all-byname");
    EXPECT_EQ(reg.GetCurrentIndexName(), "");
}

} // namespace

namespace {

// Animals "Sire" and "Colt" (by Sire, count 3, flag 1 off, flag 2 on); flag 2 shows
// No as an empty cell.
class CIndexColumns : public ::testing::Test {
protected:
    CIndexColumns()
    {
        db.animals.config.m_fieldFlags[g_flag_u2] |= FIELDFLAG_NO_SHOWS_EMPTY;
        nSire = db.animals.Add("Sire");
        nColt = db.animals.Add("Colt", 3);
        CEnt* pColt = db.Animals().GetEnt(nColt);
        pColt->SetRefField(a_refanimal_father, nSire);
        pColt->SetBOOLField(g_flag_u1, FALSE);
        pColt->SetBOOLField(g_flag_u2, FALSE);
        // Flag 2 is on for Sire and off for Colt, so the same column can be read with a Yes and
        // with a No.
        db.Animals().GetEnt(nSire)->SetBOOLField(g_flag_u2, TRUE);
        for (DWORD n : {nSire, nColt})
            db.Animals().MarkRecordModified(db.Animals().GetEnt(n));
        // The cells are read from the packed records.
        db.Animals().GetCluster(0)->Repack(db.Animals().GetAllocationMap().GetWord(0));
    }
    ~CIndexColumns() override
    {
        // The complement is taken of a DWORD, so just this one bit is cleared and the other flags
        // of the field stay.
        db.animals.config.m_fieldFlags[g_flag_u2] &= ~DWORD(FIELDFLAG_NO_SHOWS_EMPTY);
        // The pointer is static and outlives the fixture. Left set, it would put brackets round
        // the template cells of later tests.
        CReg::s_pfnExpandBracketFunctions = nullptr;
    }

    CTestDatabase db;
    DWORD nSire = 0;
    DWORD nColt = 0;
};

TEST_F(CIndexColumns, CellsShowTheValuesAsTheListShowsThem)
{
    CReg& reg = db.Animals();
    // The brackets make the call visible: the template column shows them and the plain field
    // columns do not.
    CReg::s_pfnExpandBracketFunctions = [](const char* pszText) { return CString("[") + pszText + "]"; };
    // A missing count gives an empty cell, not "0". Flag 1 off reads "No", while flag 2 off is
    // empty because of the field flag set in the fixture.
    struct {
        CRegIndexColItem column;
        DWORD nRecord;
        const char* pszText;
    } cases[] = {
        {CRegIndexColItem(a_str_name), nColt, "Colt"},
        {CRegIndexColItem(g_int_u1), nColt, "3"},
        {CRegIndexColItem(g_int_u1), nSire, ""},
        {CRegIndexColItem(a_refanimal_father), nColt, "Sire"},
        {CRegIndexColItem(a_refanimal_father), nSire, ""},
        {CRegIndexColItem(g_flag_u1), nColt, "No"},
        {CRegIndexColItem(g_flag_u2), nColt, ""},
        {CRegIndexColItem(g_flag_u2), nSire, "Yes"},
        {CRegIndexColItem("Sire's name", "<FatherName> of <Name>"), nColt, "[Sire of Colt]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.column.GetCellText(&reg, c.nRecord), c.pszText) << c.column.ToString().GetString();
}

TEST_F(CIndexColumns, ColumnsAreFoundByFieldOrTemplateAndHeadedByTheirField)
{
    CReg& reg = db.Animals();
    CRegIndexColItemArray columns;
    columns.Add(CRegIndexColItem(a_str_name));
    columns.Add(CRegIndexColItem("Custom", "<Name>"));
    columns.Add(CRegIndexColItem(g_int_u1));
    columns[2].m_strLabel = "How many";
    CRegIndexColItem named(a_str_name);
    named.m_strLabel = "Other heading";
    // A field column is found by its field alone, so the different label does not matter. A
    // template column is found by its exact template whatever its heading: one trailing space is
    // enough to miss. No match gives -1.
    EXPECT_EQ(columns.Find(named), 0);
    EXPECT_EQ(columns.Find(CRegIndexColItem("Another heading", "<Name>")), 1);
    EXPECT_EQ(columns.Find(CRegIndexColItem("Custom", "<Name> ")), -1);
    EXPECT_EQ(columns.Find(CRegIndexColItem(g_str_u1)), -1);
    EXPECT_EQ(columns[0].GetFieldHeading(&reg), "Name");
    EXPECT_EQ(columns[1].GetFieldHeading(&reg), "Custom");
    // A label set on a field column wins over the heading of the field.
    EXPECT_EQ(columns[2].GetFieldHeading(&reg), "How many");
    // The override is keyed by the field's name, and its parts are split by line breaks. The third
    // part is the heading, and a column made earlier picks it up at the next call.
    reg.GetFieldSpecOverrides().SetAt("a_str_name", "Name\nName\nCall name\nName\n20");
    EXPECT_EQ(columns[0].GetFieldHeading(&reg), "Call name");
}

TEST_F(CIndexColumns, SearchResultsAreSortedByTheSearchedFieldsThenTheUsualOrder)
{
    CReg& reg = db.Animals();
    reg.GetDefaultSortOrder().m_keys.Add(new CTextFieldCompareData(a_str_name, TRUE, 0));
    CEntMatchData condition;
    condition.m_conditions.Add(new CIntFieldMatchData(g_int_u1, MATCH_MODE_VALUE, KIND_EQUAL, 3));
    // Two conditions on the same field must give one sort key, so this field is searched twice,
    // for "Bl" and for "Re".
    condition.m_conditions.Add(
        new CTextFieldMatchData(g_str_u1, MATCH_MODE_VALUE, TEXT_MATCH_LEFT | TEXT_MATCH_IGNORE_CASE, "Bl"));
    condition.m_conditions.Add(
        new CTextFieldMatchData(g_str_u1, MATCH_MODE_VALUE, TEXT_MATCH_LEFT | TEXT_MATCH_IGNORE_CASE, "Re"));
    condition.m_conditions.Add(
        new CTextFieldMatchData(a_str_name, MATCH_MODE_VALUE, TEXT_MATCH_LEFT | TEXT_MATCH_IGNORE_CASE, "S"));
    CEntCompareData order;
    reg.GetEntCompareData(order, condition);
    // A count equal to 3 does not vary; the name is searched and so not repeated.
    ASSERT_EQ(order.GetCount(), 2);
    EXPECT_EQ(order.m_keys[0]->m_nField, g_str_u1);
    EXPECT_EQ(order.m_keys[1]->m_nField, a_str_name);
    // The order still holds two keys from the first call. A count of 1 shows that it is replaced,
    // not added to, and that an empty condition leaves just the default order.
    reg.GetEntCompareData(order, CEntMatchData());
    ASSERT_EQ(order.GetCount(), 1);
    EXPECT_EQ(order.m_keys[0]->m_nField, a_str_name);
}

} // namespace
