// CConfigObjectsDlg: the list dialog of one kind of configuration object ("Configure
// <kinds>"), in which the user creates, duplicates, updates, renames and deletes the
// objects on a working copy of the collection. The collection fills the copy and the
// name lists, runs the dialog and takes the copy back only on OK
// (CConfigObjectMapMgr::RunObjectsDlg). Each kind's dialog class sets its object class,
// names, help text, button word and flags.
//
// Names in the list are compared ignoring case: a new name that differs from another
// only in case is refused here, though the collection's maps would keep both.
//
// The scoped classes below add only a typed pointer to the collection's owner: the
// document (CRegDocConfigObjectsDlg, CKnDocConfigObjectsDlg) or a register
// (CRegConfigObjectsDlg).
#pragma once

#include "document/config_object_operations.h"
#include "foundation/named_string_map.h"
#include "ui/cmd_base.h"
#include "ui/my_dialog.h"
#include "ui/my_list_box.h"

#include <memory>

class CConfigObject;
class CKnDoc;
class CReg;
class CRegDoc;

// The controls of every kind's list dialog template.
#define IDC_CONFIG_OBJECTS_DESCRIPTION 39119
#define IDC_CONFIG_OBJECTS_LIST 39121
#define IDC_CONFIG_OBJECTS_NEW 39122
#define IDC_CONFIG_OBJECTS_DUPLICATE 39117
#define IDC_CONFIG_OBJECTS_UPDATE 39120
#define IDC_CONFIG_OBJECTS_DELETE 39118
#define IDC_CONFIG_OBJECTS_RENAME 39123
#define IDC_CONFIG_OBJECTS_COUNT 39124
#define IDC_CONFIG_OBJECTS_NOTE 39933

class CConfigObjectsDlg : public CMyDialog {
public:
    CConfigObjectsDlg(CObject* pOwner, UINT nTemplateId, CWnd* pParent, int nExtra);
    ~CConfigObjectsDlg() override;

    BOOL OnInitDialog() override;

    // ---- the commands (each checked by its command class first)
    void NewObject();
    void DuplicateObject();
    void UpdateObject();
    void DeleteObject();
    void RenameObject();
    BOOL CanAdd() const;
    BOOL CanDuplicate() const;
    BOOL CanUpdate() const;
    BOOL CanRenameOrDelete() const;

    // The name of the selected object; empty when nothing is selected.
    CString GetSelectedName() const;
    // The name of a list item (its text without the "*" of internal objects).
    CString GetItemName(int nIndex) const;
    // Some working name equals this one ignoring case.
    BOOL NameExists(const char* pszName) const;
    // The working text, or for an empty one the default-text function's text.
    CString GetObjectText(const char* pszName) const;
    CConfigObject* GetScratchObject() const { return m_pScratch.get(); }

    // ---- what the collection and the kind's dialog set
    CObject* m_pOwner;
    int m_nExtra;
    CNamedStringMap m_texts;
    CNamedIntMap m_values;
    CRuntimeClass* m_pKindClass;
    ConfigObjectDefaultTextFn m_pfnDefaultText;
    CString m_strKindName;
    CString m_strKindNamePlural;
    CString m_strHelpText;
    // Appended to the five button captions ("Layout", "Style", "Configuration").
    CString m_strButtonWord;
    CStringArray m_internalNames;
    CStringArray m_fixedNames;
    // The kind has nothing to edit: Duplicate and Update stay disabled.
    BOOL m_bNoEditing;
    // Every object counts as internal: Rename and Delete stay disabled.
    BOOL m_bAllInternal;
    // Names may use the extended character set.
    BOOL m_bExtendedNames;
    // A plain list box instead of the toolkit's own items.
    BOOL m_bPlainList;
    CString m_strInitialName;
    CString m_strSelectedName;
    // printf format of the caption with the plural kind name; empty: the template's.
    CString m_strCaptionFormat;
    // -1: no limit; else New and Duplicate stop at this many objects.
    int m_nMaxCount;

    CMyListBox m_list;

