/*
 * Checks the dictionary object that describes an entity: which lists a field lands in, what value
 * object it gets, how a path such as "FatherName" walks from record to record, and how form
 * templates, layouts and cache limits are registered or computed. DefineAnimals fills a small
 * configuration that the first three tests share in shape but build anew for themselves.
 * CTestPathContext stands in for the record store: the configuration strips link prefixes from a
 * path and asks the context for linked records and for the final text. The template tests use
 * CTestTemplate in the same way.
 */
#include "fields/ent_config.h"
#include "fields/field_val.h"
#include "fields/text_field_val.h"
#include "foundation/windows_version.h"
#include "tests/storage/archive_test_util.h"

#include <map>

namespace {

// A small animal-like dictionary with links to itself and to contacts.
void DefineAnimals(CEntConfig& config)
{
    config.m_strEntityName = "Animal";
    CEntConfig::BuildFieldListWithUserText(config.m_typicalFields, TRUE, a_str_name, a_str_breed, 0);
    // The text has five parts separated by line breaks, the last being a number. For link fields
    // the fourth part serves as the prefix in paths.
    config.AddTextField(a_str_name, 0x53E, "~Name~\nName\nName\nName\n20");
    config.AddTextField(a_str_breed, 0x50E, "Breed\nBreed\nBreed\nBreed\n10", "Labrador");
    config.AddTextField(a_str_title, 0x50E, "Title\nTitle\nTitle\nTitle\n10", "");
    config.AddUserTextFields1To3();
    config.AddBoolField(c_flag_hidden1, 0x20007, "Hidden1\nHidden1\nHidden1\nHidden1\n4", &GetUserFlagWords(),
                        &GetUserFlagAltWords(), -1, -1, -1);
    config.AddLinkField(a_refanimal_father, 0xE, "Father\nFather\nFather\nFather\n20", 1, 1, "~father~", 0, 1, 33001);
    // The fourth part is "Fatherhood" so that the two link prefixes overlap, which the path test
    // relies on.
    config.AddLinkField(a_refanimal_mother, 0xE, "Mother\nMother\nMother\nFatherhood\n20", 1, 2, "mother", 0, 2, 33002);
    config.AddPlainField(x_sexandstatus, 0x40, "Sex and Status\n\n\nSexAndStatus\n10");
    config.AddPlainField(a_brc_offspring, 0x200001, "#Offspring\n#Offspring\n#Offspring\nOffspringCount\n4");
    config.AddAdminFields();
    config.FinishFieldLists();
}

// A path context over a few records: each record holds its father and mother.
class CTestPathContext : public CFieldPathContext {
public:
    // Has to be set before a path is resolved, as the context hands it out as the dictionary of
    // its records.
    const CEntConfig* pConfig = nullptr;
    // Record number to father (first) and mother (second); NO_RECORD marks an unknown parent.
    std::map<DWORD, std::pair<DWORD, DWORD>> parents;
    // Also decides which records exist: a number without a name is not in use.
    std::map<DWORD, CString> names;

    const CEntConfig* GetPathConfig() const override { return pConfig; }
    BOOL IsRecordInUse(DWORD n) const override { return names.count(n) != 0; }
    DWORD ReadLinkField(DWORD n, EField f) const override
    {
        auto it = parents.find(n);
        if (it == parents.end())
            return NO_RECORD;
        // Whatever field is not the father reads as the mother, which is enough for a dictionary
        // with two links.
        return f == a_refanimal_father ? it->second.first : it->second.second;
    }
    // Links lead to records of the same kind, so the context returns itself. The cast is needed
    // because a const method has to return a non-const pointer.
    CFieldPathContext* GetLinkTargetContext(EField) const override { return const_cast<CTestPathContext*>(this); }
    BOOL ResolveFieldPath(DWORD, CString&, DWORD&, CFieldPathContext*&) const override { return FALSE; }
    CString FormatFieldByName(DWORD n, const CString& path, int) const override
    {
        // Only the exact text "Name" is known. Anything else comes back behind a "?", so an
        // expected text shows precisely what part of the path was left over when the links had
        // been followed.
        if (path != "Name" || names.count(n) == 0)
            return "?" + path;
        return names.at(n);
    }
};

} // namespace

