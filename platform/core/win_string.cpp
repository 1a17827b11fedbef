/*
 * Implements CString over a single std::string, m_str, which holds Windows-1252 bytes and may
 * contain NULs. Null text pointers are accepted and usually act as empty text; positions and
 * counts out of range are clamped or give an empty or -1 result, except in GetAt and SetAt, which
 * raise an exception. The case-insensitive and collating comparisons run CompareBy with a
 * different key function for each ordering. The Format family goes through FormatToString, which
 * builds the text apart from m_str before it is stored. Pointers from GetBuffer aim into m_str, so
 * ReleaseBuffer must follow a write to set the real length.
 */
#include "platform/core/win_string.h"

#include "platform/core/c_locale.h"
#include "platform/core/exception.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// strchr also matches the terminator of the set, so NUL is ruled out first; a null set contains
// nothing.
bool InSet(LPCTSTR set, char ch) { return set != nullptr && ch != '\0' && std::strchr(set, ch) != nullptr; }

bool IsSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f'; }

int Sign(int v) { return (v > 0) - (v < 0); }

// Compares two texts byte by byte through a key function; shorter prefix first.
template <typename Key>
int CompareBy(LPCTSTR a, LPCTSTR b, Key key)
{
    // Bytes are read as unsigned so that accented letters, above 0x7F, do not become negative
    // keys.
    const auto* pa = reinterpret_cast<const unsigned char*>(a ? a : "");
    const auto* pb = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (;; ++pa, ++pb) {
        const int ka = key(*pa);
        const int kb = key(*pb);
        if (ka != kb)
            return ka < kb ? -1 : 1;
        // Equal keys do not mean equal bytes: SecondaryKey gives 0 both for the terminator and for
        // a plain "a". This test stops at the first terminator, so neither pointer runs past its
        // text, and ranks the longer text higher.
        if (*pa == 0 || *pb == 0)
            return (*pa != 0) - (*pb != 0);
    }
}

int LowerKey(unsigned char c) { return static_cast<unsigned char>(CharLower1252(static_cast<char>(c))); }

// Primary collation weight: letters after everything else, by base letter.
int PrimaryKey(unsigned char c)
{
    if (c == 0)
        return 0;
    if (IsCharAlpha1252(static_cast<char>(c))) {
        const auto base = static_cast<unsigned char>(CharLower1252(BaseLetter1252(static_cast<char>(c))));
        // The offset lifts letters above every other byte value: "e" and "é" both give 0x165,
        // while "~" stays at 0x7E.
        return 0x100 + base;
    }
    return c;
}

int SecondaryKey(unsigned char c)
{
    // The accent: the letter itself in lower case, unaccented letters first.
    const auto lower = static_cast<unsigned char>(CharLower1252(static_cast<char>(c)));
    const auto base = static_cast<unsigned char>(CharLower1252(BaseLetter1252(static_cast<char>(c))));
    // Plain "e" gives 0 and "é" gives its own byte, 0xE9, so accents matter only where this key is
    // compared, after the primary pass has found the texts equal.
    return lower == base ? 0 : lower;
}

int TertiaryKey(unsigned char c)
{
    // Lower case before upper case.
    return IsCharUpper1252(static_cast<char>(c)) ? 1 : 0;
}

} // namespace

CString::CString(LPCTSTR text)
{
    // A null pointer also passes IS_INTRESOURCE, so it is excluded first. A pointer value below
    // 0x10000 is taken as a resource id; if that id has no string, the new object stays empty.
    if (text != nullptr && IS_INTRESOURCE(text))
        LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text)));
    else if (text != nullptr)
        m_str = text;
}

CString::CString(LPCTSTR text, int length)
{
    // Copies exactly length bytes without stopping at a NUL, so the caller must have that many
    // readable bytes.
    if (text != nullptr && length > 0)
        m_str.assign(text, static_cast<size_t>(length));
}

CString::CString(const unsigned char* text) : CString(reinterpret_cast<LPCTSTR>(text)) {}

