/*
 * Checks and writes an animal's parent links. The check works on values stored in the register,
 * while the setter compares with and writes to the record in edit, so unsaved links of that record
 * are not part of the ancestry walk. The overload for an animal on file loads the record, passes
 * it to the other overload, then stores or releases it.
 */
#include "records/animal_parents.h"

#include "fields/field_ids.h"
#include "foundation/term_expansion.h"
#include "storage/ent.h"
#include "storage/reg.h"
#include "storage/reg_change_period.h"
#include "storage/reg_field_val_getter.h"

#include <unordered_set>
#include <vector>

namespace {

// -1 when the field is not set.
int StoredValue(CReg& animals, DWORD nRecord, EField nField)
{
    CRegFieldValGetter getter;
    getter.Fetch(&animals, nRecord, nField);
    return getter.GetValueOr(-1);
}

// A missing link, a number out of range and a link to an unallocated record all come back as
// NO_RECORD, so callers need only one test.
DWORD StoredParent(CReg& animals, DWORD nRecord, EField nField)
{
    const int nValue = StoredValue(animals, nRecord, nField);
    // The sign is tested before the cast, since -1 as a DWORD would become 4294967295.
    return nValue >= 0 && DWORD(nValue) < NO_RECORD && animals.IsAllocated(DWORD(nValue)) ? DWORD(nValue) : NO_RECORD;
}

// Whether the animal stands among the record's stored ancestors. Each ancestor is
// visited once, so a pedigree that already runs in a circle ends the walk too.
BOOL IsAmongAncestors(CReg& animals, DWORD nRecord, DWORD nAnimal)
{
    std::vector<DWORD> pending{nRecord};
    // The starting record counts as seen from the outset, so a circle leading back to it is not
    // walked again.
    std::unordered_set<DWORD> seen{nRecord};
    while (!pending.empty()) {
        const DWORD nNext = pending.back();
        pending.pop_back();
        for (EField nField : {a_refanimal_father, a_refanimal_mother}) {
            const DWORD nParent = StoredParent(animals, nNext, nField);
            if (nParent == NO_RECORD)
                continue;
            // Example: to make 9 a parent of 5, the walk starts at 9; if 9's father is 12 and 12's
            // mother is 5, it answers TRUE.
            if (nParent == nAnimal)
                return TRUE;
            if (seen.insert(nParent).second)
                pending.push_back(nParent);
        }
    }
    return FALSE;
}

// Reads the record in edit and not the register, so a parent changed but not yet stored counts as
// the current one.
DWORD CurrentParent(const CEnt& animal, EField nField)
{
    return animal.IsFieldMissing(nField) ? NO_RECORD : animal.GetRefField(nField);
}

} // namespace

CString DescribeAnimalParentsCheck(EAnimalParentsCheck nCheck)
{
    switch (nCheck) {
        case ANIMAL_PARENTS_OK: return CString();
        case ANIMAL_PARENTS_FATHER_NOT_MALE: return ExpandTermsText("The ~father~ chosen is recorded as female.");
        case ANIMAL_PARENTS_MOTHER_NOT_FEMALE: return ExpandTermsText("The ~mother~ chosen is recorded as male.");
        case ANIMAL_PARENTS_OWN_PARENT: return ExpandTermsText("An ~animal~ cannot be its own ~father~ or ~mother~.");
        case ANIMAL_PARENTS_CIRCULAR:
            return ExpandTermsText(
                "The ~father~ or ~mother~ chosen is a descendant of this ~animal~, so its pedigree would go round in "
                "a circle.");
        case ANIMAL_PARENTS_NO_SUCH_RECORD: return ExpandTermsText("The ~father~ or ~mother~ chosen no longer exists.");
        case ANIMAL_PARENTS_RECORD_BUSY: return ExpandTermsText("The ~animal~ is being changed elsewhere.");
    }
    return CString();
}

EAnimalParentsCheck CheckAnimalParent(CReg& animals, DWORD nAnimal, DWORD nParent, BOOL bFather)
{
    if (nParent == NO_RECORD)
        return ANIMAL_PARENTS_OK;
    // The range and allocation tests come before the reads below, which need an existing record.
    if (nParent > NO_RECORD || !animals.IsAllocated(nParent))
        return ANIMAL_PARENTS_NO_SUCH_RECORD;
    if (nParent == nAnimal)
        return ANIMAL_PARENTS_OWN_PARENT;
    // The value is -1 when the sex is not recorded. It is neither 0 nor above 0, so such a parent
    // passes both tests.
    const int nMale = StoredValue(animals, nParent, a_flag_male);
    if (bFather && nMale == 0)
        return ANIMAL_PARENTS_FATHER_NOT_MALE;
    if (!bFather && nMale > 0)
        return ANIMAL_PARENTS_MOTHER_NOT_FEMALE;
    // The walk may visit the whole known pedigree, so it comes last, after the cheap refusals.
    if (nAnimal != NO_RECORD && IsAmongAncestors(animals, nParent, nAnimal))
        return ANIMAL_PARENTS_CIRCULAR;
    return ANIMAL_PARENTS_OK;
}

