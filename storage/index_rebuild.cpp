#include "storage/index_rebuild.h"

#include "fields/bool_field_compare_data.h"
#include "fields/bool_field_val.h"
#include "fields/currency_field_compare_data.h"
#include "fields/currency_field_val.h"
#include "fields/date_field_compare_data.h"
#include "fields/date_field_val.h"
#include "fields/ent_compare_data.h"
#include "fields/ent_config.h"
#include "fields/ent_match_data.h"
#include "fields/field_array.h"
#include "fields/field_match_data.h"
#include "fields/field_val.h"
#include "fields/int_field_compare_data.h"
#include "fields/int_field_val.h"
#include "fields/ref_field_compare_data.h"
#include "fields/ref_field_match_data.h"
#include "fields/ref_field_val.h"
#include "fields/text_field_compare_data.h"
#include "fields/text_field_val.h"
#include "fields/time_of_day_field_compare_data.h"
#include "fields/time_of_day_field_val.h"
#include "foundation/exact_type_cast.h"
#include "foundation/progress_report.h"
#include "foundation/temp_file.h"
#include "platform/core/scope_exit.h"
#include "platform/core/system_info.h"
#include "storage/ent.h"
#include "storage/packed_record_reader.h"
#include "storage/packed_subset_test.h"
#include "storage/record_engine_ui.h"
#include "storage/reg.h"
#include "storage/reg_index.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <typeinfo>

namespace {

// The rank of a record that has no value in a column.
constexpr DWORD kMissing = std::numeric_limits<DWORD>::max();
constexpr int kRecordsPerTrim = 100;
constexpr int kProgressStep = 100;
constexpr int kWaitCursorRecords = 199;
// Returning free heap memory to the system walks the whole heap, which costs more than a
// rebuild that keyed fewer records than this (a search into a small result) frees.
constexpr size_t kKeysWorthReturningMemory = 20000;

// Columns ranked side by side hold their sorting copies at once: a text column's sort
// takes about this many bytes per record besides its keys. Together they take no more
// than the budget, so that the rebuild of a large register stays a fixed amount above
// the database it indexes; one column over the budget is ranked alone.
constexpr size_t kTextRankBytesPerRecord = 64;
constexpr size_t kOtherRankBytesPerRecord = 16;
constexpr size_t kRankingBudget = size_t(96) << 20;

// The record sets and sorted numbers stay in memory while they take no more than this
// share of the free physical memory.
constexpr ULONGLONG kShareOfFreeMemory = 4;

ULONGLONG FreePhysicalMemory()
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? status.ullAvailPhys : 0;
}

// Records read ahead of the scan at a time, and by one task.
constexpr size_t kReadAheadBatch = 4096;
constexpr size_t kReadAheadChunk = 256;
// Records read ahead whose columns are filled side by side, a column to a thread, once
// this many wait: fewer are filled here, as starting the threads would cost more.
constexpr size_t kRecordsFilledSideBySide = 512;
// Reading ahead, ranking columns and sorting indexes spread over at most this many
// threads.
constexpr unsigned kMostThreads = 4;

// How many threads RunTasks gives nTasks tasks.
size_t WorkerCount(size_t nTasks)
{
    // Asking the system reads a file: once.
    static const size_t s_nCores = std::max(1u, std::thread::hardware_concurrency());
    return std::max<size_t>(1, std::min({nTasks, s_nCores, size_t(kMostThreads)}));
}

// The helper threads of one rebuild, made when first needed and kept until it ends: a
// scan starts its tasks twice for every batch of records, and making threads each time
// cost the calling thread more than a tenth of its time.
class CHelperThreads {
public:
    CHelperThreads() = default;
    CHelperThreads(const CHelperThreads&) = delete;
    CHelperThreads& operator=(const CHelperThreads&) = delete;
    ~CHelperThreads()
    {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            m_bStop = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    // Runs fnWork(nFirstSlot + i) on up to nHelpers threads, i counting them from 0, and
    // answers how many run it (fewer when no more threads can be made). Each Start is
    // followed by Wait before the next.
    size_t Start(size_t nHelpers, size_t nFirstSlot, const std::function<void(size_t)>& fnWork)
    {
        try {
            while (m_threads.size() < nHelpers)
                m_threads.emplace_back([this, nHelper = m_threads.size()]() { Serve(nHelper); });
        } catch (const std::system_error&) {
            // No more threads to be had: those made share the work.
        }
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            m_pfnWork = &fnWork;
            m_nFirstSlot = nFirstSlot;
            m_nWanted = std::min(nHelpers, m_threads.size());
            m_nRunning = m_nWanted;
            ++m_nRound;
        }
        m_wake.notify_all();
        return m_nWanted;
    }

    // Waits until every helper started has returned from the work.
    void Wait()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_done.wait(hold, [this]() { return m_nRunning == 0; });
        m_pfnWork = nullptr;
    }

private:
    void Serve(size_t nHelper)
    {
        size_t nSeen = 0;
        std::unique_lock<std::mutex> hold(m_lock);
        for (;;) {
            m_wake.wait(hold, [&]() { return m_bStop || m_nRound != nSeen; });
            if (m_bStop)
                return;
            nSeen = m_nRound;
            if (nHelper >= m_nWanted)
                continue;
            const std::function<void(size_t)>& fnWork = *m_pfnWork;
            const size_t nSlot = m_nFirstSlot + nHelper;
            hold.unlock();
            fnWork(nSlot);
            hold.lock();
            if (--m_nRunning == 0)
                m_done.notify_all();
        }
    }

    std::vector<std::thread> m_threads;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const std::function<void(size_t)>* m_pfnWork = nullptr;
    size_t m_nFirstSlot = 0;
    size_t m_nWanted = 0;
    size_t m_nRunning = 0;
    size_t m_nRound = 0;
    BOOL m_bStop = FALSE;
};

