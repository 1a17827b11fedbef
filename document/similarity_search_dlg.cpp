/*
 * Takes a similarity search from its question to its report. Run creates the dialog, loads the
 * stored parameters into it and shows it; after OK it stores them again, turns the scope choice
 * into a set of records, searches and shows the matches. The shared state is m_params:
 * OnInitDialog settles its field before the controls are filled, FillFields rebuilds the field box
 * around it, and DoDataExchange and OnCommonOnly write the user's choice back. Run reads the
 * parameters and the scope from the dialog object after its window has closed.
 */
#include "document/similarity_search_dlg.h"

#include "document/document_hooks.h"
#include "document/reg_doc_settings.h"
#include "fields/ent_config.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/data_exchange.h"
#include "storage/ent_scope.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "storage/similarity_results.h"
#include "ui/message_box.h"
#include "ui/progress_wnd.h"

namespace {

constexpr UINT kReportHelpId = 721;
const int kMinThreshold = 5;
const int kMaxThreshold = 100;

} // namespace

BEGIN_MESSAGE_MAP(CSimilaritySearchDlg, CMyDialog)
    ON_BN_CLICKED(IDC_SIMILARITY_COMMON_ONLY, &CSimilaritySearchDlg::OnCommonOnly)
END_MESSAGE_MAP()

CSimilaritySearchDlg::CSimilaritySearchDlg(CReg* pReg, const CRegIndex* pIndex, DWORD nCurrentRecord, CWnd* pParent)
    : CMyDialog(IDD_SIMILARITY_SEARCH, pParent), m_pReg(pReg), m_scope(pReg, pIndex, nCurrentRecord, FALSE),
      m_bCommonOnly(FALSE)
{
    m_scope.m_nKind = pIndex != nullptr && pIndex->GetCount() > 0 ? CRecordScopeChoice::KIND_INDEX
                                                                  : CRecordScopeChoice::KIND_ALL_RECORDS;
    const CEntConfig* pConfig = pReg != nullptr ? pReg->GetConfig() : nullptr;
    // Both field lists stay empty then, which makes OnInitDialog end the dialog at once.
    if (pConfig == nullptr)
        return;
    m_textFields = pConfig->GetTextFields();
    // The common fields are a subset of the text fields, in the same order.
    for (INT_PTR i = 0; i < m_textFields.GetSize(); ++i) {
        if (pConfig->m_typicalFields.Contains(m_textFields[i]))
            m_commonFields.Add(m_textFields[i]);
    }
}

BOOL CSimilaritySearchDlg::OnInitDialog()
{
    // The default below takes m_textFields[0], so at least one field must exist; Run sees IDCANCEL
    // and returns no records.
    if (m_textFields.GetSize() == 0) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // Settled before the base call, which passes these members to the controls. A stored field
    // that is no text field here gives way to the first common field, or the first text field if
    // none is common. Otherwise the check box starts on only when the field is a common one, so
    // the list shown always holds it.
    const EField nChosen = static_cast<EField>(m_params.m_nField);
    if (!m_textFields.Contains(nChosen)) {
        m_bCommonOnly = m_commonFields.GetSize() > 0;
        m_params.m_nField = m_bCommonOnly ? m_commonFields[0] : m_textFields[0];
    } else {
        m_bCommonOnly = m_commonFields.Contains(nChosen);
    }
    CMyDialog::OnInitDialog();
    if (CWnd* pCommon = GetDlgItem(IDC_SIMILARITY_COMMON_ONLY))
        pCommon->EnableWindow(m_commonFields.GetSize() > 0);
    m_scope.Fill(static_cast<CComboBox*>(GetDlgItem(IDC_SIMILARITY_SCOPE)));
    return TRUE;
}

void CSimilaritySearchDlg::FillFields()
{
    CComboBox* pBox = static_cast<CComboBox*>(GetDlgItem(IDC_SIMILARITY_FIELD));
    pBox->ResetContent();
    const CFieldArray& fields = ShownFields();
    int nSelect = 0;
    for (INT_PTR i = 0; i < fields.GetSize(); ++i) {
        const int nItem = pBox->AddString(m_pReg->GetFieldShortLabel(fields[i]));
        // The field number travels with its label, so reading the choice back does not depend on
        // the entry's position.
        pBox->SetItemData(nItem, DWORD_PTR(fields[i]));
        if (int(fields[i]) == m_params.m_nField)
            nSelect = nItem;
    }
    pBox->SetCurSel(nSelect);
    // When the previous field is not in this list, nSelect is still 0 and m_nField moves to that
    // entry, keeping the member and the box in step.
    if (fields.GetSize() > 0)
        m_params.m_nField = int(pBox->GetItemData(nSelect));
}

void CSimilaritySearchDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_SIMILARITY_COMMON_ONLY, m_bCommonOnly);
    DDX_Text(pDX, IDC_SIMILARITY_TEXT, m_params.m_strText);
    // The radio group is exchanged as a zero-based index: 0 is the "no" button, 1 the "yes" button
    // after it.
    int nIgnore = m_params.m_bIgnoreExactMatches ? 1 : 0;
    DDX_Radio(pDX, IDC_SIMILARITY_IGNORE_NO, nIgnore);
    CComboBox* pFields = static_cast<CComboBox*>(GetDlgItem(IDC_SIMILARITY_FIELD));
    // Filling the controls ends here; the rest runs only when they are read back.
    if (!pDX->m_bSaveAndValidate) {
        FillFields();
        SetDlgItemText(IDC_SIMILARITY_THRESHOLD, m_params.m_threshold.Format());
        return;
    }
    m_params.m_bIgnoreExactMatches = nIgnore == 1;
    if (pFields->GetCurSel() != CB_ERR)
        m_params.m_nField = int(pFields->GetItemData(pFields->GetCurSel()));
    m_scope.Read(static_cast<CComboBox*>(GetDlgItem(IDC_SIMILARITY_SCOPE)));
    CString strThreshold;
    GetDlgItemText(IDC_SIMILARITY_THRESHOLD, strThreshold);
    CDecimal threshold;
    // Names the threshold box as the control that Fail returns the user to.
    pDX->PrepareEditCtrl(IDC_SIMILARITY_THRESHOLD);
    // Both limits are allowed: 5 and 100 pass, 4.9 and 100.5 are refused. On refusal m_threshold
    // keeps its earlier value, though the other members have already been taken over.
    if (!threshold.Parse(strThreshold.Trim()) || threshold.Compare(CDecimal::FromInt(kMinThreshold)) < 0 ||
        threshold.Compare(CDecimal::FromInt(kMaxThreshold)) > 0) {
        ShowWarning(nullptr, 0, "Please enter a number between %d and %d.", kMinThreshold, kMaxThreshold);
        pDX->Fail();
        return;
    }
    m_params.m_threshold = threshold;
}

void CSimilaritySearchDlg::OnCommonOnly()
{
    // Reads the one check box instead of exchanging all the data, so a half-typed threshold brings
    // no warning here.
    m_bCommonOnly = IsDlgButtonChecked(IDC_SIMILARITY_COMMON_ONLY) == BST_CHECKED;
    CComboBox* pFields = static_cast<CComboBox*>(GetDlgItem(IDC_SIMILARITY_FIELD));
    // Saved before FillFields empties the box, since it selects by m_nField.
    if (pFields->GetCurSel() != CB_ERR)
        m_params.m_nField = int(pFields->GetItemData(pFields->GetCurSel()));
    // The chosen field stays when the other list holds it, else the first one is taken.
    FillFields();
}

std::vector<DWORD> CSimilaritySearchDlg::Run(CReg* pReg, const CRegIndex* pIndex, DWORD nCurrentRecord,
                                             CRegDocSettings* pSettings, CWnd* pParent)
{
    std::vector<DWORD> found;
    if (pReg == nullptr)
        return found;
    CSimilaritySearchDlg dialog(pReg, pIndex, nCurrentRecord, pParent);
    const int nRegister = pReg->GetRegisterPosition();
    if (pSettings != nullptr)
        dialog.m_params.LoadFromString(pSettings->GetSimilaritySearchData(nRegister));
    CSimilaritySearchParams& params = dialog.m_params;
    const BOOL bSelected = nCurrentRecord != NO_RECORD && pReg->IsAllocated(nCurrentRecord);
    // Field 0 means that none has been chosen yet. Register 1 starts with a_str_name and register
    // 0 with c_str_surname; any other keeps 0 and leaves the choice to OnInitDialog. A stored text
    // is not overwritten here.
    if (params.m_nField == 0) {
        params.m_nField = nRegister == 1 ? a_str_name : nRegister == 0 ? c_str_surname : 0;
        if (bSelected && params.m_strText.IsEmpty())
            params.m_strText = pReg->GetFieldText(nCurrentRecord, static_cast<EField>(params.m_nField));
    }
    // A name search starts from the selected animal's name.
    if (params.m_nField == a_str_name && bSelected)
        params.m_strText = pReg->GetFieldText(nCurrentRecord, a_str_name);
    // Leaving without OK stores nothing, so the settings keep their earlier parameters.
    if (dialog.DoModal() != IDOK)
        return found;
    if (pSettings != nullptr)
        pSettings->SetSimilaritySearchData(nRegister, params.SaveToString());

    CEntScope scope;
    dialog.m_scope.MakeScope(scope);
    const EField nField = static_cast<EField>(params.m_nField);
    CSimilarityResults results;
    // Only a scope larger than the limit gets a progress window; a smaller one is searched with a
    // null progress pointer. The window is destroyed before the message or the report appears.
    if (scope.GetCount() > CReg::SIMILARITY_PROGRESS_RECORDS) {
        CProgressWnd progress;
        progress.AddBuiltInPicture();
        progress.Register();
        progress.Show(pParent, 0xFFFF, "Similarity Search", "Searching...",
                      PWF_TITLE | PWF_BUTTON | PWF_PROGRESS | PWF_ICON);
        pReg->FindSimilarRecords(params, nField, scope, &progress, results);
        progress.DestroyWindow();
    } else {
        pReg->FindSimilarRecords(params, nField, scope, nullptr, results);
    }
    // The caller gets the same empty list as after Cancel.
    if (results.m_matches.empty()) {
        ShowInfo(nullptr, 0, "No similarity matches were found.");
        return found;
    }
    const CString strReport = pReg->FormatSimilarityReport(results, nField);
    for (const CSimilarityMatch& match : results.m_matches)
        found.push_back(match.m_nRecord);
    GetDocumentOutputLayer().ShowTextReport(pParent, "Similarity Search Results", "Similarity Search", strReport,
                                            kReportHelpId);
    return found;
}
