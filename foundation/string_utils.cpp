#include "foundation/string_utils.h"

#include <cctype>
#include <cstring>

namespace {

struct CharTables {
    BYTE accentFold[256];
    BYTE accentCaseFold[256];
    const char* twoLetter[256];
    BYTE upperCase[256];
    BYTE toLatin9[256];
    BYTE fromLatin9[256];
    UINT latin9ToUnicode[256];

    CharTables()
    {
        for (int i = 0; i < 256; ++i) {
            accentFold[i] = static_cast<BYTE>(i);
            twoLetter[i] = nullptr;
            upperCase[i] = static_cast<BYTE>(i);
            toLatin9[i] = static_cast<BYTE>(i);
            fromLatin9[i] = static_cast<BYTE>(i);
            latin9ToUnicode[i] = static_cast<UINT>(i);
        }
        // Accent groups, in the program's order (Windows-1252 byte values).
        static const struct {
            char base;
            BYTE chars[9];
        } groups[] = {
            {'a', {170, 224, 225, 226, 227, 228, 229, 230, 0}},
            {'e', {232, 233, 234, 235, 0}},
            {'i', {236, 237, 238, 239, 0}},
            {'o', {156, 186, 242, 243, 244, 245, 246, 248, 0}},
            {'u', {181, 249, 250, 251, 252, 0}},
            {'c', {162, 231, 0}},
            {'n', {241, 0}},
            {'y', {253, 255, 0}},
            {'s', {154, 223, 0}},
            {'t', {240, 254, 0}},
            {'x', {215, 0}},
            {'z', {158, 0}},
            {'f', {131, 0}},
            {'A', {192, 193, 194, 195, 196, 197, 198, 0}},
            {'E', {200, 201, 202, 203, 0}},
            {'I', {204, 205, 206, 207, 0}},
            {'O', {140, 210, 211, 212, 213, 214, 216, 0}},
            {'U', {217, 218, 219, 220, 0}},
            {'T', {208, 222, 0}},
            {'N', {209, 0}},
            {'Y', {159, 165, 221, 0}},
            {'S', {138, 0}},
            {'Z', {142, 0}},
        };
        for (const auto& g : groups)
            for (const BYTE* p = g.chars; *p != 0; ++p)
                accentFold[*p] = static_cast<BYTE>(g.base);
        for (int i = 0; i < 256; ++i) {
            BYTE f = accentFold[i];
            accentCaseFold[i] = (f >= 'a' && f <= 'z') ? static_cast<BYTE>(f - 'a' + 'A') : f;
        }
        twoLetter[198] = "Ae";
        twoLetter[230] = "ae";
        twoLetter[208] = "Th";
        twoLetter[222] = "Th";
        twoLetter[240] = "th";
        twoLetter[254] = "th";
        twoLetter[223] = "ss";

        for (int i = 1; i < 128; ++i)
            upperCase[i] = static_cast<BYTE>(toupper(i));
        for (int i = 224; i <= 254; ++i)
            upperCase[i] = static_cast<BYTE>(i - 32);
        upperCase[154] = 138;
        upperCase[156] = 140;
        upperCase[255] = 159;

        static const BYTE pairs[8][2] = {{0x80, 0xA4}, {0x8A, 0xA6}, {0x8C, 0xBC}, {0x8E, 0xB4},
                                         {0x9A, 0xA8}, {0x9C, 0xBD}, {0x9E, 0xB8}, {0x9F, 0xBE}};
        for (const auto& pr : pairs) {
            toLatin9[pr[0]] = pr[1];
            fromLatin9[pr[1]] = pr[0];
        }
        for (int i = 128; i < 160; ++i)
            latin9ToUnicode[i] = 0x00A1;
        latin9ToUnicode[0xA4] = 0x20AC;
        latin9ToUnicode[0xA6] = 0x0160;
        latin9ToUnicode[0xA8] = 0x0161;
        latin9ToUnicode[0xB4] = 0x017D;
        latin9ToUnicode[0xB8] = 0x017E;
        latin9ToUnicode[0xBC] = 0x0152;
        latin9ToUnicode[0xBD] = 0x0153;
        latin9ToUnicode[0xBE] = 0x0178;
    }
};

const CharTables& Tables()
{
    static const CharTables s_tables;
    return s_tables;
}

// A length of -1 means the text's own length; a NULL text is empty.
int TextLength(const char* text, int length)
{
    if (text == nullptr)
        return 0;
    return length < 0 ? static_cast<int>(strlen(text)) : length;
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

int FoldCompare(const BYTE* table, const char* a, const char* b, long long n)
{
    if (a == nullptr)
        a = "";
    if (b == nullptr)
        b = "";
    const BYTE* pa = reinterpret_cast<const BYTE*>(a);
    const BYTE* pb = reinterpret_cast<const BYTE*>(b);
    for (long long i = 0; i < n; ++i, ++pa, ++pb) {
        if (*pa == 0)
            return *pb == 0 ? 0 : -1;
        if (*pb == 0)
            return 1;
        int d = static_cast<int>(table[*pa]) - static_cast<int>(table[*pb]);
        if (d != 0)
            return Sign(d);
    }
    return 0;
}

// From the end backwards over min(la, lb) characters; folded bytes compared
// as signed values.
int FoldCompareEnds(const BYTE* table, const char* a, const char* b, int la, int lb)
{
    la = TextLength(a, la);
    lb = TextLength(b, lb);
    if (la == 0)
        return lb == 0 ? 0 : -1;
    if (lb == 0)
        return 1;
    int n = la < lb ? la : lb;
    for (int i = 1; i <= n; ++i) {
        int ca = static_cast<signed char>(table[static_cast<BYTE>(a[la - i])]);
        int cb = static_cast<signed char>(table[static_cast<BYTE>(b[lb - i])]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return la == lb ? 0 : (la < lb ? -1 : 1);
}

int FoldCompareLastN(const BYTE* table, const char* a, const char* b, int n, int la, int lb)
{
    if (n <= 0)
        return 0;
    la = TextLength(a, la);
    lb = TextLength(b, lb);
    int na = la < n ? la : n;
    int nb = lb < n ? lb : n;
    return FoldCompareEnds(table, a != nullptr ? a + la - na : nullptr, b != nullptr ? b + lb - nb : nullptr, na, nb);
}

const char* FoldFind(const BYTE* table, const char* haystack, const char* needle)
{
    if (haystack == nullptr)
        return nullptr;
    if (needle == nullptr || *needle == '\0')
        return haystack;
    for (const char* start = haystack; *start != '\0'; ++start) {
        const BYTE* h = reinterpret_cast<const BYTE*>(start);
        const BYTE* n = reinterpret_cast<const BYTE*>(needle);
        while (*n != 0 && *h != 0 && table[*h] == table[*n]) {
            ++h;
            ++n;
        }
        if (*n == 0)
            return start;
        if (*h == 0)
            return nullptr;
    }
    return nullptr;
}

bool IsCSpace(BYTE ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

} // namespace

BYTE CharToLower1252(BYTE ch)
{
    if (ch >= 'A' && ch <= 'Z')
        return static_cast<BYTE>(ch + 32);
    if (ch >= 192 && ch <= 222 && ch != 215)
        return static_cast<BYTE>(ch + 32);
    switch (ch) {
        case 138: return 154;
        case 140: return 156;
        case 142: return 158;
        case 159: return 255;
        default: return ch;
    }
}

BYTE CharToUpper1252(BYTE ch)
{
    if (ch >= 'a' && ch <= 'z')
        return static_cast<BYTE>(ch - 32);
    if (ch >= 224 && ch <= 254 && ch != 247)
        return static_cast<BYTE>(ch - 32);
    switch (ch) {
        case 154: return 138;
        case 156: return 140;
        case 158: return 142;
        case 255: return 159;
        default: return ch;
    }
}

int CompareNoCase1252(const char* a, const char* b)
{
    if (a == nullptr)
        a = "";
    if (b == nullptr)
        b = "";
    const BYTE* pa = reinterpret_cast<const BYTE*>(a);
    const BYTE* pb = reinterpret_cast<const BYTE*>(b);
    for (;; ++pa, ++pb) {
        int ca = CharToLower1252(*pa);
        int cb = CharToLower1252(*pb);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

const BYTE* GetCompareFoldTable(BOOL ignoreCase) { return ignoreCase ? Tables().accentCaseFold : Tables().accentFold; }

int CompareIgnoringAccents(const char* a, const char* b) { return FoldCompare(Tables().accentFold, a, b, -1ULL >> 1); }

int CompareIgnoringAccentsAndCase(const char* a, const char* b)
{
    return FoldCompare(Tables().accentCaseFold, a, b, -1ULL >> 1);
}

int CompareNIgnoringAccents(const char* a, const char* b, int n)
{
    return n <= 0 ? 0 : FoldCompare(Tables().accentFold, a, b, n);
}

int CompareNIgnoringAccentsAndCase(const char* a, const char* b, int n)
{
    return n <= 0 ? 0 : FoldCompare(Tables().accentCaseFold, a, b, n);
}

int CompareEndsIgnoringAccents(const char* a, const char* b, int lengthA, int lengthB)
{
    return FoldCompareEnds(Tables().accentFold, a, b, lengthA, lengthB);
}

int CompareEndsIgnoringAccentsAndCase(const char* a, const char* b, int lengthA, int lengthB)
{
    return FoldCompareEnds(Tables().accentCaseFold, a, b, lengthA, lengthB);
}

int CompareLastNIgnoringAccents(const char* a, const char* b, int n, int lengthA, int lengthB)
{
    return FoldCompareLastN(Tables().accentFold, a, b, n, lengthA, lengthB);
}

int CompareLastNIgnoringAccentsAndCase(const char* a, const char* b, int n, int lengthA, int lengthB)
{
    return FoldCompareLastN(Tables().accentCaseFold, a, b, n, lengthA, lengthB);
}

const char* FindIgnoringAccents(const char* haystack, const char* needle)
{
    return FoldFind(Tables().accentFold, haystack, needle);
}

const char* FindIgnoringAccentsAndCase(const char* haystack, const char* needle)
{
    return FoldFind(Tables().accentCaseFold, haystack, needle);
}

int CompareText(const char* a, const char* b, UINT flags, int lengthA, int lengthB)
{
    lengthA = TextLength(a, lengthA);
    lengthB = TextLength(b, lengthB);
    a = a != nullptr ? a : "";
    b = b != nullptr ? b : "";
    const BYTE* table = (flags & CT_IGNORECASE) ? Tables().accentCaseFold : Tables().accentFold;
    bool emptyLast = (flags & CT_EMPTYLAST) != 0;

    int limit = -1;
    if (flags & CT_LIMITA)
        limit = ((flags & CT_LIMITB) && lengthA >= lengthB) ? lengthB : lengthA;
    else if (flags & CT_LIMITB)
        limit = lengthB;

    int la = lengthA, lb = lengthB;
    if (limit >= 0) {
        la = la < limit ? la : limit;
        lb = lb < limit ? lb : limit;
    }
    if (la == 0)
        return lb == 0 ? 0 : (emptyLast ? 1 : -1);
    if (lb == 0)
        return emptyLast ? -1 : 1;
    if (limit < 0) {
        if (flags & CT_FROMEND)
            return FoldCompareEnds(table, a, b, lengthA, lengthB);
        return FoldCompare(table, a, b, -1ULL >> 1);
    }
    if (flags & CT_FROMEND)
        return FoldCompareLastN(table, a, b, limit, lengthA, lengthB);
    return FoldCompare(table, a, b, limit);
}

BOOL TextHasAffix(const char* text, const char* affix, UINT mode, int textLength, int affixLength)
{
    textLength = TextLength(text, textLength);
    affixLength = TextLength(affix, affixLength);
    if (affixLength == 0)
        return textLength == 0;
    if (textLength < affixLength)
        return FALSE;
    const BYTE* table = (mode & 0x04) ? Tables().accentCaseFold : Tables().accentFold;
    auto matchesAt = [&](int pos) {
        for (int i = 0; i < affixLength; ++i)
            if (table[static_cast<BYTE>(text[pos + i])] != table[static_cast<BYTE>(affix[i])])
                return false;
        return true;
    };
    switch (mode & 3) {
        case 0: return textLength == affixLength && matchesAt(0);
        case 1: return matchesAt(0);
        case 2: return matchesAt(textLength - affixLength);
        default:
            for (int pos = 0; pos <= textLength - affixLength; ++pos)
                if (matchesAt(pos))
                    return TRUE;
            return FALSE;
    }
}

BYTE CodePointToWindows1252(UINT codePoint)
{
    // Every character the code page holds is itself (the dashes, quotation marks and
    // the ellipsis of 0x80..0x9F among them); one it lacks becomes the inverted mark.
    const int ch = UnicodeToCp1252(codePoint);
    return static_cast<BYTE>(ch >= 0 ? ch : 161);
}

UINT Latin9ToCodePoint(BYTE ch) { return Tables().latin9ToUnicode[ch]; }

void Latin9ToWindows1252(char* text)
{
    if (text == nullptr)
        return;
    const BYTE* table = Tables().fromLatin9;
    for (; *text != '\0'; ++text)
        *text = static_cast<char>(table[static_cast<BYTE>(*text)]);
}

void Windows1252ToLatin9(char* text)
{
    if (text == nullptr)
        return;
    const BYTE* table = Tables().toLatin9;
    for (; *text != '\0'; ++text)
        *text = static_cast<char>(table[static_cast<BYTE>(*text)]);
}

BYTE FoldAccent(BYTE ch) { return Tables().accentFold[ch]; }

void FoldAccentsInPlace(char* buffer, BOOL expand)
{
    if (buffer == nullptr)
        return;
    const CharTables& t = Tables();
    if (!expand) {
        for (char* p = buffer; *p != '\0'; ++p)
            *p = static_cast<char>(t.accentFold[static_cast<BYTE>(*p)]);
        return;
    }
    // Expansion lengthens the text: work from the end towards the start.
    size_t len = strlen(buffer);
    size_t extra = 0;
    for (size_t i = 0; i < len; ++i)
        if (t.twoLetter[static_cast<BYTE>(buffer[i])] != nullptr)
            ++extra;
    size_t dst = len + extra;
    buffer[dst] = '\0';
    for (size_t i = len; i-- > 0;) {
        BYTE ch = static_cast<BYTE>(buffer[i]);
        const char* two = t.twoLetter[ch];
        if (two != nullptr) {
            buffer[--dst] = two[1];
            buffer[--dst] = two[0];
        } else
            buffer[--dst] = static_cast<char>(t.accentFold[ch]);
    }
}

namespace {

int ExpandedLength(const char* text)
{
    const CharTables& t = Tables();
    int n = 0;
    for (const char* p = text; *p != '\0'; ++p)
        n += t.twoLetter[static_cast<BYTE>(*p)] != nullptr ? 2 : 1;
    return n;
}

} // namespace

void TransliterateString(CString& text)
{
    int len = text.GetLength();
    int n = ExpandedLength(text);
    char* p = text.GetBuffer(n);
    p[len] = '\0';
    FoldAccentsInPlace(p, TRUE);
    text.ReleaseBuffer(n);
}

void TransliterateBuffer(CFixedStringBuffer<2000>& buffer)
{
    int n = ExpandedLength(buffer.GetText());
    int len = buffer.GetLength();
    char* p = buffer.SetLength(n);
    p[len] = '\0';
    FoldAccentsInPlace(p, TRUE);
}

void ConvertStringCharset(CString& text, BOOL expand)
{
    if (expand) {
        TransliterateString(text);
        return;
    }
    int n = text.GetLength();
    char* p = text.GetBuffer(n);
    for (int i = 0; i < n; ++i)
        p[i] = static_cast<char>(FoldAccent(static_cast<BYTE>(p[i])));
    text.ReleaseBuffer(n);
}

BOOL IsLowerCaseLetter(BYTE ch)
{
    if (ch < 128)
        return islower(ch) != 0;
    return Tables().upperCase[ch] != ch;
}

void ToggleCase(CString& text)
{
    int n = text.GetLength();
    char* p = text.GetBuffer(n);
    for (int i = 0; i < n; ++i) {
        BYTE ch = static_cast<BYTE>(p[i]);
        BYTE lower = CharToLower1252(ch);
        p[i] = static_cast<char>(lower != ch ? lower : CharToUpper1252(ch));
    }
    text.ReleaseBuffer(n);
}

int TrimBufferRight(char* buffer, int length)
{
    if (buffer == nullptr)
        return 0;
    if (length < 0)
        length = static_cast<int>(strlen(buffer));
    while (length > 0 && IsCSpace(static_cast<BYTE>(buffer[length - 1])))
        --length;
    buffer[length] = '\0';
    return length;
}

int TrimBufferLeft(char* buffer, int length)
{
    if (buffer == nullptr)
        return 0;
    if (length < 0)
        length = static_cast<int>(strlen(buffer));
    int skip = 0;
    while (skip < length && IsCSpace(static_cast<BYTE>(buffer[skip])))
        ++skip;
    if (skip > 0)
        memmove(buffer, buffer + skip, static_cast<size_t>(length - skip));
    length -= skip;
    buffer[length] = '\0';
    return length;
}

int TrimBuffer(char* buffer, int length)
{
    if (buffer == nullptr)
        return 0;
    length = TrimBufferRight(buffer, length);
    return TrimBufferLeft(buffer, length);
}

namespace {

int TrimStringWith(CString& text, int (*trim)(char*, int))
{
    int n = text.GetLength();
    char* p = text.GetBuffer(n);
    p[n] = '\0';
    n = trim(p, n);
    text.ReleaseBuffer(n);
    return n;
}

} // namespace

int TrimString(CString& text) { return TrimStringWith(text, &TrimBuffer); }

int TrimStringLeft(CString& text) { return TrimStringWith(text, &TrimBufferLeft); }

int TrimStringRight(CString& text) { return TrimStringWith(text, &TrimBufferRight); }

int StripTrailingNewline(char* buffer, int length)
{
    if (buffer == nullptr)
        return 0;
    if (length < 0)
        length = static_cast<int>(strlen(buffer));
    if (length > 0 && buffer[length - 1] == '\n') {
        --length;
        if (length > 0 && buffer[length - 1] == '\r')
            --length;
        buffer[length] = '\0';
    }
    return length;
}

int CompareNumberPrefixed(const char* a, const char* b)
{
    if (a == nullptr)
        a = "";
    if (b == nullptr)
        b = "";
    bool digitsA = *a >= '0' && *a <= '9';
    bool digitsB = *b >= '0' && *b <= '9';
    if (!digitsA || !digitsB)
        return Sign(CompareNoCase1252(a, b));
    long long na = 0, nb = 0;
    const char* ra = a;
    const char* rb = b;
    for (; *ra >= '0' && *ra <= '9'; ++ra)
        if (na <= 2147483647LL)
            na = na * 10 + (*ra - '0');
    for (; *rb >= '0' && *rb <= '9'; ++rb)
        if (nb <= 2147483647LL)
            nb = nb * 10 + (*rb - '0');
    if (na != nb)
        return na < nb ? -1 : 1;
    return Sign(CompareNoCase1252(ra, rb));
}

int CompareLengthPrefixed(const BYTE* record, const char* text, int length)
{
    int recordLength = record != nullptr ? record[0] : 0;
    if (text == nullptr)
        length = 0;
    else if (length < 0)
        length = static_cast<int>(strlen(text));
    int n = recordLength < length ? recordLength : length;
    if (n > 0) {
        int d = memcmp(record + 1, text, static_cast<size_t>(n));
        if (d != 0)
            return d < 0 ? -1 : 1;
    }
    return recordLength == length ? 0 : (recordLength < length ? -1 : 1);
}
