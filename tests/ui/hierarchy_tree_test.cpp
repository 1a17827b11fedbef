// Flat names grouped at " - " into hierarchies, shown in a tree control and
// in owner-drawn menus.
#include "ui/hierarchy_node.h"
#include "ui/my_menu.h"
#include "ui/my_tree_ctrl.h"

#include "platform/gui/frame_wnd.h"
#include "platform/gui/window_styles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "name(child,child)" for a node and its children.
std::string Shape(const CHierarchyNode* node)
{
    std::string text = static_cast<const char*>(node->m_strText);
    if (node->m_children.empty())
        return text;
    text += "(";
    for (size_t i = 0; i < node->m_children.size(); ++i) {
        if (i > 0)
            text += ",";
        text += Shape(node->m_children[i]);
    }
    return text + ")";
}

// Command ids count up from 40000 in list order, so a test can tell a leaf by its place in the
// list: the third name gets 40002. The leaves share one kind unless a test adds its own nodes.
void AddLeaves(CHierarchy& hierarchy, std::initializer_list<const char*> names, int kind = 5)
{
    UINT command = 40000;
    for (const char* name : names)
        AddHierarchyNode(hierarchy, new CHierarchyLeafNode(name, kind, command++), nullptr);
}

TEST(Hierarchy, GroupsAtTheSeparatorLevelByLevel)
{
    CHierarchy hierarchy(1);
    AddLeaves(hierarchy, {"A - z", "Litter", "A - B - y", "A - B - x", "C - "});
    GroupHierarchyOnce(hierarchy);
    // "A - B - y" is cut at both separators into A, B and y, and joins "A - B - x" under the same
    // B. Siblings come out sorted, not in the order added: x before y, B before z. "Litter" has no
    // separator and stays a leaf at the top.
    EXPECT_EQ("(A(B(x,y),z),C(),Litter)", Shape(hierarchy.m_pRoot));
    // Grouping runs once.
    GroupHierarchyOnce(hierarchy);
    EXPECT_EQ("(A(B(x,y),z),C(),Litter)", Shape(hierarchy.m_pRoot));
    CHierarchyNode* c = hierarchy.m_pRoot->m_children[1];
    // Shape prints C() for a group holding one leaf with an empty text, while a node without
    // children would print as plain C. These checks confirm that the nameless leaf is really
    // there.
    ASSERT_EQ(1u, c->m_children.size());
    EXPECT_TRUE(c->m_children[0]->IsLeaf());
    EXPECT_STREQ("", c->m_children[0]->m_strText);
}

TEST(Hierarchy, NaturalOrderAndGroupKinds)
{
    // Runs of digits compare as numbers, so 2 comes before 10, where a plain character comparison
    // would put "10" first. Case is ignored.
    EXPECT_LT(CompareNamesNaturally("2 Dams", "10 Dams"), 0);
    EXPECT_GT(CompareNamesNaturally("b", "A"), 0);
    EXPECT_EQ(0, CompareNamesNaturally("Sires", "sires"));

    CHierarchy hierarchy(1);
    AddHierarchyNode(hierarchy, new CHierarchyLeafNode("Mixed - one", 3, 1), nullptr);
    AddHierarchyNode(hierarchy, new CHierarchyLeafNode("Mixed - two", 4, 2), nullptr);
    AddHierarchyNode(hierarchy, new CHierarchyLeafNode("Same - one", 4, 3), nullptr);
    AddHierarchyNode(hierarchy, new CHierarchyLeafNode("Same - two", 4, 4), nullptr);
    AddHierarchyNode(hierarchy, new CHierarchyLeafNode("10 Forms", 4, 5), nullptr);
    AddHierarchyNode(hierarchy, new CHierarchyLeafNode("2 Forms", 4, 6), nullptr);
    GroupHierarchyOnce(hierarchy);
    const auto& top = hierarchy.m_pRoot->m_children;
    ASSERT_EQ(4u, top.size());
    EXPECT_STREQ("2 Forms", top[0]->m_strText);
    EXPECT_STREQ("10 Forms", top[1]->m_strText);
    // The order is 2 Forms, 10 Forms, Mixed, Same. A group takes the kind its leaves share: Same
    // has 4 and 4 and gets 4, while Mixed has 3 and 4 and gets -1.
    EXPECT_EQ(-1, top[2]->m_nKind);
    EXPECT_EQ(4, top[3]->m_nKind);
}

