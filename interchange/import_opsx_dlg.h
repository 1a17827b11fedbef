// CImportOPSXDlg: "Import From Kennora", the import engine's format for the interchange
// (OPSX) file. It keeps its options, opens the file with a COpsxReader, which reads ahead
// on a thread of its own (COpsxReadAhead), and hands each record read to the engine, in
// the order of the file; the run, the clashes and the links are the engine's. The
// imported contacts' addresses are composed under the run's choices (COpsxAddressComposer).
// A reading error after some records (malformed or damaged XML, nesting too deep) keeps
// the records read before it: the pass ends there as at the end of the file, and the
// message says how many were read. An error before the first record (a file that is not
// OPSX, an unsupported version) keeps nothing, as a failed run does.
//
// CImportOPSXOptionsDlg: "Import From Kennora Options" (contacts table, the engine's two
// choices, the default country and whether the country is always in the address).
#pragma once

#include "interchange/import_dlg.h"
#include "interchange/import_opsx_options.h"
#include "interchange/import_options_dlg.h"

#include <memory>

class CKnDoc;
class COpsxAddressComposer;
class COpsxReadAhead;

class CImportOPSXDlg : public CImportDlg, public CImportSource {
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
    int GetPercentRead() override;

    CImportOPSXOptions m_options;
    // The reading's error, as shown (tests read it).
    CString m_strLastError;
    // Records read ahead of the engine at most; 0 reads each as the engine asks for it.
    size_t m_nRecordsReadAhead;
    // Records handed to the engine since the source was opened.
    int m_nRecordsRead;

private:
    CKnDoc* m_pKnDoc;
    // The run's choices for the addresses, which the reading uses while the run lasts.
    std::unique_ptr<COpsxAddressComposer> m_pAddressComposer;
    std::unique_ptr<COpsxReadAhead> m_pReadAhead;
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
