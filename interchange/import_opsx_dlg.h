// CImportOPSXDlg: "Import From Kennora", the import engine's format for the interchange
// (OPSX) file. It keeps its options, opens the file with a COpsxReader and hands each
// record read to the engine; the run, the clashes and the links are the engine's. It
// also composes the imported contacts' addresses for the record types' own rules.
//
// CImportOPSXOptionsDlg: "Import From Kennora Options" (contacts table, the engine's two
// choices, the default country and whether the country is always in the address).
#pragma once

#include "fields/opsx_importer.h"
#include "interchange/import_dlg.h"
#include "interchange/import_opsx_options.h"
#include "interchange/import_options_dlg.h"

#include <memory>

class CKnDoc;
class COpsxReader;

class CImportOPSXDlg : public CImportDlg, public COpsxImporter {
public:
    explicit CImportOPSXDlg(CKnDoc* pDoc, CWnd* pParent = nullptr);
    ~CImportOPSXDlg() override;

    // ---- the format interface
    void SaveOptions() override;
    CImportOptionsDlg* CreateOptionsDlg() override;
    void CopyOptions(CImportOptions& destination, const CImportOptions& source) override;
    CString OpenSource(LPCTSTR pszFileName) override;
    void CloseSource(LPCTSTR pszFileName) override;
    BOOL ReadNextRecord(BOOL& bError) override;

    // ---- COpsxImporter
    void ComposeImportedAddress(const CString (&parts)[6], const CString& strCountry, CString& strAddress,
                                CString& strOutCountry) const override;

    CImportOPSXOptions m_options;
    // The reading's error, as shown (tests read it).
    CString m_strLastError;

private:
    CKnDoc* m_pKnDoc;
    std::unique_ptr<COpsxReader> m_pReader;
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
