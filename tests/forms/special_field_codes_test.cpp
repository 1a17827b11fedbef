// The special field codes of form text: today's date, the remembered date of printing
// ("***" until a print dialog chose one), the time, the currency symbol and the logo
// preferences, with the date parameters of date fields, reached from form text through
// the register and the document once the forms layer is installed.
#include "forms/forms_layer.h"
#include "forms/special_field_codes.h"
#include "tests/records/records_test_util.h"

#include "foundation/currency_amount.h"
#include "foundation/date_format.h"
#include "render/output_layer.h"
#include "render/picture_settings.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

// Keeps the texts in the order given, which matters where the same parameter is passed twice.
CStringArray Params(std::initializer_list<const char*> texts)
{
    CStringArray params;
    for (const char* text : texts)
        params.Add(text);
    return params;
}

// Expected texts for the current date go through FormatDate as well, so the tests check which
// pattern was chosen and not how a pattern is spelt out.
std::string Today(const char* pattern)
{
    CDate today;
    today.SetToday();
    return std::string(FormatDate(today, pattern));
}

// The patterns, the currency symbol, the logo preferences and the remembered date are
// process-wide. The fixture therefore pins the two patterns to different forms, so that a text
// shows which was used, and puts the shared state in order again after each test.
class SpecialFieldCodes : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedOutput = g_strOutputDateFormat;
        m_savedExport = g_strExportDateFormat;
        m_savedSymbol = g_strCurrencySymbol;
        g_strOutputDateFormat = "dd/mm/yyyy";
        g_strExportDateFormat = "yyyy-mm-dd";
        // A default-constructed date stands for "no date chosen yet", the state in which PrintDate
        // prints stars.
        SetRememberedPrintDate(CDate());
    }
    void TearDown() override
    {
        g_strOutputDateFormat = m_savedOutput;
        g_strExportDateFormat = m_savedExport;
        g_strCurrencySymbol = m_savedSymbol;
        // The logo preferences aren't saved beforehand; they are simply left empty, with the flag
        // back on text.
        g_strDefaultLogoPath.Empty();
        g_strDefaultLogoText.Empty();
        g_bDefaultLogoIsPath = FALSE;
        SetRememberedPrintDate(CDate());
    }
    static std::string Text(const char* name, const CStringArray& params = CStringArray(), int mode = 0)
    {
        return std::string(GetSpecialFieldText(name, params, mode));
    }

    CString m_savedOutput, m_savedExport, m_savedSymbol;
};

TEST_F(SpecialFieldCodes, PrintDateIsStarsUntilADialogChoseOne)
{
    EXPECT_EQ("***", Text("PrintDate"));
    // Without a date neither the format parameter nor the export mode matters, the stars come out
    // unchanged.
    EXPECT_EQ("***", Text("PrintDate", Params({"fmt=yyyy"}), 1));
    SetRememberedPrintDate(CDate(2024, 3, 5));
    EXPECT_EQ("05/03/2024", Text("PrintDate"));
}