CString::CString(TCHAR ch, int repeat)
{
    if (repeat > 0)
        m_str.assign(static_cast<size_t>(repeat), ch);
}

CString& CString::operator=(LPCTSTR text)
{
    SetString(text);
    return *this;
}

CString& CString::operator=(TCHAR ch)
{
    m_str.assign(1, ch);
    return *this;
}

CString& CString::operator=(const unsigned char* text)
{
    SetString(reinterpret_cast<LPCTSTR>(text));
    return *this;
}

void CString::SetString(LPCTSTR text)
{
    // Unlike the constructor, this does not look for resource ids: text must point to real
    // characters.
    if (text == nullptr)
        m_str.clear();
    else
        m_str.assign(text);
}

void CString::SetString(LPCTSTR text, int length)
{
    if (text == nullptr || length <= 0)
        m_str.clear();
    else
        m_str.assign(text, static_cast<size_t>(length));
}

TCHAR CString::GetAt(int index) const
{
    // The terminator may be read, as in the class library.
    if (index < 0 || index > GetLength())
        AfxThrowInvalidArgException();
    return m_str.c_str()[index];
}

void CString::SetAt(int index, TCHAR ch)
{
    // The limit is one lower than in GetAt: the terminator can be read but not overwritten.
    if (index < 0 || index >= GetLength())
        AfxThrowInvalidArgException();
    m_str[static_cast<size_t>(index)] = ch;
}

LPTSTR CString::GetBuffer(int minLength)
{
    // The length itself grows, not just the capacity, because only bytes inside size() may be
    // written freely. After GetBuffer(260) on "abc", GetLength() is 260 until ReleaseBuffer cuts
    // it back. A smaller minLength never shortens the text.
    if (minLength > GetLength())
        m_str.resize(static_cast<size_t>(minLength), '\0');
    return m_str.data();
}

LPTSTR CString::GetBuffer() { return m_str.data(); }

