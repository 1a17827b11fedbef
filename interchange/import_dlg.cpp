#include "interchange/import_dlg.h"

#include "document/reg_doc.h"
#include "fields/ent_config.h"
#include "fields/field_val.h"
#include "fields/text_field_val.h"
#include "foundation/string_utils.h"
#include "interchange/import_ids.h"
#include "interchange/import_lookup_tables.h"
#include "interchange/import_options_dlg.h"
#include "interchange/importing_dlg.h"
#include "platform/gui/cursor_wait.h"
#include "storage/reg.h"
#include "ui/message_box.h"
#include "ui/progress_wnd.h"
#include "ui/radio_question_dlg.h"

#include <cstring>
#include <memory>

BOOL CImportDlg::s_bLegalWarningShown = FALSE;

namespace {

const char kLegalWarning[] =
    "Please make sure that you are entitled to import the data you are about to import.\n\nRecords taken from "
    "another breeder's database, a registry or a web site may be protected by copyright or database rights, and "
    "the people named in them may have a say in how their details are kept.";

const char kDecodeError[] =
    "Unable to decode %s field from '%s'.\n\nNOTE: if this is a failure to decode a date field, you probably need "
    "to adjust the date import format. Select 'Cancel the import entirely', then adjust the import date format.";

// The answers of "Import Field Error", in the order of its radio buttons.
enum : int {
    FIELD_ERROR_CANCEL_IMPORT = 0,
    FIELD_ERROR_EXAMINE = 1,
    FIELD_ERROR_IGNORE_ONCE = 2,
    FIELD_ERROR_IGNORE_ALL = 3,
};

} // namespace

BEGIN_MESSAGE_MAP(CImportDlg, CMyDialog)
    ON_BN_CLICKED(IDC_IMPORT_FROM_CLIPBOARD, &CImportDlg::OnSourceChoice)
    ON_BN_CLICKED(IDC_IMPORT_FROM_FILE, &CImportDlg::OnSourceChoice)
    ON_BN_CLICKED(IDC_IMPORT_OPTIONS, &CImportDlg::OnOptions)
END_MESSAGE_MAP()

CImportDlg::CImportDlg(CRegDoc* pDoc, UINT nTemplateId, CWnd* pParent)
    : CMyDialog(nTemplateId, pParent), m_pOptions(nullptr), m_pDocument(pDoc), m_dwFileKindFlags(0x8005),
      m_nRegisterIndex(-1), m_pRegister(nullptr), m_bHasSourceChoice(FALSE), m_bHasFileName(TRUE),
      m_pImportingDlg(nullptr), m_bInitialising(FALSE), m_bWarnBeforeAddAll(TRUE), m_bShowSummary(TRUE),
      m_bAutomatic(FALSE), m_bIgnoreDecodeErrors(FALSE), m_bSomethingImported(FALSE), m_bSourceErrorShown(FALSE),
      m_nRunOutcome(RUN_NOT_STARTED)
{
    memset(m_fieldCounts, 0, sizeof(m_fieldCounts));
    ClearLookupTables();
}

CImportDlg::~CImportDlg()
{
    CloseAddAllProgress();
    CloseImportProgress();
    ClearLookupTables();
}

INT_PTR CImportDlg::DoModal()
{
    if (!s_bLegalWarningShown) {
        s_bLegalWarningShown = TRUE;
        ShowWarning("ImportLegalWarning", 0, "%s", kLegalWarning);
    }
    return CMyDialog::DoModal();
}

BOOL CImportDlg::OnInitDialog()
{
    // A register the document does not have is a caller's fault.
    m_pRegister = m_pDocument->GetReg(m_nRegisterIndex);
    m_bInitialising = TRUE;
    CMyDialog::OnInitDialog();
    m_bInitialising = FALSE;
    EnableFileControls();
    return TRUE;
}

