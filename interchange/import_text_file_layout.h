// CImportTextFileLayout: a named import layout of a register: how the lines of a text
// file (or clipboard text) are cut into values, fixed width or delimited (delimiter and
// quote kinds), whether the first line is a header, and the import columns in order
// (CImportTextItem text forms). Kept by text in the register's import-layout collection.
//
// Stored text, the compact string-array codec of eight entries: "b", delimited ("t"/"f"),
// delimiter kind (0 tab, 1 comma, 2 other), other delimiter, quote kind (0 none, 1 ', 2 ",
// 3 other), other quote, the columns (themselves joined with the codec), ignore header
// line ("t"/"f"). The older "a" has seven entries and no header flag (read as on).
#pragma once

#include "document/config_object.h"

class CReg;

class CImportTextFileLayout : public CConfigObject {
    DECLARE_DYNCREATE(CImportTextFileLayout)
public:
    static constexpr int RESET_OBJECT_VALUE = 121;

    CImportTextFileLayout();
    CImportTextFileLayout(const CImportTextFileLayout& other);
    CImportTextFileLayout& operator=(const CImportTextFileLayout& other);

    CCloneableObject* Clone() const override;
    BOOL IsEqual(const CCloneableObject* pOther) const override;
    void Reset() override;
    CString SaveToString() const override;
    BOOL LoadFromString(const char* pszText) override;
    // What the layout reads, in words: "Comma-separated, values in double quotes, first
    // line skipped: Name, Sex, ...", the columns named when the register is known
    // (m_pDescriptionRegister, not stored).
    CString GetDescription() const override;
    // Runs the layout editor for the register (the owner) on a copy; TRUE, and the copy's
    // settings taken, when the user confirmed.
    BOOL Edit(CWnd* pParent, const char* pszCaption, BOOL bNew, CObject* pOwner, int nExtra) override;

    // Every setting but the object value.
    void CopySettingsFrom(const CImportTextFileLayout& other);

    BOOL m_bDelimited;
    int m_nDelimiterKind;
    CString m_strOtherDelimiter;
    int m_nQuoteKind;
    CString m_strOtherQuote;
    CStringArray m_items;
    BOOL m_bIgnoreHeaderLine;
    CReg* m_pDescriptionRegister = nullptr;
};
