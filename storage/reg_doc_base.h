// The document's share of the storage engine: the registers of one database and what
// ties them together while records change. Every operation that changes records runs
// inside a change period that the document begins with a change kind and ends by
// committing it (back references, history lines and deferred indexes brought up to
// date) or by reverting it (every register back to its state at the start); inside
// batches of record changes (views repaint once, when the outermost batch ends); and,
// for deletions, inside the deletion nesting count. The pre-change versions of updated
// records beyond the record cache limit go to one paging file per document.
//
// The database document derives from this class and fills in the hooks that only a
// document can answer: its modified flag and change mark, its views and its history of
// visited records. Without a document (the storage tests) the hooks keep plain flags.
#pragma once

#include "foundation/temp_file.h"
#include "platform/core/afx.h"
#include "storage/reg_integrity.h"

#include <memory>
#include <vector>

class CFile;
class CStringArray;
class CProgressReport;
class CReg;

class CRegDocBase {
public:
    CRegDocBase();
    virtual ~CRegDocBase();
    CRegDocBase(const CRegDocBase&) = delete;
    CRegDocBase& operator=(const CRegDocBase&) = delete;

    // ---- registers
    // Appends the register to the document's list and tells the register its position
    // (the number of registers listed before it) and its document; answers the position.
    int AddReg(CReg* pRegister);
    int GetRegCount() const { return int(m_registers.size()); }
    CReg* GetReg(int nPosition) const;
    const std::vector<CReg*>& GetRegisters() const { return m_registers; }
    // Each record type sets up its register (indexes, columns, field lists).
    void InitRegistersByEntityType();

    // ---- change periods
    // Every register begins a change period of the kind; the document remembers its
    // modified state and change mark for a revert.
    void BeginChange(int nChangeKind);
    // Ends the period: commits it (two rounds, so that the record types can react to
    // the commit with further changes) or reverts it. FALSE when the paging file failed
    // on the way: the user has been told, and what could be done from memory was done.
    BOOL EndChange(BOOL bCommit, CProgressReport* pProgress = nullptr);
    BOOL IsChangeOpen() const { return m_bChangeOpen; }
    int GetChangeKind() const { return m_nChangeKind; }
    // Records added and updated in the open period, over all registers.
    int GetChangeCount() const;
    // Records stored (inserted or committed) and records deleted since the document
    // was made.
    void NoteStoredChange() { ++m_nStoredChanges; }
    int GetStoredChangeCount() const { return m_nStoredChanges; }
    int GetDeletionCount() const { return m_nDeletions; }

    // ---- batches of record changes (see CRegDocBatchUpdate)
    void BeginBatch() { ++m_nBatchCount; }
    void EndBatch();
    int GetBatchCount() const { return m_nBatchCount; }

    // ---- deletions
    void BeginDelete()
    {
        ++m_nDeleteNesting;
        ++m_nDeletions;
    }
    // When the outermost deletion ends, the records whose links changed return to the
    // deferred indexes of every register.
    void EndDelete(BOOL bTrim);
    void UnindexChangedRecords(BOOL bTrim);
    int GetDeleteNesting() const { return m_nDeleteNesting; }

    void TrimRecordCaches(BOOL bForce);

    // ---- the paging file of pre-change record versions
    // The open paging file, made and opened on first use; null when it cannot be made.
    virtual CFile* GetPagingFile();
    // Closes the paging file and deletes it.
    void ClosePagingFile();
    BOOL HasPagingFile() const { return m_pPagingFile != nullptr; }

