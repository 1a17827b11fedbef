// The wizard forms of the form templates: a sheet captioned with the
// template's wizard caption (CFormTemplateSheet), and for document forms a
// main page holding the template dialog's choices (layout, style,
// printer/paper) as a wizard page (CDocFormTemplatePage) in a sheet that
// knows it (CDocFormTemplateSheet). Specialised templates add their own pages
// after the main page.
#pragma once

#include "forms/form_template_dlg.h"
#include "ui/my_property_sheet.h"

class CFormTemplateSheet : public CMyPropertySheet {
public:
    CFormTemplateSheet(CFormTemplate* pTemplate, CWnd* pParent, BOOL bIsForm);

    CWnd* m_pOwner;
    CFormTemplate* m_pTemplate;
    BOOL m_bIsForm;
};

// The template's choices on a wizard page. The layout, printer/paper and sample
// controls behave as on the template dialog; a style change is offered to the
// derived page (not while the page fills its controls).
class CDocFormTemplatePage : public CMyPropertyPage {
public:
    CDocFormTemplatePage(UINT nTemplateId, CFormTemplate* pTemplate, CReg* pReg, LPCTSTR pszLayoutName, int nStyle,
                         BOOL bIsForm);

    BOOL OnInitDialog() override;
    // Back from a later page: the sample shows what the wizard builds now.
    BOOL OnSetActive() override;
    // The style chosen in the style combo now; the data's style when none is.
    int GetChosenStyle() const;

    CDocFormTemplateData m_data;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The user chose another style; base: nothing.
    virtual void OnStyleChanged() {}
    // The user chose another layout (the data has taken it); base: nothing.
    virtual void OnLayoutChosen() {}
    afx_msg void OnLayoutChange();
    afx_msg void OnStyleChange();
    afx_msg void OnPrinterConfigChange();
    afx_msg LRESULT OnConfigEdited(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class CDocFormTemplatePagePrinterConfigsCmd : public CCmd<CDocFormTemplatePage> {
public:
    using CCmd<CDocFormTemplatePage>::CCmd;
    void Execute() override { m_pTarget->m_data.RunPrinterConfigs(); }
};

class CDocFormTemplateSheet : public CFormTemplateSheet {
public:
    using CFormTemplateSheet::CFormTemplateSheet;

    // Adds the page whose choices build the form; it comes first.
    void AddMainPage(CDocFormTemplatePage* pPage);

    CDocFormTemplatePage* m_pMainPage = nullptr;
};

// The choices of a template dialog, or of a template wizard's main page; null
// for anything else.
CDocFormTemplateData* FindDocFormTemplateData(CMyDlgOrSheetMixin* pDialog);
