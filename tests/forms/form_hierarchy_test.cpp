// The register's tree of forms: one item per form, grouped at " - ", the current form
// checked, the reminder that explains how forms are added, and the command ids that
// lead back to the forms.
#include "fields/ent_config.h"
#include "forms/doc_form_map_mgr.h"
#include "forms/form_hierarchy.h"
#include "forms/rect_anc_doc_form_template.h"

#include "ui/my_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// Turns lists of form names into a menu tree and compares the menu, the command ids and the
// reminder texts with what is expected. AddFormsNamed fills a CDocFormMapMgr, giving each name an
// empty text and its own image number from 100 up. The tests then call AddForms and BuildTree, in
// that order, before they mark a form, fill a menu or look up a command. MenuOutline flattens the
// finished menu into one string, such as "Card*" for a checked form, so a whole tree can be
// compared at once.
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
    // The index is a position that counts separators too, and the item, submenu and state lookups
    // below share it.
    for (int i = 0; i < menu.GetItemCount(); ++i) {
        CMyMenuItem* item = menu.GetItem(i);
        if (!outline.empty())
            outline += "|";
        if (item->m_nFlags & MF_SEPARATOR) {
            outline += "-";
        } else if (CMyMenu* sub = menu.GetSubMenu(i)) {
            // A submenu adds its title and then its own outline in brackets, to whatever depth the
            // menu has.
            outline += std::string(item->m_strText) + "[" + MenuOutline(*sub) + "]";
        } else {
            outline += std::string(item->m_strText);
            // MF_BYPOSITION makes the lookup read i as a position; without it the number would be
            // taken for a command id.
            if (menu.GetMenuState(UINT(i), MF_BYPOSITION) & MF_CHECKED)
                outline += "*";
        }
    }
    return outline;
}

// A catalogue of two form types and a further kind of forms.
CFormTemplateCatalogue TestCatalogue()
{
    CFormTemplateCatalogue catalogue;
    // The fields are key, singular, plural and help text. The key is what stands before " - " in a
    // form's name. This type has no help text, so its reminder begins with the general advice.
    catalogue.m_types.push_back({"Pedigree", "Pedigree Layout", "Pedigree Layouts", ""});
    catalogue.m_types.push_back({"Show", "Show Entry", "Show Entries", "To ~customise~ an entry, open it."});
    catalogue.m_types.push_back({"Unnamed", "", "", "No name: no reminder."});
    catalogue.m_furtherKinds.push_back({"Labels", "Address Labels", "Labels print on sheets of 21."});
    return catalogue;
}

