/*
 * Collects the templates of one kind into two parallel arrays, the names handed back and the
 * display names shown, and lets the user pick one. A single index ties the arrays and the list
 * rows together, so all three must stay in the same order. The choice lives in m_strChosenName,
 * which holds the first name from construction on and is replaced when data is saved from the
 * list.
 */
#include "forms/choose_form_template_dlg.h"

#include "fields/ent_config.h"
#include "forms/form_template.h"
#include "foundation/text_utilities.h"
#include "ui/my_data_exchange.h"

BEGIN_MESSAGE_MAP(CChooseFormTemplateDlg, CMyDialog)
    ON_LBN_DBLCLK(IDC_CHOOSE_FORM_TEMPLATE_LIST, &CChooseFormTemplateDlg::OnListDblClk)
END_MESSAGE_MAP()

CChooseFormTemplateDlg::CChooseFormTemplateDlg(const CEntConfig* pConfig, int nKind, BOOL bIsForm, CWnd* pParent)
    : CMyDialog(IDD_CHOOSE_FORM_TEMPLATE, pParent), m_bIsForm(bIsForm)
{
    CPtrArray templates;
    GetFormTemplates(pConfig, nKind, templates);
    for (INT_PTR i = 0; i < templates.GetSize(); ++i) {
        const auto* pTemplate = static_cast<const CFormTemplate*>(templates[i]);
        m_names.Add(pTemplate->m_strName);
        m_displayNames.Add(pTemplate->m_strDisplayName.IsEmpty() ? pTemplate->m_strName : pTemplate->m_strDisplayName);
    }
    if (m_names.GetSize() > 0)
        m_strChosenName = m_names[0];
}

INT_PTR CChooseFormTemplateDlg::DoModal()
{
    // The constructor has already put the sole name in m_strChosenName, so the caller can read it
    // as after a real choice. With no names at all the dialog still runs, with an empty list.
    if (m_names.GetSize() == 1)
        return IDOK;
    return CMyDialog::DoModal();
}

BOOL CChooseFormTemplateDlg::OnInitDialog()
{
    const char* pszWord = m_bIsForm ? "form" : "template";
    CString strCaption;
    strCaption.Format("Select %s Type", pszWord);
    MakeTitleCase(strCaption);
    SetWindowText(strCaption);
    CString strLabel;
    strLabel.Format("Please select the type of %s you wish to create:", pszWord);
    SetDlgItemText(IDC_CHOOSE_FORM_TEMPLATE_LABEL, strLabel);
    return CMyDialog::OnInitDialog();
}

void CChooseFormTemplateDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_MyListBox(pDX, IDC_CHOOSE_FORM_TEMPLATE_LIST, m_list);
    // Data exchange runs in both directions and more than once, so the list is filled only while
    // empty; otherwise each pass would append the names again.
    if (m_list.GetCount() == 0)
        for (INT_PTR i = 0; i < m_displayNames.GetSize(); ++i)
            m_list.AddString(m_displayNames[i]);
    int nChosen = 0;
    for (INT_PTR i = 0; i < m_names.GetSize(); ++i)
        if (m_names[i] == m_strChosenName)
            nChosen = int(i);
    if (!pDX->m_bSaveAndValidate) {
        m_list.SetCurSel(nChosen);
        return;
    }
    const int nSelected = m_list.GetCurSel();
    // With no row selected GetCurSel gives -1, and the earlier choice stays.
    if (nSelected >= 0 && nSelected < m_names.GetSize())
        m_strChosenName = m_names[nSelected];
}

void CChooseFormTemplateDlg::OnListDblClk()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}
