/*
 * Splits a text into records, each a list of trimmed values. Open sets the text and resets the
 * state; ReadRecord then uses either ReadDelimited, which goes character by character through Next
 * and NextRaw, or ReadFixedWidth, which cuts whole lines at column positions. Both move
 * m_nPosition and the line counter, and both tell the text through KeepFrom where the current
 * record starts, so that it stays readable. A quote that does not close drops its record through
 * SkipUnclosedQuote, and too many of them stop the reader until the next Open.
 */
#include "interchange/text_record_reader.h"

#include <algorithm>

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

// A result of 0 means no delimiter, and a record is then a single value. Of strOther only the
// first character counts.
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
    m_text.Open(strText);
    Start(bLoneCrEndsLine);
}

void CTextRecordReader::Open(CPiecewiseText::CMoreText pfnMore, BOOL bLoneCrEndsLine)
{
    m_text.Open(std::move(pfnMore));
    Start(bLoneCrEndsLine);
}

void CTextRecordReader::Start(BOOL bLoneCrEndsLine)
{
    m_nPosition = 0;
    m_bStopped = FALSE;
    m_nLine = 1;
    m_nRecordLine = 0;
    m_bLoneCrEndsLine = bLoneCrEndsLine;
    m_bFirstRecord = TRUE;
    m_unclosedQuotes.clear();
}

int CTextRecordReader::GetPercentRead() const
{
    const LONGLONG nLength = m_text.GetWholeLength();
    if (nLength < 0)
        return -1;
    // An empty text counts as fully read, which also keeps the division below from dividing by
    // zero.
    if (nLength == 0 || m_bStopped)
        return 100;
    return int(std::min<LONGLONG>(m_nPosition, nLength) * 100 / nLength);
}

BOOL CTextRecordReader::ReadRecord(CStringArray& values)
{
    values.RemoveAll();
    if (m_bStopped)
        return FALSE;
    return m_bDelimited ? ReadDelimited(values) : ReadFixedWidth(values);
}

