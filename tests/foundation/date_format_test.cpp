#include "foundation/date_format.h"

#include "foundation/date_names.h"
#include "foundation/term_expansion.h"

#include "platform/core/system_profile.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    CDate date;
    const char* pattern;
    const char* expected;
};

TEST(DateFormatting, TableOfPatterns)
{
    const CDate d(2003, 3, 7);
    const FormatCase cases[] = {
        {CDate(2003, 5, 0), "(dd(/mmm/yyyy", "May/2003"},
        {CDate(2003, 5, 0), "dd/mm/yyyy", "?/05/2003"},
        {CDate(2003, 0, 0), "(dd(/mm/yyyy", "2003"},
        {CDate(2003, 0, 0), "dd/mm/yyyy", "?/?/2003"},
        {CDate(), "dd/mm/yyyy", ""},
        {d, "(dddd( d( mmmm yyyy", "Friday 7 March 2003"},
        {d, "(ddd( dd( mmm yyyy", "Fri 07 Mar 2003"},
        {CDate(2003, 0, 0), "(dddd( d( mmmm yyyy", "Wednesday 2003"},
        {d, "yy", "03"},
        {d, "dd.mm.yyyy.", "07.03.2003"},
        {d, "DD/MM/YYYY", "07/03/2003"},
        {d, "d/m/yy", "7/3/03"},
        {d, "ddmmyyyy", "07032003"},
        {d, "mmm dd yy", "Mar 07 03"},
        {d, "yyyy-mm-dd", "2003-03-07"},
        {d, "dd'mm", "0703"},
        {d, "dd\xA3mm",
         "07\xA3"
         "03"},
        {d, "dd/mm?yyyy", "07/03"},
        {d, "ddd", "Fri"},
        {d, "dddd", "Friday"},
        {d, "mm", "03"},
        {d, "mmm", "Mar"},
        {d, "yyyy", "2003"},
        {CDate(1905, 1, 1), "yy", "05"},
        {d, "", ""},
        {CDate(2003, 0, 0), "mmm yyyy", "? 2003"},
    };
    for (const FormatCase& c : cases)
        EXPECT_STREQ(c.expected, FormatDate(c.date, c.pattern)) << c.pattern;
}

TEST(DateFormatting, EveryListedPatternFormats)
{
    LoadDateFormatLists();
    ASSERT_EQ(110, g_aDataEntryDatePatterns.GetSize());
    ASSERT_EQ(85, g_aOutputDatePatterns.GetSize());
    const CDate d(2003, 3, 7);
    for (int i = 0; i < g_aDataEntryDatePatterns.GetSize(); i++) {
        CString pattern = g_aDataEntryDatePatterns[i];
        CString text = FormatDate(d, pattern);
        EXPECT_FALSE(text.IsEmpty()) << pattern;
        EXPECT_EQ(-1, text.Find('?')) << pattern;
        // What is written can be read back (as far as the pattern holds).
        CDate back;
        CString error;
        ASSERT_TRUE(ParseDate(back, text, pattern, TRUE, &error)) << pattern << ": " << error;
        EXPECT_EQ(2003, back.m_nYear) << pattern;
        if (pattern.Find('m') >= 0) {
            EXPECT_EQ(3, back.m_nMonth) << pattern;
        }
        if (pattern.Find('d') >= 0) {
            EXPECT_EQ(7, back.m_nDay) << pattern;
        }
    }
    for (int i = 0; i < g_aOutputDatePatterns.GetSize(); i++) {
        CString pattern = g_aOutputDatePatterns[i];
        EXPECT_FALSE(FormatDate(d, pattern, 2004, 3, 7).IsEmpty()) << pattern;
    }
    EXPECT_STREQ("dd/mm/yyyy", g_aDataEntryDatePatterns[0]);
    EXPECT_STREQ("yy", g_aDataEntryDatePatterns[109]);
    EXPECT_STREQ("yyyy", g_aOutputDatePatterns[84]);
    EXPECT_STREQ("(dd(/mm/yy", g_aOutputDatePatterns[0]);
}

