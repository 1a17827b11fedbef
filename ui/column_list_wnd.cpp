/*
 * Lays out, draws and resizes the columns of a list window. After columns are added,
 * MeasureColumns or FitColumnsToValues turns width requests, saved widths and the client width
 * into positions that drawing, clicks, keys and dragging read. Positions are in content
 * coordinates, that is, client x plus m_xScroll. Cell contents and edits are passed on as
 * notifications. Widths the user has set live in a global map keyed by name, which is loaded and
 * saved with the settings.
 */
#include "ui/column_list_wnd.h"

#include "platform/gui/gdi_object.h"
#include "platform/gui/paint_dc.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/win_app.h"
#include "ui/cursor_ids.h"
#include "ui/list_preferences.h"
#include "ui/settings.h"
#include "ui/system_colours.h"

#include <algorithm>
#include <cstring>
#include <vector>

CNamedIntMap g_mapListExtents;
CNamedStringMap g_mapListStrings;

BOOL ListWindowsSettings(CWnd*, BOOL load)
{
    ExchangeObjectSetting(nullptr, load, "ListWindows", "Extents", &g_mapListExtents, nullptr);
    ExchangeMapSetting(nullptr, load, "ListWindows", "Strings", &g_mapListStrings, nullptr);
    return TRUE;
}

// Width and position stay zero until MeasureColumns has run, so a column must be measured before
// it is drawn or hit-tested.
CColumnListWndElt::CColumnListWndElt()
    : m_nWidthSpec(0), m_cx(0), m_xText(0), m_cxLeftMargin(1), m_cxRightMargin(1), m_dwData(0), m_cyRowMin(0),
      m_cyTitle(0), m_cxValues(0)
{}

BEGIN_MESSAGE_MAP(CColumnListWnd, CListWnd)
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CColumnListWnd::CColumnListWnd()
    : m_cxEllipsis(0), m_pOldFont(nullptr), m_nResizeColumn(-1), m_xResizeStart(0), m_xResizeLine(0), m_xResizeMin(0),
      m_xResizeMax(0), m_cyRowNeeded(0), m_bCellMode(FALSE), m_nCurColumn(-1), m_bWrapTitles(FALSE),
      m_bResizeLineShown(FALSE)
{
    m_bWindowColours = FALSE;
}

CColumnListWnd::~CColumnListWnd() = default;

// ---------------------------------------------------------------- extents
int CColumnListWnd::GetListExtent(LPCSTR pszKey)
{
    // Zero stands for no saved extent and is also the answer for an empty key; MeasureColumns then
    // works out the width itself.
    int n = 0;
    if (pszKey == nullptr || *pszKey == '\0' || !g_mapListExtents.Lookup(pszKey, n))
        return 0;
    return n;
}

void CColumnListWnd::SetListExtent(LPCSTR pszKey, int n)
{
    if (pszKey == nullptr || *pszKey == '\0')
        return;
    int old = 0;
    if (g_mapListExtents.Lookup(pszKey, old) && old == n)
        return;
    g_mapListExtents.SetAt(pszKey, n);
    g_bSettingsChanged = TRUE;
}

// ---------------------------------------------------------------- columns
int CColumnListWnd::AddColumn(LPCSTR pszTitle, int nWidthSpec, int cyRowMin, LPCSTR pszKey, DWORD dwData)
{
    CColumnListWndElt col;
    col.m_strTitle = pszTitle != nullptr ? pszTitle : "";
    col.m_nWidthSpec = nWidthSpec;
    // The default row height is the font height plus half its internal leading, at least 1: height
    // 16 with leading 3 gives 17, with leading 4 gives 18.
    if (cyRowMin == 0) {
        const TEXTMETRIC& tm = GetListFontMetrics(FALSE);
        int half = tm.tmInternalLeading / 2;
        cyRowMin = tm.tmHeight + (half >= 2 ? half : 1);
    }
    col.m_cyRowMin = cyRowMin;
    col.m_strKey = pszKey != nullptr ? pszKey : "";
    col.m_dwData = dwData;
    return static_cast<int>(m_aColumns.Add(col));
}

