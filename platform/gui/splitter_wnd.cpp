/*
 * Lays out a fixed grid of child windows and lets the user drag the bars between them. Rows and
 * columns each keep a minimum, an ideal and a current size; Layout works out the current sizes,
 * which painting, hit testing and pane placement then read. CreateStatic has to come first,
 * because it fills the size arrays and creates the window that CreateView puts panes into. A drag
 * runs from OnLButtonDown, which picks the bar, through OnMouseMove, which changes one ideal size
 * and lays out again, to OnLButtonUp.
 */
#include "platform/gui/splitter_wnd.h"

#include "platform/gui/frame_wnd.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/window_table_qt.h"

#include <QPainter>

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CSplitterWnd::CSplitterWnd()
    : m_cxSplitter(6), m_cySplitter(6), m_nRows(0), m_nCols(0), m_nTracking(0), m_nTrackOffset(0)
{}
CSplitterWnd::~CSplitterWnd() = default;

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    // The limit of 16 follows from IdFromRowCol, which reserves 16 ids per row: row 1, column 2 is
    // AFX_IDW_PANE_FIRST + 18. A 17th column would share its id with the first pane of the next
    // row.
    if (nRows < 1 || nCols < 1 || nRows > 16 || nCols > 16)
        return FALSE;
    m_nRows = nRows;
    m_nCols = nCols;
    // The arrays are filled before the window is created, so a size message during creation finds
    // them ready. With an ideal of 0 and a minimum of 10, a row or column other than the last
    // stays collapsed until it is given a size.
    m_rows.assign(static_cast<size_t>(nRows), CRowColInfo{10, 0, 0});
    m_cols.assign(static_cast<size_t>(nCols), CRowColInfo{10, 0, 0});
    CRect rc;
    pParentWnd->GetClientRect(&rc);
    return CWnd::Create("AfxSplitter", nullptr, dwStyle | WS_CHILD, rc, pParentWnd, nID);
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext)
{
    // A cell takes one pane only; a second view for the same cell is refused.
    if (row < 0 || row >= m_nRows || col < 0 || col >= m_nCols || GetPane(row, col) != nullptr)
        return FALSE;
    // Sizes belong to the whole row and column, so the view created last in a row decides the
    // ideal height of them all.
    m_rows[static_cast<size_t>(row)].nIdealSize = sizeInit.cy;
    m_cols[static_cast<size_t>(col)].nIdealSize = sizeInit.cx;
    CObject* pObject = pViewClass->CreateObject();
    auto* pWnd = dynamic_cast<CWnd*>(pObject);
    // This also covers a null object, for which the cast gives null and the delete does nothing.
    if (pWnd == nullptr) {
        delete pObject;
        return FALSE;
    }
    // The caller's context is copied, so setting the view class does not change it.
    CCreateContext context;
    if (pContext != nullptr)
        context = *pContext;
    context.m_pNewViewClass = pViewClass;
    if (!pWnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, sizeInit.cx, sizeInit.cy), this,
                      static_cast<UINT>(IdFromRowCol(row, col)), &context))
        return FALSE;
    // The size passed to Create is provisional; the layout now gives the pane its real place.
    RecalcLayout();
    return TRUE;
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const
{
    cyCur = m_rows[static_cast<size_t>(row)].nCurSize;
    cyMin = m_rows[static_cast<size_t>(row)].nMinSize;
}

// Only the stored wishes change here; the panes move at the next RecalcLayout. The row must lie
// within the grid, as the index is used unchecked.
void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    m_rows[static_cast<size_t>(row)].nIdealSize = cyIdeal;
    m_rows[static_cast<size_t>(row)].nMinSize = cyMin;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const
{
    cxCur = m_cols[static_cast<size_t>(col)].nCurSize;
    cxMin = m_cols[static_cast<size_t>(col)].nMinSize;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    m_cols[static_cast<size_t>(col)].nIdealSize = cxIdeal;
    m_cols[static_cast<size_t>(col)].nMinSize = cxMin;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const { return GetDlgItem(IdFromRowCol(row, col)); }

// Either output pointer may be null, and neither is written when the window is not a pane.
BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol)
{
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c)
            if (GetPane(r, c) == pWnd) {
                if (pRow)
                    *pRow = r;
                if (pCol)
                    *pCol = c;
                return TRUE;
            }
    return FALSE;
}

