// Readable descriptions of an index's sort order, subset and columns, so that the
// built-in index tests compare whole definitions as short texts.
#pragma once

#include "fields/bool_field_match_data.h"
#include "fields/ent_compare_data.h"
#include "fields/ent_match_data.h"
#include "fields/ref_field_compare_data.h"
#include "fields/text_field_compare_data.h"
#include "storage/reg.h"
#include "storage/reg_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// "Text(34+)", "Date(47-)", "Time(28-)", "Text(34+/16)" (text compare options),
// "Ref(45+Text(34+))" (a link compared by the linked record's field); keys joined by
// ", ".
inline std::string DescribeSortKey(const CFieldCompareData& key)
{
    std::string strKind = key.GetRuntimeClass()->m_lpszClassName;
    if (strKind.rfind("C", 0) == 0)
        strKind.erase(0, 1);
    if (const auto nEnd = strKind.find("FieldCompareData"); nEnd != std::string::npos)
        strKind.erase(nEnd);
    std::string strText = strKind + "(" + std::to_string(int(key.m_nField)) + (key.m_bAscending ? "+" : "-");
    if (const auto* pText = dynamic_cast<const CTextFieldCompareData*>(&key); pText != nullptr && pText->m_nFlags != 0)
        strText += "/" + std::to_string(pText->m_nFlags);
    if (const auto* pRef = dynamic_cast<const CRefFieldCompareData*>(&key); pRef != nullptr && pRef->GetSubKey())
        strText += DescribeSortKey(*pRef->GetSubKey());
    return strText + ")";
}

inline std::string DescribeSortOrder(const CEntCompareData& order)
{
    std::string strText;
    for (INT_PTR i = 0; i < order.m_keys.GetSize(); ++i)
        strText += (i > 0 ? ", " : "") + DescribeSortKey(*order.m_keys[i]);
    return strText;
}

// "all" (the match-all switch without conditions), "none" (neither), or the conditions:
// "Flag(39=1)".
inline std::string DescribeSubset(const CEntMatchData& subset)
{
    if (subset.m_conditions.GetSize() == 0)
        return subset.m_bRelaxed ? "all" : "none";
    std::string strText = subset.m_bRelaxed ? "any of " : "";
    for (INT_PTR i = 0; i < subset.m_conditions.GetSize(); ++i) {
        const CFieldMatchData* pCondition = subset.m_conditions[i];
        strText += i > 0 ? ", " : "";
        if (const auto* pFlag = dynamic_cast<const CBOOLFieldMatchData*>(pCondition); pFlag != nullptr)
            strText += "Flag(" + std::to_string(int(pFlag->m_nField)) + "=" + std::to_string(pFlag->m_nSetting) +
                       " mode " + std::to_string(pFlag->m_nMode) + ")";
        else
            strText += "Condition(" + std::to_string(int(pCondition->m_nField)) + ")";
    }
    return strText;
}

// Field columns by id, template columns as "heading=text".
inline std::string DescribeColumns(const CRegIndexColItemArray& columns)
{
    std::string strText;
    for (INT_PTR i = 0; i < columns.GetSize(); ++i) {
        const CRegIndexColItem& column = columns[i];
        strText += i > 0 ? ", " : "";
        if (column.m_nField != field_none)
            strText += std::to_string(int(column.m_nField));
        else
            strText += std::string(column.m_strLabel.GetString()) + "=" + column.m_strText.GetString();
    }
    return strText;
}

// What a built-in index is expected to be.
struct IndexCase {
    const char* pszKey;
    CString strTitle;
    std::string strSort;
    std::string strSubset;
    int nDialog;
    int nBuiltIn;
    int nCode;
    std::string strColumns; // the display columns of a new database; empty: not checked
};

// The register holds exactly these indexes, in this order.
inline void ExpectIndexes(const CReg& reg, const std::vector<IndexCase>& cases)
{
    ASSERT_EQ(int(cases.size()), reg.GetIndexCount());
    for (int i = 0; i < reg.GetIndexCount(); ++i) {
        const IndexCase& c = cases[size_t(i)];
        SCOPED_TRACE(c.pszKey);
        const CRegIndex& index = *reg.GetIndex(i);
        EXPECT_EQ(c.pszKey, index.GetName());
        EXPECT_EQ(c.strTitle, index.GetTitle());
        EXPECT_EQ(c.strSort, DescribeSortOrder(index.GetSortOrder()));
        EXPECT_EQ(c.strSubset, DescribeSubset(index.GetSubset()));
        EXPECT_EQ(c.nDialog, index.m_nInternal);
        EXPECT_EQ(DWORD(c.nBuiltIn), index.m_dwStandardFlags & 1);
        EXPECT_EQ(c.nCode, index.m_nKindCode);
        if (!c.strColumns.empty()) {
            EXPECT_EQ(c.strColumns, DescribeColumns(index.m_columns));
            EXPECT_EQ(c.strColumns, DescribeColumns(index.m_defaultColumns));
        }
    }
}
