#include "foundation/window_utils.h"

#include "platform/gui/menu.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuSearch, ItemsByTextAndSubmenusByPath)
{
    CMenu bar, file, recent, edit, plain;
    ASSERT_TRUE(bar.CreateMenu());
    ASSERT_TRUE(file.CreatePopupMenu());
    ASSERT_TRUE(recent.CreatePopupMenu());
    ASSERT_TRUE(edit.CreatePopupMenu());
    recent.AppendMenu(MF_STRING, 10, "One");
    file.AppendMenu(MF_STRING, 11, "&Open");
    file.AppendMenu(MF_STRING, 12, "Recent &Files (none)");   // no submenu: skipped
    file.AppendMenu(MF_POPUP, (UINT_PTR)recent.Detach(), "Recent &Files");
    edit.AppendMenu(MF_STRING, 13, "&Copy");
    bar.AppendMenu(MF_POPUP, (UINT_PTR)file.Detach(), "&File");
    bar.AppendMenu(MF_POPUP, (UINT_PTR)edit.Detach(), "&Edit");

    EXPECT_EQ(0, FindMenuItemByText(&bar, "&File", MENUFIND_EXACT));
    EXPECT_EQ(-1, FindMenuItemByText(&bar, "File", MENUFIND_EXACT)); // the "&" is part of the text
    EXPECT_EQ(1, FindMenuItemByText(&bar, "Ed", 0));
    EXPECT_EQ(-1, FindMenuItemByText(NULL, "File", 0));

    int position = 7;
    CMenu* found = FindSubMenuByPath(&bar, "File|Recent", 0, &position);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(2, position);
    EXPECT_EQ(1, found->GetMenuItemCount());
    found = FindSubMenuByPath(&bar, " File | Recent Files ", MENUFIND_EXACT, &position);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(2, position);
    EXPECT_EQ(nullptr, FindSubMenuByPath(&bar, "File|Missing", 0, &position));
    EXPECT_EQ(-1, position);
    EXPECT_EQ(nullptr, FindSubMenuByPath(&bar, "Edit|Copy", 0, &position));
    bar.DestroyMenu();
}

TEST(MachinePower, LevelsByMemoryAndSpeed)
{
    EXPECT_EQ(2, MachinePowerLevelFor(96, FALSE));
    EXPECT_EQ(2, MachinePowerLevelFor(1024, TRUE));
    EXPECT_EQ(0, MachinePowerLevelFor(96, TRUE));
    EXPECT_EQ(4, MachinePowerLevelFor(513, FALSE));
    EXPECT_EQ(3, MachinePowerLevelFor(512, FALSE));
    EXPECT_EQ(3, MachinePowerLevelFor(257, FALSE));
    EXPECT_EQ(2, MachinePowerLevelFor(256, FALSE));
    EXPECT_EQ(1, MachinePowerLevelFor(64, FALSE));
    EXPECT_EQ(1, MachinePowerLevelFor(33, FALSE));
    EXPECT_EQ(0, MachinePowerLevelFor(32, FALSE));
    int level = GetMachinePowerLevel();
    EXPECT_EQ(level, GetMachinePowerLevel());
    EXPECT_GE(level, 0);
    EXPECT_LE(level, 4);
}

} // namespace
