// An icon shown in a static control of a dialog.
#pragma once

#include "platform/core/win_types.h"

class CWnd;

// An icon in a static control of a dialog.
class CIconControlMixin {
public:
    explicit CIconControlMixin(CWnd* owner = nullptr);
    virtual ~CIconControlMixin();
    CIconControlMixin(const CIconControlMixin&) = delete;
    CIconControlMixin& operator=(const CIconControlMixin&) = delete;

    void SetIcon(UINT controlId, WORD iconId);
    // Loads the icon and shows it in the control (nothing when either is missing).
    void ApplyIcon();

    UINT m_nIconControlId;
    HICON m_hIcon;
    HINSTANCE m_hIconModule;
    WORD m_nIconId;
    CWnd* m_pIconOwner;
};
