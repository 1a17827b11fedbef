#include "records/ent_page.h"

#include "records/ent_sheet.h"

CEntPage::CEntPage(UINT nTemplateId, CEnt* pEnt) : CMyPropertyPage(nTemplateId), m_dwFlags(0)
{
    m_pEnt = pEnt;
    m_pFieldToolTip = &m_toolTip;
}

CEntPage::~CEntPage() = default;

BOOL CEntPage::OnInitDialog() { return CMyPropertyPage::OnInitDialog(); }

BOOL CEntPage::OnQueryCancel() { return QueryCancel(); }

BOOL CEntPage::OnWizardFinish()
{
    if (!CMyPropertyPage::OnWizardFinish())
        return FALSE;
    CEntSheet* pSheet = GetEntSheet();
    return pSheet == nullptr || pSheet->Validate();
}

CEntSheet* CEntPage::GetEntSheet() const { return dynamic_cast<CEntSheet*>(m_pSheet); }
