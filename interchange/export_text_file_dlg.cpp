/*
 * Runs a register's text export from one dialog. The stored choices are loaded on construction,
 * pass through the controls by data exchange and go back to the document's settings when the
 * export starts. The chosen layout steers the rest: its separator and mode decide the kind of
 * file, and with it the extension and what the browse box offers. OnOK loads the layout again by
 * the name exchanged, builds the scope and hands both to a CTextExportWriter, which writes to a
 * file or, line by line, into a string for the clipboard.
 */
#include "interchange/export_text_file_dlg.h"

#include "document/reg_doc.h"
#include "document/reg_doc_settings.h"
#include "fields/ent_config.h"
#include "foundation/file_kinds.h"
#include "foundation/file_messages.h"
#include "interchange/export_ids.h"
#include "interchange/export_text_file_layout_map_mgr.h"
#include "platform/gui/data_exchange.h"
#include "storage/ent_scope.h"
#include "storage/reg.h"
#include "ui/clipboard_text.h"
#include "ui/message_box.h"
#include "ui/progress_wnd.h"

#include <cctype>
#include <string>
#include <vector>

BEGIN_MESSAGE_MAP(CExportTextFileDlg, CMultipleEntryOpDlg)
    ON_BN_CLICKED(IDC_EXPORT_TEXT_TO_FILE, &CExportTextFileDlg::OnDestinationChoice)
    ON_BN_CLICKED(IDC_EXPORT_TEXT_TO_CLIPBOARD, &CExportTextFileDlg::OnDestinationChoice)
    ON_BN_CLICKED(IDC_EXPORT_TEXT_LAYOUTS, &CExportTextFileDlg::OnExportLayouts)
    ON_CBN_SELCHANGE(IDC_EXPORT_TEXT_LAYOUT, &CExportTextFileDlg::OnLayoutChoice)
    ON_MESSAGE(WM_CONFIG_OBJECT_EDITED, &CExportTextFileDlg::OnLayoutEdited)
END_MESSAGE_MAP()

int FileKindOfExportLayout(const CExportTextFileLayout& layout)
{
    // GetSeparator settles the matter, not m_nDelimiter, so an "other" delimiter of "," also
    // counts as comma-separated.
    return !layout.m_bTextExpansionMode && layout.GetSeparator() == ',' ? FILEKIND_CSV : FILEKIND_TXT;
}

CString FileNameForExportLayout(const CString& strFileName, const CExportTextFileLayout& layout)
{
    const int nDot = strFileName.ReverseFind('.');
    // A slash after the last dot means that the dot belongs to a folder: "/data/v1.2/herd" has no
    // extension and stays as it is.
    if (layout.m_bTextExpansionMode || nDot < 0 || strFileName.Find('/', nDot) >= 0)
        return strFileName;
    const CString strExtension = strFileName.Mid(nDot + 1);
    if (strExtension.CompareNoCase("csv") != 0 && strExtension.CompareNoCase("txt") != 0)
        return strFileName;
    const CString strWanted = GetFileKindExtensions(FileKindOfExportLayout(layout), TRUE);
    // Compared without case, so "HERD.CSV" keeps its capitals for a comma layout. For a tab layout
    // "herd.csv" has its dot at 4, keeps the five characters "herd." and gets "txt".
    if (strExtension.CompareNoCase(strWanted) == 0)
        return strFileName;
    return strFileName.Left(nDot + 1) + strWanted;
}

CExportTextFileDlg::CExportTextFileDlg(CWnd* pParent, CRegIndex* pIndex, DWORD nCurrentRecord)
    : CMultipleEntryOpDlg(IDD_EXPORT_TEXT_FILE, pParent, pIndex, nCurrentRecord, 1)
{
    m_layoutCtrls.m_pRegister = m_pReg;
    if (CRegDoc* pDoc = GetRegDoc())
        m_options.LoadFromString(pDoc->GetDocSettings().GetExportData(m_pReg->GetRegisterPosition()));
}

CRegDoc* CExportTextFileDlg::GetRegDoc() const
{
    return m_pReg != nullptr ? dynamic_cast<CRegDoc*>(m_pReg->GetDocument()) : nullptr;
}

BOOL CExportTextFileDlg::OnInitDialog()
{
    CMultipleEntryOpDlg::OnInitDialog();
    CString strCaption;
    GetWindowText(strCaption);
    if (m_pReg != nullptr && m_pReg->GetConfig() != nullptr && strCaption.Find("%s") >= 0) {
        // A caption's words start with capitals: "Export Animals".
        strCaption.Replace("%s", CaptionRecords(m_pReg));
        SetWindowText(strCaption);
    }
    // Reads the radio buttons, so it has to follow the base class's start-up, where the data
    // exchange sets them.
    EnableFileControls();
    // The name kept from the last export is the user's, chosen with its layout.
    FollowChosenLayout(FALSE);
    return TRUE;
}

