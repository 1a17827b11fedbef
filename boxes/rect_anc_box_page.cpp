/*
 * Edits a pedigree chart's settings on a property page that works on its own copy.
 * AddPropertyPages fills the copy from the box, and ReadPropertyPages brings it back and reports
 * whether anything that counts has changed. In between, the custom-text mask decides for each
 * generation's row whether its button opens the style options or the text editor. Code that
 * changes the mask must then call RefreshRow, which brings the row's picture, description and
 * check box into line with it.
 */
#include "boxes/rect_anc_box_page.h"

#include "boxes/rect_anc_box.h"
#include "boxes/style_config_info.h"
#include "boxes/style_option_presets.h"
#include "boxes/text_area_dlg.h"
#include "ui/cmd_base.h"
#include "ui/message_box.h"

#include <algorithm>

namespace {

// Both reset commands need a count the chart can draw in the edit.
class CRectAncBoxResetCmdBase : public CCmd<CRectAncBoxPage> {
public:
    using CCmd<CRectAncBoxPage>::CCmd;
    BOOL IsEnabled() override { return CCmdBase::IsEnabled() && m_pTarget->m_ctrls.GetEditedCount() != 0; }
};

} // namespace

class CRectAncBoxResetStylesCmd : public CRectAncBoxResetCmdBase {
public:
    using CRectAncBoxResetCmdBase::CRectAncBoxResetCmdBase;
    void Execute() override { m_pTarget->ResetStyles(); }
};

class CRectAncBoxResetWidthsCmd : public CRectAncBoxResetCmdBase {
public:
    using CRectAncBoxResetCmdBase::CRectAncBoxResetCmdBase;
    void Execute() override { m_pTarget->ResetWidths(); }
};

BOOL CRectAncBoxPageCustomStyleConfigButton::HandleClick(CMyButton* button)
{
    // The generation is tested before the shift, because shifting by a negative count is
    // undefined. A mask of 5 means generations 0 and 2 have custom text.
    if (m_pPage == nullptr || m_nGeneration < 0 || !(m_pPage->m_dwCustomTextMask & (1U << m_nGeneration)))
        return CStyleConfigButton::HandleClick(button);
    // The click counts as handled even when the dialog is cancelled; the stored text is then
    // unchanged.
    m_pPage->EditCustomText(m_nGeneration);
    return TRUE;
}

BEGIN_MESSAGE_MAP(CRectAncBoxPage, CBoxPageBase)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_ANC_ROW_ADVANCED, IDC_ANC_ROW_ADVANCED + RECT_ANC_MAX_GENERATIONS - 1,
                     &CRectAncBoxPage::OnAdvancedClicked)
    ON_BN_CLICKED(IDC_ANC_GENDER_CODED, &CRectAncBoxPage::OnGenderClicked)
    ON_BN_CLICKED(IDC_ANC_SHOW_TITLES, &CRectAncBoxPage::OnTitlesClicked)
    ON_EN_CHANGE(IDC_ANC_GENERATIONS, &CRectAncBoxPage::OnCountChanged)
    ON_CMD(IDC_ANC_RESET_STYLES, CRectAncBoxResetStylesCmd, CMDKIND_PLAIN)
    ON_CMD(IDC_ANC_RESET_WIDTHS, CRectAncBoxResetWidthsCmd, CMDKIND_PLAIN)
END_MESSAGE_MAP()

CRectAncBoxPage::CRectAncBoxPage(CReg* reg)
    : CBoxPageBase(reg, IDD_RECT_ANC_BOX_PAGE),
      m_ctrls(GENCTRL_GENDER_COLOURS | GENCTRL_TITLES, RECT_ANC_MIN_GENERATIONS, RECT_ANC_MAX_GENERATIONS, "width",
              "widths", &GetAncestorStyleConfig())
{
    CStyleConfigButton* buttons[RECT_ANC_MAX_GENERATIONS];
    for (int i = 0; i < RECT_ANC_MAX_GENERATIONS; ++i) {
        // The button needs the page to read the mask at each click, as the mask changes while the
        // page is open.
        m_aButtons[i].m_pPage = this;
        buttons[i] = &m_aButtons[i];
    }
    m_ctrls.Bind(this, buttons, reg);
}

