// Every field family comes back from its stored form equal to what was written: each
// record below is added to a register, the register is saved and loaded into a fresh
// one, and every field of the record read back is compared value by value.
#include "fields/bool_field_val.h"
#include "fields/currency_field_compare_data.h"
#include "fields/currency_field_val.h"
#include "fields/date_field_val.h"
#include "fields/int_field_val.h"
#include "fields/ref_field_val.h"
#include "fields/text_field_val.h"
#include "fields/time_of_day_field_val.h"
#include "storage/reg_index.h"
#include "tests/storage/change_test_support.h"
#include "tests/storage/register_fixture.h"

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

CCurrencyAmount Amount(BOOL bNegative, UINT nUnits, UINT nHundredths)
{
    CCurrencyAmount amount;
    amount = DWORD((bNegative ? 0x80000000u : 0u) | (nHundredths << 24) | nUnits);
    amount.m_bHasValue = TRUE;
    return amount;
}

struct RecordCase {
    const char* pszWhat;
    std::function<void(CEnt&)> fill;
};

// One record per case; a field no case sets stays not set in that record.
std::vector<RecordCase> Cases()
{
    const CString strHigh("Caf\xE9 \x80 \xFF\x01\x7F end"); // Windows-1252 and control bytes
    return {
        {"nothing set", [](CEnt&) {}},
        {"small values",
         [](CEnt& e) {
             e.SetTextField(a_str_name, "Rex");
             e.SetTextField(g_str_u1, "abcd");
             e.SetBOOLField(g_flag_u1, FALSE);
             e.SetBOOLField(g_flag_u5, TRUE);
             e.SetDateField(a_date_birth, CDate(2003, 7, 0));
             e.SetTimeField(g_tod_created, CTimeOfDay(0));
             e.SetCurrencyField(g_currency_u1, Amount(FALSE, 0, 0));
             e.SetRefField(a_refanimal_father, 0);
             e.SetIntField(g_int_u1, 0);
         }},
        {"largest values",
         [](CEnt& e) {
             e.SetTextField(a_str_name, CString('W', 32766));
             e.SetTextField(g_str_u1, CString('q', 100000));
             for (int f = g_flag_u1; f <= g_flag_u5; ++f)
                 e.SetBOOLField(static_cast<EField>(f), TRUE);
             e.SetDateField(a_date_birth, CDate(9999, 12, 31));
             e.SetTimeField(g_tod_created, CTimeOfDay(23 * 60 + 59));
             e.SetCurrencyField(g_currency_u1, Amount(FALSE, CURRENCY_MAX_UNITS, 99));
             e.SetRefField(a_refanimal_father, 0xFFFFF);
             e.SetRefField(a_refanimal_mother, 0xFFFFE);
             e.SetIntField(g_int_u1, INT_MAX);
         }},
        {"smallest values",
         [](CEnt& e) {
             e.SetTextField(a_str_name, "A");
             e.SetTextField(g_str_u1, "x");
             e.SetDateField(a_date_birth, CDate(1, 0, 0));
             e.SetTimeField(g_tod_created, CTimeOfDay(1));
             e.SetCurrencyField(g_currency_u1, Amount(TRUE, CURRENCY_MAX_UNITS, 99));
             e.SetIntField(g_int_u1, INT_MIN);
         }},
        {"values at the edges of their forms",
         [strHigh](CEnt& e) {
             e.SetTextField(a_str_name, strHigh);
             e.SetTextField(g_str_u1, CString('a', 126));
             e.SetDateField(a_date_birth, CDate(2000, 2, 29));
             e.SetCurrencyField(g_currency_u1, Amount(TRUE, 0, 1));
             e.SetRefField(a_refanimal_mother, 1);
             e.SetIntField(g_int_u1, -8192);
         }},
        {"texts of several lines and of every plain form",
         [strHigh](CEnt& e) {
             e.SetTextField(a_str_name, "Champion  Blue\tStar of the Hills");
             e.SetTextField(g_str_u1, "12 High Street\r\nBristol\r\n\r\nAvon");
             e.SetDateField(a_date_birth, CDate(1999, 12, 0));
             e.SetCurrencyField(g_currency_u1, Amount(FALSE, 1234, 50));
             e.SetIntField(g_int_u1, 999999999);
         }},
        {"text forms, continued",
         [strHigh](CEnt& e) {
             e.SetTextField(g_str_u1, CString('b', 127));
             e.SetIntField(g_int_u1, -1000000001);
             e.SetBOOLField(g_flag_u3, FALSE);
         }},
        {"plain text of the packed alphabet",
         [](CEnt& e) {
             e.SetTextField(g_str_u1, "Some plain words, 123.");
             e.SetIntField(g_int_u1, 8191);
         }},
        {"high bytes in a plain text",
         [strHigh](CEnt& e) {
             e.SetTextField(g_str_u1, strHigh);
             e.SetIntField(g_int_u1, 8192);
         }},
    };
}

