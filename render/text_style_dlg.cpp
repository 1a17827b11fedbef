/*
 * Edits the copy of a text style that the caller puts into m_style before showing the dialog and
 * reads back after OK.
 */
#include "render/text_style_dlg.h"

#include "platform/gui/data_exchange.h"
#include "ui/list_or_combo_ref.h"
#include "ui/my_data_exchange.h"

#include <cstring>

namespace {

// Offers the face even when it is not installed, so that the style keeps it.
void KeepFaceOffered(CFontSelComboBox& box, const CString& face)
{
    if (face.IsEmpty() || box.GetSelectedFaceName().CompareNoCase(face) == 0)
        return;
    LOGFONT font{};
    strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    // The item's data is the index its font will have in m_fonts, so the size is taken before
    // push_back: with 5 fonts the item gets 5 and the font lands at m_fonts[5].
    int index = CListOrComboRef(&box).AddItem(face, -1, static_cast<DWORD_PTR>(box.m_fonts.size()));
    if (index < 0)
        return;
    box.m_fonts.push_back(font);
    box.SetCurSel(index);
}

} // namespace

// The two zeros stand for bigger and fixed width, which have no check box here and so pass through
// unchanged.
CTextStyleDlg::CTextStyleDlg(CWnd* parent)
    : CMyDialog(IDD_TEXT_STYLE, parent),
      m_controls(IDC_TEXT_STYLE_BOLD, IDC_TEXT_STYLE_UNDERLINE, IDC_TEXT_STYLE_ITALIC, IDC_TEXT_STYLE_SMALL_CAPS,
                 IDC_TEXT_STYLE_ALL_CAPS, 0, IDC_TEXT_STYLE_COLOUR, 0)
{
    m_bNoHelp = TRUE;
}

BOOL CTextStyleDlg::OnInitDialog()
{
    CMyDialog::OnInitDialog();
    SetBuddySpinRange(this, IDC_TEXT_STYLE_SIZE, TEXT_STYLE_MIN_POINTS, TEXT_STYLE_MAX_POINTS);
    return TRUE;
}

void CTextStyleDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    BOOL fixedPitchOnly = (m_style.m_attrs.m_wFlags & CTextStyleAttrs::FIXED_WIDTH) != 0;
    CString face = m_style.m_strFaceName;
    DDX_FontSelCombo(pDX, IDC_TEXT_STYLE_FONT, m_fontCombo, face, fixedPitchOnly);
    // Must follow the font exchange, since it looks at the selection made there. On saving, an
    // empty face is ignored and the style keeps its old one.
    if (!pDX->m_bSaveAndValidate)
        KeepFaceOffered(m_fontCombo, m_style.m_strFaceName);
    else if (!face.IsEmpty())
        m_style.m_strFaceName = face;
    DDX_Text(pDX, IDC_TEXT_STYLE_SIZE, m_style.m_nSize);
    DDV_MinMaxInt(pDX, m_style.m_nSize, TEXT_STYLE_MIN_POINTS, TEXT_STYLE_MAX_POINTS);
    DDX_TextStyleCtrls(pDX, m_controls, m_style.m_attrs);
}
