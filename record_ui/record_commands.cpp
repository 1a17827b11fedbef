/*
 * Runs the user's side of creating, editing and deleting records. Creating and editing share one
 * path: the register hands out a record, text settings are applied, CreateEntUi supplies the
 * sheet, and the sheet's result decides whether the register stores the record or drops it. Each
 * record obtained this way must be handed back to the register, also after a cancel. The
 * document-level commands wrap this in BeginChange and EndChange and open a batch before storing;
 * the link field variants do neither. Deletion asks its questions first and changes records
 * afterwards, with DeleteEnts passing a single chosen record to RemoveEnt.
 */
#include "record_ui/record_commands.h"

#include "fields/ent_config.h"
#include "fields/field_val.h"
#include "foundation/string_lists.h"
#include "foundation/text_utilities.h"
#include "record_ui/ent_no_select_dlg.h"
#include "record_ui/ent_ui.h"
#include "record_ui/record_navigation.h"
#include "storage/ent.h"
#include "storage/ent_scope.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"
#include "storage/reg_index.h"
#include "ui/message_box.h"
#include "ui/progress_wnd.h"

#include <map>
#include <vector>

// While this is null, DeleteEnts returns FALSE without asking anything.
BOOL (*g_pfnChooseRecordsToDelete)(CWnd*, CRegIndex*, LPARAM, LPARAM, CEntScope&) = nullptr;

// ---- a new record

BOOL NewEntFromTemplate(CReg& reg, const CEnt* pTemplate, const CFieldValArray* pPresets, DWORD dwSheetFlags,
                        LPARAM lSheetArg, std::unique_ptr<CRegDocBatchUpdate>& pBatch, DWORD* pnNewRecord)
{
    // Set first, so that a failed or cancelled creation leaves NO_RECORD with the caller.
    if (pnNewRecord != nullptr)
        *pnNewRecord = NO_RECORD;
    CRegDocBase* pDoc = reg.GetDocument();
    const CEntConfig* pConfig = reg.GetConfig();
    if (pDoc != nullptr)
        pDoc->BeginChange(0);
    BOOL bResult = FALSE;
    // Presets supply values for a blank record only. With a template they are not passed on and
    // serve below as a list of fields to keep.
    CEnt* pEnt = reg.AddNewEnt(pTemplate, pTemplate == nullptr ? pPresets : nullptr);
    if (pEnt != nullptr) {
        if (pTemplate != nullptr) {
            // The fields named by the presets are exempted from the clearing of the copy. Null
            // entries are skipped, and without presets the list stays empty, so no field is
            // exempted.
            CFieldArray keep;
            for (INT_PTR i = 0; pPresets != nullptr && i < pPresets->GetSize(); ++i) {
                if (const CFieldVal* pValue = pPresets->GetAt(i))
                    keep.Add(pValue->m_nField);
            }
            pEnt->ClearOccasionFields(keep, TEXT_OCCASION_INSERT);
        }
        pEnt->ApplyTextFieldSettings(TEXT_OCCASION_INSERT);
        CString strTitle;
        strTitle.Format("New %s", pConfig != nullptr ? LPCTSTR(pConfig->m_strSingular) : "");
        if (pTemplate != nullptr)
            strTitle += " (based on " + reg.GetRecordName(DWORD(pTemplate->GetRecordNumber())) + ")";
        MakeTitleCase(strTitle);
        // A record type without an edit sheet leaves bResult FALSE, so the new record is discarded
        // as after a cancel.
        if (std::unique_ptr<CEntEditSheetRun> pSheet =
                CreateEntUi(*pEnt)->CreateEditSheet(1, dwSheetFlags, strTitle, lSheetArg))
            bResult = pSheet->RunModal() != 0;
        // The batch is opened before the store so that the store falls inside it. It belongs to
        // the caller's holder and outlives this function; one already there is reused, so several
        // commands can share a batch.
        if (!pBatch)
            pBatch = std::make_unique<CRegDocBatchUpdate>(pDoc);
        // The number is read before the register takes the record back, because pEnt is not to be
        // used after that call.
        const DWORD n = DWORD(pEnt->GetRecordNumber());
        reg.StoreOrDiscardNewEnt(pEnt, bResult);
        if (bResult && pnNewRecord != nullptr)
            *pnNewRecord = n;
    }
    // The period opened above is closed on every path, also when no record could be made; bResult
    // tells the document whether anything came of it.
    if (pDoc != nullptr) {
        pDoc->EndChange(bResult);
        if (bResult)
            pDoc->SetModifiedFlag();
    }
    return bResult;
}

