// A named search kept with its register: a condition set, the sort order of the
// results and the display columns of the results index.
//
// Stored form: WORD version 1 (0 read), the name, the condition set, the sort order,
// then version 1: DWORD column count and the column blocks; version 0: a field-id array,
// one default column per id.
#pragma once

#include "fields/ent_compare_data.h"
#include "fields/ent_match_data.h"
#include "foundation/cloneable_object.h"
#include "storage/reg_index_col_item.h"

class CSavedSearch : public CCloneableObject {
    DECLARE_DYNAMIC(CSavedSearch)
public:
    static constexpr int MAX_SAVED_SEARCHES = 30;

    CSavedSearch();
    CSavedSearch(const CSavedSearch& other);
    CSavedSearch& operator=(const CSavedSearch& other);
    ~CSavedSearch() override;

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void Reset();
    void Serialize(CArchive& ar) override;

    CString m_strName;
    CEntMatchData m_condition;
    CEntCompareData m_sortOrder;
    CRegIndexColItemArray m_columns;
};