// Runs fnTask(task, worker) for every task below nTasks on WorkerCount(nTasks) threads,
// worker naming the thread's slot below that count. Without fnDone this thread is one
// of them, after running fnFirst (when given) while the others begin; with fnDone, this
// thread calls fnDone(task) for each task in order once that task is done, while the
// others run. The first exception thrown is thrown here once all threads have stopped;
// tasks not yet begun then do not run. Tasks never start further tasks on the helpers.
void RunTasks(CHelperThreads& helpers, size_t nTasks, const std::function<void(size_t, size_t)>& fnTask,
              const std::function<void(size_t)>& fnDone = nullptr, const std::function<void()>& fnFirst = nullptr)
{
    std::atomic<size_t> nNext{0};
    std::atomic<bool> bFailed{false};
    std::exception_ptr pFirstError;
    std::mutex lock;
    std::condition_variable signal;
    std::vector<char> done(fnDone ? nTasks : 0, 0);
    auto fail = [&]() {
        const std::lock_guard<std::mutex> hold(lock);
        if (pFirstError == nullptr)
            pFirstError = std::current_exception();
        bFailed = true;
        signal.notify_all();
    };
    const std::function<void(size_t)> work = [&](size_t nWorker) {
        for (size_t nTask = nNext++; nTask < nTasks && !bFailed; nTask = nNext++) {
            try {
                fnTask(nTask, nWorker);
            } catch (...) {
                fail();
            }
            if (fnDone) {
                const std::lock_guard<std::mutex> hold(lock);
                done[nTask] = 1;
                signal.notify_all();
            }
        }
    };
    const size_t nFirstSlot = fnDone ? 0 : 1;
    const size_t nHelpers = helpers.Start(WorkerCount(nTasks) - nFirstSlot, nFirstSlot, work);
    if (fnDone && nHelpers == 0)
        work(0);
    if (!fnDone) {
        try {
            if (fnFirst)
                fnFirst();
        } catch (...) {
            fail();
        }
        work(0);
    } else {
        try {
            for (size_t nTask = 0; nTask < nTasks; ++nTask) {
                {
                    std::unique_lock<std::mutex> hold(lock);
                    signal.wait(hold, [&]() { return done[nTask] != 0 || bFailed; });
                    if (bFailed)
                        break;
                }
                fnDone(nTask);
            }
        } catch (...) {
            fail();
        }
    }
    helpers.Wait();
    if (pFirstError != nullptr)
        std::rethrow_exception(pFirstError);
}

// The work arrays of one sorting thread, kept from one index to the next.
struct CSortWork {
    std::vector<DWORD> order;
    std::vector<DWORD> digits;
    std::vector<DWORD> next;
    std::vector<DWORD> starts;
};

// One sort column. A plain column keeps one key per record number of its source
// register; a link column keeps each record's linked record number and takes its ranks
// from its linked column, a plain column over the link's target register.
struct CSortColumn {
    EField nField = field_none;
    EField nLinkedField = field_none;
    // The register whose records the keys belong to.
    CReg* pSource = nullptr;
    // Plain column: the keys, made ascending unless bFixedDirection.
    std::unique_ptr<CFieldCompareData> pKeys;
    // The compare data orders in its own direction (a link sorted through a further
    // link): the column serves only indexes of that direction, and its ranks are final.
    BOOL bFixedDirection = FALSE;
    // Link column: the linked record of each record (NO_RECORD when not set), and the
    // position of the linked column. Link columns of one link field (a link sorted by
    // several fields of its record) read the links of the first of them, nLinksOf.
    std::vector<DWORD> links;
    int nLinkedColumn = -1;
    int nLinksOf = -1;
    // Records that have no value (plain) or no link (link).
    std::vector<bool> missing;
    // Records of another register whose keys the linked column needs.
    std::unique_ptr<CRegMap> pNeeded;
    std::vector<DWORD> ranks;
    // Distinct ranks: 0 .. nRankCount - 1.
    DWORD nRankCount = 0;
    // Filled in the scan of the register being rebuilt.
    BOOL IsFilledByScan(const CReg* pReg) const { return pSource == pReg; }
    // Its keys are made from the record's own value alone, into its own arrays: threads
    // may fill different columns of that kind at once. A link sorted through a further
    // link reads the linked record, and a kind not known here may read anything.
    BOOL IsFilledAlone() const
    {
        if (pKeys == nullptr)
            return TRUE;
        const CFieldCompareData& keys = *pKeys;
        const std::type_info& kind = typeid(keys);
        return kind == typeid(CTextFieldCompareData) || kind == typeid(CDateFieldCompareData) ||
               kind == typeid(CIntFieldCompareData) || kind == typeid(CBOOLFieldCompareData) ||
               kind == typeid(CCurrencyFieldCompareData) || kind == typeid(CTimeOfDayFieldCompareData);
    }
};

// A record of the scan whose columns wait to be filled (a record read ahead, whose object
// stays until its batch's columns are filled).
struct CPendingRecord {
    DWORD nRecord;
    const CEnt* pEnt;
};

// A batch of records of the scan, read ahead of it on the helper threads: those still
// packed are read into objects of the batch's own, and the indexes' conditions that
// reach nothing but the record are tested on them there too.
struct CReadAheadBatch {
    std::vector<DWORD> numbers;
    std::vector<std::unique_ptr<CEnt>> objects;
    // Per record: read into its object; and its conditions tested ahead.
    std::vector<char> read;
    std::vector<char> tested;
    // Per record tested ahead, one per index: kTaken, kLeft, or kTestHere when the
    // record's object is to be tested by the scan (a condition that follows a link).
    std::vector<signed char> decisions;
};
constexpr signed char kLeft = 0;
constexpr signed char kTaken = 1;
constexpr signed char kTestHere = -1;

// Whether testing the condition reads nothing but the record's own value, so that a
// helper thread may test it on a record read ahead. A link condition on the linked
// record's fields reaches that record through the register's cache, which only the
// scanning thread may touch; a value or condition of a kind not known here might read
// anything. A field the record type lacks makes the test throw: it is left to the scan.
BOOL IsTestedOnOwnValue(const CFieldMatchData& condition, const CEntConfig& config)
{
    if (config.GetFieldSlot(condition.m_nField) < 0)
        return FALSE;
    const std::unique_ptr<CFieldVal> pValue(config.NewFieldVal(condition.m_nField));
    if (pValue == nullptr)
        return FALSE;
    const CFieldVal& made = *pValue;
    const std::type_info& value = typeid(made);
    if (value == typeid(CRefFieldVal)) {
        const CRefFieldMatchData* pRef = dynamic_cast<const CRefFieldMatchData*>(&condition);
        return pRef == nullptr || pRef->m_nMode != MATCH_MODE_VALUE || pRef->GetSubCondition() == nullptr;
    }
    return value == typeid(CTextFieldVal) || value == typeid(CDateFieldVal) || value == typeid(CIntFieldVal) ||
           value == typeid(CBOOLFieldVal) || value == typeid(CCurrencyFieldVal) || value == typeid(CTimeOfDayFieldVal);
}

