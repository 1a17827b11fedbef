// The temporary index of one litter: the animals of a father and a mother born on one
// date, in the register's usual order, with a column for nearly every field so that
// the litter can be compared at a glance; the columns of what is typed for each come
// first.
#pragma once

#include "platform/core/afx.h"

class CDate;
class CReg;
class CRegIndex;

#define LITTER_MATES_INDEX_NAME "s-a-littermates"
// The litter's own columns, first in its index: what a breeder types for each animal of
// it (the usual first column, its name, then its sex, father and mother).
#define LITTER_MATES_OWN_COLUMNS 4

// A new index (the caller owns it, not yet added to the register or built) and the name
// of the index it is filled from; null when the father or the mother is unknown or the
// date lacks its day, month or year.
CRegIndex* CreateLitterMatesIndex(CReg* pReg, DWORD nFather, DWORD nMother, const CDate& dateOfBirth,
                                  CString& strBaseIndex);
