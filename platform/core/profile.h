// The application's profile: the class library's GetProfileXxx/WriteProfileXxx
// operations of the application object, as free functions over the registry.
// The application class forwards its own profile operations here.
//
// Values live under HKEY_CURRENT_USER\Software\<registry key>\<profile name>
// \<section>, with the entry as the value name. SetRegistryKey(company) is
// AfxProfileSetRegistryKey(company, NULL): the profile name is then the
// application's name. Integers are REG_DWORD, strings REG_SZ, byte blocks
// REG_BINARY. Readers never fail: a missing value, or one of another type,
// gives the caller's default. Reading never creates a key.
#pragma once

#include "platform/core/registry.h"
#include "platform/core/win_string.h"
#include "platform/core/win_types.h"

#include <functional>
#include <vector>

// The application's name (the class library's m_pszAppName); the default is
// the program file's name.
void AfxProfileSetAppName(LPCTSTR appName);
CString AfxProfileGetAppName();

// Sets the registry key name (the maker) and the profile name (NULL or empty:
// the application's name).
void AfxProfileSetRegistryKey(LPCTSTR registryKey, LPCTSTR profileName = nullptr);
CString AfxProfileGetRegistryKey();
CString AfxProfileGetProfileName();
// "Software\<registry key>\<profile name>" (without the root key).
CString AfxProfileGetAppRegistryPath();

// The application's key and a section's key, opened for reading and writing
// and created when missing; the caller closes them with RegCloseKey. NULL on failure.
HKEY AfxProfileGetAppRegistryKey();
HKEY AfxProfileGetSectionKey(LPCTSTR section);

UINT AfxProfileGetInt(LPCTSTR section, LPCTSTR entry, int defaultValue);
CString AfxProfileGetString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr);
// A copy of a REG_BINARY value in a new[]-allocated block the caller
// delete[]s; FALSE (and *data NULL, *bytes 0) when there is none.
BOOL AfxProfileGetBinary(LPCTSTR section, LPCTSTR entry, BYTE** data, UINT* bytes);

BOOL AfxProfileWriteInt(LPCTSTR section, LPCTSTR entry, int value);
// A NULL value deletes the entry; a NULL entry deletes the whole section key
// (which must have no subkeys).
BOOL AfxProfileWriteString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);
BOOL AfxProfileWriteBinary(LPCTSTR section, LPCTSTR entry, const BYTE* data, UINT bytes);

// String entries of a section read and written back as one step, which no other
// program's write comes between: `change` is given the texts of `entries` as the
// settings hold them now ("" for one that is missing or not a string) and
// changes them; each entry then holds its text, an empty text deleting it. The
// section is created when missing. FALSE when it could not be (`change` is then
// not called) or the settings could not be written.
BOOL AfxProfileChangeStrings(LPCTSTR section, const std::vector<CString>& entries,
                             const std::function<void(std::vector<CString>& texts)>& change);