    // ---- hooks for kinds that keep more than the texts (base: nothing)
    virtual void OnScratchObjectCreated() {}
    virtual void OnObjectDeleted(const char*) {}
    virtual void OnObjectDuplicated(const char*, const char*) {}
    virtual void OnObjectUpdated(const char*) {}
    virtual void OnObjectRenamed(const char*, const char*) {}
    virtual void OnObjectAdded(const char*) {}
    virtual void OnBeforeLoadObject(const char*) {}

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnListSelChange();
    afx_msg void OnListDblClk();
    DECLARE_MESSAGE_MAP()

private:
    // Asks for a name until it is unused or the user cancels (empty result).
    CString AskName(const char* pszCaption, const char* pszPrompt, const char* pszInitial, BOOL bRename,
                    const char* pszOldName);
    BOOL IsInternal(const char* pszName) const;
    BOOL IsFixed(const char* pszName) const;
    // Adds the list item of a name (with "*" for internal objects) and its
    // description; answers its position.
    int AddItem(const char* pszName);
    // Puts the item of a name back after its text or name changed, selected.
    void ReplaceItem(int nIndex, const char* pszName);
    void SelectItem(int nIndex);
    void AfterChange();
    void UpdateCount();
    void UpdateDescription();
    // Loads an object's text into the scratch object with its working value.
    void LoadScratch(const char* pszName);
    // The static text just before a control in the template (its label).
    CWnd* LabelBefore(UINT nId) const;

    std::unique_ptr<CConfigObject> m_pScratch;
    BOOL m_bHasDescriptions;
    CNamedStringMap m_descriptions;
};

// ---- the commands of the five buttons
class CConfigObjectsDlgNewCmd : public CCmd<CConfigObjectsDlg> {
public:
    using CCmd<CConfigObjectsDlg>::CCmd;
    BOOL IsEnabled() override { return CCmdBase::IsEnabled() && m_pTarget->CanAdd(); }
    void Execute() override { m_pTarget->NewObject(); }
};

class CConfigObjectsDlgCloneCmd : public CCmd<CConfigObjectsDlg> {
public:
    using CCmd<CConfigObjectsDlg>::CCmd;
    BOOL IsEnabled() override { return CCmdBase::IsEnabled() && m_pTarget->CanDuplicate(); }
    void Execute() override { m_pTarget->DuplicateObject(); }
};

class CConfigObjectsDlgEditCmd : public CCmd<CConfigObjectsDlg> {
public:
    using CCmd<CConfigObjectsDlg>::CCmd;
    BOOL IsEnabled() override { return CCmdBase::IsEnabled() && m_pTarget->CanUpdate(); }
    void Execute() override { m_pTarget->UpdateObject(); }
};

class CConfigObjectsDlgDeleteCmd : public CCmd<CConfigObjectsDlg> {
public:
    using CCmd<CConfigObjectsDlg>::CCmd;
    BOOL IsEnabled() override { return CCmdBase::IsEnabled() && m_pTarget->CanRenameOrDelete(); }
    void Execute() override { m_pTarget->DeleteObject(); }
};

class CConfigObjectsDlgRenameCmd : public CCmd<CConfigObjectsDlg> {
public:
    using CCmd<CConfigObjectsDlg>::CCmd;
    BOOL IsEnabled() override { return CCmdBase::IsEnabled() && m_pTarget->CanRenameOrDelete(); }
    void Execute() override { m_pTarget->RenameObject(); }
};

// ---- the scoped list dialogs
class CRegDocConfigObjectsDlg : public CConfigObjectsDlg {
public:
    CRegDocConfigObjectsDlg(CRegDoc* pDoc, UINT nTemplateId, CWnd* pParent, int nExtra);
    CRegDoc* m_pDoc;
};

class CKnDocConfigObjectsDlg : public CRegDocConfigObjectsDlg {
public:
    CKnDocConfigObjectsDlg(CKnDoc* pDoc, UINT nTemplateId, CWnd* pParent, int nExtra);
    CKnDoc* m_pKnDoc;
};

class CRegConfigObjectsDlg : public CConfigObjectsDlg {
public:
    CRegConfigObjectsDlg(CReg* pRegister, UINT nTemplateId, CWnd* pParent, int nExtra);
    CReg* m_pRegister;
};