BOOL CRectAncBoxPage::OnInitDialog()
{
    // The flag stays set while the base call fills the controls: setting an edit's text sends
    // EN_CHANGE, which the message map routes to OnCountChanged.
    m_ctrls.m_bInitialising = TRUE;
    for (int i = 0; i < RECT_ANC_MAX_GENERATIONS; ++i)
        m_aButtons[i].m_nGeneration = i;
    BOOL result = CBoxPageBase::OnInitDialog();
    m_ctrls.m_bInitialising = FALSE;
    return result;
}

void CRectAncBoxPage::DoDataExchange(CDataExchange* pDX)
{
    CBoxPageBase::DoDataExchange(pDX);
    m_ctrls.DoDataExchange(pDX, m_settings);
    // Rows are refreshed only on the way to the screen, and after the controls have received the
    // settings.
    if (!pDX->m_bSaveAndValidate)
        for (int i = 0; i < RECT_ANC_MAX_GENERATIONS; ++i)
            RefreshRow(i);
}

void CRectAncBoxPage::RefreshRow(int generation)
{
    if (generation < 0 || generation >= RECT_ANC_MAX_GENERATIONS || GetSafeHwnd() == nullptr)
        return;
    const BOOL custom = (m_dwCustomTextMask & (1U << generation)) != 0;
    CStyleConfigButton& button = m_aButtons[generation];
    if (custom) {
        if (button.m_hDescription != nullptr)
            CWnd::FromHandle(button.m_hDescription)->SetWindowText("Custom");
    } else if (button.GetSafeHwnd() != nullptr) {
        // A row's options are left alone while it has custom text, so switching that off returns
        // to the style chosen before.
        button.SetOptions(button.m_options);
    }
    // the style picture (image 0) or, for custom text, the next one (image 1); an image
    // is named by its place in the strip times 256
    const int image = custom ? 1 * 256 : 0;
    if (button.GetSafeHwnd() != nullptr)
        button.SetImage(1351, RGB(255, 0, 255), 16, 15, image, image);
    // OnAdvanced returns at once while this is set, so a notification raised by CheckDlgButton
    // cannot alter the mask or start another refresh.
    m_bSettingToggles = TRUE;
    CheckDlgButton(IDC_ANC_ROW_ADVANCED + generation, custom ? BST_CHECKED : BST_UNCHECKED);
    m_bSettingToggles = FALSE;
}

void CRectAncBoxPage::OnAdvancedClicked(UINT id) { OnAdvanced(static_cast<int>(id) - IDC_ANC_ROW_ADVANCED); }

void CRectAncBoxPage::OnAdvanced(int generation)
{
    if (m_bSettingToggles || generation < 0 || generation >= RECT_ANC_MAX_GENERATIONS)
        return;
    const BOOL checked = IsDlgButtonChecked(IDC_ANC_ROW_ADVANCED + generation) == BST_CHECKED;
    const DWORD bit = 1U << generation;
    // Acts only when the box and the mask disagree; a repeated notification would otherwise
    // replace an edited text with a new seed.
    if (checked != ((m_dwCustomTextMask & bit) != 0)) {
        if (checked) {
            m_dwCustomTextMask |= bit;
            // The seed is the text the generation shows now, for the count
            // and grid on the page.
            CRectAncBox seed;
            // The page's settings can lag behind its controls, so the style, count and grid are
            // taken from the controls over this copy. An edited count of 0 is replaced by 4, the
            // default.
            seed.m_settings = m_settings;
            seed.m_settings.m_aStyles[generation].Copy(m_aButtons[generation].m_options);
            int count = m_ctrls.GetEditedCount();
            seed.m_settings.m_nGenerations = count != 0 ? count : 4;
            seed.m_settings.m_nGridStyle = m_ctrls.GetEditedGrid();
            m_aCustomTexts[generation] = seed.BuildDefaultGenerationText(generation);
        } else {
            // Only the bit is cleared and the text stays in its slot, but ticking the box again
            // overwrites it with a new seed.
            m_dwCustomTextMask &= ~bit;
        }
    }
    RefreshRow(generation);
}

