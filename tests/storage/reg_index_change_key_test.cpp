// An index vouches for a kept search answer (CRegIndex::GetChangeKey, IsUnchangedFor)
// only where every change that could alter it is logged under the key: an immediate
// index, no record open for editing, a condition of whole texts of its sort keys with
// case and accents ignored, one on the first key. A prefix, a case-sensitive text, a
// field it does not sort by, or a condition of another kind could be met by a record
// logged under another key, or changed without moving. Once vouched for, an answer
// stays until a record whose first key folds alike goes in or out, the entries are
// replaced, or the log no longer reaches back.
#include "fields/int_field_match_data.h"
#include "fields/text_field_compare_data.h"
#include "fields/text_field_match_data.h"
#include "storage/reg_index.h"
#include "tests/storage/reg_test_types.h"
#include "tests/support/archive_bytes.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

// Both parts are needed for a key: TEXT_MATCH_EXACT alone makes the CaseSensitive case below, and
// a prefix flag in its place the PrefixOfFirstKey case.
constexpr int kWhole = TEXT_MATCH_EXACT | TEXT_MATCH_IGNORE_CASE;

// Returns a bare new object that the caller hands straight to a condition's m_conditions; nothing
// in these tests deletes it. The defaults give the form that can have a key, so a case spells out
// just the flag or mode that spoils it.
CTextFieldMatchData* Text(EField nField, const char* pszPattern, int nFlags = kWhole, int nMode = MATCH_MODE_VALUE)
{
    return new CTextFieldMatchData(nField, nMode, nFlags, pszPattern);
}

// Records by name, then by the first user text; immediate or not.
class ChangeKeyTest : public ::testing::Test {
protected:
    CTestRegister t{FALSE};
    CRegIndex* pIndex = nullptr;

    // Has to run before AddIndexed, because pIndex is null until then. nInternal is 1 for an
    // immediate index and 0 for a deferred one. The index is handed to the register by AddIndex,
    // and the fixture keeps a plain pointer to it. The tests call this while the register is still
    // empty, so BuildFrom starts the index without entries.
    void MakeIndex(WORD nInternal)
    {
        CEntCompareData order;
        order.m_keys.Add(new CTextFieldCompareData(a_str_name, TRUE, 0));
        order.m_keys.Add(new CTextFieldCompareData(g_str_u1, TRUE, 0));
        CEntMatchData all;
        all.m_bRelaxed = TRUE;
        pIndex = new CRegIndex("by-name", "By name", &t.reg, order, all, nInternal);
        t.reg.AddIndex(pIndex);
        pIndex->BuildFrom(nullptr);
    }
    // Adding to the register gives the record its number, and the index is then told of it by that
    // number, so the order of the two calls is fixed.
    DWORD AddIndexed(const char* pszName)
    {
        const DWORD n = t.Add(pszName);
        pIndex->InsertRecord(n);
        return n;
    }
};

// One condition and the state of the index it is asked about. make fills an empty condition inside
// the test, so the objects it allocates belong to that one run.
struct CKeyCase {
    const char* pszName;
    std::function<void(CEntMatchData&)> make;
    WORD nInternal;
    bool bOpenForEditing;
    bool bKeyed;
};

// GoogleTest finds this overload through the namespace of the argument and shows the case by name
// in failures; without it the struct would be printed as raw bytes.
void PrintTo(const CKeyCase& c, std::ostream* pOut) { *pOut << c.pszName; }

