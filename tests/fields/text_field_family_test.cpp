/*
 * Pins down how a text field behaves, from its displayed text to its stored forms. Values built by
 * the Text helper are handed to comparison keys, match conditions and replace orders, and the
 * tests check the answers as well as the exact bytes and strings that conditions and keys save and
 * load. The import tests parse an options string, then decode text under such options, with two
 * global hooks supplying the field configuration and the lookup table. The last test writes
 * settings into a register and reads them back.
 */
#include "fields/ent_config.h"
#include "fields/field_family_errors.h"
#include "fields/field_family_support.h"
#include "fields/text_field_compare_data.h"
#include "fields/text_field_match_data.h"
#include "fields/text_field_replace_data.h"
#include "fields/text_field_settings.h"
#include "fields/text_field_val.h"
#include "fields/text_import_options.h"
#include "foundation/string_array_codec.h"
#include "storage/reg.h"
#include "tests/fields/family_test_util.h"

namespace {

// A null pointer skips SetTextValue and so gives a value that was never set. The caller owns the
// result; where a test passes Text(...).get() straight into a call, the temporary lives until the
// full expression ends, so the raw pointer holds for that call.
std::unique_ptr<CTextFieldVal> Text(const char* pszText, EField nField = a_str_name)
{
    std::unique_ptr<CTextFieldVal> p(new CTextFieldVal(nField));
    if (pszText != nullptr)
        p->SetTextValue(pszText);
    return p;
}

// "José" and "smíth" in Windows-1252.
const char kJoseAccented[] = "Jos\xE9";
// A hex escape takes in every hex digit that follows it, so a letter from a to f right after the
// code would become part of it. The t ends it here.
const char kSmithAccented[] = "sm\xEDth";

} // namespace

TEST(TextFieldFamily, Texts)
{
    // Line ends turn into a comma and a space, and the blank line adds no empty item between
    // Bristol and Avon.
    EXPECT_EQ(Text("12 High Street\r\nBristol\r\n\r\nAvon")->GetText(), "12 High Street, Bristol, Avon");
    EXPECT_EQ(Text("a\r\n\r\nb")->GetText(), "a, b");
    // A carriage return alone is not a line end and stays in the text.
    EXPECT_EQ(Text("a\rb")->GetText(), "a\rb");
    // The edit text holds the first line only, with dots to show that more lines follow.
    EXPECT_EQ(Text("one\r\ntwo\r\nthree")->GetEditText(), "one...");
    EXPECT_EQ(Text("single")->GetEditText(), "single");
    // The interchange text: numeric references, one reference per line end, ISO-8859-15.
    EXPECT_EQ(Text("a & b\r\n<c>")->GetXmlValue(), "a &#038; b&#013;&#060;c&#062;");
    // The euro sign is 80 in Windows-1252 but A4 in ISO-8859-15, and S with caron moves from 8A to
    // A6. E9 is the same letter in both and passes unchanged.
    EXPECT_EQ(Text("5 \x80 \x8A\xE9")->GetXmlValue(), "5 \xA4 \xA6\xE9");
    EXPECT_EQ(Text("x")->GetXmlTypeName(), "string");
    EXPECT_EQ(Text(nullptr)->GetCanonicalText(), "");
    // An empty text counts as not set, just like a value that was never given one.
    EXPECT_TRUE(Text("")->IsNotSet());
    // This is an import options string, not a text of the value: no case change, no split
    // character, no lookup table, no external key.
    EXPECT_EQ(Text(nullptr)->GetDefaultText(), "0,,,f");

    // The filename parameter is recognised in either case and keeps what follows the last slash or
    // backslash; a text without one comes back whole. The other parameters leave the text alone.
    struct Param {
        const char* text;
        const char* param;
        const char* result;
    } params[] = {
        {"photos/rex.jpg", "FILENAME", "rex.jpg"},
        {"C:\\Photos\\Rex.jpg", "filename", "Rex.jpg"},
        {"plain", "filename", "plain"},
        {"a/b", "mask=x", "a/b"},
        {"a/b", "element=2", "a/b"},
    };
    for (const Param& p : params) {
        CStringArray list;
        list.Add(p.param);
        EXPECT_EQ(Text(p.text)->FormatWithParams(list, nullptr, 0), p.result) << p.text;
    }
}

