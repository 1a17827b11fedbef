// Text crosses between Windows-1252 and UTF-8 wherever it meets the file
// system, Qt, the clipboard or another program: any bytes read as either form
// must convert without harm, and a Windows-1252 text must come back unchanged.
#include "platform/core/win_string.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Whether `text` is well-formed UTF-8 (shortest forms, no surrogates), checked
// apart from the converter under test.
bool IsWellFormedUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        unsigned int codePoint = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            codePoint = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            codePoint = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            codePoint = lead & 0x07u;
        } else {
            return false;
        }
        if (i + static_cast<size_t>(extra) >= text.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3Fu);
        }
        if ((extra == 2 && codePoint < 0x800) || (extra == 3 && codePoint < 0x10000) || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Both converters take NUL-terminated texts: the input up to its first NUL.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    bytes.resize(bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0'));

    // The bytes as a Windows-1252 text: well-formed UTF-8 that reads back to the same text.
    const std::string utf8 = Cp1252ToUtf8(bytes.c_str());
    if (!IsWellFormedUtf8(utf8) || utf8.size() > 3 * bytes.size())
        std::abort();
    const CString back = CStringFromUtf8(utf8);
    if (back.GetLength() != static_cast<int>(bytes.size()) || bytes != back.GetString())
        std::abort();
    if (CStringToUtf8(back) != utf8)
        std::abort();

    // The bytes as UTF-8 from outside: at most one character per byte, and
    // what they became is a Windows-1252 text that converts both ways again.
    const CString text = CStringFromUtf8(bytes);
    if (text.GetLength() > static_cast<int>(bytes.size()))
        std::abort();
    if (CStringFromUtf8(CStringToUtf8(text)) != text)
        std::abort();
    // Well-formed input that Windows-1252 can hold comes through unchanged.
    if (IsWellFormedUtf8(bytes) && text.Find('?') < 0 && CStringToUtf8(text) != bytes)
        std::abort();

    // What the conversion tells it lost: the same text, and nothing lost exactly when
    // the text names the same bytes again (a path that converts whole leads to its file).
    std::u32string unkept;
    if (CStringFromUtf8(bytes.c_str(), unkept) != text)
        std::abort();
    if (unkept.empty() != (CStringToUtf8(text) == bytes))
        std::abort();
    // Each character lost stands as one '?' at least.
    if (unkept.size() > static_cast<size_t>(std::count(text.GetString(), text.GetString() + text.GetLength(), '?')))
        std::abort();
    return 0;
}
