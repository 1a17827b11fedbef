// The end of a pass: the links to records that came later in the source, the links
// found by a text of the linked record, and the values written into linked records.
#include "fields/ent_config.h"
#include "foundation/progress_report.h"
#include "interchange/import_key_match.h"
#include "interchange/import_pass.h"
#include "interchange/import_run.h"
#include "storage/ent.h"
#include "storage/record_engine_ui.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"
#include "storage/reg_field_val_getter.h"

#include <algorithm>

namespace {

// The document trims its record caches after every so many queued items.
constexpr int kTrimEvery = 101;
// At most this many (field, register) text lookups are built per pass.
constexpr size_t kMaxTextLookups = 100;

// The sort and the binary search in FindRecordByText both use this order; with different orders
// the search would miss entries.
bool TextLess(const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; }

// Moves the progress on by the items done since it last moved (every kTrimEvery items:
// moving the bar lets the window pump its messages).
void Advance(CProgressReport* pProgress, int nItems)
{
    if (pProgress != nullptr)
        pProgress->SetPos(pProgress->GetPos() + nItems);
}

} // namespace

// Turns a CException from an item into a reported failure. Whether the items succeed, fail or
// throw one, both queues end up empty, so nothing is left to be applied a second time.
BOOL CImportPass::ProcessQueues(CProgressReport* pProgress)
{
    CBusyIndicator busy;
    try {
        return ProcessQueueItems(pProgress);
    } catch (CException* pException) {
        // A change that cannot be kept: the run takes the period back.
        AfxCatchGuard caught(pException);
        m_run.GetDecisions().ReportFailure(*pException);
        m_queue.Clear();
        m_queue2.DeleteAll();
        return FALSE;
    }
}

// Works in three sweeps whose order matters: links by key, links by text, then values. The last
// sweep reads each link from the stored record to learn where a value goes, so the links must be
// in place first. The first item that returns FALSE ends the work.
BOOL CImportPass::ProcessQueueItems(CProgressReport* pProgress)
{
    BOOL bAll = TRUE;
    int nDone = 0;
    // The second queue counts double because two sweeps walk it: 250 links and 40 value items give
    // a range of 0 to 330.
    if (pProgress != nullptr)
        pProgress->SetRange(0, int(m_queue.GetSize() + 2 * m_queue2.GetSize()));
    // Each link is taken out of the queue as its own item, which the queue copies its
    // values into.
    CImportQueueItem item;
    for (INT_PTR i = 0; i < m_queue.GetSize(); ++i) {
        const CImportQueuedLinks::CLink link = m_queue.Get(i, item.m_values);
        item.m_nRegister = link.nRegister;
        item.m_nRecord = link.nRecord;
        item.m_nLinkField = link.nLinkField;
        if (!ResolveQueueItem(item)) {
            bAll = FALSE;
            break;
        }
        // Trimming waits until an item is finished, when the record it opened for editing has been
        // committed or released.
        if (++nDone % kTrimEvery == 0) {
            TrimCaches();
            Advance(pProgress, kTrimEvery);
        }
    }
    // Adds what the steps of 101 left over: after 250 items the bar has moved 202, and this adds
    // the other 48.
    Advance(pProgress, nDone % kTrimEvery);
    m_queue.Clear();
    if (!bAll) {
        m_queue2.DeleteAll();
        return FALSE;
    }
    nDone = 0;
    // This sweep finishes before any value is applied, so the text lookups it builds do not depend
    // on which values have been written so far.
    for (INT_PTR i = 0; i < m_queue2.GetSize(); ++i) {
        LinkQueueItem2ByText(*static_cast<CImportQueueItem2*>(m_queue2.GetAt(i)));
        if (++nDone % kTrimEvery == 0) {
            TrimCaches();
            Advance(pProgress, kTrimEvery);
        }
    }
    Advance(pProgress, nDone % kTrimEvery);
    nDone = 0;
    for (INT_PTR i = 0; i < m_queue2.GetSize(); ++i) {
        std::unique_ptr<CImportQueueItem2> pItem(static_cast<CImportQueueItem2*>(m_queue2.GetAt(i)));
        // The item now belongs to pItem and is freed at the end of its turn. Without the null,
        // DeleteAll below would delete it again.
        m_queue2.SetAt(i, nullptr);
        if (!ApplyQueueItem2(*pItem)) {
            bAll = FALSE;
            break;
        }
        if (++nDone % kTrimEvery == 0) {
            TrimCaches();
            Advance(pProgress, kTrimEvery);
        }
    }
    Advance(pProgress, nDone % kTrimEvery);
    m_queue2.DeleteAll();
    return bAll;
}