TEST(TextFieldFamily, EqualityAndOrdering)
{
    EXPECT_TRUE(Text(nullptr)->IsEqual(Text(nullptr).get()));
    EXPECT_EQ(Text(nullptr)->Compare(Text(nullptr).get(), nullptr), 0);
    // IsEqual tells case apart, while Compare under the key below does not, so two values can tie
    // in a sort and still be unequal.
    EXPECT_FALSE(Text("apple")->IsEqual(Text("Apple").get()));
    CTextFieldCompareData key(a_str_name, TRUE, 0);
    EXPECT_EQ(Text("apple")->Compare(Text("Apple").get(), &key), 0);

    // Named variables keep these values alive, because the vector holds plain pointers to them.
    auto zebra = Text("Zebra"), unset = Text(nullptr), apple = Text("apple");
    std::vector<CFieldVal*> values = {unset.get(), zebra.get(), apple.get()};
    // The results list positions in values: apple, Zebra, unset. Descending order swaps the two
    // texts but leaves the unset value last, so it is not a mere reversal.
    EXPECT_EQ(SortedPositions(values, CTextFieldCompareData(a_str_name, TRUE, 0)), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(SortedPositions(values, CTextFieldCompareData(a_str_name, FALSE, 0)), (std::vector<int>{1, 2, 0}));
    CTextFieldCompareData prefix(a_str_name, TRUE, TEXT_COMPARE_PREFIX);
    // The argument supplies the prefix: only the first three letters of Smithson are held against
    // smi, ignoring case.
    EXPECT_EQ(Text("Smithson")->Compare(Text("smi").get(), &prefix), 0);
    CTextFieldCompareData suffix(a_str_name, TRUE, TEXT_COMPARE_SUFFIX);
    EXPECT_EQ(Text("Johnson")->Compare(Text("SON").get(), &suffix), 0);
    // Texts sorted in full are also sorted by their beginnings, so a prefix key can share the
    // plain order. Endings follow a different order.
    EXPECT_TRUE(prefix.IsSameOrder(&key));
    EXPECT_FALSE(suffix.IsSameOrder(&key));
}

TEST(TextFieldFamily, ConditionMatching)
{
    // Accents are ignored even where case counts, so Jose matches the accented form but not jose.
    // A text shorter than the pattern fails, and an empty pattern does not match a text that has
    // content.
    struct Case {
        int flags;
        const char* pattern;
        const char* text;
        bool matches;
    } cases[] = {
        {TEXT_MATCH_LEFT | TEXT_MATCH_IGNORE_CASE, "smi", "Smith", true},
        {TEXT_MATCH_LEFT | TEXT_MATCH_IGNORE_CASE, "smi", "SMITHSON", true},
        {TEXT_MATCH_LEFT | TEXT_MATCH_IGNORE_CASE, "smi", "Asmith", false},
        {TEXT_MATCH_LEFT, "smi", "Smith", false},
        {TEXT_MATCH_EXACT, "Jose", kJoseAccented, true},
        {TEXT_MATCH_EXACT, "Jose", "jose", false},
        {TEXT_MATCH_RIGHT | TEXT_MATCH_IGNORE_CASE, "son", "Johnson", true},
        {TEXT_MATCH_RIGHT | TEXT_MATCH_IGNORE_CASE, "son", "Son", true},
        {TEXT_MATCH_RIGHT | TEXT_MATCH_IGNORE_CASE, "son", "on", false},
        {TEXT_MATCH_CONTAINS, "abc", "xxabcxx", true},
        {TEXT_MATCH_CONTAINS, "abc", "xxABCxx", false},
        {TEXT_MATCH_CONTAINS | TEXT_MATCH_IGNORE_CASE, "abc", "xxABCxx", true},
        {TEXT_MATCH_EXACT | TEXT_MATCH_IGNORE_CASE, "", "anything", false},
        {TEXT_MATCH_EXACT, "smith", kSmithAccented, true},
        {TEXT_MATCH_EXACT, "smith", "Smith", false},
    };
    for (const Case& c : cases) {
        CTextFieldMatchData condition(a_str_name, 0, c.flags, c.pattern);
        EXPECT_EQ(bool(Text(c.text)->Matches(&condition)), c.matches) << c.flags << " " << c.pattern << " " << c.text;
    }
    // Mode 2 matches only values that are not set and mode 1 those that are; neither needs a
    // pattern. Mode 0, used in the table above, compares with the pattern.
    CTextFieldMatchData notSet(a_str_name, 2), any(a_str_name, 1);
    EXPECT_TRUE(Text(nullptr)->Matches(&notSet));
    EXPECT_FALSE(Text(nullptr)->Matches(&any));
    EXPECT_FALSE(Text("x")->Matches(&notSet));
}

TEST(TextFieldFamily, DescriptionsFormsAndIndexKeys)
{
    // The low two bits of the flags pick the kind of match: 0 whole text, 1 left, 2 right, 3
    // contains. Adding 4 ignores case, so 5 is a left match ignoring case and 3 is a case
    // sensitive contains.
    EXPECT_EQ(CTextFieldMatchData(a_str_name, 0, 5, "Smi").GetDescription(), "left matches 'Smi'");
    EXPECT_EQ(CTextFieldMatchData(a_str_name, 0, 3, "x").GetDescription(), "contains 'x', case sensitive");
    EXPECT_EQ(CTextFieldMatchData(a_str_name, 0, 6, "x").GetDescription(), "right matches 'x'");
    EXPECT_EQ(CTextFieldMatchData(a_str_name, 0, 4, "x").GetDescription(), "matches 'x'");
    EXPECT_EQ(CTextFieldMatchData(a_str_name, 2).GetDescription(), "not set");
    // A default condition already carries left match flags, but its mode is 2, so they have no
    // effect until the mode changes.
    CTextFieldMatchData fresh;
    EXPECT_EQ(fresh.m_nFlags, 5);
    EXPECT_EQ(fresh.m_nMode, 2);

    CTextFieldMatchData condition(a_str_name, 0, 5, "Sm");
    CStringArray items;
    // The text form is an encoded array of four strings: a type letter, the base class's own text,
    // the flags and the pattern.
    ASSERT_TRUE(DecodeStringArray(condition.SaveToString(), items));
    ASSERT_EQ(items.GetSize(), 4);
    EXPECT_EQ(items[0], "a");
    EXPECT_EQ(items[1], condition.CFieldMatchData::SaveToString());
    EXPECT_EQ(items[2], "5");
    EXPECT_EQ(items[3], "Sm");
    CTextFieldMatchData back;
    ASSERT_TRUE(back.LoadFromString(condition.SaveToString()));
    EXPECT_TRUE(back.IsEqual(&condition));
    // Negative flags make the whole load fail.
    items.SetAt(2, "-1");
    EXPECT_FALSE(back.LoadFromString(EncodeStringArray(items)));

    // The base class part takes the first five bytes. After the 0x89 tag come the version, the
    // flags in four bytes with the lowest first, then the pattern's length and its characters.
    const Bytes own = StoreOwnForm(condition);
    EXPECT_EQ(own, (Bytes{0x88, 1, 34, 0, 0, 0x89, 1, 5, 0, 0, 0, 2, 'S', 'm'}));
    auto loaded = LoadCondition(StoreCondition(&condition));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsEqual(&condition));
    // Byte 6 is the version and byte 7 the low byte of the flags. A version 0 form holding 1 loads
    // as 5, so the bit for ignoring case is added on the way in.
    Bytes v0 = own;
    v0[6] = 0;
    v0[7] = 1;
    CTextFieldMatchData old;
    EXPECT_EQ(LoadOwnForm(old, v0).id, 0);
    EXPECT_EQ(old.m_nFlags, 5);
    Bytes v2 = own;
    v2[6] = 2;
    // The target still holds flags 5 from the load before. A refused version resets flags and
    // pattern instead of leaving the old condition in place.
    ReadOutcome r = LoadOwnForm(old, v2);
    EXPECT_EQ(r.id, IDS_UNSUPPORTED_TEXT_FIELD_MATCH);
    EXPECT_EQ(old.m_nFlags, 0);
    EXPECT_EQ(old.m_strPattern, "");
    // Dropping the last byte leaves a pattern shorter than its stated length of 2, which is
    // reported as -1 and not as an unsupported version.
    Bytes cut(own.begin(), own.end() - 1);
    EXPECT_EQ(LoadOwnForm(old, cut).id, -1);

    CTextFieldCompareData key(a_str_name, TRUE, 24);
    EXPECT_EQ(StoreOwnForm(key), (Bytes{0x83, 0, 34, 0, 1, 0x84, 0, 24, 0, 0, 0}));
    auto keyBack = RoundTripKey(&key);
    ASSERT_TRUE(keyBack);
    EXPECT_TRUE(keyBack->IsEqual(&key));
    // The second tag must be 0x84. This load comes last because its failure clears the flags of
    // key, which the round trip above still compares against.
    EXPECT_EQ(LoadOwnForm(key, Bytes{0x83, 0, 34, 0, 1, 0x85, 0, 24, 0, 0, 0}).id, IDS_TEXT_FIELD_COMPARE_EXPECTED);
    EXPECT_EQ(key.m_nFlags, 0);

    // A condition yields an index key only if it ignores case and fixes the whole text, its
    // beginning or its end. A contains match has no single range in an ordered index, and flags 1
    // fail because case counts there.
    struct Index {
        int flags;
        bool result;
        int keyFlags;
    } indexes[] = {
        {4, true, 0}, {5, true, 8}, {6, true, 24}, {7, false, 0}, {1, false, 0},
    };
    for (const Index& i : indexes) {
        IndexKey k = MakeIndexKeyOf(CTextFieldMatchData(a_str_name, 0, i.flags, "Smi"));
        EXPECT_EQ(bool(k.bResult), i.result) << i.flags;
        if (i.result) {
            EXPECT_EQ(static_cast<CTextFieldCompareData*>(k.pKey.get())->m_nFlags, i.keyFlags);
        }
    }
    // The range covers texts beginning with smi in any case; Smyth falls outside at its third
    // letter.
    IndexKey left = MakeIndexKeyOf(CTextFieldMatchData(a_str_name, 0, 5, "Smi"));
    EXPECT_TRUE(InIndexRange(left, *Text("Smithson")));
    EXPECT_FALSE(InIndexRange(left, *Text("Smyth")));

    EXPECT_FALSE(CTextFieldMatchData(a_str_name, 0, 0, "x").MatchesVaryingValues());
    // Ignoring case lets both x and X match, so the matching values can differ from one another.
    EXPECT_TRUE(CTextFieldMatchData(a_str_name, 0, 4, "x").MatchesVaryingValues());
    EXPECT_FALSE(CTextFieldMatchData(a_str_name, 2).MatchesVaryingValues());
}

