#include "ui/widen_within_work_area.h"

#include "platform/gui/wnd.h"
#include "ui/ui_globals.h"

#include <algorithm>

int WidenDialogWithinWorkArea(CWnd* pDialog, int nWanted, CWnd* pStretch)
{
    if (pDialog == nullptr || pDialog->GetSafeHwnd() == nullptr || nWanted <= 0)
        return 0;
    const CRect work = GetDesktopWorkArea();
    CRect window;
    pDialog->GetWindowRect(&window);
    const int nGrow = std::min(nWanted, static_cast<int>(work.Width() - window.Width()));
    if (nGrow <= 0)
        return 0;
    if (pStretch != nullptr && pStretch->GetSafeHwnd() != nullptr) {
        CRect stretch;
        pStretch->GetWindowRect(&stretch);
        pDialog->ScreenToClient(&stretch);
        for (CWnd* pChild = pDialog->GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
            CRect rect;
            pChild->GetWindowRect(&rect);
            pDialog->ScreenToClient(&rect);
            if (pChild->GetSafeHwnd() == pStretch->GetSafeHwnd())
                rect.right += nGrow;
            else if (rect.left >= stretch.right)
                rect.OffsetRect(nGrow, 0);
            else
                continue;
            pChild->MoveWindow(&rect);
        }
    }
    const int nWidth = window.Width() + nGrow;
    const int nLeft = std::clamp(static_cast<int>(window.left) - nGrow / 2, static_cast<int>(work.left),
                                 static_cast<int>(work.right) - nWidth);
    pDialog->SetWindowPos(nullptr, nLeft, window.top, nWidth, window.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return nGrow;
}
