/*
 * Checks time of day fields, whose values are minutes since midnight with -1 for no time. The Time
 * helper builds values that are formatted, imported, matched, sorted and replaced, while
 * conditions and comparison keys are also saved and loaded in their byte and text forms. The
 * displayed texts depend on a global clock preference, which a guard object sets for a scope and
 * then puts back.
 */
#include "fields/field_family_errors.h"
#include "fields/time_of_day_field_compare_data.h"
#include "fields/time_of_day_field_match_data.h"
#include "fields/time_of_day_field_replace_data.h"
#include "fields/time_of_day_field_val.h"
#include "tests/fields/family_test_util.h"

namespace {

// A negative number skips SetTime and leaves the value unset.
std::unique_ptr<CTimeOfDayFieldVal> Time(int nMinutes)
{
    std::unique_ptr<CTimeOfDayFieldVal> p(new CTimeOfDayFieldVal(g_tod_created));
    if (nMinutes >= 0)
        p->SetTime(CTimeOfDay(nMinutes));
    return p;
}

// The old preference is saved before the new one is written and restored by the destructor, so a
// test that returns early does not leave its setting to later tests.
struct ClockPreference {
    explicit ClockPreference(BOOL b24) : m_bSaved(g_bUse24HourClock) { g_bUse24HourClock = b24; }
    ~ClockPreference() { g_bUse24HourClock = m_bSaved; }
    BOOL m_bSaved;
};

} // namespace

TEST(TimeOfDayFieldFamily, TextsFollowTheClockPreference)
{
    {
        // The inner braces end this guard before the 24 hour one is made.
        ClockPreference clock(FALSE);
        EXPECT_EQ(Time(0)->GetText(), "12:00am");
        EXPECT_EQ(Time(720)->GetText(), "12:00pm");
        // 785 minutes are 13 hours and 5 minutes. The canonical text follows the clock preference
        // as well.
        EXPECT_EQ(Time(785)->GetText(), "1:05pm");
        EXPECT_EQ(Time(785)->GetCanonicalText(), "1:05pm");
        EXPECT_EQ(CTimeOfDayFieldMatchData(g_tod_created, 0, 2, CTimeOfDay(570)).GetDescription(),
                  "earlier than 9:30am");
    }
    ClockPreference clock(TRUE);
    EXPECT_EQ(Time(0)->GetText(), "00:00");
    EXPECT_EQ(Time(720)->GetText(), "12:00");
    EXPECT_EQ(Time(-1)->GetText(), "");
    // A time has no interchange type or text, even when it is set.
    EXPECT_EQ(Time(785)->GetXmlTypeName(), "");
    EXPECT_EQ(Time(785)->GetXmlValue(), "");
    // Without a valid time to compare with, the description is empty.
    EXPECT_EQ(CTimeOfDayFieldMatchData(g_tod_created, 0, 5, CTimeOfDay(-1)).GetDescription(), "");
    EXPECT_EQ(CTimeOfDayFieldMatchData(g_tod_created, 1).GetDescription(), "matches any value");
}

TEST(TimeOfDayFieldFamily, ImportDecoding)
{
    // Empty text is accepted and gives an unset value, hence result 1 with -1 minutes, while text
    // that is no time gives 0. 7:30pm becomes 19 * 60 + 30 = 1170.
    struct Case {
        const char* text;
        int result;
        int minutes;
    } cases[] = {
        {"7:30pm", 1, 1170}, {"", 1, -1}, {"25:00", 0, -1}, {"09:05", 1, 545}, {"noon", 0, -1},
    };
    CTimeOfDayFieldVal value(g_tod_created);
    for (const Case& c : cases) {
        // A fresh list for each case; its first entry is read only after a successful decode.
        CFieldValArray values;
        EXPECT_EQ(value.DecodeImportText(nullptr, c.text, nullptr, values), c.result) << c.text;
        if (c.result == 1) {
            auto* p = static_cast<CTimeOfDayFieldVal*>(values[0]);
            EXPECT_EQ(p->IsSet(), c.minutes >= 0) << c.text;
            if (c.minutes >= 0) {
                EXPECT_EQ(p->m_value.m_nMinutes, c.minutes) << c.text;
            }
        }
    }
}

