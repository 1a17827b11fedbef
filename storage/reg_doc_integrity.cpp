// The document's side of the database check and repair (each phase over every register
// in order, repeated while records are removed) and of the background verification of
// the indexes (one register and one index after the other, a slice per idle pass).
#include "foundation/progress_report.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"

BOOL CRegDocBase::s_bVerificationDisabled = FALSE;

namespace {

constexpr int kPhaseCount = 5;
const char* const kPhaseNames[] = {"Checking for damaged records", "Checking references", "Relinking",
                                   "Rebuilding indexes", "Final adjustments"};

} // namespace

void CRegDocBase::RunCheckAndRepair(CProgressReport* pProgress, CStringArray& log)
{
    for (int nPhase = 0; nPhase < kPhaseCount; ++nPhase) {
        for (int nRun = 1;; ++nRun) {
            if (pProgress != nullptr) {
                int nPosition = 0;
                int nMaximum = 0;
                for (CReg* pReg : m_registers) {
                    int nBefore = 0;
                    int nTotal = 0;
                    pReg->GetPhaseWeights(nPhase, nBefore, nTotal);
                    nPosition += nBefore;
                    nMaximum += nTotal;
                }
                pProgress->SetRange(nPosition, nMaximum);
            }
            BOOL bGoOn = TRUE;
            BOOL bChanged = FALSE;
            for (size_t r = 0; r < m_registers.size() && bGoOn; ++r) {
                if (r == 0)
                    m_registers[r]->ReportIntegrityPhase(nPhase, pProgress);
                BOOL bRegisterChanged = FALSE;
                m_registers[r]->RunIntegrityPhase(nPhase, pProgress, bGoOn, bRegisterChanged, log);
                bChanged = bChanged || bRegisterChanged;
            }
            if (!bGoOn)
                return;
            if (!bChanged)
                break;
            // Each removal can leave links to the removed records, whose clearing can
            // remove more: a long chain is left for the next run rather than held here.
            if (nRun == MAX_PHASE_RUNS) {
                CString strLine;
                strLine.Format("W%s stopped after %d rounds that each removed records: run the repair again to "
                               "finish it",
                               kPhaseNames[nPhase], nRun);
                log.Add(strLine);
                break;
            }
        }
    }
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