// Finds or makes the target of one queued link and stores the link. A link without a target
// register, or a record that cannot be loaded, counts as done; FALSE is returned only when a new
// target cannot be created.
BOOL CImportPass::ResolveQueueItem(CImportQueueItem& item)
{
    CReg* pReg = m_pDocument->GetReg(item.m_nRegister);
    CReg* pTarget = pReg->GetLinkedRegister(item.m_nLinkField);
    if (pTarget == nullptr)
        return TRUE;
    // From here on, each return must either commit or release pEnt.
    CEnt* pEnt = pReg->LoadEntForEdit(item.m_nRecord);
    if (pEnt == nullptr)
        return TRUE;
    CImportKeyMatch match(pTarget);
    for (INT_PTR i = 0; i < item.m_values.GetSize(); ++i)
        match.AddValue(*item.m_values.GetAt(i));
    // The search is made now, not when the link was queued, so it can find a record that was read
    // later or made for an earlier queued link.
    DWORD nTarget = match.FindFirstRecord();
    if (nTarget == NO_RECORD) {
        CString strError;
        CEnt* pNew = pTarget->AddNewEnt(nullptr, nullptr, &strError, GetLinkRecordKind(*pReg, item.m_nLinkField));
        if (pNew == nullptr) {
            m_run.GetDecisions().Warn(nullptr, "Unable to create record: " + strError);
            pReg->ReleaseEditedEnt(pEnt);
            return FALSE;
        }
        pNew->StampCreated();
        pNew->ApplyTextFieldSettings(TEXT_OCCASION_IMPORT);
        const int nTargetReg = RegisterIndex(pTarget);
        const CEntConfig* pTargetConfig = pTarget->GetConfig();
        for (INT_PTR i = 0; i < item.m_values.GetSize(); ++i) {
            const CFieldVal* pValue = item.m_values.GetAt(i);
            // Computed fields take part in the match above but are not written to the new record.
            // Only fields that SetFieldFromValue accepts are counted.
            if (pValue->IsSet() && !pTargetConfig->m_computedFields.Contains(pValue->m_nField) &&
                pNew->SetFieldFromValue(*pValue))
                m_run.CountField(nTargetReg, pValue->m_nField);
        }
        nTarget = DWORD(pNew->GetRecordNumber());
        pTarget->InsertEnt(pNew);
        CountAdded(nTargetReg);
    }
    CImportPedigreeCheck& pedigree = m_run.GetPedigreeCheck();
    BOOL bOwn = FALSE;
    BOOL bChanged = FALSE;
    if (pTarget == pReg)
        bChanged = WriteParentLink(*pReg, *pEnt, item.m_nLinkField, nTarget, bOwn);
    else if (pEnt->GetRefField(item.m_nLinkField) != nTarget) {
        pEnt->SetRefField(item.m_nLinkField, nTarget);
        bChanged = TRUE;
    }
    // When record 57 names itself as its parent, bOwn is set and the field is cleared. If that
    // changed the field, the record is still committed below, but it is not noted as linked.
    if (bOwn)
        pedigree.NoteOwnLink(item.m_nRegister, item.m_nRecord, item.m_nLinkField);
    if (!bChanged) {
        pReg->ReleaseEditedEnt(pEnt);
        return TRUE;
    }
    m_run.CountField(item.m_nRegister, item.m_nLinkField);
    pReg->CommitEditedEnt(pEnt);
    if (pTarget == pReg && !bOwn)
        pedigree.NoteLinked(item.m_nRegister, item.m_nRecord);
    return TRUE;
}

// Fills links that are still empty by looking up each value's text in the target register.
// m_linkFields and m_values run in parallel: entry i of one belongs to entry i of the other.
void CImportPass::LinkQueueItem2ByText(CImportQueueItem2& item)
{
    CReg* pReg = m_pDocument->GetReg(item.m_nRegister);
    for (INT_PTR i = 0; i < item.m_values.GetSize(); ++i) {
        const EField nLink = item.m_linkFields.GetAt(i);
        const CFieldVal& value = *item.m_values.GetAt(i);
        if (!SourceHasFieldCached(nLink, value.m_nField))
            continue;
        // An existing link is never replaced. If an item holds two values for one link and the
        // first finds a record, the second is skipped here.
        if (pReg->ReadLinkField(item.m_nRecord, nLink) != NO_RECORD)
            continue;
        CReg* pTarget = pReg->GetLinkedRegister(nLink);
        if (pTarget == nullptr)
            continue;
        const DWORD nFound = FindRecordByText(value.m_nField, RegisterIndex(pTarget), value);
        if (nFound == NO_RECORD)
            continue;
        if (pTarget == pReg && nFound == item.m_nRecord) {
            // A record never links to itself.
            m_run.GetPedigreeCheck().NoteOwnLink(item.m_nRegister, item.m_nRecord, nLink);
            continue;
        }
        CEnt* pEnt = pReg->LoadEntForEdit(item.m_nRecord);
        if (pEnt == nullptr)
            continue;
        // bOwn is not looked at afterwards, because a link to the record itself was turned away
        // above.
        BOOL bOwn = FALSE;
        if (pTarget == pReg)
            WriteParentLink(*pReg, *pEnt, nLink, nFound, bOwn);
        else
            pEnt->SetRefField(nLink, nFound);
        pReg->CommitEditedEnt(pEnt);
        m_run.CountField(item.m_nRegister, nLink);
        CountLinked(item.m_nRegister);
        if (pTarget == pReg)
            m_run.GetPedigreeCheck().NoteLinked(item.m_nRegister, item.m_nRecord);
    }
}

