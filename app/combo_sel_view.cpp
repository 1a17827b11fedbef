/*
 * Keeps a labelled combo box across the top of a status-bar view. The first data exchange attaches
 * both controls; PositionStatusBar then lets the base class lay out first, places the combo box
 * through AdjustComboRect, and lowers the layout's top so that what follows starts beneath it.
 */
#include "app/combo_sel_view.h"

#include "platform/gui/data_exchange.h"
#include "ui/my_data_exchange.h"

IMPLEMENT_DYNAMIC(CComboSelView, CStatusBarView)

CComboSelView::CComboSelView(UINT templateId) : CStatusBarView(templateId) {}

CComboSelView::~CComboSelView() = default;

void CComboSelView::DoDataExchange(CDataExchange* pDX)
{
    CStatusBarView::DoDataExchange(pDX);
    // Read before the controls are attached, so that later exchanges do not align the label again.
    const BOOL attachingLabel = m_label.GetSafeHwnd() == nullptr;
    DDX_MyControl(pDX, IDC_COMBO_SEL_LABEL, m_label);
    DDX_MyComboBox(pDX, IDC_COMBO_SEL, m_combo);
    if (attachingLabel && m_label.GetSafeHwnd() != nullptr && m_combo.GetSafeHwnd() != nullptr) {
        // The label stands level with the combo box, in its font.
        CRect combo, label;
        m_combo.GetWindowRect(&combo);
        ScreenToClient(&combo);
        m_label.GetWindowRect(&label);
        ScreenToClient(&label);
        m_label.MoveWindow(label.left, combo.top, label.Width(), combo.Height());
        m_label.SetFont(m_combo.GetFont());
    }
}

BOOL CComboSelView::PositionStatusBar(LPRECT layout)
{
    if (m_combo.GetSafeHwnd() == nullptr)
        return FALSE;
    if (!CStatusBarView::PositionStatusBar(layout))
        return FALSE;
    CRect combo;
    m_combo.GetWindowRect(&combo);
    ScreenToClient(&combo);
    AdjustComboRect(&combo, layout);
    m_combo.MoveWindow(&combo);
    // The window just before the combo box in z-order is treated as its label: its right edge is
    // set one pixel short of the box.
    if (CWnd* before = m_combo.GetWindow(GW_HWNDPREV)) {
        CRect label;
        before->GetWindowRect(&label);
        ScreenToClient(&label);
        label.right = combo.left - 1;
        before->MoveWindow(&label);
    }
    layout->top = combo.bottom + 2;
    return TRUE;
}

void CComboSelView::AdjustComboRect(LPRECT comboRect, LPCRECT layout) { comboRect->right = layout->right; }
