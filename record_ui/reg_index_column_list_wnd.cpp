/*
 * Shows the records of a register index as rows, with one column per entry of the index's
 * m_columns. Row numbers are turned into record numbers through the index, and values are read
 * when a cell is drawn. Rows shift when the index changes, so the selection is remembered by
 * record, with the last row as a fallback: NotifyParent notes both, SyncSelection chooses the
 * record after a change, and SyncToIndex moves the selection to it. While the document is in a
 * batch, the cells are not read and the last picture painted stands in for them.
 */
#include "record_ui/reg_index_column_list_wnd.h"

#include "fields/ent_config.h"
#include "fields/field_val.h"
#include "fields/ref_field_val.h"
#include "fields_ui/field_editor_table.h"
#include "platform/gui/dc.h"
#include "platform/gui/paint_dc.h"
#include "record_ui/record_ui_hooks.h"
#include "storage/field_name_lookup_scope.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"
#include "storage/reg_field_val_getter.h"
#include "storage/reg_index.h"
#include "ui/disable_cmds_in_doc_form_design_mode_cmd.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CRegIndexColumnListWnd, CColumnListWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CRegIndexColumnListWnd::CRegIndexColumnListWnd()
    : m_bRememberPosition(FALSE), m_bDesignModeGuard(FALSE), m_nLastRow(-1), m_pIndex(nullptr),
      m_nRememberedRecord(NO_RECORD)
{}

CRegIndexColumnListWnd::~CRegIndexColumnListWnd() = default;

void CRegIndexColumnListWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rectClient;
    GetClientRect(&rectClient);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    const BOOL bKept = m_lastPicture.GetSafeHandle() != nullptr && m_sizeLastPicture == rectClient.Size();
    // In a batch the kept picture is shown if it still fits the window. Without one the list is
    // painted below, but DrawCell then leaves the cells empty.
    if (IsInBatch() && bKept) {
        CBitmap* pOld = memory.SelectObject(&m_lastPicture);
        dc.BitBlt(0, 0, rectClient.Width(), rectClient.Height(), &memory, 0, 0, SRCCOPY);
        memory.SelectObject(pOld);
        return;
    }
    // The kept size stays (0, 0) unless a new bitmap is really made, so it never describes a
    // bitmap that is not there.
    if (!bKept) {
        m_lastPicture.DeleteObject();
        m_sizeLastPicture = CSize(0, 0);
        if (!rectClient.IsRectEmpty() &&
            m_lastPicture.CreateCompatibleBitmap(&dc, rectClient.Width(), rectClient.Height()))
            m_sizeLastPicture = rectClient.Size();
    }
    // With no bitmap, because the window is empty or creation failed, the list is painted straight
    // to the window, and only the part that is due.
    if (m_lastPicture.GetSafeHandle() == nullptr) {
        CFieldNameLookupScope names;
        PaintList(&dc, dc.m_ps.rcPaint);
        return;
    }
    // The whole list is painted into the picture, which is then shown and kept.
    CBitmap* pOld = memory.SelectObject(&m_lastPicture);
    // A new memory DC starts with the system font, not the list's.
    if (CFont* pFont = GetFont())
        memory.SelectObject(pFont);
    {
        CFieldNameLookupScope names;
        PaintList(&memory, rectClient);
    }
    dc.BitBlt(0, 0, rectClient.Width(), rectClient.Height(), &memory, 0, 0, SRCCOPY);
    // A bitmap can be selected into only one DC at a time, so it is released here for the next
    // paint.
    memory.SelectObject(pOld);
}

CReg* CRegIndexColumnListWnd::GetRegister() const { return m_pIndex != nullptr ? m_pIndex->GetRegister() : nullptr; }

// A list without an index, register or document counts as not in a batch.
BOOL CRegIndexColumnListWnd::IsInBatch() const
{
    CReg* pReg = GetRegister();
    return pReg != nullptr && pReg->GetDocument() != nullptr && pReg->GetDocument()->GetBatchCount() > 0;
}

int CRegIndexColumnListWnd::GetRowCount() const { return m_pIndex != nullptr ? m_pIndex->GetCount() : 0; }

