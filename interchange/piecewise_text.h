// CPiecewiseText: a text read front to back, either held whole (the clipboard's, a test's)
// or given piece by piece (a file's, decoded as it is read: CImportTextFile), of which
// only what the reader still needs is held: the text from the position it keeps (the
// start of the record it reads) to the end of the last piece.
//
// Positions count characters from the start of the whole text.
#pragma once

#include "platform/core/afx.h"

#include <functional>

class CPiecewiseText {
public:
    // Appends the next piece of the text to its argument; FALSE when there is no more.
    using CMoreText = std::function<BOOL(CString& strText)>;

    void Open(const CString& strText);
    void Open(CMoreText pfnMore);

    // Whether the text reaches the position (reading pieces until it does).
    BOOL Has(LONGLONG nAt) { return nAt - m_nBase < m_strText.GetLength() || Fill(nAt); }
    // The character at a position the text reaches (Has).
    TCHAR At(LONGLONG nAt) const { return m_strText.GetString()[nAt - m_nBase]; }
    // The characters from a position the text reaches; they stay where they are until
    // Has next reads a piece.
    const char* PointerAt(LONGLONG nAt) const { return m_strText.GetString() + (nAt - m_nBase); }
    // The text before the position is needed no more.
    void KeepFrom(LONGLONG nAt) { m_nKeep = nAt; }

    // The line that starts at nAt, which the text reaches: it ends at nEnd (before its
    // LF, CR LF or CR, or at the end of the text) and the next one starts at nNext.
    void FindLineEnd(LONGLONG nAt, LONGLONG& nEnd, LONGLONG& nNext);

    // The length of a text held whole (-1 for one given piece by piece).
    LONGLONG GetWholeLength() const { return m_bWhole ? m_strText.GetLength() : -1; }

private:
    BOOL Fill(LONGLONG nAt);

    CString m_strText;
    // The position of the first character held.
    LONGLONG m_nBase = 0;
    LONGLONG m_nKeep = 0;
    CMoreText m_pfnMore;
    BOOL m_bWhole = TRUE;
};
