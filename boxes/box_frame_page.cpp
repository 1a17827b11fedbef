/*
 * Hosts the frame controls on a sheet page and passes initialising, data exchange, control
 * notifications and painting on to them, with edits going into the page's own copy of the box
 * data.
 */
#include "boxes/box_frame_page.h"

#include "platform/gui/paint_dc.h"

BEGIN_MESSAGE_MAP(CBoxFramePage, CBoxPageBase)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CBoxFramePage::CBoxFramePage(CReg* reg) : CBoxPageBase(reg, IDD_BOX_FRAME_PAGE) {}

BOOL CBoxFramePage::OnInitDialog()
{
    BOOL result = CBoxPageBase::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    m_ctrls.SetPreviewRect(this, client);
    m_ctrls.InitControls();
    return result;
}

void CBoxFramePage::DoDataExchange(CDataExchange* pDX)
{
    CBoxPageBase::DoDataExchange(pDX);
    m_ctrls.DoDataExchange(pDX, m_data.m_frame);
}

BOOL CBoxFramePage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Control notifications carry a window handle in lParam; menu and accelerator commands have
    // zero there.
    if (lParam != 0)
        m_ctrls.OnCommand(LOWORD(wParam), HIWORD(wParam));
    return CBoxPageBase::OnCommand(wParam, lParam);
}

void CBoxFramePage::OnPaint()
{
    CPaintDC dc(this);
    m_ctrls.DrawPreview(&dc);
}
