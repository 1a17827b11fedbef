// The findings of the database inconsistency check: at most 5,000 lines, each a
// one-letter kind ("E" error, "W" warning) followed by the message; lines beyond that
// are dropped and counted by kind. The records a finding is about are marked, one
// record set per register (the first two registers).
#pragma once

#include "platform/core/afx.h"
#include "storage/reg_map.h"

#include <cstdarg>

class CInconsistencyReport {
public:
    static constexpr int MAX_LINES = 5000;
    static constexpr int MARKED_REGISTERS = 2;

    CInconsistencyReport();

    void AddError(LPCTSTR pszFormat, ...);
    void AddLine(const CString& strLine);
    // Marks a record involved in a finding; other registers and numbers are ignored.
    void MarkRecord(int nRegister, DWORD nRecord);
    // The records marked in a register (an empty set for other registers).
    const CRegMap& GetMarkedRecords(int nRegister) const;
    BOOL HasDroppedLines() const { return m_nDroppedErrors + m_nDroppedWarnings > 0; }

    // The lines to show: the kept ones, after the "too many" line when some were dropped.
    void GetDisplayLines(CStringArray& lines) const;

    CStringArray m_lines;
    int m_nDroppedErrors;
    int m_nDroppedWarnings;

private:
    CRegMap m_marked[MARKED_REGISTERS];
};

// The letter followed by the formatted message.
void FormatReportLine(CString& strOut, LPCTSTR pszLetter, LPCTSTR pszFormat, va_list args);