TEST(DateFormatting, Descriptions)
{
    LoadDateFormatLists();
    const CDate d(2003, 3, 7);
    EXPECT_STREQ("dd/mon/yy, e.g. 07/Mar/03",
                 DescribeDateFormat("dd/mmm/yy", g_aDataEntryDatePatterns, g_aDataEntryDateDescriptions, d));
    EXPECT_STREQ("dd/mm/yyyy, e.g. 07/03/2003",
                 DescribeDateFormat("dd/mm/yyyy", g_aDataEntryDatePatterns, g_aDataEntryDateDescriptions, d));
    EXPECT_STREQ("dd/mon/yy, e.g. 07/Mar/03",
                 DescribeDateFormat("(dd(/mmm/yy", g_aOutputDatePatterns, g_aOutputDateDescriptions, d));
    EXPECT_STREQ("weekday day month yyyy, e.g. Friday 7 March 2003",
                 DescribeDateFormat("(dddd( d( mmmm yyyy", g_aOutputDatePatterns, g_aOutputDateDescriptions, d));
    EXPECT_STREQ("wday dd mon yyyy, e.g. Fri 07 Mar 2003",
                 DescribeDateFormat("(ddd( dd( mmm yyyy", g_aOutputDatePatterns, g_aOutputDateDescriptions, d));
    EXPECT_STREQ("age in months not including years, e.g. ?",
                 DescribeDateFormat("andmonths", g_aOutputDatePatterns, g_aOutputDateDescriptions, d));
    EXPECT_STREQ("wday, e.g. Fri", DescribeDateFormat("ddd", g_aOutputDatePatterns, g_aOutputDateDescriptions, d));
    EXPECT_STREQ("dd/MM/yyyy",
                 DescribeDateFormat("dd/MM/yyyy", g_aDataEntryDatePatterns, g_aDataEntryDateDescriptions, d));
    CStringArray none;
    EXPECT_STREQ("dd/mm/yyyy", DescribeDateFormat("dd/mm/yyyy", none, none, d));
}

struct AgeCase {
    CDate date;
    const char* pattern;
    int refYear, refMonth, refDay;
    const char* expected;
};

TEST(DateFormatting, Ages)
{
    const AgeCase cases[] = {
        {CDate(2000, 3, 15), "years", 2003, 3, 14, "2"},
        {CDate(2000, 3, 15), "months", 2003, 3, 14, "35"},
        {CDate(2000, 3, 15), "andmonths", 2003, 3, 14, "11"},
        {CDate(2003, 3, 14), "years", 2000, 3, 15, "2"},
        {CDate(2003, 3, 14), "months", 2000, 3, 15, "35"},
        {CDate(2000, 3, 15), "years", 2003, 3, 15, "3"},
        {CDate(2000, 3, 15), "years", 0, 0, 0, "?"},
        {CDate(2000, 3, 15), "dd/mm/yyyy years", 0, 0, 0, "?"},
        {CDate(2003, 12, 1), "days", 2004, 2, 1, "62"},
        {CDate(2003, 12, 1), "months", 2004, 2, 1, "2"},
        {CDate(2004, 2, 1), "days", 2004, 2, 1, "?"},
        {CDate(2004, 2, 1), "years", 2004, 2, 1, "0"},
        {CDate(2004, 2, 1), "(years", 2004, 2, 1, ""},
        {CDate(2001, 0, 0), "years andmonths", 2003, 6, 1, "2 5"},
        {CDate(2003, 1, 31), "months", 2003, 2, 28, "0"},
        // A span over the start of summer time is still whole days.
        {CDate(2010, 3, 1), "days", 2010, 4, 1, "31"},
    };
    for (const AgeCase& c : cases)
        EXPECT_STREQ(c.expected, FormatDate(c.date, c.pattern, c.refYear, c.refMonth, c.refDay))
            << c.pattern << " " << c.date.ToKeyText();
}

TEST(DateFormatting, AgesNeverRaise)
{
    // An impossible reference date gives no age; dates before 1900 have one.
    EXPECT_STREQ("?", FormatDate(CDate(2003, 1, 1), "years", 2003, 13, 1));
    EXPECT_STREQ("?", FormatDate(CDate(2003, 1, 1), "years", 2003, 2, 30));
    EXPECT_STREQ("12", FormatDate(CDate(1880, 5, 0), "years", 1892, 5, 1));
    EXPECT_STREQ("31", FormatDate(CDate(1899, 12, 1), "days", 1900, 1, 1));
}

struct ParseCase {
    const char* text;
    const char* pattern;
    BOOL partial;
    CDate expected; // when error is NULL
    const char* error;
    BOOL wholeNumbers = FALSE;
};

