/*
 * Replaces characters or substrings in a text and stores the result in the caller's string.
 * Patterns shorter than two characters go to the single-character routine; longer ones are handled
 * in two passes, one measuring and one copying. Results are built apart from the destination, so
 * the source text may lie inside it.
 */
#include "foundation/replace_all.h"

#include "foundation/fixed_string_buffer.h"

#include <cstring>

namespace {

int TextLength(const char* text, int textLength)
{
    if (text == nullptr)
        return 0;
    return textLength < 0 ? static_cast<int>(strlen(text)) : textLength;
}

} // namespace

CString& ReplaceCharWithString(CString& out, const char* text, char character, const char* replacement, int textLength)
{
    int L = TextLength(text, textLength);
    if (replacement == nullptr)
        replacement = "";
    int R = static_cast<int>(strlen(replacement));
    // One character for one keeps the length, so a copy is changed in place. Passing L to
    // ReleaseBuffer keeps NULs inside the text from shortening it.
    if (R == 1) {
        CString result(text != nullptr ? text : "", L);
        char* p = result.GetBuffer(L);
        for (int i = 0; i < L; ++i)
            if (p[i] == character)
                p[i] = replacement[0];
        result.ReleaseBuffer(L);
        out = result;
        return out;
    }
    CFixedStringBuffer<2000> buf;
    for (int i = 0; i < L; ++i) {
        if (text[i] == character)
            buf.Append(replacement, R);
        else
            buf.AppendChar(text[i]);
    }
    out = CString(buf.GetText(), buf.GetLength());
    return out;
}

CString& ReplaceAll(CString& out, const char* text, const char* pattern, const char* replacement, int textLength)
{
    if (pattern == nullptr)
        pattern = "";
    if (replacement == nullptr)
        replacement = "";
    int P = static_cast<int>(strlen(pattern));
    // An empty pattern passes NUL as the character to find, so a text measured up to its NUL comes
    // back unchanged.
    if (P < 2)
        return ReplaceCharWithString(out, text, pattern[0], replacement, textLength);
    int L = TextLength(text, textLength);
    int R = static_cast<int>(strlen(replacement));

    // First pass: the result's length, so that it is allocated only once.
    int resultLength = 0;
    int i = 0;
    while (i <= L - P) {
        if (memcmp(text + i, pattern, static_cast<size_t>(P)) == 0) {
            resultLength += R;
            i += P;
        } else {
            ++resultLength;
            ++i;
        }
    }
    // The tail is too short for a match. For "aXXbXXX" with "XX" replaced by "-", the loop counts
    // 4 and stops at i = 6; one left-over X makes 5, for "a-b-X".
    resultLength += L - i;

    CString result;
    char* dst = result.GetBuffer(resultLength);
    i = 0;
    // Must take the same decisions as the first pass, since the buffer has exactly the length
    // measured there.
    while (i <= L - P) {
        if (memcmp(text + i, pattern, static_cast<size_t>(P)) == 0) {
            memcpy(dst, replacement, static_cast<size_t>(R));
            dst += R;
            i += P;
        } else
            *dst++ = text[i++];
    }
    if (L > i)
        memcpy(dst, text + i, static_cast<size_t>(L - i));
    result.ReleaseBuffer(resultLength);
    out = result;
    return out;
}

CString& ReplaceAllString(CString& out, const char* text, const char* pattern, char character, int textLength)
{
    char replacement[2] = {character, '\0'};
    return ReplaceAll(out, text, pattern, replacement, textLength);
}
