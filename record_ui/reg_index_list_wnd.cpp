/*
 * Draws an index's records as one line of text each and lets the user find a record by typing the
 * start of its sort field. SetIndex chooses the columns and the record to select; SyncToIndex or
 * FitPageToWindow must follow to bring the row count and selection into the window. The selection
 * is remembered as a record number, so it survives a change of row order. Painting measures as it
 * goes: a column or row found too narrow posts a message, and the handler repaints or widens the
 * window after the paint. GetRowText and DrawItem build their pieces with the same helper, so
 * copied and drawn text agree.
 */
#include "record_ui/reg_index_list_wnd.h"

#include "document/document_hooks.h"

#include "fields/ent_compare_data.h"
#include "fields/ent_match_data.h"
#include "fields/field_compare_data.h"
#include "fields/field_ids.h"
#include "fields/text_field_match_data.h"
#include "fields/text_field_val.h"
#include "platform/gui/dc.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/window_api.h"
#include "record_ui/record_ui_hooks.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "ui/clipboard_text.h"
#include "ui/list_preferences.h"
#include "ui/ui_globals.h"

#include <algorithm>
#include <vector>

// Posted to itself when a column grew while a row was drawn: the rows above were drawn
// narrower and need a repaint.
#define WM_REGINDEXLIST_COLUMNS_GREW (WM_USER + 36)
// Posted to itself when a row was drawn wider than the window that widens itself.
#define WM_REGINDEXLIST_WIDEN (WM_USER + 35)

namespace {

// One piece of a row: its text and the field it shows (0 for a template column).
struct CRowItem {
    CString strText;
    EField nField;
};

// The field the index sorts by first, or field_none.
EField FirstSortField(const CRegIndex* pIndex)
{
    if (pIndex == nullptr || pIndex->GetSortOrder().GetCount() == 0)
        return field_none;
    // Only the first key counts, since typed letters can be matched and highlighted in one field
    // alone.
    return pIndex->GetSortOrder().m_keys[0]->m_nField;
}

// A title shown in front of the name that follows it, not as an item of its own: the
// animal's title before its name, the contact's title between surname and forename.
BOOL IsHeldTitle(const CRegIndexColItemArray& columns, INT_PTR i)
{
    const INT_PTR n = columns.GetSize();
    const EField nField = columns[i].m_nField;
    // The neighbours decide: a title without its name right behind it, or a contact's title not
    // between surname and forename, is drawn as an item of its own.
    if (nField == a_str_title)
        return i + 1 < n && columns[i + 1].m_nField == a_str_name;
    if (nField == c_str_title)
        return i > 0 && i + 1 < n && columns[i - 1].m_nField == c_str_surname &&
               columns[i + 1].m_nField == c_str_forename;
    return FALSE;
}

} // namespace

BEGIN_MESSAGE_MAP(CRegIndexListWnd, CListWnd)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_REGINDEXLIST_COLUMNS_GREW, &CRegIndexListWnd::OnColumnsGrew)
    ON_MESSAGE(WM_REGINDEXLIST_WIDEN, &CRegIndexListWnd::OnWiden)
END_MESSAGE_MAP()


CRegIndexListWnd::CRegIndexListWnd()
    : m_bPopupColumns(FALSE), m_bFirstColumnOnly(FALSE), m_bColumnsMode(FALSE), m_bAutoWidth(FALSE), m_cxExtra(0),
      m_rcPlaced(0, 0, 0, 0), m_pIndex(nullptr), m_nSelectedRecord(NO_RECORD), m_aColumnWidths{}, m_bWidthsGrew(FALSE)
{
    // Record lists in dialogs have no header and draw in the window's colours.
    m_bAlternateRows = FALSE;
}

CRegIndexListWnd::~CRegIndexListWnd() = default;

BOOL CRegIndexListWnd::IsExcluded(DWORD nRecord) const
{
    // The binary search needs m_excluded in ascending order; SetIndex sorts its copy for this.
    return std::binary_search(m_excluded.begin(), m_excluded.end(), nRecord);
}

