/*
 * Reads a folder in one go and then walks the result. FindFile collects and sorts the matching
 * entries into m_entries, with size, times and permissions as they were at that moment;
 * FindNextFile moves m_next along them, and the getters read the entry that Current picks. Until
 * FindNextFile has been called, and after Close, Current gives null and the getters here answer
 * empty, zero or FALSE. Changes on disk show only after another FindFile.
 */
#include "platform/core/file_find.h"

#include "platform/core/file.h"
#include "platform/core/native_path_text.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFileFind, CObject)

namespace {

// When a character fails after a '*', the star takes one more character and matching resumes
// behind it. Mask "*ab" on "aab": 'a' fits, 'b' fails on the second 'a', so the star takes the
// first 'a' and "ab" then fits.
bool Match(const char* mask, const char* name)
{
    // Iterative matching with one backtrack point for the last '*'.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*mask == '*') {
            star = mask++;
            resume = name;
        } else if (*mask == '?' || (*mask && CharLower1252(*mask) == CharLower1252(*name))) {
            ++mask;
            ++name;
        } else if (star) {
            mask = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "abc*" fits "abc".
    while (*mask == '*')
        ++mask;
    return *mask == '\0';
}

} // namespace

BOOL AfxMatchWildcard(LPCTSTR mask, LPCTSTR name)
{
    if (mask == nullptr || name == nullptr)
        return FALSE;
    // Match would demand a dot here and miss a name such as "README".
    if (std::strcmp(mask, "*.*") == 0)
        return TRUE;
    return Match(mask, name);
}

BOOL CFileFind::FindFile(LPCTSTR name, DWORD)
{
    Close();
    CString pattern(name == nullptr || *name == '\0' ? "*.*" : name);
    int cut = -1;
    for (int i = 0; i < pattern.GetLength(); ++i)
        if (pattern[i] == '/' || pattern[i] == '\\')
            cut = i;
    const CString mask = pattern.Mid(cut + 1);
    if (cut < 0) {
        char cwd[PATH_MAX];
        m_root = ::getcwd(cwd, sizeof cwd) ? CStringFromUtf8(cwd) : CString(".");
    } else {
        m_root = cut == 0 ? CString("/") : pattern.Left(cut);
    }
    const std::string folder = CStringToUtf8(m_root);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return FALSE;
    while (const dirent* d = ::readdir(dir)) {
        // A name the program cannot keep would lead to another file or to none.
        const CNativePathText entryName = AfxPathFromNative(d->d_name);
        if (!entryName.IsWhole() || !AfxMatchWildcard(mask, entryName.text))
            continue;
        // Built from the raw bytes of the entry, not from its converted text, so that the system
        // is asked about this very file.
        const std::string full = folder + (folder.size() && folder.back() == '/' ? "" : "/") + d->d_name;
        struct stat st {};
        // A link whose target is gone fails stat; lstat then describes the link itself, so it is
        // still listed.
        if (::stat(full.c_str(), &st) != 0 && ::lstat(full.c_str(), &st) != 0)
            continue;
        Entry e;
        e.name = entryName.text;
        e.directory = S_ISDIR(st.st_mode);
        e.readOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
        e.size = e.directory ? 0 : static_cast<ULONGLONG>(st.st_size);
        e.mtime = st.st_mtime;
        e.atime = st.st_atime;
        e.ctime = st.st_ctime;
        m_entries.push_back(std::move(e));
    }
    ::closedir(dir);
    std::sort(m_entries.begin(), m_entries.end(),
              [](const Entry& a, const Entry& b) { return a.name.Compare(b.name) < 0; });
    return !m_entries.empty();
}

BOOL CFileFind::FindNextFile()
{
    // With two entries the first call sets m_next to 1 and returns TRUE, the second sets 2 and
    // returns FALSE; further calls stay on the last entry.
    if (m_next < m_entries.size())
        ++m_next;
    m_started = true;
    return m_next < m_entries.size();
}

void CFileFind::Close()
{
    m_entries.clear();
    m_next = 0;
    m_started = false;
    m_root.Empty();
}

const CFileFind::Entry* CFileFind::Current() const
{
    if (!m_started || m_next == 0 || m_next > m_entries.size())
        return nullptr;
    // Points into m_entries, so it is good only until the next FindFile or Close.
    return &m_entries[m_next - 1];
}

CString CFileFind::GetFileName() const
{
    const Entry* e = Current();
    return e ? e->name : CString();
}

CString CFileFind::GetFilePath() const
{
    const Entry* e = Current();
    if (e == nullptr)
        return CString();
    if (m_root.IsEmpty() || m_root[m_root.GetLength() - 1] == '/')
        return m_root + e->name;
    return m_root + "/" + e->name;
}

CString CFileFind::GetFileTitle() const { return AfxFileTitleOfName(GetFileName()); }

ULONGLONG CFileFind::GetLength() const
{
    const Entry* e = Current();
    return e ? e->size : 0;
}

BOOL CFileFind::GetLastWriteTime(CTime& time) const
{
    const Entry* e = Current();
    if (e == nullptr)
        return FALSE;
    time = CTime(e->mtime);
    return TRUE;
}

BOOL CFileFind::GetLastAccessTime(CTime& time) const
{
    const Entry* e = Current();
    if (e == nullptr)
        return FALSE;
    time = CTime(e->atime);
    return TRUE;
}

BOOL CFileFind::GetCreationTime(CTime& time) const
{
    const Entry* e = Current();
    if (e == nullptr)
        return FALSE;
    time = CTime(e->ctime);
    return TRUE;
}

BOOL CFileFind::IsDirectory() const
{
    const Entry* e = Current();
    return e && e->directory;
}

BOOL CFileFind::IsDots() const
{
    const Entry* e = Current();
    return e && e->directory && (e->name == "." || e->name == "..");
}

BOOL CFileFind::IsReadOnly() const
{
    const Entry* e = Current();
    return e && e->readOnly;
}

BOOL CFileFind::IsHidden() const
{
    const Entry* e = Current();
    // The length test keeps "." out, the last comparison "..".
    return e && e->name.GetLength() > 1 && e->name[0] == '.' && e->name != "..";
}

BOOL CFileFind::MatchesMask(DWORD mask) const
{
    DWORD attributes = 0;
    if (IsDirectory())
        attributes |= CFile::directory;
    if (IsReadOnly())
        attributes |= CFile::readOnly;
    if (IsHidden())
        attributes |= CFile::hidden;
    // A mask of CFile::normal is 0 and so never matches.
    return (attributes & mask) != 0;
}
