// The plain window base of tool windows (progress, image, splash and
// information windows).
#pragma once

#include "platform/gui/wnd.h"
#include "ui/destroy_on_dlg_or_msg_box_mixin.h"

class CDC;

class CMyWnd : public CWnd, public CDestroyOnDlgOrMsgBoxMixin {
public:
    CMyWnd();
    ~CMyWnd() override;

    // Clears the settings, makes this window the mixin's owner and destroys
    // the plain tool windows still alive.
    void InitMixinState();

    BOOL m_bNoErase;
    DWORD m_nHelpContextId;
    BOOL m_bHelpHandled;
    BOOL m_bAutoDelete;

protected:
    void PostNcDestroy() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
