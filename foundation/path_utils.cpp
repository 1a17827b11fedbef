/*
 * Builds, splits and compares path texts, asks the file system about them, and deletes folder
 * trees. The text functions work on the characters alone and never touch the disk; the query
 * functions give FALSE for a null or empty path. NormaliseFolderPath is the base: CombinePath
 * passes both parts through it, and MakeAbsolutePath and DeleteFolderContents build their paths
 * with CombinePath. IsPathInFolder and MakePathRelative compare or cut the text as given, so
 * callers normalise first.
 */
#include "foundation/path_utils.h"

#include "foundation/dir_list_array.h"
#include "foundation/file_kinds.h"
#include "foundation/mount_points.h"
#include "foundation/string_utils.h"

#include <cctype>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool StartsWithDrive(const char* text) { return text != nullptr && IsLetter(text[0]) && text[1] == ':'; }

} // namespace

CString NormaliseFolderPath(const char* path)
{
    if (path == nullptr)
        return CString();
    CString text(path);
    text.Replace('\\', '/');
    // Trimming comes before the drive test, because a leading blank would hide the letter at index
    // 0.
    TrimString(text);
    if (StartsWithDrive(text))
        text.SetAt(0, static_cast<char>(toupper(static_cast<unsigned char>(text[0]))));
    // The root test keeps "/" and "C:/" whole; without their slash they would no longer count as
    // roots. The empty test guards the index of the last character.
    if (!IsDriveRoot(text) && !text.IsEmpty() && text[text.GetLength() - 1] == '/')
        text.Truncate(text.GetLength() - 1);
    return text;
}

CString CombinePath(const char* folder, const char* name)
{
    // For example, "c:\data\" and "x\y" give "C:/data" and "x/y", joined as "C:/data/x/y". A root
    // already ends in "/", so it gets no second one.
    CString result = NormaliseFolderPath(folder);
    if (!result.IsEmpty() && result[result.GetLength() - 1] != '/')
        result += '/';
    return result + NormaliseFolderPath(name);
}

BOOL SplitPath(const char* path, CString* folder, CString* name)
{
    // Both outputs are emptied before the path is read, so `path` must not point into either of
    // them.
    if (folder != nullptr)
        folder->Empty();
    if (name != nullptr)
        name->Empty();
    if (path == nullptr || *path == '\0')
        return FALSE;
    // Any "/" wins over a later "\": "a/b\c" splits into "a" and "b\c".
    const char* cut = strrchr(path, '/');
    if (cut == nullptr)
        cut = strrchr(path, '\\');
    bool keep = false;
    if (cut == nullptr) {
        cut = strrchr(path, ':');
        keep = true;
    }
    if (cut == nullptr) {
        if (name != nullptr)
            *name = path;
        return TRUE;
    }
    // Only a colon is kept with the folder, so "C:file" gives "C:" and "file", while "a/b" gives
    // "a" and "b".
    if (folder != nullptr)
        *folder = CString(path, static_cast<int>(cut - path) + (keep ? 1 : 0));
    if (name != nullptr)
        *name = cut + 1;
    return TRUE;
}

BOOL SplitExtension(const char* name, CString* base, CString* extension)
{
    // Folders are not told apart from the name: "a.b/c" would split into "a" and "b/c", so pass a
    // bare file name.
    const char* dot = name != nullptr ? strrchr(name, '.') : nullptr;
    if (dot == nullptr)
        return FALSE;
    if (base != nullptr)
        *base = CString(name, static_cast<int>(dot - name));
    if (extension != nullptr)
        *extension = dot + 1;
    return TRUE;
}

CString MakeDriveRoot(char letter)
{
    CString root;
    root.Format("%c:/", toupper(static_cast<unsigned char>(letter)));
    return root;
}

BOOL IsDriveRoot(const char* text, char* letter)
{
    if (text == nullptr)
        return FALSE;
    if (strcmp(text, "/") == 0) {
        if (letter != nullptr)
            *letter = 0;
        return TRUE;
    }
    if (strlen(text) != 3 || !StartsWithDrive(text) || (text[2] != '/' && text[2] != '\\'))
        return FALSE;
    if (letter != nullptr)
        *letter = static_cast<char>(toupper(static_cast<unsigned char>(text[0])));
    return TRUE;
}