BOOL CRectAncBoxPage::EditCustomText(int generation)
{
    // Each round opens a new dialog on the stored text, so an empty entry is never kept: the loop
    // ends with text given or with a cancel.
    for (;;) {
        CTextAreaDlg dialog(GetRegDoc(), this);
        dialog.SetDialogCaptionF("Custom Text");
        dialog.m_textArea = m_aCustomTexts[generation];
        if (dialog.DoModal() != IDOK)
            return FALSE;
        if (!dialog.m_textArea.IsEmpty()) {
            m_aCustomTexts[generation] = dialog.m_textArea;
            return TRUE;
        }
        ShowWarning(nullptr, 0, "%s", "You have not given any data for this generation.\n\nThis does not make sense!");
    }
}

void CRectAncBoxPage::ResetStyles()
{
    m_dwCustomTextMask = 0;
    // The count must be in place before the styles are applied, since only generations below it
    // get defaults. If the edit gives 0, the last count stands.
    if (int count = m_ctrls.GetEditedCount(); count != 0)
        m_settings.m_nGenerations = count;
    m_settings.ApplyDefaultStyles(GetDefaultColourPreset());
    // The buttons hold the options being edited, so the new defaults must be handed to them as
    // well.
    for (int i = 0; i < m_settings.m_nGenerations && i < RECT_ANC_MAX_GENERATIONS; ++i)
        m_aButtons[i].SetOptions(m_settings.m_aStyles[i]);
    // The mask was cleared for all eight rows, so rows above the count need refreshing too.
    for (int i = 0; i < RECT_ANC_MAX_GENERATIONS; ++i)
        RefreshRow(i);
}

void CRectAncBoxPage::ResetWidths()
{
    if (int count = m_ctrls.GetEditedCount(); count != 0)
        m_settings.m_nGenerations = count;
    // Needs the count set just above, which picks the row of default widths; the mask and styles
    // are not touched.
    m_settings.SetDefaultWidths();
    m_ctrls.ShowWidths(m_settings);
}

// ---- the box's side

void CRectAncBox::AddPropertyPages(CBoxSheet* sheet)
{
    CBox::AddPropertyPages(sheet);
    auto* page = new CRectAncBoxPage(sheet->m_pReg);
    page->m_settings = m_settings;
    page->m_dwCustomTextMask = m_dwCustomTextMask;
    for (int i = 0; i < RECT_ANC_MAX_GENERATIONS; ++i)
        page->m_aCustomTexts[i] = m_aCustomTexts[i];
    sheet->AddPage(page);
}

BOOL CRectAncBox::ReadPropertyPages(CBoxSheet* sheet)
{
    BOOL changed = CBox::ReadPropertyPages(sheet);
    for (int p = 0; p < sheet->GetPageCount(); ++p) {
        // The sheet holds other pages as well, so this box's page is found by its type.
        auto* page = dynamic_cast<CRectAncBoxPage*>(sheet->GetPage(p));
        if (page == nullptr)
            continue;
        if (!page->m_settings.IsEqual(m_settings)) {
            m_settings = page->m_settings;
            changed = TRUE;
        }
        if (page->m_dwCustomTextMask != m_dwCustomTextMask) {
            m_dwCustomTextMask = page->m_dwCustomTextMask;
            changed = TRUE;
        }
        // Uses the count just copied from the page. It is capped because stored settings may hold
        // up to 32 generations while there are only 8 custom texts.
        const int count = std::min(m_settings.m_nGenerations, static_cast<int>(RECT_ANC_MAX_GENERATIONS));
        for (int i = 0; i < count; ++i) {
            // A differing text counts as a change only while its mask bit is set, yet it is copied
            // either way, so the box also receives texts that are switched off.
            if ((m_dwCustomTextMask & (1U << i)) && !page->m_aCustomTexts[i].IsEqual(m_aCustomTexts[i]))
                changed = TRUE;
            m_aCustomTexts[i] = page->m_aCustomTexts[i];
        }
    }
    return changed;
}
