/*
 * Turns the settings tree into its text form and back, and holds the lookup and change operations
 * of the tree itself. Writing walks down from the root and appends each key line, then that key's
 * values, then its subkeys. Reading goes line by line: a key line moves the current node, and the
 * value lines after it are stored there. Both directions must agree on the escapes, so a change to
 * an Append function needs its counterpart in the parser. Lookups, insertions and removals share
 * one case-insensitive name comparison, which also defines the sort order of subkeys.
 */
#include "platform/core/registry_tree.h"

#include "platform/core/byte_order.h"
#include "platform/core/win_string.h"

#include <algorithm>
#include <cstdio>

namespace {

// Compared with the whole line on reading, so even a trailing space makes the text count as
// damaged, and changing this string makes texts written before unreadable.
const char kHeader[] = "STIRPEX REGISTRY 1";
const char kHex[] = "0123456789abcdef";

// Takes an unsigned char because a negative char shifted right would index outside kHex. 0xE9
// gives "e9".
void AppendHexByte(std::string& out, unsigned char c)
{
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
}

// An escape has exactly two hex digits, so a digit following it in the text is not taken for part
// of it: byte 0xE9 followed by "a" becomes \xe9a and reads back as the same two bytes. Line breaks
// are escaped too, which keeps a value on one line.
void AppendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += ch;
        } else if (c >= 0x20 && c <= 0x7E) {
            out += ch;
        } else {
            out += "\\x";
            AppendHexByte(out, c);
        }
    }
    out += '"';
}

// Escapes one name, not a path: a backslash inside the name becomes %5C and so stays distinct from
// the separators that AppendKey puts between names. "50%" becomes "50%25".
void AppendKeyName(std::string& out, std::string_view name)
{
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c > 0x7E || c == '%' || c == '\\' || c == '[' || c == ']' || c == '"') {
            out += '%';
            out += "0123456789ABCDEF"[c >> 4];
            out += "0123456789ABCDEF"[c & 0x0F];
        } else {
            out += ch;
        }
    }
}

void AppendValue(std::string& out, const RegistryValue& v)
{
    AppendQuoted(out, v.name);
    out += '=';
    const std::string& d = v.data;
    // The first NUL must be the last byte. "ab\0" is written as sz:"ab", while "a\0b\0" has its
    // first NUL at 1 instead of 3 and falls through to the raw form, because the short form could
    // not show where its data ends.
    if (v.type == REG_SZ && !d.empty() && d.find('\0') == d.size() - 1) {
        out += "sz:";
        AppendQuoted(out, std::string_view(d).substr(0, d.size() - 1));
    } else if (v.type == REG_DWORD && d.size() == 4) {
        // Bytes 2a 00 00 00 are read as 0x2a and written as dword:0000002a. A REG_DWORD of another
        // size goes to the raw form as hex(4), which keeps its exact length.
        char buf[16];
        const DWORD value = ReadLE32(reinterpret_cast<const BYTE*>(d.data()));
        std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<unsigned>(value));
        out += buf;
    } else {
        if (v.type == REG_BINARY) {
            out += "hex:";
        } else {
            out += "hex(" + std::to_string(v.type) + "):";
        }
        // Empty data writes nothing after the colon, which HexBytes reads back as empty data.
        for (std::size_t i = 0; i < d.size(); ++i) {
            if (i > 0)
                out += ',';
            AppendHexByte(out, static_cast<unsigned char>(d[i]));
        }
    }
    out += '\n';
}

// Expects `path` to be escaped already and extends it by one escaped name for each level down.
void AppendKey(std::string& out, const RegistryKeyNode& node, const std::string& path)
{
    out += '[';
    out += path;
    out += "]\n";
    // Values must come before the subkeys: once a child's key line is written, the value lines
    // below it belong to that child.
    for (const RegistryValue& v : node.Values())
        AppendValue(out, v);
    for (const auto& child : node.Children()) {
        std::string childPath = path;
        childPath += '\\';
        AppendKeyName(childPath, child->Name());
        AppendKey(out, *child, childPath);
    }
}

