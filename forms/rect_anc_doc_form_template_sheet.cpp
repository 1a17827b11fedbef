/*
 * Runs the two pages of the pedigree wizard and keeps the second in step with the first. When the
 * style or layout changes, the Layout page finds the Details page through their common sheet and
 * passes on the new value; the Details page updates its own copy of the settings and then its
 * controls. The sheet creates the Layout page first, because the Details page starts from the
 * style and layout chosen there.
 */
#include "forms/rect_anc_doc_form_template_sheet.h"

#include "boxes/style_config_info.h"
#include "boxes/style_option_presets.h"
#include "ui/cmd_base.h"

namespace {

// Both reset commands need a count the chart can draw in the edit.
class CRectAncDocFormTemplateResetCmdBase : public CCmd<CRectAncDocFormTemplatePage> {
public:
    using CCmd<CRectAncDocFormTemplatePage>::CCmd;
    // A count of 0 means the edit holds no usable number, the same test OnOverallStyleChanged and
    // ResetWidths make before taking the count over.
    BOOL IsEnabled() override { return CCmdBase::IsEnabled() && m_pTarget->m_ctrls.GetEditedCount() != 0; }
};

} // namespace

class CRectAncDocFormTemplateResetStylesCmd : public CRectAncDocFormTemplateResetCmdBase {
public:
    using CRectAncDocFormTemplateResetCmdBase::CRectAncDocFormTemplateResetCmdBase;
    // This goes through OnOverallStyleChanged with the present preset, so the heading details are
    // reset along with the generation styles.
    void Execute() override { m_pTarget->ResetStyles(); }
};

class CRectAncDocFormTemplateResetWidthsCmd : public CRectAncDocFormTemplateResetCmdBase {
public:
    using CRectAncDocFormTemplateResetCmdBase::CRectAncDocFormTemplateResetCmdBase;
    // Styles and heading details stay as they are; only the widths are reset.
    void Execute() override { m_pTarget->ResetWidths(); }
};

// ---- the Layout page

CRectAncDocFormTemplateMainPage::CRectAncDocFormTemplateMainPage(CRectAncDocFormTemplate* pTemplate, CReg* pReg,
                                                                 LPCTSTR pszLayoutName, int nStyle, BOOL bIsForm)
    : CDocFormTemplatePage(IDD_RECT_ANC_TEMPLATE_LAYOUT, pTemplate, pReg, pszLayoutName, nStyle, bIsForm)
{
    // The families are registered as the prefixes of their form names
    // ("Breed + Colour - "); the combo names the overall style alone.
    for (INT_PTR i = 0; i < m_data.m_styleNames.GetSize(); ++i) {
        CString& name = m_data.m_styleNames[i];
        // A name without the ending is kept whole; "Breed + Colour - " loses its last three
        // characters.
        if (name.Right(3) == " - ")
            name = name.Left(name.GetLength() - 3);
    }
}

void CRectAncDocFormTemplateMainPage::OnStyleChanged()
{
    auto* pSheet = dynamic_cast<CRectAncDocFormTemplateSheet*>(GetSheet());
    if (pSheet != nullptr && pSheet->m_pDetailsPage != nullptr)
        pSheet->m_pDetailsPage->OnOverallStyleChanged(m_data.m_nStyle);
}

// Only the name is passed on. TakeLayout looks up its parameter and changes nothing when none is
// registered under that name.
void CRectAncDocFormTemplateMainPage::OnLayoutChosen()
{
    auto* pSheet = dynamic_cast<CRectAncDocFormTemplateSheet*>(GetSheet());
    if (pSheet != nullptr && pSheet->m_pDetailsPage != nullptr)
        pSheet->m_pDetailsPage->TakeLayout(m_data.m_strLayoutName);
}

// ---- the Details page

BEGIN_MESSAGE_MAP(CRectAncDocFormTemplatePage, CMyPropertyPage)
    ON_BN_CLICKED(IDC_ANC_GENDER_CODED, &CRectAncDocFormTemplatePage::OnGenderClicked)
    ON_BN_CLICKED(IDC_ANC_SHOW_TITLES, &CRectAncDocFormTemplatePage::OnTitlesClicked)
    ON_EN_CHANGE(IDC_ANC_GENERATIONS, &CRectAncDocFormTemplatePage::OnCountChanged)
    ON_CMD(IDC_RECT_ANC_TEMPLATE_RESET_STYLES, CRectAncDocFormTemplateResetStylesCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_RECT_ANC_TEMPLATE_RESET_WIDTHS, CRectAncDocFormTemplateResetWidthsCmd, CMDKIND_PLAIN)
END_MESSAGE_MAP()

CRectAncDocFormTemplatePage::CRectAncDocFormTemplatePage(CRectAncDocFormTemplate* pTemplate, CReg* pReg, int nPreset)
    : CMyPropertyPage(IDD_RECT_ANC_TEMPLATE_DETAILS), m_pTemplate(pTemplate), m_pReg(pReg), m_nPreset(nPreset),
      m_ctrls(GENCTRL_GENDER_COLOURS | GENCTRL_TITLES, RECT_ANC_MIN_GENERATIONS, RECT_ANC_MAX_GENERATIONS, "width",
              "widths", &GetAncestorStyleConfig())
{
    m_bHasNext = FALSE;
    // Without a template the defaults set by the settings' own constructor hold. The style
    // defaults are then laid over either.
    if (m_pTemplate != nullptr)
        m_settings = m_pTemplate->m_settings;
    ApplyStyleDefaults();
    CStyleConfigButton* buttons[RECT_ANC_MAX_GENERATIONS];
    for (int i = 0; i < RECT_ANC_MAX_GENERATIONS; ++i)
        buttons[i] = &m_aButtons[i];
    m_ctrls.Bind(this, buttons, pReg);
}

