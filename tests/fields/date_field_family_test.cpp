/*
 * Exercises date field values, which may lack a day or a month, together with the condition, sort
 * key and replace objects that work on them. Values come from the fixture's Date helper;
 * conditions and keys are handed to Matches, Compare and ApplyReplace, or written to bytes or text
 * and read back. Texts, import and compact sort keys depend on globals, so the fixture sets these
 * before each test. Stored forms are compared byte by byte, so a changed layout shows up even when
 * writing and reading still agree.
 */
#include "fields/date_field_compare_data.h"
#include "fields/date_field_match_data.h"
#include "fields/date_field_replace_data.h"
#include "fields/date_field_val.h"
#include "fields/field_family_errors.h"
#include "foundation/date_format.h"
#include "foundation/string_array_codec.h"
#include "tests/fields/family_test_util.h"

namespace {

// The base year override is cleared in TearDown as well, because an ASSERT that fails in the sort
// key test returns early and would leave 1926 behind for whatever runs next.
class DateFamily : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_strOutputDateFormat = "dd/mm/yyyy";
        g_strImportTextDateFormat = "dd/mm/yyyy";
        g_strExportDateFormat = "yyyy-mm-dd";
        CDateFieldCompareData::s_nBaseYearOverride = 0;
    }
    void TearDown() override { CDateFieldCompareData::s_nBaseYearOverride = 0; }

    // A month or day of 0 means "not given", so Date(1999, 3) is March 1999 without a day. A year
    // of 0 gives the empty date, and the value then behaves as not set.
    static std::unique_ptr<CDateFieldVal> Date(int y, int m = 0, int d = 0)
    {
        std::unique_ptr<CDateFieldVal> p(new CDateFieldVal(g_date_u1));
        p->SetDate(CDate(y, m, d));
        return p;
    }
};

TEST_F(DateFamily, PartialDatesOrderAndMatchPartially)
{
    auto year = Date(1999), month = Date(1999, 3), day = Date(1999, 3, 1), unset = Date(0);
    std::vector<CFieldVal*> values = {day.get(), unset.get(), month.get(), year.get()};
    // Ascending, a date with fewer parts precedes the fuller ones it covers: 1999, 1999-03,
    // 1999-03-01 sit at positions 3, 2 and 0. Descending reverses these three, but the unset value
    // at position 1 stays last both ways.
    EXPECT_EQ(SortedPositions(values, CDateFieldCompareData(g_date_u1, TRUE)), (std::vector<int>{3, 2, 0, 1}));
    EXPECT_EQ(SortedPositions(values, CDateFieldCompareData(g_date_u1, FALSE)), (std::vector<int>{0, 2, 3, 1}));
    EXPECT_FALSE(year->IsEqual(month.get()));
    EXPECT_FALSE(month->IsEqual(day.get()));
    EXPECT_TRUE(unset->IsEqual(Date(0).get()));
    EXPECT_EQ(unset->Compare(Date(0).get(), nullptr), 0);

    // The parts that both dates have decide. Kind 0 accepts 1999 for 1999-03-01 because the years
    // agree, while kind 2 (earlier) and kind 4 (later) refuse such a tie: 1999-03 is not earlier
    // than 1999, but 1998-03 is. Kinds 3 and 5 let a tie through. Kind 6 lies past the last kind
    // and refuses even the same date.
    struct Case {
        int kind;
        CDate condition;
        CDate value;
        bool matches;
    } cases[] = {
        {0, CDate(1999, 3, 1), CDate(1999, 0, 0), true},  {0, CDate(1999, 3, 1), CDate(1999, 3, 0), true},
        {0, CDate(1999, 3, 1), CDate(1999, 3, 1), true},  {0, CDate(1999, 3, 0), CDate(1999, 3, 17), true},
        {4, CDate(1999, 3, 0), CDate(1999, 0, 0), false}, {4, CDate(1999, 3, 0), CDate(1999, 4, 0), true},
        {2, CDate(1999, 0, 0), CDate(1998, 3, 0), true},  {2, CDate(1999, 0, 0), CDate(1999, 3, 0), false},
        {1, CDate(1999, 3, 1), CDate(1999, 3, 2), true},  {3, CDate(1999, 3, 0), CDate(1999, 3, 31), true},
        {5, CDate(1999, 3, 1), CDate(1999, 0, 0), true},  {6, CDate(1999, 3, 1), CDate(1999, 3, 1), false},
    };
    for (const Case& c : cases) {
        CDateFieldMatchData condition(g_date_u1, 0, c.kind, c.condition);
        CDateFieldVal value(g_date_u1);
        value.SetDate(c.value);
        EXPECT_EQ(bool(value.Matches(&condition)), c.matches)
            << c.kind << " " << c.condition.ToKeyText() << " " << c.value.ToKeyText();
    }
    // "Not equal" still needs a date to compare, so an unset value does not match.
    CDateFieldMatchData notEqual(g_date_u1, 0, 1, CDate(1999, 1, 1));
    EXPECT_FALSE(unset->Matches(&notEqual));
}

