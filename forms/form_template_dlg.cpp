/*
 * Holds the choices made in a template dialog or wizard page and keeps a sample of the resulting
 * form in step with them. The data object is filled from the template's defaults, exchanged with
 * the controls, and read back by the template when it builds a form. The dialog class forwards its
 * messages to that object. Two flags guard the sample: one is up while the controls are being
 * filled, the other until initialisation is done and during a layout change.
 */
#include "forms/form_template_dlg.h"

#include "document/reg_doc.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "forms/doc_form.h"
#include "forms/doc_form_template_sheet.h"
#include "foundation/term_expansion.h"
#include "storage/reg.h"
#include "ui/my_data_exchange.h"

namespace {

const char* const kTemplateHint = "When you subsequently create a form from this template, you can then make further "
                                  "~customisations~ using Design Mode (on the Form menu).";

// Gives null both for a null register and for a document of another class, so callers test one
// result for both.
CRegDoc* DocumentOf(CReg* pReg) { return pReg != nullptr ? dynamic_cast<CRegDoc*>(pReg->GetDocument()) : nullptr; }

// The dialog, or the wizard of the page, whose choices the owner shows.
CMyDlgOrSheetMixin* OwningDialog(CWnd* pOwner)
{
    // A page is tried first because its choices are reached through the sheet that holds it. For
    // other windows the cast crosses from the window base to the mixin base and gives null when
    // the class lacks the mixin.
    if (auto* pPage = dynamic_cast<CMyPropertyPage*>(pOwner))
        return pPage->GetSheet();
    return dynamic_cast<CMyDlgOrSheetMixin*>(pOwner);
}

} // namespace

// ---- CFormTemplateData

CFormTemplateData::CFormTemplateData(CWnd* pOwner, CFormTemplate* pTemplate, CReg* pReg, LPCTSTR pszLayoutName,
                                     int nStyle, BOOL bIsForm)
    : m_pOwner(pOwner), m_nStyle(-1), m_pTemplate(pTemplate), m_pReg(pReg), m_bIsForm(bIsForm), m_bFilling(FALSE),
      m_bRefreshSuppressed(TRUE)
{
    // The template's defaults go in first and the arguments override them only when they carry a
    // choice: an empty name or a negative style keeps the default, while style 0 counts as a real
    // choice.
    if (m_pTemplate != nullptr) {
        m_strLayoutName = m_pTemplate->m_defaultOptions.m_strLayoutName;
        m_nStyle = m_pTemplate->m_defaultOptions.m_nStyle;
    }
    if (pszLayoutName != nullptr && *pszLayoutName != '\0')
        m_strLayoutName = pszLayoutName;
    if (nStyle >= 0)
        m_nStyle = nStyle;
    if (m_pTemplate != nullptr && m_pReg != nullptr && m_pReg->GetConfig() != nullptr)
        m_pReg->GetConfig()->GetTemplateEntries(m_pTemplate, m_styles, m_styleNames);
}

void CFormTemplateData::Exchange(CDataExchange* pDX)
{
    m_bFilling = TRUE;
    if (pDX->m_pDlgWnd->GetDlgItem(IDC_FORM_TEMPLATE_LAYOUT) != nullptr && m_pTemplate != nullptr) {
        DDX_MyComboBox(pDX, IDC_FORM_TEMPLATE_LAYOUT, m_layoutCombo);
        // The exchange runs again on each load and save, so the names are added only to an empty
        // list; otherwise they would pile up. The list must be filled before the selection below
        // is exchanged.
        if (m_layoutCombo.GetCount() == 0) {
            const CStringArray& names = m_pTemplate->GetLayoutNames();
            for (INT_PTR i = 0; i < names.GetSize(); ++i)
                m_layoutCombo.AddString(names[i]);
        }
        DDX_ComboSelText(pDX, IDC_FORM_TEMPLATE_LAYOUT, m_strLayoutName, 0);
    }
    if (pDX->m_pDlgWnd->GetDlgItem(IDC_FORM_TEMPLATE_STYLE) != nullptr) {
        DDX_MyComboBox(pDX, IDC_FORM_TEMPLATE_STYLE, m_styleCombo);
        DDX_ComboValue(pDX, IDC_FORM_TEMPLATE_STYLE, m_nStyle, m_styles, m_styleNames, nullptr);
    }
    m_bFilling = FALSE;
}

void CFormTemplateData::TakeChosenStyle()
{
    // The style is taken from the item's data, not its position: the first entry with data 3 gives
    // style 3. With no combo window or no selection the current style stays.
    const int nChosen = m_styleCombo.GetSafeHwnd() != nullptr ? m_styleCombo.GetCurSel() : -1;
    if (nChosen >= 0)
        m_nStyle = static_cast<int>(m_styleCombo.GetItemData(nChosen));
}

