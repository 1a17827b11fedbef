#include "interchange/import_source_file.h"

#include "foundation/file_messages.h"
#include "platform/core/file.h"

#include <algorithm>

BOOL ReadImportSourceFile(LPCTSTR pszPath, std::string& bytes, CString& strError, size_t nMaxBytes)
{
    bytes.clear();
    strError.Empty();
    CFile file;
    if (pszPath == nullptr || !file.Open(pszPath, CFile::modeRead | CFile::typeBinary)) {
        strError = ReportFileError(FILEERR_OPEN_READ, pszPath != nullptr ? pszPath : "", 0);
        strError.TrimRight();
        return FALSE;
    }
    try {
        char buffer[65536];
        while (bytes.size() < nMaxBytes) {
            const UINT nRead = file.Read(buffer, UINT(std::min(sizeof(buffer), nMaxBytes - bytes.size())));
            if (nRead == 0)
                break;
            bytes.append(buffer, nRead);
        }
        file.Close();
    } catch (CFileException* pError) {
        pError->Delete();
        file.Abort();
        bytes.clear();
        strError = ReportFileError(FILEERR_OPEN_READ, pszPath, 0);
        strError.TrimRight();
        return FALSE;
    }
    return TRUE;
}

BOOL CImportTextFile::Open(LPCTSTR pszPath, CString& strError, const CDeclaredCharset& pfnDeclared)
{
    Close();
    strError.Empty();
    if (pszPath == nullptr || !m_file.Open(pszPath, CFile::modeRead | CFile::typeBinary)) {
        strError = ReportFileError(FILEERR_OPEN_READ, pszPath != nullptr ? pszPath : "", 0);
        strError.TrimRight();
        return FALSE;
    }
    m_strPath = pszPath;
    try {
        m_nFileBytes = m_file.GetLength();
        std::string head(HEAD_BYTES, '\0');
        size_t nHead = 0;
        while (nHead < head.size()) {
            const UINT nRead = m_file.Read(head.data() + nHead, UINT(head.size() - nHead));
            if (nRead == 0)
                break;
            nHead += nRead;
        }
        head.resize(nHead);
        const ECharset nDeclared = pfnDeclared ? pfnDeclared(head) : CImportTextDecoder::CHARSET_UNKNOWN;
        m_nCharset = CImportTextDecoder::DetectFromHead(head, nDeclared);
        if (m_nCharset == CImportTextDecoder::CHARSET_UNKNOWN) {
            if (nHead < HEAD_BYTES) {
                m_nCharset = CImportTextDecoder::Detect(head, nDeclared);
            } else {
                // Only the whole file's bytes can tell UTF-8 from Windows-1252 and from
                // the two mixed.
                CImportTextDecoder::CUtf8Tally tally;
                m_file.SeekToBegin();
                m_buffer.clear();
                for (;;) {
                    const BOOL bRead = ReadPiece();
                    m_buffer.erase(0, tally.Add(m_buffer, !bRead));
                    if (!bRead)
                        break;
                }
                m_nCharset = tally.GetCharset();
            }
        }
    } catch (CFileException* pError) {
        pError->Delete();
        Close();
        strError = ReportFileError(FILEERR_OPEN_READ, pszPath, 0);
        strError.TrimRight();
        return FALSE;
    }
    if (!Rewind()) {
        strError = m_strReadError;
        Close();
        return FALSE;
    }
    return TRUE;
}

void CImportTextFile::Close()
{
    if (m_file.IsOpen())
        m_file.Abort();
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_nUndecoded = 0;
    m_bAllRead = TRUE;
    m_bAllDecoded = TRUE;
}

BOOL CImportTextFile::Rewind()
{
    m_buffer.clear();
    m_nUndecoded = 0;
    m_bAllRead = FALSE;
    m_bAllDecoded = FALSE;
    m_nBytesDecoded = 0;
    m_nCharsGiven = 0;
    m_strReadError.Empty();
    m_decoder = CImportTextDecoder();
    m_decoder.BeginPieces(m_nCharset);
    if (!m_file.IsOpen()) {
        m_bAllRead = TRUE;
        m_bAllDecoded = TRUE;
        return FALSE;
    }
    try {
        m_file.SeekToBegin();
    } catch (CFileException* pError) {
        pError->Delete();
        NoteReadError();
        return FALSE;
    }
    return TRUE;
}

BOOL CImportTextFile::ReadPiece()
{
    m_buffer.erase(0, m_nUndecoded);
    m_nUndecoded = 0;
    const size_t nKept = m_buffer.size();
    m_buffer.resize(nKept + m_nPieceBytes);
    UINT nRead = 0;
    try {
        nRead = m_file.Read(m_buffer.data() + nKept, UINT(m_nPieceBytes));
    } catch (...) {
        m_buffer.resize(nKept);
        throw;
    }
    m_buffer.resize(nKept + nRead);
    return nRead > 0;
}

void CImportTextFile::NoteReadError()
{
    m_strReadError = ReportFileError(FILEERR_READ, m_strPath, 0);
    m_strReadError.TrimRight();
    m_bAllRead = TRUE;
    m_bAllDecoded = TRUE;
}

BOOL CImportTextFile::ReadText(CString& strText)
{
    const int nBefore = strText.GetLength();
    while (!m_bAllDecoded) {
        if (m_nUndecoded < m_buffer.size() || m_bAllRead) {
            const std::string_view undecoded = std::string_view(m_buffer).substr(m_nUndecoded);
            const size_t nDecoded = m_decoder.DecodePiece(undecoded, m_bAllRead, strText);
            m_nUndecoded += nDecoded;
            m_nBytesDecoded += nDecoded;
            m_bAllDecoded = m_bAllRead;
            if (strText.GetLength() > nBefore)
                break;
        }
        if (!m_bAllRead) {
            try {
                m_bAllRead = !ReadPiece();
            } catch (CFileException* pError) {
                pError->Delete();
                NoteReadError();
            }
        }
    }
    m_nCharsGiven += ULONGLONG(strText.GetLength() - nBefore);
    return strText.GetLength() > nBefore;
}

int CImportTextFile::GetPercentRead(ULONGLONG nCharsTaken) const
{
    if (m_nFileBytes == 0 || (m_bAllDecoded && nCharsTaken >= m_nCharsGiven))
        return 100;
    if (m_nCharsGiven == 0)
        return 0;
    const double dBytes = nCharsTaken >= m_nCharsGiven
                              ? double(m_nBytesDecoded)
                              : double(nCharsTaken) * double(m_nBytesDecoded) / double(m_nCharsGiven);
    return std::min(100, int(dBytes * 100.0 / double(m_nFileBytes)));
}
