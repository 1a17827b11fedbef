// The condition of a text field: a pattern matched exactly, at the start, at the end or
// anywhere, accents always folded and case folded when asked.
//
// Stored part after the base part: BYTE 0x89, BYTE version 1, DWORD match flags, the
// pattern as an archive string (version 0 had no ignore-case bit: it reads as set).
// Text form: "a", the base text form, the match flags, the pattern.
#pragma once

#include "fields/field_match_data.h"

// Match flags: bits 0 and 1 the kind, bit 2 ignore case.
enum : int {
    TEXT_MATCH_EXACT = 0,
    TEXT_MATCH_LEFT = 1,
    TEXT_MATCH_RIGHT = 2,
    TEXT_MATCH_CONTAINS = 3,
    TEXT_MATCH_KIND_MASK = 3,
    TEXT_MATCH_IGNORE_CASE = 4,
};

class CTextFieldMatchData : public CFieldMatchData {
    DECLARE_DYNCREATE(CTextFieldMatchData)
public:
    // Mode 2, left match ignoring case, empty pattern.
    CTextFieldMatchData();
    explicit CTextFieldMatchData(EField nField, int nMode = MATCH_MODE_NOT_SET,
                                 int nFlags = TEXT_MATCH_LEFT | TEXT_MATCH_IGNORE_CASE, LPCTSTR pszPattern = "");

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void CopyFrom(const CFieldVal* pValue) override;
    BOOL MakeIndexKey(CFieldCompareData** ppKey, CFieldVal** ppLow, CFieldVal** ppHigh) const override;
    // The comparison flags of the ascending index key that ranks the texts this condition
    // admits as one run, its pattern being both ends; FALSE when no run holds them.
    BOOL GetIndexKeyFlags(int& nFlags) const;
    BOOL MatchesVaryingValues() const override;
    CFieldCompareData* CreateCompareData() const override;
    CString SaveToString() const override;
    BOOL LoadFromString(LPCTSTR pszText) override;
    CString GetDescription() const override;
    EFieldKind GetKind() const override { return FIELD_KIND_TEXT; }
    void Serialize(CArchive& ar) override;

    CString m_strPattern;
    int m_nFlags;
};
