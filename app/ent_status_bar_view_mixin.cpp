/*
 * Holds the register, index and record last handed over and tells the view of them through two
 * hooks: OnAttach for a register not held yet, OnRecordChanged on every call.
 */
#include "app/ent_status_bar_view_mixin.h"

#include "storage/reg.h"

// A null register keeps the one already held, so the index or the record number must say that
// nothing is selected.
void CEntStatusBarViewMixin::SetStatus(CReg* pRegister, CRegIndex* pIndex, DWORD nRecord)
{
    // a database opened again brings new registers: attach to them afresh
    if (pRegister != nullptr && pRegister != m_pStatusRegister) {
        m_pStatusRegister = pRegister;
        OnAttach();
    }
    // Set after OnAttach, which therefore still sees the previous index and record.
    m_pStatusIndex = pIndex;
    m_nStatusRecord = nRecord;
    OnRecordChanged();
}

BOOL CEntStatusBarViewMixin::HasValidRecord() const
{
    // The range test keeps NO_RECORD from reaching the register.
    return m_pStatusRegister != nullptr && m_pStatusIndex != nullptr && m_nStatusRecord < NO_RECORD &&
           m_pStatusRegister->IsAllocated(m_nStatusRecord) && !m_pStatusRegister->IsDamaged(m_nStatusRecord);
}

BOOL CEntStatusBarViewMixin::HasDamagedRecord() const
{
    return m_pStatusRegister != nullptr && m_pStatusIndex != nullptr && m_nStatusRecord < NO_RECORD &&
           m_pStatusRegister->IsAllocated(m_nStatusRecord) && m_pStatusRegister->IsDamaged(m_nStatusRecord);
}