// Folds a line end into one '\n' and counts it. The result 0 is kept for the end of the text, so a
// NUL in the text comes back as a blank; otherwise it would end the reading early.
TCHAR CTextRecordReader::Next()
{
    if (!m_text.Has(m_nPosition))
        return 0;
    const TCHAR ch = m_text.At(m_nPosition++);
    if (ch == '\r') {
        // Has may fetch the next piece here, so a CR LF split between two pieces is still one line
        // end.
        if (m_text.Has(m_nPosition) && m_text.At(m_nPosition) == '\n') {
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
    if (!m_text.Has(m_nPosition))
        return 0;
    const TCHAR ch = m_text.At(m_nPosition++);
    // A CR LF pair is counted at its LF, so a CR counts only when it stands alone and ends lines.
    if (ch == '\n' || (ch == '\r' && m_bLoneCrEndsLine && (!m_text.Has(m_nPosition) || m_text.At(m_nPosition) != '\n')))
        ++m_nLine;
    return ch == 0 ? TCHAR(' ') : ch;
}

// Looks ahead without moving m_nPosition. In a value that runs over lines this tells a closing
// quote from one that opens a later value: in x,"y" the first quote is followed by y, so the quote
// opened on an earlier line is taken as unclosed.
BOOL CTextRecordReader::EndsValueAfterQuote()
{
    for (LONGLONG nAt = m_nPosition; m_text.Has(nAt); ++nAt) {
        const TCHAR ch = m_text.At(nAt);
        if ((ch == m_chDelimiter && m_chDelimiter != 0) || ch == '\n' || ch == '\r')
            return TRUE;
        if (ch != ' ' && ch != '\t')
            return FALSE;
    }
    return TRUE;
}

BOOL CTextRecordReader::SkipUnclosedQuote(LONGLONG nQuotePosition, int nQuoteLine)
{
    // With the list full, one more entry is added, marked TRUE, and the reader stops; ReadRecord
    // then returns FALSE until Open is called again.
    if (int(m_unclosedQuotes.size()) >= MAX_UNCLOSED_QUOTES) {
        m_unclosedQuotes.push_back({nQuoteLine, TRUE});
        m_bStopped = TRUE;
        return FALSE;
    }
    m_unclosedQuotes.push_back({nQuoteLine, FALSE});
    // The rest of the quote's line belongs to the dropped record; the next line is read
    // afresh.
    LONGLONG nAt = nQuotePosition;
    for (; m_text.Has(nAt); ++nAt) {
        const TCHAR ch = m_text.At(nAt);
        if (ch == '\n' || (ch == '\r' && m_text.Has(nAt + 1) && m_text.At(nAt + 1) == '\n')) {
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
    return m_text.Has(nAt);
}

BOOL CTextRecordReader::ReadDelimited(CStringArray& values)
{
    for (;;) {
        // Blank lines and leading blanks make no record.
        TCHAR ch = 0;
        do {
            // Moves along with each blank skipped and so ends at the record's first character.
            // SkipUnclosedQuote needs the text from there on to go back to the quote.
            m_text.KeepFrom(m_nPosition);
            // The test below casts to unsigned char because a character above 127 could be
            // negative and pass for a blank.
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
        LONGLONG nQuotePosition = 0;
        int nQuoteLine = 0;
        BOOL bUnclosed = FALSE;
        // A continue also runs the step, so the state just changed decides how the next character
        // is read: raw after an opening quote, folded after a closing one.
        for (;; ch = bQuoted ? NextRaw() : Next()) {
            if (bQuoted) {
                if (ch == 0 || m_nLine - nQuoteLine > MAX_QUOTED_LINE_ENDS) {
                    bUnclosed = TRUE;
                    break;
                }
                if (ch == m_chQuote) {
                    // A doubled quote is one quote of the value; a single one closes it.
                    if (m_text.Has(m_nPosition) && m_text.At(m_nPosition) == m_chQuote) {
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
                // Blanks before the quote are dropped. Text after the closing quote is still added
                // to the value, so "ab"c gives abc.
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
        // Cleared before the quote is checked, so a first record dropped for its quote also uses
        // up the header skip.
        m_bFirstRecord = FALSE;
        if (bUnclosed) {
            values.RemoveAll();
            if (!SkipUnclosedQuote(nQuotePosition, nQuoteLine))
                return FALSE;
            continue;
        }
        // The last value has no delimiter after it and is added here: a,b, gives three values, the
        // third empty.
        values.Add(TrimValue(strValue, strValue.GetLength()));
        if (bWasFirst && m_bIgnoreHeader) {
            values.RemoveAll();
            continue;
        }
        // With m_nValueCount at 5, a record of 3 values gains two empty ones and a record of 7
        // loses its last two; a negative count keeps what was read.
        if (m_nValueCount >= 0)
            values.SetSize(m_nValueCount);
        return TRUE;
    }
}

BOOL CTextRecordReader::NextLine(LONGLONG& nStart, int& nLength)
{
    m_text.KeepFrom(m_nPosition);
    if (!m_text.Has(m_nPosition))
        return FALSE;
    nStart = m_nPosition;
    LONGLONG nEnd = 0;
    m_text.FindLineEnd(nStart, nEnd, m_nPosition);
    nLength = int(nEnd - nStart);
    m_nRecordLine = m_nLine++;
    return TRUE;
}

BOOL CTextRecordReader::ReadFixedWidth(CStringArray& values)
{
    LONGLONG nStart = 0;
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
    // The pointer holds only until Has reads another piece, so it is taken after the line is
    // found, and nothing below calls Has.
    const char* pszLine = m_text.PointerAt(nStart);
    // ReadRecord emptied the array, so the entries skipped below are empty strings.
    values.SetSize(INT_PTR(m_columns.size()));
    for (size_t i = 0; i < m_columns.size(); ++i) {
        // Columns outside the line (a stored layout never checked) give empty values.
        const long long nFirst = static_cast<long long>(m_columns[i].nColumn) - 1;
        const long long nWidth = m_columns[i].nWidth;
        if (nFirst < 0 || nWidth <= 0 || nFirst >= nLength)
            continue;
        // A column that runs past the line's end is cut: column 8 with width 10 in a line of 12
        // characters has nFirst 7 and takes 5.
        const long long nTake = nWidth < nLength - nFirst ? nWidth : nLength - nFirst;
        values.SetAt(INT_PTR(i), TrimValue(pszLine + nFirst, int(nTake)));
    }
    return TRUE;
}
