// CImportOPSXCachedRecord: one record read from an interchange (OPSX) file, the values
// its fields receive, handed to the import as a unit. Each value belongs to the record
// itself (link 0) or, through a link field, to the record that link will name (the
// breeder's surname arrives as a contact surname with the breeder link). A second value
// of the same field through the same link replaces the first.
//
// COpsxImportRow is one "f" element of the record as read, in file order: the raw
// material of the record type's own import rules (name groups, notes, full names).
#pragma once

#include "fields/field_ids.h"
#include "fields/field_val.h"

#include <vector>

struct COpsxImportRow {
    int nFid = 0;
    int nGroup = 0; // the "g" element holding it, counted from 1 in the record; 0 none
    CString strType;
    CString strFormat;
    CString strShort;
    CString strText;
};
using COpsxImportRows = std::vector<COpsxImportRow>;

class CImportOPSXCachedRecord {
public:
    explicit CImportOPSXCachedRecord(int nRegisterPosition = 0) : m_nRegisterPosition(nRegisterPosition) {}

    int GetRegisterPosition() const { return m_nRegisterPosition; }
    INT_PTR GetCount() const { return m_values.GetSize(); }
    CFieldVal* GetValue(INT_PTR nIndex) const { return m_values[nIndex]; }
    EField GetLinkField(INT_PTR nIndex) const { return m_linkFields[size_t(nIndex)]; }
    // Hands the value over to the caller; the record is only to be destroyed after that.
    CFieldVal* DetachValue(INT_PTR nIndex) { return m_values.Detach(nIndex); }

    // Takes ownership of the value.
    void AddValue(CFieldVal* pValue, EField nLinkField = field_none);
    // A new text value of the field (through the link).
    void AddText(EField nField, LPCTSTR pszText, EField nLinkField = field_none);
    // The set value of the field held for the record itself or through the link.
    CFieldVal* FindValue(EField nField, EField nLinkField = field_none) const;
    BOOL HoldsValue(EField nField, EField nLinkField = field_none) const
    {
        return FindValue(nField, nLinkField) != nullptr;
    }

private:
    int m_nRegisterPosition;
    CFieldValArray m_values;
    std::vector<EField> m_linkFields;
};
