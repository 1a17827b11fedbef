// CImportOPSXOptions: the choices of an import from the interchange (OPSX) file: the
// engine's common options, whether the contacts table is read, and how contact
// addresses are composed (always naming the country, the home country). Kept per
// database under "MRUImportOPSXData".
//
// Text form: the compact string-array codec of five items: "a", the common options'
// text, the letters of import contacts and include country ("t", "f" or "i"), the
// default country. Anything else resets every field, the common ones included.
#pragma once

#include "interchange/import_options.h"

class CImportOPSXOptions : public CImportOptions {
public:
    CImportOPSXOptions() { ResetOwn(); }

    // Every field, the common ones included, back to its reset value.
    void ResetAll();
    void CopyAllFrom(const CImportOPSXOptions& other) { *this = other; }
    BOOL IsSameAs(const CImportOPSXOptions& other) const;

    CString SaveAllToString() const;
    BOOL LoadAllFromString(const char* pszText);

    // Three-state flags: 0 cleared, 1 set, 2 the third state.
    int m_nImportContacts;
    int m_nIncludeCountryInAddress;
    CString m_strDefaultCountry;

private:
    void ResetOwn();
};
