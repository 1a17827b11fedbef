// The value of a time-of-day field: minutes after midnight.
#pragma once

#include "fields/typed_field_val.h"
#include "foundation/time_of_day.h"

class CTimeOfDayFieldVal : public CTypedFieldVal<CTimeOfDayFieldVal, CTimeOfDay>
{
    DECLARE_DYNCREATE(CTimeOfDayFieldVal)
public:
    explicit CTimeOfDayFieldVal(EField nField = field_none);

    static int CompareValues(const CTimeOfDay& a, const CTimeOfDay& b) { return CompareOrdered(a.m_nMinutes, b.m_nMinutes); }
    CString GetCanonicalText() const override;
};
