// A most-recently-used list of texts (newest first, at most 9), kept in the
// registry, in a compact text or in an archive.
#pragma once

#include "ui/window_placement.h"

class CRecentlyUsedItems : public CRegPersistObject {
    DECLARE_SERIAL(CRecentlyUsedItems)
public:
    CRecentlyUsedItems();

    void Add(const char* text);
    void RemoveAt(int index);
    int GetCount() const { return static_cast<int>(m_aItems.GetSize()); }
    CString GetAt(int index) const { return m_aItems[index]; }

    BOOL LoadFromText(const char* text);
    CString SaveToText() const;
    BOOL ExchangeWithRegistry(BOOL save, CRegistryKey* key, void* unused) override;
    void Serialize(CArchive& ar) override;

    // Non-zero: the items are paths, normalised before they are added.
    DWORD m_nMode;
    CStringArray m_aItems;
    DWORD m_nMax;
};

// A path as the lists keep it: trimmed, without a trailing separator except
// at a root ("/" or a drive root such as "C:\"); Windows paths keep
// backslashes, POSIX paths slashes.
CString NormaliseListPath(const char* path);
