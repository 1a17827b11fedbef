// A record-level search condition: an ordered list of per-field conditions and
// whether all of them (restrictive) or any one (relaxed) must hold.
//
// Stored form: WORD 0xFD12, WORD version 0, the condition array (BYTE 0x8C, BYTE 0,
// WORD count, each condition's polymorphic form), DWORD relaxed flag (0 or 1).
#pragma once

#include "fields/field_match_data.h"

class CEnt;
class CReg;

class CEntMatchData : public CObject {
    DECLARE_DYNAMIC(CEntMatchData)
public:
    CEntMatchData();
    CEntMatchData(const CEntMatchData& other);
    CEntMatchData& operator=(const CEntMatchData& other);
    ~CEntMatchData() override;

    BOOL operator!=(const CEntMatchData& other) const;
    BOOL operator==(const CEntMatchData& other) const { return !(*this != other); }

    void Serialize(CArchive& ar) override;

    // Whether the record satisfies the conditions (value set nWhich); link conditions
    // look through the register at the linked records.
    BOOL Matches(const CEnt& ent, CReg* pRegister, int nWhich = 0) const;

    // One line for titles and menus.
    CString GetDescription(CReg* pRegister, LPCTSTR pszEmptyText, BOOL bRecogniseSimpleSearch) const;
    CString GetDescription(CReg* pRegister) const;
    // The quoted terms of a condition set of the simple search's shape over the field
    // pairs (first field id in the high 16 bits, linked field id in the low ones).
    BOOL DescribeSimpleSearch(const CDWordArray& pairs, CString& strText) const;

    void RemoveAll() { m_conditions.DeleteAll(); }
    int GetCount() const { return int(m_conditions.GetSize()); }

    CFieldMatchDataArray m_conditions;
    BOOL m_bRelaxed;
};

// One condition against one record's value (null when the record holds none).
BOOL FieldValueMatches(const CFieldVal* pValue, const CFieldMatchData* pCondition, CReg* pRegister, int nWhich);
