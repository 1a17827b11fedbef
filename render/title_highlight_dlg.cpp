/*
 * Ties the dialog's controls to the attributes of m_highlight, so a caller fills that member
 * before showing the dialog and reads it back afterwards.
 */
#include "render/title_highlight_dlg.h"

CTitleHighLightDlg::CTitleHighLightDlg(CWnd* parent)
    : CMyDialog(IDD_TITLE_HIGHLIGHT, parent),
      m_controls(IDC_TITLE_HIGHLIGHT_BOLD, IDC_TITLE_HIGHLIGHT_UNDERLINE, IDC_TITLE_HIGHLIGHT_ITALIC,
                 IDC_TITLE_HIGHLIGHT_SMALL_CAPS, IDC_TITLE_HIGHLIGHT_ALL_CAPS, IDC_TITLE_HIGHLIGHT_BIGGER,
                 IDC_TITLE_HIGHLIGHT_COLOUR, 0)
{}

void CTitleHighLightDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_TextStyleCtrls(pDX, m_controls, m_highlight.m_attrs);
}