TEST(TextFieldFamily, Replace)
{
    // Mode 0 acts on values that match, mode 2 only on values that are not set, and mode 1 without
    // a match condition. Changed reports a different result, not a match: replacing John with John
    // gives false.
    struct Case {
        int mode, flags;
        const char* match;
        // TRUE puts the replacement over the matched part only; FALSE puts the overwrite text over
        // the whole value. Either result is trimmed, so removing Jr from John Jr leaves no
        // trailing space, and a result left empty makes the value not set.
        BOOL replaceMatching;
        const char* replacement;
        BOOL all;
        const char* overwrite;
        const char* before; // null: not set
        bool changed;
        const char* after; // null: not set
    } cases[] = {
        {0, 7, "road", TRUE, "Road", TRUE, "", "1 High road, Low ROAD", true, "1 High Road, Low Road"},
        {0, 7, "road", TRUE, "Road", FALSE, "", "1 High road, Low ROAD", true, "1 High Road, Low ROAD"},
        {0, 5, "Mr", TRUE, "Dr", FALSE, "", "Mr Smith", true, "Dr Smith"},
        {0, 6, "Jr", TRUE, "", FALSE, "", "John Jr", true, "John"},
        {0, 4, "John", TRUE, "", FALSE, "", "john", true, nullptr},
        {0, 4, "John", TRUE, "John", FALSE, "", "John", false, "John"},
        {2, 4, "", FALSE, "", FALSE, "None", nullptr, true, "None"},
        {2, 4, "", FALSE, "", FALSE, "None", "Set", false, "Set"},
        {0, 0, "smith", FALSE, "", FALSE, "X", "Smith", false, "Smith"},
        {0, 0, "smith", FALSE, "", FALSE, "X", kSmithAccented, true, "X"},
        {1, 4, "", FALSE, "", FALSE, "  padded  ", "old", true, "padded"},
        // An empty text to replace in every occurrence ends at once and changes nothing.
        {1, 7, "", TRUE, "x", TRUE, "", "abc", false, "abc"},
    };
    for (const Case& c : cases) {
        CTextFieldReplaceData r(a_str_name);
        r.m_nMode = c.mode;
        r.m_nMatchFlags = c.flags;
        r.m_strMatch = c.match;
        r.m_bReplaceMatching = c.replaceMatching;
        r.m_strReplacement = c.replacement;
        r.m_bAllOccurrences = c.all;
        r.m_strOverwrite = c.overwrite;
        auto value = Text(c.before);
        EXPECT_EQ(bool(value->ApplyReplace(&r)), c.changed) << c.match << " " << (c.before ? c.before : "-");
        // An unset value also has an empty canonical text, so its state is asked for directly.
        if (c.after == nullptr) {
            EXPECT_TRUE(value->IsNotSet());
        } else {
            EXPECT_EQ(value->GetCanonicalText(), c.after);
        }
    }
    CTextFieldReplaceData clear(a_str_name);
    clear.m_nMode = 1;
    clear.m_bClear = TRUE;
    auto set = Text("x"), unset = Text(nullptr);
    EXPECT_TRUE(set->ApplyReplace(&clear));
    EXPECT_TRUE(set->IsNotSet());
    EXPECT_EQ(set->m_value, "");
    // Clearing a value that is already unset is no change.
    EXPECT_FALSE(unset->ApplyReplace(&clear));

    // The new order starts from the current value: whole text, ignoring case, with Rex as the text
    // to find. The caller owns it, and the clone below as well.
    std::unique_ptr<CFieldReplaceData> made(Text("Rex")->CreateReplaceData(a_str_name));
    auto* pMade = static_cast<CTextFieldReplaceData*>(made.get());
    EXPECT_EQ(pMade->m_nMode, 0);
    EXPECT_EQ(pMade->m_nMatchFlags, 4);
    EXPECT_EQ(pMade->m_strMatch, "Rex");
    std::unique_ptr<CCloneableObject> clone(pMade->Clone());
    EXPECT_TRUE(pMade->IsEqual(clone.get()));
}

