#include "interchange/text_record_reader.h"

namespace {

bool IsTrimmed(TCHAR ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f'; }

CString TrimValue(const char* pszStart, int nLength)
{
    int nFirst = 0;
    while (nFirst < nLength && IsTrimmed(pszStart[nFirst]))
        ++nFirst;
    while (nLength > nFirst && IsTrimmed(pszStart[nLength - 1]))
        --nLength;
    return CString(pszStart + nFirst, nLength - nFirst);
}

} // namespace

TCHAR CTextRecordReader::DelimiterOf(int nKind, const CString& strOther)
{
    switch (nKind) {
        case 0: return '\t';
        case 2: return strOther.IsEmpty() ? TCHAR(0) : strOther[0];
        default: return ',';
    }
}

TCHAR CTextRecordReader::QuoteOf(int nKind, const CString& strOther)
{
    switch (nKind) {
        case 0: return 0;
        case 1: return '\'';
        case 3: return strOther.IsEmpty() ? TCHAR(0) : strOther[0];
        default: return '"';
    }
}

void CTextRecordReader::Open(const CString& strText, BOOL bLoneCrEndsLine)
{
    m_strText = strText;
    m_nPosition = 0;
    m_nLine = 1;
    m_nRecordLine = 0;
    m_bLoneCrEndsLine = bLoneCrEndsLine;
    m_bFirstRecord = TRUE;
}

BOOL CTextRecordReader::ReadRecord(CStringArray& values)
{
    values.RemoveAll();
    return m_bDelimited ? ReadDelimited(values) : ReadFixedWidth(values);
}

TCHAR CTextRecordReader::Next()
{
    if (m_nPosition >= m_strText.GetLength())
        return 0;
    const TCHAR ch = m_strText[m_nPosition++];
    if (ch == '\r') {
        if (m_nPosition < m_strText.GetLength() && m_strText[m_nPosition] == '\n') {
            ++m_nPosition;
            ++m_nLine;
            return '\n';
        }
        if (m_bLoneCrEndsLine) {
            ++m_nLine;
            return '\n';
        }
    } else if (ch == '\n') {
        ++m_nLine;
    }
    return ch == 0 ? TCHAR(' ') : ch;
}

TCHAR CTextRecordReader::NextRaw()
{
    // Inside quotes line ends are part of the value as the file has them (CR LF is how a
    // multi-line text keeps its lines).
    if (m_nPosition >= m_strText.GetLength())
        return 0;
    const TCHAR ch = m_strText[m_nPosition++];
    if (ch == '\n' || (ch == '\r' && (m_nPosition >= m_strText.GetLength() || m_strText[m_nPosition] != '\n')))
        ++m_nLine;
    return ch == 0 ? TCHAR(' ') : ch;
}

BOOL CTextRecordReader::ReadDelimited(CStringArray& values)
{
    for (;;) {
        // Blank lines and leading blanks make no record.
        TCHAR ch = 0;
        do {
            ch = Next();
        } while (ch != 0 && (static_cast<unsigned char>(ch) <= ' ' || ch == 127));
        if (ch == 0)
            return FALSE;
        m_nRecordLine = m_nLine;

        CString strValue;
        BOOL bQuoted = FALSE;
        // The value so far holds nothing but blanks, so a quote opens it.
        BOOL bAtValueStart = TRUE;
        for (; ch != 0; ch = bQuoted ? NextRaw() : Next()) {
            if (bQuoted) {
                if (ch == m_chQuote) {
                    // A doubled quote is one quote of the value; a single one closes it.
                    if (m_nPosition < m_strText.GetLength() && m_strText[m_nPosition] == m_chQuote) {
                        ++m_nPosition;
                        strValue += ch;
                    } else {
                        bQuoted = FALSE;
                    }
                } else {
                    strValue += ch;
                }
                continue;
            }
            if (ch == '\n')
                break;
            if (ch == m_chDelimiter && m_chDelimiter != 0) {
                values.Add(TrimValue(strValue, strValue.GetLength()));
                strValue.Empty();
                bAtValueStart = TRUE;
                continue;
            }
            if (ch == m_chQuote && m_chQuote != 0 && bAtValueStart) {
                bQuoted = TRUE;
                bAtValueStart = FALSE;
                strValue.Empty();
                continue;
            }
            if (!(ch == ' ' || ch == '\t'))
                bAtValueStart = FALSE;
            strValue += ch;
        }
        values.Add(TrimValue(strValue, strValue.GetLength()));

        const BOOL bWasFirst = m_bFirstRecord;
        m_bFirstRecord = FALSE;
        if (bWasFirst && m_bIgnoreHeader) {
            values.RemoveAll();
            continue;
        }
        if (m_nValueCount >= 0)
            values.SetSize(m_nValueCount);
        return TRUE;
    }
}

BOOL CTextRecordReader::NextLine(int& nStart, int& nLength)
{
    const int nTextLength = m_strText.GetLength();
    if (m_nPosition >= nTextLength)
        return FALSE;
    nStart = m_nPosition;
    int nEnd = nStart;
    const char* pszText = m_strText;
    while (nEnd < nTextLength && pszText[nEnd] != '\n' && pszText[nEnd] != '\r')
        ++nEnd;
    nLength = nEnd - nStart;
    m_nPosition = nEnd;
    if (m_nPosition < nTextLength) {
        if (pszText[m_nPosition] == '\r' && m_nPosition + 1 < nTextLength && pszText[m_nPosition + 1] == '\n')
            m_nPosition += 2;
        else
            ++m_nPosition;
    }
    m_nRecordLine = m_nLine++;
    return TRUE;
}

BOOL CTextRecordReader::ReadFixedWidth(CStringArray& values)
{
    int nStart = 0;
    int nLength = 0;
    for (;;) {
        if (!NextLine(nStart, nLength))
            return FALSE;
        const BOOL bWasFirst = m_bFirstRecord;
        m_bFirstRecord = FALSE;
        if ((bWasFirst && m_bIgnoreHeader) || nLength == 0)
            continue;
        break;
    }
    const char* pszLine = static_cast<const char*>(m_strText) + nStart;
    values.SetSize(INT_PTR(m_columns.size()));
    for (size_t i = 0; i < m_columns.size(); ++i) {
        // Columns outside the line (a stored layout never checked) give empty values.
        const long long nFirst = static_cast<long long>(m_columns[i].nColumn) - 1;
        const long long nWidth = m_columns[i].nWidth;
        if (nFirst < 0 || nWidth <= 0 || nFirst >= nLength)
            continue;
        const long long nTake = nWidth < nLength - nFirst ? nWidth : nLength - nFirst;
        values.SetAt(INT_PTR(i), TrimValue(pszLine + nFirst, int(nTake)));
    }
    return TRUE;
}
