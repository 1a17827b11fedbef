/*
 * Builds a tree of nodes from flat names and puts it into a tree control or a menu.
 * AddHierarchyNode hangs nodes under a root, GroupHierarchyOnce then sorts them and moves those
 * with the same first part under new group nodes, and RefillTreeFromHierarchy or ShowPopupMenuAt
 * walks the result. Parents own their children, while m_nodes holds plain pointers in the order
 * added, so numbers stay valid after grouping. Group nodes are not in m_nodes.
 */
#include "ui/hierarchy_node.h"

#include "foundation/sort_search.h"
#include "foundation/string_utils.h"
#include "platform/gui/common_controls.h"
#include "ui/my_menu.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

const char* const g_szHierarchySeparator = " - ";

namespace {

CString DoubleAmpersands(const CString& text)
{
    // Menus take a single & as the mark of a shortcut letter, so "Nuts & Bolts" has to go in as
    // "Nuts && Bolts".
    CString doubled = text;
    doubled.Replace("&", "&&");
    return doubled;
}

int CompareChildren(void* container, int i, int j, LPARAM)
{
    auto& children = *static_cast<std::vector<CHierarchyNode*>*>(container);
    return CompareNamesNaturally(children[i]->m_strText, children[j]->m_strText);
}

void SwapChildren(void* container, int i, int j)
{
    auto& children = *static_cast<std::vector<CHierarchyNode*>*>(container);
    std::swap(children[i], children[j]);
}

} // namespace

int CompareNamesNaturally(const char* a, const char* b)
{
    a = a != nullptr ? a : "";
    b = b != nullptr ? b : "";
    // Numbers count only when both names start with a digit: "2 bars" comes before "10 bars", but
    // "A10" comes before "A2". When the values are equal, as in "07a" and "7A", the rest decides,
    // here as equal. A number too large for the type is capped by strtoull, so two such numbers
    // tie as well.
    if (isdigit(static_cast<unsigned char>(*a)) && isdigit(static_cast<unsigned char>(*b))) {
        char* restA = nullptr;
        char* restB = nullptr;
        unsigned long long na = strtoull(a, &restA, 10), nb = strtoull(b, &restB, 10);
        if (na != nb)
            return na < nb ? -1 : 1;
        return CompareNoCase1252(restA, restB);
    }
    return CompareNoCase1252(a, b);
}

// ------------------------------------------------------------ CMyTreeCtrlItem

CMyTreeCtrlItem* CMyTreeCtrlItem::GetFirstLeaf() { return IsLeaf() ? this : nullptr; }

CMyTreeCtrlItem* CMyTreeCtrlItem::FindByText(const char* text)
{
    return GetText() == (text != nullptr ? text : "") ? this : nullptr;
}

CMyTreeCtrlItem* CMyTreeCtrlItem::FindByValue(int value) { return GetValue() == value ? this : nullptr; }

// ------------------------------------------------------------- CHierarchyNode

CHierarchyNode::CHierarchyNode(const char* text, int kind)
    : m_nKind(kind), m_bLeaf(FALSE), m_bHasSeparator(FALSE), m_bChecked(FALSE)
{
    SetText(text);
}

CHierarchyNode::~CHierarchyNode()
{
    for (CHierarchyNode* child : m_children)
        delete child;
}

void CHierarchyNode::SetText(const char* text)
{
    m_strText = text != nullptr ? text : "";
    // Splits at the first separator: "A - B - C" gives group "A" and rest "B - C", which leaves
    // the rest to be split one level down.
    int split = m_strText.Find(g_szHierarchySeparator);
    m_bHasSeparator = split >= 0;
    if (m_bHasSeparator) {
        m_strGroup = m_strText.Left(split);
        m_strRest = m_strText.Mid(split + static_cast<int>(strlen(g_szHierarchySeparator)));
    } else {
        m_strGroup = m_strText;
        m_strRest.Empty();
    }
}

