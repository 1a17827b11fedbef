// CExportTextFileDlg: "Export <records>", the text export of a register: which records,
// a file or the clipboard, and the export layout. Its Export button stores the choices
// for the database and writes the lines (CTextExportWriter) under a progress window with
// Cancel.
//
// A file is written beside its name and renamed over it only when complete, so that a
// cancelled or failed export leaves no part of a file under the chosen name (a file that
// was there stays as it was). The clipboard gets the text only when the export ran to
// the end, with CR LF line ends.
#pragma once

#include "document/config_object_ref_ctrls.h"
#include "foundation/file_kinds.h"
#include "interchange/export_text_file_layout.h"
#include "interchange/export_text_file_options.h"
#include "interchange/text_export_writer.h"
#include "records/multiple_entry_op_dlg.h"
#include "ui/file_chooser.h"

class CRegDoc;

class CExportTextFileDlg : public CMultipleEntryOpDlg {
public:
    // The scope comes from the index and its current record; the choices from the
    // database's settings for the index's register.
    CExportTextFileDlg(CWnd* pParent, CRegIndex* pIndex, DWORD nCurrentRecord);

    BOOL OnInitDialog() override;
    // Opens the register's export layouts list with the chosen layout; on OK the layout
    // chosen there is selected.
    void RunExportLayouts();

    CExportTextFileOptions m_options;
    CExportTextFileLayout m_layout;
    // How the last export ended (DONE also for an empty scope).
    CTextExportWriter::EResult m_nResult = CTextExportWriter::FAILED;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnDestinationChoice();
    afx_msg void OnExportLayouts();
    afx_msg void OnLayoutChoice();
    afx_msg LRESULT OnLayoutEdited(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void EnableFileControls();
    // The chosen layout's description under it, and a browse box that offers what the
    // layout writes first. With `bRenameFile` (a layout was chosen or changed) the file
    // name follows it too: a tab-separated layout's ".csv" becomes ".txt", a
    // comma-separated one's ".txt" becomes ".csv". A name typed or chosen with "..."
    // after that is written as it is given.
    void FollowChosenLayout(BOOL bRenameFile);
    BOOL LoadChosenLayout(CExportTextFileLayout& layout) const;
    BOOL ExportToFile(CEntScope& scope);
    void ExportToClipboard(CEntScope& scope);
    CRegDoc* GetRegDoc() const;

    CBrowseFileButton m_browseButton;
    CRegConfigObjectRefCtrls m_layoutCtrls;
    // What the chosen layout writes (FILEKIND_CSV or FILEKIND_TXT).
    int m_nFileKind = FILEKIND_CSV;
};

// The kind of file the layout writes: comma-separated values (FILEKIND_CSV), else text
// (FILEKIND_TXT: tab or other separators, free text).
int FileKindOfExportLayout(const CExportTextFileLayout& layout);
// The name a file written through the layout should have: ".csv" names comma-separated
// values and ".txt" other text, so a ".csv" or ".txt" name takes the layout's extension;
// any other name stays, and so does any name for a layout of free text.
CString FileNameForExportLayout(const CString& strFileName, const CExportTextFileLayout& layout);

// The record view's text export over its index and current record.
void RunTextExport(CWnd* pParent, CRegIndex* pIndex, DWORD nCurrentRecord);
