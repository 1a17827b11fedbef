/*
 * Applies a view's size once both the size and the status bar are there, whichever comes first.
 * OnSize stores the size as pending and tries at once; DoDataExchange makes the bar and posts a
 * message to try again. ApplyPendingSize lets PositionStatusBar take the bar's strip off the
 * rectangle before LayoutControls gets the rest, and forgets the size only when both succeed. The
 * bar is built once, so m_bHasStatusBar and the pane fields must be set before the exchange that
 * makes it.
 */
#include "app/status_bar_view.h"

#include "platform/gui/dc.h"
#include "platform/gui/document.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/paint_dc.h"
#include "ui/my_cmd_ui.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CStatusBarView, CNoScrollFormView)

namespace {

// The control id of a view's status bar.
const UINT kStatusBarId = 1;

} // namespace

BEGIN_MESSAGE_MAP(CStatusBarView, CNoScrollFormView)
    ON_WM_SIZE()
    ON_MESSAGE(WM_APPLY_PENDING_SIZE, &CStatusBarView::OnApplyPendingSize)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CStatusBarView::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CStatusBarView::CStatusBarView(UINT templateId)
    : CNoScrollFormView(templateId), m_bHasStatusBar(FALSE), m_pPaneTextIds(nullptr), m_nPaneCount(0),
      m_nPendingWidth(0), m_nPendingHeight(0), m_nBarHeight(0)
{}

CStatusBarView::~CStatusBarView() = default;

void CStatusBarView::DoDataExchange(CDataExchange* pDX)
{
    CNoScrollFormView::DoDataExchange(pDX);
    if (m_bHasStatusBar && m_statusBar.GetSafeHwnd() == nullptr &&
        m_statusBar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kStatusBarId)) {
        CClientDC dc(&m_statusBar);
        CFont* font = m_statusBar.GetFont();
        CFont* oldFont = font != nullptr ? dc.SelectObject(font) : nullptr;
        int textHeight = dc.GetTextExtent("Ag", 2).cy;
        if (m_nPaneCount > 0) {
            // Each pane is as wide as its text; one more part takes the rest.
            std::vector<int> rights;
            int right = 0;
            for (int i = 0; i < m_nPaneCount; ++i) {
                CString text;
                text.LoadString(m_pPaneTextIds[i]);
                const CSize extent = dc.GetTextExtent(text, text.GetLength());
                // SetParts takes right edges, not widths: texts 40 and 60 pixels wide give 44 and
                // 108, and the closing -1 runs to the bar's end.
                right += extent.cx + 4;
                rights.push_back(right);
                textHeight = std::max(textHeight, static_cast<int>(extent.cy));
            }
            rights.push_back(-1);
            m_statusBar.SetParts(static_cast<int>(rights.size()), rights.data());
            m_statusBar.SetSimple(FALSE);
            m_statusBar.SetMinHeight(textHeight + 6);
        } else {
            m_statusBar.SetSimple(TRUE);
        }
        if (oldFont != nullptr)
            dc.SelectObject(oldFont);
        CRect bar;
        m_statusBar.GetWindowRect(&bar);
        // The larger height counts: a bar 20 high with text 16 high gives 22.
        m_nBarHeight = std::max(static_cast<int>(bar.Height()), textHeight + 6);
    }
    // Posted, so the layout runs after this exchange has returned.
    PostMessage(WM_APPLY_PENDING_SIZE);
}

LRESULT CStatusBarView::OnApplyPendingSize(WPARAM, LPARAM)
{
    // When OnSize has already applied the size nothing is pending, and the views are not updated
    // again.
    if (ApplyPendingSize())
        if (CDocument* document = GetDocument())
            document->UpdateAllViews(nullptr);
    return 0;
}

LRESULT CStatusBarView::SetStatusText(const char* text)
{
    if (m_statusBar.GetSafeHwnd() == nullptr)
        return 0;
    // Parts count from 0, so with three panes the text goes to part 3, the one after them.
    const int part = m_nPaneCount > 0 ? m_nPaneCount : SB_SIMPLEID;
    return m_statusBar.SetText(text, part, SBT_NOBORDERS);
}

void CStatusBarView::OnSize(UINT nType, int cx, int cy)
{
    CNoScrollFormView::OnSize(nType, cx, cy);
    m_nPendingWidth = cx;
    m_nPendingHeight = cy;
    ApplyPendingSize();
}

BOOL CStatusBarView::ApplyPendingSize()
{
    // Zero stands for no waiting size.
    if (m_nPendingWidth <= 0 || m_nPendingHeight <= 0)
        return FALSE;
    CRect layout(0, 0, m_nPendingWidth, m_nPendingHeight);
    if (!PositionStatusBar(&layout) || !LayoutControls(&layout))
        return FALSE;
    m_nPendingWidth = 0;
    m_nPendingHeight = 0;
    return TRUE;
}

BOOL CStatusBarView::PositionStatusBar(LPRECT layout)
{
    if (!m_bHasStatusBar)
        return TRUE;
    if (m_statusBar.GetSafeHwnd() == nullptr)
        return FALSE;
    // With a layout 300 high and a bar of 22, the bar starts at 278 and the controls keep 0 to
    // 278.
    const int top = layout->bottom - m_nBarHeight;
    m_statusBar.MoveWindow(layout->left, top, layout->right - layout->left, m_nBarHeight);
    layout->bottom = top;
    return TRUE;
}

BOOL CStatusBarView::LayoutControls(LPRECT) { return TRUE; }

LRESULT CStatusBarView::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    // Edit boxes without a handler become read-only rather than grey.
    CMyCmdUI state;
    state.m_bReadOnlyForEdits = TRUE;
    UpdateDialogControls(this, TRUE, &state);
    return 0;
}
