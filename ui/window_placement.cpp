#include "ui/window_placement.h"

#include "foundation/registry_key.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/wnd.h"
#include "platform/gui/work_area.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CWindowPlacement, CObject)
IMPLEMENT_DYNAMIC(CRegPersistObject, CObject)

namespace {

// A place of the window that fits in the work area of the screen it lies on, together with
// the frame the window system draws around it (its title bar stays on the screen); a place
// on no screen is brought onto the nearest.
RECT FitToWorkArea(CWnd* window, const RECT& place)
{
    return AfxFitWindowToWorkAreas(place, AfxGetWindowFrameThickness(window->GetSafeHwnd()), AfxGetWorkAreas());
}

} // namespace

CWindowPlacement::CWindowPlacement()
    : m_rectDefault{10, 10, 500, 400}, m_nDefaultShowCmd(SW_SHOWNORMAL), m_rect{0, 0, 0, 0}, m_bMinimised(FALSE),
      m_bMaximised(FALSE)
{}

BOOL CWindowPlacement::CaptureFromWindow(CWnd* window, int kind)
{
    if (window == nullptr || window->GetSafeHwnd() == nullptr)
        return FALSE;
    if (kind == PLACEMENT_FULL || kind == PLACEMENT_FULL_CENTRED) {
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof(placement);
        if (!window->GetWindowPlacement(&placement))
            return FALSE;
        // Kept as it fits: a maximised window's place was given before its frame was known.
        m_rect = FitToWorkArea(window, placement.rcNormalPosition);
        switch (placement.showCmd) {
            case SW_SHOWNORMAL:
                m_bMinimised = FALSE;
                m_bMaximised = FALSE;
                break;
            case SW_SHOWMAXIMIZED:
                m_bMaximised = TRUE;
                m_bMinimised = FALSE;
                break;
            case SW_SHOWMINIMIZED:
                m_bMinimised = TRUE;
                if (placement.flags != 0)
                    m_bMaximised = TRUE;
                break;
            default: break;
        }
    } else {
        window->GetWindowRect(&m_rect);
    }
    return TRUE;
}

BOOL CWindowPlacement::Exchange(BOOL save, CRegistryKey* key, int kind)
{
    BOOL full = kind == PLACEMENT_FULL || kind == PLACEMENT_FULL_CENTRED;
    if (save) {
        CString text;
        if (full) {
            text.Format("%d %d %d %d", static_cast<int>(m_rect.left), static_cast<int>(m_rect.top),
                        static_cast<int>(m_rect.right), static_cast<int>(m_rect.bottom));
            key->WriteString("Rect", text);
            key->WriteDWord("Iconized", m_bMinimised ? 1 : 0);
            key->WriteDWord("Maximized", m_bMaximised ? 1 : 0);
        } else {
            text.Format("%d %d", static_cast<int>(m_rect.left), static_cast<int>(m_rect.top));
            key->WriteString("TopLeft", text);
        }
        return TRUE;
    }
    CString text;
    if (full) {
        int l, t, r, b;
        char extra;
        if (!key->ReadString("Rect", text) || sscanf(text, "%d %d %d %d %c", &l, &t, &r, &b, &extra) != 4) {
            m_rect = m_rectDefault;
        } else {
            m_rect = RECT{l, t, r, b};
        }
        DWORD value = 0;
        if (key->ReadDWord("Iconized", &value))
            m_bMinimised = value != 0;
        if (key->ReadDWord("Maximized", &value))
            m_bMaximised = value != 0;
    } else {
        int l, t;
        char extra;
        if (!key->ReadString("TopLeft", text) || sscanf(text, "%d %d %c", &l, &t, &extra) != 2)
            m_rect = RECT{-1, -1, 0, 0};
        else
            m_rect = RECT{l, t, 0, 0};
    }
    return TRUE;
}

int CWindowPlacement::ApplyToWindow(CWnd* window, int kind)
{
    if (window == nullptr || window->GetSafeHwnd() == nullptr)
        return -1;
    BOOL unknown = m_rect.left == -1 && m_rect.top == -1;
    if (kind == PLACEMENT_POSITION || (kind == PLACEMENT_FULL_CENTRED && unknown)) {
        if (unknown) {
            window->CenterWindow();
        } else {
            // A place remembered on a larger desktop is brought back onto this one.
            CRect shown;
            window->GetWindowRect(&shown);
            shown.OffsetRect(m_rect.left - shown.left, m_rect.top - shown.top);
            const RECT fitted = FitToWorkArea(window, shown);
            window->SetWindowPos(nullptr, fitted.left, fitted.top, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOCOPYBITS);
        }
        return -1;
    }
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    if (m_bMinimised) {
        placement.showCmd = SW_SHOWMINNOACTIVE;
        if (m_bMaximised)
            placement.flags = WPF_RESTORETOMAXIMIZED;
    } else if (m_bMaximised) {
        placement.showCmd = SW_SHOWMAXIMIZED;
        placement.flags = WPF_RESTORETOMAXIMIZED;
    } else {
        placement.showCmd = static_cast<UINT>(m_nDefaultShowCmd);
    }
    placement.ptMinPosition = POINT{0, 0};
    placement.ptMaxPosition = POINT{-::GetSystemMetrics(SM_CXBORDER), -::GetSystemMetrics(SM_CYBORDER)};
    // The size restored fits the work area with the window's frame; a place that no longer
    // fits (a smaller screen, a place kept before its frame was known) is brought inside.
    placement.rcNormalPosition = FitToWorkArea(window, m_rect);
    window->SetWindowPlacement(&placement);
    return static_cast<int>(placement.showCmd);
}

BOOL ExchangeRegInt(BOOL* ok, BOOL save, CRegistryKey* key, const char* name, int* value, int defaultValue)
{
    if (save) {
        if (!key->WriteDWord(name, static_cast<DWORD>(*value)) && ok != nullptr)
            *ok = FALSE;
        return TRUE;
    }
    *value = defaultValue;
    DWORD stored = 0;
    if (key->ReadDWord(name, &stored))
        *value = static_cast<int>(stored);
    return TRUE;
}

BOOL ExchangeRegIntInRange(BOOL* ok, BOOL save, CRegistryKey* key, const char* name, int* value, int minValue,
                           int maxValue, int defaultValue)
{
    BOOL result = ExchangeRegInt(ok, save, key, name, value, defaultValue);
    if (!save && (*value < minValue || *value > maxValue))
        *value = defaultValue;
    return result;
}

BOOL ExchangeRegString(BOOL* ok, BOOL save, CRegistryKey* key, const char* name, CString* value,
                       const char* defaultValue)
{
    if (save) {
        if (!key->WriteString(name, *value) && ok != nullptr)
            *ok = FALSE;
        return TRUE;
    }
    if (!key->ReadString(name, *value))
        *value = defaultValue != nullptr ? defaultValue : "";
    return TRUE;
}
