/*
 * Tests the dialog data exchange routines for dates, times, numbers, measurements, currency, check
 * boxes, texts and radio groups on real controls. A test types into a control or sets a variable,
 * runs a routine through Exchange in one direction, then looks at the variable, the control and
 * the warnings. A routine reports bad input by a message box plus a CUserException. The fixture
 * records the first and turns the second into FALSE. Formats, units and symbols come from globals
 * that SetUp assigns, so the expected texts hold only with those values.
 */
#include "foundation/currency_amount.h"
#include "foundation/date_format.h"
#include "foundation/decimal.h"
#include "foundation/time_of_day.h"
#include "foundation/window_utils.h"
#include "platform/gui/button.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/data_exchange.h"
#include "platform/gui/edit.h"
#include "platform/gui/window_messages.h"
#include "platform/gui/wnd.h"
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Control IDs in the test window. The exchange routines find their control by these numbers.
const int IDC_FIELD = 1001;
const int IDC_COMBO = 1002;

// Remembers the warnings shown and answers OK.
class WarningRecorder : public CAppMessageBoxHandler {
public:
    // Returns at once instead of opening a box, so a failing exchange cannot stop the test run
    // waiting for a click.
    int AppMessageBox(const char* text, const char*, UINT, UINT, int, int, const char*) override
    {
        texts.push_back(text);
        return IDOK;
    }
    // Kept in the order shown and never cleared within a test, so back() is the latest warning.
    std::vector<CString> texts;
};

// A window with one edit field and one drop-down list, and an exchange in
// either direction.
class ExchangeTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Installed before any exchange can run, and the handler it replaces is kept for TearDown.
        previous = SetAppMessageBoxHandler(&warnings);
        // The parent must exist before the two child controls. ASSERT stops the setup here, since
        // nothing below can work without the window.
        ASSERT_TRUE(window.CreateEx(0, nullptr, "Exchange", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 200, 30), &window, IDC_FIELD));
        ASSERT_TRUE(
            combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 40, 200, 200), &window, IDC_COMBO));
        // These globals decide how values are shown and read. They are set for every test so the
        // results do not depend on what ran earlier.
        g_strDataEntryDateFormat = "dd/mm/yy";
        g_bUse24HourClock = FALSE;
        g_nMeasurementUnits = 1;
        g_strCurrencySymbol = "\xA3";
        g_strCurrencyGroupSymbol = ",";
        g_strCurrencyFractionalSymbol = ".";
        g_strPositiveDataEntryCurrencyFormat = "SX.Y";
        g_strNegativeDataEntryCurrencyFormat = "-SX.Y";
    }
    void TearDown() override
    {
        // Destroying the parent takes its child controls with it. The handler is put back because
        // the recorder dies with the fixture.
        window.DestroyWindow();
        SetAppMessageBoxHandler(previous);
        g_nMeasurementUnits = 0;
    }

    // Runs one exchange; FALSE when it failed.
    template <class F>
    BOOL Exchange(BOOL save, F exchange)
    {
        // save follows the framework's direction flag: TRUE reads the controls into the variables,
        // FALSE writes the variables to the controls.
        CDataExchange dx(&window, save);
        try {
            exchange(&dx);
        } catch (CUserException* e) {
            // A failed exchange leaves by exception, so any statement after the failing call in
            // the lambda is skipped. The exception object has to be released here.
            e->Delete();
            return FALSE;
        }
        return TRUE;
    }

    void Type(const char* text) { field.SetWindowText(text); }
    CString Shown()
    {
        CString text;
        field.GetWindowText(text);
        return text;
    }

    WarningRecorder warnings;
    // Handler that was active before SetUp, to be restored by TearDown.
    CAppMessageBoxHandler* previous = nullptr;
    CWnd window;
    CEdit field;
    CComboBox combo;
};

