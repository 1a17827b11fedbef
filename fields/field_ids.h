// Program-wide field ids and their fixed key names and help texts.
#pragma once

#include "platform/core/win_string.h"
#include "platform/core/win_types.h"

// A field id: 1 to 88; 0 ends every zero-terminated list. Always a 16-bit word in files.
enum EField : int {
    field_none = 0,
    ignore = 1,
    g_str_u1 = 2,
    g_str_u2,
    g_str_u3,
    g_str_u4,
    g_str_u5,
    g_date_u1 = 7,
    g_date_u2,
    g_date_u3,
    g_date_u4,
    g_date_u5,
    g_flag_u1 = 12,
    g_flag_u2,
    g_flag_u3,
    g_flag_u4,
    g_flag_u5,
    g_currency_u1 = 17,
    g_currency_u2,
    g_currency_u3,
    g_currency_u4,
    g_currency_u5,
    g_int_u1 = 22,
    g_int_u2,
    g_int_u3,
    g_int_u4,
    g_int_u5,
    g_date_created = 27,
    g_tod_created = 28,
    g_date_updated = 29,
    g_tod_updated = 30,
    g_str_source = 31,
    g_strmulti_notes = 32,
    g_strmulti_history = 33,
    a_str_name = 34,
    a_str_title = 35,
    a_str_breed = 36,
    a_str_variety = 37,
    __a_str_breedno = 38,
    a_flag_male = 39,
    a_flag_entire = 40,
    a_str_missingancestor = 41,
    a_strpath_picture = 42,
    a_refcontact_owner = 43,
    a_refcontact_breeder = 44,
    a_refanimal_father = 45,
    a_refanimal_mother = 46,
    a_date_birth = 47,
    a_str_tattoo = 48,
    a_str_weight = 49,
    a_str_height = 50,
    a_str_length = 51,
    __a_str_brandmark = 52,
    a_str_regno = 53,
    a_str_studbookno = 54,
    __a_str_hipscore = 55,
    __a_str_OFAnumber = 56,
    __a_str_CERFnumber = 57,
    __a_str_legs = 58,
    __a_str_gcnumber = 59,
    __a_str_elbowscore = 60,
    a_str_dnaprofile = 61,
    a_str_cage = 62,
    c_str_title = 63,
    c_str_forename = 64,
    c_str_surname = 65,
    __c_str_prefixes = 66,
    _c_str_prefixnumber = 67,
    c_strtel_phone = 68,
    c_strtel_fax = 69,
    c_strtel_mobile = 70,
    c_stremail_email = 71,
    c_strmulti_addr = 72,
    c_str_country = 73,
    c_strwebsite_website = 74,
    c_flag_hidden1 = 75,
    c_flag_hasemailaddress = 76,
    c_flag_haswebsite = 77,
    t_str_name = 78,
    t_str_addr = 79,
    t_str_tel = 80,
    t_refinter = 81,
    t_refintra = 82,
    x_fullcontactname = 83,
    x_sexandstatus = 84,
    a_brc_offspring = 85,
    c_brc_owned = 86,
    c_brc_bred = 87,
    dummy_end_marker = 88,
};

// Number of entries of every table indexed by field id (ids 0 to 88).
constexpr int FIELD_ID_TABLE_SIZE = 89;

inline bool IsValidFieldId(int nId) { return nId >= 1 && nId <= dummy_end_marker; }

// The key of a field id 1 to 88 (the caller guarantees the range).
LPCTSTR GetFieldKeyName(EField nField);

// The id whose key equals the text (case-insensitive), or 0.
EField FindFieldKeyName(LPCTSTR pszKey);

// The field's help text after terminology expansion (empty when it has none).
CString GetFieldHelpText(EField nField);
