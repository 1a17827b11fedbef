// The kind a value answers picks its windows in the layer above (its drawing, its
// dialog, the editors of its conditions, replace settings and sort keys), which take
// the object for the family of that kind: a value's condition, replace setting and
// sort key must answer the value's own kind, and each family a kind of its own.
#include "fields/backref_field_val.h"
#include "fields/bool_field_val.h"
#include "fields/currency_field_val.h"
#include "fields/date_field_val.h"
#include "fields/field_compare_data.h"
#include "fields/field_match_data.h"
#include "fields/field_replace_data.h"
#include "fields/ignore_field_val.h"
#include "fields/int_field_val.h"
#include "fields/ref_field_val.h"
#include "fields/text_field_val.h"
#include "fields/time_of_day_field_val.h"
#include "tests/storage/reg_test_types.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {

struct CKindCase {
    const char* pszFamily;
    std::function<CFieldVal*()> make;
    EFieldKind nKind;
    BOOL bHasConditions; // a condition, a replace setting and a sort key
};

const CKindCase kKindCases[] = {
    {"text", [] { return new CTextFieldVal(a_str_name); }, FIELD_KIND_TEXT, TRUE},
    {"flag", [] { return new CBOOLFieldVal(g_flag_u1); }, FIELD_KIND_FLAG, TRUE},
    {"link", [] { return new CRefFieldVal(a_refanimal_father); }, FIELD_KIND_LINK, TRUE},
    {"currency", [] { return new CCurrencyFieldVal(g_currency_u1); }, FIELD_KIND_CURRENCY, TRUE},
    {"date", [] { return new CDateFieldVal(a_date_birth); }, FIELD_KIND_DATE, TRUE},
    {"time of day", [] { return new CTimeOfDayFieldVal(g_tod_created); }, FIELD_KIND_TIME_OF_DAY, TRUE},
    {"count", [] { return new CIntFieldVal(g_int_u1); }, FIELD_KIND_INT, TRUE},
    {"back link", [] { return new CBackrefFieldVal(a_str_name); }, FIELD_KIND_BACKREF, FALSE},
    {"ignored", [] { return new CIgnoreFieldVal(); }, FIELD_KIND_IGNORE, FALSE},
};

} // namespace

TEST(FieldKinds, AValuesConditionReplaceSettingAndSortKeyAnswerItsKind)
{
    CTestRegister t;
    std::set<int> kinds;
    for (const CKindCase& test : kKindCases) {
        SCOPED_TRACE(test.pszFamily);
        std::unique_ptr<CFieldVal> pValue(test.make());
        EXPECT_EQ(test.nKind, pValue->GetKind());
        EXPECT_TRUE(kinds.insert(pValue->GetKind()).second) << "a kind shared with another family";
        if (!test.bHasConditions)
            continue;
        const EField nField = pValue->GetField();
        std::unique_ptr<CFieldMatchData> pCondition(pValue->CreateMatchData(nField, &t.reg));
        std::unique_ptr<CFieldReplaceData> pReplace(pValue->CreateReplaceData(nField));
        std::unique_ptr<CFieldCompareData> pKey(pValue->CreateCompareData(nField, &t.reg));
        ASSERT_NE(nullptr, pCondition);
        ASSERT_NE(nullptr, pReplace);
        ASSERT_NE(nullptr, pKey);
        EXPECT_EQ(test.nKind, pCondition->GetKind());
        EXPECT_EQ(test.nKind, pReplace->GetKind());
        EXPECT_EQ(test.nKind, pKey->GetKind());
    }
}

// The dynamic form of a link's sort key orders by the raw record number: a kind of
// its own, whose editor is the plain direction dialog, not the link's.
TEST(FieldKinds, ADynamicLinkSortKeyIsAKindOfItsOwn)
{
    CTestRegister t;
    CRefFieldVal value(a_refanimal_father);
    std::unique_ptr<CFieldCompareData> pKey(value.CreateCompareData(a_refanimal_father, &t.reg, TRUE));
    ASSERT_NE(nullptr, pKey);
    EXPECT_EQ(FIELD_KIND_DYNAMIC_LINK, pKey->GetKind());
}
