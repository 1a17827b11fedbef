#include "ui/scroll_bar_utils.h"

#include "platform/gui/wnd.h"

void ShowWindowScrollBar(CWnd* pWnd, int nBar, BOOL bShow)
{
    if (pWnd == nullptr || !pWnd->IsWindow())
        return;
    DWORD bits = 0;
    if (nBar == SB_HORZ || nBar == SB_BOTH)
        bits |= WS_HSCROLL;
    if (nBar == SB_VERT || nBar == SB_BOTH)
        bits |= WS_VSCROLL;
    pWnd->ModifyStyle(bShow ? 0 : bits, bShow ? bits : 0);
    pWnd->ShowScrollBar(static_cast<UINT>(nBar), bShow);
}
