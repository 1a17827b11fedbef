// The value of a time-of-day field: minutes after midnight, 0 to 1,439.
//
// Every setter makes the value not set when the minutes lie outside that range.
#pragma once

#include "fields/typed_field_val.h"
#include "foundation/time_of_day.h"

class CTimeOfDayFieldVal : public CTypedFieldVal<CTimeOfDayFieldVal, CTimeOfDay> {
    DECLARE_DYNCREATE(CTimeOfDayFieldVal)
public:
    explicit CTimeOfDayFieldVal(EField nField = field_none);

    static int CompareValues(const CTimeOfDay& a, const CTimeOfDay& b)
    {
        return CompareOrdered(a.m_nMinutes, b.m_nMinutes);
    }

    BOOL Matches(const CFieldMatchData* pCondition, CReg* pRegister = nullptr, int nWhich = 0) const override;
    CFieldCompareData* CreateCompareData(EField nField, CReg* pContext = nullptr, BOOL bDynamic = FALSE) const override;
    CFieldMatchData* CreateMatchData(EField nField, CReg* pContext) const override;
    void AppendEqualsCondition(CEntMatchData& condition) const override;
    BOOL ApplyReplace(const CFieldReplaceData* pReplace) override;
    CFieldReplaceData* CreateReplaceData(EField nField) const override;
    CString GetText() const override;
    CString GetEditText() const override;
    int DecodeImportText(CReg* pContext, LPCTSTR pszText, LPCTSTR pszOptions, CFieldValArray& values) override;
    CString FormatWithParams(const CStringArray& params, CReg* pContext, int nPurpose) const override;
    CString GetCanonicalText() const override;
    EFieldKind GetKind() const override { return FIELD_KIND_TIME_OF_DAY; }

    // Stores the time; not set when it is no time of day.
    void SetTime(const CTimeOfDay& time);
};