void CFormTemplateData::Initialise()
{
    CWnd* pLayout = m_pOwner->GetDlgItem(IDC_FORM_TEMPLATE_LAYOUT);
    // A list with a single entry offers no choice, so it is shown disabled; the same holds for the
    // styles below.
    if (pLayout != nullptr)
        pLayout->EnableWindow(m_pTemplate != nullptr && m_pTemplate->GetLayoutNames().GetSize() > 1);
    CWnd* pStyle = m_pOwner->GetDlgItem(IDC_FORM_TEMPLATE_STYLE);
    if (pStyle != nullptr)
        pStyle->EnableWindow(m_styles.GetSize() > 1);
    CWnd* pHint = m_pOwner->GetDlgItem(IDC_FORM_TEMPLATE_HINT);
    if (pHint != nullptr)
        pHint->SetWindowText(m_bIsForm ? CString() : ExpandTermsText(kTemplateHint));
    m_bRefreshSuppressed = FALSE;
}

// ---- CDocFormTemplateData

CDocFormTemplateData::CDocFormTemplateData(CWnd* pOwner, CFormTemplate* pTemplate, CReg* pReg, LPCTSTR pszLayoutName,
                                           int nStyle, BOOL bIsForm)
    : CFormTemplateData(pOwner, pTemplate, pReg, pszLayoutName, nStyle, bIsForm), m_printerConfigCtrls(DocumentOf(pReg))
{
    // The base constructor has settled the layout name by now, which the page settings are read
    // from.
    TakeLayoutPageSettings();
}

void CDocFormTemplateData::TakeLayoutPageSettings()
{
    // A layout is held as form text, so it is loaded into a temporary form to get at its page
    // settings. The copy replaces m_formData as a whole, including a printer/paper configuration
    // picked earlier; without a template the settings of a new form are used.
    CDocForm scratch;
    if (m_pTemplate != nullptr)
        scratch.LoadFromString(m_pTemplate->GetLayoutText(m_strLayoutName));
    m_formData.CopyFrom(scratch.m_data);
}

void CDocFormTemplateData::Exchange(CDataExchange* pDX)
{
    CFormTemplateData::Exchange(pDX);
    CRegDoc* pDoc = DocumentOf(m_pReg);
    if (pDoc == nullptr || pDoc->GetPrinterConfigs() == nullptr ||
        pDX->m_pDlgWnd->GetDlgItem(IDC_FORM_TEMPLATE_PRINTER_CONFIG) == nullptr)
        return;
    // The base's exchange has lowered the flag again, so it is raised anew while the configuration
    // controls are filled.
    m_bFilling = TRUE;
    pDoc->GetPrinterConfigs()->ExchangeRefCtrls(pDX, IDC_FORM_TEMPLATE_PRINTER_CONFIG,
                                                IDC_FORM_TEMPLATE_PRINTER_CONFIG_EDIT, m_printerConfigCtrls,
                                                m_formData.m_strPrinterConfigName, pDoc, 0, 0);
    m_bFilling = FALSE;
}

void CDocFormTemplateData::OnLayoutChanged()
{
    if (m_bFilling || m_pOwner == nullptr)
        return;
    // The layout name must be updated before the page settings, which are read from the layout of
    // that name.
    m_strLayoutName = m_layoutCombo.GetSelectedText();
    TakeLayoutPageSettings();
    // Selecting the name must not redraw the sample halfway through the change. The earlier state
    // is put back rather than FALSE, so a change during initialisation does not lift the
    // suppression early. The redraw is left to the caller.
    const BOOL bSuppressed = m_bRefreshSuppressed;
    m_bRefreshSuppressed = TRUE;
    if (m_printerConfigCtrls.GetNameControl() != nullptr)
        m_printerConfigCtrls.SelectName(m_formData.m_strPrinterConfigName);
    m_bRefreshSuppressed = bSuppressed;
}

void CDocFormTemplateData::Initialise()
{
    m_bRefreshSuppressed = TRUE;
    CFormTemplateData::Initialise();
    if (m_pOwner != nullptr)
        m_sample.CreateInPlaceOf(m_pOwner, IDC_FORM_TEMPLATE_SAMPLE_PLACE, IDC_FORM_TEMPLATE_SAMPLE,
                                 IDC_FORM_TEMPLATE_SAMPLE_STATUS, m_pReg, GetShownRecord(m_pReg));
    m_bRefreshSuppressed = FALSE;
    // The sample is drawn last, because RefreshSample does nothing until the sample window exists
    // and the suppression is lifted.
    RefreshSample();
}

