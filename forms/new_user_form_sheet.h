// CNewUserFormSheet: the two-page wizard that asks for a new form's name (page 610) and
// whether to create a completely new form of a chosen kind or to copy one of the user's
// or the built-in templates (page 608), with a sample of the kind's form or of the
// template chosen. It only collects the answers; the organise dialog of the forms
// (CUserFormsDlg) builds and stores the form from them.
#pragma once

#include "forms/doc_form_sample_wnd.h"
#include "foundation/named_string_map.h"
#include "ui/my_list_box.h"
#include "ui/my_property_sheet.h"
#include "ui/my_tree_ctrl.h"

#include <memory>

class CFormHierarchy;
class CReg;

#define IDS_NEW_USER_FORM 2013
#define IDD_NEW_USER_FORM_CONTENT 608
#define IDD_NEW_USER_FORM_NAME 610
#define IDC_NEW_USER_FORM_NAME 40444
#define IDC_NEW_USER_FORM_TEMPLATES 39922
#define IDC_NEW_USER_FORM_TYPES 39923
#define IDC_NEW_USER_FORM_COPY 39924
#define IDC_NEW_USER_FORM_CREATE 39925

// The characters a form's name may hold.
#define NEW_USER_FORM_NAME_CHARS "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _-.,;&$*()@+#/'%"

class CNewUserFormSheet;

class CNewUserFormBasePage : public CMyPropertyPage {
public:
    explicit CNewUserFormBasePage(UINT nTemplateId);
    CNewUserFormSheet* GetWizard() const;
};

class CNewUserFormNamePage : public CNewUserFormBasePage {
public:
    CNewUserFormNamePage();
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CNewUserFormContentPage : public CNewUserFormBasePage {
public:
    CNewUserFormContentPage();
    ~CNewUserFormContentPage() override;
    BOOL OnSetActive() override;
    BOOL OnInitDialog() override;
    // The list enabled with create-new, the tree with copy; the finish button reads
    // "Continue" when the template's dialog follows, "Finish" for a copy.
    void UpdateChoiceControls();
    // The sample shows the chosen kind's default layout, or the chosen template (nothing
    // for a group of templates).
    void RefreshSample();

    CMyListBox m_types;
    CMyTreeCtrl m_templates;
    // The template names behind the list's items.
    CStringArray m_typeNames;
    std::unique_ptr<CFormHierarchy> m_pTree;
    // The kind shown in the controls; -1 before the first.
    int m_nShownKind;
    CDocFormSampleWnd m_sample;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnChoiceClicked();
    afx_msg void OnTypesDblClk();
    afx_msg void OnTypesSelChange() { RefreshSample(); }
    afx_msg void OnTemplateSelChanged(NMHDR* pHeader, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

class CNewUserFormSheet : public CMyPropertySheet {
public:
    CNewUserFormSheet(CReg* pReg, const CNamedStringMap* pExistingNames, CWnd* pParent);

    // ---- what the caller sets
    CReg* m_pOwner;
    const CNamedStringMap* m_pExistingNames;
    // ---- the answers
    CString m_strNewFormName;
    int m_nTemplateKind;
    int m_nCreateNew;
    CString m_strTemplateType;
    CString m_strTemplate;

    CNewUserFormNamePage m_namePage;
    CNewUserFormContentPage m_contentPage;
};

// The first character of a name that a form name may not hold; 0 when there is none.
char FindCharNotAllowedInFormName(const char* pszName);