void CHierarchyNode::GroupChildren()
{
    // The search below joins neighbours only, so the sort has to come first.
    if (m_children.size() > 1)
        QuickSort(&m_children, static_cast<int>(m_children.size()), CompareChildren, SwapChildren);
    for (size_t i = 0; i < m_children.size(); ++i) {
        CHierarchyNode* first = m_children[i];
        if (!first->m_bHasSeparator)
            continue;
        size_t end = i + 1;
        while (end < m_children.size() && m_children[end]->m_bHasSeparator &&
               CompareNamesNaturally(m_children[end]->m_strGroup, first->m_strGroup) == 0)
            ++end;
        std::vector<int> kinds;
        for (size_t k = i; k < end; ++k) {
            if (std::find(kinds.begin(), kinds.end(), m_children[k]->m_nKind) == kinds.end())
                kinds.push_back(m_children[k]->m_nKind);
        }
        // A group takes over the kind its members share, unless that is 0: kinds 3 and 3 give 3,
        // kinds 3 and 5 or 0 and 0 give -1.
        int kind = (kinds.size() == 1 && kinds[0] != 0) ? kinds[0] : -1;
        CHierarchyNode* group = new CHierarchyNode(first->m_strGroup, kind);
        for (size_t k = i; k < end; ++k) {
            CHierarchyNode* child = m_children[k];
            child->SetText(CString(child->m_strRest));
            group->m_children.push_back(child);
        }
        // One group replaces the run, so the loop goes on with the node behind it: a run at 1 and
        // 2 becomes a group at 1, and the former index 3 is now 2.
        m_children.erase(m_children.begin() + static_cast<long>(i), m_children.begin() + static_cast<long>(end));
        m_children.insert(m_children.begin() + static_cast<long>(i), group);
        // Each level removes one separator from the names, which ends the recursion.
        group->GroupChildren();
    }
}

void CHierarchyNode::InsertItem(CTreeCtrl* tree, HTREEITEM parent, int image)
{
    TVINSERTSTRUCT insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = const_cast<char*>(static_cast<const char*>(m_strText));
    insert.item.iImage = image;
    insert.item.iSelectedImage = image;
    // Stored as the base class pointer, so code that reads lParam back has to cast it to
    // CMyTreeCtrlItem first.
    insert.item.lParam = reinterpret_cast<LPARAM>(static_cast<CMyTreeCtrlItem*>(this));
    m_hItem = tree->InsertItem(&insert);
}

void CHierarchyNode::InsertIntoTree(CTreeCtrl* tree, HTREEITEM parent)
{
    // This must run before the children are inserted, since it sets the m_hItem they take as
    // parent.
    InsertItem(tree, parent, m_nCollapsedImage);
    for (CHierarchyNode* child : m_children)
        child->InsertIntoTree(tree, m_hItem);
}

CMyTreeCtrlItem* CHierarchyNode::GetFirstLeaf()
{
    if (m_bLeaf)
        return this;
    // Follows the first child alone; a first child without leaves gives null even if a later one
    // has some.
    return m_children.empty() ? nullptr : m_children.front()->GetFirstLeaf();
}

CMyTreeCtrlItem* CHierarchyNode::FindByText(const char* text)
{
    if (CMyTreeCtrlItem* found = CMyTreeCtrlItem::FindByText(text))
        return found;
    for (CHierarchyNode* child : m_children) {
        if (CMyTreeCtrlItem* found = child->FindByText(text))
            return found;
    }
    return nullptr;
}

CMyTreeCtrlItem* CHierarchyNode::FindByValue(int value)
{
    if (CMyTreeCtrlItem* found = CMyTreeCtrlItem::FindByValue(value))
        return found;
    for (CHierarchyNode* child : m_children) {
        if (CMyTreeCtrlItem* found = child->FindByValue(value))
            return found;
    }
    return nullptr;
}

int CHierarchyNode::AppendToMenu(CMyMenu* menu, int position, UINT flags)
{
    // Without MF_BYPOSITION the position is a command id, which is looked up once; from then on
    // the code counts in positions.
    if (!(flags & MF_BYPOSITION)) {
        position = menu->FindItemById(static_cast<UINT_PTR>(position));
        if (position < 0)
            return -1;
        flags |= MF_BYPOSITION;
    }
    int added = 0;
    for (CHierarchyNode* child : m_children) {
        UINT command = child->m_nKind >= 0 ? CommandIdForImageIndex(child->m_nKind) : 0;
        int image = command != 0 ? static_cast<int>(command) : -1;
        int result;
        if (child->m_bLeaf) {
            result = child->AppendToMenu(menu, position, flags);
        } else {
            CMyMenu* submenu = menu->Clone();
            int inside = child->AppendToMenu(submenu, -1, MF_BYPOSITION);
            menu->InsertPopup(static_cast<UINT>(position), flags, submenu, DoubleAmpersands(child->m_strText), -1,
                              image);
            // A position of -1 stands for the end of the menu and must not be counted up; a real
            // position moves on so that entries keep their order, as in 4, 5, 6.
            if (position != -1)
                ++position;
            ++added;
            if (inside <= 0)
                break;
            continue;
        }
        if (result <= 0)
            break;
        if (position != -1)
            position += result;
        ++added;
    }
    return added;
}