CString CDocFormTemplateData::BuildSampleText()
{
    if (m_pTemplate == nullptr)
        return CString();
    CMyDlgOrSheetMixin* pDialog = OwningDialog(m_pOwner);
    // BuildForm reads the choices through the dialog, not from this object. If the dialog leads to
    // no data or to another data object, the build would use the wrong choices, so the plain
    // layout text is shown, without the content the template adds for the style.
    if (pDialog == nullptr || FindDocFormTemplateData(pDialog) != this)
        return m_pTemplate->GetLayoutText(m_strLayoutName);
    CString strText;
    int nImageIndex = -1;
    m_pTemplate->BuildForm(0, m_pReg, pDialog, strText, nImageIndex, "");
    return strText;
}

void CDocFormTemplateData::RefreshSample()
{
    if (m_bRefreshSuppressed || m_bFilling || m_sample.GetSafeHwnd() == nullptr)
        return;
    // The style must be taken before the build, which reads m_nStyle; the style list's handler
    // relies on this and only calls here.
    TakeChosenStyle();
    // The configuration is read from the control because a fresh pick in the list has not yet
    // reached m_formData.
    const CString strConfig = m_printerConfigCtrls.GetNameControl() != nullptr ? m_printerConfigCtrls.GetSelectedName()
                                                                               : m_formData.m_strPrinterConfigName;
    m_sample.ShowForm(BuildSampleText(), strConfig);
}

void CDocFormTemplateData::RunPrinterConfigs()
{
    CRegDoc* pDoc = DocumentOf(m_pReg);
    if (pDoc == nullptr || pDoc->GetPrinterConfigs() == nullptr)
        return;
    CString strChosen;
    const CString strSelected = m_printerConfigCtrls.GetSelectedName();
    if (!pDoc->GetPrinterConfigs()->RunObjectsDlg(pDoc, &strChosen, strSelected))
        return;
    // If nothing was chosen, the refilled list returns to the earlier selection. The name is then
    // read back from the control, so that m_formData agrees with what the list shows.
    m_printerConfigCtrls.Refill(strChosen.IsEmpty() ? LPCTSTR(strSelected) : LPCTSTR(strChosen));
    m_formData.m_strPrinterConfigName = m_printerConfigCtrls.GetSelectedName();
    RefreshSample();
}

// ---- CDocFormTemplateDlg

BEGIN_MESSAGE_MAP(CDocFormTemplateDlg, CMyDialog)
    ON_CBN_SELCHANGE(IDC_FORM_TEMPLATE_LAYOUT, &CDocFormTemplateDlg::OnLayoutChange)
    ON_CBN_SELCHANGE(IDC_FORM_TEMPLATE_STYLE, &CDocFormTemplateDlg::OnStyleChange)
    ON_CBN_SELCHANGE(IDC_FORM_TEMPLATE_PRINTER_CONFIG, &CDocFormTemplateDlg::OnPrinterConfigChange)
    ON_MESSAGE(WM_CONFIG_OBJECT_EDITED, &CDocFormTemplateDlg::OnConfigEdited)
    ON_CMD(IDC_FORM_TEMPLATE_PRINTER_CONFIGS, CDocFormTemplateDlgPrinterConfigsCmd, CMDKIND_PLAIN)
END_MESSAGE_MAP()

CDocFormTemplateDlg::CDocFormTemplateDlg(UINT nTemplateId, CFormTemplate* pTemplate, CReg* pReg, LPCTSTR pszLayoutName,
                                         int nStyle, CWnd* pParent, BOOL bIsForm)
    : CMyDialog(nTemplateId, pParent), m_data(this, pTemplate, pReg, pszLayoutName, nStyle, bIsForm)
{}

BOOL CDocFormTemplateDlg::OnInitDialog()
{
    // The base's initialisation runs the first exchange, which attaches and fills the lists;
    // Initialise needs that done, since drawing the sample reads the style selection.
    const BOOL bResult = CMyDialog::OnInitDialog();
    m_data.Initialise();
    return bResult;
}

void CDocFormTemplateDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    m_data.Exchange(pDX);
}

void CDocFormTemplateDlg::OnLayoutChange()
{
    // The new layout's name and page settings must be in place before the redraw, or the sample
    // would show the previous layout.
    m_data.OnLayoutChanged();
    m_data.RefreshSample();
}

void CDocFormTemplateDlg::OnStyleChange() { m_data.RefreshSample(); }

void CDocFormTemplateDlg::OnPrinterConfigChange() { m_data.RefreshSample(); }

LRESULT CDocFormTemplateDlg::OnConfigEdited(WPARAM, LPARAM)
{
    // The selection is the same, but the edited object may be the configuration the sample is
    // drawn with, so it is drawn again.
    m_data.RefreshSample();
    return 0;
}
