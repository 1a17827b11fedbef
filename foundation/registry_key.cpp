/*
 * Holds one registry key handle and keeps the program-wide path and root that key names are
 * relative to. Open joins path and subkey, opens or creates the key and passes the handle to
 * Attach, which closes the previous one first. The value methods work on that handle and turn
 * registry errors into FALSE. CopyTree hands over to CopyKey, which copies the values of a key and
 * then calls itself for the subkeys. Changing the application path affects later opens, not keys
 * already open.
 */
#include "foundation/registry_key.h"

#include "platform/core/byte_order.h"

#include <cstring>
#include <vector>

namespace {

struct AppRegistryPath {
    CString path{"Software\\companyname\\appname\\"};
    HKEY root = HKEY_LOCAL_MACHINE;
};

AppRegistryPath& AppPath()
{
    // Built on the first call, so the path is ready even when another file's static initialiser
    // asks for it.
    static AppRegistryPath s_path;
    return s_path;
}

} // namespace

CString GetAppRegistryPath() { return AppPath().path; }

HKEY GetAppRegistryRootKey() { return AppPath().root; }

void SetAppRegistryPath(const char* path, HKEY root)
{
    // Open appends the subkey without adding a separator, so a path that isn't empty has to end in
    // a backslash.
    AppPath().path = path != nullptr ? path : "";
    AppPath().root = root;
}

CRegistryKey::~CRegistryKey() { Close(); }

BOOL CRegistryKey::Open(const char* subKey, BOOL openOnly, REGSAM access, REGSAM extraAccess, const char* basePath,
                        HKEY root)
{
    // NULL and "" differ here: NULL selects the application path, "" makes the subkey relative to
    // the root alone.
    CString name = basePath != nullptr ? CString(basePath) : GetAppRegistryPath();
    if (subKey != nullptr)
        name += subKey;
    if (root == nullptr)
        root = GetAppRegistryRootKey();

    auto attempt = [&](REGSAM sam, HKEY* result) -> LONG {
        if (openOnly)
            return RegOpenKeyEx(root, name, 0, sam, result);
        DWORD disposition = 0;
        return RegCreateKeyEx(root, name, 0, nullptr, REG_OPTION_NON_VOLATILE, sam, nullptr, result, &disposition);
    };
    HKEY key = nullptr;
    LONG rc = attempt(access | extraAccess, &key);
    // The extra rights are optional: when they are refused, the key is tried once more with the
    // plain access. Other errors are final.
    if (rc == ERROR_ACCESS_DENIED && extraAccess != 0)
        rc = attempt(access, &key);
    if (rc != ERROR_SUCCESS)
        return FALSE;
    // Reached only on success, so a failed Open leaves the key held before untouched.
    Attach(key);
    return TRUE;
}

BOOL CRegistryKey::OpenSubKey(const char* subKey, CRegistryKey& holder, BOOL openOnly, REGSAM access,
                              REGSAM extraAccess) const
{
    // The empty base path keeps the application path out of the name. A key must be open here,
    // because a NULL root would make Open fall back to the application's root key.
    return holder.Open(subKey, openOnly, access, extraAccess, "", m_hKey);
}

void CRegistryKey::Attach(HKEY key)
{
    Close();
    m_hKey = key;
}

LONG CRegistryKey::Close()
{
    if (m_hKey == nullptr)
        return 0;
    LONG rc = RegCloseKey(m_hKey);
    // The handle is forgotten only once it is really closed; a further Close then returns 0.
    if (rc == ERROR_SUCCESS)
        m_hKey = nullptr;
    return rc;
}

BOOL CRegistryKey::ReadDWord(const char* name, DWORD* value) const
{
    DWORD type = 0;
    DWORD size = sizeof(DWORD);
    BYTE data[sizeof(DWORD)];
    // The value must be exactly four bytes long; its type is not compared.
    if (RegQueryValueEx(m_hKey, name, nullptr, &type, data, &size) != ERROR_SUCCESS || size != sizeof(DWORD))
        return FALSE;
    *value = ReadLE32(data);
    return TRUE;
}

