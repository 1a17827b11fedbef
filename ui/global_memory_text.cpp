/*
 * Copies global memory blocks, turns them into counted hex text and back, reads text from a data
 * object, and serializes object members found by byte offset. Functions that return a block hand
 * its ownership to the caller, and their failure paths unlock and free whatever they had allocated
 * before returning null.
 */
#include "ui/global_memory_text.h"

#include "foundation/number_text.h"
#include "foundation/text_utilities.h"
#include "platform/core/archive.h"
#include "platform/gui/ole_drag_drop.h"

#include <cstring>

namespace {

// Accepts either letter case; -1 marks a character that is no hex digit.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// With null bytes the block is still allocated, but its contents are left uninitialized.
HGLOBAL CopyToGlobalMemory(const void* bytes, SIZE_T count)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, count);
    if (block == nullptr)
        return nullptr;
    void* target = GlobalLock(block);
    if (target == nullptr) {
        GlobalFree(block);
        return nullptr;
    }
    if (count > 0 && bytes != nullptr)
        memcpy(target, bytes, count);
    GlobalUnlock(block);
    return block;
}

// The source block stays with the caller. The copy takes the size GlobalSize reports, which may
// exceed the size first requested.
HGLOBAL DuplicateGlobalMemory(HGLOBAL block)
{
    if (block == nullptr)
        return nullptr;
    const void* bytes = GlobalLock(block);
    if (bytes == nullptr)
        return nullptr;
    HGLOBAL copy = CopyToGlobalMemory(bytes, GlobalSize(block));
    GlobalUnlock(block);
    return copy;
}

// Clearing the caller's handle makes a second call harmless.
void FreeGlobalHandle(HGLOBAL& handle)
{
    if (handle != nullptr)
        GlobalFree(handle);
    handle = nullptr;
}

// Writes the byte count, the separator, then two digits per byte: 0x12 0x34 with ':' gives
// "2:1234". Null, empty and unlockable blocks all give an empty string.
CString GlobalMemoryToHexText(HGLOBAL block, char separator)
{
    if (block == nullptr)
        return CString();
    SIZE_T size = GlobalSize(block);
    if (size == 0)
        return CString();
    const BYTE* bytes = static_cast<const BYTE*>(GlobalLock(block));
    if (bytes == nullptr)
        return CString();
    CString text = FormatUInt(static_cast<UINT>(size));
    text += separator;
    for (SIZE_T i = 0; i < size; ++i) {
        char high, low;
        ByteToHexDigits(bytes[i], &high, &low);
        text += high;
        text += low;
    }
    GlobalUnlock(block);
    return text;
}

// Reverses GlobalMemoryToHexText, with flags passed on to GlobalAlloc. The text is split at the
// first separator, so a decimal digit cannot serve as one.
HGLOBAL HexTextToGlobalMemory(const char* text, UINT flags, char separator)
{
    if (text == nullptr)
        return nullptr;
    const char* split = strchr(text, separator);
    if (split == nullptr)
        return nullptr;
    CString countText(text, static_cast<int>(split - text));
    UINT count = 0;
    if (!TryParseUInt(countText, &count))
        return nullptr;
    const char* digits = split + 1;
    // Requires exactly two digits per byte, so the loop below cannot read past the end of the
    // text: "2:123" is refused. Widening count first keeps the doubling from wrapping where size_t
    // is 64 bits.
    if (strlen(digits) != static_cast<size_t>(count) * 2)
        return nullptr;
    HGLOBAL block = GlobalAlloc(flags, count);
    if (block == nullptr)
        return nullptr;
    BYTE* bytes = static_cast<BYTE*>(GlobalLock(block));
    if (bytes == nullptr) {
        GlobalFree(block);
        return nullptr;
    }
    for (UINT i = 0; i < count; ++i) {
        int high = HexValue(digits[2 * i]), low = HexValue(digits[2 * i + 1]);
        // One bad digit discards the whole block, so no partly filled result is returned.
        if (high < 0 || low < 0) {
            GlobalUnlock(block);
            GlobalFree(block);
            return nullptr;
        }
        bytes[i] = static_cast<BYTE>(high * 16 + low);
    }
    GlobalUnlock(block);
    return block;
}

// The text is cleared first, so it is empty whenever FALSE is returned.
BOOL GetDataObjectText(COleDataObject* data, CString& text, UINT format)
{
    text.Empty();
    HGLOBAL block = data != nullptr ? data->GetGlobalData(static_cast<CLIPFORMAT>(format)) : nullptr;
    if (block == nullptr)
        return FALSE;
    const char* bytes = static_cast<const char*>(GlobalLock(block));
    if (bytes == nullptr) {
        GlobalFree(block);
        return FALSE;
    }
    // The block need not hold a terminator, so the search for one stops at the block's size.
    text = CString(bytes, static_cast<int>(strnlen(bytes, GlobalSize(block))));
    GlobalUnlock(block);
    // GetGlobalData gives the caller its own handle to free.
    GlobalFree(block);
    return TRUE;
}

// The offsets must be those of CString members, measured from the very address passed as object.
// Neither names nor a count are written, so loading needs the same offsets in the same order as
// storing.
void SerializeStringFields(CArchive& ar, const size_t* offsets, int count, void* object)
{
    for (int i = 0; i < count; ++i) {
        CString* member = reinterpret_cast<CString*>(static_cast<BYTE*>(object) + offsets[i]);
        if (ar.IsStoring())
            ar << *member;
        else
            ar >> *member;
    }
}

// The same contract as SerializeStringFields, for members of type int.
void SerializeIntFields(CArchive& ar, const size_t* offsets, int count, void* object)
{
    for (int i = 0; i < count; ++i) {
        int* member = reinterpret_cast<int*>(static_cast<BYTE*>(object) + offsets[i]);
        if (ar.IsStoring())
            ar << *member;
        else
            ar >> *member;
    }
}
