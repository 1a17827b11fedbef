/*
 * Holds a picture as a DIB section with what is needed to draw it: a copy of its header and colour
 * table, a palette and, for two-colour pictures with white, an optional 32-bit transparent
 * variant. Attach takes the section, tints and fades it once in place and builds the variant; Draw
 * then chooses between the variant, DrawDib and plain blits. The DrawDib handle and the blending
 * bitmap are made at the first drawing that needs them and kept until Clear, which Attach and the
 * destructor both call.
 */
#include "render/bitmap_ex.h"

#include "platform/core/byte_order.h"
#include "platform/gui/dc.h"
#include "platform/gui/gdi_api.h"
#include "render/picture_settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

IMPLEMENT_DYNAMIC(CBitmapEx, CBitmap)

namespace {

bool IsBlack(const RGBQUAD& entry) { return entry.rgbRed == 0 && entry.rgbGreen == 0 && entry.rgbBlue == 0; }
bool IsWhite(const RGBQUAD& entry) { return entry.rgbRed == 255 && entry.rgbGreen == 255 && entry.rgbBlue == 255; }

BYTE FadeByte(BYTE value, double fade) { return static_cast<BYTE>(FadeChannel(value, 255, fade)); }

// The colour index of pixel x in a row of 1, 4 or 8 bits a pixel.
int PixelIndex(const BYTE* row, int x, int bitsPerPixel)
{
    switch (bitsPerPixel) {
        // The leftmost pixel is in the highest bit: x = 10 reads byte 1 shifted right by 5.
        case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
        // Two pixels share a byte, the even one in the high half: x = 5 is the low half of byte 2.
        case 4: return (row[x >> 1] >> ((x & 1) != 0 ? 0 : 4)) & 0x0F;
        default: return row[x];
    }
}

// A 32-bit top-down DIB section of the size; null when it cannot be made.
HBITMAP CreateSection32(int width, int height, BITMAPINFOHEADER& header, BYTE*& bits)
{
    header = BITMAPINFOHEADER{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    // A negative height makes the rows run from the top. Rows of 32-bit pixels need no padding, so
    // row y starts at y * width * 4.
    header.biHeight = -height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    BITMAPINFO info{};
    info.bmiHeader = header;
    void* pixels = nullptr;
    HBITMAP section = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    bits = static_cast<BYTE*>(pixels);
    return section;
}

} // namespace

// Moves the value the given fraction of the way to the maximum, cut to a whole number: 100 of 255
// at 0.5 gives 100 + trunc(77.5) = 177. The clamp keeps fades below 0 or above 1 within
// 0..maximum.
int FadeChannel(int value, int maximum, double fade)
{
    double faded = value + std::trunc((maximum - value) * fade);
    return static_cast<int>(std::clamp(faded, 0.0, static_cast<double>(maximum)));
}

CBitmapEx::CBitmapEx()
    : m_bm{}, m_hDrawDib(nullptr), m_pColours(nullptr), m_nColours(0), m_nByteSize(0), m_nResolutionX(0),
      m_nResolutionY(0), m_dScale(1.0), m_transparentInfo{}, m_pTransparentBits(nullptr), m_hTransparent(nullptr),
      m_bHasTransparent(FALSE), m_crTransparent(0xFF000000), m_hBlendSource(nullptr)
{}

CBitmapEx::~CBitmapEx() { Clear(); }

void CBitmapEx::Clear()
{
    // This also frees the pixels m_bm.bmBits points to, so m_bm has to be reset along with it; in
    // the same way m_pTransparentBits goes with m_hTransparent and m_pColours with m_info.
    DeleteObject();
    m_palette.DeleteObject();
    if (m_hDrawDib != nullptr)
        DrawDibClose(m_hDrawDib);
    m_hDrawDib = nullptr;
    if (m_hTransparent != nullptr)
        ::DeleteObject(m_hTransparent);
    if (m_hBlendSource != nullptr)
        ::DeleteObject(m_hBlendSource);
    m_hTransparent = m_hBlendSource = nullptr;
    m_pTransparentBits = nullptr;
    m_transparentInfo = BITMAPINFOHEADER{};
    m_bHasTransparent = FALSE;
    m_crTransparent = 0xFF000000;
    m_bm = BITMAP{};
    m_info.clear();
    m_pColours = nullptr;
    m_nColours = 0;
    m_nByteSize = 0;
    m_nResolutionX = m_nResolutionY = 0;
    m_dScale = 1.0;
}

// Takes over the section even on failure: one that cannot be used is deleted, so the caller must
// not use the handle after FALSE. The previous picture is cleared first, so the handle passed must
// not be the one already held.
BOOL CBitmapEx::Attach(HBITMAP dibSection, COLORREF colour, double fade, BOOL transparent)
{
    Clear();
    DIBSECTION section{};
    // GetObject fills a whole DIBSECTION only for a DIB section. For an ordinary bitmap it returns
    // the smaller size of a BITMAP, which is how those are turned away.
    if (dibSection == nullptr || ::GetObject(dibSection, sizeof section, &section) != sizeof section ||
        section.dsBm.bmBits == nullptr) {
        if (dibSection != nullptr)
            ::DeleteObject(dibSection);
        return FALSE;
    }
    CGdiObject::Attach(dibSection);
    m_bm = section.dsBm;
    const BITMAPINFOHEADER& header = section.dsBmih;
    // The header's own count wins for up to 8 bits; otherwise 8 bits give 256 colours. Pictures of
    // 16, 24 and 32 bits keep a count of 0, which from here on means no table.
    int bitsPerPixel = header.biBitCount;
    if (header.biClrUsed != 0 && bitsPerPixel <= 8)
        m_nColours = static_cast<int>(header.biClrUsed);
    else if (bitsPerPixel <= 15)
        m_nColours = 1 << bitsPerPixel;
    // Such pictures have three DWORD masks right after the header, hence the 12 extra bytes;
    // FadePixels reads them back from the same place.
    bool masks = header.biCompression == BI_BITFIELDS && (bitsPerPixel == 16 || bitsPerPixel == 32);
    size_t headerBytes = sizeof(BITMAPINFOHEADER) + (masks ? 12 : 0);
    m_info.assign(headerBytes + sizeof(RGBQUAD) * static_cast<size_t>(m_nColours), 0);
    std::memcpy(m_info.data(), &header, sizeof header);
    if (masks)
        std::memcpy(m_info.data() + sizeof header, section.dsBitfields, 12);
    m_pColours = m_nColours > 0 ? reinterpret_cast<RGBQUAD*>(m_info.data() + headerBytes) : nullptr;

    // With a table it is enough to change its entries and leave the pixels alone; without one the
    // pixels themselves have to be faded.
    if (m_nColours > 0) {
        if (!RecolourTable(colour, fade)) {
            Clear();
            return FALSE;
        }
    } else {
        m_palette.CreateHalftonePalette(nullptr);
        if (IsFadeApplied(fade))
            FadePixels(fade);
    }
    // the pixels really held: a damaged header's image size cannot skew what
    // the picture cache charges for it
    DWORD pixelBytes = static_cast<DWORD>(m_bm.bmWidthBytes) * static_cast<DWORD>(std::abs(m_bm.bmHeight));
    // A 100 by 50 picture with 256 colours and a 40-byte header counts 5000 + 2048 + 80 = 7128
    // bytes.
    m_nByteSize = pixelBytes + 8u * static_cast<DWORD>(m_nColours) + 2u * header.biSize;
    // Comes last because it reads the finished colour table. If no variant can be made, the
    // picture stays opaque and the load still succeeds.
    if (transparent)
        MakeTransparentVariant(colour);
    return TRUE;
}

BOOL CBitmapEx::RecolourTable(COLORREF colour, double fade)
{
    CDC memory;
    if (!memory.CreateCompatibleDC(nullptr))
        return FALSE;
    // The colour table calls work on the section selected into a DC. Each way out puts the old
    // bitmap back, as a bitmap still selected could not be deleted by the Clear that follows a
    // failure.
    CBitmap* old = memory.SelectObject(this);
    UINT read = ::GetDIBColorTable(memory.m_hDC, 0, static_cast<UINT>(m_nColours), m_pColours);
    if (read != static_cast<UINT>(m_nColours)) {
        memory.SelectObject(old);
        return FALSE;
    }
    if (IsFadeApplied(fade)) {
        for (int i = 0; i < m_nColours; ++i) {
            RGBQUAD& entry = m_pColours[i];
            // Black is replaced before the fade, so the tint is faded too: RGB(200, 0, 0) at 0.5
            // becomes (227, 127, 127). RGBQUAD starts with blue, hence the order of the values.
            if (IsBlack(entry) && IsPictureColourSet(colour))
                entry = RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
            entry.rgbRed = FadeByte(entry.rgbRed, fade);
            entry.rgbGreen = FadeByte(entry.rgbGreen, fade);
            entry.rgbBlue = FadeByte(entry.rgbBlue, fade);
        }
    }
    std::vector<BYTE> palette(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<size_t>(m_nColours));
    auto* logical = reinterpret_cast<LOGPALETTE*>(palette.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(m_nColours);
    for (int i = 0; i < m_nColours; ++i)
        logical->palPalEntry[i] = PALETTEENTRY{m_pColours[i].rgbRed, m_pColours[i].rgbGreen, m_pColours[i].rgbBlue, 0};
    m_palette.CreatePalette(logical);
    ::SetDIBColorTable(memory.m_hDC, 0, static_cast<UINT>(m_nColours), m_pColours);
    memory.SelectObject(old);
    return TRUE;
}

// Changes the section's own pixels, so a second call would fade the picture further; Attach calls
// it once for each load.
void CBitmapEx::FadePixels(double fade)
{
    const BITMAPINFOHEADER* header = Header();
    int bitsPerPixel = header->biBitCount;
    int width = m_bm.bmWidth, rows = std::abs(m_bm.bmHeight);
    auto* bits = static_cast<BYTE*>(m_bm.bmBits);
    if (bitsPerPixel == 24) {
        for (int y = 0; y < rows; ++y) {
            BYTE* row = bits + static_cast<size_t>(y) * m_bm.bmWidthBytes;
            // All three channels have the maximum 255, so the bytes can be faded without regard to
            // which colour they are.
            for (int i = 0; i < width * 3; ++i)
                row[i] = FadeByte(row[i], fade);
        }
        return;
    }
    // 16 and 32 bits: each channel of the colour masks toward its own maximum
    DWORD masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bitsPerPixel == 32)
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    if (header->biCompression == BI_BITFIELDS)
        std::memcpy(masks, m_info.data() + sizeof(BITMAPINFOHEADER), sizeof masks);
    for (int y = 0; y < rows; ++y) {
        BYTE* row = bits + static_cast<size_t>(y) * m_bm.bmWidthBytes;
        for (int x = 0; x < width; ++x) {
            DWORD pixel = 0;
            if (bitsPerPixel == 16)
                pixel = ReadLE16(row + 2 * x);
            else
                std::memcpy(&pixel, row + 4 * x, 4);
            for (DWORD mask : masks) {
                // An empty mask has no lowest set bit, and __builtin_ctz is undefined for 0.
                if (mask == 0)
                    continue;
                // Mask 0x03E0 gives shift 5 and maximum 31; a channel value of 10 at fade 0.5
                // becomes 10 + trunc(10.5) = 20. Bits outside the masks are kept.
                int shift = __builtin_ctz(mask);
                int maximum = static_cast<int>(mask >> shift);
                int value = static_cast<int>((pixel & mask) >> shift);
                pixel = (pixel & ~mask) | (static_cast<DWORD>(FadeChannel(value, maximum, fade)) << shift);
            }
            if (bitsPerPixel == 16) {
                WriteLE16(row + 2 * x, static_cast<WORD>(pixel));
            } else {
                std::memcpy(row + 4 * x, &pixel, 4);
            }
        }
    }
}

void CBitmapEx::MakeTransparentVariant(COLORREF colour)
{
    int bitsPerPixel = Header()->biBitCount;
    if (m_nColours != 2 || bitsPerPixel > 8 || m_pColours == nullptr)
        return;
    // Fading leaves 255 at 255, so a white entry is still found after RecolourTable. Without one
    // there is nothing to make transparent.
    int white = IsWhite(m_pColours[0]) ? 0 : IsWhite(m_pColours[1]) ? 1 : -1;
    if (white < 0)
        return;
    int width = m_bm.bmWidth, rows = std::abs(m_bm.bmHeight);
    BYTE* bits = nullptr;
    HBITMAP variant = CreateSection32(width, rows, m_transparentInfo, bits);
    if (variant == nullptr)
        return;
    // the rows of the variant run from the top; those of a bottom-up DIB from the bottom
    bool bottomUp = Header()->biHeight > 0;
    for (int y = 0; y < rows; ++y) {
        const BYTE* source = static_cast<const BYTE*>(m_bm.bmBits) +
                             static_cast<size_t>(bottomUp ? rows - 1 - y : y) * m_bm.bmWidthBytes;
        BYTE* target = bits + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, target += 4) {
            int index = PixelIndex(source, x, bitsPerPixel);
            if (index == white) {
                target[0] = target[1] = target[2] = 255;
                // The colour stays white beside alpha 0; DrawTransparent blackens such pixels only
                // in its separate blending copy.
                target[3] = 0;
                continue;
            }
            // A 4- or 8-bit picture with two table entries can still hold indexes of 2 and above.
            // These have no entry and count as black, unless a picture colour replaces the ink.
            RGBQUAD ink = index < m_nColours ? m_pColours[index] : RGBQUAD{0, 0, 0, 0};
            if (IsPictureColourSet(colour))
                ink = RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
            target[0] = ink.rgbBlue;
            target[1] = ink.rgbGreen;
            target[2] = ink.rgbRed;
            target[3] = 255;
        }
    }
    m_hTransparent = variant;
    m_pTransparentBits = bits;
    m_bHasTransparent = TRUE;
    m_crTransparent = colour;
}