TEST(EntConfig, FlagWordsPlaceFieldsInTheirLists)
{
    CEntConfig config;
    DefineAnimals(config);
    // A hidden field stays searchable but is kept out of the visible list, and neither label table
    // knows its label.
    EXPECT_TRUE(config.m_hiddenFields.Contains(c_flag_hidden1));
    EXPECT_FALSE(config.m_searchableVisibleFields.Contains(c_flag_hidden1));
    EXPECT_TRUE(config.m_searchableFields.Contains(c_flag_hidden1));
    CString label;
    EXPECT_FALSE(config.m_fieldLabels.Lookup("Hidden1", label));
    EXPECT_FALSE(config.m_typicalFieldLabels.Lookup("Hidden1", label));
    // A bool field and a text field with a default text belong here.
    CFieldArray withDefaults;
    config.GetFieldsWithDefaults(withDefaults);
    EXPECT_TRUE(withDefaults.Contains(c_flag_hidden1));
    EXPECT_TRUE(withDefaults.Contains(a_str_breed));
    EXPECT_FALSE(withDefaults.Contains(a_str_title)); // empty default: none

    EXPECT_TRUE(config.m_requiredFields.Contains(a_str_name));
    EXPECT_TRUE(config.m_uniqueFields.Contains(a_str_name));
    EXPECT_TRUE(config.m_searchablePlainFields.Contains(a_str_name));
    EXPECT_FALSE(config.m_searchablePlainFields.Contains(a_refanimal_father));
    EXPECT_FALSE(config.m_searchablePlainFields.Contains(g_date_created)); // 0x400000
    EXPECT_TRUE(config.m_userFields.Contains(g_str_u2));
    // Computed and back-reference fields have lists of their own and are left out of m_allFields,
    // so code that walks m_allFields does not meet them.
    EXPECT_TRUE(config.m_computedFields.Contains(x_sexandstatus));
    EXPECT_FALSE(config.m_allFields.Contains(x_sexandstatus));
    EXPECT_TRUE(config.m_backrefFields.Contains(a_brc_offspring));
    EXPECT_FALSE(config.m_allFields.Contains(a_brc_offspring));
    EXPECT_TRUE(config.m_fieldLabels.Lookup("Name", label));
    EXPECT_TRUE(config.m_typicalFieldLabels.Lookup("Breed", label));
    EXPECT_EQ(config.m_linkableKeys.GetSize(), 3); // Name, Breed and Title carry 0x400

    CString spec;
    EXPECT_TRUE(config.GetSpec(a_str_breed, spec));
    EXPECT_EQ(spec, "Breed\nBreed\nBreed\nBreed\n10");
    // Slot and field must map to each other in both directions.
    EXPECT_EQ(config.GetLinkSlotOfField(a_refanimal_mother), 2);
    EXPECT_EQ(config.GetLinkFieldOfSlot(1), a_refanimal_father);
    EXPECT_EQ(config.GetLinkCommand(a_refanimal_father), 33001u);
}

TEST(EntConfig, NewFieldValByKind)
{
    CEntConfig config;
    DefineAnimals(config);
    // What NewFieldVal returns depends on the field: nothing for a back-reference or a field that
    // this dictionary does not define, an import amalgam for a computed field, and otherwise an
    // unset value that carries its field number. The caller owns the result.
    EXPECT_EQ(config.NewFieldVal(a_brc_offspring), nullptr);
    std::unique_ptr<CFieldVal> computed(config.NewFieldVal(x_sexandstatus));
    ASSERT_NE(computed, nullptr);
    EXPECT_TRUE(computed->IsKindOf(RUNTIME_CLASS(CImportAmalgamFieldVal)));
    std::unique_ptr<CFieldVal> text(config.NewFieldVal(a_str_name));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_nField, a_str_name);
    EXPECT_TRUE(text->IsNotSet());
    EXPECT_EQ(config.NewFieldVal(c_str_surname), nullptr);
}

