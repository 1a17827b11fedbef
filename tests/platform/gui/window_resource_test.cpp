// The resource compiler: binary forms of menus, accelerators, toolbars,
// dialog templates and strings, and its error messages.
#include "tests/support/source_folders.h"
#include "window_test_support.h"

#include "platform/rc/resource_script.h"

namespace {

// A failed compile is reported with the compiler's message but does not stop the test, because an
// ASSERT cannot be used in a function that returns a value. Callers therefore assert the number of
// resources before they index into them.
rc::Output CompileOk(const std::string& script)
{
    rc::Output out;
    std::string error;
    EXPECT_TRUE(rc::Compile(script, TestSourceDir(), TestSourceDir(), out, error)) << error;
    return out;
}

TEST(ResourceCompiler, ReportsErrorsWithTheirLine)
{
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"unterminated, 1, 0, 0, 5, 5\nEND\n", "line 3: unterminated string"},
        {"1 MENU\nBEGIN\n  MENUITEM \"A\", NO_SUCH_ID\nEND\n", "line 3: unknown symbol NO_SUCH_ID"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  SLIDER \"x\", 1, 0, 0, 5, 5\nEND\n", "line 3: unknown control SLIDER"},
        {"STRINGTABLE\nBEGIN\n  1 \"\xE2\x82\xAC ok\"\n  2 \"\xE4\xB8\xAD\"\nEND\n",
         "line 4: a character of the string is not in Windows-1252"},
        {"1 BITMAP \"no/such/file.bmp\"\n", "line 1: cannot read no/such/file.bmp"},
    };
    for (const Case& c : cases) {
        rc::Output out;
        std::string error;
        EXPECT_FALSE(rc::Compile(c.script, "/nonexistent", TestSourceDir(), out, error)) << c.script;
        EXPECT_EQ(error, c.message);
    }
}

TEST(ResourceCompiler, WritesMenusAcceleratorsToolbarsAndStrings)
{
    // In a raw string C++ leaves the backslashes alone, so the resource compiler itself has to
    // read \xE9, \n and the doubled quotes. The menu, the accelerators and the toolbar share the
    // id 300, which is allowed because their types differ.
    rc::Output out = CompileOk(R"(
#define IDR_M 300
IDR_M MENU
BEGIN
    POPUP "&File"
    BEGIN
        MENUITEM "&Open", ID_FILE_OPEN
        MENUITEM SEPARATOR
        MENUITEM "E&xit", ID_APP_EXIT, GRAYED
    END
END
IDR_M ACCELERATORS
BEGIN
    "O", ID_FILE_OPEN, VIRTKEY, CONTROL
    "^C", ID_EDIT_COPY
END
IDR_M TOOLBAR 16, 15
BEGIN
    BUTTON ID_FILE_OPEN
    SEPARATOR
END
STRINGTABLE
BEGIN
    301, "Caf\xE9 \x80"
    IDR_M "One\ntwo ""quoted"""
END
)");
    // The three resources come in the order of the script; strings are kept apart, in out.strings.
    ASSERT_EQ(out.resources.size(), 3u);
    // Menu: header, then the popup (flags MF_POPUP|MF_END) and its items.
    const std::vector<std::uint8_t>& menu = out.resources[0].bytes;
    EXPECT_EQ(out.resources[0].typeId, 4);
    EXPECT_EQ(out.resources[0].id, 300);
    ASSERT_GE(menu.size(), 8u);
    // The popup's flags follow the four-byte header, low byte first. Both flags are set because
    // this popup is also the last item on its level.
    EXPECT_EQ(menu[4] | (menu[5] << 8), 0x10 | 0x80);
    // Accelerators: 8-byte entries, the last marked with 0x80.
    const std::vector<std::uint8_t>& acc = out.resources[1].bytes;
    ASSERT_EQ(acc.size(), 16u);
    // 0x01 marks a virtual key and 0x08 Control. The end mark 0x80 is absent, since another entry
    // follows.
    EXPECT_EQ(acc[0], 0x01 | 0x08);
    EXPECT_EQ(acc[2], 'O');
    // The command is stored low byte first: 0x01, then 0xE1.
    EXPECT_EQ(acc[4] | (acc[5] << 8), 0xE101);
    // The second entry is a character, not a virtual key, so only the end mark is set.
    EXPECT_EQ(acc[8], 0x80);
    // A control character is its letter less 0x40: 'C' is 0x43, which leaves 3.
    EXPECT_EQ(acc[10], 3); // ^C
    // Toolbar: version 1, 16 x 15, 2 items, ids.
    const std::vector<std::uint8_t>& tb = out.resources[2].bytes;
    // Four two-byte numbers of header and two two-byte ids: 8 + 4 = 12.
    ASSERT_EQ(tb.size(), 12u);
    EXPECT_EQ(tb[0], 1);
    EXPECT_EQ(tb[2], 16);
    EXPECT_EQ(tb[4], 15);
    EXPECT_EQ(tb[6], 2);
    // A separator takes a place among the ids and is written as 0.
    EXPECT_EQ(tb[10], 0);
    ASSERT_EQ(out.strings.size(), 2u);
    EXPECT_EQ(out.strings[0].text, "Caf\xE9 \x80");
    EXPECT_EQ(out.strings[1].id, 300);
    EXPECT_EQ(out.strings[1].text, "One\ntwo \"quoted\"");
    std::string source = rc::GenerateSource(out, "test.rc");
    EXPECT_NE(source.find("AfxStringRegistrar"), std::string::npos);
    // Characters outside ASCII are written as octal escapes: 0xE9 is 351 and 0x80 is 200. An octal
    // escape ends after three digits, while a hexadecimal one would swallow any hex digits that
    // follow it.
    EXPECT_NE(source.find("Caf\\351 \\200"), std::string::npos);
}