    // ---- check and repair, background index verification (reg_doc_integrity.cpp)
    // How often one phase of the check runs while registers keep removing records.
    static constexpr int MAX_PHASE_RUNS = CRegIntegrityCheck::MAX_PHASE_RUNS;
    // Runs the five phases of the check and repair over every register in order
    // (CRegIntegrityCheck::RunCheckAndRepair), collecting one log line per repair. A
    // phase in which a register removed records runs again, at most MAX_PHASE_RUNS
    // times; a warning line says when it stopped there. The progress window (optional)
    // shows each phase and its weight.
    void RunCheckAndRepair(CProgressReport* pProgress, CStringArray& log);
    // The whole check and repair as the document runs it (bAutomatic: started by the
    // program, not by the user); TRUE when it ran. Base: the phases without progress
    // window, the document marked modified.
    virtual BOOL CheckAndRepair(BOOL bAutomatic);
    // One idle step of the background verification of every index of every register:
    // none while a batch or a change is open or the verification is switched off. An
    // entry that names no record, or a record listed twice, runs the automatic check
    // and repair and starts the walk again. TRUE while the walk is unfinished.
    BOOL VerifyIndexesIdleStep();
    // The background verification made the indexes be repaired.
    virtual void OnIndexesRepairedByVerification() {}
    // The register the background index verification is at (-1: start again; the
    // register count: done).
    int m_nVerifyRegister;
    // The command line switched the background verification off ("disablecheck").
    static BOOL s_bVerificationDisabled;

    // ---- hooks the database document fills in
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bDocModified = bModified; }
    virtual BOOL IsModified() { return m_bDocModified; }
    // A change that is no part of the open change period (a register's settings changed
    // from a record's sheet): the document is modified, and stays so when the period is
    // reverted.
    void SetModifiedBeyondChange();
    // The document's mark of extensive changes.
    virtual BOOL GetChangeMark() { return m_bChangeMark; }
    virtual void SetChangeMark(BOOL bMark) { m_bChangeMark = bMark; }
    // The outermost batch ended: the views repaint.
    virtual void OnBatchEnded() {}
    // Before a lengthy search goes on: every view is brought up to date and the current
    // record is kept in the history of visited records.
    virtual void UpdateAllViewsAndRecordHistory() {}
    // A deleted record leaves the history of visited records.
    virtual void RemoveFromHistory(int /*nRegister*/, DWORD /*nRecord*/) {}
    // After a committed change period has ended.
    virtual void OnChangeCommitted() {}
    // The register's current index name in the document's settings; none kept in the
    // base.
    virtual CString GetCurrentIndexName(int /*nRegister*/) { return CString(); }
    virtual void SetCurrentIndexName(int /*nRegister*/, LPCTSTR /*pszName*/) {}
    // The record last shown in a register's index, kept in the document's settings;
    // 0x100000 when none is kept (always in the base).
    virtual DWORD GetRememberedIndexPosition(int /*nRegister*/, LPCTSTR /*pszIndexName*/) { return 0x100000; }
    virtual void RememberIndexPosition(int /*nRegister*/, LPCTSTR /*pszIndexName*/, DWORD /*nRecord*/) {}
    // The text of a document value named in a field code ("$" and the name), formatted
    // with the code's parameters; none in the base.
    virtual CString GetNamedValueText(const CString& /*strName*/, const CStringArray& /*params*/, int /*nOption*/)
    {
        return CString();
    }
    // Shows a warning about the paging file: the document's message box; nothing in
    // the base.
    virtual void ShowPagingFailure(const CString& /*strText*/) {}

protected:
    // Each register's part of ending the period, step by step over all registers.
    BOOL RunEndSteps(BOOL bCommit, CProgressReport* pProgress);

    std::vector<CReg*> m_registers;
    BOOL m_bChangeOpen;
    int m_nChangeKind;
    BOOL m_bModifiedAtBegin;
    BOOL m_bChangeMarkAtBegin;
    int m_nStoredChanges;
    int m_nDeletions;
    int m_nBatchCount;
    int m_nDeleteNesting;
    std::unique_ptr<CTempFile> m_pPagingName;
    std::unique_ptr<CFile> m_pPagingFile;
    BOOL m_bDocModified;
    BOOL m_bChangeMark;
};

// A batch of record changes: raises the document's batch count for its lifetime; when
// the outermost batch ends the views repaint once. A null document is allowed.
class CRegDocBatchUpdate {
public:
    explicit CRegDocBatchUpdate(CRegDocBase* pDoc);
    ~CRegDocBatchUpdate();
    CRegDocBatchUpdate(const CRegDocBatchUpdate&) = delete;
    CRegDocBatchUpdate& operator=(const CRegDocBatchUpdate&) = delete;

private:
    CRegDocBase* m_pDoc;
};
