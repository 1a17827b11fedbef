// The resource scripts of the program and their compiler.
//
// A resource script (".rc", UTF-8 text, beside the code that owns it) is
// close to the Windows resource script language:
//
//   // comments, /* comments */
//   #include "ui/resource_ids.h"     symbols from a header's #define lines
//   #define IDD_ABOUT 100            a symbol of the script itself
//
//   IDD_ABOUT DIALOGEX 0, 0, 186, 95          (or DIALOG: the older form)
//   STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
//   EXSTYLE WS_EX_CONTEXTHELP
//   CAPTION "About ~Animal~ Book"
//   FONT 8, "MS Sans Serif"                 (DIALOGEX: , weight, italic, charset)
//   MENU IDR_MENU
//   BEGIN                                    ({ } work as well)
//       LTEXT "Name:", IDC_STATIC, 7, 7, 40, 8          RTEXT CTEXT
//       EDITTEXT IDC_NAME, 50, 7, 100, 12, ES_AUTOHSCROLL
//       LISTBOX IDC_LIST, 7, 25, 100, 50, LBS_SORT | WS_VSCROLL
//       COMBOBOX IDC_KIND, 7, 80, 100, 60, CBS_DROPDOWNLIST
//       PUSHBUTTON "Cancel", IDCANCEL, 129, 74, 50, 14   DEFPUSHBUTTON
//       CHECKBOX AUTOCHECKBOX RADIOBUTTON AUTORADIOBUTTON STATE3 AUTO3STATE
//       GROUPBOX "Sex", IDC_STATIC, 7, 40, 80, 30
//       ICON IDI_APP, IDC_STATIC, 7, 7
//       SCROLLBAR IDC_BAR, 7, 90, 100, 10
//       CONTROL "Male", IDC_MALE, "Button", BS_AUTORADIOBUTTON | WS_GROUP, 7, 80, 40, 10
//   END
//
//   IDR_MAIN MENU
//   BEGIN
//       POPUP "&File"
//       BEGIN
//           MENUITEM "&Open...\tCtrl+O", ID_FILE_OPEN
//           MENUITEM SEPARATOR
//           MENUITEM "E&xit", ID_APP_EXIT, GRAYED      (GRAYED INACTIVE CHECKED
//       END                                               MENUBREAK MENUBARBREAK HELP)
//   END
//
//   IDR_MAIN ACCELERATORS
//   BEGIN
//       "O", ID_FILE_OPEN, VIRTKEY, CONTROL     (VIRTKEY ASCII NOINVERT ALT SHIFT CONTROL)
//       VK_F5, ID_VIEW_REFRESH, VIRTKEY
//       "^C", ID_EDIT_COPY                     (a control character)
//   END
//
//   STRINGTABLE
//   BEGIN
//       IDS_HELLO "Hello\nworld"               (an optional comma after the id)
//   END
//
//   IDR_MAIN TOOLBAR 16, 15                  (button width and height)
//   BEGIN
//       BUTTON ID_FILE_NEW
//       SEPARATOR
//   END
//
//   IDB_LOGO BITMAP "logo.bmp"               files are relative to the script
//   IDI_APP ICON "app.ico"
//   IDC_HAND CURSOR "hand.cur"
//   IDR_DATA RCDATA "table.bin"              or BEGIN numbers and strings END
//   IDR_SAMPLE SAMPLES "sample.qgf"          a type of the program's own by name
//
// Expressions combine numbers (decimal, 0x hex, L and U suffixes) and
// symbols with | + - and parentheses; "NOT X" in a style removes X. A
// resource name that is not a symbol is a name (matched without case). The
// symbols of window_styles.h, window_messages.h, command_ids.h and
// win_types.h are always known.
//
// Strings are UTF-8 in the script with the escapes \n \t \r \\ \" \0 \x.. and
// "" for a quote; they become Windows-1252 text (a character outside it is an
// error). Compiled resources take the Windows binary forms: DLGTEMPLATE and
// DLGTEMPLATEEX, menu templates (MENU), accelerator tables (8-byte entries),
// toolbar resources (version 1, width, height, count, ids), bitmaps (the
// file without its 14-byte file header), icons and cursors (the file's
// bytes), and strings registered one by one.
//
// This file and resource_script.cpp use only the standard library: the same
// code runs in the build-time compiler (platform/rc/rc_main.cpp) and in
// tests that compile scripts at run time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

struct Resource {
    bool typeIsName = false;
    std::uint16_t typeId = 0;
    std::string typeName;
    bool nameIsString = false;
    std::uint16_t id = 0;
    std::string name;
    std::vector<std::uint8_t> bytes;
};

struct StringEntry {
    std::uint16_t id = 0;
    std::string text; // Windows-1252
};

struct Output {
    std::vector<Resource> resources;
    std::vector<StringEntry> strings;
    std::vector<std::string> dependencies; // files read (headers, bitmaps ...)
};

// Compiles the text of a script. scriptDir resolves file names; includeRoot
// resolves #include names and the always-known platform headers. On failure
// answers false with "line N: message" in error.
bool Compile(const std::string& text, const std::string& scriptDir, const std::string& includeRoot, Output& out,
             std::string& error);

// The C++ source that registers the compiled resources at start-up.
std::string GenerateSource(const Output& out, const std::string& scriptName);

} // namespace rc
