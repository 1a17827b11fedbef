// The main menu's commands are drawn with their pictures: the toolbars of menu pictures
// the main window registers exist and hold them, and every command that the menu-image
// alias maps, the command-image table and the links name as a picture has one.
#include "app/app_command_ids.h"
#include "app/main_frame.h"
#include "app/start_up_tables.h"
#include "document/document_command_ids.h"
#include "forms/form_hierarchy.h"
#include "platform/core/byte_order.h"
#include "platform/core/win_resource.h"
#include "platform/gui/command_ids.h"
#include "platform/gui/win_app.h"
#include "records/ent_configs.h"
#include "records/record_types.h"
#include "ui/command_images.h"
#include "ui/my_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// The menu pictures as the program has them once its main window and record types are
// set up, with the two alias maps of the start-up filled.
void RegisterProgramMenuImages()
{
    DefineRecordTypes("");
    RegisterMainMenuImages();
    for (int i = 0; i < g_nMenuImageSubstitutes; ++i)
        SetMenuImageSubstitute(g_aMenuImageSubstitutes[i].nCommand, g_aMenuImageSubstitutes[i].nImageCommand);
    for (int i = 0; i < g_nMenuResourceImages; ++i)
        SetSubmenuImageCommand(g_aMenuResourceImages[i].nCommand, g_aMenuResourceImages[i].nImageCommand);
}

// Whether an item for `command` showing the picture of `imageCommand` (-1: its own)
// finds one.
bool ShowsPicture(UINT command, int imageCommand)
{
    CMyMenu menu;
    menu.CreatePopupMenu();
    menu.AppendItem(MF_STRING, command, "Item", -1, imageCommand);
    CMyMenuItem* item = menu.GetItem(0);
    menu.ResolveItemImage(item);
    return item->m_nImageSource != 0 && item->m_nImageIndex >= 0;
}

using Cell = std::vector<COLORREF>;

// The 16 x 15 cell `index` of a packed 24-bit bitmap, rows from the top.
Cell CellOf(const BYTE* dib, int index)
{
    const int width = static_cast<int>(ReadLE32(dib + 4));
    const int height = static_cast<int>(ReadLE32(dib + 8));
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
    Cell cell;
    for (int y = 0; y < COMMAND_IMAGE_HEIGHT; ++y) {
        const BYTE* line = dib + 40 + static_cast<size_t>(height - 1 - y) * stride;
        for (int x = 0; x < COMMAND_IMAGE_WIDTH; ++x) {
            const BYTE* p = line + static_cast<size_t>(index * COMMAND_IMAGE_WIDTH + x) * 3;
            cell.push_back(RGB(p[2], p[1], p[0]));
        }
    }
    return cell;
}

// The picture a menu shows for `command`: its cell in the first registered toolbar of
// menu pictures that holds it; empty when none does.
Cell PictureOf(UINT command)
{
    const CUIntArray& toolbars = GetMenuImageToolbars();
    for (INT_PTR t = 0; t < toolbars.GetSize(); ++t) {
        CUIntArray ids;
        if (!LoadToolbarCommandIds(ids, toolbars[t], TRUE))
            continue;
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            if (ids[i] != command)
                continue;
            HRSRC found = ::FindResource(AfxGetResourceHandle(), MAKEINTRESOURCE(toolbars[t]), RT_BITMAP);
            if (found == nullptr)
                return {};
            auto* dib = static_cast<const BYTE*>(::LockResource(::LoadResource(AfxGetResourceHandle(), found)));
            return CellOf(dib, static_cast<int>(i));
        }
    }
    return {};
}