BOOL CExportTextFileDlg::LoadChosenLayout(CExportTextFileLayout& layout) const
{
    CExportTextFileLayoutMapMgr* pLayouts = GetExportLayoutCollection(m_pReg);
    const CString strName = m_layoutCtrls.GetSelectedName();
    // Reset first, so that a missing collection or an empty name leaves the caller default
    // settings instead of those of an earlier layout.
    layout.Reset();
    return pLayouts != nullptr && !strName.IsEmpty() && layout.LoadFromMap(pLayouts->GetTexts(), strName);
}

void CExportTextFileDlg::FollowChosenLayout(BOOL bRenameFile)
{
    CExportTextFileLayout layout;
    // The register outlasts the load, since Reset and CopySettingsFrom leave it alone; with it the
    // description can name columns by the register's labels.
    layout.m_pDescriptionRegister = m_pReg;
    const BOOL bChosen = LoadChosenLayout(layout);
    SetDlgItemText(IDC_EXPORT_TEXT_LAYOUT_DESCRIPTION, bChosen ? layout.GetDescription() : CString());
    if (!bChosen)
        return;
    // The member serves the file name check of the next data exchange; the browse button gets its
    // list here at once, as it may be clicked before that.
    m_nFileKind = FileKindOfExportLayout(layout);
    m_browseButton.m_kinds = {m_nFileKind, FILEKIND_TEXT};
    if (!bRenameFile)
        return;
    CString strFileName;
    GetDlgItemText(IDC_EXPORT_TEXT_FILE_NAME, strFileName);
    const CString strFitting = FileNameForExportLayout(strFileName, layout);
    if (strFitting != strFileName)
        SetDlgItemText(IDC_EXPORT_TEXT_FILE_NAME, strFitting);
}

void CExportTextFileDlg::OnLayoutChoice() { FollowChosenLayout(TRUE); }

LRESULT CExportTextFileDlg::OnLayoutEdited(WPARAM, LPARAM)
{
    // An edited layout can keep its name and yet have another separator, so description, kind and
    // extension are worked out anew.
    FollowChosenLayout(TRUE);
    return 0;
}

void CExportTextFileDlg::DoDataExchange(CDataExchange* pDX)
{
    CMultipleEntryOpDlg::DoDataExchange(pDX);
    // The radio group counts from its first button: 0 is the file, 1 the clipboard. It is
    // exchanged first because the file name check below depends on the choice just made.
    int nToClipboard = m_options.m_bToClipboard ? 1 : 0;
    DDX_Radio(pDX, IDC_EXPORT_TEXT_TO_FILE, nToClipboard);
    DDX_BrowseFileButtonForKinds(pDX, IDC_EXPORT_TEXT_FILE_NAME, m_browseButton,
                                 "This is the file to which the exported information will be written. This file "
                                 "will be overwritten if it already exists.",
                                 FALSE, "Export File", nullptr, nullptr, 0,
                                 std::vector<int>{m_nFileKind, FILEKIND_TEXT}, "Select", 0, 0, 0);
    // For the clipboard no checks are asked for, so an empty name or that of an existing file
    // doesn't hold up the export.
    DDX_FileNameEdit(pDX, IDC_EXPORT_TEXT_FILE_NAME, m_options.m_strFileName, m_nFileKind, nullptr, 0,
                     nToClipboard == 1 ? 0 : NAMECHECK_REQUIRED | NAMECHECK_CONFIRM_OVERWRITE, "The export file");
    if (CExportTextFileLayoutMapMgr* pLayouts = GetExportLayoutCollection(m_pReg))
        pLayouts->ExchangeRefCtrls(pDX, IDC_EXPORT_TEXT_LAYOUT, IDC_EXPORT_TEXT_LAYOUT_EDIT, m_layoutCtrls,
                                   m_options.m_strLayoutName, m_pReg, 0, 0);
    if (pDX->m_bSaveAndValidate)
        m_options.m_bToClipboard = nToClipboard;
}

void CExportTextFileDlg::OnDestinationChoice() { EnableFileControls(); }

void CExportTextFileDlg::EnableFileControls()
{
    const BOOL bToFile = IsDlgButtonChecked(IDC_EXPORT_TEXT_TO_FILE) == BST_CHECKED;
    for (int nId : {IDC_EXPORT_TEXT_FILE_NAME, IDC_EXPORT_TEXT_BROWSE, IDC_EXPORT_TEXT_FILE_NOTE})
        if (CWnd* pControl = GetDlgItem(nId))
            pControl->EnableWindow(bToFile);
}

void CExportTextFileDlg::OnExportLayouts() { RunExportLayouts(); }

