// CUserFormsDlg (template 680, "Organise Forms"): the register's document forms in a list
// with New, Duplicate, Properties, Delete, Rename and Preview Menu. It works on copies of
// the collection's maps; the caller stores them back (New Form at once, Organise Forms
// on OK). Removing, renaming and adding take effect in the copies only on OK.
#pragma once

#include "forms/form_hierarchy.h"
#include "foundation/named_string_map.h"
#include "ui/cmd_base.h"
#include "ui/my_dialog.h"
#include "ui/my_list_box.h"

#include <memory>
#include <vector>

class CReg;

#define IDD_USER_FORMS 680
#define IDC_USER_FORMS_DUPLICATE 40229
#define IDC_USER_FORMS_DELETE 40230
#define IDC_USER_FORMS_PROPERTIES 40231
#define IDC_USER_FORMS_LIST 40232
#define IDC_USER_FORMS_PREVIEW 40233
#define IDC_USER_FORMS_NEW 40234
#define IDC_USER_FORMS_RENAME 40235

class CUserFormsDlg : public CMyDialog {
public:
    // One form kind today: the document forms.
    static constexpr int FORM_KINDS = 1;

    class CElt : public CObject {
    public:
        CElt(LPCTSTR pszName, int nKind, LPCTSTR pszText, int nImageIndex)
            : m_strName(pszName), m_nKind(nKind), m_strText(pszText), m_nImageIndex(nImageIndex)
        {}
        CString m_strName;
        int m_nKind;
        CString m_strText;
        int m_nImageIndex;
    };

    CUserFormsDlg(CReg* pReg, CWnd* pParent);
    ~CUserFormsDlg() override;

    // The working maps from the register's document-form collection.
    void CopyFromCollection();
    // The working maps into the collection where they differ; an unchanged built-in form
    // is stored with an empty text. TRUE when anything was replaced.
    BOOL StoreIntoCollection();
    // The working maps rebuilt from the list.
    void CollectFormNames();

    BOOL OnInitDialog() override;

    // The new-form step: the wizard, then the chosen template's dialog or the copied
    // template; the form made is entered in the working maps. FALSE when cancelled or
    // nothing was made.
    BOOL MakeNewForm(int& nKind, CString& strName);

    // ---- the commands (each does nothing while the dialog fills itself)
    void NewForm();
    void DuplicateForm();
    void EditForm();
    void DeleteForm();
    void RenameForm();
    void PreviewMenu();
    BOOL HasSelection() const;
    int GetItemCount() const;
    CElt* GetSelectedElt() const;
    // An element has that name (exact comparison).
    BOOL NameExists(LPCTSTR pszName) const;

    CNamedStringMap m_texts[FORM_KINDS];
    CNamedIntMap m_imageIndexes[FORM_KINDS];
    CString m_strInitialName;
    int m_nInitialKind;
    CString m_strChosenName;
    int m_nChosenKind;
    CReg* m_pReg;
    std::vector<std::unique_ptr<CElt>> m_elements;
    CMyListBox m_list;
    int m_nBusy;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnListSelChange();
    afx_msg void OnListDblClk();
    DECLARE_MESSAGE_MAP()

private:
    // Asks for a form name until it is unused (or, renaming, unchanged); empty when
    // cancelled or unchanged.
    CString AskName(LPCTSTR pszCaption, LPCTSTR pszPrompt, LPCTSTR pszInitial, LPCTSTR pszOldName);
    // Lists an element at its place by name and answers its item.
    int InsertSorted(CElt* pElt);
    // The list, and the dialog with it, grow until the name shows whole.
    void WidenForName(LPCTSTR pszName);
    // Takes an element and lists it.
    int AddElt(std::unique_ptr<CElt> pElt);
    void SelectItem(int nIndex);
};

// ---- the commands of the buttons
class CUserFormsDlgNewCmd : public CCmd<CUserFormsDlg> {
public:
    using CCmd<CUserFormsDlg>::CCmd;
    void Execute() override { m_pTarget->NewForm(); }
};

class CUserFormsDlgCloneCmd : public CCmd<CUserFormsDlg> {
public:
    using CCmd<CUserFormsDlg>::CCmd;
    // Greyed without a selected form, on which it would do nothing.
    BOOL IsEnabled() override { return CCmdBase::IsEnabled() && m_pTarget->HasSelection(); }
    void Execute() override { m_pTarget->DuplicateForm(); }
};

class CUserFormsDlgEditCmd : public CCmd<CUserFormsDlg> {
public:
    using CCmd<CUserFormsDlg>::CCmd;
    BOOL IsEnabled() override { return CCmdBase::IsEnabled() && m_pTarget->HasSelection(); }
    void Execute() override { m_pTarget->EditForm(); }
};

class CUserFormsDlgDeleteCmd : public CCmd<CUserFormsDlg> {
public:
    using CCmd<CUserFormsDlg>::CCmd;
    BOOL IsEnabled() override
    {
        return CCmdBase::IsEnabled() && m_pTarget->HasSelection() && m_pTarget->GetItemCount() > 1;
    }
    void Execute() override { m_pTarget->DeleteForm(); }
};

class CUserFormsDlgRenameCmd : public CCmd<CUserFormsDlg> {
public:
    using CCmd<CUserFormsDlg>::CCmd;
    // Greyed without a selected form, on which it would do nothing.
    BOOL IsEnabled() override { return CCmdBase::IsEnabled() && m_pTarget->HasSelection(); }
    void Execute() override { m_pTarget->RenameForm(); }
};

class CUserFormsDlgMenuPreviewCmd : public CCmd<CUserFormsDlg> {
public:
    using CCmd<CUserFormsDlg>::CCmd;
    void Execute() override { m_pTarget->PreviewMenu(); }
};
