/*
 * Keeps a file's contents in one memory block, with separate counts for the block's size, the
 * file's length and the position. Write and SetLength call GrowFile when the block is too small,
 * and the bytes between the old end and new data are zeroed only then. The block is either this
 * object's, from malloc, or one lent through Attach; m_bAutoDelete records which, and decides
 * whether it is freed and how it grows.
 */
#include "platform/core/mem_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT growBytes)
    : m_nGrowBytes(growBytes), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(nullptr),
      m_bAutoDelete(TRUE)
{}

// The delegated constructor must run first: Attach begins with FreeBuffer, which needs a null
// pointer and a set flag to work on.
CMemFile::CMemFile(BYTE* buffer, UINT size, UINT growBytes) : CMemFile(growBytes) { Attach(buffer, size, growBytes); }

CMemFile::~CMemFile() { FreeBuffer(); }

void CMemFile::FreeBuffer()
{
    if (m_bAutoDelete)
        std::free(m_lpBuffer);
    m_lpBuffer = nullptr;
    // m_nGrowBytes stays, so a file emptied by Close or Detach can be written again if its step is
    // not 0.
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bAutoDelete = TRUE;
}

void CMemFile::Attach(BYTE* buffer, UINT size, UINT growBytes)
{
    FreeBuffer();
    m_lpBuffer = buffer;
    m_nBufferSize = size;
    // A block handed over to grow into starts empty; a fixed block is its contents.
    m_nFileSize = growBytes == 0 ? size : 0;
    m_nGrowBytes = growBytes;
    m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach()
{
    BYTE* block = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bAutoDelete = TRUE;
    return block;
}

void CMemFile::GrowFile(ULONGLONG newSize)
{
    if (newSize <= m_nBufferSize)
        return;
    // A step of 0 marks a fixed block, and the loop below relies on a positive step to get from
    // size 0 to anything.
    if (m_nGrowBytes == 0 || newSize > 0xFFFFFFFFull)
        AfxThrowMemoryException();
    ULONGLONG size = m_nBufferSize;
    while (size < newSize) {
        // Grow by the step, and by at least half again, so that long writes stay linear.
        size += std::max<ULONGLONG>(m_nGrowBytes, size / 2);
    }
    BYTE* block;
    if (m_bAutoDelete) {
        block = static_cast<BYTE*>(std::realloc(m_lpBuffer, size));
        if (block == nullptr)
            AfxThrowMemoryException();
    } else {
        // The caller's block is not ours to realloc: copy it into one of ours.
        block = static_cast<BYTE*>(std::malloc(size));
        if (block == nullptr)
            AfxThrowMemoryException();
        if (m_nFileSize)
            std::memcpy(block, m_lpBuffer, m_nFileSize);
        // Set only after the copy succeeded. The lent block stays with its owner, and later writes
        // no longer reach it.
        m_bAutoDelete = TRUE;
    }
    m_lpBuffer = block;
    m_nBufferSize = size;
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    // The position may lie past the end after a Seek; returning here also keeps the unsigned
    // subtraction below from wrapping.
    if (count == 0 || m_nPosition >= m_nFileSize)
        return 0;
    const ULONGLONG n = std::min<ULONGLONG>(count, m_nFileSize - m_nPosition);
    std::memcpy(buffer, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    const ULONGLONG endPos = m_nPosition + count;
    if (endPos > m_nBufferSize)
        GrowFile(endPos);
    if (m_nPosition > m_nFileSize) // a gap left by seeking past the end reads as zeros
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    // memmove, since the source may overlap the target inside this same block.
    std::memmove(m_lpBuffer + m_nPosition, buffer, count);
    m_nPosition = endPos;
    if (m_nPosition > m_nFileSize)
        m_nFileSize = m_nPosition;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    LONGLONG base = 0;
    if (from == current)
        base = static_cast<LONGLONG>(m_nPosition);
    else if (from == end)
        base = static_cast<LONGLONG>(m_nFileSize);
    // Any origin other than current or end counts from the start. Going past the end is allowed
    // and changes no length until something is written.
    const LONGLONG pos = base + offset;
    if (pos < 0)
        AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
    m_nPosition = static_cast<ULONGLONG>(pos);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG newLength)
{
    if (newLength > m_nBufferSize)
        GrowFile(newLength);
    if (newLength > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, newLength - m_nFileSize);
    // Shortening keeps the block at its size; bytes beyond the new end are zeroed if the file is
    // lengthened again.
    m_nFileSize = newLength;
    if (m_nPosition > newLength)
        m_nPosition = newLength;
}

void CMemFile::Close() { FreeBuffer(); }
