/*
 * Reads GEDCOM text as logical lines, from a file in pieces or from bytes decoded at once. Both
 * Open forms settle the character set first, then leave the text in m_text, where ReadParsedLine
 * moves m_nPosition on and ParseLine splits each physical line. ReadLine stays one parsed line
 * ahead in m_next, since only the following line shows whether a value continues. Start clears
 * this shared state and must run whenever m_text is opened anew.
 */
#include "interchange/gedcom_reader.h"

#include <algorithm>

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\v' || ch == '\f'; }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Levels beyond this are read as this (no real file comes near it).
constexpr int kHighestLevel = 1000000;

} // namespace

CString CGedcomReader::FindDeclaredCharset(std::string_view bytes)
{
    // The header comes first; its CHAR line is near the top.
    const std::string_view head = bytes.substr(0, std::min<size_t>(bytes.size(), 65536));
    size_t nAt = 0;
    while ((nAt = head.find("CHAR", nAt)) != std::string_view::npos) {
        // It must be a level-1 line: "1 CHAR value".
        size_t nLineStart = nAt;
        while (nLineStart > 0 && head[nLineStart - 1] != '\n' && head[nLineStart - 1] != '\r')
            --nLineStart;
        std::string_view before = head.substr(nLineStart, nAt - nLineStart);
        while (!before.empty() && IsBlank(before.front()))
            before.remove_prefix(1);
        while (!before.empty() && IsBlank(before.back()))
            before.remove_suffix(1);
        const size_t nValueStart = nAt + 4;
        // The blank after the tag rules out longer tags: "1 CHARSET x" is passed over, while "1
        // CHAR UTF-8" yields "UTF-8".
        if (before == "1" && nValueStart < head.size() && IsBlank(head[nValueStart])) {
            size_t nEnd = nValueStart;
            while (nEnd < head.size() && head[nEnd] != '\n' && head[nEnd] != '\r')
                ++nEnd;
            CString strValue(head.data() + nValueStart, int(nEnd - nValueStart));
            return strValue.Trim();
        }
        nAt += 4;
    }
    return CString();
}

BOOL CGedcomReader::Open(LPCTSTR pszPath, CString& strError, size_t nPieceBytes)
{
    Close();
    m_file.SetPieceBytes(nPieceBytes);
    if (!m_file.Open(pszPath, strError, [](std::string_view head) {
            return CImportTextDecoder::FromGedcomName(FindDeclaredCharset(head));
        }))
        return FALSE;
    m_nCharset = m_file.GetCharset();
    Rewind();
    return TRUE;
}

void CGedcomReader::Open(std::string_view bytes)
{
    Close();
    const CImportTextDecoder::ECharset nDeclared = CImportTextDecoder::FromGedcomName(FindDeclaredCharset(bytes));
    m_nCharset = CImportTextDecoder::Detect(bytes, nDeclared);
    m_decoder = CImportTextDecoder();
    m_text.Open(m_decoder.Decode(bytes, m_nCharset));
    Start();
}

void CGedcomReader::Close()
{
    m_file.Close();
    m_decoder = CImportTextDecoder();
    m_nCharset = CImportTextDecoder::CHARSET_UNKNOWN;
    m_text.Open(CString());
    Start();
}

void CGedcomReader::Rewind()
{
    if (m_file.IsOpen()) {
        // Read again from the first byte: a file is never held whole.
        m_file.Rewind();
        // The callback holds this object's address, so an open reader must stay where it is.
        m_text.Open([this](CString& strText) { return m_file.ReadText(strText); });
    }
    Start();
}

void CGedcomReader::Start()
{
    m_nPosition = 0;
    m_nNextStart = 0;
    m_nLineNumber = 0;
    m_nMalformed = 0;
    m_bNextRead = FALSE;
    m_bHasNext = FALSE;
}

