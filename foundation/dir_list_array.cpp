#include "foundation/dir_list_array.h"

#include "foundation/byte_buffer.h"

#include <cstring>

CDirListArray::~CDirListArray() { RemoveAll(); }

void CDirListArray::Add(DIR_LIST_ENTRY* entry)
{
    if (m_nCount == m_nCapacity) {
        int capacity = m_nCapacity <= 32 ? m_nCapacity + 32 : m_nCapacity * 2;
        m_ppEntries = static_cast<DIR_LIST_ENTRY**>(
            ReallocOrThrow(m_ppEntries, sizeof(DIR_LIST_ENTRY*) * static_cast<size_t>(capacity)));
        m_nCapacity = capacity;
    }
    m_ppEntries[m_nCount++] = entry;
}

void CDirListArray::RemoveAll()
{
    for (int i = 0; i < m_nCount; ++i)
        delete m_ppEntries[i];
    free(m_ppEntries);
    m_ppEntries = nullptr;
    m_nCount = 0;
    m_nCapacity = 0;
}

BOOL CDirListArray::AddMatches(const char* pattern)
{
    CFileFind finder;
    if (pattern == nullptr || !finder.FindFile(pattern))
        return FALSE;
    BOOL more = TRUE;
    while (more) {
        more = finder.FindNextFile();
        CString name = finder.GetFileName();
        if (name.IsEmpty() || name[0] == '.' || finder.IsHidden() || finder.IsSystem())
            continue;
        DIR_LIST_ENTRY* entry = new DIR_LIST_ENTRY;
        memset(entry, 0, sizeof(*entry));
        entry->dwFileAttributes = finder.IsDirectory() ? FILE_ATTRIBUTE_DIRECTORY : 0;
        if (finder.IsReadOnly())
            entry->dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
        if (entry->dwFileAttributes == 0)
            entry->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
        CTime time;
        if (finder.GetCreationTime(time))
            entry->ftCreationTime = AfxFileTimeFromUnix(time.GetTime());
        if (finder.GetLastAccessTime(time))
            entry->ftLastAccessTime = AfxFileTimeFromUnix(time.GetTime());
        if (finder.GetLastWriteTime(time))
            entry->ftLastWriteTime = AfxFileTimeFromUnix(time.GetTime());
        ULONGLONG size = finder.GetLength();
        entry->nFileSizeHigh = static_cast<DWORD>(size >> 32);
        entry->nFileSizeLow = static_cast<DWORD>(size);
        strncpy(entry->cFileName, name, MAX_PATH - 1);
        Add(entry);
    }
    return TRUE;
}