void CColumnListWnd::RemoveAllColumns()
{
    m_aColumns.RemoveAll();
    // With a zero header height PreDrawRows draws no header; the 2 footer pixels match the two
    // lines it draws at the bottom.
    m_cyHeader = 0;
    m_cyFooter = 2;
}

// Sets widths and text positions from left to right. A saved width wins; otherwise the width is
// the largest of title, request and measured values, and spare client width is shared out
// afterwards. Run it again when columns or fonts change, since drawing reads only the stored
// results.
void CColumnListWnd::MeasureColumns()
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* pOld = dc.SelectObject(GetListFont(FALSE));
    m_strEllipsis = "...";
    m_cxEllipsis = dc.GetTextExtent(m_strEllipsis).cx;
    dc.SelectObject(GetListFont(TRUE));
    m_cyRowNeeded = 0;

    int nCols = static_cast<int>(m_aColumns.GetSize());
    std::vector<int> saved(static_cast<size_t>(nCols), 0);
    // Read once up front because the loops below need to know which columns the user has sized.
    for (int j = 0; j < nCols; ++j)
        saved[static_cast<size_t>(j)] = GetListExtent(m_aColumns[j].m_strKey);

    int cxClient = 0;
    if (IsWindow()) {
        CRect rc;
        GetClientRect(&rc);
        cxClient = rc.Width();
    }
    int cxAvgChar = GetListFontMetrics(FALSE).tmAveCharWidth;
    // A share of the window caps a long title; with many columns the share would leave
    // short titles cut to a letter ("B...") while others have room, so the cap is never
    // below ten characters.
    int titleCap = cxClient > 0 ? (nCols >= 2 ? cxClient / nCols : cxClient) : 10 * cxAvgChar;
    // A 400-pixel window with 8 columns gives each title 50; with an average character of 6 the
    // cap is raised to 60.
    titleCap = std::max(titleCap, 10 * cxAvgChar);

    int x = 0;
    for (int j = 0; j < nCols; ++j) {
        CColumnListWndElt& col = m_aColumns[j];
        // The extra left pixel after the first column makes room for the second of the two lines
        // DrawColumnEdges puts there.
        col.m_cxLeftMargin = j == 0 ? 1 : 2;
        col.m_cxRightMargin = j == nCols - 1 ? 2 : 1;
        int width = saved[static_cast<size_t>(j)];
        if (width <= 0) {
            int title = std::min(static_cast<int>(dc.GetTextExtent(col.m_strTitle).cx), titleCap) + 10;
            // A column that asks only for its title's width still shows ten characters of
            // its values, so that a registration number or a breed is not cut to a letter.
            int requested = col.m_nWidthSpec < 0   ? -col.m_nWidthSpec
                            : col.m_nWidthSpec > 0 ? col.m_nWidthSpec * cxAvgChar
                                                   : 10 * cxAvgChar;
            // m_nWidthSpec below zero is a width in pixels, above zero a number of average
            // characters: -120 asks for 120 pixels, 15 with 6-pixel characters for 90.
            width = std::max({title, requested, col.m_cxValues});
        }
        col.m_cx = width;
        col.m_xText = x + col.m_cxLeftMargin;
        x += col.m_cxLeftMargin + width + col.m_cxRightMargin;
        m_cyRowNeeded = std::max(m_cyRowNeeded, col.m_cyRowMin);
    }
    if (!m_strRowHeightKey.IsEmpty()) {
        int cy = GetListExtent(m_strRowHeightKey);
        if (cy > 0)
            m_cyRowNeeded = std::max(m_cyRowNeeded, cy);
    }

    // Spare width goes to the columns the user has not sized, by weight.
    if (cxClient > 0 && x < cxClient) {
        int spare = cxClient - x;
        int k = 0, w = 0, S = 0;
        for (int j = 0; j < nCols; ++j) {
            if (saved[static_cast<size_t>(j)] > 0)
                continue;
            ++k;
            if (m_aColumns[j].m_nWidthSpec > 0) {
                ++w;
                S += m_aColumns[j].m_nWidthSpec;
            }
        }
        if (k > 0) {
            int a = 0;
            // Unsized columns without a positive spec get the average weight. Specs 2, 4 and 0
            // give k = 3, w = 2 and S = 6; S becomes 6 + 1 * 6 / 2 = 9 and a = 3.
            if (w < k) {
                S = w == 0 ? k : S + (k - w) * S / w;
                a = S / k;
            }
            // With 100 spare pixels and S = 9 the unit is 11, so weights 2, 4 and 3 add 22, 44 and
            // 33; the pixel left over by the division stays unassigned. If spare is below S, a
            // unit of 1 serves the columns from the left until nothing remains.
            int unit = std::max(1, spare / std::max(S, 1));
            for (int j = 0; j < nCols && spare > 0; ++j) {
                if (saved[static_cast<size_t>(j)] > 0)
                    continue;
                int spec = m_aColumns[j].m_nWidthSpec;
                int add = std::min(spare, unit * (spec > 0 ? spec : a));
                if (add < 1)
                    break;
                m_aColumns[j].m_cx += add;
                for (int later = j + 1; later < nCols; ++later)
                    m_aColumns[later].m_xText += add;
                x += add;
                spare -= add;
            }
        }
    }
    dc.SelectObject(pOld);
    // An earlier current column is dropped: cell mode starts again at column 0, row mode uses -1
    // for none.
    m_nCurColumn = m_bCellMode ? 0 : -1;
    SetPageSize(x, std::max(m_cyRowNeeded, 15));
    if (IsWindow()) {
        Invalidate(TRUE);
        // Goes back to the left edge, since the old horizontal position may not suit the new
        // width; the top row is kept.
        ScrollTo(0, m_nTop);
    }
}

