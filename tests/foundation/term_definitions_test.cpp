#include "foundation/term_definitions.h"

#include "foundation/database_terminology.h"
#include "foundation/term_expansion.h"
#include "platform/core/file_system.h"
#include "platform/core/registry.h"
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const char* const kTerminologyKey = "Software\\Dralec Technologies Ltd\\Stirpex Breeder Edition 1\\Terminology";

// The user's terms as they are in the registry.
std::vector<std::pair<CString, CString>> ReadRegistryTerms()
{
    std::vector<std::pair<CString, CString>> terms;
    HKEY key;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kTerminologyKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return terms;
    for (DWORD i = 0;; i++) {
        char name[256];
        BYTE data[1024];
        DWORD nameLength = sizeof name, dataSize = sizeof data, type = 0;
        if (RegEnumValue(key, i, name, &nameLength, nullptr, &type, data, &dataSize) != ERROR_SUCCESS)
            break;
        terms.emplace_back(CString(name), CString((const char*)data));
    }
    RegCloseKey(key);
    return terms;
}

void WriteRegistryTerm(const char* token, const char* value)
{
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyEx(HKEY_CURRENT_USER, kTerminologyKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                            &key, nullptr));
    RegSetValueEx(key, token, 0, REG_SZ, (const BYTE*)value, (DWORD)strlen(value) + 1);
    RegCloseKey(key);
}

// Answers question boxes and remembers what they said.
class ScriptedBoxes : public CAppMessageBoxHandler {
public:
    int AppMessageBox(const char* text, const char*, UINT type, UINT, int, int, const char*) override
    {
        texts.push_back(text);
        types.push_back(type);
        return (type & 0x0F) == 4 ? answer : 1;
    }
    std::vector<CString> texts;
    std::vector<UINT> types;
    int answer = 7; // IDNO
};

class TerminologyTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static bool started = false;
        if (started)
            return;
        started = true;
        // A term the user redefined in an earlier run.
        WriteRegistryTerm("Mother", "Mare");
        SetProductTerms();
        SetWordingTerms(FALSE);
        InitTerminology();
        s_motherAfterStart = ExpandTermsText("~Mother~");
    }

    static void RestoreDefaults()
    {
        const CNamedStringMap* defaults = GetDefaultTerminologyMap();
        for (int i = 0; i < g_aTermTokens.GetSize(); i++) {
            CString value;
            if (defaults->Lookup(g_aTermTokens[i], value))
                g_aTermValues[i] = value;
        }
    }

    // Every test starts from the built-in terms plus the user's "Mare".
    void SetUp() override
    {
        previous = SetAppMessageBoxHandler(&boxes);
        RestoreDefaults();
        SetValue("Mother", "Mare");
        SetWordingTerms(FALSE);
        ReapplyDefinedTerms();
        SaveUserTerminology();
    }
    // Other tests see the built-in terms.
    void TearDown() override
    {
        SetAppMessageBoxHandler(previous);
        RestoreDefaults();
        SetWordingTerms(FALSE);
        ReapplyDefinedTerms();
        SaveUserTerminology();
    }

    void SetValue(const char* token, const char* value)
    {
        int index = FindDefinedTerm(token);
        ASSERT_GE(index, 0) << token;
        g_aTermValues[index] = value;
    }

    static CString s_motherAfterStart;
    ScriptedBoxes boxes;
    CAppMessageBoxHandler* previous = nullptr;
};

CString TerminologyTest::s_motherAfterStart;

