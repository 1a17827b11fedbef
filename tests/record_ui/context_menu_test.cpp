// Records' context menus: the record commands, the linked records named in their popup,
// and the go-to and update items of a linked record bound to it under dynamic ids that
// route the command to that record.
#include "document/document_command_ids.h"
#include "record_ui/dynamic_menu_cmds.h"
#include "record_ui/record_context_menu.h"
#include "record_ui/record_navigation.h"
#include "tests/storage/change_test_support.h"
#include "ui/keyboard_letters.h"
#include "ui/my_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(const CMyMenu& menu)
{
    std::vector<std::string> texts;
    for (int i = 0; i < menu.GetItemCount(); ++i)
        texts.push_back(
            (menu.GetItem(i)->m_nFlags & MF_SEPARATOR) ? "-" : std::string(TextAsShown(menu.GetItem(i)->m_strText)));
    return texts;
}

// A document that shows records: the go-to and update commands that reach it, noted as
// register << 24 | record.
class CNavigatingDoc : public CTestDoc, public CRecordNavigation {
public:
    BOOL GotoEnt(int nRegister, DWORD nRecord) override
    {
        m_gotos.push_back(DWORD(nRegister) << 24 | nRecord);
        return TRUE;
    }
    BOOL UpdateEnt(int nRegister, DWORD nRecord) override
    {
        m_updates.push_back(DWORD(nRegister) << 24 | nRecord);
        return TRUE;
    }
    void RepaintActiveView() override {}

    std::vector<DWORD> m_gotos;
    std::vector<DWORD> m_updates;
};

class ContextMenus : public ::testing::Test {
protected:
    ContextMenus()
    {
        nGrandsire = db.animals.Add("Grandsire");
        nSire = db.animals.Add("Rex");
        nPup = db.animals.Add("Bella");
        db.Animals().GetEnt(nSire)->SetRefField(a_refanimal_father, nGrandsire);
        db.Animals().GetEnt(nPup)->SetRefField(a_refanimal_father, nSire);
        nNote = db.AddNote("Hips scored 5/5", nPup);
        // The registers move to the document that shows them, in the same places.
        doc.AddReg(&db.Animals());
        doc.AddReg(&db.Notes());
        menu.CreatePopupMenu();
        commands.SetDocument(&doc);
    }

    // Before the database, whose registers it outlives.
    CNavigatingDoc doc;
    CTestDatabase db;
    DWORD nGrandsire, nSire, nPup, nNote;
    CMyMenu menu;
    CDynamicMenuCmds commands;
};

TEST_F(ContextMenus, ARecordsMenuEndsWithTheRecordCommandsAndAddRecord)
{
    BuildContextMenu(db.Animals(), db.Animals().GetEnt(nPup), &menu, &commands);
    EXPECT_EQ(
        (std::vector<std::string>{"Duplicate Record...", "Update Record...", "Delete Record", "-", "Add Record..."}),
        Texts(menu));
    EXPECT_EQ(UINT_PTR(ID_RECORD_UPDATE), menu.GetItem(1)->m_nID);
    CMyMenu empty;
    empty.CreatePopupMenu();
    BuildContextMenu(db.Animals(), nullptr, &empty, &commands);
    EXPECT_EQ(std::vector<std::string>{"Add Record..."}, Texts(empty));
}

TEST_F(ContextMenus, LinkedRecordsAreNamedInTheirPopup)
{
    CEnt* pPup = db.Animals().GetEnt(nPup);
    AppendLinkedRecordsMenu(*pPup, &menu,
                            {{a_refanimal_father, field_none},
                             {field_none, field_none},
                             {a_refanimal_mother, field_none},
                             {a_refanimal_father, a_refanimal_father}});
    ASSERT_EQ(1, menu.GetItemCount());
    EXPECT_STREQ("Linked Records", menu.GetItem(0)->m_strText);
    CMyMenu* pPopup = menu.GetSubMenu(0);
    ASSERT_NE(nullptr, pPopup);
    const std::vector<std::string> texts = Texts(*pPopup);
    ASSERT_EQ(4u, texts.size());
    EXPECT_NE(std::string::npos, texts[0].find("Father ("));
    EXPECT_NE(std::string::npos, texts[0].find("Rex"));
    EXPECT_EQ("-", texts[1]);
    EXPECT_EQ("Mother", texts[2]); // not set: no name, greyed
    EXPECT_TRUE(pPopup->GetItem(2)->m_nFlags & MF_GRAYED);
    EXPECT_NE(std::string::npos, texts[3].find("Father Father ("));
    EXPECT_NE(std::string::npos, texts[3].find("Grandsire"));
}

TEST_F(ContextMenus, LinkCommandsTakeDynamicIdsThatReachTheirRecord)
{
    AddLinkCommands(*db.Animals().GetEnt(nSire), &menu, &commands, LINKCMDS_NAMED | LINKCMDS_GOTO);
    AddLinkCommands(*db.Notes().GetEnt(nNote), &menu, &commands, LINKCMDS_NAMED | LINKCMDS_GOTO);
    const std::vector<std::string> texts = Texts(menu);
    // Only the second register's records are gone to; the first's are updated.
    ASSERT_EQ(4u, texts.size());
    EXPECT_NE(std::string::npos, texts[0].find("Update Rex")) << texts[0];
    EXPECT_EQ("-", texts[1]);
    EXPECT_EQ(0u, texts[2].find("Go To "));
    EXPECT_EQ(0u, texts[3].find("Update "));
    EXPECT_EQ(UINT_PTR(55000), menu.GetItem(0)->m_nID);
    EXPECT_EQ(UINT_PTR(55001), menu.GetItem(2)->m_nID);
    EXPECT_EQ(UINT_PTR(55002), menu.GetItem(3)->m_nID);

    EXPECT_TRUE(commands.RouteCmd(55000, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(commands.RouteCmd(55001, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(std::vector<DWORD>{nSire}, doc.m_updates);
    EXPECT_EQ(std::vector<DWORD>{(1u << 24) | nNote}, doc.m_gotos);
    // Ids outside the table, and a table reset for the next menu.
    EXPECT_FALSE(commands.RouteCmd(55003, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(commands.RouteCmd(ID_RECORD_GOTO, CN_COMMAND, nullptr, nullptr));
    commands.Reset();
    EXPECT_FALSE(commands.RouteCmd(55000, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(DYNAMIC_MENU_CMD_FIRST, commands.Add(ID_RECORD_GOTO, 1, nNote));
}

TEST_F(ContextMenus, ACommandForARecordThatWentAwayGoesNowhere)
{
    const UINT nId = commands.Add(ID_RECORD_UPDATE_LINKED, 0, nGrandsire);
    const UINT nNone = commands.Add(ID_RECORD_UPDATE_LINKED, 0, NO_RECORD);
    ASSERT_TRUE(db.Animals().DeleteEnt(nGrandsire, NO_RECORD));
    EXPECT_FALSE(commands.RouteCmd(nId, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(commands.RouteCmd(nNone, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(doc.m_updates.empty());
}

} // namespace
