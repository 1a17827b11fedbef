#include "platform/rc/resource_script.h"

#include "platform/core/byte_order.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace rc {
namespace {

// Values of the platform's symbols that the parser needs itself.
constexpr std::uint32_t kWS_POPUP = 0x80000000u, kWS_CHILD = 0x40000000u, kWS_VISIBLE = 0x10000000u,
                        kWS_BORDER = 0x00800000u, kWS_CAPTION = 0x00C00000u, kWS_SYSMENU = 0x00080000u,
                        kWS_GROUP = 0x00020000u, kWS_TABSTOP = 0x00010000u, kDS_SETFONT = 0x40u;

struct Error : std::runtime_error {
    Error(int line, const std::string& what) : std::runtime_error("line " + std::to_string(line) + ": " + what) {}
};

bool ReadFile(const std::string& path, std::string& out)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return false;
    std::ostringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

// UTF-8 to Windows-1252.
const std::uint16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                 0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool ToCp1252(const std::string& utf8, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        std::uint32_t cp;
        int n;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            n = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            n = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            n = 4;
        } else
            return false;
        if (i + static_cast<size_t>(n) > utf8.size())
            return false;
        for (int k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
        i += static_cast<size_t>(n);
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        bool found = false;
        for (int k = 0; k < 32; ++k)
            if (kHigh[k] == cp && cp != 0) {
                out += static_cast<char>(0x80 + k);
                found = true;
                break;
            }
        if (!found)
            return false;
    }
    return true;
}

enum class Tok {
    End,
    Name,
    Number,
    String,
    Punct
};

struct Token {
    Tok kind = Tok::End;
    std::string text; // names (upper case kept as written), strings (decoded, UTF-8), punctuation
    std::uint32_t value = 0;
    int line = 0;
};

class Lexer {
public:
    Lexer(const std::string& text, int firstLine = 1) : m_s(text), m_line(firstLine) {}

    // Preprocessor lines are handed out whole as a Name token starting with '#'.
    Token Next()
    {
        SkipSpace();
        Token t;
        t.line = m_line;
        if (m_i >= m_s.size())
            return t;
        char c = m_s[m_i];
        if (c == '#' && AtLineStart()) {
            size_t end = m_s.find('\n', m_i);
            if (end == std::string::npos)
                end = m_s.size();
            t.kind = Tok::Name;
            t.text = m_s.substr(m_i, end - m_i);
            m_i = end;
            return t;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t start = m_i;
            std::uint64_t v = 0;
            if (c == '0' && m_i + 1 < m_s.size() && (m_s[m_i + 1] == 'x' || m_s[m_i + 1] == 'X')) {
                m_i += 2;
                while (m_i < m_s.size() && std::isxdigit(static_cast<unsigned char>(m_s[m_i]))) {
                    char d = static_cast<char>(std::tolower(static_cast<unsigned char>(m_s[m_i++])));
                    v = v * 16 + static_cast<std::uint64_t>(d <= '9' ? d - '0' : d - 'a' + 10);
                }
            } else {
                while (m_i < m_s.size() && std::isdigit(static_cast<unsigned char>(m_s[m_i])))
                    v = v * 10 + static_cast<std::uint64_t>(m_s[m_i++] - '0');
            }
            while (m_i < m_s.size() && (m_s[m_i] == 'L' || m_s[m_i] == 'l' || m_s[m_i] == 'U' || m_s[m_i] == 'u'))
                ++m_i;
            t.kind = Tok::Number;
            t.value = static_cast<std::uint32_t>(v);
            t.text = m_s.substr(start, m_i - start);
            return t;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t start = m_i;
            while (m_i < m_s.size() && (std::isalnum(static_cast<unsigned char>(m_s[m_i])) || m_s[m_i] == '_'))
                ++m_i;
            t.kind = Tok::Name;
            t.text = m_s.substr(start, m_i - start);
            return t;
        }
        if (c == '"') {
            ++m_i;
            t.kind = Tok::String;
            for (;;) {
                if (m_i >= m_s.size() || m_s[m_i] == '\n')
                    throw Error(m_line, "unterminated string");
                char ch = m_s[m_i++];
                if (ch == '"') {
                    if (m_i < m_s.size() && m_s[m_i] == '"') {
                        t.text += '"';
                        ++m_i;
                        continue;
                    }
                    break;
                }
                if (ch == '\\' && m_i < m_s.size()) {
                    char e = m_s[m_i++];
                    switch (e) {
                        case 'n': t.text += '\n'; break;
                        case 't': t.text += '\t'; break;
                        case 'r': t.text += '\r'; break;
                        case 'a': t.text += '\a'; break;
                        case '0': t.text += '\0'; break;
                        case '\\': t.text += '\\'; break;
                        case '"': t.text += '"'; break;
                        case 'x': {
                            int v = 0, n = 0;
                            while (n < 2 && m_i < m_s.size() && std::isxdigit(static_cast<unsigned char>(m_s[m_i]))) {
                                char d = static_cast<char>(std::tolower(static_cast<unsigned char>(m_s[m_i++])));
                                v = v * 16 + (d <= '9' ? d - '0' : d - 'a' + 10);
                                ++n;
                            }
                            // \xHH names a Windows-1252 byte: keep it as UTF-8 of that byte.
                            unsigned int cp = static_cast<unsigned int>(v);
                            if (cp >= 0x80 && cp < 0xA0 && kHigh[cp - 0x80] != 0)
                                cp = kHigh[cp - 0x80];
                            if (cp < 0x80) {
                                t.text += static_cast<char>(cp);
                            } else if (cp < 0x800) {
                                t.text += static_cast<char>(0xC0 | (cp >> 6));
                                t.text += static_cast<char>(0x80 | (cp & 0x3F));
                            } else {
                                t.text += static_cast<char>(0xE0 | (cp >> 12));
                                t.text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                                t.text += static_cast<char>(0x80 | (cp & 0x3F));
                            }
                            break;
                        }
                        default:
                            t.text += '\\';
                            t.text += e;
                            break;
                    }
                    continue;
                }
                t.text += ch;
            }
            return t;
        }
        t.kind = Tok::Punct;
        t.text = std::string(1, c);
        ++m_i;
        return t;
    }

private:
    bool AtLineStart() const
    {
        for (size_t k = m_i; k > 0; --k) {
            char p = m_s[k - 1];
            if (p == '\n')
                return true;
            if (p != ' ' && p != '\t' && p != '\r')
                return false;
        }
        return true;
    }
    void SkipSpace()
    {
        while (m_i < m_s.size()) {
            char c = m_s[m_i];
            if (c == '\n') {
                ++m_line;
                ++m_i;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
                ++m_i;
            } else if (c == '/' && m_i + 1 < m_s.size() && m_s[m_i + 1] == '/') {
                while (m_i < m_s.size() && m_s[m_i] != '\n')
                    ++m_i;
            } else if (c == '/' && m_i + 1 < m_s.size() && m_s[m_i + 1] == '*') {
                m_i += 2;
                while (m_i + 1 < m_s.size() && !(m_s[m_i] == '*' && m_s[m_i + 1] == '/')) {
                    if (m_s[m_i] == '\n')
                        ++m_line;
                    ++m_i;
                }
                m_i += 2;
            } else {
                break;
            }
        }
    }
    const std::string& m_s;
    size_t m_i = 0;
    int m_line;
};

