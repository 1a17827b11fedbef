// CImportTextFileSource: the text import's reader. Records come from a text file or the
// clipboard, one line (one record) at a time, cut into values through a register's
// import layout (CImportTextFileLayout, read by CTextRecordReader) and handed to the run
// with the layout's column for each value. It holds the import's options (the layout,
// the file, the clipboard choice) as the database's settings keep them for the register.
//
// The file is read and decoded a piece at a time as its records are imported, never held
// whole (CImportTextFile, CImportTextDecoder: a byte-order mark, else UTF-8 when the
// bytes are UTF-8 but for a few stray bytes, UTF-8 letter by letter among more bytes
// of Windows-1252, else Windows-1252), so spreadsheet exports in UTF-8 keep their
// accents; what had to be replaced by "?", or read as Windows-1252 in a UTF-8 file, is
// listed with the run's errors and warnings. A row whose quoted value is never closed is not imported;
// the rows after it are, and the run's list names such rows by their lines.
#pragma once

#include "interchange/import_run.h"
#include "interchange/import_source_file.h"
#include "interchange/import_text_file_layout.h"
#include "interchange/import_text_file_options.h"
#include "interchange/import_text_item.h"
#include "interchange/text_record_reader.h"

#include <functional>
#include <memory>
#include <vector>

class CConfigObjectMapMgr;
class CRegDoc;

class CImportTextFileSource : public CImportSource {
public:
    // The import into the register (0 contacts, 1 animals) of the database, with the
    // options the database keeps for it.
    CImportTextFileSource(CRegDoc& doc, int nRegister);
    ~CImportTextFileSource() override;

    // Keeps the options in the database's settings.
    void SaveOptions();
    // The register's collection of import layouts (null when the database has none).
    CConfigObjectMapMgr* GetLayouts() const;

    CString OpenSource(LPCTSTR pszFileName) override;
    void CloseSource(LPCTSTR pszFileName) override;
    BOOL ReadNextRecord(BOOL& bError) override;
    int GetPercentRead() override;
    BOOL SourceHasField(EField nLink, EField nField) override;
    CImportOptions* GetOptions() override { return &m_options; }
    int GetRegisterIndex() const override { return m_nRegister; }
    CString GetMessagesCaption() const override { return "Text Import"; }
    // "Line n", the line where the record read last begins.
    CString GetRecordPlace() const override;

    CImportTextFileOptions m_options;
    // The bytes of a file read at a time.
    size_t m_nPieceBytes = CImportTextFile::PIECE_BYTES;
    // Reads the clipboard's text (a source opened without a file name); FALSE when there
    // is none. Unset, the clipboard holds nothing to import.
    std::function<BOOL(CString&)> m_readClipboard;

private:
    // Notes the unclosed quotes the reader has met since the last call.
    void NoteUnclosedQuotes();

    CRegDoc& m_document;
    int m_nRegister;
    CImportTextFileLayout m_layout;
    std::vector<std::unique_ptr<CImportTextItem>> m_items;
    CImportTextFile m_sourceFile;
    CTextRecordReader m_reader;
    CStringArray m_values;
    // Where the notes of replaced characters go in the run's list, once the file is read.
    INT_PTR m_nReplacementNotesAt = 0;
    BOOL m_bReplacementNotesDue = FALSE;
    BOOL m_bReadErrorShown = FALSE;
    size_t m_nUnclosedQuotesNoted = 0;
};
