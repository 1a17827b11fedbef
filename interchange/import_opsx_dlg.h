// CImportOPSXDlg: "Import From Kennora", the dialog of the interchange (OPSX) file's
// import over its reader (CImportOPSXSource, which keeps the options and reads the file).
//
// CImportOPSXOptionsDlg: "Import From Kennora Options" (contacts table, the engine's two
// choices, the default country and whether the country is always in the address).
#pragma once

#include "interchange/import_dlg.h"
#include "interchange/import_opsx_options.h"
#include "interchange/import_opsx_source.h"
#include "interchange/import_options_dlg.h"

class CKnDoc;

class CImportOPSXDlg : public CImportDlg {
public:
    explicit CImportOPSXDlg(CKnDoc* pDoc, CWnd* pParent = nullptr);
    ~CImportOPSXDlg() override;

    // ---- the format interface
    void SaveOptions() override;
    CImportOptionsDlg* CreateOptionsDlg() override;
    void CopyOptions(CImportOptions& destination, const CImportOptions& source) override;

    // The run's source, which holds the options.
    CImportOPSXSource m_source;
    CImportOPSXOptions& m_options;
};

class CImportOPSXOptionsDlg : public CImportOptionsDlg {
public:
    explicit CImportOPSXOptionsDlg(CImportDlg* pImportDlg, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    CImportOPSXOptions m_ownOptions;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The document's "From Kennora" command.
void RunOpsxImport(CKnDoc* pDoc, CWnd* pParent);
