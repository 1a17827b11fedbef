/*
 * Shows a field's name in the caption and exchanges the sort direction with a pair of radio
 * buttons. The caller sets m_nDirection before DoModal and reads it after OK.
 */
#include "fields_ui/field_compare_data_dlg.h"

#include "fields_ui/field_dialog_ids.h"
#include "fields_ui/field_editor_host.h"
#include "platform/gui/data_exchange.h"

CFieldCompareDataDlg::CFieldCompareDataDlg(CReg* pContext, EField nField, UINT nTemplateId, CWnd* pParent)
    : CMyDialog(nTemplateId, pParent), m_pContext(pContext), m_nField(nField), m_nDirection(1)
{}

BOOL CFieldCompareDataDlg::OnInitDialog()
{
    CMyDialog::OnInitDialog();
    CString strFormat;
    // The caption's template text serves as the format, so it must hold one string placeholder for
    // the label.
    GetDlgItemText(IDC_FIELD_COMPARE_CAPTION, strFormat);
    CString strText;
    strText.Format(strFormat, LPCTSTR(GetShortFieldLabel(m_pContext, m_nField)));
    SetDlgItemText(IDC_FIELD_COMPARE_CAPTION, strText);
    return TRUE;
}

void CFieldCompareDataDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    // DDX_Radio counts from the first button of the group, so the descending button must come
    // first for 0 to mean descending.
    DDX_Radio(pDX, IDC_FIELD_COMPARE_DESCENDING, m_nDirection);
}
