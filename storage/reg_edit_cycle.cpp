// New records and the edit cycle of existing ones: every change of a record passes
// through here, and the register's change period (storage/reg_change_period.h) notes the
// records added and updated and keeps the pre-change version of every updated record.
#include "fields/ent_config.h"
#include "fields/field_val.h"
#include "foundation/prompt_exception.h"
#include "storage/cluster.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_change_period.h"
#include "storage/reg_doc_base.h"
#include "storage/reg_errors.h"
#include "storage/reg_index.h"
#include "storage/reg_transient_state.h"

#include <algorithm>

CEnt* CReg::AddNewEnt(const CEnt* pTemplate, const CFieldValArray* pValues, CString* pError, DWORD dwInitFlags)
{
    CRegDocBatchUpdate batch(m_pDoc);
    if (pError != nullptr)
        pError->Empty();
    CEnt* pEnt = CreateRecordObject();
    pEnt->SetOwner(this, nullptr);
    if (pTemplate != nullptr) {
        pEnt->CopyFrom(*pTemplate);
        // The copy is a record of its own: none of the template's incoming links, edit
        // state or pre-change values.
        pEnt->SetBackrefs(nullptr, 0);
        pEnt->ClearEditCopies();
        pEnt->SetTrackChanges(FALSE);
        pEnt->SetOwner(this, nullptr);
    } else if (pValues != nullptr)
        pEnt->LoadFromAdapter(*pValues, dwInitFlags);
    else if (dwInitFlags != 0)
        pEnt->LoadFromAdapter(CFieldValArray(), dwInitFlags);
    const int n = m_map.AllocateNumber();
    if (n < 0) {
        delete pEnt;
        if (pError != nullptr)
            *pError = "No more records can be added: every record number is in use.";
        return nullptr;
    }
    AccessClusterEntry(1, DWORD(n), pEnt);
    m_newNumbers.Add(DWORD(n));
    return pEnt;
}

void CReg::InsertEnt(CEnt* pEnt)
{
    CRegDocBatchUpdate batch(m_pDoc);
    if (m_pDoc != nullptr)
        m_pDoc->NoteStoredChange();
    pEnt->OnBeforeInsert(m_pPeriod->GetKind());
    const DWORD n = DWORD(pEnt->GetRecordNumber());
    m_newNumbers.Sort(FALSE);
    m_newNumbers.RemoveValue(n);
    m_pPeriod->NoteAdded(n);
    // Indexes whose keys may depend on back references are brought up to date when the
    // change period is committed.
    NotifyIndexesOfChange(n, 3, 0, VALUES_CURRENT);
    m_bModified = TRUE;
    if (m_pDoc != nullptr)
        m_pDoc->SetModifiedFlag();
    if (m_pTransientState != nullptr)
        m_pTransientState->OnRecordAdded(n);
    m_pPeriod->CountChange();
}

void CReg::DiscardEnt(CEnt* pEnt)
{
    CRegDocBatchUpdate batch(m_pDoc);
    const DWORD n = DWORD(pEnt->GetRecordNumber());
    m_newNumbers.Sort(FALSE);
    m_newNumbers.RemoveValue(n);
    CEnt* pDetached = AccessClusterEntry(2, n, nullptr);
    m_map.Remove(n);
    if (pDetached != pEnt)
        delete pDetached;
    delete pEnt;
}

void CReg::StoreOrDiscardNewEnt(CEnt* pEnt, BOOL bStore)
{
    if (bStore)
        InsertEnt(pEnt);
    else
        DiscardEnt(pEnt);
}

