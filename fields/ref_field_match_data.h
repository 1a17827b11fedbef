// Conditions on link fields. A reference condition holds a complete condition on a
// field of the linked register and is tested against the linked record; a dynamic
// reference condition tests the raw linked record number (conditions built at run
// time from a record's own values).
//
// Stored parts after the base part:
//   reference  BYTE 0x8A, BYTE 0, the sub-condition as a polymorphic pointer (no null)
//   dynamic    BYTE 0x9B, BYTE 0, DWORD record number
#pragma once

#include "fields/field_match_data.h"

class CRefFieldMatchData : public CFieldMatchData {
    DECLARE_DYNCREATE(CRefFieldMatchData)
public:
    CRefFieldMatchData();
    // Holds a clone of the sub-condition in the mode it has.
    CRefFieldMatchData(EField nField, int nMode, const CFieldMatchData* pSubCondition = nullptr);
    ~CRefFieldMatchData() override;

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void CopyFrom(const CFieldVal* pValue) override;
    BOOL IsConditionOnField(const CFieldCompareData* pKey) const override;
    BOOL MakeIndexKey(CFieldCompareData** ppKey, CFieldVal** ppLow, CFieldVal** ppHigh) const override;
    BOOL MatchesVaryingValues() const override;
    CFieldCompareData* CreateCompareData() const override;
    CString SaveToString() const override;
    BOOL LoadFromString(LPCTSTR pszText) override;
    // Without a register: the mode texts, or the sub-condition's own description.
    CString GetDescription() const override;
    EFieldKind GetKind() const override { return FIELD_KIND_LINK; }
    void Serialize(CArchive& ar) override;

    // Installs a clone of the condition, in mode 0.
    void SetSubCondition(const CFieldMatchData* pCondition);
    const CFieldMatchData* GetSubCondition() const { return m_pSubCondition; }

private:
    CFieldMatchData* m_pSubCondition;
};

class CDynRefFieldMatchData : public CFieldMatchData {
    DECLARE_DYNCREATE(CDynRefFieldMatchData)
public:
    CDynRefFieldMatchData();
    CDynRefFieldMatchData(EField nField, int nMode, DWORD nRecord);

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void CopyFrom(const CFieldVal* pValue) override;
    BOOL MakeIndexKey(CFieldCompareData** ppKey, CFieldVal** ppLow, CFieldVal** ppHigh) const override;
    CFieldCompareData* CreateCompareData() const override;
    CString SaveToString() const override;
    BOOL LoadFromString(LPCTSTR pszText) override;
    CString GetDescription() const override;
    EFieldKind GetKind() const override { return FIELD_KIND_DYNAMIC_LINK; }
    void Serialize(CArchive& ar) override;

    DWORD m_nRecord;
};
