#include "boxes/details_box_page.h"

#include "boxes/style_config_info.h"
#include "boxes/text_area_dlg.h"
#include "ui/cmd_base.h"
#include "ui/message_box.h"

namespace {

BOOL KindPlacesFields(int kind) { return kind >= DETAILS_KIND_HEADING && kind <= DETAILS_KIND_COVER_SHEET; }

} // namespace

class CDetailsBoxPageResetCmd : public CCmd<CDetailsBoxPage> {
public:
    using CCmd<CDetailsBoxPage>::CCmd;
    void Execute() override { m_pTarget->ResetToDefaults(); }
};

BOOL CDetailsBoxPageCustomStyleConfigButton::HandleClick(CMyButton* button)
{
    if (m_pPage == nullptr || m_pPage->m_data.m_bCustomText == 0)
        return CStyleConfigButton::HandleClick(button);
    m_pPage->EditCustomText();
    return TRUE;
}

BEGIN_MESSAGE_MAP(CDetailsBoxPage, CBoxPageBase)
    ON_BN_CLICKED(IDC_DETAILS_CUSTOM, &CDetailsBoxPage::OnCustomClicked)
    ON_CMD(IDC_DETAILS_RESET, CDetailsBoxPageResetCmd, CMDKIND_PLAIN)
END_MESSAGE_MAP()

CDetailsBoxPage::CDetailsBoxPage(CReg* reg) : CBoxPageBase(reg, IDD_DETAILS_BOX_PAGE) {}

BOOL CDetailsBoxPage::OnInitDialog()
{
    m_styleButton.m_pPage = this;
    m_styleButton.m_bAreaChoice = KindPlacesFields(m_data.m_nKind);
    m_bQuiet = TRUE;
    BOOL result = CBoxPageBase::OnInitDialog();
    RefreshMode();
    m_bQuiet = FALSE;
    return result;
}

void CDetailsBoxPage::DoDataExchange(CDataExchange* pDX)
{
    CBoxPageBase::DoDataExchange(pDX);
    if (m_description.GetSafeHwnd() == nullptr && m_description.SubclassDlgItem(IDC_DETAILS_DESCRIPTION, this)) {
        m_description.SetDrawTextFormat(DT_LEFT | DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX);
        m_description.SetShowFocus(FALSE);
    }
    DDX_StyleConfigButton(pDX, IDC_DETAILS_DESCRIPTION, m_styleButton,
                          "These are the details that are shown in the main 'details' box.", &GetDetailsStyleConfig(),
                          FALSE, m_pReg);
    DDXStyleConfigButton(pDX, IDC_DETAILS_DESCRIPTION, m_data.m_styleOptions);
    if (pDX->m_bSaveAndValidate) {
        m_data.m_bCustomText = IsDlgButtonChecked(IDC_DETAILS_CUSTOM) == BST_CHECKED ? 1 : 0;
    } else {
        m_bQuiet = TRUE;
        CheckDlgButton(IDC_DETAILS_CUSTOM, m_data.m_bCustomText != 0 ? BST_CHECKED : BST_UNCHECKED);
        m_bQuiet = FALSE;
    }
}

void CDetailsBoxPage::RefreshMode()
{
    if (GetSafeHwnd() == nullptr)
        return;
    const BOOL custom = m_data.m_bCustomText != 0;
    if (m_styleButton.GetSafeHwnd() != nullptr) {
        // the style picture (image 0) or, for custom text, the next one (image 1); an image
        // is named by its place in the strip times 256
        const int image = custom ? 1 * 256 : 0;
        m_styleButton.SetImage(1351, RGB(255, 0, 255), 16, 15, image, image);
        if (custom)
            SetDlgItemText(IDC_DETAILS_DESCRIPTION, "Custom");
        else
            m_styleButton.SetOptions(m_styleButton.m_options);
    }
    const BOOL quiet = m_bQuiet;
    m_bQuiet = TRUE;
    CheckDlgButton(IDC_DETAILS_CUSTOM, custom ? BST_CHECKED : BST_UNCHECKED);
    m_bQuiet = quiet;
}

void CDetailsBoxPage::OnCustomClicked()
{
    if (m_bQuiet)
        return;
    const BOOL checked = IsDlgButtonChecked(IDC_DETAILS_CUSTOM) == BST_CHECKED;
    if (checked != (m_data.m_bCustomText != 0)) {
        m_data.m_bCustomText = checked ? 1 : 0;
        if (checked) {
            // Custom editing starts from the text the options give now.
            BuildDefaultDetailsText(m_data.m_customText, m_data.m_nKind, m_styleButton.m_options);
        } else {
            m_data.m_styleOptions.Copy(m_styleButton.m_options);
            m_styleButton.SetOptions(m_data.m_styleOptions);
        }
    }
    RefreshMode();
}

BOOL CDetailsBoxPage::EditCustomText()
{
    for (;;) {
        CTextAreaDlg dialog(GetRegDoc(), this);
        dialog.SetDialogCaptionF("Custom Text");
        dialog.m_textArea = m_data.m_customText;
        if (dialog.DoModal() != IDOK)
            return FALSE;
        if (!dialog.m_textArea.IsEmpty()) {
            m_data.m_customText = dialog.m_textArea;
            return TRUE;
        }
        ShowWarning(nullptr, 0, "%s", "You have not entered any custom data.\n\nThis does not make sense!");
    }
}

void CDetailsBoxPage::ResetToDefaults()
{
    m_data.m_bCustomText = 0;
    RefreshMode();
    MakeKindDefaultDetailsOptions(m_data.m_nKind, m_data.m_styleOptions);
    m_styleButton.SetOptions(m_data.m_styleOptions);
}

// ---- the box's side

void CDetailsBox::AddPropertyPages(CBoxSheet* sheet)
{
    CTextAreaBox::AddPropertyPages(sheet);
    auto* page = new CDetailsBoxPage(sheet->m_pReg);
    page->m_data = m_details;
    sheet->AddPage(page);
}

BOOL CDetailsBox::ReadPropertyPages(CBoxSheet* sheet)
{
    BOOL changed = CTextAreaBox::ReadPropertyPages(sheet);
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (auto* page = dynamic_cast<CDetailsBoxPage*>(sheet->GetPage(i));
            page != nullptr && !page->m_data.IsEqual(m_details)) {
            m_details = page->m_data;
            changed = TRUE;
        }
    return changed;
}
