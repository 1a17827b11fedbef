/*
 * Asks a record for one of its relations and shows the related records as search results.
 * HasRelatives fills in the condition, title and index while testing for a match, and Execute
 * works from those members, so the test has to run before it; with no index set, Execute does
 * nothing.
 */
#include "records/search_subset_from_ent_cmd.h"

#include "document/reg_doc.h"
#include "fields/ent_compare_data.h"
#include "fields/field_array.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_index.h"

CSubsetFromEntCmdBase::CSubsetFromEntCmdBase(CEnt* pEnt, UINT nId, int nRelation)
    : CCmd<CEnt>(pEnt, nId, CMDKIND_PLAIN), m_nRelation(nRelation), m_pIndex(nullptr)
{}

BOOL CSearchSubsetFromEntCmd::HasRelatives()
{
    if (m_pTarget == nullptr || !m_pTarget->GetRelatedSearch(m_nRelation, m_condition, &m_strTitle, &m_pIndex) ||
        m_pIndex == nullptr)
        return FALSE;
    int nFound = m_pIndex->FindFirstMatch(m_condition, 0, NO_RECORD, 0);
    if (nFound < 0)
        return FALSE;
    // The record itself is not its own relative.
    const CEntOwner* pOwn = m_pTarget->GetOwnerRegister();
    // Record numbers are only comparable within one register, so the registers are compared first.
    // If the first match, say at position 4, is the record itself, the search goes on from
    // position 5.
    if (pOwn != nullptr && pOwn == static_cast<const CEntOwner*>(m_pIndex->GetRegister()) &&
        m_pIndex->GetEntNo(nFound) == DWORD(m_pTarget->GetRecordNumber()))
        nFound = m_pIndex->FindFirstMatch(m_condition, nFound + 1, NO_RECORD, 0);
    return nFound >= 0;
}

BOOL CSearchSubsetFromEntCmd::IsEnabled() { return HasRelatives() && CCmd<CEnt>::IsEnabled(); }

void CSearchSubsetFromEntCmd::Execute()
{
    CReg* pReg = m_pIndex != nullptr ? m_pIndex->GetRegister() : nullptr;
    CRegDoc* pDoc = pReg != nullptr ? dynamic_cast<CRegDoc*>(pReg->GetDocument()) : nullptr;
    if (pDoc == nullptr)
        return;
    CEntCompareData order;
    pReg->GetEntCompareData(order, m_condition);
    CRegIndexColItemArray columns;
    columns.BuildFromCompareData(pReg, &order, &m_condition, m_pIndex);
    CFieldArray extras;
    m_pTarget->GetRelationColumns(extras, m_nRelation);
    // A relation column already among the usual ones is not added twice.
    for (INT_PTR i = 0; i < extras.GetSize(); ++i)
        if (columns.FindByField(extras[i]) < 0)
            columns.Add(CRegIndexColItem(extras[i]));
    pDoc->ShowSearchResults(pReg, m_condition, order, columns, m_strTitle);
}