// Asks cellText for the text of every row and column in range, then lays out again. m_cxValues
// only sets a lower bound for columns without a saved width.
void CColumnListWnd::FitColumnsToValues(int nRows, const std::function<CString(int nRow, int nColumn)>& cellText)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* pOld = dc.SelectObject(GetListFont(TRUE));
    const int nCols = static_cast<int>(m_aColumns.GetSize());
    // A cell's text starts 2 pixels in and keeps 2 clear of the column's edge.
    const int cxCellMargins = 4;
    // The full title width is the starting point, so the title cap in MeasureColumns has no effect
    // here, and a new run discards the widths of earlier values.
    for (int j = 0; j < nCols; ++j)
        m_aColumns[j].m_cxValues = static_cast<int>(dc.GetTextExtent(m_aColumns[j].m_strTitle).cx) + 10;
    dc.SelectObject(GetListFont(FALSE));
    for (int row = 0; row < nRows; ++row)
        for (int j = 0; j < nCols; ++j) {
            const CString text = cellText(row, j);
            if (!text.IsEmpty())
                m_aColumns[j].m_cxValues =
                    std::max(m_aColumns[j].m_cxValues, static_cast<int>(dc.GetTextExtent(text).cx) + cxCellMargins);
        }
    dc.SelectObject(pOld);
    MeasureColumns();
}

BOOL CColumnListWnd::WrapsTitles() const { return g_bMultilineColumnHeadings && m_bWrapTitles && m_hWnd != nullptr; }

// Also stores each wrapped title's height in m_cyTitle, which PreDrawRows uses to place it, so
// this has to run before wrapped titles are drawn.
int CColumnListWnd::GetHeaderHeight()
{
    if (WrapsTitles() && IsWindow()) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CFont* pOld = dc.SelectObject(GetListFont(TRUE));
        CRect rcClient;
        GetClientRect(&rcClient);
        int nCols = static_cast<int>(m_aColumns.GetSize());
        int H = 0;
        for (int j = 0; j < nCols; ++j) {
            CColumnListWndElt& col = m_aColumns[j];
            // The last column is drawn out to the client edge, so its title wraps at that width,
            // not at m_cx.
            int cx = j == nCols - 1 ? rcClient.Width() - col.m_cxRightMargin - col.m_xText : col.m_cx;
            RECT rc{0, 0, std::max(cx, 1), 0};
            dc.DrawText(col.m_strTitle, &rc, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS);
            col.m_cyTitle = rc.bottom - rc.top;
            H = std::max(H, col.m_cyTitle);
        }
        dc.SelectObject(pOld);
        // The 6 extra pixels are one above the text and five below, four of them for the lines
        // PreDrawRows draws: text height 16 gives 22, with text from 1 to 17 and lines from 18 to
        // 21.
        if (H > 0)
            return H + 6;
    }
    return GetListFontMetrics(TRUE).tmHeight + 6;
}

