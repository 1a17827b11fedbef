/*
 * Asks for the file and contents of an export, runs it over the chosen records and reports the
 * result. The choices start from a text in the document's settings, pass through the controls and
 * are written back there on OK. OnOK then hands them, with the scope from the base dialog, to
 * COpsxExport and shows the written counts if the run succeeds.
 */
#include "interchange/export_opsx_dlg.h"

#include "document/kn_doc.h"
#include "document/kn_doc_settings.h"
#include "fields/ent_config.h"
#include "foundation/file_kinds.h"
#include "interchange/opsx_export.h"
#include "interchange/opsx_ids.h"
#include "platform/gui/data_exchange.h"
#include "storage/ent_scope.h"
#include "storage/reg.h"
#include "ui/message_box.h"
#include "ui/progress_wnd.h"

#include <vector>

namespace {

// The settings text of the export's choices.
constexpr int kExportOptionText = 1;
constexpr int kDescriptionMaxChars = 32767;

} // namespace

CExportOPSXDlg::CExportOPSXDlg(CKnDoc* pDoc, CWnd* pParent, CRegIndex* pIndex, DWORD nCurrentRecord)
    : CMultipleEntryOpDlg(IDD_EXPORT_OPSX, pParent, pIndex, nCurrentRecord, 1), m_pDoc(pDoc)
{
    // Has to happen before the dialog opens, since the first exchange fills the controls from
    // m_options.
    m_options.LoadFromString(m_pDoc->GetKnDocSettings().m_optionTexts[kExportOptionText]);
}

void CExportOPSXDlg::DoDataExchange(CDataExchange* pDX)
{
    CMultipleEntryOpDlg::DoDataExchange(pDX);
    DDX_BrowseFileButtonForKinds(pDX, IDC_EXPORT_OPSX_FILE_NAME, m_browseButton,
                                 "This is the name of the output file to be generated.", FALSE, "Export File", nullptr,
                                 nullptr, 0, std::vector<int>{FILEKIND_XML}, "Select", 0, 0, 0);
    DDX_FileNameEdit(pDX, IDC_EXPORT_OPSX_FILE_NAME, m_options.m_strFileName, FILEKIND_XML, nullptr, 0,
                     NAMECHECK_REQUIRED | NAMECHECK_CONFIRM_OVERWRITE, "The output file");
    // Only the value 1 counts as ticked; any other stored number shows as unticked and is saved as
    // 0 on OK.
    int nContacts = m_options.m_nIncludeContacts == 1 ? 1 : 0;
    DDX_Check(pDX, IDC_EXPORT_OPSX_INCLUDE_CONTACTS, nContacts);
    int nUserFields = m_options.m_nIncludeUserFields == 1 ? 1 : 0;
    DDX_Check(pDX, IDC_EXPORT_OPSX_INCLUDE_USER_FIELDS, nUserFields);
    CString strDescription = m_options.m_strDescription;
    DDX_Text(pDX, IDC_EXPORT_OPSX_DESCRIPTION, strDescription);
    if (pDX->m_bSaveAndValidate) {
        // Trimming comes before the length check, so blanks at the ends do not count towards the
        // limit.
        strDescription.Trim();
        DDV_MaxChars(pDX, strDescription, kDescriptionMaxChars);
        // These members are set after the check, which leaves by an exception when it fails, so a
        // refused description does not change them.
        m_options.m_nIncludeContacts = nContacts;
        m_options.m_nIncludeUserFields = nUserFields;
        m_options.m_strDescription = strDescription;
    }
}

void CExportOPSXDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Saved before the export starts, so the choices are kept in the settings even if the run
    // fails.
    m_pDoc->GetKnDocSettings().m_optionTexts[kExportOptionText] = m_options.SaveToString();

    CEntScope scope;
    MakeScope(scope);
    CProgressWnd progress;
    progress.AddBuiltInPicture();
    progress.Register();
    progress.Show(this, 0, "Export To Kennora", "Exporting...", PWF_TITLE | PWF_BUTTON | PWF_PROGRESS | PWF_STATUS);
    COpsxExport exporter(*m_pDoc, m_options);
    m_bExported = exporter.Run(scope, &progress);
    // The progress window is taken down before the message is shown, and also when the run did not
    // succeed.
    progress.DestroyWindow();
    if (m_bExported) {
        CString strCounts = m_pDoc->GetAnimals().GetConfig()->FormatRecordCount(exporter.GetAnimalsWritten());
        // Contacts are mentioned only if they were asked for, even when none were written.
        if (m_options.m_nIncludeContacts == 1)
            strCounts += " and " + m_pDoc->GetContacts().GetConfig()->FormatRecordCount(exporter.GetContactsWritten());
        // The casts are needed because the message takes variable arguments, where a CString would
        // not be converted to the character pointer that %s expects.
        ShowInfo(nullptr, 0, "The file\n\n%s\n\nnow holds the %s exported.", LPCTSTR(m_options.m_strFileName),
                 LPCTSTR(strCounts));
    }
    EndDialog(IDOK);
}

// Returns once the dialog is closed and passes on no result; the dialog has already told the user
// of a successful export.
void RunOpsxExport(CKnDoc* pDoc, CWnd* pParent, CRegIndex* pIndex, DWORD nCurrentRecord)
{
    CExportOPSXDlg dialog(pDoc, pParent, pIndex, nCurrentRecord);
    dialog.DoModal();
}