class Compiler {
public:
    Compiler(const std::string& scriptDir, const std::string& includeRoot, Output& out)
        : m_dir(scriptDir), m_root(includeRoot), m_out(out)
    {}

    void Run(const std::string& text)
    {
        for (const char* h : {"platform/core/win_types.h", "platform/gui/window_styles.h",
                              "platform/gui/window_messages.h", "platform/gui/command_ids.h"})
            ReadHeader(m_root + "/" + h, false);
        m_lex = std::make_unique<Lexer>(text);
        Advance();
        while (m_tok.kind != Tok::End)
            Statement();
    }

private:
    // ---------------------------------------------------------------- symbols
    void ReadHeader(const std::string& path, bool required)
    {
        std::string text;
        if (!ReadFile(path, text)) {
            if (required)
                throw Error(m_tok.line, "cannot read " + path);
            return;
        }
        m_out.dependencies.push_back(path);
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line))
            DefineLine(line);
    }

    void DefineLine(const std::string& line)
    {
        size_t p = line.find_first_not_of(" \t");
        if (p == std::string::npos || line.compare(p, 7, "#define") != 0)
            return;
        p += 7;
        size_t a = line.find_first_not_of(" \t", p);
        if (a == std::string::npos)
            return;
        size_t b = a;
        while (b < line.size() && (std::isalnum(static_cast<unsigned char>(line[b])) || line[b] == '_'))
            ++b;
        if (b < line.size() && line[b] == '(')
            return; // a macro with arguments
        std::string value = line.substr(b);
        size_t comment = value.find("//");
        if (comment != std::string::npos)
            value = value.substr(0, comment);
        m_defines[line.substr(a, b - a)] = value;
    }

    bool Lookup(const std::string& name, std::uint32_t& value, int depth = 0)
    {
        auto cached = m_values.find(name);
        if (cached != m_values.end()) {
            value = cached->second;
            return true;
        }
        auto it = m_defines.find(name);
        if (it == m_defines.end() || depth > 20)
            return false;
        // Evaluate the define's text: numbers, symbols, | + - ~ and parentheses.
        Lexer lex(it->second);
        std::vector<Token> toks;
        for (Token t = lex.Next(); t.kind != Tok::End; t = lex.Next())
            toks.push_back(t);
        size_t i = 0;
        std::uint32_t v = 0;
        if (!EvalTokens(toks, i, v, depth) || i != toks.size())
            return false;
        m_values[name] = v;
        value = v;
        return true;
    }

    bool EvalTokens(const std::vector<Token>& toks, size_t& i, std::uint32_t& v, int depth)
    {
        if (!EvalTerm(toks, i, v, depth))
            return false;
        while (i < toks.size() && toks[i].kind == Tok::Punct &&
               (toks[i].text == "|" || toks[i].text == "+" || toks[i].text == "-")) {
            char op = toks[i++].text[0];
            std::uint32_t r = 0;
            if (!EvalTerm(toks, i, r, depth))
                return false;
            v = op == '|' ? (v | r) : op == '+' ? v + r : v - r;
        }
        return true;
    }

    bool EvalTerm(const std::vector<Token>& toks, size_t& i, std::uint32_t& v, int depth)
    {
        if (i >= toks.size())
            return false;
        const Token& t = toks[i++];
        if (t.kind == Tok::Number) {
            v = t.value;
            return true;
        }
        if (t.kind == Tok::Name)
            return Lookup(t.text, v, depth + 1);
        if (t.kind == Tok::Punct && (t.text == "-" || t.text == "~")) {
            if (!EvalTerm(toks, i, v, depth))
                return false;
            v = t.text == "-" ? static_cast<std::uint32_t>(-static_cast<std::int64_t>(v)) : ~v;
            return true;
        }
        if (t.kind == Tok::Punct && t.text == "(") {
            // A cast such as (int) or (UINT) is skipped.
            if (i + 1 < toks.size() && toks[i].kind == Tok::Name && toks[i + 1].text == ")" &&
                m_defines.find(toks[i].text) == m_defines.end()) {
                i += 2;
                return EvalTerm(toks, i, v, depth);
            }
            if (!EvalTokens(toks, i, v, depth) || i >= toks.size() || toks[i].text != ")")
                return false;
            ++i;
            return true;
        }
        return false;
    }

    // ---------------------------------------------------------------- tokens
    void Advance() { m_tok = m_lex->Next(); }
    bool IsName(const char* upper) const
    {
        if (m_tok.kind != Tok::Name)
            return false;
        std::string s = m_tok.text;
        for (char& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s == upper;
    }
    bool IsPunct(const char* p) const { return m_tok.kind == Tok::Punct && m_tok.text == p; }
    void Expect(const char* p)
    {
        if (!IsPunct(p))
            throw Error(m_tok.line, std::string("'") + p + "' expected");
        Advance();
    }
    bool Optional(const char* p)
    {
        if (!IsPunct(p))
            return false;
        Advance();
        return true;
    }
    bool IsBegin() const { return IsName("BEGIN") || IsPunct("{"); }
    bool IsEnd() const { return IsName("END") || IsPunct("}"); }
    void Begin()
    {
        if (!IsBegin())
            throw Error(m_tok.line, "BEGIN expected");
        Advance();
    }

    std::uint32_t Term()
    {
        if (m_tok.kind == Tok::Number) {
            std::uint32_t v = m_tok.value;
            Advance();
            return v;
        }
        if (IsPunct("(")) {
            Advance();
            std::uint32_t v = Expr();
            Expect(")");
            return v;
        }
        if (IsPunct("-")) {
            Advance();
            return static_cast<std::uint32_t>(-static_cast<std::int64_t>(Term()));
        }
        if (IsPunct("~")) {
            Advance();
            return ~Term();
        }
        if (m_tok.kind == Tok::Name) {
            std::uint32_t v;
            if (!Lookup(m_tok.text, v))
                throw Error(m_tok.line, "unknown symbol " + m_tok.text);
            Advance();
            return v;
        }
        throw Error(m_tok.line, "number or symbol expected");
    }

    std::uint32_t Expr()
    {
        bool neg = false;
        if (IsName("NOT")) {
            Advance();
            neg = true;
        }
        std::uint32_t v = Term();
        if (neg)
            v = 0; // "NOT X" alone means no bits
        for (;;) {
            if (IsPunct("|") || IsPunct("+") || IsPunct("-")) {
                char op = m_tok.text[0];
                Advance();
                if (IsName("NOT")) {
                    Advance();
                    v &= ~Term();
                    continue;
                }
                std::uint32_t r = Term();
                v = op == '|' ? (v | r) : op == '+' ? v + r : v - r;
            } else {
                return v;
            }
        }
    }

    // Style expressions: "NOT X" removes bits from the defaults.
    std::uint32_t StyleExpr(std::uint32_t defaults)
    {
        std::uint32_t v = defaults;
        bool first = true;
        for (;;) {
            if (!first) {
                if (!IsPunct("|") && !IsPunct("+"))
                    return v;
                Advance();
            }
            first = false;
            if (IsName("NOT")) {
                Advance();
                v &= ~Term();
            } else {
                v |= Term();
            }
        }
    }

    std::string Text()
    {
        if (m_tok.kind != Tok::String)
            throw Error(m_tok.line, "string expected");
        std::string out;
        if (!ToCp1252(m_tok.text, out))
            throw Error(m_tok.line, "a character of the string is not in Windows-1252");
        Advance();
        return out;
    }

    // ---------------------------------------------------------------- statements
    void Statement()
    {
        if (m_tok.kind == Tok::Name && !m_tok.text.empty() && m_tok.text[0] == '#') {
            Directive(m_tok.text);
            Advance();
            return;
        }
        if (IsName("STRINGTABLE")) {
            Advance();
            while (IsName("LANGUAGE") || IsName("CHARACTERISTICS") || IsName("VERSION") || IsName("DISCARDABLE")) {
                bool hasArgs = !IsName("DISCARDABLE");
                Advance();
                if (hasArgs) {
                    Expr();
                    while (Optional(","))
                        Expr();
                }
            }
            StringTable();
            return;
        }
        if (IsName("LANGUAGE")) {
            Advance();
            Expr();
            Expect(",");
            Expr();
            return;
        }
        // name TYPE ...
        Resource res;
        int line = m_tok.line;
        if (m_tok.kind == Tok::Number || IsPunct("(")) {
            res.id = static_cast<std::uint16_t>(Expr());
        } else if (m_tok.kind == Tok::Name) {
            std::uint32_t v;
            if (Lookup(m_tok.text, v)) {
                res.id = static_cast<std::uint16_t>(v);
            } else {
                res.nameIsString = true;
                res.name = m_tok.text;
            }
            Advance();
        } else if (m_tok.kind == Tok::String) {
            res.nameIsString = true;
            res.name = Text();
        } else {
            throw Error(line, "resource name expected");
        }
        if (m_tok.kind != Tok::Name)
            throw Error(m_tok.line, "resource type expected");
        std::string type = m_tok.text;
        for (char& c : type)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        Advance();
        while (IsName("DISCARDABLE") || IsName("MOVEABLE") || IsName("PURE") || IsName("PRELOAD") ||
               IsName("LOADONCALL") || IsName("FIXED") || IsName("IMPURE"))
            Advance();
        if (type == "DIALOG" || type == "DIALOGEX") {
            res.typeId = 5;
            Dialog(res, type == "DIALOGEX");
        } else if (type == "MENU" || type == "MENUEX") {
            res.typeId = 4;
            Menu(res);
        } else if (type == "ACCELERATORS") {
            res.typeId = 9;
            Accelerators(res);
        } else if (type == "TOOLBAR") {
            res.typeId = 241;
            Toolbar(res);
        } else if (type == "BITMAP") {
            res.typeId = 2;
            int fileLine = m_tok.line;
            std::string data = FileBytes(Text(), fileLine);
            if (data.size() < 14 || data[0] != 'B' || data[1] != 'M')
                throw Error(line, "not a BMP file");
            res.bytes.assign(data.begin() + 14, data.end());
        } else if (type == "ICON" || type == "CURSOR") {
            res.typeId = type == "ICON" ? 14 : 12;
            int fileLine = m_tok.line;
            std::string data = FileBytes(Text(), fileLine);
            res.bytes.assign(data.begin(), data.end());
        } else {
            if (type == "RCDATA") {
                res.typeId = 10;
            } else {
                res.typeIsName = true;
                res.typeName = type;
            }
            if (m_tok.kind == Tok::String) {
                int fileLine = m_tok.line;
                std::string data = FileBytes(Text(), fileLine);
                res.bytes.assign(data.begin(), data.end());
            } else {
                RawData(res);
            }
        }
        m_out.resources.push_back(std::move(res));
    }

    void Directive(const std::string& line)
    {
        if (line.compare(0, 7, "#define") == 0) {
            DefineLine(line);
            m_values.clear();
            return;
        }
        if (line.compare(0, 8, "#include") == 0) {
            size_t a = line.find_first_of("\"<");
            size_t b = line.find_last_of("\">");
            if (a == std::string::npos || b <= a)
                throw Error(m_tok.line, "bad #include");
            std::string name = line.substr(a + 1, b - a - 1);
            std::string path = m_root + "/" + name;
            std::string text;
            if (!ReadFile(path, text)) {
                path = m_dir + "/" + name;
                if (!ReadFile(path, text))
                    throw Error(m_tok.line, "cannot read " + name);
            }
            m_out.dependencies.push_back(path);
            std::istringstream lines(text);
            std::string l;
            while (std::getline(lines, l))
                DefineLine(l);
            m_values.clear();
        }
        // Other directives (#pragma, #if ...) are ignored.
    }

    std::string FileBytes(const std::string& name, int line)
    {
        std::string path = name.size() > 0 && name[0] == '/' ? name : m_dir + "/" + name;
        std::string data;
        if (!ReadFile(path, data))
            throw Error(line, "cannot read " + name);
        m_out.dependencies.push_back(path);
        return data;
    }

    void RawData(Resource& res)
    {
        Begin();
        while (!IsEnd()) {
            if (m_tok.kind == Tok::String) {
                std::string s = Text();
                res.bytes.insert(res.bytes.end(), s.begin(), s.end());
            } else {
                AppendLE16(res.bytes, static_cast<std::uint16_t>(Expr()));
            }
            Optional(",");
        }
        Advance();
    }

    void StringTable()
    {
        Begin();
        while (!IsEnd()) {
            if (m_tok.kind == Tok::End)
                throw Error(m_tok.line, "END expected");
            std::uint16_t id = static_cast<std::uint16_t>(Expr());
            Optional(",");
            StringEntry e;
            e.id = id;
            e.text = Text();
            m_out.strings.push_back(e);
        }
        Advance();
    }

    // ---------------------------------------------------------------- binary writers
    // A word takes the low 16 bits of what it is given.
    static void Word(std::vector<std::uint8_t>& b, std::uint32_t w) { AppendLE16(b, static_cast<std::uint16_t>(w)); }
    static void Dword(std::vector<std::uint8_t>& b, std::uint32_t d) { AppendLE32(b, d); }
    static void Str(std::vector<std::uint8_t>& b, const std::string& s)
    {
        for (unsigned char c : s)
            Word(b, c);
        Word(b, 0);
    }
    static void Align4(std::vector<std::uint8_t>& b)
    {
        while (b.size() % 4 != 0)
            b.push_back(0);
    }

    struct Item {
        std::uint32_t style = 0, exStyle = 0, helpId = 0;
        int x = 0, y = 0, cx = 0, cy = 0;
        std::uint32_t id = 0;
        std::uint16_t atom = 0;
        std::string className;
        bool textIsId = false;
        std::uint16_t textId = 0;
        std::string text;
    };

    void Dialog(Resource& res, bool ex)
    {
        int x = static_cast<int>(Expr());
        Expect(",");
        int y = static_cast<int>(Expr());
        Expect(",");
        int cx = static_cast<int>(Expr());
        Expect(",");
        int cy = static_cast<int>(Expr());
        std::uint32_t helpId = 0;
        if (Optional(","))
            helpId = Expr();
        std::uint32_t style = kWS_POPUP | kWS_BORDER | kWS_SYSMENU;
        std::uint32_t exStyle = 0;
        bool hasCaption = false, hasFont = false;
        std::string caption, face, menuName, className;
        std::uint16_t menuId = 0;
        int points = 8, weight = 400, italic = 0, charset = 1;
        while (!IsBegin()) {
            if (IsName("STYLE")) {
                Advance();
                style = StyleExpr(0);
            } else if (IsName("EXSTYLE")) {
                Advance();
                exStyle = StyleExpr(0);
            } else if (IsName("CAPTION")) {
                Advance();
                caption = Text();
                hasCaption = true;
            } else if (IsName("FONT")) {
                Advance();
                points = static_cast<int>(Expr());
                Expect(",");
                face = Text();
                hasFont = true;
                if (Optional(",")) {
                    weight = static_cast<int>(Expr());
                    if (Optional(",")) {
                        italic = static_cast<int>(Expr());
                        if (Optional(","))
                            charset = static_cast<int>(Expr());
                    }
                }
            } else if (IsName("MENU")) {
                Advance();
                std::uint32_t v;
                if (m_tok.kind == Tok::Name && !Lookup(m_tok.text, v)) {
                    menuName = m_tok.text;
                    Advance();
                } else {
                    menuId = static_cast<std::uint16_t>(Expr());
                }
            } else if (IsName("CLASS")) {
                Advance();
                className = Text();
            } else if (IsName("LANGUAGE") || IsName("CHARACTERISTICS") || IsName("VERSION")) {
                Advance();
                Expr();
                while (Optional(","))
                    Expr();
            } else {
                throw Error(m_tok.line, "unknown dialog statement " + m_tok.text);
            }
        }
        if (hasCaption)
            style |= kWS_CAPTION;
        if (hasFont)
            style |= kDS_SETFONT;
        Advance();
        std::vector<Item> items;
        while (!IsEnd()) {
            if (m_tok.kind == Tok::End)
                throw Error(m_tok.line, "END expected");
            items.push_back(Control());
        }
        Advance();

        std::vector<std::uint8_t>& b = res.bytes;
        if (ex) {
            Word(b, 1);
            Word(b, 0xFFFF);
            Dword(b, helpId);
            Dword(b, exStyle);
            Dword(b, style);
        } else {
            Dword(b, style);
            Dword(b, exStyle);
        }
        Word(b, static_cast<std::uint32_t>(items.size()));
        Word(b, static_cast<std::uint16_t>(x));
        Word(b, static_cast<std::uint16_t>(y));
        Word(b, static_cast<std::uint16_t>(cx));
        Word(b, static_cast<std::uint16_t>(cy));
        if (menuId != 0) {
            Word(b, 0xFFFF);
            Word(b, menuId);
        } else {
            Str(b, menuName);
        }
        Str(b, className);
        Str(b, caption);
        if (style & kDS_SETFONT) {
            Word(b, static_cast<std::uint32_t>(points));
            if (ex) {
                Word(b, static_cast<std::uint32_t>(weight));
                b.push_back(static_cast<std::uint8_t>(italic));
                b.push_back(static_cast<std::uint8_t>(charset));
            }
            Str(b, face);
        }
        for (const Item& it : items) {
            Align4(b);
            if (ex) {
                Dword(b, it.helpId);
                Dword(b, it.exStyle);
                Dword(b, it.style);
            } else {
                Dword(b, it.style);
                Dword(b, it.exStyle);
            }
            Word(b, static_cast<std::uint16_t>(it.x));
            Word(b, static_cast<std::uint16_t>(it.y));
            Word(b, static_cast<std::uint16_t>(it.cx));
            Word(b, static_cast<std::uint16_t>(it.cy));
            if (ex)
                Dword(b, it.id);
            else
                Word(b, it.id & 0xFFFF);
            if (it.atom != 0) {
                Word(b, 0xFFFF);
                Word(b, it.atom);
            } else {
                Str(b, it.className);
            }
            if (it.textIsId) {
                Word(b, 0xFFFF);
                Word(b, it.textId);
            } else {
                Str(b, it.text);
            }
            Word(b, 0); // no creation data
        }
    }

    static std::uint16_t AtomOf(const std::string& cls)
    {
        std::string u = cls;
        for (char& c : u)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (u == "BUTTON")
            return 0x80;
        if (u == "EDIT")
            return 0x81;
        if (u == "STATIC")
            return 0x82;
        if (u == "LISTBOX")
            return 0x83;
        if (u == "SCROLLBAR")
            return 0x84;
        if (u == "COMBOBOX")
            return 0x85;
        return 0;
    }

    void Rect(Item& it)
    {
        it.x = static_cast<int>(Expr());
        Expect(",");
        it.y = static_cast<int>(Expr());
        Expect(",");
        it.cx = static_cast<int>(Expr());
        Expect(",");
        it.cy = static_cast<int>(Expr());
    }

    void TextOrId(Item& it)
    {
        if (m_tok.kind == Tok::String) {
            it.text = Text();
        } else {
            it.textIsId = true;
            it.textId = static_cast<std::uint16_t>(Expr());
        }
    }

    Item Control()
    {
        if (m_tok.kind != Tok::Name)
            throw Error(m_tok.line, "control expected");
        std::string kw = m_tok.text;
        for (char& c : kw)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        int line = m_tok.line;
        Advance();
        Item it;
        const std::uint32_t base = kWS_CHILD | kWS_VISIBLE;
        if (kw == "CONTROL") {
            TextOrId(it);
            Expect(",");
            it.id = Expr();
            Expect(",");
            if (m_tok.kind == Tok::String) {
                std::string cls = Text();
                it.atom = AtomOf(cls);
                it.className = cls;
            } else {
                it.atom = static_cast<std::uint16_t>(Expr());
            }
            Expect(",");
            it.style = StyleExpr(base);
            Expect(",");
            Rect(it);
            if (Optional(","))
                it.exStyle = StyleExpr(0);
            if (Optional(","))
                it.helpId = Expr();
            return it;
        }
        struct Kind {
            const char* name;
            std::uint16_t atom;
            std::uint32_t style;
            bool hasText;
        };
        static const Kind kinds[] = {
            {"LTEXT", 0x82, kWS_GROUP | 0x0, true},
            {"RTEXT", 0x82, kWS_GROUP | 0x2, true},
            {"CTEXT", 0x82, kWS_GROUP | 0x1, true},
            {"PUSHBUTTON", 0x80, kWS_TABSTOP | 0x0, true},
            {"DEFPUSHBUTTON", 0x80, kWS_TABSTOP | 0x1, true},
            {"CHECKBOX", 0x80, kWS_TABSTOP | 0x2, true},
            {"AUTOCHECKBOX", 0x80, kWS_TABSTOP | 0x3, true},
            {"RADIOBUTTON", 0x80, 0x4, true},
            {"STATE3", 0x80, kWS_TABSTOP | 0x5, true},
            {"AUTO3STATE", 0x80, kWS_TABSTOP | 0x6, true},
            {"GROUPBOX", 0x80, 0x7, true},
            {"AUTORADIOBUTTON", 0x80, 0x9, true},
            {"EDITTEXT", 0x81, kWS_TABSTOP | kWS_BORDER, false},
            {"LISTBOX", 0x83, kWS_BORDER | 0x1, false},
            {"COMBOBOX", 0x85, kWS_TABSTOP | 0x1, false},
            {"SCROLLBAR", 0x84, 0x0, false},
            {"ICON", 0x82, 0x3, true},
        };
        for (const Kind& k : kinds) {
            if (kw != k.name)
                continue;
            it.atom = k.atom;
            if (k.hasText) {
                TextOrId(it);
                Expect(",");
            }
            it.id = Expr();
            Expect(",");
            if (kw == "ICON") {
                it.x = static_cast<int>(Expr());
                Expect(",");
                it.y = static_cast<int>(Expr());
                it.style = base | k.style;
                if (Optional(",")) {
                    it.cx = static_cast<int>(Expr());
                    Expect(",");
                    it.cy = static_cast<int>(Expr());
                    if (Optional(","))
                        it.style = StyleExpr(it.style);
                }
                return it;
            }
            Rect(it);
            it.style = base | k.style;
            if (Optional(","))
                it.style = StyleExpr(it.style);
            if (Optional(","))
                it.exStyle = StyleExpr(0);
            if (Optional(","))
                it.helpId = Expr();
            return it;
        }
        throw Error(line, "unknown control " + kw);
    }

    void Menu(Resource& res)
    {
        std::vector<std::uint8_t>& b = res.bytes;
        Word(b, 0); // version
        Word(b, 0); // header size
        MenuItems(b, 0);
    }

    std::uint32_t MenuOptions()
    {
        std::uint32_t flags = 0;
        while (Optional(",") || m_tok.kind == Tok::Name) {
            if (IsName("GRAYED"))
                flags |= 0x01;
            else if (IsName("INACTIVE"))
                flags |= 0x02;
            else if (IsName("CHECKED"))
                flags |= 0x08;
            else if (IsName("MENUBARBREAK"))
                flags |= 0x20;
            else if (IsName("MENUBREAK"))
                flags |= 0x40;
            else if (IsName("HELP"))
                flags |= 0x4000;
            else
                break;
            Advance();
        }
        return flags;
    }

    void MenuItems(std::vector<std::uint8_t>& b, int depth)
    {
        Begin();
        struct Pending {
            std::uint32_t flags;
            std::uint32_t id;
            std::string text;
            std::vector<std::uint8_t> sub;
            bool popup;
        };
        std::vector<Pending> items;
        while (!IsEnd()) {
            if (m_tok.kind == Tok::End)
                throw Error(m_tok.line, "END expected");
            if (IsName("POPUP")) {
                Advance();
                Pending p{0x10, 0, Text(), {}, true};
                p.flags |= MenuOptions();
                MenuItems(p.sub, depth + 1);
                items.push_back(std::move(p));
            } else if (IsName("MENUITEM")) {
                Advance();
                if (IsName("SEPARATOR")) {
                    Advance();
                    items.push_back(Pending{0, 0, std::string(), {}, false});
                } else {
                    std::string text = Text();
                    Expect(",");
                    std::uint32_t id = Expr();
                    items.push_back(Pending{MenuOptions(), id, text, {}, false});
                }
            } else {
                throw Error(m_tok.line, "POPUP or MENUITEM expected");
            }
        }
        Advance();
        if (items.empty())
            items.push_back(Pending{0, 0, std::string(), {}, false});
        for (size_t i = 0; i < items.size(); ++i) {
            Pending& p = items[i];
            std::uint32_t flags = p.flags | (i + 1 == items.size() ? 0x80 : 0);
            Word(b, flags);
            if (!p.popup)
                Word(b, p.id);
            Str(b, p.text);
            if (p.popup)
                b.insert(b.end(), p.sub.begin(), p.sub.end());
        }
    }

    void Accelerators(Resource& res)
    {
        Begin();
        struct Entry {
            std::uint16_t flags, key, id;
        };
        std::vector<Entry> entries;
        while (!IsEnd()) {
            if (m_tok.kind == Tok::End)
                throw Error(m_tok.line, "END expected");
            std::uint16_t key = 0;
            bool fromString = false;
            if (m_tok.kind == Tok::String) {
                std::string s = Text();
                fromString = true;
                if (s.size() == 2 && s[0] == '^')
                    key = static_cast<std::uint16_t>(std::toupper(static_cast<unsigned char>(s[1])) - 'A' + 1);
                else if (s.size() == 1)
                    key = static_cast<unsigned char>(s[0]);
                else
                    throw Error(m_tok.line, "one character expected");
            } else {
                key = static_cast<std::uint16_t>(Expr());
            }
            Expect(",");
            std::uint16_t id = static_cast<std::uint16_t>(Expr());
            std::uint16_t flags = 0;
            while (Optional(",")) {
                if (IsName("VIRTKEY"))
                    flags |= 0x01;
                else if (IsName("ASCII"))
                    flags &= static_cast<std::uint16_t>(~0x01);
                else if (IsName("NOINVERT"))
                    flags |= 0x02;
                else if (IsName("SHIFT"))
                    flags |= 0x04;
                else if (IsName("CONTROL"))
                    flags |= 0x08;
                else if (IsName("ALT"))
                    flags |= 0x10;
                else
                    throw Error(m_tok.line, "accelerator option expected");
                Advance();
            }
            if ((flags & 0x01) && fromString && key >= 'a' && key <= 'z')
                key = static_cast<std::uint16_t>(key - 'a' + 'A');
            entries.push_back(Entry{flags, key, id});
        }
        Advance();
        for (size_t i = 0; i < entries.size(); ++i) {
            Word(res.bytes, entries[i].flags | (i + 1 == entries.size() ? 0x80 : 0));
            Word(res.bytes, entries[i].key);
            Word(res.bytes, entries[i].id);
            Word(res.bytes, 0);
        }
    }

    void Toolbar(Resource& res)
    {
        std::uint32_t cx = Expr();
        Expect(",");
        std::uint32_t cy = Expr();
        Begin();
        std::vector<std::uint16_t> ids;
        while (!IsEnd()) {
            if (IsName("BUTTON")) {
                Advance();
                ids.push_back(static_cast<std::uint16_t>(Expr()));
            } else if (IsName("SEPARATOR")) {
                Advance();
                ids.push_back(0);
            } else {
                throw Error(m_tok.line, "BUTTON or SEPARATOR expected");
            }
        }
        Advance();
        Word(res.bytes, 1);
        Word(res.bytes, cx);
        Word(res.bytes, cy);
        Word(res.bytes, static_cast<std::uint32_t>(ids.size()));
        for (std::uint16_t id : ids)
            Word(res.bytes, id);
    }

    std::string m_dir;
    std::string m_root;
    Output& m_out;
    std::unique_ptr<Lexer> m_lex;
    Token m_tok;
    std::map<std::string, std::string> m_defines;
    std::map<std::string, std::uint32_t> m_values;
};

