/*
 * Evaluates calculator keys strictly from left to right, without operator precedence. Digits and
 * the point edit the display text; an operation parses that text, combines it with the accumulator
 * under the pending operation and prints the result back into the same text. While m_bNewEntry is
 * set the text is a result, and the next digit or point starts a new number. After an error only
 * the clear commands and SetValue have an effect. m_nMaxDigits starts at 0 and must be raised
 * before a value is set, because FormatDisplay reports an error even for 0 when there is no room.
 */
#include "ui/calc_engine.h"

#include "platform/gui/window_api.h"

#include <algorithm>
#include <charconv>
#include <cstring>

static void Beep() { ::MessageBeep(static_cast<UINT>(-1)); }

CCalcEngine::CCalcEngine()
    : m_dAcc(0), m_nPendingOp(0), m_bNewEntry(TRUE), m_nMaxDecimals(15), m_nMaxDigits(0), m_bError(FALSE)
{}

BOOL CCalcEngine::Execute(int nCommand)
{
    if (nCommand >= CALC_MULTIPLY && nCommand <= CALC_EQUALS)
        Operation(nCommand);
    else if (nCommand == CALC_CLEAR)
        Clear(TRUE);
    else if (nCommand == CALC_CLEAR_ENTRY)
        ClearEntry();
    else if (nCommand >= CALC_DIGIT_0 && nCommand < CALC_DIGIT_0 + 10)
        Digit(nCommand - CALC_DIGIT_0);
    else if (nCommand == CALC_POINT)
        Point();
    else if (nCommand == CALC_DELETE)
        Delete();
    else
        return FALSE;
    return TRUE;
}

void CCalcEngine::Clear(BOOL bResetValue)
{
    if (bResetValue) {
        m_dAcc = 0;
        m_strDisplay.Empty();
    }
    m_bError = FALSE;
    m_bNewEntry = TRUE;
    m_nPendingOp = 0;
}

void CCalcEngine::SetValue(double value)
{
    Clear(TRUE);
    m_dAcc = value;
    FormatDisplay();
}

CString CCalcEngine::GetDisplayText() const
{
    if (m_bError)
        return "Error ";
    if (m_strDisplay.IsEmpty())
        return "0.";
    if (m_strDisplay.Find('.') < 0)
        return m_strDisplay + ".";
    return m_strDisplay;
}

void CCalcEngine::Digit(int digit)
{
    if (m_bError) {
        Beep();
        return;
    }
    if (m_bNewEntry) {
        m_strDisplay.Empty();
        m_bNewEntry = FALSE;
    }
    // A leading zero is dropped, since an empty display already reads "0."; typing 007 leaves "7".
    if (digit == 0 && m_strDisplay.IsEmpty())
        return;
    CString s = m_strDisplay;
    if (!s.IsEmpty() && s[0] == '-')
        s = s.Mid(1);
    int point = s.Find('.');
    int before = point >= 0 ? point : s.GetLength();
    int after = point >= 0 ? s.GetLength() - point - 1 : 0;
    // The zero in front of the point does not use up a significant digit, so 0.x gets 16 places
    // where other numbers get 15.
    int room = std::min(m_nMaxDigits, (!s.IsEmpty() && s[0] == '0') ? 16 : 15);
    if ((point >= 0 && after >= m_nMaxDecimals) || (point < 0 && s.GetLength() > 12) || before + after >= room) {
        Beep();
        return;
    }
    m_strDisplay += static_cast<char>('0' + digit);
}

void CCalcEngine::Point()
{
    if (m_bError) {
        Beep();
        return;
    }
    if (m_bNewEntry) {
        m_strDisplay.Empty();
        m_bNewEntry = FALSE;
    }
    if (m_strDisplay.Find('.') >= 0)
        return;
    if (m_strDisplay.IsEmpty())
        m_strDisplay = "0.";
    else
        m_strDisplay += '.';
}

void CCalcEngine::Delete()
{
    if (m_bError) {
        Beep();
        return;
    }
    // A shown result cannot be shortened, only a number being typed.
    if (m_bNewEntry || m_strDisplay.IsEmpty())
        return;
    m_strDisplay = m_strDisplay.Left(m_strDisplay.GetLength() - 1);
}

void CCalcEngine::ClearEntry()
{
    // Normally the accumulator and the pending operation survive, so 7 + 3 CE 4 = gives 11. After
    // an error this is a full clear.
    if (m_bError) {
        Clear(TRUE);
        return;
    }
    m_strDisplay.Empty();
    m_bNewEntry = TRUE;
}