TEST(TextFieldFamily, ImportOptions)
{
    // The four parts are case, split, table and key. A case number of 7 falls back to 0, missing
    // parts read as empty, and a fifth part is ignored: in the 0,,,,t row the t comes too late to
    // set the key.
    struct Case {
        const char* text;
        int nCase;
        const char* split;
        const char* table;
        BOOL key;
    } cases[] = {
        {"2,|,,t", 2, "|", "", TRUE}, {"7,x", 0, "x", "", FALSE},   {"", 0, "", "", FALSE},
        {"0,,,f", 0, "", "", FALSE},  {"0,,,,t", 0, "", "", FALSE}, {"1,,breeds.txt,t", 1, "", "breeds.txt", TRUE},
    };
    for (const Case& c : cases) {
        CTextImportOptions options;
        ParseTextImportOptions(c.text, options);
        EXPECT_EQ(options.m_nCase, c.nCase) << c.text;
        EXPECT_EQ(options.m_strSplit, c.split) << c.text;
        EXPECT_EQ(options.m_strLookupTable, c.table) << c.text;
        EXPECT_EQ(options.m_bExternalKey, c.key) << c.text;
    }
    CTextImportOptions options;
    ParseTextImportOptions("2,|,,t", options);
    EXPECT_EQ(FormatTextImportOptions(options), "2,|,,t");
    ParseTextImportOptions("1,,breeds.txt,t", options);
    EXPECT_EQ(DescribeTextImportOptions(options, FALSE), "make UPPER CASE, lookup via breeds.txt, external key");
    ParseTextImportOptions("3,;,,f", options);
    // TRUE describes a multiline field, where the split character applies.
    EXPECT_EQ(DescribeTextImportOptions(options, TRUE), "make Sentence case., multiline split at ;");
    EXPECT_EQ(DescribeTextImportOptions(CTextImportOptions(), FALSE), "");
}