// ---------------------------------------------------------------- drawing
void CColumnListWnd::GetCellTextRect(int nColumn, int xRowLeft, int xRowRight, RECT* pRect) const
{
    const CColumnListWndElt& col = m_aColumns[nColumn];
    pRect->left = xRowLeft + col.m_xText;
    // The last column runs to the row's right edge, whatever its m_cx, so no gap is left after it.
    pRect->right = nColumn == m_aColumns.GetSize() - 1 ? xRowRight - col.m_cxRightMargin : pRect->left + col.m_cx;
}

static void VLine(CDC* pDC, int x, int top, int bottom, int colourIndex)
{
    if (bottom > top)
        pDC->FillSolidRect(x, top, 1, bottom - top, GetSystemColour(colourIndex));
}

static void HLine(CDC* pDC, int left, int right, int y, int colourIndex)
{
    if (right > left)
        pDC->FillSolidRect(left, y, right - left, 1, GetSystemColour(colourIndex));
}

void CColumnListWnd::DrawColumnEdges(CDC* pDC, int xRowLeft, int top, int bottom, BOOL bRightEdges, int xRowRight)
{
    int nCols = static_cast<int>(m_aColumns.GetSize());
    for (int j = 0; j < nCols; ++j) {
        const CColumnListWndElt& col = m_aColumns[j];
        int xLeft = xRowLeft + col.m_xText - col.m_cxLeftMargin;
        if (j == 0) {
            VLine(pDC, xLeft, top, bottom, COLOR_BTNHIGHLIGHT);
        } else {
            VLine(pDC, xLeft, top, bottom, COLOR_BTNSHADOW);
            VLine(pDC, xLeft + 1, top, bottom, COLOR_BTNHIGHLIGHT);
        }
        if (bRightEdges) {
            RECT rc;
            GetCellTextRect(j, xRowLeft, xRowRight, &rc);
            VLine(pDC, rc.right, top, bottom, COLOR_BTNFACE);
            if (j == nCols - 1)
                VLine(pDC, rc.right + 1, top, bottom, COLOR_BTNSHADOW);
        }
    }
}

// Paints the header and the strip below the rows, and leaves the DC with the list font selected
// for the rows. PostDrawRows must follow to put the old font back.
void CColumnListWnd::PreDrawRows(CDC* pDC)
{
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetSystemColour(COLOR_BTNTEXT));
    RECT clip;
    pDC->GetClipBox(&clip);
    int xLeft = -m_xScroll;
    if (m_cyHeader > 0 && clip.top < m_cyHeader) {
        pDC->FillSolidRect(xLeft, 0, m_cxClient - xLeft, m_cyHeader, GetSystemColour(COLOR_BTNFACE));
        static const int lineColours[4] = {COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
        for (int i = 0; i < 4; ++i)
            HLine(pDC, xLeft, m_cxClient, m_cyHeader - 4 + i, lineColours[i]);
        m_pOldFont = pDC->SelectObject(GetListFont(TRUE));
        COLORREF crText = 0, crBack = 0;
        GetColours(&crText, &crBack, FALSE, -1);
        BOOL bWrap = WrapsTitles();
        int cyBold = GetListFontMetrics(TRUE).tmHeight;
        int nCols = static_cast<int>(m_aColumns.GetSize());
        for (int j = 0; j < nCols; ++j) {
            const CColumnListWndElt& col = m_aColumns[j];
            if (col.m_cxLeftMargin == 2)
                pDC->SetPixel(xLeft + col.m_xText - col.m_cxLeftMargin, m_cyHeader - 1,
                              GetSystemColour(COLOR_BTNSHADOW));
            RECT rc;
            GetCellTextRect(j, xLeft, m_cxClient, &rc);
            rc.bottom = m_cyHeader - 5;
            rc.top = rc.bottom - (bWrap ? col.m_cyTitle : cyBold);
            // Drawn twice for an embossed look: first the highlight copy one pixel down and right,
            // then the text over it.
            for (int pass = 0; pass < 2; ++pass) {
                RECT r = rc;
                if (pass == 0)
                    ::OffsetRect(&r, 1, 1);
                pDC->SetTextColor(pass == 0 ? GetSystemColour(COLOR_BTNHIGHLIGHT) : crText);
                if (bWrap)
                    pDC->DrawText(col.m_strTitle, &r, DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS);
                else
                    pDC->ExtTextOut(r.left, r.top, ETO_CLIPPED, &r, col.m_strTitle, nullptr);
            }
        }
    }
    if (m_cyClient > m_yRowsBottom && clip.bottom > m_yRowsBottom) {
        pDC->FillSolidRect(xLeft, m_yRowsBottom, m_cxClient - xLeft, m_cyClient - m_yRowsBottom,
                           GetSystemColour(COLOR_BTNFACE));
        HLine(pDC, xLeft, m_cxClient, m_cyClient - 2, COLOR_BTNSHADOW);
        HLine(pDC, xLeft, m_cxClient, m_cyClient - 1, COLOR_BTNHIGHLIGHT);
        for (INT_PTR j = 0; j < m_aColumns.GetSize(); ++j)
            pDC->SetPixel(xLeft + m_aColumns[j].m_xText - 1, m_yRowsBottom, GetSystemColour(COLOR_BTNHIGHLIGHT));
    }
    CFont* pPrev = pDC->SelectObject(GetListFont(FALSE));
    // Keeps the font that was selected on entry. If the header was drawn it is already stored, and
    // pPrev is only the title font.
    if (m_pOldFont == nullptr)
        m_pOldFont = pPrev;
}

