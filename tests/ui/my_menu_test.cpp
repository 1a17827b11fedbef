// Owner-drawn menus: items by command or position, separators, greyed empty
// submenus, menus built from resources with images from toolbars, recent
// items, mnemonics, context-menu updates and the drawing of an item.
#include "ui/my_menu.h"
#include "ui/my_tool_bar.h"
#include "ui/recently_used_items.h"
#include "ui/system_colours.h"

#include "foundation/term_expansion.h"
#include "foundation/window_utils.h"
#include "platform/core/byte_order.h"
#include "platform/core/win_resource.h"
#include "platform/gui/dc.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/wnd.h"
#include "tests/support/memory_canvas.h"
#include "ui/command_images.h"
#include "ui/ui_globals.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include "tests/support/window_pictures.h"

#include <string>
#include <vector>

namespace {

// A menu template: the header, then items (option, id unless popup, UTF-16 text).
std::vector<BYTE> MenuTemplate(const std::vector<std::tuple<WORD, WORD, const char*>>& items)
{
    // The four zero bytes are version 0 and offset 0, so the first item follows the header
    // directly.
    std::vector<BYTE> bytes = {0, 0, 0, 0};
    for (const auto& [option, id, text] : items) {
        AppendLE16(bytes, option);
        // A popup entry has no id field in this format. The id listed for it is dropped here,
        // since a reader would otherwise take those two bytes as the start of the text.
        if (!(option & MF_POPUP))
            AppendLE16(bytes, id);
        // Widening a byte with a zero high byte gives valid UTF-16 for ASCII texts, so keep the
        // template texts ASCII. An empty text, as separators have, writes just the terminator.
        for (const char* p = text; *p; ++p) {
            bytes.push_back((BYTE)*p);
            bytes.push_back(0);
        }
        bytes.push_back(0);
        bytes.push_back(0);
    }
    return bytes;
}

// A toolbar resource: version 1, 16 x 15, the command ids.
std::vector<BYTE> ToolbarResource(const std::vector<WORD>& ids)
{
    // Four little-endian words: version, width, height and count. The count fills the low byte
    // alone, so a list may hold at most 255 ids. A zero id counts as an entry too: {64601, 0,
    // 64603} writes 3.
    std::vector<BYTE> bytes = {1, 0, 16, 0, 15, 0, (BYTE)ids.size(), 0};
    for (WORD id : ids)
        AppendLE16(bytes, id);
    return bytes;
}

const UINT kMenuId = 64500;
const UINT kToolbarA = 64501;
const UINT kToolbarB = 64502;

// Keeps the registered bytes in members, so the pointers handed to AfxRegisterResource stay valid
// as long as the object lives.
struct Resources {
    std::vector<BYTE> menu, toolbarA, toolbarB;
    Resources()
    {
        // MF_END marks the last entry of its own level, and the children of a popup follow it
        // directly. "As &Web Page" therefore closes Export, "E&xit" closes File, and "&Help" is
        // the last bar entry although "&About" still comes after it. This gives 2 entries in the
        // bar, 4 in File, 2 in Export and 1 in Help.
        menu = MenuTemplate({
            {MF_POPUP, 0, "&File"},
            {0, 64601, "&Open ~Animal~...\tCtrl+O"},
            {MF_SEPARATOR, 0, ""},
            {MF_POPUP, 0, "&Export"},
            {0, 64603, "As &Text"},
            {MF_END, 64604, "As &Web Page"},
            {MF_END, 64605, "E&xit"},
            {MF_POPUP | MF_END, 0, "&Help"},
            {MF_END, 64606, "&About"},
        });
        // Command 64603 is in both toolbars on purpose, at button 1 here (the zero is a separator)
        // and at button 0 in the second one, so the index found tells which toolbar supplied the
        // image.
        toolbarA = ToolbarResource({64601, 0, 64603});
        toolbarB = ToolbarResource({64603, 64605});
        AfxRegisterResource(RT_MENU, kMenuId, menu.data(), (DWORD)menu.size());
        AfxRegisterResource(RT_TOOLBAR, kToolbarA, toolbarA.data(), (DWORD)toolbarA.size());
        AfxRegisterResource(RT_TOOLBAR, kToolbarB, toolbarB.data(), (DWORD)toolbarB.size());
        // Both toolbars show the shared command images.
        const std::vector<BYTE>& dib = GetCommandImagesBitmap();
        // The bitmaps are registered under the ids of their toolbars, which is how a toolbar and
        // its pictures are paired.
        AfxRegisterResource(RT_BITMAP, kToolbarA, dib.data(), (DWORD)dib.size());
        AfxRegisterResource(RT_BITMAP, kToolbarB, dib.data(), (DWORD)dib.size());
    }
};

// The function-local static registers the resources at the first call and keeps them until the
// program ends, so several tests can call this in any order.
const Resources& TestResources()
{
    static Resources resources;
    return resources;
}

QMenuBar* FindMenuBar()
{
    // The scan covers the widgets of the whole application and takes the first visible bar. Call
    // it after the frame is shown and while no other window shows a menu bar. It gives null when
    // none is visible.
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* bar = qobject_cast<QMenuBar*>(widget); bar != nullptr && bar->isVisible())
            return bar;
    return nullptr;
}

} // namespace

