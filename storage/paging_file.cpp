/*
 * Buffers a file behind the CFile interface and keeps its own position and length, so that seeking
 * and asking for them need no system call while the file is open. Written bytes gather in
 * m_waiting as one unbroken run, and short reads are served from m_readAhead. A write empties the
 * read-ahead and a read first sends out the waiting bytes, so the two buffers never hold bytes at
 * the same time. The base file's own position may lie anywhere between calls, hence each transfer
 * seeks first.
 */
#include "storage/paging_file.h"

#include "platform/core/scope_exit.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

CPagingFile::~CPagingFile()
{
    // The file is temporary: bytes still waiting are of no use once it goes.
    DropBuffers();
}

BOOL CPagingFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error)
{
    DropBuffers();
    m_nPosition = 0;
    m_nLength = 0;
    if (!CFile::Open(fileName, openFlags, error))
        return FALSE;
    try {
        // Asked of the file once; from here on Write and SetLength keep the length up to date.
        m_nLength = CFile::GetLength();
    } catch (CException* e) {
        AfxCatchGuard caught(e);
        CFile::Abort();
        return FALSE;
    }
    return TRUE;
}

void CPagingFile::DropBuffers()
{
    m_waiting.clear();
    m_readAhead.clear();
}

void CPagingFile::WriteWaiting()
{
    if (m_waiting.empty())
        return;
    // The buffer keeps its room for the next bytes; bytes that could not be written are
    // dropped all the same.
    ScopeExit empty([this] { m_waiting.clear(); });
    CFile::Seek(LONGLONG(m_nWaitingAt), begin);
    CFile::Write(m_waiting.data(), UINT(m_waiting.size()));
}

void CPagingFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    if (!IsOpen())
        CFile::Write(buffer, count); // throws as a closed file does
    m_readAhead.clear();
    // The run can only grow at its end. After 100 bytes at 0, a write of 16 at 100 joins them, but
    // a write at 500 first sends those 116 bytes to the file.
    if (!m_waiting.empty() && m_nWaitingAt + m_waiting.size() != m_nPosition)
        WriteWaiting();
    if (m_waiting.empty()) {
        m_nWaitingAt = m_nPosition;
        m_waiting.reserve(BUFFER_BYTES);
    }
    const auto* pBytes = static_cast<const BYTE*>(buffer);
    m_waiting.insert(m_waiting.end(), pBytes, pBytes + count);
    m_nPosition += count;
    // Waiting bytes count towards the length, so a seek from the end lands behind them. A write
    // inside the file leaves the length as it is.
    m_nLength = std::max(m_nLength, m_nPosition);
    if (m_waiting.size() >= BUFFER_BYTES)
        WriteWaiting();
}

UINT CPagingFile::Read(void* buffer, UINT count)
{
    if (count == 0)
        return 0;
    if (!IsOpen())
        return CFile::Read(buffer, count);
    // The bytes asked for may still be waiting, so they must reach the file before it is read.
    WriteWaiting();
    auto* pOut = static_cast<BYTE*>(buffer);
    UINT nDone = 0;
    while (nDone < count) {
        if (m_nPosition < m_nReadAt || m_nPosition >= m_nReadAt + m_readAhead.size()) {
            // Past the end: nothing more. A long read goes straight to the caller.
            if (m_nPosition >= m_nLength)
                break;
            const UINT nLeft = count - nDone;
            CFile::Seek(LONGLONG(m_nPosition), begin);
            // A read this long gains nothing from the buffer. It is one call, and a short result
            // ends the reading with the count so far.
            if (nLeft >= BUFFER_BYTES) {
                m_readAhead.clear();
                const UINT nRead = CFile::Read(pOut + nDone, nLeft);
                nDone += nRead;
                m_nPosition += nRead;
                break;
            }
            m_readAhead.resize(BUFFER_BYTES);
            m_nReadAt = m_nPosition;
            const UINT nRead = CFile::Read(m_readAhead.data(), UINT(BUFFER_BYTES));
            m_readAhead.resize(nRead);
            if (nRead == 0)
                break;
        }
        const size_t nFrom = size_t(m_nPosition - m_nReadAt);
        const size_t nCopy = std::min<size_t>(count - nDone, m_readAhead.size() - nFrom);
        std::memcpy(pOut + nDone, m_readAhead.data() + nFrom, nCopy);
        nDone += UINT(nCopy);
        m_nPosition += nCopy;
    }
    return nDone;
}

ULONGLONG CPagingFile::Seek(LONGLONG offset, UINT from)
{
    if (!IsOpen())
        return CFile::Seek(offset, from);
    LONGLONG nBase = 0;
    if (from == current)
        nBase = LONGLONG(m_nPosition);
    else if (from == end)
        nBase = LONGLONG(m_nLength);
    // The first test refuses a position before the start, the second a sum beyond LLONG_MAX,
    // tested by subtraction so that nothing overflows. A position past the end is allowed, and
    // Read gives 0 bytes there.
    if ((offset < 0 && nBase + offset < 0) || (offset > 0 && nBase > LLONG_MAX - offset))
        AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
    m_nPosition = ULONGLONG(nBase + offset);
    return m_nPosition;
}

ULONGLONG CPagingFile::GetLength() const
{
    if (!IsOpen())
        return CFile::GetLength();
    return m_nLength;
}

void CPagingFile::SetLength(ULONGLONG newLength)
{
    // Bytes left waiting beyond the new length would make the file grow again when written later.
    WriteWaiting();
    m_readAhead.clear();
    CFile::SetLength(newLength);
    m_nLength = newLength;
}

ULONGLONG CPagingFile::GetPosition() const
{
    if (!IsOpen())
        return CFile::GetPosition();
    return m_nPosition;
}

void CPagingFile::Flush()
{
    WriteWaiting();
    CFile::Flush();
}

void CPagingFile::Close()
{
    if (IsOpen()) {
        try {
            WriteWaiting();
        } catch (CException*) {
            // The file is closed even when the last bytes cannot be written, and the exception
            // still reaches the caller.
            DropBuffers();
            CFile::Abort();
            throw;
        }
    }
    DropBuffers();
    CFile::Close();
}

void CPagingFile::Abort()
{
    DropBuffers();
    CFile::Abort();
}