// One sort key of an index, resolved to its column.
struct CIndexKey {
    int nColumn;
    BOOL bAscending;
};

class CRebuild {
public:
    CRebuild(const std::vector<CRegIndex*>& indexes, CProgressReport* pProgress, int nWhich, BOOL bTrim, BOOL bUseFiles,
             CIndexRebuildReport& report)
        : m_indexes(indexes), m_pReg(indexes.front()->GetRegister()), m_pProgress(pProgress), m_nWhich(nWhich),
          m_bTrim(bTrim), m_bUseFiles(bUseFiles), m_report(report),
          m_nStart(pProgress != nullptr ? pProgress->GetPos() : 0)
    {}

    // FALSE when a temporary file could not be read back (the indexes are then empty).
    BOOL Run();

private:
    void BuildColumns();
    int FindOrAddPlainColumn(CReg* pSource, const CFieldCompareData& key, BOOL bFixed);
    int AddColumnsForKey(const CFieldCompareData& key, BOOL& bFixed);
    void Scan();
    void ReadAheadChunk(CReadAheadBatch& batch, size_t nChunk, const CPackedRecordReader& reader) const;
    void TestAhead(DWORD n, const CEnt& ent, const CPackedRecordReader& reader, signed char* pDecisions) const;
    void ScanRecord(DWORD n, CPackedRecordReader& reader, const CEnt* pReadAhead, const signed char* pDecisions,
                    BOOL bScanAll, int& nLoaded);
    void FillColumns(DWORD nRecord, const CEnt& ent);
    // Answers whether a key was set.
    BOOL FillColumn(CSortColumn& column, DWORD nRecord, const CEnt& ent) const;
    // With nMoreTasks, fnMoreTask(task) runs for each below it on the helpers too, beside
    // the columns filled side by side.
    void FillPending(size_t nMoreTasks = 0, const std::function<void(size_t)>& fnMoreTask = nullptr);
    void FillLinkedFromOtherRegisters();
    void RankColumns(const std::function<void()>& fnMeanwhile);
    BOOL FitsInMemory() const;
    void WriteRecordSetFiles();
    void RankPlainColumn(CSortColumn& column);
    BOOL TakeRecordSet(size_t k, std::vector<DWORD>& numbers);
    void SortByKeys(std::vector<DWORD>& numbers, const std::vector<CIndexKey>& keys, CSortWork& work) const;
    BOOL SortIndexes();
    void StoreSortedIndex(size_t k, const std::vector<DWORD>& numbers);
    BOOL ReadBackSortedNumbers();
    void Advance(int nBy);
    void FlushProgress();
    void TrimAfterLoad(int& nLoaded, CReg* pReg);
    void ReturnFreeMemory() const;

    const std::vector<CRegIndex*>& m_indexes;
    CReg* m_pReg;
    CProgressReport* m_pProgress;
    int m_nWhich;
    BOOL m_bTrim;
    BOOL m_bUseFiles;
    CIndexRebuildReport& m_report;
    int m_nStart;
    int m_nDone = 0;
    int m_nPending = 0;
    size_t m_nKeysSet = 0;
    std::vector<CPendingRecord> m_pending;
    // Per index, during the scan: the test on the packed bytes (null when there is none),
    // and whether its conditions may be tested on records read ahead.
    std::vector<std::unique_ptr<CPackedSubsetTest>> m_packedTests;
    std::vector<char> m_testedAhead;
    std::vector<CSortColumn> m_columns;
    std::vector<std::vector<CIndexKey>> m_keys;
    std::vector<std::unique_ptr<CRegMap>> m_sets;
    std::vector<std::unique_ptr<CTempFile>> m_setFiles;
    std::vector<std::unique_ptr<CTempFile>> m_sortedFiles;
    CHelperThreads m_helpers;
};

void CRebuild::Advance(int nBy)
{
    if (m_pProgress == nullptr)
        return;
    // Setting the bar lets the window pump its messages: not for every record.
    m_nPending += nBy;
    if (m_nPending >= kProgressStep)
        FlushProgress();
}

void CRebuild::FlushProgress()
{
    if (m_pProgress == nullptr || m_nPending == 0)
        return;
    m_nDone += m_nPending;
    m_nPending = 0;
    m_pProgress->SetPos(m_nStart + m_nDone);
}

void CRebuild::TrimAfterLoad(int& nLoaded, CReg* pReg)
{
    if (++nLoaded % kRecordsPerTrim == 0)
        pReg->TrimRecordCache(m_bTrim);
}

void CRebuild::ReturnFreeMemory() const
{
    if (m_nKeysSet >= kKeysWorthReturningMemory)
        malloc_trim(0);
}

int CRebuild::FindOrAddPlainColumn(CReg* pSource, const CFieldCompareData& key, BOOL bFixed)
{
    std::unique_ptr<CFieldCompareData> pKeys(static_cast<CFieldCompareData*>(key.Clone()));
    if (!bFixed)
        pKeys->SetAscending(TRUE);
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const CSortColumn& column = m_columns[c];
        if (column.pKeys != nullptr && column.pSource == pSource && column.bFixedDirection == bFixed &&
            column.pKeys->IsEqual(pKeys.get()))
            return int(c);
    }
    CSortColumn column;
    column.nField = key.m_nField;
    column.pSource = pSource;
    column.pKeys = std::move(pKeys);
    column.bFixedDirection = bFixed;
    m_columns.push_back(std::move(column));
    return int(m_columns.size()) - 1;
}