TEST(TextFieldFamily, ImportDecoding)
{
    // The hook is a plain function pointer, so its lambda cannot capture. A static variable can be
    // used without capture and leads it to the local configuration.
    static CEntConfig* s_pConfig = nullptr;
    CEntConfig config;
    config.AddTextField(g_strmulti_notes, FIELDFLAG_MULTILINE, "Notes\nNotes\nNotes\nNotes\n10");
    config.AddTextField(a_str_name, 0, "Name\nName\nName\nName\n10");
    s_pConfig = &config;
    g_pfnFieldConfigOf = [](CReg*, EField) -> const CEntConfig* { return s_pConfig; };
    // The table knows only the upper case key, so finding lab under option 1 shows that case is
    // changed before the lookup. When nothing is found the changed text is kept, as with POODLE.
    CTextFieldVal::s_pfnLookupImportText = [](LPCTSTR pszTable, LPCTSTR pszKey, CString& strValue) -> BOOL {
        if (CString(pszTable) != "breeds.txt" || CString(pszKey) != "LAB")
            return FALSE;
        strValue = "Labrador";
        return TRUE;
    };
    // In the multiline field each piece is trimmed and empty ones are dropped, so blanks alone
    // give an unset value, while the single line field keeps them. Splitting pays no heed to
    // brackets: b (c|d) is cut inside them.
    struct Case {
        EField field;
        const char* text;
        const char* options;
        const char* result;
    } cases[] = {
        {a_str_name, "", "0,,,f", nullptr},
        {a_str_name, "  ", "0,,,f", "  "},
        {g_strmulti_notes, "  ", "0,|,,f", nullptr},
        {g_strmulti_notes, " a | b (c|d) || e ", "0,|,,f", "a\r\nb (c\r\nd)\r\ne"},
        {g_strmulti_notes, "x\ny", "0,,,f", "x\r\ny"},
        {a_str_name, "lab", "1,,breeds.txt,f", "Labrador"},
        {a_str_name, "poodle", "1,,breeds.txt,f", "POODLE"},
        {a_str_name, "rex", "4,,,f", "Rex"},
    };
    for (const Case& c : cases) {
        CTextFieldVal value(c.field);
        CFieldValArray values;
        // An empty import still succeeds and yields one value, which is not set.
        EXPECT_EQ(value.DecodeImportText(nullptr, c.text, c.options, values), 1) << c.text;
        ASSERT_EQ(values.GetSize(), 1);
        auto* p = static_cast<CTextFieldVal*>(values[0]);
        if (c.result == nullptr) {
            EXPECT_TRUE(p->IsNotSet()) << c.text;
        } else {
            EXPECT_EQ(p->m_value, c.result) << c.text;
        }
    }
    // The same options read differently by field: a multiline field reports the split and leaves
    // out lookup and key, a single line field does the reverse.
    EXPECT_EQ(CTextFieldVal(g_strmulti_notes).GetImportOptionsText("0,|,x,t"), "multiline split at |");
    EXPECT_EQ(CTextFieldVal(a_str_name).GetImportOptionsText("0,|,x,t"), "lookup via x, external key");
    // The hooks are global and s_pConfig points at the local configuration, so they are taken down
    // before it goes out of scope.
    g_pfnFieldConfigOf = nullptr;
    CTextFieldVal::s_pfnLookupImportText = nullptr;
}

