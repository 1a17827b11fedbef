// CRectAncBoxPage: the "Ancestors" page of a pedigree chart's properties:
// the chart's settings through the shared generation controls, and per
// generation the "Advanced" toggle that switches it to custom text, edited
// in the "Custom Text" dialog by the generation's Change button. Works on
// copies that the box takes back after OK (CRectAncBox::ReadPropertyPages).
#pragma once

#include "boxes/box_sheet.h"
#include "boxes/gen_sizes_and_styles_controls.h"
#include "boxes/text_area.h"

#define IDD_RECT_ANC_BOX_PAGE 700
#define IDC_ANC_RESET_WIDTHS 41567
#define IDC_ANC_RESET_STYLES 41566

class CRectAncBoxPage;

// A generation's Change button: custom text opens the "Custom Text" dialog
// instead of the style options sheet.
class CRectAncBoxPageCustomStyleConfigButton : public CStyleConfigButton {
public:
    BOOL HandleClick(CMyButton* button) override;

    CRectAncBoxPage* m_pPage = nullptr;
    int m_nGeneration = -1;
};

class CRectAncBoxPage : public CBoxPageBase {
    DECLARE_MESSAGE_MAP()
public:
    explicit CRectAncBoxPage(CReg* reg);
    BOOL OnInitDialog() override;

    // The toggle of generation i clicked (or set by the exchange).
    void OnAdvanced(int generation);
    // The row shows "Custom" or the options, and its toggle matches the mask.
    void RefreshRow(int generation);
    // Edits generation i's custom text; FALSE when cancelled.
    BOOL EditCustomText(int generation);
    void ResetStyles();
    void ResetWidths();

    CRectAncBoxData m_settings;
    DWORD m_dwCustomTextMask = 0;
    CTextArea m_aCustomTexts[RECT_ANC_MAX_GENERATIONS];
    CGenSizesAndStylesControls m_ctrls;
    CRectAncBoxPageCustomStyleConfigButton m_aButtons[RECT_ANC_MAX_GENERATIONS];
    BOOL m_bSettingToggles = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnAdvancedClicked(UINT id);
    void OnGenderClicked() { m_ctrls.UpdateColourStates(); }
    void OnTitlesClicked() { m_ctrls.UpdateTitleStates(); }
    void OnCountChanged() { m_ctrls.OnCountChanged(); }
};
