#include "fields/opsx_writer.h"

#include "foundation/file_messages.h"
#include "platform/core/stdio_file.h"
#include "ui/message_box.h"

#include <cstdarg>

COpsxWriter::COpsxWriter(CStdioFile* pFile) : m_pFile(pFile) {}

void COpsxWriter::SetFile(CStdioFile* pFile)
{
    m_pFile = pFile;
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
    CString strLine(' ', m_nDepth);
    va_list args;
    va_start(args, pszFormat);
    strLine.AppendFormatV(pszFormat, args);
    va_end(args);
    if (m_bLineBreaks)
        strLine += '\n';
    if (m_pFile == nullptr) {
        m_bFailed = TRUE;
    } else {
        try {
            m_pFile->WriteString(strLine);
        } catch (CFileException* pError) {
            AfxCatchGuard caught(pError);
            m_bFailed = TRUE;
        }
    }
    if (m_bFailed)
        ReportWriteError(ReportFileError(FILEERR_WRITE, m_pFile != nullptr ? m_pFile->GetFilePath() : CString(), 0));
    return !m_bFailed;
}

void COpsxWriter::ReportWriteError(const CString& strMessage)
{
    if (m_pErrorSink != nullptr)
        *m_pErrorSink = strMessage;
    else
        ShowWarning(nullptr, 0, "%s", static_cast<LPCTSTR>(strMessage));
}
