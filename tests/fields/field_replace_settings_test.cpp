// Every family's replace setting goes out to its section of the settings record and
// comes back unchanged, without touching the other families' sections.
#include "fields/bool_field_replace_data.h"
#include "fields/currency_field_replace_data.h"
#include "fields/date_field_replace_data.h"
#include "fields/int_field_replace_data.h"
#include "fields/text_field_replace_data.h"
#include "fields/time_of_day_field_replace_data.h"

#include <gtest/gtest.h>

#include <memory>

TEST(FieldReplaceSettings, EveryFamilyRoundTripsThroughItsSection)
{
    CIntFieldReplaceData count(g_int_u2);
    count.m_nMode = 0;
    count.m_bClear = TRUE;
    count.m_nKind = 4;
    count.m_nMatchNumber = -3;
    count.m_nNewNumber = 9;
    CTimeOfDayFieldReplaceData time(g_tod_updated);
    time.m_nMode = 1;
    time.m_matchTime = CTimeOfDay(5);
    time.m_newTime = CTimeOfDay(6);
    CDateFieldReplaceData date(a_date_birth);
    date.m_nKind = 3;
    date.m_findDate = CDate(1999, 3, 1);
    CCurrencyFieldReplaceData currency(g_currency_u4);
    currency.m_nOperator = 5;
    currency.m_newAmount = CCurrencyAmount::FromDouble(2.5);
    CBOOLFieldReplaceData flag(g_flag_u3);
    flag.m_bNewSetting = TRUE;
    CTextFieldReplaceData text(a_str_name);
    text.m_nMode = 0;
    text.m_strMatch = "road";
    text.m_bReplaceMatching = TRUE;
    text.m_strReplacement = "Road";
    text.m_bAllOccurrences = TRUE;
    text.m_strOverwrite = "x";

    CFieldReplaceData* all[] = {&count, &time, &date, &currency, &flag, &text};
    CFieldReplaceSettings settings;
    for (CFieldReplaceData* p : all)
        p->GetSettings(settings);
    for (CFieldReplaceData* p : all) {
        std::unique_ptr<CFieldReplaceData> fresh(
            static_cast<CFieldReplaceData*>(CRuntimeClass::CreateObject(p->GetRuntimeClass()->m_lpszClassName)));
        ASSERT_TRUE(fresh);
        settings.m_nField = p->m_nField;
        fresh->SetSettings(settings);
        EXPECT_TRUE(fresh->IsEqual(p)) << p->GetRuntimeClass()->m_lpszClassName;
    }
}