// ---- existing records in their sheets

namespace {

// "%s Details" or "New %s" with the record type's word and " - " and the subtitle, in
// title case.
CString SheetTitle(const char* pszFormat, const CEntConfig* pConfig, LPCTSTR pszSubtitle)
{
    // With the singular "dog" and the subtitle "litter", "%s Details" gives "dog Details - litter"
    // before the title case is applied. A null or empty subtitle adds no dash.
    CString strTitle;
    strTitle.Format(pszFormat, pConfig != nullptr ? LPCTSTR(pConfig->m_strSingular) : "");
    if (pszSubtitle != nullptr && *pszSubtitle != '\0')
        strTitle += CString(" - ") + pszSubtitle;
    MakeTitleCase(strTitle);
    return strTitle;
}

} // namespace

// The caller must pass a returned copy to StoreOrReleaseEditedEnt together with bChanged, whatever
// the user answered. The sheet is destroyed on return, so it is gone before the copy is stored or
// released.
CEnt* RunDetailsSheet(CReg& reg, DWORD nRecord, DWORD dwSheetFlags, LPARAM lSheetArg, LPCTSTR pszSubtitle,
                      BOOL& bChanged)
{
    bChanged = FALSE;
    CEnt* pCopy = reg.LoadEntForEdit(nRecord);
    if (pCopy == nullptr)
        return nullptr;
    // Applied before the sheet opens, so the user sees the updated texts. The result is remembered
    // because the sheet may report no change of its own.
    const BOOL bTextsChanged = pCopy->ApplyTextFieldSettings(TEXT_OCCASION_UPDATE);
    std::unique_ptr<CEntEditSheetRun> pSheet = CreateEntUi(*pCopy)->CreateEditSheet(
        0, dwSheetFlags, SheetTitle("%s Details", reg.GetConfig(), pszSubtitle), lSheetArg);
    // Changed texts count only after a confirmed sheet: a cancel, or a record type without a
    // sheet, leaves bChanged FALSE and the text changes go with the copy.
    if (!pSheet)
        ::MessageBeep(MB_OK);
    else if (pSheet->RunModal() != 0)
        bChanged = bTextsChanged || pSheet->IsRecordChanged();
    return pCopy;
}

BOOL ShowRecordDetails(CReg& reg, DWORD nRecord, DWORD dwSheetFlags, LPARAM lSheetArg,
                       std::unique_ptr<CRegDocBatchUpdate>& pBatch, LPCTSTR pszSubtitle)
{
    // A record is never edited twice at once, and a damaged one not at all.
    if (reg.IsChangeOpen() || nRecord > 0xFFFFF || !reg.IsAllocated(nRecord) || reg.IsDamaged(nRecord))
        return FALSE;
    CRegDocBase* pDoc = reg.GetDocument();
    if (pDoc != nullptr)
        pDoc->BeginChange(0);
    BOOL bChanged = FALSE;
    CEnt* pCopy = RunDetailsSheet(reg, nRecord, dwSheetFlags, lSheetArg, pszSubtitle, bChanged);
    // Opened after the sheet has closed and before the store, so the batch does not span the time
    // the user spends editing.
    if (!pBatch)
        pBatch = std::make_unique<CRegDocBatchUpdate>(pDoc);
    if (pCopy != nullptr)
        reg.StoreOrReleaseEditedEnt(pCopy, bChanged);
    if (pDoc == nullptr)
        return bChanged;
    // The count is read before EndChange closes the period. It covers the document's changes and
    // not this edit alone, so the result can be TRUE after a cancelled sheet, while the modified
    // flag below follows this edit only.
    const BOOL bResult = pDoc->GetChangeCount() > 0;
    pDoc->EndChange(bResult);
    if (bChanged)
        pDoc->SetModifiedFlag();
    return bResult;
}

