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
// A quoted value that is not closed properly would swallow the rows after it: one that
// reaches the end of the text, runs over more than MAX_QUOTED_LINE_ENDS line ends, or
// runs over a line end to a closing quote that other text follows (the opening quote of a
// later value). Its record is dropped, the line where the quote began is noted
// (GetUnclosedQuotes), and reading goes on at the line after that one, so the rows that
// follow are read as they are. Once MAX_UNCLOSED_QUOTES are noted, the next one is taken
// to mean that the text uses another quote character: reading stops there, noted too.
//
// Fixed width: a record is one line (of any length); each column is the text from its
// first character for its width, cut at the line's end; blank lines make no record.
//
// Line ends are LF, CR LF and, in files, a lone CR. With "ignore header line" the first
// record (delimited) or the first line (fixed width) is skipped.
//
// A file's text comes piece by piece (CPiecewiseText): the reader holds the record it
// reads and the rest of the last piece, never the whole file.
#pragma once

#include "interchange/piecewise_text.h"
#include "platform/core/afx.h"

#include <vector>

class CTextRecordReader {
public:
    struct CColumn {
        int nColumn = 1; // 1-based first character
        int nWidth = 1;
    };
    // A quoted value that was not closed properly: the line (1-based) where its quote
    // began; reading went on at the next line, or stopped at this one.
    struct CUnclosedQuote {
        int nLine = 0;
        BOOL bReadingStopped = FALSE;
    };

    // More line ends than this inside one quoted value are taken as an unclosed quote: no
    // text field holds that many lines.
    static constexpr int MAX_QUOTED_LINE_ENDS = 1000;
    // Unclosed quotes noted before reading stops.
    static constexpr int MAX_UNCLOSED_QUOTES = 20;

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
    // Starts reading a text given piece by piece.
    void Open(CPiecewiseText::CMoreText pfnMore, BOOL bLoneCrEndsLine = TRUE);
    // The next record's values; FALSE at the end of the text.
    BOOL ReadRecord(CStringArray& values);
    // The line (1-based) at which the last record began.
    int GetRecordLine() const { return m_nRecordLine; }
    // How much of a text held whole has been read, in percent (-1 for one given piece by
    // piece: its source knows).
    int GetPercentRead() const;
    // The characters read so far.
    LONGLONG GetCharactersRead() const { return m_nPosition; }
    // The quoted values not closed properly since the text was opened, in text order.
    const std::vector<CUnclosedQuote>& GetUnclosedQuotes() const { return m_unclosedQuotes; }

    // The delimiter and quote characters of a layout's kinds (the Other texts' first
    // character, 0 when empty): delimiter 0 tab, 1 comma, 2 other, else comma; quote 0
    // none, 1 apostrophe, 2 double quote, 3 other, else double quote.
    static TCHAR DelimiterOf(int nKind, const CString& strOther);
    static TCHAR QuoteOf(int nKind, const CString& strOther);

private:
    void Start(BOOL bLoneCrEndsLine);
    BOOL ReadDelimited(CStringArray& values);
    BOOL ReadFixedWidth(CStringArray& values);
    // The next line of the text without its end; FALSE at the end.
    BOOL NextLine(LONGLONG& nStart, int& nLength);
    // The character at the read position taking CR LF (and a lone CR when it ends lines)
    // as one LF; 0 at the end.
    TCHAR Next();
    // The character at the read position as it stands; 0 at the end.
    TCHAR NextRaw();
    // After the closing quote of a value that ran over line ends: only blanks, then the
    // delimiter, a line end or the end of the text may follow.
    BOOL EndsValueAfterQuote();
    // Notes the unclosed quote that began at the position on the line, and moves the read
    // position to the start of the next line; FALSE when nothing is left to read.
    BOOL SkipUnclosedQuote(LONGLONG nQuotePosition, int nQuoteLine);

    CPiecewiseText m_text;
    LONGLONG m_nPosition = 0;
    // Reading stopped before the end (too many unclosed quotes).
    BOOL m_bStopped = FALSE;
    int m_nLine = 1;
    int m_nRecordLine = 0;
    BOOL m_bLoneCrEndsLine = TRUE;
    BOOL m_bFirstRecord = TRUE;
    std::vector<CUnclosedQuote> m_unclosedQuotes;
};