const EField kFields[] = {a_str_name, g_str_u1,           g_flag_u1,         g_flag_u2,     g_flag_u3,
                          g_flag_u4,  g_flag_u5,          a_date_birth,      g_tod_created, g_currency_u1,
                          g_int_u1,   a_refanimal_father, a_refanimal_mother};

// The family's own value, as text, so a failure shows what differs.
std::string Describe(const CFieldVal* p)
{
    if (p == nullptr || p->IsNotSet())
        return "(not set)";
    CString s;
    if (auto* t = dynamic_cast<const CTextFieldVal*>(p))
        s.Format("text of %d bytes", t->m_value.GetLength());
    else if (auto* b = dynamic_cast<const CBOOLFieldVal*>(p))
        s = b->m_value ? "true" : "false";
    else if (auto* d = dynamic_cast<const CDateFieldVal*>(p))
        s.Format("%d-%d-%d", d->m_value.m_nYear, d->m_value.m_nMonth, d->m_value.m_nDay);
    else if (auto* m = dynamic_cast<const CTimeOfDayFieldVal*>(p))
        s.Format("minute %d", m->m_value.m_nMinutes);
    else if (auto* c = dynamic_cast<const CCurrencyFieldVal*>(p))
        s.Format("amount %08X%s", c->m_value.m_dwPacked, c->m_value.HasValue() ? "" : " without value");
    else if (auto* r = dynamic_cast<const CRefFieldVal*>(p))
        s.Format("record %u", r->m_value);
    else if (auto* i = dynamic_cast<const CIntFieldVal*>(p))
        s.Format("%d", i->m_value);
    return std::string(LPCTSTR(s));
}

// Value by value: the same not-set state and the same family value; a set currency
// amount also keeps its has-value flag.
void ExpectSameValue(const CFieldVal* pWritten, const CFieldVal* pRead, const char* pszWhat, EField nField)
{
    const BOOL bWrittenSet = pWritten != nullptr && pWritten->IsSet();
    const BOOL bReadSet = pRead != nullptr && pRead->IsSet();
    ASSERT_EQ(bWrittenSet, bReadSet) << pszWhat << ", field " << int(nField) << ": " << Describe(pWritten) << " became "
                                     << Describe(pRead);
    if (!bWrittenSet)
        return;
    EXPECT_TRUE(pWritten->IsEqual(pRead) && pRead->IsEqual(pWritten))
        << pszWhat << ", field " << int(nField) << ": " << Describe(pWritten) << " became " << Describe(pRead);
    EXPECT_EQ(Describe(pWritten), Describe(pRead)) << pszWhat << ", field " << int(nField);
    if (auto* t = dynamic_cast<const CTextFieldVal*>(pWritten)) {
        EXPECT_TRUE(t->m_value == static_cast<const CTextFieldVal*>(pRead)->m_value) << pszWhat;
    }
    if (auto* c = dynamic_cast<const CCurrencyFieldVal*>(pRead)) {
        EXPECT_TRUE(c->m_value.HasValue()) << pszWhat << ": a set amount without a value";
    }
}

} // namespace

TEST(FieldRoundTrip, EveryFamilySetUnsetAndExtremeComesBackEqual)
{
    const std::vector<RecordCase> cases = Cases();
    CTestRegister written;
    std::vector<std::unique_ptr<CTestRecord>> expected;
    for (const RecordCase& c : cases) {
        CTestRecord* p = written.NewRecord();
        c.fill(*p);
        expected.emplace_back(static_cast<CTestRecord*>(p->Clone()));
        written.reg.AddRecord(p);
    }
    // Through the packed bytes of a loaded register, not the records still in memory.
    const Bytes stored = StoreRegister(written.reg);
    CTestRegister read;
    ASSERT_EQ(TryLoad(stored, [&](CArchive& ar) { read.reg.Serialize(ar); }).id, 0);
    for (size_t i = 0; i < cases.size(); ++i) {
        const CEnt* pRead = read.reg.GetEnt(DWORD(i));
        ASSERT_NE(pRead, nullptr) << cases[i].pszWhat;
        for (EField f : kFields)
            ExpectSameValue(expected[i]->FindFieldVal(f), pRead->FindFieldVal(f), cases[i].pszWhat, f);
    }
    // Saving what was read writes the same bytes again.
    EXPECT_EQ(StoreRegister(read.reg), stored);
}

