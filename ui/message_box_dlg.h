// The program's own message box: buttons laid out at run time, extended
// buttons, a box that sizes itself to its text, and an optional check box
// that switches the prompt off.
#pragma once

#include "ui/my_dialog.h"
#include "ui/my_static.h"

#include <memory>
#include <vector>

#define IDD_MESSAGEBOX 605
#define IDD_MESSAGEBOX_CHECK 606
#define IDC_MSGBOX_PLACEHOLDER_LEFT 39916
#define IDC_MSGBOX_PLACEHOLDER_RIGHT 39917
#define IDC_MSGBOX_ICON 39918
#define IDC_MSGBOX_LINE 39919
#define IDC_MSGBOX_CHECK 39921
#define IDC_MSGBOX_TEXT 40454
#define IDS_DONT_SHOW_WARNING 2010
#define IDS_DONT_SHOW_MESSAGE 2011
#define IDS_DONT_ASK_QUESTION 2012

class CMyMessageBoxDlg : public CMyDialog {
public:
    // showAgain 1: with the check box (template 606); -1: without (605).
    CMyMessageBoxDlg(CWnd* parent, const char* text, const char* caption, UINT type, int extCode, int showAgain);

    BOOL OnInitDialog() override;

    // -1 without check box; else 1 = box clear, 0 = box ticked.
    int m_nShowAgain;
    UINT m_nDefaultAnswer;
    UINT m_nType;
    int m_nExtCode;
    UINT m_nEscapeAnswer;
    CMyStatic m_textCtrl;
    CString m_strText;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPrintInfo();
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    void FitText();
    std::vector<std::unique_ptr<CButton>> m_buttons;
};