EAnimalParentsCheck SetAnimalParents(CReg& animals, CEnt& animal, const CAnimalParentsChange& change, BOOL* pChanged)
{
    if (pChanged != nullptr)
        *pChanged = FALSE;
    // A record without a number yet is treated as NO_RECORD, which skips the ancestry walk.
    const DWORD nAnimal = animal.GetRecordNumber() >= 0 ? DWORD(animal.GetRecordNumber()) : NO_RECORD;
    struct CParent {
        EField nField;
        std::optional<DWORD> chosen;
        BOOL bFather;
    };
    CParent parents[] = {{a_refanimal_father, change.father, TRUE}, {a_refanimal_mother, change.mother, FALSE}};
    EAnimalParentsCheck nResult = ANIMAL_PARENTS_OK;
    for (CParent& parent : parents) {
        if (!parent.chosen.has_value())
            continue;
        // NO_RECORD is excluded from the self test because it means "clear the parent" and also
        // equals nAnimal for an animal not yet on file. Resetting the choice makes the second loop
        // pass over this parent, while the other one is still written.
        if (change.bAsGiven) {
            // A record never links to itself; the parent it had is kept, so that the
            // source's slip does not cost the record a parent it had.
            if (*parent.chosen != NO_RECORD && *parent.chosen == nAnimal) {
                parent.chosen.reset();
                nResult = ANIMAL_PARENTS_OWN_PARENT;
            }
            continue;
        }
        if (*parent.chosen == CurrentParent(animal, parent.nField))
            continue;
        const EAnimalParentsCheck nCheck = CheckAnimalParent(animals, nAnimal, *parent.chosen, parent.bFather);
        if (nCheck != ANIMAL_PARENTS_OK)
            return nCheck;
    }
    // Writing waits for a second loop: a mother refused in the first one returns before the father
    // has been touched.
    BOOL bChanged = FALSE;
    for (const CParent& parent : parents) {
        if (!parent.chosen.has_value() || *parent.chosen == CurrentParent(animal, parent.nField))
            continue;
        if (*parent.chosen == NO_RECORD)
            animal.SetFieldMissing(parent.nField);
        else
            animal.SetRefField(parent.nField, *parent.chosen);
        bChanged = TRUE;
    }
    if (pChanged != nullptr)
        *pChanged = bChanged;
    return nResult;
}

EAnimalParentsCheck SetAnimalParents(CReg& animals, DWORD nAnimal, const CAnimalParentsChange& change, BOOL* pChanged)
{
    // Set before the early returns, so the caller's flag is defined on refusal too.
    if (pChanged != nullptr)
        *pChanged = FALSE;
    if (nAnimal >= NO_RECORD || !animals.IsAllocated(nAnimal))
        return ANIMAL_PARENTS_NO_SUCH_RECORD;
    // Checked before the load, so a record held by its own sheet or added in the open change
    // period is not edited a second time here.
    if (animals.GetUnderEditList().Find(nAnimal) >= 0 || animals.GetChangePeriod().GetAddedList().Find(nAnimal) >= 0)
        return ANIMAL_PARENTS_RECORD_BUSY;
    CEnt* pAnimal = animals.LoadEntForEdit(nAnimal);
    if (pAnimal == nullptr)
        return ANIMAL_PARENTS_NO_SUCH_RECORD;
    BOOL bChanged = FALSE;
    const EAnimalParentsCheck nCheck = SetAnimalParents(animals, *pAnimal, change, &bChanged);
    if (bChanged)
        pAnimal->StampUpdated();
    // Storing depends on bChanged and not on nCheck. With bAsGiven, a father that is the animal
    // itself yields ANIMAL_PARENTS_OWN_PARENT, yet a new mother given alongside is still stored.
    // The call is also made when nothing changed, to release the loaded record.
    animals.StoreOrReleaseEditedEnt(pAnimal, bChanged);
    if (pChanged != nullptr)
        *pChanged = bChanged;
    return nCheck;
}
