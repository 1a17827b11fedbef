// The value of a flag field: FALSE, TRUE or not set.
//
// What the user reads about a flag comes from the field's two word lists in its
// register's field dictionary: the setting words (FALSE, TRUE, optionally not set; "&"
// marks removed outside dialog buttons) and the import patterns of each setting.
#pragma once

#include "fields/typed_field_val.h"

class CBOOLFieldVal : public CTypedFieldVal<CBOOLFieldVal, BOOL> {
    DECLARE_DYNCREATE(CBOOLFieldVal)
public:
    explicit CBOOLFieldVal(EField nField = field_none);

    static int CompareValues(const BOOL& a, const BOOL& b) { return CompareOrdered(a != 0, b != 0); }

    BOOL Matches(const CFieldMatchData* pCondition, CReg* pRegister = nullptr, int nWhich = 0) const override;
    CFieldCompareData* CreateCompareData(EField nField, CReg* pContext = nullptr, BOOL bDynamic = FALSE) const override;
    CFieldMatchData* CreateMatchData(EField nField, CReg* pContext) const override;
    void AppendEqualsCondition(CEntMatchData& condition) const override;
    BOOL ApplyReplace(const CFieldReplaceData* pReplace) override;
    CFieldReplaceData* CreateReplaceData(EField nField) const override;
    CString GetText() const override;
    CString GetTextInContext(CReg* pContext, const CFieldCompareData* pContextKey = nullptr) const override;
    CString GetDefaultText() const override;
    CString GetImportOptionsText(LPCTSTR pszOptions) const override;
    CString GetEditText() const override;
    int DecodeImportText(CReg* pContext, LPCTSTR pszText, LPCTSTR pszOptions, CFieldValArray& values) override;
    CString FormatWithParams(const CStringArray& params, CReg* pContext, int nPurpose) const override;
    CString GetCanonicalText() const override;
    EFieldKind GetKind() const override { return FIELD_KIND_FLAG; }
    CString GetXmlTypeName() const override;
    CString GetXmlValue() const override;

    // The register's words of a flag field (the user flags' words when the field's
    // dictionary is not known), and whether FALSE shows as the empty text.
    static const CStringArray& GetSettingWords(CReg* pContext, EField nField);
    static const CStringArray& GetAltWords(CReg* pContext, EField nField);
    static BOOL IsFalseShownEmpty(CReg* pContext, EField nField);
    // Item n of a word list with every "&" removed (empty when the list is shorter).
    static CString GetPlainWord(const CStringArray& words, int n);
    // Whether setting n (0 FALSE, 1 TRUE, 2 not set) has a word of its own: a flag may
    // have none for not set.
    static BOOL HasSettingWord(const CStringArray& words, int n);
    // Setting n as a choice offered to the user: its word, "&" marks kept for a dialog
    // button and removed otherwise; not set without a word of its own is named as the
    // flag's conditions name that state, so that no choice reads as a blank.
    static CString GetChoiceWord(const CStringArray& words, int n, BOOL bButton = FALSE);
    // The three parts of an import option text (FALSE, TRUE and not-set patterns).
    static void SplitImportOptions(LPCTSTR pszOptions, CString parts[3]);
};