CEnt* CReg::LoadEntForEdit(DWORD nRecord)
{
    CRegDocBatchUpdate batch(m_pDoc);
    CCluster* pCluster = m_map.Contains(nRecord) ? GetCluster(int(nRecord >> 5)) : nullptr;
    const int nEntry = int(nRecord & 31);
    // An original read now from bytes no change has touched: those bytes are its packed
    // form, and the copy pins the cluster so that they stay.
    BOOL bStoredForm = FALSE;
    if (pCluster != nullptr && !pCluster->IsUnpacked(nEntry) && !pCluster->IsChanged(nEntry))
        bStoredForm = pCluster->UnpackEntry(nEntry, TRUE);
    CEnt* pOriginal = GetEnt(nRecord);
    // A damaged record is not edited: storing what could be read of it would drop the
    // rest for good. The check and repair deals with it.
    if (pOriginal == nullptr || IsDamaged(nRecord))
        return nullptr;
    // The values at the first edit in the period: the history lines are written
    // against them when the period is committed. The copy takes the original's value
    // objects over and sets aside the old value of each field it changes; the original
    // gets them back when the edit is released, or whole when its version is kept. A
    // record without values (none set yet) hands over its empty set.
    const BOOL bFirstEdit = m_pPeriod->IsFirstEdit(nRecord);
    const BOOL bHandOver = bFirstEdit && pOriginal->GetConfig() != nullptr;
    CEnt* pCopy = bHandOver ? pOriginal->CloneForFirstEdit() : pOriginal->Clone();
    pCluster->ReplaceEntry(nEntry, pCopy);
    m_underEdit.Add(nRecord);
    pCopy->SetTrackChanges(TRUE);
    m_editObjects.push_back({pOriginal, bHandOver, bStoredForm, pCluster->GetPackedGeneration()});
    return pCopy;
}

CRegEditObject CReg::TakeEditObject(DWORD nRecord)
{
    const auto it = std::find_if(m_editObjects.begin(), m_editObjects.end(), [nRecord](const CRegEditObject& edit) {
        return DWORD(edit.pOriginal->GetRecordNumber()) == nRecord;
    });
    if (it == m_editObjects.end())
        return {nullptr, FALSE, FALSE, 0};
    const CRegEditObject edit = *it;
    m_editObjects.erase(it);
    return edit;
}

void CReg::CommitEditedEnt(CEnt* pCopy)
{
    {
        CRegDocBatchUpdate batch(m_pDoc);
        if (m_pDoc != nullptr)
            m_pDoc->NoteStoredChange();
        pCopy->OnBeforeCommit(m_pPeriod->GetKind());
        const DWORD n = DWORD(pCopy->GetRecordNumber());
        m_underEdit.Sort(FALSE);
        m_underEdit.RemoveValue(n);
        m_pPeriod->NoteCommitted(n, *pCopy, TakeEditObject(n));
        // The immediate indexes move the record: out by its values before the edit, in by
        // its current ones. One whose keys the edit left alone keeps it where it is.
        for (int i = 0; i < GetIndexCount(); ++i) {
            CRegIndex* pIndex = GetIndex(i);
            if (pIndex->m_nInternal == 0 || pIndex->HasSameKeys(*pCopy, VALUES_BEFORE_EDIT, *pCopy, VALUES_CURRENT))
                continue;
            pIndex->RemoveRecord(n, VALUES_BEFORE_EDIT);
            pIndex->InsertRecord(n, VALUES_CURRENT);
        }
        m_bModified = TRUE;
        if (m_pDoc != nullptr)
            m_pDoc->SetModifiedFlag();
        if (pCopy->IsTrackingChanges())
            pCopy->EndTrackingChanges();
        if (m_pTransientState != nullptr)
            m_pTransientState->OnRecordUpdated(n);
        m_pPeriod->CountChange();
    }
    if (const int nOutcome = m_pPeriod->TakePageOutFailure(); nOutcome != PAGING_OK) {
        ThrowPromptException(nOutcome == PAGING_WRITE_HEADER ? IDS_PAGING_WRITE_HEADER : IDS_PAGING_WRITE_BODY, -1);
    }
}

void CReg::ReleaseEditedEnt(CEnt* pCopy)
{
    CRegDocBatchUpdate batch(m_pDoc);
    const DWORD n = DWORD(pCopy->GetRecordNumber());
    m_underEdit.Sort(FALSE);
    m_underEdit.RemoveValue(n);
    const CRegEditObject edit = TakeEditObject(n);
    CEnt* pOriginal = edit.pOriginal;
    if (pOriginal == nullptr)
        return;
    if (edit.bValuesHandedOver)
        pOriginal->TakeBackValuesFrom(*pCopy);
    GetCluster(int(n >> 5))->ReplaceEntry(int(n & 31), pOriginal);
    delete pCopy;
}

void CReg::StoreOrReleaseEditedEnt(CEnt* pCopy, BOOL bStore)
{
    if (bStore)
        CommitEditedEnt(pCopy);
    else
        ReleaseEditedEnt(pCopy);
}
