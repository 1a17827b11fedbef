/*
 * Checks sets of search conditions and sort keys against the records of a small test register. A
 * condition set gives one answer per record, combining its conditions by the m_bRelaxed flag, and
 * can also put itself into words. Condition sets and sort orders are written to bytes and read
 * back, first whole and then with single bytes changed, to pin the error that each kind of damage
 * gives.
 */
#include "fields/ent_compare_data.h"
#include "fields/ent_match_data.h"
#include "fields/int_field_compare_data.h"
#include "fields/int_field_match_data.h"
#include "fields/ref_field_match_data.h"
#include "fields/text_field_match_data.h"
#include "tests/storage/reg_test_types.h"

TEST(EntMatchData, EmptyAndModeOnlyConditions)
{
    CTestRegister t;
    const DWORD n = t.Add("Rex", 5);
    const CEnt& rec = *t.reg.GetEnt(n);
    // An empty set has no condition to decide by, so the flag alone gives the answer: no match
    // when restrictive, a match when relaxed.
    CEntMatchData restrictive;
    CEntMatchData relaxed;
    relaxed.m_bRelaxed = TRUE;
    EXPECT_FALSE(restrictive.Matches(rec, &t.reg));
    EXPECT_TRUE(relaxed.Matches(rec, &t.reg));
    EXPECT_TRUE(restrictive != relaxed);

    // The record holds no value for the birth date: only "not set" holds.
    CEntMatchData notSet;
    notSet.m_conditions.Add(new CIntFieldMatchData(a_date_birth, MATCH_MODE_NOT_SET));
    EXPECT_TRUE(notSet.Matches(rec, &t.reg));
    CEntMatchData any;
    any.m_conditions.Add(new CIntFieldMatchData(a_date_birth, MATCH_MODE_ANY));
    EXPECT_FALSE(any.Matches(rec, &t.reg));

    CEntMatchData both;
    // The record's count is 5, so the first condition holds and the second, wanting 6, does not.
    // Restrictive needs both and fails; relaxed is content with one.
    both.m_conditions.Add(new CIntFieldMatchData(g_int_u1, MATCH_MODE_VALUE, 0, 5));
    both.m_conditions.Add(new CIntFieldMatchData(g_int_u1, MATCH_MODE_VALUE, 0, 6));
    EXPECT_FALSE(both.Matches(rec, &t.reg));
    both.m_bRelaxed = TRUE;
    EXPECT_TRUE(both.Matches(rec, &t.reg));
    CEntMatchData copy(both);
    EXPECT_TRUE(copy == both);
    copy.m_bRelaxed = 7;
    EXPECT_TRUE(copy == both); // flags compared as truth values
    EXPECT_EQ(both.GetDescription(&t.reg).Left(6), "Count ");
    // Just the first condition is spelled out and the rest are counted, here 2 - 1 = 1.
    EXPECT_EQ(both.GetDescription(&t.reg).Right(8), " +1 more");
    EXPECT_EQ(CEntMatchData().GetDescription(&t.reg), "No search data set");
}