// A search for an amount after saving and reopening finds the record holding it,
// through an index sorted by that amount.
TEST(FieldRoundTrip, AmountSearchFindsTheRecordAfterReopening)
{
    CTestRegister written;
    for (int i = 0; i < 40; ++i) {
        CTestRecord* p = written.NewRecord();
        p->SetTextField(a_str_name, "Lot");
        p->SetCurrencyField(g_currency_u1, Amount(i % 3 == 0, UINT(i * 25), UINT(i % 100)));
        written.reg.AddRecord(p);
    }
    CTestRegister read;
    ASSERT_EQ(TryLoad(StoreRegister(written.reg), [&](CArchive& ar) { read.reg.Serialize(ar); }).id, 0);

    CEntCompareData byAmount;
    byAmount.m_keys.Add(new CCurrencyFieldCompareData(g_currency_u1, TRUE));
    CEntMatchData all;
    all.m_bRelaxed = TRUE;
    CRegIndex* pByAmount = new CRegIndex("by-amount", "By amount", &read.reg, byAmount, all);
    read.reg.AddIndex(pByAmount);
    pByAmount->BuildFrom(nullptr);
    ASSERT_EQ(pByAmount->GetCount(), 40);

    const CFieldVal* pWanted = read.reg.GetEnt(17)->FindFieldVal(g_currency_u1);
    ASSERT_NE(pWanted, nullptr);
    CEntMatchData sameAmount;
    pWanted->AppendEqualsCondition(sameAmount);
    // A condition made from the amount as the user typed it, as well as from the value.
    CCurrencyFieldVal typed(g_currency_u1);
    typed.SetAmount(Amount(FALSE, 17 * 25, 17));
    EXPECT_TRUE(typed.IsEqual(pWanted));
    CEntMatchData typedAmount;
    typed.AppendEqualsCondition(typedAmount);
    for (const CEntMatchData* pCondition : {&sameAmount, &typedAmount}) {
        CRegIndex found("subset", "Search Results", &read.reg, byAmount, *pCondition);
        found.BuildFrom(pByAmount);
        ASSERT_EQ(found.GetCount(), 1);
        EXPECT_EQ(found.GetEntNo(0), 17u);
    }
}

// Values that reach the stored form through a change period: every record of a loaded
// register, edited through the copy that takes its values over, is given the values of
// the next case (set fields cleared, extremes replaced by small values and back), and
// comes back from the stored bytes equal to them; a reverted period stores the bytes
// the register was loaded from.
TEST(FieldRoundTrip, ValuesChangedInAPeriodComeBackEqualAndARevertRestoresThem)
{
    const std::vector<RecordCase> cases = Cases();
    Bytes stored;
    {
        CTestDatabase db;
        for (const RecordCase& c : cases) {
            CTestRecord* p = db.animals.NewRecord();
            c.fill(*p);
            db.Animals().AddRecord(p);
        }
        stored = db.Store(db.Animals());
    }
    CTestDatabase model;
    std::vector<std::unique_ptr<CEnt>> expected;
    for (size_t i = 0; i < cases.size(); ++i) {
        expected.emplace_back(model.animals.NewRecord());
        cases[(i + 1) % cases.size()].fill(*expected.back());
    }
    for (const BOOL bCommit : {TRUE, FALSE}) {
        CTestDatabase db;
        CReg& reg = db.Animals();
        ASSERT_EQ(TryLoad(stored, [&](CArchive& ar) { reg.Serialize(ar); }).id, 0);
        db.doc.BeginChange(0);
        for (size_t i = 0; i < cases.size(); ++i) {
            CEnt* pCopy = reg.LoadEntForEdit(DWORD(i));
            ASSERT_NE(pCopy, nullptr) << cases[i].pszWhat;
            for (EField f : kFields)
                pCopy->SetFieldMissing(f);
            cases[(i + 1) % cases.size()].fill(*pCopy);
            reg.CommitEditedEnt(pCopy);
        }
        ASSERT_TRUE(db.doc.EndChange(bCommit));
        const Bytes after = db.Store(reg);
        if (!bCommit) {
            EXPECT_EQ(after, stored);
            continue;
        }
        CTestDatabase read;
        ASSERT_EQ(TryLoad(after, [&](CArchive& ar) { read.Animals().Serialize(ar); }).id, 0);
        for (size_t i = 0; i < cases.size(); ++i) {
            const CEnt* pRead = read.Animals().GetEnt(DWORD(i));
            ASSERT_NE(pRead, nullptr) << cases[i].pszWhat;
            for (EField f : kFields)
                ExpectSameValue(expected[i]->FindFieldVal(f), pRead->FindFieldVal(f), cases[i].pszWhat, f);
        }
    }
}
