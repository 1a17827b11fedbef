// The sort key of a text field: accents and case folded, an empty text after the
// others, optionally by the key's length of the beginning or of the end only.
//
// Stored part after the base part: BYTE 0x84, BYTE version 0, DWORD comparison flags.
//
// Key store: every key in one buffer as its length, the text and a NUL, found through a
// table of offsets (0: no key; the buffer's first byte is never used). While every key
// is shorter than 256 characters the length takes one byte, else four; while the buffer
// stays within 65,535 bytes the offsets take 16 bits, else 32. Both switches are made
// in place, converting what is already stored.
#pragma once

#include "fields/field_compare_data.h"

// Comparison flags (those of CompareText).
enum : int {
    TEXT_COMPARE_WHOLE = 0,
    TEXT_COMPARE_PREFIX = 8,  // a text that begins with the key compares equal to it
    TEXT_COMPARE_SUFFIX = 24, // a text that ends with the key compares equal to it
    TEXT_COMPARE_FROM_END = 16,
};

class CTextSortKeys {
public:
    explicit CTextSortKeys(int nCount);
    ~CTextSortKeys();
    CTextSortKeys(const CTextSortKeys&) = delete;
    CTextSortKeys& operator=(const CTextSortKeys&) = delete;

    // Keys are given in increasing position order.
    void SetKey(int nPosition, const char* pszText, int nLength);
    // Shrinks the buffer to what it holds.
    void Finish();
    // The key's text and length; null when the position holds none.
    const char* GetKey(int nPosition, int& nLength) const;

    BOOL HasWideOffsets() const { return m_pOffsets32 != nullptr; }
    BOOL HasWidePrefixes() const { return m_bWidePrefix; }
    size_t GetUsed() const { return m_nUsed; }
    size_t GetCapacity() const { return m_nCapacity; }
    int GetKeyCount() const { return m_nKeys; }

private:
    DWORD GetOffset(int nPosition) const;
    void SetOffset(int nPosition, DWORD nOffset);
    void Reserve(size_t nNeeded);
    void WidenPrefixes();

    int m_nCount;
    WORD* m_pOffsets16 = nullptr;
    DWORD* m_pOffsets32 = nullptr;
    BYTE* m_pBuffer = nullptr;
    size_t m_nCapacity = 0;
    size_t m_nUsed = 0;
    BOOL m_bWidePrefix = FALSE;
    int m_nKeys = 0;
    int m_nLast = -1;
};

class CTextFieldCompareData : public CFieldCompareData {
    DECLARE_DYNCREATE(CTextFieldCompareData)
public:
    CTextFieldCompareData();
    CTextFieldCompareData(EField nField, BOOL bAscending, int nFlags);
    ~CTextFieldCompareData() override;

    CCloneableObject* Clone() const override;
    EFieldKind GetKind() const override { return FIELD_KIND_TEXT; }
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    BOOL IsSameOrder(const CFieldCompareData* pOther) const override;
    void AllocSortKeys(int nRecords) override;
    void SetSortKey(int nKey, const CEnt* pEnt, int nWhich) override;
    void FinishSortKeys() override;
    int CompareSortKeys(int i, int j) const override;
    void FreeSortKeys() override;
    void SortBySortKeys(std::vector<DWORD>& numbers) const override;
    void Serialize(CArchive& ar) override;

    void SetSortKeyText(int nKey, const CString& strText);
    const CTextSortKeys* GetSortKeys() const { return m_pKeys; }

    int m_nFlags;

private:
    CTextSortKeys* m_pKeys = nullptr;
};
