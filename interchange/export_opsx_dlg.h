// CExportOPSXDlg: "Export To Kennora", the export of animals (and their breeders and
// owners) to the interchange (OPSX) file. It asks which animals, the file, whether to
// take the contacts and the user fields and a description; its Export button stores
// the choices for the database and writes the file (COpsxExport) under a progress
// window with Cancel. The dialog ends with OK whatever the outcome.
#pragma once

#include "interchange/export_opsx_options.h"
#include "records/multiple_entry_op_dlg.h"
#include "ui/file_chooser.h"

class CKnDoc;

class CExportOPSXDlg : public CMultipleEntryOpDlg {
public:
    // The scope comes from the index and its current record; the choices from the
    // database's settings.
    CExportOPSXDlg(CKnDoc* pDoc, CWnd* pParent, CRegIndex* pIndex, DWORD nCurrentRecord);

    CExportOPSXOptions m_options;
    // How the last export ended: TRUE when the file was written whole.
    BOOL m_bExported = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CKnDoc* m_pDoc;
    CBrowseFileButton m_browseButton;
};

// The document's "To Kennora" command: the export over the animals' index shown and
// their current record.
void RunOpsxExport(CKnDoc* pDoc, CWnd* pParent, CRegIndex* pIndex, DWORD nCurrentRecord);