void CColumnListWnd::PostDrawRows(CDC* pDC)
{
    if (m_pOldFont != nullptr)
        pDC->SelectObject(m_pOldFont);
    m_pOldFont = nullptr;
}

// The order matters: row fill, column edges, then cells on top. Both colour pairs are fetched
// because in cell mode the current row has one selected cell among normal ones.
void CColumnListWnd::DrawItem(CDC* pDC, RECT rcRow, int nRow, BOOL bCurrent)
{
    COLORREF crSelText = 0, crSelBack = 0, crText = 0, crBack = 0;
    GetColours(&crSelText, &crSelBack, bCurrent, nRow);
    GetColours(&crText, &crBack, FALSE, nRow);
    BOOL bWholeRow = bCurrent && !m_bCellMode;
    pDC->FillSolidRect(&rcRow, bWholeRow ? crSelBack : crBack);
    DrawColumnEdges(pDC, rcRow.left, rcRow.top, rcRow.bottom, TRUE, rcRow.right);
    int nCols = static_cast<int>(m_aColumns.GetSize());
    for (int j = 0; j < nCols; ++j) {
        RECT rc;
        GetCellTextRect(j, rcRow.left, rcRow.right, &rc);
        rc.top = rcRow.top;
        rc.bottom = rcRow.bottom;
        if (rc.right <= rc.left || !pDC->RectVisible(&rc))
            continue;
        BOOL bSel = bCurrent && (!m_bCellMode || j == m_nCurColumn);
        if (bSel && m_bCellMode)
            pDC->FillSolidRect(&rc, crSelBack);
        DrawCell(pDC, rc, bSel, bSel ? crSelText : crText, bSel ? crSelBack : crBack, nRow, j, m_aColumns[j].m_dwData);
    }
}

// Row mode gives each cell its own focus rectangle, so the column edges stay clear; cell mode
// marks just the current one.
void CColumnListWnd::DrawFocus(CDC* pDC, RECT rcRow)
{
    int nCols = static_cast<int>(m_aColumns.GetSize());
    for (int j = 0; j < nCols; ++j) {
        if (m_bCellMode && j != m_nCurColumn)
            continue;
        RECT rc;
        GetCellTextRect(j, rcRow.left, rcRow.right, &rc);
        rc.top = rcRow.top;
        rc.bottom = rcRow.bottom;
        if (rc.right > rc.left)
            pDC->DrawFocusRect(&rc);
    }
}

