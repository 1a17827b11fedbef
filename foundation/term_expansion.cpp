#include "foundation/term_expansion.h"

#include "foundation/string_utils.h"

#include <climits>
#include <cstring>

CNamedStringMap& GetTerminologyMap()
{
    // Sized once, before any term can be entered.
    static CNamedStringMap s_map;
    static const bool s_sized = (s_map.InitHashTable(1009), true);
    (void)s_sized;
    return s_map;
}

namespace {

// The C library's atoi, without its undefined overflow.
int ReadLineNumber(const char* p)
{
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    long long value = 0;
    while (*p >= '0' && *p <= '9') {
        if (value < static_cast<long long>(INT_MAX) + 1)
            value = value * 10 + (*p - '0');
        ++p;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    if (value < INT_MIN)
        value = INT_MIN;
    return static_cast<int>(value);
}

// Appends line `n` (from 0) of `value`; FALSE when there is no such line.
bool AppendLine(CFixedStringBuffer<2000>& result, const CString& value, int n)
{
    const char* p = value;
    const char* end = p + value.GetLength();
    for (int line = 0; line < n; ++line) {
        const char* lf = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
        if (lf == nullptr)
            return false;
        p = lf + 1;
    }
    const char* lf = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
    result.Append(p, static_cast<int>((lf != nullptr ? lf : end) - p));
    return true;
}

// Expands `text` into `result`; `text` is known to be non-empty and to hold
// the start delimiter.
void Expand(const char* text, CFixedStringBuffer<2000>& result, const CNamedStringMap* map,
            const CNamedStringMap* secondMap, char startDelimiter, char endDelimiter, const char* const* args,
            int argCount)
{
    const CNamedStringMap& lookup = map != nullptr ? *map : GetTerminologyMap();
    CFixedStringBuffer<100> token;
    bool inside = false;
    int lastComma = -1;
    int nextArg = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        char ch = *p;
        if (!inside) {
            if (ch == startDelimiter) {
                inside = true;
                token.Empty();
                lastComma = -1;
            } else
                result.AppendChar(ch);
            continue;
        }
        if (ch != endDelimiter) {
            if (ch == ',')
                lastComma = token.GetLength();
            token.AppendChar(ch);
            continue;
        }

        // End of a token.
        inside = false;
        bool hasLine = false;
        int line = 0;
        if (lastComma >= 0) {
            line = ReadLineNumber(token.GetText() + lastComma + 1);
            hasLine = line != -1;
            token.SetLength(lastComma);
        }
        CString key;
        if (strcmp(token.GetText(), "@") == 0) {
            // One argument per "@"; a missing one counts as empty.
            key = nextArg < argCount && args[nextArg] != nullptr ? args[nextArg] : "";
            ++nextArg;
        } else
            key = CString(token.GetText(), token.GetLength());

        CString value;
        bool found = lookup.Lookup(key, value) != FALSE;
        if (!found && secondMap != nullptr)
            found = secondMap->Lookup(key, value) != FALSE;
        if (!found)
            result.Append(key);
        else if (!hasLine)
            result.Append(value);
        else if (line < -1 || !AppendLine(result, value, line))
            result.Append(key);
    }
    // An unterminated token is dropped.
}

bool NeedsExpansion(const char* text, int startDelimiter)
{
    return strchr(text, static_cast<char>(startDelimiter)) != nullptr && static_cast<char>(startDelimiter) != '\0';
}

} // namespace

const char* ExpandTermsV(const char* text, CString& out, const CNamedStringMap* map, const CNamedStringMap* secondMap,
                         int startDelimiter, int endDelimiter, const char* const* args, int argCount)
{
    if (text == nullptr) {
        out.Empty();
        return nullptr;
    }
    if (!NeedsExpansion(text, startDelimiter)) {
        out = text;
        return out;
    }
    CFixedStringBuffer<2000> result;
    Expand(text, result, map, secondMap, static_cast<char>(startDelimiter), static_cast<char>(endDelimiter), args,
           argCount);
    out = CString(result.GetText(), result.GetLength());
    return out;
}

