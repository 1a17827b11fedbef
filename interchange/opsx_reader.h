// COpsxReader: reads the records of an interchange (OPSX) file with expat, one record
// at a time, as the field values they give the database's registers.
//
// What it accepts: a root "opsg" whose "version" is a whole number above 1; records
// are the "record" elements below the first "t" below the first "data" of the root,
// their register chosen by that "t"'s "tid" (1 animals, 2 contacts when contacts are
// taken); each "f" of a record is a value (its "fid", "type", "format" and "short"),
// each "g" a group of values. The "definition" part and everything else is ignored.
// A value with a negative field number counts only in a file whose "source" is
// "kennora". Names are compared in lower case, attribute values trimmed.
//
// Safety: no external entity or DTD is ever loaded and a file that declares entities is
// refused, so entity expansion cannot blow up; elements nest at most 25 levels; a
// single item of the file (a tag, a comment) larger than MAX_ITEM_BYTES is refused, so
// that a damaged file cannot make the parser rescan without end. Reading never ends
// the file for the parser: a file cut short gives the records completed before the cut
// and no error.
//
// Encodings: expat's own, and ISO-8859-15 and Windows-1252 from COpsxByteEncoding. Texts
// and the attribute values read into a value come in the program's code page character by
// character, each as the file's encoding has it, decoded as the text imports decode
// (CImportTextDecoder): a character the code page cannot hold becomes "?" and is counted
// with the record it is in (COpsxRecordFindings). A file that declares no encoding is read
// as UTF-8, as XML has it; nothing is guessed.
//
// Texts cut: a value's text beyond MAX_VALUE_CHARS is dropped, and a text longer than its
// field keeps once stored (a tokenised field's, TOKENIZED_MAX_PLAIN characters) is cut
// there; each such text of a record is noted with the record (COpsxCutText), so that the
// import can list those of the records it imports.
//
// Errors: "Error reading file", "XML parse error near line %d: %s" (expat's words, or for
// a byte that is no character of the encoding the file is read in "byte 0x81 is not valid
// Windows-1252, the encoding the file declares" (likewise US-ASCII, UTF-8 and the others
// of COpsxByteEncoding's table), or without a declaration "byte 0xE9 is not valid UTF-8;
// the file declares no encoding, so it was read as UTF-8") and
// "XML format error: %s" with "stack overflow", "invalid/unsupported version seen",
// "invalid group end tag", "record terminated within field", "record terminated within
// group", "entity declarations are not accepted" or "an item of the file is too large".
#pragma once

#include "fields/import_opsx_cached_record.h"
#include "interchange/import_text_decoder.h"
#include "interchange/opsx_format.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CFile;
class COpsxByteEncoding;
class COpsxImporter;
class CReg;
class CRegDoc;

// A text of a record that did not go into its field whole.
struct COpsxCutText {
    int nLine = 0;             // the line of the file where the record starts
    EField nLink = field_none; // the link the value goes through; field_none: the record's own
    EField nField = field_none;
    int nRead = 0; // the characters of the text in the file
    int nKept = 0;
    // Cut to what the field keeps once stored; otherwise to MAX_VALUE_CHARS.
    BOOL bFieldLimit = FALSE;
};

// What the reading of one record found to tell the user, once the record is imported.
struct COpsxRecordFindings {
    // The characters of the record's values replaced by "?".
    CImportTextDecoder::CReplacedCounts replaced;
    std::vector<COpsxCutText> cutTexts;
};

class COpsxReader {
public:
    static constexpr int MAX_DEPTH = 25;
    static constexpr size_t CHUNK_BYTES = 64 * 1024;
    static constexpr size_t MAX_ITEM_BYTES = 4 * 1024 * 1024;
    // A value's text beyond this many characters is dropped (and noted).
    static constexpr int MAX_VALUE_CHARS = 1024 * 1024;

    enum EResult : int {
        READ_RECORD = 0,
        READ_END = 1,
        READ_ERROR = 2,
    };

    // The registers of the document: 1 animals, 0 contacts. The importer composes the
    // contacts' addresses (null: none are composed).
    COpsxReader(CRegDoc& doc, BOOL bImportContacts, const COpsxImporter* pImporter);
    ~COpsxReader();
    COpsxReader(const COpsxReader&) = delete;
    COpsxReader& operator=(const COpsxReader&) = delete;

    // Opens the file (a relative name is made absolute); an error text, empty when it
    // is open.
    CString Open(LPCTSTR pszPath);
    // Reads bytes held by the caller, which outlive the reading.
    void OpenBytes(const char* pData, size_t nSize);
    void Close();

    // The next record: READ_RECORD with it in TakeRecord, READ_END at the end of the
    // file, READ_ERROR with the message (the records before stay delivered).
    EResult ReadNext(CString& strError);
    // Once the flag (which another thread may set) is set, ReadNext stops before the
    // next chunk of the file and answers READ_END.
    void SetStopFlag(const std::atomic<bool>* pStop) { m_pStop = pStop; }
    // The record, with what its reading found when pFindings is given.
    std::unique_ptr<CImportOPSXCachedRecord> TakeRecord(COpsxRecordFindings* pFindings = nullptr);

