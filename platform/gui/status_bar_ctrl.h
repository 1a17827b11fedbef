// CStatusBarCtrl: the common status bar control ("msctls_statusbar32"), a
// strip of parts each holding a text, or one simple part over the whole
// width. A part reaches from the previous part's right edge to its own (-1:
// to the control's right edge).
#pragma once

#include "platform/gui/wnd.h"

#define SB_SETTEXTA (WM_USER + 1)
#define SB_GETTEXTA (WM_USER + 2)
#define SB_GETTEXTLENGTHA (WM_USER + 3)
#define SB_SETPARTS (WM_USER + 4)
#define SB_GETPARTS (WM_USER + 6)
#define SB_SETMINHEIGHT (WM_USER + 8)
#define SB_SIMPLE (WM_USER + 9)
#define SB_GETRECT (WM_USER + 10)
#define SB_ISSIMPLE (WM_USER + 14)
#define SB_SETTEXT SB_SETTEXTA
#define SB_GETTEXT SB_GETTEXTA

// The part that is shown in simple mode.
#define SB_SIMPLEID 0x00FF
// Drawing kinds of a part's text (with the part number in SB_SETTEXT).
#define SBT_NOBORDERS 0x0100
#define SBT_POPOUT 0x0200

class CStatusBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CStatusBarCtrl)
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL SetParts(int nParts, int* pWidths);
    int GetParts(int nParts, int* pParts) const;
    // The text of a part (SB_SIMPLEID in simple mode), with its drawing kind.
    BOOL SetText(LPCTSTR lpszText, int nPane, int nType);
    CString GetText(int nPane, int* pType = nullptr) const;
    BOOL GetRect(int nPane, LPRECT lpRect) const;
    void SetMinHeight(int nMin);
    BOOL SetSimple(BOOL bSimple = TRUE);
    BOOL IsSimple() const;
};
