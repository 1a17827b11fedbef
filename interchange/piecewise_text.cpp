/*
 * Keeps a moving window over a text: Has calls Fill for a position beyond it, and Fill drops what
 * KeepFrom released before it appends. A position before the kept one must not be asked for again.
 */
#include "interchange/piecewise_text.h"

#include <algorithm>

void CPiecewiseText::Open(const CString& strText)
{
    m_strText = strText;
    m_nBase = 0;
    m_nKeep = 0;
    m_pfnMore = nullptr;
    m_bWhole = TRUE;
}

void CPiecewiseText::Open(CMoreText pfnMore)
{
    m_strText.Empty();
    m_nBase = 0;
    m_nKeep = 0;
    m_pfnMore = std::move(pfnMore);
    m_bWhole = FALSE;
}

BOOL CPiecewiseText::Fill(LONGLONG nAt)
{
    if (!m_pfnMore)
        return FALSE;
    // What the reader has done with goes before the next piece comes: only a record that
    // runs over pieces is moved.
    const LONGLONG nDone = std::min<LONGLONG>(m_nKeep - m_nBase, m_strText.GetLength());
    if (nDone > 0) {
        m_strText.Delete(0, int(nDone));
        m_nBase += nDone;
    }
    // A piece may be short or even empty, so pieces are added until nAt falls inside the window or
    // the source ends.
    while (nAt - m_nBase >= m_strText.GetLength()) {
        if (!m_pfnMore(m_strText)) {
            m_pfnMore = nullptr;
            return FALSE;
        }
    }
    return TRUE;
}

void CPiecewiseText::FindLineEnd(LONGLONG nAt, LONGLONG& nEnd, LONGLONG& nNext)
{
    nEnd = nAt;
    while (Has(nEnd) && At(nEnd) != '\n' && At(nEnd) != '\r')
        ++nEnd;
    nNext = nEnd;
    if (Has(nNext)) {
        if (At(nNext) == '\r' && Has(nNext + 1) && At(nNext + 1) == '\n')
            nNext += 2;
        else
            ++nNext;
    }
}