// --------------------------------------------------------- CHierarchyLeafNode

CHierarchyLeafNode::CHierarchyLeafNode(const char* text, int kind, UINT commandId)
    : CHierarchyNode(text, kind), m_nCommandId(commandId)
{
    m_bLeaf = TRUE;
}

void CHierarchyLeafNode::InsertIntoTree(CTreeCtrl* tree, HTREEITEM parent) { InsertItem(tree, parent, m_nKind); }

int CHierarchyLeafNode::AppendToMenu(CMyMenu* menu, int position, UINT flags)
{
    UINT command = m_nKind >= 0 ? CommandIdForImageIndex(m_nKind) : 0;
    int image = command != 0 ? static_cast<int>(command) : -1;
    UINT itemFlags = (flags | MF_BYPOSITION) | (m_bChecked ? MF_CHECKED : 0);
    return menu->InsertCommandItem(static_cast<UINT>(position), itemFlags, m_nCommandId, 0, DoubleAmpersands(m_strText),
                                   -1, image)
               ? 1
               : 0;
}

// ------------------------------------------------------------------ container

CHierarchy::~CHierarchy() { delete m_pRoot; }

void ResetHierarchy(CHierarchy& hierarchy)
{
    // Deleting the root frees the nodes below it, so the pointers in m_nodes have to go too. Items
    // left in a tree control still point to freed nodes until it is refilled.
    delete hierarchy.m_pRoot;
    hierarchy.m_pRoot = nullptr;
    hierarchy.m_nodes.clear();
    hierarchy.m_bGrouped = FALSE;
}

CHierarchyNode* GetHierarchyNode(const CHierarchy& hierarchy, int number)
{
    // With first number 1, number 1 is index 0 and number 0 gives -1, hence null.
    int index = number - hierarchy.m_nFirstNumber;
    if (index < 0 || index >= static_cast<int>(hierarchy.m_nodes.size()))
        return nullptr;
    return hierarchy.m_nodes[static_cast<size_t>(index)];
}

void AddHierarchyNode(CHierarchy& hierarchy, CHierarchyNode* node, CHierarchyNode* parent)
{
    if (parent == nullptr) {
        if (hierarchy.m_pRoot == nullptr)
            hierarchy.m_pRoot = new CHierarchyNode(nullptr, -1);
        parent = hierarchy.m_pRoot;
    }
    // The parent takes ownership, so a node must come from new and be added once.
    parent->m_children.push_back(node);
    hierarchy.m_nodes.push_back(node);
}

void GroupHierarchyOnce(CHierarchy& hierarchy)
{
    // Nodes added after the grouping stay ungrouped until ResetHierarchy clears the flag.
    if (hierarchy.m_pRoot == nullptr || hierarchy.m_bGrouped)
        return;
    hierarchy.m_pRoot->GroupChildren();
    hierarchy.m_bGrouped = TRUE;
}

void RefillTreeFromHierarchy(CHierarchy& hierarchy, CTreeCtrl* tree)
{
    tree->SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    if (hierarchy.m_pRoot == nullptr)
        return;
    for (CHierarchyNode* child : hierarchy.m_pRoot->m_children)
        child->InsertIntoTree(tree, TVI_ROOT);
}

int ShowPopupMenuAt(CHierarchy& hierarchy, CMyMenu* menu, UINT flags)
{
    if (hierarchy.m_pRoot == nullptr)
        return 0;
    // The root itself gets no entry; its descendants are added to the menu, and nothing is
    // displayed here.
    return hierarchy.m_pRoot->AppendToMenu(menu, -1, flags | MF_BYPOSITION);
}