void CExportTextFileDlg::RunExportLayouts()
{
    CExportTextFileLayoutMapMgr* pLayouts = GetExportLayoutCollection(m_pReg);
    if (pLayouts == nullptr)
        return;
    CString strSelected;
    const CString strCurrent = m_layoutCtrls.GetSelectedName();
    if (!pLayouts->RunObjectsDlg(m_pReg, &strSelected, strCurrent))
        return;
    // The list may have changed: exchange the names again, then select the chosen one.
    m_options.m_strLayoutName = strSelected;
    // Just the layout controls are refilled. A full UpdateData(FALSE) would put the stored file
    // name and destination over what the user has entered since.
    CDataExchange exchange(this, FALSE);
    pLayouts->ExchangeRefCtrls(&exchange, IDC_EXPORT_TEXT_LAYOUT, IDC_EXPORT_TEXT_LAYOUT_EDIT, m_layoutCtrls,
                               m_options.m_strLayoutName, m_pReg, 0, 0);
    // Selecting an entry from code sends no selection-change message on Windows, so the follow-up
    // is called directly.
    FollowChosenLayout(TRUE);
}

void CExportTextFileDlg::OnOK()
{
    // The file written is the one the field names, as typed: "export1.csv" stays that
    // for a tab-separated layout chosen before it was typed.
    if (!UpdateData(TRUE))
        return;
    // Stored before the export starts, so the choices are kept even when it is cancelled or fails.
    if (CRegDoc* pDoc = GetRegDoc())
        pDoc->GetDocSettings().SetExportData(m_pReg->GetRegisterPosition(), m_options.SaveToString());
    CExportTextFileLayoutMapMgr* pLayouts = GetExportLayoutCollection(m_pReg);
    m_layout.Reset();
    if (pLayouts == nullptr || !m_layout.LoadFromMap(pLayouts->GetTexts(), m_options.m_strLayoutName))
        return;
    CEntScope scope;
    MakeScope(scope);
    if (m_options.m_bToClipboard) {
        ExportToClipboard(scope);
    } else if (!ExportToFile(scope)) {
        // A failed file export leaves the dialog open, so that another name can be tried.
        return;
    }
    EndDialog(IDOK);
}

BOOL CExportTextFileDlg::ExportToFile(CEntScope& scope)
{
    const CString strPath = m_options.m_strFileName;
    CProgressWnd progress;
    progress.AddBuiltInPicture();
    progress.Register();
    progress.Show(this, 0, "Export", "Exporting...", PWF_TITLE | PWF_BUTTON | PWF_PROGRESS);
    CTextExportWriter writer(*m_pReg, m_layout);
    int nFileError = 0;
    m_nResult = writer.WriteFile(scope, strPath, &progress, &nFileError);
    progress.DestroyWindow();
    if (m_nResult == CTextExportWriter::DONE)
        ShowInfo(nullptr, 0, "The file\n\n%s\n\nnow holds the %s exported.", LPCTSTR(strPath),
                 LPCTSTR(m_pReg->GetConfig()->FormatRecordCount(writer.GetRecordsWritten())));
    // A result other than FAILED lets OnOK close the dialog; one that isn't DONE either, as after
    // a cancel, does so without a message.
    if (m_nResult != CTextExportWriter::FAILED)
        return TRUE;
    if (nFileError != 0)
        ShowWarning(nullptr, 0, "%s", ReportFileError(nFileError, strPath, 0).GetString());
    return FALSE;
}

void CExportTextFileDlg::ExportToClipboard(CEntScope& scope)
{
    std::string text;
    CProgressWnd progress;
    progress.AddBuiltInPicture();
    progress.Register();
    progress.Show(this, 0, "Export", "Exporting...", PWF_TITLE | PWF_BUTTON | PWF_PROGRESS);
    CTextExportWriter writer(*m_pReg, m_layout);
    m_nResult = writer.Run(scope, &progress, [&](const std::string& line) {
        // Windows line ends on the clipboard, also for breaks inside a value.
        for (char c : line) {
            if (c == '\n')
                text += '\r';
            text += c;
        }
        // The line's own end is added here: "a\nb" goes into the text as "a\r\nb\r\n".
        text += "\r\n";
        return TRUE;
    });
    progress.DestroyWindow();
    if (m_nResult != CTextExportWriter::DONE)
        return;
    CopyTextToClipboard(this, text.c_str());
    ShowInfo(nullptr, 0, "%s copied to the clipboard.",
             LPCTSTR(m_pReg->GetConfig()->FormatRecordCount(writer.GetRecordsWritten())));
}

void RunTextExport(CWnd* pParent, CRegIndex* pIndex, DWORD nCurrentRecord)
{
    // The export runs inside OnOK, before DoModal returns, so the dialog's result is not needed
    // here.
    CExportTextFileDlg dialog(pParent, pIndex, nCurrentRecord);
    dialog.DoModal();
}