void CColumnListWnd::DrawBackground(CDC* pDC, RECT rc)
{
    pDC->FillSolidRect(&rc, GetSystemColour(COLOR_BTNFACE));
    DrawColumnEdges(pDC, -m_xScroll, rc.top, rc.bottom, FALSE, m_cxClient);
    VLine(pDC, m_cxClient - 1, rc.top, rc.bottom, COLOR_BTNSHADOW);
}

void CColumnListWnd::DrawCell(CDC* pDC, const RECT& rcCell, BOOL bSelected, COLORREF crText, COLORREF crBack, int nRow,
                              int nColumn, DWORD dwData)
{
    NMLISTWNDDRAWCELL nm{};
    nm.hDC = pDC->GetSafeHdc();
    nm.rcCell = rcCell;
    nm.bSelected = bSelected;
    nm.crText = crText;
    nm.crBack = crBack;
    nm.nRow = nRow;
    nm.nColumn = nColumn;
    nm.dwData = dwData;
    SendNotify(&nm.hdr, LWN_DRAWCELL);
}

void CColumnListWnd::DrawTextWithEllipsis(CDC* pDC, RECT rc, BOOL, COLORREF crText, COLORREF crBack, LPCSTR pszText)
{
    int avail = (rc.right - rc.left) - 2;
    if (avail <= 0)
        return;
    if (m_strEllipsis.IsEmpty()) {
        m_strEllipsis = "...";
        m_cxEllipsis = pDC->GetTextExtent(m_strEllipsis).cx;
    }
    COLORREF oldText = pDC->SetTextColor(crText);
    COLORREF oldBack = pDC->SetBkColor(crBack);
    int oldMode = pDC->SetBkMode(OPAQUE);
    int x = rc.left + 2;
    const char* text = pszText != nullptr ? pszText : "";
    int len = static_cast<int>(strlen(text));
    if (avail < m_cxEllipsis + 1) {
        pDC->ExtTextOut(x, rc.top, ETO_OPAQUE | ETO_CLIPPED, &rc, m_strEllipsis, nullptr);
    } else {
        // Caps the length at one character per available pixel, so a very long text is not
        // measured whole; a capped text counts as too long.
        int n = std::min(len, avail);
        if (pDC->GetTextExtent(text, n).cx <= avail && n == len) {
            pDC->ExtTextOut(x, rc.top, ETO_OPAQUE | ETO_CLIPPED, &rc, text, static_cast<UINT>(n), nullptr);
        } else {
            int fit = 0;
            SIZE sz{0, 0};
            // Leaves room for the ellipsis: a 52-pixel cell has 50 available, and with a 9-pixel
            // ellipsis the text may take 40.
            pDC->GetTextExtentExPoint(text, n, avail - m_cxEllipsis - 1, &fit, nullptr, &sz);
            fit = std::clamp(fit, 0, n);
            int cxPart = fit > 0 ? static_cast<int>(pDC->GetTextExtent(text, fit).cx) : 0;
            pDC->ExtTextOut(x, rc.top, ETO_OPAQUE | ETO_CLIPPED, &rc, text, static_cast<UINT>(fit), nullptr);
            // No ETO_OPAQUE here: filling the rectangle again would wipe out the text just drawn.
            pDC->ExtTextOut(x + cxPart, rc.top, ETO_CLIPPED, &rc, m_strEllipsis, nullptr);
        }
    }
    pDC->SetBkMode(oldMode);
    pDC->SetBkColor(oldBack);
    pDC->SetTextColor(oldText);
}

// ---------------------------------------------------------------- scrolling and cells
void CColumnListWnd::ScrollTo(int x, int nTopRow)
{
    if (IsWindow())
        CWnd::Invalidate(FALSE);
    CListWnd::ScrollTo(x, nTopRow);
}

