/*
 * Lets the user choose which records an operation covers. The constructor sets the starting kind
 * in m_choice, the dialog shows it in the combo box and reads the selection back, and MakeScope
 * turns it into a scope. Because m_choice holds the selection, the scope can still be made once
 * DoModal has returned.
 */
#include "records/multiple_entry_op_dlg.h"

#include "fields/ent_config.h"
#include "foundation/text_utilities.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/data_exchange.h"
#include "storage/reg.h"
#include "storage/reg_index.h"

namespace {

// A null index counts as empty. Numbers other than 0, 1 and 7 pass through unchanged, so they must
// already be kinds that CRecordScopeChoice knows.
int InitialKind(const CRegIndex* pIndex, int nDefaultKind)
{
    if (nDefaultKind == 1 || nDefaultKind == 7)
        return pIndex != nullptr && pIndex->GetCount() > 0 ? CRecordScopeChoice::KIND_INDEX
                                                           : CRecordScopeChoice::KIND_ALL_RECORDS;
    return nDefaultKind == 0 ? CRecordScopeChoice::KIND_CURRENT_RECORD : nDefaultKind;
}

} // namespace

// m_choice is built from m_pReg, so m_pReg must stay declared before it in the class.
CMultipleEntryOpDlg::CMultipleEntryOpDlg(UINT nTemplateId, CWnd* pParent, CRegIndex* pIndex, DWORD nCurrentRecord,
                                         int nDefaultKind)
    : CMyDialog(nTemplateId, pParent), m_pReg(pIndex != nullptr ? pIndex->GetRegister() : nullptr), m_pIndex(pIndex),
      m_choice(m_pReg, pIndex, nCurrentRecord)
{
    m_choice.m_nKind = InitialKind(pIndex, nDefaultKind);
}

BOOL CMultipleEntryOpDlg::OnInitDialog()
{
    if (m_pReg != nullptr) {
        // The caption may name the records: "%s" takes the plural word.
        CString strFormat;
        GetWindowText(strFormat);
        // A copy, so that changing the case leaves the register's configuration alone.
        CString strPlural = m_pReg->GetConfig() != nullptr ? CString(m_pReg->GetConfig()->m_strPlural) : CString();
        MakeTitleCase(strPlural);
        CString strCaption;
        strCaption.Format(strFormat, LPCTSTR(strPlural));
        SetWindowText(strCaption);
    }
    if (CWnd* pBox = GetDlgItem(IDC_RECORD_SCOPE))
        m_choice.Fill(static_cast<CComboBox*>(pBox));
    return CMyDialog::OnInitDialog();
}

void CMultipleEntryOpDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    CWnd* pBox = GetDlgItem(IDC_RECORD_SCOPE);
    // Without the box, m_choice keeps the kind the constructor gave it.
    if (pBox == nullptr)
        return;
    if (pDX->m_bSaveAndValidate)
        m_choice.Read(static_cast<CComboBox*>(pBox));
    else
        m_choice.Fill(static_cast<CComboBox*>(pBox));
}

BOOL ChooseRecordsToDelete(CWnd* pParent, CRegIndex* pIndex, LPARAM lArg1, LPARAM lArg2, CEntScope& scope)
{
    CMultipleEntryOpDlg dialog(IDD_DELETE_MULTIPLE_RECORDS, pParent, pIndex, DWORD(lArg1), int(lArg2));
    // On Cancel the caller's scope is left untouched.
    if (dialog.DoModal() != IDOK)
        return FALSE;
    dialog.MakeScope(scope);
    return TRUE;
}
