// The pedigree form wizard: the Layout page (the template's layout, the
// overall style and the printer/paper) and the Details page (the chart's
// generations, widths, styles, colours, titles and lines, and the details of
// the animal itself shown in the form's heading). The Details page starts
// from the overall style's defaults and follows every change of the overall
// style on the Layout page.
#pragma once

#include "boxes/gen_sizes_and_styles_controls.h"
#include "forms/doc_form_template_sheet.h"
#include "forms/rect_anc_doc_form_template.h"

#define IDD_RECT_ANC_TEMPLATE_LAYOUT 701
#define IDD_RECT_ANC_TEMPLATE_DETAILS 702
#define IDC_RECT_ANC_TEMPLATE_INSTRUCTIONS 41576
#define IDC_RECT_ANC_TEMPLATE_RESET_STYLES 41577
#define IDC_RECT_ANC_TEMPLATE_RESET_WIDTHS 41578
#define IDC_RECT_ANC_TEMPLATE_HEADING 41579

class CRectAncDocFormTemplateSheet;

class CRectAncDocFormTemplateMainPage : public CDocFormTemplatePage {
public:
    CRectAncDocFormTemplateMainPage(CRectAncDocFormTemplate* pTemplate, CReg* pReg, LPCTSTR pszLayoutName, int nStyle,
                                    BOOL bIsForm);

protected:
    // The Details page takes the new overall style's defaults.
    void OnStyleChanged() override;
    // The Details page takes the grid and count the layout is named for.
    void OnLayoutChosen() override;
};

class CRectAncDocFormTemplatePage : public CMyPropertyPage {
    DECLARE_MESSAGE_MAP()
public:
    CRectAncDocFormTemplatePage(CRectAncDocFormTemplate* pTemplate, CReg* pReg, int nPreset);
    BOOL OnInitDialog() override;

    // The overall style's defaults: every generation's styles and the heading
    // details.
    void ApplyStyleDefaults();
    // Another overall style chosen: the count in the edit (when valid) and the
    // new style's defaults, shown at once.
    void OnOverallStyleChanged(int nPreset);
    void ResetStyles() { OnOverallStyleChanged(m_nPreset); }
    // The grid and count a built-in layout is named for ("k5"), with the
    // count's widths and the overall style's defaults; shown at once.
    void TakeLayout(LPCTSTR pszLayoutName);
    void ResetWidths();

    CRectAncDocFormTemplate* m_pTemplate;
    CReg* m_pReg;
    CRectAncDocFormTemplateData m_settings;
    int m_nPreset;
    CGenSizesAndStylesControls m_ctrls;
    CStyleConfigButton m_aButtons[RECT_ANC_MAX_GENERATIONS];
    CStyleConfigButton m_headingButton;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnGenderClicked() { m_ctrls.UpdateColourStates(); }
    void OnTitlesClicked() { m_ctrls.UpdateTitleStates(); }
    void OnCountChanged() { m_ctrls.OnCountChanged(); }
};

class CRectAncDocFormTemplateSheet : public CDocFormTemplateSheet {
public:
    CRectAncDocFormTemplateSheet(CRectAncDocFormTemplate* pTemplate, CReg* pReg, LPCTSTR pszLayoutName, int nStyle,
                                 CWnd* pParent, BOOL bIsForm);

    CRectAncDocFormTemplateMainPage* m_pLayoutPage;
    CRectAncDocFormTemplatePage* m_pDetailsPage;
};
