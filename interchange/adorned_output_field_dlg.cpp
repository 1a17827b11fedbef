/*
 * Edits the heading and fixed text of a column held in m_field. Loading derives the radio choice
 * from whether the column has a label, and saving writes the entries back only after their checks
 * have passed. EnableControls keeps the two text boxes in step with the radio choice and the kind
 * of column.
 */
#include "interchange/adorned_output_field_dlg.h"

#include "foundation/window_utils.h"
#include "interchange/export_ids.h"
#include "platform/gui/data_exchange.h"

namespace {

constexpr int kMaxTextChars = 32767;

} // namespace

BEGIN_MESSAGE_MAP(CAdornedOutputFieldDlg, CMyDialog)
    ON_BN_CLICKED(IDC_ADORNED_DEFAULT_LABEL, &CAdornedOutputFieldDlg::OnLabelChoice)
    ON_BN_CLICKED(IDC_ADORNED_OWN_LABEL, &CAdornedOutputFieldDlg::OnLabelChoice)
END_MESSAGE_MAP()

CAdornedOutputFieldDlg::CAdornedOutputFieldDlg(const CAdornedOutputField& field, CReg* pReg, CWnd* pParent)
    : CMyDialog(IDD_ADORNED_OUTPUT_FIELD, pParent), m_field(field), m_pReg(pReg)
{}

BOOL CAdornedOutputFieldDlg::OnInitDialog()
{
    CMyDialog::OnInitDialog();
    CString strCaption;
    GetDlgItemText(IDC_ADORNED_DEFAULT_LABEL, strCaption);
    CString strFilled;
    // The button's caption serves as the format, so it must contain exactly one string placeholder
    // for the code label.
    strFilled.Format(strCaption, static_cast<const char*>(m_field.GetCodeLabel(m_pReg)));
    SetDlgItemText(IDC_ADORNED_DEFAULT_LABEL, strFilled);
    EnableControls();
    return TRUE;
}

void CAdornedOutputFieldDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    int nOwnLabel = m_field.m_strLabel.IsEmpty() ? 0 : 1;
    DDX_Radio(pDX, IDC_ADORNED_DEFAULT_LABEL, nOwnLabel);
    CString strLabel = m_field.m_strLabel;
    // On saving, the label is checked only if the alternative heading is chosen; otherwise an
    // unused box could keep the dialog from closing.
    if (!pDX->m_bSaveAndValidate || nOwnLabel == 1)
        DDX_TrimmedText(pDX, IDC_ADORNED_LABEL, strLabel, 1, kMaxTextChars);
    CString strText = m_field.m_strText;
    const BOOL bFixedText = m_field.m_strCode.IsEmpty();
    if (!pDX->m_bSaveAndValidate || bFixedText)
        DDX_TrimmedText(pDX, IDC_ADORNED_TEXT, strText, 1, kMaxTextChars);
    if (pDX->m_bSaveAndValidate) {
        // Choosing the default heading stores an empty label, which is also how the next load
        // recognises that choice.
        m_field.SetLabel(nOwnLabel == 1 ? static_cast<const char*>(strLabel) : "");
        if (bFixedText)
            m_field.SetText(strText);
    }
}

void CAdornedOutputFieldDlg::OnLabelChoice() { EnableControls(); }

void CAdornedOutputFieldDlg::EnableControls()
{
    const BOOL bOwnLabel = IsDlgButtonChecked(IDC_ADORNED_OWN_LABEL) == BST_CHECKED;
    if (CWnd* pLabel = GetDlgItem(IDC_ADORNED_LABEL))
        pLabel->EnableWindow(bOwnLabel);
    // Depends on the column's code, which this dialog never changes, so the box keeps one state
    // throughout.
    if (CWnd* pText = GetDlgItem(IDC_ADORNED_TEXT))
        pText->EnableWindow(m_field.m_strCode.IsEmpty());
}
