// CEntViewManager: the record display of the main window's lower pane. A header with
// the " Display " button and a caption naming the shown form sits above the form view,
// which shows the record selected in the record view.
#pragma once

#include "app/view_manager.h"
#include "platform/gui/button.h"
#include "platform/gui/static_ctrl.h"
#include "ui/cmd_base.h"

#define IDC_ENT_VIEW_FORM_BUTTON 39379
#define IDC_ENT_VIEW_CAPTION 39378

class CDocFormView;
class CMyMenu;
class CReg;

class CEntViewManager : public CViewManager {
    DECLARE_DYNCREATE(CEntViewManager)
public:
    CEntViewManager();
    ~CEntViewManager() override;

    BOOL CreateHeaderControls() override;
    void GetViewRect(LPRECT rect) override;
    void RecalcLayout() override;
    void OnCreateViews(CCreateContext* context) override;
    void SetFocusTarget(int oldIndex, int newIndex) override;

    CDocFormView* GetCurrentView() const;
    CReg* GetCurrentRegister() const;
    // The shown form's name, and whether there is a record to display.
    void UpdateCaption();
    CString GetCaptionText() const;
    // The caption's rectangle in the client coordinates of the window that holds it;
    // all zeros before the caption exists. The form view lines its printer line up with it.
    LPRECT GetCaptionRect(LPRECT rect) const;
    // Shows the register's form of that kind and name, and remembers it.
    void ShowForm(int nFormKind, LPCTSTR pszName);
    // The " Display " button's menu: the register's forms, New Form and Organise Forms.
    // The number of the tree's entries in it; 0 and nothing shown without forms.
    int FillFormsMenu(CMyMenu& menu);
    // A new form made through the wizard, stored at once and shown.
    void NewUserForm();
    // The register's forms organised in their dialog; on OK the changed ones are stored
    // and the chosen form is shown.
    void OrganiseForms();
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CButton m_formButton;
    CStatic m_caption;
    int m_nButtonWidth;
    int m_nHeaderHeight;

protected:
    afx_msg void OnFormButton();
    DECLARE_MESSAGE_MAP()
};

// "New Form...": the base rule, so it waits while a form is designed.
class CEntViewManagerNewUserFormCmd : public CCmd<CEntViewManager> {
public:
    using CCmd<CEntViewManager>::CCmd;
    void Execute() override { m_pTarget->NewUserForm(); }
};

// "~Organise~ Forms...": the base rule, so it waits while a form is designed.
class CEntViewManagerOrganizeUserFormsCmd : public CCmd<CEntViewManager> {
public:
    using CCmd<CEntViewManager>::CCmd;
    void Execute() override { m_pTarget->OrganiseForms(); }
};
