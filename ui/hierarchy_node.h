// Flat lists of names grouped into a hierarchy at " - " (group, separator,
// item), shown as a tree control or as nested submenus of an owner-drawn
// menu.
#pragma once

#include "platform/core/core.h"

#include <vector>

class CMyMenu;
class CTreeCtrl;

extern const char* const g_szHierarchySeparator;

// An object shown as one tree item.
class CMyTreeCtrlItem : public CObject {
public:
    CMyTreeCtrlItem() = default;
    ~CMyTreeCtrlItem() override = default;

    virtual BOOL IsLeaf() const = 0;
    virtual void InsertIntoTree(CTreeCtrl* tree, HTREEITEM parent) = 0;
    virtual CMyTreeCtrlItem* GetFirstLeaf();
    virtual CString GetText() const { return CString(); }
    virtual int GetValue() const { return -1; }
    virtual CMyTreeCtrlItem* FindByText(const char* text);
    virtual CMyTreeCtrlItem* FindByValue(int value);

    HTREEITEM m_hItem = nullptr;
    int m_nExpandedImage = 13;
    int m_nCollapsedImage = 12;
};

class CHierarchyNode : public CMyTreeCtrlItem {
public:
    CHierarchyNode(const char* text, int kind);
    ~CHierarchyNode() override;
    CHierarchyNode(const CHierarchyNode&) = delete;
    CHierarchyNode& operator=(const CHierarchyNode&) = delete;

    BOOL IsLeaf() const override { return m_bLeaf; }
    void InsertIntoTree(CTreeCtrl* tree, HTREEITEM parent) override;
    CMyTreeCtrlItem* GetFirstLeaf() override;
    CString GetText() const override { return m_strText; }
    CMyTreeCtrlItem* FindByText(const char* text) override;
    CMyTreeCtrlItem* FindByValue(int value) override;
    // Entries added, or -1 for a command id that the menu does not hold.
    virtual int AppendToMenu(CMyMenu* menu, int position, UINT flags);

    void SetText(const char* text);
    void GroupChildren();

    int m_nKind;
    CString m_strText;
    CString m_strGroup;
    CString m_strRest;
    std::vector<CHierarchyNode*> m_children;
    BOOL m_bLeaf;
    BOOL m_bHasSeparator;
    BOOL m_bChecked;

protected:
    void InsertItem(CTreeCtrl* tree, HTREEITEM parent, int image);
};

class CHierarchyLeafNode : public CHierarchyNode {
public:
    CHierarchyLeafNode(const char* text, int kind, UINT commandId);
    void InsertIntoTree(CTreeCtrl* tree, HTREEITEM parent) override;
    int AppendToMenu(CMyMenu* menu, int position, UINT flags) override;

    UINT m_nCommandId;
};

// One shown list: the nodes in the order added, numbered from the first
// number, under a root that owns them.
struct CHierarchy {
    explicit CHierarchy(int firstNumber = 1) : m_nFirstNumber(firstNumber) {}
    virtual ~CHierarchy();
    CHierarchy(const CHierarchy&) = delete;
    CHierarchy& operator=(const CHierarchy&) = delete;

    int m_nFirstNumber;
    CHierarchyNode* m_pRoot = nullptr;
    std::vector<CHierarchyNode*> m_nodes;
    BOOL m_bGrouped = FALSE;
};

void ResetHierarchy(CHierarchy& hierarchy);
CHierarchyNode* GetHierarchyNode(const CHierarchy& hierarchy, int number);
void AddHierarchyNode(CHierarchy& hierarchy, CHierarchyNode* node, CHierarchyNode* parent);
void GroupHierarchyOnce(CHierarchy& hierarchy);
void RefillTreeFromHierarchy(CHierarchy& hierarchy, CTreeCtrl* tree);
int ShowPopupMenuAt(CHierarchy& hierarchy, CMyMenu* menu, UINT flags);

// Natural order of names: leading numbers by value, then the rest without
// regard to case.
int CompareNamesNaturally(const char* a, const char* b);
