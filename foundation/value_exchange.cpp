// Dialog data exchange of the value types: dates, date patterns, times of
// day, whole numbers, measurements, percentages, currency amounts and
// currency patterns. A failed check shows its message in the warning box and
// fails the exchange, leaving the focus on the control.
#include "foundation/currency_amount.h"
#include "foundation/date_format.h"
#include "foundation/decimal.h"
#include "foundation/number_text.h"
#include "foundation/time_of_day.h"
#include "foundation/window_utils.h"
#include "platform/gui/data_exchange.h"
#include "platform/gui/window_messages.h"
#include "platform/gui/wnd.h"
#include "ui/message_box.h"

namespace {

// PrepareEditCtrl also records the control as the current one, which is where Fail puts the focus.
// Reading through this function therefore has to come before a FailWith about the same control.
CString GetControlText(CDataExchange* pDX, int controlId)
{
    HWND control = pDX->PrepareEditCtrl(controlId);
    CString text;
    CWnd::FromHandle(control)->GetWindowText(text);
    return text;
}

// Does not prepare the control, so the callers do that themselves when they load. A control id
// that is not in the dialog is passed over.
void SetControlText(CDataExchange* pDX, int controlId, const char* text)
{
    CWnd* control = pDX->m_pDlgWnd->GetDlgItem(controlId);
    if (control != nullptr)
        control->SetWindowText(text);
}

// Shows the message (taken as it is, "%" included) and fails the exchange.
void FailWith(CDataExchange* pDX, const CString& message)
{
    ShowWarning(nullptr, 0, "%s", static_cast<const char*>(message));
    // As in MFC, Fail leaves by an exception, so the statements after a FailWith in the calling
    // functions are not reached.
    pDX->Fail();
}

CString DataEntryDatePattern()
{
    return g_strDataEntryDateFormat.IsEmpty() ? GetLocaleDateFormat(FALSE) : g_strDataEntryDateFormat;
}

// Fills an empty drop-down list with the rows, then exchanges the index of
// the pattern chosen.
void ExchangePatternCombo(CDataExchange* pDX, int controlId, CString& pattern, const CStringArray& patterns,
                          const CStringArray& rows)
{
    HWND combo = pDX->PrepareCtrl(controlId);
    // Filling only an empty list keeps a second exchange of the same dialog from adding the rows
    // twice. The rows have to stay in the order of `patterns`, because the row index is used
    // directly as the pattern index; a sorted combo box would break that.
    if (::SendMessage(combo, CB_GETCOUNT, 0, 0) <= 0)
        for (int i = 0; i < rows.GetSize(); i++)
            ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char*>(rows[i])));
    if (pDX->m_bSaveAndValidate) {
        int index = static_cast<int>(::SendMessage(combo, CB_GETCURSEL, 0, 0));
        // With no row selected the index is negative, and the caller's pattern stays as it was.
        if (index >= 0 && index < patterns.GetSize())
            pattern = patterns[index];
        return;
    }
    // A pattern that is not in the list selects row 0, so saving afterwards takes the first
    // pattern. Of equal patterns the first one is selected.
    int index = 0;
    for (int i = 0; i < patterns.GetSize(); i++)
        if (patterns[i] == pattern) {
            index = i;
            break;
        }
    ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

} // namespace

void DDX_Date(CDataExchange* pDX, int controlId, CDate& date, UINT flags)
{
    // The same pattern serves for showing and for parsing, so a date written by the load is read
    // back by the same rules.
    CString pattern = DataEntryDatePattern();
    if (!pDX->m_bSaveAndValidate) {
        pDX->PrepareEditCtrl(controlId);
        SetControlText(pDX, controlId, FormatDate(date, pattern));
        return;
    }
    CString text = GetControlText(pDX, controlId);
    CString error;
    if (!ParseDate(date, text, pattern, (flags & DDX_DATE_ALLOW_PARTIAL) != 0, &error)) {
        // With DDX_DATE_NO_MESSAGES unreadable text does not stop the exchange. The same flag
        // switches off the check for a required date below.
        if (!(flags & DDX_DATE_NO_MESSAGES))
            FailWith(pDX, error);
        return;
    }
    if (date.IsEmpty()) {
        if ((flags & DDX_DATE_REQUIRED) && !(flags & DDX_DATE_NO_MESSAGES))
            FailWith(pDX, "A date is required here");
        // The text was accepted but gave no date, so whatever blanks it held are cleared from the
        // control.
        SetControlText(pDX, controlId, "");
    }
}

