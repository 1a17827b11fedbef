// CImportDecisions: everything an import run asks or tells while it runs, and how it
// goes through each pass, so that the run itself needs no window. The import dialogs
// answer through message boxes and dialogs and show each pass in the "Importing" dialog
// (CImportDlg implements it, and holds its run); an unattended run, a test or a
// benchmark answers from a script (CScriptedImportDecisions) and takes each pass whole.
//
// The answers of the yes/no kinds are the message-box answers (IDYES, IDNO, IDYESTOALL,
// IDNOTOALL, IDCANCEL), so that a box's answer is handed on as it is.
#pragma once

#include "fields/ent_config.h"
#include "platform/core/afx.h"

#include <memory>
#include <vector>

class CImportPass;
class CImportRun;
class CProgressReport;
class CRegDocBase;
class CRegIndex;

// A choice of one record among those an index lists (several records match).
struct CImportRecordChoice {
    CRegIndex* pIndex = nullptr;
    // The record selected first.
    DWORD nInitialRecord = NO_RECORD;
    // Records that may not be chosen (the record being updated, for its own parent).
    std::vector<DWORD> excluded;
    CString strTitle;
    CString strPrompt;
};

// The answers to a source text that does not decode, in the order the dialog lists them.
enum EImportDecodeAnswer : int {
    IMPORT_DECODE_CANCEL_IMPORT = 0,
    IMPORT_DECODE_EXAMINE = 1,
    IMPORT_DECODE_IGNORE_ONCE = 2,
    IMPORT_DECODE_IGNORE_ALL = 3,
};

class CImportDecisions {
public:
    virtual ~CImportDecisions() = default;

    // ---- about one import record
    // A record of the register is like the import record without being the same ("Resolve
    // Ambiguity"): IDYES updates it, IDNO makes a new record, IDYESTOALL and IDNOTOALL do
    // so for the rest of the pass, anything else stops at the record.
    virtual int ResolveAmbiguousRecord(const CString& strQuestion) = 0;
    // A record of the link's register is like the record the link describes ("Resolve
    // Ambiguous Link"): IDYES links to it, IDNO makes a new record, anything else stops.
    virtual int ResolveAmbiguousLink(const CString& strQuestion) = 0;
    // Whether a link resolved by the user is resolved the same way when it comes again.
    virtual BOOL ResolveSameWayAgain(const CString& strQuestion) = 0;
    // Several records match: the one chosen, NO_RECORD when the user stops at the record.
    virtual DWORD ChooseRecord(const CImportRecordChoice& choice) = 0;
    // The import record matches an existing record ("Importing Clash"): nChoice comes
    // with the last choice (an EImportResolve) and takes the new one, bSameForAll
    // whether it holds for the rest of the pass. FALSE when the user stops at the record.
    virtual BOOL ResolveClash(const CString& strPrompt, int& nChoice, BOOL& bSameForAll) = 0;
    // A source text does not decode: an EImportDecodeAnswer. Stepping (one record at a
    // time), ignoring is not offered.
    virtual int ResolveDecodeError(const CString& strQuestion, BOOL bStepping) = 0;

    // ---- about the run
    // Whether the main window gets columns for the imported fields.
    virtual BOOL DisplayImportedColumns() = 0;
    // A warning or a note (pszPromptKey: the key under which the user may have asked not
    // to see it again; null for none).
    virtual void Warn(const char* pszPromptKey, const CString& strText) = 0;
    virtual void Inform(const char* pszPromptKey, const CString& strText) = 0;
    // A change the run cannot keep (a register failed while a record was written or a
    // link made): the pass ends and the run takes every change back. The dialog shows
    // the error; a run without a person keeps it.
    virtual void ReportFailure(const CException& exception) = 0;
    // The run's errors and warnings (each line marked "E" or "W"), when there are any.
    virtual void ShowRunMessages(CRegDocBase& doc, const CString& strCaption, const CStringArray& messages) = 0;

    // ---- progress
    // A long step of the run: the text and a note; without a note only a wait shows. With
    // bBar the step reports how far it is through GetImportProgressReport.
    virtual void ShowImportProgress(LPCTSTR pszText, LPCTSTR pszNote, BOOL bBar = FALSE) = 0;
    virtual void CloseImportProgress() = 0;
    // Null when the step has nothing to report to.
    virtual CProgressReport* GetImportProgressReport() = 0;
    // The progress of an automatic run through its records: records processed (told
    // when bShowCount), and a chance for the user to cancel (seen when bPump): TRUE once
    // the run is cancelled.
    virtual BOOL ShowAddAllProgress(int nProcessed, BOOL bShowCount = TRUE, BOOL bPump = TRUE) = 0;
    virtual void CloseAddAllProgress() = 0;

    // ---- the passes (by default without a window)
    // The pass over the run's current pass of its source.
    virtual std::unique_ptr<CImportPass> MakePass(CImportRun& run);
    // Takes the pass made by MakePass to its end. By default every record at once; a
    // record that needs the user cancels the pass, as no one is there to examine it.
    virtual void RunPass(CImportPass& pass);
    // After each pass, once its queued links are done.
    virtual void OnPassDone() {}
    // Before the run's change period ends, when something was imported.
    virtual void OnBeforeCommit() {}
    // The run committed (before its errors and warnings are shown).
    virtual void OnRunCompleted() {}
    // The caption of the run's errors and warnings list, given the source's ("" when the
    // source has none).
    virtual CString GetRunMessagesCaption(const CString& strSourceCaption) { return strSourceCaption; }
};
