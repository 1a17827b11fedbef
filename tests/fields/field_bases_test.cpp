/*
 * Tests what the field families have in common: the order and matching of unset values, the base
 * part of conditions and sort keys in bytes and in text, the pointer and array forms around them,
 * code conversion and the display-only back-reference value. Most stored-form tests feed
 * hand-written bytes to a reader and check two things, the error reported and the state the object
 * is left in. Objects are often filled beforehand, so that a reset on failure can be told from a
 * field that was never touched.
 */
#include "fields/backref_field_val.h"
#include "fields/field_code_conversion.h"
#include "fields/field_compare_data.h"
#include "fields/field_match_data.h"
#include "fields/int_field_val.h"
#include "foundation/string_array_codec.h"
#include "storage/archive_checksum.h"
#include "storage/storage_errors.h"
#include "tests/storage/archive_test_util.h"

#include <algorithm>
#include <vector>

namespace {

// A condition with only the base part, for the base's own stored and text forms.
class CBaseOnlyMatchData : public CFieldMatchData {
public:
    void CopyFrom(const CFieldVal*) override {}
    CString GetDescription() const override { return GetMatchModeText(m_nMode); }
};

// Returns the failure as a value, so that a test can go on to look at the condition after a read
// that did not succeed.
ReadOutcome LoadMatchBase(const Bytes& bytes, CBaseOnlyMatchData& condition)
{
    return TryLoad(bytes, [&](CArchive& ar) { condition.Serialize(ar); });
}

} // namespace

TEST(FieldValues, NotSetSortsLastInBothDirections)
{
    std::vector<std::unique_ptr<CIntFieldVal>> values;
    // -1 stands for "not set": it is never passed to SetValue, and the lambda below reports unset
    // values as -1 again.
    for (int v : {3, -1, 1}) {
        values.emplace_back(new CIntFieldVal(g_int_u1));
        if (v >= 0)
            values.back()->SetValue(v);
    }
    auto order = [&](BOOL bAscending) {
        CFieldCompareData key(g_int_u1, bAscending);
        std::vector<CIntFieldVal*> sorted;
        for (auto& p : values)
            sorted.push_back(p.get());
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](CIntFieldVal* a, CIntFieldVal* b) { return a->Compare(b, &key) < 0; });
        std::vector<int> out;
        for (CIntFieldVal* p : sorted)
            out.push_back(p->IsSet() ? p->m_value : -1);
        return out;
    };
    // Only the set values change places with the direction; the unset one is last in both.
    EXPECT_EQ(order(TRUE), (std::vector<int>{1, 3, -1}));
    EXPECT_EQ(order(FALSE), (std::vector<int>{3, 1, -1}));
}

TEST(FieldValues, MatchingByMode)
{
    CIntFieldVal value(g_int_u1);
    // These two modes look only at whether a value is set, so a condition without a family part is
    // enough to test them.
    CBaseOnlyMatchData notSet, any;
    notSet.m_nMode = MATCH_MODE_NOT_SET;
    any.m_nMode = MATCH_MODE_ANY;
    EXPECT_TRUE(value.Matches(&notSet));
    EXPECT_FALSE(value.Matches(&any));
    value.SetValue(5);
    EXPECT_FALSE(value.Matches(&notSet));
    EXPECT_TRUE(value.Matches(&any));
    std::unique_ptr<CIntFieldVal> copy(static_cast<CIntFieldVal*>(value.Clone()));
    EXPECT_TRUE(copy->IsEqual(&value));
    EXPECT_EQ(copy->GetCanonicalText(), "5");
}

