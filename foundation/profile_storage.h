// Registry profile storage: the value forms in which program-wide settings
// are kept under HKEY_CURRENT_USER\software\<registry key>\<profile>\<section>.
//
// Every form the program adds is a REG_SZ text:
//   integer as text     unsigned decimal                 "4294967295" for -1
//   long string         "0" for the empty text; up to 80 characters
//                       "<length>,b,<text>"; longer texts "<length>,a,2000" with
//                       the text in 2000-character chunks, chunk i being value
//                       "value" of section <section>_<entry>_<i>
//   integer map         "<count>{,<key>=<value>}"        "2,Width=120,Height=80"
//   string map          "<count>,{<keylen>,<key>,<vallen>,<value>,}"
//   string array        the compact codec text (string_array_codec.h)
//   integer list        "<count>{,<element>}"            "3,10,20,30"
// Readers never fail: a missing or malformed value gives the caller's default.
#pragma once

#include "foundation/named_string_map.h"

// Where the values live; an empty or NULL profile name means the
// application's name.
void SetRegistryKeyAndProfile(const char* registryKey, const char* profileName);
CString GetProfileRegistryPath(const char* section);

CString GetProfileLongString(const char* section, const char* entry, const char* defaultValue = nullptr,
                             TEXTCONVERTER converter = nullptr);
BOOL WriteProfileLongString(const char* section, const char* entry, const char* text,
                            TEXTCONVERTER converter = nullptr);

int GetProfileIntText(const char* section, const char* entry, int defaultValue);
BOOL WriteProfileIntText(const char* section, const char* entry, int value);

void GetProfileIntMap(const char* section, const char* entry, const CNamedIntMap* defaultMap, CNamedIntMap& map,
                      TEXTCONVERTER converter = nullptr);
BOOL WriteProfileIntMap(const char* section, const char* entry, const CNamedIntMap& map,
                        TEXTCONVERTER converter = nullptr);

void GetProfileStringMap(const char* section, const char* entry, const CNamedStringMap* defaultMap,
                         CNamedStringMap& map, TEXTCONVERTER converter = nullptr);
BOOL WriteProfileStringMap(const char* section, const char* entry, const CNamedStringMap& map,
                           TEXTCONVERTER converter = nullptr);

void GetProfileStringArray(const char* section, const char* entry, const CStringArray* defaultArray,
                           CStringArray& array, TEXTCONVERTER converter = nullptr);
BOOL WriteProfileStringArray(const char* section, const char* entry, const CStringArray& array,
                             TEXTCONVERTER converter = nullptr);

// Text forms shared by the readers above.
BOOL ParseProfileInt(const char* text, int* out);
BOOL ParseProfileUInt(const char* text, UINT* out);
CString FormatProfileInt(int value, int width = 0);
CString FormatProfileUInt(UINT value, int width = 0);
CString FormatUIntList(const CUIntArray& array);
CString FormatDWordList(const CDWordArray& array);
BOOL ParseUIntList(const char* text, CUIntArray& array);
BOOL ParseDWordList(const char* text, CDWordArray& array);

void CopyStringArray(CStringArray& target, const CStringArray& source);

// The text forms of the maps, without the registry (also used elsewhere).
CString FormatIntMapText(const CNamedIntMap& map);
BOOL ParseIntMapText(const char* text, CNamedIntMap& map);
CString FormatStringMapText(const CNamedStringMap& map);
BOOL ParseStringMapText(const char* text, CNamedStringMap& map);
