/*
 * Ties a list window to cell texts supplied by a derived class. Refresh asks GetRowCount and
 * GetCellText for the contents and sizes the columns from them; DrawCell asks again for each cell
 * drawn, so the texts have to stay available after Refresh.
 */
#include "ui/grid.h"

#include "platform/gui/dc.h"

bool CGridElt::operator==(const CGridElt& other) const
{
    // A row without cells compares as if its first cell were empty.
    const CString first = m_cells.GetSize() > 0 ? m_cells[0] : CString();
    const CString otherFirst = other.m_cells.GetSize() > 0 ? other.m_cells[0] : CString();
    return first == otherFirst;
}

CGridBase::CGridBase() : m_nCtrlId(0), m_nRows(0) {}

BOOL CGridBase::Attach(int nCtrlId)
{
    m_nCtrlId = nCtrlId;
    return m_wndList.RegisterWindowClass(nCtrlId);
}

void CGridBase::AddColumn(const char* pszTitle, DWORD dwValue, int nWidthChars, const char* pszKey)
{
    m_titles.Add(pszTitle);
    m_keys.Add(pszKey != nullptr ? pszKey : "");
    m_values.Add(dwValue);
    CString key;
    // The settings name is read here, so SetSettingsName has to come before AddColumn: "Jobs" and
    // "date" give "Jobs_date".
    if (pszKey != nullptr && *pszKey != '\0')
        key = m_strSettingsName + "_" + pszKey;
    m_wndList.AddColumn(pszTitle, nWidthChars, 0, key, dwValue);
}

void CGridBase::ResetRows()
{
    m_nRows = 0;
    if (m_wndList.GetSafeHwnd() != nullptr)
        m_wndList.SetItemCount(0);
}

void CGridBase::Refresh()
{
    m_nRows = GetRowCount();
    m_wndList.FitColumnsToValues(m_nRows, [this](int nRow, int nColumn) { return GetCellText(nRow, nColumn); });
    if (m_wndList.GetSafeHwnd() != nullptr) {
        m_wndList.SetItemCount(m_nRows);
        m_wndList.Invalidate();
    }
}

void CGridBase::DrawCell(const NMLISTWNDDRAWCELL* pDraw)
{
    if (pDraw == nullptr)
        return;
    CDC* pDC = CDC::FromHandle(pDraw->hDC);
    m_wndList.DrawTextWithEllipsis(pDC, pDraw->rcCell, pDraw->bSelected, pDraw->crText, pDraw->crBack,
                                   GetCellText(pDraw->nRow, pDraw->nColumn));
}