TEST(DateParsing, TableOfCases)
{
    const ParseCase cases[] = {
        {"7/3/3", "dd/mm/yy", TRUE, CDate(2003, 3, 7), nullptr},
        {"7/3/75", "dd/mm/yy", TRUE, CDate(1975, 3, 7), nullptr},
        {"7/3/49", "dd/mm/yy", TRUE, CDate(2049, 3, 7), nullptr},
        {"7/3/50", "dd/mm/yy", TRUE, CDate(1950, 3, 7), nullptr},
        {"7 3 03", "dd/mm/yy", TRUE, CDate(2003, 3, 7), nullptr},
        {"07-03-03", "dd/mm/yy", TRUE, CDate(2003, 3, 7), nullptr},
        {"7/3/1875", "dd/mm/yyyy", TRUE, CDate(1875, 3, 7), nullptr},
        {"7/3/0", "dd/mm/yyyy", TRUE, CDate(2000, 3, 7), nullptr},
        {"01022003", "ddmmyyyy", TRUE, CDate(2003, 2, 1), nullptr},
        {"7/3", "dd/mm/yy", TRUE, CDate(), "Date is incomplete\n\nExpected date format is dd/mm/yy."},
        {"7/x/03", "dd/mm/yy", TRUE, CDate(),
         "Date error, 'x' seen but a number was expected\n\nExpected date format is dd/mm/yy."},
        {"7/mar/03", "dd/mmm/yy", TRUE, CDate(2003, 3, 7), nullptr},
        {"7/MAR/03", "dd/mmm/yy", TRUE, CDate(2003, 3, 7), nullptr},
        {"7/Ju/03", "dd/mmm/yy", TRUE, CDate(2003, 6, 7), nullptr},
        {"7/March/03", "dd/mmm/yy", TRUE, CDate(), "Invalid month\n\nExpected date format is dd/mmm/yy."},
        {"7 March 2003", "d mmmm yyyy", TRUE, CDate(2003, 3, 7), nullptr},
        {"7/0/03", "dd/mmm/yy", TRUE, CDate(), "The day in the month must not be given unless the month is also given"},
        {"2003/?/?", "yyyy/mm/dd", TRUE, CDate(2003, 0, 0), nullptr},
        {"2003/0/5", "yyyy/mm/dd", TRUE, CDate(),
         "The day in the month must not be given unless the month is also given"},
        {"2003/5/?", "yyyy/mm/dd", FALSE, CDate(), "The day in the month must be given"},
        {"2003", "yy", TRUE, CDate(2020, 0, 0), nullptr},
        {"30/2/2003", "dd/mm/yyyy", TRUE, CDate(), "Invalid day of the month 30 for Feb 2003"},
        {"7/3/2003 and more", "dd/mm/yyyy", TRUE, CDate(2003, 3, 7), nullptr},
        {"Fri 7 Mar 2003", "(ddd( dd( mmm yyyy", TRUE, CDate(),
         "Date error, 'Fr' seen but a number was expected\n\nExpected date format is (ddd( dd( mmm yyyy."},
        {"7 Mar 2003", "(ddd( dd( mmm yyyy", TRUE, CDate(2003, 3, 7), nullptr},
        {"May 2003", "mmm yyyy", TRUE, CDate(2003, 5, 0), nullptr},
        {"3/7/2003", "MM/DD/YYYY", TRUE, CDate(2003, 3, 7), nullptr},
        {"-", "dd/mm/yyyy", TRUE, CDate(), "Date is incomplete\n\nExpected date format is dd/mm/yyyy."},
        {"7/3/1599", "dd/mm/yyyy", TRUE, CDate(), "Year must be given"},
        // Numbers kept whole (a file's dates): cut only where the pattern runs them on.
        {"25/12/2021", "dd/mm/yy", FALSE, CDate(),
         "Date error, '2021' has more digits than 'yy' in the date format\n\n"
         "Expected date format is dd/mm/yy.",
         TRUE},
        {"25/122/21", "dd/mm/yy", FALSE, CDate(),
         "Date error, '122' has more digits than 'mm' in the date format\n\n"
         "Expected date format is dd/mm/yy.",
         TRUE},
        {"2003", "yy", FALSE, CDate(),
         "Date error, '2003' has more digits than 'yy' in the date format\n\n"
         "Expected date format is yy.",
         TRUE},
        {"0102200312", "ddmmyyyy", FALSE, CDate(),
         "Date error, '200312' has more digits than 'yyyy' in the date "
         "format\n\nExpected date format is ddmmyyyy.",
         TRUE},
        {"01022003", "ddmmyyyy", FALSE, CDate(2003, 2, 1), nullptr, TRUE},
        {"ABT 2019", "dd mmm yyyy", FALSE, CDate(),
         "Date error, 'ABT' seen but a number was expected\n\nExpected date format is dd mmm yyyy.", TRUE},
        {"250321", "ddmmyy", FALSE, CDate(2021, 3, 25), nullptr, TRUE},
        {"25/12/21", "dd/mm/yy", FALSE, CDate(2021, 12, 25), nullptr, TRUE},
        {"12/03/2020 00:00:00", "dd/mm/yyyy", FALSE, CDate(2020, 3, 12), nullptr, TRUE},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " against " << c.pattern);
        CDate date(1999, 9, 9);
        CString error;
        BOOL ok = ParseDate(date, c.text, c.pattern, c.partial, &error, c.wholeNumbers);
        if (c.error == nullptr) {
            EXPECT_TRUE(ok) << error;
            EXPECT_EQ(c.expected, date);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_STREQ(c.error, error);
            EXPECT_EQ(CDate(1999, 9, 9), date);
        }
    }
}

