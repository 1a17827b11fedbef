// Showing and hiding a window's own scroll bars so that its style says
// which are shown (WS_HSCROLL, WS_VSCROLL), as the windows that lay out
// their contents by the shown bars expect.
#pragma once

#include "platform/core/afx.h"

class CWnd;

void ShowWindowScrollBar(CWnd* pWnd, int nBar, BOOL bShow);