void CBitmapEx::Draw(CDC* dc, const RECT& rect)
{
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (dc == nullptr || !IsLoaded() || width <= 0 || height <= 0)
        return;
    // Selected as a background palette and put back at the end, since the DC belongs to the
    // caller.
    CPalette* oldPalette = m_palette.GetSafeHandle() != nullptr ? dc->SelectPalette(&m_palette, TRUE) : nullptr;
    if (oldPalette != nullptr)
        dc->RealizePalette();
    if (m_bHasTransparent) {
        DrawTransparent(dc, rect);
    } else if (!g_bUseAlternativePictureRendering) {
        if (m_hDrawDib == nullptr)
            m_hDrawDib = DrawDibOpen();
        DrawDibDraw(m_hDrawDib, dc->m_hDC, rect.left, rect.top, width, height, Header(), m_bm.bmBits, 0, 0, -1, -1,
                    DDF_BACKGROUNDPAL);
    } else {
        CDC memory;
        if (memory.CreateCompatibleDC(dc)) {
            CBitmap* old = memory.SelectObject(this);
            int rows = std::abs(m_bm.bmHeight);
            // At the original size the pixels are copied one to one and no stretch mode has to be
            // set.
            if (width == m_bm.bmWidth && height == rows) {
                dc->BitBlt(rect.left, rect.top, width, height, &memory, 0, 0, SRCCOPY);
            } else {
                int oldMode = dc->SetStretchBltMode(COLORONCOLOR);
                dc->StretchBlt(rect.left, rect.top, width, height, &memory, 0, 0, m_bm.bmWidth, rows, SRCCOPY);
                dc->SetStretchBltMode(oldMode);
            }
            memory.SelectObject(old);
        }
    }
    if (oldPalette != nullptr)
        dc->SelectPalette(oldPalette, TRUE);
}

