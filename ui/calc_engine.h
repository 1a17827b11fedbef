// The arithmetic of the pocket calculator popup: a display being typed or
// showing a result, an accumulator and one pending operation, as a simple
// desk calculator works.
#pragma once

#include "platform/core/afx.h"

// Calculator commands: operations 1 to 6, clear 7, clear entry 8, digits
// 9 to 18 (0 to 9), point 19, delete 20, OK 100.
#define CALC_MULTIPLY 1
#define CALC_ADD 2
#define CALC_SUBTRACT 3
#define CALC_DIVIDE 4
#define CALC_PERCENT 5
#define CALC_EQUALS 6
#define CALC_CLEAR 7
#define CALC_CLEAR_ENTRY 8
#define CALC_DIGIT_0 9
#define CALC_POINT 19
#define CALC_DELETE 20
#define CALC_OK 100

class CCalcEngine {
public:
    CCalcEngine();

    // Runs a command 1 to 20; FALSE for any other number.
    BOOL Execute(int nCommand);
    // Clears the pending operation and the error; with bResetValue also the
    // accumulator and the display.
    void Clear(BOOL bResetValue);
    void SetValue(double value);
    // What the display shows: "Error ", "0." for an empty display, else the
    // text with a point.
    CString GetDisplayText() const;
    double GetValue() const { return m_dAcc; }
    BOOL IsError() const { return m_bError; }

    double m_dAcc;
    int m_nPendingOp;
    BOOL m_bNewEntry;
    int m_nMaxDecimals;
    int m_nMaxDigits;
    CString m_strDisplay;
    BOOL m_bError;

protected:
    void Digit(int digit);
    void Point();
    void Delete();
    void ClearEntry();
    void Operation(int op);
    void FormatDisplay();
};

// A double carried in two 32-bit message parameters (high and low words of
// its bit pattern).
void SplitDouble(double value, DWORD* high, DWORD* low);
double JoinDouble(DWORD high, DWORD low);
