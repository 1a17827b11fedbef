/*
 * Checks how the user's language and country settings become a country code, a country name and a
 * few yes-or-no answers. The settings are replaced in the system profile, and since the readings
 * are cached, each change needs a reset before the next question. Tests put the profile back at
 * the end because it is shared.
 */
#include "foundation/locale_info.h"

#include "foundation/term_expansion.h"

#include "platform/core/system_profile.h"

#include <gtest/gtest.h>

namespace {

// Sets both values and then drops the cached readings; without the reset, the answers would still
// describe the previous locale.
void SetLocale(const char* language, const char* country)
{
    AfxSetSystemProfileValue("intl", "sLanguage", language);
    AfxSetSystemProfileValue("intl", "iCountry", country);
    ResetLocaleReadings();
}

TEST(LocaleInfo, LanguageAndCountry)
{
    SetLocale("enu", "1");
    EXPECT_TRUE(IsUsLanguage());
    EXPECT_FALSE(IsEuropeanLocale());
    EXPECT_FALSE(IsUnitedKingdomLocale());

    SetLocale("ENC", "2");
    // Case does not matter, and the Canadian English code counts as US language too.
    EXPECT_TRUE(IsUsLanguage());

    SetLocale("ENG", "44");
    EXPECT_FALSE(IsUsLanguage());
    EXPECT_TRUE(IsEuropeanLocale());
    EXPECT_TRUE(IsUnitedKingdomLocale());

    const int european[] = {43,  32, 420, 45, 358, 33, 49,  30,  36, 353, 39, 352, 389,
                            356, 31, 47,  48, 351, 40, 421, 386, 34, 46,  41, 90,  44};
    for (int code : european) {
        CString text;
        text.Format("%d", code);
        SetLocale("DEU", text);
        EXPECT_TRUE(IsEuropeanLocale()) << code;
    }
    // The language is still DEU, so it is the country code that decides whether a locale is
    // European.
    SetLocale("DEU", "7");
    EXPECT_FALSE(IsEuropeanLocale());
    AfxResetSystemProfile();
    ResetLocaleReadings();
}

TEST(LocaleInfo, MissingCountryFollowsTheLanguage)
{
    AfxSetSystemProfileValue("intl", "iCountry", nullptr);
    AfxSetSystemProfileValue("intl", "sLanguage", "ENU");
    ResetLocaleReadings();
    EXPECT_EQ(1, GetLocaleCountryCode());
    AfxSetSystemProfileValue("intl", "sLanguage", "FRA");
    ResetLocaleReadings();
    // Without a country, ENU gives 1 and another language such as FRA falls back to 44.
    EXPECT_EQ(44, GetLocaleCountryCode());
    AfxResetSystemProfile();
    ResetLocaleReadings();
}

TEST(LocaleInfo, CountryNameComesFromTheTerms)
{
    SetTerm("Country_Russia", "Russia", FALSE);
    SetTerm("Country_UnitedKingdom", "United Kingdom", FALSE);
    SetLocale("RUS", "7");
    EXPECT_STREQ("Russia", GetLocaleCountryName());
    SetLocale("CHS", "86");
    // A code without a name of its own, here 86, gets the United Kingdom's term.
    EXPECT_STREQ("United Kingdom", GetLocaleCountryName());
    SetTerm("Country_Russia", "Rossiya", FALSE);
    SetLocale("RUS", "7");
    EXPECT_STREQ("Rossiya", GetLocaleCountryName());
    SetTerm("Country_Russia", "Russia", FALSE);
    AfxResetSystemProfile();
    ResetLocaleReadings();
}

} // namespace
