/*
 * Carries out the Windows registry calls on a tree of keys kept in a settings file. A handle
 * stands for a path of names; WithKey takes the lock and resolves it, WithNode goes on to find the
 * key in the tree, and changes run as a function inside RegistryFile::Modify, which is told
 * through `changed` whether there is anything to save. One Registry object holds the file, the
 * open handles and what the user has been told, all under one mutex. Trouble with the file is
 * collected under the lock and shown by CReportAfter once it is released.
 */
#include "platform/core/registry.h"

#include "platform/core/exception.h"
#include "platform/core/registry_file.h"
#include "platform/core/win_string.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A handle keeps names, not a pointer to a node, so it survives changes to the tree; each call
// looks the key up again and gives ERROR_KEY_DELETED if it has gone.
struct OpenKey {
    std::vector<std::string> path; // below HKEY_CURRENT_USER
    // The rights asked for on opening, kept as given; the calls that write test them later.
    REGSAM access = 0;
};

struct Registry {
    // Recursive, so that a function run under the lock, such as the one given to
    // AfxRegChangeValues, can call back into the registry on the same thread without blocking
    // itself.
    std::recursive_mutex mutex;
    RegistryFile file;
    std::map<ULONG_PTR, OpenKey> keys;
    // Counts up by 4 and never goes back (0x1000, 0x1004, ...), so a closed handle is not mistaken
    // for a later one.
    ULONG_PTR nextHandle = 0x1000;
    // What the user has been told this session.
    bool damageReported = false;
    bool writeFailureReported = false;

    // The trouble with the settings file the user has not yet been told of
    // ("" when none): a damaged file, once, and failing writes, once.
    std::string TakeReport();
};

// Marks each trouble as told while composing its text, so a second call returns "" and the caller
// must show what it gets. A file set aside and a failed write can come together in one text; for a
// file damaged in place, the write failure is already part of the first message.
std::string Registry::TakeReport()
{
    std::string text;
    const std::string where = file.Path();
    if (!damageReported && file.WasSetAside()) {
        damageReported = true;
        text = "The settings file " + where + " was damaged (" + file.DamageReason() + ").\n\nIt has been kept as " +
               file.SetAsidePath() + ", and the program starts with its default settings.";
    } else if (!damageReported && file.IsDamagedInPlace()) {
        damageReported = true;
        writeFailureReported = true; // said here already
        text = "The settings file " + where + " is damaged (" + file.DamageReason() + ") and could not be set aside (" +
               file.LastIoError() +
               ").\n\nThe program starts with its default settings, and settings cannot be saved until the file "
               "is moved away.";
    }
    if (!writeFailureReported && file.FailedWrites() > 0) {
        writeFailureReported = true;
        if (!text.empty())
            text += "\n\n";
        text += "Settings could not be saved (" + file.LastIoError() +
                ").\n\nChanged settings are lost when the program ends.";
    }
    return text;
}

// Built at the first call, so code running during static initialisation can use the registry.
Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

// Tells the user of trouble with the settings file found while the object
// lived, once the registry's lock is released (the message box may itself
// read settings).
class CReportAfter {
public:
    CReportAfter() = default;
    ~CReportAfter()
    {
        // Declared outside the inner block: the text has to outlive the lock, which ends with that
        // block.
        std::string text;
        {
            Registry& reg = TheRegistry();
            std::lock_guard<std::recursive_mutex> guard(reg.mutex);
            text = reg.TakeReport();
        }
        if (!text.empty())
            AfxReportErrorText(CStringFromUtf8(text), MB_OK | MB_ICONEXCLAMATION);
    }
    CReportAfter(const CReportAfter&) = delete;
    CReportAfter& operator=(const CReportAfter&) = delete;
};

// The predefined keys are 32-bit numbers with the top bit set, widened with their sign:
// 0xFFFFFFFF80000001 has all upper 33 bits set and 1 below them, so it passes. An issued handle
// such as 0x1004 has none of those bits and fails.
bool IsPredefined(HKEY key)
{
    const auto v = static_cast<ULONG_PTR>(reinterpret_cast<std::uintptr_t>(key));
    return (v & 0xFFFFFFFF80000000ull) == 0xFFFFFFFF80000000ull && (v & 0x7FFFFFFFull) < 0x10;
}