void CImportDlg::DoDataExchange(CDataExchange* pDX)
{
    CMyDialog::DoDataExchange(pDX);
    if (m_bHasSourceChoice) {
        int nSource = m_pOptions->m_bFromClipboard ? 0 : 1;
        DDX_Radio(pDX, IDC_IMPORT_FROM_CLIPBOARD, nSource);
        m_pOptions->m_bFromClipboard = nSource == 0;
    }
    if (m_bHasFileName) {
        DDX_BrowseFileButtonForKinds(pDX, IDC_IMPORT_FILE_NAME, m_browseButton,
                                     "This is the file that is to be imported.", TRUE, "Import File", nullptr, nullptr,
                                     0, m_fileKinds, "Select", 0, m_dwFileKindFlags, 0);
        // The file must exist only when it is the source.
        const BOOL bFromFile = !m_bHasSourceChoice || !m_pOptions->m_bFromClipboard;
        const UINT nChecks = bFromFile ? NAMECHECK_REQUIRED | NAMECHECK_MUST_EXIST : 0;
        const int nKind = m_fileKinds.size() == 1 ? m_fileKinds[0] : 0;
        DDX_FileNameEdit(pDX, IDC_IMPORT_FILE_NAME, m_pOptions->m_strFileName, nKind, nullptr, 0, nChecks,
                         "The import file");
    }
    if (GetDlgItem(IDC_IMPORT_AUTOMATIC) != nullptr) {
        int nMode = m_bAutomatic ? 0 : 1;
        DDX_Radio(pDX, IDC_IMPORT_AUTOMATIC, nMode);
        m_bAutomatic = nMode == 0;
    }
}

void CImportDlg::EnableFileControls()
{
    if (!m_bHasSourceChoice)
        return;
    const BOOL bFile = IsDlgButtonChecked(IDC_IMPORT_FROM_FILE) != 0;
    if (CWnd* pEdit = GetDlgItem(IDC_IMPORT_FILE_NAME)) {
        pEdit->EnableWindow(bFile);
        // The control before the edit is its label; when the "file" radio itself comes
        // right before it, it stays enabled, or the user could never choose the file again.
        CWnd* pLabel = pEdit->GetWindow(GW_HWNDPREV);
        if (pLabel != nullptr && pLabel->GetDlgCtrlID() != IDC_IMPORT_FROM_FILE &&
            pLabel->GetDlgCtrlID() != IDC_IMPORT_FROM_CLIPBOARD)
            pLabel->EnableWindow(bFile);
    }
}

void CImportDlg::OnSourceChoice()
{
    if (m_bInitialising || !m_bHasSourceChoice)
        return;
    EnableFileControls();
}

void CImportDlg::OnOptions()
{
    std::unique_ptr<CImportOptionsDlg> pDlg(CreateOptionsDlg());
    if (pDlg == nullptr)
        return;
    CopyOptions(*pDlg->m_pOptions, *m_pOptions);
    if (pDlg->DoModal() == IDOK)
        CopyOptions(*m_pOptions, *pDlg->m_pOptions);
}

void CImportDlg::OnOK() { RunImport(); }

BOOL CImportDlg::SelectPass(int nPass) { return nPass == 0; }

BOOL CImportDlg::SourceHasField(EField, EField) { return FALSE; }

void CImportDlg::ClearLookupTables() { ClearImportLookupTables(); }

void CImportDlg::ShowSourceProblems(LPCTSTR pszCaption, const CStringArray& entries)
{
    if (entries.GetSize() == 0)
        return;
    if (CRegDoc::s_pfnShowErrorsAndWarnings != nullptr) {
        CRegDoc::s_pfnShowErrorsAndWarnings(m_pDocument, pszCaption, 0, entries);
        return;
    }
    // A message box holds only so many lines: the first ones and the last.
    constexpr INT_PTR kLinesInMessage = 20;
    CString strText;
    for (INT_PTR i = 0; i < entries.GetSize() && i < kLinesInMessage; ++i)
        strText += entries[i].Mid(1) + "\n";
    if (entries.GetSize() > kLinesInMessage)
        strText += "...\n" + entries[entries.GetSize() - 1].Mid(1);
    ShowWarning(nullptr, 0, "%s", strText.GetString());
}

int CImportDlg::GetFieldCount(int nRegister, EField nField) const
{
    if (nRegister < 0 || nRegister >= COUNTED_REGISTERS || !IsValidFieldId(nField))
        return 0;
    return m_fieldCounts[nRegister][nField];
}

