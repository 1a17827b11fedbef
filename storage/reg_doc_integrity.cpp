// The document's side of the database check and repair (CRegIntegrityCheck over its
// registers) and of the background verification of the indexes (one register and one
// index after the other, a slice per idle pass).
#include "storage/reg.h"
#include "storage/reg_doc_base.h"
#include "storage/reg_integrity.h"

BOOL CRegDocBase::s_bVerificationDisabled = FALSE;

void CRegDocBase::RunCheckAndRepair(CProgressReport* pProgress, CStringArray& log)
{
    CRegIntegrityCheck::RunCheckAndRepair(m_registers, pProgress, log);
}

BOOL CRegDocBase::CheckAndRepair(BOOL /*bAutomatic*/)
{
    CStringArray log;
    {
        CRegDocBatchUpdate batch(this);
        RunCheckAndRepair(nullptr, log);
    }
    UpdateAllViewsAndRecordHistory();
    SetModifiedFlag();
    return TRUE;
}

BOOL CRegDocBase::VerifyIndexesIdleStep()
{
    if (s_bVerificationDisabled || m_nBatchCount != 0 || m_bChangeOpen)
        return FALSE;
    const int nCount = GetRegCount();
    if (m_nVerifyRegister >= 0 && m_nVerifyRegister < nCount) {
        BOOL bRebuild = FALSE;
        const BOOL bMore = m_registers[size_t(m_nVerifyRegister)]->VerifyIndexesStep(bRebuild);
        if (bRebuild) {
            CheckAndRepair(TRUE);
            OnIndexesRepairedByVerification();
            m_nVerifyRegister = -1;
            return TRUE;
        }
        if (bMore)
            return TRUE;
    }
    if (m_nVerifyRegister < nCount) {
        ++m_nVerifyRegister;
        if (m_nVerifyRegister < nCount)
            m_registers[size_t(m_nVerifyRegister)]->ResetVerify();
    }
    return m_nVerifyRegister < nCount;
}
