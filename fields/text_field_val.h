// The value of a text field, and of a computed text field.
//
// An empty text makes the value not set (every setter but SetText keeps this); lines of
// a multi-line text are separated by a carriage return and a line feed.
#pragma once

#include "fields/typed_field_val.h"

class CTextFieldVal : public CTypedFieldVal<CTextFieldVal, CString> {
    DECLARE_DYNCREATE(CTextFieldVal)
public:
    explicit CTextFieldVal(EField nField = field_none);

    // Byte for byte (equality); sorting folds accents and case.
    static int CompareValues(const CString& a, const CString& b);

    int Compare(const CFieldVal* pOther, const CFieldCompareData* pKey, CReg* pRegister = nullptr,
                int nWhich = 0) const override;
    BOOL Matches(const CFieldMatchData* pCondition, CReg* pRegister = nullptr, int nWhich = 0) const override;
    CFieldCompareData* CreateCompareData(EField nField, CReg* pContext = nullptr, BOOL bDynamic = FALSE) const override;
    CFieldMatchData* CreateMatchData(EField nField, CReg* pContext) const override;
    void AppendEqualsCondition(CEntMatchData& condition) const override;
    BOOL ApplyReplace(const CFieldReplaceData* pReplace) override;
    CFieldReplaceData* CreateReplaceData(EField nField) const override;
    CString GetText() const override;
    CString GetDefaultText() const override;
    CString GetImportOptionsText(LPCTSTR pszOptions) const override;
    CString GetEditText() const override;
    int DecodeImportText(CReg* pContext, LPCTSTR pszText, LPCTSTR pszOptions, CFieldValArray& values) override;
    CString FormatWithParams(const CStringArray& params, CReg* pContext, int nPurpose) const override;
    CString GetCanonicalText() const override;
    EFieldKind GetKind() const override { return FIELD_KIND_TEXT; }
    CString GetXmlTypeName() const override;
    CString GetXmlValue() const override;

    // Stores the text and marks the value set, even for an empty text (the stored
    // direct forms of a record do so).
    void SetText(LPCTSTR pszText);
    // Stores the text; an empty text makes the value not set.
    void SetTextValue(LPCTSTR pszText);

    // Finds a single-line import text in a lookup table: TRUE with the value when the
    // table holds the text as a key (set by the import side; without it no table is read).
    static BOOL (*s_pfnLookupImportText)(LPCTSTR pszTable, LPCTSTR pszKey, CString& strValue);
};

// The value of a computed text field (full contact name, sex and status). Imported,
// its text stands for the stored fields it is made of: the sex-and-status text
// ("MN", "F" ...) for the sex and status flags, the full contact name for the title,
// forenames and surname.
class CImportAmalgamFieldVal : public CTextFieldVal {
    DECLARE_DYNCREATE(CImportAmalgamFieldVal)
public:
    explicit CImportAmalgamFieldVal(EField nField = field_none);
    CCloneableObject* Clone() const override;
    void GetSourceFields(CFieldArray& fields) const override;
    // The values of the stored fields (sex first, then status; title, forenames,
    // surname), each not set when its part is missing; none for another field.
    int DecodeImportText(CReg* pContext, LPCTSTR pszText, LPCTSTR pszOptions, CFieldValArray& values) override;
};
