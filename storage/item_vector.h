// Paged vector of fixed-size items.
//
// Items live in separately allocated pages, so growing never moves stored items and
// never needs one large block. Item i is in page i / itemsPerPage at byte offset
// (i % itemsPerPage) * itemSize, except while an insertion or removal in the middle
// has left full pages or full groups of pages turned (see GetAt); storing, copying runs
// out and any resize by the caller put every page back in that order first.
//
// Stored block (little-endian):
//   WORD  magic 0xFD01, WORD version 0,
//   checksum scope {
//     WORD  short last page (written 0; when not 0 the last partial page is read short)
//     DWORD items per page, item size, count, page size, full pages,
//           items in last page, page count
//     raw pages: items-in-last-page items for page index == full pages, else a full page
//   } WORD checksum
#pragma once

#include "platform/core/afx.h"
#include "platform/core/win_types.h"

#include <cstring>

class CArchive;

class CItemVector : public CObject {
    DECLARE_DYNAMIC(CItemVector)
public:
    // Largest count that AppendRaw will produce.
    static constexpr DWORD MAX_APPEND_COUNT = 64999;
    static constexpr DWORD DEFAULT_PAGE_SIZE = 4096;

    CItemVector();
    CItemVector(const CItemVector& other);
    CItemVector& operator=(const CItemVector& other);
    ~CItemVector() override;

    void Serialize(CArchive& ar) override;
    virtual void ReportSize(CArchive& ar);
    virtual void SerializePage(CArchive& ar, BYTE* pPage, DWORD nItems, DWORD nItemSize);
    virtual void ReleasePage(BYTE* pPage, DWORD nItems, DWORD nItemSize);

    void Init();
    void Resize(DWORD nItemSize, DWORD nCount, DWORD nPageSize, BOOL bZeroFill);
    void FreePages();

    DWORD GetCount() const { return m_nCount; }
    DWORD GetItemSize() const { return m_nItemSize; }
    DWORD GetPageSize() const { return m_nPageSize; }
    DWORD GetItemsPerPage() const { return m_nItemsPerPage; }
    DWORD GetPageCount() const { return m_nPageCount; }
    DWORD GetFullPages() const { return m_nFullPages; }
    DWORD GetItemsInLastPage() const { return m_nItemsInLastPage; }

    // Address of item i (no check of i); null when the vector has no storage.
    BYTE* GetAt(DWORD nIndex) const
    {
        if (m_nItemSize == 0 || m_ppPages == nullptr)
            return nullptr;
        // Lookups run in the inner loops of the token store and the indexes: the usual
        // power-of-two page takes a shift and a mask instead of a division.
        if (m_nPageShift >= 0) {
            if (m_pnPageRotation != nullptr) {
                // A turned group holds its first item at its rotation and wraps around;
                // inside it, each page turns on its own in the same way.
                const DWORD nGroupMask = (DWORD(1) << m_nGroupShift) - 1;
                const DWORD nTurned =
                    (nIndex & ~nGroupMask) | ((nIndex + m_pnGroupRotation[nIndex >> m_nGroupShift]) & nGroupMask);
                const DWORD nPage = nTurned >> m_nPageShift;
                const DWORD nSlot = (nTurned + m_pnPageRotation[nPage]) & (m_nItemsPerPage - 1);
                return m_ppPages[nPage] + size_t(nSlot) * m_nItemSize;
            }
            return m_ppPages[nIndex >> m_nPageShift] + size_t(nIndex & (m_nItemsPerPage - 1)) * m_nItemSize;
        }
        return m_ppPages[nIndex / m_nItemsPerPage] + size_t(nIndex % m_nItemsPerPage) * m_nItemSize;
    }
    BYTE* operator[](DWORD nIndex) const { return GetAt(nIndex); }
    // Items read and written as 16-bit or 32-bit values (narrower items: their bytes).
    DWORD GetDWordAt(DWORD nIndex) const { return DWORD(ReadItem<DWORD>(nIndex)); }
    void SetDWordAt(DWORD nIndex, DWORD nValue) { WriteItem(nIndex, nValue); }
    WORD GetWordAt(DWORD nIndex) const { return ReadItem<WORD>(nIndex); }
    void SetWordAt(DWORD nIndex, WORD nValue) { WriteItem(nIndex, nValue); }

    void GrowByOne(BOOL bZeroFill);
    DWORD AddDWord(DWORD nValue);
    void InsertAt(DWORD nIndex, const void* pSource);
    void OpenGap(DWORD nIndex);
    void CloseGap(DWORD nIndex);
    // Removes item nIndex (CloseGap, then Resize to count - 1 with zero fill).
    void RemoveAt(DWORD nIndex);
    // Reserves n consecutive items inside one page; null when n is 0 or the count would
    // pass MAX_APPEND_COUNT.
    BYTE* AppendRaw(DWORD nItems, const void* pSource);
    void CopyFrom(const CItemVector& other);

    int Find(DWORD nValue) const;
    bool AllDistinct(int* pnDuplicatePos) const;

