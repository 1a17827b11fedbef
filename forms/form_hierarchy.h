// CFormHierarchy: a register's tree of forms as the record display's forms menu and the
// Form menu show it - one leaf per form, grouped at " - " into one group per form type
// ("Pedigree - ..." under "Pedigree"), each with a command id of its own, and in every
// group of a known type a "How To Add New %s..." reminder that explains how forms of
// that type are added. The register's collection of document forms keeps one, made on
// first use (GetRegisterFormHierarchy).
#pragma once

#include "ui/hierarchy_node.h"

#include <vector>

class CEntConfig;
class CFormMapMgr;
class CMyMenu;
class CReg;

// The command ids the tree hands out, one per node in the order added.
#define ID_FORM_TREE_FIRST 52000
#define ID_FORM_TREE_LAST 53999

// The image of the reminder's menu item.
#define ID_FORM_TREE_REMINDER_IMAGE 33271

class CFormHierarchyLeafNode : public CHierarchyLeafNode {
public:
    CFormHierarchyLeafNode(LPCTSTR pszName, int nFormKind, int nImageIndex, UINT nCommandId);
    // The form's full name: the node's text loses its group when grouped.
    CString GetText() const override { return m_strFormName; }
    int GetValue() const override { return m_nValue; }

    CString m_strFormName;
    int m_nFormKind;
    int m_nValue;
};

class CFormHierarchyNewFormReminderNode : public CHierarchyLeafNode {
public:
    CFormHierarchyNewFormReminderNode(LPCTSTR pszKey, LPCTSTR pszPluralName, int nFormKind, LPCTSTR pszHelpText,
                                      UINT nCommandId);
    BOOL IsLeaf() const override { return FALSE; }
    void InsertIntoTree(CTreeCtrl*, HTREEITEM) override {}
    // A separator, then "How To Add New %s..." at the anchor; 2, or -1 without the anchor.
    int AppendToMenu(CMyMenu* menu, int position, UINT flags) override;

    CString m_strKey; // the form type it explains
    int m_nFormKind;
    CString m_strHelpText;
};

// What the reminders are made from: the form types (each a template: its name as the
// key, its singular and plural names and its help text) and further kinds of forms
// known by a key or a plural name.
struct CFormTypeInfo {
    CString m_strKey;
    CString m_strSingular;
    CString m_strPlural;
    CString m_strHelpText;
};
struct CFurtherFormKindInfo {
    CString m_strKey;
    CString m_strPlural;
    CString m_strHelpText;
};
struct CFormTemplateCatalogue {
    std::vector<CFormTypeInfo> m_types;
    std::vector<CFurtherFormKindInfo> m_furtherKinds;
};

// The templates of a form kind of the dictionary as the tree's catalogue; empty
// without a dictionary.
CFormTemplateCatalogue MakeFormTemplateCatalogue(const CEntConfig* pConfig, int nFormKind = 0);

class CFormHierarchy : public CHierarchy {
public:
    CFormHierarchy();

    // A leaf per form of the collection (kind 0: document forms), with its image index.
    void AddForms(const CFormMapMgr& forms, int nFormKind = 0);
    // Groups the leaves once, then gives every group whose name is a form type of the
    // catalogue (or one of its further kinds) a reminder at its end, its help text in
    // the program's terms.
    void BuildTree(const CFormTemplateCatalogue& catalogue);
    // The same with the templates of the dictionary.
    void BuildTree(const CEntConfig* pConfig);
    // Checks the leaf of that kind and name, and no other.
    void MarkFormInUse(int nFormKind, LPCTSTR pszName);
    // FALSE for an id the tree did not hand out. A form: its name and kind, empty caption
    // and text. A reminder: an empty name, "New %s" and the help text.
    BOOL GetCommandInfo(UINT nId, CString& strName, int& nFormKind, CString& strCaption, CString& strText) const;
    // The tree's items appended to a popup menu; the number of entries added.
    int FillPopupMenu(CMyMenu* pMenu);
    // The tree's items inserted before the item of that command; the number added.
    int InsertIntoMenu(CMyMenu* pMenu, UINT nBeforeId);

    UINT NextCommandId() const;

    int m_nFormKind = 0; // of the forms added
};

// The register's tree - its document forms and the reminders - built when it has no
// nodes; null when the register keeps no collection of document forms.
CFormHierarchy* GetRegisterFormHierarchy(CReg* pReg);
// Empties the register's tree, so that the next use builds it again from the forms.
void ResetRegisterFormHierarchy(CReg* pReg);
