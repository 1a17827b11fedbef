// A set of record numbers (0 to 0xFFFFF) held as a bit map with a cached count: a
// register's allocation map and its other record sets. The allocation map hands out
// the numbers of new records next-fit, from a cursor that follows the last number
// handed out and moves back to a number when it is freed, wrapping at 0xFFFFF.
//
// Stored block (little-endian): BYTE 0x8E, BYTE version 0, checksum scope { DWORD count,
// DWORD next number, DWORD highest word (-1 empty), DWORD highest number (-1 empty),
// the words 0 to highest word }, WORD checksum.
#pragma once

#include "platform/core/afx.h"

constexpr DWORD REG_MAP_NUMBERS = 0x100000;

class CRegMap : public CObject {
    DECLARE_DYNAMIC(CRegMap)
public:
    static constexpr int MAX_WORD_INDEX = 0x7FFF;

    CRegMap();
    ~CRegMap() override;
    CRegMap(const CRegMap&) = delete;
    CRegMap& operator=(const CRegMap& source);

    void Reset(BOOL bFreeWords);
    void Swap(CRegMap& other) noexcept;
    int CountSetBits();
    int GetCount();
    BOOL Contains(DWORD nNumber) const;
    // The caller makes sure the bit is clear.
    void Add(DWORD nNumber);
    void Remove(DWORD nNumber);
    // A free number, added; -1 when all numbers are taken.
    int AllocateNumber();
    // The lowest number in the map at or above nFrom, or 0x100000.
    DWORD FindNextSet(DWORD nFrom) const;
    BOOL IsValid() const;
    void Serialize(CArchive& ar) override;

    int GetHighestWord() const { return m_nHighestWord; }
    int GetHighestNumber() const { return m_nHighestNumber; }
    int GetNextNumber() const { return m_nNextNumber; }
    int GetCapacity() const { return m_nCapacity; }
    // Word k of the map (0 beyond the allocated words).
    DWORD GetWord(int k) const { return k >= 0 && k <= m_nCapacity ? m_pWords[k] : 0; }

private:
    void GrowTo(int nWord);
    static int CountWordBits(DWORD w);

    DWORD* m_pWords;
    int m_nNextNumber;
    int m_nCount;
    int m_nHighestWord;
    int m_nHighestNumber;
    int m_nCapacity;
};