// Every row but the last takes its ideal size (at least its minimum, a row
// below its minimum collapses to 0); the last row takes the rest.
void CSplitterWnd::Layout(std::vector<CRowColInfo>& info, int total, int bar)
{
    int left = total;
    for (size_t i = 0; i < info.size(); ++i) {
        CRowColInfo& r = info[i];
        if (i + 1 == info.size()) {
            // The last entry ignores its own ideal and minimum size.
            r.nCurSize = std::max(0, left);
            break;
        }
        // Room for the following bar is held back: with 50 left and a bar of 6, an ideal of 100
        // becomes 44.
        int size = std::min(r.nIdealSize, std::max(0, left - bar));
        if (size < r.nMinSize)
            size = 0;
        r.nCurSize = size;
        // With a total of 300, a bar of 6 and an ideal of 100, the first row gets 100 and 194
        // remain. A collapsed row still uses up its bar, so the user can pull it open again.
        left -= size + bar;
    }
}

// Uses the current sizes, so it is right only after a layout: below a first row of 100 with a bar
// of 6, the second starts at 106.
void CSplitterWnd::GetPaneRect(int row, int col, LPRECT lpRect) const
{
    int y = 0;
    for (int r = 0; r < row; ++r)
        y += m_rows[static_cast<size_t>(r)].nCurSize + m_cySplitter;
    int x = 0;
    for (int c = 0; c < col; ++c)
        x += m_cols[static_cast<size_t>(c)].nCurSize + m_cxSplitter;
    *lpRect = CRect(x, y, x + m_cols[static_cast<size_t>(col)].nCurSize, y + m_rows[static_cast<size_t>(row)].nCurSize);
}

void CSplitterWnd::RecalcLayout()
{
    if (m_hWnd == nullptr || m_nRows == 0)
        return;
    CRect client;
    GetClientRect(&client);
    Layout(m_rows, client.Height(), m_cySplitter);
    Layout(m_cols, client.Width(), m_cxSplitter);
    for (int r = 0; r < m_nRows; ++r) {
        for (int c = 0; c < m_nCols; ++c) {
            CWnd* pPane = GetPane(r, c);
            if (pPane == nullptr)
                continue;
            CRect rc;
            GetPaneRect(r, c, &rc);
            pPane->MoveWindow(&rc);
        }
    }
    // The bars are painted by this window itself, so they must be redrawn at their new places.
    Invalidate();
}

void CSplitterWnd::OnSize(UINT, int, int) { RecalcLayout(); }