TEST_F(ExchangeTest, Dates)
{
    CDate date(2003, 3, 7);
    EXPECT_TRUE(Exchange(FALSE, [&](CDataExchange* dx) { DDX_Date(dx, IDC_FIELD, date, 0); }));
    EXPECT_STREQ("07/03/03", Shown());

    // The month is not a number, so the exchange must fail, quote the offending text and leave
    // date as it was.
    Type("7/x/03");
    EXPECT_FALSE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_Date(dx, IDC_FIELD, date, DDX_DATE_ALLOW_PARTIAL); }));
    ASSERT_EQ(1u, warnings.texts.size());
    EXPECT_STREQ("Date error, 'x' seen but a number was expected\n\nExpected date format is dd/mm/yy.",
                 warnings.texts[0]);
    EXPECT_EQ(CDate(2003, 3, 7), date);

    // With partial dates allowed, "?" stands for an unknown day and is stored as day 0. The
    // one-digit year 3 is read as 2003.
    Type("?/5/3");
    EXPECT_TRUE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_Date(dx, IDC_FIELD, date, DDX_DATE_ALLOW_PARTIAL); }));
    EXPECT_EQ(CDate(2003, 5, 0), date);
    EXPECT_STREQ("?/5/3", Shown()); // the typed text stays
    // The same text without the flag is refused, which shows that the flag alone permits the
    // missing day.
    Type("?/5/3");
    EXPECT_FALSE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_Date(dx, IDC_FIELD, date, 0); }));
    EXPECT_STREQ("The day in the month must be given. ", warnings.texts.back());

    Type("");
    EXPECT_FALSE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_Date(dx, IDC_FIELD, date, DDX_DATE_REQUIRED); }));
    EXPECT_STREQ("A date is required here. ", warnings.texts.back());
    // Remembers the count so the last check can prove that the silent exchange added no warning.
    size_t shown = warnings.texts.size();
    // An empty field is a valid empty date unless DDX_DATE_REQUIRED is given, as it was just
    // above.
    Type("");
    EXPECT_TRUE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_Date(dx, IDC_FIELD, date, 0); }));
    EXPECT_TRUE(date.IsEmpty());
    EXPECT_STREQ("", Shown());
    // The same bad text as before, but with DDX_DATE_NO_MESSAGES the exchange succeeds and shows
    // nothing.
    Type("7/x/03");
    EXPECT_TRUE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_Date(dx, IDC_FIELD, date, DDX_DATE_NO_MESSAGES); }));
    EXPECT_EQ(shown, warnings.texts.size());
}

TEST_F(ExchangeTest, DatePatternChoice)
{
    // Fills the global pattern and description lists that the combo exchange takes its rows from,
    // so it comes first.
    LoadDateFormatLists();
    CString pattern = "yyyy-mm-dd";
    EXPECT_TRUE(Exchange(FALSE, [&](CDataExchange* dx) {
        DDX_DateFormatCombo(dx, IDC_COMBO, pattern, g_aDataEntryDatePatterns, g_aDataEntryDateDescriptions);
    }));
    EXPECT_EQ(110, combo.GetCount());
    EXPECT_EQ(64, combo.GetCurSel());
    CString row;
    combo.GetLBText(5, row);
    // Only the start of the row is compared; the example after "e.g. " is left out of the check.
    EXPECT_EQ(0, row.Find("dd/mon/yy, e.g. "));
    // The selected index is what counts when saving: row 2 maps back to the pattern "dd.mm.yyyy".
    combo.SetCurSel(2);
    EXPECT_TRUE(Exchange(TRUE, [&](CDataExchange* dx) {
        DDX_DateFormatCombo(dx, IDC_COMBO, pattern, g_aDataEntryDatePatterns, g_aDataEntryDateDescriptions);
    }));
    EXPECT_STREQ("dd.mm.yyyy", pattern);
    // An unknown pattern falls back to the first row. The count must still be 110, so filling the
    // list again replaces the rows instead of adding to them.
    pattern = "not a pattern";
    EXPECT_TRUE(Exchange(FALSE, [&](CDataExchange* dx) {
        DDX_DateFormatCombo(dx, IDC_COMBO, pattern, g_aDataEntryDatePatterns, g_aDataEntryDateDescriptions);
    }));
    EXPECT_EQ(110, combo.GetCount());
    EXPECT_EQ(0, combo.GetCurSel());
}

