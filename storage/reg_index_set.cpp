/*
 * Keeps a register's indexes in one owning vector and does each lookup, change notice and
 * verification step by a walk over it in stored order. Searching for the best index narrows a
 * range in each candidate and compares the sizes, while a record change goes to the indexes its
 * kind selects. The background verification shares one position between calls: it starts at -1,
 * moves on when an index reports its slice walk finished, and stays past the end until
 * ResetVerify.
 */
#include "storage/reg_index_set.h"

#include "fields/ent_compare_data.h"
#include "fields/field_compare_data.h"
#include "storage/reg_index.h"

#include <cstring>
#include <utility>

// Constructor and destructor are defined here because the header merely declares CRegIndex, and
// unique_ptr needs the complete class to delete it.
CRegIndexSet::CRegIndexSet() = default;

CRegIndexSet::~CRegIndexSet() = default;

int CRegIndexSet::Add(CRegIndex* pIndex)
{
    m_indexes.emplace_back(pIndex);
    return GetCount() - 1;
}

// Erasing moves later indexes down by one, so positions answered by Add or pointers to the removed
// index must not be kept across a call.
BOOL CRegIndexSet::RemoveByName(LPCTSTR pszName, BOOL bAllowEmpty)
{
    if (pszName == nullptr || (*pszName == '\0' && !bAllowEmpty))
        return FALSE;
    for (auto it = m_indexes.begin(); it != m_indexes.end(); ++it) {
        if ((*it)->GetName().CompareNoCase(pszName) == 0) {
            m_indexes.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

// The verification position goes with the indexes it refers to.
void CRegIndexSet::Swap(CRegIndexSet& other) noexcept
{
    m_indexes.swap(other.m_indexes);
    std::swap(m_nVerifyIndex, other.m_nVerifyIndex);
}

BOOL CRegIndexSet::RemoveAll()
{
    const BOOL bAny = !m_indexes.empty();
    m_indexes.clear();
    return bAny;
}

CRegIndex* CRegIndexSet::FindByName(LPCTSTR pszName) const
{
    if (pszName == nullptr)
        AfxThrowInvalidArgException();
    // Case folding keeps every character one character, so names of another length
    // never compare equal, and a name spelt alike is equal without folding: the imports
    // look names up for every record they read.
    const size_t nLength = std::strlen(pszName);
    for (const auto& pIndex : m_indexes) {
        const CString& strName = pIndex->GetName();
        if (std::strlen(strName.GetString()) == nLength &&
            (std::strcmp(strName.GetString(), pszName) == 0 || strName.CompareNoCase(pszName) == 0))
            return pIndex.get();
    }
    return nullptr;
}

// nRangeSize is 0 both when no index qualifies and when the best range is empty; the returned
// pointer tells the two apart.
CRegIndex* CRegIndexSet::FindBest(EField nSortField, const CEntMatchData& condition, int& nRangeSize,
                                  const CEntMatchData* pSecondCondition) const
{
    CRegIndex* pBest = nullptr;
    nRangeSize = 0;
    for (const auto& pIndex : m_indexes) {
        if (pIndex->HasSubsetCondition() || pIndex->GetSortOrder().GetCount() == 0 ||
            pIndex->GetSortOrder().m_keys[0]->m_nField != nSortField)
            continue;
        // Both conditions work on the same bounds, the second starting from what the first left.
        // Bounds 10 and 14 count as 5 records; an empty index starts with 0 and -1 and counts as
        // 0.
        int lo = 0, hi = pIndex->GetCount() - 1;
        pIndex->FindRange(condition, lo, hi);
        if (pSecondCondition != nullptr)
            pIndex->FindRange(*pSecondCondition, lo, hi);
        const int nSize = hi >= lo ? hi - lo + 1 : 0;
        // On equal sizes the earlier index stays.
        if (pBest == nullptr || nSize < nRangeSize) {
            pBest = pIndex.get();
            nRangeSize = nSize;
        }
    }
    return pBest;
}

BOOL CRegIndexSet::NotifyOfChange(DWORD nRecord, int nKind, int nOp, int nWhich)
{
    BOOL bAnswer = FALSE;
    for (const auto& pIndex : m_indexes) {
        // Kind 2 meets neither test below, so it reaches both groups.
        const BOOL bImmediate = pIndex->m_nInternal != 0;
        if ((nKind == 3 && !bImmediate) || (nKind == 4 && bImmediate))
            continue;
        if (nOp == 0)
            bAnswer = pIndex->InsertRecord(nRecord, nWhich) >= 0;
        else
            bAnswer = pIndex->RemoveRecord(nRecord, nWhich);
    }
    return bAnswer;
}

// bRebuild must be read whichever answer comes back: an index asking for a rebuild ends its own
// walk, and the step then goes on to the next index or, after the last, answers FALSE.
BOOL CRegIndexSet::VerifyStep(BOOL& bRebuild)
{
    bRebuild = FALSE;
    if (m_nVerifyIndex >= 0) {
        if (m_nVerifyIndex >= GetCount())
            return FALSE;
        if (GetAt(m_nVerifyIndex)->VerifyStep(bRebuild))
            return TRUE;
    }
    ++m_nVerifyIndex;
    if (m_nVerifyIndex >= GetCount())
        return FALSE;
    // A finished index keeps its position at its end, so without this a second walk would take it
    // as done at once.
    GetAt(m_nVerifyIndex)->ResetVerify();
    return TRUE;
}