TEST(ResourceCompiler, DialogStylesCombineDefaultsAndNot)
{
    rc::Output out = CompileOk(R"(
5 DIALOG 1, 2, 30, 40
STYLE WS_POPUP | WS_CAPTION
FONT 8, "MS Sans Serif"
BEGIN
    EDITTEXT 10, 1, 2, 3, 4, ES_NUMBER | NOT WS_TABSTOP
END
)");
    ASSERT_EQ(out.resources.size(), 1u);
    DialogTemplateInfo info;
    const auto& b = out.resources[0].bytes;
    // The compiled bytes are read back by the platform's own template parser, so the two must
    // agree on the layout.
    ASSERT_TRUE(AfxParseDialogTemplate(b.data(), static_cast<DWORD>(b.size()), info));
    EXPECT_FALSE(info.extended);
    // DS_SETFONT is not in the STYLE line; the FONT statement adds it.
    EXPECT_EQ(info.style, static_cast<DWORD>(WS_POPUP | WS_CAPTION | DS_SETFONT));
    EXPECT_EQ(info.x, 1);
    EXPECT_EQ(info.cy, 40);
    EXPECT_EQ(info.faceName, CString("MS Sans Serif"));
    ASSERT_EQ(info.items.size(), 1u);
    EXPECT_EQ(info.items[0].className, CString("EDIT"));
    // The control gets child, visible and border without asking. The tab stop, which an EDITTEXT
    // also has by default, is gone because of NOT WS_TABSTOP.
    EXPECT_EQ(info.items[0].style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_NUMBER));
    EXPECT_EQ(info.items[0].id, 10u);
}

TEST(DialogTemplate, DamagedTemplatesAreRefused)
{
    DialogTemplateInfo info;
    info.style = WS_POPUP | DS_SETFONT;
    info.hasFont = true;
    info.faceName = "MS Sans Serif";
    info.caption = "Box";
    DialogItemInfo item;
    item.className = "BUTTON";
    item.text = "OK";
    item.id = IDOK;
    info.items.push_back(item);
    std::vector<BYTE> bytes = AfxBuildDialogTemplate(info);
    DialogTemplateInfo back;
    // The whole template must be accepted first; otherwise the refusals below would prove nothing
    // about the cuts.
    ASSERT_TRUE(AfxParseDialogTemplate(bytes.data(), static_cast<DWORD>(bytes.size()), back));
    EXPECT_EQ(back.caption, CString("Box"));
    ASSERT_EQ(back.items.size(), 1u);
    EXPECT_EQ(back.items[0].text, CString("OK"));
    // Every cut of the template is refused, never read past its end.
    for (size_t n = 1; n < bytes.size() - 4; ++n) {
        DialogTemplateInfo cut;
        EXPECT_FALSE(AfxParseDialogTemplate(bytes.data(), static_cast<DWORD>(n), cut)) << n;
    }
}

using MenuTest = WindowTest;