TEST_F(ExchangeTest, TimesOfDay)
{
    CTimeOfDay time(19 * 60 + 30);
    EXPECT_TRUE(Exchange(FALSE, [&](CDataExchange* dx) { DDX_TimeOfDay(dx, IDC_FIELD, time, 0); }));
    EXPECT_STREQ("7:30pm", Shown());
    // Parse errors reach the user with the expected-format lines appended, in the wording for the
    // 12-hour clock that SetUp chose.
    Type("7:75");
    EXPECT_FALSE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_TimeOfDay(dx, IDC_FIELD, time, 0); }));
    EXPECT_STREQ("Invalid Minute\n\nExpected format is 'HH:MMam/pm', e.g. '7:30pm'.", warnings.texts.back());
    Type("");
    EXPECT_FALSE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_TimeOfDay(dx, IDC_FIELD, time, DDX_TIME_REQUIRED); }));
    EXPECT_STREQ("A time is required here. ", warnings.texts.back());
    // A bare 8 is taken as morning, 480 minutes. The field keeps the typed "8" and is not
    // rewritten as a full time.
    Type("8");
    EXPECT_TRUE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_TimeOfDay(dx, IDC_FIELD, time, 0); }));
    EXPECT_EQ(8 * 60, time.m_nMinutes);
    EXPECT_STREQ("8", Shown());
}

TEST_F(ExchangeTest, WholeNumbers)
{
    // When shown, a value above the maximum is pulled down to the limit, and the variable changes
    // with it: 15 becomes 10 in both places.
    int value = 15;
    EXPECT_TRUE(Exchange(FALSE, [&](CDataExchange* dx) { DDX_Number(dx, IDC_FIELD, value, 1, 10, 0); }));
    EXPECT_STREQ("10", Shown());
    EXPECT_EQ(10, value);

    // The blanks around the number are accepted, so the failure comes from the range alone. The
    // limit is printed with a thousands separator.
    Type(" 15000 ");
    EXPECT_FALSE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_Number(dx, IDC_FIELD, value, 1, 10000, 0); }));
    EXPECT_STREQ("The maximum value you may enter here is 10,000. ", warnings.texts.back());
    // The lower limit is checked in the same way, and its minus sign stays in front of the grouped
    // digits.
    Type("-2000");
    EXPECT_FALSE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_Number(dx, IDC_FIELD, value, -1000, 10, 0); }));
    EXPECT_STREQ("The minimum value you may enter here is -1,000. ", warnings.texts.back());
    Type("abc");
    EXPECT_FALSE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_Number(dx, IDC_FIELD, value, 1, 10, 0); }));
    EXPECT_STREQ("A number is expected here. ", warnings.texts.back());
    // The field still holds "abc". Without checks the exchange succeeds, and unreadable text
    // leaves the variable at 4.
    value = 4;
    EXPECT_TRUE(
        Exchange(TRUE, [&](CDataExchange* dx) { DDX_Number(dx, IDC_FIELD, value, 1, 10, DDX_NUMBER_NO_CHECKS); }));
    EXPECT_EQ(4, value);
    // Without checks the range is ignored too, so 99 is stored although the maximum is 10.
    Type("99");
    EXPECT_TRUE(
        Exchange(TRUE, [&](CDataExchange* dx) { DDX_Number(dx, IDC_FIELD, value, 1, 10, DDX_NUMBER_NO_CHECKS); }));
    EXPECT_EQ(99, value);
    // An empty field gives the marker DDX_NUMBER_NONE, unless a number is required.
    Type("");
    EXPECT_TRUE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_Number(dx, IDC_FIELD, value, 1, 10, 0); }));
    EXPECT_EQ(DDX_NUMBER_NONE, value);
    EXPECT_FALSE(
        Exchange(TRUE, [&](CDataExchange* dx) { DDX_Number(dx, IDC_FIELD, value, 1, 10, DDX_NUMBER_REQUIRED); }));
    // The marker is shown as an empty field and is not pulled into the range from 1 to 10.
    EXPECT_TRUE(Exchange(FALSE, [&](CDataExchange* dx) { DDX_Number(dx, IDC_FIELD, value, 1, 10, 0); }));
    EXPECT_STREQ("", Shown());
}

