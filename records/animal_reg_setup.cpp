// The animal register's set-up, run each time a database is made or opened: its field
// order, its standard column sets and its built-in indexes. Missing indexes are added
// and built together in one scan, so that a database written by an older version gains
// them; existing ones keep their records, titles and display columns.
#include "fields/ent_config.h"
#include "fields/field_array.h"
#include "foundation/term_expansion.h"
#include "records/animal_ent.h"
#include "records/reg_setup_support.h"
#include "storage/reg.h"
#include "storage/reg_index.h"

namespace {

// Picture codes of the two parent lists.
constexpr int kFatherListPicture = 0xA00;
constexpr int kMotherListPicture = 0xB00;

// Only the heading goes through term expansion; the content string is passed on as written.
CRegIndexColItem InbreedingColumn(const char* pszHeading, const char* pszContent)
{
    return CRegIndexColItem(ExpandTermsText(pszHeading), pszContent);
}

// The column groups of the built-in indexes.
struct CAnimalColumnGroups {
    CRegIndexColItemArray parents;    // P
    CRegIndexColItemArray contacts;   // C
    CRegIndexColItemArray inbreeding; // I
    CRegIndexColItemArray usual;      // U
    CRegIndexColItemArray parentsThenInbreedingThenContacts;
    CRegIndexColItemArray contactsThenParents;
    CRegIndexColItemArray parentsThenContacts;

    // Fills the basic groups first, because the combined ones start as copies of them and have
    // further groups appended. The order of the appends sets the order of the columns, so moving a
    // line here changes what the indexes show.
    CAnimalColumnGroups()
    {
        parents = MakeFieldColumns({a_refanimal_father, a_refanimal_mother});
        contacts = MakeFieldColumns({a_refcontact_breeder, a_refcontact_owner});
        inbreeding.Add(InbreedingColumn("~ShortInbreedingCoefficient~", "<InbreedingCoefficient>"));
        // Starts from the two parents, then takes the two contacts, then a_str_regno and
        // a_brc_offspring.
        usual = parents;
        AppendColumns(usual, contacts);
        AppendColumns(usual, MakeFieldColumns({a_str_regno, a_brc_offspring}));
        parentsThenContacts = parents;
        AppendColumns(parentsThenContacts, contacts);
        parentsThenInbreedingThenContacts = parents;
        AppendColumns(parentsThenInbreedingThenContacts, inbreeding);
        AppendColumns(parentsThenInbreedingThenContacts, contacts);
        contactsThenParents = contacts;
        AppendColumns(contactsThenParents, parents);
    }
};

// Builds the column set of the "allfields" index in stages: the usual group, the main animal
// fields, the register's own column items, the remaining animal fields, and last the user-defined
// and general ranges. The register is only read here.
CRegIndexColItemArray AllFieldsColumns(const CReg& reg, const CAnimalColumnGroups& groups)
{
    CRegIndexColItemArray columns = groups.usual;
    // Several of these fields are in the usual group already, for instance both parents and
    // a_str_regno. How such repeats come out is decided by AppendColumns, so adding them with Add
    // instead could change the result.
    AppendColumns(columns, MakeFieldColumns({a_str_name, a_str_title, a_date_birth, a_flag_male, a_str_variety,
                                             a_refcontact_owner, a_refcontact_breeder, a_refanimal_father,
                                             a_refanimal_mother, a_str_regno}));
    CRegIndexColItemArray extra;
    reg.BuildIndexColItems(0, 0, extra);
    AppendColumns(columns, extra);
    AppendColumns(columns, MakeFieldColumns({a_str_breed, a_flag_entire, a_str_missingancestor, a_strpath_picture,
                                             a_str_tattoo, a_str_weight, a_str_height, a_str_length, a_str_studbookno,
                                             a_str_dnaprofile, a_str_cage, a_brc_offspring}));
    // The range is given by its two end fields, so what it covers depends on the order of the
    // field ids between them. Renumbering or inserting ids there changes the columns without any
    // edit here.
    AppendFieldRange(columns, g_str_u1, g_str_u5);
    columns.Add(CRegIndexColItem(g_strmulti_notes));
    AppendFieldRange(columns, g_date_u1, g_str_source);
    return columns;
}

// The number after the comma selects which figure of the inbreeding result a column shows. The
// numbers must stay paired with their headings; 3 and 7 are left out, so the list cannot be
// numbered by position.
CRegIndexColItemArray InbreedingTableColumns()
{
    CRegIndexColItemArray columns;
    columns.Add(InbreedingColumn("~ShortInbreedingCoefficient~", "<InbreedingCoefficient,0>"));
    columns.Add(InbreedingColumn("Generations Found", "<InbreedingCoefficient,1>"));
    columns.Add(InbreedingColumn("Full Generations", "<InbreedingCoefficient,2>"));
    columns.Add(InbreedingColumn("Ancestors Found", "<InbreedingCoefficient,4>"));
    columns.Add(InbreedingColumn("Unique Ancestors", "<InbreedingCoefficient,5>"));
    columns.Add(InbreedingColumn("Common Ancestors", "<InbreedingCoefficient,6>"));
    columns.Add(InbreedingColumn("CPU", "<InbreedingCoefficient,8>"));
    return columns;
}

// Hands the register its field order as one list, in which position is all that counts. The
// user-defined text fields stand between a_str_tattoo and a_flag_entire. This order is separate
// from the column order built in AllFieldsColumns, so a change to one does not carry over to the
// other.
void SetFieldOrder(CReg& reg)
{
    SetSetupFieldOrder(reg, {a_str_name,
                             a_str_title,
                             a_flag_male,
                             a_str_variety,
                             a_date_birth,
                             a_refanimal_father,
                             a_refanimal_mother,
                             a_refcontact_owner,
                             a_refcontact_breeder,
                             a_str_regno,
                             a_str_breed,
                             a_str_tattoo,
                             g_str_u1,
                             g_str_u2,
                             g_str_u3,
                             g_str_u4,
                             g_str_u5,
                             a_flag_entire,
                             a_str_missingancestor,
                             a_strpath_picture,
                             a_str_weight,
                             a_str_height,
                             a_str_length,
                             a_str_studbookno,
                             a_str_dnaprofile,
                             a_str_cage,
                             a_brc_offspring});
}

// One index of the table: its definition, extra columns and own typical columns.
struct CAnimalIndex {
    CSetupIndex definition;
    // Copied to the index on each run, so an empty array here clears the extra columns the index
    // had.
    CRegIndexColItemArray extraColumns;
    // Copied only when it holds something; an empty array leaves the typical columns of the index
    // as they are.
    CRegIndexColItemArray typicalColumns;
    // A value of 0 or more marks a parent list and is its picture code. The default of -1 lets the
    // other table entries leave this member out.
    int nPicture = -1;
};

} // namespace

