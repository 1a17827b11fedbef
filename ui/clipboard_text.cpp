/*
 * Moves text between the program and the clipboard in global memory blocks. Copying runs through a
 * replaceable table of open, empty, set and close steps, and their outcome decides who frees the
 * block: the clipboard after success, SetClipboardBlock after failure. A caller must therefore not
 * touch a block it has handed over. Reading goes through an OLE data object instead and frees the
 * block it receives.
 */
#include "ui/clipboard_text.h"

#include "platform/gui/ole_drag_drop.h"
#include "platform/gui/window_api.h"
#include "platform/gui/wnd.h"
#include "ui/message_box.h"

#include <cstring>

namespace {

BOOL PlatformSetData(UINT format, HGLOBAL block) { return ::SetClipboardData(format, block) != nullptr; }

} // namespace

CClipboardSteps DefaultClipboardSteps()
{
    CClipboardSteps steps;
    steps.open = ::OpenClipboard;
    steps.empty = ::EmptyClipboard;
    steps.setData = PlatformSetData;
    steps.close = ::CloseClipboard;
    return steps;
}

CClipboardSteps& GetClipboardSteps()
{
    // Built on the first call and shared from then on. Callers get a reference, so a step replaced
    // through it stays replaced for later copies.
    static CClipboardSteps steps = DefaultClipboardSteps();
    return steps;
}

void CopyTextToClipboard(CWnd* owner, const char* text)
{
    if (text == nullptr)
        return;
    // CF_TEXT data ends with a zero byte, so it is counted in: "abc" takes 4 bytes.
    size_t length = strlen(text) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, length);
    if (block == nullptr)
        return;
    void* bytes = GlobalLock(block);
    if (bytes == nullptr) {
        GlobalFree(block);
        return;
    }
    memcpy(bytes, text, length);
    GlobalUnlock(block);
    SetClipboardBlock(owner, block, CF_TEXT);
}

void SetClipboardBlock(CWnd* owner, HGLOBAL block, UINT format)
{
    if (block == nullptr)
        return;
    CClipboardSteps& steps = GetClipboardSteps();
    const char* failure = nullptr;
    BOOL opened = steps.open(owner != nullptr ? owner->GetSafeHwnd() : nullptr);
    if (!opened)
        failure = "Unable to open Clipboard";
    else if (!steps.empty())
        failure = "Unable to empty Clipboard";
    else if (!steps.setData(format, block))
        failure = "Unable to copy to clipboard";
    if (failure == nullptr) {
        steps.close();
        return;
    }
    // A failure after the open must still close the clipboard, or other programs stay shut out of
    // it.
    if (opened)
        steps.close();
    // No failing path got as far as handing the block over, so it is still ours to free.
    GlobalFree(block);
    ShowWarning(nullptr, 0, "%s", failure);
}

BOOL CacheTextInDataSource(COleDataSource* source, const char* text, UINT format)
{
    if (text == nullptr || text[0] == '\0' || source == nullptr)
        return FALSE;
    size_t length = strlen(text);
    HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, length + 1);
    if (block == nullptr) {
        BeepDefault();
        return FALSE;
    }
    char* bytes = static_cast<char*>(GlobalLock(block));
    if (bytes == nullptr) {
        BeepDefault();
        GlobalFree(block);
        return FALSE;
    }
    memcpy(bytes, text, length + 1);
    GlobalUnlock(block);
    source->CacheGlobalData(static_cast<CLIPFORMAT>(format), block);
    return TRUE;
}

BOOL GetClipboardText(CString& text)
{
    COleDataObject object;
    if (!object.AttachClipboard() || !object.IsDataAvailable(CF_TEXT))
        return FALSE;
    text.Empty();
    HGLOBAL block = object.GetGlobalData(CF_TEXT);
    // text is already empty here, so TRUE with an empty string can mean that CF_TEXT was offered
    // but not delivered.
    if (block == nullptr)
        return TRUE;
    if (const char* bytes = static_cast<const char*>(GlobalLock(block))) {
        // The block may lack a terminator, so the scan stops at the block's size.
        text = CString(bytes, static_cast<int>(strnlen(bytes, GlobalSize(block))));
        GlobalUnlock(block);
    }
    GlobalFree(block);
    return TRUE;
}

BOOL GlobalMemoryEqual(HGLOBAL a, HGLOBAL b)
{
    if (a == nullptr && b == nullptr)
        return TRUE;
    if (a == nullptr || b == nullptr)
        return FALSE;
    // GlobalSize gives the allocated size, which may exceed the requested one; the bytes in that
    // tail are compared too.
    SIZE_T size = GlobalSize(a);
    if (size != GlobalSize(b))
        return FALSE;
    const void* pa = GlobalLock(a);
    const void* pb = GlobalLock(b);
    BOOL equal = pa != nullptr && pb != nullptr && memcmp(pa, pb, size) == 0;
    if (pa != nullptr)
        GlobalUnlock(a);
    if (pb != nullptr)
        GlobalUnlock(b);
    return equal;
}

void BeepDefault() { MessageBeep(0xFFFFFFFF); }
