/*
 * Fills the client area with one brush when the background is erased and paints nothing
 * afterwards.
 */
#include "app/empty_view.h"

#include "platform/gui/dc.h"
#include "ui/system_colours.h"

IMPLEMENT_DYNCREATE(CEmptyView, CView)

BEGIN_MESSAGE_MAP(CEmptyView, CView)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CEmptyView::OnDraw(CDC*) {}

BOOL CEmptyView::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    ::FillRect(pDC->GetSafeHdc(), &client, GetColourBrush(15));
    // TRUE tells Windows that the erasing is done.
    return TRUE;
}
