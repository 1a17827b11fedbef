/*
 * Builds the definition of an index over the animals that share both parents and a birth date.
 * CreateLitterMatesIndex first gathers the match conditions and gives up with null if a parent or
 * the date cannot supply one. It then takes the sort order from the register's unnamed index and
 * collects columns by priority, passing over those already placed.
 */
#include "records/litter_mates_index.h"

#include "fields/date_field_match_data.h"
#include "fields/ent_compare_data.h"
#include "fields/ent_match_data.h"
#include "fields/field_family_support.h"
#include "fields/field_ids.h"
#include "foundation/date.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_index.h"

namespace {

// The fields the litter's list shows after the usual columns: the user fields, the
// administrative fields and most of the animal's own.
constexpr int kFirstUserField = 2;
// Both ends count, so the range spans 32 field numbers. It rests on the numbering of EField:
// renumbering fields there changes which columns appear.
constexpr int kLastAdminField = 33;
// The order here is the column order. Father and mother are already placed by the time this list
// is used, so their entries add nothing.
const EField kAnimalFields[] = {
    a_str_title,        a_str_breed,          a_flag_entire,      a_str_missingancestor, a_strpath_picture,
    a_refcontact_owner, a_refcontact_breeder, a_refanimal_father, a_refanimal_mother,    a_date_birth,
    a_str_tattoo,       a_str_weight,         a_str_height,       a_str_length,          a_str_studbookno,
    a_str_dnaprofile,   a_str_cage,           a_brc_offspring,
};

// FALSE for NO_RECORD, a record that is not allocated or one whose entry cannot be had, as well as
// when the parent itself can make no condition.
BOOL AddParentCondition(CReg* pReg, DWORD nParent, EField nLink, CEntMatchData& condition)
{
    if (nParent == NO_RECORD || !pReg->IsAllocated(nParent))
        return FALSE;
    const CEnt* pParent = pReg->GetEnt(nParent);
    return pParent != nullptr && pParent->MakeLinkedByNameCondition(condition, nLink);
}

} // namespace

CRegIndex* CreateLitterMatesIndex(CReg* pReg, DWORD nFather, DWORD nMother, const CDate& dateOfBirth,
                                  CString& strBaseIndex)
{
    // Emptied before the checks and set only at the end, so a null result never leaves a name
    // behind.
    strBaseIndex.Empty();
    if (pReg == nullptr || !dateOfBirth.IsFull())
        return nullptr;
    CEntMatchData condition;
    condition.m_bRelaxed = FALSE;
    if (!AddParentCondition(pReg, nFather, a_refanimal_father, condition) ||
        !AddParentCondition(pReg, nMother, a_refanimal_mother, condition))
        return nullptr;
    condition.m_conditions.Add(new CDateFieldMatchData(a_date_birth, MATCH_MODE_VALUE, KIND_EQUAL, dateOfBirth));

    const CRegIndex* pDefault = pReg->FindIndexByName("");
    CEntCompareData order;
    CRegIndexColItemArray columns;
    if (pDefault != nullptr) {
        order = pDefault->GetSortOrder();
        // With the three columns of the loop below, this one makes up the 4 of
        // LITTER_MATES_OWN_COLUMNS; change them together.
        if (pDefault->m_columns.GetSize() > 0)
            columns.Add(pDefault->m_columns[0]);
    }
    // What is typed for each animal of the litter, then the usual columns, as the
    // register's usual index shows them.
    for (EField nField : {a_flag_male, a_refanimal_father, a_refanimal_mother}) {
        // The usual index's own column item is preferred to a plain one made from the field.
        const int nUsual = pDefault != nullptr ? pDefault->m_columns.FindByField(nField) : -1;
        columns.Add(nUsual >= 0 ? pDefault->m_columns[nUsual] : CRegIndexColItem(nField));
    }
    for (INT_PTR i = 0; pDefault != nullptr && i < pDefault->m_columns.GetSize(); ++i)
        if (columns.Find(pDefault->m_columns[i]) < 0)
            columns.Add(pDefault->m_columns[i]);
    const auto addColumn = [&](EField nField) {
        if (columns.FindByField(nField) < 0)
            columns.Add(CRegIndexColItem(nField));
    };
    for (int nField = kFirstUserField; nField <= kLastAdminField; ++nField)
        addColumn(static_cast<EField>(nField));
    for (EField nField : kAnimalFields)
        addColumn(nField);
    strBaseIndex = "s-a-all-bymother";
    return new CRegIndex(LITTER_MATES_INDEX_NAME, "", pReg, order, condition, 0, &columns);
}
