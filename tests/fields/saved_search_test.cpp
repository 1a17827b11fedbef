/*
 * Stores saved searches and index column items to bytes or text, loads them back and compares the
 * result with the original. The same Serialize method works in both directions, as the archive it
 * is given decides. Further tests feed in an older version and damaged input, and check that a
 * refused load drops what the target held before.
 */
#include "fields/field_array.h"
#include "fields/int_field_compare_data.h"
#include "fields/int_field_match_data.h"
#include "fields/saved_search.h"
#include "storage/archive_checksum.h"
#include "storage/archive_string.h"
#include "storage/reg_errors.h"
#include "tests/storage/archive_test_util.h"

#include <memory>

namespace {

// The version 0 test writes these two column fields by hand in the same order, so change both
// together.
CSavedSearch MakeSearch()
{
    CSavedSearch search;
    search.m_strName = "Big litters";
    search.m_condition.m_conditions.Add(new CIntFieldMatchData(g_int_u1, MATCH_MODE_VALUE, 4, 6));
    search.m_sortOrder.m_keys.Add(new CIntFieldCompareData(g_int_u1, FALSE));
    search.m_columns.Add(CRegIndexColItem(a_str_name));
    search.m_columns.Add(CRegIndexColItem(g_int_u1));
    return search;
}

} // namespace

TEST(SavedSearch, StoredFormRoundTripsAndCopiesAreEqual)
{
    const CSavedSearch search = MakeSearch();
    const Bytes b = StoreToBytes([&](CArchive& ar) { const_cast<CSavedSearch&>(search).Serialize(ar); });
    // The stored form opens with a version word, low byte first, so version 1 gives the bytes 1,
    // 0.
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[1], 0);
    CSavedSearch back;
    ASSERT_EQ(TryLoad(b, [&](CArchive& ar) { back.Serialize(ar); }).id, 0);
    EXPECT_TRUE(back.IsEqual(&search));
    std::unique_ptr<CCloneableObject> pClone(search.Clone());
    EXPECT_TRUE(pClone->IsEqual(&search));
    back.m_strName = "big litters";
    EXPECT_FALSE(back.IsEqual(&search)); // names compare exactly
    back.Reset();
    EXPECT_EQ(back.m_condition.GetCount(), 0);
    EXPECT_EQ(back.m_columns.GetSize(), 0);
}

TEST(SavedSearch, VersionZeroHasFieldIdsForColumns)
{
    CSavedSearch search = MakeSearch();
    const Bytes b = StoreToBytes([&](CArchive& ar) {
        ArWriteWord(ar, 0);
        ArWriteString(ar, search.m_strName);
        search.m_condition.Serialize(ar);
        search.m_sortOrder.Serialize(ar);
        // Version 0 holds bare field ids, and loading must turn each into the column that
        // CRegIndexColItem builds from that id.
        CFieldArray fields;
        fields.Add(a_str_name);
        fields.Add(g_int_u1);
        fields.Serialize(ar);
    });
    CSavedSearch back;
    ASSERT_EQ(TryLoad(b, [&](CArchive& ar) { back.Serialize(ar); }).id, 0);
    EXPECT_TRUE(back.IsEqual(&search));

    Bytes newer = b;
    // This raises the version from 0 to 2, one above what is written today. The target still holds
    // the search loaded before, so its empty name shows that the refusal cleared it.
    newer[0] = 2;
    const ReadOutcome r = TryLoad(newer, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(r.id, IDS_UNSUPPORTED_SAVED_SEARCH);
    EXPECT_EQ(r.text, "Corrupt file (unsupported saved search format)");
    EXPECT_EQ(back.m_strName, "");
    SweepDamage(b, [&](CArchive& ar) { back.Serialize(ar); });
}

TEST(RegIndexColItem, TextAndStoredForms)
{
    CRegIndexColItem item(a_str_name);
    EXPECT_EQ(item.ToString(), "a4,1,2,2:0,a34");
    CRegIndexColItemArray list;
    list.Add(item);
    EXPECT_EQ(list.ToString(), "a3,2:1,14,a1a4,1,2,2:0,a34");
    CRegIndexColItemArray back;
    ASSERT_TRUE(back.FromString(list.ToString()));
    EXPECT_TRUE(back == list);
    // Only one digit differs from the valid text, 5 for 1. The list held an item until now, so
    // size 0 shows that a failed parse empties it.
    EXPECT_FALSE(back.FromString("a3,2:5,14,a1a4,1,2,2:0,a34"));
    EXPECT_EQ(back.GetSize(), 0);
    CRegIndexColItem bad;
    EXPECT_FALSE(bad.FromString("nonsense"));

    CRegIndexColItem custom("Heading", "<Name>");
    const Bytes b = StoreToBytes([&](CArchive& ar) { custom.Serialize(ar); });
    CRegIndexColItem read;
    ASSERT_EQ(TryLoad(b, [&](CArchive& ar) { read.Serialize(ar); }).id, 0);
    EXPECT_TRUE(read.IsEqual(custom));
    Bytes damaged = b;
    PutDWord(damaged, 4, 89);
    const ReadOutcome r = TryLoad(damaged, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(r.text, "Corrupt file (index column definition corrupted)");
    EXPECT_EQ(read.m_strText, "");
}
