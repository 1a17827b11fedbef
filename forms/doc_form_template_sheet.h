// The wizard form of a document template's dialog: CDocFormTemplateSheet, captioned with
// the template's wizard caption, whose first page (CDocFormTemplatePage) chooses the
// layout, the style and the printer/paper configuration as the template dialog does.
// Templates that ask more add pages of their own after it (cover_sheet_template_sheet.h).
#pragma once

#include "forms/form_template_dlg.h"
#include "ui/my_property_sheet.h"

class CDocFormTemplatePage : public CMyPropertyPage {
public:
    CDocFormTemplatePage(UINT nTemplateId, CFormTemplate* pTemplate, CReg* pReg, LPCTSTR pszLayoutName, int nStyle,
                         BOOL bIsForm);

    BOOL OnInitDialog() override;

    CDocFormTemplateData m_data;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnLayoutChange();
    DECLARE_MESSAGE_MAP()
};

class CDocFormTemplatePagePrinterConfigsCmd : public CCmd<CDocFormTemplatePage> {
public:
    using CCmd<CDocFormTemplatePage>::CCmd;
    void Execute() override { m_pTarget->m_data.RunPrinterConfigs(); }
};

class CDocFormTemplateSheet : public CMyPropertySheet {
public:
    // The caller adds the pages, the main page first (SetMainPage).
    CDocFormTemplateSheet(CFormTemplate* pTemplate, CReg* pReg, CWnd* pParent, BOOL bIsForm);

    // Adds the page that holds the layout, style and printer/paper choices; the sheet
    // owns it.
    void SetMainPage(CDocFormTemplatePage* pPage);
    CDocFormTemplatePage* GetMainPage() const { return m_pMainPage; }

    CFormTemplate* m_pTemplate;
    CReg* m_pOwner;
    BOOL m_bIsForm;

private:
    CDocFormTemplatePage* m_pMainPage = nullptr;
};

// The choices of a template dialog or of a wizard's main page; null for anything else.
CDocFormTemplateData* FindDocFormTemplateData(CMyDlgOrSheetMixin* pDialog);
