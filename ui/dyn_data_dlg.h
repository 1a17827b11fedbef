// CDynDataDlg: a dialog whose controls are generated from a list of items
// (see CDynDataDlgOrPageMixin) and laid out when it opens.
#pragma once

#include "ui/dyn_data_dlg_or_page_mixin.h"
#include "ui/my_dialog.h"

class CDynDataDlg : public CMyDialog, public CDynDataDlgOrPageMixin {
public:
    explicit CDynDataDlg(CWnd* pParent = nullptr);
    ~CDynDataDlg() override;

    BOOL OnInitDialog() override;
    virtual void OnItemChanged(int nItem);

    BOOL m_bInitialised;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg LRESULT OnItemChangedMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg void OnPushButtonMenuCmd(UINT nId);
    DECLARE_MESSAGE_MAP()
};
