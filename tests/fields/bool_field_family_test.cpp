/*
 * Tests how a boolean field value prints, imports, matches, sorts, is stored and is replaced,
 * along with the condition, sort and replace objects that act on it. The fixture builds a small
 * dictionary in m_config and points the global g_pfnFieldConfigOf at a function returning it,
 * which is where the texts get their words. That hook is set before each test and cleared after
 * it. As a state, 2 means unset; as a condition's setting, 2 means either.
 */
#include "fields/bool_field_compare_data.h"
#include "fields/bool_field_match_data.h"
#include "fields/bool_field_replace_data.h"
#include "fields/bool_field_val.h"
#include "fields/ent_config.h"
#include "fields/field_family_errors.h"
#include "fields/field_family_support.h"
#include "foundation/string_array_codec.h"
#include "tests/fields/family_test_util.h"

namespace {

CStringArray MakeList(std::initializer_list<const char*> items)
{
    CStringArray list;
    for (const char* p : items)
        list.Add(p);
    return list;
}

// A dictionary with the user flags and a sex flag whose FALSE shows as the empty text.
class FlagFamily : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sexWords = MakeList({"&Female", "&Male"});
        m_sexAlt = MakeList({"Female,F,Bitch", "Male,M,Dog"});
        s_pConfig = &m_config;
        m_config.AddBoolField(a_flag_male, FIELDFLAG_NO_SHOWS_EMPTY, "Sex\nSex\nSex\nSex\n4", &m_sexWords, &m_sexAlt,
                              -1, -1, -1);
        m_config.AddUserFlagFields();
        // A lambda converts to a plain function pointer only if it captures nothing, so the
        // dictionary is reached through the static s_pConfig, which is set first.
        g_pfnFieldConfigOf = [](CReg*, EField) -> const CEntConfig* { return s_pConfig; };
    }
    // m_config dies with the fixture object but the hook is global, so it is cleared to keep later
    // code from being handed a destroyed dictionary.
    void TearDown() override { g_pfnFieldConfigOf = nullptr; }

    // State 2 skips SetValue and leaves the value as constructed, which is unset; 0 and 1 are
    // stored as FALSE and TRUE.
    static std::unique_ptr<CBOOLFieldVal> Flag(EField nField, int nState)
    {
        std::unique_ptr<CBOOLFieldVal> p(new CBOOLFieldVal(nField));
        if (nState != 2)
            p->SetValue(nState);
        return p;
    }

    static const CEntConfig* s_pConfig;
    // Declared ahead of m_config, so they are destroyed after it and the addresses given to
    // AddBoolField stay valid for its whole life.
    CStringArray m_sexWords, m_sexAlt;
    CEntConfig m_config;
};

const CEntConfig* FlagFamily::s_pConfig = nullptr;

TEST_F(FlagFamily, TextsFromTheFieldWords)
{
    EXPECT_EQ(Flag(g_flag_u1, 1)->GetText(), "Yes");
    EXPECT_EQ(Flag(g_flag_u1, 0)->GetText(), "No");
    EXPECT_EQ(Flag(g_flag_u1, 2)->GetText(), "");
    EXPECT_EQ(Flag(a_flag_male, 1)->GetText(), "Male");
    EXPECT_EQ(Flag(a_flag_male, 0)->GetText(), "");
    EXPECT_EQ(Flag(a_flag_male, 0)->GetEditText(), "Female");
    EXPECT_EQ(Flag(g_flag_u1, 1)->GetCanonicalText(), "t");
    EXPECT_EQ(Flag(g_flag_u1, 0)->GetXmlValue(), "0");
    EXPECT_EQ(Flag(g_flag_u1, 0)->GetXmlTypeName(), "bool");
    CStringArray params = MakeList({"no", "yes"});
    EXPECT_EQ(Flag(g_flag_u1, 1)->FormatWithParams(params, nullptr, 0), "yes");
    // Parameters are picked by setting: with one entry, FALSE finds index 0 and prints nope, while
    // TRUE has no index 1 and falls back to the field's own Yes.
    CStringArray one = MakeList({"nope"});
    EXPECT_EQ(Flag(g_flag_u1, 1)->FormatWithParams(one, nullptr, 0), "Yes");
    EXPECT_EQ(Flag(g_flag_u1, 0)->FormatWithParams(one, nullptr, 0), "nope");

    EXPECT_EQ(CBOOLFieldMatchData(a_flag_male, 0, 1).GetDescription(), "male");
    EXPECT_EQ(CBOOLFieldMatchData(g_flag_u2, 0, 0).GetDescription(), "no");
    EXPECT_EQ(CBOOLFieldMatchData(g_flag_u2, 0, 2).GetDescription(), "matches either setting");
    EXPECT_EQ(CBOOLFieldMatchData(g_flag_u2, 1).GetDescription(), "matches any value");
}

