// CImportGedcomOptions: what the GEDCOM import remembers per database
// ("MRUImportGedcomOptions"): the common import options and the tag columns (the text
// forms of CImportTextItem). Text form: the compact string-array codec of "a", the
// common options' text and the columns joined with the codec; anything else reads as
// the defaults.
#pragma once

#include "interchange/import_options.h"

class CImportGedcomOptions : public CImportOptions {
public:
    CImportGedcomOptions() = default;

    void Reset();
    void CopyFrom(const CImportGedcomOptions& other) { *this = other; }
    CString SaveToString() const;
    // FALSE (the defaults) when the text is not the form.
    BOOL LoadFromString(const char* pszText);

    CStringArray m_items;

    CImportGedcomOptions(const CImportGedcomOptions& other) : CImportOptions(other) { m_items.Copy(other.m_items); }
    CImportGedcomOptions& operator=(const CImportGedcomOptions& other)
    {
        CImportOptions::operator=(other);
        m_items.Copy(other.m_items);
        return *this;
    }
};