int CGedcomReader::GetPercentRead() const
{
    // With only the trailer or nothing left ahead, the rest counts as read, whatever lines follow
    // TRLR.
    if (m_bNextRead && (!m_bHasNext || m_next.strTag == "TRLR"))
        return 100;
    if (m_file.IsOpen())
        return m_file.GetPercentRead(ULONGLONG(m_nNextStart));
    const LONGLONG nLength = m_text.GetWholeLength();
    // An empty text gives 100 instead of a division by zero; 50 of 200 characters give 25.
    return nLength <= 0 ? 100 : int(std::min<LONGLONG>(m_nNextStart, nLength) * 100 / nLength);
}

BOOL CGedcomReader::ReadParsedLine(CLine& line)
{
    for (;;) {
        // Text before this position may now be let go, so no pointer into an earlier line may be
        // kept.
        m_text.KeepFrom(m_nPosition);
        if (!m_text.Has(m_nPosition))
            return FALSE;
        LONGLONG nEnd = 0;
        LONGLONG nNext = 0;
        m_text.FindLineEnd(m_nPosition, nEnd, nNext);
        ++m_nLineNumber;
        const int nLength = int(nEnd - m_nPosition);
        const BOOL bParsed = ParseLine(m_text.PointerAt(m_nPosition), nLength, m_nLineNumber, line);
        m_nPosition = nNext;
        if (bParsed)
            return TRUE;
        // Empty lines are skipped without being counted, but a line of blanks alone counts as
        // malformed.
        if (nLength > 0)
            ++m_nMalformed;
    }
}

BOOL CGedcomReader::ParseLine(const char* pszLine, int nLength, int nLineNumber, CLine& line)
{
    int i = 0;
    while (i < nLength && IsBlank(pszLine[i]))
        ++i;
    if (i >= nLength || !IsDigit(pszLine[i]))
        return FALSE;
    int nLevel = 0;
    while (i < nLength && IsDigit(pszLine[i])) {
        // Capping at every digit keeps the product within int however many digits come: the
        // largest step is 1000000 * 10 + 9.
        nLevel = std::min(kHighestLevel, nLevel * 10 + (pszLine[i] - '0'));
        ++i;
    }
    while (i < nLength && IsBlank(pszLine[i]))
        ++i;
    const int nTagStart = i;
    while (i < nLength && !IsBlank(pszLine[i]))
        ++i;
    if (i == nTagStart)
        return FALSE;
    line.nLevel = nLevel;
    line.strTag = CString(pszLine + nTagStart, i - nTagStart);
    // Further blanks belong to the value: a CONC tag followed by two blanks and "and" gives "
    // and".
    if (i < nLength)
        ++i; // the one blank between tag and value
    line.strValue = CString(pszLine + i, nLength - i);
    line.nLineNumber = nLineNumber;
    return TRUE;
}

BOOL CGedcomReader::ReadLine(CLine& line)
{
    if (!m_bNextRead) {
        m_bHasNext = ReadParsedLine(m_next);
        m_bNextRead = TRUE;
    }
    if (!m_bHasNext || m_next.strTag == "TRLR")
        return FALSE;
    line = std::move(m_next);
    for (;;) {
        // Set before each look ahead, so that at the break it marks where the text not yet given
        // begins.
        m_nNextStart = m_nPosition;
        m_bHasNext = ReadParsedLine(m_next);
        if (!m_bHasNext)
            break;
        // "1 NOTE one", "2 CONT two", "2 CONC x" become "one", a line feed and "twox"; levels are
        // not compared.
        if (m_next.strTag == "CONT")
            line.strValue += "\n" + m_next.strValue;
        else if (m_next.strTag == "CONC")
            line.strValue += m_next.strValue;
        else
            break;
    }
    return TRUE;
}

void CGedcomReader::ReadToEnd()
{
    CLine line;
    while (ReadLine(line)) {
    }
    // Still set only when ReadLine stopped at TRLR. Clearing it afterwards makes later calls of
    // ReadLine return FALSE.
    if (m_bHasNext) {
        // The trailer, and the lines after it.
        while (ReadParsedLine(line)) {
        }
        m_bHasNext = FALSE;
    }
}