int CRebuild::AddColumnsForKey(const CFieldCompareData& key, BOOL& bFixed)
{
    bFixed = FALSE;
    const CRefFieldCompareData* pRef = dynamic_cast<const CRefFieldCompareData*>(&key);
    const CFieldCompareData* pSub = pRef != nullptr ? pRef->GetSubKey() : nullptr;
    if (pSub == nullptr)
        return FindOrAddPlainColumn(m_pReg, key, FALSE);
    const CEntConfig* pConfig = m_pReg->GetConfig();
    const int nSlot = pConfig != nullptr ? pConfig->GetLinkSlotOfField(key.m_nField) : -1;
    CReg* pTarget = nSlot >= 0 ? m_pReg->GetRegisterAt(pConfig->GetLinkTargetReg(nSlot)) : nullptr;
    // A link sorted through a further link keeps its own compare data, in its direction.
    const BOOL bNested = dynamic_cast<const CRefFieldCompareData*>(pSub) != nullptr;
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const CSortColumn& column = m_columns[c];
        if (column.pKeys != nullptr || column.nField != key.m_nField || column.nLinkedField != pSub->m_nField)
            continue;
        const CSortColumn& linked = m_columns[size_t(column.nLinkedColumn)];
        std::unique_ptr<CFieldCompareData> pWanted(static_cast<CFieldCompareData*>(pSub->Clone()));
        if (!bNested)
            pWanted->SetAscending(TRUE);
        if (linked.bFixedDirection == bNested && linked.pKeys->IsEqual(pWanted.get())) {
            bFixed = bNested;
            return int(c);
        }
    }
    if (pTarget == nullptr) {
        // A link whose register is not there orders by the linked record numbers.
        const CDynRefFieldCompareData byNumber(key.m_nField, key.m_bAscending);
        return FindOrAddPlainColumn(m_pReg, byNumber, FALSE);
    }
    CSortColumn column;
    column.nField = key.m_nField;
    column.nLinkedField = pSub->m_nField;
    column.pSource = m_pReg;
    m_columns.push_back(std::move(column));
    const int nLink = int(m_columns.size()) - 1;
    // A linked column on this register shares the keys of a column on the same field.
    const int nLinked = FindOrAddPlainColumn(pTarget, *pSub, bNested);
    m_columns[size_t(nLink)].nLinkedColumn = nLinked;
    bFixed = bNested;
    return nLink;
}

void CRebuild::BuildColumns()
{
    m_keys.resize(m_indexes.size());
    for (size_t k = 0; k < m_indexes.size(); ++k) {
        const CFieldCompareDataArray& keys = m_indexes[k]->GetSortOrder().m_keys;
        for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
            BOOL bFixed = FALSE;
            const int nColumn = AddColumnsForKey(*keys[i], bFixed);
            m_keys[k].push_back({nColumn, bFixed ? TRUE : keys[i]->m_bAscending});
        }
    }
    for (size_t c = 0; c < m_columns.size(); ++c) {
        CSortColumn& column = m_columns[c];
        const int nHighest = column.pSource->GetAllocationMap().GetHighestNumber();
        const size_t nSize = nHighest >= 0 ? size_t(nHighest) + 1 : 0;
        column.missing.assign(nSize, true);
        for (size_t e = 0; e < c && column.pKeys == nullptr && column.nLinksOf < 0; ++e) {
            if (m_columns[e].pKeys == nullptr && m_columns[e].nLinksOf < 0 && m_columns[e].nField == column.nField)
                column.nLinksOf = int(e);
        }
        if (column.pKeys != nullptr)
            column.pKeys->AllocSortKeys(int(nSize));
        else if (column.nLinksOf < 0)
            column.links.assign(nSize, NO_RECORD);
        if (column.pKeys == nullptr && !m_columns[size_t(column.nLinkedColumn)].IsFilledByScan(m_pReg))
            column.pNeeded = std::make_unique<CRegMap>();
    }
    m_report.nColumns = int(m_columns.size());
}

BOOL CRebuild::FillColumn(CSortColumn& column, DWORD nRecord, const CEnt& ent) const
{
    if (!column.IsFilledByScan(m_pReg) || nRecord >= column.missing.size())
        return FALSE;
    if (column.pKeys == nullptr) {
        const CRefFieldVal* pLink = ExactTypeCast<CRefFieldVal>(ent.FindFieldVal(column.nField, m_nWhich));
        if (pLink == nullptr || pLink->IsNotSet() || pLink->m_value > 0xFFFFF)
            return FALSE;
        column.missing[nRecord] = false;
        if (column.nLinksOf < 0)
            column.links[nRecord] = pLink->m_value;
        if (column.pNeeded != nullptr && !column.pNeeded->Contains(pLink->m_value))
            column.pNeeded->Add(pLink->m_value);
        return FALSE;
    }
    if (ent.IsFieldMissing(column.nField, m_nWhich))
        return FALSE;
    column.missing[nRecord] = false;
    column.pKeys->SetSortKey(int(nRecord), &ent, m_nWhich);
    return TRUE;
}

void CRebuild::FillColumns(DWORD nRecord, const CEnt& ent)
{
    // The records read ahead before this one come first: each column takes its keys in
    // increasing record order.
    FillPending();
    for (CSortColumn& column : m_columns)
        m_nKeysSet += FillColumn(column, nRecord, ent) ? 1 : 0;
}

void CRebuild::FillPending(size_t nMoreTasks, const std::function<void(size_t)>& fnMoreTask)
{
    if (m_pending.empty() && nMoreTasks == 0)
        return;
    // Reaching each record's values costs more than keying them: the columns are filled
    // side by side, each on one thread through the records in order. The rest are filled
    // here, after them.
    std::vector<CSortColumn*> alone;
    std::vector<CSortColumn*> here;
    for (CSortColumn& column : m_columns) {
        if (column.IsFilledByScan(m_pReg))
            (column.IsFilledAlone() && m_pending.size() >= kRecordsFilledSideBySide ? alone : here).push_back(&column);
    }
    // One column alone is filled here unless the helpers run anyway.
    if (alone.size() == 1 && nMoreTasks == 0) {
        here.insert(here.begin(), alone.front());
        alone.clear();
    }
    std::atomic<size_t> nKeysSet{0};
    if (alone.size() + nMoreTasks > 0)
        RunTasks(m_helpers, alone.size() + nMoreTasks, [&](size_t nTask, size_t) {
            if (nTask >= alone.size()) {
                fnMoreTask(nTask - alone.size());
                return;
            }
            size_t nSet = 0;
            for (const CPendingRecord& record : m_pending)
                nSet += FillColumn(*alone[nTask], record.nRecord, *record.pEnt) ? 1 : 0;
            nKeysSet += nSet;
        });
    for (const CPendingRecord& record : m_pending)
        for (CSortColumn* pColumn : here)
            m_nKeysSet += FillColumn(*pColumn, record.nRecord, *record.pEnt) ? 1 : 0;
    m_nKeysSet += nKeysSet;
    m_pending.clear();
}