TEST(MyMenu, InsertByCommandAndPosition)
{
    CMyMenu menu;
    menu.CreatePopupMenu();
    EXPECT_TRUE(menu.AppendItem(MF_STRING, 100, "&First"));
    EXPECT_TRUE(menu.AppendItem(MF_STRING, 300, "Third"));
    // Without MF_BYPOSITION the first argument is a command id, not an index, so this goes between
    // 100 and 300.
    EXPECT_TRUE(menu.InsertItem(300, MF_STRING, 200, "Second")); // before command 300
    // An unknown command is refused and adds nothing, which the count of 3 below confirms.
    EXPECT_FALSE(menu.InsertItem(999, MF_STRING, 400, "Nowhere"));
    EXPECT_EQ(3, menu.GetItemCount());
    EXPECT_EQ(1, menu.FindItemById(200));
    EXPECT_EQ(-1, menu.FindItemById(999));
    // Id 0 turns the entry into a separator, even with MF_STRING and a text given. The menu now
    // reads separator, 100, 200, 300.
    menu.InsertItem(0, MF_BYPOSITION | MF_STRING, 0, "ignored");
    EXPECT_TRUE(menu.GetItem(0)->m_nFlags & MF_SEPARATOR);
    // Items become owner-drawn although the caller asked for MF_STRING alone.
    EXPECT_TRUE(menu.GetItem(1)->m_nFlags & MF_OWNERDRAW);
    EXPECT_TRUE(menu.RemoveItem(200, MF_BYCOMMAND));
    // The second removal finds nothing, as the command went with the first. Position 17 below is
    // past the end and is refused in the same way.
    EXPECT_FALSE(menu.RemoveItem(200, MF_BYCOMMAND));
    EXPECT_FALSE(menu.RemoveItem(17, MF_BYPOSITION));
    EXPECT_FALSE(menu.SetItemValue(17, MF_BYPOSITION, 5));
    // The item list of the object and the native menu have to stay in step: separator, 100 and 300
    // remain in both.
    EXPECT_EQ(3, ::GetMenuItemCount(menu.m_hMenu));
    // The item data of the native entry leads back to the item object. Measuring and drawing
    // depend on this link, because the system hands them nothing but that data.
    EXPECT_EQ(menu.GetItem(1), CMyMenu::ItemFromData(AfxGetMenuItemData(menu.m_hMenu, 1, TRUE)));
}

