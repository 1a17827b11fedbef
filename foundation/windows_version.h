// The Windows version level the program behaves as, one number for the whole run:
// found at start-up, or named by the command line's "winver=". Drawing, menus and
// the choice of built-in forms follow it.
#pragma once

// 1 to 9; 9 on a modern system unless "winver=" says otherwise.
extern int g_nWindowsVersionCode;