    // The register a cached record belongs to.
    CReg* GetRegister(const CImportOPSXCachedRecord& record) const;
    // The line the reading has come to (lines counted from 1).
    int GetLineNumber() const { return 1 + m_nNewlinesBeforeChunk + int(m_chunkNewlines.size()); }
    ULONGLONG GetBytesRead() const { return m_nFed; }
    // The size of the file opened (0 for bytes given).
    ULONGLONG GetFileBytes() const { return m_nFileBytes; }

    // ---- expat's handlers (the reader is their user data)
    void OnStartElement(const char* pszName, const char** attributes);
    void OnEndElement(const char* pszName);
    void OnCharacterData(const char* pData, int nLength);
    void OnEntityDeclaration();
    void OnXmlDeclaration(const char* pszEncoding);
    void NoteEvent();
    // Answers whether the encoding is one the reader adds to the parser's own, and fills
    // the parser's byte map for it.
    BOOL OnUnknownEncoding(const char* pszName, int (&map)[256]);

private:
    struct Level {
        CString strName;
        std::vector<std::pair<CString, CString>> attributes;
        CString Attribute(LPCTSTR pszName) const;
    };

    void Reset();
    void CreateParser();
    void FreeParser();
    void SetFormatError(LPCTSTR pszText);
    BOOL StartsRecord(int nDepth, int& nTLevel) const;
    void EndValue();
    // Drops the value's text beyond MAX_VALUE_CHARS, counting what it drops.
    void DropBeyondLongestValue();
    void EndRecord();
    // The characters dropped beyond MAX_VALUE_CHARS of the text a field of the record
    // (through a link) was given last.
    struct DroppedChars {
        EField nLink;
        EField nField;
        int nChars;
    };
    // The texts of the record's values that do not go into their fields whole: those
    // cut at MAX_VALUE_CHARS and those longer than their field keeps.
    void NoteCutTexts(const CImportOPSXCachedRecord& record, CReg& recordRegister,
                      const std::vector<DroppedChars>& dropped, std::vector<COpsxCutText>& cutTexts) const;
    // Handles the outcome of a parse call; FALSE with the message on an error.
    BOOL AfterParse(int nStatus, CString& strError);
    int LineOfByte(long long nIndex) const;
    // The byte at the parse error when it is no character of the encoding the file is
    // read in (a byte encoding of the reader's table, or UTF-8), with that encoding's
    // name; -1 for another error.
    int InvalidByteAtError(const char*& pszEncoding) const;

    CRegDoc& m_doc;
    BOOL m_bImportContacts;
    const COpsxImporter* m_pImporter;
    struct XML_ParserStruct* m_pParser = nullptr;
    // The encoding of the file from the reader's table, or null (one of expat's own).
    const COpsxByteEncoding* m_pByteEncoding = nullptr;
    // The file's declaration names an encoding (m_strDeclaredEncoding).
    BOOL m_bEncodingDeclared = FALSE;
    CString m_strDeclaredEncoding;
    // The file starts as UTF-16 does.
    BOOL m_bUtf16Signature = FALSE;
    // Decodes texts and counts what it replaces.
    CImportTextDecoder m_textDecoder;

    // The source.
    std::function<long long(char*, size_t)> m_read;
    std::unique_ptr<CFile> m_pFile;
    std::vector<char> m_chunk;
    long long m_nChunkStart = 0;
    ULONGLONG m_nFed = 0;
    ULONGLONG m_nFileBytes = 0;
    long long m_nLastEvent = 0;
    int m_nNewlinesBeforeChunk = 0;
    std::vector<size_t> m_chunkNewlines;
    BOOL m_bSuspended = FALSE;
    BOOL m_bAtEnd = FALSE;
    const std::atomic<bool>* m_pStop = nullptr;

    // The parse.
    CString m_strFormatError;
    int m_nDepth = -1;
    Level m_levels[MAX_DEPTH];
    int m_nVersion = 0;
    CString m_strSource;
    BOOL m_bFromKennora = FALSE;
    CReg* m_pCurrentRegister = nullptr;
    BOOL m_bInRecord = FALSE;
    int m_nRecordLevel = -1;
    int m_nValueLevel = -1;
    BOOL m_bInValue = FALSE;
    CString m_valueText;
    // Of the value read, the characters dropped beyond MAX_VALUE_CHARS.
    int m_nValueDropped = 0;
    // The record read: the line it starts on, what had been replaced before it, and its
    // values cut at MAX_VALUE_CHARS (row index, characters dropped).
    int m_nRecordLine = 0;
    CImportTextDecoder::CReplacedCounts m_replacedBeforeRecord;
    std::vector<std::pair<size_t, int>> m_droppedByRow;
    std::vector<int> m_groupStack;
    int m_nNextGroup = 1;
    COpsxImportRows m_rows;
    std::deque<std::unique_ptr<CImportOPSXCachedRecord>> m_completed;
    std::deque<COpsxRecordFindings> m_completedFindings;
    // Each register's field table, made at its first record of the file.
    std::vector<std::pair<const CReg*, COpsxTable>> m_tables;
};
