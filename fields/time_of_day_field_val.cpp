#include "fields/time_of_day_field_val.h"

IMPLEMENT_DYNCREATE(CTimeOfDayFieldVal, CFieldVal)

CTimeOfDayFieldVal::CTimeOfDayFieldVal(EField nField) : CTypedFieldVal(nField, CTimeOfDay())
{
}

CString CTimeOfDayFieldVal::GetCanonicalText() const
{
    return m_bNotSet ? CString() : m_value.Format(TRUE);
}
