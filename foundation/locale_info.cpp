/*
 * Answers questions about language and country from the "intl" profile section. The language and
 * country getters go through GetReadings, which loads both values together on the first call and
 * keeps them in s_readings. The country tests and the country name build on that one stored code,
 * so they agree until ResetLocaleReadings clears it.
 */
#include "foundation/locale_info.h"

#include "foundation/term_expansion.h"
#include "platform/core/system_profile.h"

namespace {

struct LOCALE_READINGS {
    BOOL bRead = FALSE;
    BOOL bUsLanguage = FALSE;
    int nCountry = 0;
};

LOCALE_READINGS s_readings;

const LOCALE_READINGS& GetReadings()
{
    if (!s_readings.bRead) {
        CString language = GetIntlString("sLanguage", "ENG");
        language.MakeUpper();
        // The language must be settled first because it chooses the default country: with no
        // "iCountry", "ENC" gives 1 and "ENG" gives 44.
        s_readings.bUsLanguage = language == "ENU" || language == "ENC";
        s_readings.nCountry = GetIntlInt("iCountry", s_readings.bUsLanguage ? 1 : 44);
        s_readings.bRead = TRUE;
    }
    return s_readings;
}

// Searched from start to end by IsEuropeanLocale, so the order of the codes does not matter.
const int s_anEuropeanCountries[] = {
    43, 32, 420, 45,  358, 33,  49,  30, 36, 353, 39, 352, 389, 356,
    31, 47, 48,  351, 40,  421, 386, 34, 46, 41,  90, 44,  351,
};

struct COUNTRY_TOKEN {
    int nCode;
    const char* pszToken;
};

const COUNTRY_TOKEN s_aCountryTokens[] = {
    {1, "Country_UnitedStates"},    {2, "Country_Canada"},      {7, "Country_Russia"},
    {27, "Country_SouthAfrica"},    {30, "Country_Greece"},     {31, "Country_Netherlands"},
    {32, "Country_Belgium"},        {33, "Country_France"},     {34, "Country_Spain"},
    {36, "Country_Hungary"},        {39, "Country_Italy"},      {40, "Country_Romania"},
    {41, "Country_Switzerland"},    {43, "Country_Austria"},    {44, "Country_UnitedKingdom"},
    {45, "Country_Denmark"},        {46, "Country_Sweden"},     {47, "Country_Norway"},
    {48, "Country_Poland"},         {49, "Country_Germany"},    {52, "Country_Mexico"},
    {61, "Country_Australia"},      {64, "Country_NewZealand"}, {81, "Country_Japan"},
    {90, "Country_Turkey"},         {351, "Country_Portugal"},  {352, "Country_Luxembourg"},
    {353, "Country_Ireland"},       {356, "Country_Malta"},     {358, "Country_Finland"},
    {420, "Country_CzechRepublic"}, {972, "Country_Israel"},
};

} // namespace

CString GetIntlString(const char* key, const char* defaultValue)
{
    char buffer[256];
    // The buffer holds 255 characters and the closing zero; a longer value is cut.
    GetProfileString("intl", key, defaultValue, buffer, sizeof buffer);
    return CString(buffer);
}

int GetIntlInt(const char* key, int defaultValue) { return static_cast<int>(GetProfileInt("intl", key, defaultValue)); }

BOOL IsUsLanguage() { return GetReadings().bUsLanguage; }

int GetLocaleCountryCode() { return GetReadings().nCountry; }

BOOL IsEuropeanLocale()
{
    int country = GetLocaleCountryCode();
    for (int code : s_anEuropeanCountries)
        if (code == country)
            return TRUE;
    return FALSE;
}

BOOL IsUnitedKingdomLocale() { return GetLocaleCountryCode() == 44; }

CString GetLocaleCountryName()
{
    // The starting value is the fallback: a code absent from the table, such as 55, gets the
    // United Kingdom's name.
    const char* token = "Country_UnitedKingdom";
    int country = GetLocaleCountryCode();
    for (const COUNTRY_TOKEN& entry : s_aCountryTokens)
        if (entry.nCode == country) {
            token = entry.pszToken;
            break;
        }
    CString text, name;
    // The tildes mark the token for ExpandTerms, which is given the same character as both
    // delimiters.
    text.Format("~%s~", token);
    ExpandTerms(text, name, nullptr, nullptr, '~', '~');
    return name;
}

// Fresh readings have bRead FALSE, so the next getter loads language and country again.
void ResetLocaleReadings() { s_readings = LOCALE_READINGS(); }