TEST_F(MenuTest, MenusFromTemplatesAndPopupChoices)
{
    RegisterScript(R"(
7400 MENU
BEGIN
    POPUP "&Edit"
    BEGIN
        MENUITEM "&Copy", ID_EDIT_COPY
        MENUITEM "&Paste", ID_EDIT_PASTE, GRAYED
    END
END
)");
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(7400));
    // Only the top level is counted: the popup is one item, and its own two are reached through
    // GetSubMenu.
    ASSERT_EQ(menu.GetMenuItemCount(), 1);
    CMenu* pPopup = menu.GetSubMenu(0);
    ASSERT_NE(pPopup, nullptr);
    EXPECT_EQ(pPopup->GetMenuItemID(0), static_cast<UINT>(ID_EDIT_COPY));
    EXPECT_NE(pPopup->GetMenuState(ID_EDIT_PASTE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    CString text;
    pPopup->GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, CString("&Copy"));

    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // The choice is queued first because TrackPopupMenu waits for one. With TPM_RETURNCMD it
    // returns the chosen id instead of sending the owner a command.
    AfxPushMenuChoice(ID_EDIT_COPY);
    EXPECT_EQ(pPopup->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), static_cast<BOOL>(ID_EDIT_COPY));
    // A greyed item cannot be chosen.
    AfxPushMenuChoice(ID_EDIT_PASTE);
    // 0 means that nothing was chosen.
    EXPECT_EQ(pPopup->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 0);
    // Items are changed and inserted as the program goes.
    pPopup->ModifyMenu(ID_EDIT_COPY, MF_BYCOMMAND | MF_STRING, ID_EDIT_COPY, "Copy ~Animal~");
    // Inserting at position 0 moves Copy to 1 and Paste to 2, which the radio check below relies
    // on: in the group 0 to 2 it marks item 1, Copy.
    pPopup->InsertMenu(0, MF_BYPOSITION | MF_STRING, ID_EDIT_CUT, "Cu&t");
    EXPECT_EQ(pPopup->GetMenuItemID(0), static_cast<UINT>(ID_EDIT_CUT));
    pPopup->CheckMenuRadioItem(0, 2, 1, MF_BYPOSITION);
    EXPECT_NE(pPopup->GetMenuState(1, MF_BYPOSITION) & MF_CHECKED, 0u);
    owner.DestroyWindow();
}

TEST_F(MenuTest, AcceleratorsTranslateKeysIntoCommands)
{
    RegisterScript(R"(
7401 ACCELERATORS
BEGIN
    VK_F6, 7402, VIRTKEY
END
)");
    // Counts the one command the accelerator sends and passes the rest on to the base class.
    class CAccelWnd : public CWnd {
    public:
        int m_hits = 0;
        BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
        {
            // The id is in the low word only; the high word tells where the command came from, so
            // the whole wParam would not compare equal.
            if (LOWORD(wParam) == 7402) {
                ++m_hits;
                return TRUE;
            }
            return CWnd::OnCommand(wParam, lParam);
        }
    } wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "accel", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    HACCEL h = ::LoadAccelerators(nullptr, MAKEINTRESOURCE(7401));
    ASSERT_NE(h, nullptr);
    // The key message is built by hand and given straight to TranslateAccelerator, so no message
    // loop is needed.
    MSG msg{wnd.m_hWnd, WM_KEYDOWN, VK_F6, 0, 0, {0, 0}};
    EXPECT_EQ(::TranslateAccelerator(wnd.m_hWnd, h, &msg), 1);
    // The command is sent, not posted, so it has already been counted when the call returns.
    EXPECT_EQ(wnd.m_hits, 1);
    msg.wParam = VK_F7;
    // F7 is not in the table: 0 tells the caller to handle the key as an ordinary one.
    EXPECT_EQ(::TranslateAccelerator(wnd.m_hWnd, h, &msg), 0);
    // A disabled window takes no keyboard commands.
    msg.wParam = VK_F6;
    wnd.EnableWindow(FALSE);
    EXPECT_EQ(::TranslateAccelerator(wnd.m_hWnd, h, &msg), 0);
    // The count is still 1, so the disabled window did not get the command by another way either.
    EXPECT_EQ(wnd.m_hits, 1);
    ::DestroyAcceleratorTable(h);
    wnd.DestroyWindow();
}

TEST_F(MenuTest, PlatformStringsAreCompiledIntoTheProgram)
{
    CString s;
    // This test registers no script, so the string has to be there already.
    ASSERT_TRUE(s.LoadString(AFX_IDS_UNTITLED));
    EXPECT_EQ(s, CString("Untitled"));
}

} // namespace