std::string CString(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F && c != '?') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\"";
}

} // namespace

bool Compile(const std::string& text, const std::string& scriptDir, const std::string& includeRoot, Output& out,
             std::string& error)
{
    try {
        Compiler c(scriptDir, includeRoot, out);
        c.Run(text);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

std::string GenerateSource(const Output& out, const std::string& scriptName)
{
    std::ostringstream s;
    s << "// Generated by the resource compiler from " << scriptName << "; do not edit.\n";
    s << "#include \"platform/core/win_resource.h\"\n\nnamespace {\n\n";
    for (size_t i = 0; i < out.resources.size(); ++i) {
        const Resource& r = out.resources[i];
        s << "const unsigned char kRes" << i << "[] = {";
        if (r.bytes.empty())
            s << "0";
        for (size_t k = 0; k < r.bytes.size(); ++k) {
            if (k % 16 == 0)
                s << "\n    ";
            s << static_cast<unsigned>(r.bytes[k]) << ",";
        }
        s << "\n};\n";
        std::string type = r.typeIsName ? CString(r.typeName) : "MAKEINTRESOURCE(" + std::to_string(r.typeId) + ")";
        std::string name = r.nameIsString ? CString(r.name) : std::to_string(r.id) + "u";
        s << "const AfxResourceRegistrar kReg" << i << "(" << type << ", " << name << ", kRes" << i << ", "
          << r.bytes.size() << ");\n\n";
    }
    if (!out.strings.empty()) {
        s << "const AfxStringRegistrar kStrings[] = {\n";
        for (const StringEntry& e : out.strings)
            s << "    {" << e.id << "u, " << CString(e.text) << "},\n";
        s << "};\n";
    }
    s << "\n}  // namespace\n";
    return s.str();
}

} // namespace rc
