// CImportRecord: the record an import format delivers, as the engine holds it while it
// is shown and imported: field values, each with the link it describes (0 for a field
// of the record itself, else the link field whose target record the value describes,
// the owner's surname say), the register they belong to and the existing record the
// import decided to update.
#pragma once

#include "fields/field_ids.h"
#include "fields/field_val.h"

#include <vector>

class CReg;

class CImportRecord {
public:
    CImportRecord();
    ~CImportRecord();
    CImportRecord(const CImportRecord&) = delete;
    CImportRecord& operator=(const CImportRecord&) = delete;

    // Values deleted, links emptied, no register, no existing record.
    void Clear();
    // Takes the value: it replaces the value of the same field that describes the same
    // link, else it is appended.
    void AddValue(CFieldVal* pValue, EField nLink);

    INT_PTR GetCount() const { return m_values.GetSize(); }
    CFieldVal* GetValue(INT_PTR i) const { return m_values.GetAt(i); }
    EField GetLink(INT_PTR i) const { return m_links[size_t(i)]; }
    BOOL IsEmpty() const { return m_values.GetSize() == 0; }
    // The distinct links (not 0) the values describe, in the order of their first value.
    std::vector<EField> GetLinkFields() const;

    CFieldValArray m_values;
    std::vector<EField> m_links;
    CReg* m_pRegister;
    DWORD m_nExisting;
};
