// CImportQueuedLinks: the links of an import pass to records of the same register that
// may come later in the source, waiting for the end of the pass. A large import queues
// one or two for most of its rows (the sire and dam named before their own rows), so they
// are kept compactly: the link in a small entry, a plain text value in one shared buffer,
// and only values of other kinds as copies of their own.
#pragma once

#include "fields/field_ids.h"
#include "platform/core/afx.h"

#include <memory>
#include <string>
#include <vector>

class CFieldVal;
class CFieldValArray;

class CImportQueuedLinks {
public:
    CImportQueuedLinks();
    ~CImportQueuedLinks();
    CImportQueuedLinks(const CImportQueuedLinks&) = delete;
    CImportQueuedLinks& operator=(const CImportQueuedLinks&) = delete;

    // Queues the link of the record with copies of the values that identify its target.
    void Add(int nRegister, DWORD nRecord, EField nLinkField, const std::vector<const CFieldVal*>& values);
    INT_PTR GetSize() const { return INT_PTR(m_links.size()); }

    struct CLink {
        int nRegister;
        DWORD nRecord;
        EField nLinkField;
    };
    // The queued link, and copies of its values in values (emptied first).
    CLink Get(INT_PTR i, CFieldValArray& values) const;
    // Forgets the links queued after the first nSize.
    void TruncateTo(INT_PTR nSize);
    void Clear();

private:
    struct CEntry {
        CLink link;
        // The entry's values, m_values[nFirstValue] on.
        DWORD nFirstValue;
        DWORD nValueCount;
    };
    struct CValue {
        EField nField;
        // A plain text value: its text in m_texts; else the copy (m_others[nAt]).
        BOOL bText;
        DWORD nAt;
        DWORD nLength;
    };
    std::vector<CEntry> m_links;
    std::vector<CValue> m_values;
    std::string m_texts;
    std::vector<std::unique_ptr<CFieldVal>> m_others;
};
