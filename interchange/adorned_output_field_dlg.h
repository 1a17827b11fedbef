// CAdornedOutputFieldDlg: "~Customise~ Field", the editor of one export column: its
// heading (the output name's own label or an alternative one) and, for a column without
// output name, the fixed text it writes. It works on a copy of the column.
#pragma once

#include "interchange/adorned_output_field.h"
#include "ui/my_dialog.h"

class CReg;

class CAdornedOutputFieldDlg : public CMyDialog {
public:
    CAdornedOutputFieldDlg(const CAdornedOutputField& field, CReg* pReg, CWnd* pParent);

    BOOL OnInitDialog() override;

    CAdornedOutputField m_field;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnLabelChoice();
    DECLARE_MESSAGE_MAP()

private:
    void EnableControls();

    CReg* m_pReg;
};