TEST(FormHierarchy, MenusOfFormsGroupAtTheSeparatorWithAReminderInEachGroupOfAKnownType)
{
    struct Case {
        std::vector<const char*> forms;
        // The form to be checked; an empty name, or one that is not in the list such as "Gone",
        // leaves the menu without a check.
        const char* current;
        const char* menu;
    };
    // The expected menus are sorted, not in the order added, and numbers count by value: "9 Cards"
    // comes before "10 Cards", which a comparison by character would reverse. An "&" is doubled
    // because a menu takes a single one as the mark of a shortcut letter.
    const Case cases[] = {
        {{}, "", ""},
        {{"Card"}, "Card", "Card*"},
        {{"Pedigree - 5 Generation", "Pedigree - 3 Generation", "Card"},
         "Pedigree - 5 Generation",
         "Card|Pedigree[3 Generation|5 Generation*|-|How To Add New Pedigree Layouts...]"},
        {{"10 Cards", "9 Cards", "Sales & Litters"}, "Gone", "9 Cards|10 Cards|Sales && Litters"},
        // a group the catalogue does not know has no reminder; nor has a type without a name
        {{"Rosette - Blue", "Unnamed - One"}, "", "Rosette[Blue]|Unnamed[One]"},
        // a further kind is found by its key or by its plural name
        {{"Labels - Small", "Address Labels - Large", "Show - Entry"},
         "Address Labels - Large",
         "Address Labels[Large*|-|How To Add New Address Labels...]|Labels[Small|-|How To Add New Address "
         "Labels...]|Show[Entry|-|How To Add New Show Entries...]"},
    };
    for (const Case& c : cases) {
        CDocFormMapMgr forms(TRUE);
        AddFormsNamed(forms, c.forms);
        CFormHierarchy tree;
        // The 0 is the forms' kind: MarkFormInUse needs the same number with the name, and
        // GetCommandInfo hands it back.
        tree.AddForms(forms, 0);
        tree.BuildTree(TestCatalogue());
        // Marked before the menu is filled, because the outline reads the check from the menu's
        // items and not from the tree.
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
    tree.BuildTree(TestCatalogue());
    // Two forms give three nodes: "Card", "Pedigree - 5 Generation" and the reminder of the
    // Pedigree group. Their command ids run from ID_FORM_TREE_FIRST to ID_FORM_TREE_FIRST + 2.
    ASSERT_EQ(3u, tree.m_nodes.size());
    std::vector<std::string> names;
    for (UINT id = ID_FORM_TREE_FIRST; id < ID_FORM_TREE_FIRST + 2; ++id) {
        CString name, caption, text;
        // Starts at -1, so that the 0 expected below must have been written by the call.
        int kind = -1;
        ASSERT_TRUE(tree.GetCommandInfo(id, name, kind, caption, text));
        EXPECT_EQ(0, kind);
        EXPECT_TRUE(caption.IsEmpty());
        EXPECT_TRUE(text.IsEmpty());
        names.push_back(std::string(name));
    }
    // Sorted, so that the test does not fix which of the two forms has the lower id.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"Card", "Pedigree - 5 Generation"}), names);

    // Starts as "x" to prove that the call clears it: an empty name is what tells a reminder from
    // a form.
    CString name = "x", caption, text;
    int kind = -1;
    ASSERT_TRUE(tree.GetCommandInfo(ID_FORM_TREE_FIRST + 2, name, kind, caption, text));
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_EQ(CString("New Pedigree Layouts"), caption);
    // Position 0 means that the text starts with these words. In the advice the plural name is in
    // small letters, while the caption keeps its capitals.
    EXPECT_EQ(0, text.Find("The pedigree layouts that are listed initially")) << text;
    EXPECT_GT(text.Find("To add new pedigree layouts, select 'New Form' from the Form menu."), 0) << text;
    EXPECT_LT(text.Find("~"), 0) << "the program's terms are expanded";

    // ids it never handed out
    for (UINT id : {UINT(ID_FORM_TREE_FIRST - 1), UINT(ID_FORM_TREE_FIRST + 3), UINT(ID_FORM_TREE_LAST), 0u})
        EXPECT_FALSE(tree.GetCommandInfo(id, name, kind, caption, text)) << id;
}

TEST(FormHierarchy, AReminderStartsWithItsTypesHelpText)
{
    CDocFormMapMgr forms(TRUE);
    AddFormsNamed(forms, {"Show - Entry", "Labels - Small"});
    CFormHierarchy tree;
    tree.AddForms(forms, 0);
    tree.BuildTree(TestCatalogue());
    std::map<std::string, std::string> reminders; // caption: text
    // The ids have no gaps, so the first refused one ends the loop. Forms are passed over because
    // they have a name.
    for (UINT id = ID_FORM_TREE_FIRST; id <= ID_FORM_TREE_LAST; ++id) {
        CString name, caption, text;
        int kind = -1;
        if (!tree.GetCommandInfo(id, name, kind, caption, text))
            break;
        if (name.IsEmpty())
            reminders[std::string(caption)] = std::string(text);
    }
    // One reminder for "Show" and one for "Labels". A caption that is missing from the map would
    // read as an empty text below and fail there.
    ASSERT_EQ(2u, reminders.size());
    // a type's own help first, then the general advice with its plural name
    const std::string show = reminders["New Show Entries"];
    // The term between the tildes is replaced by the program's own word, so only the words on
    // either side of it are checked.
    EXPECT_EQ(0u, show.find("To ")) << show;
    EXPECT_NE(std::string::npos, show.find(" an entry, open it.\n\nThe show entries that are listed initially"))
        << show;
    EXPECT_EQ(std::string::npos, show.find('~'));
    // a further kind's help alone
    EXPECT_EQ("Labels print on sheets of 21.", reminders["New Address Labels"]);
}

TEST(FormHierarchy, TheDictionarysTemplatesAreTheCatalogue)
{
    // Without a configuration the catalogue is empty, and the call does not fail.
    EXPECT_TRUE(MakeFormTemplateCatalogue(nullptr).m_types.empty());
    CEntConfig config;
    auto* pedigree = new CRectAncDocFormTemplate(0);
    // The template's name becomes the type's key, m_strObjectWord its singular and m_strPluralWord
    // its plural, as the checks below show.
    pedigree->SetName("Pedigree");
    pedigree->m_strObjectWord = "Pedigree Layout";
    pedigree->m_strPluralWord = "Pedigree Layouts";
    config.m_templates.Add(pedigree);
    const CFormTemplateCatalogue catalogue = MakeFormTemplateCatalogue(&config);
    ASSERT_EQ(1u, catalogue.m_types.size());
    EXPECT_EQ(CString("Pedigree"), catalogue.m_types[0].m_strKey);
    EXPECT_EQ(CString("Pedigree Layout"), catalogue.m_types[0].m_strSingular);
    EXPECT_EQ(CString("Pedigree Layouts"), catalogue.m_types[0].m_strPlural);
    EXPECT_TRUE(catalogue.m_types[0].m_strHelpText.IsEmpty());

    CDocFormMapMgr forms(TRUE);
    AddFormsNamed(forms, {"Pedigree - 4 G"});
    CFormHierarchy tree;
    tree.AddForms(forms, 0);
    // This overload takes the configuration itself; the menu must have the same shape as one built
    // from a ready catalogue.
    tree.BuildTree(&config);
    CMyMenu menu;
    menu.CreatePopupMenu();
    tree.FillPopupMenu(&menu);
    EXPECT_EQ("Pedigree[4 G|-|How To Add New Pedigree Layouts...]", MenuOutline(menu));
}

TEST(FormHierarchy, TheTreeGoesIntoAMenuBeforeAnItem)
{
    CDocFormMapMgr forms(TRUE);
    AddFormsNamed(forms, {"Card", "Pedigree - 4 G"});
    CFormHierarchy tree;
    tree.AddForms(forms, 0);
    tree.BuildTree(TestCatalogue());
    CMyMenu menu;
    menu.CreatePopupMenu();
    menu.AppendItem(MF_STRING, 1, "Print");
    menu.AppendItem(MF_STRING, 2, "New Form...");
    // The 2 passed in is the command id of "New Form...", not a position: that item stands at
    // position 1, and the tree lands before it. The 2 returned counts the items added at the top
    // level, "Card" and "Pedigree", without those in the submenu.
    EXPECT_EQ(2, tree.InsertIntoMenu(&menu, 2));
    EXPECT_EQ("Print|Card|Pedigree[4 G|-|How To Add New Pedigree Layouts...]|New Form...", MenuOutline(menu));
    EXPECT_EQ(0, tree.InsertIntoMenu(&menu, 99)) << "no such item: nothing added";
}

} // namespace
