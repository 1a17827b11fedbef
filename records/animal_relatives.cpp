// An animal's relatives: its direct descendants, its sire-side, dam-side and full
// siblings and its litter mates, each a search of the animal register that the
// record's context menu lists as search results.
#include "fields/date_field_match_data.h"
#include "fields/ent_match_data.h"
#include "fields/field_array.h"
#include "fields/field_family_support.h"
#include "foundation/term_expansion.h"
#include "records/animal_ent.h"
#include "storage/reg.h"

#include <iterator>

namespace {

// GetRelatedSearch and GetRelationColumns both switch on these numbers, so a new relation needs a
// case in each. A number outside 0 to 4 makes the search return FALSE and adds no columns.
enum : int {
    RELATION_DESCENDANTS = 0,
    RELATION_SIRE_SIBS = 1,
    RELATION_DAM_SIBS = 2,
    RELATION_FULL_SIBS = 3,
    RELATION_LITTER_SIBS = 4,
};

// Both names are looked up in the animal register by GetRelatedSearch, which fails when the index
// is not found there.
const char kByFather[] = "s-a-all-byfather";
const char kByMother[] = "s-a-all-bymother";

// The condition that the link names the parent, built by the parent record; FALSE when
// the parent is unknown or has no name.
BOOL AddParentCondition(CReg* pReg, DWORD nParent, EField nLink, CEntMatchData& condition)
{
    // The allocation test stands before GetEnt, so a link to a record number not in use counts as
    // an unknown parent.
    if (nParent == NO_RECORD || !pReg->IsAllocated(nParent))
        return FALSE;
    const CEnt* pParent = pReg->GetEnt(nParent);
    return pParent != nullptr && pParent->MakeLinkedByNameCondition(condition, nLink);
}

} // namespace

// On FALSE the title is empty and the index null, but the condition may already be cleared or
// partly filled: with a usable sire and an unknown dam, a full sib search fails after the sire's
// condition was added.
BOOL CAnimalEnt::GetRelatedSearch(int nRelation, CEntMatchData& condition, CString* pTitle, CRegIndex** ppIndex) const
{
    if (pTitle != nullptr)
        pTitle->Empty();
    if (ppIndex != nullptr)
        *ppIndex = nullptr;
    CReg* pReg = dynamic_cast<CReg*>(GetOwnerRegister());
    if (pReg == nullptr)
        return FALSE;
    condition.RemoveAll();
    condition.m_bRelaxed = FALSE;
    const DWORD nFather = GetRefField(a_refanimal_father);
    const DWORD nMother = GetRefField(a_refanimal_mother);
    // The dam index is the default: dam, full and litter sibs keep it, and only the other two
    // cases choose again.
    const char* pszIndex = kByMother;
    const char* pszTitle = nullptr;
    switch (nRelation) {
        case RELATION_DESCENDANTS: {
            // Offspring name a parent by its sex, so without one there is no telling which of
            // their links to search.
            if (IsFieldMissing(a_flag_male))
                return FALSE;
            const BOOL bMale = GetBOOLField(a_flag_male);
            if (!MakeLinkedByNameCondition(condition, bMale ? a_refanimal_father : a_refanimal_mother))
                return FALSE;
            pszIndex = bMale ? kByFather : kByMother;
            pszTitle = "Direct descendants of %s";
            break;
        }
        case RELATION_SIRE_SIBS:
            if (!AddParentCondition(pReg, nFather, a_refanimal_father, condition))
                return FALSE;
            pszIndex = kByFather;
            pszTitle = "~Father~ sibs of %s";
            break;
        case RELATION_DAM_SIBS:
            if (!AddParentCondition(pReg, nMother, a_refanimal_mother, condition))
                return FALSE;
            pszTitle = "~Mother~ sibs of %s";
            break;
        case RELATION_FULL_SIBS:
        case RELATION_LITTER_SIBS:
            // Litter mates are full sibs with the same birth date. The date is tested before a
            // condition is added, since without it the search could not differ from that for full
            // sibs.
            if (nRelation == RELATION_LITTER_SIBS && IsFieldMissing(a_date_birth))
                return FALSE;
            if (!AddParentCondition(pReg, nFather, a_refanimal_father, condition) ||
                !AddParentCondition(pReg, nMother, a_refanimal_mother, condition))
                return FALSE;
            if (nRelation == RELATION_LITTER_SIBS) {
                condition.m_conditions.Add(
                    new CDateFieldMatchData(a_date_birth, MATCH_MODE_VALUE, KIND_EQUAL, GetDateField(a_date_birth)));
                pszTitle = "~Litter~ sibs of %s";
            } else
                pszTitle = "Full sibs of %s";
            break;
        default: return FALSE;
    }
    // The index is found before the title is made, so a failure here still leaves the title empty.
    CRegIndex* pIndex = pReg->FindIndexByName(pszIndex);
    if (pIndex == nullptr)
        return FALSE;
    if (pTitle != nullptr) {
        // An animal whose number is not in use in the register gives its own titled name instead
        // of the stored one.
        const DWORD nRecord = DWORD(GetRecordNumber());
        const CString strName = pReg->IsAllocated(nRecord) ? pReg->GetRecordName(nRecord) : GetTitledName();
        // The terms are the user's: the name goes in by replacing, not as a format.
        *pTitle = ExpandTermsText(pszTitle);
        pTitle->Replace("%s", strName);
    }
    if (ppIndex != nullptr)
        *ppIndex = pIndex;
    return TRUE;
}

// Adds to the base class's columns what the relation leaves open: sire sibs share the sire, so
// their dam and birth date are shown.
CFieldArray& CAnimalEnt::GetRelationColumns(CFieldArray& columns, int nRelation) const
{
    CEnt::GetRelationColumns(columns, nRelation);
    switch (nRelation) {
        case RELATION_DESCENDANTS:
            // Offspring show their other parent, the dam when this animal is male. With the sex
            // missing nothing is added, as the search fails then too.
            if (!IsFieldMissing(a_flag_male)) {
                columns.Add(GetBOOLField(a_flag_male) ? a_refanimal_mother : a_refanimal_father);
                columns.Add(a_date_birth);
            }
            break;
        case RELATION_SIRE_SIBS:
            columns.Add(a_refanimal_mother);
            columns.Add(a_date_birth);
            break;
        case RELATION_DAM_SIBS:
            columns.Add(a_refanimal_father);
            columns.Add(a_date_birth);
            break;
        // Full sibs share both parents, so only the birth date is added; litter sibs share that as
        // well and take the default.
        case RELATION_FULL_SIBS: columns.Add(a_date_birth); break;
        default: break;
    }
    return columns;
}