TEST(Hierarchy, NumberedNodesAndReset)
{
    CHierarchy hierarchy(1);
    AddLeaves(hierarchy, {"x", "y", "z"});
    CHierarchyNode* first = hierarchy.m_nodes[0];
    // Numbers start at 1 and follow the order of adding, so number 1 is m_nodes[0] and number 3 is
    // m_nodes[2]. Numbers outside 1 to 3 give null.
    EXPECT_EQ(first, GetHierarchyNode(hierarchy, 1));
    EXPECT_EQ(hierarchy.m_nodes[2], GetHierarchyNode(hierarchy, 3));
    EXPECT_EQ(nullptr, GetHierarchyNode(hierarchy, 0));
    EXPECT_EQ(nullptr, GetHierarchyNode(hierarchy, 4));
    GroupHierarchyOnce(hierarchy);
    ResetHierarchy(hierarchy);
    for (int n = 0; n <= 4; ++n)
        EXPECT_EQ(nullptr, GetHierarchyNode(hierarchy, n));
    // The reset also lifts the once-only rule of grouping: the same hierarchy is filled and
    // grouped a second time.
    AddLeaves(hierarchy, {"Q - b", "Q - a"});
    GroupHierarchyOnce(hierarchy);
    EXPECT_EQ("(Q(a,b))", Shape(hierarchy.m_pRoot));
    // Grouping sorts the tree but leaves m_nodes in the order of adding, so "Q - a" is still at
    // index 1 although it is now the first leaf. Its text has been cut to "a", which is what the
    // search matches.
    EXPECT_EQ(hierarchy.m_nodes[1], hierarchy.m_pRoot->FindByText("a"));
    EXPECT_EQ(hierarchy.m_nodes[1], hierarchy.m_pRoot->GetFirstLeaf());
}

TEST(Hierarchy, MenusGetSubmenusAndLeaves)
{
    CHierarchy hierarchy(1);
    AddLeaves(hierarchy, {"Pedigrees - Five generations", "Pedigrees - Three & four", "Labels"});
    static_cast<CHierarchyNode*>(hierarchy.m_nodes[2])->m_bChecked = TRUE;
    GroupHierarchyOnce(hierarchy);
    CMyMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // The result counts the entries at the top level only: Labels and the Pedigrees submenu make
    // 2, and the two leaves inside the submenu are not included.
    EXPECT_EQ(2, ShowPopupMenuAt(hierarchy, &menu, 0));
    ASSERT_EQ(2, menu.GetMenuItemCount());
    EXPECT_STREQ("Labels", menu.GetItem(0)->m_strText);
    EXPECT_EQ(40002u, menu.GetMenuItemID(0));
    CMyMenu* pedigrees = menu.GetSubMenu(1);
    ASSERT_NE(nullptr, pedigrees);
    EXPECT_EQ(2, pedigrees->GetMenuItemCount());
    // The ampersand is doubled for the menu, since a single one would be taken as the mark of a
    // keyboard letter and not be shown.
    EXPECT_STREQ("Three && four", pedigrees->GetItem(1)->m_strText);
    // At a command id the menu does not hold: nothing.
    EXPECT_EQ(-1, hierarchy.m_pRoot->AppendToMenu(&menu, 12345, 0));
    EXPECT_EQ(2, menu.GetMenuItemCount());
    CHierarchy empty;
    EXPECT_EQ(0, ShowPopupMenuAt(empty, &menu, 0));
}

// The tree control is a member but its window is a child of the frame, so destroying the frame in
// TearDown takes the tree's window away before the member itself is destroyed.
class TreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Forms"));
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 300), frame, 100));
    }
    void TearDown() override { frame->DestroyWindow(); }
    CFrameWnd* frame = nullptr;
    CMyTreeCtrl tree;
};

TEST_F(TreeTest, SelectsByLeafTextAndReadsItBack)
{
    CHierarchy hierarchy(1);
    AddLeaves(hierarchy, {"Forms - Pedigrees - Five", "Forms - Pedigrees - Three", "Forms - Labels"});
    GroupHierarchyOnce(hierarchy);
    RefillTreeFromHierarchy(hierarchy, &tree);
    // Groups are items too: Forms and Pedigrees with the leaves Five, Three and Labels make 5.
    EXPECT_EQ(5u, tree.GetCount());
    EXPECT_STREQ("", tree.GetSelectedItemText());
    tree.SelectItemByText("Three", 0);
    EXPECT_STREQ("Three", tree.GetSelectedItemText());
    HTREEITEM pedigrees = tree.GetParentItem(tree.GetSelectedItem());
    // Selecting a leaf by text also opens the group above it, so the selection can be seen.
    EXPECT_TRUE(tree.GetItemState(pedigrees, TVIS_EXPANDED) & TVIS_EXPANDED);
    // An unknown text leaves the selection as it was.
    tree.SelectItemByText("Nothing", 0);
    EXPECT_STREQ("Three", tree.GetSelectedItemText());
    // A group node answers the text of its first leaf.
    tree.SelectItem(pedigrees);
    EXPECT_STREQ("Five", tree.GetSelectedItemText());
    // Refilling replaces the items.
    RefillTreeFromHierarchy(hierarchy, &tree);
    // Items added to the old ones instead of replacing them would give 10.
    EXPECT_EQ(5u, tree.GetCount());
}

} // namespace
