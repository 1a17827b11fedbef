// CConfigObjectRefCtrls: the controls with which a dialog refers to a configuration
// object by name (the printer/paper configuration of a print dialog, the layout of a
// text-file import or export): a combo box or list box of the collection's names and,
// beside it, an optional button that opens the selected object's editor
// (CConfigObjectRefEditButton). The dialog exchanges them through its collection
// (CConfigObjectMapMgr::ExchangeRefCtrls) in its DoDataExchange; a name typed that the
// collection does not know is offered for adding when the dialog saves.
//
// The scoped subclasses mark the owner's database modified after an edit or an add
// (their own pointer, else the exchange's owner): CRegDocConfigObjectRefCtrls for document collections,
// CRegConfigObjectRefCtrls for register collections.
#pragma once

#include "document/config_object_operations.h"
#include "ui/my_button.h"
#include "ui/my_combo_box.h"
#include "ui/my_list_box.h"

#include <memory>

class CReg;
class CRegDoc;

// Flags of an exchange.
#define CONFIG_REF_ALLOW_EMPTY 0x1 // an empty name is allowed
#define CONFIG_REF_PLAIN 0x2       // the name control keeps the plain mode (no own items)
#define CONFIG_REF_UNCHECKED 0x4   // the name is not checked against the collection

// Posted to the dialog (with the button's id as WPARAM) after an object was edited or
// added through the edit button, so that it can refresh what depends on the object.
#define WM_CONFIG_OBJECT_EDITED (WM_USER + 32)

class CConfigObjectRefCtrls;

// What one exchange passes, in order.
struct CConfigObjectRefExchange {
    CRuntimeClass* pKindClass = nullptr;
    const CStringArray* pFixedNames = nullptr;
    CDataExchange* pDX = nullptr;
    int nNameId = 0;
    // 0: no edit button.
    int nEditButtonId = 0;
    CString* pName = nullptr;
    const char* pszKindName = "";
    const char* pszHelpText = "";
    // Null: adding, or editing, is not offered.
    ConfigObjectAddFn pfnAdd = nullptr;
    ConfigObjectEditFn pfnEdit = nullptr;
    CNamedStringMap* pTexts = nullptr;
    CNamedIntMap* pValues = nullptr;
    ConfigObjectDefaultTextFn pfnDefaultText = nullptr;
    CObject* pOwner = nullptr;
    int nExtra = 0;
    UINT nFlags = 0;
};

class CConfigObjectRefEditButton : public CMyButton {
public:
    CConfigObjectRefCtrls* m_pCtrls = nullptr;

protected:
    afx_msg BOOL OnClicked();
    DECLARE_MESSAGE_MAP()
};

class CConfigObjectRefCtrls : public CObject {
public:
    CConfigObjectRefCtrls();
    ~CConfigObjectRefCtrls() override;
    CConfigObjectRefCtrls(const CConfigObjectRefCtrls&) = delete;
    CConfigObjectRefCtrls& operator=(const CConfigObjectRefCtrls&) = delete;

    virtual void Exchange(const CConfigObjectRefExchange& record);
    // After an edit or an add through the button. Base: nothing.
    virtual void SetOwnerModified() {}

    // The edit button's action: the selected object's editor, or for an unknown name the
    // offer to add it; TRUE when something was stored (the owner is then marked).
    BOOL EditSelected();
    // Refills the name control and selects the name (empty: the one selected before).
    void Refill(const char* pszName);
    void SelectName(const char* pszName);
    CString GetSelectedName() const;
    // Enables the name control and the edit button together.
    void Enable(BOOL bEnable);

    BOOL IsComboMode() const { return m_bComboMode; }
    CWnd* GetNameControl();

    CStringArray m_fixedNames;
    CMyComboBox m_combo;
    CMyListBox m_list;
    BOOL m_bComboMode;
    CConfigObjectRefEditButton m_editButton;
    CNamedStringMap* m_pTexts;
    CNamedIntMap* m_pValues;
    CString m_strKindName;
    int m_nNameId;
    int m_nEditButtonId;
    ConfigObjectAddFn m_pfnAdd;
    ConfigObjectEditFn m_pfnEdit;
    CObject* m_pOwner;
    int m_nExtra;
    CRuntimeClass* m_pKindClass;
    std::unique_ptr<CConfigObject> m_pScratch;
    ConfigObjectDefaultTextFn m_pfnDefaultText;

private:
    CListOrComboRef NameBox();
    void AttachNameControl(CDataExchange* pDX, const CConfigObjectRefExchange& record);

    BOOL m_bAttached;
};

class CRegDocConfigObjectRefCtrls : public CConfigObjectRefCtrls {
public:
    explicit CRegDocConfigObjectRefCtrls(CRegDoc* pDoc = nullptr) : m_pDoc(pDoc) {}
    void SetOwnerModified() override;
    CRegDoc* m_pDoc;
};

class CRegConfigObjectRefCtrls : public CConfigObjectRefCtrls {
public:
    explicit CRegConfigObjectRefCtrls(CReg* pRegister = nullptr) : m_pRegister(pRegister) {}
    void SetOwnerModified() override;
    CReg* m_pRegister;
};