// An index range must hold every record that the condition itself accepts; the
// condition's date alone as a bound would leave out partially equal dates.
TEST_F(DateFamily, IndexRangeHoldsEveryPartialMatch)
{
    const CDate dates[] = {CDate(1998, 12, 31), CDate(1999, 0, 0), CDate(1999, 2, 0),  CDate(1999, 2, 28),
                           CDate(1999, 3, 0),   CDate(1999, 3, 1), CDate(1999, 3, 15), CDate(1999, 4, 0),
                           CDate(1999, 12, 31), CDate(2000, 0, 0), CDate(2000, 1, 1)};
    const CDate conditions[] = {CDate(1999, 0, 0), CDate(1999, 3, 0), CDate(1999, 3, 1)};
    for (int kind = 0; kind <= 5; ++kind) {
        for (const CDate& when : conditions) {
            CDateFieldMatchData condition(g_date_u1, 0, kind, when);
            IndexKey range = MakeIndexKeyOf(condition);
            // Kind 1 accepts dates on both sides of its own, which a single low-to-high range
            // cannot express, so it hands out none.
            EXPECT_EQ(bool(range.bResult), kind != 1);
            for (const CDate& d : dates) {
                CDateFieldVal value(g_date_u1);
                value.SetDate(d);
                // Checked in one direction only: a range may hold dates that the condition
                // refuses, but a matching date outside it would be lost to an index search.
                if (range.bResult && value.Matches(&condition)) {
                    EXPECT_TRUE(InIndexRange(range, value))
                        << kind << " " << when.ToKeyText() << " misses " << d.ToKeyText();
                }
            }
        }
    }
    // The range must not be needlessly wide either: for the year 1999, the bare year 2000 and
    // 1998-12-31 have to fall outside. Both bounds must exist, since InIndexRange takes a missing
    // one as no limit.
    IndexKey year = MakeIndexKeyOf(CDateFieldMatchData(g_date_u1, 0, 0, CDate(1999, 0, 0)));
    ASSERT_TRUE(year.pLow && year.pHigh);
    EXPECT_FALSE(InIndexRange(year, *Date(2000)));
    EXPECT_FALSE(InIndexRange(year, *Date(1998, 12, 31)));
    EXPECT_FALSE(MakeIndexKeyOf(CDateFieldMatchData(g_date_u1, 2)).bResult);
}