TEST(MyMenu, WindowFindersReadOwnerDrawnTexts)
{
    CMyMenu bar;
    bar.CreateMenu();
    CMyMenu* database = new CMyMenu;
    database->CreatePopupMenu();
    database->AppendItem(MF_STRING, 100, "&Open");
    database->AppendItem(MF_STRING, 101, "&Debug");
    ASSERT_TRUE(bar.AppendPopup(0, database, "&Database"));
    int position = -1;
    // The path is given without the ampersand and still matches "&Database" exactly, while the
    // search for "&Debug" below includes it. Both spellings have to work.
    CMenu* found = FindSubMenuByPath(&bar, "Database", MENUFIND_EXACT, &position);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(0, position);
    // Handles are compared rather than objects, so the finder may return another CMenu wrapper for
    // the same menu.
    EXPECT_EQ(database->GetSafeHmenu(), found->GetSafeHmenu());
    EXPECT_EQ(1, FindMenuItemByText(found, "&Debug", MENUFIND_EXACT));
}

TEST(MyMenu, EmptySubmenuIsGreyed)
{
    CMyMenu menu;
    menu.CreateMenu();
    CMyMenu* empty = new CMyMenu;
    // The submenu gets no items and no CreatePopupMenu call before it is appended. It must still
    // be greyed, be found by position and know its parent.
    menu.AppendPopup(MF_STRING, empty, "Empty");
    EXPECT_TRUE(menu.GetItem(0)->m_nFlags & MF_GRAYED);
    EXPECT_EQ(empty, menu.GetSubMenu(0));
    EXPECT_EQ(&menu, empty->m_pParent);
}

TEST(MyMenu, LoadWithImagesAndTexts)
{
    TestResources();
    AddMenuImageToolbar(kToolbarA);
    AddMenuImageToolbar(kToolbarB);
    // Registering the first toolbar a second time must not change the order of precedence, which
    // the image index of 64603 checks further down.
    AddMenuImageToolbar(kToolbarA);
    CMyMenu menu;
    ASSERT_TRUE(menu.LoadWithImages(kMenuId));
    ASSERT_EQ(2, menu.GetItemCount());
    CMyMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(nullptr, file);
    // Direct entries are counted, so the Export popup is one entry and its two children are not
    // included: Open, separator, Export, Exit.
    ASSERT_EQ(4, file->GetItemCount());
    EXPECT_EQ(-1, file->GetItem(0)->m_strText.Find('~')); // terms expanded
    EXPECT_TRUE(file->GetItem(1)->m_nFlags & MF_SEPARATOR);
    CMyMenu* exportMenu = file->GetSubMenu(2);
    ASSERT_NE(nullptr, exportMenu);
    EXPECT_EQ(2, exportMenu->GetItemCount());
    EXPECT_EQ(64605u, file->GetItem(3)->m_nID);
    EXPECT_EQ(1, menu.GetSubMenu(1)->GetItemCount());
    // A command in two toolbars takes its image from the first registered.
    CMyMenuItem* asText = exportMenu->GetItem(0);
    // The image is looked up by this call, so the source and index are read after it.
    exportMenu->ResolveItemImage(asText);
    EXPECT_NE(0, asText->m_nImageSource);
    EXPECT_EQ(1, asText->m_nImageIndex); // position in toolbar A (separators skipped)
    CMyMenuItem* exitItem = file->GetItem(3);
    file->ResolveItemImage(exitItem);
    // Command 64605 is missing from the first toolbar, so the search goes on to the second, where
    // 64603 is button 0 and this one is button 1.
    EXPECT_EQ(1, exitItem->m_nImageIndex); // from toolbar B
    CMyMenuItem* about = menu.GetSubMenu(1)->GetItem(0);
    menu.GetSubMenu(1)->ResolveItemImage(about);
    // A command in no toolbar keeps source 0, which means that it has no image.
    EXPECT_EQ(0, about->m_nImageSource);
    // Command texts for the toolbar and the menus built in code.
    RegisterMenuCommandTexts(kMenuId);
    CString text;
    ASSERT_TRUE(GetCommandText(64603, text));
    // The registered text keeps its mnemonic ampersand, so a caller that shows it elsewhere has to
    // strip it.
    EXPECT_STREQ("As &Text", (const char*)text);
    EXPECT_FALSE(GetCommandText(64700, text));
    // The reply holds the position in the low word and the action in the high word. Positions
    // include the separator and the submenu, so "E&xit" is 3, not 1.
    EXPECT_EQ(MAKELRESULT(3, MNC_EXECUTE), HandleMenuChar('x', 0, file));
    EXPECT_EQ(MAKELRESULT(0, MNC_EXECUTE), HandleMenuChar('O', 0, file));
    // A letter without a matching mnemonic gives 0, which leaves the key to the system.
    EXPECT_EQ(0, HandleMenuChar('q', 0, file));
}

