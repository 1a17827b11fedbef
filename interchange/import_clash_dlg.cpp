/*
 * Asks how to resolve a clash and whether to repeat the answer. The choice travels as an
 * EImportResolve value between m_nChoice and the radio buttons; each click re-evaluates whether
 * the repeat box is enabled.
 */
#include "interchange/import_clash_dlg.h"

#include "interchange/import_dlg.h"
#include "interchange/import_ids.h"
#include "ui/my_data_exchange.h"

BEGIN_MESSAGE_MAP(CImportClashDlg, CMyDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_IMPORT_CLASH_FIRST, IDC_IMPORT_CLASH_LAST, &CImportClashDlg::OnChoiceClicked)
    ON_CONTROL_RANGE(BN_DOUBLECLICKED, IDC_IMPORT_CLASH_FIRST, IDC_IMPORT_CLASH_LAST,
                     &CImportClashDlg::OnChoiceDoubleClicked)
END_MESSAGE_MAP()

CImportClashDlg::CImportClashDlg(CWnd* pParent)
    : CMyDialog(IDD_IMPORT_CLASH, pParent), m_nChoice(IMPORT_RESOLVE_EXAMINE), m_bSameForAll(FALSE)
{}

void CImportClashDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_RadioRange(pDX, IMPORT_RESOLVE_MERGE_IMPORTED, IMPORT_RESOLVE_EXAMINE, IDC_IMPORT_CLASH_FIRST, m_nChoice);
    int nSame = m_bSameForAll ? 1 : 0;
    DDX_Check(pDX, IDC_IMPORT_CLASH_SAME_FOR_ALL, nSame);
    m_bSameForAll = nSame != 0;
    // A box ticked before switching to examine stays ticked though disabled, so the flag is
    // dropped here.
    if (pDX->m_bSaveAndValidate && m_nChoice == IMPORT_RESOLVE_EXAMINE)
        m_bSameForAll = FALSE;
}

BOOL CImportClashDlg::OnInitDialog()
{
    CMyDialog::OnInitDialog();
    SetDlgItemText(IDC_IMPORT_CLASH_PROMPT, m_strPrompt);
    // Comes after the base call, whose data exchange sets the radio buttons read here.
    EnableSameForAll();
    return TRUE;
}

void CImportClashDlg::EnableSameForAll()
{
    // The button is asked, as m_nChoice keeps its old value until data exchange.
    const BOOL bExamine = IsDlgButtonChecked(IDC_IMPORT_CLASH_LAST) != 0;
    if (CWnd* pSame = GetDlgItem(IDC_IMPORT_CLASH_SAME_FOR_ALL))
        pSame->EnableWindow(!bExamine);
}

void CImportClashDlg::OnChoiceClicked(UINT) { EnableSameForAll(); }

void CImportClashDlg::OnChoiceDoubleClicked(UINT) { OnOK(); }