BOOL CRegistryKey::WriteDWord(const char* name, DWORD value)
{
    BYTE data[4];
    WriteLE32(data, value);
    return RegSetValueEx(m_hKey, name, 0, REG_DWORD, data, 4) == ERROR_SUCCESS;
}

BOOL CRegistryKey::ReadString(const char* name, CString& text) const
{
    DWORD type = 0, size = 0;
    if (RegQueryValueEx(m_hKey, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ || size == 0)
        return FALSE;
    // Registry texts may be stored without their closing NUL, hence the spare zero byte and the
    // bounded length: "abc" stored in 3 bytes or in 4 reads as the same 3 characters.
    std::vector<BYTE> data(size + 1, 0);
    if (RegQueryValueEx(m_hKey, name, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
        return FALSE;
    text = CString(reinterpret_cast<const char*>(data.data()),
                   static_cast<int>(strnlen(reinterpret_cast<const char*>(data.data()), size)));
    return TRUE;
}

BOOL CRegistryKey::WriteString(const char* name, const char* text)
{
    if (text == nullptr)
        text = "";
    return RegSetValueEx(m_hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                         static_cast<DWORD>(strlen(text))) == ERROR_SUCCESS;
}

BOOL CRegistryKey::DeleteValue(const char* name) { return RegDeleteValue(m_hKey, name) == ERROR_SUCCESS; }

namespace {

BOOL CopyKey(HKEY source, HKEY target, BOOL recursive)
{
    DWORD subKeys = 0, maxSubKey = 0, values = 0, maxValueName = 0, maxData = 0;
    if (RegQueryInfoKey(source, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr, &values, &maxValueName,
                        &maxData, nullptr, nullptr) != ERROR_SUCCESS)
        return FALSE;
    // The reported maxima leave out the closing NUL and count characters, which can take two bytes
    // each in a double-byte code page.
    std::vector<char> keyName(2 * static_cast<size_t>(maxSubKey) + 1);
    std::vector<char> valueName(2 * static_cast<size_t>(maxValueName) + 1);
    std::vector<BYTE> data(static_cast<size_t>(maxData) + 1);

    for (DWORD i = 0; i < values; ++i) {
        // Both sizes go in as capacity and come back as the actual length, so they are set afresh
        // for each value.
        DWORD nameLength = static_cast<DWORD>(valueName.size());
        DWORD dataSize = static_cast<DWORD>(data.size());
        DWORD type = 0;
        if (RegEnumValue(source, i, valueName.data(), &nameLength, nullptr, &type, data.data(), &dataSize) !=
            ERROR_SUCCESS)
            return FALSE;
        // A value of the same name in the target is overwritten. When a later step fails, what was
        // copied until then remains.
        if (RegSetValueEx(target, valueName.data(), 0, type, data.data(), dataSize) != ERROR_SUCCESS)
            return FALSE;
    }
    if (!recursive)
        return TRUE;
    for (DWORD i = 0; i < subKeys; ++i) {
        DWORD nameLength = static_cast<DWORD>(keyName.size());
        if (RegEnumKeyEx(source, i, keyName.data(), &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            return FALSE;
        HKEY from = nullptr, to = nullptr;
        if (RegOpenKeyEx(source, keyName.data(), 0, 0x20019, &from) != ERROR_SUCCESS)
            return FALSE;
        DWORD disposition = 0;
        if (RegCreateKeyEx(target, keyName.data(), 0, nullptr, REG_OPTION_NON_VOLATILE, 0x2001F, nullptr, &to,
                           &disposition) != ERROR_SUCCESS) {
            RegCloseKey(from);
            return FALSE;
        }
        BOOL ok = CopyKey(from, to, TRUE);
        // Both handles are closed before the result is looked at, so a failure deeper down leaves
        // none open.
        RegCloseKey(to);
        RegCloseKey(from);
        if (!ok)
            return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL CRegistryKey::CopyTree(HKEY target, BOOL recursive) const
{
    if (m_hKey == nullptr || target == nullptr)
        return FALSE;
    return CopyKey(m_hKey, target, recursive);
}
