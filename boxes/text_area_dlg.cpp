/*
 * Exchanges the dialog's data, the base class first and then the whole text area through m_ctrls.
 */
#include "boxes/text_area_dlg.h"

CTextAreaDlg::CTextAreaDlg(CRegDoc* doc, CWnd* owner) : CMyDialog(IDD_TEXT_AREA, owner), m_pDoc(doc) {}

void CTextAreaDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    m_ctrls.DoDataExchange(pDX, m_pDoc, m_textArea);
}
