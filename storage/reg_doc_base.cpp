/*
 * Ties a document's registers into one change period, so that they begin, commit or revert their
 * changes together. BeginChange notes the modified flag and change mark and opens each register's
 * period; EndChange closes it through RunEndSteps, once for a revert and twice for a commit, with
 * the record types reacting between the two rounds. Batches and deletions are nesting counters
 * whose last end triggers the repaint hook or the reindexing. The paging file is shared by the
 * registers: it is made on the first request and closed after a commit or with the document.
 */
#include "storage/reg_doc_base.h"

#include "foundation/progress_report.h"
#include "platform/core/file.h"
#include "storage/ent.h"
#include "storage/paging_file.h"
#include "storage/reg.h"
#include "storage/reg_change_period.h"
#include "storage/reg_transient_state.h"
#include "storage/smart_ent_no_array.h"

namespace {

// The registers' change counters (records stored or committed since loading) from
// which on the document counts as extensively changed.
constexpr int kExtensiveChanges = 5;

} // namespace

CRegDocBase::CRegDocBase()
    : m_nVerifyRegister(-1), m_bChangeOpen(FALSE), m_nChangeKind(0), m_bModifiedAtBegin(FALSE),
      m_bChangeMarkAtBegin(FALSE), m_nStoredChanges(0), m_nDeletions(0), m_nBatchCount(0), m_nDeleteNesting(0),
      m_bDocModified(FALSE), m_bChangeMark(FALSE)
{}

// The registers are held as plain pointers and are not deleted here.
CRegDocBase::~CRegDocBase() { ClosePagingFile(); }

int CRegDocBase::AddReg(CReg* pRegister)
{
    // The size before the append is the new position: the first register gets 0, the second 1.
    // EndChange also relies on this order.
    const int nPosition = int(m_registers.size());
    m_registers.push_back(pRegister);
    pRegister->SetDocument(this, nPosition);
    return nPosition;
}

CReg* CRegDocBase::GetReg(int nPosition) const
{
    return nPosition >= 0 && nPosition < GetRegCount() ? m_registers[size_t(nPosition)] : nullptr;
}

void CRegDocBase::InitRegistersByEntityType()
{
    for (CReg* pReg : m_registers) {
        if (pReg->GetPrototype() != nullptr)
            pReg->GetPrototype()->SetUpRegister(pReg);
    }
}

// ---- change periods

void CRegDocBase::BeginChange(int nChangeKind)
{
    for (CReg* pReg : m_registers)
        pReg->GetTransientState()->OnChangeBegin(nChangeKind);
    m_bChangeOpen = TRUE;
    m_nChangeKind = nChangeKind;
    for (CReg* pReg : m_registers)
        pReg->BeginChange(nChangeKind);
    // Read after the registers have begun, so whatever beginning did to the flag or the mark
    // belongs to the state a revert returns to.
    m_bModifiedAtBegin = IsModified();
    m_bChangeMarkAtBegin = GetChangeMark();
}

void CRegDocBase::SetModifiedBeyondChange()
{
    SetModifiedFlag(TRUE);
    // A revert writes m_bModifiedAtBegin back into the flag, so setting the flag alone would be
    // undone by it.
    if (m_bChangeOpen)
        m_bModifiedAtBegin = TRUE;
}

// Deleted records are not counted: a register with 2 added and 3 updated records contributes 5.
int CRegDocBase::GetChangeCount() const
{
    int nCount = 0;
    for (CReg* pReg : m_registers)
        nCount +=
            pReg->GetChangePeriod().GetAddedList().GetCount() + pReg->GetChangePeriod().GetUpdatedList().GetCount();
    return nCount;
}

