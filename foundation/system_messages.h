// System error texts in the program's words and window class names.
#pragma once

#include "platform/core/core.h"

class CWnd;

// The system's text for an error code ("" when there is none).
CString FormatSystemMessage(DWORD code);
// The last error's text, trimmed, in apostrophes: 'Access is denied.'
CString FormatLastErrorMessage();
// The window class name (at most 255 characters; "" on failure).
CString GetClassNameOfHwnd(HWND window);
CString GetWindowClassName(CWnd* window);