// In cell mode a click on another column makes it current, and a click on the cell that is already
// current starts the edit.
void CColumnListWnd::OnItemClick(int x, int, int nRow)
{
    if (!m_bCellMode)
        return;
    int cx = x + m_xScroll;
    int nCols = static_cast<int>(m_aColumns.GetSize());
    int found = -1;
    for (int j = 0; j < nCols; ++j) {
        const CColumnListWndElt& col = m_aColumns[j];
        int left = col.m_xText - col.m_cxLeftMargin;
        int right = col.m_xText + col.m_cx + col.m_cxRightMargin;
        // The last column takes clicks to its right as well, as it is drawn to the row's end.
        if (left <= cx && (cx < right || j == nCols - 1)) {
            found = j;
            break;
        }
    }
    if (found < 0)
        return;
    if (found != m_nCurColumn) {
        m_nCurColumn = found;
        RedrawRow(m_nCur, FALSE);
    } else if (nRow == m_nCur) {
        EditCurrent();
    }
}

void CColumnListWnd::OnHorzKey(UINT nChar)
{
    int nCols = static_cast<int>(m_aColumns.GetSize());
    int col = m_nCurColumn;
    if (nChar == VK_LEFT && m_nCurColumn > 0)
        col = m_nCurColumn - 1;
    else if (nChar == VK_RIGHT && m_nCurColumn < nCols - 1)
        col = m_nCurColumn + 1;
    if (col != m_nCurColumn && col >= 0) {
        m_nCurColumn = col;
        const CColumnListWndElt& c = m_aColumns[col];
        int left = c.m_xText - c.m_cxLeftMargin;
        // Scrolls only when the column is not wholly in view; for the last column, scrolling to
        // the maximum brings its right end in.
        if (left < m_xScroll || left + c.m_cx + c.m_cxRightMargin > m_xScroll + m_cxClient)
            ScrollTo(col == nCols - 1 ? m_xScrollMax : left, m_nTop);
    }
    RedrawRow(m_nCur, FALSE);
}

void CColumnListWnd::EditCurrent()
{
    if (m_nCur < 0 || m_nCurColumn < 0 || m_nCurColumn >= m_aColumns.GetSize() || m_bNoNotify)
        return;
    RECT rcRow;
    if (!GetRowRect(&rcRow, m_nCur, FALSE))
        return;
    const CColumnListWndElt& col = m_aColumns[m_nCurColumn];
    NMLISTWNDEDITCELL nm{};
    GetCellTextRect(m_nCurColumn, rcRow.left, rcRow.right, &nm.rcCell);
    // Widened by both margins so that the edit area covers the whole column, not just its text
    // part.
    nm.rcCell.left -= col.m_cxLeftMargin;
    nm.rcCell.right += col.m_cxRightMargin;
    nm.rcCell.top = rcRow.top;
    nm.rcCell.bottom = rcRow.bottom;
    nm.nRow = m_nCur;
    nm.nColumn = m_nCurColumn;
    nm.dwData = col.m_dwData;
    SendNotify(&nm.hdr, LWN_EDITCELL);
}

void CColumnListWnd::NotifyContextClick(UINT nFlags, int nRow, int x, int y)
{
    // Negative coordinates give no point to look up, as with a context menu opened from the
    // keyboard, so the column is -1.
    if (x < 0 || y < 0) {
        OnContextClick(nFlags, nRow, -1, x, y);
        return;
    }
    int nCols = static_cast<int>(m_aColumns.GetSize());
    for (int j = 0; j < nCols; ++j) {
        const CColumnListWndElt& col = m_aColumns[j];
        int left = col.m_xText - col.m_cxLeftMargin - m_xScroll;
        int right = j == nCols - 1 ? m_cxClient : col.m_xText + col.m_cx + col.m_cxRightMargin - m_xScroll;
        if (x >= left && x < right) {
            OnContextClick(nFlags, nRow, j, x, y);
            return;
        }
    }
}

void CColumnListWnd::OnContextClick(UINT, int, int, int, int) {}

// ---------------------------------------------------------------- resizing columns
int CColumnListWnd::HitTestDivider(CPoint point) const
{
    int cx = point.x + m_xScroll;
    int nCols = static_cast<int>(m_aColumns.GetSize());
    // The last column is left out because it fills the remaining width, and a column without a key
    // because SetListExtent would not keep its width.
    for (int j = 0; j < nCols - 1; ++j) {
        const CColumnListWndElt& col = m_aColumns[j];
        if (col.m_strKey.IsEmpty())
            continue;
        int divider = col.m_xText + col.m_cx + col.m_cxRightMargin;
        // Two pixels either side count: text at 1, width 80 and margin 1 put the divider at 82,
        // hit from 80 to 84.
        if (std::abs(cx - divider) < 3)
            return j;
    }
    return -1;
}

