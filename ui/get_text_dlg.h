// A dialog asking for one line of text, with a prompt, optional button
// captions and rules for empty texts and for characters that may not be
// used. OK is enabled only while the text is acceptable.
#pragma once

#include "ui/my_dialog.h"
#include "ui/my_edit.h"

#define IDD_GET_TEXT 451
#define IDC_GET_TEXT_PROMPT 39519
#define IDC_GET_TEXT_EDIT 39520
#define IDS_EMPTY_TEXT_ERROR 2008

class CGetTextDlg : public CMyDialog {
public:
    explicit CGetTextDlg(UINT templateId = IDD_GET_TEXT, CWnd* parent = nullptr);

    void SetAllowedChars(const char* text);
    // An error text, empty when the text is acceptable.
    virtual CString ValidateText(const char* text);
    BOOL OnInitDialog() override;

    CMyEdit m_edit;
    CString m_strInitial;
    CString m_strText;
    CString m_strPrompt;
    BOOL m_bAllowEmpty;
    CString m_strOKText;
    CString m_strCancelText;
    UINT m_nEmptyErrorId;
    CString m_strAllowedChars;
    CString m_strForbiddenChars;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnEditChange();
    DECLARE_MESSAGE_MAP()
};
