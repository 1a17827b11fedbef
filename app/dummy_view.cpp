/*
 * Draws an ellipse over the client area with a text and the area's size on top. OnPrepareDC sets
 * the mapping mode that OnDraw depends on when it converts the client rectangle from pixels to
 * logical units. The derived view changes the text and takes one command without acting on it.
 */
#include "app/dummy_view.h"

#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"

#include <cstdlib>
#include <cstring>

namespace {

// A command the template's view takes and does nothing with.
const UINT kIgnoredCommand = 33143;

} // namespace

IMPLEMENT_DYNCREATE(CDummyView, CView)
IMPLEMENT_DYNCREATE(CDummyView1, CDummyView)

CDummyView::CDummyView() : m_strText("dummy view text not set") {}

void CDummyView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CView::OnPrepareDC(pDC, pInfo);
    pDC->SetMapMode(MM_HIMETRIC);
}

void CDummyView::OnDraw(CDC* pDC)
{
    CRect area;
    GetClientRect(&area);
    // The y axis points up, so the converted height is negative, hence the abs below.
    pDC->DPtoLP(&area);
    pDC->Ellipse(&area);

    LOGFONT lf = {};
    lf.lfHeight = -500; // 5 mm
    std::strcpy(lf.lfFaceName, "Arial");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = pDC->SelectObject(&font);
    pDC->TextOut(area.left, area.top, m_strText);
    const CSize line = pDC->GetTextExtent(m_strText);
    CString size;
    size.Format("Rect: %4.4d,%4.4d", area.Width(), std::abs(area.Height()));
    // Down the page is down the y axis.
    pDC->TextOut(area.left, area.top - line.cy, size);
    // The old font goes back before the local one is destroyed, which must not happen while it is
    // selected.
    pDC->SelectObject(oldFont);
}

BEGIN_MESSAGE_MAP(CDummyView1, CDummyView)
    ON_COMMAND(kIgnoredCommand, &CDummyView1::OnIgnoredCommand)
END_MESSAGE_MAP()

CDummyView1::CDummyView1() { m_strText = "CDummyView1"; }

void CDummyView1::OnIgnoredCommand() {}
