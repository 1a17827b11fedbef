// CImportKnSource: the reader of the import from another database of the program. The
// file is opened into a private document (small record caches, trimmed every 100
// records) and its contacts, then its animals, as the options tick them, are fed to the
// run record by record, each pass into its own register. A link (owner, breeder, sire,
// dam) arrives as the identifying values of the linked record (unique-key and required
// fields), so the run finds or creates the matching record here; record stamps and
// history are not copied. It holds the import's options, which the database's settings
// keep.
#pragma once

#include "fields/field_ids.h"
#include "interchange/import_kn_options.h"
#include "interchange/import_run.h"

#include <memory>
#include <vector>

class CKnDoc;

class CImportKnSource : public CImportSource {
public:
    // The import into the database, with the options the database keeps.
    explicit CImportKnSource(CKnDoc& doc);
    ~CImportKnSource() override;

    // Keeps the options in the database's settings.
    void SaveOptions();

    // Opens the database and chooses the passes the options tick.
    CString OpenSource(LPCTSTR pszFileName) override;
    void CloseSource(LPCTSTR pszFileName) override;
    // Makes the pass's register the run's.
    BOOL SelectPass(int nPass) override;
    BOOL ReadNextRecord(BOOL& bError) override;
    int GetPercentRead() override;
    CImportOptions* GetOptions() override { return &m_options; }
    int GetRegisterIndex() const override { return 1; }

    CImportKnOptions m_options;

private:
    CKnDoc& m_document;
    std::unique_ptr<CKnDoc> m_pDatabase;
    // The register of each pass.
    std::vector<int> m_passes;
    std::vector<EField> m_importFields;
    int m_nCurrentPass = -1;
    int m_nRegister = 1;
    DWORD m_nNextRecord = 0;
    int m_nRecordsRead = 0;
};
