// CImportKnOptions: what the import from another database remembers per database
// ("MRUImportKNOptions"): the common import options and the record types to import
// (bit 1 contacts, bit 2 animals; animals by default). Text form: the compact
// string-array codec of "a", the common options' text and the types in decimal;
// anything else reads as the defaults.
#pragma once

#include "interchange/import_options.h"

class CImportKnOptions : public CImportOptions {
public:
    static constexpr int RECORD_TYPE_CONTACTS = 1;
    static constexpr int RECORD_TYPE_ANIMALS = 2;

    CImportKnOptions() = default;

    void Reset();
    void CopyFrom(const CImportKnOptions& other) { *this = other; }
    CString SaveToString() const;
    BOOL LoadFromString(const char* pszText);

    int m_nRecordTypes = RECORD_TYPE_ANIMALS;
};