LPTSTR CString::GetBufferSetLength(int length)
{
    m_str.resize(static_cast<size_t>(std::max(length, 0)), '\0');
    return m_str.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // The search for the NUL is bounded by the current size, so a buffer filled to the last byte
    // is still measured correctly. With "abc" written into a 260-byte buffer the length becomes 3.
    if (newLength < 0)
        newLength = static_cast<int>(strnlen(m_str.data(), m_str.size()));
    // The length can only shrink here; a larger newLength is cut to the present one.
    m_str.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

void CString::Preallocate(int length)
{
    if (length > 0)
        m_str.reserve(static_cast<size_t>(length));
}

void CString::Truncate(int length)
{
    if (length >= 0 && length < GetLength())
        m_str.resize(static_cast<size_t>(length));
}

CString& CString::operator+=(LPCTSTR s)
{
    if (s != nullptr)
        m_str += s;
    return *this;
}

void CString::Append(LPCTSTR s, int length)
{
    // Here length is an upper limit: strnlen stops at an earlier NUL, so a length beyond the end
    // of s does no harm.
    if (s != nullptr && length > 0)
        m_str.append(s, strnlen(s, static_cast<size_t>(length)));
}

int CString::Compare(LPCTSTR s) const
{
    // strcmp compares the bytes as unsigned characters.
    return Sign(std::strcmp(m_str.c_str(), s ? s : ""));
}

int CString::CompareNoCase(LPCTSTR s) const { return CompareBy(m_str.c_str(), s, LowerKey); }

// Each pass covers the whole text before the next one starts, so an early accent cannot outweigh a
// later letter: "côté" sorts before "cotez" because the primary pass already decides at the end of
// the shorter word. Accents then separate "cote" from "côte", and case puts "a" before "A".
int CString::Collate(LPCTSTR s) const
{
    if (int r = CompareBy(m_str.c_str(), s, PrimaryKey))
        return r;
    if (int r = CompareBy(m_str.c_str(), s, SecondaryKey))
        return r;
    if (int r = CompareBy(m_str.c_str(), s, TertiaryKey))
        return r;
    return Compare(s);
}

int CString::CollateNoCase(LPCTSTR s) const
{
    // Stops after the accent pass, so "Été" and "été" are equal while "ete" still differs.
    if (int r = CompareBy(m_str.c_str(), s, PrimaryKey))
        return r;
    return CompareBy(m_str.c_str(), s, SecondaryKey);
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const
{
    const int len = GetLength();
    // first is clamped before count, whose limit depends on it. On "abcde", Mid(3, 10) gives "de";
    // Mid(-2, 3) gives "abc", as count is not reduced for the part before the start.
    first = std::clamp(first, 0, len);
    count = std::clamp(count, 0, len - first);
    return CString(m_str.data() + first, count);
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_str.data() + GetLength() - count, count);
}

CString CString::SpanIncluding(LPCTSTR charSet) const
{
    int n = 0;
    while (n < GetLength() && InSet(charSet, m_str[static_cast<size_t>(n)]))
        ++n;
    return Left(n);
}

CString CString::SpanExcluding(LPCTSTR charSet) const
{
    int n = 0;
    while (n < GetLength() && !InSet(charSet, m_str[static_cast<size_t>(n)]))
        ++n;
    return Left(n);
}

// Call repeatedly with the same start variable, beginning at 0, until it becomes -1. Runs of
// delimiters are skipped as one, so "a,,b" gives "a" and "b" with no empty token between them.
CString CString::Tokenize(LPCTSTR delimiters, int& start) const
{
    const int len = GetLength();
    if (start < 0 || start > len) {
        start = -1;
        return CString();
    }
    if (delimiters == nullptr || *delimiters == '\0') {
        // No delimiters: the rest is one token.
        CString rest = Mid(start);
        // Setting start to the end makes the next call find an empty rest and report -1.
        start = rest.IsEmpty() ? -1 : len;
        return rest;
    }
    int pos = start;
    while (pos < len && InSet(delimiters, m_str[static_cast<size_t>(pos)]))
        ++pos;
    if (pos >= len) {
        start = -1;
        return CString();
    }
    int end = pos;
    while (end < len && !InSet(delimiters, m_str[static_cast<size_t>(end)]))
        ++end;
    // Steps over the delimiter that ended the token. For "a,b" start goes from 0 to 2, then to 4;
    // that lies past the length 3, so the next call ends the walk with -1.
    start = end + 1;
    return Mid(pos, end - pos);
}

CString& CString::MakeUpper()
{
    for (char& c : m_str)
        c = CharUpper1252(c);
    return *this;
}

CString& CString::MakeLower()
{
    for (char& c : m_str)
        c = CharLower1252(c);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

int CString::Replace(TCHAR oldCh, TCHAR newCh)
{
    int n = 0;
    if (oldCh == newCh)
        return static_cast<int>(std::count(m_str.begin(), m_str.end(), oldCh));
    for (char& c : m_str) {
        if (c == oldCh) {
            c = newCh;
            ++n;
        }
    }
    return n;
}

int CString::Replace(LPCTSTR oldText, LPCTSTR newText)
{
    if (oldText == nullptr || *oldText == '\0')
        return 0;
    const std::string from(oldText);
    const std::string to(newText ? newText : "");
    std::string out;
    int n = 0;
    size_t pos = 0;
    for (;;) {
        const size_t hit = m_str.find(from, pos);
        if (hit == std::string::npos)
            break;
        // Copies the stretch between matches, then the replacement. Searching goes on in the
        // unchanged m_str after the match, so inserted text is not matched again and replacing "a"
        // with "aa" terminates.
        out.append(m_str, pos, hit - pos);
        out += to;
        pos = hit + from.size();
        ++n;
    }
    // Without a match m_str is left untouched; otherwise the tail after the last match is still to
    // be added.
    if (n > 0) {
        out.append(m_str, pos, std::string::npos);
        m_str.swap(out);
    }
    return n;
}

int CString::Remove(TCHAR ch)
{
    const auto oldLen = m_str.size();
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
    return static_cast<int>(oldLen - m_str.size());
}

int CString::Insert(int index, TCHAR ch)
{
    // A negative index inserts at the front and one past the end appends; the result is the new
    // length.
    index = std::clamp(index, 0, GetLength());
    m_str.insert(static_cast<size_t>(index), 1, ch);
    return GetLength();
}

int CString::Insert(int index, LPCTSTR text)
{
    index = std::clamp(index, 0, GetLength());
    if (text != nullptr) {
        const std::string copy(text); // the text may point into this string
        m_str.insert(static_cast<size_t>(index), copy);
    }
    return GetLength();
}

int CString::Delete(int index, int count)
{
    // A negative index becomes 0 without reducing count, so Delete(-2, 3) removes the first three
    // characters.
    index = std::max(index, 0);
    if (count > 0 && index < GetLength())
        m_str.erase(static_cast<size_t>(index), static_cast<size_t>(std::min(count, GetLength() - index)));
    return GetLength();
}

CString& CString::TrimLeft()
{
    size_t n = 0;
    while (n < m_str.size() && IsSpace(m_str[n]))
        ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(TCHAR target)
{
    size_t n = 0;
    while (n < m_str.size() && m_str[n] == target)
        ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(LPCTSTR targets)
{
    size_t n = 0;
    while (n < m_str.size() && InSet(targets, m_str[n]))
        ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimRight()
{
    while (!m_str.empty() && IsSpace(m_str.back()))
        m_str.pop_back();
    return *this;
}

CString& CString::TrimRight(TCHAR target)
{
    while (!m_str.empty() && m_str.back() == target)
        m_str.pop_back();
    return *this;
}

CString& CString::TrimRight(LPCTSTR targets)
{
    while (!m_str.empty() && InSet(targets, m_str.back()))
        m_str.pop_back();
    return *this;
}

// The right end goes first, which leaves fewer bytes for TrimLeft to shift forward.
CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::Trim(TCHAR target) { return TrimRight(target).TrimLeft(target); }

CString& CString::Trim(LPCTSTR targets) { return TrimRight(targets).TrimLeft(targets); }

int CString::Find(TCHAR ch, int start) const
{
    if (start < 0)
        start = 0;
    if (start >= GetLength() || ch == '\0')
        return -1;
    const size_t hit = m_str.find(ch, static_cast<size_t>(start));
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::Find(LPCTSTR sub, int start) const
{
    if (start < 0)
        start = 0;
    // start may equal the length here, so an empty sub is found at the very end; the
    // single-character Find returns -1 there.
    if (sub == nullptr || start > GetLength())
        return -1;
    const size_t hit = m_str.find(sub, static_cast<size_t>(start));
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::ReverseFind(TCHAR ch) const
{
    if (ch == '\0')
        return -1;
    const size_t hit = m_str.rfind(ch);
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::FindOneOf(LPCTSTR charSet) const
{
    for (int i = 0; i < GetLength(); ++i)
        if (InSet(charSet, m_str[static_cast<size_t>(i)]))
            return i;
    return -1;
}

namespace {

// Rewrites the Windows size prefixes of a printf format for the C library:
// "I64" becomes "ll", "I32" goes, and "I" alone (pointer-sized) becomes "z".
// With windowsLong, a single "l" before an integer conversion goes too, since
// a Windows long is 32 bits (formats loaded from string resources use it so).
std::string AdaptFormat(LPCTSTR format, bool windowsLong)
{
    std::string out;
    for (const char* p = format; *p; ++p) {
        out += *p;
        if (*p != '%')
            continue;
        if (p[1] == '%') {
            // Both signs are copied together so that the second is not taken for the start of a
            // conversion.
            out += *++p;
            continue;
        }
        ++p;
        // Flags, width and precision are copied unchanged, which brings p to the size prefix:
        // "%-8I64d" becomes "%-8lld".
        while (*p && std::strchr("-+ #0", *p))
            out += *p++;
        while (*p && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == '*'))
            out += *p++;
        if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
            out += "ll";
            p += 3;
        } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
            p += 3;
        } else if (p[0] == 'I' && *p && std::strchr("diouxX", p[1])) {
            out += 'z';
            ++p;
        } else if (windowsLong && p[0] == 'l' && p[1] != 'l' && p[1] && std::strchr("diouxX", p[1])) {
            // Drops the "l", so "%lu" becomes "%u" and reads 32 bits. "%lld" and "%lf" do not
            // match the test and keep their prefixes.
            ++p;
        }
        // The format ended inside a conversion; going on would let the loop step past the
        // terminator.
        if (*p == '\0')
            break;
        out += *p;
    }
    return out;
}

// printf into a new string (the arguments may point into the target).
std::string FormatToString(LPCTSTR format, va_list args, bool windowsLong = false)
{
    std::string out;
    if (format == nullptr)
        return out;
    // Declared outside the block because format may point into it during both vsnprintf calls.
    std::string adapted;
    if (std::strchr(format, 'I') != nullptr || (windowsLong && std::strchr(format, 'l') != nullptr)) {
        adapted = AdaptFormat(format, windowsLong);
        format = adapted.c_str();
    }
    // Numbers come out with a decimal point in every locale.
    const CClassicLocaleScope classic;
    char small[256];
    va_list copy;
    // vsnprintf uses up the list it is given, so each of the two passes works on its own copy of
    // args.
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0)
        return out;
    // n excludes the terminator: 255 characters still fit in small, while 256 need the second
    // pass, which prints into a string of exactly the right size.
    if (static_cast<size_t>(n) < sizeof small)
        return std::string(small, static_cast<size_t>(n));
    // The extra byte takes the terminator that vsnprintf writes; the resize below removes it
    // again.
    out.assign(static_cast<size_t>(n) + 1, '\0');
    va_copy(copy, args);
    std::vsnprintf(out.data(), out.size(), format, copy);
    va_end(copy);
    out.resize(static_cast<size_t>(n));
    return out;
}

} // namespace

void CString::FormatV(LPCTSTR format, va_list args) { m_str = FormatToString(format, args); }

void CString::AppendFormatV(LPCTSTR format, va_list args) { m_str += FormatToString(format, args); }

void CString::Format(LPCTSTR format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::Format(UINT formatId, ...)
{
    CString format;
    format.LoadString(formatId);
    va_list args;
    va_start(args, formatId);
    // Calls FormatToString directly because FormatV does not pass on windowsLong. A missing
    // resource leaves format empty, and so the result too.
    m_str = FormatToString(format.GetString(), args, true);
    va_end(args);
}

void CString::AppendFormat(LPCTSTR format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(UINT formatId, ...)
{
    CString format;
    format.LoadString(formatId);
    va_list args;
    va_start(args, formatId);
    m_str += FormatToString(format.GetString(), args, true);
    va_end(args);
}

BOOL CString::LoadString(UINT id)
{
    CString text;
    if (!AfxLoadStringResource(id, text))
        return FALSE;
    *this = std::move(text);
    return TRUE;
}

CString operator+(const CString& a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, LPCTSTR b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(LPCTSTR a, const CString& b)
{
    // Starts empty and appends, so a is used as plain text; CString(a) would treat a small pointer
    // value as a resource id.
    CString r;
    r += a;
    r += b;
    return r;
}

CString operator+(const CString& a, TCHAR b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(TCHAR a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

bool operator==(const CString& a, const CString& b) { return a.Str() == b.Str(); }
// std::string compares its bytes as unsigned characters, as strcmp does.
std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.Str() <=> b.Str(); }
// Compare stops at the first NUL, so a string holding "a", NUL, "b" equals the literal "a" here
// but not CString("a").
bool operator==(const CString& a, LPCTSTR b) { return a.Compare(b) == 0; }
std::strong_ordering operator<=>(const CString& a, LPCTSTR b) { return a.Compare(b) <=> 0; }
// The length test keeps "abc" from equalling 'a', and an empty string from equalling '\0' through
// its readable terminator.
bool operator==(const CString& a, TCHAR b) { return a.GetLength() == 1 && a[0] == b; }