// Returns TRUE when a record could be selected, and FALSE without an index or when every record is
// excluded. It sets the list's data only and leaves the row count and the painted rows to a later
// sync.
BOOL CRegIndexListWnd::SetIndex(CRegIndex* pIndex, DWORD nInitialRecord, const std::vector<DWORD>* pExcluded)
{
    m_pIndex = pIndex;
    m_bPopupColumns = FALSE;
    m_columns.RemoveAll();
    m_strTyped.Empty();
    m_nSelectedRecord = NO_RECORD;
    // The widths grow with the text drawn, so those of the previous index would leave the new
    // columns too wide.
    std::fill(std::begin(m_aColumnWidths), std::end(m_aColumnWidths), 0);
    // A null list keeps the exclusions of the previous call; an empty one removes them.
    if (pExcluded != nullptr) {
        m_excluded = *pExcluded;
        std::sort(m_excluded.begin(), m_excluded.end());
    }
    if (pIndex == nullptr)
        return FALSE;
    CReg* pRegister = pIndex->GetRegister();
    for (INT_PTR i = 0; pRegister != nullptr && i < pRegister->m_popupIndexNames.GetSize(); ++i) {
        if (pRegister->m_popupIndexNames[i] == pIndex->GetName()) {
            // Lists over the popup indexes show the register's popup columns first.
            m_bPopupColumns = TRUE;
            m_columns.Copy(pRegister->m_popupColumns);
            // The index's typical columns follow the popup columns, leaving out those already
            // there so that none is shown twice.
            for (INT_PTR j = 0; j < pIndex->m_typicalColumns.GetSize(); ++j)
                if (m_columns.Find(pIndex->m_typicalColumns[j]) < 0)
                    m_columns.Add(pIndex->m_typicalColumns[j]);
            break;
        }
    }
    if (!m_bPopupColumns)
        m_columns.Copy(pIndex->m_columns);
    // The wanted record must be both listed and not excluded. Failing that, the first record in
    // index order that is not excluded is taken.
    if (nInitialRecord != NO_RECORD && !IsExcluded(nInitialRecord) && pIndex->FindPosition(nInitialRecord) >= 0) {
        m_nSelectedRecord = nInitialRecord;
        return TRUE;
    }
    for (int i = 0; i < pIndex->GetCount(); ++i) {
        if (!IsExcluded(pIndex->GetEntNo(i))) {
            m_nSelectedRecord = pIndex->GetEntNo(i);
            return TRUE;
        }
    }
    return FALSE;
}

void CRegIndexListWnd::SyncToIndex()
{
    const int nCount = m_pIndex != nullptr ? m_pIndex->GetCount() : 0;
    m_nCur = -1;
    SetItemCount(nCount);
    // The row is looked up anew from the record, which may stand elsewhere after the index
    // changed. When it is no longer listed no row is current, but m_nSelectedRecord stays, so a
    // later sync finds the record again if it returns.
    const int nRow =
        m_pIndex != nullptr && m_nSelectedRecord != NO_RECORD ? m_pIndex->FindPosition(m_nSelectedRecord) : -1;
    m_nCur = nRow >= 0 ? nRow : -1;
    ScrollToSelection(FALSE);
    Invalidate(TRUE);
}

void CRegIndexListWnd::FitPageToWindow()
{
    // Without a window the last known client size is used.
    if (IsWindow()) {
        CRect rc;
        GetClientRect(&rc);
        m_cxClient = rc.Width();
        m_cyClient = rc.Height();
    }
    // Rows are as wide as the window less a vertical scroll bar, so that one never
    // brings a horizontal bar with it.
    SetPageSize(std::max(m_cxClient - ::GetSystemMetrics(SM_CXVSCROLL), 1), GetListFontMetrics(FALSE).tmHeight);
    SyncToIndex();
}