void CRebuild::ReadAheadChunk(CReadAheadBatch& batch, size_t nChunk, const CPackedRecordReader& reader) const
{
    const size_t nIndexes = m_indexes.size();
    const size_t nEnd = std::min(batch.numbers.size(), (nChunk + 1) * kReadAheadChunk);
    for (size_t i = nChunk * kReadAheadChunk; i < nEnd; ++i) {
        // Damage is left for the scan to meet, as it would without reading ahead.
        try {
            batch.read[i] = reader.ReadPackedInto(batch.numbers[i], *batch.objects[i]);
            if (batch.read[i]) {
                TestAhead(batch.numbers[i], *batch.objects[i], reader, &batch.decisions[i * nIndexes]);
                batch.tested[i] = TRUE;
            }
        } catch (CException* e) {
            AfxCatchGuard caught(e);
        } catch (...) {
        }
    }
}

void CRebuild::TestAhead(DWORD n, const CEnt& ent, const CPackedRecordReader& reader, signed char* pDecisions) const
{
    // As the scan would test them: on the packed bytes while they tell, and once one index
    // needs the record, on its object.
    const BYTE* pData = nullptr;
    int nLength = 0;
    const BOOL bPacked = reader.GetPacked(n, pData, nLength);
    BOOL bObject = FALSE;
    for (size_t k = 0; k < m_indexes.size(); ++k) {
        const CEntMatchData& subset = m_indexes[k]->GetSubset();
        int nTake = subset.m_bRelaxed;
        if (subset.GetCount() > 0) {
            nTake = m_packedTests[k] != nullptr && !bObject && bPacked ? m_packedTests[k]->Test(pData, nLength) : -1;
            if (nTake < 0) {
                bObject = TRUE;
                nTake = m_testedAhead[k] ? subset.Matches(ent, m_pReg, m_nWhich) : -1;
            }
        }
        pDecisions[k] = nTake < 0 ? kTestHere : nTake ? kTaken : kLeft;
    }
}

void CRebuild::Scan()
{
    // A linked column on this register needs the key of every record a link may name.
    BOOL bScanAll = FALSE;
    CFieldArray wanted;
    auto want = [&wanted](EField nField) {
        if (wanted.Find(nField) < 0)
            wanted.Add(nField);
    };
    for (const CSortColumn& column : m_columns) {
        if (column.IsFilledByScan(m_pReg))
            want(column.nField);
        if (column.pKeys == nullptr && m_columns[size_t(column.nLinkedColumn)].IsFilledByScan(m_pReg))
            bScanAll = TRUE;
    }
    for (CRegIndex* pIndex : m_indexes) {
        const CEntMatchData& subset = pIndex->GetSubset();
        for (INT_PTR c = 0; c < subset.m_conditions.GetSize(); ++c)
            want(subset.m_conditions[c]->m_nField);
    }
    // A record still packed gives only the fields the rebuild needs; one already unpacked
    // is used as it is.
    CPackedRecordReader reader(m_pReg, wanted);
    // Conditions of the simple search's shape are tested on the packed records.
    const size_t nIndexes = m_indexes.size();
    m_packedTests.clear();
    m_packedTests.resize(nIndexes);
    m_testedAhead.assign(nIndexes, FALSE);
    const CEntConfig* pConfig = m_pReg->GetConfig();
    for (size_t k = 0; k < nIndexes; ++k) {
        const CEntMatchData& subset = m_indexes[k]->GetSubset();
        if (m_nWhich == 0) {
            auto pTest = std::make_unique<CPackedSubsetTest>(subset, *m_pReg);
            if (pTest->IsUsable())
                m_packedTests[k] = std::move(pTest);
        }
        BOOL bOwnValues = pConfig != nullptr;
        for (INT_PTR c = 0; c < subset.m_conditions.GetSize() && bOwnValues; ++c)
            bOwnValues = IsTestedOnOwnValue(*subset.m_conditions[c], *pConfig);
        m_testedAhead[k] = bOwnValues;
    }
    // When every record is read anyway, those still packed are read a batch ahead on
    // several threads, each into an object of its own, and tested there: the next batch
    // while the columns of this one are filled. The batch is then taken record by record
    // here as before; only this thread touches the register meanwhile. A record unpacked
    // meanwhile, or whose bytes did not read, is read as the scan would without reading
    // ahead.
    BOOL bEveryRecordRead = bScanAll;
    for (size_t k = 0; k < nIndexes; ++k) {
        const CEntMatchData& subset = m_indexes[k]->GetSubset();
        if (subset.GetCount() > 0 ? m_packedTests[k] == nullptr : subset.m_bRelaxed)
            bEveryRecordRead = TRUE;
    }
    const BOOL bReadAhead = bEveryRecordRead && reader.CanReadPacked();
    CRegMap& map = m_pReg->GetAllocationMap();
    DWORD nNext = map.FindNextSet(0);
    // The next batch's numbers, and how many tasks read it ahead.
    auto take = [&](CReadAheadBatch& batch) {
        batch.numbers.clear();
        for (; nNext < REG_MAP_NUMBERS && batch.numbers.size() < kReadAheadBatch; nNext = map.FindNextSet(nNext + 1))
            batch.numbers.push_back(nNext);
        const size_t nCount = batch.numbers.size();
        batch.read.assign(nCount, FALSE);
        batch.tested.assign(nCount, FALSE);
        if (!bReadAhead)
            return size_t(0);
        while (batch.objects.size() < nCount)
            batch.objects.push_back(reader.NewRecordObject());
        batch.decisions.resize(nCount * nIndexes);
        return (nCount + kReadAheadChunk - 1) / kReadAheadChunk;
    };
    CReadAheadBatch batches[2];
    CReadAheadBatch* pCurrent = &batches[0];
    CReadAheadBatch* pNext = &batches[1];
    const size_t nFirstChunks = take(*pCurrent);
    if (nFirstChunks > 0)
        RunTasks(m_helpers, nFirstChunks, [&](size_t nChunk, size_t) { ReadAheadChunk(*pCurrent, nChunk, reader); });
    int nLoaded = 0;
    while (!pCurrent->numbers.empty()) {
        const CReadAheadBatch& batch = *pCurrent;
        for (size_t i = 0; i < batch.numbers.size(); ++i)
            ScanRecord(batch.numbers[i], reader, batch.read[i] ? batch.objects[i].get() : nullptr,
                       batch.tested[i] ? &batch.decisions[i * nIndexes] : nullptr, bScanAll, nLoaded);
        // The records of this batch still to be keyed hold their objects until then.
        const size_t nChunks = take(*pNext);
        FillPending(nChunks, [&](size_t nChunk) { ReadAheadChunk(*pNext, nChunk, reader); });
        std::swap(pCurrent, pNext);
    }
    m_packedTests.clear();
}

