/*
 * Manages the queue's storage: an inline buffer at capacity 64, a heap block above that, which
 * alone may be freed.
 */
#include "foundation/small_byte_queue.h"

#include "foundation/byte_buffer.h"

#include <cstdlib>

CSmallByteQueue::~CSmallByteQueue()
{
    if (m_nCapacity > 64)
        free(m_pBuffer);
}

void CSmallByteQueue::Reset()
{
    if (m_nCapacity > 64)
        free(m_pBuffer);
    m_nCapacity = 64;
    m_pBuffer = m_pRead = m_pWrite = m_inline;
    m_nUsed = 0;
    m_nRead = 0;
}

void CSmallByteQueue::Grow()
{
    int capacity = m_nCapacity + 1024;
    BYTE* block = static_cast<BYTE*>(DuplicateBlock(m_pBuffer, static_cast<size_t>(capacity), m_nUsed));
    if (m_nCapacity > 64)
        free(m_pBuffer);
    // Uses the old buffer start, so it must precede the next assignment. The first growth goes
    // from 64 to 1088.
    m_pRead = block + (m_pRead - m_pBuffer);
    m_pBuffer = block;
    m_pWrite = block + m_nUsed;
    m_nCapacity = capacity;
}