BOOL CRegDocBase::RunEndSteps(BOOL bCommit, CProgressReport* pProgress)
{
    if (pProgress != nullptr) {
        int nWork = 0;
        for (CReg* pReg : m_registers)
            nWork += pReg->GetChangePeriod().EstimateEndWork(bCommit);
        // A second round with nothing to do leaves the bar of the first where it ended.
        if (nWork > 0)
            pProgress->SetRange(0, nWork);
    }
    // The step loop is the outer one: every register finishes step n before any register starts
    // step n + 1. Swapping the loops would let one register finish while the others had not begun.
    for (int nStep = 0; nStep <= 5; ++nStep) {
        for (CReg* pReg : m_registers)
            pReg->EndChangeStep(bCommit, nStep, pProgress);
    }
    BOOL bClean = TRUE;
    for (CReg* pReg : m_registers) {
        const CRegChangePeriod& period = pReg->GetChangePeriod();
        const int nFailure = period.GetPagingFailure();
        if (nFailure == PAGING_OK)
            continue;
        // One failing register makes the whole result FALSE, but the loop goes on, so each
        // register that failed shows its own text.
        bClean = FALSE;
        CString strText = GetPagingErrorText(nFailure) +
                          "\n\nThe earlier versions of some changed records could not be read back from a "
                          "temporary file.";
        const int nLeft = period.GetUnrecoveredCount();
        if (bCommit && nLeft == 0)
            strText += " They were taken from memory instead, and the changes are kept.";
        else if (bCommit) {
            CString strLeft;
            strLeft.Format(" The links of %d records could not be brought up to date: please check and repair the "
                           "database.",
                           nLeft);
            strText += strLeft;
        } else if (nLeft == 0)
            strText += " They were restored from memory instead, and the change is undone.";
        else {
            CString strLeft;
            strLeft.Format(" %d records could not be restored and keep their changes.", nLeft);
            strText += strLeft;
        }
        ShowPagingFailure(strText);
    }
    return bClean;
}

BOOL CRegDocBase::EndChange(BOOL bCommit, CProgressReport* pProgress)
{
    // Keeps the batch count raised until the function returns, by either path. If this is the
    // outermost batch, OnBatchEnded therefore runs after OnChangeCommitted.
    CRegDocBatchUpdate batch(this);
    m_nVerifyRegister = -1;
    m_bChangeOpen = FALSE;
    std::vector<CSmartEntNoArray> added;
    std::vector<CSmartEntNoArray> updated;
    for (CReg* pReg : m_registers) {
        CRegTransientState* pState = pReg->GetTransientState();
        CRegChangePeriod& period = pReg->GetChangePeriod();
        if (bCommit) {
            pState->OnChangeCommitted(m_nChangeKind, period.GetAddedList(), period.GetUpdatedList());
            // Copies are kept, one pair per register in list order, because the second round hands
            // them out by the same index after the first round has ended the periods.
            added.push_back(period.GetAddedList());
            updated.push_back(period.GetUpdatedList());
        } else
            pState->OnChangeReverted(period.GetAddedList(), period.GetUpdatedList());
    }
    BOOL bClean = RunEndSteps(bCommit, pProgress);
    if (!bCommit) {
        // Written after the steps, so that nothing they did to the mark or the flag survives the
        // revert.
        SetChangeMark(m_bChangeMarkAtBegin);
        SetModifiedFlag(m_bModifiedAtBegin);
        return bClean;
    }
    // The record types react to the committed records, and may change further records
    // in a second round of the same kind.
    m_bChangeOpen = TRUE;
    for (size_t r = 0; r < m_registers.size(); ++r) {
        CReg* pReg = m_registers[r];
        pReg->BeginChange(m_nChangeKind);
        pReg->GetChangePeriod().GetAddedToNotifyList().Swap(added[r]);
        pReg->GetChangePeriod().GetUpdatedToNotifyList().Swap(updated[r]);
    }
    // Passes repeat until one finds both lists empty in every register. A reaction that fills a
    // list again, even of a register already passed, is served in the next pass.
    for (BOOL bAny = TRUE; bAny;) {
        bAny = FALSE;
        for (CReg* pReg : m_registers) {
            CRegChangePeriod& period = pReg->GetChangePeriod();
            if (period.GetAddedToNotifyList().GetCount() == 0 && period.GetUpdatedToNotifyList().GetCount() == 0)
                continue;
            // Taken out of the register, which is left with empty lists.
            CSmartEntNoArray addedNow;
            CSmartEntNoArray updatedNow;
            // Swapped out before the call, so that records noted during the reaction go into fresh
            // lists and not into the ones being worked through.
            addedNow.Swap(period.GetAddedToNotifyList());
            updatedNow.Swap(period.GetUpdatedToNotifyList());
            pReg->GetTransientState()->OnRecordsChanged(m_nChangeKind, addedNow, updatedNow);
            bAny = TRUE;
        }
    }
    m_bChangeOpen = FALSE;
    if (!RunEndSteps(TRUE, pProgress))
        bClean = FALSE;
    for (CReg* pReg : m_registers)
        pReg->GetTransientState()->ClearModified();
    ClosePagingFile();
    int nChanges = 0;
    for (CReg* pReg : m_registers)
        nChanges += pReg->GetChangePeriod().GetChangeCounter();
    // The counters are summed over the registers: 2 and 3 reach the limit of 5 and set the mark, 2
    // and 2 leave it as it is.
    if (nChanges >= kExtensiveChanges)
        SetChangeMark(TRUE);
    OnChangeCommitted();
    return bClean;
}

