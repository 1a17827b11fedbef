// The value of a text field, and of a computed text field.
//
// The tokenised form of the text comes with the text family's own build-out; until
// then the text is held plainly.
#pragma once

#include "fields/typed_field_val.h"

class CTextFieldVal : public CTypedFieldVal<CTextFieldVal, CString>
{
    DECLARE_DYNCREATE(CTextFieldVal)
public:
    explicit CTextFieldVal(EField nField = field_none);

    static int CompareValues(const CString& a, const CString& b);
    CString GetText() const override;
    CString GetCanonicalText() const override;
    CString GetXmlTypeName() const override;
    CString GetXmlValue() const override;

    // Stores the text and marks the value set, even for an empty text.
    void SetText(LPCTSTR pszText);
};

// The value of a computed text field (full contact name, sex and status).
class CImportAmalgamFieldVal : public CTextFieldVal
{
    DECLARE_DYNCREATE(CImportAmalgamFieldVal)
public:
    explicit CImportAmalgamFieldVal(EField nField = field_none);
    CCloneableObject* Clone() const override;
};
