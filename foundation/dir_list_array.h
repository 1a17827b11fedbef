// CDirListArray: owned copies of the entries of a folder listing, in the
// order the search returns them.
#pragma once

#include "platform/core/core.h"

// One folder entry as a file search reports it.
struct DIR_LIST_ENTRY {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};

class CDirListArray {
public:
    CDirListArray() = default;
    CDirListArray(const CDirListArray&) = delete;
    CDirListArray& operator=(const CDirListArray&) = delete;
    virtual ~CDirListArray();

    int GetCount() const { return m_nCount; }
    const DIR_LIST_ENTRY* GetAt(int index) const { return m_ppEntries[index]; }
    BOOL IsFolderAt(int index) const { return (m_ppEntries[index]->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

    // Adds a copy of every entry matching the pattern ("folder/*.*"), except
    // names starting with "." and hidden or system entries. FALSE when the
    // search finds nothing at all (not even "." of an existing folder).
    BOOL AddMatches(const char* pattern);
    // Takes ownership of the entry.
    void Add(DIR_LIST_ENTRY* entry);
    void RemoveAll();

private:
    DIR_LIST_ENTRY** m_ppEntries = nullptr;
    int m_nCount = 0;
    int m_nCapacity = 0;
};
