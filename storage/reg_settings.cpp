// The small settings a register keeps or reaches through its document, and the
// clearing of the history fields.
#include "fields/ent_compare_data.h"
#include "fields/ent_match_data.h"
#include "fields/field_compare_data.h"
#include "fields/field_ids.h"
#include "fields/field_match_data.h"
#include "fields/saved_search.h"
#include "foundation/progress_report.h"
#include "storage/cluster.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"
#include "storage/reg_index.h"

#include <algorithm>

CString CReg::GetCurrentIndexName() const
{
    return m_pDoc != nullptr ? m_pDoc->GetCurrentIndexName(m_nPosition) : CString();
}

// The document keeps the name under the register's position, so without a document the call does
// nothing. A null name is passed on as an empty one.
void CReg::SetCurrentIndexName(LPCTSTR pszName)
{
    if (m_pDoc != nullptr)
        m_pDoc->SetCurrentIndexName(m_nPosition, pszName != nullptr ? pszName : "");
}

void CReg::SetSimpleSearchQuery(LPCTSTR pszQuery)
{
    const CString strQuery = pszQuery != nullptr ? pszQuery : "";
    // Compared first, so that setting the same query again does not mark the document modified.
    if (strQuery == m_strSimpleSearchQuery)
        return;
    m_strSimpleSearchQuery = strQuery;
    if (m_pDoc != nullptr)
        m_pDoc->SetModifiedFlag();
}

// Walks the allocation map, where word k covers the same records as cluster k: bit 6 of word 2 is
// record 70. Returns FALSE when cancelled, but records cleared by then stay cleared.
BOOL CReg::ClearHistoryFields(CProgressReport* pProgress)
{
    const EField nHistory = g_strmulti_history;
    // Progress goes on from the report's present position, so a caller can run several steps on
    // one report.
    const int nStart = pProgress != nullptr ? pProgress->GetPos() : 0;
    int nDone = 0;
    int nClusters = 0;
    BOOL bCleared = FALSE;
    // An empty map has highest word -1, and the loop does not run.
    const int nLastCluster = std::min(m_map.GetHighestWord(), MAX_CLUSTER_INDEX);
    for (int k = 0; k <= nLastCluster; ++k) {
        const DWORD nWord = m_map.GetWord(k);
        CCluster* pCluster = GetCluster(k);
        if (nWord == 0 || pCluster == nullptr)
            continue;
        for (int i = 0; i < CCluster::ENTRIES; ++i) {
            if ((nWord >> i & 1) == 0)
                continue;
            // Counts each record present in the map, with or without a history, so that progress
            // follows the records visited.
            ++nDone;
            CEnt* pEnt = GetEnt(DWORD(k) * CCluster::ENTRIES + DWORD(i));
            // Records without a history are left alone, so their clusters are not marked changed
            // for nothing.
            if (pEnt == nullptr || pEnt->GetTextField(nHistory).IsEmpty())
                continue;
            pEnt->SetFieldMissing(nHistory);
            pCluster->MarkChanged(i);
            bCleared = TRUE;
        }
        if (pProgress != nullptr) {
            pProgress->SetPos(nStart + nDone);
            // Leaves the loop rather than the method, because the modified flags below must still
            // be set for what was cleared.
            if (pProgress->IsCancelled())
                break;
        }
        // Comes after the last use of pCluster in this round; the next round fetches its own
        // pointer.
        TrimEvery100(nClusters, FALSE);
    }
    if (bCleared) {
        m_bModified = TRUE;
        if (m_pDoc != nullptr)
            m_pDoc->SetModifiedFlag();
    }
    return pProgress == nullptr || !pProgress->IsCancelled();
}

// The saved searches are completed first, because the result indexes further down copy their
// columns.
void CReg::RefreshSearchColumns()
{
    for (INT_PTR i = 0; i < m_savedSearches.GetSize(); ++i) {
        CSavedSearch* pSearch = static_cast<CSavedSearch*>(m_savedSearches[i]);
        CRegIndexColItemArray wanted;
        wanted.BuildFromCompareData(this, &pSearch->m_sortOrder, &pSearch->m_condition);
        // Only missing columns are appended. Those already there keep their order, and none is
        // removed.
        for (INT_PTR j = 0; j < wanted.GetSize(); ++j)
            if (pSearch->m_columns.Find(wanted[j]) < 0)
                pSearch->m_columns.Add(wanted[j]);
    }
    static const char kSavedSearchResults[] = "Search Results - Saved Search '";
    // sizeof counts the closing null character, which is not part of the prefix.
    const int nPrefix = int(sizeof(kSavedSearchResults) - 1);
    for (int i = 0; i < GetIndexCount(); ++i) {
        CRegIndex* pIndex = GetIndex(i);
        if (pIndex->m_nInternal != 0)
            continue;
        if (pIndex->GetName() != "subset") {
            pIndex->ApplyDisplayColumns();
            continue;
        }
        const CString& strTitle = pIndex->GetTitle();
        const CSavedSearch* pSource = nullptr;
        if (strTitle.Left(nPrefix) == kSavedSearchResults) {
            CString strName = strTitle.Mid(nPrefix);
            // The name ends at the next quote: a title ending in "Saved Search 'Members'" gives
            // Members, which is then looked up without regard to case.
            const int nQuote = strName.Find('\'');
            if (nQuote >= 0)
                strName = strName.Left(nQuote);
            for (INT_PTR j = 0; j < m_savedSearches.GetSize() && pSource == nullptr; ++j) {
                const CSavedSearch* pSearch = static_cast<const CSavedSearch*>(m_savedSearches[j]);
                if (pSearch->m_strName.CompareNoCase(strName) == 0)
                    pSource = pSearch;
            }
        }
        if (pSource != nullptr) {
            pIndex->SetColumns(pSource->m_columns);
        } else {
            // The results of a search that is no longer saved show what they were found by.
            CRegIndexColItemArray columns;
            columns.BuildFromCompareData(this, &pIndex->GetSortOrder(), &pIndex->GetSubset(), pIndex);
            pIndex->SetColumns(columns);
        }
    }
}

// Sorts by the searched fields first and then by the register's usual order. With a condition on a
// date and a usual order of name, then date, the result is date, then name.
void CReg::GetEntCompareData(CEntCompareData& order, const CEntMatchData& condition) const
{
    order.RemoveAll();
    // Keeps each field to one key; a second key on a field already sorted by is left out.
    auto hasField = [&order](EField nField) {
        for (int i = 0; i < order.GetCount(); ++i) {
            if (order.m_keys[i]->m_nField == nField)
                return TRUE;
        }
        return FALSE;
    };
    for (INT_PTR i = 0; i < condition.m_conditions.GetSize(); ++i) {
        const CFieldMatchData* pCondition = condition.m_conditions[i];
        if (pCondition == nullptr || hasField(pCondition->m_nField) || !pCondition->MatchesVaryingValues())
            continue;
        // A condition may yield no key, and its field can then still come in through the usual
        // order.
        if (CFieldCompareData* pKey = pCondition->CreateCompareData())
            order.m_keys.Add(pKey);
    }
    const CFieldCompareDataArray& usual = m_pDefaultSortOrder->m_keys;
    for (INT_PTR i = 0; i < usual.GetSize(); ++i) {
        // Cloned because the original key belongs to the default sort order, which must not share
        // its key objects with the caller's.
        if (!hasField(usual[i]->m_nField))
            order.m_keys.Add(static_cast<CFieldCompareData*>(usual[i]->Clone()));
    }
}
