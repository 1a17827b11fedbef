/*
 * Runs the two wizard pages and keeps the details in step with the overall style. The sheet makes
 * the layout page first and starts the details page with the style found there; later a change in
 * the style box goes through the sheet to the details page, which loads that style's default
 * options. The details page's m_options is the shared result: the button edits it, "Reset" refills
 * it, and the template copies it into the form.
 */
#include "forms/cover_sheet_template_sheet.h"

#include "boxes/style_config_info.h"
#include "boxes/style_option_presets.h"
#include "platform/gui/data_exchange.h"

namespace {

const char* const kDetailsTip = "These are the details that are shown on the pedigree cover sheet.";

// A template without a style of its own starts with the program's default overall style.
int OverallStyleOrDefault(int nStyle) { return nStyle >= 0 ? nStyle : GetDefaultDetailsPreset(); }

} // namespace

// ---- the details page

BEGIN_MESSAGE_MAP(CCoverSheetDocFormTemplatePage, CMyPropertyPage)
    ON_CMD(IDC_COVER_SHEET_DETAILS_RESET, CCoverSheetDocFormTemplateResetStyleCmd, CMDKIND_PLAIN)
END_MESSAGE_MAP()

CCoverSheetDocFormTemplatePage::CCoverSheetDocFormTemplatePage(int nStyleKind, int nStyleFlags, CReg* pReg)
    : CMyPropertyPage(IDD_COVER_SHEET_TEMPLATE_DETAILS), m_nStyleFlags(OverallStyleOrDefault(nStyleFlags)),
      m_nStyleKind(nStyleKind), m_pReg(pReg)
{
    m_bHasNext = FALSE;
    MakeDefaultDetailsOptions(m_nStyleKind, m_nStyleFlags, m_options);
}

BOOL CCoverSheetDocFormTemplatePage::OnInitDialog()
{
    const BOOL bResult = CMyPropertyPage::OnInitDialog();
    // Done after the base class's work, when the button can exist and show the options.
    ResetOptions();
    return bResult;
}

void CCoverSheetDocFormTemplatePage::SetStyleFlags(int nStyleFlags)
{
    // Options the user has changed are lost here, as the new style's defaults replace the whole
    // set.
    m_nStyleFlags = OverallStyleOrDefault(nStyleFlags);
    ResetOptions();
}

void CCoverSheetDocFormTemplatePage::ResetOptions()
{
    MakeDefaultDetailsOptions(m_nStyleKind, m_nStyleFlags, m_options);
    // The style can change on the layout page before this page has a window. The options are then
    // set without the button, which receives them when the page is initialised.
    if (m_button.GetSafeHwnd() != nullptr)
        m_button.SetOptions(m_options);
}

void CCoverSheetDocFormTemplatePage::DoDataExchange(CDataExchange* pDX)
{
    CMyPropertyPage::DoDataExchange(pDX);
    DDX_StyleConfigButton(pDX, IDC_COVER_SHEET_DETAILS_TEXT, m_button, kDetailsTip, &GetDetailsStyleConfig(), FALSE,
                          m_pReg);
    // Exchanges the options with the button set up just above, so the user's changes reach
    // m_options.
    DDXStyleConfigButton(pDX, IDC_COVER_SHEET_DETAILS_TEXT, m_options);
}

// ---- the layout page

BEGIN_MESSAGE_MAP(CCoverSheetDocFormTemplateMainPage, CDocFormTemplatePage)
    ON_CBN_SELCHANGE(IDC_FORM_TEMPLATE_STYLE, &CCoverSheetDocFormTemplateMainPage::OnStyleChange)
END_MESSAGE_MAP()

CCoverSheetDocFormTemplateMainPage::CCoverSheetDocFormTemplateMainPage(CFormTemplate* pTemplate, CReg* pReg,
                                                                       LPCTSTR pszLayoutName, int nStyle, BOOL bIsForm)
    : CDocFormTemplatePage(IDD_COVER_SHEET_TEMPLATE_LAYOUT, pTemplate, pReg, pszLayoutName, nStyle, bIsForm)
{}

CCoverSheetDocFormTemplateSheet* CCoverSheetDocFormTemplateMainPage::GetCoverSheet() const
{
    // Gives null when the page belongs to no sheet or to one of another type, so callers must
    // check.
    return dynamic_cast<CCoverSheetDocFormTemplateSheet*>(m_pSheet);
}

void CCoverSheetDocFormTemplateMainPage::OnStyleChange()
{
    CCoverSheetDocFormTemplateSheet* pSheet = GetCoverSheet();
    const int nSelected = m_data.m_styleCombo.GetSafeHwnd() != nullptr ? m_data.m_styleCombo.GetCurSel() : -1;
    // Changes made while the combo box is being filled are not the user's and must not reset the
    // details. The details page can also still be null, since the sheet creates it after the
    // layout page.
    if (m_data.m_bFilling || pSheet == nullptr || pSheet->m_pDetailsPage == nullptr || nSelected < 0)
        return;
    // The style number is kept as item data, so the row's position in the list need not match it.
    pSheet->m_pDetailsPage->SetStyleFlags(static_cast<int>(m_data.m_styleCombo.GetItemData(nSelected)));
}

// ---- the wizard

CCoverSheetDocFormTemplateSheet::CCoverSheetDocFormTemplateSheet(CFormTemplate* pTemplate, int nStyleKind, CReg* pReg,
                                                                 LPCTSTR pszLayoutName, int nStyle, CWnd* pParent,
                                                                 BOOL bIsForm)
    : CDocFormTemplateSheet(pTemplate, pReg, pParent, bIsForm)
{
    auto* pMainPage = new CCoverSheetDocFormTemplateMainPage(pTemplate, pReg, pszLayoutName, nStyle, bIsForm);
    SetMainPage(pMainPage);
    // The style is read back from the layout page instead of using nStyle, so both pages start
    // from the same one.
    m_pDetailsPage = new CCoverSheetDocFormTemplatePage(nStyleKind, pMainPage->m_data.m_nStyle, pReg);
    AddPage(m_pDetailsPage);
}
