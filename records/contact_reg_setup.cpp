// The contact register's set-up, run each time a database is made or opened: its field
// order, standard columns, usual sort order and built-in indexes. Missing indexes are
// added and built (a database written by an older version gains them); existing ones
// keep their records, titles and display columns.
#include "fields/ent_config.h"
#include "fields/field_array.h"
#include "foundation/term_expansion.h"
#include "records/contact_ent.h"
#include "records/reg_setup_support.h"
#include "storage/reg.h"
#include "storage/reg_index.h"

namespace {

// The list takes in the hidden flags and the two animal fields as well as the fields a user types
// in.
void SetFieldOrder(CReg& reg)
{
    SetSetupFieldOrder(reg, {c_str_title,       c_str_forename,
                             c_str_surname,     c_strtel_phone,
                             c_strtel_mobile,   c_stremail_email,
                             c_str_country,     g_str_u1,
                             g_str_u2,          g_str_u3,
                             g_str_u4,          g_str_u5,
                             c_strmulti_addr,   c_strwebsite_website,
                             c_flag_hidden1,    c_flag_hasemailaddress,
                             c_flag_haswebsite, c_strtel_fax,
                             c_brc_owned,       c_brc_bred});
}

// One row of the table in SetUpRegister: the index's definition and the extra columns it offers. A
// row that leaves out the last member gets FALSE.
struct CContactIndex {
    CSetupIndex definition;
    CRegIndexColItemArray extraColumns;
    BOOL bTypicalColumns = FALSE; // its own typical columns are the register's standard ones
};

} // namespace

