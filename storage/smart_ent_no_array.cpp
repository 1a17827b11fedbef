/*
 * Keeps record numbers in two arrays, so that adding to a sorted list stays cheap while its main
 * part can still be searched by halving. Additions to a sorted list gather in the tail until a
 * sort moves them over. The total must stay equal to the two sizes together, and the sorted flag
 * is a promise the binary search relies on. Sorting and removing shift positions, so a position
 * should not be kept across them.
 */
#include "storage/smart_ent_no_array.h"

#include <algorithm>
#include <utility>

// With the lowest bound above the highest, every number counts as outside an empty tail, and the
// first addition to the tail sets both bounds.
CSmartEntNoArray::CSmartEntNoArray() : m_nTailLowest(0xFFFFFFFFu), m_nTailHighest(0), m_nTotal(0), m_bSorted(FALSE) {}

CSmartEntNoArray::CSmartEntNoArray(const CSmartEntNoArray& other) : CSmartEntNoArray() { *this = other; }

CSmartEntNoArray& CSmartEntNoArray::operator=(const CSmartEntNoArray& other)
{
    if (this != &other) {
        m_main = other.m_main;
        m_tail = other.m_tail;
        m_nTailLowest = other.m_nTailLowest;
        m_nTailHighest = other.m_nTailHighest;
        m_nTotal = other.m_nTotal;
        m_bSorted = other.m_bSorted;
    }
    return *this;
}

void CSmartEntNoArray::Swap(CSmartEntNoArray& other) noexcept
{
    m_main.swap(other.m_main);
    m_tail.swap(other.m_tail);
    std::swap(m_nTailLowest, other.m_nTailLowest);
    std::swap(m_nTailHighest, other.m_nTailHighest);
    std::swap(m_nTotal, other.m_nTotal);
    std::swap(m_bSorted, other.m_bSorted);
}

int CSmartEntNoArray::Add(DWORD nRecord)
{
    const int nPosition = m_nTotal;
    // Appending to a sorted main part would break its order, and appending to the main part while
    // a tail exists would shift the tail's positions.
    if (m_bSorted || !m_tail.empty()) {
        m_tail.push_back(nRecord);
        m_nTailLowest = std::min(m_nTailLowest, nRecord);
        m_nTailHighest = std::max(m_nTailHighest, nRecord);
    } else
        m_main.push_back(nRecord);
    ++m_nTotal;
    return nPosition;
}

// Does no range check: the position must be at least 0 and below GetCount().
DWORD CSmartEntNoArray::GetAt(int nPosition) const
{
    const size_t nMain = m_main.size();
    if (size_t(nPosition) < nMain)
        return m_main[size_t(nPosition)];
    return m_tail[size_t(nPosition) - nMain];
}

int CSmartEntNoArray::Find(DWORD nRecord) const
{
    const size_t nMain = m_main.size();
    // A main part of 16 numbers or fewer is scanned from the start even when sorted.
    if (m_bSorted && nMain > 16) {
        // The first of equal numbers.
        const auto it = std::lower_bound(m_main.begin(), m_main.end(), nRecord);
        if (it != m_main.end() && *it == nRecord)
            return int(it - m_main.begin());
    } else {
        const auto it = std::find(m_main.begin(), m_main.end(), nRecord);
        if (it != m_main.end())
            return int(it - m_main.begin());
    }
    // With 40 and 55 in the tail, a search for 60 ends here without a scan.
    if (nRecord < m_nTailLowest || nRecord > m_nTailHighest)
        return -1;
    const auto it = std::find(m_tail.begin(), m_tail.end(), nRecord);
    // Tail positions follow the main ones: index 1 in the tail behind a main part of 3 is position
    // 4.
    return it != m_tail.end() ? int(nMain + size_t(it - m_tail.begin())) : -1;
}

void CSmartEntNoArray::RemoveAt(int nPosition)
{
    if (nPosition < 0 || nPosition >= m_nTotal)
        return;
    const size_t nMain = m_main.size();
    if (size_t(nPosition) < nMain)
        m_main.erase(m_main.begin() + nPosition);
    else
        m_tail.erase(m_tail.begin() + std::ptrdiff_t(size_t(nPosition) - nMain));
    --m_nTotal;
}

// Removes one occurrence, the one Find meets first; further equal numbers stay.
BOOL CSmartEntNoArray::RemoveValue(DWORD nRecord)
{
    const int nPosition = Find(nRecord);
    if (nPosition < 0)
        return FALSE;
    RemoveAt(nPosition);
    return TRUE;
}

void CSmartEntNoArray::RemoveAll()
{
    // The room stays for the next period: giving a large block back to the heap costs more
    // than keeping it.
    m_main.clear();
    // The sorted flag is not touched: an empty main part is in order, and if the flag was set, new
    // numbers go to the tail.
    ForgetTail();
    m_nTotal = 0;
}

void CSmartEntNoArray::ForgetTail()
{
    m_tail.clear();
    m_nTailLowest = 0xFFFFFFFFu;
    m_nTailHighest = 0;
}

void CSmartEntNoArray::MergeAndSort()
{
    // A sorted main part only needs the short tail sorted and merged in.
    if (!m_bSorted)
        std::sort(m_main.begin(), m_main.end());
    std::sort(m_tail.begin(), m_tail.end());
    const size_t nMain = m_main.size();
    m_main.insert(m_main.end(), m_tail.begin(), m_tail.end());
    // The count taken before the insertion marks where the two sorted runs meet: 2, 5, 9 followed
    // by 3, 7 becomes 2, 3, 5, 7, 9.
    std::inplace_merge(m_main.begin(), m_main.begin() + std::ptrdiff_t(nMain), m_main.end());
    ForgetTail();
    m_nTotal = int(m_main.size());
    m_bSorted = TRUE;
}

void CSmartEntNoArray::Sort(BOOL bForce)
{
    if (m_bSorted && m_tail.size() <= SORT_TAIL_LIMIT && !bForce)
        return;
    // Forcing skips only the test above: a forced list of 128 numbers still ends up unsorted.
    if (DWORD(m_nTotal) < SORT_MIN_COUNT) {
        // Short lists are scanned anyway: they keep their arrival order in one part.
        m_main.insert(m_main.end(), m_tail.begin(), m_tail.end());
        ForgetTail();
        // The appended tail may break the ascending order, so the flag has to go or Find would
        // search by halving in an unordered list.
        m_bSorted = FALSE;
        return;
    }
    MergeAndSort();
}