TEST_F(ExchangeTest, MeasurementsAndPercentages)
{
    // The variable is in inches, while unit setting 1 displays millimetres, so 1 appears as 25.4
    // mm.
    CDecimal inch = CDecimal::FromDouble(1);
    EXPECT_TRUE(Exchange(FALSE, [&](CDataExchange* dx) { DDX_Measurement(dx, IDC_FIELD, inch, 0); }));
    EXPECT_STREQ("25.4 mm", Shown());
    // A typed unit overrides the display unit when reading: 2.54 cm is 1 inch. After a successful
    // save the field is rewritten in millimetres.
    Type("2.54 cm");
    EXPECT_TRUE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_Measurement(dx, IDC_FIELD, inch, 0); }));
    EXPECT_DOUBLE_EQ(1, inch.ToDouble());
    EXPECT_STREQ("25.4 mm", Shown());
    // Zero does not count as positive, so it is refused here. The non-negative flag is tried with
    // -3 instead.
    Type("0");
    EXPECT_FALSE(
        Exchange(TRUE, [&](CDataExchange* dx) { DDX_Measurement(dx, IDC_FIELD, inch, DDX_MEASURE_POSITIVE); }));
    EXPECT_STREQ("A positive measurement is expected here.", warnings.texts.back());
    Type("-3");
    EXPECT_FALSE(
        Exchange(TRUE, [&](CDataExchange* dx) { DDX_Measurement(dx, IDC_FIELD, inch, DDX_MEASURE_NON_NEGATIVE); }));
    EXPECT_STREQ("A non-negative measurement is expected here.", warnings.texts.back());
    // A lone minus sign holds no number. DDX_MEASURE_REPORT_INVALID is the flag passed to have
    // that reported.
    Type("-");
    EXPECT_FALSE(
        Exchange(TRUE, [&](CDataExchange* dx) { DDX_Measurement(dx, IDC_FIELD, inch, DDX_MEASURE_REPORT_INVALID); }));
    EXPECT_STREQ("Invalid measurement. ", warnings.texts.back());

    // The limits are inches too and are converted for the message: 0.5 is 12.7 mm and 2 is 50.8
    // mm. The value 3 is above both.
    CDecimal low = CDecimal::FromDouble(0.5), high = CDecimal::FromDouble(2), value = CDecimal::FromDouble(3);
    EXPECT_FALSE(Exchange(TRUE, [&](CDataExchange* dx) { DDV_MeasurementRange(dx, value, low, high); }));
    EXPECT_STREQ("A measurement between 12.7 mm and 50.8 mm is expected. ", warnings.texts.back());
    // The same value passes in the other direction, since the range is checked only when saving.
    EXPECT_TRUE(Exchange(FALSE, [&](CDataExchange* dx) { DDV_MeasurementRange(dx, value, low, high); }));

    CDecimal share;
    // Percentages are held as the number shown, so 12.5% is stored as 12.5 and not as 0.125.
    Type("12.5%");
    EXPECT_TRUE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_Percentage(dx, IDC_FIELD, share, 0); }));
    EXPECT_DOUBLE_EQ(12.5, share.ToDouble());
    EXPECT_STREQ("12.5%", Shown());
    Type(".");
    EXPECT_FALSE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_Percentage(dx, IDC_FIELD, share, 1); }));
    EXPECT_STREQ("Invalid percentage. ", warnings.texts.back());
    // The default-constructed CDecimal is the value under test. It must fall below the lower limit
    // of 1%.
    CDecimal one = CDecimal::FromInt(1), hundred = CDecimal::FromInt(100), zero;
    EXPECT_FALSE(Exchange(TRUE, [&](CDataExchange* dx) { DDV_PercentageRange(dx, zero, one, hundred); }));
    EXPECT_STREQ("A percentage between 1% and 100% is expected. ", warnings.texts.back());
}

