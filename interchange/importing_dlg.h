// CImportingDlg: "Importing", the modeless dialog of one pass of an import: the display
// of the pass (CImportPass), which it is given and which owns it. It shows the current
// import record beside the existing record it would update, the record number and the
// running counts, and offers Add, Add All, Add Range, Edit Field, Skip, Skip All and
// Cancel, each of which the pass carries out. It can be made larger: the two lists share
// the width it gains, so that a long value shows whole.
#pragma once

#include "fields/field_ids.h"
#include "interchange/import_pass_display.h"
#include "interchange/import_value_list_box.h"
#include "ui/my_dialog.h"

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

    CImportValueListBox m_importList;
    CImportValueListBox m_existingList;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Cancel and Esc cancel the pass.
    void OnCancel() override;
    afx_msg void OnImportListDoubleClick();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    // The two lists and their labels share the width the window gains (or loses) beside
    // the buttons; the lists take the height.
    void LayOutLists();

    CImportPass& m_pass;
    // The client size the window opened with, and its lists' and labels' places then.
    CSize m_initialClient = CSize(0, 0);
    CRect m_initialPlaces[4];
};
