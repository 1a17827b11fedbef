// CImportKnDlg: the dialog of the import from another database of the program ("Import
// ~AppName~ Database") over its reader (CImportKnSource), where the user chooses the file
// and ticks the animals, the contacts or both.
#pragma once

#include "interchange/import_dlg.h"
#include "interchange/import_kn_options.h"
#include "interchange/import_kn_source.h"
#include "interchange/import_options_dlg.h"

class CKnDoc;

#define IDD_IMPORT_KN_DATABASE 690
#define IDD_IMPORT_KN_OPTIONS 691
#define IDC_IMPORT_KN_ANIMALS 39733
#define IDC_IMPORT_KN_CONTACTS 39735

class CImportKnDlg : public CImportDlg {
public:
    explicit CImportKnDlg(CKnDoc* pDoc, CWnd* pParent = nullptr);
    ~CImportKnDlg() override;

    void SaveOptions() override;
    CImportOptionsDlg* CreateOptionsDlg() override;
    void CopyOptions(CImportOptions& destination, const CImportOptions& source) override;

    // The run's source, which holds the options.
    CImportKnSource m_source;
    CImportKnOptions& m_options;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CImportKnOptionsDlg : public CImportOptionsDlg {
public:
    explicit CImportKnOptionsDlg(CImportDlg* pImportDlg);
    CImportKnOptions m_ownOptions;
};