// A row out of range, such as -1 for no selection, gives NO_RECORD, so callers need not check it
// first.
DWORD CRegIndexColumnListWnd::GetRecordNoAt(int nRow) const
{
    return m_pIndex != nullptr && nRow >= 0 && nRow < m_pIndex->GetCount() ? m_pIndex->GetEntNo(nRow) : NO_RECORD;
}

int CRegIndexColumnListWnd::FindRecordRow(DWORD nRecord) const
{
    return m_pIndex != nullptr && nRecord < NO_RECORD ? m_pIndex->FindPosition(nRecord) : -1;
}

// Rebuilds the columns from the index and then selects a row: that of the index's remembered
// record if it can still be found, else row 0, or -1 when the index is empty. A null index leaves
// an empty list.
void CRegIndexColumnListWnd::SetIndex(CRegIndex* pIndex, LPCTSTR pszSettingsName)
{
    RemoveAllColumns();
    m_pIndex = pIndex;
    m_nRememberedRecord = NO_RECORD;
    m_nLastRow = -1;
    m_nCur = -1;
    if (pIndex == nullptr) {
        SetItemCount(0);
        Invalidate();
        return;
    }
    CReg* pReg = pIndex->GetRegister();
    const CEntConfig* pConfig = pReg != nullptr ? pReg->GetConfig() : nullptr;
    CString strType = pConfig != nullptr ? pConfig->m_strSingular : CString();
    if (!strType.IsEmpty())
        strType.SetAt(0, char(toupper(static_cast<unsigned char>(strType[0]))));
    const CString strSettings = pszSettingsName != nullptr ? pszSettingsName : "";
    // No entry may be skipped here, since GetCellText and DrawCell look a column number up in
    // m_columns.
    for (INT_PTR i = 0; i < pIndex->m_columns.GetSize(); ++i) {
        const CRegIndexColItem& item = pIndex->m_columns[i];
        const CString strHeading = item.GetFieldHeading(pReg);
        int nWidth = 0;
        CString strPart;
        if (item.m_nField != 0 && pReg != nullptr) {
            nWidth = pReg->GetFieldWidth(item.m_nField);
            strPart = pConfig != nullptr ? pConfig->GetSpecLine(item.m_nField, 3) : CString();
        } else {
            // A column without field is told apart by the digits of its heading.
            for (int c = 0; c < strHeading.GetLength(); ++c)
                if (strHeading[c] >= '0' && strHeading[c] <= '9')
                    strPart += strHeading[c];
        }
        CString strKey;
        // With settings name "Main", type "person", index "names" and a column without field
        // headed "Note 12", the key is "Main_Person_names_12". Without a settings name it stays
        // empty.
        if (!strSettings.IsEmpty())
            strKey = strSettings + "_" + strType + "_" + pIndex->GetName() + "_" + strPart;
        AddColumn(strHeading, nWidth, 0, strKey, DWORD(i));
    }
    MeasureColumns();
    SetItemCount(pIndex->GetCount());
    const DWORD nRemembered = pIndex->GetRememberedRecord();
    // The remembered record may have been deleted since, so it must still be allocated before it
    // is looked up.
    int nRow = nRemembered < NO_RECORD && pReg != nullptr && pReg->IsAllocated(nRemembered)
                   ? pIndex->FindPosition(nRemembered)
                   : -1;
    if (nRow < 0 && pIndex->GetCount() > 0)
        nRow = 0;
    m_nLastRow = nRow;
    m_nRememberedRecord = GetRecordNoAt(nRow);
    m_nCur = nRow;
    RecalcLayout();
    Invalidate();
}

// Brings the row count and selection back in line with an index that has changed. If the
// remembered record was at row 4 and two records were added ahead of it, row 6 is selected. If it
// has left the index, row 0 is selected and its record remembered instead.
void CRegIndexColumnListWnd::SyncToIndex(BOOL bCentre)
{
    if (m_pIndex == nullptr)
        return;
    // The count comes first because the row found below may lie beyond the old one.
    if (m_nItems != m_pIndex->GetCount())
        SetItemCount(m_pIndex->GetCount());
    const int nRow = FindRecordRow(m_nRememberedRecord);
    if (nRow >= 0) {
        SetCurSel(nRow);
        ScrollToSelection(bCentre);
    } else {
        SetCurSel(m_nItems > 0 ? 0 : -1);
        m_nRememberedRecord = GetRecordNoAt(m_nCur);
        if (m_nCur >= 0)
            ScrollToSelection(FALSE);
    }
    m_nLastRow = m_nCur;
    Invalidate();
}

