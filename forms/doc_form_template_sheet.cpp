/*
 * Runs the wizard sheet and main page of a document form template. The page keeps its state in
 * m_data, which fills the controls and draws the sample; the handlers here update that state
 * first, then call a hook for derived pages, and refresh the sample last.
 * FindDocFormTemplateData() lets other code reach the same state from either kind of dialog.
 */
#include "forms/doc_form_template_sheet.h"

#include "platform/gui/data_exchange.h"

// ---- CFormTemplateSheet

CFormTemplateSheet::CFormTemplateSheet(CFormTemplate* pTemplate, CWnd* pParent, BOOL bIsForm)
    : CMyPropertySheet(pTemplate != nullptr ? LPCTSTR(pTemplate->GetWizardCaption(bIsForm)) : "", pParent),
      m_pOwner(pParent), m_pTemplate(pTemplate), m_bIsForm(bIsForm)
{
    m_bOwnPages = TRUE;
    // The mode must be set before the sheet is shown, as it decides how the window is built.
    SetWizardMode();
}

// ---- CDocFormTemplatePage

BEGIN_MESSAGE_MAP(CDocFormTemplatePage, CMyPropertyPage)
    ON_CBN_SELCHANGE(IDC_FORM_TEMPLATE_LAYOUT, &CDocFormTemplatePage::OnLayoutChange)
    ON_CBN_SELCHANGE(IDC_FORM_TEMPLATE_STYLE, &CDocFormTemplatePage::OnStyleChange)
    ON_CBN_SELCHANGE(IDC_FORM_TEMPLATE_PRINTER_CONFIG, &CDocFormTemplatePage::OnPrinterConfigChange)
    ON_MESSAGE(WM_CONFIG_OBJECT_EDITED, &CDocFormTemplatePage::OnConfigEdited)
    ON_CMD(IDC_FORM_TEMPLATE_PRINTER_CONFIGS, CDocFormTemplatePagePrinterConfigsCmd, CMDKIND_PLAIN)
END_MESSAGE_MAP()

CDocFormTemplatePage::CDocFormTemplatePage(UINT nTemplateId, CFormTemplate* pTemplate, CReg* pReg,
                                           LPCTSTR pszLayoutName, int nStyle, BOOL bIsForm)
    : CMyPropertyPage(nTemplateId), m_data(this, pTemplate, pReg, pszLayoutName, nStyle, bIsForm)
{
    m_bHasPrevious = FALSE;
}

BOOL CDocFormTemplatePage::OnInitDialog()
{
    const BOOL bResult = CMyPropertyPage::OnInitDialog();
    // Follows the base call, so that the controls have been through their first data exchange.
    m_data.Initialise();
    return bResult;
}

void CDocFormTemplatePage::DoDataExchange(CDataExchange* pDX)
{
    CMyPropertyPage::DoDataExchange(pDX);
    m_data.Exchange(pDX);
}

BOOL CDocFormTemplatePage::OnSetActive()
{
    const BOOL bResult = CMyPropertyPage::OnSetActive();
    // Refreshed at each activation, so the sample is also current after the user returns from
    // another page.
    m_data.RefreshSample();
    return bResult;
}

int CDocFormTemplatePage::GetChosenStyle() const
{
    // Before the combo box exists, or while nothing is selected (-1), the stored m_nStyle is the
    // answer. Otherwise the style comes from the item data, so the position in the list need not
    // equal the style number.
    const int nChosen = m_data.m_styleCombo.GetSafeHwnd() != nullptr ? m_data.m_styleCombo.GetCurSel() : -1;
    return nChosen >= 0 ? static_cast<int>(m_data.m_styleCombo.GetItemData(nChosen)) : m_data.m_nStyle;
}

void CDocFormTemplatePage::OnLayoutChange()
{
    // Selection changes that arrive while the controls are being filled are not the user's choice.
    if (m_data.m_bFilling)
        return;
    m_data.OnLayoutChanged();
    // Sits between the two calls so that a derived page sees the new layout and its own changes
    // still reach the sample.
    OnLayoutChosen();
    m_data.RefreshSample();
}

void CDocFormTemplatePage::OnStyleChange()
{
    if (m_data.m_bFilling || m_data.m_bRefreshSuppressed)
        return;
    // Stored before the hook runs, so the hook finds the new style in m_data.
    m_data.m_nStyle = GetChosenStyle();
    OnStyleChanged();
    m_data.RefreshSample();
}

void CDocFormTemplatePage::OnPrinterConfigChange() { m_data.RefreshSample(); }

LRESULT CDocFormTemplatePage::OnConfigEdited(WPARAM, LPARAM)
{
    // Neither parameter is looked at: an edit reported by any control refreshes the sample.
    m_data.RefreshSample();
    return 0;
}

// ---- CDocFormTemplateSheet

void CDocFormTemplateSheet::AddMainPage(CDocFormTemplatePage* pPage)
{
    // Until this is set, FindDocFormTemplateData() returns null for the sheet.
    m_pMainPage = pPage;
    AddPage(pPage);
}

CDocFormTemplateData* FindDocFormTemplateData(CMyDlgOrSheetMixin* pDialog)
{
    // The pointer returned leads into the dialog or its main page and is valid only as long as
    // that object lives. A null or unrelated pDialog fails both casts and gives null.
    if (auto* pTemplateDlg = dynamic_cast<CDocFormTemplateDlg*>(pDialog))
        return &pTemplateDlg->m_data;
    if (auto* pSheet = dynamic_cast<CDocFormTemplateSheet*>(pDialog))
        return pSheet->m_pMainPage != nullptr ? &pSheet->m_pMainPage->m_data : nullptr;
    return nullptr;
}
