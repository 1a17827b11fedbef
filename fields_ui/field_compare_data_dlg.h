// CFieldCompareDataDlg: asks whether one field sorts in ascending or descending order.
#pragma once

#include "fields/field_ids.h"
#include "ui/my_dialog.h"

class CReg;

class CFieldCompareDataDlg : public CMyDialog {
public:
    CFieldCompareDataDlg(CReg* pContext, EField nField, UINT nTemplateId, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    CReg* m_pContext;
    EField m_nField;
    // 0 descending, 1 ascending.
    int m_nDirection;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
