// The value of a date field: a full or partial date (a year alone, a year and a month,
// or a full date). Setting it from a date makes it not set exactly when the year is 0.
//
// Missing parts order first; conditions compare partially: a part missing on either
// side compares equal.
#pragma once

#include "fields/typed_field_val.h"
#include "foundation/date.h"

class CDateFieldVal : public CTypedFieldVal<CDateFieldVal, CDate> {
    DECLARE_DYNCREATE(CDateFieldVal)
public:
    explicit CDateFieldVal(EField nField = field_none);

    static int CompareValues(const CDate& a, const CDate& b) { return CompareOrdered(a, b); }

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
    CString GetImportTextProblem(LPCTSTR pszText, LPCTSTR pszOptions) const override;
    CString FormatWithParams(const CStringArray& params, CReg* pContext, int nPurpose) const override;
    CString GetCanonicalText() const override;
    EFieldKind GetKind() const override { return FIELD_KIND_DATE; }
    CString GetXmlTypeName() const override;
    CString GetXmlValue() const override;

    void SetDate(const CDate& date);
};

// -1, 0 or +1 by year; then, when both months are given, by month; then, when both days
// are given, by day.
int ComparePartialDates(const CDate& a, const CDate& b);

// A date written for output with the parameters of a field code: "fmt=" a pattern in
// place of the output pattern, "rel=" a reference date's text and "relfmt=" its pattern
// (a later parameter of a kind wins). The ages count to the reference date when both
// are given (none when the text does not read), else to today.
CString FormatDateByParams(const CDate& date, const CStringArray& params);

// The date pattern of a date import column: the text after "A:", else the user's
// import pattern. Writing is "A:" and the pattern.
CString GetDateImportPattern(LPCTSTR pszOptions);
CString MakeDateImportOptions(LPCTSTR pszPattern);