// Chooses the record to remember after the index changed. It moves the selection itself only when
// the index is empty; otherwise SyncToIndex has to follow. With m_bRememberPosition the index's
// own remembered record comes first, then the last row.
void CRegIndexColumnListWnd::SyncSelection()
{
    CReg* pReg = GetRegister();
    if (m_pIndex == nullptr || m_pIndex->GetCount() == 0) {
        m_nRememberedRecord = NO_RECORD;
        m_nLastRow = -1;
        if (m_pIndex != nullptr && m_nItems != 0)
            SetItemCount(0);
        SetCurSel(-1);
        return;
    }
    int nRow = -1;
    const DWORD nCurrent = m_pIndex->GetRememberedRecord();
    if (m_bRememberPosition && nCurrent < NO_RECORD && pReg != nullptr && pReg->IsAllocated(nCurrent))
        nRow = m_pIndex->FindPosition(nCurrent);
    if (nRow < 0)
        nRow = m_nLastRow;
    // Keeps the selection near where it was: with 5 records left, a last row of 7 becomes 4, and
    // -1 becomes 0. The index is not empty here, so the result is a valid row.
    if (nRow < 0 || nRow >= m_pIndex->GetCount())
        nRow = nRow >= m_pIndex->GetCount() ? m_pIndex->GetCount() - 1 : 0;
    m_nRememberedRecord = GetRecordNoAt(nRow);
    m_nLastRow = nRow;
    if (m_bRememberPosition)
        m_pIndex->RememberPosition(m_nRememberedRecord);
}

// The record and row are noted before the base class is called, so whoever it notifies finds them
// up to date.
void CRegIndexColumnListWnd::NotifyParent()
{
    m_nRememberedRecord = m_nCur < 0 ? NO_RECORD : GetRecordNoAt(m_nCur);
    m_nLastRow = m_nCur;
    if (m_bRememberPosition && m_pIndex != nullptr)
        m_pIndex->RememberPosition(m_nRememberedRecord);
    CColumnListWnd::NotifyParent();
}

// Refuses only when this list has the guard on and a form is being designed; strMessage is set
// only then.
BOOL CRegIndexColumnListWnd::CanChangeSelection(CString& strMessage)
{
    if (m_bDesignModeGuard && g_bDocFormDesignMode) {
        strMessage = "You need to finish designing the form before you can change the selected record";
        return FALSE;
    }
    return TRUE;
}

void CRegIndexColumnListWnd::OnContextClick(UINT nFlags, int nRow, int nColumn, int x, int y)
{
    if (m_pIndex == nullptr || IsInBatch() || m_bNoNotify)
        return;
    CReg* pReg = GetRegister();
    const DWORD nRecord = GetRecordNoAt(nRow);
    NMREGINDEXCONTEXT nm{};
    nm.nRow = nRow;
    nm.nColumn = nColumn;
    nm.nAlign = nFlags;
    nm.x = x;
    nm.y = y;
    // A click off the rows, or on a record no longer allocated, is still reported, with NO_RECORD,
    // so the receiver must test for it.
    nm.nRecord = nRecord < NO_RECORD && pReg != nullptr && pReg->IsAllocated(nRecord) ? nRecord : NO_RECORD;
    SendNotify(&nm.hdr, REGLWN_CONTEXTMENU);
}