void CImportDlg::CountField(int nRegister, EField nField)
{
    if (nRegister >= 0 && nRegister < COUNTED_REGISTERS && IsValidFieldId(nField))
        ++m_fieldCounts[nRegister][nField];
}

// ---- the current import record

void CImportDlg::AddImportValue(CReg* pRegister, CFieldVal* pValue, EField nLink)
{
    if (pValue == nullptr)
        return;
    if (m_pImportingDlg == nullptr) {
        delete pValue;
        return;
    }
    if (m_pOptions != nullptr && m_pOptions->m_bRemoveDiacriticalMarks && pValue->IsSet()) {
        if (CTextFieldVal* pText = dynamic_cast<CTextFieldVal*>(pValue))
            TransliterateString(pText->m_value);
    }
    CImportRecord& record = m_pImportingDlg->GetCurrentRecord();
    record.m_pRegister = pRegister;
    record.AddValue(pValue, nLink);
}

BOOL CImportDlg::DecodeImportItem(EField nField, EField nTargetField, LPCTSTR pszParameters, CFieldVal& prototype,
                                  LPCTSTR pszText, BOOL& bCancel)
{
    bCancel = FALSE;
    if (nField == ignore)
        return TRUE;
    const CEntConfig* pConfig = m_pRegister->GetConfig();
    const BOOL bLinked = pConfig != nullptr && pConfig->m_linkFields.Contains(nField) && nTargetField != field_none;
    CReg* pValueRegister = bLinked ? m_pRegister->GetLinkedRegister(nField) : m_pRegister;
    if (pValueRegister == nullptr)
        pValueRegister = m_pRegister;
    const EField nLink = bLinked ? nField : field_none;

    CFieldValArray values;
    if (prototype.DecodeImportText(pValueRegister, pszText, pszParameters, values) > 0) {
        for (INT_PTR i = 0; i < values.GetSize(); ++i)
            AddImportValue(m_pRegister, values.Detach(i), nLink);
        values.RemoveAll();
        return TRUE;
    }
    values.DeleteAll();

    if (!m_bAutomatic && !m_bIgnoreDecodeErrors) {
        CString strLabel =
            bLinked ? m_pRegister->GetFieldShortLabel(nField) + ", " + pValueRegister->GetFieldLabel(nTargetField)
                    : m_pRegister->GetFieldShortLabel(nField);
        CRadioQuestionDlg question(IDD_IMPORT_FIELD_ERROR, m_pImportingDlg != nullptr
                                                               ? static_cast<CWnd*>(m_pImportingDlg)
                                                               : static_cast<CWnd*>(this));
        question.m_strQuestion.Format(kDecodeError, strLabel.GetString(), pszText != nullptr ? pszText : "");
        question.m_nAnswer = FIELD_ERROR_EXAMINE;
        const BOOL bStepping = m_pImportingDlg == nullptr || !m_pImportingDlg->IsAddingAll();
        if (bStepping)
            question.m_dwDisabled = (1u << FIELD_ERROR_IGNORE_ONCE) | (1u << FIELD_ERROR_IGNORE_ALL);
        const INT_PTR nResult = question.DoModal();
        const int nAnswer = nResult == IDOK ? question.m_nAnswer : FIELD_ERROR_EXAMINE;
        if (nAnswer == FIELD_ERROR_CANCEL_IMPORT) {
            bCancel = TRUE;
            return FALSE;
        }
        if (nAnswer == FIELD_ERROR_IGNORE_ALL)
            m_bIgnoreDecodeErrors = TRUE;
        else if (nAnswer != FIELD_ERROR_IGNORE_ONCE) {
            m_bAutomatic = FALSE;
            if (m_pImportingDlg != nullptr)
                m_pImportingDlg->StopAddAll();
        }
    }
    // The field stays in the record, not set, so that the user sees it and can edit it.
    CFieldVal* pEmpty = static_cast<CFieldVal*>(prototype.Clone());
    pEmpty->m_nField = bLinked ? nTargetField : nField;
    pEmpty->m_bNotSet = TRUE;
    AddImportValue(m_pRegister, pEmpty, nLink);
    return TRUE;
}