// Returns the digit's value from 0 to 15, or -1 for other characters. Callers test for the
// negative result before computing with it.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A cursor over one line, with the reasons for failure kept for the report.
class LineReader {
public:
    explicit LineReader(std::string_view line) : m_s(line) {}

    bool AtEnd() const { return m_pos >= m_s.size(); }
    // Moves on only when the whole token matches. A failed try leaves the position alone, so
    // ParseValueLine can test one value kind after another at the same place.
    bool Eat(std::string_view token)
    {
        if (m_s.substr(m_pos, token.size()) != token)
            return false;
        m_pos += token.size();
        return true;
    }
    // Reads from the opening quote through the closing one and leaves the position behind it,
    // decoding escapes on the way. On failure `out` may hold part of the text, so it is of use
    // only after true.
    bool Quoted(std::string& out, std::string& error)
    {
        if (!Eat("\"")) {
            error = "a quote expected";
            return false;
        }
        out.clear();
        while (m_pos < m_s.size()) {
            const char c = m_s[m_pos++];
            if (c == '"')
                return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_s.size())
                break;
            const char e = m_s[m_pos++];
            if (e == '\\' || e == '"') {
                // The length is checked before the two digits are looked at, so a text that ends
                // in the middle of an escape is an error and not a read past the line.
                out += e;
            } else if (e == 'x' && m_pos + 2 <= m_s.size() && HexDigit(m_s[m_pos]) >= 0 &&
                       HexDigit(m_s[m_pos + 1]) >= 0) {
                out += static_cast<char>(HexDigit(m_s[m_pos]) * 16 + HexDigit(m_s[m_pos + 1]));
                m_pos += 2;
            } else {
                error = "bad escape in a quoted text";
                return false;
            }
        }
        error = "unterminated quoted text";
        return false;
    }
    // Takes the rest of the line. Nothing at all is valid and means empty data, but a trailing
    // comma is not: after "01," the loop expects another byte and fails.
    bool HexBytes(std::string& out, std::string& error)
    {
        out.clear();
        if (AtEnd())
            return true;
        for (;;) {
            if (m_pos + 2 > m_s.size() || HexDigit(m_s[m_pos]) < 0 || HexDigit(m_s[m_pos + 1]) < 0) {
                error = "bad hex byte";
                return false;
            }
            out += static_cast<char>(HexDigit(m_s[m_pos]) * 16 + HexDigit(m_s[m_pos + 1]));
            m_pos += 2;
            if (AtEnd())
                return true;
            if (!Eat(",")) {
                error = "a comma expected between hex bytes";
                return false;
            }
        }
    }
    // Stops at the first character that is no digit of `base`, or after maxDigits, and leaves the
    // rest for the caller. With base 16 and 8 digits the result fits 32 bits, and a ninth digit is
    // later refused as text after the value.
    bool Number(unsigned long& out, int base, std::size_t maxDigits)
    {
        std::size_t n = 0;
        out = 0;
        while (m_pos < m_s.size() && n < maxDigits) {
            const int d = HexDigit(m_s[m_pos]);
            if (d < 0 || d >= base)
                break;
            out = out * static_cast<unsigned long>(base) + static_cast<unsigned long>(d);
            ++m_pos;
            ++n;
        }
        return n > 0;
    }

private:
    std::string_view m_s;
    std::size_t m_pos = 0;
};

