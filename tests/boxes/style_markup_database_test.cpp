// Style-options mark-up evaluated for real animals: one with every field the
// options show set and one with none, and the user field names a database
// gives the option tables.
#include "boxes/style_config_info.h"
#include "boxes/style_markup.h"

#include "document/document_hooks.h"
#include "fields/field_ids.h"
#include "forms/forms_layer.h"
#include "render/bracket_functions.h"
#include "render/output_layer.h"
#include "tests/records/records_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Generates style-options mark-up, evaluates it against two stored animals and compares the
// resulting text, then checks that user field names given in a database reach the details and
// ancestor option tables. Record types and the output and forms layers are installed once for the
// suite, while each test gets a fresh database from SetUp. Evaluate carries mark-up to text in two
// stages, field values first and bracket expressions second. The option tables are reached through
// global accessors and so outlive a test, which is why TearDown empties them: a label left behind
// by one test would change the texts another expects.
class StyleMarkupDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DefineRecordTypesForTests();
        InstallOutputLayer();
        InstallFormsLayer();
    }
    void SetUp() override
    {
        m_doc = NewDatabase();
        m_breeder = AddContact(*m_doc, "Mrs", "Ann", "Hale");
        // The sex is stored as a flag, yet the mark-up expects the text "Male". The breeder is
        // stored as a reference to the contact, so its name has to be looked up when the fields
        // are expanded.
        m_full = StoreNew(*m_doc, m_doc->GetAnimals(), [&](CEnt& ent) {
            ent.SetTextField(a_str_name, "Dralec Sovereign");
            ent.SetTextField(a_str_title, "Ch");
            ent.SetBOOLField(a_flag_male, TRUE);
            ent.SetTextField(a_str_breed, "Labrador");
            ent.SetTextField(a_str_variety, "Yellow");
            ent.SetTextField(a_str_regno, "KC123");
            ent.SetTextField(a_str_tattoo, "T9");
            ent.SetTextField(g_str_u1, "Long");
            ent.SetRefField(a_refcontact_breeder, m_breeder);
        });
        // Has nothing but a name, so each conditional entry must vanish together with its label.
        m_empty = AddAnimal(*m_doc, "Nobody");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test evaluates
        // mark-up for a record that was not stored.
        ASSERT_NE(NO_RECORD, m_full);
        ASSERT_NE(NO_RECORD, m_empty);
    }
    void TearDown() override
    {
        // Later tests see the option tables without this database's names.
        GetAncestorStyleTerms().RemoveAll();
        GetDetailsStyleTerms().RemoveAll();
        GetAncestorStyleConfig().Clear();
        GetDetailsStyleConfig().Clear();
    }

    // The mark-up as a form shows it for the record: fields and bracket expressions evaluated.
    std::string Evaluate(const CString& markup, DWORD record)
    {
        // Fields have to be expanded first: the bracket expressions decide by whether a value is
        // empty, and an unexpanded <Breed> would count as text.
        return ExpandBracketFunctions(m_doc->GetAnimals().ExpandFieldTemplate(record, markup)).GetString();
    }

    // The record numbers below belong to this database and are set again with it before each test.
    std::unique_ptr<CKnDoc> m_doc;
    DWORD m_breeder = NO_RECORD;
    DWORD m_full = NO_RECORD;
    DWORD m_empty = NO_RECORD;
};

// The order of the keys has no effect on the result, because each one just marks its option as
// selected.
CStyleOptions SelectingKeys(std::vector<int> keys)
{
    CStyleOptions options;
    for (int key : keys)
        options.SelectKey(key);
    return options;
}

