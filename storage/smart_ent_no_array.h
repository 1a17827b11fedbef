// A list of record numbers made of a main part (ascending once sorted) and a tail of
// later additions. Position p is main[p] below the main count, else tail[p - main count].
#pragma once

#include "platform/core/afx.h"

#include <vector>

class CSmartEntNoArray {
public:
    CSmartEntNoArray();
    CSmartEntNoArray(const CSmartEntNoArray& other);
    CSmartEntNoArray& operator=(const CSmartEntNoArray& other);
    // Exchanges the numbers of the two lists without copying them.
    void Swap(CSmartEntNoArray& other) noexcept;

    int GetCount() const { return m_nTotal; }
    BOOL IsSorted() const { return m_bSorted; }
    void SetSorted(BOOL bSorted) { m_bSorted = bSorted; }

    // Appends; answers the new number's position (the count before the addition).
    int Add(DWORD nRecord);
    DWORD GetAt(int nPosition) const;
    int Find(DWORD nRecord) const;
    void RemoveAt(int nPosition);
    BOOL RemoveValue(DWORD nRecord);
    void RemoveAll();
    // Moves the tail into the main part, sorts it and sets the sorted flag.
    void MergeAndSort();
    // Brings the list into sorted order when a lookup would gain from it: nothing while
    // the main part is sorted and the tail holds at most SORT_TAIL_LIMIT numbers, unless
    // forced. A list of fewer than SORT_MIN_COUNT numbers stays in arrival order.
    void Sort(BOOL bForce);

    static constexpr DWORD SORT_TAIL_LIMIT = 1500;
    static constexpr DWORD SORT_MIN_COUNT = 129;

    const std::vector<DWORD>& GetMain() const { return m_main; }
    const std::vector<DWORD>& GetTail() const { return m_tail; }

private:
    void ForgetTail();

    // Plain arrays: the lists live only in memory, and a list a record joins and leaves
    // for every edit must not allocate each time.
    std::vector<DWORD> m_main;
    std::vector<DWORD> m_tail;
    // No number in the tail lies outside these bounds (they may be wider than the tail
    // after a removal): a lookup of a number beyond them skips the scan of the tail.
    DWORD m_nTailLowest;
    DWORD m_nTailHighest;
    int m_nTotal;
    BOOL m_bSorted;
};