void DDX_DateFormatCombo(CDataExchange* pDX, int controlId, CString& pattern, const CStringArray& patterns,
                         const CStringArray& descriptions)
{
    CStringArray rows;
    CDate today;
    today.SetToday();
    // Builds one row for each pattern, showing today's date in it. When `descriptions` is shorter
    // than `patterns`, the pattern itself stands in for the missing description, so the row count
    // still matches.
    for (int i = 0; i < patterns.GetSize(); i++)
        rows.Add((i < descriptions.GetSize() ? descriptions[i] : patterns[i]) + ", e.g. " +
                 FormatDate(today, patterns[i]));
    ExchangePatternCombo(pDX, controlId, pattern, patterns, rows);
}

void DDX_TimeOfDay(CDataExchange* pDX, int controlId, CTimeOfDay& time, UINT flags)
{
    if (!pDX->m_bSaveAndValidate) {
        pDX->PrepareEditCtrl(controlId);
        SetControlText(pDX, controlId, time.Format());
        return;
    }
    CString text = GetControlText(pDX, controlId);
    CString error;
    // Parse leaves `time` unchanged on failure. With DDX_TIME_NO_MESSAGES the exchange then goes
    // on with the earlier time, while the control keeps the unreadable text.
    if (!time.Parse(text, &error)) {
        if (!(flags & DDX_TIME_NO_MESSAGES))
            FailWith(pDX, error);
        return;
    }
    if (!time.HasTime()) {
        if ((flags & DDX_TIME_REQUIRED) && !(flags & DDX_TIME_NO_MESSAGES))
            FailWith(pDX, "A time is required here");
        SetControlText(pDX, controlId, "");
    }
}

// Exchanges a whole number in which DDX_NUMBER_NONE stands for an empty control. Loading forces
// the caller's own variable into the range, not just the text shown: with limits 1 and 10, a value
// of 25 becomes 10. Saving reports a number out of range instead of changing it.
void DDX_Number(CDataExchange* pDX, int controlId, int& value, int minimum, int maximum, UINT flags)
{
    CString text;
    if (!pDX->m_bSaveAndValidate && value != DDX_NUMBER_NONE) {
        if (value < minimum)
            value = minimum;
        if (value > maximum)
            value = maximum;
        text.Format("%d", value);
    }
    // Serves both directions: it shows the text prepared above on loading, and fills `text` with
    // the trimmed entry on saving.
    DDX_TrimmedText(pDX, controlId, text, 0, 32767);
    if (!pDX->m_bSaveAndValidate)
        return;
    BOOL checks = !(flags & DDX_NUMBER_NO_CHECKS);
    if (text.IsEmpty()) {
        if (checks && (flags & DDX_NUMBER_REQUIRED))
            FailWith(pDX, "A number is expected here");
        // Reached for an empty entry unless a required number has just failed the exchange.
        value = DDX_NUMBER_NONE;
        return;
    }
    int read;
    if (!ParseInt(text, &read)) {
        if (checks)
            FailWith(pDX, "A number is expected here");
        // Only reached when checks are off; the caller's value then keeps its earlier number.
        return;
    }
    // Assigned before the range test, so the caller's variable holds the typed number even when
    // that test fails the exchange.
    value = read;
    if (!checks)
        return;
    CString message;
    if (read > maximum)
        message.Format("The maximum value you may enter here is %s",
                       static_cast<const char*>(FormatCountAndTotal(0, maximum, -1)));
    else if (read < minimum)
        message.Format("The minimum value you may enter here is %s",
                       static_cast<const char*>(FormatCountAndTotal(0, minimum, -1)));
    if (!message.IsEmpty())
        FailWith(pDX, message);
}

// The sign flags are tested only on text that could be read: DDX_MEASURE_POSITIVE refuses zero,
// DDX_MEASURE_NON_NEGATIVE accepts it. Unreadable text fails the exchange only with
// DDX_MEASURE_REPORT_INVALID.
void DDX_Measurement(CDataExchange* pDX, int controlId, CDecimal& value, UINT flags)
{
    if (pDX->m_bSaveAndValidate) {
        CString text = GetControlText(pDX, controlId);
        if (value.ParseMeasurement(text)) {
            if ((flags & DDX_MEASURE_POSITIVE) && value.Compare(CDecimal()) <= 0)
                FailWith(pDX, "A positive measurement is expected here.");
            if ((flags & DDX_MEASURE_NON_NEGATIVE) && value.m_bNegative)
                FailWith(pDX, "A non-negative measurement is expected here.");
        } else if (flags & DDX_MEASURE_REPORT_INVALID)
            FailWith(pDX, "Invalid measurement");
    } else
        pDX->PrepareEditCtrl(controlId);
    // Runs on saving too, so an accepted entry is replaced by its formatted form. After a failed
    // check it is not reached, and the typed text stays for correction.
    SetControlText(pDX, controlId, value.FormatMeasurement());
}

