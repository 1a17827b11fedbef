// The values an import column stands for: a dropped column's value, and the computed
// fields (sex and status, a full contact name) that fill several stored fields.
#include "fields/bool_field_val.h"
#include "fields/field_array.h"
#include "fields/ignore_field_val.h"
#include "fields/text_field_val.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::vector<EField> SourceFieldsOf(const CFieldVal& value)
{
    CFieldArray fields;
    value.GetSourceFields(fields);
    std::vector<EField> list;
    for (INT_PTR i = 0; i < fields.GetSize(); ++i)
        list.push_back(fields[i]);
    return list;
}

TEST(ImportFieldValues, AnIgnoredColumnsValueIsFieldOneAndNeverSet)
{
    CIgnoreFieldVal value;
    EXPECT_EQ(ignore, value.m_nField);
    EXPECT_TRUE(value.IsNotSet());
    std::unique_ptr<CFieldVal> pCopy(static_cast<CFieldVal*>(value.Clone()));
    ASSERT_NE(nullptr, dynamic_cast<CIgnoreFieldVal*>(pCopy.get()));
    EXPECT_EQ(ignore, pCopy->m_nField);
    EXPECT_TRUE(pCopy->IsNotSet());
    EXPECT_EQ(CString(), pCopy->GetCanonicalText());
    CFieldValArray decoded;
    EXPECT_EQ(0, pCopy->DecodeImportText(nullptr, "anything", "", decoded));
    EXPECT_EQ((std::vector<EField>{ignore}), SourceFieldsOf(value));
}

TEST(ImportFieldValues, ComputedFieldsStandForTheFieldsTheyFill)
{
    struct Case {
        EField nField;
        std::vector<EField> sources;
    };
    const Case cases[] = {
        {x_sexandstatus, {a_flag_male, a_flag_entire}},
        {x_fullcontactname, {c_str_title, c_str_forename, c_str_surname}},
        {c_str_surname, {c_str_surname}},
    };
    for (const Case& c : cases) {
        CImportAmalgamFieldVal value(c.nField);
        EXPECT_EQ(c.sources, SourceFieldsOf(value)) << int(c.nField);
        // A copy stays what it stands for.
        std::unique_ptr<CFieldVal> pCopy(static_cast<CFieldVal*>(value.Clone()));
        EXPECT_EQ(c.sources, SourceFieldsOf(*pCopy)) << int(c.nField);
    }
    // Any other field decodes to nothing.
    CImportAmalgamFieldVal other(c_str_surname);
    CFieldValArray decoded;
    EXPECT_EQ(0, other.DecodeImportText(nullptr, "Smith", "", decoded));
}

} // namespace
