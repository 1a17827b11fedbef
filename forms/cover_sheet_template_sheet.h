// The pedigree cover sheet's wizard: the "Layout" page (687) chooses the layout, the
// overall style and the printer/paper as every document template does; the "Details"
// page (688) shows the details the cover sheet will print - the defaults of the chosen
// overall style - and lets the user change them with the style options button or go
// back to the defaults with "Reset". Choosing another overall style on the first page
// replaces the details with that style's defaults.
#pragma once

#include "boxes/style_config_button.h"
#include "forms/doc_form_template_sheet.h"

#define IDD_COVER_SHEET_TEMPLATE_LAYOUT 687
#define IDD_COVER_SHEET_TEMPLATE_DETAILS 688
#define IDC_COVER_SHEET_DETAILS_TEXT 41365
#define IDC_COVER_SHEET_DETAILS_CHANGE 41366
#define IDC_COVER_SHEET_DETAILS_RESET 41367

class CCoverSheetDocFormTemplateSheet;

class CCoverSheetDocFormTemplatePage : public CMyPropertyPage {
public:
    // Starts with the defaults of the style kind for the overall style, so that a
    // wizard that is never shown builds the style's own cover sheet.
    CCoverSheetDocFormTemplatePage(int nStyleKind, int nStyleFlags, CReg* pReg);

    BOOL OnInitDialog() override;
    // Keeps the overall style and takes its default details.
    void SetStyleFlags(int nStyleFlags);
    // The defaults of the current overall style, shown on the button.
    void ResetOptions();

    CStyleOptions m_options;
    int m_nStyleFlags;
    int m_nStyleKind;
    CReg* m_pReg;
    CStyleConfigButton m_button;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()
};

class CCoverSheetDocFormTemplateResetStyleCmd : public CCmd<CCoverSheetDocFormTemplatePage> {
public:
    using CCmd<CCoverSheetDocFormTemplatePage>::CCmd;
    void Execute() override { m_pTarget->ResetOptions(); }
};

class CCoverSheetDocFormTemplateMainPage : public CDocFormTemplatePage {
public:
    CCoverSheetDocFormTemplateMainPage(CFormTemplate* pTemplate, CReg* pReg, LPCTSTR pszLayoutName, int nStyle,
                                       BOOL bIsForm);

    CCoverSheetDocFormTemplateSheet* GetCoverSheet() const;

protected:
    afx_msg void OnStyleChange();
    DECLARE_MESSAGE_MAP()
};

class CCoverSheetDocFormTemplateSheet : public CDocFormTemplateSheet {
public:
    // The layout page, then the details page for the style the layout page starts with.
    CCoverSheetDocFormTemplateSheet(CFormTemplate* pTemplate, int nStyleKind, CReg* pReg, LPCTSTR pszLayoutName,
                                    int nStyle, CWnd* pParent, BOOL bIsForm);

    CCoverSheetDocFormTemplatePage* m_pDetailsPage = nullptr;
};