TEST_F(TerminologyTest, BuiltInVocabulary)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"~Father~ and ~father~", "Sire and sire"},
        {"~Points~ ~points~", "Points points"},
        {"~Tattoo~", "Microchip"},
        {"~AnimalTitle~", "Title"},
        {"~Child~ ~Achild~ ~Aanimal~ ~Children~", "Pup A pup An animal Pups"},
        {"~DNAProfile~, ~AscendingOrder~, ~DOB~, ~InRespectOf~", "DNA Profile, Ascending Order, DOB, In Respect Of"},
        {"~Country_NewZealand~/~Country_CzechRepublic~", "New Zealand/Czech Republic"},
        {"~Maleanimal~ ~maleanimal~", "Male male"},
        {"~Dateofbirth~", "Date of birth"},
        {"~Ancestorsfound~", "Ancestors Found"},
        {"~Ext~ ~ext~", "Gzk gzk"},
        {"~Config~ ~config~", "SxRudavid rovudored"},
        {"~ShortRegistrationNo~", "Reg. No."},
        {"~Months,0~", "January,February,March,April,May,June,July,August,September,October,November,December"},
        {"~Cattery~ ~StudOwner~", "Cattery StudOwner"},
        {"~Gen0Names~", "Parent,Parent,Parents,Parents,Sire,Sire,Sires,Sires,Dam,Dam,Dams,Dams,Child,Child,"
                        "Children,Children,Son,Son,Sons,Sons,Daughter,Daughter,Daughters,Daughters"},
        {"~Colour~", "Colour"},
        {"~Mother~", "Mare"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, ExpandTermsText(c.text)) << c.text;

    // The folder of the program file, without the file.
    char program[4096];
    DWORD n = GetModuleFileName(nullptr, program, sizeof program);
    CString folder = ExpandTermsText("~InstDir~");
    EXPECT_FALSE(folder.IsEmpty());
    EXPECT_EQ(0, CString(program, (int)n).Find(folder + "/"));

    CString gen3 = ExpandTermsText("~Gen3Names~");
    EXPECT_EQ(0, gen3.Find("GGG-Parent,Great Great Grandparent,GGG-Parents,Great Great Grandparents,GGG-Sire,"));
    EXPECT_EQ(23, gen3.Replace(",", ","));
    EXPECT_EQ(0, ExpandTermsText("~Gen1Names~").Find("G-Parent,Grandparent,G-Parents,Grandparents,G-Sire,Grandsire"));
}

TEST_F(TerminologyTest, DefinitionList)
{
    ASSERT_EQ(267, g_aTermTokens.GetSize());
    EXPECT_EQ(g_aTermTokens.GetSize(), g_aTermValues.GetSize());
    EXPECT_EQ(g_aTermTokens.GetSize(), g_aTermDescriptions.GetSize());
    EXPECT_EQ(g_aTermTokens.GetSize(), g_aTermHelpTexts.GetSize());
    EXPECT_EQ(g_aTermTokens.GetSize(), g_aTermVariantFlags.GetSize());
    EXPECT_STREQ("Animal", g_aTermTokens[0]);
    EXPECT_STREQ("Gen7Names", g_aTermTokens[g_aTermTokens.GetSize() - 1]);
    int titled = 0;
    for (int i = 0; i < g_aTermTokens.GetSize(); i++)
        titled += g_aTermTokens[i] == "TitledName";
    EXPECT_EQ(2, titled);

    struct Case {
        const char* token;
        const char* description;
        const char* help;
        UINT flag;
    };
    const Case cases[] = {
        {"MaleAnimal", "Male animal", "", 1},
        {"MaleAnimalsLetter", "Males (single letter)", "", 1},
        {"DOB", "Date Of Birth (concise form)", "", 1},
        {"Father", "Sire", "", 1},
        {"FemalesLetter", "Female sex (single letter) (plural)", "", 1},
        {"Country_NewZealand", "New Zealand", "The name of the country that is called 'New Zealand' in English", 0},
        {"Months", "Month names", "The full names of the 12 months, separated by commas", 1},
        {"Initials", "Initials", "As in Forenames/Initials", 1},
        {"notgiven", "not given", "As in 'Picture 1 not given'", 0},
        {"Gen2Names", "Generation 2 ancestor/descendant names", nullptr, 0},
        {"PedigreeCertification", "Pedigree certification", nullptr, 0},
        {"Mother", "Dam", "", 1},
    };
    for (const Case& c : cases) {
        int i = FindDefinedTerm(c.token);
        ASSERT_GE(i, 0) << c.token;
        EXPECT_STREQ(c.description, g_aTermDescriptions[i]) << c.token;
        if (c.help != nullptr) {
            EXPECT_STREQ(c.help, g_aTermHelpTexts[i]) << c.token;
        }
        EXPECT_EQ(c.flag, g_aTermVariantFlags[i]) << c.token;
    }
    EXPECT_EQ(-1, FindDefinedTerm("Country_Israel"));
    EXPECT_EQ(-1, FindDefinedTerm("father"));

    // The defaults hold the built-in values, never the user's.
    const CNamedStringMap* defaults = GetDefaultTerminologyMap();
    ASSERT_NE(nullptr, defaults);
    CString value;
    ASSERT_TRUE(defaults->Lookup("Mother", value));
    EXPECT_STREQ("Dam", value);
    EXPECT_STREQ("Mare", s_motherAfterStart);
}

