/*
 * Wraps the C allocator so that a failed request raises the memory exception, and builds a
 * growable byte buffer on top of it. A request for zero bytes gives a null pointer, not an
 * exception. CByteBuffer owns one malloc block and tracks its used length apart from its capacity;
 * Append calls Grow when space runs out, and TakeBuffer moves a block between buffers without
 * copying.
 */
#include "foundation/byte_buffer.h"

#include <cstdlib>
#include <cstring>

void* MallocOrThrow(size_t size)
{
    if (size == 0)
        return nullptr;
    void* p = malloc(size);
    if (p == nullptr)
        AfxThrowMemoryException();
    return p;
}

void* ReallocOrThrow(void* block, size_t size)
{
    // Zero is handled here because realloc may return null for it, which would look like a failure
    // below.
    if (size == 0) {
        free(block);
        return nullptr;
    }
    void* p = realloc(block, size);
    if (p == nullptr)
        AfxThrowMemoryException();
    return p;
}

void* CallocOrThrow(size_t size)
{
    void* p = MallocOrThrow(size);
    if (p != nullptr)
        memset(p, 0, size);
    return p;
}

void* DuplicateBlock(const void* block, size_t size, long long copyLength)
{
    void* p = MallocOrThrow(size);
    // The count is capped at the new block's size; with a shorter copyLength the remaining bytes
    // stay uninitialised.
    size_t n = copyLength < 0 ? size : static_cast<size_t>(copyLength);
    if (n > size)
        n = size;
    if (p != nullptr && block != nullptr && n > 0)
        memcpy(p, block, n);
    return p;
}

CByteBuffer::~CByteBuffer() { free(m_pData); }

BYTE* CByteBuffer::Grow(int needed)
{
    // Small blocks double and large ones gain 64 KB; a bigger need is met exactly. With length 100
    // and capacity 128, 50 more bytes give 256 and 1000 more give 1100.
    int growth = m_nCapacity < 65536 ? m_nCapacity : 65536;
    if (growth < needed)
        growth = m_nLength + needed - m_nCapacity;
    int newCapacity = m_nCapacity + growth;
    if (newCapacity < m_nCapacity + 128)
        newCapacity = m_nCapacity + 128;
    // The members change only after success, so a throw leaves the old block owned and valid.
    m_pData = static_cast<BYTE*>(ReallocOrThrow(m_pData, static_cast<size_t>(newCapacity)));
    m_nCapacity = newCapacity;
    return m_pData;
}

void CByteBuffer::FreeExtra(BOOL doIt)
{
    if (doIt && m_nLength < m_nCapacity) {
        m_pData = static_cast<BYTE*>(ReallocOrThrow(m_pData, static_cast<size_t>(m_nLength)));
        m_nCapacity = m_nLength;
    }
}

void CByteBuffer::CopyFrom(const CByteBuffer& other)
{
    if (&other == this)
        return;
    free(m_pData);
    m_pData = nullptr;
    // Cleared first, so a throw in DuplicateBlock leaves an empty buffer.
    m_nLength = m_nCapacity = 0;
    if (other.m_pData != nullptr)
        m_pData = static_cast<BYTE*>(DuplicateBlock(other.m_pData, static_cast<size_t>(other.m_nLength)));
    m_nLength = m_nCapacity = other.m_nLength;
}

void CByteBuffer::AssignBytes(CByteBuffer& target, int offset, int count) const
{
    if (&target == this) {
        // Keep the source bytes alive while the target is rebuilt.
        CByteBuffer copy;
        AssignBytes(copy, offset, count);
        target.TakeBuffer(copy);
        return;
    }
    target.ClearGrowBuffer();
    if (count > 0) {
        target.Grow(count);
        memcpy(target.m_pData, m_pData + offset, static_cast<size_t>(count));
    }
    target.m_nLength = count > 0 ? count : 0;
}

void CByteBuffer::ClearGrowBuffer()
{
    free(m_pData);
    m_pData = nullptr;
    m_nLength = 0;
    m_nCapacity = 0;
}

void CByteBuffer::TakeBuffer(CByteBuffer& other)
{
    if (&other == this)
        return;
    free(m_pData);
    m_pData = other.m_pData;
    m_nLength = other.m_nLength;
    m_nCapacity = other.m_nCapacity;
    other.m_pData = nullptr;
    other.m_nLength = 0;
    other.m_nCapacity = 0;
}

void CByteBuffer::Append(const void* p, int count)
{
    if (count <= 0)
        return;
    if (m_nLength + count > m_nCapacity)
        Grow(count);
    memcpy(m_pData + m_nLength, p, static_cast<size_t>(count));
    m_nLength += count;
}