TEST(EntConfig, LinkPrefixesAndPaths)
{
    CEntConfig config;
    DefineAnimals(config);
    // "Fatherhood" begins with "Father": the longer prefix wins.
    ASSERT_EQ(config.m_linkPrefixes.GetSize(), 2);
    EXPECT_EQ(config.m_linkPrefixes.GetAt(1), "Fatherhood");

    CTestPathContext reg;
    reg.pConfig = &config;
    reg.names = {{1, "Rex"}, {2, "Sire"}, {3, "Dam"}, {4, "Granddam"}};
    // Record 1 has father 2 and mother 3; record 3 has only a mother, 4.
    // "FatherhoodFatherhoodName" thus goes 1, 3, 4 and ends at "Granddam".
    reg.parents = {{1, {2, 3}}, {3, {NO_RECORD, 4}}};
    EXPECT_EQ(config.GetFieldTextByPath(&reg, 1, "Name", 0), "Rex");
    EXPECT_EQ(config.GetFieldTextByPath(&reg, 1, "FatherName", 0), "Sire");
    EXPECT_EQ(config.GetFieldTextByPath(&reg, 1, "FatherhoodName", 0), "Dam");
    EXPECT_EQ(config.GetFieldTextByPath(&reg, 1, "FatherhoodFatherhoodName", 0), "Granddam");
    // A link followed by ".." is consumed without being followed, so the name is still that of
    // record 1.
    EXPECT_EQ(config.GetFieldTextByPath(&reg, 1, "Father..Name", 0), "Rex");
    EXPECT_EQ(config.GetFieldTextByPath(&reg, 3, "FatherName", 0), ""); // unset link
    EXPECT_EQ(config.GetFieldTextByPath(&reg, 9, "FatherName", 0), ""); // no such record
    EXPECT_EQ(config.GetFieldTextByPath(&reg, 1, "", 0), "");
    // Prefixes match in any case; ".." stays on the record reached so far; what is left
    // after the links is asked of the record in full.
    EXPECT_EQ(config.GetFieldTextByPath(&reg, 1, "fatherNAME", 0), "?NAME");
    EXPECT_EQ(config.GetFieldTextByPath(&reg, 1, "fatherName", 0), "Sire");
    EXPECT_EQ(config.GetFieldTextByPath(&reg, 1, "FatherhoodFather..Name", 0), "Dam");
    // A single dot has no meaning of its own: "Father" is followed and ".Name" is passed on as it
    // is.
    EXPECT_EQ(config.GetFieldTextByPath(&reg, 1, "Father.Name", 0), "?.Name");
    EXPECT_EQ(config.GetFieldTextByPath(&reg, 1, "Father..", 0), "");
    EXPECT_EQ(config.GetFieldTextByPath(&reg, 1, "Father", 0), "?Father"); // the link's key alone

    CString path = "FatherName";
    CFieldPathContext* pOut = nullptr;
    DWORD nOut = 0;
    // Strips one prefix from the path in place and returns the linked record. "TitleOnly" below
    // begins with a field's key, but that field is no link, so the call reports FALSE.
    EXPECT_TRUE(config.ResolveLinkPrefix(&reg, 1, path, pOut, nOut));
    EXPECT_EQ(nOut, 2u);
    EXPECT_EQ(path, "Name");
    path = "TitleOnly";
    EXPECT_FALSE(config.ResolveLinkPrefix(&reg, 1, path, pOut, nOut));
}

TEST(EntConfig, CacheLimits)
{
    // A positive preference sets the maximum, 3 giving 3000. With 0 or -1 the level decides, from
    // 1000 at levels 0 and 1 up to 20000 at level 4. The trim size is half the maximum in every
    // row.
    struct Case {
        int pref, level, max, trim;
    } cases[] = {{3, 0, 3000, 1500}, {0, 0, 1000, 500},    {0, 1, 1000, 500},
                 {0, 2, 5000, 2500}, {-1, 3, 10000, 5000}, {0, 4, 20000, 10000}};
    for (const Case& c : cases) {
        int nMax = 0, nTrim = 0;
        CEntConfig::ComputeCacheLimits(c.pref, c.level, nMax, nTrim);
        EXPECT_EQ(nMax, c.max);
        EXPECT_EQ(nTrim, c.trim);
    }
}

namespace {

// A template whose data exists only after CreateData, so the test can tell that AddFormTemplate
// asked for it and with what variant.
class CTestTemplate : public CFormTemplateBase {
public:
    CString GetTemplateName() const override { return "Pedigree"; }
    CString GetDefaultEntryName() const override { return "Standard"; }
    BOOL HasData() const override { return m_bData; }
    void CreateData(DWORD nVariant) override
    {
        m_bData = TRUE;
        m_nVariant = nVariant;
    }
    int GetKind() const override { return 0; }
    int GetEntryKind(LPCTSTR) const override { return 0; }
    CString GetFormNamePrefix() const override { return "Pedigree"; }
    BOOL m_bData = FALSE;
    DWORD m_nVariant = 0;
};

} // namespace