void CContactEnt::SetUpRegister(CReg* pRegister)
{
    if (pRegister == nullptr)
        return;
    CReg& reg = *pRegister;
    SetFieldOrder(reg);

    // The built-in lists are emptied before they are filled, as set-up runs at each opening and
    // would otherwise add the same column again.
    reg.m_builtInTypicalColumns.RemoveAll();
    reg.m_builtInTypicalColumns.Add(CRegIndexColItem(ExpandTermsText("~Attributes~"), "<Attributes>"));
    reg.m_builtInPopupColumns.RemoveAll();
    // The defaults are applied only when the register has no typical columns yet, so a choice
    // already stored with the database survives reopening.
    if (reg.m_typicalColumns.GetSize() == 0) {
        reg.SetDefaultIndexColumns(reg.m_builtInTypicalColumns);
        reg.SetPopupColumnItems(reg.m_builtInPopupColumns);
    }
    // Filled again in the loop below, where only "d-uniq" is added.
    reg.m_popupIndexNames.RemoveAll();

    // Surname first, then forenames, then title. This becomes the register's default order and is
    // also handed to the order helper below, so the country and date orders are made from their
    // own keys together with it.
    const CEntCompareData byName = MakeSetupSortOrder(
        {{c_str_surname, SETUP_KEY_TEXT}, {c_str_forename, SETUP_KEY_TEXT}, {c_str_title, SETUP_KEY_TEXT}},
        CEntCompareData());
    reg.GetDefaultSortOrder() = byName;
    const auto order = [&byName](std::initializer_list<CSetupSortKey> keys) {
        return MakeSetupSortOrder(keys, byName);
    };
    const CEntMatchData all = MakeEveryRecordSubset(TRUE);

    // A: country, B: address, C: phone and e-mail, D: animals bred and owned.
    const CRegIndexColItemArray groupD = MakeFieldColumns({c_brc_bred, c_brc_owned});
    const CRegIndexColItemArray nameColumns =
        MakeFieldColumns({c_str_country, c_strtel_phone, c_stremail_email, c_brc_bred, c_brc_owned});
    // Starts as a copy of the "By name" columns, so both views open with country, phone, e-mail
    // and the two animal columns.
    CRegIndexColItemArray allColumns = nameColumns;
    AppendColumns(allColumns, MakeFieldColumns({c_str_title, c_str_forename, c_str_surname}));
    CRegIndexColItemArray extra;
    reg.BuildIndexColItems(0, 0, extra);
    AppendColumns(allColumns, extra);
    AppendColumns(allColumns, MakeFieldColumns({c_strtel_phone, c_strtel_fax, c_strtel_mobile, c_stremail_email,
                                                c_strmulti_addr, c_str_country, c_strwebsite_website, c_flag_hidden1,
                                                c_flag_hasemailaddress, c_flag_haswebsite, c_brc_owned, c_brc_bred}));
    // A range names just its first and last field, so what falls between them depends on how the
    // field ids are numbered. The user fields' range further down starts at the same field but
    // runs on to g_int_u5.
    AppendFieldRange(allColumns, g_str_u1, g_str_u5);
    allColumns.Add(CRegIndexColItem(g_strmulti_notes));
    AppendFieldRange(allColumns, g_date_u1, g_str_source);
    CRegIndexColItemArray userFields;
    AppendFieldRange(userFields, g_str_u1, g_int_u5);
    CRegIndexColItemArray byCountryColumns = MakeFieldColumns({c_strmulti_addr, c_strtel_phone, c_stremail_email});
    AppendColumns(byCountryColumns, groupD);
    const CRegIndexColItemArray none;

    // Each row gives the key by which an index is found again, its title (null for those without
    // one here), its sort order and the subset of records it holds. Changing a key would make
    // existing databases gain a second index. The two rows ending in TRUE select contacts by the
    // hidden e-mail and web site flags, so they are only as right as the flags kept by
    // CContactEnt.
    const CContactIndex indexes[] = {
        {{"", "By name", FALSE, byName, all, 0, TRUE, 35}, nameColumns},
        {{"allfields", "All columns", FALSE, byName, all, 0, TRUE, 35}, allColumns},
        {{"userfields", "User defined fields", FALSE, byName, all, 0, TRUE, 35}, userFields},
        {{"d-uniq", nullptr, TRUE, byName, all, 1, FALSE, -1}, none},
        {{"subset", "Search Results", FALSE, byName, MakeEveryRecordSubset(FALSE), 0, FALSE, 37}, nameColumns},
        {{"country", "By country", FALSE, order({{c_str_country, SETUP_KEY_TEXT}}), all, 0, TRUE, 35},
         byCountryColumns},
        {{"s-c-unique", nullptr, FALSE, byName, all, 0, TRUE, 35}, none},
        {{"s-c-withemailaddresses-byname", nullptr, FALSE, byName, MakeFlagSubset(c_flag_hasemailaddress, TRUE), 0,
          TRUE, 35},
         MakeFieldColumns({c_stremail_email}),
         TRUE},
        {{"s-c-withwebsites-byname", nullptr, FALSE, byName, MakeFlagSubset(c_flag_haswebsite, TRUE), 0, TRUE, 35},
         MakeFieldColumns({c_strwebsite_website}),
         TRUE},
        {{"bycreationdate", "By date of creation", TRUE,
          order({{g_date_created, SETUP_KEY_DATE_DESCENDING}, {g_tod_created, SETUP_KEY_TIME_DESCENDING}}), all, 0,
          TRUE, 35},
         none},
        {{"byupdatedate", "By date of last update", FALSE,
          order({{g_date_updated, SETUP_KEY_DATE_DESCENDING}, {g_tod_updated, SETUP_KEY_TIME_DESCENDING}}), all, 0,
          TRUE, 35},
         none},
    };

    // Collects the indexes added in this run, so that only those are built at the end.
    std::vector<CRegIndex*> created;
    for (const CContactIndex& entry : indexes) {
        const CSetupIndex& definition = entry.definition;
        const CString strKey = definition.pszKey;
        // This index goes its own way: the register makes it through ApplyDefaultIndexes when it
        // is absent, and nothing but the key is used from its row. Its title is written at every
        // run, from the plural name in the configuration, or left empty when there is no
        // configuration. It does not join the created list.
        if (strKey == "d-uniq") {
            CRegIndex* pIndex = reg.FindIndexByName(strKey);
            if (pIndex == nullptr)
                pIndex = reg.ApplyDefaultIndexes(CRegIndexColItemArray());
            pIndex->SetTitle(reg.GetConfig() != nullptr ? reg.GetConfig()->m_strPlural : CString());
            reg.m_popupIndexNames.Add(strKey);
            continue;
        }
        // A longer list after the call means the index is new. In a new database the first row
        // takes the size from 0 to 1 and the display columns are applied; on reopening the size
        // stays 0 and the stored display columns are kept.
        const size_t nCreatedBefore = created.size();
        CRegIndex* pIndex = FindOrAddSetupIndex(reg, definition, created);
        // Extra and typical columns are set on existing indexes too, so a change to the table
        // reaches older databases. They are set before the display columns are applied to a new
        // index.
        pIndex->m_extraColumns = entry.extraColumns;
        if (entry.bTypicalColumns)
            pIndex->m_typicalColumns = reg.m_builtInTypicalColumns;
        if (created.size() > nCreatedBefore)
            pIndex->ApplyDisplayColumns();
    }
    // Building waits until the loop has set up every new index. A database with none of them
    // brings ten here, the eleven rows less "d-uniq"; one that has them all brings an empty list.
    BuildCreatedIndexes(created);
}
