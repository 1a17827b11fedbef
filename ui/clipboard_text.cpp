#include "ui/clipboard_text.h"

#include "platform/gui/window_api.h"
#include "platform/gui/wnd.h"
#include "ui/drag_drop_helper.h"
#include "ui/message_box.h"

#include <cstring>

namespace {

// The program's clipboard is reached through the drag-and-drop helper, so
// that the edit controls and these functions see the same clipboard.
class CClipboardBridge : public CDragDropHelper {
public:
    CDragData m_data;
    BOOL FillDataSource(CDragData* source) override
    {
        *source = m_data;
        return TRUE;
    }
    BOOL CanAcceptClipboardData(CDragData*) override { return TRUE; }
    BOOL InsertClipboardData(CDragData* data) override
    {
        m_data = *data;
        return TRUE;
    }
};

// What lies between opening and closing the clipboard.
struct PendingClipboard {
    BOOL open = FALSE;
    BOOL changed = FALSE;
    CDragData data;
};
PendingClipboard& Pending()
{
    static PendingClipboard pending;
    return pending;
}

BOOL DefaultOpen(CWnd*)
{
    if (Pending().open)
        return FALSE;
    Pending().open = TRUE;
    Pending().changed = FALSE;
    Pending().data.Empty();
    return TRUE;
}

BOOL DefaultEmpty()
{
    Pending().data.Empty();
    Pending().changed = TRUE;
    return TRUE;
}

BOOL DefaultSetData(UINT format, HGLOBAL block)
{
    if (format != CF_TEXT)
        return FALSE;
    const char* bytes = static_cast<const char*>(GlobalLock(block));
    if (bytes == NULL)
        return FALSE;
    SIZE_T size = GlobalSize(block);
    Pending().data.SetText(CString(bytes, static_cast<int>(strnlen(bytes, size))));
    GlobalUnlock(block);
    // The clipboard owns the block: its bytes are kept as text.
    GlobalFree(block);
    Pending().changed = TRUE;
    return TRUE;
}

void DefaultClose()
{
    if (Pending().open && Pending().changed) {
        CClipboardBridge bridge;
        bridge.m_data = Pending().data;
        bridge.CopyToClipboard();
    }
    Pending().open = FALSE;
    Pending().data.Empty();
}

} // namespace

CClipboardSteps DefaultClipboardSteps()
{
    CClipboardSteps steps;
    steps.open = DefaultOpen;
    steps.empty = DefaultEmpty;
    steps.setData = DefaultSetData;
    steps.close = DefaultClose;
    return steps;
}

CClipboardSteps& GetClipboardSteps()
{
    static CClipboardSteps steps = DefaultClipboardSteps();
    return steps;
}

void CopyTextToClipboard(CWnd* owner, const char* text)
{
    if (text == NULL)
        return;
    size_t length = strlen(text) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, length);
    if (block == NULL)
        return;
    void* bytes = GlobalLock(block);
    if (bytes == NULL) {
        GlobalFree(block);
        return;
    }
    memcpy(bytes, text, length);
    GlobalUnlock(block);
    SetClipboardBlock(owner, block, CF_TEXT);
}

void SetClipboardBlock(CWnd* owner, HGLOBAL block, UINT format)
{
    if (block == NULL)
        return;
    CClipboardSteps& steps = GetClipboardSteps();
    const char* failure = NULL;
    BOOL opened = steps.open(owner);
    if (!opened)
        failure = "Unable to open Clipboard";
    else if (!steps.empty())
        failure = "Unable to empty Clipboard";
    else if (!steps.setData(format, block))
        failure = "Unable to copy to clipboard";
    if (failure == NULL) {
        steps.close();
        return;
    }
    if (opened)
        steps.close();
    GlobalFree(block);
    ShowWarning(NULL, 0, "%s", failure);
}

BOOL CacheTextInDataSource(CDragData* source, const char* text, UINT format)
{
    if (text == NULL || text[0] == '\0' || source == NULL)
        return FALSE;
    size_t length = strlen(text);
    HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, length + 1);
    if (block == NULL) {
        BeepDefault();
        return FALSE;
    }
    char* bytes = static_cast<char*>(GlobalLock(block));
    if (bytes == NULL) {
        BeepDefault();
        GlobalFree(block);
        return FALSE;
    }
    memcpy(bytes, text, length + 1);
    GlobalUnlock(block);
    // The data source keeps the text of its one text format.
    BOOL taken = format == CF_TEXT;
    if (taken)
        source->SetText(bytes);
    GlobalFree(block);
    return taken;
}

BOOL GetClipboardText(CString& text)
{
    CClipboardBridge bridge;
    bridge.m_bEnabled = TRUE;
    if (!bridge.Paste() || !bridge.m_data.IsDataAvailable(CF_TEXT))
        return FALSE;
    text.Empty();
    text = bridge.m_data.GetText();
    return TRUE;
}

BOOL GlobalMemoryEqual(HGLOBAL a, HGLOBAL b)
{
    if (a == NULL && b == NULL)
        return TRUE;
    if (a == NULL || b == NULL)
        return FALSE;
    SIZE_T size = GlobalSize(a);
    if (size != GlobalSize(b))
        return FALSE;
    const void* pa = GlobalLock(a);
    const void* pb = GlobalLock(b);
    BOOL equal = pa != NULL && pb != NULL && memcmp(pa, pb, size) == 0;
    if (pa != NULL)
        GlobalUnlock(a);
    if (pb != NULL)
        GlobalUnlock(b);
    return equal;
}

void BeepDefault()
{
    MessageBeep(0xFFFFFFFF);
}