void CRebuild::ScanRecord(DWORD n, CPackedRecordReader& reader, const CEnt* pReadAhead, const signed char* pDecisions,
                          BOOL bScanAll, int& nLoaded)
{
    Advance(1);
    const BYTE* pData = nullptr;
    int nLength = 0;
    // A record unpacked since it was read ahead is read again, and tested here.
    if (pReadAhead != nullptr && !reader.GetPacked(n, pData, nLength)) {
        pReadAhead = nullptr;
        pDecisions = nullptr;
    }
    const CEnt* pEnt = nullptr;
    BOOL bLoaded = FALSE;
    BOOL bTaken = FALSE;
    auto read = [&]() { return pReadAhead != nullptr ? pReadAhead : reader.Read(n, &bLoaded); };
    for (size_t k = 0; k < m_indexes.size(); ++k) {
        const CEntMatchData& subset = m_indexes[k]->GetSubset();
        BOOL bTake = subset.m_bRelaxed;
        if (pDecisions != nullptr && pDecisions[k] != kTestHere)
            bTake = pDecisions[k] == kTaken;
        else if (subset.GetCount() > 0) {
            int nPacked = -1;
            if (m_packedTests[k] != nullptr && pEnt == nullptr && pDecisions == nullptr &&
                reader.GetPacked(n, pData, nLength))
                nPacked = m_packedTests[k]->Test(pData, nLength);
            if (nPacked >= 0)
                bTake = nPacked;
            else {
                if (pEnt == nullptr)
                    pEnt = read();
                bTake = pEnt != nullptr && subset.Matches(*pEnt, m_pReg, m_nWhich);
            }
        }
        if (bTake) {
            m_sets[k]->Add(n);
            bTaken = TRUE;
        }
    }
    if ((bTaken || bScanAll) && pEnt == nullptr)
        pEnt = read();
    if ((bTaken || bScanAll) && pEnt != nullptr) {
        // A record read ahead keeps its object until its batch's columns are filled;
        // another may be the reader's reused one, or go with the next trim.
        if (pEnt == pReadAhead)
            m_pending.push_back({n, pEnt});
        else
            FillColumns(n, *pEnt);
    }
    if (bLoaded)
        TrimAfterLoad(nLoaded, m_pReg);
}

void CRebuild::FillLinkedFromOtherRegisters()
{
    for (CSortColumn& link : m_columns) {
        if (link.pNeeded == nullptr)
            continue;
        CSortColumn& linked = m_columns[size_t(link.nLinkedColumn)];
        CReg* pTarget = linked.pSource;
        int nLoaded = 0;
        // Increasing record numbers, as the key stores want them.
        for (DWORD n = link.pNeeded->FindNextSet(0); n < REG_MAP_NUMBERS; n = link.pNeeded->FindNextSet(n + 1)) {
            if (n >= linked.missing.size() || !linked.missing[n])
                continue;
            const CEnt* pEnt = pTarget->GetEnt(n);
            if (pEnt != nullptr && !pEnt->IsFieldMissing(linked.nField, m_nWhich)) {
                linked.missing[n] = false;
                linked.pKeys->SetSortKey(int(n), pEnt, m_nWhich);
                ++m_nKeysSet;
            }
            TrimAfterLoad(nLoaded, pTarget);
        }
        link.pNeeded.reset();
    }
}

void CRebuild::RankPlainColumn(CSortColumn& column)
{
    column.pKeys->FinishSortKeys();
    std::vector<DWORD> order;
    for (size_t n = 0; n < column.missing.size(); ++n) {
        if (!column.missing[n])
            order.push_back(DWORD(n));
    }
    const CFieldCompareData& keys = *column.pKeys;
    keys.SortBySortKeys(order);
    column.ranks.assign(column.missing.size(), kMissing);
    DWORD nRank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && keys.CompareSortKeys(int(order[i - 1]), int(order[i])) != 0)
            ++nRank;
        column.ranks[order[i]] = nRank;
    }
    column.nRankCount = order.empty() ? 0 : nRank + 1;
    column.pKeys->FreeSortKeys();
}