TEST_F(SpecialFieldCodes, DatesFollowTheModeAndTheirParameters)
{
    SetRememberedPrintDate(CDate(2010, 6, 1));
    // Each row is one call. The date 1 June 2010 has a different day and month, so "01/06/2010"
    // also proves their order, and a repeated parameter is settled by the last one: "fmt=yyyy"
    // followed by "fmt=mm" gives "06". The row with FMT, REL and RelFmt shows that parameter names
    // ignore case.
    const struct {
        const char* name;
        CStringArray params;
        int mode;
        std::string expected;
    } cases[] = {
        // the output pattern, else the export pattern in mode 1 (which takes no parameters)
        {"PrintDate", Params({}), 0, "01/06/2010"},
        {"PrintDate", Params({"fmt=dd mmmm yyyy"}), 0, "01 June 2010"},
        {"PrintDate", Params({"fmt=dd mmmm yyyy"}), 1, "2010-06-01"},
        {"PrintDate", Params({"fmt=yyyy", "fmt=mm"}), 0, "06"},
        // ages against a reference date read through its own pattern
        {"PrintDate", Params({"fmt=years", "rel=01/06/2015", "relfmt=dd/mm/yyyy"}), 0,
         std::string(FormatDate(CDate(2010, 6, 1), "years", 2015, 6, 1))},
        {"PrintDate", Params({"FMT=years", "REL=2015-06-01", "RelFmt=yyyy-mm-dd"}), 0,
         std::string(FormatDate(CDate(2010, 6, 1), "years", 2015, 6, 1))},
        // a reference that does not read is no reference; one without its pattern is today
        {"PrintDate", Params({"fmt=years", "rel=not a date", "relfmt=dd/mm/yyyy"}), 0,
         std::string(FormatDate(CDate(2010, 6, 1), "years"))},
        {"Date", Params({}), 0, Today("dd/mm/yyyy")},
        {"Date", Params({}), 1, Today("yyyy-mm-dd")},
        {"Date", Params({"fmt=yyyy"}), 0, Today("yyyy")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Text(c.name, c.params, c.mode)) << c.name << " " << c.mode;
    // no reference pattern: the ages count to today
    CDate today;
    today.SetToday();
    // With "relfmt" absent the text of "rel" is not used at all: the age runs from 1 June 2010 to
    // today, not to 1 June 2015.
    EXPECT_EQ(std::string(FormatDate(CDate(2010, 6, 1), "years", today.m_nYear, today.m_nMonth, today.m_nDay)),
              Text("PrintDate", Params({"fmt=years", "rel=01/06/2015"})));
    // The comparison above would also hold if both sides were "?", so this makes sure that a real
    // age was printed.
    EXPECT_NE("?", Text("PrintDate", Params({"fmt=years", "rel=01/06/2015"})));
}

TEST_F(SpecialFieldCodes, NamesIgnoreCaseAndUnknownNamesPrintNothing)
{
    g_strCurrencySymbol = "\xA3"; // the pound sign
    g_strDefaultLogoText = "{b+}Dale Kennels{b-}";
    g_strDefaultLogoPath = "/opt/stirpex/DemoLogo.qgf";
    SetRememberedPrintDate(CDate(2020, 12, 24));
    // Names must match as a whole apart from case: "DateOfBirth" begins with "Date" but is unknown
    // and gives an empty text. With the path flag still off, "Logo" gives the same text as
    // "LogoText", although a path is set too.
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"CurrencySymbol", "\xA3"},
        {"CURRENCYSYMBOL", "\xA3"},
        {"printdate", "24/12/2020"},
        {"PRINTDATE", "24/12/2020"},
        {"date", Today("dd/mm/yyyy")},
        {"LogoText", "{b+}Dale Kennels{b-}"},
        {"logopath", "/opt/stirpex/DemoLogo.qgf"},
        {"Logo", "{b+}Dale Kennels{b-}"},
        {"Colour", ""},
        {"", ""},
        {"DateOfBirth", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Text(c.name)) << c.name;
    // The flag changes only what "Logo" stands for: it now wraps the path in a {p...} code, while
    // "LogoText" goes on giving the text.
    g_bDefaultLogoIsPath = TRUE;
    EXPECT_EQ("{p/opt/stirpex/DemoLogo.qgf}", Text("LOGO"));
    EXPECT_EQ("{b+}Dale Kennels{b-}", Text("LogoText"));
}

TEST_F(SpecialFieldCodes, TimeIsHoursAndMinutesOnTheTwentyFourHourClock)
{
    const std::string time = Text("Time");
    // regex_match has to cover the whole string, so seconds, an AM/PM mark or a one-digit hour
    // would fail. Hours run from 00 to 23.
    ASSERT_TRUE(std::regex_match(time, std::regex("([01][0-9]|2[0-3]):[0-5][0-9]"))) << time;
    // The time takes no notice of a date format or of the export mode, and its name ignores case
    // as well.
    EXPECT_EQ(time, Text("time", Params({"fmt=yyyy"}), 1));
}

// Takes over the saving and restoring of the base fixture and adds the installed layers, which the
// plain tests above do without because they call GetSpecialFieldText directly.
class SpecialFieldCodesInForms : public SpecialFieldCodes {
protected:
    static void SetUpTestSuite()
    {
        DefineRecordTypesForTests();
        InstallOutputLayer();
        InstallFormsLayer();
    }
};

TEST_F(SpecialFieldCodesInForms, FormTextReachesThemThroughTheRegisterAndTheDocument)
{
    auto pDoc = NewDatabase();
    const DWORD nRecord = AddAnimal(*pDoc, "Dralec Sovereign");
    CReg& animals = pDoc->GetAnimals();
    g_strCurrencySymbol = "$";
    SetRememberedPrintDate(CDate(2023, 1, 31));
    // A leading $ marks a special field. What follows is the name, then parameters set off by
    // commas, and the last argument of FormatFieldBySpec is the mode, where 1 picks the export
    // pattern.
    EXPECT_STREQ("31/01/2023", animals.FormatFieldBySpec(nRecord, "$PrintDate"));
    EXPECT_STREQ("2023", animals.FormatFieldBySpec(nRecord, "$printdate,fmt=yyyy"));
    EXPECT_STREQ("2023-01-31", animals.FormatFieldBySpec(nRecord, "$PrintDate", 1));
    // Each part in angle brackets is replaced and the text around it is kept, so the brackets
    // round the currency symbol survive as "($)". The parameters work inside a template too: "d
    // mmmm yyyy" turns the date into "31 January 2023".
    EXPECT_STREQ(
        "Dralec Sovereign printed 31 January 2023 ($)",
        animals.ExpandFieldTemplate(nRecord, "<Name> printed <$PrintDate,fmt=d mmmm yyyy> (<$CurrencySymbol>)"));
    // the document's own name is still the document's
    EXPECT_STREQ(pDoc->GetSpecialFieldText("TitleHighlightStyle", nullptr),
                 animals.FormatFieldBySpec(nRecord, "$TitleHighlightStyle"));
    // A $ with no name after it gives an empty text.
    EXPECT_STREQ("", animals.FormatFieldBySpec(nRecord, "$"));
}

} // namespace