TEST(TextFieldSettings, StoredAmongTheRegisterSettings)
{
    CReg reg;
    CTextFieldSettings empty;
    empty.Load(reg, a_str_name);
    EXPECT_TRUE(empty.IsEqual(CTextFieldSettings()));
    // Default settings match what an empty register already yields, so Store has nothing to change
    // and returns false.
    EXPECT_FALSE(CTextFieldSettings().Store(reg, a_str_name));
    EXPECT_EQ(CTextFieldSettings::GetSettingName(a_str_name, "value"), "txtfldsetting_34_value");

    CTextFieldSettings settings;
    settings.m_strText = "Unknown";
    // Any nonzero flag is stored as t, and the settings read back still equal these, so flags
    // compare by truth and not by number.
    settings.m_bSetOnInsert = 7;
    EXPECT_TRUE(settings.Store(reg, a_str_name));
    EXPECT_EQ(reg.GetSetting("txtfldsetting_34_value"), "Unknown");
    EXPECT_EQ(reg.GetSetting("txtfldsetting_34_setvalueoninsert"), "t");
    EXPECT_EQ(reg.GetSetting("txtfldsetting_34_setvalueonupdate"), "f");
    // Storing the same settings again changes nothing and reports false.
    EXPECT_FALSE(settings.Store(reg, a_str_name));
    CTextFieldSettings back;
    back.Load(reg, a_str_name);
    EXPECT_TRUE(back.IsEqual(settings));
    back.m_strText = "unknown";
    EXPECT_FALSE(back.IsEqual(settings));
}
