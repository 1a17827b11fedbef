// Bit strings of the packed record format: bits fill each byte from the most
// significant bit down, values are written most significant bit first, and the last
// byte is padded with zero bits.
#pragma once

#include "platform/core/win_types.h"

class CBitWriter {
public:
    CBitWriter();
    ~CBitWriter();
    CBitWriter(const CBitWriter&) = delete;
    CBitWriter& operator=(const CBitWriter&) = delete;

    // Only the lowest bit of the argument counts. Defined here, with WriteBits8, so that
    // packing (a few bits for every field of every record) need not call for each bit.
    void WriteBit(DWORD nBit)
    {
        if (m_nUsed == 8) {
            StoreByte(m_nCurrent);
            m_nCurrent = 0;
            m_nUsed = 0;
        }
        if (nBit & 1)
            m_nCurrent |= BYTE(0x80 >> m_nUsed);
        ++m_nUsed;
        ++m_nTotalBits;
    }
    // The low nBits (1 to 8) of the value, as many at a time as the current byte takes.
    void WriteBits8(BYTE nValue, int nBits)
    {
        while (nBits > 0) {
            if (m_nUsed == 8) {
                StoreByte(m_nCurrent);
                m_nCurrent = 0;
                m_nUsed = 0;
            }
            const int nTake = nBits < 8 - m_nUsed ? nBits : 8 - m_nUsed;
            nBits -= nTake;
            const DWORD nChunk = (DWORD(nValue) >> nBits) & ((DWORD(1) << nTake) - 1);
            m_nCurrent |= BYTE(nChunk << (8 - m_nUsed - nTake));
            m_nUsed += nTake;
            m_nTotalBits += nTake;
        }
    }
    // The low nBits (up to 32) of the value; 0 or less writes nothing.
    void WriteBits(DWORD nValue, int nBits);
    // Stores a current byte that holds at least one bit; answers the bytes.
    const BYTE* Flush(int* pnBytes, int* pnBits = nullptr);

private:
    void StoreByte(BYTE nByte);

    BYTE m_inline[64];
    BYTE* m_pHeap;
    int m_nHeapCapacity;
    int m_nStored;
    BYTE m_nCurrent;
    int m_nUsed;
    int m_nTotalBits;
};

class CBitReader {
public:
    CBitReader(const BYTE* pData, int nLength) : m_pData(pData), m_nLength(nLength) {}

    // Inline: the presence bits of every packed record are read one by one.
    BOOL ReadBit(DWORD& nBit)
    {
        if (m_nLeft == 0) {
            if (m_nPos >= m_nLength)
                return FALSE;
            m_nCurrent = m_pData[m_nPos++];
            m_nLeft = 8;
        }
        --m_nLeft;
        nBit = (m_nCurrent >> m_nLeft) & 1;
        return TRUE;
    }
    // The next nBits bits, the first the highest; FALSE when the data runs out (nValue
    // then holds the bits that were there). As many bits at a time as the current byte
    // holds; inline, as every packed record is read through it.
    BOOL ReadBits(DWORD& nValue, int nBits)
    {
        nValue = 0;
        while (nBits > 0) {
            if (m_nLeft == 0) {
                if (m_nPos >= m_nLength)
                    return FALSE;
                m_nCurrent = m_pData[m_nPos++];
                m_nLeft = 8;
            }
            const int nTake = nBits < m_nLeft ? nBits : m_nLeft;
            m_nLeft -= nTake;
            nValue = (nValue << nTake) | ((DWORD(m_nCurrent) >> m_nLeft) & ((DWORD(1) << nTake) - 1));
            nBits -= nTake;
        }
        return TRUE;
    }
    // Bytes touched so far (a partly read byte counts whole).
    int GetBytesUsed() const { return m_nPos; }

private:
    const BYTE* m_pData;
    int m_nLength;
    int m_nPos = 0;
    BYTE m_nCurrent = 0;
    int m_nLeft = 0;
};
