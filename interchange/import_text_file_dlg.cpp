#include "interchange/import_text_file_dlg.h"

#include "document/config_object_map_mgr.h"
#include "document/kn_doc.h"
#include "document/reg_doc.h"
#include "fields/field_array.h"
#include "foundation/file_kinds.h"
#include "foundation/path_utils.h"
#include "foundation/special_folders.h"
#include "interchange/import_field_list.h"
#include "interchange/import_ids.h"
#include "interchange/import_options_dlg.h"
#include "platform/gui/data_exchange.h"
#include "platform/gui/shell.h"
#include "platform/gui/win_app.h"
#include "storage/reg.h"
#include "ui/clipboard_text.h"
#include "ui/file_chooser.h"
#include "ui/message_box.h"

#include <algorithm>

namespace {

// The layout of a new database's import, named after the file once one is chosen.
const char kImportColumns[] = "Import Columns";
} // namespace

CImportTextBaseDlg::CImportTextBaseDlg(CRegDoc* pDoc, UINT nTemplateId, int nRegister, CWnd* pParent)
    : CImportDlg(pDoc, nTemplateId, pParent)
{
    pDoc->ActivateRegView(nRegister);
    m_fileKinds.push_back(FILEKIND_TEXT);
    m_run.m_nRegisterIndex = nRegister;
}

CImportTextFileBaseDlg::CImportTextFileBaseDlg(CRegDoc* pDoc, UINT nTemplateId, int nRegister, CWnd* pParent)
    : CImportTextBaseDlg(pDoc, nTemplateId, nRegister, pParent), m_source(*pDoc, nRegister),
      m_options(m_source.m_options), m_layoutSourceFile([this] { return GetChosenFile(); })
{
    m_run.SetSource(&m_source);
    m_source.m_readClipboard = [](CString& strText) { return GetClipboardText(strText); };
    m_run.m_pOptions = &m_options;
    m_bHasSourceChoice = TRUE;
    m_run.m_bAutomatic = TRUE;
}

CImportTextFileBaseDlg::~CImportTextFileBaseDlg() = default;

void CImportTextFileBaseDlg::SaveOptions() { m_source.SaveOptions(); }

CImportOptionsDlg* CImportTextFileBaseDlg::CreateOptionsDlg()
{
    return new CImportTextFileOptionsDlg(this, m_run.m_nRegisterIndex);
}

void CImportTextFileBaseDlg::CopyOptions(CImportOptions& destination, const CImportOptions& source)
{
    auto* pDestination = dynamic_cast<CImportTextFileOptions*>(&destination);
    const auto* pSource = dynamic_cast<const CImportTextFileOptions*>(&source);
    if (pDestination != nullptr && pSource != nullptr)
        pDestination->CopyFrom(*pSource);
    else
        destination.CImportOptions::operator=(source);
}

CString CImportTextFileBaseDlg::GetChosenFile() const
{
    if (GetSafeHwnd() != nullptr && m_bHasFileName && GetDlgItem(IDC_IMPORT_FILE_NAME) != nullptr) {
        if (m_bHasSourceChoice && IsDlgButtonChecked(IDC_IMPORT_FROM_CLIPBOARD) == BST_CHECKED)
            return CString();
        CString strPath;
        GetDlgItemText(IDC_IMPORT_FILE_NAME, strPath);
        return strPath.Trim();
    }
    return m_options.m_bFromClipboard ? CString() : m_options.m_strFileName;
}

BEGIN_MESSAGE_MAP(CNewImportTextFileDlg, CImportTextFileBaseDlg)
    ON_CMD(IDC_IMPORT_TEXT_LAYOUTS, CNewImportTextFileDlgImportLayoutsCmd, CMDKIND_PLAIN)
    ON_BN_CLICKED(IDC_IMPORT_TEXT_EDIT_LAYOUT, &CNewImportTextFileDlg::OnEditLayoutWithNoneChosen)
END_MESSAGE_MAP()

CNewImportTextFileDlg::CNewImportTextFileDlg(CRegDoc* pDoc, int nRegister, CWnd* pParent)
    : CImportTextFileBaseDlg(pDoc, IDD_IMPORT_TEXT_FILE, nRegister, pParent), m_layoutCtrls(pDoc->GetReg(nRegister))
{}

BOOL CNewImportTextFileDlg::OnInitDialog()
{
    CImportTextFileBaseDlg::OnInitDialog();
    return TRUE;
}