static HCURSOR DividerCursor() { return ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_COLUMN_DIVIDER)); }

BOOL CColumnListWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CPoint pt;
    ::GetCursorPos(&pt);
    // The message carries no position, so the pointer's is fetched and converted; HitTestDivider
    // expects client coordinates.
    ScreenToClient(&pt);
    if (nHitTest == HTCLIENT && HitTestDivider(pt) >= 0) {
        ::SetCursor(DividerCursor());
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CColumnListWnd::ToggleResizeLine(int xContent)
{
    // Inverting twice restores the pixels, so the same call erases the line.
    CClientDC dc(this);
    RECT rc{xContent - 1 - m_xScroll, m_cyHeader, xContent + 2 - m_xScroll, m_yRowsBottom};
    dc.InvertRect(&rc);
    m_bResizeLineShown = !m_bResizeLineShown;
}

void CColumnListWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    int col = HitTestDivider(point);
    if (col < 0) {
        CListWnd::OnLButtonDown(nFlags, point);
        return;
    }
    m_nResizeColumn = col;
    // The line stays at least 4 pixels right of the column's text start and inside the visible
    // part, both in content coordinates.
    m_xResizeMin = m_aColumns[col].m_xText + 4;
    m_xResizeMax = m_cxClient + m_xScroll;
    if (m_xResizeMax - m_xResizeMin <= 3) {
        m_nResizeColumn = -1;
        return;
    }
    SetCapture();
    // The drag is measured from where the button went down, not from the divider, so a grab 2
    // pixels off does not change the width by itself.
    m_xResizeStart = std::clamp(static_cast<int>(point.x) + m_xScroll, m_xResizeMin, m_xResizeMax);
    m_xResizeLine = m_xResizeStart;
    ToggleResizeLine(m_xResizeLine);
    ::SetCursor(DividerCursor());
}

void CColumnListWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_nResizeColumn >= 0 && CWnd::GetCapture() == this) {
        int x = std::clamp(static_cast<int>(point.x) + m_xScroll, m_xResizeMin, m_xResizeMax);
        if (x != m_xResizeLine) {
            // Erased at the old position before m_xResizeLine changes; the other way round would
            // leave the old line on screen.
            ToggleResizeLine(m_xResizeLine);
            m_xResizeLine = x;
            ToggleResizeLine(m_xResizeLine);
        }
        return;
    }
    CListWnd::OnMouseMove(nFlags, point);
}

void CColumnListWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_nResizeColumn < 0 || CWnd::GetCapture() != this) {
        CListWnd::OnLButtonUp(nFlags, point);
        return;
    }
    if (m_bResizeLineShown)
        ToggleResizeLine(m_xResizeLine);
    ::ReleaseCapture();
    int col = m_nResizeColumn;
    m_nResizeColumn = -1;
    int x = std::clamp(static_cast<int>(point.x) + m_xScroll, m_xResizeMin, m_xResizeMax);
    CColumnListWndElt& c = m_aColumns[col];
    // Grabbed at 83 and released at 103, an 80-pixel column becomes 100. Results of 3 or less are
    // dropped and the old width stays.
    int width = c.m_cx + x - m_xResizeStart;
    if (width <= 3)
        return;
    int delta = width - c.m_cx;
    c.m_cx = width;
    // The saved width makes later MeasureColumns calls keep it and give this column no spare
    // space.
    if (!c.m_strKey.IsEmpty())
        SetListExtent(c.m_strKey, width);
    int nCols = static_cast<int>(m_aColumns.GetSize());
    // Columns to the right keep their widths and move by the same amount, so the page width set
    // below changes too.
    for (int j = col + 1; j < nCols; ++j)
        m_aColumns[j].m_xText += delta;
    const CColumnListWndElt& last = m_aColumns[nCols - 1];
    SetPageSize(last.m_xText + last.m_cx + last.m_cxRightMargin, std::max(m_cyRowNeeded, 15));
    Invalidate(TRUE);
}
