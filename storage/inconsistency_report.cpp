/*
 * Collects check findings as text lines and, separately, the records they concern. AddError builds
 * a line through FormatReportLine and passes it to AddLine, which keeps it or counts it by its
 * first letter. Adding a line marks no record; that takes a call to MarkRecord.
 */
#include "storage/inconsistency_report.h"

#include "foundation/number_text.h"

CInconsistencyReport::CInconsistencyReport() : m_nDroppedErrors(0), m_nDroppedWarnings(0) {}

void FormatReportLine(CString& strOut, LPCTSTR pszLetter, LPCTSTR pszFormat, va_list args)
{
    CString strMessage;
    strMessage.FormatV(pszFormat, args);
    strOut = CString(pszLetter, 1) + strMessage;
}

void CInconsistencyReport::AddError(LPCTSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    CString strLine;
    FormatReportLine(strLine, "E", pszFormat, args);
    va_end(args);
    AddLine(strLine);
}

void CInconsistencyReport::AddLine(const CString& strLine)
{
    // With 5,000 lines kept, two more "E" lines and one "W" make the dropped counts 2 and 1. A
    // line with another first letter is dropped uncounted.
    if (m_lines.GetSize() < MAX_LINES) {
        m_lines.Add(strLine);
        return;
    }
    if (strLine.IsEmpty())
        return;
    if (strLine[0] == 'E')
        ++m_nDroppedErrors;
    else if (strLine[0] == 'W')
        ++m_nDroppedWarnings;
}

void CInconsistencyReport::MarkRecord(int nRegister, DWORD nRecord)
{
    if (nRegister < 0 || nRegister >= MARKED_REGISTERS || nRecord >= REG_MAP_NUMBERS)
        return;
    CRegMap& marked = m_marked[nRegister];
    if (!marked.Contains(nRecord))
        marked.Add(nRecord);
}

const CRegMap& CInconsistencyReport::GetMarkedRecords(int nRegister) const
{
    // Static because the function returns a reference, which must outlive the call.
    static const CRegMap s_empty;
    return nRegister >= 0 && nRegister < MARKED_REGISTERS ? m_marked[nRegister] : s_empty;
}

void CInconsistencyReport::GetDisplayLines(CStringArray& lines) const
{
    lines.RemoveAll();
    if (HasDroppedLines()) {
        CString strLine;
        strLine.Format("*Too many errors/warnings: only the first %s are listed",
                       LPCTSTR(FormatCountAndTotal(0, int(m_lines.GetSize()), -1)));
        lines.Add(strLine);
    }
    lines.Append(m_lines);
}
