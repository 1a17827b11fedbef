// CString: a growable 8-bit string in the Windows-1252 code page.
//
// Indexes and lengths are in bytes (one byte is one character). Case mapping
// and case-insensitive comparison use the Windows-1252 letters, so "é" and "É"
// are one letter in two cases. The text may be handed to the file system or to
// Qt only through CStringToUtf8 / CStringFromUtf8.
//
// A CString cannot be passed through "..." (the compiler refuses it); pass
// (LPCTSTR)s or s.GetString() to Format and printf-style functions.
#pragma once

#include "platform/core/win_types.h"

#include <compare>
#include <concepts>
#include <cstdarg>
#include <string>

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    // A pointer made by MAKEINTRESOURCE loads that string resource.
    CString(LPCTSTR text);
    CString(LPCTSTR text, int length);
    CString(const unsigned char* text);
    explicit CString(TCHAR ch, int repeat = 1);

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(LPCTSTR text);
    CString& operator=(TCHAR ch);
    CString& operator=(const unsigned char* text);

    // ---- size and access
    int GetLength() const { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    TCHAR GetAt(int index) const;
    void SetAt(int index, TCHAR ch);
    template <std::integral I>
    TCHAR operator[](I index) const
    {
        return GetAt(static_cast<int>(index));
    }
    operator LPCTSTR() const { return m_str.c_str(); }
    LPCTSTR GetString() const { return m_str.c_str(); }
    void SetString(LPCTSTR text);
    void SetString(LPCTSTR text, int length);

    // ---- buffer access
    // GetBuffer hands out room for at least minLength characters plus the
    // terminator; ReleaseBuffer(-1) takes the length up to the first NUL.
    LPTSTR GetBuffer(int minLength);
    LPTSTR GetBuffer();
    LPTSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    void ReleaseBufferSetLength(int newLength) { ReleaseBuffer(newLength); }
    LPTSTR LockBuffer() { return m_str.data(); }
    void UnlockBuffer() {}
    void Preallocate(int length);
    void FreeExtra() { m_str.shrink_to_fit(); }
    int GetAllocLength() const { return static_cast<int>(m_str.capacity()); }
    void Truncate(int length);

    // ---- concatenation
    CString& operator+=(const CString& s)
    {
        m_str += s.m_str;
        return *this;
    }
    CString& operator+=(LPCTSTR s);
    CString& operator+=(TCHAR ch)
    {
        m_str += ch;
        return *this;
    }
    CString& operator+=(const unsigned char* s) { return *this += reinterpret_cast<LPCTSTR>(s); }
    void Append(LPCTSTR s) { *this += s; }
    void Append(LPCTSTR s, int length);
    void Append(const CString& s) { *this += s; }
    void AppendChar(TCHAR ch) { m_str += ch; }

    // ---- comparison (negative, zero, positive)
    int Compare(LPCTSTR s) const;
    int CompareNoCase(LPCTSTR s) const;
    // Collation order: letters alphabetically with accented letters beside
    // their base letter; ties broken by accent, then case.
    int Collate(LPCTSTR s) const;
    int CollateNoCase(LPCTSTR s) const;

    // ---- extraction
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(LPCTSTR charSet) const;
    CString SpanExcluding(LPCTSTR charSet) const;
    // Next token after position start, skipping leading delimiters; start
    // moves past the token, and becomes -1 (with an empty result) at the end.
    CString Tokenize(LPCTSTR delimiters, int& start) const;

    // ---- changes
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    int Replace(TCHAR oldCh, TCHAR newCh);
    int Replace(LPCTSTR oldText, LPCTSTR newText);
    int Remove(TCHAR ch);
    int Insert(int index, TCHAR ch);
    int Insert(int index, LPCTSTR text);
    int Delete(int index, int count = 1);
    CString& Trim();
    CString& Trim(TCHAR target);
    CString& Trim(LPCTSTR targets);
    CString& TrimLeft();
    CString& TrimLeft(TCHAR target);
    CString& TrimLeft(LPCTSTR targets);
    CString& TrimRight();
    CString& TrimRight(TCHAR target);
    CString& TrimRight(LPCTSTR targets);

    // ---- searching (-1 when not found)
    int Find(TCHAR ch, int start = 0) const;
    int Find(LPCTSTR sub, int start = 0) const;
    int ReverseFind(TCHAR ch) const;
    int FindOneOf(LPCTSTR charSet) const;

    // ---- formatting (printf semantics)
    // The Windows size prefixes "I64", "I32" and "I" are understood. A format
    // given by string resource id is a Windows one throughout: there "%lu",
    // "%ld" and "%lx" take 32-bit values (DWORD, LONG), as a Windows long is.
    void Format(LPCTSTR format, ...) __attribute__((format(printf, 2, 3)));
    void Format(UINT formatId, ...);
    void FormatV(LPCTSTR format, va_list args);
    void AppendFormat(LPCTSTR format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(UINT formatId, ...);
    void AppendFormatV(LPCTSTR format, va_list args);

    // Message formatting: "%1" to "%99" take the arguments in their order of
    // position, as texts (char*) unless a printf conversion follows between
    // '!' marks ("%2!d!", "%1!5.2f!"); "%%" is one '%'.
    void FormatMessage(LPCTSTR format, ...);
    void FormatMessage(UINT formatId, ...);
    void FormatMessageV(LPCTSTR format, va_list* args);

    // Loads string resource id; FALSE (and the string unchanged) when there is none.
    BOOL LoadString(UINT id);

    // For platform code that works on the bytes.
    const std::string& Str() const { return m_str; }

private:
    std::string m_str;
};

// ---- concatenation
CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, LPCTSTR b);
CString operator+(LPCTSTR a, const CString& b);
CString operator+(const CString& a, TCHAR b);
CString operator+(TCHAR a, const CString& b);

