// CImportOPSXSource: the reader of the interchange (OPSX) file for the import run. It
// keeps the import's options (which the database's settings keep), opens the file with a
// COpsxReader, which reads ahead on a thread of its own (COpsxReadAhead), and hands each
// record read to the run, in the order of the file; the run, the clashes and the links
// are the engine's. The imported contacts' addresses are composed under the run's choices
// (COpsxAddressComposer). A reading error after some records (malformed or damaged XML,
// nesting too deep) keeps the records read before it: the pass ends there as at the end
// of the file, and the message says how many were read. An error before the first record
// (a file that is not OPSX, an unsupported version) keeps nothing, as a failed run does.
// The characters the reading replaced by "?" in the records imported (not in those
// skipped, left as they were or never reached) are counted, and listed first among the
// run's errors and warnings once the file has been read, as the text imports list theirs;
// each text of an imported record that did not go into its field whole is listed with the
// record's line, the field and the characters read and kept.
#pragma once

#include "interchange/import_opsx_options.h"
#include "interchange/import_run.h"
#include "interchange/opsx_reader.h"

#include <memory>

class CKnDoc;
class COpsxAddressComposer;
class COpsxReadAhead;

class CImportOPSXSource : public CImportSource {
public:
    // The import into the database, with the options the database keeps.
    explicit CImportOPSXSource(CKnDoc& doc);
    ~CImportOPSXSource() override;

    // Keeps the options in the database's settings.
    void SaveOptions();

    CString OpenSource(LPCTSTR pszFileName) override;
    void CloseSource(LPCTSTR pszFileName) override;
    BOOL ReadNextRecord(BOOL& bError) override;
    int GetPercentRead() override;
    void OnRecordImported() override;
    CImportOptions* GetOptions() override { return &m_options; }
    int GetRegisterIndex() const override { return 1; }

    CImportOPSXOptions m_options;
    // The reading's error, as shown (tests read it).
    CString m_strLastError;
    // Records read ahead of the run at most; 0 reads each as the run asks for it.
    size_t m_nRecordsReadAhead;
    // Records handed to the run since the source was opened.
    int m_nRecordsRead;

private:
    CKnDoc& m_document;
    // The run's choices for the addresses, which the reading uses while the run lasts.
    std::unique_ptr<COpsxAddressComposer> m_pAddressComposer;
    std::unique_ptr<COpsxReadAhead> m_pReadAhead;
    // Where the notes of replaced characters go in the run's list, once the file is read.
    INT_PTR m_nReplacementNotesAt = 0;
    BOOL m_bReplacementNotesDue = FALSE;
    // The record handed to the run last, with what its reading found (told when the run
    // imports it), and the characters replaced in the records imported.
    CReg* m_pCurrentRegister = nullptr;
    COpsxRecordFindings m_currentFindings;
    CImportTextDecoder::CReplacedCounts m_importedReplaced;
};