// Writes each value into the record its link points to by now. A value whose link is still empty
// is dropped, and no record is made for it.
BOOL CImportPass::ApplyQueueItem2(CImportQueueItem2& item)
{
    CReg* pReg = m_pDocument->GetReg(item.m_nRegister);
    for (INT_PTR i = 0; i < item.m_values.GetSize(); ++i) {
        const EField nLink = item.m_linkFields.GetAt(i);
        const CFieldVal& value = *item.m_values.GetAt(i);
        const DWORD nTarget = pReg->ReadLinkField(item.m_nRecord, nLink);
        CReg* pTarget = pReg->GetLinkedRegister(nLink);
        if (nTarget == NO_RECORD || pTarget == nullptr)
            continue;
        CEnt* pEnt = pTarget->LoadEntForEdit(nTarget);
        if (pEnt == nullptr)
            continue;
        // An equal or refused value releases the record uncommitted, so it is neither stored nor
        // counted as a field change.
        const CFieldVal* pCurrent = pEnt->FindFieldVal(value.m_nField);
        if ((pCurrent != nullptr && pCurrent->IsEqual(&value)) || !pEnt->SetFieldFromValue(value)) {
            pTarget->ReleaseEditedEnt(pEnt);
            continue;
        }
        m_run.CountField(RegisterIndex(pTarget), value.m_nField);
        pTarget->CommitEditedEnt(pEnt);
    }
    return TRUE;
}

// The first call for a field and register reads every record of that register into a sorted list;
// later calls only search it. The list is not refreshed, so records added or changed afterwards
// are not seen.
DWORD CImportPass::FindRecordByText(EField nField, int nRegister, const CFieldVal& value)
{
    // RegisterIndex gives -1 for a register it does not know, which ends here as not found.
    if (value.IsNotSet() || nRegister < 0 || nRegister >= m_pDocument->GetRegCount())
        return NO_RECORD;
    CTextLookup* pLookup = nullptr;
    for (const auto& pEntry : m_textLookups)
        if (pEntry->nField == nField && pEntry->nRegister == nRegister)
            pLookup = pEntry.get();
    if (pLookup == nullptr) {
        // Lists already built keep working at the limit; a further field and register pair is
        // answered as not found, without a scan.
        if (m_textLookups.size() >= kMaxTextLookups)
            return NO_RECORD;
        auto pNew = std::make_unique<CTextLookup>();
        pNew->nField = nField;
        pNew->nRegister = nRegister;
        CReg* pReg = m_pDocument->GetReg(nRegister);
        const CRegMap& map = pReg->GetAllocationMap();
        for (DWORD n = map.FindNextSet(0); n < NO_RECORD; n = map.FindNextSet(n + 1)) {
            CRegFieldValGetter getter;
            getter.Fetch(pReg, n, nField);
            pNew->entries.emplace_back(getter.GetTextOr(""), n);
        }
        // Equal texts keep the order of their record numbers.
        std::stable_sort(pNew->entries.begin(), pNew->entries.end(),
                         [](const auto& a, const auto& b) { return TextLess(a.first, b.first); });
        pLookup = pNew.get();
        m_textLookups.push_back(std::move(pNew));
    }
    const CString strText = value.GetText();
    const auto found =
        std::lower_bound(pLookup->entries.begin(), pLookup->entries.end(), strText,
                         [](const auto& entry, const CString& text) { return TextLess(entry.first, text); });
    // lower_bound stops at the first entry not below the text, which need not be equal. With Bella
    // (4), BELLA (9) and Rex (2), "bella" gives record 4, while "Max" stops at Rex and is rejected
    // here.
    if (found == pLookup->entries.end() || found->first.CompareNoCase(strText) != 0)
        return NO_RECORD;
    return found->second;
}

BOOL CImportPass::SourceHasFieldCached(EField nLink, EField nField)
{
    // The key is unique only while field numbers stay within 0 to 87: link 3 with field 5 gives
    // 269, and so would link 2 with field 93.
    const int nKey = int(nLink) * 88 + int(nField);
    const auto found = m_sourceFields.find(nKey);
    // Testing for the entry rather than its value lets a FALSE answer be reused too.
    if (found != m_sourceFields.end())
        return found->second;
    const BOOL bHas = m_run.GetSource().SourceHasField(nLink, nField);
    m_sourceFields[nKey] = bHas;
    return bHas;
}