TEST(DateParsing, EmptyTextIsTheEmptyDate)
{
    CDate date(2003, 1, 1);
    EXPECT_TRUE(ParseDate(date, "", "dd/mm/yyyy", FALSE));
    EXPECT_TRUE(date.IsEmpty());
    date = CDate(2003, 1, 1);
    EXPECT_TRUE(ParseDate(date, nullptr, "dd/mm/yyyy", FALSE));
    EXPECT_TRUE(date.IsEmpty());
}

TEST(DatePatterns, Tokeniser)
{
    int position = 0;
    CString literal;
    const DATE_PATTERN_ELEMENT* e = TokeniseDatePattern("(dd(/mmm", position, &literal);
    ASSERT_NE(nullptr, e);
    EXPECT_STREQ("dd", e->pszCode);
    EXPECT_STREQ("(", literal);
    literal.Empty();
    e = TokeniseDatePattern("(dd(/mmm", position, &literal);
    ASSERT_NE(nullptr, e);
    EXPECT_STREQ("mmm", e->pszCode);
    EXPECT_STREQ("(/", literal);
    EXPECT_EQ(8, position);
    EXPECT_EQ(nullptr, TokeniseDatePattern("(dd(/mmm", position, nullptr));

    position = 0;
    e = TokeniseDatePattern("daysx", position, nullptr);
    ASSERT_NE(nullptr, e);
    EXPECT_STREQ("days", e->pszCode);
    EXPECT_EQ(nullptr, TokeniseDatePattern("daysx", position, nullptr));
    EXPECT_EQ(4, position);

    position = 0;
    e = TokeniseDatePattern("MONTHS", position, nullptr);
    ASSERT_NE(nullptr, e);
    EXPECT_STREQ("months", e->pszCode);
}

TEST(DatePatterns, LocaleDefault)
{
    AfxSetSystemProfileValue("intl", "iDate", "1");
    EXPECT_STREQ("dd/mm/yyyy", GetLocaleDateFormat(FALSE));
    EXPECT_STREQ("(dd(/mm/yyyy", GetLocaleDateFormat(TRUE));
    AfxSetSystemProfileValue("intl", "iDate", "2");
    EXPECT_STREQ("yyyy/mm/dd", GetLocaleDateFormat(TRUE));
    AfxSetSystemProfileValue("intl", "iDate", "0");
    EXPECT_STREQ("mm/dd/yyyy", GetLocaleDateFormat(FALSE));
    SetDefaultDateFormats();
    EXPECT_STREQ("mm/dd/yyyy", g_strDataEntryDateFormat);
    EXPECT_STREQ("mm/dd/yyyy", g_strOutputDateFormat);
    AfxResetSystemProfile();
}

} // namespace

namespace {

TEST(DateNames, ListsComeFromTheTerms)
{
    SetTerm("Months", "Janvier,Fevrier,Mars,Avril,Mai,Juin,Juillet,Aout,Septembre,Octobre,Novembre,Decembre", FALSE);
    SetTerm("WeekdaysAbbrev", "Di,Lu,Ma,Me,Je,Ve,Sa", FALSE);
    SetTerm("MonthsAbbrev", "Jan,Feb,Mar", FALSE); // too few: the English names stay
    SetTerm("Weekdays", "", FALSE);
    LoadDateNameLists();
    EXPECT_STREQ("Ve 7 Mars 2003", FormatDate(CDate(2003, 3, 7), "ddd d mmmm yyyy"));
    EXPECT_STREQ("Friday 07 Mar", FormatDate(CDate(2003, 3, 7), "dddd dd mmm"));
    EXPECT_EQ(12, g_aMonths.GetSize());
    EXPECT_STREQ("Decembre", g_aMonths[11]);
    EXPECT_EQ(12, g_aMonthsAbbrev.GetSize());
    EXPECT_EQ(7, g_aWeekdays.GetSize());
    CDate date;
    EXPECT_TRUE(ParseDate(date, "7 aout 2003", "d mmmm yyyy", FALSE));
    EXPECT_EQ(CDate(2003, 8, 7), date);
    CString error;
    EXPECT_FALSE(ValidateDate(2003, 2, 30, FALSE, &error));
    EXPECT_STREQ("Invalid day of the month 30 for Feb 2003", error);

    SetTerm("Months", g_szEnglishMonths, FALSE);
    SetTerm("WeekdaysAbbrev", g_szEnglishWeekdaysAbbrev, FALSE);
    SetTerm("MonthsAbbrev", g_szEnglishMonthsAbbrev, FALSE);
    SetTerm("Weekdays", g_szEnglishWeekdays, FALSE);
    LoadDateNameLists();
    EXPECT_STREQ("Fri 7 March 2003", FormatDate(CDate(2003, 3, 7), "ddd d mmmm yyyy"));
}

} // namespace
