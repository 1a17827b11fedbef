// CCheckSelDlg: the user ticks any of up to 32 options, each a bit mask of
// one selection word, shown as check boxes in one or two columns; options
// can be disabled and groups of options exclude each other.
#pragma once

#include "foundation/array_ex.h"
#include "ui/my_button.h"
#include "ui/my_dialog.h"

#define IDC_CHECKSEL_PROMPT 39110
#define IDC_CHECKSEL_FIRST 40530
#define IDC_CHECKSEL_SECOND 40531
#define CHECKSEL_MAX_OPTIONS 32

class CCheckSelDlg : public CMyDialog {
public:
    CCheckSelDlg(UINT nTemplateId, CWnd* pParent = nullptr);
    ~CCheckSelDlg() override;

    void SetPrompt(const char* text) { m_strPrompt = text; }
    void AddOption(DWORD mask, const char* text);
    void AddExclusionGroup(DWORD mask);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    DWORD m_dwSelection;
    DWORD m_dwDisabled;
    CArrayEx<DWORD, DWORD> m_aOptionMasks;
    CStringArray m_aOptionTexts;
    CMyButton m_checkBoxes[CHECKSEL_MAX_OPTIONS - 1];
    CString m_strPrompt;
    CArrayEx<DWORD, DWORD> m_aExclusionGroups;
    int m_nTwoColumnThreshold;

protected:
    afx_msg void OnCheckClicked(UINT nId);
    DECLARE_MESSAGE_MAP()
};
