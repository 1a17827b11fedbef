/*
 * Reads and writes the application's settings as registry values below a path built from the names
 * held in Names(). The readers open a section without creating it and fall back to the caller's
 * default; WriteValue and AfxProfileChangeStrings go through AfxProfileGetSectionKey, which
 * creates what is missing. The names are looked up at each call, so they should be set before the
 * first setting is read, or earlier reads go to another path. Each handle opened for an operation
 * is closed before it returns.
 */
#include "platform/core/profile.h"

#include <cstring>
#include <string>
#include <unistd.h>

namespace {

struct ProfileNames {
    CString appName;
    CString registryKey;
    CString profileName;
};

// Built at the first call, so the names can be set or asked for even during static initialisation.
ProfileNames& Names()
{
    static ProfileNames names;
    return names;
}

CString ProgramName()
{
    char path[4096];
    // readlink adds no NUL, so one byte is held back for it. A failure or an empty result gives
    // the fixed name.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return CString("Stirpex");
    path[n] = '\0';
    const char* slash = std::strrchr(path, '/');
    return CStringFromUtf8(slash != nullptr ? slash + 1 : path);
}

// The section's key opened for reading only; NULL when it does not exist.
HKEY OpenSectionForReading(LPCTSTR section)
{
    if (section == nullptr)
        return nullptr;
    // Opened, not created, so that asking for a setting leaves no empty section behind.
    const CString path = AfxProfileGetAppRegistryPath() + "\\" + section;
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

// Reads a value of one type into `out`; FALSE when it is missing or of another type.
BOOL ReadValue(LPCTSTR section, LPCTSTR entry, DWORD wantedType, std::string& out)
{
    HKEY key = OpenSectionForReading(section);
    if (key == nullptr)
        return FALSE;
    DWORD type = 0;
    DWORD size = 0;
    // The first query, without a buffer, gives only type and size; a value of the wrong type is
    // refused before any memory is set aside for it.
    BOOL ok = RegQueryValueEx(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == wantedType;
    if (ok) {
        out.assign(size, '\0');
        // The value may change between the two queries, so its type is tested again. One that has
        // grown does not fit and counts as missing; one that has shrunk is cut to its new size
        // below.
        ok = RegQueryValueEx(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(out.data()), &size) == ERROR_SUCCESS &&
             type == wantedType;
        out.resize(size);
    }
    RegCloseKey(key);
    return ok;
}

BOOL WriteValue(LPCTSTR section, LPCTSTR entry, DWORD type, const BYTE* data, DWORD size)
{
    HKEY key = AfxProfileGetSectionKey(section);
    if (key == nullptr)
        return FALSE;
    const LONG rc = RegSetValueEx(key, entry, 0, type, data, size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

} // namespace

void AfxProfileSetAppName(LPCTSTR appName) { Names().appName = appName != nullptr ? appName : ""; }

CString AfxProfileGetAppName()
{
    // The name found is kept, so the program file is asked for only once unless the name is set
    // back to empty.
    if (Names().appName.IsEmpty())
        Names().appName = ProgramName();
    return Names().appName;
}

void AfxProfileSetRegistryKey(LPCTSTR registryKey, LPCTSTR profileName)
{
    Names().registryKey = registryKey != nullptr ? registryKey : "";
    Names().profileName = profileName != nullptr ? profileName : "";
}

CString AfxProfileGetRegistryKey() { return Names().registryKey; }

CString AfxProfileGetProfileName()
{
    return Names().profileName.IsEmpty() ? AfxProfileGetAppName() : Names().profileName;
}

CString AfxProfileGetAppRegistryPath()
{
    // With the registry key "Maker" and the profile "App" this gives "Software\Maker\App"; with no
    // registry key, "Software\App".
    CString path = "Software\\";
    if (!Names().registryKey.IsEmpty())
        path += Names().registryKey + "\\";
    return path + AfxProfileGetProfileName();
}

HKEY AfxProfileGetAppRegistryKey()
{
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, AfxProfileGetAppRegistryPath(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                       KEY_READ | KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

HKEY AfxProfileGetSectionKey(LPCTSTR section)
{
    if (section == nullptr)
        return nullptr;
    // The application's key serves only as the parent and is closed whether or not the section
    // opens; the section's handle does not depend on it.
    HKEY app = AfxProfileGetAppRegistryKey();
    if (app == nullptr)
        return nullptr;
    HKEY key = nullptr;
    const LONG rc =
        RegCreateKeyEx(app, section, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
    RegCloseKey(app);
    return rc == ERROR_SUCCESS ? key : nullptr;
}

UINT AfxProfileGetInt(LPCTSTR section, LPCTSTR entry, int defaultValue)
{
    std::string data;
    // Any size but four bytes gives the default too. A default of -1 comes back as 0xFFFFFFFF.
    if (!ReadValue(section, entry, REG_DWORD, data) || data.size() != 4)
        return static_cast<UINT>(defaultValue);
    DWORD value = 0;
    std::memcpy(&value, data.data(), 4);
    return value;
}

CString AfxProfileGetString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue)
{
    std::string data;
    if (!ReadValue(section, entry, REG_SZ, data))
        return CString(defaultValue != nullptr ? defaultValue : "");
    // The stored bytes include the closing NUL: "abc" is read as four bytes and cut to three.
    const std::size_t nul = data.find('\0');
    if (nul != std::string::npos)
        data.resize(nul);
    return CString(data.c_str());
}

// A value of zero bytes is still a success: one byte is allocated, so *data is not null, and
// *bytes is 0. On success the caller must free the block even then.
BOOL AfxProfileGetBinary(LPCTSTR section, LPCTSTR entry, BYTE** data, UINT* bytes)
{
    if (data == nullptr || bytes == nullptr)
        return FALSE;
    *data = nullptr;
    *bytes = 0;
    std::string block;
    if (!ReadValue(section, entry, REG_BINARY, block))
        return FALSE;
    *data = new BYTE[block.empty() ? 1 : block.size()];
    std::memcpy(*data, block.data(), block.size());
    *bytes = static_cast<UINT>(block.size());
    return TRUE;
}

BOOL AfxProfileWriteInt(LPCTSTR section, LPCTSTR entry, int value)
{
    // Refused here because the registry takes a null name for the value with the empty name.
    if (entry == nullptr)
        return FALSE;
    const auto dword = static_cast<DWORD>(value);
    return WriteValue(section, entry, REG_DWORD, reinterpret_cast<const BYTE*>(&dword), sizeof dword);
}

// The null arguments choose the operation: no entry deletes the section, no value deletes the
// entry, and otherwise the text is stored. Deleting something that is not there gives FALSE.
BOOL AfxProfileWriteString(LPCTSTR section, LPCTSTR entry, LPCTSTR value)
{
    if (section == nullptr)
        return FALSE;
    if (entry == nullptr) {
        HKEY app = AfxProfileGetAppRegistryKey();
        if (app == nullptr)
            return FALSE;
        const LONG rc = RegDeleteKey(app, section);
        RegCloseKey(app);
        return rc == ERROR_SUCCESS;
    }
    if (value == nullptr) {
        // Opened for reading first: AfxProfileGetSectionKey alone would create a missing section
        // just to delete an entry from it.
        HKEY key = OpenSectionForReading(section);
        if (key == nullptr)
            return FALSE;
        RegCloseKey(key);
        key = AfxProfileGetSectionKey(section);
        if (key == nullptr)
            return FALSE;
        const LONG rc = RegDeleteValue(key, entry);
        RegCloseKey(key);
        return rc == ERROR_SUCCESS;
    }
    return WriteValue(section, entry, REG_SZ, reinterpret_cast<const BYTE*>(value),
                      static_cast<DWORD>(std::strlen(value) + 1));
}

BOOL AfxProfileWriteBinary(LPCTSTR section, LPCTSTR entry, const BYTE* data, UINT bytes)
{
    if (entry == nullptr || (data == nullptr && bytes > 0))
        return FALSE;
    return WriteValue(section, entry, REG_BINARY, data, bytes);
}

BOOL AfxProfileChangeStrings(LPCTSTR section, const std::vector<CString>& entries,
                             const std::function<void(std::vector<CString>& texts)>& change)
{
    HKEY key = AfxProfileGetSectionKey(section);
    if (key == nullptr)
        return FALSE;
    // Reading, `change` and writing back all happen inside the one AfxRegChangeValues call, under
    // the registry's lock; `change` should therefore be short.
    const LONG rc = AfxRegChangeValues(key, [&](RegistryKeyNode& node) -> LONG {
        std::vector<CString> texts;
        for (const CString& entry : entries) {
            const RegistryValue* value = node.FindValue(static_cast<LPCTSTR>(entry));
            texts.emplace_back(value != nullptr && value->type == REG_SZ ? value->data.c_str() : "");
        }
        change(texts);
        // Texts and entries go by position. If `change` leaves fewer texts than entries, the
        // missing ones count as empty and those entries are deleted; surplus texts are ignored.
        // The node is written directly, so the closing NUL that RegSetValueEx would see to is
        // added here.
        for (size_t i = 0; i < entries.size(); ++i) {
            const CString text = i < texts.size() ? texts[i] : CString();
            if (text.IsEmpty())
                node.RemoveValue(static_cast<LPCTSTR>(entries[i]));
            else
                node.SetValue(static_cast<LPCTSTR>(entries[i]), REG_SZ, std::string(text.GetString()) + '\0');
        }
        // Success even when nothing differs: AfxRegChangeValues compares the values and marks a
        // change only if there is one.
        return ERROR_SUCCESS;
    });
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}
