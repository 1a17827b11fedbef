// The condition base of the field-value family: a search condition on one field.
//
// Mode 0: a condition on the value (the family's operator and operands follow);
// mode 1: any value; mode 2: not set.
//
// Stored base part: BYTE 0x88, BYTE version 1, WORD field id, BYTE mode.
// Polymorphic pointer: BYTE 0x8F, BYTE version 0, BYTE class code, then the object.
// Array: BYTE 0x8C, BYTE version 0, WORD count, count polymorphic pointers (no null).
// Text form: the compact string-array codec over "a", the field id and the mode,
// with each family's items after them.
#pragma once

#include "fields/field_ids.h"
#include "fields/field_kind.h"
#include "foundation/cloneable_object.h"
#include "foundation/owning_ob_array.h"

class CArchive;
class CFieldCompareData;
class CFieldVal;
class CReg;

enum : int {
    MATCH_MODE_VALUE = 0,
    MATCH_MODE_ANY = 1,
    MATCH_MODE_NOT_SET = 2,
};

class CFieldMatchData : public CCloneableObject {
    DECLARE_DYNAMIC(CFieldMatchData)
public:
    CFieldMatchData();
    explicit CFieldMatchData(EField nField, int nMode = MATCH_MODE_NOT_SET);
    ~CFieldMatchData() override;

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    // Sets the condition from a value: not set gives mode 2, else the family's
    // equality with the value (the field id stays).
    virtual void CopyFrom(const CFieldVal* pValue) = 0;
    virtual BOOL IsConditionOnField(const CFieldCompareData* pKey) const;
    // The sort key and the bounds (values of the field, either may be null) of the index
    // range that holds every record the condition can match; all belong to the caller.
    virtual BOOL MakeIndexKey(CFieldCompareData** ppKey, CFieldVal** ppLow, CFieldVal** ppHigh) const;
    virtual BOOL MatchesVaryingValues() const;
    virtual CFieldCompareData* CreateCompareData() const;
    virtual CString SaveToString() const;
    virtual BOOL LoadFromString(LPCTSTR pszText);
    virtual CString GetDescription() const = 0;
    // The family, which picks the condition's editor in the documents layer.
    virtual EFieldKind GetKind() const;

    void Serialize(CArchive& ar) override;

    EField m_nField;
    int m_nMode;

protected:
    void SerializeBase(CArchive& ar);
    // The base items of the text form, and reading them back from a decoded list.
    void AppendBaseItems(CStringArray& items) const;
    BOOL LoadBaseItems(const CStringArray& items);
};

class CFieldMatchDataArray : public COwningObArray {
public:
    CFieldMatchData* GetAt(INT_PTR n) const { return static_cast<CFieldMatchData*>(CObArray::GetAt(n)); }
    CFieldMatchData* operator[](INT_PTR n) const { return GetAt(n); }
    INT_PTR Add(CFieldMatchData* p) { return CObArray::Add(p); }
    int FindByField(EField nField) const;
    void Serialize(CArchive& ar);
};

// The polymorphic stored form of a condition pointer; null allowed only when asked.
void SerializeFieldMatchDataPtr(CArchive& ar, CFieldMatchData*& pCondition, BOOL bAllowNull = TRUE);

// "not set" for mode 2, "matches any value" for mode 1, empty otherwise.
CString GetMatchModeText(int nMode);

// A condition of any family as one text: the family's letter, then its text form.
CString SaveTaggedCondition(const CFieldMatchData* pCondition);
// Null when the text is null, the letter unknown or the text does not read.
CFieldMatchData* LoadTaggedCondition(LPCTSTR pszText);
