#include "fields/field_array.h"
#include "storage/archive_checksum.h"
#include "tests/storage/archive_test_util.h"

TEST(FieldIds, KeyLookupIgnoresCase)
{
    struct Case {
        const char* key;
        int id;
    } cases[] = {
        {"A_STR_NAME", 34},       {"a_str_name", 34},      {"", 0},       {nullptr, 0}, {"Colour", 0},
        {"dummy_end_marker", 88}, {"__a_str_breedno", 38}, {"ignore", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindFieldKeyName(c.key), c.id) << (c.key ? c.key : "(null)");
    for (int id = 1; id <= 88; ++id)
        EXPECT_EQ(FindFieldKeyName(GetFieldKeyName(static_cast<EField>(id))), id);
}

TEST(FieldIds, HelpTexts)
{
    EXPECT_EQ(GetFieldHelpText(g_date_created), "This is the date when the record was first created.");
    EXPECT_EQ(GetFieldHelpText(g_str_u1), GetFieldHelpText(g_int_u5));
    EXPECT_TRUE(GetFieldHelpText(a_refanimal_father).IsEmpty());
    // Terms are expanded.
    EXPECT_EQ(GetFieldHelpText(a_date_birth).Find('~'), -1);
}

TEST(FieldArray, LookupIsDroppedOnEveryChange)
{
    CFieldArray list(a_str_name, a_flag_male, a_date_birth, 0);
    list.BuildLookup();
    EXPECT_TRUE(list.IsLookupBuilt());
    EXPECT_TRUE(list.Contains(a_flag_male));
    list.Add(a_str_breed);
    EXPECT_FALSE(list.IsLookupBuilt());
    EXPECT_TRUE(list.Contains(a_str_breed));
    list.BuildLookup();
    EXPECT_TRUE(list.Remove(a_flag_male));
    EXPECT_FALSE(list.Contains(a_flag_male));
    EXPECT_EQ(list.Find(a_date_birth), 1);
}

TEST(FieldArray, ListOperations)
{
    CFieldArray list(a_str_name, a_str_title, 0);
    const CFieldArray other(c_str_title, c_str_surname, 0);
    EXPECT_EQ(list.RemoveAll(other), 0);
    EXPECT_EQ(list.GetSize(), 2);
    list.AddMissing(CFieldArray(a_str_title, a_str_breed, 0));
    EXPECT_EQ(list.GetSize(), 3);
    EXPECT_EQ(list.GetAt(2), a_str_breed);
    const EField more[] = {a_str_tattoo, a_str_regno, field_none};
    list.AddList(more);
    EXPECT_EQ(list.GetSize(), 5);
    EXPECT_EQ(list.RemoveAll(CFieldArray(a_str_title, a_str_regno, c_str_title, 0)), 2);
    EXPECT_EQ(CFieldArray(0).GetSize(), 0);
    try {
        list.SetAt(10, a_str_name);
        ADD_FAILURE() << "SetAt outside the array must throw";
    } catch (CInvalidArgException* e) {
        e->Delete();
    }
    EXPECT_EQ(list.GetSize(), 3);
}

TEST(FieldArray, StoredFormKeepsTheLookup)
{
    CFieldArray list(a_str_name, a_flag_male, 0);
    list.BuildLookup();
    const Bytes bytes = StoreToBytes([&](CArchive& ar) { list.Serialize(ar); });
    const Bytes expected = {1, 2, 0, 34, 0, 39, 0, 1, 0};
    EXPECT_EQ(bytes, expected);
    CFieldArray loaded;
    LoadFromBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_TRUE(loaded.IsLookupBuilt());
    EXPECT_TRUE(loaded.Contains(a_flag_male));
}

TEST(FieldArray, DamagedStoredFormsLeaveTheArrayEmpty)
{
    const Bytes cases[] = {
        {2, 1, 0, 34, 0, 0, 0},  // version
        {1, 1, 0, 200, 0, 0, 0}, // id outside the table
        {1, 5, 0, 34, 0},        // truncated
    };
    for (const Bytes& bytes : cases) {
        CFieldArray list(a_str_name, 0);
        const ReadOutcome r = TryLoad(bytes, [&](CArchive& ar) { list.Serialize(ar); });
        EXPECT_EQ(r.id, -1);
        EXPECT_EQ(list.GetSize(), 0);
    }
}

TEST(FieldSet, CountsOnlyNewIds)
{
    CFieldSet set;
    EXPECT_EQ(set.AddVarArgs(a_str_name, a_flag_male, a_str_name, 0), 2);
    EXPECT_EQ(set.m_nCount, 2u);
    const EField more[] = {a_flag_male, c_brc_bred, field_none};
    EXPECT_EQ(set.Add(a_date_birth, more), 2);
    EXPECT_TRUE(set.Contains(c_brc_bred));
    EXPECT_EQ(set.Add(field_none, more), 0);
    EXPECT_EQ(sizeof(CFieldSet), 16u);
}

TEST(FieldArray, EveryTruncationAndBitFlipFailsCleanly)
{
    CFieldArray list(a_str_name, a_flag_male, a_date_birth, g_int_u5, 0);
    list.BuildLookup();
    CFieldArray loaded;
    SweepDamage(
        StoreToBytes([&](CArchive& ar) { list.Serialize(ar); }), [&](CArchive& ar) { loaded.Serialize(ar); },
        [&](const ReadOutcome&) { loaded.BuildLookup(); });
}
