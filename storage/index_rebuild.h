// Rebuilding a set of indexes of one register from scratch, in one scan of its records.
//
// Every index rebuilt together shares the scan and the sort keys: each distinct sort
// field (with, for a link sorted by a field of the linked record, that field) becomes
// one column whose key of every record is made once, however many indexes sort by it.
// The keys of a column are then turned into ranks (the record's place in the column's
// ascending order, equal keys sharing a rank), so that sorting an index compares
// integers. Ranking a column reads only its keys and sorting an index only the ranks,
// so columns are ranked, and indexes sorted, on several threads at once; a scan that
// reads every record reads the packed ones a batch ahead on several threads too,
// testing there the indexes' conditions that reach nothing but the record, and fills
// the columns of that batch side by side, each column in record order, while the next
// batch is read. A record without a value in a column comes after every record with
// one, in both directions; records equal in every column are ordered by their numbers.
//
// While the keys are held, the record sets and sorted numbers stay in memory as long as
// they fit: together no more than a quarter of the physical memory still free. Beyond
// that they go to temporary files: the record set of each index, and the sorted numbers
// of an index of more than 9,999 entries. A file that cannot be written keeps its data
// in memory; one that cannot be read back ends that attempt, and the indexes are rebuilt
// again from the records without temporary files.
#pragma once

#include "platform/core/afx.h"

#include <memory>
#include <vector>

class CProgressReport;
class CRegIndex;
class CBusyIndicator;

// What a rebuild did, for its callers and tests.
struct CIndexRebuildReport {
    // Sort columns made (link columns and their linked columns counted apart).
    int nColumns = 0;
    // Record sets and sorted-number arrays that went through temporary files.
    int nRecordSetFiles = 0;
    int nSortedFiles = 0;
    // A temporary file could not be read back: the indexes were rebuilt in memory.
    BOOL bRebuiltInMemory = FALSE;
};

// The physical memory free now, in bytes: what the rebuild weighs its record sets and
// sorted numbers against. Tests put a smaller one in its place.
extern ULONGLONG (*g_pfnIndexRebuildFreeMemory)();

// Rebuilds the indexes, which all belong to one register, from the record values
// nWhich selects (storage/ent.h). The progress window (optional) advances by one per
// record scanned and by the register's record count per index sorted. When the register
// holds more than 199 records and the holder is given and empty, a busy indicator (the
// wait cursor; record_engine_ui.h) is put in it for the caller to end. bTrim is passed
// to the record cache trimming.
void RebuildIndexes(const std::vector<CRegIndex*>& indexes, CProgressReport* pProgress = nullptr, int nWhich = 0,
                    std::unique_ptr<CBusyIndicator>* pWait = nullptr, BOOL bTrim = FALSE,
                    CIndexRebuildReport* pReport = nullptr);
