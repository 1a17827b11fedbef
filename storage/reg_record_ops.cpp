// Whole-record operations of the register: a new record edited in its sheet and
// stored or discarded, the removal of one record with its incoming links explained and
// optionally moved to another record, the removal of many records, and the low-level
// steps they share (cluster slots and index notices).
#include "fields/ent_config.h"
#include "fields/ent_no_select_dlg.h"
#include "fields/field_val.h"
#include "foundation/string_lists.h"
#include "foundation/text_utilities.h"
#include "platform/gui/cursor_wait.h"
#include "storage/cluster.h"
#include "storage/ent.h"
#include "storage/ent_scope.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"
#include "storage/reg_index.h"
#include "storage/reg_transient_state.h"
#include "ui/message_box.h"
#include "ui/progress_wnd.h"

#include <map>
#include <vector>

BOOL (*CReg::s_pfnChooseRecordsToDelete)(CWnd*, CRegIndex*, LPARAM, LPARAM, CEntScope&) = nullptr;

// ---- the low-level steps

CEnt* CReg::AccessClusterEntry(int nOp, DWORD nRecord, CEnt* pEnt)
{
    const int k = int(nRecord >> 5);
    const int i = int(nRecord & 31);
    switch (nOp) {
        case 0: {
            CCluster* pCluster = GetCluster(k);
            if (pCluster != nullptr)
                pCluster->ReplaceEntry(i, pEnt);
            return nullptr;
        }
        case 1: {
            EnsureClusterSlot(k);
            CCluster*& pCluster = m_clusters[size_t(k)];
            if (pCluster == nullptr)
                pCluster = new CCluster(this, DWORD(k) * 32);
            pEnt->SetConfig(m_pConfig);
            pCluster->InsertEntry(i, pEnt);
            return nullptr;
        }
        case 2: {
            CCluster* pCluster = GetCluster(k);
            return pCluster != nullptr ? pCluster->DetachEntry(i) : nullptr;
        }
        default: return nullptr;
    }
}