// The first two cases get a key. Those after them depart from the first in the text, the flags,
// the mode, the fields, the relaxed flag, the kind of index or an open edit, and are refused.
const CKeyCase kKeyCases[] = {
    {"WholeTextOfFirstKey", [](CEntMatchData& c) { c.m_conditions.Add(Text(a_str_name, "Rex")); }, 1, false, true},
    {"AndWholeTextOfSecondKey",
     [](CEntMatchData& c) {
         // The second key's condition goes in first, so the answer cannot hang on the first key's
         // condition being first in the list.
         c.m_conditions.Add(Text(g_str_u1, "Kennel"));
         c.m_conditions.Add(Text(a_str_name, "Rex"));
     },
     1, false, true},
    {"PrefixOfFirstKey", [](CEntMatchData& c) { c.m_conditions.Add(Text(a_str_name, "Re", TEXT_MATCH_LEFT | 4)); }, 1,
     false, false},
    {"CaseSensitive", [](CEntMatchData& c) { c.m_conditions.Add(Text(a_str_name, "Rex", TEXT_MATCH_EXACT)); }, 1, false,
     false},
    {"EmptyText", [](CEntMatchData& c) { c.m_conditions.Add(Text(a_str_name, "")); }, 1, false, false},
    {"NotSetMode", [](CEntMatchData& c) { c.m_conditions.Add(Text(a_str_name, "Rex", kWhole, MATCH_MODE_NOT_SET)); }, 1,
     false, false},
    {"SecondKeyOnly", [](CEntMatchData& c) { c.m_conditions.Add(Text(g_str_u1, "Kennel")); }, 1, false, false},
    {"FieldNotSorted",
     [](CEntMatchData& c) {
         c.m_conditions.Add(Text(a_str_name, "Rex"));
         // If a "Rex" changed g_str_u2 from "Smith" to "Jones", it would leave the answer but keep
         // its place in an index sorted by name and g_str_u1.
         c.m_conditions.Add(Text(g_str_u2, "Smith"));
     },
     1, false, false},
    {"ConditionOfAnotherKind",
     [](CEntMatchData& c) {
         c.m_conditions.Add(Text(a_str_name, "Rex"));
         c.m_conditions.Add(new CIntFieldMatchData(g_int_u1, MATCH_MODE_VALUE, 0, 3));
     },
     1, false, false},
    {"Relaxed",
     [](CEntMatchData& c) {
         c.m_conditions.Add(Text(a_str_name, "Rex"));
         // The condition is the same as in WholeTextOfFirstKey; this flag alone costs it the key.
         c.m_bRelaxed = TRUE;
     },
     1, false, false},
    {"DeferredIndex", [](CEntMatchData& c) { c.m_conditions.Add(Text(a_str_name, "Rex")); }, 0, false, false},
    {"RecordOpenForEditing", [](CEntMatchData& c) { c.m_conditions.Add(Text(a_str_name, "Rex")); }, 1, true, false},
};

class ChangeKeyOfCondition : public ChangeKeyTest, public ::testing::WithParamInterface<CKeyCase> {};

TEST_P(ChangeKeyOfCondition, IsGivenOnlyWhereEveryChangeThatCouldAlterTheAnswerIsLogged)
{
    const CKeyCase& c = GetParam();
    MakeIndex(c.nInternal);
    const DWORD nRex = AddIndexed("Rex");
    // Opened after the record is in the index and held across the question below, since it is the
    // open edit itself that must withhold the key.
    CEnt* pCopy = c.bOpenForEditing ? t.reg.LoadEntForEdit(nRex) : nullptr;
    CEntMatchData condition;
    c.make(condition);
    uint64_t nKey = 0;
    // The comparison with FALSE turns the BOOL into a bool to match bKeyed. EXPECT rather than
    // ASSERT lets a failure go on to the release of the edit copy.
    EXPECT_EQ(c.bKeyed, pIndex->GetChangeKey(condition, nKey) != FALSE);
    if (pCopy != nullptr)
        t.reg.ReleaseEditedEnt(pCopy);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ChangeKeyOfCondition, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<CKeyCase>& info) { return info.param.pszName; });

// The lambdas in kChangeCases stand outside the fixture and need this form with the register and
// index passed in. Inside a fixture's test the member of the same name hides it.
DWORD AddIndexed(CTestRegister& t, CRegIndex& index, const char* pszName)
{
    const DWORD n = t.Add(pszName);
    index.InsertRecord(n);
    return n;
}

// change runs between taking the mark and asking about it. It returns the edit copy it left open,
// which the test then releases, or nullptr.
struct CChangeCase {
    const char* pszName;
    // What happens to the index (holding "Max" and "Rex") after the mark; a record it
    // leaves open for editing.
    std::function<CEnt*(CTestRegister&, CRegIndex&, DWORD nRex)> change;
    bool bUnchanged;
};

void PrintTo(const CChangeCase& c, std::ostream* pOut) { *pOut << c.pszName; }