// Excluded records keep their rows in the list but cannot be selected, so row numbers stay equal
// to index positions.
BOOL CRegIndexListWnd::IsItemSelectable(int nRow)
{
    return m_pIndex != nullptr && nRow >= 0 && nRow < m_pIndex->GetCount() && !IsExcluded(m_pIndex->GetEntNo(nRow));
}

void CRegIndexListWnd::NotifyParent()
{
    // The record is stored before the base class notifies, so a parent that reads it while
    // handling the notification gets the new one.
    m_nSelectedRecord =
        m_pIndex != nullptr && m_nCur >= 0 && m_nCur < m_pIndex->GetCount() ? m_pIndex->GetEntNo(m_nCur) : NO_RECORD;
    CListWnd::NotifyParent();
}

void CRegIndexListWnd::GetDrawnColumns(CRegIndexColItemArray& drawn) const
{
    drawn.RemoveAll();
    if (m_bFirstColumnOnly) {
        if (m_columns.GetSize() > 0)
            drawn.Add(m_columns[0]);
        return;
    }
    if (m_pIndex != nullptr) {
        // Sort fields that are not among the columns come first, so the reader can see what orders
        // the rows. Sorting by A then B with columns B and C draws A, B, C. The second test keeps
        // out a field that appears twice in the sort order.
        const CEntCompareData& order = m_pIndex->GetSortOrder();
        for (int i = 0; i < order.GetCount(); ++i) {
            const EField nField = order.m_keys[i]->m_nField;
            if (m_columns.FindByField(nField) < 0 && drawn.FindByField(nField) < 0)
                drawn.Add(CRegIndexColItem(nField));
        }
    }
    for (INT_PTR i = 0; i < m_columns.GetSize(); ++i)
        drawn.Add(m_columns[i]);
}

namespace {

// The row's items with the held titles put in front of their names; nFirstSortItem
// receives the position of the item of the index's first sort field, or -1, and
// pstrTitle (when given) the text of the first animal title drawn.
std::vector<CRowItem> RowItems(const CRegIndexColItemArray& drawn, CReg* pRegister, DWORD nRecord, EField nFirstSort,
                               int& nFirstSortItem, CString* pstrTitle = nullptr)
{
    std::vector<CRowItem> items;
    nFirstSortItem = -1;
    // A damaged record's values are not shown, only that it is damaged.
    if (pRegister != nullptr && pRegister->IsDamaged(nRecord)) {
        // The single item carries no field and nFirstSortItem stays -1, so no typed letters are
        // highlighted in a damaged row.
        items.push_back(CRowItem{DamagedRecordRowText(nRecord), field_none});
        return items;
    }
    CString strHeld;
    BOOL bTitleSeen = FALSE;
    for (INT_PTR i = 0; i < drawn.GetSize(); ++i) {
        CString strText = drawn[i].GetCellText(pRegister, nRecord);
        // GetRowText separates columns with tabs, so a tab inside a value would shift the columns
        // after it.
        strText.Replace('\t', ' ');
        if (pstrTitle != nullptr && !bTitleSeen && drawn[i].m_nField == a_str_title) {
            *pstrTitle = strText;
            bTitleSeen = TRUE;
        }
        if (IsHeldTitle(drawn, i)) {
            strHeld = strText;
            continue;
        }
        // A held title joins the next item: "Dr" before "Ann" becomes "Dr Ann". An empty title
        // adds nothing, not even the space.
        if (!strHeld.IsEmpty()) {
            strText = strHeld + " " + strText;
            strHeld.Empty();
        }
        // The position counts items, not columns. With title, name and breed drawn, the title is
        // held, so the name in column 1 becomes item 0.
        if (nFirstSortItem < 0 && drawn[i].m_nField != field_none && drawn[i].m_nField == nFirstSort)
            nFirstSortItem = int(items.size());
        items.push_back(CRowItem{strText, drawn[i].m_nField});
    }
    return items;
}

} // namespace