TEST_F(DateFamily, Texts)
{
    EXPECT_EQ(Date(1999, 3, 1)->GetText(), "01/03/1999");
    EXPECT_EQ(Date(0)->GetText(), "");
    EXPECT_EQ(Date(1999, 3)->GetXmlValue(), "19990300");
    EXPECT_EQ(Date(0)->GetXmlValue(), "00000000");
    // Written as "%04d%02d%02d" writes them, within four digits of year and beyond.
    EXPECT_EQ(Date(7, 1, 9)->GetXmlValue(), "00070109");
    EXPECT_EQ(Date(2024, 12, 31)->GetXmlValue(), "20241231");
    EXPECT_EQ(Date(9999, 10, 10)->GetXmlValue(), "99991010");
    // %04d is a minimum width, so a five-digit year is not cut and the text grows to nine digits.
    EXPECT_EQ(Date(12345, 6, 7)->GetXmlValue(), "123450607");
    EXPECT_EQ(Date(1999, 3, 1)->GetCanonicalText(), FormatDate(CDate(1999, 3, 1), "yyyy/mm/dd"));
    EXPECT_EQ(Date(1999, 3, 1)->GetEditText(), FormatDate(CDate(1999, 3, 1), "dd-mmm-yyyy"));
    EXPECT_EQ(Date(0)->GetDefaultText(), "A:dd/mm/yyyy");

    CStringArray params;
    EXPECT_EQ(Date(2001, 2, 3)->FormatWithParams(params, nullptr, 1), "2001-02-03");
    EXPECT_EQ(Date(2001, 2, 3)->FormatWithParams(params, nullptr, 2), FormatDate(CDate(2001, 2, 3), "yyyy/mm/dd"));
    // Parameter names match in any case, and when "fmt=years" joins the list below, the later
    // entry wins.
    params.Add("FMT=yyyy");
    EXPECT_EQ(Date(2001, 2, 3)->FormatWithParams(params, nullptr, 0), "2001");
    params.Add("fmt=years");
    params.Add("rel=03/02/2011");
    params.Add("relfmt=dd/mm/yyyy");
    EXPECT_EQ(Date(2001, 2, 3)->FormatWithParams(params, nullptr, 0),
              FormatDate(CDate(2001, 2, 3), "years", 2011, 2, 3));
    params.SetAt(2, "rel=garbage");
    EXPECT_EQ(Date(2001, 2, 3)->FormatWithParams(params, nullptr, 0), "?");
    params.RemoveAt(3); // "rel=" without "relfmt=" measures to today
    CDate today;
    today.SetToday();
    // "rel=garbage" is still in the list, but without "relfmt=" its text is not parsed, so no "?"
    // comes back.
    EXPECT_EQ(Date(2001, 2, 3)->FormatWithParams(params, nullptr, 0),
              FormatDate(CDate(2001, 2, 3), "years", today.m_nYear, today.m_nMonth, today.m_nDay));
    // An empty "fmt=" counts as given and yields empty text instead of falling back to a default
    // format.
    CStringArray empty;
    empty.Add("fmt=");
    EXPECT_EQ(Date(2001, 2, 3)->FormatWithParams(empty, nullptr, 0), "");
    EXPECT_EQ(Date(0)->FormatWithParams(params, nullptr, 0), "");
}

TEST_F(DateFamily, ImportDecoding)
{
    // Result 1 means decoded, 0 refused; empty text succeeds with an unset value. The pattern
    // after "A:" is used if there is one. With no options, an empty pattern or a lower-case "a:",
    // the global dd/mm/yyyy applies, so the fifth row still reads 3 February.
    struct Case {
        const char* text;
        const char* options;
        int result;
        CDate date;
    } cases[] = {
        {"", nullptr, 1, CDate()},
        {"03/02/2001", nullptr, 1, CDate(2001, 2, 3)},
        {"2001-02-03", "A:yyyy-mm-dd", 1, CDate(2001, 2, 3)},
        {"03/02/2001", "A:", 1, CDate(2001, 2, 3)},
        {"03/02/2001", "a:yyyy-mm-dd", 1, CDate(2001, 2, 3)},
        {"0/02/2001", nullptr, 0, CDate()},
        {"nonsense", nullptr, 0, CDate()},
    };
    CDateFieldVal value(g_date_u1);
    for (const Case& c : cases) {
        CFieldValArray values;
        EXPECT_EQ(value.DecodeImportText(nullptr, c.text, c.options, values), c.result) << c.text;
        if (c.result == 1) {
            auto* p = static_cast<CDateFieldVal*>(values[0]);
            EXPECT_EQ(p->IsSet(), !c.date.IsEmpty()) << c.text;
            EXPECT_TRUE(p->m_value == c.date) << c.text;
        }
    }
    EXPECT_EQ(GetDateImportPattern("A:"), "dd/mm/yyyy");
    EXPECT_EQ(MakeDateImportOptions("yyyy"), "A:yyyy");
}