TEST_F(ExchangeTest, CurrencyAmounts)
{
    CCurrencyAmount amount = CCurrencyAmount::FromDouble(1234.5);
    EXPECT_TRUE(Exchange(FALSE, [&](CDataExchange* dx) { DDX_Currency(dx, IDC_FIELD, amount, 0); }));
    // The literal is split after the escape because a hex escape takes in every hex digit that
    // follows, and the 1 would become part of it.
    EXPECT_STREQ("\xA3"
                 "1,234.50",
                 Shown());
    // Trailing words make the amount invalid. The message builds its pattern and example from the
    // currency symbol and entry formats set in SetUp.
    Type("12 pounds");
    EXPECT_FALSE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_Currency(dx, IDC_FIELD, amount, 0); }));
    EXPECT_STREQ(
        "Invalid amount. The format for currency entry is currently \xA3X.Y (or -\xA3X.Y for negative amounts). "
        "E.g. \xA3"
        "10.25. ",
        warnings.texts.back());
    // The plain -3 without a symbol is still read as an amount, so it is the sign rule that
    // refuses it.
    Type("-3");
    EXPECT_FALSE(
        Exchange(TRUE, [&](CDataExchange* dx) { DDX_Currency(dx, IDC_FIELD, amount, DDX_CURRENCY_NO_NEGATIVE); }));
    EXPECT_STREQ("A negative amount is not allowed here. ", warnings.texts.back());
    // Zero is refused along with positive amounts when DDX_CURRENCY_NO_POSITIVE is set.
    Type("0");
    EXPECT_FALSE(
        Exchange(TRUE, [&](CDataExchange* dx) { DDX_Currency(dx, IDC_FIELD, amount, DDX_CURRENCY_NO_POSITIVE); }));
    EXPECT_STREQ("A positive amount is not allowed here. ", warnings.texts.back());
    Type("");
    EXPECT_FALSE(
        Exchange(TRUE, [&](CDataExchange* dx) { DDX_Currency(dx, IDC_FIELD, amount, DDX_CURRENCY_REQUIRED); }));
    EXPECT_STREQ("A currency value is required here. ", warnings.texts.back());
    // A valid entry is rewritten in the full format, so 12.5 gains its second decimal.
    Type("\xA3"
         "12.5");
    EXPECT_TRUE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_Currency(dx, IDC_FIELD, amount, 0); }));
    EXPECT_DOUBLE_EQ(12.5, amount.ToDouble());
    EXPECT_STREQ("\xA3"
                 "12.50",
                 Shown());

    // Fills the global list of patterns before the combo exchange reads it.
    LoadCurrencyPatternLists();
    CString pattern = "X.yS#blue";
    EXPECT_TRUE(Exchange(FALSE, [&](CDataExchange* dx) {
        DDX_CurrencyFormatCombo(dx, IDC_COMBO, pattern, g_aPositiveCurrencyPatterns);
    }));
    EXPECT_EQ(24, combo.GetCount());
    EXPECT_EQ(13, combo.GetCurSel());
    CString row;
    // In the row text the S of the pattern is replaced by the current symbol, followed by a sample
    // amount. The variable itself keeps the raw pattern, as the last check shows.
    combo.GetLBText(0, row);
    EXPECT_STREQ("\xA3X.Y, e.g. \xA3"
                 "1,234,567.89",
                 row);
    combo.SetCurSel(4);
    EXPECT_TRUE(Exchange(TRUE, [&](CDataExchange* dx) {
        DDX_CurrencyFormatCombo(dx, IDC_COMBO, pattern, g_aPositiveCurrencyPatterns);
    }));
    EXPECT_STREQ("X.Y", pattern);
}

TEST_F(ExchangeTest, FlagBitsNegationAndTrimmedTexts)
{
    CButton check;
    ASSERT_TRUE(check.Create("Flag", WS_CHILD | BS_AUTOCHECKBOX, CRect(0, 0, 50, 20), &window, 1003));
    // The mask covers two bits, of which only 0x02 is set. One matching bit is enough to show the
    // box checked.
    DWORD flags = 0x12;
    EXPECT_TRUE(Exchange(FALSE, [&](CDataExchange* dx) { DDX_CheckBit(dx, 1003, flags, 0x06); }));
    EXPECT_EQ(BST_CHECKED, check.GetCheck());
    // Unchecking clears every bit of the mask and keeps the others: 0x12 without 0x06 is 0x10.
    check.SetCheck(BST_UNCHECKED);
    EXPECT_TRUE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_CheckBit(dx, 1003, flags, 0x06); }));
    EXPECT_EQ(0x10u, flags);
    // Uses the top bit of a WORD, the highest one this variant can hold.
    WORD word = 0;
    check.SetCheck(BST_CHECKED);
    EXPECT_TRUE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_CheckBitWord(dx, 1003, word, 0x8000); }));
    EXPECT_EQ(0x8000, word);
    // The box shows the opposite of the variable, so TRUE appears unchecked, and an unchecked box
    // reads back as TRUE.
    BOOL value = TRUE;
    EXPECT_TRUE(Exchange(FALSE, [&](CDataExchange* dx) { DDX_CheckNegated(dx, 1003, value); }));
    EXPECT_EQ(BST_UNCHECKED, check.GetCheck());
    check.SetCheck(BST_UNCHECKED);
    EXPECT_TRUE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_CheckNegated(dx, 1003, value); }));
    EXPECT_TRUE(value);

    CString text;
    Type("  name  ");
    EXPECT_TRUE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_TrimmedText(dx, IDC_FIELD, text, 1, 10); }));
    EXPECT_STREQ("name", text);
    // Reads the same field again. The leading blanks are still there, so trimming affected only
    // the variable and not the control.
    EXPECT_TRUE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_RightTrimmedText(dx, IDC_FIELD, text, 1, 10); }));
    EXPECT_STREQ("  name", text);
    // Length is checked after trimming: three blanks count as no characters and fail the minimum
    // of 1.
    Type("   ");
    EXPECT_FALSE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_TrimmedText(dx, IDC_FIELD, text, 1, 10); }));
    EXPECT_STREQ("Please enter between 1 and 10 characters.", warnings.texts.back());
    // The message uses the singular for a minimum of 1 and the plural for 3.
    EXPECT_FALSE(Exchange(TRUE, [&](CDataExchange* dx) { DDV_MinTextLength(dx, CString(""), 1); }));
    EXPECT_STREQ("Please enter at least 1 character.", warnings.texts.back());
    EXPECT_FALSE(Exchange(TRUE, [&](CDataExchange* dx) { DDV_MinTextLength(dx, CString("a"), 3); }));
    EXPECT_STREQ("Please enter at least 3 characters.", warnings.texts.back());
    EXPECT_TRUE(Exchange(TRUE, [&](CDataExchange* dx) { DDV_MinTextLength(dx, CString("abc"), 3); }));
}

