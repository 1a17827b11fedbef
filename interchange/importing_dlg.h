// CImportingDlg: "Importing", the modeless dialog of one pass of an import: the display
// of the pass (CImportPass), which it is given and which owns it. It shows the current
// import record beside the existing record it would update, the record number and the
// running counts, and offers Add, Add All, Add Range, Edit Field, Skip, Skip All and
// Cancel, each of which the pass carries out.
#pragma once

#include "fields/field_ids.h"
#include "interchange/import_pass_display.h"
#include "ui/my_dialog.h"
#include "ui/my_list_box.h"

class CFieldVal;
class CImportDlg;
class CImportPass;

class CImportingDlg : public CMyDialog, public CImportPassDisplay {
public:
    // Creates the window (modeless, over the import dialog) showing the pass, and
    // registers with the import dialog. The caller gives it to the pass
    // (CImportPass::SetDisplay), which destroys it.
    CImportingDlg(CImportDlg* pImportDlg, CImportPass& pass);
    ~CImportingDlg() override;

    // The pass shown.
    CImportPass& GetPass() const { return m_pass; }

    // ---- showing (what the pass tells its display)
    void ShowCurrentRecord() override;
    // "Label:\ttext": the field's short label (for a linked record the link's and the
    // field's), then the value's text.
    CString FormatValueLine(const CFieldVal& value, EField nLink) const;
    void UpdateCountsText() override;
    void RefreshCommands() override;
    void PumpMessages() override;
    // Cancel becomes the default button, with the focus.
    void ShowPassEnded() override;
    // The dialog's own cancel handling, the commands refreshed.
    void ShowPassCancelled() override;

    // The six commands may run: the pass is active and no Add All loop runs.
    BOOL AreCommandsEnabled() const;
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
    // Cancel and Esc cancel the pass.
    void OnCancel() override;
    afx_msg void OnImportListDoubleClick();
    DECLARE_MESSAGE_MAP()

private:
    CImportPass& m_pass;
};
