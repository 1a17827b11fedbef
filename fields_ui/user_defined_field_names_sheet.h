// CUserDefinedFieldNamesSheet: "Configure User Defined Field Names". The user renames a
// record type's 25 user fields, five kinds on five pages; the names become the
// register's overrides of the fields' specs, so every label read through the register
// shows them while the field dictionary keeps its own.
#pragma once

#include "fields/field_array.h"
#include "foundation/named_string_map.h"
#include "ui/my_property_sheet.h"

#include <memory>

class CReg;

#define IDD_USER_FIELD_NAMES_PAGE 679
#define IDC_USER_FIELD_NAMES_HEADER_FIRST 40610
#define IDC_USER_FIELD_NAMES_ROW_FIRST 40614
#define IDC_USER_FIELD_NAMES_EXPLANATION 40634
#define USER_FIELD_NAMES_ROWS 5

class CUserDefinedFieldNamesPage : public CMyPropertyPage {
public:
    CUserDefinedFieldNamesPage(CReg* pReg, LPCTSTR pszCaption, const CNamedStringMap* pDefaults,
                               CNamedStringMap* pOverrides);

    BOOL OnInitDialog() override;
    // Fills the rows of the page's fields from the defaults and the overrides.
    void LoadRows();
    // Writes each field's override into the overrides.
    void StoreRows() const;

    CReg* m_pReg;
    CFieldArray m_fields;
    const CNamedStringMap* m_pDefaults;
    CNamedStringMap* m_pOverrides;
    CStringArray m_labels;
    CStringArray m_names;
    CStringArray m_columnLabels;
    CStringArray m_codes;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CUserDefinedFieldNamesSheet : public CMyPropertySheet {
public:
    CUserDefinedFieldNamesSheet(CReg* pReg, CWnd* pParent = nullptr);
    ~CUserDefinedFieldNamesSheet() override;

    INT_PTR DoModal() override;

    // Runs the sheet over the register's names and, after OK, puts changed names into
    // the register (marking it and its database modified); TRUE when the names changed.
    static BOOL Configure(CReg* pReg, CWnd* pParent);

    CReg* m_pReg;
    CFieldArray m_userFields;
    CNamedStringMap m_defaults;
    CNamedStringMap m_overrides;
    std::unique_ptr<CUserDefinedFieldNamesPage> m_pages[5];
};

// Whether two name maps hold the same keys with the same texts.
BOOL AreNameMapsEqual(const CNamedStringMap& a, const CNamedStringMap& b);