CString CRegIndexListWnd::GetRowText(int nRow) const
{
    if (m_pIndex == nullptr || nRow < 0 || nRow >= m_pIndex->GetCount())
        return CString();
    CRegIndexColItemArray drawn;
    GetDrawnColumns(drawn);
    int nFirstSortItem = -1;
    const std::vector<CRowItem> items =
        RowItems(drawn, m_pIndex->GetRegister(), m_pIndex->GetEntNo(nRow), FirstSortField(m_pIndex), nFirstSortItem);
    CString strRow;
    for (size_t i = 0; i < items.size() && i < size_t(MAX_COLUMNS); ++i) {
        // In columns mode an empty value still gets its tab, so later values stay in their
        // columns. The values "Rex", empty and "Brown" are then parted by two tabs; in the other
        // mode they read "Rex, Brown".
        if (m_bColumnsMode) {
            if (i > 0)
                strRow += '\t';
            strRow += items[i].strText;
        } else if (!items[i].strText.IsEmpty()) {
            if (!strRow.IsEmpty())
                strRow += ", ";
            strRow += items[i].strText;
        }
    }
    return strRow;
}

void CRegIndexListWnd::DrawItem(CDC* pDC, RECT rcRow, int nRow, BOOL bCurrent)
{
    COLORREF crText = 0, crBack = 0;
    GetColours(&crText, &crBack, bCurrent, nRow);
    // The background is filled before the row is checked, so a row without a record is still wiped
    // of what was drawn there.
    pDC->FillSolidRect(&rcRow, crBack);
    if (m_pIndex == nullptr || nRow < 0 || nRow >= m_pIndex->GetCount())
        return;
    // The font must be selected before anything is measured, since gaps and column widths come
    // from text extents. The old font goes back into the device context at the end.
    CFont* pOldFont = pDC->SelectObject(GetListFont(FALSE));
    CRegIndexColItemArray drawn;
    GetDrawnColumns(drawn);
    int nFirstSortItem = -1;
    CString strTitle;
    CReg* pRegister = m_pIndex->GetRegister();
    const std::vector<CRowItem> items =
        RowItems(drawn, pRegister, m_pIndex->GetEntNo(nRow), FirstSortField(m_pIndex), nFirstSortItem, &strTitle);
    // A titled animal's name shows in the database's title highlight colour.
    if (!strTitle.IsEmpty() && pRegister != nullptr && drawn.FindByField(a_str_name) >= 0) {
        const COLORREF crTitle = GetDocumentOutputLayer().TitleColour(pRegister->GetDocument());
        // The value 0xFF000000 leaves the row's normal text colour in force. Any other replaces it
        // for the whole row, and for the swapped background of the highlighted letters too.
        if (crTitle != 0xFF000000)
            crText = crTitle;
    }
    // The typed letters stand out in the selected row, at the start of the sort field.
    const int nTyped = m_strTyped.GetLength();
    // The text is compared again for each paint, ignoring case, because the selection can move to
    // a record that does not start with the typed letters.
    const BOOL bHighlight = bCurrent && nTyped > 0 && nFirstSortItem >= 0 &&
                            items[size_t(nFirstSortItem)].strText.Left(nTyped).CompareNoCase(m_strTyped) == 0;
    pDC->SetBkMode(OPAQUE);
    int x = rcRow.left + 2;
    const int y = rcRow.top;
    // Draws one piece at x and moves x past it, so the pieces of a row must be drawn from left to
    // right. The swapped form exchanges text and background colours.
    auto drawPiece = [&](const CString& strPiece, BOOL bSwapped) {
        if (strPiece.IsEmpty())
            return;
        pDC->SetTextColor(bSwapped ? crBack : crText);
        pDC->SetBkColor(bSwapped ? crText : crBack);
        pDC->TextOut(x, y, strPiece);
        x += pDC->GetTextExtent(strPiece, strPiece.GetLength()).cx;
    };
    const int cxGap = pDC->GetTextExtent("M", 1).cx;
    BOOL bFirst = TRUE;
    for (size_t i = 0; i < items.size() && i < size_t(MAX_COLUMNS); ++i) {
        const CString& strText = items[i].strText;
        // Empty values are skipped only in the comma form; in columns mode they must still take up
        // their column's width.
        if (!m_bColumnsMode && strText.IsEmpty())
            continue;
        if (!m_bColumnsMode && !bFirst)
            drawPiece(", ", FALSE);
        bFirst = FALSE;
        const int xStart = x;
        if (bHighlight && int(i) == nFirstSortItem) {
            drawPiece(strText.Left(nTyped), TRUE);
            drawPiece(strText.Mid(nTyped), FALSE);
        } else {
            drawPiece(strText, FALSE);
        }
        // The last item needs no padding, as nothing is lined up after it.
        if (m_bColumnsMode && i + 1 < items.size()) {
            // Each column keeps the widest text it has shown, so the columns line up.
            int& cxColumn = m_aColumnWidths[i];
            const int cxText = x - xStart;
            // With a column width of 80, a text of 50 is followed by 30 of background and the next
            // column starts where it does in the other rows. A text of 95 raises the width to 95,
            // and the rows drawn with 80 need another paint.
            if (cxText < cxColumn) {
                pDC->FillSolidRect(x, rcRow.top, cxColumn - cxText, rcRow.bottom - rcRow.top, crBack);
                x = xStart + cxColumn;
            } else if (cxText > cxColumn) {
                cxColumn = cxText;
                // The flag lets one repaint request wait at a time, however many columns grow
                // during a paint; OnColumnsGrew clears it.
                if (!m_bWidthsGrew && IsWindow()) {
                    m_bWidthsGrew = TRUE;
                    PostMessage(WM_REGINDEXLIST_COLUMNS_GREW, 0, 0);
                }
            }
            pDC->FillSolidRect(x, rcRow.top, cxGap, rcRow.bottom - rcRow.top, crBack);
            x += cxGap;
        }
    }
    pDC->SelectObject(pOldFont);
    if (m_bAutoWidth && IsWindow()) {
        // The 2 is the right margin, matching the one on the left. In a row 300 wide starting at
        // 0, text that ends at x = 310 gives an excess of 12.
        const int cxExcess = x + 2 - (rcRow.right - rcRow.left);
        // Only the first excess posts the message. Wider rows drawn before it is handled just
        // raise m_cxExtra, so the window widens once by the largest excess.
        if (cxExcess > m_cxExtra) {
            const BOOL bFirst = m_cxExtra == 0;
            m_cxExtra = cxExcess;
            if (bFirst)
                PostMessage(WM_REGINDEXLIST_WIDEN, 0, 0);
        }
    }
}