TEST(EntConfig, FormTemplatesAndLayouts)
{
    CEntConfig config;
    CTestTemplate* pTemplate = new CTestTemplate;
    config.AddTemplate(pTemplate);
    // An empty entry list yields one entry with the template's default name. The title joins
    // prefix, variant text and entry: "Pedigree", " - ", "4 G ", "Standard".
    config.AddFormTemplate(pTemplate, 4, "4 G ", "");
    EXPECT_TRUE(pTemplate->m_bData);
    EXPECT_EQ(pTemplate->m_nVariant, 4u);
    ASSERT_EQ(config.GetFormTemplateEntryCount(0), 1);
    CString title, entry;
    config.GetFormTemplateInfo(0, 0, &title, nullptr, &entry, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(entry, "Standard");
    EXPECT_EQ(title, "Pedigree - 4 G Standard");

    // Semicolons separate entries and colons the parts of one. The first entry gives name "Plain",
    // a title ending in "Plain Form" and flags 256; "Fancy" has only a name, which then serves in
    // the title too. With the entry from above that makes three.
    config.AddFormTemplate(pTemplate, 5, "5 G ", "Plain:Plain Form:x:256:k:Plain Form;Fancy");
    EXPECT_EQ(config.GetFormTemplateEntryCount(0), 3);
    DWORD dwFlags = 0;
    CString formName;
    ASSERT_TRUE(config.FindFormTemplateEntry(0, "Pedigree - 5 G Plain Form", nullptr, &entry, nullptr, nullptr,
                                             &dwFlags, nullptr, &formName));
    EXPECT_EQ(entry, "Plain");
    EXPECT_EQ(dwFlags, 256u);
    EXPECT_EQ(formName, "Plain Form");
    EXPECT_FALSE(
        config.FindFormTemplateEntry(0, "Nothing", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(config.SetEntryFormName(pTemplate, "Pedigree - 5 G Fancy", "Fancy", TRUE));
    EXPECT_EQ(config.GetDefaultFormName(0), "Pedigree - Fancy");

    CDWordArray variants;
    CStringArray names;
    config.GetTemplateEntries(pTemplate, variants, names);
    // Three entries, but only the variants 4 and 5.
    EXPECT_EQ(variants.GetSize(), 2);
    EXPECT_EQ(config.FindTemplateByName(0, "Pedigree"), pTemplate);
    // Asked a second time, because a repeated lookup must give the same answer as the first.
    EXPECT_EQ(config.FindTemplateByName(0, "Pedigree"), pTemplate);
    EXPECT_EQ(config.FindTemplateByName(0, "Other"), nullptr);
    try {
        config.GetFormTemplateInfo(0, 7, &title, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        ADD_FAILURE() << "a position outside the entries must throw";
    } catch (CInvalidArgException* e) {
        // MFC exceptions are thrown as pointers, and the handler that ends them has to call
        // Delete.
        e->Delete();
    }

    config.AddLayout("Sample", "<Title>,<Surname>", TRUE, FALSE);
    config.AddLayout("CustomSample", "<Name>", TRUE, TRUE);
    EXPECT_EQ(config.m_layoutNames.GetSize(), 0);
    EXPECT_EQ(config.m_layoutNames2.GetSize(), 1);
    CString layout;
    EXPECT_TRUE(config.GetLayout("CustomSample", layout));
    EXPECT_EQ(layout, "<Name>");

    // Empty and null parts keep their colon, so the later parts stay at their positions.
    EXPECT_EQ(CEntConfig::MakeFieldSpec("Name", "", "b", 12, nullptr, "d"), "Name::b:12::d");
    CStringArray list;
    list.Add("a");
    list.Add("b");
    EXPECT_EQ(CEntConfig::JoinStrings(list), "a;b");
}

TEST(EntConfig, FormTemplateAvailability)
{
    // The version code is a global that other tests see. The loop uses only EXPECT, which does not
    // return on failure, so the restoring line at the end is reached.
    const int nSaved = g_nWindowsVersionCode;
    // Flag 0x100 needs level 2, 0x200 level 5 and 0x400 level 7, each tried just below and at its
    // limit. 0x4 and 0x20000 rule a template out even at level 9, and 0x20000 does so when
    // combined with a flag whose level is met.
    struct Case {
        DWORD flags;
        int level;
        BOOL available;
    } cases[] = {{0, 1, TRUE},     {0x20000, 9, FALSE},        {0x100, 1, FALSE}, {0x100, 2, TRUE},
                 {0x4, 9, FALSE},  {0x200, 4, FALSE},          {0x200, 5, TRUE},  {0x400, 6, FALSE},
                 {0x400, 7, TRUE}, {0x100 | 0x20000, 9, FALSE}};
    for (const Case& c : cases) {
        g_nWindowsVersionCode = c.level;
        EXPECT_EQ(CEntConfig::IsFormTemplateAvailable(c.flags), c.available) << c.flags << " " << c.level;
    }
    g_nWindowsVersionCode = nSaved;
}
