#include "interchange/gedcom_reader.h"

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

void CGedcomReader::Open(std::string_view bytes)
{
    m_lines.clear();
    m_nNext = 0;
    m_nMalformed = 0;
    const CImportTextDecoder::ECharset nDeclared = CImportTextDecoder::FromGedcomName(FindDeclaredCharset(bytes));
    m_nCharset = CImportTextDecoder::Detect(bytes, nDeclared);
    m_decoder = CImportTextDecoder();
    const CString strText = m_decoder.Decode(bytes, m_nCharset);

    const char* pszText = strText;
    const int nLength = strText.GetLength();
    int nStart = 0;
    int nLineNumber = 0;
    while (nStart < nLength) {
        int nEnd = nStart;
        while (nEnd < nLength && pszText[nEnd] != '\n' && pszText[nEnd] != '\r')
            ++nEnd;
        ++nLineNumber;
        CLine line;
        if (ParseLine(pszText + nStart, nEnd - nStart, nLineNumber, line))
            m_lines.push_back(std::move(line));
        else if (nEnd > nStart)
            ++m_nMalformed;
        nStart = nEnd;
        if (nStart < nLength && pszText[nStart] == '\r' && nStart + 1 < nLength && pszText[nStart + 1] == '\n')
            nStart += 2;
        else if (nStart < nLength)
            ++nStart;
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
    if (i < nLength)
        ++i; // the one blank between tag and value
    line.strValue = CString(pszLine + i, nLength - i);
    line.nLineNumber = nLineNumber;
    return TRUE;
}

BOOL CGedcomReader::ReadLine(CLine& line)
{
    if (m_nNext >= m_lines.size() || m_lines[m_nNext].strTag == "TRLR")
        return FALSE;
    line = m_lines[m_nNext++];
    while (m_nNext < m_lines.size()) {
        const CLine& next = m_lines[m_nNext];
        if (next.strTag == "CONT")
            line.strValue += "\n" + next.strValue;
        else if (next.strTag == "CONC")
            line.strValue += next.strValue;
        else
            break;
        ++m_nNext;
    }
    return TRUE;
}