TEST(FieldCompareData, BasePartAndDescription)
{
    CFieldCompareData key(a_date_birth, FALSE);
    EXPECT_EQ(key.GetDescription(), "descending");
    const Bytes bytes = StoreToBytes([&](CArchive& ar) { key.Serialize(ar); });
    // Magic, version 0, field number 47 in two bytes with the low one first, then 0 for
    // descending.
    EXPECT_EQ(bytes, (Bytes{0x83, 0, 47, 0, 0}));
    CFieldCompareData loaded;
    LoadFromBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.m_nField, a_date_birth);
    EXPECT_FALSE(loaded.m_bAscending);

    // A wrong magic, an unknown version and a field number out of range, in that order. The first
    // and the last report the same error.
    struct Case {
        Bytes bytes;
        long long id;
    } cases[] = {
        {{0x84, 0, 47, 0, 0}, IDS_FIELD_COMPARE_DATA_EXPECTED},
        {{0x83, 1, 47, 0, 0}, IDS_UNSUPPORTED_FIELD_COMPARE_DATA},
        {{0x83, 0, 99, 0, 0}, IDS_FIELD_COMPARE_DATA_EXPECTED},
    };
    for (const Case& c : cases) {
        // Starts with a field and descending order, the opposite of the defaults that a failed
        // read must leave.
        CFieldCompareData k(a_str_name, FALSE);
        EXPECT_EQ(TryLoad(c.bytes, [&](CArchive& ar) { k.Serialize(ar); }).id, c.id);
        EXPECT_EQ(k.m_nField, field_none);
        EXPECT_TRUE(k.m_bAscending);
    }
}

TEST(FieldMatchData, ModeByteByVersion)
{
    // The last byte changes its meaning with the version. In version 0 it is a flag, so 5 means
    // "not set"; in version 1 it is the mode itself, and 5 falls back to MATCH_MODE_VALUE without
    // an error.
    struct Case {
        Bytes bytes;
        int mode;
    } cases[] = {
        {{0x88, 0, 34, 0, 5}, MATCH_MODE_NOT_SET}, // version 0: a "not set" flag
        {{0x88, 0, 34, 0, 0}, MATCH_MODE_VALUE},
        {{0x88, 1, 34, 0, 5}, MATCH_MODE_VALUE}, // version 1: out of range becomes 0
        {{0x88, 1, 34, 0, 1}, MATCH_MODE_ANY},
    };
    for (const Case& c : cases) {
        CBaseOnlyMatchData condition;
        EXPECT_EQ(LoadMatchBase(c.bytes, condition).id, 0);
        EXPECT_EQ(condition.m_nField, a_str_name);
        EXPECT_EQ(condition.m_nMode, c.mode);
    }
    CBaseOnlyMatchData bad;
    bad.m_nField = a_str_name;
    bad.m_nMode = MATCH_MODE_ANY;
    const ReadOutcome r = LoadMatchBase({0x88, 2, 34, 0, 1}, bad);
    EXPECT_EQ(r.id, IDS_UNSUPPORTED_FIELD_MATCH_DATA);
    EXPECT_EQ(r.text, "Corrupt file (unsupported field match data format)");
    // After a failure the condition has no field, and its mode is "not set", not the 0 that an
    // out-of-range mode byte turns into.
    EXPECT_EQ(bad.m_nField, field_none);
    EXPECT_EQ(bad.m_nMode, MATCH_MODE_NOT_SET);
}

