#include "platform/core/shown_characters.h"

#include <cctype>

namespace {

constexpr char kShownMark = '\x1A';

// A character outside the code page that has a picture of its own: not a control, a
// surrogate, a private or unassigned code, nor one of the invisible characters that join,
// space or turn text (which a name could use to look like another).
bool IsShowable(char32_t c)
{
    static const struct {
        char32_t first, last;
    } kHidden[] = {
        {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160},    {0x17B4, 0x17B5}, {0x180B, 0x180F},
        {0x200B, 0x200F},   {0x2028, 0x202F},   {0x205F, 0x206F},    {0x3164, 0x3164}, {0xD800, 0xF8FF},
        {0xFDD0, 0xFDEF},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},    {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFFB},
        {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF}, {0xF0000, 0x10FFFF},
    };
    if (c < 0x100 || c > 0x10FFFF || (c & 0xFFFE) == 0xFFFE || UnicodeToCp1252(c) >= 0)
        return false;
    for (const auto& range : kHidden)
        if (c >= range.first && c <= range.last)
            return false;
    return true;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (c & 0x3F));
}

} // namespace

CString AfxShownCharacterText(char32_t character)
{
    CString text;
    if (IsShowable(character))
        text.Format("%c%X%c", kShownMark, static_cast<unsigned>(character), kShownMark);
    return text;
}

std::string AfxShownTextToUtf8(LPCTSTR text)
{
    std::string out;
    if (text == nullptr)
        return out;
    const char* plain = text; // the start of the text not yet written out
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p != kShownMark)
            continue;
        // At most six hex digits, then the closing mark.
        const char* digits = p + 1;
        const char* end = digits;
        while (end - digits < 6 && std::isxdigit(static_cast<unsigned char>(*end)))
            ++end;
        if (end == digits || *end != kShownMark)
            continue;
        const auto code = static_cast<char32_t>(std::stoul(std::string(digits, end), nullptr, 16));
        if (!IsShowable(code))
            continue;
        out += Cp1252ToUtf8(std::string(plain, p).c_str());
        AppendUtf8(out, code);
        p = end;
        plain = end + 1;
    }
    return out + Cp1252ToUtf8(plain);
}
