#include "interchange/import_pass.h"

#include "fields/ent_config.h"
#include "foundation/number_text.h"
#include "foundation/string_lists.h"
#include "interchange/import_key_match.h"
#include "interchange/import_link_memo.h"
#include "interchange/import_run.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"

#include <algorithm>
#include <chrono>
#include <climits>

namespace {

// The Add All loop trims the record caches every so many records.
constexpr int kTrimEvery = 101;
// Add All waits for messages (Cancel, painting) at its first turn and then every so many
// records: looking for them, and the painting they bring, cost more than importing a
// record. Two thousand records take about a tenth of a second, soon enough for Cancel.
constexpr int kPumpEvery = 2048;
// The running count of an Add All is shown for each of its first records, so that the
// start is seen to move.
constexpr int kCountEachUpTo = 100;

// What shows a pass that has no display of its own: nothing.
CImportPassDisplay& NoDisplay()
{
    static CImportPassDisplay noDisplay;
    return noDisplay;
}

// Milliseconds on the steady clock, or on the clock a test set.
long long ShowClockNow()
{
    if (CImportPass::s_pShowClock != nullptr)
        return CImportPass::s_pShowClock();
    const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

int Total(const std::vector<int>& counts)
{
    int nTotal = 0;
    for (int nCount : counts)
        nTotal += nCount;
    return nTotal;
}

} // namespace

// ---- queue items

CImportPass::CImportQueueItem::CImportQueueItem() : m_nRegister(-1), m_nRecord(NO_RECORD), m_nLinkField(field_none) {}

CCloneableObject* CImportPass::CImportQueueItem::Clone() const
{
    CImportQueueItem* pCopy = new CImportQueueItem;
    pCopy->m_nRegister = m_nRegister;
    pCopy->m_nRecord = m_nRecord;
    pCopy->m_nLinkField = m_nLinkField;
    pCopy->m_values.CopyClonesFrom(m_values);
    return pCopy;
}

CImportPass::CImportQueueItem2::CImportQueueItem2() : m_nRegister(-1), m_nRecord(NO_RECORD) {}

CCloneableObject* CImportPass::CImportQueueItem2::Clone() const
{
    CImportQueueItem2* pCopy = new CImportQueueItem2;
    pCopy->m_nRegister = m_nRegister;
    pCopy->m_nRecord = m_nRecord;
    pCopy->m_linkFields = m_linkFields;
    pCopy->m_values.CopyClonesFrom(m_values);
    return pCopy;
}

// ---- the pass

long long (*CImportPass::s_pShowClock)() = nullptr;

CImportPass::CImportPass(CImportRun& run)
    : m_pDocument(run.GetDocument()), m_nRangeStart(0), m_nRangeEnd(0), m_nRecordNumber(1), m_nAmbiguityAnswer(0),
      m_nClashChoice(6), m_bSameForAll(FALSE), m_run(run), m_bPassActive(TRUE), m_bCompleted(FALSE), m_bFinished(FALSE),
      m_bAddingAll(FALSE), m_pLinkMemo(std::make_unique<CImportLinkMemo>())
{
    m_createdTargets.resize(size_t(m_pDocument->GetRegCount()));
    m_run.m_pPass = this;
}

CImportPass::~CImportPass()
{
    m_pDisplay.reset();
    if (m_run.m_pPass == this)
        m_run.m_pPass = nullptr;
    m_queue.Clear();
    m_queue2.DeleteAll();
}

CImportPassDisplay& CImportPass::GetDisplay() const { return m_pDisplay != nullptr ? *m_pDisplay : NoDisplay(); }

void CImportPass::SetDisplay(std::unique_ptr<CImportPassDisplay> pDisplay) { m_pDisplay = std::move(pDisplay); }

// ---- reading

BOOL CImportPass::ReadFirstRecord(BOOL& bError)
{
    bError = FALSE;
    return m_run.GetSource().ReadNextRecord(bError);
}

BOOL CImportPass::ReadNextRecord(BOOL& bError)
{
    ++m_nRecordNumber;
    bError = FALSE;
    if (m_run.GetSource().ReadNextRecord(bError))
        return TRUE;
    // There was no such record: the pass ends at the last one read.
    --m_nRecordNumber;
    return FALSE;
}

void CImportPass::ClearCurrentRecord() { m_record.Clear(); }

void CImportPass::MoveToNextRecord()
{
    ClearCurrentRecord();
    BOOL bError = FALSE;
    if (!ReadNextRecord(bError))
        EndPass(!bError);
}

CReg* CImportPass::GetRecordRegister() const
{
    return m_record.m_pRegister != nullptr ? m_record.m_pRegister : m_run.m_pRegister;
}

int CImportPass::RegisterIndex(const CReg* pRegister) const
{
    for (int i = 0; i < m_pDocument->GetRegCount(); ++i)
        if (m_pDocument->GetReg(i) == pRegister)
            return i;
    return -1;
}

DWORD CImportPass::FindExistingQuietly()
{
    CReg* pReg = GetRecordRegister();
    if (pReg == nullptr || m_record.IsEmpty())
        return NO_RECORD;
    CImportKeyMatch match(pReg);
    for (INT_PTR i = 0; i < m_record.GetCount(); ++i)
        if (m_record.GetLink(i) == field_none)
            match.AddValue(*m_record.GetValue(i));
    return match.FindFirstRecord();
}

void CImportPass::EndPass(BOOL bCompleted)
{
    m_bCompleted = bCompleted;
    m_bPassActive = FALSE;
    m_bFinished = TRUE;
    m_pLinkMemo->Clear();
    ClearCurrentRecord();
    GetDisplay().ShowCurrentRecord();
    GetDisplay().ShowPassEnded();
}

void CImportPass::CancelPass()
{
    m_bFinished = TRUE;
    m_bAddingAll = FALSE;
    if (m_bPassActive) {
        m_bPassActive = FALSE;
        m_bCompleted = FALSE;
    }
    GetDisplay().ShowPassCancelled();
}

// The whole run is one change period, in which an unforced trim keeps everything: forced,
// the records the run added are packed and released, and only those whose values from the
// start of the period the commit still needs stay unpacked.
void CImportPass::TrimCaches() { m_pDocument->TrimRecordCaches(TRUE); }

void CImportPass::RunAddAll()
{
    m_bAddingAll = TRUE;
    GetDisplay().RefreshCommands();
    CImportDecisions& decisions = m_run.GetDecisions();
    int nProcessed = 0;
    int nRead = 0;
    // The record and the counts are shown once SHOW_EVERY_MS has passed, and again at
    // most once in each SHOW_EVERY_MS after.
    long long nNextShow = ShowClockNow() + SHOW_EVERY_MS;
    while (m_bAddingAll) {
        if (!m_bPassActive || m_bFinished)
            break;
        const long long nNow = ShowClockNow();
        const BOOL bShow = nNow >= nNextShow;
        if (bShow)
            nNextShow = nNow + SHOW_EVERY_MS;
        const BOOL bShowCount = bShow || nProcessed <= kCountEachUpTo;
        const BOOL bPump = nRead % kPumpEvery == 0;
        if (bPump)
            GetDisplay().PumpMessages();
        // An automatic import shows its progress, with Cancel, of its own; once it needs
        // the user it is manual, and the pass is theirs again.
        if (m_run.m_bAutomatic) {
            if (decisions.ShowAddAllProgress(nProcessed, bShowCount, bPump))
                CancelPass();
        } else
            decisions.CloseAddAllProgress();
        if (!m_bAddingAll || !m_bPassActive || m_bFinished)
            break;
        const BOOL bInRange = !(m_nRangeStart > 0 && DWORD(m_nRecordNumber) < m_nRangeStart);
        if (m_nRangeEnd > 0 && DWORD(m_nRecordNumber) > m_nRangeEnd) {
            // The record read past the range is no part of the import: the pass ends at
            // the range's last.
            m_nRecordNumber = int(m_nRangeEnd);
            EndPass(TRUE);
            break;
        }
        if (bInRange) {
            if (!ImportCurrentRecord())
                break;
            ++nProcessed;
        }
        MoveToNextRecord();
        if (++nRead % kTrimEvery == 0)
            TrimCaches();
        if (bShow)
            GetDisplay().ShowCurrentRecord();
        if (bShow || nRead <= kCountEachUpTo)
            GetDisplay().UpdateCountsText();
    }
    TrimCaches();
    m_bAddingAll = FALSE;
    GetDisplay().UpdateCountsText();
    decisions.CloseAddAllProgress();
    GetDisplay().ShowCurrentRecord();
    if (m_run.m_bShowSummary) {
        const CString strSummary =
            FormatCountWithNoun(0, "import record processed", "import records processed", nProcessed);
        m_run.TellSummary(strSummary, HasChanges());
    }
}

// ---- counts

void CImportPass::AddCount(std::vector<int>& counts, int nRegister)
{
    if (nRegister < 0)
        return;
    if (counts.size() <= size_t(nRegister))
        counts.resize(size_t(nRegister) + 1, 0);
    ++counts[size_t(nRegister)];
    // Add All refreshes the line itself, now and then.
    if (!m_bAddingAll)
        GetDisplay().UpdateCountsText();
}

void CImportPass::CountAdded(int nRegister) { AddCount(m_added, nRegister); }

void CImportPass::CountUpdated(int nRegister) { AddCount(m_updated, nRegister); }

void CImportPass::CountLinked(int nRegister) { AddCount(m_linked, nRegister); }

int CImportPass::AddedCount() const { return Total(m_added); }

int CImportPass::UpdatedCount() const { return Total(m_updated); }

int CImportPass::LinkedCount() const { return Total(m_linked); }

BOOL CImportPass::HasChanges() const { return AddedCount() + UpdatedCount() + LinkedCount() > 0; }

CString CImportPass::GetCountsText() const
{
    CString strText;
    const size_t nRegisters = std::max({m_updated.size(), m_added.size(), m_linked.size()});
    for (size_t r = 0; r < nRegisters; ++r) {
        const CEntConfig* pConfig =
            int(r) < m_pDocument->GetRegCount() ? m_pDocument->GetReg(int(r))->GetConfig() : nullptr;
        const CString strSingular = pConfig != nullptr ? pConfig->m_strSingular : CString("record");
        const CString strPlural = pConfig != nullptr ? pConfig->m_strPlural : CString("records");
        const std::pair<const std::vector<int>*, const char*> kinds[] = {
            {&m_updated, " updated"}, {&m_added, " added"}, {&m_linked, " linked"}};
        for (const auto& [pCounts, pszWord] : kinds) {
            const int nCount = r < pCounts->size() ? (*pCounts)[r] : 0;
            if (nCount != 0)
                AppendWithSeparator(strText, FormatCountWithNoun(0, strSingular, strPlural, nCount) + pszWord, ", ");
        }
    }
    return strText;
}
