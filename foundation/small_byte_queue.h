// CSmallByteQueue: a byte queue with 64 bytes of inline storage and a heap
// block beyond that (record packing and searches).
#pragma once

#include "platform/core/core.h"

class CSmallByteQueue {
public:
    CSmallByteQueue() { Reset(); }
    CSmallByteQueue(const CSmallByteQueue&) = delete;
    CSmallByteQueue& operator=(const CSmallByteQueue&) = delete;
    ~CSmallByteQueue();

    void Reset();
    // Grows the capacity by 1024 bytes, keeping the bytes written.
    void Grow();

    void Put(BYTE b)
    {
        if (m_nUsed == m_nCapacity)
            Grow();
        *m_pWrite++ = b;
        ++m_nUsed;
    }
    // FALSE when every written byte has been read.
    BOOL Get(BYTE* b)
    {
        if (m_nRead >= m_nUsed)
            return FALSE;
        *b = *m_pRead++;
        ++m_nRead;
        return TRUE;
    }
    int GetCount() const { return m_nUsed - m_nRead; }
    const BYTE* GetData() const { return m_pBuffer; }
    int GetCapacity() const { return m_nCapacity; }

private:
    BYTE m_inline[64];
    BYTE* m_pBuffer = m_inline;
    BYTE* m_pRead = m_inline;
    BYTE* m_pWrite = m_inline;
    int m_nCapacity = 64;
    int m_nUsed = 0;
    int m_nRead = 0;
};