// The path and access of a handle; an error code when it is not usable.
LONG ResolveHandle(Registry& reg, HKEY key, std::vector<std::string>& path, REGSAM& access)
{
    // The current user's key is the root of the tree, hence the empty path, and needs no opening.
    // The other predefined keys have nothing behind them here and are refused.
    if (key == HKEY_CURRENT_USER) {
        path.clear();
        access = KEY_ALL_ACCESS;
        return ERROR_SUCCESS;
    }
    if (IsPredefined(key))
        return ERROR_ACCESS_DENIED;
    auto it = reg.keys.find(reinterpret_cast<ULONG_PTR>(key));
    if (it == reg.keys.end())
        return ERROR_INVALID_HANDLE;
    path = it->second.path;
    access = it->second.access;
    return ERROR_SUCCESS;
}

// Splits "a\b\c" into names. A leading backslash is refused as on Windows;
// empty names between backslashes are skipped.
LONG SplitSubKey(LPCTSTR subKey, std::vector<std::string>& names)
{
    names.clear();
    if (subKey == nullptr)
        return ERROR_SUCCESS;
    if (subKey[0] == '\\')
        return ERROR_BAD_PATHNAME;
    std::string current;
    // Runs on to the closing NUL so that the last name is stored as well. "a\\b\" with a doubled
    // and a trailing backslash gives just "a" and "b".
    for (const char* p = subKey;; ++p) {
        if (*p == '\\' || *p == '\0') {
            if (!current.empty()) {
                // A name may have 255 bytes at most; a longer one fails the whole path.
                if (current.size() > 255)
                    return ERROR_INVALID_PARAMETER;
                names.push_back(current);
            }
            current.clear();
            if (*p == '\0')
                break;
        } else {
            current += *p;
        }
    }
    return ERROR_SUCCESS;
}

// An empty path gives the root itself; the first name not found ends the search with null.
const RegistryKeyNode* FindNode(const RegistryKeyNode& root, const std::vector<std::string>& path)
{
    const RegistryKeyNode* node = &root;
    for (const std::string& name : path) {
        node = node->FindChild(name);
        if (node == nullptr)
            return nullptr;
    }
    return node;
}

RegistryKeyNode* FindNode(RegistryKeyNode& root, const std::vector<std::string>& path)
{
    // Casting const away is sound because the root passed in was not const.
    return const_cast<RegistryKeyNode*>(FindNode(static_cast<const RegistryKeyNode&>(root), path));
}

// The path must be complete from the root, since nothing links a handle to the one it was opened
// from.
HKEY NewHandle(Registry& reg, std::vector<std::string> path, REGSAM access)
{
    const ULONG_PTR id = reg.nextHandle;
    reg.nextHandle += 4;
    reg.keys[id] = OpenKey{std::move(path), access};
    return reinterpret_cast<HKEY>(id);
}

// The stored form of data given to RegSetValueEx (see the header).
std::string StoredData(DWORD type, const BYTE* data, DWORD size)
{
    // Only REG_SZ is changed: it is cut at its first NUL and given exactly one. "ab" in two bytes
    // and "ab", NUL, "cd" in five both become "ab" with a NUL, three bytes. Empty data and other
    // types are kept byte for byte.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (type == REG_SZ && size > 0) {
        const std::size_t nul = bytes.find('\0');
        if (nul != std::string::npos)
            bytes.resize(nul);
        bytes += '\0';
    }
    return bytes;
}

bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// Copies a name into a caller's buffer of *length characters (NUL included).
LONG CopyName(const std::string& name, LPTSTR buffer, LPDWORD length)
{
    if (length == nullptr || buffer == nullptr)
        return ERROR_INVALID_PARAMETER;
    // The room must include the NUL, while the length given back leaves it out: "abc" needs 4 and
    // returns 3. When it does not fit, *length stays as it was.
    if (name.size() + 1 > *length)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *length = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Without a buffer this only tells type and size. With one too small it gives ERROR_MORE_DATA but
// still sets the size, so the caller can allocate that much and ask again.
LONG CopyData(const RegistryValue& value, LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    if (type != nullptr)
        *type = value.type;
    const auto size = static_cast<DWORD>(value.data.size());
    if (data == nullptr) {
        if (dataSize != nullptr)
            *dataSize = size;
        return ERROR_SUCCESS;
    }
    if (dataSize == nullptr)
        return ERROR_INVALID_PARAMETER;
    // Taken before *dataSize, which is both the room given and the size returned, is overwritten.
    const DWORD room = *dataSize;
    *dataSize = size;
    if (room < size)
        return ERROR_MORE_DATA;
    std::memcpy(data, value.data.data(), size);
    // Like Windows, finish a string that was stored without its NUL when there is room.
    if (IsStringType(value.type) && room > size && (size == 0 || value.data[size - 1] != '\0'))
        data[size] = 0;
    return ERROR_SUCCESS;
}

// Runs `f(registry, path, access)` for an open handle, under the registry's lock.
template <typename F>
LONG WithKey(HKEY key, F&& f)
{
    // Must stand before the lock guard: locals are destroyed in reverse order, so the lock is let
    // go first and the message box opens without it.
    const CReportAfter report;
    Registry& reg = TheRegistry();
    std::lock_guard<std::recursive_mutex> guard(reg.mutex);
    std::vector<std::string> path;
    REGSAM access = 0;
    const LONG rc = ResolveHandle(reg, key, path, access);
    if (rc != ERROR_SUCCESS)
        return rc;
    return f(reg, path, access);
}

// Runs `f(node)` for the key of an open handle, as it is on disk now.
template <typename F>
LONG WithNode(HKEY key, F&& f)
{
    // The node is found and used under one hold of the lock; `f` must copy out what it needs and
    // not keep a reference to the node.
    return WithKey(key, [&](Registry& reg, std::vector<std::string>& path, REGSAM) -> LONG {
        const RegistryKeyNode* node = FindNode(reg.file.Tree(), path);
        if (node == nullptr)
            return ERROR_KEY_DELETED;
        return f(*node);
    });
}

// Does the work of both RegOpenKeyEx and RegCreateKeyEx; they differ in `create`. *result is null
// unless the call succeeds.
LONG OpenOrCreate(HKEY key, LPCTSTR subKey, REGSAM desired, PHKEY result, LPDWORD disposition, bool create)
{
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    return WithKey(key, [&](Registry& reg, std::vector<std::string>& path, REGSAM access) -> LONG {
        std::vector<std::string> names;
        LONG rc = SplitSubKey(subKey, names);
        if (rc != ERROR_SUCCESS)
            return rc;
        std::vector<std::string> full = path;
        full.insert(full.end(), names.begin(), names.end());

        // The handle's own key is tested before the full path, so a key deleted meanwhile is
        // reported as such and not as a missing subkey.
        if (FindNode(reg.file.Tree(), path) == nullptr)
            return ERROR_KEY_DELETED;
        if (FindNode(reg.file.Tree(), full) != nullptr) {
            if (disposition != nullptr)
                *disposition = REG_OPENED_EXISTING_KEY;
        } else if (!create) {
            return ERROR_FILE_NOT_FOUND;
        } else {
            // Creating is decided by the rights of the handle passed in, not by `desired`, which
            // only applies to the new handle.
            if (names.empty() || !(access & KEY_CREATE_SUB_KEY))
                return ERROR_ACCESS_DENIED;
            bool createdAny = false;
            rc = reg.file.Modify([&](RegistryKeyNode& root, bool& changed) -> long {
                // Searched again in the tree that Modify hands over, since the key may no longer
                // be there.
                RegistryKeyNode* node = FindNode(root, path);
                if (node == nullptr)
                    return ERROR_KEY_DELETED;
                // Walks down the names and adds those missing: for "A\B\C" with only A present, B
                // and C are created. If all turn out to exist, createdAny stays false, nothing is
                // marked for saving and the key is reported as opened.
                for (const std::string& name : names) {
                    bool created = false;
                    node = node->FindOrAddChild(name, &created);
                    createdAny = createdAny || created;
                }
                changed = createdAny;
                return ERROR_SUCCESS;
            });
            if (rc != ERROR_SUCCESS)
                return rc;
            if (disposition != nullptr)
                *disposition = createdAny ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        }
        // Report names in the case they were created with.
        std::vector<std::string> stored;
        // A name that is not found keeps the caller's spelling, and so do those after it.
        const RegistryKeyNode* node = &reg.file.Tree();
        for (const std::string& name : full) {
            node = node != nullptr ? node->FindChild(name) : nullptr;
            stored.push_back(node != nullptr ? node->Name() : name);
        }
        *result = NewHandle(reg, std::move(stored), desired);
        return ERROR_SUCCESS;
    });
}

} // namespace