TEST(EntMatchData, StoredFormAndErrors)
{
    CEntMatchData condition;
    condition.m_conditions.Add(new CIntFieldMatchData(g_int_u1, MATCH_MODE_VALUE, 4, 10));
    condition.m_bRelaxed = TRUE;
    const Bytes b = StoreToBytes([&](CArchive& ar) { condition.Serialize(ar); });
    EXPECT_EQ(b[0], 0x12);
    EXPECT_EQ(b[1], 0xFD);
    EXPECT_EQ(b[4], 0x8C);
    // The block ends in a 32-bit 1, lowest byte first, so a value appended to the stored form
    // would break this check.
    EXPECT_EQ(Bytes(b.end() - 4, b.end()), (Bytes{1, 0, 0, 0}));
    CEntMatchData back;
    ASSERT_EQ(TryLoad(b, [&](CArchive& ar) { back.Serialize(ar); }).id, 0);
    EXPECT_TRUE(back == condition);
    // Damage goes into a copy, so b stays whole for the later cases. A wrong first byte means the
    // data is no condition set at all; a changed third byte means a form the reader does not
    // support, which has its own error.
    Bytes bad = b;
    bad[0] = 0x13;
    ReadOutcome r = TryLoad(bad, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(r.text, "Corrupt file (entry match data expected)");
    bad = b;
    bad[2] = 1;
    r = TryLoad(bad, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(r.id, IDS_UNSUPPORTED_ENTRY_MATCH_DATA);
    // Six bytes short, the read must fail and leave the object without conditions, not with a
    // partly read list.
    r = TryLoad(Bytes(b.begin(), b.end() - 6), [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_NE(r.id, 0);
    EXPECT_EQ(back.GetCount(), 0);

    CEntCompareData order;
    order.m_keys.Add(new CIntFieldCompareData(g_int_u1, FALSE));
    const Bytes o = StoreToBytes([&](CArchive& ar) { order.Serialize(ar); });
    CEntCompareData orderBack;
    ASSERT_EQ(TryLoad(o, [&](CArchive& ar) { orderBack.Serialize(ar); }).id, 0);
    EXPECT_TRUE(orderBack == order);
    bad = o;
    bad[0] = 0;
    EXPECT_EQ(TryLoad(bad, [&](CArchive& ar) { orderBack.Serialize(ar); }).text,
              "Corrupt file (entry compare data expected)");
    bad = o;
    bad[2] = 3;
    EXPECT_EQ(TryLoad(bad, [&](CArchive& ar) { orderBack.Serialize(ar); }).id, IDS_UNSUPPORTED_ENTRY_COMPARE_DATA);
    SweepDamage(b, [&](CArchive& ar) { back.Serialize(ar); });
}

TEST(EntCompareData, EmptyFieldsSortLastInBothDirections)
{
    CTestRegister t;
    const DWORD a = t.Add("A", 3);
    const DWORD b = t.Add("B");
    const DWORD c = t.Add("C", 9);
    for (BOOL bAscending : {TRUE, FALSE}) {
        CEntCompareData order;
        order.m_keys.Add(new CIntFieldCompareData(g_int_u1, bAscending));
        EXPECT_GT(order.Compare(*t.reg.GetEnt(b), *t.reg.GetEnt(a), &t.reg), 0);
        EXPECT_LT(order.Compare(*t.reg.GetEnt(c), *t.reg.GetEnt(b), &t.reg), 0);
        // Between two set values the direction counts: 3 against 9 is negative when ascending and
        // positive when descending.
        EXPECT_EQ(order.Compare(*t.reg.GetEnt(a), *t.reg.GetEnt(c), &t.reg) < 0, bAscending == TRUE);
    }
}

TEST(EntMatchData, SimpleSearchShapeIsDescribedByItsTerms)
{
    CTestRegister t;
    // The high 16 bits hold the field. For a link field the low 16 bits hold the field looked at
    // in the linked record, here the father's name; otherwise they are 0.
    t.reg.m_simpleSearchFields.Add(DWORD(a_str_name) << 16);
    t.reg.m_simpleSearchFields.Add(DWORD(g_str_u1) << 16);
    t.reg.m_simpleSearchFields.Add((DWORD(a_refanimal_father) << 16) | a_str_name);
    CEntMatchData search;
    search.m_bRelaxed = TRUE;
    const struct {
        const char* pszText;
        int nKind;
    } terms[] = {{"Fred", TEXT_MATCH_LEFT}, {"Smith", TEXT_MATCH_CONTAINS}};
    for (const auto& term : terms) {
        const int nFlags = term.nKind | TEXT_MATCH_IGNORE_CASE;
        // Each term adds one condition per simple search field, in the order registered above, so
        // 2 terms by 3 fields fill indexes 0 to 5.
        search.m_conditions.Add(new CTextFieldMatchData(a_str_name, MATCH_MODE_VALUE, nFlags, term.pszText));
        search.m_conditions.Add(new CTextFieldMatchData(g_str_u1, MATCH_MODE_VALUE, nFlags, term.pszText));
        CTextFieldMatchData sub(a_str_name, MATCH_MODE_VALUE, nFlags, term.pszText);
        search.m_conditions.Add(new CRefFieldMatchData(a_refanimal_father, MATCH_MODE_VALUE, &sub));
    }
    EXPECT_EQ(search.GetDescription(&t.reg, "No search data set", TRUE), "'Fred* Smith'");
    // Index 4 is the second term's condition on g_str_u1. Once its text differs from that at
    // indexes 3 and 5, the list no longer reads as a simple search, and the description falls back
    // to the first condition and a count, 6 - 1 = 5.
    static_cast<CTextFieldMatchData*>(search.m_conditions[4])->m_strPattern = "Smyth";
    const CString strOther = search.GetDescription(&t.reg, "No search data set", TRUE);
    EXPECT_EQ(strOther.Left(5), "Name ");
    EXPECT_EQ(strOther.Right(8), " +5 more");
}
