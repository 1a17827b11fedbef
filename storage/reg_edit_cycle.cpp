// New records and the edit cycle of existing ones: every change of a record passes
// through here, and while a change period is open the register notes the records added
// and updated and keeps the pre-change version of every updated record.
#include "fields/ent_config.h"
#include "fields/field_val.h"
#include "foundation/prompt_exception.h"
#include "platform/core/file.h"
#include "storage/cluster.h"
#include "storage/ent.h"
#include "storage/reg.h"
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
    pEnt->OnBeforeInsert(m_nChangeKind);
    const DWORD n = DWORD(pEnt->GetRecordNumber());
    m_newNumbers.Sort(FALSE);
    m_newNumbers.RemoveValue(n);
    m_added.Add(n);
    m_addedToNotify.Add(n);
    // Indexes whose keys may depend on back references are brought up to date when the
    // change period is committed.
    NotifyIndexesOfChange(n, 3, 0, VALUES_CURRENT);
    m_bModified = TRUE;
    if (m_pDoc != nullptr)
        m_pDoc->SetModifiedFlag();
    if (m_pTransientState != nullptr)
        m_pTransientState->OnRecordAdded(n);
    ++m_nChangeCounter;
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
    m_added.Sort(FALSE);
    m_updated.Sort(FALSE);
    // The values at the first edit in the period: the history lines are written
    // against them when the period is committed. The copy takes the original's value
    // objects over and sets aside the old value of each field it changes; the original
    // gets them back when the edit is released, or whole when its version is kept. A
    // record without values (none set yet) hands over its empty set.
    const BOOL bFirstEdit = m_added.Find(nRecord) < 0 && m_updated.Find(nRecord) < 0;
    const BOOL bHandOver = bFirstEdit && pOriginal->GetConfig() != nullptr;
    CEnt* pCopy = bHandOver ? pOriginal->CloneForFirstEdit() : pOriginal->Clone();
    pCluster->ReplaceEntry(nEntry, pCopy);
    m_underEdit.Add(nRecord);
    pCopy->SetTrackChanges(TRUE);
    m_editObjects.push_back({pOriginal, bHandOver, bStoredForm, pCluster->GetPackedGeneration()});
    return pCopy;
}

CReg::CEditObject CReg::TakeEditObject(DWORD nRecord)
{
    const auto it = std::find_if(m_editObjects.begin(), m_editObjects.end(), [nRecord](const CEditObject& edit) {
        return DWORD(edit.pOriginal->GetRecordNumber()) == nRecord;
    });
    if (it == m_editObjects.end())
        return {nullptr, FALSE, FALSE, 0};
    const CEditObject edit = *it;
    m_editObjects.erase(it);
    return edit;
}

BOOL CReg::StoredFormStands(DWORD nRecord, const CEditObject& edit) const
{
    const CCluster* pCluster = edit.bStoredForm ? GetCluster(int(nRecord >> 5)) : nullptr;
    return pCluster != nullptr && pCluster->GetPackedGeneration() == edit.nPackedGeneration;
}

int CReg::PageOutVersion(const CEnt& version, const CEditObject& edit)
{
    CFile* pFile = m_pDoc != nullptr ? m_pDoc->GetPagingFile() : nullptr;
    const DWORD nRecord = DWORD(version.GetRecordNumber());
    if (!StoredFormStands(nRecord, edit))
        return m_versions.PageOut(pFile, version, *this);
    const CCluster* pCluster = GetCluster(int(nRecord >> 5));
    const int nEntry = int(nRecord & 31);
    const BYTE* pBytes = pCluster->GetBuffer().GetData();
    // The head's first word is the stored count; the back-reference words follow.
    const DWORD nHeadStart = pCluster->GetHeadStart(nEntry) + 4;
    const DWORD nFieldPartStart = pCluster->GetFieldPartStart(nEntry);
    return m_versions.PageOutPacked(pFile, nRecord, pBytes + nHeadStart, int(nFieldPartStart - nHeadStart),
                                    pBytes + nFieldPartStart, int(pCluster->GetEntryEnd(nEntry) - nFieldPartStart));
}

void CReg::KeepPreChangeVersion(CEnt* pVersion, CEnt& copy, const CEditObject& edit)
{
    // A version whose values the copy took over is given them whole again only when it
    // stays in memory or is packed from them; paged from its stored bytes it needs none.
    BOOL bWhole = !edit.bValuesHandedOver;
    auto makeWhole = [&] {
        if (!bWhole)
            copy.CopyAlternateValuesTo(pVersion->GetValues());
        bWhole = TRUE;
    };
    if (m_versions.GetInMemoryCount() < m_nCacheLimit) {
        makeWhole();
        m_versions.Keep(pVersion);
        return;
    }
    if (!StoredFormStands(DWORD(pVersion->GetRecordNumber()), edit))
        makeWhole();
    const int nOutcome = PageOutVersion(*pVersion, edit);
    if (nOutcome == PAGING_OK) {
        delete pVersion;
        return;
    }
    // Nothing is lost: the version stays in memory, so that the period can still be
    // reverted exactly; the caller learns of the failure when the commit is done.
    makeWhole();
    m_versions.Keep(pVersion);
    m_nPageOutFailure = nOutcome;
}

void CReg::CommitEditedEnt(CEnt* pCopy)
{
    {
        CRegDocBatchUpdate batch(m_pDoc);
        if (m_pDoc != nullptr)
            m_pDoc->NoteStoredChange();
        pCopy->OnBeforeCommit(m_nChangeKind);
        const DWORD n = DWORD(pCopy->GetRecordNumber());
        m_underEdit.Sort(FALSE);
        m_underEdit.RemoveValue(n);
        const CEditObject edit = TakeEditObject(n);
        CEnt* pOriginal = edit.pOriginal;
        m_added.Sort(FALSE);
        m_updated.Sort(FALSE);
        if (m_added.Find(n) >= 0)
            delete pOriginal;
        else if (m_updated.Find(n) < 0) {
            m_updated.Add(n);
            if (pOriginal != nullptr)
                KeepPreChangeVersion(pOriginal, *pCopy, edit);
        } else
            delete pOriginal; // the version of the first commit in the period stays
        m_addedToNotify.Sort(FALSE);
        m_updatedToNotify.Sort(FALSE);
        if (m_addedToNotify.Find(n) < 0 && m_updatedToNotify.Find(n) < 0)
            m_updatedToNotify.Add(n);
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
        ++m_nChangeCounter;
    }
    if (m_nPageOutFailure != PAGING_OK) {
        const int nOutcome = m_nPageOutFailure;
        m_nPageOutFailure = PAGING_OK;
        ThrowPromptException(nOutcome == PAGING_WRITE_HEADER ? IDS_PAGING_WRITE_HEADER : IDS_PAGING_WRITE_BODY, -1);
    }
}

void CReg::ReleaseEditedEnt(CEnt* pCopy)
{
    CRegDocBatchUpdate batch(m_pDoc);
    const DWORD n = DWORD(pCopy->GetRecordNumber());
    m_underEdit.Sort(FALSE);
    m_underEdit.RemoveValue(n);
    const CEditObject edit = TakeEditObject(n);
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
