/*
 * Moves the text settings of two kinds of box between the box and its page in the properties
 * sheet. Adding the pages copies the box's text data into a new page, the dialog exchange moves
 * that copy to and from the controls, and reading the pages copies it back where it differs. The
 * controls therefore edit only the page's copy, and the flag returned by the read tells whether
 * the box has changed.
 */
#include "boxes/text_box_pages.h"

#include "document/reg_doc.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "ui/multiline_text_edit_dlg.h"
#include "ui/my_data_exchange.h"

CTextBoxPage::CTextBoxPage(CReg* reg) : CBoxPageBase(reg, IDD_TEXT_BOX_PAGE) {}

void CTextBoxPage::DoDataExchange(CDataExchange* pDX)
{
    CBoxPageBase::DoDataExchange(pDX);
    m_ctrls.DoDataExchange(pDX, GetRegDoc(), m_data.m_textArea);
}

CSimpleTextBoxPage::CSimpleTextBoxPage(CReg* reg) : CBoxPageBase(reg, IDD_SIMPLE_TEXT_BOX_PAGE)
{
    m_textEdit.m_nMultilineEditorId = IDD_MULTILINE_TEXT_EDIT;
}

BOOL CSimpleTextBoxPage::OnInitDialog()
{
    // Set before the base call, because standard dialog initialisation runs the first data
    // exchange, which already works on both combo boxes.
    m_justifyCombo.m_bOwnItems = TRUE;
    m_positionCombo.m_bOwnItems = TRUE;
    return CBoxPageBase::OnInitDialog();
}

void CSimpleTextBoxPage::DoDataExchange(CDataExchange* pDX)
{
    CBoxPageBase::DoDataExchange(pDX);
    DDX_MyControl(pDX, IDC_SIMPLE_TEXT_TEXT, m_textEdit);
    DDX_Text(pDX, IDC_SIMPLE_TEXT_TEXT, m_data.m_strText);
    // The length check comes straight after the exchange of the same text, since a failed check
    // returns the focus to the control exchanged last.
    DDV_MaxChars(pDX, m_data.m_strText, TEXT_AREA_MAX_TEXT);
    DDX_MyComboBox(pDX, IDC_SIMPLE_TEXT_JUSTIFY, m_justifyCombo);
    DDX_ComboChoice(pDX, 0, 2, IDC_SIMPLE_TEXT_JUSTIFY, m_data.m_nJustify, GetJustificationChoices(), "65,66,67");
    DDX_MyComboBox(pDX, IDC_SIMPLE_TEXT_POSITION, m_positionCombo);
    DDX_ComboChoice(pDX, 0, 8, IDC_SIMPLE_TEXT_POSITION, m_data.m_nAnchor, GetAnchorChoices(), ANCHOR_CHOICE_PICTURES);
    // Without a document or its text styles the style controls are left out of the exchange, and
    // the style name keeps the value it came with.
    if (CRegDoc* doc = GetRegDoc(); doc != nullptr && doc->GetTextStyles() != nullptr) {
        m_styleCtrls.m_pDoc = doc;
        doc->GetTextStyles()->ExchangeRefCtrls(pDX, IDC_SIMPLE_TEXT_STYLE, IDC_SIMPLE_TEXT_STYLE_BUTTON, m_styleCtrls,
                                               m_data.m_strStyleName, doc, 0, 0);
    }
    DDX_Check(pDX, IDC_SIMPLE_TEXT_SIDEWAYS, m_data.m_bSideways);
}

void CTextBox::AddPropertyPages(CBoxSheet* sheet)
{
    CBox::AddPropertyPages(sheet);
    auto* page = new CTextBoxPage(sheet->m_pReg);
    page->m_data.m_textArea = m_textData.m_textArea;
    sheet->AddPage(page);
}

BOOL CTextBox::ReadPropertyPages(CBoxSheet* sheet)
{
    BOOL changed = CBox::ReadPropertyPages(sheet);
    // The page is looked up by its type, not by a fixed index, since the base class puts its own
    // pages in the same sheet.
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (auto* page = dynamic_cast<CTextBoxPage*>(sheet->GetPage(i));
            page != nullptr && !page->m_data.m_textArea.IsEqual(m_textData.m_textArea)) {
            m_textData.m_textArea = page->m_data.m_textArea;
            changed = TRUE;
        }
    return changed;
}

void CSimpleTextBox::AddPropertyPages(CBoxSheet* sheet)
{
    CBox::AddPropertyPages(sheet);
    auto* page = new CSimpleTextBoxPage(sheet->m_pReg);
    page->m_data = m_textData;
    sheet->AddPage(page);
}

BOOL CSimpleTextBox::ReadPropertyPages(CBoxSheet* sheet)
{
    BOOL changed = CBox::ReadPropertyPages(sheet);
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (auto* page = dynamic_cast<CSimpleTextBoxPage*>(sheet->GetPage(i));
            page != nullptr && !page->m_data.IsEqual(m_textData)) {
            // Copied only on a difference, so pressing OK without an edit does not report a
            // change.
            m_textData = page->m_data;
            changed = TRUE;
        }
    return changed;
}