void CNewImportTextFileDlg::OrganiseLayouts()
{
    CConfigObjectMapMgr* pLayouts = GetLayouts();
    if (pLayouts == nullptr)
        return;
    CString strChosen = m_layoutCtrls.GetSelectedName();
    if (strChosen.IsEmpty())
        strChosen = m_options.m_strLayoutName;
    CString strSelected;
    const BOOL bChanged =
        pLayouts->RunObjectsDlg(m_run.m_pDocument->GetReg(m_run.m_nRegisterIndex), &strSelected, strChosen);
    if (bChanged || !strSelected.IsEmpty()) {
        m_options.m_strLayoutName = strSelected.IsEmpty() ? strChosen : strSelected;
        m_layoutCtrls.Refill(m_options.m_strLayoutName);
    }
}

void CNewImportTextFileDlg::OnEditLayoutWithNoneChosen()
{
    if (m_layoutCtrls.GetSelectedName().IsEmpty())
        OrganiseLayouts();
}

void CNewImportTextFileDlg::DoDataExchange(CDataExchange* pDX)
{
    CImportTextFileBaseDlg::DoDataExchange(pDX);
    CConfigObjectMapMgr* pLayouts = GetLayouts();
    if (pLayouts == nullptr || pLayouts->m_pfnExchangeRefCtrls == nullptr) {
        // Without the layouts' kind there is nothing to choose from.
        if (pDX->m_bSaveAndValidate && m_options.m_strLayoutName.IsEmpty()) {
            ShowWarning(nullptr, 0, "%s", "Please choose an import layout.");
            pDX->Fail();
        }
        return;
    }
    pLayouts->ExchangeRefCtrls(pDX, IDC_IMPORT_TEXT_LAYOUT, IDC_IMPORT_TEXT_EDIT_LAYOUT, m_layoutCtrls,
                               m_options.m_strLayoutName, m_run.m_pDocument->GetReg(m_run.m_nRegisterIndex), 0, 0);
}

// ---- the import that a new database offers

BEGIN_MESSAGE_MAP(CImportFromTextFileOnNewDatabaseDlg, CImportTextFileBaseDlg)
    ON_BN_CLICKED(IDC_NEW_DB_IMPORT_CHOOSE_FILE, &CImportFromTextFileOnNewDatabaseDlg::OnChooseFile)
    ON_BN_CLICKED(IDC_NEW_DB_IMPORT_DEFINE_COLUMNS, &CImportFromTextFileOnNewDatabaseDlg::OnDefineColumns)
END_MESSAGE_MAP()

CImportFromTextFileOnNewDatabaseDlg::CImportFromTextFileOnNewDatabaseDlg(CRegDoc* pDoc, int nRegister, CWnd* pParent)
    : CImportTextFileBaseDlg(pDoc,
                             nRegister == 0 ? IDD_IMPORT_CONTACTS_ON_NEW_DATABASE : IDD_IMPORT_ANIMALS_ON_NEW_DATABASE,
                             nRegister, pParent)
{
    m_options.m_strLayoutName = kImportColumns;
    m_options.m_bFromClipboard = FALSE;
    m_run.m_bAutomatic = FALSE;
    m_bHasSourceChoice = FALSE;
    m_bHasFileName = FALSE;
    m_bWarnBeforeAddAll = FALSE;
}

BOOL CImportFromTextFileOnNewDatabaseDlg::OnInitDialog()
{
    CImportTextFileBaseDlg::OnInitDialog();
    if (!m_options.m_strFileName.IsEmpty())
        SetDlgItemText(IDC_NEW_DB_IMPORT_FILE_LABEL, m_options.m_strFileName);
    ShowColumns();
    return TRUE;
}

void CImportFromTextFileOnNewDatabaseDlg::OnChooseFile()
{
    const CString strDocuments = GetSpecialFolderPath(CSIDL_PERSONAL);
    CString strFolder;
    if (!m_options.m_strFileName.IsEmpty()) {
        SplitPath(MakeAbsolutePath(m_options.m_strFileName, strDocuments), &strFolder, nullptr);
        if (!IsFolder(strFolder))
            strFolder.Empty();
    }
    if (strFolder.IsEmpty())
        strFolder = strDocuments;
    CBrowseFileDlg fileDialog(TRUE, "Import File", nullptr, strFolder, m_fileKinds, "Select", 0,
                              OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, this);
    if (fileDialog.DoModal() == IDOK)
        TakeChosenFile(fileDialog.GetPathName());
}