const char* ExpandTermsToBufferV(const char* text, CFixedStringBuffer<100>& outBuffer, const CNamedStringMap* map,
                                 const CNamedStringMap* secondMap, int startDelimiter, int endDelimiter,
                                 const char* const* args, int argCount)
{
    if (text == nullptr) {
        outBuffer.Empty();
        return nullptr;
    }
    if (!NeedsExpansion(text, startDelimiter)) {
        outBuffer = text;
        return outBuffer.GetText();
    }
    CFixedStringBuffer<2000> result;
    Expand(text, result, map, secondMap, static_cast<char>(startDelimiter), static_cast<char>(endDelimiter), args,
           argCount);
    outBuffer = result;
    return outBuffer.GetText();
}

CString ExpandTermsText(const char* text)
{
    CString out;
    ExpandTerms(text, out, nullptr, nullptr, '~', '~');
    return out;
}

namespace {

bool IsAsciiLetter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }

bool IsAsciiDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The length of the whole token that starts at `text` (a '~'), 0 when none does.
int TermTokenLength(const char* text)
{
    const char* p = text + 1;
    if (!IsAsciiLetter(*p))
        return 0;
    while (IsAsciiLetter(*p) || IsAsciiDigit(*p) || *p == '_')
        ++p;
    if (*p == ',') {
        ++p;
        if (*p == '-')
            ++p;
        if (!IsAsciiDigit(*p))
            return 0;
        while (IsAsciiDigit(*p))
            ++p;
    }
    return *p == '~' ? static_cast<int>(p + 1 - text) : 0;
}

bool IsAsciiUpper(char ch) { return ch >= 'A' && ch <= 'Z'; }

CString LowerText(const char* text)
{
    CString s(text);
    int n = s.GetLength();
    char* p = s.GetBuffer(n);
    for (int i = 0; i < n; ++i)
        p[i] = static_cast<char>(CharToLower1252(static_cast<BYTE>(p[i])));
    s.ReleaseBuffer(n);
    return s;
}

} // namespace

CString ExpandRemainingTerms(const char* text)
{
    CString out;
    if (text == nullptr)
        return out;
    const char* p = text;
    for (const char* tilde = strchr(p, '~'); tilde != nullptr; tilde = strchr(p, '~')) {
        out.Append(p, static_cast<int>(tilde - p));
        const int length = TermTokenLength(tilde);
        if (length == 0) {
            out += '~';
            p = tilde + 1;
            continue;
        }
        // Each token alone: the expansion's buffer never cuts a long text.
        out += ExpandTermsText(CString(tilde, length));
        p = tilde + length;
    }
    out += p;
    return out;
}

CString TitleCaseWords(const char* text)
{
    static const CString s_separators(" ;.:\n\r\t-");
    CString result;
    if (text == nullptr)
        return result;
    int n = static_cast<int>(strlen(text));
    char* dst = result.GetBuffer(n);
    bool wordStart = true;
    for (int i = 0; i < n; ++i) {
        char ch = text[i];
        if (wordStart && ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
        else if (!wordStart && ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
        dst[i] = ch;
        wordStart = s_separators.Find(text[i]) >= 0;
    }
    result.ReleaseBuffer(n);
    return result;
}

void SetTerm(const char* token, const char* value, BOOL withVariants)
{
    if (token == nullptr || *token == '\0' || value == nullptr)
        return;
    CNamedStringMap& map = GetTerminologyMap();
    map.SetAt(token, value);
    if (!withVariants || !IsAsciiLetter(token[0]))
        return;

    if (!IsAsciiUpper(token[0])) {
        CString variant(token);
        variant.SetAt(0, static_cast<char>(token[0] - 'a' + 'A'));
        map.SetAt(variant, TitleCaseWords(value));
        return;
    }

    map.SetAt(LowerText(token), LowerText(value));

    bool innerCapital = false;
    for (const char* p = token + 1; *p != '\0'; ++p)
        if (IsAsciiUpper(*p))
            innerCapital = true;
    if (innerCapital) {
        CString key = CString(token[0]) + LowerText(token + 1);
        CString text = *value != '\0' ? CString(value[0]) + LowerText(value + 1) : CString();
        map.SetAt(key, text);
    }
}

// Resource strings are expanded as they are loaded.
namespace {

CString ExpandResourceText(const CString& text)
{
    CString out;
    ExpandTerms(text, out, nullptr, nullptr, '~', '~');
    return out;
}

const bool s_hookInstalled = (AfxSetResourceTextHook(&ExpandResourceText), true);

} // namespace
