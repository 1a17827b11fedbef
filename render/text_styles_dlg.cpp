/*
 * Tells the general configuration dialog to work on CTextStyle objects and sets its button word.
 */
#include "render/text_styles_dlg.h"

#include "render/text_style.h"

CTextStylesDlg::CTextStylesDlg(CRegDoc* doc, CWnd* parent) : CRegDocConfigObjectsDlg(doc, IDD_TEXT_STYLES, parent, 0)
{
    m_pKindClass = RUNTIME_CLASS(CTextStyle);
    m_strButtonWord = "Style";
}