// Walks the path from the root and adds the keys that are missing, so a parent needs no line of
// its own and a repeated key line returns to the same node. On failure `current` is unchanged, but
// keys added before the error stay in the tree.
bool ParseKeyLine(std::string_view line, RegistryKeyNode& root, RegistryKeyNode*& current, std::string& error)
{
    if (line.size() < 2 || line.back() != ']') {
        error = "a key line must end in ]";
        return false;
    }
    const std::string_view path = line.substr(1, line.size() - 2);
    RegistryKeyNode* node = &root;
    std::string name;
    // Runs one step past the last character so that the end of the path closes the last name as a
    // backslash does. For Software\Maker the step at 8 enters Software and the step at 14 enters
    // Maker. A leading, doubled or trailing backslash leaves the name empty and is refused.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\') {
            if (name.empty()) {
                error = "empty key name";
                return false;
            }
            node = node->FindOrAddChild(name);
            name.clear();
            continue;
        }
        const char c = path[i];
        if (c == '%') {
            if (i + 2 >= path.size() || HexDigit(path[i + 1]) < 0 || HexDigit(path[i + 2]) < 0) {
                error = "bad % escape in a key name";
                return false;
            }
            // The decoded byte goes straight into the name without the separator test, so %5C
            // gives a backslash within the name.
            name += static_cast<char>(HexDigit(path[i + 1]) * 16 + HexDigit(path[i + 2]));
            i += 2;
        } else if (c == '[' || c == ']' || c == '"' || static_cast<unsigned char>(c) < 0x20 ||
                   static_cast<unsigned char>(c) > 0x7E) {
            error = "bad character in a key name";
            return false;
        } else {
            name += c;
        }
    }
    current = node;
    return true;
}

// Stores the value only once the whole line has been accepted, so a bad line never changes the
// current key.
bool ParseValueLine(std::string_view line, RegistryKeyNode* current, std::string& error)
{
    if (current == nullptr) {
        error = "a value before the first key";
        return false;
    }
    LineReader r(line);
    std::string name;
    if (!r.Quoted(name, error))
        return false;
    if (!r.Eat("=")) {
        error = "= expected after the value name";
        return false;
    }
    std::string data;
    DWORD type = REG_NONE;
    if (r.Eat("sz:")) {
        if (!r.Quoted(data, error))
            return false;
        // The text form leaves the closing NUL out; it is put back here because the stored data
        // includes it.
        data += '\0';
        type = REG_SZ;
    } else if (r.Eat("dword:")) {
        unsigned long v = 0;
        if (!r.Number(v, 16, 8)) {
            error = "bad dword";
            return false;
        }
        // Lowest byte first, the reverse of ReadLE32 in AppendValue: 0000002a gives the bytes 2a
        // 00 00 00.
        for (int i = 0; i < 4; ++i)
            data += static_cast<char>((v >> (8 * i)) & 0xFF);
        type = REG_DWORD;
    } else if (r.Eat("hex:")) {
        if (!r.HexBytes(data, error))
            return false;
        type = REG_BINARY;
    } else if (r.Eat("hex(")) {
        unsigned long t = 0;
        // Ten decimal digits can go beyond 4294967295, the largest value of a 32-bit type, hence
        // the range check.
        if (!r.Number(t, 10, 10) || t > 0xFFFFFFFFul || !r.Eat("):")) {
            error = "bad hex(type)";
            return false;
        }
        if (!r.HexBytes(data, error))
            return false;
        type = static_cast<DWORD>(t);
    } else {
        error = "unknown value kind";
        return false;
    }
    if (!r.AtEnd()) {
        error = "unexpected text after the value";
        return false;
    }
    current->SetValue(name, type, std::move(data));
    return true;
}

} // namespace