TEST(MyMenu, RecentItemsWithAmpersandsAfterTheAnchor)
{
    CMyMenu menu;
    menu.CreatePopupMenu();
    menu.AppendItem(MF_STRING, 10, "Open");
    menu.AppendItem(MF_STRING, 11, "Close");
    CRecentlyUsedItems recent;
    recent.Add("Smith & Sons");
    recent.Add("Jones");
    // The entries go in after command 10 with ids counting up from 56000. The result is Open,
    // separator, Jones, Smith & Sons, Close, with the item added last on top.
    BuildRecentItemsSubmenu(recent, &menu, 10, 56000, nullptr);
    ASSERT_EQ(5, menu.GetItemCount());
    EXPECT_TRUE(menu.GetItem(1)->m_nFlags & MF_SEPARATOR);
    EXPECT_EQ(56000u, menu.GetItem(2)->m_nID);
    EXPECT_STREQ("Jones", (const char*)menu.GetItem(2)->m_strText);
    // The ampersand of a name is doubled, or the menu would swallow it and underline the next
    // character.
    EXPECT_STREQ("Smith && Sons", (const char*)menu.GetItem(3)->m_strText);
    EXPECT_EQ(11u, menu.GetItem(4)->m_nID);
    CRecentlyUsedItems none;
    // An empty list adds nothing, not even a separator, and leaves the entries of the earlier call
    // in place, so the count stays 5.
    BuildRecentItemsSubmenu(none, &menu, 10, 56000, nullptr);
    EXPECT_EQ(5, menu.GetItemCount());
}

TEST(MyMenu, MeasureAndDrawAnItem)
{
    TestResources();
    CMyMenu bar;
    bar.CreateMenu();
    // Set by hand and before measuring, because a bar entry is measured without the image column
    // that a popup item has.
    bar.m_bMenuBar = TRUE;
    CMyMenu* popup = new CMyMenu;
    popup->CreatePopupMenu();
    popup->AppendItem(MF_STRING, 64601, "&Open\tCtrl+O");
    bar.AppendPopup(MF_STRING, popup, "&File");
    // Width and height start at 0 and are filled in by MeasureItem. The last field is the item
    // data, through which the entry is found.
    MEASUREITEMSTRUCT entry = {ODT_MENU, 0, (UINT)-1, 0, 0, AfxGetMenuItemData(bar.m_hMenu, 0, TRUE)};
    bar.MeasureItem(&entry);
    MEASUREITEMSTRUCT item = {ODT_MENU, 0, 64601, 0, 0, AfxGetMenuItemData(popup->m_hMenu, 0, TRUE)};
    popup->MeasureItem(&item);
    EXPECT_GE((int)item.itemHeight, 19);
    EXPECT_GT(item.itemWidth, entry.itemWidth + 2 * 16); // bar entries have no image column

    // Draw it selected into a bitmap: the highlight starts right of the image column.
    CMemoryCanvas canvas(200, 24);
    DRAWITEMSTRUCT dis = canvas.DrawItemFor(ODT_MENU, ODS_SELECTED);
    dis.itemID = 64601;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemData = AfxGetMenuItemData(popup->m_hMenu, 0, TRUE);
    // Registered here as well, so that 64601 has an image whether or not another test ran first.
    AddMenuImageToolbar(kToolbarA);
    popup->DrawItem(&dis);
    // Column 150 lies to the right of the image column and column 1 inside it. Row 2 is near the
    // top edge, where text is unlikely to cover the highlight.
    EXPECT_EQ(GetSystemColour(COLOR_HIGHLIGHT), canvas.dc.GetPixel(150, 2));
    EXPECT_NE(GetSystemColour(COLOR_HIGHLIGHT), canvas.dc.GetPixel(1, 2));
}

