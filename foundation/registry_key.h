// CRegistryKey: the holder of one open registry key, named relative to the
// application's registry path ("Software\<maker>\<title>\" below its root).
#pragma once

#include "platform/core/core.h"
#include "platform/core/registry.h"

// The application's registry path (ending in "\") and its root key.
CString GetAppRegistryPath();
HKEY GetAppRegistryRootKey();
void SetAppRegistryPath(const char* path, HKEY root);

class CRegistryKey {
public:
    CRegistryKey() = default;
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;
    // The owner closes the key; a forgotten one is closed here.
    ~CRegistryKey();

    HKEY GetHandle() const { return m_hKey; }
    operator HKEY() const { return m_hKey; }

    // Opens (or, unless `openOnly`, creates) basePath + subKey, or the
    // application path + subKey when no base path is given.
    BOOL Open(const char* subKey, BOOL openOnly = FALSE, REGSAM access = KEY_READ | KEY_WRITE, REGSAM extraAccess = 0,
              const char* basePath = nullptr, HKEY root = nullptr);
    BOOL OpenSubKey(const char* subKey, CRegistryKey& holder, BOOL openOnly = FALSE,
                    REGSAM access = KEY_READ | KEY_WRITE, REGSAM extraAccess = 0) const;
    void Attach(HKEY key);
    LONG Close();

    BOOL ReadDWord(const char* name, DWORD* value) const;
    BOOL WriteDWord(const char* name, DWORD value);
    BOOL ReadString(const char* name, CString& text) const;
    BOOL WriteString(const char* name, const char* text);
    BOOL DeleteValue(const char* name);
    // Copies every value, and with `recursive` every subkey, into `target`.
    BOOL CopyTree(HKEY target, BOOL recursive) const;

private:
    HKEY m_hKey = nullptr;
};
