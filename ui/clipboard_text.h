// Clipboard text and movable memory blocks: putting a text on the clipboard
// with the program's failure messages, reading it back, offering a text to a
// drag source, comparing two blocks and the default beep.
#pragma once

#include "platform/core/global_memory.h"
#include "platform/gui/clipboard.h"

class CWnd;
class COleDataSource;

// The clipboard's steps as a copy runs them: the platform's clipboard, or
// what a test puts in their place to see a failure reported.
struct CClipboardSteps {
    BOOL (*open)(HWND owner) = nullptr;
    BOOL (*empty)() = nullptr;
    // On success the clipboard owns the block.
    BOOL (*setData)(UINT format, HGLOBAL block) = nullptr;
    BOOL (*close)() = nullptr;
};
CClipboardSteps& GetClipboardSteps();
CClipboardSteps DefaultClipboardSteps();

void CopyTextToClipboard(CWnd* owner, const char* text);
void SetClipboardBlock(CWnd* owner, HGLOBAL block, UINT format);
BOOL CacheTextInDataSource(COleDataSource* source, const char* text, UINT format);
BOOL GetClipboardText(CString& text);
BOOL GlobalMemoryEqual(HGLOBAL a, HGLOBAL b);
void BeepDefault();