TEST_F(FlagFamily, ImportDecodingAndOptions)
{
    CBOOLFieldVal flag(g_flag_u1);
    // FALSE words come before the colon and TRUE words after it, with commas between synonyms. A
    // third part lists words for unset, so f:t:?,unknown turns Unknown into an unset value,
    // whatever its case.
    const CString strDefault = flag.GetDefaultText();
    EXPECT_EQ(strDefault, "No,N:Yes,Y");
    struct Case {
        const char* options;
        const char* text;
        int result;
        int state;
    } cases[] = {
        {strDefault, "no", 1, 0},
        {strDefault, "N", 1, 0},
        {strDefault, "YES", 1, 1},
        {strDefault, "y", 1, 1},
        {strDefault, "", 1, 2},
        {strDefault, "maybe", 0, 0},
        {"0:1", "1", 1, 1},
        {"0:1", "Yes", 0, 0},
        {"nocolon", "nocolon", 0, 0},
        {"nocolon", "", 1, 2},
        {"f:t:?,unknown", "Unknown", 1, 2},
    };
    for (const Case& c : cases) {
        CFieldValArray values;
        EXPECT_EQ(flag.DecodeImportText(nullptr, c.text, c.options, values), c.result) << c.options << " " << c.text;
        ASSERT_EQ(values.GetSize(), c.result);
        if (c.result == 1) {
            auto* p = static_cast<CBOOLFieldVal*>(values[0]);
            EXPECT_EQ(p->IsNotSet(), c.state == 2) << c.text;
            if (c.state != 2) {
                EXPECT_EQ(!p->m_value, c.state == 0) << c.text;
            }
        }
    }
    EXPECT_EQ(flag.GetImportOptionsText(strDefault), "No='No,N', Yes='Yes,Y', =''");
    EXPECT_EQ(flag.GetImportOptionsText(""), "No='No,N', Yes='Yes,Y', =''");
    EXPECT_EQ(Flag(a_flag_male, 0)->GetImportOptionsText("F:M"), "Female='F', Male='M'");
}

