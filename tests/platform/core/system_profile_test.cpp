#include "platform/core/system_profile.h"

#include <gtest/gtest.h>

namespace {

class SystemProfileTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        AfxResetSystemProfile();
        AfxSetDefaultPrinterProvider(nullptr);
    }
    static CString Read(LPCTSTR section, LPCTSTR key, LPCTSTR dflt = "<none>")
    {
        char buf[64];
        GetProfileString(section, key, dflt, buf, sizeof buf);
        return CString(buf);
    }
};

TEST_F(SystemProfileTest, IntlValuesCanBeSetAndReset)
{
    AfxSetSystemProfileValue("intl", "sDecimal", ",");
    AfxSetSystemProfileValue("intl", "iDate", "1");
    AfxSetSystemProfileValue("intl", "sCurrency", "\x80");
    AfxSetSystemProfileValue("intl", "iCountry", nullptr); // missing
    EXPECT_EQ(Read("INTL", "sdecimal"), CString(","));
    EXPECT_EQ(GetProfileInt("intl", "iDate", 0), 1u);
    EXPECT_EQ(Read("intl", "sCurrency"), CString("\x80"));
    EXPECT_EQ(GetProfileInt("intl", "iCountry", 44), 44u);
    EXPECT_EQ(Read("intl", "iCountry", "dflt"), CString("dflt"));
    AfxSetSystemProfileValue("intl", "iNegCurr", "-3");
    EXPECT_EQ(GetProfileInt("intl", "iNegCurr", 5), 0u); // negative reads as 0, as on Windows
    AfxResetSystemProfile();
    AfxSetSystemProfileValue("intl", "sLanguage", "ENU");
    EXPECT_EQ(Read("intl", "sLanguage"), CString("ENU"));
    EXPECT_EQ(Read("nosuch", "key", "d"), CString("d"));
}

TEST_F(SystemProfileTest, ValuesAreCutToTheBuffer)
{
    AfxSetSystemProfileValue("intl", "sCurrency", "EUR");
    char buf[3];
    EXPECT_EQ(GetProfileString("intl", "sCurrency", "", buf, sizeof buf), 2u);
    EXPECT_STREQ(buf, "EU");
}

TEST_F(SystemProfileTest, DefaultPrinterComesFromTheProvider)
{
    EXPECT_EQ(Read("windows", "device"), CString("PDF file,winspool,FILE:"));
    AfxSetDefaultPrinterProvider([] { return CString("HP LaserJet,winspool,Ne01:"); });
    EXPECT_EQ(Read("windows", "device"), CString("HP LaserJet,winspool,Ne01:"));
    AfxSetDefaultPrinterProvider([] { return CString(); });
    EXPECT_EQ(Read("windows", "device"), CString("PDF file,winspool,FILE:"));
    AfxSetSystemProfileValue("windows", "device", "");
    EXPECT_EQ(Read("windows", "device", ""), CString(""));
}

TEST(IntlMappingTest, DateOrderFromLocaleFormat)
{
    const struct {
        const char* format;
        int order;
    } cases[] = {
        {"%m/%d/%y", 0}, {"%d/%m/%y", 1}, {"%d.%m.%Y", 1},     {"%Y-%m-%d", 2}, {"%F", 2},
        {"%D", 0},       {"%e %b %Y", 1}, {"%Y年%m月%d日", 2}, {"%Ey", -1},     {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AfxIntlDateOrder(c.format), c.order) << c.format;
}

TEST(IntlMappingTest, CurrencyPatternsFromLocaleFlags)
{
    EXPECT_EQ(AfxIntlPositiveCurrency(1, 0), 0); // $1
    EXPECT_EQ(AfxIntlPositiveCurrency(0, 0), 1); // 1$
    EXPECT_EQ(AfxIntlPositiveCurrency(1, 1), 2); // $ 1
    EXPECT_EQ(AfxIntlPositiveCurrency(0, 1), 3); // 1 $
    EXPECT_EQ(AfxIntlPositiveCurrency(-1, 0), -1);
    const struct {
        int precedes, sep, posn, code;
    } neg[] = {
        {1, 0, 0, 0},  // ($1)   en_US of old
        {1, 0, 1, 1},  // -$1    en_US, en_GB
        {1, 0, 4, 2},  // $-1
        {1, 0, 2, 3},  // $1-
        {0, 0, 0, 4},  // (1$)
        {0, 0, 1, 5},  // -1$
        {0, 0, 3, 6},  // 1-$
        {0, 1, 1, 8},  // -1 $   de_DE, fr_FR
        {1, 1, 1, 9},  // -$ 1
        {0, 1, 2, 10}, // 1 $-
        {1, 1, 2, 11}, // $ 1-   nl_NL
        {1, 1, 4, 12}, // $ -1
        {0, 1, 3, 13}, // 1- $
        {1, 1, 0, 14}, // ($ 1)
        {0, 1, 0, 15}, // (1 $)
        {1, 0, 5, -1},
    };
    for (const auto& c : neg)
        EXPECT_EQ(AfxIntlNegativeCurrency(c.precedes, c.sep, c.posn), c.code) << c.precedes << c.sep << c.posn;
}

TEST(IntlMappingTest, LanguageNames)
{
    EXPECT_EQ(AfxIntlLanguageName("en", "US"), CString("ENU"));
    EXPECT_EQ(AfxIntlLanguageName("en", "GB"), CString("ENG"));
    EXPECT_EQ(AfxIntlLanguageName("en", "CA"), CString("ENC"));
    EXPECT_EQ(AfxIntlLanguageName("de", "DE"), CString("DEU"));
    EXPECT_EQ(AfxIntlLanguageName("fr", "CA"), CString("FRC"));
    EXPECT_EQ(AfxIntlLanguageName("xx", "YY"), CString("XXY"));
}

} // namespace
