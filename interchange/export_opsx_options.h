// CExportOPSXOptions: the choices of an export to the interchange (OPSX) file, kept per
// database under "MRUExportOPSXData".
//
// Text form: the compact string-array codec of five items: "a", the file name, the
// description, the letters of include contacts and include user fields ("t", "f" or
// "i"). Anything else resets every field.
#pragma once

#include "platform/core/afx.h"

class CExportOPSXOptions {
public:
    CExportOPSXOptions() { Reset(); }

    void Reset();
    BOOL operator==(const CExportOPSXOptions& other) const;
    BOOL operator!=(const CExportOPSXOptions& other) const { return !(*this == other); }

    CString SaveToString() const;
    // FALSE (every field back to its reset value) when the text is not the form.
    BOOL LoadFromString(const char* pszText);

    CString m_strFileName;
    CString m_strDescription;
    // Three-state flags: 0 cleared, 1 set, 2 the third state.
    int m_nIncludeContacts;
    int m_nIncludeUserFields;
};