void CSplitterWnd::OnPaint()
{
    QPainter* painter = QtPaintPainterFromHwnd(m_hWnd);
    if (painter == nullptr)
        return;
    QWidget* w = QtWidgetFromHwnd(m_hWnd);
    painter->fillRect(w->rect(), w->palette().button());
    // Each bar stands out as a raised edge between the panes, so that the user sees
    // where to take hold of it.
    const auto colour = [](int index) {
        const COLORREF c = ::GetSysColor(index);
        return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
    };
    const QColor light = colour(COLOR_BTNHIGHLIGHT), shadow = colour(COLOR_BTNSHADOW), dark = colour(COLOR_3DDKSHADOW);
    const auto drawBar = [&](const QRect& bar, bool across) {
        if (bar.isEmpty())
            return;
        if (across) {
            painter->fillRect(QRect(bar.left(), bar.top(), bar.width(), 1), light);
            // QRect::bottom() is the last row inside the bar. A bar of 6 at y 100 gets light at
            // 100, shadow at 104 and dark at 105, with the button colour between.
            painter->fillRect(QRect(bar.left(), bar.bottom() - 1, bar.width(), 1), shadow);
            painter->fillRect(QRect(bar.left(), bar.bottom(), bar.width(), 1), dark);
        } else {
            painter->fillRect(QRect(bar.left(), bar.top(), 1, bar.height()), light);
            painter->fillRect(QRect(bar.right() - 1, bar.top(), 1, bar.height()), shadow);
            painter->fillRect(QRect(bar.right(), bar.top(), 1, bar.height()), dark);
        }
    };
    int y = 0;
    for (int r = 0; r + 1 < m_nRows; ++r) {
        y += m_rows[static_cast<size_t>(r)].nCurSize;
        drawBar(QRect(0, y, w->width(), m_cySplitter), true);
        y += m_cySplitter;
    }
    // Column bars are painted second and so cover the row bars where they cross.
    int x = 0;
    for (int c = 0; c + 1 < m_nCols; ++c) {
        x += m_cols[static_cast<size_t>(c)].nCurSize;
        drawBar(QRect(x, 0, m_cxSplitter, w->height()), false);
        x += m_cxSplitter;
    }
}

// Rows are tested before columns, so at a crossing the row bar is taken. The offset keeps the grip
// point under the pointer: a press at y 103 on a bar starting at 100 stores 3.
void CSplitterWnd::OnLButtonDown(UINT, CPoint pt)
{
    int y = 0;
    for (int r = 0; r + 1 < m_nRows; ++r) {
        y += m_rows[static_cast<size_t>(r)].nCurSize;
        if (pt.y >= y && pt.y < y + m_cySplitter) {
            m_nTracking = 1 + r;
            m_nTrackOffset = pt.y - y;
            // Capture keeps the moves coming while the pointer is over a pane or outside the
            // window.
            SetCapture();
            return;
        }
        y += m_cySplitter;
    }
    int x = 0;
    for (int c = 0; c + 1 < m_nCols; ++c) {
        x += m_cols[static_cast<size_t>(c)].nCurSize;
        if (pt.x >= x && pt.x < x + m_cxSplitter) {
            m_nTracking = -(1 + c);
            m_nTrackOffset = pt.x - x;
            SetCapture();
            return;
        }
        x += m_cxSplitter;
    }
}

void CSplitterWnd::OnMouseMove(UINT, CPoint pt)
{
    if (m_nTracking == 0)
        return;
    if (m_nTracking > 0) {
        int r = m_nTracking - 1;
        int y = 0;
        for (int k = 0; k < r; ++k)
            y += m_rows[static_cast<size_t>(k)].nCurSize + m_cySplitter;
        // The new size is measured from the top of the row above the bar: for the first row with
        // offset 3, a pointer at 150 gives 147. Zero is the only bound here; Layout applies the
        // minimum and the available space.
        m_rows[static_cast<size_t>(r)].nIdealSize = std::max(0, static_cast<int>(pt.y) - m_nTrackOffset - y);
    } else {
        int c = -m_nTracking - 1;
        int x = 0;
        for (int k = 0; k < c; ++k)
            x += m_cols[static_cast<size_t>(k)].nCurSize + m_cxSplitter;
        m_cols[static_cast<size_t>(c)].nIdealSize = std::max(0, static_cast<int>(pt.x) - m_nTrackOffset - x);
    }
    RecalcLayout();
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint)
{
    if (m_nTracking != 0) {
        // Tracking ends before the capture is released, so later moves no longer resize anything.
        m_nTracking = 0;
        ::ReleaseCapture();
    }
}

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // The message names the window under the pointer, so this is true over the bars and false over
    // a pane, which goes to the base class.
    if (pWnd == this) {
        ::SetCursor(::LoadCursor(nullptr, m_nRows > 1 ? IDC_SIZENS : IDC_SIZEWE));
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

BOOL CSplitterWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
