#include "interchange/import_dlg.h"

#include "document/reg_doc.h"
#include "interchange/import_ids.h"
#include "interchange/import_lookup_tables.h"
#include "interchange/import_options_dlg.h"
#include "platform/gui/cursor_wait.h"
#include "storage/reg.h"
#include "ui/message_box.h"
#include "ui/progress_wnd.h"

#include <memory>

BOOL CImportDlg::s_bLegalWarningShown = FALSE;

namespace {

const char kLegalWarning[] =
    "Please make sure that you are entitled to import the data you are about to import.\n\nRecords taken from "
    "another breeder's database, a registry or a web site may be protected by copyright or database rights, and "
    "the people named in them may have a say in how their details are kept.";

} // namespace

BEGIN_MESSAGE_MAP(CImportDlg, CMyDialog)
    ON_BN_CLICKED(IDC_IMPORT_FROM_CLIPBOARD, &CImportDlg::OnSourceChoice)
    ON_BN_CLICKED(IDC_IMPORT_FROM_FILE, &CImportDlg::OnSourceChoice)
    ON_BN_CLICKED(IDC_IMPORT_OPTIONS, &CImportDlg::OnOptions)
END_MESSAGE_MAP()

CImportDlg::CImportDlg(CRegDoc* pDoc, UINT nTemplateId, CWnd* pParent)
    : CMyDialog(nTemplateId, pParent), m_dwFileKindFlags(0x8005), m_bHasSourceChoice(FALSE), m_bHasFileName(TRUE),
      m_pImportingDlg(nullptr), m_bInitialising(FALSE), m_bWarnBeforeAddAll(TRUE), m_run(pDoc, nullptr, this)
{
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
    m_run.m_pRegister = m_run.m_pDocument->GetReg(m_run.m_nRegisterIndex);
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
        int nSource = m_run.m_pOptions->m_bFromClipboard ? 0 : 1;
        DDX_Radio(pDX, IDC_IMPORT_FROM_CLIPBOARD, nSource);
        m_run.m_pOptions->m_bFromClipboard = nSource == 0;
    }
    if (m_bHasFileName) {
        DDX_BrowseFileButtonForKinds(pDX, IDC_IMPORT_FILE_NAME, m_browseButton,
                                     "This is the file that is to be imported.", TRUE, "Import File", nullptr, nullptr,
                                     0, m_fileKinds, "Select", 0, m_dwFileKindFlags, 0);
        // The file must exist only when it is the source.
        const BOOL bFromFile = !m_bHasSourceChoice || !m_run.m_pOptions->m_bFromClipboard;
        const UINT nChecks = bFromFile ? NAMECHECK_REQUIRED | NAMECHECK_MUST_EXIST : 0;
        const int nKind = m_fileKinds.size() == 1 ? m_fileKinds[0] : 0;
        DDX_FileNameEdit(pDX, IDC_IMPORT_FILE_NAME, m_run.m_pOptions->m_strFileName, nKind, nullptr, 0, nChecks,
                         "The import file");
    }
    if (GetDlgItem(IDC_IMPORT_AUTOMATIC) != nullptr) {
        int nMode = m_run.m_bAutomatic ? 0 : 1;
        DDX_Radio(pDX, IDC_IMPORT_AUTOMATIC, nMode);
        m_run.m_bAutomatic = nMode == 0;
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
    CopyOptions(*pDlg->m_pOptions, *m_run.m_pOptions);
    if (pDlg->DoModal() == IDOK)
        CopyOptions(*m_run.m_pOptions, *pDlg->m_pOptions);
}

void CImportDlg::OnOK() { RunImport(); }

void CImportDlg::ClearLookupTables() { ClearImportLookupTables(); }
