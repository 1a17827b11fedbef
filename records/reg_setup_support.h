// What the animal and contact register set-ups share: the sort keys of their built-in
// indexes, column lists, and finding or adding a built-in index by its key.
#pragma once

#include "fields/ent_compare_data.h"
#include "fields/ent_match_data.h"
#include "storage/reg_index_col_item.h"

#include <initializer_list>
#include <vector>

class CReg;
class CRegIndex;

// How a built-in index sorts by a field.
enum ESetupSortKey {
    SETUP_KEY_TEXT,            // text ascending
    SETUP_KEY_TEXT_FROM_RIGHT, // text ascending, compared from the last character
    SETUP_KEY_DATE_DESCENDING, // newest first
    SETUP_KEY_TIME_DESCENDING, // latest first
    SETUP_KEY_ANIMAL_LINK,     // by the linked animal's name
    SETUP_KEY_CONTACT_LINK,    // by the linked contact's surname, forenames and title
};

struct CSetupSortKey {
    EField nField;
    ESetupSortKey nKind;
};

// The keys in order, then each key of the default order whose field is not among them.
CEntCompareData MakeSetupSortOrder(std::initializer_list<CSetupSortKey> keys, const CEntCompareData& defaults);

// A subset of every record (bAll) or of none until a search fills it.
CEntMatchData MakeEveryRecordSubset(BOOL bAll);
// The records whose flag field is set (bSet) or clear.
CEntMatchData MakeFlagSubset(EField nField, BOOL bSet);

// The register's field order: the record type's own fields, then the common ones (the
// dates of user fields 7 to History 33) in ascending order.
void SetSetupFieldOrder(CReg& reg, std::initializer_list<EField> leading);

// One column per field, in order.
CRegIndexColItemArray MakeFieldColumns(std::initializer_list<EField> fields);
// Appends one column per field of the range first..last.
void AppendFieldRange(CRegIndexColItemArray& columns, EField nFirst, EField nLast);
void AppendColumns(CRegIndexColItemArray& columns, const CRegIndexColItemArray& more);

// What a built-in index is made of when the register lacks it.
struct CSetupIndex {
    const char* pszKey;
    const char* pszTitle; // null or empty: a hidden index
    BOOL bTitleExpanded;  // the title is stored term-expanded, not as written
    CEntCompareData order;
    CEntMatchData subset;
    WORD nDialog;  // records are chosen from it in dialogs
    BOOL bBuiltIn; // standard flag bit 0
    int nCode;     // display code
};

// The register's index of that key; when missing it is made from the definition and
// added (the document is marked modified) but not yet built, and appended to the
// created list. A built-in index gets its standard flag bit 0 again in any case.
CRegIndex* FindOrAddSetupIndex(CReg& reg, const CSetupIndex& definition, std::vector<CRegIndex*>& created);

// Builds the indexes the set-up created, together in one scan of the records (an older
// database may lack many of them).
void BuildCreatedIndexes(const std::vector<CRegIndex*>& created);