TEST_F(FlagFamily, MatchingOrderingAndKeys)
{
    struct Case {
        // Mode 0 compares with the setting, mode 1 accepts a value that is set and mode 2 one that
        // is unset. An unset value fails mode 0 even when the setting is 2.
        int mode, setting, state;
        bool matches;
    } cases[] = {
        {0, 1, 1, true},
        {0, 1, 0, false},
        {0, 0, 0, true},
        {0, 0, 1, false},
        {0, 1, 2, false},
        {1, 0, 1, true},
        {1, 0, 2, false},
        {2, 0, 2, true},
        {2, 0, 0, false},
        // "either setting" holds for both settings, as its description says
        {0, 2, 1, true},
        {0, 2, 0, true},
        {0, 2, 2, false},
    };
    for (const Case& c : cases) {
        CBOOLFieldMatchData condition(g_flag_u1, c.mode, c.setting);
        EXPECT_EQ(bool(Flag(g_flag_u1, c.state)->Matches(&condition)), c.matches)
            << c.mode << " " << c.setting << " " << c.state;
    }
    // The range for either setting must span FALSE and TRUE, while the range for TRUE must leave
    // FALSE out. Mode 1 gives no usable range, so its bResult is false.
    IndexKey either = MakeIndexKeyOf(CBOOLFieldMatchData(g_flag_u1, 0, 2));
    ASSERT_TRUE(either.bResult);
    EXPECT_TRUE(InIndexRange(either, *Flag(g_flag_u1, 0)));
    EXPECT_TRUE(InIndexRange(either, *Flag(g_flag_u1, 1)));
    IndexKey yes = MakeIndexKeyOf(CBOOLFieldMatchData(g_flag_u1, 0, 1));
    EXPECT_FALSE(InIndexRange(yes, *Flag(g_flag_u1, 0)));
    EXPECT_FALSE(MakeIndexKeyOf(CBOOLFieldMatchData(g_flag_u1, 1)).bResult);

    auto t = Flag(g_flag_u1, 1), n = Flag(g_flag_u1, 2), f = Flag(g_flag_u1, 0);
    std::vector<CFieldVal*> values = {t.get(), n.get(), f.get()};
    // Results are original positions in sorted order. Ascending gives FALSE at 2, TRUE at 0, unset
    // at 1; descending swaps the first two but keeps unset last, so it is no plain reversal.
    EXPECT_EQ(SortedPositions(values, CBOOLFieldCompareData(g_flag_u1, TRUE)), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(SortedPositions(values, CBOOLFieldCompareData(g_flag_u1, FALSE)), (std::vector<int>{0, 2, 1}));

    CBOOLFieldCompareData key(g_flag_u1, TRUE);
    // Slots are allocated before keys are set. Items 0 and 2 hold equal keys and keep that order
    // in both directions, and SetAscending takes effect without refilling the keys.
    key.AllocSortKeys(3);
    key.SetSortKeySetting(0, TRUE);
    key.SetSortKeySetting(1, FALSE);
    key.SetSortKeySetting(2, TRUE);
    EXPECT_EQ(SortedByKeys(3, key), (std::vector<int>{1, 0, 2}));
    key.SetAscending(FALSE);
    EXPECT_EQ(SortedByKeys(3, key), (std::vector<int>{0, 2, 1}));
    key.FreeSortKeys();
}

TEST_F(FlagFamily, StoredAndTextForms)
{
    CBOOLFieldMatchData condition(a_flag_male, 0, 1);
    EXPECT_EQ(StoreOwnForm(condition), (Bytes{0x88, 1, 39, 0, 0, 0x8B, 0, 1}));
    auto loaded = LoadCondition(StoreCondition(&condition));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsEqual(&condition));
    CBOOLFieldMatchData target(g_flag_u1, 0, 1);
    // Only the sixth byte differs from the stored form above, and it is reported as the wrong kind
    // of data. The next load restores it and changes the seventh, which is reported as an
    // unsupported format.
    ReadOutcome r = LoadOwnForm(target, Bytes{0x88, 1, 39, 0, 0, 0x8C, 0, 1});
    EXPECT_EQ(r.text, "Corrupt file (boolean field match data expected)");
    // The target was built with setting 1, so a failed load leaves it reset rather than holding
    // its old contents.
    EXPECT_EQ(target.m_nSetting, 0);
    r = LoadOwnForm(target, Bytes{0x88, 1, 39, 0, 0, 0x8B, 1, 1});
    EXPECT_EQ(r.text, "Corrupt file (unsupported boolean field match data format)");

    CBOOLFieldCompareData key(g_flag_u1, TRUE);
    EXPECT_EQ(StoreOwnForm(key), (Bytes{0x83, 0, 12, 0, 1, 0x86, 0}));
    EXPECT_EQ(LoadOwnForm(key, Bytes{0x83, 0, 12, 0, 1, 0x86, 3}).text,
              "Corrupt file (unsupported boolean field comparison data format)");

    struct Text {
        int setting;
        const char* letter;
    } texts[] = {{0, "f"}, {1, "t"}, {2, "i"}};
    for (const Text& t : texts) {
        CBOOLFieldMatchData c(g_flag_u3, 0, t.setting);
        CStringArray items;
        // The text form is an encoded array of three items with the setting's letter last; either
        // setting is saved as i.
        ASSERT_TRUE(DecodeStringArray(c.SaveToString(), items));
        ASSERT_EQ(items.GetSize(), 3);
        EXPECT_EQ(items[2], t.letter);
        CBOOLFieldMatchData back;
        ASSERT_TRUE(back.LoadFromString(c.SaveToString()));
        EXPECT_TRUE(back.IsEqual(&c));
    }
    CStringArray items;
    items.Add("a");
    // The qualified call takes the base class's text alone, so the array can be assembled by hand:
    // Y loads as TRUE although saving writes t, and x is refused.
    items.Add(condition.CFieldMatchData::SaveToString());
    items.Add("Y");
    CBOOLFieldMatchData yes;
    ASSERT_TRUE(yes.LoadFromString(EncodeStringArray(items)));
    EXPECT_EQ(yes.m_nSetting, 1);
    items.SetAt(2, "x");
    EXPECT_FALSE(yes.LoadFromString(EncodeStringArray(items)));
    EXPECT_EQ(SaveTaggedCondition(&condition).Left(1), "C");
}