const CChangeCase kChangeCases[] = {
    {"Nothing", [](CTestRegister&, CRegIndex&, DWORD) -> CEnt* { return nullptr; }, true},
    {"OtherNamesPutIn",
     [](CTestRegister& t, CRegIndex& index, DWORD) -> CEnt* {
         // One name is longer than "Rex" and one shorter. The key stands for the whole text, so
         // neither a name that begins with it nor a beginning of it counts as a change.
         AddIndexed(t, index, "Rexa");
         AddIndexed(t, index, "Re");
         return nullptr;
     },
     true},
    {"OtherNameTakenOut",
     [](CTestRegister&, CRegIndex& index, DWORD) -> CEnt* {
         // Position 0 is "Max", which sorts before "Rex".
         index.RemoveRecord(index.GetEntNo(0));
         return nullptr;
     },
     true},
    {"NameDifferingInCaseAndAccentsPutIn",
     [](CTestRegister& t, CRegIndex& index, DWORD) -> CEnt* {
         // The hex escape ends before X, which is no hex digit, so this is three characters: r, an
         // accented E and X. It folds like the "REX" searched for.
         AddIndexed(t, index, "r\xC9X");
         return nullptr;
     },
     false},
    {"NameTakenOut",
     [](CTestRegister&, CRegIndex& index, DWORD nRex) -> CEnt* {
         index.RemoveRecord(nRex);
         return nullptr;
     },
     false},
    {"EntriesReplaced",
     [](CTestRegister&, CRegIndex& index, DWORD) -> CEnt* {
         // The same records give the same entries again, but they were replaced without a logged
         // change per record, so the mark no longer holds.
         index.BuildFrom(nullptr);
         return nullptr;
     },
     false},
    {"Emptied",
     [](CTestRegister&, CRegIndex& index, DWORD) -> CEnt* {
         index.Clear();
         return nullptr;
     },
     false},
    {"ReadAgain",
     [](CTestRegister&, CRegIndex& index, DWORD) -> CEnt* {
         // The index is stored in full before it is read back into itself, so it ends with the
         // entries it had and must still refuse the old mark.
         LoadObject(StoreObject(index), index);
         return nullptr;
     },
     false},
    {"WrittenWholeAsTheyWere",
     [](CTestRegister&, CRegIndex& index, DWORD) -> CEnt* {
         // The callback leaves the array as it is: handing out the entries for writing is enough
         // to end the mark.
         index.ReplaceEntries([](CEntNoArray&) {});
         return nullptr;
     },
     false},
    {"MoreChangesThanLogged",
     [](CTestRegister& t, CRegIndex& index, DWORD) -> CEnt* {
         // The <= makes one insertion more than CHANGE_LOG_SIZE. No filler name folds like "REX",
         // so the answer itself still holds, but the log can no longer show it.
         for (int i = 0; i <= CRegIndex::CHANGE_LOG_SIZE; ++i)
             AddIndexed(t, index, ("Filler " + std::to_string(i)).c_str());
         return nullptr;
     },
     false},
    {"RecordOpenForEditing",
     [](CTestRegister& t, CRegIndex&, DWORD nRex) -> CEnt* { return t.reg.LoadEntForEdit(nRex); }, false},
};

class ChangeSinceMark : public ChangeKeyTest, public ::testing::WithParamInterface<CChangeCase> {};

TEST_P(ChangeSinceMark, KeepsTheAnswerOnlyWhileNoChangeUnderItsKey)
{
    const CChangeCase& c = GetParam();
    MakeIndex(1);
    AddIndexed("Max");
    const DWORD nRex = AddIndexed("Rex");
    CEntMatchData condition;
    // Written unlike the stored "Rex", so the key has to come from the folded text.
    condition.m_conditions.Add(Text(a_str_name, "REX"));
    uint64_t nKey = 0;
    // An ASSERT, since without a key the check below would mean nothing; no edit copy is open yet
    // that would need releasing.
    ASSERT_TRUE(pIndex->GetChangeKey(condition, nKey));
    // Taken after "Max" and "Rex" went in, so that their own insertions do not count as changes.
    const CRegIndex::CChangeMark mark = pIndex->GetChangeMark();
    CEnt* pOpen = c.change(t, *pIndex, nRex);
    EXPECT_EQ(c.bUnchanged, pIndex->IsUnchangedFor(mark, nKey) != FALSE);
    if (pOpen != nullptr)
        t.reg.ReleaseEditedEnt(pOpen);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangeSinceMark, ::testing::ValuesIn(kChangeCases),
                         [](const ::testing::TestParamInfo<CChangeCase>& info) { return info.param.pszName; });

} // namespace
