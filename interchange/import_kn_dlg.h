// CImportKnDlg: the import from another database of the program ("Import ~AppName~
// Database"). The file is opened into a private document (small record caches, trimmed
// every 100 records) and its contacts, then its animals, as the user ticked them, are
// fed to the engine record by record. A link (owner, breeder, sire, dam) arrives as the
// identifying values of the linked record (unique-key and required fields), so the engine
// finds or creates the matching record here; record stamps and history are not copied.
#pragma once

#include "interchange/import_dlg.h"
#include "interchange/import_kn_options.h"
#include "interchange/import_options_dlg.h"

#include <memory>
#include <vector>

class CFieldArray;
class CKnDoc;

#define IDD_IMPORT_KN_DATABASE 690
#define IDD_IMPORT_KN_OPTIONS 691
#define IDC_IMPORT_KN_ANIMALS 39733
#define IDC_IMPORT_KN_CONTACTS 39735

class CImportKnDlg : public CImportDlg, public CImportSource {
public:
    explicit CImportKnDlg(CKnDoc* pDoc, CWnd* pParent = nullptr);
    ~CImportKnDlg() override;

    void SaveOptions() override;
    CImportOptionsDlg* CreateOptionsDlg() override;
    void CopyOptions(CImportOptions& destination, const CImportOptions& source) override;
    CString OpenSource(LPCTSTR pszFileName) override;
    void CloseSource(LPCTSTR pszFileName) override;
    BOOL SelectPass(int nPass) override;
    BOOL ReadNextRecord(BOOL& bError) override;
    int GetPercentRead() override;

    CImportKnOptions m_options;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::unique_ptr<CKnDoc> m_pSource;
    std::vector<int> m_passes;
    std::vector<EField> m_importFields;
    int m_nCurrentPass = -1;
    DWORD m_nNextRecord = 0;
    int m_nRecordsRead = 0;
};

class CImportKnOptionsDlg : public CImportOptionsDlg {
public:
    explicit CImportKnOptionsDlg(CImportDlg* pImportDlg);
    CImportKnOptions m_ownOptions;
};