// ---- batches and deletions

void CRegDocBase::EndBatch()
{
    // At zero the first test fails, so a surplus call neither takes the count below zero nor
    // repaints.
    if (m_nBatchCount > 0 && --m_nBatchCount == 0)
        OnBatchEnded();
}

void CRegDocBase::EndDelete(BOOL bTrim)
{
    // With two nested deletions the inner end takes the count from 2 to 1 and returns; the outer
    // one reaches 0 and reindexes every register.
    if (--m_nDeleteNesting > 0)
        return;
    m_nDeleteNesting = 0;
    for (CReg* pReg : m_registers)
        pReg->ReindexChangedRecords(bTrim);
}

void CRegDocBase::UnindexChangedRecords(BOOL bTrim)
{
    for (CReg* pReg : m_registers)
        pReg->UnindexChangedRecords(bTrim);
}

void CRegDocBase::TrimRecordCaches(BOOL bForce)
{
    for (CReg* pReg : m_registers)
        pReg->TrimRecordCache(bForce);
}

// ---- the paging file

CFile* CRegDocBase::GetPagingFile()
{
    if (m_pPagingFile != nullptr)
        return m_pPagingFile.get();
    m_pPagingName = std::make_unique<CTempFile>();
    m_pPagingName->MakeTempFileName();
    // Buffered: a large change pages out and reads back many small versions.
    auto pFile = std::make_unique<CPagingFile>();
    if (!pFile->Open(m_pPagingName->GetName(), CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary)) {
        // Tried again at the next request; the caller copes without it meanwhile.
        m_pPagingName.reset();
        return nullptr;
    }
    m_pPagingFile = std::move(pFile);
    return m_pPagingFile.get();
}

// Can be called repeatedly: without an open file the resets have nothing to release. The file
// object goes before the name object, so the file is closed before its temporary name is given up.
void CRegDocBase::ClosePagingFile()
{
    if (m_pPagingFile != nullptr)
        m_pPagingFile->Abort();
    m_pPagingFile.reset();
    m_pPagingName.reset();
}

// ---- CRegDocBatchUpdate

CRegDocBatchUpdate::CRegDocBatchUpdate(CRegDocBase* pDoc) : m_pDoc(pDoc)
{
    if (m_pDoc != nullptr)
        m_pDoc->BeginBatch();
}

// Runs however the scope is left, so each BeginBatch of the constructor gets its EndBatch.
CRegDocBatchUpdate::~CRegDocBatchUpdate()
{
    if (m_pDoc != nullptr)
        m_pDoc->EndBatch();
}
