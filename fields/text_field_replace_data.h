// The search-and-replace setting of a text field (it has no stored form): which values
// are selected, and whether they are emptied, overwritten or have their matching part
// replaced.
#pragma once

#include "fields/field_replace_data.h"

class CTextFieldReplaceData : public CFieldReplaceData {
    DECLARE_DYNCREATE(CTextFieldReplaceData)
public:
    // Mode 2, exact match ignoring case, overwrite mode, empty texts.
    explicit CTextFieldReplaceData(EField nField = field_none);

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void InitFromValue(const CFieldVal* pValue) override;
    void GetSettings(CFieldReplaceSettings& settings) const override;
    void SetSettings(const CFieldReplaceSettings& settings) override;
    EFieldKind GetKind() const override { return FIELD_KIND_TEXT; }

    int m_nMode;       // 0 the text matches, 1 any set text, 2 empty
    BOOL m_bClear;     // the value is emptied
    int m_nMatchFlags; // the text condition's match flags
    CString m_strMatch;
    BOOL m_bReplaceMatching; // FALSE: the overwrite text replaces the whole value
    CString m_strReplacement;
    BOOL m_bAllOccurrences; // with "contains": every occurrence
    CString m_strOverwrite;
};
