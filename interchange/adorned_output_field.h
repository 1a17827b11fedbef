// CAdornedOutputField: one column of a text export: an output name of the register (a
// field key or a computed output such as "FatherName") with optional parameters and an
// alternative heading, or, without an output name, a fixed text written as it is.
//
// Stored text, the compact string-array codec: "b", code, the parameters (themselves
// joined with the codec), label, text. The older "a" holds only "a", code, parameters.
#pragma once

#include "foundation/cloneable_object.h"

class CReg;
class CWnd;

class CAdornedOutputField : public CCloneableObject {
    DECLARE_DYNCREATE(CAdornedOutputField)
public:
    CAdornedOutputField() = default;
    CAdornedOutputField(const CAdornedOutputField& other);
    CAdornedOutputField& operator=(const CAdornedOutputField& other);

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* pOther) const override;

    virtual void Reset();
    virtual CString SaveToString() const;
    // Reads form "b" or "a"; FALSE (and an empty column) for anything else.
    virtual BOOL LoadFromString(const char* pszText);
    // The register's short label of the code, else the label its map of output names
    // gives it, else "Custom".
    virtual CString GetCodeLabel(CReg* pReg) const;
    // The code label, with " ('label')" when the column has its own label.
    virtual CString GetListText(CReg* pReg) const;
    virtual CString GetSecondListText(CReg* pReg) const { return GetListText(pReg); }
    // Runs the column's editor on a copy; on OK takes the result and answers TRUE.
    virtual BOOL Edit(CWnd* pParent, CReg* pReg, BOOL bSecondList);

    // The column's heading: its own label, else the code label.
    CString GetHeading(CReg* pReg) const;
    // What the register's field-template expansion turns into the column's value:
    // "<code,param,...>", or the fixed text for a column without code.
    CString GetOutputText() const;

    // Empty texts clear the member.
    void SetCode(const char* pszCode);
    void SetLabel(const char* pszLabel);
    void SetText(const char* pszText);

    CString m_strCode;
    CStringArray m_parameters;
    CString m_strLabel;
    CString m_strText;
};
