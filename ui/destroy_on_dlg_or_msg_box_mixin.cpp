/*
 * Keeps four lists of window pointers and destroys the windows of one list on request. The mixin
 * enters its owner in all four lists and takes it out again, at the latest in its destructor. The
 * lists do not own the windows, and the parent filters use them to avoid a parent that is about to
 * go.
 */
#include "ui/destroy_on_dlg_or_msg_box_mixin.h"

#include "platform/core/scope_exit.h"
#include "platform/gui/wnd.h"

#include <algorithm>

// ------------------------------------------------------------------ registries

namespace {

std::vector<CWnd*>& Registry(int registry)
{
    static std::vector<CWnd*> registries[4];
    // The mask keeps the index within 0 to 3, so 5 would select list 1.
    return registries[registry & 3];
}

int g_nClosingToolWindows = 0;

// Removes one entry only, and a window not in the list is ignored.
void RemoveFirst(std::vector<CWnd*>& registry, CWnd* window)
{
    auto it = std::find(registry.begin(), registry.end(), window);
    if (it != registry.end())
        registry.erase(it);
}

} // namespace

const std::vector<CWnd*>& GetToolWindowRegistry(int registry) { return Registry(registry); }

BOOL IsClosingToolWindows() { return g_nClosingToolWindows > 0; }

void DestroyToolWindows(int registry)
{
    // A count rather than a flag, so a nested call does not end the state of the outer one.
    ++g_nClosingToolWindows;
    ScopeExit closed([] { --g_nClosingToolWindows; });
    // A copy: each window takes itself out of the registries while it goes.
    std::vector<CWnd*> windows = Registry(registry);
    for (CWnd* window : windows) {
        const std::vector<CWnd*>& live = Registry(registry);
        // Destroying one window may take others with it, so a pointer is used only while it is
        // still listed.
        if (std::find(live.begin(), live.end(), window) == live.end())
            continue;
        if (window != nullptr && ::IsWindow(window->GetSafeHwnd()))
            window->DestroyWindow();
    }
}

CWnd* ParentIfNotInToolRegistry(int registry, CWnd* window)
{
    const std::vector<CWnd*>& windows = Registry(registry);
    if (window != nullptr && std::find(windows.begin(), windows.end(), window) != windows.end())
        return nullptr;
    return window;
}

CWnd* ParentIfNotToolWindow(CWnd* window)
{
    // Once a list turns the window into NULL, it stays NULL through the rest.
    for (int registry = 0; registry < 4; ++registry)
        window = ParentIfNotInToolRegistry(registry, window);
    return window;
}

void AddToDialogToolWindows(CWnd* window) { Registry(TOOLWND_DIALOG).push_back(window); }

void RemoveFromDialogToolWindows(CWnd* window) { RemoveFirst(Registry(TOOLWND_DIALOG), window); }

void CDestroyOnDlgOrMsgBoxMixin::Register()
{
    if (m_bRegistered)
        return;
    m_bRegistered = TRUE;
    for (int registry = 0; registry < 4; ++registry)
        Registry(registry).push_back(m_pOwner);
}

void CDestroyOnDlgOrMsgBoxMixin::Unregister()
{
    if (!m_bRegistered)
        return;
    m_bRegistered = FALSE;
    for (int registry = 0; registry < 4; ++registry)
        RemoveFirst(Registry(registry), m_pOwner);
}