// ---- comparison: bytes as unsigned characters, case counts (as Compare); a
// null LPCTSTR counts as empty. The reversed forms ("text" == s) and the
// relational operators come from these. Pairs, tuples and containers compare
// their elements through <=>: without one of CString's own, the conversion to
// LPCTSTR would order them by address.
// Two CStrings compare all their bytes, a NUL inside the text too.
bool operator==(const CString& a, const CString& b);
std::strong_ordering operator<=>(const CString& a, const CString& b);
bool operator==(const CString& a, LPCTSTR b);
std::strong_ordering operator<=>(const CString& a, LPCTSTR b);
bool operator==(const CString& a, TCHAR b);

// ---- Windows-1252 <-> UTF-8, the one crossing point to the file system and Qt.
// Characters that Windows-1252 cannot hold, and bytes that are not valid
// UTF-8, become '?'.
std::string CStringToUtf8(const CString& s);
std::string Cp1252ToUtf8(LPCTSTR text);
CString CStringFromUtf8(const std::string& utf8);
CString CStringFromUtf8(const char* utf8);
// As above, telling what became '?': `unkept` gets those characters, each once, in the
// order they first come; a byte that is not UTF-8 as kUnkeptByte + the byte (surrogates
// are never characters of UTF-8 text, so the two cannot be confused).
CString CStringFromUtf8(const char* utf8, std::u32string& unkept);
constexpr char32_t kUnkeptByte = 0xDC00;

// ---- single Windows-1252 characters
TCHAR CharUpper1252(TCHAR ch);
TCHAR CharLower1252(TCHAR ch);
BOOL IsCharAlpha1252(TCHAR ch);
BOOL IsCharUpper1252(TCHAR ch);
BOOL IsCharLower1252(TCHAR ch);
// The letter without its accent ("é" -> "e", "Œ" -> "O", "ß" -> "s"); other characters unchanged.
TCHAR BaseLetter1252(TCHAR ch);
// Unicode code point of a Windows-1252 byte (the five unassigned bytes map to
// the C1 control of the same value).
unsigned int Cp1252ToUnicode(unsigned char ch);
// Windows-1252 byte of a code point, or -1 when the code page has none.
int UnicodeToCp1252(unsigned int codePoint);

// The class library's resource formatting: string resource id (or a format)
// with "%1".."%9" replaced by the texts (a missing text counts as empty);
// any other '%' is kept.
void AfxFormatStrings(CString& result, LPCTSTR format, LPCTSTR const* texts, int count);
void AfxFormatStrings(CString& result, UINT formatId, LPCTSTR const* texts, int count);
void AfxFormatString1(CString& result, UINT formatId, LPCTSTR text1);
void AfxFormatString2(CString& result, UINT formatId, LPCTSTR text1, LPCTSTR text2);

// Provided by the string table: fills `out` with string resource id, FALSE when there is none.
BOOL AfxLoadStringResource(UINT id, CString& out);