// Sets the field order and default columns, then goes through one table of built-in indexes,
// finding or adding each, and builds the added ones at the end. It is written to be repeated on
// the same register: lists that are appended to are emptied first, and first-time display settings
// are applied only to indexes added in this run. A null register is ignored.
void CAnimalEnt::SetUpRegister(CReg* pRegister)
{
    if (pRegister == nullptr)
        return;
    CReg& reg = *pRegister;
    SetFieldOrder(reg);

    const CAnimalColumnGroups groups;
    // The built-in column sets are refreshed on each run, whether or not the register has columns
    // of its own.
    reg.m_builtInTypicalColumns = MakeFieldColumns({a_str_name, a_flag_male, a_date_birth, a_str_variety});
    reg.m_builtInPopupColumns = MakeFieldColumns({a_str_name, a_str_breed, a_str_variety});
    // The defaults are applied only when the register has no typical columns yet, so a set that is
    // already there survives reopening. The popup columns follow the same test and are not checked
    // by themselves.
    if (reg.m_typicalColumns.GetSize() == 0) {
        reg.SetDefaultIndexColumns(reg.m_builtInTypicalColumns);
        reg.SetPopupColumnItems(reg.m_builtInPopupColumns);
    }
    // Emptied before the loop below adds its keys again; without this, each further run on the
    // same register would list them once more.
    reg.m_popupIndexNames.RemoveAll();

    // The base order for the rest of the table. It has to exist before the order lambda, which
    // captures it by reference.
    const CEntCompareData byName = MakeSetupSortOrder({{a_str_name, SETUP_KEY_TEXT}}, CEntCompareData());
    // Passes byName along with the keys given, so an index by breed, for example, is made from the
    // breed key and the name order together. The name orders themselves are made from an empty
    // CEntCompareData instead.
    const auto order = [&byName](std::initializer_list<CSetupSortKey> keys) {
        return MakeSetupSortOrder(keys, byName);
    };
    const CEntMatchData all = MakeEveryRecordSubset(TRUE);
    // Used in both column positions of the table with different effect: as extra columns it
    // clears, as typical columns it changes nothing.
    const CRegIndexColItemArray none;
    const CRegIndexColItemArray userFields = [] {
        // Runs from the first user-defined text field to the last user-defined integer field, so
        // it relies on the ids of the user-defined fields lying together.
        CRegIndexColItemArray columns;
        AppendFieldRange(columns, g_str_u1, g_int_u5);
        return columns;
    }();
    const CRegIndexColItemArray sexColumn = MakeFieldColumns({a_flag_male});
    const CRegIndexColItemArray inbreedingTypical = MakeFieldColumns({a_date_birth, a_str_variety});
    // Kept in named variables that live until the method ends, because the table entries refer to
    // a title by pointer and the loop reads it again when it sets the titles of the parent lists.
    const CString strFathers = ExpandTermsText("~fathers~");
    const CString strMothers = ExpandTermsText("~mothers~");

    // Each entry gives the index definition, its extra columns, its typical columns and, for the
    // two parent lists, a picture code. The key is what an existing index is found by, so changing
    // a key makes a new index on the next run rather than renaming the old one. The father and
    // mother orders under "s-a-all-" use both parents as keys, in opposite order, which puts
    // animals with the same two parents next to each other.
    const CAnimalIndex indexes[] = {
        {{"", "By name", FALSE, byName, all, 0, TRUE, 35}, groups.usual, none},
        {{"allfields", "All columns", FALSE, byName, all, 0, TRUE, 35}, AllFieldsColumns(reg, groups), none},
        {{"userfields", "User defined fields", FALSE, byName, all, 0, TRUE, 35}, userFields, none},
        {{"d-uniq", nullptr, TRUE, byName, all, 1, FALSE, -1}, none, none},
        {{"subset", "Search Results", FALSE, byName, MakeEveryRecordSubset(FALSE), 0, FALSE, 37}, groups.usual, none},
        {{"breed", "By ~breed~", FALSE, order({{a_str_breed, SETUP_KEY_TEXT}}), all, 0, TRUE, 35},
         groups.parentsThenContacts,
         none},
        {{"regno", "By reg. no.", FALSE, order({{a_str_regno, SETUP_KEY_TEXT}}), all, 0, TRUE, 35},
         groups.parentsThenContacts,
         none},
        {{"bydob", "By ~dateofbirth~", FALSE, order({{a_date_birth, SETUP_KEY_DATE_DESCENDING}}), all, 0, TRUE, 35},
         groups.parentsThenContacts,
         none},
        {{"title", "By ~animaltitle~", FALSE, order({{a_str_title, SETUP_KEY_TEXT}}), all, 0, TRUE, 35},
         groups.parentsThenContacts,
         none},
        {{"father", "By ~father~", FALSE, order({{a_refanimal_father, SETUP_KEY_ANIMAL_LINK}}), all, 0, TRUE, 35},
         groups.parentsThenInbreedingThenContacts,
         none},
        {{"mother", "By ~mother~", FALSE, order({{a_refanimal_mother, SETUP_KEY_ANIMAL_LINK}}), all, 0, TRUE, 35},
         groups.parentsThenInbreedingThenContacts,
         none},
        {{"breeder", "By breeder", FALSE, order({{a_refcontact_breeder, SETUP_KEY_CONTACT_LINK}}), all, 0, TRUE, 35},
         groups.contactsThenParents,
         none},
        {{"owner", "By owner", FALSE, order({{a_refcontact_owner, SETUP_KEY_CONTACT_LINK}}), all, 0, TRUE, 35},
         groups.contactsThenParents,
         none},
        {{"d-a-male-byname", strFathers, TRUE, byName, MakeFlagSubset(a_flag_male, TRUE), 1, FALSE, -1},
         none,
         sexColumn,
         kFatherListPicture},
        {{"d-a-female-byname", strMothers, TRUE, byName, MakeFlagSubset(a_flag_male, FALSE), 1, FALSE, -1},
         none,
         sexColumn,
         kMotherListPicture},
        {{"s-a-all-byname", nullptr, FALSE, byName, all, 0, FALSE, 35}, none, none},
        {{"s-a-all-byfather", nullptr, FALSE,
          order({{a_refanimal_father, SETUP_KEY_ANIMAL_LINK}, {a_refanimal_mother, SETUP_KEY_ANIMAL_LINK}}), all, 0,
          FALSE, 35},
         none,
         none},
        {{"s-a-all-bymother", nullptr, FALSE,
          order({{a_refanimal_mother, SETUP_KEY_ANIMAL_LINK}, {a_refanimal_father, SETUP_KEY_ANIMAL_LINK}}), all, 0,
          FALSE, 35},
         none,
         none},
        {{"s-a-all-bybreeder", nullptr, FALSE, order({{a_refcontact_breeder, SETUP_KEY_CONTACT_LINK}}), all, 0, FALSE,
          35},
         none,
         none},
        {{"s-a-all-byowner", nullptr, FALSE, order({{a_refcontact_owner, SETUP_KEY_CONTACT_LINK}}), all, 0, FALSE, 35},
         none,
         none},
        {{"bycreationdate", "By date of creation", FALSE,
          order({{g_date_created, SETUP_KEY_DATE_DESCENDING}, {g_tod_created, SETUP_KEY_TIME_DESCENDING}}), all, 0,
          TRUE, 35},
         none,
         none},
        {{"byupdatedate", "By date of last update", FALSE,
          order({{g_date_updated, SETUP_KEY_DATE_DESCENDING}, {g_tod_updated, SETUP_KEY_TIME_DESCENDING}}), all, 0,
          TRUE, 35},
         none,
         none},
        {{"s-a-all-byrighttoleftname", nullptr, FALSE,
          MakeSetupSortOrder({{a_str_name, SETUP_KEY_TEXT_FROM_RIGHT}}, CEntCompareData()), all, 0, FALSE, 35},
         none,
         none},
        {{"bynameplusinbreeding", "Inbreeding table", FALSE, byName, all, 0, TRUE, 35},
         InbreedingTableColumns(),
         inbreedingTypical},
    };

    // Collects the indexes added in this run, so that they can be built together after the loop.
    std::vector<CRegIndex*> created;
    for (const CAnimalIndex& entry : indexes) {
        const CSetupIndex& definition = entry.definition;
        const CString strKey = definition.pszKey;
        CRegIndex* pIndex = nullptr;
        // This index is not made from its table definition: only the key is used, and the
        // register's own ApplyDefaultIndexes creates it when it is absent. The entry still has a
        // place in the table because its position puts it first in m_popupIndexNames, ahead of the
        // two parent lists.
        if (strKey == "d-uniq") {
            pIndex = reg.FindIndexByName(strKey);
            if (pIndex == nullptr)
                pIndex = reg.ApplyDefaultIndexes(MakeFieldColumns({a_str_title}));
            // Set on each run, so the title follows the plural name in the current configuration;
            // with no configuration it becomes empty.
            pIndex->SetTitle(reg.GetConfig() != nullptr ? reg.GetConfig()->m_strPlural : CString());
            reg.m_popupIndexNames.Add(strKey);
            continue;
        }
        // The growth of the list tells a new index from a found one. With 3 entries before the
        // call and 4 after it, the index was added now; with 3 still, it was there already.
        const size_t nCreatedBefore = created.size();
        pIndex = FindOrAddSetupIndex(reg, definition, created);
        pIndex->m_extraColumns = entry.extraColumns;
        if (entry.typicalColumns.GetSize() > 0)
            pIndex->m_typicalColumns = entry.typicalColumns;
        if (entry.nPicture >= 0) {
            // The parent lists are titled and listed for choosing on every open.
            pIndex->SetTitle(definition.pszTitle);
            reg.m_popupIndexNames.Add(strKey);
        }
        if (created.size() > nCreatedBefore) {
            // The picture codes are written only when the index is new, so display settings
            // changed later are not overwritten on the next open.
            if (entry.nPicture >= 0) {
                pIndex->m_nDisplaySetting1 = entry.nPicture;
                pIndex->m_nDisplaySetting2 = entry.nPicture;
            }
            // Comes after the extra and typical columns and the picture codes have been set, so a
            // new index takes up its display with them in place. A found index does not get this
            // call and keeps the display it has.
            pIndex->ApplyDisplayColumns();
        }
    }
    // Left until the whole table has been gone through, so one scan of the records can serve all
    // the new indexes.
    BuildCreatedIndexes(created);
}
