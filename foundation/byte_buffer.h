// CByteBuffer, a growable block of bytes, and the allocation wrappers that
// raise the memory exception instead of returning NULL.
#pragma once

#include "platform/core/core.h"

#include <cstddef>

void* MallocOrThrow(size_t size);
void* ReallocOrThrow(void* block, size_t size);
void* CallocOrThrow(size_t size);
// A new block of `size` bytes holding the first `copyLength` bytes of
// `block` (-1: all `size` bytes).
void* DuplicateBlock(const void* block, size_t size, long long copyLength = -1);

class CByteBuffer {
public:
    CByteBuffer() = default;
    CByteBuffer(const CByteBuffer&) = delete;
    CByteBuffer& operator=(const CByteBuffer&) = delete;
    ~CByteBuffer();

    BYTE* GetData() const { return m_pData; }
    int GetLength() const { return m_nLength; }
    int GetCapacity() const { return m_nCapacity; }
    void SetLength(int n) { m_nLength = n; }

    // Makes room for `needed` more bytes; called when length + needed
    // exceeds the capacity. Returns the (possibly moved) block.
    BYTE* Grow(int needed);
    void FreeExtra(BOOL doIt);
    void CopyFrom(const CByteBuffer& other);
    // Gives `target` a copy of `count` bytes of this buffer from `offset`.
    void AssignBytes(CByteBuffer& target, int offset, int count) const;
    void ClearGrowBuffer();
    void TakeBuffer(CByteBuffer& other);
    // Appends bytes, growing as needed.
    void Append(const void* p, int count);

private:
    BYTE* m_pData = nullptr;
    int m_nLength = 0;
    int m_nCapacity = 0;
};
