// The registry: Win32's key and value functions over HKEY_CURRENT_USER, kept
// in the settings file of registry_file.h (format in registry_tree.h).
//
// Only HKEY_CURRENT_USER (and keys opened below it) can be used; the other
// root keys answer ERROR_ACCESS_DENIED. Names of keys and values are compared
// without regard to case. Every successful change is on disk when the call
// returns (inside a CRegistryBatch: when the batch ends). Return values are the
// Win32 error codes of win_error.h.
//
// REG_SZ data is stored as text: data given with or without its terminating
// NUL is kept as the text up to the first NUL plus one NUL, so a reader always
// gets the whole text back and the size it is told includes the NUL (data of
// size 0 stays empty). Other types keep their bytes as given.
#pragma once

#include "platform/core/registry_tree.h"
#include "platform/core/system_time.h"
#include "platform/core/win_error.h"
#include "platform/core/win_string.h"
#include "platform/core/win_types.h"

#include <functional>

typedef DWORD REGSAM;
typedef LONG LSTATUS;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))
#define HKEY_PERFORMANCE_DATA ((HKEY)(ULONG_PTR)((LONG)0x80000004))
#define HKEY_CURRENT_CONFIG ((HKEY)(ULONG_PTR)((LONG)0x80000005))

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_EXECUTE 0x20019
#define KEY_ALL_ACCESS 0xF003F

#define REG_OPTION_RESERVED 0x00000000L
#define REG_OPTION_NON_VOLATILE 0x00000000L
#define REG_OPTION_VOLATILE 0x00000001L
#define REG_CREATED_NEW_KEY 0x00000001L
#define REG_OPENED_EXISTING_KEY 0x00000002L

LONG RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD options, REGSAM desired, PHKEY result);
LONG RegCreateKeyEx(HKEY key, LPCTSTR subKey, DWORD reserved, LPTSTR className, DWORD options, REGSAM desired,
                    const SECURITY_ATTRIBUTES* security, PHKEY result, LPDWORD disposition);
LONG RegCloseKey(HKEY key);
LONG RegFlushKey(HKEY key);
LONG RegQueryValueEx(HKEY key, LPCTSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
LONG RegSetValueEx(HKEY key, LPCTSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LONG RegDeleteValue(HKEY key, LPCTSTR valueName);
// Deletes a key without subkeys (ERROR_ACCESS_DENIED when it has some).
LONG RegDeleteKey(HKEY key, LPCTSTR subKey);
LONG RegEnumKeyEx(HKEY key, DWORD index, LPTSTR name, LPDWORD nameLength, LPDWORD reserved, LPTSTR className,
                  LPDWORD classLength, FILETIME* lastWriteTime);
LONG RegEnumValue(HKEY key, DWORD index, LPTSTR valueName, LPDWORD valueNameLength, LPDWORD reserved, LPDWORD type,
                  LPBYTE data, LPDWORD dataSize);
LONG RegQueryInfoKey(HKEY key, LPTSTR className, LPDWORD classLength, LPDWORD reserved, LPDWORD subKeys,
                     LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                     LPDWORD maxValueLength, LPDWORD securityDescriptorSize, FILETIME* lastWriteTime);

// ---- several values of a key changed as one step (the program's own call)
// `change` is given the key as the settings file holds it now, read under the
// file's lock, and may set and remove its values (not its subkeys); what it
// changed is written in one write before the lock is let go. A group of values
// read and written back this way (a list kept one entry a value) never loses
// what another program wrote between the read and the write. Nothing is
// written unless `change` returns ERROR_SUCCESS, which is then returned, or
// the code of the failed write.
LONG AfxRegChangeValues(HKEY key, const std::function<LONG(RegistryKeyNode& node)>& change);

// ---- a burst of changes in one write (the program's own class)
// While an object of this class lives, the changes made through the calls above
// are kept in memory under the settings file's lock and reach the file together,
// in one write, when the last such object goes (they nest); reads meanwhile see
// them. For changes made one after another with nothing to wait for between them,
// such as the settings saved as a database or the program closes: the lock keeps
// another copy of the program from writing meanwhile.
class CRegistryBatch {
public:
    CRegistryBatch();
    ~CRegistryBatch();
    CRegistryBatch(const CRegistryBatch&) = delete;
    CRegistryBatch& operator=(const CRegistryBatch&) = delete;
};

// ---- the settings file itself
// Where the settings are kept (UTF-8 file names shown as Windows-1252 text).
CString AfxRegistryFilePath();
// TRUE when the settings file was found damaged at start and set aside: the
// program runs with empty settings. `setAsidePath` receives the name the
// damaged file now has, `reason` what was wrong with it.
BOOL AfxRegistryWasSetAside(CString* setAsidePath = nullptr, CString* reason = nullptr);
// Trouble with the settings file reaches the user through the error report
// (AfxReportErrorText) when a registry call meets it: a damaged file once (set
// aside, or kept in place when it cannot be moved, so that nothing can be
// saved), and failing writes once per session.
// Tests: keep the settings in `path` from now on (NULL: the location from the
// environment again), dropping every open key and everything read.
void AfxRegistryUseFile(LPCTSTR path);
