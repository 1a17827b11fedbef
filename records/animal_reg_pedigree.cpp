// The pedigree queries of the animal register's transient state: circularity reports and
// cached inbreeding results, both walked over the committed linkage table.
#include "fields/ent_config.h"
#include "foundation/string_utils.h"
#include "records/animal_reg_transient_state.h"
#include "storage/reg.h"

// Works out the loop-free depths of the committed links and hands them to m_walk. While
// m_bCommittedDepthsKnown is set, later calls return at once. The queries below call it before
// they use m_walk.
void CAnimalRegTransientState::PrepareWalk()
{
    if (m_bCommittedDepthsKnown)
        return;
    std::vector<int> depths;
    FindLoopFreeDepths(m_committedMothers, m_committedFathers, depths);
    m_walk.SetLinkDepths(m_committedMothers, m_committedFathers, depths);
    m_bCommittedDepthsKnown = TRUE;
}

CString CAnimalRegTransientState::GetCircularityReport(DWORD nRecord, int nGenerations, std::vector<DWORD>* pLoop)
{
    if (pLoop != nullptr)
        pLoop->clear();
    if (nRecord >= NO_RECORD)
        return CString();
    PrepareWalk();
    // During a change period GetMother and GetFather read the working links, while the walk goes
    // over the committed tables, so a record's edited parents are followed through the committed
    // ancestry.
    const CICKey key{nRecord, GetMother(nRecord), GetFather(nRecord), nGenerations};
    CICData result =
        m_walk.Walk(m_committedMothers, m_committedFathers, key, CPedigreeWalk::MODE_CIRCULARITY,
                    [this](DWORD n) { return m_pRegister != nullptr ? m_pRegister->GetRecordName(n) : CString(); });
    // Tested before the circularity result, so that a walk which met too many ancestors is not
    // reported as having no loop.
    if (result.nTooMany != 0)
        return "Too many unique ancestors - unable to detect circularities";
    if (result.nCircularityTo <= 0)
        return CString();
    if (pLoop != nullptr)
        *pLoop = std::move(result.circularRecords);
    CString strReport = result.strText;
    // Line breaks in the walk's text become spaces, which leaves the report on one line.
    strReport.Replace('\n', ' ');
    return strReport;
}

BOOL CAnimalRegTransientState::IsKnownLoopFree(DWORD nRecord)
{
    if (nRecord >= NO_RECORD)
        return FALSE;
    PrepareWalk();
    return m_walk.IsLoopFree(m_committedMothers, m_committedFathers,
                             CICKey{nRecord, GetMother(nRecord), GetFather(nRecord), 0});
}

CICData CAnimalRegTransientState::GetInbreeding(DWORD nRecord, int nGenerations)
{
    // While changes are open the answer is an empty result and the cache is not touched, so only
    // results for committed links are stored in it.
    if (m_bModified || nRecord >= NO_RECORD)
        return CICData();
    const CICKey key{nRecord, GetMother(nRecord), GetFather(nRecord), nGenerations};
    PrepareWalk();
    // Full siblings whose ancestry holds no loop share one walk.
    const BOOL bByParents = m_walk.IsLoopFree(m_committedMothers, m_committedFathers, key);
    if (const CICData* pFound = m_inbreedingCache.Find(key, bByParents))
        return *pFound;
    CICData result =
        m_walk.Walk(m_committedMothers, m_committedFathers, key, CPedigreeWalk::MODE_INBREEDING,
                    [this](DWORD n) { return m_pRegister != nullptr ? m_pRegister->GetRecordName(n) : CString(); });
    // Stored with the same bByParents value that Find was given, so that the next lookup of this
    // key is made in the way the result was filed.
    m_inbreedingCache.Add(key, bByParents, result);
    return result;
}
