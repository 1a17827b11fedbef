// CChooseFormTemplateDlg (template 500): chooses the type of template from which a form
// (or a template) is made, among the templates of one kind in the register's template
// table. The first type is chosen at first; with only one type the dialog ends with OK
// as soon as it runs, without showing itself.
#pragma once

#include "ui/my_dialog.h"
#include "ui/my_list_box.h"

class CEntConfig;

#define IDD_CHOOSE_FORM_TEMPLATE 500
#define IDC_CHOOSE_FORM_TEMPLATE_LABEL 39113
#define IDC_CHOOSE_FORM_TEMPLATE_LIST 39114

class CChooseFormTemplateDlg : public CMyDialog {
public:
    CChooseFormTemplateDlg(const CEntConfig* pConfig, int nKind, BOOL bIsForm, CWnd* pParent);

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    int GetTypeCount() const { return int(m_names.GetSize()); }

    // The template names offered (the templates' display names are shown).
    CStringArray m_names;
    CStringArray m_displayNames;
    BOOL m_bIsForm;
    CString m_strChosenName;
    CMyListBox m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnListDblClk();
    DECLARE_MESSAGE_MAP()
};
