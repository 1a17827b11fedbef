#include "foundation/bool_array.h"

#include "foundation/byte_buffer.h"
#include "platform/core/byte_order.h"

#include <cstdlib>
#include <cstring>

namespace {

struct BitCountTable {
    BYTE bits[256];
    BitCountTable()
    {
        for (int i = 0; i < 256; ++i) {
            int n = 0;
            for (int b = i; b != 0; b >>= 1)
                n += b & 1;
            bits[i] = static_cast<BYTE>(n);
        }
    }
};

const BYTE* BitCounts()
{
    static const BitCountTable s_table;
    return s_table.bits;
}

int ByteCount(int size) { return (size + 7) / 8; }

} // namespace

CBOOLArray::~CBOOLArray() { free(m_pBits); }

BOOL CBOOLArray::GetAt(int index) const
{
    if (index < 0 || index >= m_nSize)
        AfxThrowInvalidArgException();
    return (m_pBits[index / 8] >> (index % 8)) & 1;
}

void CBOOLArray::SetAt(int index, BOOL value)
{
    if (index < 0 || index >= m_nSize)
        AfxThrowInvalidArgException();
    BYTE mask = static_cast<BYTE>(1u << (index % 8));
    BYTE& b = m_pBits[index / 8];
    bool was = (b & mask) != 0;
    if (value && !was) {
        b |= mask;
        ++m_nTrueCount;
    } else if (!value && was) {
        b &= static_cast<BYTE>(~mask);
        --m_nTrueCount;
    }
}

int CBOOLArray::CountSetBits() const
{
    const BYTE* counts = BitCounts();
    int bytes = ByteCount(m_nSize);
    int n = 0;
    for (int i = 0; i < bytes; ++i) {
        BYTE b = m_pBits[i];
        if (i == bytes - 1 && m_nSize % 8 != 0)
            b &= static_cast<BYTE>((1u << (m_nSize % 8)) - 1);
        n += counts[b];
    }
    return n;
}

void CBOOLArray::SetSize(int n)
{
    if (n < 0)
        AfxThrowInvalidArgException();
    int oldSize = m_nSize;
    int oldBytes = ByteCount(oldSize);
    int newBytes = ByteCount(n);
    if (n == 0) {
        free(m_pBits);
        m_pBits = nullptr;
    } else if (newBytes != oldBytes) {
        BYTE* bits = static_cast<BYTE*>(MallocOrThrow(static_cast<size_t>(newBytes)));
        int keep = oldBytes < newBytes ? oldBytes : newBytes;
        if (keep > 0)
            memcpy(bits, m_pBits, static_cast<size_t>(keep));
        free(m_pBits);
        m_pBits = bits;
    }
    if (n > oldSize) {
        if (oldSize == 0)
            memset(m_pBits, 0, static_cast<size_t>(newBytes));
        else {
            if (oldSize % 8 != 0)
                m_pBits[oldBytes - 1] &= static_cast<BYTE>((1u << (oldSize % 8)) - 1);
            if (newBytes > oldBytes)
                memset(m_pBits + oldBytes, 0, static_cast<size_t>(newBytes - oldBytes));
        }
    }
    m_nSize = n;
    m_nTrueCount = CountSetBits();
}

void CBOOLArray::SetRange(int start, int length, BOOL value)
{
    if (length <= 0)
        return;
    if (start < 0 || start + length > m_nSize)
        AfxThrowInvalidArgException();
    const BYTE* counts = BitCounts();
    int i = start;
    int end = start + length;
    while (i < end && i % 8 != 0)
        SetAt(i++, value);
    while (end - i >= 8) {
        BYTE& b = m_pBits[i / 8];
        m_nTrueCount -= counts[b];
        b = value ? 0xFF : 0;
        m_nTrueCount += counts[b];
        i += 8;
    }
    while (i < end)
        SetAt(i++, value);
}

void CBOOLArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<BYTE>(1);
        ar << static_cast<DWORD>(m_nSize);
        if (m_nSize > 0)
            ar.Write(m_pBits, static_cast<UINT>(ByteCount(m_nSize)));
        ar << static_cast<DWORD>(m_nTrueCount);
        return;
    }
    // Every short read is reported as the same damaged-archive error.
    auto readExactly = [&ar](void* p, UINT n) {
        if (ar.Read(p, n) != n)
            AfxThrowArchiveException(CArchiveException::genericException);
    };
    BYTE version;
    readExactly(&version, 1);
    if (version != 1)
        AfxThrowArchiveException(CArchiveException::genericException);
    BYTE raw[4];
    readExactly(raw, 4);
    DWORD size = ReadLE32(raw);
    if (size > 0x7FFFFFF8u)
        AfxThrowArchiveException(CArchiveException::genericException);
    // Read the bits in slices first, so that a damaged size in a short file
    // fails before a large block is allocated.
    UINT bytes = static_cast<UINT>(ByteCount(static_cast<int>(size)));
    CByteBuffer data;
    BYTE slice[65536];
    for (UINT done = 0; done < bytes;) {
        UINT n = bytes - done < sizeof slice ? bytes - done : static_cast<UINT>(sizeof slice);
        readExactly(slice, n);
        data.Append(slice, static_cast<int>(n));
        done += n;
    }
    readExactly(raw, 4);
    DWORD count = ReadLE32(raw);
    SetSize(0);
    SetSize(static_cast<int>(size));
    if (bytes > 0)
        memcpy(m_pBits, data.GetData(), bytes);
    m_nTrueCount = static_cast<int>(count);
}
