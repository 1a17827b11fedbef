// The Win32 dialog-item functions: texts, numbers and check states of the
// controls of a window, by control id.
#include "platform/gui/window_api.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Answers FALSE when no control has this id; ::SetWindowText is then not called.
BOOL SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCTSTR lpString)
{
    HWND h = ::GetDlgItem(hDlg, nIDDlgItem);
    return h != nullptr && ::SetWindowText(h, lpString);
}

UINT GetDlgItemText(HWND hDlg, int nIDDlgItem, LPTSTR lpString, int cchMax)
{
    HWND h = ::GetDlgItem(hDlg, nIDDlgItem);
    if (h == nullptr) {
        // A missing control leaves an empty string in the buffer if there is room for it.
        // ::GetDlgItemInt relies on this to have terminated text to parse.
        if (lpString != nullptr && cchMax > 0)
            lpString[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(::GetWindowText(h, lpString, cchMax));
}

BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned)
{
    char buf[32];
    // The same bits print differently: 0xFFFFFFFF becomes "-1" when signed and "4294967295"
    // otherwise.
    if (bSigned)
        snprintf(buf, sizeof buf, "%d", static_cast<int>(uValue));
    else
        snprintf(buf, sizeof buf, "%u", uValue);
    return ::SetDlgItemText(hDlg, nIDDlgItem, buf);
}

UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned)
{
    char buf[64];
    ::GetDlgItemText(hDlg, nIDDlgItem, buf, sizeof buf);
    const char* p = buf;
    while (*p == ' ')
        ++p;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(p, &end, 10);
    while (end != nullptr && *end == ' ')
        ++end;
    // The whole text must be one number in range: "12 " passes, while "12x", blank text and a
    // value too big for long long (errno) fail. For unsigned reads the '-' test also refuses "-0",
    // which v >= 0 would let through.
    bool ok = *p != '\0' && end != nullptr && *end == '\0' && errno == 0 &&
              (bSigned ? (v >= INT32_MIN && v <= INT32_MAX) : (v >= 0 && v <= UINT32_MAX && *p != '-'));
    // A failed parse returns 0, the same as a real zero; only lpTranslated tells them apart.
    if (lpTranslated != nullptr)
        *lpTranslated = ok ? TRUE : FALSE;
    return ok ? static_cast<UINT>(v) : 0;
}

BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck)
{
    HWND h = ::GetDlgItem(hDlg, nIDButton);
    if (h == nullptr)
        return FALSE;
    ::SendMessage(h, BM_SETCHECK, uCheck, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton)
{
    HWND h = ::GetDlgItem(hDlg, nIDButton);
    return h != nullptr ? static_cast<UINT>(::SendMessage(h, BM_GETCHECK, 0, 0)) : 0;
}

// Both ends of the range are included, and ids without a control are skipped. An nIDCheckButton
// outside the range leaves every button in it cleared.
BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (HWND h = ::GetDlgItem(hDlg, id))
            ::SendMessage(h, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    HWND h = ::GetDlgItem(hDlg, nIDDlgItem);
    return h != nullptr ? ::SendMessage(h, Msg, wParam, lParam) : 0;
}