// Gives as text what DrawCell draws, for measuring the columns; a change in how one of them shows
// a value belongs in the other too.
CString CRegIndexColumnListWnd::GetCellText(int nRow, int nColumn) const
{
    const DWORD nRecord = GetRecordNoAt(nRow);
    CReg* pReg = GetRegister();
    if (nRecord >= NO_RECORD || pReg == nullptr || !pReg->IsAllocated(nRecord) || nColumn < 0 ||
        nColumn >= m_pIndex->m_columns.GetSize())
        return CString();
    // Only the first column carries the damage text, so the row says it once.
    if (pReg->IsDamaged(nRecord))
        return nColumn == 0 ? DamagedRecordRowText(nRecord) : CString();
    const CRegIndexColItem& item = m_pIndex->m_columns[nColumn];
    if (item.m_nField == 0)
        return item.GetCellText(pReg, nRecord);
    CRegFieldValGetter getter;
    const CFieldVal* pValue = getter.Fetch(pReg, nRecord, item.m_nField);
    if (pValue == nullptr || pValue->IsNotSet())
        return CString();
    if (dynamic_cast<const CRefFieldVal*>(pValue) != nullptr)
        return pValue->FormatWithParams(CStringArray(), pReg, 0);
    return pValue->GetTextInContext(pReg);
}

void CRegIndexColumnListWnd::FitColumnsToValues()
{
    // GetCellText has no batch test of its own, so a batch must be ruled out here.
    if (m_pIndex == nullptr || IsInBatch())
        return;
    CFieldNameLookupScope names;
    CColumnListWnd::FitColumnsToValues(GetRowCount(),
                                       [this](int nRow, int nColumn) { return GetCellText(nRow, nColumn); });
}

// Draws nothing in a batch or for a row the index no longer has, as the list's row count can lag
// behind the index until it is synced. Damage is tested before the read and again after it,
// because the read itself may discover it.
void CRegIndexColumnListWnd::DrawCell(CDC* pDC, const RECT& rcCell, BOOL bSelected, COLORREF crText, COLORREF crBack,
                                      int nRow, int nColumn, DWORD)
{
    if (m_pIndex == nullptr || IsInBatch() || nRow < 0 || nRow >= m_pIndex->GetCount())
        return;
    const DWORD nRecord = m_pIndex->GetEntNo(nRow);
    CReg* pReg = GetRegister();
    if (nRecord >= NO_RECORD || pReg == nullptr || !pReg->IsAllocated(nRecord) || nColumn < 0 ||
        nColumn >= m_pIndex->m_columns.GetSize())
        return;
    // A damaged record's values are not shown, only that it is damaged.
    if (pReg->IsDamaged(nRecord)) {
        if (nColumn == 0)
            DrawTextWithEllipsis(pDC, rcCell, bSelected, crText, crBack, DamagedRecordRowText(nRecord));
        return;
    }
    const CRegIndexColItem& item = m_pIndex->m_columns[nColumn];
    if (item.m_nField == 0) {
        DrawTextWithEllipsis(pDC, rcCell, bSelected, crText, crBack, item.GetCellText(pReg, nRecord));
        return;
    }
    // The value is read from the packed record; the record object is not made.
    CRegFieldValGetter getter;
    const CFieldVal* pValue = getter.Fetch(pReg, nRecord, item.m_nField);
    // The next paint meets the damage test above before any read, so this does not repeat.
    if (pReg->IsDamaged(nRecord)) {
        // Found damaged by this read: the row is drawn again as damaged.
        Invalidate();
        return;
    }
    // A value that is not set draws itself as well: a flag with pictures shows its
    // not-set picture (the Sex column's question mark), the other kinds draw nothing.
    if (pValue == nullptr)
        return;
    // A link shows the linked record's name.
    if (dynamic_cast<const CRefFieldVal*>(pValue) != nullptr) {
        if (pValue->IsNotSet())
            return;
        DrawTextWithEllipsis(pDC, rcCell, bSelected, crText, crBack, pValue->FormatWithParams(CStringArray(), pReg, 0));
        return;
    }
    // The value is drawn with the DC's colours, so the cell's are set for it and the old ones put
    // back afterwards.
    const COLORREF crOldText = pDC->SetTextColor(crText);
    const COLORREF crOldBack = pDC->SetBkColor(crBack);
    CRect rc(rcCell);
    // Leaves one pixel free at each side: a cell from 10 to 60 is drawn from 11 to 59.
    rc.DeflateRect(1, 0);
    DrawFieldValInCell(*pValue, pDC, rc, pReg);
    pDC->SetTextColor(crOldText);
    pDC->SetBkColor(crOldBack);
}
