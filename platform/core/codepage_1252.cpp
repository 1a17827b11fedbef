// Windows-1252 characters: case, letters, accents and the mapping to Unicode.
#include "platform/core/win_string.h"

namespace {

// Code points of 0x80..0x9F; the unassigned bytes keep their C1 value.
const unsigned short kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Gives the upper-case form of a code page byte, or the byte itself when it has none, so comparing
// the result with the input tells whether c is a lower-case letter with a pair.
unsigned char Upper(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 0x20);
    // The accented rows lie 0x20 apart, as in ASCII: é 0xE9 becomes É 0xC9. 0xF7 is left out
    // because it is the division sign, which would otherwise turn into the multiplication sign
    // 0xD7.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 0x20);
    // These pairs do not lie 0x20 apart within the rows above. ÿ (0xFF) must stay out of the range
    // test, since subtracting 0x20 would give 0xDF, which is ß.
    switch (c) {
        case 0x9A: return 0x8A; // š
        case 0x9C: return 0x8C; // œ
        case 0x9E: return 0x8E; // ž
        case 0xFF: return 0x9F; // ÿ
        default: return c;      // ß, µ and ƒ have no upper case in the code page
    }
}

unsigned char Lower(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 0x20);
    // 0xD7 is the multiplication sign, and 0xDF (ß) is already lower case, so the range stops at
    // 0xDE.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 0x20);
    switch (c) {
        case 0x8A: return 0x9A;
        case 0x8C: return 0x9C;
        case 0x8E: return 0x9E;
        case 0x9F: return 0xFF;
        default: return c;
    }
}

bool IsLetter(unsigned char c)
{
    // A letter with a case pair changes under one of the two mappings. The others have no pair
    // here and are named one by one: ß, µ, ƒ, ª and º.
    return Upper(c) != c || Lower(c) != c || c == 0xDF || c == 0xB5 || c == 0x83 || c == 0xAA || c == 0xBA;
}

} // namespace

TCHAR CharUpper1252(TCHAR ch) { return static_cast<TCHAR>(Upper(static_cast<unsigned char>(ch))); }

TCHAR CharLower1252(TCHAR ch) { return static_cast<TCHAR>(Lower(static_cast<unsigned char>(ch))); }

BOOL IsCharAlpha1252(TCHAR ch) { return IsLetter(static_cast<unsigned char>(ch)); }

BOOL IsCharUpper1252(TCHAR ch)
{
    const auto c = static_cast<unsigned char>(ch);
    return Lower(c) != c;
}

BOOL IsCharLower1252(TCHAR ch)
{
    const auto c = static_cast<unsigned char>(ch);
    // ß has no upper-case partner, so it is added by hand. µ, ƒ, ª and º count as letters but as
    // neither upper nor lower case.
    return Upper(c) != c || c == 0xDF;
}

// Strips the accent and keeps the case. A ligature gives one letter (Æ gives A, œ gives o), and a
// character that is not an accented letter comes back unchanged.
TCHAR BaseLetter1252(TCHAR ch)
{
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80)
        return ch;
    // Upper-case and lower-case rows from 0xC0 and 0xE0 share one table.
    static const char kRow[32 + 1] = "AAAAAAACEEEEIIIIDNOOOOO*OUUUUYTs";
    if (c >= 0xC0) {
        // The mask folds both rows onto 32 entries: é 0xE9 is offset 0x29, which becomes 9, an 'E'
        // that is lowered again below.
        const char base = kRow[(c - 0xC0) & 0x1F];
        if (base == '*')
            return ch; // × and ÷
        if (c == 0xDF)
            return 's';
        // ÿ shares the last table entry with ß, which holds 's', so it needs its own answer.
        if (c == 0xFF)
            return 'y';
        return c >= 0xE0 ? static_cast<TCHAR>(Lower(static_cast<unsigned char>(base))) : base;
    }
    switch (c) {
        case 0x83: return 'f';
        case 0x8A: return 'S';
        case 0x8C: return 'O';
        case 0x8E: return 'Z';
        case 0x9A: return 's';
        case 0x9C: return 'o';
        case 0x9E: return 'z';
        case 0x9F: return 'Y';
        default: return ch;
    }
}