BOOL CReg::NotifyIndexesOfChange(DWORD nRecord, int nKind, int nOp, int nWhich)
{
    BOOL bAnswer = FALSE;
    for (int i = 0; i < GetIndexCount(); ++i) {
        CRegIndex* pIndex = GetIndex(i);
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

// ---- a new record

BOOL CReg::NewEntFromTemplate(const CEnt* pTemplate, const CFieldValArray* pPresets, DWORD dwSheetFlags,
                              LPARAM lSheetArg, std::unique_ptr<CRegDocBatchUpdate>& pBatch, DWORD* pnNewRecord)
{
    if (pnNewRecord != nullptr)
        *pnNewRecord = NO_RECORD;
    if (m_pDoc != nullptr)
        m_pDoc->BeginChange(0);
    BOOL bResult = FALSE;
    CEnt* pEnt = AddNewEnt(pTemplate, pTemplate == nullptr ? pPresets : nullptr);
    if (pEnt != nullptr) {
        if (pTemplate != nullptr) {
            CFieldArray keep;
            for (INT_PTR i = 0; pPresets != nullptr && i < pPresets->GetSize(); ++i) {
                if (const CFieldVal* pValue = pPresets->GetAt(i))
                    keep.Add(pValue->m_nField);
            }
            pEnt->ClearOccasionFields(keep, TEXT_OCCASION_INSERT);
        }
        pEnt->ApplyTextFieldSettings(TEXT_OCCASION_INSERT);
        CString strTitle;
        strTitle.Format("New %s", m_pConfig != nullptr ? LPCTSTR(m_pConfig->m_strSingular) : "");
        if (pTemplate != nullptr)
            strTitle += " (based on " + GetRecordName(DWORD(pTemplate->GetRecordNumber())) + ")";
        MakeTitleCase(strTitle);
        if (std::unique_ptr<CEntEditSheetRun> pSheet = pEnt->CreateEditSheet(1, dwSheetFlags, strTitle, lSheetArg))
            bResult = pSheet->RunModal() != 0;
        if (!pBatch)
            pBatch = std::make_unique<CRegDocBatchUpdate>(m_pDoc);
        const DWORD n = DWORD(pEnt->GetRecordNumber());
        StoreOrDiscardNewEnt(pEnt, bResult);
        if (bResult && pnNewRecord != nullptr)
            *pnNewRecord = n;
    }
    if (m_pDoc != nullptr) {
        m_pDoc->EndChange(bResult);
        if (bResult)
            m_pDoc->SetModifiedFlag();
    }
    return bResult;
}

// ---- existing records in their sheets

namespace {

// "%s Details" or "New %s" with the record type's word and " - " and the subtitle, in
// title case.
CString SheetTitle(const char* pszFormat, const CEntConfig* pConfig, LPCTSTR pszSubtitle)
{
    CString strTitle;
    strTitle.Format(pszFormat, pConfig != nullptr ? LPCTSTR(pConfig->m_strSingular) : "");
    if (pszSubtitle != nullptr && *pszSubtitle != '\0')
        strTitle += CString(" - ") + pszSubtitle;
    MakeTitleCase(strTitle);
    return strTitle;
}

} // namespace

CEnt* CReg::RunDetailsSheet(DWORD nRecord, DWORD dwSheetFlags, LPARAM lSheetArg, LPCTSTR pszSubtitle, BOOL& bChanged)
{
    bChanged = FALSE;
    CEnt* pCopy = LoadEntForEdit(nRecord);
    if (pCopy == nullptr)
        return nullptr;
    const BOOL bTextsChanged = pCopy->ApplyTextFieldSettings(TEXT_OCCASION_UPDATE);
    std::unique_ptr<CEntEditSheetRun> pSheet =
        pCopy->CreateEditSheet(0, dwSheetFlags, SheetTitle("%s Details", m_pConfig, pszSubtitle), lSheetArg);
    if (!pSheet)
        ::MessageBeep(MB_OK);
    else if (pSheet->RunModal() != 0)
        bChanged = bTextsChanged || pSheet->IsRecordChanged();
    return pCopy;
}

BOOL CReg::ShowRecordDetails(DWORD nRecord, DWORD dwSheetFlags, LPARAM lSheetArg,
                             std::unique_ptr<CRegDocBatchUpdate>& pBatch, LPCTSTR pszSubtitle)
{
    // A record is never edited twice at once.
    if (m_bChangeOpen || nRecord > 0xFFFFF || !IsAllocated(nRecord))
        return FALSE;
    if (m_pDoc != nullptr)
        m_pDoc->BeginChange(0);
    BOOL bChanged = FALSE;
    CEnt* pCopy = RunDetailsSheet(nRecord, dwSheetFlags, lSheetArg, pszSubtitle, bChanged);
    if (!pBatch)
        pBatch = std::make_unique<CRegDocBatchUpdate>(m_pDoc);
    if (pCopy != nullptr)
        StoreOrReleaseEditedEnt(pCopy, bChanged);
    if (m_pDoc == nullptr)
        return bChanged;
    const BOOL bResult = m_pDoc->GetChangeCount() > 0;
    m_pDoc->EndChange(bResult);
    if (bChanged)
        m_pDoc->SetModifiedFlag();
    return bResult;
}

BOOL CReg::ShowLinkedRecordDetails(DWORD nRecord, DWORD dwSheetFlags, LPCTSTR pszSubtitle)
{
    if (nRecord > 0xFFFFF || !IsAllocated(nRecord)) {
        ::MessageBeep(MB_OK);
        return FALSE;
    }
    BOOL bChanged = FALSE;
    if (CEnt* pCopy = RunDetailsSheet(nRecord, dwSheetFlags, 0, pszSubtitle, bChanged))
        StoreOrReleaseEditedEnt(pCopy, bChanged);
    return bChanged;
}

BOOL CReg::AddLinkedRecord(DWORD dwAdapterArg, DWORD dwSheetFlags, LPCTSTR pszSubtitle, DWORD& nNewRecord)
{
    nNewRecord = NO_RECORD;
    CString strReason;
    CEnt* pEnt = AddNewEnt(nullptr, nullptr, &strReason, dwAdapterArg);
    if (pEnt == nullptr) {
        ShowWarning(nullptr, 0, "Unable to add new record: %s", LPCTSTR(strReason));
        return FALSE;
    }
    pEnt->ApplyTextFieldSettings(TEXT_OCCASION_INSERT);
    BOOL bConfirmed = FALSE;
    if (std::unique_ptr<CEntEditSheetRun> pSheet =
            pEnt->CreateEditSheet(1, dwSheetFlags, SheetTitle("New %s", m_pConfig, pszSubtitle), 0))
        bConfirmed = pSheet->RunModal() != 0;
    else
        ::MessageBeep(MB_OK);
    const DWORD n = DWORD(pEnt->GetRecordNumber());
    StoreOrDiscardNewEnt(pEnt, bConfirmed);
    if (bConfirmed)
        nNewRecord = n;
    return bConfirmed;
}

// ---- deleting records

namespace {

// The record type's singular or plural word for a count.
CString TypeWord(const CEntConfig* pConfig, int nCount)
{
    if (pConfig == nullptr)
        return CString();
    return nCount == 1 ? pConfig->m_strSingular : pConfig->m_strPlural;
}

BOOL IsAssociatedSlot(const CEntConfig* pConfig, int nSlot)
{
    if (pConfig == nullptr)
        return FALSE;
    const EField nLink = pConfig->GetLinkFieldOfSlot(nSlot);
    return nLink != field_none && (pConfig->GetFieldFlags(nLink) & FIELDFLAG_REQUIRED) != 0;
}

} // namespace

BOOL CReg::RemoveEnt(CWnd* pParent, std::unique_ptr<CRegDocBatchUpdate>& pBatch, DWORD nRecord)
{
    if (m_bChangeOpen || !IsAllocated(nRecord))
        return FALSE;
    const CString strSingular = TypeWord(m_pConfig, 1);
    const CString strName = GetRecordName(nRecord);
    if (!AskWarningYesNoDefaultNoWithCaption(nullptr, nullptr,
                                             "Are you sure you want to remove the %s '%s' permanently?",
                                             LPCTSTR(strSingular), LPCTSTR(strName)))
        return FALSE;
    CEnt* pEnt = GetEnt(nRecord);
    std::map<DWORD, int> summary;
    pEnt->CountBackrefsBySource(summary);
    DWORD nReplacement = NO_RECORD;
    if (!summary.empty()) {
        CString strMessage = strName + " is linked to ";
        int nLinks = 0;
        CStringArray associated;
        int nPart = 0;
        for (const auto& [nKey, nCount] : summary) {
            const int nRegister = int(nKey / 64);
            const int nSlot = int(nKey % 64);
            const CReg* pReferring = GetRegisterAt(nRegister);
            const CEntConfig* pConfig = pReferring != nullptr ? pReferring->GetConfig() : nullptr;
            if (nPart > 0)
                strMessage += nPart + 1 == int(summary.size()) ? " and " : ", ";
            ++nPart;
            CString strPart;
            if (IsAssociatedSlot(pConfig, nSlot)) {
                strPart.Format("%d %s", nCount, LPCTSTR(TypeWord(pConfig, nCount)));
                associated.Add(TypeWord(pConfig, nCount));
            } else {
                const CString strLink = pConfig != nullptr ? pConfig->GetLinkWordBySlot(nSlot) : CString();
                strPart.Format("%d %s as '%s'", nCount, LPCTSTR(TypeWord(pConfig, nCount)), LPCTSTR(strLink));
                nLinks += nCount;
            }
            strMessage += strPart;
        }
        strMessage += ".\n";
        const CString strFirstWord = nLinks == 1 ? "this link" : "these links";
        const CString strSecondWord = nLinks == 1 ? "a link" : "links";
        const CString strAssociated = JoinWithAnd(associated);
        if (m_map.GetCount() == 1) {
            strMessage += "\nBy deleting this " + strSingular + " ";
            if (nLinks > 0) {
                strMessage += strFirstWord + " will be removed";
                if (!strAssociated.IsEmpty())
                    strMessage += ", and ";
            }
            if (!strAssociated.IsEmpty())
                strMessage += "the " + strAssociated + " will be deleted";
            strMessage += ".\n\nAre you sure you want to do this?";
            if (!AskWarningYesNoDefaultNoWithCaption(nullptr, nullptr, "%s", LPCTSTR(strMessage)))
                return FALSE;
        } else {
            strMessage += "\nDo you wish to replace " + strFirstWord + " with " + strSecondWord + " to another " +
                          strSingular + "?\n\n(e.g. you might want to do this if you have created duplicate " +
                          strSingular + " entries by mistake, and you're in the process of deleting one)";
            const int nAnswer =
                AskWarningYesNoCancelDefaultCancelWithCaption(nullptr, nullptr, "%s", LPCTSTR(strMessage));
            if (nAnswer == IDYES) {
                CString strPrompt;
                strPrompt.Format("Please select the %s that is to replace existing links to %s '%s'.",
                                 LPCTSTR(strSingular), LPCTSTR(strSingular), LPCTSTR(strName));
                CEntNoSelectDlg dialog(IDD_ENT_NO_SELECT_HELP, pParent);
                dialog.m_pIndex = FindIndexByName("d-uniq");
                dialog.m_excluded.push_back(nRecord);
                dialog.m_strTitle = "Replace Link";
                dialog.m_strPrompt = strPrompt;
                if (dialog.DoModal() != IDOK || dialog.m_nSelectedRecord == nRecord ||
                    !IsAllocated(dialog.m_nSelectedRecord))
                    return FALSE;
                nReplacement = dialog.m_nSelectedRecord;
            } else if (nAnswer == IDNO) {
                CString strLast = "You are about to:\n- delete the " + strSingular + " '" + strName + "'";
                if (!strAssociated.IsEmpty())
                    strLast += "\n- delete the associated " + strAssociated;
                strLast += "\n- delete all ";
                if (!strAssociated.IsEmpty())
                    strLast += "other ";
                strLast += "links to this " + strSingular + ".\n\nAre you absolutely you want to do this?";
                if (!AskWarningYesNoDefaultNoWithCaption(nullptr, nullptr, "%s", LPCTSTR(strLast)))
                    return FALSE;
            } else
                return FALSE;
        }
    }
    pBatch = std::make_unique<CRegDocBatchUpdate>(m_pDoc);
    DeleteEnt(nRecord, nReplacement);
    if (m_pDoc != nullptr)
        m_pDoc->SetModifiedFlag();
    return TRUE;
}

void CReg::AppendAssociatedDeleteWarning(CString& strMessage) const
{
    CStringArray names;
    const int nRegisters = m_pRegisters != nullptr ? int(m_pRegisters->size()) : 0;
    for (int r = 0; r < nRegisters; ++r) {
        const CReg* pOther = (*m_pRegisters)[size_t(r)];
        if (pOther == this || pOther == nullptr || pOther->GetConfig() == nullptr)
            continue;
        const CEntConfig* pConfig = pOther->GetConfig();
        const CDWordArray& slots = pConfig->GetLinkSlots();
        for (INT_PTR s = 0; s < slots.GetSize(); ++s) {
            const int nSlot = int(slots[s]);
            if (pConfig->GetLinkTargetReg(nSlot) == m_nPosition && IsAssociatedSlot(pConfig, nSlot)) {
                names.Add(pConfig->m_strPlural);
                break;
            }
        }
    }
    if (names.GetSize() > 0)
        strMessage += "\n\nAssociated " + JoinWithAnd(names) + " will also be automatically deleted.";
    strMessage += "\n\nAre you *absolutely* sure you want to do this?";
}

BOOL CReg::DeleteEnts(CWnd* pParent, std::unique_ptr<CRegDocBatchUpdate>& pBatch, CRegIndex* pIndex, LPARAM lArg1,
                      LPARAM lArg2)
{
    if (m_bChangeOpen)
        return FALSE;
    CEntScope scope;
    if (s_pfnChooseRecordsToDelete == nullptr || !s_pfnChooseRecordsToDelete(pParent, pIndex, lArg1, lArg2, scope))
        return FALSE;
    // The deletions change the index being walked: the scope's records are taken first.
    std::vector<DWORD> records;
    for (DWORD n = scope.First(); n < NO_RECORD; n = scope.Next())
        records.push_back(n);
    if (records.empty())
        return FALSE;
    if (records.size() == 1)
        return RemoveEnt(pParent, pBatch, records.front());
    CString strMessage;
    strMessage.Format("You are about to delete the details of %d %s in the current database.", int(records.size()),
                      LPCTSTR(TypeWord(m_pConfig, int(records.size()))));
    AppendAssociatedDeleteWarning(strMessage);
    if (!AskWarningYesNoDefaultNoWithCaption(nullptr, nullptr, "%s", LPCTSTR(strMessage)))
        return FALSE;
    if (m_pDoc != nullptr)
        m_pDoc->RepaintActiveView();
    pBatch = std::make_unique<CRegDocBatchUpdate>(m_pDoc);
    CProgressWnd progress;
    progress.Show(pParent, 0, "Deleting Records...", "", PWF_TITLE | PWF_PROGRESS);
    progress.SetRange(0, int(records.size()));
    int nDone = 0;
    for (DWORD n : records) {
        // Records that went with an associated record are gone already.
        if (IsAllocated(n))
            DeleteEnt(n, NO_RECORD);
        if (++nDone % 100 == 0)
            TrimRecordCache();
        progress.SetPos(nDone);
    }
    progress.DestroyWindow();
    if (m_pDoc != nullptr)
        m_pDoc->SetModifiedFlag();
    return TRUE;
}

BOOL CReg::DeleteEnt(DWORD nRecord, DWORD nReplacement)
{
    CEnt* pEnt = GetEnt(nRecord);
    return pEnt != nullptr ? DeleteEnt(pEnt, nReplacement) : TRUE;
}

BOOL CReg::DeleteEnt(CEnt* pEnt, DWORD nReplacement)
{
    CRegDocBatchUpdate batch(m_pDoc);
    const DWORD n = DWORD(pEnt->GetRecordNumber());
    if (m_pTransientState != nullptr)
        m_pTransientState->OnBeforeDelete(n);
    const BOOL bWait = pEnt->GetBackrefCount() > 100;
    if (bWait)
        AfxDoWaitCursor(1);
    if (m_pDoc != nullptr)
        m_pDoc->BeginDelete();
    ++m_nDeleteDepth;
    NotifyIndexesOfChange(n, m_changedSet.Contains(n) ? 3 : 2, 1, VALUES_CURRENT);
    pEnt->UpdateLinkedBackrefs(2);
    pEnt->MarkLinkingRecordsChanged();
    if (m_pDoc != nullptr)
        m_pDoc->UnindexChangedRecords(FALSE);
    else
        UnindexChangedRecords(FALSE);
    pEnt->ReplaceLinksTo(nReplacement);
    CEnt* pDetached = AccessClusterEntry(2, n, nullptr);
    m_map.Remove(n);
    m_bModified = TRUE;
    if (m_pDoc != nullptr)
        m_pDoc->SetModifiedFlag();
    if (pDetached != pEnt)
        delete pDetached;
    delete pEnt;
    --m_nDeleteDepth;
    if (m_pDoc != nullptr) {
        m_pDoc->EndDelete(FALSE);
        m_pDoc->RemoveFromHistory(m_nPosition, n);
    } else if (m_nDeleteDepth == 0)
        ReindexChangedRecords(FALSE);
    if (m_pTransientState != nullptr)
        m_pTransientState->OnAfterDelete(n);
    ++m_nChangeCounter;
    if (bWait)
        AfxDoWaitCursor(-1);
    return TRUE;
}
