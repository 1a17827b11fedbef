// CImportingDlg: "Importing", the modeless dialog of one pass of an import: the pass
// (CImportPass) shown. It shows the current import record beside the existing record it
// would update, the record number and the running counts, and offers Add, Add All, Add
// Range, Edit Field, Skip, Skip All and Cancel.
#pragma once

#include "interchange/import_pass.h"
#include "ui/my_dialog.h"
#include "ui/my_list_box.h"

class CImportDlg;

class CImportingDlg : public CMyDialog, public CImportPass {
public:
    // Creates the window (modeless, over the import dialog) and registers with it.
    explicit CImportingDlg(CImportDlg* pImportDlg);
    ~CImportingDlg() override;

    // ---- showing
    void ShowCurrentRecord() override;
    // "Label:\ttext": the field's short label (for a linked record the link's and the
    // field's), then the value's text.
    CString FormatValueLine(const CFieldVal& value, EField nLink) const;
    void UpdateCountsText() override;

    // ---- the pass
    void EndPass(BOOL bCompleted) override;
    void CancelPass() override;
    // The six commands may run: the pass is active and no Add All loop runs.
    BOOL AreCommandsEnabled() const { return IsPassActive() && !IsAddingAll(); }
    // The Add All question's threshold for a computer's memory in MB.
    static int GetAddAllThreshold(UINT nMemoryMB);

    // ---- the commands (their command objects call these)
    void AddRecord();
    void AddAllRecords();
    void AddRange();
    void EditField();
    void SkipRecord();
    void SkipAll();

    CImportDlg* m_pImportDlg;

    CMyListBox m_importList;
    CMyListBox m_existingList;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;
    void PumpMessages() override;
    void RefreshCommands() override;
    afx_msg void OnImportListDoubleClick();
    DECLARE_MESSAGE_MAP()
};
