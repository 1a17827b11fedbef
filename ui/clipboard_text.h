// Clipboard text and movable memory blocks: putting a text on the clipboard
// with the program's failure messages, reading it back, offering a text to a
// drag source, comparing two blocks and the default beep.
#pragma once

#include "platform/core/global_memory.h"
#include "ui/drag_data.h"

class CWnd;

// The clipboard's steps as the copy runs them. Tests replace a step to see
// a failure reported; the defaults keep the data in the program's clipboard
// (the platform's when it offers one).
struct CClipboardSteps {
    BOOL (*open)(CWnd* owner) = NULL;
    BOOL (*empty)() = NULL;
    // On success the clipboard owns the block.
    BOOL (*setData)(UINT format, HGLOBAL block) = NULL;
    void (*close)() = NULL;
};
CClipboardSteps& GetClipboardSteps();
// The steps the program starts with.
CClipboardSteps DefaultClipboardSteps();

void CopyTextToClipboard(CWnd* owner, const char* text);
void SetClipboardBlock(CWnd* owner, HGLOBAL block, UINT format);
BOOL CacheTextInDataSource(CDragData* source, const char* text, UINT format);
BOOL GetClipboardText(CString& text);
BOOL GlobalMemoryEqual(HGLOBAL a, HGLOBAL b);
void BeepDefault();
