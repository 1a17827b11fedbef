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

#include "interchange/import_text_decoder.h"

#include <string_view>
#include <vector>

class CGedcomReader {
public:
    struct CLine {
        int nLevel = 0;
        CString strTag;
        CString strValue;
        int nLineNumber = 0; // 1-based physical line
    };

    // Decodes and parses the whole file's bytes; reading starts at the first line.
    void Open(std::string_view bytes);
    // Back to the first line.
    void Rewind() { m_nNext = 0; }
    // The next line with its CONT and CONC lines joined; FALSE after TRLR or the end.
    BOOL ReadLine(CLine& line);
    // How many of the lines have been read, in percent (all of them once only the
    // trailer is left).
    int GetPercentRead() const
    {
        if (m_nNext >= m_lines.size() || m_lines[m_nNext].strTag == "TRLR")
            return 100;
        return int(m_nNext * 100 / m_lines.size());
    }

    CImportTextDecoder::ECharset GetCharset() const { return m_nCharset; }
    int GetReplacedCount() const { return m_decoder.GetReplacedCount(); }
    // The lines that say what was replaced, for the import's errors and warnings.
    void AddReplacementNotes(CStringArray& lines) const { m_decoder.AddReplacementNotes(m_nCharset, lines); }
    // Physical lines dropped because they had no level or no tag.
    int GetMalformedCount() const { return m_nMalformed; }

    // The value of the header's CHAR line read from the raw bytes (ASCII-compatible files
    // only); empty when there is none.
    static CString FindDeclaredCharset(std::string_view bytes);

private:
    BOOL ParseLine(const char* pszLine, int nLength, int nLineNumber, CLine& line);

    std::vector<CLine> m_lines;
    size_t m_nNext = 0;
    CImportTextDecoder::ECharset m_nCharset = CImportTextDecoder::CHARSET_UNKNOWN;
    CImportTextDecoder m_decoder;
    int m_nMalformed = 0;
};
