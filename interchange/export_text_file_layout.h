// CExportTextFileLayout: a named text export layout of a register: either one text
// expansion per record, or columns (CAdornedOutputField text forms) with a delimiter, a
// quotation character and optional headings; and whether written lines lose their
// diacritical marks. Kept by text in the register's export-layout collection.
//
// Stored text, the compact string-array codec of ten items: "d", other delimiter, other
// quotation, the columns (themselves joined with the codec), delimiter letter ("t" tab,
// "c" comma, "o" other), quotation letter ("n" none, "s" single, "d" double, "o" other),
// headings, text-expansion mode, expansion text, remove diacritical marks (flags as
// tri-state letters). The older "a" holds the first six items, "b" seven, "c" nine.
#pragma once

#include "document/config_object.h"

class CReg;

class CExportTextFileLayout : public CConfigObject {
    DECLARE_DYNCREATE(CExportTextFileLayout)
public:
    static constexpr int RESET_OBJECT_VALUE = 51;

    enum EDelimiter {
        DELIMITER_TAB = 0,
        DELIMITER_COMMA = 1,
        DELIMITER_OTHER = 2
    };
    enum EQuotation {
        QUOTATION_NONE = 0,
        QUOTATION_SINGLE = 1,
        QUOTATION_DOUBLE = 2,
        QUOTATION_OTHER = 3
    };

    CExportTextFileLayout();
    CExportTextFileLayout(const CExportTextFileLayout& other);
    CExportTextFileLayout& operator=(const CExportTextFileLayout& other);

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void Reset() override;
    CString SaveToString() const override;
    BOOL LoadFromString(const char* pszText) override;
    // What the layout writes, in words, with the headings of the register when it is
    // known (m_pDescriptionRegister): "Comma-separated values (CSV) with a heading line:
    // Name, Sex, ...", or the text each record's line is made from.
    CString GetDescription() const override { return Describe(m_pDescriptionRegister); }
    CString Describe(CReg* pReg) const;
    BOOL Edit(CWnd* pParent, const char* pszCaption, BOOL bNew, CObject* pOwner, int nExtra) override;

    // The character written between columns, and around headings and values (0: none).
    char GetSeparator() const;
    char GetQuotation() const;

    CStringArray m_columns;
    int m_nDelimiter;
    CString m_strOtherDelimiter;
    int m_nQuotation;
    CString m_strOtherQuotation;
    BOOL m_bIncludeHeadings;
    BOOL m_bTextExpansionMode;
    CString m_strExpansionText;
    BOOL m_bRemoveDiacriticalMarks;
    // The register whose column headings the description names; not stored.
    CReg* m_pDescriptionRegister = nullptr;

private:
    void CopySettingsFrom(const CExportTextFileLayout& other);
};