    // For vectors whose items are object pointers.
    void DeleteOwnedObjects();
    // For vectors of record objects: removes and answers the first with that number.
    class CEnt* TakeRecordObject(DWORD nRecordNumber);

protected:
    template <class T>
    T ReadItem(DWORD nIndex) const
    {
        T v = 0;
        if (m_nItemSize >= sizeof(T))
            std::memcpy(&v, GetAt(nIndex), sizeof(T)); // the common case, a fixed-size copy
        else
            std::memcpy(&v, GetAt(nIndex), m_nItemSize);
        return v;
    }
    template <class T>
    void WriteItem(DWORD nIndex, T v)
    {
        if (m_nItemSize >= sizeof(T))
            std::memcpy(GetAt(nIndex), &v, sizeof(T));
        else
            std::memcpy(GetAt(nIndex), &v, m_nItemSize);
    }
    void UpdatePageShift();
    // Resize without first putting rotated pages back in order.
    void ResizePages(DWORD nItemSize, DWORD nCount, DWORD nPageSize, BOOL bZeroFill);
    // A count change of one item that keeps the rotation of the pages in between.
    void ResizeByOne(DWORD nCount, BOOL bZeroFill);
    // Item nSlot of page nPage, in the page's own order.
    BYTE* ItemOfPage(DWORD nPage, DWORD nSlot) const;
    // Puts a rotated page's items back in order (rotation 0).
    void NormalizePage(DWORD nPage);
    // Every page back in order; the rotation table is let go.
    void NormalizePages();
    // Makes the rotation table cover every page (new entries 0).
    void CoverPagesWithRotations();

    DWORD ItemsInPage(DWORD nPage) const { return nPage == m_nFullPages ? m_nItemsInLastPage : m_nItemsPerPage; }

    // In this order, as the class keeps them.
    DWORD m_nItemsPerPage;
    DWORD m_nItemSize;
    DWORD m_nCount;
    DWORD m_nPageSize;
    DWORD m_nFullPages;
    DWORD m_nItemsInLastPage;
    DWORD m_nPageCount;
    BYTE** m_ppPages;
    // log2 of items per page when that is a power of two, else -1.
    int m_nPageShift = -1;
    // Per page, the slot holding its first item, or null while no page is rotated.
    // Inserting or removing in the middle moves one item from each page or group to the
    // next instead of shifting all of them: such a page or group turns by one slot.
    // Pages come in groups of a fixed power of two; a full group before the one holding the
    // last item turns as a whole, so that an insertion touches the pages of two groups
    // and one slot of each group in between, not every page after it. Only power-of-two
    // pages turn; a group that is not full, and a page that is not, never stands turned.
    DWORD* m_pnPageRotation = nullptr;
    DWORD m_nRotationEntries = 0;
    // Per group, the item offset inside the group that holds its first item; allocated
    // with the page rotations.
    DWORD* m_pnGroupRotation = nullptr;
    DWORD m_nGroupRotationEntries = 0;
    // log2 of items per group when pages can turn.
    int m_nGroupShift = 0;

    DWORD ItemsPerGroup() const { return DWORD(1) << m_nGroupShift; }
    // Items a..b-1 of group g move one place up (the item at b is overwritten), or
    // items a+1..b one place down (the item at a is overwritten).
    void ShiftUpInGroup(DWORD nGroup, DWORD a, DWORD b);
    void ShiftDownInGroup(DWORD nGroup, DWORD a, DWORD b);
    // Items nFrom .. nFrom + nItems - 1 of a page, in its turned order, move one slot up
    // or down inside it; the page keeps its rotation.
    void MoveInsidePage(DWORD nPage, DWORD nFrom, DWORD nItems, bool bUp);
    // Puts a turned group's items back in order, each of its pages too.
    void NormalizeGroup(DWORD nGroup);
    // Items from nIndex that lie one after another in memory: at least one, at most up
    // to the count; the first is at *ppRun.
    DWORD RunAt(DWORD nIndex, const BYTE** ppRun) const;
};

// Vectors of signed items; each fixed-size kind checks its item size on loading.
class CSignedItemVector : public CItemVector {
    DECLARE_DYNAMIC(CSignedItemVector)
public:
    CSignedItemVector() = default;
    void Serialize(CArchive& ar) override;
};

class CSignedByteVector : public CSignedItemVector {
    DECLARE_DYNAMIC(CSignedByteVector)
public:
    CSignedByteVector();
    CSignedByteVector(const CSignedByteVector& other);
    CSignedByteVector& operator=(const CSignedByteVector& other) = default;
    void Serialize(CArchive& ar) override;
};

class CSignedWordVector : public CSignedItemVector {
    DECLARE_DYNAMIC(CSignedWordVector)
public:
    CSignedWordVector();
    CSignedWordVector(const CSignedWordVector& other);
    CSignedWordVector& operator=(const CSignedWordVector& other) = default;
    void Serialize(CArchive& ar) override;
};

class CSignedDWordVector : public CSignedItemVector {
    DECLARE_DYNAMIC(CSignedDWordVector)
public:
    CSignedDWordVector();
    CSignedDWordVector(const CSignedDWordVector& other);
    CSignedDWordVector& operator=(const CSignedDWordVector& other) = default;
    void Serialize(CArchive& ar) override;
};

class CSignedDoubleVector : public CSignedItemVector {
    DECLARE_DYNAMIC(CSignedDoubleVector)
public:
    CSignedDoubleVector();
    CSignedDoubleVector(const CSignedDoubleVector& other);
    CSignedDoubleVector& operator=(const CSignedDoubleVector& other) = default;
    void Serialize(CArchive& ar) override;
};
