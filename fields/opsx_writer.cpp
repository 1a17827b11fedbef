/*
 * Builds each line in m_line and passes it to the file in one call. The public write methods check
 * m_bFailed first, then go through StartLine and EndLine, where the line end is added and errors
 * are caught. Once a line fails, m_bFailed stops later ones until SetFile resets it.
 */
#include "fields/opsx_writer.h"

#include "foundation/file_messages.h"
#include "platform/core/stdio_file.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstring>

void (*COpsxWriter::s_pfnShowWriteError)(const CString&) = nullptr;

COpsxWriter::COpsxWriter(CStdioFile* pFile) : m_pFile(pFile) {}

void COpsxWriter::SetFile(CStdioFile* pFile)
{
    m_pFile = pFile;
    // A new file starts without the old failure, but the depth and the line-break setting carry
    // over.
    m_bFailed = FALSE;
}

void COpsxWriter::ChangeDepth(int nBlanks)
{
    if (m_bLineBreaks)
        m_nDepth = m_nDepth + nBlanks > 0 ? m_nDepth + nBlanks : 0;
}

BOOL COpsxWriter::WriteLine(LPCTSTR pszFormat, ...)
{
    if (m_bFailed)
        return FALSE;
    // A line without conversions ("<g>") is written as it is.
    if (std::strchr(pszFormat, '%') == nullptr)
        return WriteIndented(pszFormat, int(std::strlen(pszFormat)));
    CString strText;
    va_list args;
    va_start(args, pszFormat);
    strText.FormatV(pszFormat, args);
    va_end(args);
    return WriteIndented(strText.GetString(), strText.GetLength());
}

BOOL COpsxWriter::WriteText(const CString& strText)
{
    return !m_bFailed && WriteIndented(strText.GetString(), strText.GetLength());
}

BOOL COpsxWriter::WriteField(int nFid, LPCTSTR pszAttributes, LPCTSTR pszValue)
{
    if (m_bFailed)
        return FALSE;
    // An int needs at most 11 characters with its sign. to_chars adds no terminating zero, so the
    // length comes from the end pointer.
    char number[16];
    const auto end = std::to_chars(number, number + sizeof(number), nFid).ptr;
    StartLine();
    // The 8 here and the 4 at the end tag are the lengths of the literals and must change with
    // them.
    m_line.append("<f fid='", 8);
    m_line.append(number, size_t(end - number));
    m_line += '\'';
    m_line.append(pszAttributes);
    m_line += '>';
    m_line.append(pszValue);
    m_line.append("</f>", 4);
    return EndLine();
}

BOOL COpsxWriter::WriteIndented(const char* pszText, int nLength)
{
    StartLine();
    m_line.append(pszText, size_t(nLength));
    return EndLine();
}

void COpsxWriter::StartLine()
{
    static constexpr char kBlanks[] = "                                ";
    constexpr int nBlanks = int(sizeof(kBlanks)) - 1;
    m_line.clear();
    // A depth beyond the length of the constant is appended in several pieces, the last one
    // holding the rest.
    for (int nLeft = m_nDepth; nLeft > 0; nLeft -= nBlanks)
        m_line.append(kBlanks, size_t(std::min(nLeft, nBlanks)));
}

BOOL COpsxWriter::EndLine()
{
    if (m_bLineBreaks)
        m_line += '\n';
    // A writer without a file fails just as a failed write does, and is reported with an empty
    // path.
    if (m_pFile == nullptr) {
        m_bFailed = TRUE;
    } else {
        try {
            m_pFile->WriteString(m_line.c_str());
        } catch (CFileException* pError) {
            AfxCatchGuard caught(pError);
            m_bFailed = TRUE;
        }
    }
    // Reached once per failure, since the callers do not start another line after it.
    if (m_bFailed)
        ReportWriteError(ReportFileError(FILEERR_WRITE, m_pFile != nullptr ? m_pFile->GetFilePath() : CString(), 0));
    return !m_bFailed;
}

void COpsxWriter::ReportWriteError(const CString& strMessage)
{
    // The sink takes precedence, so a caller that set one gets the message without the box.
    if (m_pErrorSink != nullptr)
        *m_pErrorSink = strMessage;
    else if (s_pfnShowWriteError != nullptr)
        s_pfnShowWriteError(strMessage);
}
