// CTextRecordReader: cuts imported text (a file's decoded text or the clipboard's) into
// records of values, delimited or fixed width, as an import layout says.
//
// Delimited: a record is one line; leading blanks and control characters before a record
// (blank lines) are skipped. A value that begins with the quote character is quoted: it
// runs to the closing quote over delimiters and line ends (kept as they are), and a
// doubled quote inside it is one quote character of the value. A quote anywhere else is part of the value, so
// texts such as 37°36'37.8"N keep their quotes. Every value is trimmed of white space at
// both ends, and the record is given exactly as many values as the layout has columns.
//
// Fixed width: a record is one line (of any length); each column is the text from its
// first character for its width, cut at the line's end; blank lines make no record.
//
// Line ends are LF, CR LF and, in files, a lone CR. With "ignore header line" the first
// record (delimited) or the first line (fixed width) is skipped.
#pragma once

#include "platform/core/afx.h"

#include <vector>

class CTextRecordReader {
public:
    struct CColumn {
        int nColumn = 1; // 1-based first character
        int nWidth = 1;
    };

    // The layout's choices. A delimiter or quote of 0 is none.
    BOOL m_bDelimited = TRUE;
    TCHAR m_chDelimiter = ',';
    TCHAR m_chQuote = 0;
    BOOL m_bIgnoreHeader = TRUE;
    // The number of values of each record (delimited) or the columns (fixed width).
    int m_nValueCount = 0;
    std::vector<CColumn> m_columns;

    // Starts reading the text; a lone CR ends a line too when bLoneCrEndsLine.
    void Open(const CString& strText, BOOL bLoneCrEndsLine = TRUE);
    // The next record's values; FALSE at the end of the text.
    BOOL ReadRecord(CStringArray& values);
    // The line (1-based) at which the last record began.
    int GetRecordLine() const { return m_nRecordLine; }

    // The delimiter and quote characters of a layout's kinds (the Other texts' first
    // character, 0 when empty): delimiter 0 tab, 1 comma, 2 other, else comma; quote 0
    // none, 1 apostrophe, 2 double quote, 3 other, else double quote.
    static TCHAR DelimiterOf(int nKind, const CString& strOther);
    static TCHAR QuoteOf(int nKind, const CString& strOther);

private:
    BOOL ReadDelimited(CStringArray& values);
    BOOL ReadFixedWidth(CStringArray& values);
    // The next line of the text without its end; FALSE at the end.
    BOOL NextLine(int& nStart, int& nLength);
    // The character at the read position taking CR LF (and a lone CR when it ends lines)
    // as one LF; 0 at the end.
    TCHAR Next();
    // The character at the read position as it stands; 0 at the end.
    TCHAR NextRaw();

    CString m_strText;
    int m_nPosition = 0;
    int m_nLine = 1;
    int m_nRecordLine = 0;
    BOOL m_bLoneCrEndsLine = TRUE;
    BOOL m_bFirstRecord = TRUE;
};
