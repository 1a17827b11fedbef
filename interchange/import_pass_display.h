// CImportPassDisplay: what shows an import pass (CImportPass) while it runs. The pass
// tells it when something a user would see has changed; it asks nothing and decides
// nothing (questions go to the run's CImportDecisions), so that a pass runs alike
// whether anything shows it or not. The defaults show nothing: a pass without a window
// (an unattended run, a test, a benchmark) has this one. The "Importing" dialog
// (CImportingDlg) is the display of a pass that a user works through.
#pragma once

class CImportPassDisplay {
public:
    CImportPassDisplay() = default;
    virtual ~CImportPassDisplay() = default;
    CImportPassDisplay(const CImportPassDisplay&) = delete;
    CImportPassDisplay& operator=(const CImportPassDisplay&) = delete;

    // The current import record changed (read, written, cleared), or its number.
    virtual void ShowCurrentRecord() {}
    // The pass's counts changed (CImportPass::GetCountsText).
    virtual void UpdateCountsText() {}
    // Add All started: what the user may do changed (when it stops, the record is shown).
    virtual void RefreshCommands() {}
    // Add All lets waiting input through now and then (a window's Cancel, painting).
    virtual void PumpMessages() {}
    // The pass ended, completed or not; its (empty) record has been shown.
    virtual void ShowPassEnded() {}
    // The pass was cancelled.
    virtual void ShowPassCancelled() {}
};
