// CImportTextFileOptions: what the text import remembers per database and register
// ("ImportTextData"): the common import options and the name of the import layout used.
// Text form: the compact string-array codec of "b", the common options' text and the
// layout name; anything else reads as the defaults.
#pragma once

#include "interchange/import_options.h"

class CImportTextFileOptions : public CImportOptions {
public:
    CImportTextFileOptions() = default;

    void Reset();
    void CopyFrom(const CImportTextFileOptions& other) { *this = other; }
    CString SaveToString() const;
    // FALSE (the defaults) when the text is not the form.
    BOOL LoadFromString(const char* pszText);

    CString m_strLayoutName;
};