void CImportFromTextFileOnNewDatabaseDlg::TakeChosenFile(const CString& strPath)
{
    m_options.m_strFileName = strPath;
    if (GetSafeHwnd() != nullptr)
        SetDlgItemText(IDC_NEW_DB_IMPORT_FILE_LABEL, strPath);
    CString strName;
    SplitPath(strPath, nullptr, &strName);
    const CString strLayoutName = CString(kImportColumns) + " - " + strName;
    CConfigObjectMapMgr* pLayouts = GetLayouts();
    CImportTextFileLayout layout;
    if (strLayoutName != m_options.m_strLayoutName && pLayouts != nullptr &&
        layout.LoadFromMap(pLayouts->GetTexts(), m_options.m_strLayoutName)) {
        // The columns defined before the file was chosen go with it.
        pLayouts->RemoveObject(m_options.m_strLayoutName);
        pLayouts->SetObject(strLayoutName, layout.SaveToString(), layout.m_nObjectValue);
    }
    m_options.m_strLayoutName = strLayoutName;
}

void CImportFromTextFileOnNewDatabaseDlg::OnDefineColumns() { DefineColumns(); }

BOOL CImportFromTextFileOnNewDatabaseDlg::DefineColumns()
{
    CConfigObjectMapMgr* pLayouts = GetLayouts();
    CReg* pReg = m_run.m_pDocument->GetReg(m_run.m_nRegisterIndex);
    if (pLayouts == nullptr || pReg == nullptr)
        return FALSE;
    CImportTextFileLayout layout;
    const BOOL bNew = !layout.LoadFromMap(pLayouts->GetTexts(), m_options.m_strLayoutName);
    if (bNew)
        layout.Reset();
    if (!layout.Edit(this, kImportColumns, bNew, pReg, 0))
        return FALSE;
    pLayouts->SetObject(m_options.m_strLayoutName, layout.SaveToString(), layout.m_nObjectValue);
    pLayouts->SetModified(pReg);
    ShowColumns();
    return TRUE;
}

void CImportFromTextFileOnNewDatabaseDlg::ShowColumns()
{
    CConfigObjectMapMgr* pLayouts = GetLayouts();
    CReg* pReg = m_run.m_pDocument->GetReg(m_run.m_nRegisterIndex);
    CImportTextFileLayout layout;
    if (GetSafeHwnd() == nullptr || pLayouts == nullptr || pReg == nullptr ||
        !layout.LoadFromMap(pLayouts->GetTexts(), m_options.m_strLayoutName))
        return;
    CFieldArray allowed;
    BuildImportFieldList(allowed, *pReg);
    CString strColumns;
    for (INT_PTR i = 0; i < layout.m_items.GetSize(); ++i) {
        std::unique_ptr<CImportTextItem> pItem = CImportTextItem::FromString(layout.m_items[i], *pReg, allowed);
        if (pItem == nullptr)
            continue;
        if (!strColumns.IsEmpty())
            strColumns += ", ";
        strColumns += pItem->GetDescription(0, *pReg, TRUE);
    }
    SetDlgItemText(IDC_NEW_DB_IMPORT_COLUMNS_LABEL, strColumns);
}

void CImportFromTextFileOnNewDatabaseDlg::DoDataExchange(CDataExchange* pDX)
{
    CImportTextFileBaseDlg::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    if (m_options.m_strFileName.IsEmpty()) {
        // The button is named as the window shows it, its terms expanded.
        CString strButton;
        GetDlgItemText(IDC_NEW_DB_IMPORT_CHOOSE_FILE, strButton);
        strButton.Remove('&');
        ShowWarning(nullptr, 0, "You have not selected an import file.\n\nYou need to use the '%s' button.",
                    strButton.GetString());
        pDX->Fail();
    }
    CConfigObjectMapMgr* pLayouts = GetLayouts();
    if (pLayouts == nullptr || !pLayouts->HasObject(m_options.m_strLayoutName)) {
        ShowWarning(nullptr, 0, "%s",
                    "You have not specified the import columns.\n\nYou need to use the 'Define Import Columns...' "
                    "button.");
        pDX->Fail();
    }
}

BOOL ImportTextOnNewDatabase(CKnDoc* pDoc, int nRegister)
{
    if (pDoc == nullptr)
        return FALSE;
    CImportFromTextFileOnNewDatabaseDlg dialog(pDoc, nRegister, AfxGetMainWnd());
    dialog.DoModal();
    return dialog.GetRun().GetRunOutcome() == CImportRun::RUN_COMPLETED;
}

CImportTextFileOptionsDlg::CImportTextFileOptionsDlg(CImportDlg* pImportDlg, int nRegister)
    : CImportOptionsDlg(pImportDlg, &m_ownOptions,
                        nRegister == 0 ? IDD_IMPORT_TEXT_FILE_OPTIONS_CONTACTS : IDD_IMPORT_TEXT_FILE_OPTIONS_ANIMALS)
{}
