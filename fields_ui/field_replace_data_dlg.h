// CFieldReplaceDataDlg: the "Field Replace" dialog of one field. The family's replace
// template supplies the layout; the dialog owns the caption, the three find-mode buttons
// and the choice between a new value and no value, the family's editor the rest.
#pragma once

#include "fields/field_replace_data.h"
#include "fields_ui/field_data_editor.h"
#include "ui/my_dialog.h"

class CFieldReplaceDataDlg : public CMyDialog {
public:
    CFieldReplaceDataDlg(CFieldReplaceDataEditor* pEditor, CReg* pContext, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    CFieldReplaceDataEditor* m_pEditor; // not owned
    CReg* m_pContext;
    // The family's settings record: the find mode and the clear flag live in it.
    CFieldReplaceSettings m_settings;
    int m_nFindMode;
    int m_nClear;
    BOOL m_bInitialised;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnChoiceClicked();
    afx_msg LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    void ReadChoices();
    void EnableForChoices();
    CFieldReplaceSettings::CFindPart* FindPart();
    DECLARE_MESSAGE_MAP()
};

// Edits a replace setting: creates the family's editor, runs the dialog and stores the
// setting back on OK.
BOOL EditFieldReplaceData(CFieldReplaceData* pReplace, CReg* pContext, CWnd* pParent);
