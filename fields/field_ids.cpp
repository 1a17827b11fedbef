#include "fields/field_ids.h"

#include "foundation/term_expansion.h"

#include <strings.h>

namespace {

// The shared help text of every user-defined field.
const char kUserFieldHelp[] =
    "The use of this field is not predefined - it is for your use if you wish to define an "
    "additional field.\r\n\r\nTo rename the field, select 'Advanced' from the Configure menu, "
    "then choose 'User Defined Field Names'.";

struct FieldKeyRow {
    const char* key;
    const char* help; // null: no help text
};

// One row per id, in id order; row 0 stands for "no field".
const FieldKeyRow kFieldKeys[FIELD_ID_TABLE_SIZE] = {
    {"", nullptr},
    {"ignore", nullptr},
    {"g_str_u1", kUserFieldHelp},
    {"g_str_u2", kUserFieldHelp},
    {"g_str_u3", kUserFieldHelp},
    {"g_str_u4", kUserFieldHelp},
    {"g_str_u5", kUserFieldHelp},
    {"g_date_u1", kUserFieldHelp},
    {"g_date_u2", kUserFieldHelp},
    {"g_date_u3", kUserFieldHelp},
    {"g_date_u4", kUserFieldHelp},
    {"g_date_u5", kUserFieldHelp},
    {"g_flag_u1", kUserFieldHelp},
    {"g_flag_u2", kUserFieldHelp},
    {"g_flag_u3", kUserFieldHelp},
    {"g_flag_u4", kUserFieldHelp},
    {"g_flag_u5", kUserFieldHelp},
    {"g_currency_u1", kUserFieldHelp},
    {"g_currency_u2", kUserFieldHelp},
    {"g_currency_u3", kUserFieldHelp},
    {"g_currency_u4", kUserFieldHelp},
    {"g_currency_u5", kUserFieldHelp},
    {"g_int_u1", kUserFieldHelp},
    {"g_int_u2", kUserFieldHelp},
    {"g_int_u3", kUserFieldHelp},
    {"g_int_u4", kUserFieldHelp},
    {"g_int_u5", kUserFieldHelp},
    {"g_date_created", "This is the date when the record was first created."},
    {"g_tod_created", "This is the time at which the record was first created."},
    {"g_date_updated", "This is the date when the record was last updated."},
    {"g_tod_updated", "This is the time at which the record was last updated."},
    {"g_str_source", "This is a description for the source of the record - e.g. a stud book reference or "
                     "external database name."},
    {"g_strmulti_notes", "This is a general purpose notes field. Use it to store any text you like."},
    {"g_strmulti_history", "This read-only field is a history of changes to the record. It is automatically "
                           "maintained by ~AppName~, though you can disable this by turning off the 'Maintain "
                           "history field' option in the 'Misc' tab of the Preferences window (select "
                           "'Preferences' from the Configure menu)."},
    {"a_str_name", "Enter the ~animal~'s name here."},
    {"a_str_title", "Enter any titles the ~animal~ has earned here."},
    {"a_str_breed", "Enter the ~animal~'s ~breed~ here."},
    {"a_str_variety", "Enter the ~animal~'s variety here."},
    {"__a_str_breedno", nullptr},
    {"a_flag_male", "Select the ~animal~'s sex here."},
    {"a_flag_entire", "Select the ~animal~'s status here - whether it is entire or neutered(spayed)."},
    {"a_str_missingancestor", "When printing a pedigree for this ~animal~, if any ancestors are not known, the text "
                              "from the Missing Ancestor field is printed instead. E.g. you might want to set this to "
                              "'Not traced', or 'Unknown ~breed~'."},
    {"a_strpath_picture", "Enter the name of a picture file of the ~animal~ here, or browse for it."},
    {"a_refcontact_owner", "Specify the owner(s) for this ~animal~."},
    {"a_refcontact_breeder", "Specify the breeder of this ~animal~."},
    {"a_refanimal_father", nullptr},
    {"a_refanimal_mother", nullptr},
    {"a_date_birth", "Enter the ~animal~'s ~dateofbirth~ here."},
    {"a_str_tattoo", "Enter the ~animal~'s tattoo or other identification mark here."},
    {"a_str_weight", "Enter the ~animal~'s weight here."},
    {"a_str_height", "Enter the ~animal~'s height here."},
    {"a_str_length", "Enter the ~animal~'s length here."},
    {"__a_str_brandmark", nullptr},
    {"a_str_regno", "Enter the ~animal~'s registration number here."},
    {"a_str_studbookno", "Enter the ~animal~'s stud book number here."},
    {"__a_str_hipscore", nullptr},
    {"__a_str_OFAnumber", nullptr},
    {"__a_str_CERFnumber", nullptr},
    {"__a_str_legs", nullptr},
    {"__a_str_gcnumber", nullptr},
    {"__a_str_elbowscore", nullptr},
    {"a_str_dnaprofile", "Enter the DNA profile here."},
    {"a_str_cage", "Enter the cage or pen in which the ~animal~ is kept here."},
    {"c_str_title", "Enter the person's title here - e.g. Mr, Mrs or Dr."},
    {"c_str_forename", "Enter the person's forenames here."},
    {"c_str_surname", "Enter the person's ~surname~, or, if the contact record refers to an ~organisation~, "
                      "the ~organisation~ name."},
    {"__c_str_prefixes", nullptr},
    {"_c_str_prefixnumber", nullptr},
    {"c_strtel_phone", "Enter the contact's telephone number here."},
    {"c_strtel_fax", "Enter the contact's fax number here."},
    {"c_strtel_mobile", "Enter the contact's mobile telephone number here."},
    {"c_stremail_email", "Enter the contact's e-mail address here."},
    {"c_strmulti_addr", "Enter the postal address here."},
    {"c_str_country", "Enter the contact's country here."},
    {"c_strwebsite_website", "Enter the contact's website address here."},
    {"c_flag_hidden1", nullptr},
    {"c_flag_hasemailaddress", nullptr},
    {"c_flag_haswebsite", nullptr},
    {"t_str_name", nullptr},
    {"t_str_addr", nullptr},
    {"t_str_tel", nullptr},
    {"t_refinter", nullptr},
    {"t_refintra", nullptr},
    {"x_fullcontactname", nullptr},
    {"x_sexandstatus", nullptr},
    {"a_brc_offspring", nullptr},
    {"c_brc_owned", nullptr},
    {"c_brc_bred", nullptr},
    {"dummy_end_marker", nullptr},
};

} // namespace

LPCTSTR GetFieldKeyName(EField nField) { return kFieldKeys[nField].key; }

EField FindFieldKeyName(LPCTSTR pszKey)
{
    if (pszKey == nullptr || *pszKey == '\0')
        return field_none;
    for (int n = 1; n <= dummy_end_marker; ++n) {
        // Keys are plain ASCII, so a byte-wise case-insensitive compare is exact here.
        if (strcasecmp(kFieldKeys[n].key, pszKey) == 0)
            return static_cast<EField>(n);
    }
    return field_none;
}

CString GetFieldHelpText(EField nField)
{
    if (nField < 0 || nField >= FIELD_ID_TABLE_SIZE || kFieldKeys[nField].help == nullptr)
        return CString();
    return ExpandTermsText(kFieldKeys[nField].help);
}
