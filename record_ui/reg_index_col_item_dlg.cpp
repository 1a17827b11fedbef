/*
 * Edits one column in a modal dialog, on a copy that EditIndexColItem writes back to the caller's
 * item only on OK. The column belongs to a field or, when m_nField is field_none, stands on its
 * own, and that decides which controls are exchanged. For a field, an empty heading stands for the
 * field's own: DoDataExchange fills it in on loading and empties it again on saving if it was left
 * as it was.
 */
#include "record_ui/reg_index_col_item_dlg.h"

#include "fields/field_ids.h"
#include "foundation/term_expansion.h"
#include "platform/gui/data_exchange.h"
#include "storage/reg.h"
#include "ui/message_box.h"

CRegIndexColItemDlg::CRegIndexColItemDlg(CReg* pReg, const CRegIndexColItem& item, CWnd* pParent)
    : CMyDialog(IDD_REG_INDEX_COL_ITEM, pParent), m_item(item), m_pReg(pReg)
{}

BOOL CRegIndexColItemDlg::OnInitDialog()
{
    CString strCaption;
    GetWindowText(strCaption);
    SetWindowText(ExpandTermsText(strCaption));
    const BOOL bResult = CMyDialog::OnInitDialog();
    CString strWhat = "Custom Column";
    if (m_item.m_nField != field_none)
        strWhat.Format("Field: %s", LPCTSTR(m_pReg->GetFieldShortLabel(m_item.m_nField)));
    SetDlgItemText(IDC_COL_ITEM_FIELD, strWhat);
    // A field's column shows the field: only its heading can change.
    if (CWnd* pText = GetDlgItem(IDC_COL_ITEM_TEXT))
        pText->EnableWindow(m_item.m_nField == field_none);
    return bResult;
}

void CRegIndexColItemDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    const BOOL bField = m_item.m_nField != field_none;
    const CString strFieldHeading = bField ? m_pReg->GetFieldColumnHeading(m_item.m_nField) : CString();
    if (!pDX->m_bSaveAndValidate && bField) {
        if (m_item.m_strLabel.IsEmpty())
            m_item.m_strLabel = strFieldHeading;
        m_item.m_strText.Empty();
    }
    DDX_Text(pDX, IDC_COL_ITEM_LABEL, m_item.m_strLabel);
    DDV_MaxChars(pDX, m_item.m_strLabel, 32767);
    // For a field's column the disabled text box takes no part in the exchange.
    if (!bField) {
        DDX_Text(pDX, IDC_COL_ITEM_TEXT, m_item.m_strText);
        DDV_MaxChars(pDX, m_item.m_strText, 32767);
        // A column of its own without output text would show nothing and be dropped.
        if (pDX->m_bSaveAndValidate && m_item.m_strText.IsEmpty()) {
            // DDX_Text has just made the text box the current control, so Fail puts the focus back
            // there.
            ShowWarning(nullptr, 0, "Please enter at least 1 character.");
            pDX->Fail();
        }
    }
    // With a field heading of "Born", saving "Born" stores an empty label, while "Birth" is stored
    // as typed.
    if (pDX->m_bSaveAndValidate && bField) {
        // The field's own heading is kept as none, so a later change of it shows through.
        if (m_item.m_strLabel == strFieldHeading)
            m_item.m_strLabel.Empty();
        m_item.m_strText.Empty();
    }
}

BOOL EditIndexColItem(CRegIndexColItem& item, CReg* pReg, CWnd* pParent)
{
    CRegIndexColItemDlg dialog(pReg, item, pParent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    item = dialog.m_item;
    return TRUE;
}
