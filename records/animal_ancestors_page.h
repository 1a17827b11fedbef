// CAnimalEntAncestorsPage: the Ancestors page of an animal's sheet, where four
// generations of ancestors (30 link groups) are entered in the shape of a pedigree: for
// every ancestor, first its father's ancestors, then itself, then its mother's. The
// sire and dam become the animal's father and mother; on OK the other entries reach
// the parents' own records.
#pragma once

#include "records/ancestor_entry_data.h"
#include "records/ancestor_ref_ctrls.h"
#include "records/animal_ent_pages.h"

#define IDD_ANIMAL_ANCESTORS_PAGE 480

#define IDC_ANCESTORS_MISSING_LABEL 42590
#define IDC_ANCESTORS_MISSING 42591
// Each ancestor's select, clear, details and new buttons, entry by entry.
#define IDC_ANCESTOR_FIRST 42600

#define ANCESTOR_ENTRIES 30
#define ANCESTOR_GENERATIONS 4
// The sire's and the dam's entries.
#define ANCESTOR_SIRE 7
#define ANCESTOR_DAM 22

// Where an entry stands in the pedigree.
struct CAncestorLayoutEntry {
    BOOL bSire;
    int nGeneration; // 0 parents .. 3 great-great-grandparents
    int nChild;      // -1 for the parents
    int nFather;     // -1 in the last generation
    int nMother;
    int nPosition; // within its generation, from the top
    int nControlId;
    BOOL bNear; // parents and grandparents
};

class CAnimalEntAncestorsPage : public CAnimalEntBasePage {
public:
    explicit CAnimalEntAncestorsPage(CEnt* pEnt);

    static const CAncestorLayoutEntry& GetLayoutEntry(int nEntry);

    BOOL OnInitDialog() override;
    // After OK: the fathers and mothers entered for the parents and their ancestors are
    // stored in those records.
    void ApplyAncestorEntries();

    CAncestorRefCtrls m_ancestors[ANCESTOR_ENTRIES];
    DWORD m_records[ANCESTOR_ENTRIES];
    CAncestorEntryData m_data;
    CFont m_fonts[ANCESTOR_GENERATIONS];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The pedigree-shaped arrangement in the page below the missing-ancestors text.
    void LayOutAncestors();
    // Each group in its place (laid out, else the template's), then its prompt to fit.
    void PlaceAncestors();
    // Each box's prompt in the longest form it shows whole, as the box now stands.
    void FitPrompts();
    void SetAncestorFonts();
    void ApplyToRecord(DWORD nRecord, int nDepth);

    // The boxes follow the page's size once they are placed.
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    // The template's places and fonts are kept (a preference), read as the page opens.
    BOOL m_bOverlapping = FALSE;
    BOOL m_bPlaced = FALSE;
};
