/*
 * Ties a record's page to its sheet: finishing a wizard also needs the sheet's check of the whole
 * record, and the link controls in m_refCtrls have their buttons refreshed and their frames
 * painted from here.
 */
#include "records/ent_page.h"

#include "platform/gui/paint_dc.h"
#include "records/ent_sheet.h"
#include "records/ref_ctrls.h"

BEGIN_MESSAGE_MAP(CEntPage, CMyPropertyPage)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CEntPage::CEntPage(UINT nTemplateId, CEnt* pEnt) : CMyPropertyPage(nTemplateId), m_dwFlags(0)
{
    m_pEnt = pEnt;
    m_pFieldToolTip = &m_toolTip;
}

CEntPage::~CEntPage() = default;

BOOL CEntPage::OnInitDialog() { return CMyPropertyPage::OnInitDialog(); }

BOOL CEntPage::OnSetActive() { return CMyPropertyPage::OnSetActive(); }

BOOL CEntPage::OnQueryCancel() { return QueryCancel(); }

BOOL CEntPage::OnWizardFinish()
{
    if (!CMyPropertyPage::OnWizardFinish())
        return FALSE;
    CEntSheet* pSheet = GetEntSheet();
    // Under a sheet of another kind the cast gives null, and the base class alone decides.
    return pSheet == nullptr || pSheet->Validate();
}

CEntSheet* CEntPage::GetEntSheet() const { return dynamic_cast<CEntSheet*>(m_pSheet); }

void CEntPage::RefreshControls()
{
    CMyPropertyPage::RefreshControls();
    for (INT_PTR i = 0; i < m_refCtrls.GetSize(); ++i)
        static_cast<CRefCtrls*>(m_refCtrls[i])->RefreshButtons();
}

void CEntPage::OnPaint()
{
    // Built even when there are no link controls: it validates the update region, without which
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    for (INT_PTR i = 0; i < m_refCtrls.GetSize(); ++i)
        static_cast<CRefCtrls*>(m_refCtrls[i])->PaintFrame(&dc);
}
