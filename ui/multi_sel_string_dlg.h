// CMultiSelStringDlg: the user picks several strings of a list, each shown
// with an image, some selected in advance; the caller reads back the chosen
// strings and their positions in the input.
#pragma once

#include "ui/my_dialog.h"
#include "ui/my_list_box.h"

#define IDD_MULTI_SEL_STRING 601
#define IDC_MULTISEL_LIST 39905
#define IDC_MULTISEL_PROMPT 39906
#define IDC_MULTISEL_SELECT_ALL 39907

class CMultiSelStringDlg : public CMyDialog {
public:
    CMultiSelStringDlg(UINT nTemplateId, CWnd* pParent = nullptr);
    ~CMultiSelStringDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CStringArray m_astrItems;
    CUIntArray m_anImages;
    CStringArray m_astrSelected;
    CUIntArray m_anSelected;
    BOOL m_bNoImages;
    CString m_strPrompt;
    CMyListBox m_list;

protected:
    afx_msg void OnSelectAll();
    DECLARE_MESSAGE_MAP()
};