TEST(FieldMatchData, PolymorphicPointersAndArrays)
{
    // Code 1 goes with a wrong magic, 2 with an unknown version and 3 with a class code that
    // cannot be accepted. Class code 0 means null: a single pointer may be null when the caller
    // allows it, an element of an array may not.
    struct Case {
        const char* name;
        Bytes bytes;
        BOOL bArray;
        long long id;
        int code;
    } cases[] = {
        {"class code 9", {0x8F, 0, 9}, FALSE, IDS_FIELD_MATCH_PREFIX_ARRAY, 3},
        {"null allowed", {0x8F, 0, 0}, FALSE, 0, 0},
        {"null in an array", {0x8C, 0, 1, 0, 0x8F, 0, 0}, TRUE, IDS_FIELD_MATCH_PREFIX_ARRAY, 3},
        {"pointer magic", {0x8E, 0, 0}, FALSE, IDS_FIELD_MATCH_PREFIX_EXPECTED, 1},
        {"pointer version", {0x8F, 1, 0}, FALSE, IDS_UNSUPPORTED_FIELD_MATCH_PREFIX, 2},
        {"array magic", {0x8D, 0, 0, 0}, TRUE, IDS_FIELD_MATCH_ARRAY_EXPECTED, 1},
        {"array version", {0x8C, 1, 0, 0}, TRUE, IDS_UNSUPPORTED_FIELD_MATCH_ARRAY, 2},
        {"empty array", {0x8C, 0, 0, 0}, TRUE, 0, 0},
    };
    for (const Case& c : cases) {
        ReadOutcome r;
        if (c.bArray) {
            CFieldMatchDataArray array;
            r = TryLoad(c.bytes, [&](CArchive& ar) { array.Serialize(ar); });
            // Holds for the failing rows as well: no partly read array is left behind.
            EXPECT_EQ(array.GetSize(), 0) << c.name;
        } else {
            CFieldMatchData* pCondition = nullptr;
            // The last argument allows null. The pointer starts as null and must still be null
            // after a failure, so the caller has nothing to free.
            r = TryLoad(c.bytes, [&](CArchive& ar) { SerializeFieldMatchDataPtr(ar, pCondition, TRUE); });
            EXPECT_EQ(pCondition, nullptr) << c.name;
        }
        EXPECT_EQ(r.id, c.id) << c.name;
        EXPECT_EQ(r.code, c.code) << c.name;
    }
    // A null pointer is written as class code 0.
    CFieldMatchData* pNull = nullptr;
    EXPECT_EQ(StoreToBytes([&](CArchive& ar) { SerializeFieldMatchDataPtr(ar, pNull); }), (Bytes{0x8F, 0, 0}));
    CFieldCompareData* pNullKey = nullptr;
    EXPECT_EQ(TryLoad({0x90, 0, 9}, [&](CArchive& ar) { SerializeFieldCompareDataPtr(ar, pNullKey); }).id,
              IDS_FIELD_COMPARE_PREFIX_ARRAY);
}

TEST(FieldMatchData, TextForm)
{
    CBaseOnlyMatchData condition;
    condition.m_nField = a_str_name;
    condition.m_nMode = MATCH_MODE_ANY;
    const CString text = condition.SaveToString();
    CBaseOnlyMatchData loaded;
    EXPECT_TRUE(loaded.LoadFromString(text));
    EXPECT_EQ(loaded.m_nField, a_str_name);
    EXPECT_EQ(loaded.m_nMode, MATCH_MODE_ANY);

    // Builds the text form from its items: the letter "a", the field number and the mode.
    auto encode = [](std::initializer_list<const char*> items) {
        CStringArray list;
        for (const char* s : items)
            list.Add(s);
        return EncodeStringArray(list);
    };
    // 89 is not accepted as a field number. The condition held a valid field from the load above,
    // so these checks show that it was reset.
    EXPECT_FALSE(loaded.LoadFromString(encode({"a", "89", "0"})));
    EXPECT_EQ(loaded.m_nField, field_none);
    EXPECT_EQ(loaded.m_nMode, MATCH_MODE_NOT_SET);
    EXPECT_TRUE(loaded.LoadFromString(encode({"a", "34", "1"})));
    EXPECT_FALSE(loaded.LoadFromString(encode({"b", "34", "1"})));
    // The number of items has to be exact; a fourth one is refused even though the first three are
    // valid.
    EXPECT_FALSE(loaded.LoadFromString(encode({"a", "34", "1", "x"})));
    EXPECT_FALSE(loaded.LoadFromString(encode({"a", "34", "x"})));
    EXPECT_EQ(loaded.m_nField, a_str_name); // kept as parsed when only the mode failed
    EXPECT_FALSE(loaded.LoadFromString("garbage"));
    EXPECT_FALSE(loaded.LoadFromString(nullptr));
}

