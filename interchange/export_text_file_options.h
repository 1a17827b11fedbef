// CExportTextFileOptions: what the text export remembers per database and register (the
// register's entry of "ExportData"): the export layout's name, the file written and
// whether the lines went to the clipboard instead.
//
// Text form, the compact string-array codec of exactly four items: "a", layout name, file
// name, clipboard letter ("t", "f", "i"); anything else reads as the defaults.
#pragma once

#include "platform/core/core.h"

class CExportTextFileOptions {
public:
    void Reset();
    CString SaveToString() const;
    // FALSE (and the defaults) when the text is not the form.
    BOOL LoadFromString(const char* pszText);

    CString m_strLayoutName;
    CString m_strFileName;
    BOOL m_bToClipboard = FALSE;
};
