// The in-memory settings tree that stands in for HKEY_CURRENT_USER, and its
// text form on disk.
//
// Text form (one UTF-8-free, plain ASCII file; "\n" line ends, "\r\n" read too):
//
//   ; comment lines start with ";" and are ignored, as are empty lines
//   STIRPEX REGISTRY 1                 <- first non-comment line, always
//   [Software\Maker\App]               <- a key, by its full path below the root
//   "Name"=sz:"Hello, world"           <- a REG_SZ value: its text, NUL implied
//   "Count"=dword:0000002a             <- a REG_DWORD value: 8 hex digits
//   "Blob"=hex:01,ff,00                <- a REG_BINARY value: bytes in hex
//   "Other"=hex(7):61,00,00            <- any other type (decimal) or size: raw bytes
//   ""=sz:"..."                        <- the key's unnamed (default) value
//
// Every key is written, empty ones too, parents before children; a value line
// belongs to the nearest key line above it. Key names in a key line escape
// "%", "\", "[", "]", '"' and every byte outside 0x20..0x7E as "%HH".
// Quoted texts (value names and REG_SZ data) escape "\" as "\\", '"' as "\""
// and every byte outside 0x20..0x7E as "\xHH", so any Windows-1252 byte
// survives. Hex digits are read in either case. A REG_SZ whose data is not
// exactly "text + one NUL" (empty data, embedded NULs) is written in the raw
// hex(1) form. Anything else in the file makes it damaged.
//
// Names of keys and values compare without regard to letter case (Windows-1252
// letters included), as on Windows; a name keeps the case it was created with.
// Subkeys are kept sorted by name, values in the order they were first set.
#pragma once

#include "platform/core/win_types.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_QWORD 11

struct RegistryValue {
    std::string name;
    DWORD type = REG_NONE;
    std::string data; // the raw bytes, as Windows would return them
    bool operator==(const RegistryValue&) const = default;
};

class RegistryKeyNode {
public:
    explicit RegistryKeyNode(std::string name = {}) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }

    RegistryKeyNode* FindChild(std::string_view name) const;
    // Finds the child or adds it in sorted place; `created` tells which.
    RegistryKeyNode* FindOrAddChild(std::string_view name, bool* created = nullptr);
    bool RemoveChild(std::string_view name);
    const std::vector<std::unique_ptr<RegistryKeyNode>>& Children() const { return m_children; }

    const RegistryValue* FindValue(std::string_view name) const;
    void SetValue(std::string_view name, DWORD type, std::string data);
    bool RemoveValue(std::string_view name);
    const std::vector<RegistryValue>& Values() const { return m_values; }

    bool operator==(const RegistryKeyNode& other) const;

private:
    std::string m_name;
    std::vector<RegistryValue> m_values;
    std::vector<std::unique_ptr<RegistryKeyNode>> m_children;
};

// Case-insensitive comparison of two names (<0, 0, >0), as the registry does it.
int RegistryCompareNames(std::string_view a, std::string_view b);

// The text form of a whole tree (the root itself has no key line).
std::string FormatRegistryText(const RegistryKeyNode& root);

// Reads the text form into `root` (which should be empty). On a damaged text
// returns false with `error` saying where and why ("line 3: bad hex digit").
bool ParseRegistryText(std::string_view text, RegistryKeyNode& root, std::string& error);
