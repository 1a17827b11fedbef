// CRefCtrlsBaseDlg: a dialog that hosts link-control groups outside a record's sheet
// (adding a litter): their buttons follow the idle refresh and their frames are drawn
// with the dialog.
#pragma once

#include "ui/my_dialog.h"

class CRefCtrls;

class CRefCtrlsBaseDlg : public CMyDialog {
public:
    explicit CRefCtrlsBaseDlg(UINT nTemplateId, CWnd* pParent = nullptr);
    ~CRefCtrlsBaseDlg() override;

    void RefreshControls() override;

    // The groups of the dialog (not owned).
    CPtrArray m_refCtrlsList;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
