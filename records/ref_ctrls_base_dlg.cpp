/*
 * Hands the idle refresh and the paint message on to each link group in m_refCtrlsList, in list
 * order; the list holds untyped pointers that are cast back here, so only CRefCtrls objects may be
 * put in it.
 */
#include "records/ref_ctrls_base_dlg.h"

#include "platform/gui/paint_dc.h"
#include "records/ref_ctrls.h"

BEGIN_MESSAGE_MAP(CRefCtrlsBaseDlg, CMyDialog)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CRefCtrlsBaseDlg::CRefCtrlsBaseDlg(UINT nTemplateId, CWnd* pParent) : CMyDialog(nTemplateId, pParent) {}

CRefCtrlsBaseDlg::~CRefCtrlsBaseDlg() = default;

void CRefCtrlsBaseDlg::RefreshControls()
{
    CMyDialog::RefreshControls();
    for (INT_PTR i = 0; i < m_refCtrlsList.GetSize(); ++i)
        static_cast<CRefCtrls*>(m_refCtrlsList[i])->RefreshButtons();
}

void CRefCtrlsBaseDlg::OnPaint()
{
    CPaintDC dc(this);
    for (INT_PTR i = 0; i < m_refCtrlsList.GetSize(); ++i)
        static_cast<CRefCtrls*>(m_refCtrlsList[i])->PaintFrame(&dc);
}
