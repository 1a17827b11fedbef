// The main menu's commands are drawn with their pictures: the toolbar of menu pictures
// the main window registers exists and holds them.
#include "app/app_command_ids.h"
#include "app/main_frame.h"
#include "document/document_command_ids.h"
#include "platform/gui/command_ids.h"
#include "ui/my_menu.h"

#include <gtest/gtest.h>

namespace {

CMyMenuItem* FindCommand(CMyMenu& menu, UINT command)
{
    for (int i = 0; i < menu.GetItemCount(); ++i) {
        CMyMenuItem* item = menu.GetItem(i);
        if (!(item->m_nFlags & MF_POPUP) && item->m_nID == command)
            return item;
        if (CMyMenu* sub = menu.GetSubMenu(i))
            if (CMyMenuItem* found = FindCommand(*sub, command))
                return found;
    }
    return nullptr;
}

} // namespace

TEST(MainMenuImages, TheMainMenusCommandsShowPictures)
{
    RegisterMainMenuImages();
    CMyMenu menu;
    ASSERT_TRUE(menu.LoadWithImages(IDR_MAINFRAME));
    for (UINT command : {static_cast<UINT>(ID_FILE_OPEN), static_cast<UINT>(ID_FILE_SAVE),
                         static_cast<UINT>(ID_FORM_PRINT), static_cast<UINT>(ID_REGVIEW_SEARCH),
                         static_cast<UINT>(ID_REGDOC_TEXT_STYLES), static_cast<UINT>(ID_CONFIGURE_TITLE_HIGHLIGHT)}) {
        CMyMenuItem* item = FindCommand(menu, command);
        ASSERT_NE(nullptr, item) << command;
        menu.ResolveItemImage(item);
        EXPECT_NE(0, item->m_nImageSource) << command;
        EXPECT_GE(item->m_nImageIndex, 0) << command;
    }
}