BOOL IsRelativePath(const char* path)
{
    // The order matters: path[1] is read only once path[0] is known not to be the terminator.
    if (path == nullptr || *path == '\0' || *path == '/' || *path == '\\' || path[1] == ':')
        return FALSE;
    return TRUE;
}

BOOL IsPathInFolder(const char* path, const char* folder)
{
    const char* p = path != nullptr ? path : "";
    const char* f = folder != nullptr ? folder : "";
    // An empty path lies only in an empty folder, and an empty folder holds nothing else.
    if (*p == '\0')
        return *f == '\0';
    if (*f == '\0')
        return FALSE;
    size_t n = strlen(f);
    if (strncmp(p, f, n) != 0)
        return FALSE;
    // A matching prefix is not enough: "/data2/x" starts with "/data", but its character 5 is "2",
    // not "/". A root carries its own separator, so there the prefix decides. Any other folder
    // must come without a trailing "/".
    return IsDriveRoot(f) || p[n] == '/';
}

CString MakePathRelative(const char* path, const char* folder)
{
    if (path == nullptr || *path == '\0')
        return CString();
    size_t n = folder != nullptr ? strlen(folder) : 0;
    if (n > strlen(path))
        return CString(path);
    // With "/data/a.txt" and "/data", n goes from 5 to 6 and "a.txt" remains. The length of a root
    // already covers its separator, so nothing more is skipped.
    if (n > 0 && !IsDriveRoot(folder) && (path[n] == '/' || path[n] == '\\'))
        ++n;
    return CString(path + n);
}

CString MakeAbsolutePath(const char* path, const char* folder)
{
    if (IsRelativePath(path) && folder != nullptr && *folder != '\0')
        return CombinePath(folder, path);
    return CString(path != nullptr ? path : "");
}

BOOL FileExists(const char* path)
{
    CFileStatus status;
    if (path == nullptr || *path == '\0' || !CFile::GetStatus(path, status))
        return FALSE;
    return (status.m_attribute & (CFile::directory | CFile::volume | CFile::hidden | CFile::system)) == 0;
}

BOOL IsFolder(const char* path)
{
    if (path == nullptr || *path == '\0')
        return FALSE;
    DWORD attributes = GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

BOOL IsWritableFolder(const char* path)
{
    return IsFolder(path) && ::access(CStringToUtf8(CString(path)).c_str(), W_OK) == 0;
}

BOOL IsWritableFile(const char* path)
{
    CFileStatus status;
    // The status is read again because FileExists keeps its own copy to itself.
    return FileExists(path) && CFile::GetStatus(path, status) && (status.m_attribute & CFile::readOnly) == 0;
}

BOOL IsOnRemovableDrive(const char* path)
{
    if (!FileExists(path))
        return FALSE;
    UINT type = GetDriveTypeOfPath(path);
    return type == DRIVE_REMOVABLE || type == DRIVE_CDROM;
}

BOOL HasFileKind(const char* path, int kind) { return FileKindFromExtension(path) == kind; }

BOOL IsSymbolicLink(const char* path)
{
    // lstat describes the link itself; stat would follow it and report the target, so a link would
    // go unnoticed. A link whose target is gone still counts.
    struct stat st {};
    return path != nullptr && ::lstat(CStringToUtf8(CString(path)).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

void DeleteFolderContents(const char* folder)
{
    // a link to a folder is removed as a link: following it would delete
    // files outside the tree
    if (IsSymbolicLink(folder)) {
        ::unlink(CStringToUtf8(CString(folder)).c_str());
        return;
    }
    CDirListArray list;
    if (!list.AddMatches(CombinePath(folder, "*.*")))
        return;
    // The list is complete before the first deletion, so removing entries does not disturb the
    // listing. Sub-folders go through this same function, which repeats the link test for each of
    // them.
    for (int i = 0; i < list.GetCount(); ++i) {
        CString path = CombinePath(folder, list.GetAt(i)->cFileName);
        if (list.IsFolderAt(i))
            DeleteFolderContents(path);
        else
            DeleteFile(path);
    }
    // RemoveDirectory takes only an empty folder, so an entry that was not listed or could not be
    // deleted keeps the folder in place.
    RemoveDirectory(folder);
}
