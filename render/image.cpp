/*
 * Turns picture bytes into one of three holders (enhanced metafile, placeable metafile or bitmap)
 * and draws, measures and describes the one that is loaded. Load reads the file, unpacks it first
 * when its extension is .qgf, and hands the bytes to LoadFromMemory, which tries the decoders in
 * turn and passes a decoded bitmap to AttachBitmap. Both loaders begin with Clear, so an earlier
 * picture does not survive a failed load. DrawAligned works out where the tiles go and leaves the
 * drawing and clipping of each to Draw.
 */
#include "render/image.h"

#include "foundation/byte_block.h"
#include "foundation/file_locations.h"
#include "foundation/term_expansion.h"
#include "platform/core/file.h"
#include "platform/gui/dc.h"
#include "platform/gui/picture_bmp.h"
#include "platform/gui/picture_jpeg.h"
#include "platform/gui/picture_png.h"
#include "render/built_in_picture.h"
#include "render/clip_to_rect.h"
#include "render/picture_settings.h"
#include "ui/button_image_layout.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

IMPLEMENT_DYNAMIC(CImage, CObject)

namespace {

// The whole file, taken in the installation folder when relative; FALSE
// when it cannot be read or is larger than any picture the program reads.
// Picture names come from records and forms, so only a plain file is read: a
// fifo, a device or a folder is refused without waiting on it.
BOOL ReadPictureFile(const char* path, std::vector<BYTE>& bytes)
{
    const CString name = ResolveInInstallDir(path);
    CFile file;
    if (name.IsEmpty() || !file.Open(name, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return FALSE;
    try {
        const ULONGLONG length = file.GetLength();
        // Checked before the buffer is sized, so an oversized file costs no memory; the limit also
        // keeps the length within the UINT that Read takes.
        if (length > MAX_PICTURE_FILE_BYTES)
            return FALSE;
        bytes.resize(static_cast<size_t>(length));
        // An empty file counts as read and leaves the vector empty; a read that returns fewer
        // bytes than the length is a failure.
        return length == 0 || file.Read(bytes.data(), static_cast<UINT>(length)) == length;
    } catch (CException* e) {
        AfxCatchGuard caught(e);
        return FALSE;
    }
}

// The last dot counts only when it comes after the last separator of either kind, so "logo.QGF" is
// accepted, while "pics.qgf/logo" and "logo.qgf.bmp" are not.
bool HasOwnPictureExtension(const char* path)
{
    const char* dot = std::strrchr(path, '.');
    const char* slash = std::strrchr(path, '/');
    const char* backslash = std::strrchr(path, '\\');
    if (dot == nullptr || (slash != nullptr && slash > dot) || (backslash != nullptr && backslash > dot))
        return false;
    return strcasecmp(dot + 1, "qgf") == 0;
}

// A PNG picture's transparent parts become the white of paper: pictures
// are drawn without their alpha.
void FlattenOntoWhite(HBITMAP dibSection)
{
    DIBSECTION section{};
    // Only a 32-bit DIB section has the four-byte pixels the loop steps through; GetObject fills
    // the whole structure only for a DIB section, and other bitmaps are left as they are.
    if (::GetObject(dibSection, sizeof section, &section) != sizeof section || section.dsBmih.biBitCount != 32 ||
        section.dsBm.bmBits == nullptr)
        return;
    for (LONG y = 0; y < section.dsBm.bmHeight; ++y) {
        BYTE* pixel = static_cast<BYTE*>(section.dsBm.bmBits) + static_cast<size_t>(y) * section.dsBm.bmWidthBytes;
        for (LONG x = 0; x < section.dsBm.bmWidth; ++x, pixel += 4) {
            int alpha = pixel[3];
            // Weighted mean of the channel and 255, with 127 added to round to nearest. Black at
            // alpha 128 gives (0 + 255 * 127 + 127) / 255 = 127; alpha 0 gives 255 and alpha 255
            // keeps the channel.
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] = static_cast<BYTE>((pixel[channel] * alpha + 255 * (255 - alpha) + 127) / 255);
            pixel[3] = 255;
        }
    }
}

// Clamped before rounding so that the result fits an int; halves round away from zero. A NaN comes
// out as 2000000000, because fmin returns its other argument.
int RoundToInt(double value) { return static_cast<int>(std::lround(std::fmax(-2.0e9, std::fmin(2.0e9, value)))); }

// The whole steps of `step` that cover `distance` (none for a distance of 0
// or less).
int StepsToCover(int distance, int step)
{
    // Division rounded up: a distance of 250 in steps of 100 gives 349 / 100 = 3. The sum is taken
    // in long long so that it cannot overflow. The step must be above 0, which DrawAligned checks
    // first.
    return distance <= 0 ? 0 : static_cast<int>((static_cast<long long>(distance) + step - 1) / step);
}

} // namespace

// Empties all three holders, since HasPicture and the getters would otherwise still find the one
// loaded before.
void CImage::Clear()
{
    m_metafile.Clear();
    m_enhMetafile.Clear();
    m_bitmap.Clear();
}

BOOL CImage::Load(const char* path, int resolutionX, int resolutionY, double scale, int modeA, BOOL modeB,
                  int pageIndex, COLORREF colour, double fade, BOOL transparent)
{
    Clear();
    std::vector<BYTE> bytes;
    if (path == nullptr || *path == '\0' || !ReadPictureFile(path, bytes))
        return FALSE;
    if (!HasOwnPictureExtension(path))
        return LoadFromMemory(bytes.data(), bytes.size(), resolutionX, resolutionY, scale, modeA, modeB, pageIndex,
                              colour, fade, transparent);
    // The block is initialised outside the try, so that FreeByteBlock below can run on each
    // outcome: loaded, refused or thrown.
    BYTE_BLOCK block;
    InitByteBlock(block);
    BOOL loaded = FALSE;
    try {
        // The picture is decoded only when the unpacking succeeded; an exception from either step
        // leaves `loaded` FALSE.
        loaded = UnpackScrambledBytes(block, bytes.data(), static_cast<DWORD>(bytes.size()), g_dwPictureFileKey) &&
                 LoadFromMemory(block.pData, block.nSize, resolutionX, resolutionY, scale, modeA, modeB, pageIndex,
                                colour, fade, transparent);
    } catch (CException* e) {
        AfxCatchGuard caught(e);
        // no memory for the unpacked picture: it is not shown
    }
    FreeByteBlock(block);
    return loaded;
}

// The unnamed parameters (the two modes and the page index) have no effect here. The resolution
// pair and `transparent` reach bitmaps only, and an enhanced metafile takes neither colour nor
// fade.
BOOL CImage::LoadFromMemory(const BYTE* data, size_t size, int resolutionX, int resolutionY, double scale, int, BOOL,
                            int, COLORREF colour, double fade, BOOL transparent)
{
    Clear();
    if (data == nullptr || size == 0)
        return FALSE;
    if (m_enhMetafile.LoadFromMemory(data, size)) {
        m_enhMetafile.m_dScale = scale;
        return TRUE;
    }
    if (m_metafile.LoadFromMemory(data, size, colour, fade)) {
        // Set after loading, because CMetaFileEx::LoadFromMemory starts by clearing the scale back
        // to 1.0.
        m_metafile.m_dScale = scale;
        return TRUE;
    }
    HBITMAP dibSection = DecodeJpeg(data, size);
    if (dibSection == nullptr)
        dibSection = DecodeBmp(data, size);
    if (dibSection == nullptr) {
        // PNG comes last and is the only format flattened, before AttachBitmap applies colour and
        // fade, so those work on the pixels as seen on white paper.
        dibSection = DecodePng(data, size);
        if (dibSection != nullptr)
            FlattenOntoWhite(dibSection);
    }
    return dibSection != nullptr &&
           AttachBitmap(dibSection, resolutionX, resolutionY, scale, colour, fade, transparent);
}

BOOL CImage::AttachBitmap(HBITMAP dibSection, int resolutionX, int resolutionY, double scale, COLORREF colour,
                          double fade, BOOL transparent)
{
    if (!m_bitmap.Attach(dibSection, colour, fade, transparent))
        return FALSE;
    // Set once the bitmap is attached. The sizes below divide by the resolution; the scale is kept
    // but does not enter a bitmap's size.
    m_bitmap.m_nResolutionX = resolutionX;
    m_bitmap.m_nResolutionY = resolutionY;
    m_bitmap.m_dScale = scale;
    return TRUE;
}

BOOL CImage::LoadBuiltInPicture()
{
    const std::vector<BYTE>& bytes = BuiltInPictureBytes();
    return LoadFromMemory(bytes.data(), bytes.size(), 300, 300, 1.0, 0, FALSE, 0, 0xFF000000, 0.0, TRUE);
}

BOOL CImage::Draw(CDC* dc, const RECT& rect, const RECT& clip, POINT origin)
{
    if (!HasPicture())
        return FALSE;
    CRect visible;
    if (dc == nullptr || !visible.IntersectRect(&rect, &clip))
        return TRUE;
    // The target keeps the full rectangle and only the clipping shrinks, so a partly visible
    // picture is cut off, not squeezed. With rect (100,100,300,200), clip (0,0,200,400) and origin
    // (50,50), the target is (50,50,250,150) and the visible part (50,50,150,150).
    CRect target(rect);
    target.OffsetRect(-origin.x, -origin.y);
    visible.OffsetRect(-origin.x, -origin.y);
    CRect deviceVisible(visible);
    dc->LPtoDP(&deviceVisible);
    // Conversion to device units can swap top and bottom when the mapping has y running upwards.
    deviceVisible.NormalizeRect();
    // Stays in force until the function returns, so it covers whichever holder draws below.
    CClipToRect clipping(dc, deviceVisible);
    if (IsBitmap())
        m_bitmap.Draw(dc, target);
    else if (IsMetafile())
        m_metafile.Draw(dc, target);
    else
        m_enhMetafile.Draw(dc, target);
    return TRUE;
}

void CImage::DrawAligned(CDC* dc, const RECT& rect, const RECT& clip, POINT origin, SIZE size, int anchor, int tiling,
                         BOOL fit, POINT offset)
{
    CRect area(rect);
    CSize picture = fit ? FitSizeToPhysicalAspect(dc, area.Size(), size) : CSize(size);
    // Also keeps a zero step out of the divisions in StepsToCover.
    if (picture.cx <= 0 || picture.cy <= 0)
        return;
    // only the placed corner counts: the picture keeps its full size
    CPoint corner = AlignRectInRect(picture.cx, picture.cy, area, 0, 0, anchor).TopLeft();
    CRect placed(corner, picture);
    int left = 0, right = 0, up = 0, down = 0;
    // Any other tiling value leaves the four counts at 0, so the loops visit just the placed
    // picture.
    if (tiling == 1 || tiling == 2) {
        // Counts the tiles needed on each side of the placed one. In an area 1000 wide, a picture
        // 300 wide placed at 350 to 650 needs two steps each way, giving tiles at -250, 50, 350,
        // 650 and 950. Tiling 2 draws all five, tiling 1 the middle three.
        left = StepsToCover(placed.left - area.left, picture.cx);
        right = StepsToCover(area.right - placed.right, picture.cx);
        up = StepsToCover(placed.top - area.top, picture.cy);
        down = StepsToCover(area.bottom - placed.bottom, picture.cy);
    }
    for (int row = -up; row <= down; ++row) {
        for (int column = -left; column <= right; ++column) {
            CRect tile(placed);
            tile.OffsetRect(column * picture.cx, row * picture.cy);
            CRect meeting;
            bool meets = meeting.IntersectRect(&tile, &area) != FALSE;
            bool inside = tile.left >= area.left && tile.top >= area.top && tile.right <= area.right &&
                          tile.bottom <= area.bottom;
            // With tiling 1 a picture larger than the area is never inside it, so nothing is
            // drawn.
            if (tiling == 1 ? !inside : !meets)
                continue;
            // The offset is applied after the test, so it shifts the tiles without changing which
            // are chosen.
            tile.OffsetRect(offset.x, offset.y);
            Draw(dc, tile, clip, origin);
        }
    }
}

CSize CImage::GetScaledSize(double factorX, double factorY) const
{
    if (IsBitmap()) {
        const CBitmapEx& bitmap = m_bitmap;
        // A bitmap's height can carry a sign for its row order; only the number of rows matters
        // here.
        int rows = std::abs(bitmap.m_bm.bmHeight);
        // 600 pixels at resolution 300 and factor 96 give 600 * 96 / 300 = 192.
        int width = bitmap.m_nResolutionX != 0 ? RoundToInt(bitmap.m_bm.bmWidth * factorX / bitmap.m_nResolutionX)
                                               : bitmap.m_bm.bmWidth;
        int height = bitmap.m_nResolutionY != 0 ? RoundToInt(rows * factorY / bitmap.m_nResolutionY) : rows;
        return CSize(width, height);
    }
    if (IsMetafile())
        return CSize(RoundToInt(m_metafile.m_dWidthInches * m_metafile.m_dScale * factorX),
                     RoundToInt(m_metafile.m_dHeightInches * m_metafile.m_dScale * factorY));
    if (IsEnhancedMetafile())
        return CSize(RoundToInt(m_enhMetafile.m_dWidthInches * m_enhMetafile.m_dScale * factorX),
                     RoundToInt(m_enhMetafile.m_dHeightInches * m_enhMetafile.m_dScale * factorY));
    return CSize(1, 1);
}

// Leaves out the metafile scale that GetScaledSize applies, so it gives the picture's own size
// whatever scale it was loaded with.
double CImage::GetNaturalWidth() const
{
    if (IsBitmap())
        return m_bitmap.m_bm.bmWidth /
               (m_bitmap.m_nResolutionX != 0 ? static_cast<double>(m_bitmap.m_nResolutionX) : 1.0);
    if (IsMetafile())
        return m_metafile.m_dWidthInches;
    if (IsEnhancedMetafile())
        return m_enhMetafile.m_dWidthInches;
    return 1.0;
}

double CImage::GetNaturalHeight() const
{
    if (IsBitmap())
        return std::abs(m_bitmap.m_bm.bmHeight) /
               (m_bitmap.m_nResolutionY != 0 ? static_cast<double>(m_bitmap.m_nResolutionY) : 1.0);
    if (IsMetafile())
        return m_metafile.m_dHeightInches;
    if (IsEnhancedMetafile())
        return m_enhMetafile.m_dHeightInches;
    return 1.0;
}

// The palette stays a member of the picture: the caller must not delete it or use it after the
// picture is gone. A placeable metafile has none to give.
CPalette* CImage::GetPalette()
{
    if (IsBitmap() && m_bitmap.m_palette.GetSafeHandle() != nullptr)
        return &m_bitmap.m_palette;
    if (IsEnhancedMetafile() && m_enhMetafile.m_palette.GetSafeHandle() != nullptr &&
        m_enhMetafile.m_palette.GetEntryCount() > 0)
        return &m_enhMetafile.m_palette;
    return nullptr;
}

DWORD CImage::GetByteSize() const
{
    if (IsBitmap())
        return m_bitmap.m_nByteSize;
    if (IsMetafile())
        return m_metafile.m_nByteSize;
    if (IsEnhancedMetafile())
        return m_enhMetafile.m_nByteSize;
    return 0;
}

BOOL CImage::IsTwoColour() const
{
    return (IsBitmap() && m_bitmap.m_nColours == 2) || (IsMetafile() && m_metafile.m_bBlackAndWhite);
}

CString CImage::GetTypeText() const
{
    if (IsMetafile() || IsEnhancedMetafile())
        return "vector graphics";
    if (!IsBitmap())
        return CString();
    // The stored bitmap header is preferred when it is complete; the BITMAP's own depth is the
    // fallback.
    int bitsPerPixel = m_bitmap.m_info.size() >= sizeof(BITMAPINFOHEADER)
                           ? reinterpret_cast<const BITMAPINFOHEADER*>(m_bitmap.m_info.data())->biBitCount
                           : m_bitmap.m_bm.bmBitsPixel;
    CString text;
    // Deep bitmaps are settled first, so the shift below works on small depths: 4 bits give 16 and
    // 8 bits give 256. A deeper palette with just two colours is still called monochrome.
    if (bitsPerPixel >= 24)
        text = "full ~colour~";
    else if (bitsPerPixel == 16)
        text = "64k ~colour~";
    else if (m_bitmap.m_nColours == 2)
        text = "monochrome";
    else
        text.Format("%d ~colour~", 1 << bitsPerPixel);
    return ExpandTermsText(text + " bitmap");
}
