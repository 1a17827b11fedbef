#include "interchange/buffered_output_file.h"

#include "platform/core/scope_exit.h"

void CBufferedOutputFile::Write(const void* buffer, UINT count)
{
    m_pending.append(static_cast<const char*>(buffer), count);
    if (m_pending.size() >= BLOCK_SIZE)
        WritePending();
}

void CBufferedOutputFile::Flush()
{
    WritePending();
    CStdioFile::Flush();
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
    CStdioFile::Write(m_pending.data(), static_cast<UINT>(nBytes));
}

void CBufferedOutputFile::Close()
{
    WritePending();
    CStdioFile::Close();
}

void CBufferedOutputFile::Abort()
{
    m_pending.clear();
    CStdioFile::Abort();
}
