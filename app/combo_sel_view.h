// CComboSelView: a status-bar view with a selection combo box and its label
// across the top; the controls below start under the combo box.
#pragma once

#include "app/status_bar_view.h"
#include "ui/my_combo_box.h"
#include "ui/my_static.h"

#define IDC_COMBO_SEL_LABEL 39116
#define IDC_COMBO_SEL 39115
// The template with only the label " View:" and the combo box.
#define IDD_COMBO_SEL_VIEW 636

class CComboSelView : public CStatusBarView {
    DECLARE_DYNAMIC(CComboSelView)
public:
    explicit CComboSelView(UINT templateId);
    ~CComboSelView() override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PositionStatusBar(LPRECT layout) override;
    // The combo box's place in the top row; the base stretches it to the
    // layout rectangle's right edge.
    virtual void AdjustComboRect(LPRECT comboRect, LPCRECT layout);

    CMyStatic m_label;
    CMyComboBox m_combo;
};
