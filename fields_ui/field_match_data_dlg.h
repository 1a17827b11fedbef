// CFieldMatchDataDlg: the condition on a known field, edited in the field family's own
// "Field Match" template; the family's editor supplies and exchanges its controls, the
// dialog the caption and the three mode buttons.
#pragma once

#include "fields_ui/field_data_editor.h"
#include "ui/my_dialog.h"

class CReg;

class CFieldMatchDataDlg : public CMyDialog {
public:
    CFieldMatchDataDlg(CFieldMatchDataEditor* pEditor, CReg* pContext, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    CFieldMatchDataEditor* m_pEditor; // not owned
    CReg* m_pContext;
    int m_nMode;
    UINT m_nFirstFamilyControl;
    BOOL m_bInitialised;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnModeClicked();
    void EnableForMode();
    DECLARE_MESSAGE_MAP()
};

// Runs the condition dialog with an editor that holds the condition; TRUE on OK.
BOOL RunFieldMatchDataDlg(CFieldMatchDataEditor* pEditor, CReg* pContext, CWnd* pParent);
