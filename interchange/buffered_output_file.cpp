#include "interchange/buffered_output_file.h"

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
    std::string block;
    block.swap(m_pending);
    m_nWritten += block.size();
    CStdioFile::Write(block.data(), static_cast<UINT>(block.size()));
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