TEST(TimeOfDayFieldFamily, ConditionsOrderingAndKeys)
{
    // The condition time is 570, or 9:30. Kind 2 means earlier, yet an unset value does not match
    // it although -1 is below 570. The unknown kind 9 matches nothing here.
    struct Case {
        int kind;
        int value;
        bool matches;
    } cases[] = {
        {2, 569, true}, {2, 0, true},   {2, 570, false}, {3, 570, true}, {2, -1, false},
        {4, 571, true}, {5, 570, true}, {1, 570, false}, {0, 570, true}, {9, 570, false},
    };
    for (const Case& c : cases) {
        CTimeOfDayFieldMatchData condition(g_tod_created, 0, c.kind, CTimeOfDay(570));
        EXPECT_EQ(bool(Time(c.value)->Matches(&condition)), c.matches) << c.kind << " " << c.value;
    }
    auto a = Time(1), b = Time(-1), c = Time(0);
    std::vector<CFieldVal*> values = {a.get(), b.get(), c.get()};
    // Unset values come last in both directions, so the descending order is not a plain reversal.
    EXPECT_EQ(SortedPositions(values, CTimeOfDayFieldCompareData(g_tod_created, TRUE)), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(SortedPositions(values, CTimeOfDayFieldCompareData(g_tod_created, FALSE)), (std::vector<int>{0, 2, 1}));

    CTimeOfDayFieldCompareData key(g_tod_created, TRUE);
    key.AllocSortKeys(2);
    key.SetSortKeyTime(0, CTimeOfDay(1));
    key.SetSortKeyTime(1, CTimeOfDay(0));
    EXPECT_EQ(SortedByKeys(2, key), (std::vector<int>{1, 0}));
    key.SetAscending(FALSE);
    EXPECT_EQ(SortedByKeys(2, key), (std::vector<int>{0, 1}));
    key.FreeSortKeys();

    // Later than 600 needs only a lower bound, so the high end stays empty. Kind 1, not equal,
    // leaves values on both sides of 600 and gives no single range.
    IndexKey later = MakeIndexKeyOf(CTimeOfDayFieldMatchData(g_tod_created, 0, 4, CTimeOfDay(600)));
    EXPECT_TRUE(later.bResult);
    EXPECT_TRUE(later.pLow && !later.pHigh);
    EXPECT_FALSE(MakeIndexKeyOf(CTimeOfDayFieldMatchData(g_tod_created, 0, 1, CTimeOfDay(600))).bResult);
}

TEST(TimeOfDayFieldFamily, StoredAndTextForms)
{
    CTimeOfDayFieldMatchData noTime(g_tod_updated, 0, 3, CTimeOfDay(-1));
    const Bytes own = StoreOwnForm(noTime);
    // The last two bytes hold the time, and no time is written there as 0; loading turns it back
    // into -1.
    EXPECT_EQ(own, (Bytes{0x88, 1, 30, 0, 0, 0x9E, 0, 3, 0, 0}));
    auto loaded = LoadCondition(StoreCondition(&noTime));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(static_cast<CTimeOfDayFieldMatchData*>(loaded.get())->m_time.m_nMinutes, -1);
    EXPECT_TRUE(loaded->IsEqual(&noTime));

    Bytes tooLate = StoreOwnForm(noTime);
    // The low byte comes first: 0x05A1 is 1441, more than the 1440 minutes of a day, so the load
    // is refused and the target has no time.
    tooLate[8] = 0xA1; // 1441
    tooLate[9] = 0x05;
    CTimeOfDayFieldMatchData target;
    EXPECT_EQ(LoadOwnForm(target, tooLate).id, IDS_TIME_FIELD_MATCH_EXPECTED);
    EXPECT_EQ(target.m_time.m_nMinutes, -1);
    Bytes badVersion = own;
    // Byte 6 is the version that follows the 0x9E tag; only 0 is stored here, and 1 is refused.
    badVersion[6] = 1;
    EXPECT_EQ(LoadOwnForm(target, badVersion).id, IDS_UNSUPPORTED_TIME_FIELD_MATCH);

    CTimeOfDayFieldCompareData key(g_tod_created, TRUE);
    Bytes keyBytes = StoreOwnForm(key);
    EXPECT_EQ(keyBytes, (Bytes{0x83, 0, 28, 0, 1, 0x9D, 0}));
    // 0x9E is the tag of a time condition, so a comparison key must not accept it in place of its
    // own 0x9D.
    keyBytes[5] = 0x9E;
    EXPECT_EQ(LoadOwnForm(key, keyBytes).id, IDS_TIME_FIELD_COMPARE_EXPECTED);

    CTimeOfDayFieldMatchData condition(g_tod_created, 0, 4, CTimeOfDay(123));
    CTimeOfDayFieldMatchData back;
    ASSERT_TRUE(back.LoadFromString(condition.SaveToString()));
    EXPECT_TRUE(back.IsEqual(&condition));
    EXPECT_EQ(SaveTaggedCondition(&condition).Left(1), "G");
}

TEST(TimeOfDayFieldFamily, Replace)
{
    CTimeOfDayFieldReplaceData fresh(g_tod_created);
    CTimeOfDay now;
    now.SetToNow();
    // The minute may turn between the two readings, so a difference of 1 is allowed. Around
    // midnight 1439 and 0 differ by 1439, which the remainder brings down to 0.
    EXPECT_LE(std::abs(fresh.m_matchTime.m_nMinutes - now.m_nMinutes) % 1439, 1);
    EXPECT_EQ(fresh.m_matchTime, fresh.m_newTime);

    CTimeOfDayFieldReplaceData r(g_tod_created);
    // Replaces times earlier than 600 with 60: 500 qualifies, 700 does not, and an unset value is
    // left alone.
    r.m_nMode = 0;
    r.m_nKind = 2;
    r.m_matchTime = CTimeOfDay(600);
    r.m_newTime = CTimeOfDay(60);
    auto early = Time(500), late = Time(700), unset = Time(-1);
    EXPECT_TRUE(early->ApplyReplace(&r));
    EXPECT_EQ(early->m_value.m_nMinutes, 60);
    EXPECT_FALSE(late->ApplyReplace(&r));
    EXPECT_FALSE(unset->ApplyReplace(&r));
    // The earlier replacement left 60, which is still before 600, so the condition holds again and
    // the value is cleared.
    r.m_bClear = TRUE;
    EXPECT_TRUE(early->ApplyReplace(&r));
    EXPECT_TRUE(early->IsNotSet());
}