void CRebuild::RankColumns(const std::function<void()>& fnMeanwhile)
{
    // Each plain column reads and frees only its own keys: they are ranked side by side,
    // the texts, which take longest, first. The columns the scan filled are ranked while
    // this thread does fnMeanwhile, which fills the columns over other registers.
    std::vector<CSortColumn*> scanned;
    std::vector<CSortColumn*> others;
    for (CSortColumn& column : m_columns) {
        if (column.pKeys != nullptr)
            (column.IsFilledByScan(m_pReg) ? scanned : others).push_back(&column);
    }
    for (std::vector<CSortColumn*>* pColumns : {&scanned, &others}) {
        std::stable_partition(pColumns->begin(), pColumns->end(), [](const CSortColumn* pColumn) {
            return dynamic_cast<const CTextFieldCompareData*>(pColumn->pKeys.get()) != nullptr;
        });
    }
    std::mutex lock;
    std::condition_variable freed;
    size_t nInUse = 0;
    auto rankWithinBudget = [&](CSortColumn& column) {
        const BOOL bText = dynamic_cast<const CTextFieldCompareData*>(column.pKeys.get()) != nullptr;
        const size_t nBytes = column.missing.size() * (bText ? kTextRankBytesPerRecord : kOtherRankBytesPerRecord);
        {
            std::unique_lock<std::mutex> hold(lock);
            freed.wait(hold, [&]() { return nInUse == 0 || nInUse + nBytes <= kRankingBudget; });
            nInUse += nBytes;
        }
        ScopeExit release([&]() {
            const std::lock_guard<std::mutex> hold(lock);
            nInUse -= nBytes;
            freed.notify_all();
        });
        RankPlainColumn(column);
    };
    RunTasks(
        m_helpers, scanned.size(), [&](size_t nTask, size_t) { rankWithinBudget(*scanned[nTask]); }, nullptr,
        fnMeanwhile);
    RunTasks(m_helpers, others.size(), [&](size_t nTask, size_t) { rankWithinBudget(*others[nTask]); });
    // The last link column to read a links array turns it into its ranks in place.
    std::vector<int> readers(m_columns.size(), 0);
    for (size_t c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].pKeys == nullptr)
            ++readers[m_columns[c].nLinksOf >= 0 ? size_t(m_columns[c].nLinksOf) : c];
    }
    for (size_t c = 0; c < m_columns.size(); ++c) {
        CSortColumn& link = m_columns[c];
        if (link.pKeys != nullptr)
            continue;
        const std::vector<DWORD>& linked = m_columns[size_t(link.nLinkedColumn)].ranks;
        link.nRankCount = m_columns[size_t(link.nLinkedColumn)].nRankCount;
        auto rankOf = [&linked](DWORD nLinked) {
            return nLinked != NO_RECORD && nLinked < linked.size() ? linked[nLinked] : kMissing;
        };
        const size_t nOwner = link.nLinksOf >= 0 ? size_t(link.nLinksOf) : c;
        std::vector<DWORD>& links = m_columns[nOwner].links;
        if (--readers[nOwner] == 0) {
            link.ranks.swap(links);
            std::vector<DWORD>().swap(links);
            for (DWORD& nRank : link.ranks)
                nRank = rankOf(nRank);
        } else {
            link.ranks.resize(links.size());
            for (size_t n = 0; n < links.size(); ++n)
                link.ranks[n] = rankOf(links[n]);
        }
    }
}

void CRebuild::SortByKeys(std::vector<DWORD>& numbers, const std::vector<CIndexKey>& keys, CSortWork& work) const
{
    // A stable counting sort by each key's ranks, from the last key to the first (a radix
    // sort whose digits are the ranks). numbers holds the records in increasing order,
    // so records equal in every key stay in number order.
    const size_t nCount = numbers.size();
    std::vector<DWORD>& order = work.order;
    order.resize(nCount);
    for (size_t i = 0; i < nCount; ++i)
        order[i] = DWORD(i);
    std::vector<DWORD>& digits = work.digits;
    digits.resize(nCount);
    std::vector<DWORD>& next = work.next;
    next.resize(nCount);
    std::vector<DWORD>& starts = work.starts;
    for (size_t j = keys.size(); j-- > 0;) {
        const CSortColumn& column = m_columns[size_t(keys[j].nColumn)];
        const DWORD nLast = column.nRankCount;
        // Missing values take the digit after the last rank, whatever the direction.
        for (size_t i = 0; i < nCount; ++i) {
            const DWORD n = numbers[i];
            const DWORD nRank = n < column.ranks.size() ? column.ranks[n] : kMissing;
            digits[i] = nRank == kMissing ? nLast : (keys[j].bAscending ? nRank : nLast - 1 - nRank);
        }
        starts.assign(size_t(nLast) + 2, 0);
        for (size_t i = 0; i < nCount; ++i)
            ++starts[digits[i] + 1];
        for (size_t d = 1; d < starts.size(); ++d)
            starts[d] += starts[d - 1];
        for (DWORD i : order)
            next[starts[digits[i]]++] = i;
        order.swap(next);
    }
    // next is free again: it takes the sorted numbers.
    for (size_t i = 0; i < nCount; ++i)
        next[i] = numbers[order[i]];
    std::copy(next.begin(), next.begin() + std::ptrdiff_t(nCount), numbers.begin());
}

BOOL CRebuild::TakeRecordSet(size_t k, std::vector<DWORD>& numbers)
{
    if (m_setFiles[k] != nullptr) {
        m_sets[k] = std::make_unique<CRegMap>();
        CRegMap& set = *m_sets[k];
        if (!ReadIndexTempFile(m_setFiles[k]->GetName(), [&set](CArchive& ar) { set.Serialize(ar); }))
            return FALSE;
        ++m_report.nRecordSetFiles;
        m_setFiles[k].reset();
    }
    CRegMap& set = *m_sets[k];
    numbers.reserve(size_t(set.GetCount()));
    // The set's numbers in increasing order, a word of the map at a time.
    for (int nWord = 0; nWord <= set.GetHighestWord(); ++nWord) {
        for (DWORD nBits = set.GetWord(nWord); nBits != 0; nBits &= nBits - 1)
            numbers.push_back(DWORD(nWord) * 32 + DWORD(std::countr_zero(nBits)));
    }
    m_sets[k].reset();
    return TRUE;
}

void CRebuild::StoreSortedIndex(size_t k, const std::vector<DWORD>& numbers)
{
    m_indexes[k]->ReplaceEntries([&](CEntNoArray& entries) {
        entries.Resize(4, DWORD(numbers.size()), CItemVector::DEFAULT_PAGE_SIZE, FALSE);
        // A page of numbers at a time: the pages hold their items one after another.
        const size_t nPerPage = entries.GetItemsPerPage();
        for (size_t i = 0; i < numbers.size(); i += nPerPage) {
            const size_t nItems = std::min(nPerPage, numbers.size() - i);
            std::memcpy(entries.GetAt(DWORD(i)), numbers.data() + i, nItems * sizeof(DWORD));
        }
        if (m_bUseFiles && numbers.size() > size_t(CEntNoArray::MAX_KEPT_IN_MEMORY)) {
            auto pFile = std::make_unique<CTempFile>("tmp");
            if (entries.SaveToTempFile(pFile->GetName()))
                m_sortedFiles[k] = std::move(pFile);
        }
    });
    Advance(m_pReg->GetAllocationMap().GetCount());
}

