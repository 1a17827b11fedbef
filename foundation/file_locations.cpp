#include "foundation/file_locations.h"

#include "foundation/path_utils.h"
#include "foundation/special_folders.h"
#include "foundation/string_utils.h"
#include "platform/gui/shell.h"

#include <cstdlib>
#include <cstring>

CString g_strDefaultPictureFolder;

CString GetEnvironmentString(const char* name, const char* defaultValue)
{
    const char* value = name != nullptr ? getenv(name) : nullptr;
    if (value == nullptr || *value == '\0')
        return CString(defaultValue != nullptr ? defaultValue : "");
    return CStringFromUtf8(value);
}

CString GetInstallFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileName(nullptr, path, MAX_PATH);
    CString folder;
    SplitPath(path, &folder, nullptr);
    return folder;
}

CString GetMyPicturesFolder()
{
    if (!g_strDefaultPictureFolder.IsEmpty())
        return g_strDefaultPictureFolder;
    return GetSpecialFolderPath(CSIDL_MYPICTURES | CSIDL_FLAG_CREATE);
}

CString ResolveInInstallDir(const char* path)
{
    CString name = NormaliseFolderPath(path);
    if (!name.IsEmpty() && IsRelativePath(name))
        name = CombinePath(GetInstallFolder(), name);
    return name;
}

FILE* OpenFileInInstallDir(const char* path, const char* mode)
{
    const CString name = ResolveInInstallDir(path);
    if (name.IsEmpty() || mode == nullptr)
        return nullptr;
    return fopen(CStringToUtf8(name).c_str(), mode);
}

void CloseFile(FILE* file)
{
    if (file != nullptr)
        fclose(file);
}

CString ToOwnPictureFileName(const char* path)
{
    static const char* const s_endings[] = {".jpg", ".jpe", ".jpeg", ".bmp", ".wmf", ".emf"};
    CString text(path != nullptr ? path : "");
    int length = text.GetLength();
    for (const char* ending : s_endings) {
        int n = static_cast<int>(strlen(ending));
        if (n < length && CompareNoCase1252(text.Right(n), ending) == 0)
            return text.Left(length - n) + ".qgf";
    }
    return text;
}
