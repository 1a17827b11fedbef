#include "boxes/picture_box_page.h"

#include "boxes/text_area_ctrls.h"
#include "foundation/term_expansion.h"
#include "foundation/window_utils.h"
#include "storage/reg.h"

CPictureBoxPage::CPictureBoxPage(CReg* reg, const char* prefix)
    : CBoxPageBase(reg, IDD_PICTURE_BOX_PAGE), m_strFieldPrefix(prefix != nullptr ? prefix : "")
{}

BOOL CPictureBoxPage::OnInitDialog()
{
    BOOL result = CBoxPageBase::OnInitDialog();
    SetDlgItemText(IDC_PICTURE_NOTE,
                   ExpandTermsText("NOTE: The file name of the picture that is displayed in a 'picture box' is stored "
                                   "within each ~animal~ record. This way, the picture displayed will vary from "
                                   "~animal~ to ~animal~.\n\nTo change the displayed picture, you need to edit the "
                                   "~animal~ record itself. To do this, double-click the ~animal~'s name in the list "
                                   "down the left hand side of the main window."));
    // The number is kept for older forms only: it and its label and spin
    // are never shown.
    if (HWND number = ::GetDlgItem(GetSafeHwnd(), IDC_PICTURE_NUMBER)) {
        for (HWND each : {::GetWindow(number, GW_HWNDPREV), number, ::GetWindow(number, GW_HWNDNEXT)})
            if (each != nullptr)
                ::ShowWindow(each, SW_HIDE);
    }
    m_preview.CreateOverControl(this, IDC_PICTURE_PREVIEW, "img", 0, 0);
    CBoxSheet* sheet = GetBoxSheet();
    if (sheet != nullptr && m_pReg != nullptr && sheet->m_nRecord != BOX_NO_RECORD) {
        m_strShownPicture = m_pReg->ExpandFieldTemplate(sheet->m_nRecord, PictureFieldCode(m_strFieldPrefix));
        m_bReady = TRUE;
        m_preview.SetImage(m_strShownPicture, TRUE);
        m_preview.EnableWindow(TRUE);
    }
    return result;
}

void CPictureBoxPage::DoDataExchange(CDataExchange* pDX)
{
    CBoxPageBase::DoDataExchange(pDX);
    DDX_TrimmedText(pDX, IDC_PICTURE_LABEL, m_data.m_strLabel, 0, TEXT_AREA_MAX_TEXT);
}

// ---- the box's side

void CPictureBox::AddPropertyPages(CBoxSheet* sheet)
{
    CTextAreaBox::AddPropertyPages(sheet);
    auto* page = new CPictureBoxPage(sheet->m_pReg, m_strFieldPrefix);
    page->m_data.m_nPictureNumber = m_picture.m_nPictureNumber;
    page->m_data.m_strLabel = m_picture.m_strLabel;
    sheet->AddPage(page);
}

BOOL CPictureBox::ReadPropertyPages(CBoxSheet* sheet)
{
    BOOL changed = CTextAreaBox::ReadPropertyPages(sheet);
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (auto* page = dynamic_cast<CPictureBoxPage*>(sheet->GetPage(i));
            page != nullptr && (page->m_data.m_nPictureNumber != m_picture.m_nPictureNumber ||
                                page->m_data.m_strLabel != m_picture.m_strLabel)) {
            m_picture.m_nPictureNumber = page->m_data.m_nPictureNumber;
            m_picture.m_strLabel = page->m_data.m_strLabel;
            changed = TRUE;
        }
    return changed;
}
