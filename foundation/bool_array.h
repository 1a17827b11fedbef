// CBOOLArray: BOOL values stored 8 per byte (value i in bit i % 8 of byte
// i / 8), with the number of TRUE values kept up to date.
//
// Archive form: BYTE version 1, DWORD size, the (size + 7) / 8 bit bytes,
// DWORD count of TRUE values.
#pragma once

#include "platform/core/core.h"

class CBOOLArray {
public:
    CBOOLArray() = default;
    CBOOLArray(const CBOOLArray&) = delete;
    CBOOLArray& operator=(const CBOOLArray&) = delete;
    ~CBOOLArray();

    int GetSize() const { return m_nSize; }
    int GetTrueCount() const { return m_nTrueCount; }
    BOOL GetAt(int index) const;
    void SetAt(int index, BOOL value);

    int CountSetBits() const;
    void SetSize(int n);
    void SetRange(int start, int length, BOOL value);
    void Serialize(CArchive& ar);

private:
    BYTE* m_pBits = nullptr;
    int m_nSize = 0;
    int m_nTrueCount = 0;
};
