// The background verification of one index: a walk over its entries, a slice per idle
// pass, that checks each entry against the register's allocation map and notes every
// record met in a bit set, so that a record listed twice shows when it is met again.
#include "storage/record_engine_ui.h"
#include "storage/reg.h"
#include "storage/reg_index.h"

namespace {

// The number's bit in the set, which grows as needed; whether it was set before.
BOOL TestAndSet(std::vector<uint64_t>& bits, DWORD nRecord)
{
    const size_t nWord = nRecord / 64;
    if (nWord >= bits.size())
        bits.resize(nWord + 1, 0);
    const uint64_t nMask = uint64_t(1) << (nRecord % 64);
    const BOOL bSeen = (bits[nWord] & nMask) != 0;
    bits[nWord] |= nMask;
    return bSeen;
}

} // namespace

BOOL CRegIndex::ResetVerify()
{
    m_nVerifiedPosition = -1;
    m_verifiedRecords.clear();
    m_verifiedRecords.shrink_to_fit();
    return TRUE;
}

BOOL CRegIndex::VerifyStep(BOOL& bRebuild)
{
    bRebuild = FALSE;
    if (m_nVerifiedPosition < 0) {
        m_nVerifiedPosition = 0;
        m_verifiedRecords.clear();
    }
    const int nCount = GetCount();
    const CRegMap& map = m_pRegister->GetAllocationMap();
    for (int nChecked = 0; nChecked < VERIFY_ENTRIES_PER_STEP && m_nVerifiedPosition < nCount; ++nChecked) {
        const DWORD nRecord = GetEntNo(m_nVerifiedPosition);
        // An entry that names no record cannot be shown or followed. A rebuild from the
        // records mends it, and nothing unsaved is lost.
        if (nRecord > 0xFFFFF || !map.Contains(nRecord)) {
            ResetVerify();
            bRebuild = TRUE;
            return FALSE;
        }
        if (TestAndSet(m_verifiedRecords, nRecord)) {
            // The index may have been rebuilt or resorted between two passes: only a
            // duplicate in the index as it stands now counts.
            int nDuplicate = -1;
            ResetVerify();
            if (m_entries.AllDistinct(&nDuplicate))
                return TRUE;
            const DWORD nDuplicateRecord = GetEntNo(nDuplicate);
            const CString strRegister = m_pRegister->GetName();
            const CString strRecord = m_pRegister->GetRecordName(nDuplicateRecord);
            CString strText;
            strText.Format("'%s' index '%s' contains duplicates. It is necessary to rebuild the database indexes. "
                           "Click 'Yes' to rebuild, or 'No' to exit. IMPORTANT: If you click 'No', all changes made "
                           "to the database since it was last saved will be lost.\n\nThis error should not normally "
                           "occur. Please report to Dralec together with details of exactly what you just did, "
                           "together with this information: first duplicate='%s', ent=%d, pos=%d",
                           LPCTSTR(strRegister), LPCTSTR(m_strName), LPCTSTR(strRecord), int(nDuplicateRecord),
                           nDuplicate);
            GetRecordEngineUi().ReportDuplicates(strText);
            bRebuild = TRUE;
            return FALSE;
        }
        ++m_nVerifiedPosition;
    }
    if (m_nVerifiedPosition < nCount)
        return TRUE;
    // The walk is done: the bit set is not needed until the next one.
    m_verifiedRecords.clear();
    m_verifiedRecords.shrink_to_fit();
    return FALSE;
}
