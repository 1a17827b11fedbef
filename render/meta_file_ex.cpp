/*
 * Loads a placeable Windows metafile from memory, optionally recolours it, and plays it into a
 * rectangle with its proportions kept. LoadFromMemory checks both headers, copies the standard
 * metafile, lets RecolourMetafileRecords edit the copy and makes the handle from it. The
 * recolouring walks the records twice through WalkColours, first to see which colours occur and
 * then to change them. The object owns the handle and frees it in Clear, which loading and
 * destruction both call.
 */
#include "render/meta_file_ex.h"

#include "platform/core/byte_order.h"
#include "platform/gui/dc.h"
#include "render/bitmap_ex.h"
#include "render/physical_aspect.h"

#include <cstring>
#include <functional>

IMPLEMENT_DYNAMIC(CMetaFileEx, CObject)

namespace {

WORD U16(const BYTE* p) { return ReadLE16(p); }
DWORD U32(const BYTE* p) { return ReadLE32(p); }

// One such record anywhere before the end makes RecolourMetafileRecords give up, as the colours
// inside its pixels are out of reach of WalkColours.
bool IsBitmapRecord(WORD function)
{
    return function == 0x0142 || function == 0x0940 || function == 0x0B41 || function == 0x0D33 || function == 0x0F43;
}

// Calls `colour` with the red, green and blue bytes of every colour a record
// carries (palette entries, background, text, flood fill, pixel, pen and
// brush colours); FALSE at the first bitmap record.
BOOL WalkColours(BYTE* records, size_t size, const std::function<void(BYTE* rgb)>& colour)
{
    size_t pos = 0;
    // A record is a four-byte size in 16-bit words, a two-byte function and then its parameters.
    while (pos + 6 <= size) {
        DWORD words = U32(records + pos);
        WORD function = U16(records + pos + 4);
        // Function 0 ends the list. Fewer than 3 words would not cover the record's own 6 bytes,
        // and 0 would never advance; a size beyond the buffer ends the walk too. These stops still
        // return TRUE.
        if (function == 0 || words < 3 || words > (size - pos) / 2)
            break;
        if (IsBitmapRecord(function))
            return FALSE;
        BYTE* params = records + pos + 6;
        size_t paramBytes = static_cast<size_t>(words) * 2 - 6;
        // Skips a colour whose three bytes do not fit in the record, so a short record is never
        // read or written past its end.
        auto at = [&](size_t offset) {
            if (offset + 3 <= paramBytes)
                colour(params + offset);
        };
        switch (function) {
            case 0x00F7: // create palette: start, count, entries of red, green, blue, flags
                if (paramBytes >= 4) {
                    size_t count = U16(params + 2);
                    // The count comes from the data, so the record's length bounds it as well. Two
                    // entries lie at offsets 4 and 8.
                    for (size_t i = 0; i < count && 4 + 4 * i + 3 <= paramBytes; ++i)
                        at(4 + 4 * i);
                }
                break;
            case 0x0201: // background colour
            case 0x0209: // text colour
            case 0x0419: // flood fill
            case 0x041F: // pixel
                at(0);
                break;
            case 0x02FA: at(6); break; // pen: style, width (two words), colour
            case 0x02FC: at(2); break; // brush: style, colour
            case 0x0548: at(2); break; // extended flood fill: mode, colour
            default: break;
        }
        pos += static_cast<size_t>(words) * 2;
    }
    return TRUE;
}

} // namespace

BOOL RecolourMetafileRecords(BYTE* records, size_t size, COLORREF colour, double fade)
{
    bool black = false, other = false;
    auto note = [&](BYTE* rgb) {
        bool isBlack = rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0;
        bool isWhite = rgb[0] == 255 && rgb[1] == 255 && rgb[2] == 255;
        black = black || isBlack;
        other = other || (!isBlack && !isWhite);
    };
    // The first pass changes nothing, so a bitmap record leaves the whole metafile as it was,
    // neither recoloured nor faded.
    if (!WalkColours(records, size, note))
        return FALSE;
    // Needs at least one black and nothing besides black and white: a single grey, or no black at
    // all, rules it out.
    bool blackAndWhite = black && !other;
    bool recolour = blackAndWhite && IsPictureColourSet(colour);
    bool faded = IsFadeApplied(fade);
    if (recolour || faded) {
        // The first pass has shown that there is no bitmap record, so the result is not needed.
        // Black is replaced before fading, so the chosen colour is faded too.
        WalkColours(records, size, [&](BYTE* rgb) {
            if (recolour && rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0) {
                rgb[0] = GetRValue(colour);
                rgb[1] = GetGValue(colour);
                rgb[2] = GetBValue(colour);
            }
            if (faded)
                for (int channel = 0; channel < 3; ++channel)
                    rgb[channel] = static_cast<BYTE>(FadeChannel(rgb[channel], 255, fade));
        });
    }
    // Describes the colours found before the change, so it stays TRUE for a metafile whose black
    // was replaced.
    return blackAndWhite ? TRUE : FALSE;
}

CMetaFileEx::CMetaFileEx()
    : m_header{}, m_placeable{}, m_hMetaFile(nullptr), m_bLoaded(FALSE), m_nByteSize(0), m_dAspect(1.0), m_dScale(1.0),
      m_dWidthInches(0.0), m_dHeightInches(0.0), m_bBlackAndWhite(FALSE)
{}

