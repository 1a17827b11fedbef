// The shape shared by the value classes that hold one plain value: copying, equality
// and ordering come from the family's CompareValues. The family's condition, sort key
// and replace setting come with the family's own build-out; until then those slots
// answer "none".
#pragma once

#include "fields/field_val.h"

template <class TDerived, class TValue>
class CTypedFieldVal : public CFieldVal {
public:
    explicit CTypedFieldVal(EField nField, const TValue& initial = TValue()) : CFieldVal(nField), m_value(initial) {}

    CCloneableObject* Clone() const override
    {
        TDerived* pCopy = new TDerived(m_nField);
        pCopy->CopyFrom(this);
        return pCopy;
    }

    BOOL IsEqual(const CCloneableObject* pOther) const override
    {
        const TDerived* o = dynamic_cast<const TDerived*>(pOther);
        if (o == nullptr)
            return FALSE;
        if (m_bNotSet || o->m_bNotSet)
            return m_bNotSet && o->m_bNotSet;
        return TDerived::CompareValues(m_value, o->m_value) == 0;
    }

    void CopyFrom(const CFieldVal* pOther) override
    {
        const TDerived* o = dynamic_cast<const TDerived*>(pOther);
        if (o == nullptr || static_cast<const CFieldVal*>(o) == this)
            return;
        m_nField = o->m_nField;
        m_bNotSet = o->m_bNotSet;
        m_value = o->m_value;
    }

    int Compare(const CFieldVal* pOther, const CFieldCompareData* pKey, CReg* = nullptr, int = 0) const override
    {
        const TDerived* o = dynamic_cast<const TDerived*>(pOther);
        int nSet = 0;
        if (o != nullptr && !m_bNotSet && !o->m_bNotSet)
            nSet = TDerived::CompareValues(m_value, o->m_value);
        return CompareWithMissingLast(this, pOther, pKey, nSet);
    }

    BOOL Matches(const CFieldMatchData* pCondition, CReg* = nullptr, int = 0) const override
    {
        return MatchesByMode(this, pCondition, FALSE);
    }

    CFieldMatchData* CreateMatchData(EField, CReg*) const override { return nullptr; }
    void AppendEqualsCondition(CEntMatchData&) const override {}
    BOOL ApplyReplace(const CFieldReplaceData*) override { return FALSE; }
    CFieldReplaceData* CreateReplaceData(EField) const override { return nullptr; }

    // Stores the value and marks it set.
    void SetValue(const TValue& value)
    {
        m_value = value;
        m_bNotSet = FALSE;
    }

    TValue m_value;
};

// -1, 0 or +1 for two ordered values.
template <class T>
int CompareOrdered(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}