// Compares the upper-case forms as unsigned bytes, so letters above 0x7F sort after ASCII. If one
// name begins the other, the shorter comes first: "App" before "APPS". The order of m_children
// rests on this function, and the binary searches fail if the two ever disagree.
int RegistryCompareNames(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = static_cast<unsigned char>(CharUpper1252(a[i]));
        const int cb = static_cast<unsigned char>(CharUpper1252(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

RegistryKeyNode* RegistryKeyNode::FindChild(std::string_view name) const
{
    auto it = std::lower_bound(m_children.begin(), m_children.end(), name,
                               [](const std::unique_ptr<RegistryKeyNode>& c, std::string_view n) {
                                   return RegistryCompareNames(c->m_name, n) < 0;
                               });
    if (it != m_children.end() && RegistryCompareNames((*it)->m_name, name) == 0)
        return it->get();
    return nullptr;
}

RegistryKeyNode* RegistryKeyNode::FindOrAddChild(std::string_view name, bool* created)
{
    // The search gives the first child not below `name`, which is either the match or the very
    // place where a new child keeps the order.
    auto it = std::lower_bound(m_children.begin(), m_children.end(), name,
                               [](const std::unique_ptr<RegistryKeyNode>& c, std::string_view n) {
                                   return RegistryCompareNames(c->m_name, n) < 0;
                               });
    if (it != m_children.end() && RegistryCompareNames((*it)->m_name, name) == 0) {
        if (created)
            *created = false;
        return it->get();
    }
    if (created)
        *created = true;
    // The vector holds pointers to the nodes, so an insertion does not move the nodes themselves.
    // The parser relies on this when it keeps `current` while adding other keys.
    it = m_children.insert(it, std::make_unique<RegistryKeyNode>(std::string(name)));
    return it->get();
}

// The node owns its subkeys, so the whole branch goes with it and pointers into that branch become
// invalid.
bool RegistryKeyNode::RemoveChild(std::string_view name)
{
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if (RegistryCompareNames((*it)->m_name, name) == 0) {
            m_children.erase(it);
            return true;
        }
    }
    return false;
}

// The result points into the value vector, so adding or removing a value of this key can
// invalidate it.
const RegistryValue* RegistryKeyNode::FindValue(std::string_view name) const
{
    for (const RegistryValue& v : m_values) {
        if (RegistryCompareNames(v.name, name) == 0)
            return &v;
    }
    return nullptr;
}

// An existing value keeps its place and the spelling of its name; only its type and data are
// replaced. When a text repeats a name under one key, the last line therefore wins.
void RegistryKeyNode::SetValue(std::string_view name, DWORD type, std::string data)
{
    for (RegistryValue& v : m_values) {
        if (RegistryCompareNames(v.name, name) == 0) {
            v.type = type;
            v.data = std::move(data);
            return;
        }
    }
    m_values.push_back(RegistryValue{std::string(name), type, std::move(data)});
}

bool RegistryKeyNode::RemoveValue(std::string_view name)
{
    for (auto it = m_values.begin(); it != m_values.end(); ++it) {
        if (RegistryCompareNames(it->name, name) == 0) {
            m_values.erase(it);
            return true;
        }
    }
    return false;
}

// Stricter than a lookup: names must match in letter case, and values must stand in the same
// order.
bool RegistryKeyNode::operator==(const RegistryKeyNode& other) const
{
    if (m_name != other.m_name || m_values.size() != other.m_values.size() ||
        m_children.size() != other.m_children.size())
        return false;
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        const RegistryValue& a = m_values[i];
        const RegistryValue& b = other.m_values[i];
        if (a.name != b.name || a.type != b.type || a.data != b.data)
            return false;
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        // Compares the nodes and not the pointers, which differ between any two separate trees.
        if (!(*m_children[i] == *other.m_children[i]))
            return false;
    }
    return true;
}

std::string FormatRegistryText(const RegistryKeyNode& root)
{
    std::string out = "; Stirpex settings (the HKEY_CURRENT_USER tree). Written by the program;\n"
                      "; edit only while it is not running.\n";
    out += kHeader;
    out += '\n';
    for (const auto& child : root.Children()) {
        std::string path;
        AppendKeyName(path, child->Name());
        AppendKey(out, *child, path);
    }
    return out;
}

// Fills `root` as it reads, so after a failure the tree holds what came before the bad line and
// the caller should discard it.
bool ParseRegistryText(std::string_view text, RegistryKeyNode& root, std::string& error)
{
    bool sawHeader = false;
    RegistryKeyNode* current = nullptr;
    std::size_t lineNo = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Comments and empty lines are counted too, so the number in the error matches the one a
        // text editor shows.
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == ';')
            continue;
        std::string why;
        bool ok;
        if (!sawHeader) {
            ok = (line == kHeader);
            if (!ok)
                why = "not a settings file";
            sawHeader = true;
        } else if (line.front() == '[') {
            ok = ParseKeyLine(line, root, current, why);
        } else if (line.front() == '"') {
            ok = ParseValueLine(line, current, why);
        } else {
            ok = false;
            why = "unexpected line";
        }
        if (!ok) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
    }
    // Reached without a header when the text has no lines except empty ones and comments.
    if (!sawHeader) {
        error = "the file is empty";
        return false;
    }
    return true;
}
