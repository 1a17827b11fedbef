/*
 * Loads a palette bitmap from the resources, swaps chosen colour-table entries for current system
 * colours and converts the result to a screen bitmap. The header is checked against fixed limits
 * and the resource's size before the table and pixels are used. The resource itself is not
 * altered: the mapping is done in a private copy of the header and table, and the pixels are read
 * in place through it.
 */
#include "render/mapped_bitmap.h"

#include "platform/gui/gdi_api.h"
#include "platform/gui/gdi_types.h"
#include "platform/gui/win_app.h"
#include "ui/system_colours.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Larger sides are no bitmap of ours; they only make a damaged header
// allocate without bound.
const LONG MAX_SIDE = 16384;

} // namespace

HBITMAP LoadBitmapResourceWithColours(UINT resourceId, const BITMAP_COLOUR_MAP* map, int count)
{
    HINSTANCE instance = AfxGetResourceHandle();
    HRSRC found = ::FindResource(instance, MAKEINTRESOURCE(resourceId), RT_BITMAP);
    if (found == nullptr)
        return nullptr;
    const BYTE* bytes = static_cast<const BYTE*>(::LockResource(::LoadResource(instance, found)));
    const DWORD size = ::SizeofResource(instance, found);
    BITMAPINFOHEADER header{};
    if (bytes == nullptr || size < sizeof header)
        return nullptr;
    memcpy(&header, bytes, sizeof header);
    const int bitsPerPixel = header.biBitCount;
    if (header.biSize < sizeof header || header.biSize > size || header.biCompression != BI_RGB ||
        (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8) || header.biWidth <= 0 ||
        header.biWidth > MAX_SIDE || header.biHeight == 0 || std::abs(header.biHeight) > MAX_SIDE)
        return nullptr;
    const DWORD tableSize = 1u << bitsPerPixel;
    // A count of 0, or one too large for the depth, means the full table: 16 entries at 4 bits.
    const DWORD colours = header.biClrUsed != 0 && header.biClrUsed < tableSize ? header.biClrUsed : tableSize;
    const LONG height = std::abs(header.biHeight);
    const size_t tableBytes = colours * sizeof(RGBQUAD);
    const size_t pixelBytes = static_cast<size_t>(DibRowBytes(header.biWidth, bitsPerPixel)) * height;
    // Must precede the copy of the table and SetDIBits, which would otherwise read past the
    // resource.
    if (header.biSize + tableBytes + pixelBytes > size)
        return nullptr;

    // The header and table as a BITMAPINFO of our own, the table mapped.
    std::vector<BYTE> infoBytes(sizeof(BITMAPINFOHEADER) + tableBytes);
    BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(infoBytes.data());
    info->bmiHeader = header;
    // The resource's header may be longer; in the copy the table directly follows a plain
    // BITMAPINFOHEADER, so the size must say so.
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biClrUsed = colours;
    RGBQUAD* table = info->bmiColors;
    memcpy(table, bytes + header.biSize, tableBytes);
    for (DWORD entry = 0; entry < colours; ++entry) {
        COLORREF colour = RGB(table[entry].rgbRed, table[entry].rgbGreen, table[entry].rgbBlue);
        for (int k = 0; k < count && map != nullptr; ++k) {
            if (map[k].from != colour)
                continue;
            COLORREF replacement = GetSystemColour(map[k].systemColourIndex);
            table[entry] = RGBQUAD{GetBValue(replacement), GetGValue(replacement), GetRValue(replacement), 0};
            // The first matching map entry wins, and a replaced colour is not matched again.
            break;
        }
    }

    HDC screen = ::GetDC(nullptr);
    // Takes the positive height; the header copy keeps its sign, from which SetDIBits knows the
    // row order.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, header.biWidth, height);
    if (bitmap != nullptr && ::SetDIBits(screen, bitmap, 0, static_cast<UINT>(height),
                                         bytes + header.biSize + tableBytes, info, DIB_RGB_COLORS) == 0) {
        ::DeleteObject(bitmap);
        bitmap = nullptr;
    }
    ::ReleaseDC(nullptr, screen);
    // The caller owns the bitmap and must delete it.
    return bitmap;
}
