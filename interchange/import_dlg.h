// CImportDlg: the base of every import format's dialog (text files and the clipboard,
// GEDCOM, OPSX, another database). It owns what all formats share: the choice of the
// source (a file or the clipboard), the options dialog, and automatic or manual mode. A
// format supplies the three operations of its options below and gives the run its
// source (GetRun().SetSource): the format's reader, a class of its own that holds the
// options and reads the file (CImportSource), which a run without a dialog uses as it is.
//
// The dialog is a window and one implementation of the run's decisions
// (CImportDecisions): it holds an import run (CImportRun) over that source and answers
// the run's questions with message boxes and dialogs. Its OK runs the import: each pass
// shows a modeless "Importing" dialog (CImportingDlg) in which the user steps through
// the records or adds them all. A run that is cancelled or fails takes every change
// back; a completed run commits and leaves the database modified.
//
// What a run finds wrong is gathered in one errors and warnings list, shown when the run
// ends: the format's own findings (records it could not read, characters it replaced)
// and, for a completed run, the pedigree faults the run brought in (CImportPedigreeCheck).
#pragma once

#include "fields/field_ids.h"
#include "interchange/import_decisions.h"
#include "interchange/import_options.h"
#include "interchange/import_run.h"
#include "ui/file_chooser.h"
#include "ui/my_dialog.h"

#include <memory>
#include <vector>

class CFieldVal;
class CImportOptionsDlg;
class CImportingDlg;
class CProgressWnd;
class CReg;
class CRegDocBase;
class CRegDoc;
class CWaitCursor;

class CImportDlg : public CMyDialog, public CImportDecisions {
public:
    CImportDlg(CRegDoc* pDoc, UINT nTemplateId, CWnd* pParent = nullptr);
    ~CImportDlg() override;

    // The first import dialog after the program started shows the "ImportLegalWarning"
    // message before it opens.
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    // ---- the format interface
    // Stores the format's options in the database's settings and prepares the passes;
    // called first in the run, once the dialog's data are taken over.
    virtual void SaveOptions() = 0;
    // The format's options dialog over a copy of the options (the caller owns it).
    virtual CImportOptionsDlg* CreateOptionsDlg() = 0;
    // Every options field, the format's own included.
    virtual void CopyOptions(CImportOptions& destination, const CImportOptions& source) = 0;
    // Empties the program's cache of lookup tables (every import dialog does so when it
    // is made and when it ends).
    static void ClearLookupTables();

    // ---- the run (the dialog's OK): the dialog's data taken over, the options saved,
    // then the run over the chosen source; a completed run ends the dialog with OK.
    void RunImport();
    // The run the dialog starts and answers (its options, register, mode and outcome).
    CImportRun& GetRun() { return m_run; }
    const CImportRun& GetRun() const { return m_run; }

    // ---- the decisions: message boxes and dialogs over the pass dialog
    int ResolveAmbiguousRecord(const CString& strQuestion) override;
    int ResolveAmbiguousLink(const CString& strQuestion) override;
    BOOL ResolveSameWayAgain(const CString& strQuestion) override;
    DWORD ChooseRecord(const CImportRecordChoice& choice) override;
    BOOL ResolveClash(const CString& strPrompt, int& nChoice, BOOL& bSameForAll) override;
    int ResolveDecodeError(const CString& strQuestion, BOOL bStepping) override;
    BOOL DisplayImportedColumns() override;
    void Warn(const char* pszPromptKey, const CString& strText) override;
    void Inform(const char* pszPromptKey, const CString& strText) override;
    void ReportFailure(const CException& exception) override;
    // In the program's errors and warnings list; without one, the first lines and the
    // last in a message box.
    void ShowRunMessages(CRegDocBase& doc, const CString& strCaption, const CStringArray& messages) override;
    // A progress message of the run: the text and a note; without a note only the wait
    // cursor shows. With bBar the message has a progress bar, which the step moves
    // through GetImportProgress.
    void ShowImportProgress(LPCTSTR pszText, LPCTSTR pszNote, BOOL bBar = FALSE) override;
    void CloseImportProgress() override;
    CProgressReport* GetImportProgressReport() override;
    CProgressWnd* GetImportProgress() const { return m_pProgressMessage.get(); }
    // The progress window of an automatic Add All: records processed (written when
    // bShowCount) with a bar of how far the source has been read when it can tell, and
    // Cancel, whose click is seen when bPump lets messages through;
    // TRUE once the user cancelled.
    BOOL ShowAddAllProgress(int nProcessed, BOOL bShowCount = TRUE, BOOL bPump = TRUE) override;
    void CloseAddAllProgress() override;
    CProgressWnd* GetAddAllProgress() const { return m_pAddAllProgress.get(); }
    // The passes are shown in the "Importing" dialog (CImportingDlg), this dialog
    // disabled meanwhile.
    std::unique_ptr<CImportPass> MakePass(CImportRun& run) override;
    void RunPass(CImportPass& pass) override;
    void OnPassDone() override;
    void OnBeforeCommit() override;
    void OnRunCompleted() override;
    // The source's caption, else the dialog's own.
    CString GetRunMessagesCaption(const CString& strSourceCaption) override;

    // Whether the import warning has been shown since the program started (tests reset
    // it).
    static BOOL s_bLegalWarningShown;

    // What the browse button offers and the file-name check.
    std::vector<int> m_fileKinds;
    CString m_strFileKindsText;
    DWORD m_dwFileKindFlags;
    BOOL m_bHasSourceChoice;
    BOOL m_bHasFileName;
    CBrowseFileButton m_browseButton;
    CImportingDlg* m_pImportingDlg;
    BOOL m_bInitialising;
    BOOL m_bWarnBeforeAddAll;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // Waits while the pass dialog runs: pumps messages until it reports that the pass
    // has ended, posting Add All on every turn in automatic mode.
    virtual void WaitForPassEnd(CImportingDlg& dlg);

    afx_msg void OnSourceChoice();
    afx_msg void OnOptions();
    DECLARE_MESSAGE_MAP()

    // The run over the format's source, with this dialog as its decisions.
    CImportRun m_run;

private:
    void EnableFileControls();

    std::unique_ptr<CProgressWnd> m_pProgressMessage;
    std::unique_ptr<CWaitCursor> m_pWaitCursor;
    std::unique_ptr<CProgressWnd> m_pAddAllProgress;
};
