// CRadioQuestionDlg: a question answered by one of the radio buttons of its
// dialog template; answers can be disabled and their texts completed from
// two argument lists. The chosen answer is returned as its position.
#pragma once

#include "ui/my_dialog.h"

#define IDC_RADIOQ_FIRST 40029
#define IDC_RADIOQ_QUESTION 40030
#define RADIOQ_MAX_POSITIONS 32

class CRadioQuestionDlg : public CMyDialog {
public:
    CRadioQuestionDlg(UINT nTemplateId, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nAnswer;
    DWORD m_dwDisabled;
    CString m_strQuestion;
    CString m_aFirstArgs[RADIOQ_MAX_POSITIONS];
    CString m_aSecondArgs[RADIOQ_MAX_POSITIONS];
};

// A window text completed with up to two arguments: each "%s" takes the next
// argument and "%%" stands for "%"; any other sequence stays as written, so
// that a text is never used as a format the arguments do not match.
CString FillAnswerText(const CString& text, const CString& first, const CString& second);
