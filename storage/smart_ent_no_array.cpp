#include "storage/smart_ent_no_array.h"

#include <algorithm>
#include <vector>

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

int CSmartEntNoArray::Add(DWORD nRecord)
{
    const int nPosition = m_nTotal;
    if (m_bSorted || m_tail.GetCount() != 0) {
        m_tail.AddDWord(nRecord);
        m_nTailLowest = std::min(m_nTailLowest, nRecord);
        m_nTailHighest = std::max(m_nTailHighest, nRecord);
    } else
        m_main.AddDWord(nRecord);
    ++m_nTotal;
    return nPosition;
}

DWORD CSmartEntNoArray::GetAt(int nPosition) const
{
    const DWORD nMain = m_main.GetCount();
    if (DWORD(nPosition) < nMain)
        return m_main.GetDWordAt(DWORD(nPosition));
    return m_tail.GetDWordAt(DWORD(nPosition) - nMain);
}

int CSmartEntNoArray::Find(DWORD nRecord) const
{
    const DWORD nMain = m_main.GetCount();
    if (m_bSorted && nMain > 16) {
        int lo = 0;
        int hi = int(nMain) - 1;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            const DWORD v = m_main.GetDWordAt(DWORD(mid));
            if (v == nRecord) {
                int first = mid;
                while (first > 0 && m_main.GetDWordAt(DWORD(first - 1)) == nRecord)
                    --first;
                return first;
            }
            if (v < nRecord)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
    } else {
        const int nFound = m_main.Find(nRecord);
        if (nFound >= 0)
            return nFound;
    }
    if (nRecord < m_nTailLowest || nRecord > m_nTailHighest)
        return -1;
    const int nInTail = m_tail.Find(nRecord);
    return nInTail >= 0 ? int(nMain) + nInTail : -1;
}

void CSmartEntNoArray::RemoveAt(int nPosition)
{
    if (nPosition < 0 || nPosition >= m_nTotal)
        return;
    const DWORD nMain = m_main.GetCount();
    if (DWORD(nPosition) < nMain)
        m_main.RemoveAt(DWORD(nPosition));
    else
        m_tail.RemoveAt(DWORD(nPosition) - nMain);
    --m_nTotal;
}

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
    m_main.Resize(4, 0, CItemVector::DEFAULT_PAGE_SIZE, TRUE);
    ForgetTail();
    m_nTotal = 0;
}

void CSmartEntNoArray::ForgetTail()
{
    m_tail.Resize(4, 0, CItemVector::DEFAULT_PAGE_SIZE, TRUE);
    m_nTailLowest = 0xFFFFFFFFu;
    m_nTailHighest = 0;
}

void CSmartEntNoArray::MergeAndSort()
{
    std::vector<DWORD> main;
    main.reserve(size_t(m_nTotal));
    for (DWORD i = 0; i < m_main.GetCount(); ++i)
        main.push_back(m_main.GetDWordAt(i));
    std::vector<DWORD> tail;
    tail.reserve(m_tail.GetCount());
    for (DWORD i = 0; i < m_tail.GetCount(); ++i)
        tail.push_back(m_tail.GetDWordAt(i));
    // A sorted main part only needs the short tail sorted and merged in.
    if (!m_bSorted)
        std::sort(main.begin(), main.end());
    std::sort(tail.begin(), tail.end());
    std::vector<DWORD> all(main.size() + tail.size());
    std::merge(main.begin(), main.end(), tail.begin(), tail.end(), all.begin());
    ForgetTail();
    m_main.Resize(4, DWORD(all.size()), CItemVector::DEFAULT_PAGE_SIZE, FALSE);
    for (size_t i = 0; i < all.size(); ++i)
        m_main.SetDWordAt(DWORD(i), all[i]);
    m_nTotal = int(all.size());
    m_bSorted = TRUE;
}

void CSmartEntNoArray::Sort(BOOL bForce)
{
    if (m_bSorted && m_tail.GetCount() <= SORT_TAIL_LIMIT && !bForce)
        return;
    if (DWORD(m_nTotal) < SORT_MIN_COUNT) {
        // Short lists are scanned anyway: they keep their arrival order in one part.
        for (DWORD i = 0; i < m_tail.GetCount(); ++i)
            m_main.AddDWord(m_tail.GetDWordAt(i));
        ForgetTail();
        m_bSorted = FALSE;
        return;
    }
    MergeAndSort();
}
