#include "forms/doc_form_template_sheet.h"

// ---- CDocFormTemplatePage

BEGIN_MESSAGE_MAP(CDocFormTemplatePage, CMyPropertyPage)
    ON_CBN_SELCHANGE(IDC_FORM_TEMPLATE_LAYOUT, &CDocFormTemplatePage::OnLayoutChange)
    ON_CMD(IDC_FORM_TEMPLATE_PRINTER_CONFIGS, CDocFormTemplatePagePrinterConfigsCmd, CMDKIND_PLAIN)
END_MESSAGE_MAP()

CDocFormTemplatePage::CDocFormTemplatePage(UINT nTemplateId, CFormTemplate* pTemplate, CReg* pReg,
                                           LPCTSTR pszLayoutName, int nStyle, BOOL bIsForm)
    : CMyPropertyPage(nTemplateId), m_data(this, pTemplate, pReg, pszLayoutName, nStyle, bIsForm)
{}

BOOL CDocFormTemplatePage::OnInitDialog()
{
    const BOOL bResult = CMyPropertyPage::OnInitDialog();
    m_data.Initialise();
    return bResult;
}

void CDocFormTemplatePage::DoDataExchange(CDataExchange* pDX)
{
    CMyPropertyPage::DoDataExchange(pDX);
    m_data.Exchange(pDX);
}

void CDocFormTemplatePage::OnLayoutChange() { m_data.OnLayoutChanged(); }

// ---- CDocFormTemplateSheet

CDocFormTemplateSheet::CDocFormTemplateSheet(CFormTemplate* pTemplate, CReg* pReg, CWnd* pParent, BOOL bIsForm)
    : CMyPropertySheet(pTemplate != nullptr ? LPCTSTR(pTemplate->GetWizardCaption(bIsForm)) : "", pParent),
      m_pTemplate(pTemplate), m_pOwner(pReg), m_bIsForm(bIsForm)
{
    m_bOwnPages = TRUE;
    SetWizardMode();
}

void CDocFormTemplateSheet::SetMainPage(CDocFormTemplatePage* pPage)
{
    m_pMainPage = pPage;
    pPage->m_bHasPrevious = FALSE;
    AddPage(pPage);
}

CDocFormTemplateData* FindDocFormTemplateData(CMyDlgOrSheetMixin* pDialog)
{
    if (auto* pTemplateDlg = dynamic_cast<CDocFormTemplateDlg*>(pDialog))
        return &pTemplateDlg->m_data;
    auto* pSheet = dynamic_cast<CDocFormTemplateSheet*>(pDialog);
    return pSheet != nullptr && pSheet->GetMainPage() != nullptr ? &pSheet->GetMainPage()->m_data : nullptr;
}
