// CEntMatchDlg: a record condition set edited in a dialog of the caller's template;
// CPowerFindDlg: the "Advanced Find" dialog over it.
#pragma once

#include "fields_ui/ent_match_ctrls.h"
#include "ui/my_dialog.h"

#define IDD_POWER_FIND 615
#define IDC_POWER_FIND_START_AT_TOP 39942

class CEntMatchDlg : public CMyDialog {
public:
    CEntMatchDlg(UINT nTemplateId, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    CEntMatchCtrls m_ctrls;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
};

class CPowerFindDlg : public CEntMatchDlg {
public:
    explicit CPowerFindDlg(CWnd* pParent = nullptr);

    BOOL m_bStartAtTop;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