CMetaFileEx::~CMetaFileEx() { Clear(); }

void CMetaFileEx::Clear()
{
    if (m_hMetaFile != nullptr)
        DeleteMetaFile(m_hMetaFile);
    m_hMetaFile = nullptr;
    m_header = METAHEADER{};
    m_placeable = PLACEABLE_HEADER{};
    m_bLoaded = FALSE;
    m_nByteSize = 0;
    m_dAspect = 1.0;
    m_dScale = 1.0;
    m_dWidthInches = m_dHeightInches = 0.0;
    m_bBlackAndWhite = FALSE;
}

BOOL CMetaFileEx::LoadFromMemory(const BYTE* data, size_t size, COLORREF colour, double fade)
{
    Clear();
    const size_t placeableSize = 22, standardSize = 18;
    if (data == nullptr || size < placeableSize + standardSize || U32(data) != PLACEABLE_METAFILE_KEY)
        return FALSE;
    PLACEABLE_HEADER placeable{};
    placeable.key = U32(data);
    placeable.handle = U16(data + 4);
    placeable.left = static_cast<short>(U16(data + 6));
    placeable.top = static_cast<short>(U16(data + 8));
    placeable.right = static_cast<short>(U16(data + 10));
    placeable.bottom = static_cast<short>(U16(data + 12));
    placeable.unitsPerInch = U16(data + 14);
    placeable.reserved = U32(data + 16);
    placeable.checksum = U16(data + 20);
    // An empty or reversed box is refused; the sizes below and the window extents in Draw are
    // therefore above 0.
    if (placeable.left >= placeable.right || placeable.top >= placeable.bottom)
        return FALSE;
    const BYTE* standard = data + placeableSize;
    METAHEADER header{};
    header.mtType = U16(standard);
    header.mtHeaderSize = U16(standard + 2);
    header.mtVersion = U16(standard + 4);
    header.mtSize = U32(standard + 6);
    header.mtNoObjects = U16(standard + 10);
    header.mtMaxRecord = U32(standard + 12);
    header.mtNoParameters = U16(standard + 16);
    if (header.mtType != 1 && header.mtType != 2)
        return FALSE;
    // The size is in 16-bit words; it is widened before doubling so that a huge value cannot wrap
    // round and pass the next check.
    unsigned long long bytes = static_cast<unsigned long long>(header.mtSize) * 2;
    if (bytes < standardSize || bytes > size - placeableSize)
        return FALSE;
    // Recolouring writes into the records, so it works on a copy and the caller's bytes stay
    // untouched.
    std::vector<BYTE> copy(standard, standard + bytes);
    BOOL blackAndWhite = RecolourMetafileRecords(copy.data() + standardSize, copy.size() - standardSize, colour, fade);
    HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(copy.size()), copy.data());
    if (metafile == nullptr)
        return FALSE;
    // Members are filled only once the handle exists, so each failure above leaves the object
    // cleared.
    m_placeable = placeable;
    m_header = header;
    m_hMetaFile = metafile;
    // Keeps a 0 out of the divisions. A box of 1000 by 500 at 500 units per inch measures 2.0 by
    // 1.0 inches, with aspect 2.0.
    int unitsPerInch = placeable.unitsPerInch < 2 ? 1 : placeable.unitsPerInch;
    m_dWidthInches = static_cast<double>(placeable.right - placeable.left) / unitsPerInch;
    m_dHeightInches = static_cast<double>(placeable.bottom - placeable.top) / unitsPerInch;
    m_dAspect = m_dHeightInches < 0.005 ? 1.0 : m_dWidthInches / m_dHeightInches;
    m_nByteSize = static_cast<DWORD>(bytes);
    m_bBlackAndWhite = blackAndWhite;
    m_bLoaded = TRUE;
    return TRUE;
}

void CMetaFileEx::Draw(CDC* dc, const RECT& rect)
{
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (dc == nullptr || !m_bLoaded || width <= 0 || height <= 0)
        return;
    CSize fitted = FitSizeToPhysicalAspect(dc, CSize(width, height), m_dWidthInches, m_dHeightInches);
    // Centres the fitted size: a fitted width of 200 in a rectangle 400 wide starts (400 - 200) /
    // 2 = 100 from its left. LPtoDP must follow before the mapping mode changes, as it uses the
    // caller's mapping.
    CRect target(CPoint(rect.left + (width - fitted.cx) / 2, rect.top + (height - fitted.cy) / 2), fitted);
    // the box is mapped in device units, whatever mapping the caller uses
    dc->LPtoDP(&target);
    int saved = dc->SaveDC();
    // The mode comes first, because window and viewport extents are ignored in the fixed mapping
    // modes. The metafile's box then maps onto the target.
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowOrg(m_placeable.left, m_placeable.top);
    dc->SetWindowExt(m_placeable.right - m_placeable.left, m_placeable.bottom - m_placeable.top);
    dc->SetViewportOrg(target.left, target.top);
    dc->SetViewportExt(target.Width(), target.Height());
    dc->PlayMetaFile(m_hMetaFile);
    // Undoes the mapping above together with any state the played records changed in the device
    // context.
    dc->RestoreDC(saved);
}