TEST_F(StyleMarkupDatabase, GeneratedTextsForAFullAndAnEmptyAnimal)
{
    // Key 31 turns the labels on and prints nothing itself. Key 231 is given before 20, yet the
    // breeder is expected before the user field: without field settings the output follows the
    // option table, not the order of selection.
    const CStyleOptions labelled = SelectingKeys({31, 28, 1, 2, 4, 5, 231, 20});
    const CStyleOptions plain = SelectingKeys({1, 2, 4, 5, 231, 20});
    struct Case {
        const char* name;
        CString markup;
        const char* full;
        const char* empty;
    };
    // Tabbed details of the empty animal still give "{T23}", because that tab stop stands outside
    // the conditional entries. In the record name the colour code hangs on the title, so "Ch
    // Dralec Sovereign" gets {r#ff0000} and the untitled "Nobody" does not.
    const std::vector<Case> cases = {
        {"details list", BuildDetailsMarkup(labelled, 0, FALSE, 0),
         "Sex:_Male\r\nBreed:_Labrador\r\nColour:_Yellow\r\nRegistration_No.:_KC123\r\nMicrochip:_T9\r\nBreeder:_Mrs "
         "Ann Hale\r\nAnimalUser1Name:_Long",
         ""},
        {"details tabbed", BuildDetailsMarkup(labelled, 1, FALSE, 0),
         "{T23}{L23}Sex:_{t}Male{L0}\r\n{L23}Breed:_{t}Labrador{L0}\r\n{L23}Colour:_{t}Yellow{L0}\r\n{L23}Registration_"
         "No.:_{t}KC123{L0}\r\n{L23}Microchip:_{t}T9{L0}\r\n{L23}Breeder:_{t}Mrs Ann "
         "Hale{L0}\r\n{L23}AnimalUser1Name:_{t}Long{L0}",
         "{T23}"},
        {"details without labels", BuildDetailsMarkup(plain, 0, FALSE, 0),
         "Labrador\r\nYellow\r\nKC123\r\nT9\r\nMrs Ann Hale\r\nLong", ""},
        {"ancestor cell lines", BuildAncestorFieldsMarkup(labelled, 0, FALSE, 0, ""),
         "Sex:_Male\r\nBreed:_Labrador\r\nColour:_Yellow\r\nRegistration_No.:_KC123\r\nMicrochip:_T9\r\nBreeder:_Mrs "
         "Ann Hale\r\nAnimalUser1Name:_Long",
         ""},
        {"ancestor cell joined", BuildAncestorFieldsMarkup(plain, 1, FALSE, 0, ""),
         "Labrador, Yellow, KC123, T9, Mrs Ann Hale, Long", ""},
        {"record name", BuildRecordNameMarkup(plain, 2, nullptr, "^"), "{k+}{r#ff0000}Ch Dralec Sovereign{k-}",
         "{k+}Nobody{k-}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.full, Evaluate(c.markup, m_full)) << c.name;
        EXPECT_EQ(c.empty, Evaluate(c.markup, m_empty)) << c.name;
    }
}

TEST_F(StyleMarkupDatabase, RenamedUserFieldsReachTheOptionTables)
{
    CReg& animals = m_doc->GetAnimals();
    // Taken before the overrides are set, to have the built-in label for comparison after the
    // first reload.
    const CString defaultLabel = GetDetailsStyleConfig().GetLabel(GetDetailsStyleConfig().FindOptionOfKey(231));
    // The override holds several names on separate lines. The short one, "Coat", is what the
    // option tables must show, not "Coat length".
    animals.GetFieldSpecOverrides().SetAt(GetFieldKeyName(g_str_u1), "Coat length\nCoat\nCoat");
    animals.GetFieldSpecOverrides().SetAt(GetFieldKeyName(g_int_u5), "Litter count\nLitters\nLitters");
    ASSERT_STREQ("Coat", animals.GetFieldShortLabel(g_str_u1));

    // The contacts' names are not the animals': nothing changes.
    ReloadStyleConfigs(&m_doc->GetContacts());
    const CStyleConfigInfo& before = GetDetailsStyleConfig();
    EXPECT_STREQ(defaultLabel, before.GetShortLabel(before.FindOptionOfKey(231)));

    // The same call with the animals' register must now change both tables, for a text field (key
    // 231) and a number field (key 255).
    ReloadStyleConfigs(&animals);
    struct Case {
        bool ancestor;
        int key;
        const char* label;
    };
    const std::vector<Case> cases = {
        {false, 231, "Coat"},
        {true, 231, "Coat"},
        {false, 255, "Litters"},
        {true, 255, "Litters"},
    };
    for (const Case& c : cases) {
        const CStyleConfigInfo& config = c.ancestor ? GetAncestorStyleConfig() : GetDetailsStyleConfig();
        const int i = config.FindOptionOfKey(c.key);
        EXPECT_STREQ(c.label, config.GetLabel(i)) << c.ancestor << c.key;
        EXPECT_STREQ(c.label, config.GetShortLabel(i)) << c.ancestor << c.key;
        // The help text must quote the new name too, so it cannot be a fixed string per option.
        EXPECT_NE(-1, config.GetHelp(i).Find(CString("'") + c.label + "'")) << config.GetHelp(i).GetString();
    }
    // Renaming touches the label alone; the mark-up still addresses the field as <User1>, so
    // stored values are found as before.
    EXPECT_STREQ("[\r\nj[m[e,[mCoat:_]%\r\n,[m<User1>]]]]", BuildDetailsMarkup(SelectingKeys({31, 231}), 0, FALSE, 0));
    EXPECT_EQ("Coat:_Long", Evaluate(BuildDetailsMarkup(SelectingKeys({31, 231}), 0, FALSE, 0), m_full));
}

} // namespace