void CCalcEngine::Operation(int op)
{
    if (m_bError) {
        Beep();
        return;
    }
    // The display always uses "." whatever the locale says.
    double x = 0;
    // An empty display counts as 0. The text is read even when it shows a result, so 5 + = gives
    // 10.
    if (!m_strDisplay.IsEmpty()) {
        const char* text = m_strDisplay;
        if (std::from_chars(text, text + m_strDisplay.GetLength(), x).ec != std::errc())
            return;
    }
    if (op == CALC_PERCENT) {
        // Percent takes a share of the accumulator: 200 * 10 % gives 10 * 200 / 100 = 20.
        x = (m_nPendingOp == CALC_MULTIPLY || m_nPendingOp == CALC_DIVIDE) ? x * m_dAcc / 100 : 0;
    } else {
        switch (m_nPendingOp) {
            case CALC_MULTIPLY: x = x * m_dAcc; break;
            case CALC_ADD: x = x + m_dAcc; break;
            // The accumulator is the left operand: 7 - 2 arrives here with x = 2.
            case CALC_SUBTRACT: x = m_dAcc - x; break;
            case CALC_DIVIDE:
                if (x == 0)
                    m_bError = TRUE;
                else
                    x = m_dAcc / x;
                break;
            default: break;
        }
    }
    // The accumulator and the pending operation stay as they were until a clear.
    if (m_bError)
        return;
    m_dAcc = x;
    m_bNewEntry = TRUE;
    m_nPendingOp = (op == CALC_EQUALS || op == CALC_PERCENT) ? 0 : op;
    FormatDisplay();
}

// Prints with a fixed number of decimals and "." as the point.
static void PrintFixed(char* buf, size_t size, double value, int decimals)
{
    // std::to_chars ignores the locale and writes no terminator, hence the byte held back. A
    // failed conversion leaves an empty string.
    auto result = std::to_chars(buf, buf + size - 1, value, std::chars_format::fixed, decimals);
    *(result.ec == std::errc() ? result.ptr : buf) = '\0';
}

// Digits before and after the point of a printed number, sign not counted.
static void CountDigits(const char* text, int* before, int* after)
{
    if (*text == '-')
        ++text;
    const char* point = std::strchr(text, '.');
    int len = static_cast<int>(std::strlen(text));
    *before = point != nullptr ? static_cast<int>(point - text) : len;
    *after = point != nullptr ? len - *before - 1 : 0;
}

// Prints with the decimals and cuts the final run of zeros after the point.
static void PrintTrimmed(char* buf, size_t size, double value, int decimals)
{
    PrintFixed(buf, size, value, decimals);
    // Without this test, 100 printed with no decimals would be cut to "1". The point itself stays:
    // 3.000 becomes "3.".
    if (std::strchr(buf, '.') != nullptr) {
        size_t n = std::strlen(buf);
        while (n > 0 && buf[n - 1] == '0')
            buf[--n] = '\0';
    }
}

void CCalcEngine::FormatDisplay()
{
    // The largest double has 309 digits before the point; with 40 decimals, sign and point it
    // still fits.
    char buf[400];
    PrintTrimmed(buf, sizeof(buf), m_dAcc, std::clamp(m_nMaxDecimals, 0, 40));
    int room = std::min(m_nMaxDigits, (-1 < m_dAcc && m_dAcc < 1) ? 16 : 15);
    int before = 0, after = 0;
    CountDigits(buf, &before, &after);
    // Only excess decimals can be given up, so a whole part that is too long is an error. With
    // room for 10 digits, 1/3 * 10 first prints as 3.3333333333, 11 digits, and is printed again
    // with 10 - 1 = 9 decimals.
    if (before > room || before > 13) {
        m_bError = TRUE;
        return;
    }
    // Too many digits: printed again with fewer decimals.
    if (before + after > room)
        PrintTrimmed(buf, sizeof(buf), m_dAcc, std::max(0, room - before));
    m_strDisplay = buf;
}

void SplitDouble(double value, DWORD* high, DWORD* low)
{
    unsigned long long bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    *high = static_cast<DWORD>(bits >> 32);
    *low = static_cast<DWORD>(bits & 0xFFFFFFFFu);
}

double JoinDouble(DWORD high, DWORD low)
{
    // The cast comes before the shift because shifting a 32-bit value by 32 is undefined.
    unsigned long long bits = (static_cast<unsigned long long>(high) << 32) | low;
    double value = 0;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}