TEST(MyMenu, AnOpenMenuShowsLabelAndShortcutApart)
{
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Menus"));
    CMyMenu bar;
    bar.CreateMenu();
    bar.m_bMenuBar = TRUE;
    CMyMenu* popup = new CMyMenu;
    popup->CreatePopupMenu();
    popup->AppendItem(MF_STRING, 64601, "&Open Database...\tCtrl+O");
    popup->AppendItem(MF_STRING, 64602, "&New Database...\tCtrl+N");
    popup->AppendItem(MF_STRING, 64603, "E&xit");
    bar.AppendPopup(MF_STRING, popup, "&File");
    // The menu is attached before the frame is shown, and the search below needs a bar that is
    // already visible.
    frame->SetMenu(&bar);
    frame->ShowWindow(SW_SHOW);
    QMenuBar* menuBar = frame->GetSafeHwnd() != nullptr ? FindMenuBar() : nullptr;
    ASSERT_NE(menuBar, nullptr);
    // value(0) yields null for an empty bar, so the test fails at the assertion below instead of
    // indexing past the end.
    QMenu* file = menuBar->actions().value(0) != nullptr ? menuBar->actions()[0]->menu() : nullptr;
    ASSERT_NE(file, nullptr);
    file->popup(QPoint(0, 0));
    // The popup has to be laid out and painted before its geometry and picture are read.
    QApplication::processEvents();
    // One interface font: menus and the menu bar are written in the dialog
    // font (8 points of MS Shell Dlg, 11 pixels of its stand-in).
    for (QWidget* widget : {static_cast<QWidget*>(menuBar), static_cast<QWidget*>(file)}) {
        EXPECT_EQ(widget->font().family(), QStringLiteral("Liberation Sans"));
        EXPECT_EQ(widget->font().pixelSize(), 11);
    }
    QImage shown = file->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shown.save(QString::fromStdString(PicturePath("owner_drawn_menu.png")));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // Text is measured in the menu's own font, otherwise the computed ends of label and shortcut
    // would not match the picture.
    CFont* old = dc.SelectObject(g_pMenuFont);
    // The labels are written without the ampersand, since the mnemonic mark takes no width when
    // drawn. Exit has no shortcut and is left out.
    const struct {
        const char *label, *shortcut;
    } rows[] = {{"Open Database...", "Ctrl+O"}, {"New Database...", "Ctrl+N"}};
    for (int i = 0; i < 2; ++i) {
        QRect row = file->actionGeometry(file->actions()[i]);
        // The label from 16 + 9 pixels in; the shortcut ends 16 pixels
        // before the right edge: between them the row is clear.
        int labelEnd = row.left() + 25 + dc.GetTextExtent(rows[i].label).cx;
        // QRect::right() is the last pixel inside the rectangle, so 1 is added to get the edge.
        int shortcutStart = row.right() + 1 - 16 - dc.GetTextExtent(rows[i].shortcut).cx;
        EXPECT_GE(shortcutStart - labelEnd, 4) << rows[i].label;
        // One pixel is trimmed from the sides, top and bottom, so smoothed glyph edges and the row
        // border do not count as ink. A gap of 4 leaves 2 columns to test.
        QRect gap(labelEnd + 1, row.top() + 1, shortcutStart - labelEnd - 2, row.height() - 2);
        if (gap.width() > 0) {
            EXPECT_EQ(InkPixels(shown, gap, CommonColour(shown, row)), 0) << rows[i].label;
        }
        // Without this check an empty row would pass the test of the gap.
        EXPECT_GT(InkPixels(shown, QRect(row.left() + 25, row.top(), labelEnd - row.left() - 25, row.height()),
                            CommonColour(shown, row)),
                  20)
            << rows[i].label << ": the label shows";
    }
    // The old font goes back before the device context is destroyed, as the menu font is shared
    // and must not stay selected.
    dc.SelectObject(old);
    file->hide();
    // The bar is a local object, so it is detached from the frame before the frame is destroyed
    // and before the bar itself goes out of scope.
    frame->SetMenu(nullptr);
    frame->DestroyWindow();
}

