/*
 * Turns the bytes of an enhanced metafile into a handle, an optional palette and a size in inches,
 * and plays it into a device context. Loading first clears the old picture and marks the object
 * loaded only at the very end, so Draw does nothing after a failed load. The object owns the
 * handle and deletes it in Clear, which the destructor also calls.
 */
#include "render/enh_meta_file_ex.h"

#include "platform/core/byte_order.h"
#include "platform/gui/dc.h"

#include <vector>

IMPLEMENT_DYNAMIC(CEnhMetaFileEx, CObject)

namespace {

// Signed, because the frame's edges may be negative.
LONG S32(const BYTE* p) { return static_cast<LONG>(ReadLE32(p)); }

} // namespace

CEnhMetaFileEx::CEnhMetaFileEx()
    : m_hEnhMetaFile(nullptr), m_bLoaded(FALSE), m_nByteSize(0), m_dScale(1.0), m_dWidthInches(0.0),
      m_dHeightInches(0.0), m_dAspect(1.0)
{}

CEnhMetaFileEx::~CEnhMetaFileEx() { Clear(); }

void CEnhMetaFileEx::Clear()
{
    if (m_hEnhMetaFile != nullptr)
        DeleteEnhMetaFile(m_hEnhMetaFile);
    m_hEnhMetaFile = nullptr;
    m_palette.DeleteObject();
    m_bLoaded = FALSE;
    m_nByteSize = 0;
    m_dScale = 1.0;
    m_dWidthInches = m_dHeightInches = 0.0;
    m_dAspect = 1.0;
}

BOOL CEnhMetaFileEx::LoadFromMemory(const BYTE* data, size_t size)
{
    Clear();
    // The size is tested before any read, so that the header fields used below lie inside the
    // data.
    if (data == nullptr || size < 108 || ReadLE32(data + 40) != ENHMETA_SIGNATURE)
        return FALSE;
    // The header's own length is used, so bytes after the metafile are ignored.
    DWORD total = ReadLE32(data + 48);
    if (total > size)
        return FALSE;
    HENHMETAFILE metafile = SetEnhMetaFileBits(total, data);
    if (metafile == nullptr)
        return FALSE;
    UINT entries = GetEnhMetaFilePaletteEntries(metafile, 0, nullptr);
    // The entry count must fit the WORD in LOGPALETTE; this also catches the error value of the
    // call, which is far larger.
    if (entries > 0xFFFF) {
        DeleteEnhMetaFile(metafile);
        return FALSE;
    }
    if (entries > 0) {
        std::vector<BYTE> palette(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * entries);
        auto* logical = reinterpret_cast<LOGPALETTE*>(palette.data());
        logical->palVersion = 0x300;
        logical->palNumEntries = static_cast<WORD>(entries);
        if (GetEnhMetaFilePaletteEntries(metafile, entries, logical->palPalEntry) != entries ||
            !m_palette.CreatePalette(logical)) {
            // The handle is not yet in the member, so Clear would not free it.
            DeleteEnhMetaFile(metafile);
            return FALSE;
        }
    }
    m_hEnhMetaFile = metafile;
    // the frame rectangle, in hundredths of a millimetre
    double frameWidth = static_cast<double>(S32(data + 32)) - S32(data + 24);
    double frameHeight = static_cast<double>(S32(data + 36)) - S32(data + 28);
    m_dWidthInches = frameWidth / 2540.0;
    m_dHeightInches = frameHeight / 2540.0;
    // A frame of 5080 by 2540 gives 2 by 1 inches and an aspect of 2. An almost flat or inverted
    // frame gets 1.0 rather than a division by zero or a negative ratio.
    m_dAspect = m_dHeightInches < 0.005 ? 1.0 : m_dWidthInches / m_dHeightInches;
    m_nByteSize = total;
    m_bLoaded = TRUE;
    return TRUE;
}

void CEnhMetaFileEx::Draw(CDC* dc, const RECT& rect)
{
    if (dc == nullptr || !m_bLoaded)
        return;
    CPalette* old = m_palette.GetSafeHandle() != nullptr ? dc->SelectPalette(&m_palette, TRUE) : nullptr;
    if (old != nullptr)
        dc->RealizePalette();
    dc->PlayMetaFile(m_hEnhMetaFile, &rect);
    // The old palette goes back so that m_palette is no longer selected when it is deleted.
    if (old != nullptr)
        dc->SelectPalette(old, TRUE);
}
