// The animal field dictionary: the field table (ids, keys, kinds, flag words, five-line
// specs) in definition order, which is the packed order and so part of the file format.
#include "fields/bool_field_val.h"
#include "fields/field_ids.h"
#include "fields_ui/field_editor_table.h"
#include "foundation/term_expansion.h"
#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "records/animal_config.h"
#include "records/animal_ent.h"
#include "tests/records/records_test_util.h"

#include <map>
#include <vector>

namespace {

// Value kinds: text, flag, date, link, currency, time of day, count, computed,
// back-reference count.
enum EKind {
    // The numeric value serves as the key of the by-kind map and is what the failure trace prints,
    // so a trace of 3 points at R, the links, and 8 at K.
    T,
    B,
    D,
    R,
    C,
    M,
    I,
    X,
    K
};

// One expected row of the dictionary. A null pszKey means that the key name is left unchecked.
// strSpec holds the five lines joined by line feeds, with the ~term~ marks still in place.
struct FieldRow {
    int nId;
    const char* pszKey;
    EKind nKind;
    DWORD dwFlags;
    CString strSpec;
};

// Passes n four times because the patterns name it in their first four lines, while the fifth line
// is a literal. With n = 3, "User Date %d\nUser Date %d\nUser Date %d\nUserDate%d\n10" ends in
// "UserDate3\n10". A pattern with a fifth %d would read an argument that is not there.
CString Numbered(const char* pszPattern, int n)
{
    CString strSpec;
    strSpec.Format(pszPattern, n, n, n, n);
    return strSpec;
}

// Builds the expected rows in three stretches whose order is itself under test: 28 written out, 20
// generated (four kinds of user field, five of each) and 7 at the end, 55 together. Moving a row
// changes the order that the test demands, even if its contents stay the same.
std::vector<FieldRow> AnimalTable()
{
    std::vector<FieldRow> rows = {
        {34, "a_str_name", T, 0x53E, "Name\nName\nName\nName\n28"},
        {2, "g_str_u1", T, 0x18E, "User Field 1\nUser Field 1\nUser1\nUser1\n10"},
        {3, "g_str_u2", T, 0x18E, "User Field 2\nUser Field 2\nUser2\nUser2\n10"},
        {4, "g_str_u3", T, 0x18E, "User Field 3\nUser Field 3\nUser3\nUser3\n10"},
        {53, "a_str_regno", T, 0x50E, "~RegistrationNo~\n~ShortRegistrationNo~\n~ShortRegistrationNo~\nRegNo\n0"},
        {36, "a_str_breed", T, 0x50E, "~Breed~\n~Breed~\n~Breed~\nBreed\n0"},
        {35, "a_str_title", T, 0x50E, "~AnimalTitle~\n~AnimalTitle~\n~AnimalTitle~\nTitle\n0"},
        {37, "a_str_variety", T, 0x50E, "~Colour~\n~Colour~\n~Colour~\nVariety\n0"},
        {41, "a_str_missingancestor", T, 0x10E,
         "~ShowMissingAncestorsAs~\n~ShowMissingAncestorsAs~\n~ShowMissingAncestorsAs~\nShowMissingAncestorsAs\n0"},
        {48, "a_str_tattoo", T, 0x70E, "~Tattoo~\n~Tattoo~\n~Tattoo~\nTattoo\n0"},
        {49, "a_str_weight", T, 0x70E, "~Weight~\n~Weight~\n~Weight~\nWeight\n0"},
        {50, "a_str_height", T, 0x70E, "~Height~\n~Height~\n~Height~\nHeight\n0"},
        {51, "a_str_length", T, 0x70E, "~Length~\n~Length~\n~Length~\nLength\n0"},
        {61, "a_str_dnaprofile", T, 0x50E, "~DNAProfile~\n~DNAProfile~\n~DNAProfile~\nDNAProfile\n0"},
        {54, "a_str_studbookno", T, 0x50E,
         "~StudBook~ ~Number~\n~StudBook~ ~ShortNumber~\n~StudBook~ ~ShortNumber~\nStudBook\n0"},
        {62, "a_str_cage", T, 0x70E, "~Cage~\n~Cage~\n~Cage~\nCage\n0"},
        {42, "a_strpath_picture", T, 0x40C,
         "~Picture~ ~Filename~\n~Picture~ ~Filename~\n~Picture~\nPictureFileName\n0"},
        {39, "a_flag_male", B, 0x50E, "~Sex~\n~Sex~\n~Sex~\nSex\n4"},
        {40, "a_flag_entire", B, 0x50E, "~Status~\n~Status~\n~Status~\nStatus\n4"},
        {47, "a_date_birth", D, 0x8050E, "~DateOfBirth~\n~DateOfBirth~\n~DOB~\nDateOfBirth\n10"},
        {45, "a_refanimal_father", R, 0xE, "~Father~\n~Father~\n~Father~\nFather\n28"},
        {46, "a_refanimal_mother", R, 0xE, "~Mother~\n~Mother~\n~Mother~\nMother\n28"},
        {44, "a_refcontact_breeder", R, 0xE, "~Breeder~\n~Breeder~\n~Breeder~\nBreeder\n20"},
        {43, "a_refcontact_owner", R, 0xE, "~Owner~\n~Owner~\n~Owner~\nOwner\n20"},
        {84, "x_sexandstatus", X, 0x40, "~Sex~+~Status~\n~Sex~+~Status~\n~Sex~+~Status~\nSexAndStatus\n0"},
        {32, "g_strmulti_notes", T, 0x1000C, "~Notes~\n~Notes~\n~Notes~\nNotes\n0"},
        {5, "g_str_u4", T, 0x18E, "User Field 4\nUser Field 4\nUser4\nUser4\n10"},
        {6, "g_str_u5", T, 0x18E, "User Field 5\nUser Field 5\nUser5\nUser5\n10"},
    };
    // The generated ids carry on from the written user texts, which end at 6: dates take 7 to 11,
    // flags 12 to 16, currencies 17 to 21 and counts 22 to 26. The loops must keep this sequence,
    // since rows are compared by position as well as by id.
    for (int n = 1; n <= 5; ++n)
        rows.push_back(
            {6 + n, nullptr, D, 0x18E, Numbered("User Date %d\nUser Date %d\nUser Date %d\nUserDate%d\n10", n)});
    // The user flags carry 0x2018E where the other user fields have 0x18E, so their flag word has
    // the extra bit 0x20000 and cannot be shared with the neighbouring loops.
    for (int n = 1; n <= 5; ++n)
        rows.push_back(
            {11 + n, nullptr, B, 0x2018E, Numbered("User Flag %d\nUser Flag %d\nUser Flag %d\nUserFlag%d\n4", n)});
    for (int n = 1; n <= 5; ++n)
        rows.push_back({16 + n, nullptr, C, 0x18E,
                        Numbered("User Currency %d\nUser Currency %d\nUser Currency %d\nUserCurrency%d\n8", n)});
    for (int n = 1; n <= 5; ++n)
        rows.push_back(
            {21 + n, nullptr, I, 0x18E, Numbered("User Count %d\nUser Count %d\nUser Count %d\nUserCount%d\n8", n)});
    // Kept apart from the first list because these rows follow the generated user fields in
    // definition order. They can be appended only once the four loops have run.
    const std::vector<FieldRow> tail = {
        {85, "a_brc_offspring", K, 0x200001, "#~Offspring~\n#~Offspring~\n#~Offspring~\nOffspringCount\n4"},
        {31, "g_str_source", T, 0x10E, "~Source~\n~Source~\n~Source~\nSource\n20"},
        {27, "g_date_created", D, 0x40010E,
         "~Date~ ~Record~ ~Created~\n~Date~ ~Record~ ~Created~\n~Date~ ~Created~\nDateCreated\n10"},
        {28, "g_tod_created", M, 0x40010E,
         "~Time~ ~Record~ ~Created~\n~Time~ ~Record~ ~Created~\n~Time~ ~Created~\nTimeCreated\n8"},
        {29, "g_date_updated", D, 0x40010E,
         "~Date~ ~Record~ ~Updated~\n~Date~ ~Record~ ~Updated~\n~Date~ ~Updated~\nDateUpdated\n10"},
        {30, "g_tod_updated", M, 0x40010E,
         "~Time~ ~Record~ ~Updated~\n~Time~ ~Record~ ~Updated~\n~Time~ ~Updated~\nTimeUpdated\n8"},
        {33, "g_strmulti_history", T, 0xC10000, "~History~\n~History~\n~History~\nHistory\n0"},
    };
    rows.insert(rows.end(), tail.begin(), tail.end());
    return rows;
}

// Maps a kind to the config's own list for it. The result points into the config, so it is valid
// as long as the config is. The switch has a case for every enumerator, and callers rely on this:
// they dereference the result without a null test, so a new kind needs its case here.
const CFieldArray* KindList(const CEntConfig& config, EKind nKind)
{
    switch (nKind) {
        case T: return &config.m_textFields;
        case B: return &config.m_boolFields;
        case D: return &config.m_dateFields;
        case R: return &config.m_linkFields;
        case C: return &config.m_currencyFields;
        case M: return &config.m_timeFields;
        case I: return &config.m_intFields;
        case X: return &config.m_computedFields;
        case K: return &config.m_backrefFields;
    }
    return nullptr;
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class AnimalConfigTest : public RecordsTest {};

// Walks the table once, checking each field by itself and collecting the expected lists on the
// way, then compares whole lists. The per-field checks tell which field is wrong; the list
// comparisons also catch an extra field or a changed order, which the first pass cannot see.
TEST_F(AnimalConfigTest, EveryFieldHasItsIdKindFlagsAndSpecInDefinitionOrder)
{
    // TRUE selects the animal register's configuration; FALSE gives the contacts', as the output
    // names test uses it.
    const CEntConfig& config = GetEntConfig(TRUE);
    const std::vector<FieldRow> rows = AnimalTable();
    // Guards the table itself: 28 + 20 + 7 rows. It stops the test at once, because a row lost
    // here would make the later comparisons blame the config.
    ASSERT_EQ(55u, rows.size());
    std::map<EKind, std::vector<EField>> expectedByKind;
    std::vector<EField> expectedSlots;
    for (const FieldRow& row : rows) {
        const EField nField = static_cast<EField>(row.nId);
        SCOPED_TRACE(row.nId);
        // The generated user fields have no key in the table, so their key names are passed over
        // while their flags, specs, kinds and order are still checked.
        if (row.pszKey != nullptr) {
            EXPECT_STREQ(row.pszKey, GetFieldKeyName(nField));
        }
        EXPECT_EQ(row.dwFlags, config.GetFieldFlags(nField));
        CString strSpec;
        EXPECT_TRUE(config.GetSpec(nField, strSpec));
        // Compared with no term expansion on either side: GetSpec has to hand back the raw text,
        // such as "~Breed~", and not the word that the term stands for.
        EXPECT_EQ(row.strSpec, strSpec);
        EXPECT_TRUE(KindList(config, row.nKind)->Contains(nField));
        // Collected in table order, which gives the dates, for example, as 47, 7 to 11, 27, 29.
        expectedByKind[row.nKind].push_back(nField);
        // The back-reference count belongs to a kind list but takes no slot, so the 55 rows leave
        // 54 expected slots.
        if (row.nKind != K)
            expectedSlots.push_back(nField);
    }
    // Within each value kind the fields come in definition order: the packed order.
    for (const auto& [nKind, fields] : expectedByKind) {
        SCOPED_TRACE(int(nKind));
        // Equality of the full lists fails on a surplus or misplaced field, where the Contains
        // check above would pass. The table has rows of all nine kinds, so none of the lists is
        // left out.
        EXPECT_EQ(fields, FieldList(*KindList(config, nKind)));
    }
    // Reads the slots from 0 up to the field count, so a wrong count shows as a difference in
    // length and a swapped pair as a difference in content.
    std::vector<EField> slots;
    for (int i = 0; i < config.GetFieldCount(); ++i)
        slots.push_back(config.GetFieldAtSlot(i));
    EXPECT_EQ(expectedSlots, slots);
}

// An id outside the dictionary has to be refused in three ways: no spec, a negative slot and a
// zero flag word. Code that asks for such a field therefore gets an answer it can test instead of
// another field's data.
TEST_F(AnimalConfigTest, RetiredAndContactFieldsAreAbsent)
{
    const CEntConfig& config = GetEntConfig(TRUE);
    // None of these ids occurs in the table above. An id that is brought into the animal
    // dictionary must leave this list and gain a row there.
    for (int nId : {38, 52, 55, 56, 57, 58, 59, 60, 63, 64, 65, 72, 83, 86, 87}) {
        SCOPED_TRACE(nId);
        CString strSpec;
        EXPECT_FALSE(config.GetSpec(static_cast<EField>(nId), strSpec));
        EXPECT_LT(config.GetFieldSlot(static_cast<EField>(nId)), 0);
        // No row of the table has a zero flag word, so 0 can be told apart from the flags of a
        // field that exists.
        EXPECT_EQ(0u, config.GetFieldFlags(static_cast<EField>(nId)));
    }
}

// Compares complete lists, so marking a second field as required or unique fails here even though
// the name is still among them.
TEST_F(AnimalConfigTest, NameIsTheOnlyRequiredAndUniqueField)
{
    const CEntConfig& config = GetEntConfig(TRUE);
    EXPECT_EQ(std::vector<EField>{a_str_name}, FieldList(config.m_requiredFields));
    EXPECT_EQ(std::vector<EField>{a_str_name}, FieldList(config.m_uniqueFields));
    EXPECT_EQ(a_str_name, config.m_nameField);
}

// Checks the mapping between link fields and link slots in both directions, then the properties
// looked up by slot and those looked up by field.
TEST_F(AnimalConfigTest, LinksPointAtTheirRegistersWithTheirKindsWordsAndNewRecordFlags)
{
    const CEntConfig& config = GetEntConfig(TRUE);
    // nKind is the link's slot number, not a field id: father 1, mother 2, owner 3, breeder 4.
    // nTarget is 1 for a link to an animal and 0 for one to a contact. nNewRecordFlags is compared
    // with the parent role, which is 1 for the father, 2 for the mother and 0 for the contact
    // links.
    struct LinkRow {
        EField nField;
        int nKind;
        int nTarget;
        const char* pszWord;
        int nNewRecordFlags;
        UINT nCommand;
    };
    // Breeder stands before owner, as in the field table, although its slot number is the higher
    // one; slot numbers do not follow definition order. The two contact links share one command,
    // while father and mother have one each.
    const LinkRow links[] = {
        {a_refanimal_father, 1, 1, "~father~", 1, 35248},
        {a_refanimal_mother, 2, 1, "~mother~", 2, 35247},
        {a_refcontact_breeder, 4, 0, "breeder", 0, 33182},
        {a_refcontact_owner, 3, 0, "owner", 0, 33182},
    };
    for (const LinkRow& link : links) {
        SCOPED_TRACE(int(link.nField));
        // This line and the next make a round trip: the field gives the slot and the slot gives
        // the field back. Two fields sharing a slot would fail one of them.
        EXPECT_EQ(link.nKind, config.GetLinkSlotOfField(link.nField));
        EXPECT_EQ(link.nField, config.GetLinkFieldOfSlot(link.nKind));
        EXPECT_EQ(link.nTarget, config.GetLinkTargetReg(link.nKind));
        EXPECT_EQ(ExpandTermsText(link.pszWord), config.GetLinkWord(link.nField));
        EXPECT_EQ(link.nNewRecordFlags, config.GetLinkParentRole(link.nKind));
        EXPECT_EQ(0, config.GetLinkParam(link.nKind));
        EXPECT_EQ(link.nCommand, config.GetLinkCommand(link.nField));
    }
}

// Covers what a yes/no field needs for display: its picture numbers and its two word tables. Index
// 0 of a word table is the "no" side and index 1 the "yes" side, which for a_flag_male means
// female at 0 and male at 1.
TEST_F(AnimalConfigTest, FlagFieldsCarryTheirWordsAndPictures)
{
    const CEntConfig& config = GetEntConfig(TRUE);
    int nNo = 0, nYes = 0, nNotSet = 0;
    config.GetFlagImages(a_flag_male, &nNo, &nYes, &nNotSet);
    EXPECT_EQ(0xE00, nNo);
    EXPECT_EQ(0xF00, nYes);
    EXPECT_EQ(0x1000, nNotSet);
    config.GetFlagImages(a_flag_entire, &nNo, &nYes, &nNotSet);
    // The status field yields -1 for both of its set values, where the sex field yields picture
    // numbers.
    EXPECT_EQ(-1, nNo);
    EXPECT_EQ(-1, nYes);
    const void* pWords = nullptr;
    const void* pAlt = nullptr;
    config.GetFieldParams(a_flag_male, &pWords, &pAlt);
    // Compares addresses, not contents: the config must hand out the shared word table itself, so
    // an equal copy would fail.
    EXPECT_EQ(&GetSexWords(), pWords);
    EXPECT_EQ(&GetSexAltWords(), pAlt);
    EXPECT_EQ(ExpandTermsText("&~Male~"), GetSexWords()[1]);
    EXPECT_EQ(ExpandTermsText("&~Female~"), GetSexWords()[0]);
    config.GetFieldParams(a_flag_entire, &pWords, &pAlt);
    EXPECT_EQ(&GetStatusWords(), pWords);
    // An alternative entry holds two forms split by a comma, the full word and its letter.
    EXPECT_EQ(ExpandTermsText("~Entire~,~EntireLetter~"), GetStatusAltWords()[1]);
}

// A flag's text speaks its field's words wherever it is shown: in a field code
// of a record (a details box, a form) and as a value read without its register.
TEST_F(AnimalConfigTest, FlagTextsSpeakTheirFieldsWords)
{
    auto pDoc = NewDatabase();
    const DWORD nMale = AddAnimal(*pDoc, "Dralec Minstrel", 1);
    const DWORD nFemale = AddAnimal(*pDoc, "Dralec Melody", 0);
    CReg& animals = pDoc->GetAnimals();
    const CString strMale = ExpandTermsText("~Male~"), strFemale = ExpandTermsText("~Female~");
    // In a code with two extra words the first belongs to the "no" value and the second to "yes".
    // For the male record "<Sex,she,he>" therefore gives "he", and for the female one "she".
    // Without extra words the field's own words are used.
    struct Case {
        DWORD nRecord;
        const char* pszTemplate;
        CString strShown;
    } cases[] = {
        {nMale, "<Sex>", strMale},
        {nFemale, "<Sex>", strFemale},
        {nMale, "<Sex,she,he>", "he"},
        {nFemale, "<Sex,she,he>", "she"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(animals.ExpandFieldTemplate(c.nRecord, c.pszTemplate, nullptr, nullptr, 0), c.strShown)
            << c.pszTemplate;
    // The value is built from the field id alone and is given no record or register, so its words
    // can come only through that id.
    for (const BOOL bMale : {FALSE, TRUE}) {
        CBOOLFieldVal value(a_flag_male);
        value.SetValue(bMale);
        EXPECT_EQ(value.GetText(), bMale ? strMale : strFemale);
    }
}

// Pins the register's fixed settings. Texts wrapped in ExpandTermsText are held by the config with
// their terms already replaced; those compared directly, such as the name template, are held as
// written.
TEST_F(AnimalConfigTest, SettingsNamesAndTemplates)
{
    const CEntConfig& config = GetEntConfig(TRUE);
    EXPECT_EQ("Animal", config.m_strEntityName);
    EXPECT_EQ(RUNTIME_CLASS(CAnimalEnt), config.m_pEntClass);
    EXPECT_EQ(0x81, config.m_entityType);
    EXPECT_EQ(1512u, config.m_iconId);
    EXPECT_EQ(33180u, config.m_switchCommand);
    EXPECT_EQ(0x900, config.m_nIndexPicture1);
    EXPECT_EQ(0x900, config.m_nIndexPicture2);
    EXPECT_EQ(20, config.m_nDefaultSplitterPercent);
    EXPECT_EQ(1, config.m_nTypeSetting);
    EXPECT_EQ(ExpandTermsText("~animal~"), config.m_strSingular);
    EXPECT_EQ(ExpandTermsText("~animals~"), config.m_strPlural);
    EXPECT_EQ("<TitledName>", config.m_strNameTemplate);
    EXPECT_EQ(ExpandTermsText("<TitledName>[:e:, ~born~ :<DateOfBirth>][:e:, ~bredby~ :<BreederFullName>]"),
              config.GetLongNameTemplate());
    EXPECT_EQ(ExpandTermsText("~TitledName~"), config.m_strNameLabel);
    EXPECT_EQ("Pedigree - 4 G Copperplate - With Signature, Watermark", config.GetDefaultFormName(0));
    // Order counts in this list and the ones below, and it differs from definition order: here the
    // name and the missing-ancestor text come before the user fields, while the typical fields
    // begin with the user fields.
    EXPECT_EQ(
        (std::vector<EField>{a_str_name, a_str_missingancestor, g_str_u1, g_str_u2, g_str_u3, g_str_u4, g_str_u5}),
        FieldList(config.m_tokenisedFields));
    EXPECT_EQ(
        (std::vector<EField>{g_str_u1, g_str_u2, g_str_u3, g_str_u4, g_str_u5, a_str_name, a_str_title, a_str_breed,
                             a_str_variety, a_str_tattoo, a_flag_male, a_date_birth, a_refanimal_father,
                             a_refanimal_mother, a_refcontact_breeder, a_refcontact_owner, a_str_regno}),
        FieldList(config.m_typicalFields));
    EXPECT_EQ((std::vector<EField>{g_str_u1, a_str_name}), FieldList(config.m_importLinkTargetFields));
    EXPECT_EQ((std::vector<EField>{a_str_name, a_str_tattoo, a_str_regno}), FieldList(config.m_linkTargetFields));
    ASSERT_EQ(1, config.m_columnCodes.GetSize());
    // The field id sits in the upper 16 bits and the lower 16 are zero. With id 34 from the field
    // table this is 34 << 16, or 0x220000.
    EXPECT_EQ(DWORD(a_str_name) << 16, config.m_columnCodes[0]);
    // The message is searched with its term mark unexpanded. Find returns -1 for no match and 0
    // for a match at the very start, so "> 0" also requires some text ahead of the phrase.
    EXPECT_TRUE(config.GetUniqueMessage().Find("ensures that there is only ever one ~animal~") > 0);
}

// Covers names that are not plain fields of the animal: computed ones, and those made by putting a
// link's prefix before a name of the linked record, as "Father" + "Name" gives FatherName with the
// label "~Father~, Name".
TEST_F(AnimalConfigTest, OutputNamesIncludeTheNamesReachedThroughTheLinks)
{
    const CEntConfig& config = GetEntConfig(TRUE);
    const CEntConfig& contacts = GetEntConfig(FALSE);
    struct NameRow {
        // bOffered tells whether the key is in m_linkableKeys, bSecondMap whether it has an entry
        // in m_typicalFieldLabels. The two are independent, and the rows cover the four
        // combinations: InbreedingCoefficient has both, OffspringCount just the first, RecordID
        // just the second and GenderAsAncestor neither.
        const char* pszKey;
        CString strLabel;
        BOOL bOffered;
        BOOL bSecondMap;
    };
    const NameRow names[] = {
        {"GenderAsAncestor", ExpandTermsText("~GenderAsAnAncestor~"), FALSE, FALSE},
        {"InbreedingCoefficient", ExpandTermsText("~InbreedingCoefficient~"), TRUE, TRUE},
        {"OffspringCount", ExpandTermsText("#~Offspring~"), TRUE, FALSE},
        {"SexAndStatus", ExpandTermsText("#~Sex~ and ~Status~"), TRUE, FALSE},
        {"RecordID", "Record ID", FALSE, TRUE},
        {"FatherName", ExpandTermsText("~Father~, Name"), FALSE, TRUE},
        {"MotherTitle", ExpandTermsText("~Mother~, ~AnimalTitle~"), FALSE, TRUE},
        {"FatherOffspringCount", ExpandTermsText("~Father~, #~Offspring~"), FALSE, FALSE},
        {"BreederFullName", ExpandTermsText("~Breeder~, ~FullName~"), FALSE, TRUE},
        {"OwnerFullName", ExpandTermsText("~Owner~, ~FullName~"), FALSE, TRUE},
        {"OwnerPhone", ExpandTermsText("~Owner~, ~Phone~"), FALSE, TRUE},
        {"BreederOwnedCount", ExpandTermsText("~Breeder~, #~Owned~"), FALSE, FALSE},
    };
    for (const NameRow& name : names) {
        SCOPED_TRACE(name.pszKey);
        EXPECT_EQ(name.strLabel, config.GetFieldLabel(name.pszKey));
        EXPECT_EQ(name.bOffered, config.m_linkableKeys.Find(name.pszKey) >= 0);
        CString strSecond;
        // Tests presence alone; the label found in the second map is not compared.
        EXPECT_EQ(name.bSecondMap, config.m_typicalFieldLabels.Lookup(name.pszKey, strSecond));
    }
    // The link fields reach their records through their keys.
    for (const char* pszPrefix : {"Father", "Mother", "Breeder", "Owner"})
        EXPECT_GE(config.m_linkPrefixes.Find(pszPrefix), 0) << pszPrefix;
    // Every name a contact offers is reached through Owner and Breeder.
    for (INT_PTR i = 0; i < contacts.m_linkableKeys.GetSize(); ++i) {
        // Joins the prefix to each key that the contacts offer and asks for a label, so a key
        // added to the contact register is covered here without a change to this test.
        EXPECT_FALSE(config.GetFieldLabel("Owner" + contacts.m_linkableKeys[i]).IsEmpty());
        EXPECT_FALSE(config.GetFieldLabel("Breeder" + contacts.m_linkableKeys[i]).IsEmpty());
    }
    // MotherTitledName: the mother's titled name, through the Mother link.
    EXPECT_GE(config.m_linkPrefixes.Find("Mother"), 0);
}

// Extra columns come as serialised column items, so each is parsed back before its content is
// compared. The layouts are checked by name and by a telling part of their text.
TEST_F(AnimalConfigTest, ExtraColumnsAndStandardLayouts)
{
    const CEntConfig& config = GetEntConfig(TRUE);
    CStringArray texts;
    config.GetExtraColumns(0, 0, texts);
    // Stops the test on a wrong count, since the loop below reads seven entries by index.
    ASSERT_EQ(7, texts.GetSize());
    const char* const contents[] = {"<RecordID>",
                                    "<InbreedingCoefficient>",
                                    "<InbreedingCoefficient,1>",
                                    "<InbreedingCoefficient,2>",
                                    "<InbreedingCoefficient,4>",
                                    "<InbreedingCoefficient,5>",
                                    "<InbreedingCoefficient,6>"};
    for (int i = 0; i < 7; ++i) {
        CRegIndexColItem item;
        ASSERT_TRUE(item.FromString(texts[i]));
        EXPECT_EQ(contents[i], item.m_strText);
    }
    // The inbreeding figures form group 2; the coefficient itself is in group 3.
    config.GetExtraColumns(3, 2, texts);
    // The same array is passed to each call. Finding 5 entries after 7, and then 1, shows that a
    // call replaces the earlier contents instead of adding to them.
    EXPECT_EQ(5, texts.GetSize());
    config.GetExtraColumns(DWORD(-1), 0, texts);
    ASSERT_EQ(1, texts.GetSize());

    // The names are copied into standard strings so that the whole list, order included, can be
    // compared in one step.
    EXPECT_EQ((std::vector<std::string>{"Sample", "Varlo/Tessim/Korvane", "Rundex"}), [&] {
        std::vector<std::string> names;
        for (INT_PTR i = 0; i < config.m_layoutNames2.GetSize(); ++i)
            names.push_back(config.m_layoutNames2[i].GetString());
        return names;
    }());
    EXPECT_EQ(0, config.m_layoutNames.GetSize());
    CString strLayout;
    // The layout is asked for as "CustomSample", although the list of names above has "Sample".
    // The column run may stand anywhere in the text that comes back.
    ASSERT_TRUE(config.GetLayout("CustomSample", strLayout));
    EXPECT_GE(strLayout.Find("<Name>,<Title>,<Sex>,<DateOfBirth>,<Breed>,<RegNo>,<FatherName>,<MotherName>,"
                             "<BreederFullName>,<OwnerFullName>"),
              0);
    ASSERT_TRUE(config.GetLayout("Varlo/Tessim/Korvane", strLayout));
    EXPECT_GE(strLayout.Find("Sire"), 0);
}

// The Sex column draws the sex's own picture from the command images: one for a female,
// one for a male and one for an animal whose sex is not known, each plain to see.
TEST_F(AnimalConfigTest, TheSexColumnShowsAPictureForEachSex)
{
    auto pDoc = NewDatabase();
    // The counters start at zero through their initialisers, so the braces used below need to give
    // just the label.
    struct Shown {
        const char* sex;
        int ink = 0, reddish = 0, bluish = 0;
    };
    std::vector<Shown> shown;
    // -1 stands for a sex that is not known: SetValue is skipped and the value stays unset. The
    // order of this list fixes the indexes used at the end: 0 female, 1 male, 2 unknown.
    for (int setting : {0, 1, -1}) {
        CBOOLFieldVal sex(a_flag_male);
        if (setting >= 0)
            sex.SetValue(setting != 0);
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(40, 20, 1, 32, nullptr));
        CBitmap* pOld = dc.SelectObject(&bitmap);
        // The white ground is what the count relies on: a pixel that is no longer pure white was
        // drawn by the cell.
        dc.FillSolidRect(0, 0, 40, 20, RGB(255, 255, 255));
        DrawFieldValInCell(sex, &dc, CRect(1, 0, 39, 20), &pDoc->GetAnimals());
        Shown one{setting == 0 ? "female" : setting == 1 ? "male" : "unknown"};
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                const COLORREF c = dc.GetPixel(x, y);
                if (c == RGB(255, 255, 255))
                    continue;
                ++one.ink;
                // A pixel counts as reddish with red above 150 and blue below 100, and as bluish
                // the other way round, so it cannot be both. RGB(200, 30, 30) is reddish; a mid
                // grey or black adds to the ink but to neither colour.
                one.reddish += GetRValue(c) > 150 && GetBValue(c) < 100 ? 1 : 0;
                one.bluish += GetBValue(c) > 150 && GetRValue(c) < 100 ? 1 : 0;
            }
        // The bitmap is declared after the DC and so is destroyed first. Putting the old one back
        // keeps it from being deleted while it is still selected.
        dc.SelectObject(pOld);
        shown.push_back(one);
    }
    for (const Shown& one : shown)
        EXPECT_GT(one.ink, 15) << one.sex << " has a picture";
    EXPECT_GT(shown[0].reddish, 15) << "the female sign is red";
    EXPECT_GT(shown[1].bluish, 15) << "the male sign is blue";
    // Both counters are zero or more, so a zero sum means that neither colour appears at all.
    EXPECT_EQ(shown[2].reddish + shown[2].bluish, 0) << "unknown is neither";
}

} // namespace