// A button is named in the customisation list as its tooltip names it (the command's
// prompt after its line break, terms put in), else by its menu text: also a button whose
// command is in no menu has a name there.
TEST(MyToolBar, CustomisationListShowsTooltipNamesElseMenuTexts)
{
    std::vector<BYTE> resource = MenuTemplate({
        {MF_POPUP | MF_END, 0, "&Record"},
        {MF_END, 61401, "&Print Record\tCtrl+P"},
    });
    AfxRegisterResource(RT_MENU, 64510, resource.data(), (DWORD)resource.size());
    RegisterMenuCommandTexts(64510);
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Toolbar"));
    CMyToolBar bar;
    ASSERT_TRUE(bar.CreateEx(frame));
    AfxRegisterString(61402, "Go back to the previous record\nGo Back");
    AfxRegisterString(61403, "Add a ~litter~ of ~animals~\nAdd ~Litter~");
    AfxRegisterString(61404, "A prompt without a name");
    // The first member is the command and a zero makes a separator. The separator keeps its index,
    // so 61402 is item 2.
    const MYTBBUTTON table[] = {{61401, 0, 0}, {0, 0, 0}, {61402, 0, 0}, {61403, 0, 0}, {61404, 0, 0}};
    bar.SetButtons(table, 5);
    char buffer[64] = "";
    NMTOOLBAR info = {};
    info.hdr.hwndFrom = bar.GetSafeHwnd();
    info.hdr.idFrom = (UINT_PTR)bar.GetDlgCtrlID();
    // The customisation dialog asks for its buttons one index at a time with this notification. It
    // is sent to the frame, as the bar would send it to its parent.
    info.hdr.code = TBN_GETBUTTONINFO;
    info.iItem = 0;
    info.pszText = buffer;
    info.cchText = sizeof(buffer);
    EXPECT_TRUE(frame->SendMessage(WM_NOTIFY, info.hdr.idFrom, (LPARAM)&info));
    EXPECT_EQ(61401, info.tbButton.idCommand);
    // Both the mnemonic and the shortcut after the tab are removed from the menu text.
    EXPECT_STREQ("Print Record", buffer);
    const struct {
        int item;
        // The expected name runs through the same expansion, so the test holds whatever words the
        // terms stand for.
        std::string name;
    } named[] = {{2, "Go Back"}, {3, ExpandTermsText("Add ~Litter~").GetString()}, {4, ""}};
    for (const auto& button : named) {
        info.iItem = button.item;
        // Cleared so that the name of the previous button cannot pass for an answer, above all for
        // item 4, which expects an empty name.
        buffer[0] = '\0';
        EXPECT_TRUE(frame->SendMessage(WM_NOTIFY, info.hdr.idFrom, (LPARAM)&info));
        EXPECT_EQ(button.name, buffer) << button.item;
    }
    // Index 5 is one past the last button. FALSE is what ends the dialog's enumeration.
    info.iItem = 5;
    EXPECT_FALSE(frame->SendMessage(WM_NOTIFY, info.hdr.idFrom, (LPARAM)&info));
    frame->DestroyWindow();
    // The resource bytes belong to a local vector, so the registration is removed before they go.
    AfxUnregisterResource(RT_MENU, MAKEINTRESOURCE(64510));
}
