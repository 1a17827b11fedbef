// CAnimalEntSheet: the sheet in which an animal is added or updated: its General page,
// the Ancestors page (unless the flags leave it out), Notes, User Fields and Admin. The
// flags fix the sex, owner, breeder or date of birth, and pick the icon of a new sire or
// dam.
#pragma once

#include "records/ent_sheet.h"

#include <memory>

class CAnimalEntAncestorsPage;
class CAnimalEntGeneralPage_Sx;

// The icons of a new sire's and a new dam's sheet.
#define IDI_NEW_SIRE 1554
#define IDI_NEW_DAM 1552

class CAnimalEntSheet : public CKnDocEntSheet {
public:
    CAnimalEntSheet(CEnt* pEnt, int nMode, DWORD dwFlags, LPCTSTR pszCaption, CWnd* pParent = nullptr);
    ~CAnimalEntSheet() override;

    // After OK, the parents typed on the Ancestors page reach their own records.
    INT_PTR DoModal() override;

    std::unique_ptr<CAnimalEntGeneralPage_Sx> m_pGeneralPage;
    std::unique_ptr<CAnimalEntAncestorsPage> m_pAncestorsPage;
};