BOOL UpdateRecordInDocument(CRegDocBase& doc, int nRegister, DWORD nRecord)
{
    CReg* pReg = doc.GetReg(nRegister);
    if (pReg == nullptr)
        return FALSE;
    // The batch of the edit ends when this returns, after the views were told.
    std::unique_ptr<CRegDocBatchUpdate> pBatch;
    const BOOL bChanged = ShowRecordDetails(*pReg, nRecord, 0, 0, pBatch);
    if (bChanged)
        doc.UpdateAllViewsAndRecordHistory();
    return bChanged;
}

// Unlike ShowRecordDetails, this does not refuse an open change, since it is called from within
// one; it starts no change period and no batch and leaves the modified flag alone.
BOOL ShowLinkedRecordDetails(CReg& reg, DWORD nRecord, DWORD dwSheetFlags, LPCTSTR pszSubtitle)
{
    if (nRecord > 0xFFFFF || !reg.IsAllocated(nRecord)) {
        ::MessageBeep(MB_OK);
        return FALSE;
    }
    BOOL bChanged = FALSE;
    // When no copy could be loaded, bChanged is still FALSE and there is nothing to release.
    if (CEnt* pCopy = RunDetailsSheet(reg, nRecord, dwSheetFlags, 0, pszSubtitle, bChanged))
        reg.StoreOrReleaseEditedEnt(pCopy, bChanged);
    return bChanged;
}

BOOL AddLinkedRecord(CReg& reg, DWORD dwAdapterArg, DWORD dwSheetFlags, LPCTSTR pszSubtitle, DWORD& nNewRecord)
{
    // NO_RECORD stays in place on each path that does not store a record, so the caller cannot
    // link to a discarded one.
    nNewRecord = NO_RECORD;
    CString strReason;
    CEnt* pEnt = reg.AddNewEnt(nullptr, nullptr, &strReason, dwAdapterArg);
    if (pEnt == nullptr) {
        ShowWarning(nullptr, 0, "Unable to add new record: %s", LPCTSTR(strReason));
        return FALSE;
    }
    pEnt->ApplyTextFieldSettings(TEXT_OCCASION_INSERT);
    BOOL bConfirmed = FALSE;
    // Without a sheet there is nothing to confirm, so the beep is followed by the discard below.
    if (std::unique_ptr<CEntEditSheetRun> pSheet =
            CreateEntUi(*pEnt)->CreateEditSheet(1, dwSheetFlags, SheetTitle("New %s", reg.GetConfig(), pszSubtitle), 0))
        bConfirmed = pSheet->RunModal() != 0;
    else
        ::MessageBeep(MB_OK);
    const DWORD n = DWORD(pEnt->GetRecordNumber());
    reg.StoreOrDiscardNewEnt(pEnt, bConfirmed);
    if (bConfirmed)
        nNewRecord = n;
    return bConfirmed;
}

// ---- deleting records

namespace {

// The record type's singular or plural word for a count.
CString TypeWord(const CEntConfig* pConfig, int nCount)
{
    // Zero takes the plural, as does any count other than 1. Without a configuration the word is
    // empty and the messages simply lack it.
    if (pConfig == nullptr)
        return CString();
    return nCount == 1 ? pConfig->m_strSingular : pConfig->m_strPlural;
}

// A slot is associated when its link field is required: the referring record cannot stand without
// its target, so the messages announce it as deleted and not as merely unlinked. A slot without a
// link field is not associated.
BOOL IsAssociatedSlot(const CEntConfig* pConfig, int nSlot)
{
    if (pConfig == nullptr)
        return FALSE;
    const EField nLink = pConfig->GetLinkFieldOfSlot(nSlot);
    return nLink != field_none && (pConfig->GetFieldFlags(nLink) & FIELDFLAG_REQUIRED) != 0;
}

} // namespace

