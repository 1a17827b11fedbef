// The Win32 clipboard over the desktop's clipboard: text (CF_TEXT in
// Windows-1252, CF_UNICODETEXT), file lists (CF_HDROP as file names) and
// formats of the program's own, which stay inside the program.
#pragma once

#include "platform/core/core.h"
#include "platform/core/global_memory.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_UNICODETEXT 13
#define CF_HDROP 15

BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// The clipboard takes the block (it frees it when replaced).
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
// A block owned by the clipboard, valid until it is closed.
HANDLE GetClipboardData(UINT uFormat);
BOOL IsClipboardFormatAvailable(UINT format);
UINT RegisterClipboardFormat(LPCTSTR lpszFormat);
HWND GetClipboardOwner();
int CountClipboardFormats();