void CBitmapEx::DrawTransparent(CDC* dc, const RECT& rect)
{
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    int pictureWidth = m_bm.bmWidth, rows = std::abs(m_bm.bmHeight);
    if (g_bEnableAlphaBlending && (dc->GetDeviceCaps(SHADEBLENDCAPS) & SB_PIXEL_ALPHA) != 0) {
        // Made once and reused by later drawings. If it cannot be created the handle stays null,
        // so the next drawing tries again.
        if (m_hBlendSource == nullptr) {
            BITMAPINFOHEADER header;
            BYTE* bits = nullptr;
            m_hBlendSource = CreateSection32(pictureWidth, rows, header, bits);
            if (m_hBlendSource == nullptr)
                return;
            size_t bytes = static_cast<size_t>(pictureWidth) * rows * 4;
            // Both bitmaps are 32-bit, top-down and of the same size, so one block copy is enough.
            std::memcpy(bits, m_pTransparentBits, bytes);
            // premultiplied by alpha: the transparent pixels leave what is under them
            for (size_t i = 0; i < bytes; i += 4)
                if (bits[i + 3] == 0)
                    bits[i] = bits[i + 1] = bits[i + 2] = 0;
        }
        CDC memory;
        if (!memory.CreateCompatibleDC(dc))
            return;
        // FromHandle gives a temporary wrapper that does not own the bitmap; m_hBlendSource stays
        // responsible for it.
        CBitmap* old = memory.SelectObject(CBitmap::FromHandle(m_hBlendSource));
        // The constant alpha of 255 leaves the decision to each pixel: ink with alpha 255 covers
        // the background, pixels with alpha 0 keep it.
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        dc->AlphaBlend(rect.left, rect.top, width, height, &memory, 0, 0, pictureWidth, rows, blend);
        memory.SelectObject(old);
        return;
    }
    if (m_hDrawDib == nullptr)
        m_hDrawDib = DrawDibOpen();
    DrawDibDraw(m_hDrawDib, dc->m_hDC, rect.left, rect.top, width, height, &m_transparentInfo, m_pTransparentBits, 0, 0,
                -1, -1, DDF_BACKGROUNDPAL);
}