// The chart styles and the heading details both depend on the preset, so they are renewed
// together. Variant 0 stands in when there is no template.
void CRectAncDocFormTemplatePage::ApplyStyleDefaults()
{
    m_settings.ApplyDefaultStyles(m_nPreset);
    MakeDefaultDetailsOptions(m_pTemplate != nullptr ? m_pTemplate->m_nVariant : 0, m_nPreset,
                              m_settings.m_headingDetails);
}

BOOL CRectAncDocFormTemplatePage::OnInitDialog()
{
    // The wizard always starts from the overall style's defaults.
    ApplyStyleDefaults();
    // Filling the count edit raises its change notification, which reaches OnCountChanged just as
    // typing does. The flag marks that time for the controls and must be cleared afterwards.
    m_ctrls.m_bInitialising = TRUE;
    const BOOL bResult = CMyPropertyPage::OnInitDialog();
    m_ctrls.m_bInitialising = FALSE;
    return bResult;
}

void CRectAncDocFormTemplatePage::DoDataExchange(CDataExchange* pDX)
{
    CMyPropertyPage::DoDataExchange(pDX);
    m_ctrls.DoDataExchange(pDX, m_settings);
    DDX_StyleConfigButton(pDX, IDC_RECT_ANC_TEMPLATE_HEADING, m_headingButton,
                          "These are the main details that will be displayed.", &GetDetailsStyleConfig(), FALSE,
                          m_pReg);
    DDXStyleConfigButton(pDX, IDC_RECT_ANC_TEMPLATE_HEADING, m_settings.m_headingDetails);
}

void CRectAncDocFormTemplatePage::OnOverallStyleChanged(int nPreset)
{
    m_nPreset = nPreset;
    // The count is taken from the edit first, so that redrawing the styles does not fall back to
    // an older one. An unusable count leaves the last good one in place.
    if (const int count = m_ctrls.GetEditedCount(); count != 0)
        m_settings.m_nGenerations = count;
    ApplyStyleDefaults();
    // Before the window exists only the settings change; the first data exchange shows them.
    if (GetSafeHwnd() == nullptr)
        return;
    m_ctrls.ShowStyles(m_settings);
    if (m_headingButton.GetSafeHwnd() != nullptr)
        m_headingButton.SetOptions(m_settings.m_headingDetails);
}

// The sheet's constructor also calls this, before the page has a window, so the controls are
// filled only when there is one.
void CRectAncDocFormTemplatePage::TakeLayout(LPCTSTR pszLayoutName)
{
    CString parameter;
    if (m_pTemplate == nullptr || !m_pTemplate->m_layoutParameters.Lookup(pszLayoutName, parameter))
        return;
    // The preset supplies the styles, so m_nPreset must already be the chosen one. For "k5" this
    // gives a bracketed grid, five generations, their widths and that preset's styles.
    ApplyPedigreeLayoutParameter(parameter, m_nPreset, m_settings);
    // This writes the settings over the controls, so anything typed but not yet exchanged is
    // replaced.
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
}

void CRectAncDocFormTemplatePage::ResetWidths()
{
    // The count must be taken over before the widths are made, or they would be those of the
    // former count.
    if (const int count = m_ctrls.GetEditedCount(); count != 0)
        m_settings.m_nGenerations = count;
    m_settings.SetDefaultWidths();
    m_ctrls.ShowWidths(m_settings);
}

// ---- the wizard

CRectAncDocFormTemplateSheet::CRectAncDocFormTemplateSheet(CRectAncDocFormTemplate* pTemplate, CReg* pReg,
                                                           LPCTSTR pszLayoutName, int nStyle, CWnd* pParent,
                                                           BOOL bIsForm)
    : CDocFormTemplateSheet(pTemplate, pParent, bIsForm)
{
    m_pLayoutPage = new CRectAncDocFormTemplateMainPage(pTemplate, pReg, pszLayoutName, nStyle, bIsForm);
    AddMainPage(m_pLayoutPage);
    // Without a registered style the template's own overall style holds.
    int nPreset = m_pLayoutPage->m_data.m_nStyle;
    if (nPreset < 0 && pTemplate != nullptr)
        nPreset = pTemplate->m_nOverallStyle;
    m_pDetailsPage = new CRectAncDocFormTemplatePage(pTemplate, pReg, nPreset);
    // This must follow the constructor, which lays down the style's defaults; the layout's grid
    // and count then go on top.
    m_pDetailsPage->TakeLayout(m_pLayoutPage->m_data.m_strLayoutName);
    AddPage(m_pDetailsPage);
}

// ---- the template's side

CMyDlgOrSheetMixin* CRectAncDocFormTemplate::CreateTemplateDlg(CReg* pReg, LPCTSTR pszLayoutName, int nStyle,
                                                               CWnd* pParent, BOOL bIsForm)
{
    // The sheet is given this template itself, so its pages read the layout parameters registered
    // here.
    return new CRectAncDocFormTemplateSheet(this, pReg, pszLayoutName, nStyle, pParent, bIsForm);
}
