// CFormHierarchy: a register's tree of forms as the record display's forms menu and the
// Form menu show it - one leaf per form (grouped at " - "), each with a command id of its
// own, and a "How To Add New %s..." reminder per form kind that explains how forms are
// added. The register keeps one (CReg::GetFormHierarchy) and builds it on first use.
#pragma once

#include "ui/hierarchy_node.h"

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
    CFormHierarchyNewFormReminderNode(LPCTSTR pszPluralName, int nFormKind, LPCTSTR pszHelpText, UINT nCommandId);
    BOOL IsLeaf() const override { return FALSE; }
    void InsertIntoTree(CTreeCtrl*, HTREEITEM) override {}
    // A separator, then "How To Add New %s..." at the anchor; 2, or -1 without the anchor.
    int AppendToMenu(CMyMenu* menu, int position, UINT flags) override;

    int m_nFormKind;
    CString m_strHelpText;
};

class CFormHierarchy : public CHierarchy {
public:
    CFormHierarchy();

    // A leaf per form of the collection (kind 0: document forms), with its image index.
    void AddForms(const CFormMapMgr& forms, int nFormKind = 0);
    // Groups the leaves once and adds the reminder of each form kind met (document forms
    // also without any), its help text in the program's terms.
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
};

// The register's tree as the forms layer made it; null when it holds none.
CFormHierarchy* GetRegisterFormHierarchy(CReg* pReg);
// What the register builds its tree with: its document forms and the reminders.
CHierarchy* CreateRegisterFormHierarchy(CReg* pReg);
