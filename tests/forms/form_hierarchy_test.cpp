// The register's tree of forms: one item per form, grouped at " - ", the current form
// checked, the reminder that explains how forms are added, and the command ids that
// lead back to the forms.
#include "forms/doc_form_map_mgr.h"
#include "forms/form_hierarchy.h"

#include "ui/my_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

void AddFormsNamed(CDocFormMapMgr& forms, const std::vector<const char*>& names)
{
    int image = 100;
    for (const char* name : names) {
        forms.GetTexts().SetAt(name, "");
        forms.GetValues().SetAt(name, image++);
    }
}

// The menu's items as text, submenus in brackets, separators as "-", checks as "*".
std::string MenuOutline(CMyMenu& menu)
{
    std::string outline;
    for (int i = 0; i < menu.GetItemCount(); ++i) {
        CMyMenuItem* item = menu.GetItem(i);
        if (!outline.empty())
            outline += "|";
        if (item->m_nFlags & MF_SEPARATOR) {
            outline += "-";
        } else if (CMyMenu* sub = menu.GetSubMenu(i)) {
            outline += std::string(item->m_strText) + "[" + MenuOutline(*sub) + "]";
        } else {
            outline += std::string(item->m_strText);
            if (menu.GetMenuState(UINT(i), MF_BYPOSITION) & MF_CHECKED)
                outline += "*";
        }
    }
    return outline;
}

TEST(FormHierarchy, MenusOfFormsGroupAtTheSeparatorAndEndInTheReminder)
{
    struct Case {
        std::vector<const char*> forms;
        const char* current;
        const char* menu;
    };
    const Case cases[] = {
        {{}, "", "-|How To Add New Document Forms..."},
        {{"Card"}, "Card", "Card*|-|How To Add New Document Forms..."},
        {{"Pedigree - 5 Generation", "Pedigree - 3 Generation", "Card"},
         "Pedigree - 5 Generation",
         "Card|Pedigree[3 Generation|5 Generation*]|-|How To Add New Document Forms..."},
        {{"10 Cards", "9 Cards", "Sales & Litters"},
         "Gone",
         "9 Cards|10 Cards|Sales && Litters|-|How To Add New "
         "Document Forms..."},
    };
    for (const Case& c : cases) {
        CDocFormMapMgr forms(TRUE);
        AddFormsNamed(forms, c.forms);
        CFormHierarchy tree;
        tree.AddForms(forms, 0);
        tree.BuildTree(nullptr);
        tree.MarkFormInUse(0, c.current);
        CMyMenu menu;
        menu.CreatePopupMenu();
        tree.FillPopupMenu(&menu);
        EXPECT_EQ(c.menu, MenuOutline(menu)) << c.forms.size() << " forms";
    }
}

TEST(FormHierarchy, CommandIdsLeadBackToTheFormOrTheReminder)
{
    CDocFormMapMgr forms(TRUE);
    AddFormsNamed(forms, {"Card", "Pedigree - 5 Generation"});
    CFormHierarchy tree;
    tree.AddForms(forms, 0);
    tree.BuildTree(nullptr);
    ASSERT_EQ(3u, tree.m_nodes.size());
    std::vector<std::string> names;
    for (UINT id = ID_FORM_TREE_FIRST; id < ID_FORM_TREE_FIRST + 2; ++id) {
        CString name, caption, text;
        int kind = -1;
        ASSERT_TRUE(tree.GetCommandInfo(id, name, kind, caption, text));
        EXPECT_EQ(0, kind);
        EXPECT_TRUE(caption.IsEmpty());
        EXPECT_TRUE(text.IsEmpty());
        names.push_back(std::string(name));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"Card", "Pedigree - 5 Generation"}), names);

    CString name = "x", caption, text;
    int kind = -1;
    ASSERT_TRUE(tree.GetCommandInfo(ID_FORM_TREE_FIRST + 2, name, kind, caption, text));
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_EQ(CString("New Document Forms"), caption);
    EXPECT_EQ(0, text.Find("The document forms that are listed initially")) << text;
    EXPECT_LT(text.Find("~"), 0) << "the program's terms are expanded";

    // ids it never handed out
    for (UINT id : {UINT(ID_FORM_TREE_FIRST - 1), UINT(ID_FORM_TREE_FIRST + 3), UINT(ID_FORM_TREE_LAST), 0u})
        EXPECT_FALSE(tree.GetCommandInfo(id, name, kind, caption, text)) << id;
}

TEST(FormHierarchy, TheTreeGoesIntoAMenuBeforeAnItem)
{
    CDocFormMapMgr forms(TRUE);
    AddFormsNamed(forms, {"Card"});
    CFormHierarchy tree;
    tree.AddForms(forms, 0);
    tree.BuildTree(nullptr);
    CMyMenu menu;
    menu.CreatePopupMenu();
    menu.AppendItem(MF_STRING, 1, "Print");
    menu.AppendItem(MF_STRING, 2, "New Form...");
    EXPECT_EQ(2, tree.InsertIntoMenu(&menu, 2));
    EXPECT_EQ("Print|Card|-|How To Add New Document Forms...|New Form...", MenuOutline(menu));
    EXPECT_EQ(0, tree.InsertIntoMenu(&menu, 99)) << "no such item: nothing added";
}

} // namespace
