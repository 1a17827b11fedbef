#include "interchange/buffered_output_file.h"

#include "platform/core/scope_exit.h"

#include <cstring>

BOOL CBufferedOutputFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error)
{
    m_bText = (openFlags & typeBinary) == 0;
    m_pending.clear();
    m_nWritten = 0;
    // Messages about the file name it as the caller gave it, not the file beside it.
    m_strFileName = fileName;
    return m_file.Open(fileName, openFlags, error);
}

void CBufferedOutputFile::Write(const void* buffer, UINT count)
{
    m_pending.append(static_cast<const char*>(buffer), count);
    if (m_pending.size() >= BLOCK_SIZE)
        WritePending();
}

void CBufferedOutputFile::WriteString(LPCTSTR text)
{
    if (text == nullptr)
        return;
    const size_t nLength = std::strlen(text);
    if (!m_bText) {
        Write(text, static_cast<UINT>(nLength));
        return;
    }
    // The runs between line feeds go into the block whole, with no copy of the line.
    const char* p = text;
    const char* const pEnd = text + nLength;
    while (const char* pFeed = static_cast<const char*>(std::memchr(p, '\n', size_t(pEnd - p)))) {
        m_pending.append(p, size_t(pFeed - p));
        m_pending.append("\r\n", 2);
        p = pFeed + 1;
    }
    m_pending.append(p, size_t(pEnd - p));
    if (m_pending.size() >= BLOCK_SIZE)
        WritePending();
}

void CBufferedOutputFile::Flush()
{
    WritePending();
    m_file.Flush();
}

void CBufferedOutputFile::WritePending()
{
    if (m_pending.empty())
        return;
    // The buffer keeps its room for the next block; a write that throws leaves nothing
    // pending either.
    const size_t nBytes = m_pending.size();
    m_nWritten += nBytes;
    ScopeExit emptied([this] { m_pending.clear(); });
    m_file.Write(m_pending.data(), static_cast<UINT>(nBytes));
}

void CBufferedOutputFile::Close()
{
    // A block that cannot be written abandons the file, as a failed commit does.
    ScopeExit abandoned([this] { m_file.Abort(); });
    WritePending();
    m_file.Commit();
    abandoned.Dismiss();
}

void CBufferedOutputFile::Abort()
{
    m_pending.clear();
    m_file.Abort();
}