unsigned int Cp1252ToUnicode(unsigned char ch)
{
    // Only 0x80 to 0x9F differ from Unicode; every other byte equals its code point.
    if (ch >= 0x80 && ch < 0xA0)
        return kHigh[ch - 0x80];
    return ch;
}

// Returns the byte for a code point, or -1 when the code page has none. For example U+20AC is
// found at index 0 and gives 0x80.
int UnicodeToCp1252(unsigned int codePoint)
{
    // 0x80 to 0x9F are left to the table, because most of those bytes stand for other code points.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int>(codePoint);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == codePoint)
            return 0x80 + i;
    return -1;
}

// Null gives an empty string, and the text ends at its first zero byte.
std::string Cp1252ToUtf8(LPCTSTR text)
{
    std::string out;
    if (text == nullptr)
        return out;
    for (const char* p = text; *p; ++p) {
        const unsigned int cp = Cp1252ToUnicode(static_cast<unsigned char>(*p));
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            // Three bytes are enough, as the highest code point in the table is 0x2122. Byte 0x80
            // is U+20AC and is written as E2 82 AC.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::string CStringToUtf8(const CString& s) { return Cp1252ToUtf8(s.GetString()); }

namespace {

// Notes a character that became '?': once, in the order first met.
void NoteUnkept(std::u32string* unkept, char32_t character)
{
    // A null list means that the caller did not ask for the lost characters.
    if (unkept != nullptr && unkept->find(character) == std::u32string::npos)
        *unkept += character;
}

// Decodes one sequence at a time and puts '?' for whatever is malformed or has no byte in the code
// page. Lost characters go to unkept by code point, malformed sequences as kUnkeptByte plus their
// lead byte.
CString FromUtf8(const char* utf8, std::u32string* unkept)
{
    CString out;
    if (utf8 == nullptr)
        return out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        const unsigned char c = *p;
        unsigned int cp = 0;
        int extra = 0;
        // The smallest code point that needs this sequence length; anything below it is an
        // overlong form.
        unsigned int minimum = 0;
        if (c < 0x80) {
            out += static_cast<TCHAR>(c);
            ++p;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
            minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
            minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
            minimum = 0x10000;
        } else {
            // A stray continuation byte, or a byte that cannot start a sequence.
            out += '?';
            NoteUnkept(unkept, kUnkeptByte + c);
            ++p;
            continue;
        }
        int taken = 1;
        bool ok = true;
        for (; taken <= extra; ++taken) {
            // The closing zero fails this test too, so a sequence cut off at the end of the text
            // is not read past it.
            if ((p[taken] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (p[taken] & 0x3F);
        }
        // Besides broken sequences this refuses overlong forms (C1 81 would decode to 0x41, below
        // 0x80), surrogates and values beyond Unicode.
        if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // A broken sequence is one unknown character; continue after its lead byte
            // unless the continuation bytes were valid.
            out += '?';
            NoteUnkept(unkept, kUnkeptByte + c);
            p += ok ? taken : 1;
            continue;
        }
        const int b = UnicodeToCp1252(cp);
        if (b < 0)
            NoteUnkept(unkept, cp);
        out += b < 0 ? '?' : static_cast<TCHAR>(b);
        p += taken;
    }
    return out;
}

} // namespace

CString CStringFromUtf8(const char* utf8) { return FromUtf8(utf8, nullptr); }

CString CStringFromUtf8(const char* utf8, std::u32string& unkept)
{
    // The list describes this conversion alone; entries from an earlier call are dropped.
    unkept.clear();
    return FromUtf8(utf8, &unkept);
}

CString CStringFromUtf8(const std::string& utf8) { return CStringFromUtf8(utf8.c_str()); }
