/*
 * Builds an animal's property sheet from pages it owns and runs it. The constructor adds pages in
 * display order, and the flags can drop one; the modal run hands over to that page after OK.
 */
#include "records/animal_ent_sheet.h"

#include "records/animal_ancestors_page.h"
#include "records/animal_ent_pages.h"

CAnimalEntSheet::CAnimalEntSheet(CEnt* pEnt, int nMode, DWORD dwFlags, LPCTSTR pszCaption, CWnd* pParent)
    : CKnDocEntSheet(pEnt, nMode, dwFlags, pszCaption, pParent)
{
    m_pGeneralPage = std::make_unique<CAnimalEntGeneralPage_Sx>(pEnt);
    AddPage(m_pGeneralPage.get());
    // When the flag leaves this page out, its pointer stays null, which DoModal tests.
    if (!(dwFlags & ENTSHEET_NO_ANCESTORS)) {
        m_pAncestorsPage = std::make_unique<CAnimalEntAncestorsPage>(pEnt);
        AddPage(m_pAncestorsPage.get());
    }
    AddCommonPages();
    if (dwFlags & ENTSHEET_SIRE_ICON)
        m_nIconId = IDI_NEW_SIRE;
    else if (dwFlags & ENTSHEET_DAM_ICON)
        m_nIconId = IDI_NEW_DAM;
}

// Defaulted here because the header only forward declares the page classes.
CAnimalEntSheet::~CAnimalEntSheet() = default;

INT_PTR CAnimalEntSheet::DoModal()
{
    const INT_PTR nResult = CKnDocEntSheet::DoModal();
    if (nResult == IDOK && m_pAncestorsPage != nullptr)
        m_pAncestorsPage->ApplyAncestorEntries();
    return nResult;
}