// Works like DDX_Measurement, with the same flag for unreadable text but no sign checks. Limits
// are left to DDV_PercentageRange.
void DDX_Percentage(CDataExchange* pDX, int controlId, CDecimal& value, UINT flags)
{
    if (pDX->m_bSaveAndValidate) {
        CString text = GetControlText(pDX, controlId);
        if (!value.Parse(text) && (flags & DDX_MEASURE_REPORT_INVALID))
            FailWith(pDX, "Invalid percentage");
    } else
        pDX->PrepareEditCtrl(controlId);
    SetControlText(pDX, controlId, FormatPercent(value));
}

// Call it right after the DDX call of the same control, since a failure puts the focus on the
// control prepared last. Both limits are allowed values, and nothing is checked on loading.
void DDV_MeasurementRange(CDataExchange* pDX, const CDecimal& value, const CDecimal& minimum, const CDecimal& maximum)
{
    if (!pDX->m_bSaveAndValidate || (value.Compare(minimum) >= 0 && value.Compare(maximum) <= 0))
        return;
    CString message;
    message.Format("a measurement between %s and %s is expected", static_cast<const char*>(minimum.FormatMeasurement()),
                   static_cast<const char*>(maximum.FormatMeasurement()));
    FailWith(pDX, message);
}

// The counterpart of DDV_MeasurementRange, with the limits shown as percentages; the same call
// order applies.
void DDV_PercentageRange(CDataExchange* pDX, const CDecimal& value, const CDecimal& minimum, const CDecimal& maximum)
{
    if (!pDX->m_bSaveAndValidate || (value.Compare(minimum) >= 0 && value.Compare(maximum) <= 0))
        return;
    CString message;
    message.Format("a percentage between %s and %s is expected", static_cast<const char*>(FormatPercent(minimum)),
                   static_cast<const char*>(FormatPercent(maximum)));
    FailWith(pDX, message);
}

void DDX_Currency(CDataExchange* pDX, int controlId, CCurrencyAmount& amount, UINT flags)
{
    const CString& positive = g_strPositiveDataEntryCurrencyFormat;
    const CString& negative = g_strNegativeDataEntryCurrencyFormat;
    if (pDX->m_bSaveAndValidate) {
        CString text = GetControlText(pDX, controlId);
        BOOL readable = amount.Parse(text, positive, negative);
        // The checks run from unreadable text, through the sign of an amount, to a missing amount,
        // and at most one message results. DDX_CURRENCY_NO_CHECKS skips them all, and the control
        // is then rewritten from `amount` even if the text could not be read.
        if (!(flags & DDX_CURRENCY_NO_CHECKS)) {
            CString message;
            if (!readable) {
                // The sample amount is formatted with the current patterns, so the message shows
                // an entry in the form expected now.
                CCurrencyAmount example = CCurrencyAmount::FromDouble(10.25);
                message.Format("Invalid amount. The format for currency entry is currently %s (or %s for negative "
                               "amounts). E.g. %s",
                               static_cast<const char*>(DescribeCurrencyPattern(positive)),
                               static_cast<const char*>(DescribeCurrencyPattern(negative)),
                               static_cast<const char*>(example.Format(positive, negative)));
            } else if (amount.HasValue()) {
                if ((flags & DDX_CURRENCY_NO_POSITIVE) && !amount.IsNegative())
                    message = "A positive amount is not allowed here";
                else if ((flags & DDX_CURRENCY_NO_NEGATIVE) && amount.IsNegative())
                    message = "A negative amount is not allowed here";
            } else if (flags & DDX_CURRENCY_REQUIRED)
                message = "A currency value is required here";
            if (!message.IsEmpty())
                FailWith(pDX, message);
        }
    } else
        pDX->PrepareEditCtrl(controlId);
    SetControlText(pDX, controlId, amount.Format(positive, negative));
}

void DDX_CurrencyFormatCombo(CDataExchange* pDX, int controlId, CString& pattern, const CStringArray& list)
{
    CStringArray rows;
    // An amount with millions and cents lets each row show how its pattern treats large numbers
    // and decimals. The rows follow the order of `list`, as ExchangePatternCombo needs.
    CCurrencyAmount example = CCurrencyAmount::FromDouble(1234567.89);
    for (int i = 0; i < list.GetSize(); i++)
        rows.Add(DescribeCurrencyPattern(list[i]) + ", e.g. " + example.Format(list[i], list[i]));
    ExchangePatternCombo(pDX, controlId, pattern, list, rows);
}
