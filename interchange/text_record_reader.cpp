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
    m_unclosedQuotes.clear();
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
    if (ch == '\n' ||
        (ch == '\r' && m_bLoneCrEndsLine && (m_nPosition >= m_strText.GetLength() || m_strText[m_nPosition] != '\n')))
        ++m_nLine;
    return ch == 0 ? TCHAR(' ') : ch;
}

BOOL CTextRecordReader::EndsValueAfterQuote() const
{
    const int nLength = m_strText.GetLength();
    for (int nAt = m_nPosition; nAt < nLength; ++nAt) {
        const TCHAR ch = m_strText[nAt];
        if ((ch == m_chDelimiter && m_chDelimiter != 0) || ch == '\n' || ch == '\r')
            return TRUE;
        if (ch != ' ' && ch != '\t')
            return FALSE;
    }
    return TRUE;
}

BOOL CTextRecordReader::SkipUnclosedQuote(int nQuotePosition, int nQuoteLine)
{
    const int nLength = m_strText.GetLength();
    if (int(m_unclosedQuotes.size()) >= MAX_UNCLOSED_QUOTES) {
        m_unclosedQuotes.push_back({nQuoteLine, TRUE});
        m_nPosition = nLength;
        return FALSE;
    }
    m_unclosedQuotes.push_back({nQuoteLine, FALSE});
    // The rest of the quote's line belongs to the dropped record; the next line is read
    // afresh.
    int nAt = nQuotePosition;
    for (; nAt < nLength; ++nAt) {
        const TCHAR ch = m_strText[nAt];
        if (ch == '\n' || (ch == '\r' && nAt + 1 < nLength && m_strText[nAt + 1] == '\n')) {
            nAt += ch == '\r' ? 2 : 1;
            break;
        }
        if (ch == '\r' && m_bLoneCrEndsLine) {
            ++nAt;
            break;
        }
    }
    m_nPosition = nAt;
    m_nLine = nQuoteLine + 1;
    return nAt < nLength;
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
        // Where the open quote began.
        int nQuotePosition = 0;
        int nQuoteLine = 0;
        BOOL bUnclosed = FALSE;
        for (;; ch = bQuoted ? NextRaw() : Next()) {
            if (bQuoted) {
                if (ch == 0 || m_nLine - nQuoteLine > MAX_QUOTED_LINE_ENDS) {
                    bUnclosed = TRUE;
                    break;
                }
                if (ch == m_chQuote) {
                    // A doubled quote is one quote of the value; a single one closes it.
                    if (m_nPosition < m_strText.GetLength() && m_strText[m_nPosition] == m_chQuote) {
                        ++m_nPosition;
                        strValue += ch;
                    } else if (m_nLine > nQuoteLine && !EndsValueAfterQuote()) {
                        bUnclosed = TRUE;
                        break;
                    } else {
                        bQuoted = FALSE;
                    }
                } else {
                    strValue += ch;
                }
                continue;
            }
            if (ch == 0 || ch == '\n')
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
                nQuotePosition = m_nPosition;
                nQuoteLine = m_nLine;
                continue;
            }
            if (!(ch == ' ' || ch == '\t'))
                bAtValueStart = FALSE;
            strValue += ch;
        }

        const BOOL bWasFirst = m_bFirstRecord;
        m_bFirstRecord = FALSE;
        if (bUnclosed) {
            values.RemoveAll();
            if (!SkipUnclosedQuote(nQuotePosition, nQuoteLine))
                return FALSE;
            continue;
        }
        values.Add(TrimValue(strValue, strValue.GetLength()));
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