TEST_F(TerminologyTest, OnlyTextValuesAreLoaded)
{
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyEx(HKEY_CURRENT_USER, kTerminologyKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                            &key, nullptr));
    DWORD number = 7;
    RegSetValueEx(key, "Father", 0, REG_DWORD, (const BYTE*)&number, sizeof number);
    RegCloseKey(key);
    WriteRegistryTerm("Child", "Foal");
    LoadUserTerminology();
    EXPECT_STREQ("Sire", g_aTermValues[FindDefinedTerm("Father")]);
    EXPECT_STREQ("Foal", g_aTermValues[FindDefinedTerm("Child")]);
    EXPECT_STREQ("Pup", ExpandTermsText("~Child~")); // the map follows only when the terms are applied
    ReapplyDefinedTerms();
    EXPECT_STREQ("Foal foal", ExpandTermsText("~Child~ ~child~"));
}

TEST_F(TerminologyTest, AmericanWording)
{
    SetWordingTerms(TRUE);
    EXPECT_STREQ("Color color Cellphone Last Name Gray",
                 ExpandTermsText("~Colour~ ~colour~ ~Mobile~ ~Surname~ ~Grey~"));
    SetWordingTerms(FALSE);
    EXPECT_STREQ("Colour colour Mobile", ExpandTermsText("~Colour~ ~colour~ ~Mobile~"));
}

TEST_F(TerminologyTest, OnlyDifferencesAreSaved)
{
    WriteRegistryTerm("Litter", "Litter");
    SaveUserTerminology();
    // "Litter" equals its default and was removed; "Mother" differs and stays.
    auto terms = ReadRegistryTerms();
    ASSERT_EQ(1u, terms.size());
    EXPECT_STREQ("Mother", terms[0].first);
    EXPECT_STREQ("Mare", terms[0].second);

    SetValue("Father", "Stallion");
    SaveUserTerminology();
    terms = ReadRegistryTerms();
    ASSERT_EQ(2u, terms.size());
    CNamedStringMap changed;
    CollectChangedTerms(changed);
    EXPECT_EQ(2, changed.GetCount());
    CString value;
    EXPECT_TRUE(changed.Lookup("Father", value));
    EXPECT_STREQ("Stallion", value);
    // The map itself changes only when the terms are applied.
    EXPECT_STREQ("Sire", ExpandTermsText("~Father~"));

    SetValue("Father", "Sire");
    SetValue("Mother", "Dam");
    SaveUserTerminology();
    EXPECT_TRUE(ReadRegistryTerms().empty());
    ReapplyDefinedTerms();
    EXPECT_STREQ("Dam", ExpandTermsText("~Mother~"));
}

TEST_F(TerminologyTest, DatabaseTermsAskOnceAndApplyOnYes)
{
    // Terms equal to the defaults or to the current values ask nothing.
    CNamedStringMap same;
    same.SetAt("Animal", "Animal");
    same.SetAt("Father", "Sire");
    same.SetAt("NotATerm", "Whatever");
    ApplyDatabaseTerminology(same);
    ApplyDatabaseTerminology(CNamedStringMap());
    EXPECT_TRUE(boxes.texts.empty());

    CNamedStringMap database;
    database.SetAt("Animal", "Dog");
    database.SetAt("Animals", "Dogs");
    boxes.answer = 7; // No
    ApplyDatabaseTerminology(database);
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_EQ(0x24u, boxes.types[0] & 0xFF);
    bool animalAsked = boxes.texts[0] ==
                       "This database contains updated terminology - e.g. the term 'Animal' is redefined as 'Dog'.\n\n"
                       "Do you want to accept these terminology changes ?";
    bool animalsAsked =
        boxes.texts[0] ==
        "This database contains updated terminology - e.g. the term 'Animals' is redefined as 'Dogs'.\n\n"
        "Do you want to accept these terminology changes ?";
    EXPECT_TRUE(animalAsked || animalsAsked) << boxes.texts[0];
    EXPECT_STREQ("Animal", ExpandTermsText("~Animal~"));
    EXPECT_EQ(1u, ReadRegistryTerms().size());

    boxes.texts.clear();
    boxes.types.clear();
    boxes.answer = 6; // Yes
    ApplyDatabaseTerminology(database);
    ASSERT_EQ(2u, boxes.texts.size());
    EXPECT_STREQ("Please note that some terminology changes will not take full effect until the next time you "
                 "restart Stirpex.",
                 boxes.texts[1]);
    EXPECT_EQ(0x40u, boxes.types[1] & 0xFF);
    EXPECT_STREQ("Dog dogs Dogs", ExpandTermsText("~Animal~ ~animals~ ~Animals~"));
    EXPECT_EQ(3u, ReadRegistryTerms().size());
}

} // namespace
