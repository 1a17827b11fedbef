// Resizable layout: dialogs and pages register, per control, a rule for each
// edge (stay, move by the size change, scale, follow a partner's edge, keep
// the start width or height); the controls follow every size change.
#pragma once

#include "platform/core/afx.h"

#include <vector>

class CWnd;

// Edge rules.
#define RCF_LEFT_MOVE 0x0001
#define RCF_RIGHT_MOVE 0x0002
#define RCF_TOP_MOVE 0x0004
#define RCF_BOTTOM_MOVE 0x0008
#define RCF_LEFT_SCALE 0x0010
#define RCF_RIGHT_SCALE 0x0020
#define RCF_TOP_SCALE 0x0040
#define RCF_BOTTOM_SCALE 0x0080
#define RCF_LEFT_PARTNER 0x0100
#define RCF_RIGHT_PARTNER 0x0200
#define RCF_TOP_PARTNER 0x0400
#define RCF_BOTTOM_PARTNER 0x0800
#define RCF_LEFT_KEEPWIDTH 0x1000
#define RCF_RIGHT_KEEPWIDTH 0x2000
#define RCF_TOP_KEEPHEIGHT 0x4000
#define RCF_BOTTOM_KEEPHEIGHT 0x8000
// Common combinations.
#define RCF_MOVE_BOTH 0x000F
#define RCF_STRETCH_BOTH 0x000A
#define RCF_MOVE_DOWN 0x000C

class CResizableControlsMixin {
public:
    class CResizableCtrl : public CObject {
    public:
        RECT m_rectStart = {0, 0, 0, 0};
        UINT m_nId = 0;
        DWORD m_nFlags = 0;
        UINT m_nTopPartner = 0, m_nLeftPartner = 0, m_nBottomPartner = 0, m_nRightPartner = 0;
        int m_nTopOffset = 0, m_nLeftOffset = 0, m_nBottomOffset = 0, m_nRightOffset = 0;
        BOOL m_bLeftDone = FALSE, m_bTopDone = FALSE, m_bRightDone = FALSE, m_bBottomDone = FALSE;
        RECT m_rectNew = {0, 0, 0, 0};
    };

    explicit CResizableControlsMixin(CWnd* dialog);
    virtual ~CResizableControlsMixin();
    CResizableControlsMixin(const CResizableControlsMixin&) = delete;
    CResizableControlsMixin& operator=(const CResizableControlsMixin&) = delete;

    BOOL AddControl(UINT id, DWORD flags, UINT leftPartner = 0, UINT topPartner = 0, UINT rightPartner = 0,
                    UINT bottomPartner = 0);
    void RecordInitialSize();
    void LayoutControls();

    int GetControlCount() const { return static_cast<int>(m_controls.size()); }

protected:
    CResizableCtrl* FindControl(UINT id) const;
    // The control's rectangle in the dialog's client coordinates; FALSE when it is gone.
    BOOL GetChildRect(UINT id, RECT& rect) const;

    std::vector<CResizableCtrl*> m_controls;
    BOOL m_bActive;
    int m_nInitialWidth;
    int m_nInitialHeight;
    int m_nBusy;
    CWnd* m_pDialog;
};
