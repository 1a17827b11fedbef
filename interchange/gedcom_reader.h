// CGedcomReader: the lines of a GEDCOM file, decoded into the program's text.
//
// Each physical line (ended by LF, CR LF or a lone CR, of any length) is a level (digits
// after optional white space), a tag (for a level-0 record line such as "0 @I1@ INDI" the
// record's cross-reference id) and the rest of the line as its value. A line without a
// level or a tag is dropped. CONT and CONC lines are joined to the line before them (CONT
// with a line feed). Reading ends at TRLR or at the end of the file.
//
// The character set: a byte-order mark wins, then UTF-16 seen from its zero bytes, then
// the header's CHAR line (ANSEL, UTF-8, ANSI, IBMPC, MACINTOSH), else the bytes decide
// (CImportTextDecoder); characters the program's code page cannot hold and bytes that are
// not text of the character set become "?" (GetReplacedCount).
#pragma once

#include "interchange/import_source_file.h"
#include "interchange/import_text_decoder.h"
#include "interchange/piecewise_text.h"

#include <string_view>

class CGedcomReader {
public:
    struct CLine {
        int nLevel = 0;
        CString strTag;
        CString strValue;
        int nLineNumber = 0; // 1-based physical line
    };

    // The file read piece by piece (pieces of nPieceBytes), never held whole; FALSE with
    // the program's message when it cannot be read.
    BOOL Open(LPCTSTR pszPath, CString& strError, size_t nPieceBytes = CImportTextFile::PIECE_BYTES);
    // The bytes of a whole file, decoded at once.
    void Open(std::string_view bytes);
    void Close();
    // Back to the first line.
    void Rewind();
    // The next line with its CONT and CONC lines joined; FALSE after TRLR or the end.
    BOOL ReadLine(CLine& line);
    // Reads the lines left after TRLR too, so that every byte of the file has been
    // decoded (GetReplacedCount) and every line looked at (GetMalformedCount).
    void ReadToEnd();
    // How much of the file has been given as lines, in percent of its characters (all of
    // it once only the trailer is left).
    int GetPercentRead() const;
    // The size of the file opened (0 for bytes given whole).
    ULONGLONG GetFileBytes() const { return m_file.IsOpen() ? m_file.GetFileBytes() : 0; }
    // Reading the file failed after it was opened: the program's message (else empty).
    CString GetReadError() const { return m_file.GetReadError(); }

    CImportTextDecoder::ECharset GetCharset() const { return m_nCharset; }
    // The characters replaced in the text read so far (the whole file's, once opened
    // from bytes or read to the end).
    int GetReplacedCount() const { return GetDecoder().GetReplacedCount(); }
    // The lines that say what was replaced, for the import's errors and warnings.
    void AddReplacementNotes(CStringArray& lines) const { GetDecoder().AddReplacementNotes(m_nCharset, lines); }
    // Physical lines dropped because they had no level or no tag (of those read so far).
    int GetMalformedCount() const { return m_nMalformed; }

    // The value of the header's CHAR line read from the raw bytes (ASCII-compatible files
    // only); empty when there is none.
    static CString FindDeclaredCharset(std::string_view bytes);

private:
    const CImportTextDecoder& GetDecoder() const { return m_file.IsOpen() ? m_file.GetDecoder() : m_decoder; }
    void Start();
    // The next line that has a level and a tag; FALSE at the end of the text.
    BOOL ReadParsedLine(CLine& line);
    BOOL ParseLine(const char* pszLine, int nLength, int nLineNumber, CLine& line);

    CImportTextFile m_file;
    // The decoded text of a whole file, or the file's pieces.
    CPiecewiseText m_text;
    LONGLONG m_nPosition = 0;
    // Where the line read ahead starts: what lies before it has been given.
    LONGLONG m_nNextStart = 0;
    int m_nLineNumber = 0;
    // The line after the one ReadLine gave, read ahead for its CONT and CONC lines.
    CLine m_next;
    BOOL m_bNextRead = FALSE;
    BOOL m_bHasNext = FALSE;
    CImportTextDecoder::ECharset m_nCharset = CImportTextDecoder::CHARSET_UNKNOWN;
    CImportTextDecoder m_decoder;
    int m_nMalformed = 0;
};
