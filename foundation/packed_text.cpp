/*
 * Stores a text in one of two forms, told apart by the first character: "u" with the text as it
 * is, or "c" with the compressed size, the unpacked size and the zlib data written as printable
 * characters. EncodePackedText uses the second form only when it is clearly shorter.
 * DecodePackedText checks both sizes and each character before unpacking, and answers a text it
 * cannot read with an empty one.
 */
#include "foundation/packed_text.h"

#include "foundation/number_text.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const int kShortText = 99;
// A stored text may not claim to unpack to more than this; the program's
// texts are far smaller, and a damaged number must not allocate without bound.
const UINT kMaxUnpacked = 256u * 1024u * 1024u;

CString Uncompressed(const char* text) { return CString("u") + text; }

} // namespace

CString EncodePackedText(const char* text)
{
    if (text == nullptr || *text == '\0')
        return CString();
    size_t n = strlen(text);
    // Up to 99 characters compression is not even tried.
    if (n <= static_cast<size_t>(kShortText))
        return Uncompressed(text);

    uLongf capacity = static_cast<uLongf>((n + 1) * 101 / 100 + 14);
    std::vector<Bytef> packed(capacity);
    // The NUL is packed too, hence n + 1. The call changes capacity from the room available to the
    // size used.
    if (compress(packed.data(), &capacity, reinterpret_cast<const Bytef*>(text), static_cast<uLong>(n + 1)) != Z_OK)
        return Uncompressed(text);
    size_t m = capacity;
    size_t encodedSize = 4 * ((m + 2) / 3);
    // Three bytes become four characters, so 100 packed bytes need 4 * 34 = 136. The text must
    // then have at least 160 characters, or it is stored as it is.
    if (n < encodedSize + 24)
        return Uncompressed(text);

    // Two zero bytes let the last group read past m; the stored m tells the decoder to ignore
    // them.
    packed.resize(m + 2, 0);
    CString out("c");
    out += FormatUInt(static_cast<UINT>(m));
    out += ",";
    out += FormatUInt(static_cast<UINT>(n + 1));
    out += ",";
    int prefix = out.GetLength();
    char* dst = out.GetBuffer(prefix + static_cast<int>(encodedSize)) + prefix;
    // Each group of 24 bits is cut into four 6-bit values, written as characters 33 to 96. A comma
    // is among them, which does no harm because the decoder looks just for the first two.
    for (size_t i = 0; i < m; i += 3) {
        UINT bits = (static_cast<UINT>(packed[i]) << 16) | (static_cast<UINT>(packed[i + 1]) << 8) |
                    static_cast<UINT>(packed[i + 2]);
        *dst++ = static_cast<char>(33 + ((bits >> 18) & 63));
        *dst++ = static_cast<char>(33 + ((bits >> 12) & 63));
        *dst++ = static_cast<char>(33 + ((bits >> 6) & 63));
        *dst++ = static_cast<char>(33 + (bits & 63));
    }
    out.ReleaseBuffer(prefix + static_cast<int>(encodedSize));
    return out;
}

CString DecodePackedText(const char* stored)
{
    if (stored == nullptr || *stored == '\0')
        return CString();
    if (stored[0] == 'u')
        return CString(stored + 1);
    if (stored[0] != 'c')
        return CString();

    const char* comma1 = strchr(stored + 1, ',');
    if (comma1 == nullptr)
        return CString();
    const char* comma2 = strchr(comma1 + 1, ',');
    if (comma2 == nullptr)
        return CString();
    UINT m, unpackedSize;
    if (!TryParseUInt(CString(stored + 1, static_cast<int>(comma1 - stored - 1)), &m) || m == 0 ||
        !TryParseUInt(CString(comma1 + 1, static_cast<int>(comma2 - comma1 - 1)), &unpackedSize) || unpackedSize == 0 ||
        unpackedSize > kMaxUnpacked)
        return CString();

    const char* encoded = comma2 + 1;
    size_t groups = (static_cast<size_t>(m) + 2) / 3;
    // The length must fit the claimed size exactly: 100 bytes mean 136 characters. Testing it
    // before the buffer is made ties the allocation to the text really present.
    if (strlen(encoded) != 4 * groups)
        return CString();
    std::vector<Bytef> packed(3 * groups);
    for (size_t g = 0; g < groups; ++g) {
        UINT bits = 0;
        for (int k = 0; k < 4; ++k) {
            int v = static_cast<BYTE>(encoded[4 * g + k]) - 33;
            if (v < 0 || v > 63)
                return CString();
            bits = (bits << 6) | static_cast<UINT>(v);
        }
        // The casts keep the low 8 bits, so each shift yields one byte of the 24.
        packed[3 * g] = static_cast<Bytef>(bits >> 16);
        packed[3 * g + 1] = static_cast<Bytef>(bits >> 8);
        packed[3 * g + 2] = static_cast<Bytef>(bits);
    }
    // Deflate expands by at most 1032:1, so a larger claimed size only asks for memory
    // that no valid stream can fill.
    const size_t capacity = std::min<size_t>(unpackedSize, static_cast<size_t>(m) * 1032 + 64);
    std::vector<Bytef> text(capacity);
    uLongf length = static_cast<uLongf>(capacity);
    // Data that needs more room than the claimed size fails here. A length of zero is refused
    // because length - 1 below would wrap around.
    if (uncompress(text.data(), &length, packed.data(), static_cast<uLong>(m)) != Z_OK || length == 0)
        return CString();
    // The text ends at the stored NUL; a damaged stream may not put it last.
    size_t n = strnlen(reinterpret_cast<const char*>(text.data()), length - 1);
    return CString(reinterpret_cast<const char*>(text.data()), static_cast<int>(n));
}
