// CTimeOfDayDlg: one time of day edited in a small dialog.
#pragma once

#include "foundation/time_of_day.h"
#include "ui/my_dialog.h"

#define IDD_TIME_OF_DAY 478
#define IDC_TIME_OF_DAY_EDIT 40223
#define IDC_TIME_OF_DAY_LABEL 40224

class CTimeOfDayDlg : public CMyDialog {
public:
    explicit CTimeOfDayDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CTimeOfDay m_time;
    // Replaces the label when not empty.
    CString m_strPrompt;
};