TEST(FieldMatchData, TaggedTextRejectsUnknownLetters)
{
    for (const char* text : {"A", "Ha3,111a341", "Z", ""})
        EXPECT_EQ(LoadTaggedCondition(text), nullptr) << text;
    EXPECT_EQ(LoadTaggedCondition(nullptr), nullptr);
    CBaseOnlyMatchData notAFamily;
    // A class outside the known families has no letter to be tagged with, so it is saved as empty
    // text.
    EXPECT_TRUE(SaveTaggedCondition(&notAFamily).IsEmpty());
    EXPECT_EQ(GetMatchModeText(2), "not set");
    EXPECT_EQ(GetMatchModeText(1), "matches any value");
    // Mode 0 compares with a value, so there is no fixed wording for it.
    EXPECT_TRUE(GetMatchModeText(0).IsEmpty());
}

TEST(FieldCodeConversion, ParseAndApply)
{
    CFieldCodeConversion conversion;
    // "1" turns the text to upper case, and with "y" the line break becomes a comma and a blank.
    // The double blank is kept.
    ASSERT_TRUE(conversion.Parse("1;y"));
    EXPECT_EQ(conversion.Apply("red dog\nblue  cat"), "RED DOG, BLUE  CAT");
    // A refused code also drops the conversion parsed before it, so Apply then returns the text
    // unchanged. Empty text is accepted.
    EXPECT_FALSE(conversion.Parse("7"));
    EXPECT_EQ(conversion.Apply("Red Dog"), "Red Dog");
    EXPECT_TRUE(conversion.Parse(""));
    EXPECT_FALSE(conversion.Parse("x"));
    ASSERT_TRUE(conversion.Parse("2"));
    EXPECT_EQ(conversion.Apply("Red Dog"), "red dog");
}

TEST(BackrefFieldVal, DisplayOnly)
{
    CBackrefFieldVal none(a_brc_offspring);
    EXPECT_TRUE(none.GetText().IsEmpty());
    // A count of 0 shows the same empty text as a count that was never set.
    none.SetCount(0);
    EXPECT_TRUE(none.GetText().IsEmpty());
    CBackrefFieldVal three(a_brc_offspring);
    three.SetCount(3);
    EXPECT_EQ(three.GetText(), "3");
    CBackrefFieldVal big(c_brc_bred);
    big.SetCount(12345);
    EXPECT_EQ(big.GetText(), "12,345");
    std::unique_ptr<CBackrefFieldVal> copy(static_cast<CBackrefFieldVal*>(three.Clone()));
    // A back-reference value takes no part in comparing: even its own copy is not equal, and
    // Compare gives 0 for the counts 3 and 12345. The Create calls below return null for the same
    // reason, so there is no sorting, searching or replacing by it.
    EXPECT_FALSE(copy->IsEqual(&three));
    EXPECT_EQ(copy->Compare(&big, nullptr), 0);
    EXPECT_EQ(three.CreateCompareData(a_brc_offspring), nullptr);
    EXPECT_EQ(three.CreateMatchData(a_brc_offspring, nullptr), nullptr);
    EXPECT_EQ(three.CreateReplaceData(a_brc_offspring), nullptr);
    CFieldValArray values;
    // Put in beforehand to show that the refused import empties the array and does not just add
    // nothing to it.
    values.Add(new CBackrefFieldVal(a_brc_offspring));
    EXPECT_EQ(three.DecodeImportText(nullptr, "7", nullptr, values), 0);
    EXPECT_EQ(values.GetSize(), 0);
    EXPECT_EQ(three.m_nCount, 3);
}

TEST(FieldMatchData, EveryTruncationAndBitFlipFailsCleanly)
{
    // Declared outside the lambda, so each damaged read starts from whatever the previous one left
    // in the object. The bytes hold an array of two conditions, for fields 34 and 47 with modes 1
    // and 2.
    CFieldMatchDataArray conditions;
    SweepDamage(Bytes{0x8C, 0, 2, 0, 0x8F, 0, 1, 0x88, 1, 34, 0, 1, 0x8F, 0, 5, 0x88, 1, 47, 0, 2},
                [&](CArchive& ar) { conditions.Serialize(ar); });
    CFieldCompareData key;
    SweepDamage(Bytes{0x83, 0, 47, 0, 0}, [&](CArchive& ar) { key.Serialize(ar); });
}