LRESULT CRegIndexListWnd::OnWiden(WPARAM, LPARAM)
{
    if (m_cxExtra <= 0)
        return 0;
    // A window without WS_CHILD is placed in screen coordinates and goes by m_rcPlaced when that
    // is set; a child goes by its present position.
    const BOOL bPopup = (GetStyle() & WS_CHILD) == 0;
    CRect rc;
    if (bPopup && !m_rcPlaced.IsRectEmpty())
        rc = m_rcPlaced;
    else
        GetWindowRect(&rc);
    rc.right += m_cxExtra;
    // Cleared before the window moves, as the repaint may meet a still wider row, and DrawItem
    // posts a new request only when it finds zero here.
    m_cxExtra = 0;
    // Kept within the work area: moved left rather than past its right edge.
    const CRect rcWork = GetDesktopWorkArea();
    if (rc.right > rcWork.right)
        rc.OffsetRect(rcWork.right - rc.right, 0);
    // The left edge is checked last and so wins: a window wider than the work area starts at 0 and
    // runs past the right edge. One from 900 to 1300 on a work area ending at 1280 just moves to
    // 880.
    if (rc.left < 0)
        rc.OffsetRect(-rc.left, 0);
    if (bPopup)
        m_rcPlaced = rc;
    else if (GetParent() != nullptr)
        GetParent()->ScreenToClient(&rc);
    MoveWindow(&rc, TRUE);
    // The rows take their width from the client area, so the page is measured again after the
    // move.
    FitPageToWindow();
    return 0;
}

