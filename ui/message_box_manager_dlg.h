// "Configure Message Prompts": every registered prompt, switched on or off,
// with the answer assumed while it is off.
#pragma once

#include "ui/msg_type.h"
#include "ui/my_dialog.h"
#include "ui/my_list_box.h"

#define IDD_MESSAGEBOX_MANAGER 604
#define IDC_PROMPT_SHOW 39909
#define IDC_PROMPT_HIDE 39910
#define IDC_PROMPT_ANSWERS 39911
#define IDC_PROMPT_GROUP 39912
#define IDC_PROMPT_MESSAGES 39913
#define IDC_PROMPT_DESCRIPTION 39914
#define IDC_PROMPT_RESTORE 39915
#define IDC_PROMPT_ANSWERS_LABEL 39916

class CMyMessageBoxManagerDlg : public CMyDialog {
public:
    explicit CMyMessageBoxManagerDlg(CWnd* parent = nullptr);

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    CNamedIntMap m_states;
    const CMyMsgType* m_pCurrent;
    int m_nRememberedPos;
    CMyListBox m_messages;
    CMyListBox m_answers;
    CButton m_group;
    CButton m_show;
    CButton m_hide;
    CStatic m_description;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelectMessage();
    afx_msg void OnRadioChange();
    afx_msg void OnSelectAnswer();
    afx_msg void OnRestoreDefaults();
    DECLARE_MESSAGE_MAP()

private:
    void FillMessages();
    void ShowSelected();
    void ApplyChoice();
    // The assumed answers and their label, whose letter leads to them only while they are
    // to be chosen.
    void EnableAnswers(BOOL bEnable);
};

// IDCANCEL without a window when no prompt is registered.
INT_PTR ShowMessageBoxManager(CWnd* parent);
