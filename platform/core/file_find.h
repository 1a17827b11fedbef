// CFileFind: the files of one folder whose names match a wildcard mask.
//
// FindFile("folder/*.ext") collects the matches ('*' any run of characters,
// '?' one character, letters of either case; "*.*" matches every name) in
// name order. As in the class library, FindNextFile must be called before the
// first file can be looked at; it returns FALSE when it moved to the last
// file, which can still be looked at. "." and ".." are found like any other
// name; IsDots tells them apart. A name with characters that the program cannot
// keep (native_path_text.h) is not found: its text would name another file or none.
#pragma once

#include "platform/core/object.h"
#include "platform/core/time_value.h"
#include "platform/core/win_string.h"

#include <vector>

class CFileFind : public CObject {
    DECLARE_DYNAMIC(CFileFind)
public:
    CFileFind() = default;
    ~CFileFind() override = default;

    // FALSE when nothing matches (or the folder cannot be read).
    virtual BOOL FindFile(LPCTSTR name = nullptr, DWORD unused = 0);
    virtual BOOL FindNextFile();
    void Close();

    CString GetFileName() const;
    CString GetFilePath() const;
    CString GetFileTitle() const;
    // The folder searched, without a trailing '/'.
    CString GetRoot() const { return m_root; }
    ULONGLONG GetLength() const;
    BOOL GetLastWriteTime(CTime& time) const;
    BOOL GetLastAccessTime(CTime& time) const;
    BOOL GetCreationTime(CTime& time) const;

    BOOL IsDirectory() const;
    BOOL IsDots() const;
    BOOL IsReadOnly() const;
    BOOL IsHidden() const;
    BOOL IsSystem() const { return FALSE; }
    BOOL IsArchived() const { return FALSE; }
    BOOL IsNormal() const { return !IsDirectory() && !IsReadOnly() && !IsHidden(); }
    BOOL IsTemporary() const { return FALSE; }
    BOOL IsCompressed() const { return FALSE; }
    // TRUE when the file has any of the CFile::Attribute bits in mask.
    BOOL MatchesMask(DWORD mask) const;

private:
    struct Entry {
        CString name;
        bool directory;
        bool readOnly;
        ULONGLONG size;
        std::time_t mtime, atime, ctime;
    };
    const Entry* Current() const;

    CString m_root;
    std::vector<Entry> m_entries;
    size_t m_next = 0; // entries handed out so far
    bool m_started = false;
};

// TRUE when name matches the wildcard mask ('*', '?', case ignored; "*.*" is everything).
BOOL AfxMatchWildcard(LPCTSTR mask, LPCTSTR name);
