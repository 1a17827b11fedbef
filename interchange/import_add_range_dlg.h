// CImportAddRangeDlg: "Import Record Range", the record numbers from and to which Add
// Range imports (an end of 0 imports to the last record).
#pragma once

#include "ui/my_dialog.h"

class CImportAddRangeDlg : public CMyDialog {
public:
    static constexpr int MAX_RECORD_NUMBER = 1048576;

    explicit CImportAddRangeDlg(CWnd* pParent = nullptr);

    int m_nStart;
    int m_nEnd;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
