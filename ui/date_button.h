// The calendar button at the right of a date field: opens the month
// calendar on the field's date and writes the chosen date back.
#pragma once

#include "foundation/date.h"
#include "ui/my_button.h"
#include "ui/my_dialog.h"

class CMyToolTipCtrl;

class CDateButton : public CMyButton, public CMyButtonClickHandler {
public:
    CDateButton();

    BOOL Attach(CWnd* dialog, const char* helpText, HWND button);
    BOOL HandleClick(CMyButton* button) override;
    void OnPopupValue(WPARAM wParam, LPARAM lParam) override;
    void OnPopupClosed(WPARAM wParam, LPARAM lParam) override;

    HWND m_hwndEdit;
    CString m_strFormat;
};

// The tooltip control of a toolkit dialog or page, NULL for other windows.
CMyToolTipCtrl* GetWindowToolTips(CWnd* window);
// How the property page finds its tooltips (set by the page's code).
extern CMyToolTipCtrl* (*g_pfnPageToolTips)(CWnd* window);

// Attaches the button to the control after the edit in Z order on the first
// exchange; afterwards nothing.
void DDX_DateButton(CDataExchange* pDX, int editId, CDateButton& button, const char* helpText);

#define IDD_DATE_DLG 427
#define IDC_DATE_DLG_EDIT 39167
#define IDC_DATE_DLG_LABEL 39168

// One date asked for in a small dialog.
class CDateDlg : public CMyDialog {
public:
    CDateDlg(CWnd* parent, BOOL allowPartial);

    BOOL OnInitDialog() override;

    CDate m_date;
    BOOL m_bAllowPartial;
    CDateButton m_button;
    CString m_strLabel;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