TEST_F(DateFamily, ConditionFormsAndDescriptions)
{
    CDateFieldMatchData condition(g_date_u3, 0, 2, CDate(1999, 3, 0));
    EXPECT_EQ(condition.GetDescription(), "earlier than " + FormatDate(CDate(1999, 3, 0), "dd/mm/yyyy"));
    EXPECT_EQ(CDateFieldMatchData(g_date_u3, 0, 2, CDate()).GetDescription(), "");
    EXPECT_EQ(CDateFieldMatchData(g_date_u3, 0, 8, CDate(1999, 3, 1)).GetDescription(), "01/03/1999");
    EXPECT_EQ(SaveTaggedCondition(&condition).Left(1), "F");

    CDateFieldMatchData back;
    ASSERT_TRUE(back.LoadFromString(condition.SaveToString()));
    EXPECT_TRUE(back.IsEqual(&condition));
    for (const char* kind : {"6", "-1"}) {
        CStringArray items;
        items.Add("a");
        // The qualified call takes the base class's text alone, which the date form nests as one
        // item before the kind and the date. The kinds tried are the first ones outside 0 to 5 on
        // either side.
        items.Add(condition.CFieldMatchData::SaveToString());
        items.Add(kind);
        items.Add("1999_3_0");
        EXPECT_FALSE(back.LoadFromString(EncodeStringArray(items))) << kind;
    }

    const Bytes own = StoreOwnForm(condition);
    // Bytes 0 to 4 are the base part: magic, version, field 9 in two bytes, mode. The date part
    // has its magic at 5, version at 6 and kind at 7. The date comes last: 0xCF, 0x07 is 0x07CF =
    // 1999, low byte first, then month 3 at index 12 and day 0.
    EXPECT_EQ(own, (Bytes{0x88, 1, 9, 0, 0, 0x92, 1, 2, 0, 1, 0xCF, 0x07, 3, 0}));
    auto loaded = LoadCondition(StoreCondition(&condition));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsEqual(&condition));

    // In version 0 of the date part the date follows the kind directly, without the two bytes that
    // version 1 has between them. It must still load as an equal condition.
    Bytes v0 = {0x88, 1, 9, 0, 0, 0x92, 0, 2, 0xCF, 0x07, 3, 0};
    CDateFieldMatchData old;
    EXPECT_EQ(LoadOwnForm(old, v0).id, 0);
    EXPECT_TRUE(old.IsEqual(&condition));

    Bytes badVersion = own;
    badVersion[6] = 2;
    // Starting from kind 4 and a real date makes it visible that a failed read leaves defaults and
    // not the old content.
    CDateFieldMatchData target(g_date_u1, 0, 4, CDate(2000, 1, 1));
    ReadOutcome r = LoadOwnForm(target, badVersion);
    EXPECT_EQ(r.id, IDS_UNSUPPORTED_DATE_FIELD_MATCH);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(target.m_nKind, 0);
    EXPECT_TRUE(target.m_date.IsEmpty());
    Bytes badMonth = own;
    badMonth[12] = 13;
    EXPECT_EQ(LoadOwnForm(target, badMonth).id, IDS_CORRUPT_FILE_DATE_EXPECTED);
}

TEST_F(DateFamily, CompareDataForms)
{
    CDateFieldCompareData ascending(g_date_u1, TRUE), descending(g_date_u1, FALSE);
    EXPECT_FALSE(ascending.IsEqual(&descending));
    Bytes bytes = StoreOwnForm(descending);
    EXPECT_EQ(bytes, (Bytes{0x83, 0, 7, 0, 0, 0x91, 0}));
    bytes[6] = 1;
    ReadOutcome r = LoadOwnForm(ascending, bytes);
    EXPECT_EQ(r.id, IDS_UNSUPPORTED_DATE_FIELD_COMPARE);
    EXPECT_EQ(r.code, 2);
    auto back = RoundTripKey(&descending);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->IsEqual(&descending));
}