LONG RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD /*options*/, REGSAM desired, PHKEY result)
{
    return OpenOrCreate(key, subKey, desired, result, nullptr, false);
}

LONG RegCreateKeyEx(HKEY key, LPCTSTR subKey, DWORD /*reserved*/, LPTSTR /*className*/, DWORD /*options*/,
                    REGSAM desired, const SECURITY_ATTRIBUTES* /*security*/, PHKEY result, LPDWORD disposition)
{
    return OpenOrCreate(key, subKey, desired, result, disposition, true);
}

// Closing a predefined key does nothing and succeeds; closing another handle twice gives
// ERROR_INVALID_HANDLE. The settings file is not touched, so there is nothing to report
// afterwards.
LONG RegCloseKey(HKEY key)
{
    Registry& reg = TheRegistry();
    std::lock_guard<std::recursive_mutex> guard(reg.mutex);
    if (IsPredefined(key))
        return ERROR_SUCCESS;
    return reg.keys.erase(reinterpret_cast<ULONG_PTR>(key)) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegFlushKey(HKEY key)
{
    // Every change is on disk already when its call returns (a batch's when it ends).
    return WithKey(key, [](Registry&, std::vector<std::string>&, REGSAM) -> LONG { return ERROR_SUCCESS; });
}

LONG RegQueryValueEx(HKEY key, LPCTSTR valueName, LPDWORD /*reserved*/, LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    return WithNode(key, [&](const RegistryKeyNode& node) -> LONG {
        // A null name means the value with the empty name, here as in setting and deleting.
        const RegistryValue* value = node.FindValue(valueName != nullptr ? valueName : "");
        if (value == nullptr)
            return ERROR_FILE_NOT_FOUND;
        return CopyData(*value, type, data, dataSize);
    });
}

LONG RegSetValueEx(HKEY key, LPCTSTR valueName, DWORD /*reserved*/, DWORD type, const BYTE* data, DWORD dataSize)
{
    if (data == nullptr && dataSize > 0)
        return ERROR_INVALID_PARAMETER;
    return WithKey(key, [&](Registry& reg, std::vector<std::string>& path, REGSAM access) -> LONG {
        // An empty path is the root, which takes no values of its own.
        if (path.empty() || !(access & KEY_SET_VALUE))
            return ERROR_ACCESS_DENIED;
        const std::string name = valueName != nullptr ? valueName : "";
        // Brought into stored form before the comparison below, so that a string given without its
        // NUL still equals the one already held.
        const std::string bytes = StoredData(type, data, dataSize);
        return reg.file.Modify([&](RegistryKeyNode& root, bool& changed) -> long {
            RegistryKeyNode* node = FindNode(root, path);
            if (node == nullptr)
                return ERROR_KEY_DELETED;
            // Setting what is already there leaves `changed` false and so asks for no save. The
            // spelling of the name is compared too, so a call that differs only in that still goes
            // through.
            const RegistryValue* old = node->FindValue(name);
            if (old != nullptr && old->type == type && old->data == bytes && old->name == name)
                return ERROR_SUCCESS;
            node->SetValue(name, type, bytes);
            changed = true;
            return ERROR_SUCCESS;
        });
    });
}

LONG RegDeleteValue(HKEY key, LPCTSTR valueName)
{
    return WithKey(key, [&](Registry& reg, std::vector<std::string>& path, REGSAM access) -> LONG {
        if (!(access & KEY_SET_VALUE))
            return ERROR_ACCESS_DENIED;
        const std::string name = valueName != nullptr ? valueName : "";
        return reg.file.Modify([&](RegistryKeyNode& root, bool& changed) -> long {
            RegistryKeyNode* node = FindNode(root, path);
            if (node == nullptr)
                return ERROR_KEY_DELETED;
            // A missing value is an error, and `changed` stays false.
            if (!node->RemoveValue(name))
                return ERROR_FILE_NOT_FOUND;
            changed = true;
            return ERROR_SUCCESS;
        });
    });
}

LONG RegDeleteKey(HKEY key, LPCTSTR subKey)
{
    return WithKey(key, [&](Registry& reg, std::vector<std::string>& path, REGSAM) -> LONG {
        std::vector<std::string> names;
        const LONG rc = SplitSubKey(subKey, names);
        if (rc != ERROR_SUCCESS)
            return rc;
        if (names.empty())
            return ERROR_INVALID_PARAMETER;
        // A node is removed through its parent, so the last name is split off: "A\B" below a
        // handle on P gives the parent path P, A and the name B.
        path.insert(path.end(), names.begin(), names.end());
        const std::string last = path.back();
        path.pop_back();
        return reg.file.Modify([&](RegistryKeyNode& root, bool& changed) -> long {
            RegistryKeyNode* parent = FindNode(root, path);
            RegistryKeyNode* node = parent != nullptr ? parent->FindChild(last) : nullptr;
            if (node == nullptr)
                return ERROR_FILE_NOT_FOUND;
            // A key that still has subkeys is refused; its values are no obstacle and go with it.
            if (!node->Children().empty())
                return ERROR_ACCESS_DENIED;
            parent->RemoveChild(last);
            changed = true;
            return ERROR_SUCCESS;
        });
    });
}

LONG AfxRegChangeValues(HKEY key, const std::function<LONG(RegistryKeyNode& node)>& change)
{
    return WithKey(key, [&](Registry& reg, std::vector<std::string>& path, REGSAM access) -> LONG {
        if (path.empty() || !(access & KEY_SET_VALUE))
            return ERROR_ACCESS_DENIED;
        return reg.file.Modify([&](RegistryKeyNode& root, bool& changed) -> long {
            RegistryKeyNode* node = FindNode(root, path);
            if (node == nullptr)
                return ERROR_KEY_DELETED;
            // A copy, since `change` edits the node in place. Only values are compared, so
            // `change` should keep to them: subkeys altered alone would not be marked for saving.
            // An error from it also leaves `changed` false and is passed on to the caller.
            const std::vector<RegistryValue> before = node->Values();
            const LONG rc = change(*node);
            changed = rc == ERROR_SUCCESS && node->Values() != before;
            return rc;
        });
    });
}

LONG RegEnumKeyEx(HKEY key, DWORD index, LPTSTR name, LPDWORD nameLength, LPDWORD /*reserved*/, LPTSTR className,
                  LPDWORD classLength, FILETIME* lastWriteTime)
{
    return WithNode(key, [&](const RegistryKeyNode& node) -> LONG {
        // Callers count the index up from 0 until ERROR_NO_MORE_ITEMS.
        if (index >= node.Children().size())
            return ERROR_NO_MORE_ITEMS;
        // Class names and write times are not kept, so they are given as empty and zero.
        if (className != nullptr && classLength != nullptr && *classLength > 0)
            className[0] = '\0';
        if (classLength != nullptr)
            *classLength = 0;
        if (lastWriteTime != nullptr)
            *lastWriteTime = FILETIME{0, 0};
        return CopyName(node.Children()[index]->Name(), name, nameLength);
    });
}

LONG RegEnumValue(HKEY key, DWORD index, LPTSTR valueName, LPDWORD valueNameLength, LPDWORD /*reserved*/, LPDWORD type,
                  LPBYTE data, LPDWORD dataSize)
{
    return WithNode(key, [&](const RegistryKeyNode& node) -> LONG {
        if (index >= node.Values().size())
            return ERROR_NO_MORE_ITEMS;
        const RegistryValue& value = node.Values()[index];
        // The name goes first: if its buffer is too small, the call ends before type, data or size
        // is set.
        const LONG rc = CopyName(value.name, valueName, valueNameLength);
        if (rc != ERROR_SUCCESS)
            return rc;
        return CopyData(value, type, data, dataSize);
    });
}

LONG RegQueryInfoKey(HKEY key, LPTSTR className, LPDWORD classLength, LPDWORD /*reserved*/, LPDWORD subKeys,
                     LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                     LPDWORD maxValueLength, LPDWORD securityDescriptorSize, FILETIME* lastWriteTime)
{
    return WithNode(key, [&](const RegistryKeyNode& node) -> LONG {
        // Name lengths leave out the NUL, so a buffer for RegEnumKeyEx or RegEnumValue needs one
        // character more. Data sizes are those stored, with a string's NUL included.
        DWORD longestKey = 0, longestName = 0, largestData = 0;
        for (const auto& child : node.Children())
            longestKey = std::max<DWORD>(longestKey, static_cast<DWORD>(child->Name().size()));
        for (const RegistryValue& v : node.Values()) {
            longestName = std::max<DWORD>(longestName, static_cast<DWORD>(v.name.size()));
            largestData = std::max<DWORD>(largestData, static_cast<DWORD>(v.data.size()));
        }
        if (className != nullptr && classLength != nullptr && *classLength > 0)
            className[0] = '\0';
        if (classLength != nullptr)
            *classLength = 0;
        if (subKeys != nullptr)
            *subKeys = static_cast<DWORD>(node.Children().size());
        if (maxSubKeyLength != nullptr)
            *maxSubKeyLength = longestKey;
        if (maxClassLength != nullptr)
            *maxClassLength = 0;
        if (values != nullptr)
            *values = static_cast<DWORD>(node.Values().size());
        if (maxValueNameLength != nullptr)
            *maxValueNameLength = longestName;
        if (maxValueLength != nullptr)
            *maxValueLength = largestData;
        if (securityDescriptorSize != nullptr)
            *securityDescriptorSize = 0;
        if (lastWriteTime != nullptr)
            *lastWriteTime = FILETIME{0, 0};
        return ERROR_SUCCESS;
    });
}

CString AfxRegistryFilePath()
{
    Registry& reg = TheRegistry();
    std::lock_guard<std::recursive_mutex> guard(reg.mutex);
    return CStringFromUtf8(reg.file.Path());
}

// Shows no message and does not mark the damage as told, so a later call through a handle still
// reports it to the user.
BOOL AfxRegistryWasSetAside(CString* setAsidePath, CString* reason)
{
    Registry& reg = TheRegistry();
    std::lock_guard<std::recursive_mutex> guard(reg.mutex);
    reg.file.Tree(); // the check happens when the file is first read
    if (!reg.file.WasSetAside())
        return FALSE;
    if (setAsidePath != nullptr)
        *setAsidePath = CStringFromUtf8(reg.file.SetAsidePath());
    if (reason != nullptr)
        *reason = CStringFromUtf8(reg.file.DamageReason());
    return TRUE;
}

// The lock is held only while the batch is opened, not for the object's life, so other threads can
// go on using the registry meanwhile. Each BeginBatch is matched by the EndBatch in the
// destructor.
CRegistryBatch::CRegistryBatch()
{
    Registry& reg = TheRegistry();
    std::lock_guard<std::recursive_mutex> guard(reg.mutex);
    reg.file.BeginBatch();
}

CRegistryBatch::~CRegistryBatch()
{
    // A failed write is told once the lock is let go, as for a single change.
    const CReportAfter report;
    Registry& reg = TheRegistry();
    std::lock_guard<std::recursive_mutex> guard(reg.mutex);
    reg.file.EndBatch();
}

void AfxRegistryUseFile(LPCTSTR path)
{
    Registry& reg = TheRegistry();
    std::lock_guard<std::recursive_mutex> guard(reg.mutex);
    // Handles into the former file stop working, and because nextHandle is not reset they cannot
    // come to mean a key of the new one.
    reg.keys.clear();
    reg.file.SetPath(path != nullptr ? Cp1252ToUtf8(path) : std::string());
    // Both reports are due afresh, since they would concern another file.
    reg.damageReported = false;
    reg.writeFailureReported = false;
}
