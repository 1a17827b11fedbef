/*
 * Checks how settings are kept as text in the registry: long strings, numbers, maps, arrays and
 * lists. Strings, maps and arrays go through the long-string form, which stores short text in the
 * entry itself and spreads longer text over extra sections. Most tests write a value, look at the
 * raw text with Stored, and read it back; others plant damaged text with Store and expect the
 * caller's default. The fixture sets the key and profile names before each test, as they decide
 * the registry path. The number tests need no registry and use a plain suite.
 */
#include "foundation/profile_storage.h"

#include "foundation/registry_key.h"
#include "temp_registry.h"

#include <random>
#include <string>

namespace {

class ProfileStorageTest : public TempRegistryTest {
protected:
    void SetUp() override
    {
        // The override hides the base version, so it has to be called; the maker and program names
        // set next form the path that the first test checks.
        TempRegistryTest::SetUp();
        SetRegistryKeyAndProfile("Maker", "Stirpex");
    }

    // Plants a raw stored text.
    void Store(const char* section, const char* entry, const char* text)
    {
        // A failed assertion here ends only this helper, not the test that called it. Writing
        // directly also allows forms that the normal writer would not produce.
        ASSERT_TRUE(AfxProfileWriteString(section, entry, text));
    }
    // The marker tells an entry that is absent from one that is stored as empty.
    CString Stored(const char* section, const char* entry) { return AfxProfileGetString(section, entry, "<missing>"); }
};

TEST_F(ProfileStorageTest, ValuesLiveUnderKeyAndProfile)
{
    EXPECT_STREQ("Software\\Maker\\Stirpex\\Prefs", (const char*)GetProfileRegistryPath("Prefs"));
    ASSERT_TRUE(WriteProfileLongString("Prefs", "Title", "Hello"));
    // Reads through the registry class instead of the profile functions, which proves the real
    // place of the value.
    CRegistryKey key;
    ASSERT_TRUE(key.Open("Prefs", TRUE, KEY_READ, 0, "Software\\Maker\\Stirpex\\", HKEY_CURRENT_USER));
    CString text;
    EXPECT_TRUE(key.ReadString("Title", text));
    // The inline form is the length, the letter b and the text.
    EXPECT_STREQ("5,b,Hello", (const char*)text);
}

TEST_F(ProfileStorageTest, LongStringForms)
{
    ASSERT_TRUE(WriteProfileLongString("S", "Empty", ""));
    // An empty text is stored as a bare "0", which keeps it apart from a missing entry: reading
    // gives "" and not the default.
    EXPECT_STREQ("0", (const char*)Stored("S", "Empty"));
    EXPECT_STREQ("", (const char*)GetProfileLongString("S", "Empty", "default"));
    EXPECT_STREQ("default", (const char*)GetProfileLongString("S", "Missing", "default"));

    // Eighty characters is the longest text kept inline; one more switches to chunks.
    std::string eighty(80, 'e');
    ASSERT_TRUE(WriteProfileLongString("S", "Eighty", eighty.c_str()));
    EXPECT_EQ("80,b," + eighty, std::string(Stored("S", "Eighty")));
    EXPECT_EQ(eighty, std::string(GetProfileLongString("S", "Eighty", "d")));

    std::string eightyOne(81, 'f');
    ASSERT_TRUE(WriteProfileLongString("S", "EightyOne", eightyOne.c_str()));
    // The chunk form holds the total length, the letter a and the chunk size. The text itself goes
    // to sections named after the section, the entry and a running number.
    EXPECT_STREQ("81,a,2000", (const char*)Stored("S", "EightyOne"));
    EXPECT_EQ(eightyOne, std::string(Stored("S_EightyOne_0", "value")));
    EXPECT_EQ(eightyOne, std::string(GetProfileLongString("S", "EightyOne", "d")));

    // 4001 characters make chunks of 2000, 2000 and 1.
    std::string big(4001, 'g');
    // A comma as the last character of the first chunk must come back as text, not be taken for a
    // separator. The last character, alone in its chunk, lies above the ASCII range.
    big[1999] = ',';
    big[4000] = '\xe9';
    ASSERT_TRUE(WriteProfileLongString("S", "Big", big.c_str()));
    EXPECT_STREQ("4001,a,2000", (const char*)Stored("S", "Big"));
    EXPECT_EQ(2000, Stored("S_Big_0", "value").GetLength());
    EXPECT_EQ(2000, Stored("S_Big_1", "value").GetLength());
    EXPECT_STREQ("\xe9", (const char*)Stored("S_Big_2", "value"));
    EXPECT_EQ(big, std::string(GetProfileLongString("S", "Big", "d")));

    // A chunk section that has gone missing makes the value unreadable.
    ASSERT_TRUE(AfxProfileWriteString("S_Big_1", "value", nullptr));
    EXPECT_STREQ("d", (const char*)GetProfileLongString("S", "Big", "d"));
}

TEST_F(ProfileStorageTest, MalformedLongStringsGiveTheDefault)
{
    // Each refused text breaks the form in one place: an unknown letter, a missing field, a
    // negative or absent length, or a chunk size that is zero or not a number. A zero length is
    // accepted only on its own, where outer blanks do not matter.
    struct Case {
        const char* stored;
        const char* expected;
    } cases[] = {
        {"5,b,Hi", "Hi"}, // the inline length is not compared
        {"5,x,Hello", "D"}, {"0,b,x", "D"}, {"5,b", "D"},   {"abc", "D"},
        {"-3,b,abc", "D"},  {"3,a,0", "D"}, {"3,a,x", "D"}, {"3,a,2000", "D"}, // chunk missing
        {" 0 ", ""},        {",b,x", "D"},
    };
    for (const Case& c : cases) {
        Store("M", "E", c.stored);
        EXPECT_STREQ(c.expected, (const char*)GetProfileLongString("M", "E", "D")) << c.stored;
    }
    // Chunks must be exactly the chunk size except the last, and add up.
    Store("M", "C", "5,a,3");
    // A total of 5 with chunk size 3 needs "abc" and "de".
    Store("M_C_0", "value", "abc");
    Store("M_C_1", "value", "de");
    EXPECT_STREQ("abcde", (const char*)GetProfileLongString("M", "C", "D"));
    // Now the chunks add up to 6 instead of 5, so the whole value is refused rather than cut.
    Store("M_C_1", "value", "def");
    EXPECT_STREQ("D", (const char*)GetProfileLongString("M", "C", "D"));
    // Only the last chunk may be short; "ab" stands where three characters are due.
    Store("M_C_0", "value", "ab");
    Store("M_C_1", "value", "de");
    EXPECT_STREQ("D", (const char*)GetProfileLongString("M", "C", "D"));
}

// Has the shape of a converter: it takes the text and returns the changed copy.
CString Upper(const char* text)
{
    CString s(text);
    s.MakeUpper();
    return s;
}

TEST_F(ProfileStorageTest, ConverterAppliesToStoredTextsOnly)
{
    // On writing, the converter runs before the text is stored, so the entry already holds
    // capitals.
    ASSERT_TRUE(WriteProfileLongString("C", "E", "abc", &Upper));
    EXPECT_STREQ("3,b,ABC", (const char*)Stored("C", "E"));
    EXPECT_STREQ("ABC", (const char*)GetProfileLongString("C", "E", "d", &Upper));
    // The default is returned untouched; converted it would be "DFLT".
    EXPECT_STREQ("dflt", (const char*)GetProfileLongString("C", "Missing", "dflt", &Upper));
}

TEST_F(ProfileStorageTest, IntegersAsText)
{
    ASSERT_TRUE(WriteProfileIntText("I", "Minus", -1));
    // Negative numbers are stored as their unsigned 32-bit value; reading wraps 4294967295 back to
    // -1.
    EXPECT_STREQ("4294967295", (const char*)Stored("I", "Minus"));
    EXPECT_EQ(-1, GetProfileIntText("I", "Minus", 7));
    EXPECT_EQ(7, GetProfileIntText("I", "Missing", 7));
    // A letter directly after the digits spoils the whole number, so the default is used and not
    // 12.
    Store("I", "Bad", "12x");
    EXPECT_EQ(7, GetProfileIntText("I", "Bad", 7));
    Store("I", "Blank", " 12 ");
    EXPECT_EQ(12, GetProfileIntText("I", "Blank", 7));
}

TEST_F(ProfileStorageTest, IntegerMaps)
{
    CNamedIntMap map;
    map.SetAt("Width", 120);
    map.SetAt("Height", -80);
    ASSERT_TRUE(WriteProfileIntMap("Maps", "Sizes", map));
    CNamedIntMap back;
    // The defaults may be null when the caller wants an empty map in their place.
    GetProfileIntMap("Maps", "Sizes", nullptr, back);
    EXPECT_EQ(2, back.GetCount());
    int v = 0;
    EXPECT_TRUE(back.Lookup("Height", v));
    EXPECT_EQ(-80, v);

    CNamedIntMap defaults;
    defaults.SetAt("d", 1);
    // The text is a count followed by name=value fields. Empty fields are skipped, fields beyond
    // the count are ignored, and a negative count gives an empty map. Too few fields, a field
    // without "=" or a value that is no number reject everything, so "3,a=1,b=2" gives the default
    // map.
    struct Case {
        const char* stored;
        int count; // -1: the default map
    } cases[] = {
        {"2,a=1,b=2", 2}, {"3,a=1,b=2", -1}, {"2,a=1,,b=2", 2}, {"1,a=1,b=2", 1}, {"0", 0},
        {"-2,a=1", 0},    {"x,a=1", -1},     {"1,a", -1},       {"1,a=x", -1},    {"", -1},
    };
    for (const Case& c : cases) {
        WriteProfileLongString("Maps", "E", c.stored);
        CNamedIntMap m;
        // Must be gone afterwards: the reader replaces the map and does not add to it.
        m.SetAt("stale", 5);
        GetProfileIntMap("Maps", "E", &defaults, m);
        if (c.count < 0) {
            EXPECT_EQ(1, m.GetCount()) << c.stored;
            EXPECT_TRUE(m.Lookup("d", v)) << c.stored;
        } else
            EXPECT_EQ(c.count, m.GetCount()) << c.stored;
    }
    WriteProfileLongString("Maps", "E", "2,a=1,b=2");
    GetProfileIntMap("Maps", "E", nullptr, back);
    EXPECT_TRUE(back.Lookup("b", v));
    EXPECT_EQ(2, v);
    // With no defaults, a bad text empties the map that was filled just above.
    WriteProfileLongString("Maps", "E", "bad");
    GetProfileIntMap("Maps", "E", nullptr, back);
    EXPECT_EQ(0, back.GetCount());
}

TEST_F(ProfileStorageTest, StringMaps)
{
    CNamedStringMap map;
    map.SetAt("a", "xy");
    // Commas and equals signs in keys and values survive because each text is stored with its
    // length.
    map.SetAt("b,c", "with, comma=");
    map.SetAt("empty", "");
    ASSERT_TRUE(WriteProfileStringMap("Maps", "Texts", map));
    CNamedStringMap back;
    GetProfileStringMap("Maps", "Texts", nullptr, back);
    ASSERT_EQ(3, back.GetCount());
    CString v;
    EXPECT_TRUE(back.Lookup("b,c", v));
    EXPECT_STREQ("with, comma=", (const char*)v);
    EXPECT_TRUE(back.Lookup("empty", v));
    EXPECT_STREQ("", (const char*)v);

    CNamedStringMap one;
    one.SetAt("a", "xy");
    // The count comes first, then for each pair the key length, key, value length and value, each
    // followed by a comma, even the last.
    EXPECT_STREQ("1,1,a,2,xy,", (const char*)FormatStringMapText(one));

    CNamedStringMap defaults;
    defaults.SetAt("d", "default");
    // Lengths are taken strictly: in "1,1,ab,1,x," the key length 1 must be followed by a comma
    // but meets "b". The closing comma is required, text after the last pair is refused, and a key
    // may not be empty although a value may.
    struct Case {
        const char* stored;
        int count; // -1: the default map
    } cases[] = {
        {"1,1,k,0,,", 1},   {"1,0,,1,v,", -1},   {"0,", 0},  {"0,x", -1},         {"2,1,a,2,xy,", -1},
        {"1,1,a,2,xy", -1}, {"1,1,a,5,xy,", -1}, {"x,", -1}, {"1,1,ab,1,x,", -1},
    };
    for (const Case& c : cases) {
        WriteProfileLongString("Maps", "E", c.stored);
        CNamedStringMap m;
        GetProfileStringMap("Maps", "E", &defaults, m);
        if (c.count < 0) {
            EXPECT_EQ(1, m.GetCount()) << c.stored;
            EXPECT_TRUE(m.Lookup("d", v)) << c.stored;
        } else
            EXPECT_EQ(c.count, m.GetCount()) << c.stored;
    }
    // A value length of 0 is followed directly by the closing comma and gives an empty value, not
    // a missing key.
    WriteProfileLongString("Maps", "E", "1,1,k,0,,");
    CNamedStringMap k;
    GetProfileStringMap("Maps", "E", nullptr, k);
    EXPECT_TRUE(k.Lookup("k", v));
    EXPECT_STREQ("", (const char*)v);
}

TEST_F(ProfileStorageTest, StringArrays)
{
    CStringArray a;
    a.Add("one");
    a.Add("two, three");
    // Long enough to push the stored text past one chunk of 2000, so the array form and the chunk
    // form are tested together.
    a.Add(std::string(3000, 'x').c_str());
    ASSERT_TRUE(WriteProfileStringArray("Arr", "List", a));
    CStringArray back;
    GetProfileStringArray("Arr", "List", nullptr, back);
    ASSERT_EQ(3, back.GetSize());
    EXPECT_STREQ("two, three", (const char*)back[1]);
    EXPECT_EQ(3000, back[2].GetLength());

    CStringArray defaults;
    defaults.Add("d");
    WriteProfileLongString("Arr", "Bad", "a2,1,1,x");
    GetProfileStringArray("Arr", "Bad", &defaults, back);
    ASSERT_EQ(1, back.GetSize());
    EXPECT_STREQ("d", (const char*)back[0]);
    // The array still holds the default from the call before, so a size of 0 shows that a missing
    // entry without defaults clears it.
    GetProfileStringArray("Arr", "Missing", nullptr, back);
    EXPECT_EQ(0, back.GetSize());
}

// Whatever text is stored, every reader answers (with the default when the
// text is not its form) and never throws.
TEST_F(ProfileStorageTest, RandomStoredTextsNeverBreakTheReaders)
{
    // A fixed seed gives the same 300 texts on every run, so a failure can be repeated.
    std::mt19937 rng(99);
    // Made of the characters the stored forms use; the comma, a and b appear twice and so turn up
    // more often.
    const std::string alphabet = "0123456789,=:ab-a,b ";
    CNamedIntMap intDefaults;
    intDefaults.SetAt("d", 1);
    CNamedStringMap stringDefaults;
    stringDefaults.SetAt("d", "1");
    CStringArray arrayDefaults;
    arrayDefaults.Add("d");
    for (int i = 0; i < 300; ++i) {
        std::string text;
        // Lengths run from 0 to 23, so the empty text is tried as well.
        int len = (int)(rng() % 24);
        for (int k = 0; k < len; ++k)
            text += alphabet[rng() % alphabet.size()];
        Store("R", "E", text.c_str());
        CNamedIntMap im;
        CNamedStringMap sm;
        CStringArray sa;
        CUIntArray list;
        EXPECT_NO_THROW({
            GetProfileLongString("R", "E", "d");
            GetProfileIntText("R", "E", 0);
            GetProfileIntMap("R", "E", &intDefaults, im);
            GetProfileStringMap("R", "E", &stringDefaults, sm);
            GetProfileStringArray("R", "E", &arrayDefaults, sa);
            ParseUIntList(text.c_str(), list);
        }) << text;
    }
}

TEST(ProfileNumbersTest, ParseProfileInt)
{
    // Outer blanks are skipped, and a blank after the digits ends the number, so "12 34" gives 12.
    // The minus must touch the digits, and a plus is refused. An empty text fails, while blanks
    // alone or a lone minus give 0. The largest unsigned value wraps to -1.
    struct Case {
        const char* text;
        BOOL ok;
        int value;
    } cases[] = {
        {" 12 ", TRUE, 12}, {"-7", TRUE, -7},  {"- 7", FALSE, 0}, {"12 34", TRUE, 12},
        {"1-2", FALSE, 0},  {"+5", FALSE, 0},  {"", FALSE, 0},    {"   ", TRUE, 0},
        {"-", TRUE, 0},     {"--7", FALSE, 0}, {"7", TRUE, 7},    {"4294967295", TRUE, -1},
    };
    for (const auto& c : cases) {
        // Still being 99 after a failure shows that the result is written only on success.
        int value = 99;
        EXPECT_EQ(c.ok, ParseProfileInt(c.text, &value)) << c.text;
        if (c.ok)
            EXPECT_EQ(c.value, value) << c.text;
        else
            EXPECT_EQ(99, value) << c.text;
    }
    UINT u = 0;
    EXPECT_TRUE(ParseProfileUInt("4294967295", &u));
    EXPECT_EQ(4294967295u, u);
    // The unsigned reader refuses a minus sign and does not wrap the value round.
    EXPECT_FALSE(ParseProfileUInt("-1", &u));
    EXPECT_FALSE(ParseProfileInt(nullptr, nullptr));
}

TEST(ProfileNumbersTest, Formatting)
{
    // The width counts the sign: four places hold the minus and "005".
    EXPECT_STREQ("-005", (const char*)FormatProfileInt(-5, 4));
    // A width that is too large gives an empty text; width 0 means no padding.
    EXPECT_STREQ("", (const char*)FormatProfileInt(7, 40));
    EXPECT_STREQ("7", (const char*)FormatProfileInt(7, 0));
    // Written as a subtraction because 2147483648 does not fit into an int. The formatter meets
    // the same limit, as this value has no positive counterpart.
    EXPECT_STREQ("-2147483648", (const char*)FormatProfileInt(-2147483647 - 1));
    EXPECT_STREQ("4294967295", (const char*)FormatProfileUInt(0xFFFFFFFFu));
    EXPECT_STREQ("0042", (const char*)FormatProfileUInt(42, 4));
}

TEST(ProfileNumbersTest, IntegerLists)
{
    CUIntArray a;
    a.Add(10);
    a.Add(20);
    a.Add(0xFFFFFFFFu);
    // A list starts with its count, followed by the numbers as unsigned values.
    EXPECT_STREQ("3,10,20,4294967295", (const char*)FormatUIntList(a));
    CUIntArray back;
    EXPECT_TRUE(ParseUIntList("3,10,20,4294967295", back));
    ASSERT_EQ(3, back.GetSize());
    EXPECT_EQ(0xFFFFFFFFu, back[2]);
    // Empty fields between commas are skipped and do not count as items, so two numbers remain.
    EXPECT_TRUE(ParseUIntList("2,,5,,6", back));
    EXPECT_EQ(2, back.GetSize());
    EXPECT_TRUE(ParseUIntList("0", back));
    EXPECT_EQ(0, back.GetSize());
    // Too few items, a field that is no number, an empty text and negative numbers all fail. In
    // the last one, the count is far beyond the single item that follows it.
    for (const char* bad : {"3,1,2", "2,1,x", "", "x", "2,-1,3", "-1,5", "999999999,1"}) {
        // Makes sure that the array is not empty beforehand, so a size of 0 proves that the failed
        // parse cleared it.
        back.Add(1);
        EXPECT_FALSE(ParseUIntList(bad, back)) << bad;
        EXPECT_EQ(0, back.GetSize()) << bad;
    }
    EXPECT_FALSE(ParseUIntList(nullptr, back));

    CDWordArray d;
    d.Add(7);
    EXPECT_STREQ("1,7", (const char*)FormatDWordList(d));
    CDWordArray dback;
    EXPECT_TRUE(ParseDWordList("1,7", dback));
    EXPECT_EQ(7u, dback[0]);
}

TEST(ProfileNumbersTest, CopyStringArray)
{
    CStringArray a, b;
    a.Add("x");
    a.Add("y");
    b.Add("old");
    CopyStringArray(b, a);
    ASSERT_EQ(2, b.GetSize());
    EXPECT_STREQ("y", (const char*)b[1]);
    // Copying an array onto itself must keep its content; emptying the target first would lose the
    // source.
    CopyStringArray(b, b);
    EXPECT_EQ(2, b.GetSize());
}

} // namespace
