// The father and mother of an animal, set in one place. Every page, dialog and command
// that gives an animal its parents goes through these functions: they check the choice
// (a father recorded as female, a mother recorded as male, an animal as its own parent,
// a parent that descends from the animal) and write the links, to a record being edited
// or to one on file through the register's edit API (load for edit, store or release).
// An animal whose sex is not recorded may be either parent.
#pragma once

#include "platform/core/afx.h"
#include "platform/core/win_string.h"

#include <optional>

class CEnt;
class CReg;

enum EAnimalParentsCheck : int {
    ANIMAL_PARENTS_OK = 0,
    // The record chosen as father is recorded as female.
    ANIMAL_PARENTS_FATHER_NOT_MALE,
    // The record chosen as mother is recorded as male.
    ANIMAL_PARENTS_MOTHER_NOT_FEMALE,
    // The animal was chosen as its own father or mother.
    ANIMAL_PARENTS_OWN_PARENT,
    // The parent chosen descends from the animal: the pedigree would run in a circle.
    ANIMAL_PARENTS_CIRCULAR,
    // The parent chosen is not a record of the register.
    ANIMAL_PARENTS_NO_SUCH_RECORD,
    // The animal on file is being edited or was added in the change period open: it is
    // left to its own sheet.
    ANIMAL_PARENTS_RECORD_BUSY,
};

// The user's text for a refused choice.
CString DescribeAnimalParentsCheck(EAnimalParentsCheck nCheck);

// Whether the record may become the animal's father (bFather) or mother. NO_RECORD as
// the parent (none) always may; NO_RECORD as the animal (one not on file yet) is checked
// for the parent's sex only.
EAnimalParentsCheck CheckAnimalParent(CReg& animals, DWORD nAnimal, DWORD nParent, BOOL bFather);

// What to do with each parent: a record (NO_RECORD clears the parent), or nothing.
struct CAnimalParentsChange {
    std::optional<DWORD> father;
    std::optional<DWORD> mother;
    // The parents as an outside source gives them (an import): each is written as given,
    // but for a parent that is the animal itself, which leaves that parent as it was and
    // is answered as ANIMAL_PARENTS_OWN_PARENT. Sex and ancestry are not checked: the import keeps
    // its source's pedigree and lists its faults once its run is committed.
    BOOL bAsGiven = FALSE;
};

// Sets the parents of the animal being edited (its record in edit, not yet stored). A
// parent that does not change is not checked again, so a record whose stored parents no
// longer pass keeps them. Nothing changes unless both parents pass (bAsGiven: see
// above); bChanged tells whether a field changed.
EAnimalParentsCheck SetAnimalParents(CReg& animals, CEnt& animal, const CAnimalParentsChange& change,
                                     BOOL* pChanged = nullptr);

// Sets the parents of an animal on file: its record is loaded for edit, changed, stamped
// updated and stored when a parent changed, released otherwise.
EAnimalParentsCheck SetAnimalParents(CReg& animals, DWORD nAnimal, const CAnimalParentsChange& change,
                                     BOOL* pChanged = nullptr);