// Each refusal or cancel returns before the batch is opened, so the database and the holder are
// then untouched. A record without incoming links needs one confirmation; otherwise the links are
// explained and a second round of questions follows.
BOOL RemoveEnt(CReg& reg, CWnd* pParent, std::unique_ptr<CRegDocBatchUpdate>& pBatch, DWORD nRecord)
{
    // A damaged record may stand in the indexes under values it no longer shows: the
    // check and repair takes it out, and mends the rest with it.
    if (reg.IsChangeOpen() || !reg.IsAllocated(nRecord) || reg.IsDamaged(nRecord))
        return FALSE;
    const CString strSingular = TypeWord(reg.GetConfig(), 1);
    const CString strName = reg.GetRecordName(nRecord);
    if (!AskWarningYesNoDefaultNoWithCaption(nullptr, nullptr,
                                             "Are you sure you want to remove the %s '%s' permanently?",
                                             LPCTSTR(strSingular), LPCTSTR(strName)))
        return FALSE;
    CEnt* pEnt = reg.GetEnt(nRecord);
    // Filled with the number of incoming links per source. The map is sorted by key, so the
    // message lists the sources by register and then by slot.
    std::map<DWORD, int> summary;
    pEnt->CountBackrefsBySource(summary);
    DWORD nReplacement = NO_RECORD;
    if (!summary.empty()) {
        CString strMessage = strName + " is linked to ";
        int nLinks = 0;
        CStringArray associated;
        int nPart = 0;
        for (const auto& [nKey, nCount] : summary) {
            // The key packs register and slot as register * 64 + slot: key 131 is register 2, slot
            // 3, because 131 / 64 is 2 with 3 left over.
            const int nRegister = int(nKey / 64);
            const int nSlot = int(nKey % 64);
            const CReg* pReferring = reg.GetRegisterAt(nRegister);
            const CEntConfig* pConfig = pReferring != nullptr ? pReferring->GetConfig() : nullptr;
            // Three parts read "A, B and C": before the second, nPart is 1 and 1 + 1 is not 3,
            // which gives a comma; before the third, 2 + 1 is 3, which gives "and".
            if (nPart > 0)
                strMessage += nPart + 1 == int(summary.size()) ? " and " : ", ";
            ++nPart;
            CString strPart;
            // Associated records are gathered by word and left out of nLinks, which counts just
            // the links that can go while their record stays. The wording below depends on keeping
            // the two apart.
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
        // With a single record in the register there is no other to move the links to, so the
        // replacement question is left out and a plain yes or no remains.
        if (reg.GetAllocationMap().GetCount() == 1) {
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
            // Yes moves the links to a record chosen next, No deletes them after one more
            // confirmation, and any other answer gives up the removal.
            if (nAnswer == IDYES) {
                CString strPrompt;
                strPrompt.Format("Please select the %s that is to replace existing links to %s '%s'.",
                                 LPCTSTR(strSingular), LPCTSTR(strSingular), LPCTSTR(strName));
                CEntNoSelectDlg dialog(IDD_ENT_NO_SELECT_HELP, pParent);
                dialog.m_pIndex = reg.FindIndexByName("d-uniq");
                // The record being deleted is kept out of the choice, and the result is checked
                // against it again below, since links moved to it would be lost with it.
                dialog.m_excluded.push_back(nRecord);
                dialog.m_strTitle = "Replace Link";
                dialog.m_strPrompt = strPrompt;
                if (dialog.DoModal() != IDOK || dialog.m_nSelectedRecord == nRecord ||
                    !reg.IsAllocated(dialog.m_nSelectedRecord))
                    return FALSE;
                // This stays NO_RECORD on the other paths, which tells DeleteEnt that there is no
                // replacement.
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
    CRegDocBase* pDoc = reg.GetDocument();
    // The holder gets a fresh batch here even if it held one, unlike in the edit commands, which
    // reuse it. It must exist before DeleteEnt so that the deletion falls inside it.
    pBatch = std::make_unique<CRegDocBatchUpdate>(pDoc);
    reg.DeleteEnt(nRecord, nReplacement);
    if (pDoc != nullptr)
        pDoc->SetModifiedFlag();
    return TRUE;
}

// Works from the configurations alone: it names the record types that could be affected, whether
// or not the chosen records have such links. The final question is appended even when no type is
// named.
void AppendAssociatedDeleteWarning(const CReg& reg, CString& strMessage)
{
    CStringArray names;
    const std::vector<CReg*>* pRegisters = reg.GetRegisterList();
    const int nRegisters = pRegisters != nullptr ? int(pRegisters->size()) : 0;
    for (int r = 0; r < nRegisters; ++r) {
        const CReg* pOther = (*pRegisters)[size_t(r)];
        // The register's own records are not announced as associated, even where they link to each
        // other.
        if (pOther == &reg || pOther == nullptr || pOther->GetConfig() == nullptr)
            continue;
        const CEntConfig* pConfig = pOther->GetConfig();
        const CDWordArray& slots = pConfig->GetLinkSlots();
        for (INT_PTR s = 0; s < slots.GetSize(); ++s) {
            const int nSlot = int(slots[s]);
            if (pConfig->GetLinkTargetReg(nSlot) == reg.GetRegisterPosition() && IsAssociatedSlot(pConfig, nSlot)) {
                names.Add(pConfig->m_strPlural);
                // One matching slot is enough; going on would name the type twice if it had two
                // required links to this register.
                break;
            }
        }
    }
    if (names.GetSize() > 0)
        strMessage += "\n\nAssociated " + JoinWithAnd(names) + " will also be automatically deleted.";
    strMessage += "\n\nAre you *absolutely* sure you want to do this?";
}

BOOL DeleteEnts(CReg& reg, CWnd* pParent, std::unique_ptr<CRegDocBatchUpdate>& pBatch, CRegIndex* pIndex, LPARAM lArg1,
                LPARAM lArg2)
{
    // Checked before the choice dialog, so the user is not asked to pick records that could not be
    // deleted.
    if (reg.IsChangeOpen())
        return FALSE;
    CEntScope scope;
    if (g_pfnChooseRecordsToDelete == nullptr || !g_pfnChooseRecordsToDelete(pParent, pIndex, lArg1, lArg2, scope))
        return FALSE;
    // The deletions change the index being walked: the scope's records are taken first.
    std::vector<DWORD> records;
    for (DWORD n = scope.First(); n < NO_RECORD; n = scope.Next())
        records.push_back(n);
    if (records.empty())
        return FALSE;
    // One record gets the fuller dialogue of RemoveEnt, with its links explained and a replacement
    // offered. The deletion of several offers no replacement.
    if (records.size() == 1)
        return RemoveEnt(reg, pParent, pBatch, records.front());
    CString strMessage;
    strMessage.Format("You are about to delete the details of %d %s in the current database.", int(records.size()),
                      LPCTSTR(TypeWord(reg.GetConfig(), int(records.size()))));
    AppendAssociatedDeleteWarning(reg, strMessage);
    if (!AskWarningYesNoDefaultNoWithCaption(nullptr, nullptr, "%s", LPCTSTR(strMessage)))
        return FALSE;
    CRegDocBase* pDoc = reg.GetDocument();
    if (CRecordNavigation* pNavigation = CRecordNavigation::Of(pDoc))
        pNavigation->RepaintActiveView();
    // One batch spans all the deletions, and it stays open in the caller's holder after the
    // return.
    pBatch = std::make_unique<CRegDocBatchUpdate>(pDoc);
    CProgressWnd progress;
    progress.Register();
    progress.Show(pParent, 0, "Deleting Records...", "", PWF_TITLE | PWF_PROGRESS);
    // The range is the number of records chosen, and nDone also counts those skipped or kept, so
    // the bar reaches its end in any case.
    progress.SetRange(0, int(records.size()));
    int nDone = 0, nDamaged = 0;
    for (DWORD n : records) {
        // Records that went with an associated record are gone already; a damaged one stays.
        if (reg.IsAllocated(n) && !reg.DeleteEnt(n, NO_RECORD))
            ++nDamaged;
        // The cache is trimmed after every hundredth record to bound its growth in a long run: 250
        // records trim it at 100 and at 200.
        if (++nDone % 100 == 0)
            reg.TrimRecordCache();
        progress.SetPos(nDone);
    }
    // The progress window is closed before the warning below can appear.
    progress.DestroyWindow();
    if (pDoc != nullptr)
        pDoc->SetModifiedFlag();
    // Records that were kept are reported, but the result is still TRUE because the command was
    // carried out.
    if (nDamaged > 0) {
        CString strKept;
        strKept.Format(nDamaged == 1 ? "%d %s was not deleted: it is damaged and cannot be changed."
                                     : "%d %s were not deleted: they are damaged and cannot be changed.",
                       nDamaged, LPCTSTR(TypeWord(reg.GetConfig(), nDamaged)));
        strKept += "\n\nTo remove damaged records and check the rest of the database, use the 'Repair Database' "
                   "option on the Database menu.";
        ShowWarning(nullptr, 0, "%s", LPCTSTR(strKept));
    }
    return TRUE;
}
