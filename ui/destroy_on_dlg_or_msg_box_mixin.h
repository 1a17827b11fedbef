// The rule that tool windows do not survive a message box or a modal
// dialog: four program-wide registries of windows destroyed before (1) the
// application's message box, (2) a modal CMyDialog, (3) a modal
// CMyPropertySheet, (4) the construction of a new CMyWnd-based window.
#pragma once

#include "platform/core/win_types.h"

#include <vector>

class CWnd;

enum EToolWindowRegistry {
    TOOLWND_MSGBOX = 0,
    TOOLWND_DIALOG = 1,
    TOOLWND_SHEET = 2,
    TOOLWND_PLAIN = 3,
};

class CDestroyOnDlgOrMsgBoxMixin {
public:
    explicit CDestroyOnDlgOrMsgBoxMixin(CWnd* owner = nullptr) : m_pOwner(owner), m_bRegistered(FALSE) {}
    virtual ~CDestroyOnDlgOrMsgBoxMixin() { Unregister(); }
    CDestroyOnDlgOrMsgBoxMixin(const CDestroyOnDlgOrMsgBoxMixin&) = delete;
    CDestroyOnDlgOrMsgBoxMixin& operator=(const CDestroyOnDlgOrMsgBoxMixin&) = delete;

    // Enters the owner in all four registries (once).
    void Register();
    // Takes the owner out of all four registries.
    void Unregister();
    BOOL IsRegistered() const { return m_bRegistered; }

    CWnd* m_pOwner;
    BOOL m_bRegistered;
};

// The windows of one registry (for tests and the destroy functions).
const std::vector<CWnd*>& GetToolWindowRegistry(int registry);
// Destroys every live window of a registry; entries leave by unregistering.
void DestroyToolWindows(int registry);
// TRUE while DestroyToolWindows destroys windows: a window going then was closed by
// what comes up over it, not by its own job.
BOOL IsClosingToolWindows();
inline void DestroyMsgBoxToolWindows() { DestroyToolWindows(TOOLWND_MSGBOX); }
inline void DestroyDialogToolWindows() { DestroyToolWindows(TOOLWND_DIALOG); }
inline void DestroySheetToolWindows() { DestroyToolWindows(TOOLWND_SHEET); }
inline void DestroyPlainToolWindows() { DestroyToolWindows(TOOLWND_PLAIN); }
// The window, or NULL when it stands in the registry.
CWnd* ParentIfNotInToolRegistry(int registry, CWnd* window);
inline CWnd* ParentIfNotMsgBoxToolWindow(CWnd* w) { return ParentIfNotInToolRegistry(TOOLWND_MSGBOX, w); }
inline CWnd* ParentIfNotDialogToolWindow(CWnd* w) { return ParentIfNotInToolRegistry(TOOLWND_DIALOG, w); }
inline CWnd* ParentIfNotSheetToolWindow(CWnd* w) { return ParentIfNotInToolRegistry(TOOLWND_SHEET, w); }
inline CWnd* ParentIfNotPlainToolWindow(CWnd* w) { return ParentIfNotInToolRegistry(TOOLWND_PLAIN, w); }
// A dialog's parent passed through all four filters.
CWnd* ParentIfNotToolWindow(CWnd* window);
// Registry 2 by name, for the dialog base.
void AddToDialogToolWindows(CWnd* window);
void RemoveFromDialogToolWindows(CWnd* window);