TEST_F(ExchangeTest, RadioGroups)
{
    CButton label, yes, no, after;
    // Creation order matters here: a group runs from a control with WS_GROUP to the next one that
    // has it, so 1010 to 1012 belong together and 1013 starts a new group.
    ASSERT_TRUE(label.Create("Choose", WS_CHILD | WS_GROUP | BS_GROUPBOX, CRect(0, 60, 50, 80), &window, 1010));
    ASSERT_TRUE(yes.Create("Yes", WS_CHILD | BS_AUTORADIOBUTTON, CRect(0, 80, 50, 100), &window, 1011));
    ASSERT_TRUE(no.Create("No", WS_CHILD | BS_AUTORADIOBUTTON, CRect(0, 100, 50, 120), &window, 1012));
    ASSERT_TRUE(after.Create("After", WS_CHILD | WS_GROUP | BS_AUTORADIOBUTTON, CRect(0, 120, 50, 140), &window, 1013));
    // Disables the group's buttons but not its box, and returns the last control of the group. The
    // button after it must stay enabled.
    CWnd* end = EnableRadioGroup(&window, 1010, FALSE);
    EXPECT_EQ(&no, end);
    EXPECT_TRUE(label.IsWindowEnabled());
    EXPECT_FALSE(yes.IsWindowEnabled());
    EXPECT_FALSE(no.IsWindowEnabled());
    EXPECT_TRUE(after.IsWindowEnabled());

    // The ID names the first button, which stands for TRUE. FALSE therefore checks the next button
    // in the group.
    BOOL value = FALSE;
    EXPECT_TRUE(Exchange(FALSE, [&](CDataExchange* dx) { DDX_RadioBool(dx, 1011, value); }));
    EXPECT_EQ(BST_CHECKED, no.GetCheck());
    // With neither button checked, the result is FALSE. The variable starts as TRUE so that the
    // change can be seen.
    yes.SetCheck(BST_UNCHECKED);
    no.SetCheck(BST_UNCHECKED);
    value = TRUE;
    EXPECT_TRUE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_RadioBool(dx, 1011, value); }));
    EXPECT_FALSE(value);
    yes.SetCheck(BST_CHECKED);
    EXPECT_TRUE(Exchange(TRUE, [&](CDataExchange* dx) { DDX_RadioBool(dx, 1011, value); }));
    EXPECT_TRUE(value);

    // The control IDs form an open-ended list, and the 0 marks its end.
    EnableDlgItems(&window, FALSE, IDC_FIELD, IDC_COMBO, 0);
    EXPECT_FALSE(field.IsWindowEnabled());
    EXPECT_FALSE(combo.IsWindowEnabled());
    // Text can still be set and read by the program while the field is disabled. Only the leading
    // blanks are removed.
    field.SetWindowText("  left");
    EXPECT_STREQ("left", GetWindowTextTrimLeft(&field));
}

} // namespace