LRESULT CRegIndexListWnd::OnColumnsGrew(WPARAM, LPARAM)
{
    // Cleared before the repaint, so that a column growing in it can ask for another.
    m_bWidthsGrew = FALSE;
    Invalidate(TRUE);
    return 0;
}

// Selects the first selectable record whose first sort field starts with the text, ignoring case.
// The text becomes m_strTyped only on success: after "Sm", an "x" that matches nothing beeps and
// leaves "Sm" to be continued.
BOOL CRegIndexListWnd::FindTyped(const CString& strText)
{
    if (m_pIndex == nullptr)
        return FALSE;
    const EField nField = FirstSortField(m_pIndex);
    CReg* pRegister = m_pIndex->GetRegister();
    CEnt* pPrototype = pRegister != nullptr ? pRegister->GetPrototype() : nullptr;
    // The prototype record shows what kind of value the field holds. An index that sorts first by
    // something other than text cannot be searched this way, and the call ends without a beep.
    if (nField == field_none || pPrototype == nullptr ||
        dynamic_cast<CTextFieldVal*>(pPrototype->GetFieldVal(nField)) == nullptr)
        return FALSE;
    CEntMatchData condition;
    condition.m_conditions.Add(
        new CTextFieldMatchData(nField, MATCH_MODE_VALUE, TEXT_MATCH_LEFT | TEXT_MATCH_IGNORE_CASE, strText));
    int nPosition = m_pIndex->FindFirstMatch(condition, 0, NO_RECORD, 0);
    // A match on an excluded record is passed over by searching on from the next position: an
    // excluded match at 4 restarts the search at 5, and one in the last row ends it.
    while (nPosition >= 0 && !IsItemSelectable(nPosition))
        nPosition = nPosition + 1 < m_pIndex->GetCount()
                        ? m_pIndex->FindFirstMatch(condition, nPosition + 1, NO_RECORD, 0)
                        : -1;
    if (nPosition < 0) {
        ::MessageBeep(0xFFFFFFFF);
        return FALSE;
    }
    // Stored ahead of the repaint, which takes the highlighted letters from it.
    m_strTyped = strText;
    SetCurSel(nPosition);
    ScrollToSelection(FALSE);
    Invalidate(FALSE);
    // Stores the new row's record as the selected one and tells the parent, as for a selection
    // made by other means.
    NotifyParent();
    return TRUE;
}

void CRegIndexListWnd::OnChar(UINT nChar, UINT, UINT)
{
    // Ctrl+V arrives as character 22. The pasted text replaces the letters typed so far, while a
    // typed character extends them.
    if (nChar == 22) {
        CString strPasted;
        if (GetClipboardText(strPasted) && !strPasted.IsEmpty())
            FindTyped(strPasted);
        else
            ::MessageBeep(0xFFFFFFFF);
    } else if (nChar >= ' ' && nChar != 127) {
        FindTyped(m_strTyped + static_cast<char>(nChar));
    }
    Default();
}

void CRegIndexListWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Both keys take off the last letter, so "Smi" becomes "Sm". No new search is made: the
    // selected row stays and the repaint shortens its highlight.
    if ((nChar == VK_BACK || nChar == VK_DELETE) && !m_strTyped.IsEmpty()) {
        m_strTyped.Delete(m_strTyped.GetLength() - 1);
        Invalidate(FALSE);
    }
    CListWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    // The key goes on to its default processing, which makes its character.
    Default();
}
