#include "interchange/import_value_list_box.h"

#include "ui/list_box_or_combo_box_mixin.h"
#include "ui/system_colours.h"

#include <algorithm>

namespace {

const int kMargin = 2;    // blank at each end of a row
const int kColumnGap = 8; // between the labels and the texts
const char kEllipsis[] = "...";

// A line break would show as a mark: a text of several lines shows on one.
CString OnOneLine(CString strText)
{
    strText.Replace("\r\n", " ");
    strText.Replace('\n', ' ');
    strText.Replace('\r', ' ');
    return strText;
}

} // namespace

CString CImportValueListBox::FitToWidth(CDC& dc, const CString& strText, int nWidth)
{
    if (dc.GetTextExtent(strText).cx <= nWidth)
        return strText;
    const int nEllipsis = dc.GetTextExtent(kEllipsis).cx;
    // The longest start of the text that leaves room for the ellipsis.
    int nFits = 0;
    int nTooLong = strText.GetLength();
    while (nTooLong - nFits > 1) {
        const int nTry = (nFits + nTooLong) / 2;
        if (dc.GetTextExtent(strText.Left(nTry)).cx + nEllipsis <= nWidth)
            nFits = nTry;
        else
            nTooLong = nTry;
    }
    CString strCut = strText.Left(nFits);
    strCut.TrimRight();
    return strCut + kEllipsis;
}

void CImportValueListBox::FitLabelColumn()
{
    m_nLongestLabel = 0;
    CDC* pDC = GetDC();
    CFont* pOldFont = GetFont() != nullptr ? pDC->SelectObject(GetFont()) : nullptr;
    for (int i = 0; i < GetCount(); ++i) {
        CString strLine;
        GetText(i, strLine);
        const int nTab = strLine.Find('\t');
        m_nLongestLabel =
            std::max(m_nLongestLabel, int(pDC->GetTextExtent(nTab >= 0 ? strLine.Left(nTab) : strLine).cx));
    }
    if (pOldFont != nullptr)
        pDC->SelectObject(pOldFont);
    ReleaseDC(pDC);
    Invalidate();
}

void CImportValueListBox::GetShownParts(CDC& dc, int nLine, CString& strLabel, CString& strText, int& nTextLeft)
{
    CString strLine;
    GetText(nLine, strLine);
    const int nTab = strLine.Find('\t');
    strLabel = nTab >= 0 ? strLine.Left(nTab) : strLine;
    strText = nTab >= 0 ? OnOneLine(strLine.Mid(nTab + 1)) : CString();
    CRect client;
    GetClientRect(&client);
    const int nWidth = client.Width() - 2 * kMargin;
    // The labels take at most three fifths of the list, so that a long label leaves the
    // text room.
    const int nLabelRoom = std::max(0, std::min(m_nLongestLabel, nWidth * 3 / 5 - kColumnGap));
    nTextLeft = nLabelRoom + kColumnGap;
    strLabel = FitToWidth(dc, strLabel, nLabelRoom);
    strText = FitToWidth(dc, strText, std::max(0, nWidth - nTextLeft));
}

void CImportValueListBox::GetShownLine(int nLine, CString& strLabel, CString& strText)
{
    CDC* pDC = GetDC();
    CFont* pOldFont = GetFont() != nullptr ? pDC->SelectObject(GetFont()) : nullptr;
    int nTextLeft = 0;
    GetShownParts(*pDC, nLine, strLabel, strText, nTextLeft);
    if (pOldFont != nullptr)
        pDC->SelectObject(pOldFont);
    ReleaseDC(pDC);
}

void CImportValueListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const int nLine = int(lpDrawItemStruct->itemID);
    if (nLine < 0 || nLine >= GetCount())
        return;
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect rect(lpDrawItemStruct->rcItem);
    const BOOL bDisabled = !IsWindowEnabled();
    const BOOL bSelected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    pDC->FillSolidRect(&rect, GetSystemColour(bDisabled ? COLOR_BTNFACE : bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    CFont* pOldFont = GetFont() != nullptr ? pDC->SelectObject(GetFont()) : nullptr;
    const COLORREF oldColour = pDC->SetTextColor(GetSystemColour(bDisabled   ? COLOR_GRAYTEXT
                                                                 : bSelected ? COLOR_HIGHLIGHTTEXT
                                                                             : COLOR_WINDOWTEXT));
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CString strLabel;
    CString strText;
    int nTextLeft = 0;
    GetShownParts(*pDC, nLine, strLabel, strText, nTextLeft);
    TEXTMETRIC metrics{};
    pDC->GetTextMetrics(&metrics);
    const int y = rect.top + std::max(0, (rect.Height() - int(metrics.tmHeight)) / 2);
    pDC->ExtTextOut(rect.left + kMargin, y, ETO_CLIPPED, &rect, strLabel, nullptr);
    pDC->ExtTextOut(rect.left + kMargin + nTextLeft, y, ETO_CLIPPED, &rect, strText, nullptr);
    pDC->SetBkMode(nOldMode);
    pDC->SetTextColor(oldColour);
    if (pOldFont != nullptr)
        pDC->SelectObject(pOldFont);
    if (lpDrawItemStruct->itemState & ODS_FOCUS)
        pDC->DrawFocusRect(&rect);
}

void CImportValueListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = UINT(MeasureOwnItemHeight(this));
}
