/*
 * Collects bits in a current byte and moves filled bytes to a 64-byte inline array, later to a
 * heap block that the writer frees, so the pointer Flush hands out must not outlive the writer or
 * a later write.
 */
#include "storage/bit_stream.h"

#include "foundation/byte_buffer.h"

#include <cstdlib>
#include <cstring>

CBitWriter::CBitWriter()
    : m_pHeap(nullptr), m_nHeapCapacity(0), m_nStored(0), m_nCurrent(0), m_nUsed(0), m_nTotalBits(0)
{}

CBitWriter::~CBitWriter() { free(m_pHeap); }

void CBitWriter::StoreByte(BYTE nByte)
{
    if (m_pHeap == nullptr && m_nStored < int(sizeof m_inline)) {
        m_inline[m_nStored++] = nByte;
        return;
    }
    if (m_nStored >= m_nHeapCapacity) {
        // Past the inline area the bytes move to the heap, which grows by 1,024 bytes.
        const int nNew = (m_nHeapCapacity == 0 ? int(sizeof m_inline) : m_nHeapCapacity) + 1024;
        BYTE* p = static_cast<BYTE*>(MallocOrThrow(size_t(nNew)));
        std::memcpy(p, m_pHeap != nullptr ? m_pHeap : m_inline, size_t(m_nStored));
        free(m_pHeap);
        m_pHeap = p;
        m_nHeapCapacity = nNew;
    }
    m_pHeap[m_nStored++] = nByte;
}

void CBitWriter::WriteBits(DWORD nValue, int nBits)
{
    if (nBits <= 0)
        return;
    if (nBits <= 8) {
        WriteBits8(BYTE(nValue), nBits);
        return;
    }
    // The odd bits go first so that the rest are whole bytes: 11 bits give a lead of 3 and a shift
    // of 8, then one full byte.
    const int nLead = ((nBits - 1) % 8) + 1;
    int nShift = nBits - nLead;
    WriteBits8(BYTE(nValue >> nShift), nLead);
    while (nShift > 0) {
        nShift -= 8;
        WriteBits8(BYTE(nValue >> nShift), 8);
    }
}

const BYTE* CBitWriter::Flush(int* pnBytes, int* pnBits)
{
    // A full byte also waits in m_nCurrent until the next write, so a run of exactly 8 bits is
    // stored only by this step.
    if (m_nUsed > 0) {
        StoreByte(m_nCurrent);
        m_nCurrent = 0;
        m_nUsed = 0;
    }
    if (pnBytes != nullptr)
        *pnBytes = m_nStored;
    if (pnBits != nullptr)
        *pnBits = m_nTotalBits;
    return m_pHeap != nullptr ? m_pHeap : m_inline;
}
