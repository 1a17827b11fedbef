// What the record engine asks of the user interface above it: that it is busy (or at a
// long job, told in a window), one question (before a lengthy search) and three reports
// (duplicates found by the background index verification, damaged data in memory, a
// damaged record met while reading). The engine sits below every window, so it reaches them only through this
// interface, which the records' user interface installs once at start-up
// (InstallRecordUi, record_ui/record_ui_hooks.h). Until then, and in the engine's own
// tests and headless runs, a stand-in answers: it shows nothing, and a search goes on.
#pragma once

#include "platform/core/win_types.h"

class CReg;

class CRecordEngineUi {
public:
    virtual ~CRecordEngineUi() = default;

    // A long job begins or ends on the user's thread (a wait cursor); the calls nest.
    virtual void BeginBusy() {}
    virtual void EndBusy() {}
    // A job that takes long once (a table an old database lacks, built on first use)
    // begins or ends: a window says what it does while it runs.
    virtual void BeginLongJob(const char* /*pszText*/) {}
    virtual void EndLongJob() {}
    // Whether a search through so many records that the index cannot narrow goes on.
    virtual BOOL AskLengthySearch(int /*nRecords*/) { return TRUE; }
    // The background verification found an index listing a record twice; the indexes are
    // rebuilt whatever the user answers.
    virtual void ReportDuplicates(const char* /*pszText*/) {}
    // Packed data in memory turned out damaged (the stop box; reg_errors.h).
    virtual void ReportDataCorruption(const char* /*pszText*/) {}
    // A record whose stored bytes failed to read, met for the first time where no window
    // may open (a paint, say): told of later (reg_errors.h).
    virtual void ReportDamagedRecord(CReg& /*reg*/, DWORD /*nRecord*/, const char* /*pszText*/) {}
};

// Installs the user interface's implementation (not owned; it outlives every register),
// or the stand-in again for null. Answers the one installed before, for tests that put
// their own in place for a while.
CRecordEngineUi* InstallRecordEngineUi(CRecordEngineUi* pUi);
CRecordEngineUi& GetRecordEngineUi();

// Tells the user interface that the engine is busy for the holder's lifetime.
class CBusyIndicator {
public:
    CBusyIndicator() { GetRecordEngineUi().BeginBusy(); }
    ~CBusyIndicator() { GetRecordEngineUi().EndBusy(); }
    CBusyIndicator(const CBusyIndicator&) = delete;
    CBusyIndicator& operator=(const CBusyIndicator&) = delete;
};