BOOL CRebuild::SortIndexes()
{
    // Files are read and written here, in index order; the sorts, which read only the
    // columns' ranks, run side by side on other threads meanwhile.
    // A record set in memory becomes its numbers in the task that sorts them, so that
    // only the indexes being sorted or waiting to be stored hold theirs.
    std::vector<std::vector<DWORD>> sorted(m_indexes.size());
    for (size_t k = 0; k < m_indexes.size(); ++k) {
        if (m_setFiles[k] != nullptr && !TakeRecordSet(k, sorted[k]))
            return FALSE;
    }
    // A column's ranks go as soon as the last index sorted by them is sorted.
    std::vector<std::atomic<int>> users(m_columns.size());
    auto columnsOf = [this](size_t k) {
        std::vector<size_t> columns;
        for (const CIndexKey& key : m_keys[k])
            if (std::find(columns.begin(), columns.end(), size_t(key.nColumn)) == columns.end())
                columns.push_back(size_t(key.nColumn));
        return columns;
    };
    for (size_t k = 0; k < m_indexes.size(); ++k)
        for (size_t c : columnsOf(k))
            ++users[c];
    for (size_t c = 0; c < m_columns.size(); ++c)
        if (users[c] == 0)
            std::vector<DWORD>().swap(m_columns[c].ranks);
    std::vector<CSortWork> work(WorkerCount(m_indexes.size()));
    RunTasks(
        m_helpers, m_indexes.size(),
        [&sorted, &work, &users, &columnsOf, this](size_t k, size_t nWorker) {
            if (m_sets[k] != nullptr)
                TakeRecordSet(k, sorted[k]);
            if (sorted[k].size() > 1 && !m_keys[k].empty())
                SortByKeys(sorted[k], m_keys[k], work[nWorker]);
            for (size_t c : columnsOf(k))
                if (--users[c] == 0)
                    std::vector<DWORD>().swap(m_columns[c].ranks);
        },
        [&sorted, this](size_t k) {
            StoreSortedIndex(k, sorted[k]);
            std::vector<DWORD>().swap(sorted[k]);
        });
    return TRUE;
}

BOOL CRebuild::ReadBackSortedNumbers()
{
    for (size_t k = 0; k < m_indexes.size(); ++k) {
        if (m_sortedFiles[k] == nullptr)
            continue;
        const CTempFile& file = *m_sortedFiles[k];
        if (!m_indexes[k]->ReplaceEntries(
                [&file](CEntNoArray& entries) { return entries.LoadFromTempFile(file.GetName()); }))
            return FALSE;
        ++m_report.nSortedFiles;
        m_sortedFiles[k].reset();
    }
    return TRUE;
}

BOOL CRebuild::FitsInMemory() const
{
    // A record set's words and four bytes per number of its sorted index.
    ULONGLONG nBytes = 0;
    for (const auto& pSet : m_sets)
        nBytes += (ULONGLONG(pSet->GetHighestWord()) + 1) * sizeof(DWORD) + ULONGLONG(pSet->GetCount()) * sizeof(DWORD);
    return nBytes <= g_pfnIndexRebuildFreeMemory() / kShareOfFreeMemory;
}

void CRebuild::WriteRecordSetFiles()
{
    // The record sets wait in files while the keys are ranked.
    for (size_t k = 0; k < m_indexes.size() && m_bUseFiles; ++k) {
        auto pFile = std::make_unique<CTempFile>("tmp");
        CRegMap& set = *m_sets[k];
        if (WriteIndexTempFile(pFile->GetName(), [&set](CArchive& ar) { set.Serialize(ar); })) {
            m_sets[k].reset();
            m_setFiles[k] = std::move(pFile);
        }
    }
}

BOOL CRebuild::Run()
{
    for (CRegIndex* pIndex : m_indexes)
        pIndex->Clear();
    BuildColumns();
    for (size_t k = 0; k < m_indexes.size(); ++k)
        m_sets.push_back(std::make_unique<CRegMap>());
    m_setFiles.resize(m_indexes.size());
    m_sortedFiles.resize(m_indexes.size());
    Scan();
    // Writing and reading back files that memory could have held only costs time.
    if (m_bUseFiles && FitsInMemory())
        m_bUseFiles = FALSE;
    RankColumns([this]() {
        FillLinkedFromOtherRegisters();
        WriteRecordSetFiles();
    });
    if (!SortIndexes())
        return FALSE;
    m_columns.clear();
    m_sets.clear();
    if (!ReadBackSortedNumbers())
        return FALSE;
    // Once, at the end: the keys' memory freed earlier is taken again by the sorts and
    // the read-back, which would otherwise fault in fresh pages.
    ReturnFreeMemory();
    FlushProgress();
    return TRUE;
}

} // namespace

ULONGLONG (*g_pfnIndexRebuildFreeMemory)() = FreePhysicalMemory;

void RebuildIndexes(const std::vector<CRegIndex*>& indexes, CProgressReport* pProgress, int nWhich,
                    std::unique_ptr<CBusyIndicator>* pWait, BOOL bTrim, CIndexRebuildReport* pReport)
{
    if (indexes.empty())
        return;
    CReg* pReg = indexes.front()->GetRegister();
    if (pWait != nullptr && *pWait == nullptr && pReg->GetAllocationMap().GetCount() > kWaitCursorRecords)
        *pWait = std::make_unique<CBusyIndicator>();
    CIndexRebuildReport report;
    const int nStart = pProgress != nullptr ? pProgress->GetPos() : 0;
    BOOL bDone = CRebuild(indexes, pProgress, nWhich, bTrim, TRUE, report).Run();
    if (!bDone) {
        // A temporary file failed us: nothing is lost while the records are there.
        report = CIndexRebuildReport();
        report.bRebuiltInMemory = TRUE;
        if (pProgress != nullptr)
            pProgress->SetPos(nStart);
        CRebuild(indexes, pProgress, nWhich, bTrim, FALSE, report).Run();
    }
    pReg->TrimRecordCache(bTrim);
    if (pReport != nullptr)
        *pReport = report;
}