TEST_F(FlagFamily, Replace)
{
    // Finding FALSE also catches an unset value, which turns TRUE just like no. The yes value does
    // not match, so it is still set for the clearing step below.
    CBOOLFieldReplaceData noToYes(g_flag_u1);
    noToYes.m_nMode = 0;
    noToYes.m_bFindSetting = FALSE;
    noToYes.m_bNewSetting = TRUE;
    auto no = Flag(g_flag_u1, 0), unset = Flag(g_flag_u1, 2), yes = Flag(g_flag_u1, 1);
    EXPECT_TRUE(no->ApplyReplace(&noToYes));
    EXPECT_TRUE(no->m_value);
    EXPECT_TRUE(unset->ApplyReplace(&noToYes));
    EXPECT_TRUE(unset->IsSet() && unset->m_value);
    EXPECT_FALSE(yes->ApplyReplace(&noToYes));

    CBOOLFieldReplaceData clear(g_flag_u1);
    clear.m_nMode = 1;
    clear.m_bClear = TRUE;
    EXPECT_TRUE(yes->ApplyReplace(&clear));
    EXPECT_TRUE(yes->IsNotSet());
    EXPECT_FALSE(yes->ApplyReplace(&clear));

    std::unique_ptr<CFieldReplaceData> made(Flag(g_flag_u1, 1)->CreateReplaceData(g_flag_u1));
    auto* pMade = static_cast<CBOOLFieldReplaceData*>(made.get());
    EXPECT_EQ(pMade->m_nMode, 0);
    EXPECT_TRUE(pMade->m_bFindSetting);
}

// Texts asked for without a register come from the registered dictionary of the field.
TEST_F(FlagFamily, RegisteredDictionaryAnswersWithoutARegister)
{
    // With the hook gone, the lookup falls to registered dictionaries: Yes before registration and
    // after removal, Male in between. Unregistering has to happen before the fixture destroys
    // m_config.
    g_pfnFieldConfigOf = nullptr;
    EXPECT_EQ(Flag(a_flag_male, 1)->GetText(), "Yes");
    RegisterFieldConfig(&m_config);
    EXPECT_EQ(Flag(a_flag_male, 1)->GetText(), "Male");
    EXPECT_EQ(CBOOLFieldMatchData(a_flag_male, 0, 0).GetDescription(), "female");
    UnregisterFieldConfig(&m_config);
    EXPECT_EQ(Flag(a_flag_male, 1)->GetText(), "Yes");
}

} // namespace