TEST_F(DateFamily, SortKeysCompactWideAndTheSwitch)
{
    // With 0 allowed for a missing part, 157 years times 13 months times 32 days is 65312, which
    // fits the 65536 values of a two-byte key; one more year would not.
    CDateFieldCompareData::s_nBaseYearOverride = 1926; // window 1926 .. 2082
    CDateFieldCompareData key(a_date_birth, TRUE);
    const CDate dates[] = {CDate(1999, 3, 1), CDate(1999, 0, 0), CDate(1999, 3, 0), CDate(2082, 12, 31),
                           CDate(1926, 1, 1)};
    key.AllocSortKeys(7);
    for (int i = 0; i < 5; ++i)
        key.SetSortKeyDate(i, dates[i]);
    ASSERT_FALSE(key.GetSortKeys()->IsWide());
    EXPECT_EQ(key.GetSortKeys()->GetKeyBytes(), size_t(7 * 2));
    const std::vector<int> compactOrder = SortedByKeys(5, key);
    EXPECT_EQ(compactOrder, (std::vector<int>{4, 1, 2, 0, 3}));
    // One date outside the window turns the whole store wide. The five keys already stored must
    // keep their order through the change.
    key.SetSortKeyDate(5, CDate(1925, 6, 1)); // a year before the window
    ASSERT_TRUE(key.GetSortKeys()->IsWide());
    EXPECT_EQ(SortedByKeys(5, key), compactOrder);
    key.SetSortKeyDate(6, CDate());
    // In the key store an empty date is the smallest, so slot 6 is first ascending and last
    // descending, unlike Compare, which puts unset values last both ways.
    EXPECT_EQ(SortedByKeys(7, key), (std::vector<int>{6, 5, 4, 1, 2, 0, 3}));
    key.SetAscending(FALSE);
    EXPECT_EQ(SortedByKeys(7, key), (std::vector<int>{3, 0, 2, 1, 4, 5, 6}));
    key.FreeSortKeys();
    EXPECT_EQ(key.GetSortKeys(), nullptr);

    CDateFieldCompareData empty(g_date_u1, TRUE);
    empty.AllocSortKeys(2);
    empty.SetSortKeyDate(0, CDate());
    EXPECT_TRUE(empty.GetSortKeys()->IsWide());
    // Zero switches the override off; the window then starts 100 years before the current year,
    // and the base year is known as soon as the slots are allocated.
    CDateFieldCompareData::s_nBaseYearOverride = 0;
    CDateFieldCompareData now(g_date_u1, TRUE);
    now.AllocSortKeys(1);
    CDate today;
    today.SetToday();
    EXPECT_EQ(now.GetSortKeys()->GetBaseYear(), today.m_nYear - 100);
    for (WORD k : {WORD(1), WORD(2000), WORD(65535)}) {
        const CDate d = CDateSortKeys::DecodeCompact(k, 1926);
        EXPECT_GE(d.m_nYear, 1926);
    }
}

TEST_F(DateFamily, Replace)
{
    CDate today;
    today.SetToday();
    // As constructed, replace data puts today's date into unset values and leaves set ones alone.
    // The result of ApplyReplace tells whether the value changed.
    CDateFieldReplaceData fill(g_date_u1);
    auto unset = Date(0), set = Date(2000, 1, 1);
    EXPECT_TRUE(unset->ApplyReplace(&fill));
    EXPECT_TRUE(unset->IsSet());
    EXPECT_TRUE(unset->m_value == today);
    EXPECT_FALSE(set->ApplyReplace(&fill));

    CDateFieldReplaceData clearOld(g_date_u1);
    clearOld.m_nMode = 0;
    clearOld.m_nKind = 2;
    clearOld.m_findDate = CDate(1990, 1, 1);
    clearOld.m_bClear = TRUE;
    // 5 May 1989 is earlier than 1 January 1990 and gets cleared. The bare year 1990 ties on the
    // one part it has, so kind 2 passes it over.
    auto old = Date(1989, 5, 5), year = Date(1990);
    EXPECT_TRUE(old->ApplyReplace(&clearOld));
    EXPECT_TRUE(old->IsNotSet());
    EXPECT_FALSE(year->ApplyReplace(&clearOld));
    EXPECT_TRUE(year->IsSet());

    CDateFieldReplaceData same(g_date_u1);
    same.m_nMode = 1;
    same.m_newDate = CDate(2000, 1, 1);
    // Writing the date that the value already holds is no change, hence FALSE.
    EXPECT_FALSE(set->ApplyReplace(&same));

    CDateFieldReplaceData clearEmpty(g_date_u1);
    clearEmpty.m_bClear = TRUE;
    EXPECT_FALSE(Date(0)->ApplyReplace(&clearEmpty));

    std::unique_ptr<CFieldReplaceData> made(Date(1999, 3, 1)->CreateReplaceData(g_date_u1));
    auto* pMade = static_cast<CDateFieldReplaceData*>(made.get());
    EXPECT_EQ(pMade->m_nMode, 0);
    EXPECT_TRUE(pMade->m_findDate == CDate(1999, 3, 1));
    std::unique_ptr<CCloneableObject> clone(pMade->Clone());
    EXPECT_TRUE(pMade->IsEqual(clone.get()));
}

} // namespace
