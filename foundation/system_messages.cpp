#include "foundation/system_messages.h"

#include "foundation/string_utils.h"
#include "platform/gui/window_api.h"
#include "platform/gui/wnd.h"

CString FormatSystemMessage(DWORD code)
{
    char* text = nullptr;
    DWORD n = FormatMessage(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                            nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPTSTR>(&text),
                            0, nullptr);
    CString result;
    if (n > 0 && text != nullptr)
        result = CString(text, static_cast<int>(n));
    if (text != nullptr)
        LocalFree(text);
    return result;
}

CString FormatLastErrorMessage()
{
    CString text = FormatSystemMessage(GetLastError());
    TrimString(text);
    return "'" + text + "'";
}

CString GetClassNameOfHwnd(HWND window)
{
    char name[256] = {};
    if (window == nullptr || GetClassName(window, name, 256) <= 0)
        return CString();
    return CString(name);
}

CString GetWindowClassName(CWnd* window)
{
    return window != nullptr ? GetClassNameOfHwnd(window->GetSafeHwnd()) : CString();
}