// Command image `index` as a toolbar of menu pictures holds it: on the button grey.
Cell CommandImage(int index)
{
    Cell cell = CellOf(GetCommandImagesBitmap().data(), index);
    for (COLORREF& pixel : cell)
        if (pixel == RGB(255, 0, 255))
            pixel = RGB(192, 192, 192);
    return cell;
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

TEST(MainMenuImages, EveryCommandNamedAsAPictureHasOne)
{
    RegisterProgramMenuImages();
    struct Case {
        std::string source;
        UINT command;
        int imageCommand;
    };
    std::vector<Case> cases;
    // A command of the first map shows the picture of its substitute.
    for (int i = 0; i < g_nMenuImageSubstitutes; ++i)
        cases.push_back({"substitute", g_aMenuImageSubstitutes[i].nCommand, -1});
    // A submenu led by a command of the second map shows that map's picture.
    for (int i = 0; i < g_nMenuResourceImages; ++i)
        cases.push_back(
            {"submenu", g_aMenuResourceImages[i].nCommand, static_cast<int>(g_aMenuResourceImages[i].nImageCommand)});
    for (int index = 0; index < COMMAND_IMAGE_COUNT; ++index)
        if (UINT command = CommandIdForImageIndex(index); command != 0)
            cases.push_back({"image " + std::to_string(index), command, -1});
    // The Linked Records entries show the picture of their final link.
    for (BOOL animals : {TRUE, FALSE}) {
        const CEntConfig& config = GetEntConfig(animals);
        for (INT_PTR i = 0; i < config.GetRefFields().GetSize(); ++i)
            cases.push_back({"link " + std::to_string(config.GetRefFields()[i]),
                             config.GetLinkCommand(config.GetRefFields()[i]), -1});
    }
    // The items of the large toolbar's context menu and the recent addresses' drop-down
    // menus (the pictures of 33205 and 33207), the Linked Records popup, the forms'
    // "How To Add New ..." items and the Help menu's tutorials.
    const UINT kNamed[] = {ID_RECENT_EMAIL_ADDRESSES, ID_RECENT_WEB_SITES,         ID_CONFIGURE_TOOLBAR,
                           ID_RECORD_LINKED_RECORDS,  ID_FORM_TREE_REMINDER_IMAGE, ID_APP_TUTORIAL_FIRST};
    for (UINT command : kNamed)
        cases.push_back({"named", command, -1});
    for (const Case& c : cases)
        EXPECT_TRUE(ShowsPicture(c.command, c.imageCommand))
            << c.source << ": command " << c.command << " image " << c.imageCommand;
}

TEST(MainMenuImages, PicturesAreTheImagesTheirCommandsStandFor)
{
    RegisterProgramMenuImages();
    // The command-image table: each command shows the image that names it.
    for (int index = 0; index < COMMAND_IMAGE_COUNT; ++index) {
        const UINT command = CommandIdForImageIndex(index);
        if (command != 0) {
            EXPECT_EQ(CommandImage(index), PictureOf(command)) << "image " << index << " command " << command;
        }
    }
    // The parents by the signs of the Sex column; commands that do the same as another
    // show its picture.
    struct SameAs {
        UINT command;
        UINT other; // 0: the command image below
        int image;
    };
    const SameAs kSame[] = {
        {ID_IMAGE_FATHER, 0, 15}, // the male sign
        {ID_IMAGE_MOTHER, 0, 14}, // the female sign
        {ID_RECENT_EMAIL_ADDRESSES, ID_CONTACT_SEND_EMAIL, 0},
        {ID_RECENT_WEB_SITES, ID_CONTACT_VISIT_WEBSITE, 0},
        {ID_IMAGE_TEXT_STYLES, ID_REGDOC_TEXT_STYLES, 0}, // reset and import the text styles
        {ID_IMAGE_LITTER, ID_ANIMAL_ADD_LITTER, 0},
        {ID_IMAGE_CONTACT_TITLES_MENU, ID_IMAGE_CONTACT_TITLES, 0},
    };
    for (const SameAs& same : kSame) {
        const Cell picture = PictureOf(same.command);
        ASSERT_FALSE(picture.empty()) << same.command;
        EXPECT_EQ(same.other != 0 ? PictureOf(same.other) : CommandImage(same.image), picture) << same.command;
    }
}

TEST(MainMenuImages, TheDatabaseAndToolbarMenusShowPictures)
{
    RegisterProgramMenuImages();
    struct MenuCase {
        UINT menuId;
        UINT command;
    };
    const MenuCase kItems[] = {
        {IDR_MAINFRAME, ID_DATABASE_BACKUP},           {IDR_MAINFRAME, ID_DATABASE_RESTORE},
        {IDR_MAINFRAME, ID_DATABASE_TEST_BACKUP},      {IDR_MAINFRAME, ID_DATABASE_PROPERTIES},
        {IDR_MAINFRAME, ID_IMPORT_KN_DATABASE},        {IDR_MAINFRAME, ID_FORM_ORGANISE},
        {IDR_TOOLBAR_MENU, ID_RECENT_EMAIL_ADDRESSES}, {IDR_TOOLBAR_MENU, ID_RECENT_WEB_SITES},
        {IDR_TOOLBAR_MENU, ID_CONFIGURE_TOOLBAR},
    };
    for (const MenuCase& c : kItems) {
        CMyMenu menu;
        ASSERT_TRUE(menu.LoadWithImages(c.menuId));
        CMyMenuItem* item = FindCommand(menu, c.command);
        ASSERT_NE(nullptr, item) << c.command;
        menu.ResolveItemImage(item);
        EXPECT_NE(0, item->m_nImageSource) << c.command;
        EXPECT_GE(item->m_nImageIndex, 0) << c.command;
    }
    // The Import submenu's "Text File (CSV)" entry takes the text import's picture.
    CMyMenu menu;
    ASSERT_TRUE(menu.LoadWithImages(IDR_MAINFRAME));
    CMyMenu* database = menu.GetSubMenu(0);
    ASSERT_NE(nullptr, database);
    CMyMenu* import = nullptr;
    for (int i = 0; i < database->GetItemCount() && import == nullptr; ++i)
        if (database->GetItem(i)->m_strText == "&Import")
            import = database->GetSubMenu(i);
    ASSERT_NE(nullptr, import);
    CMyMenuItem* textFile = import->GetItem(0);
    EXPECT_EQ(ID_IMAGE_TEXT_IMPORT, textFile->m_nImageCommand);
    import->ResolveItemImage(textFile);
    EXPECT_NE(0, textFile->m_nImageSource);
}
