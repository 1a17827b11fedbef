// CImage: one picture (a bitmap, a placeable Windows metafile or an
// enhanced metafile) for logos, photographs, corner pictures, watermarks and
// the pictures of typeset text. It is loaded from a file or from memory by
// content, whatever the file is called: enhanced metafile, placeable
// metafile, JPEG, BMP and PNG are tried in that order; the program's own
// picture files (".qgf") are unscrambled first. Pictures are drawn stretched,
// aligned by an anchor, fitted or tiled, and for watermarks recoloured: faded
// toward white, black turned into a chosen colour, a two-colour bitmap drawn
// with its white parts transparent.
#pragma once

#include "render/bitmap_ex.h"
#include "render/enh_meta_file_ex.h"
#include "render/meta_file_ex.h"
#include "render/physical_aspect.h"

#include <cstddef>

class CDC;
class CPalette;

// The largest picture file read (the codecs refuse pictures of more than 64
// million pixels in any case).
#define MAX_PICTURE_FILE_BYTES (256u * 1024u * 1024u)

class CImage : public CObject {
    DECLARE_DYNAMIC(CImage)
public:
    CImage() = default;
    ~CImage() override = default;
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    // Clears the picture and loads the file. The resolution pair is the
    // pixels per inch at which a bitmap's pixels are measured; the scale
    // multiplies a metafile's size; colour (-1 and 0xFF000000 mean none),
    // fade (0 to 1) and transparent recolour it (see CBitmapEx and
    // CMetaFileEx). Mode a, mode b and the page index do not change the
    // picture: the picture cache keeps them in its key. A relative path is
    // taken in the installation folder. FALSE, and the picture empty, on any
    // failure.
    BOOL Load(const char* path, int resolutionX, int resolutionY, double scale, int modeA, BOOL modeB, int pageIndex,
              COLORREF colour, double fade, BOOL transparent);
    BOOL LoadFromMemory(const BYTE* data, size_t size, int resolutionX, int resolutionY, double scale, int modeA,
                        BOOL modeB, int pageIndex, COLORREF colour, double fade, BOOL transparent);
    // The program's built-in picture (a placeable metafile held in the
    // program) at 300 x 300, scale 1.0, transparent set.
    BOOL LoadBuiltInPicture();
    void Clear();

    // Draws the picture stretched into the rectangle, clipped to the part of
    // it inside the clip rectangle, both moved by minus the origin. FALSE
    // when there is no picture; TRUE when there is nothing to draw.
    BOOL Draw(CDC* dc, const RECT& rect, const RECT& clip, POINT origin);
    BOOL Draw(CDC* dc, const RECT& rect) { return Draw(dc, rect, rect, POINT{0, 0}); }
    // One picture of `size` (fitted into the rectangle with its physical
    // proportions when `fit` is set) placed in the rectangle by the anchor
    // (0 centre, 1 top, 2 bottom, 3 right, 4 left, 5 top-right, 6 top-left,
    // 7 bottom-right, 8 bottom-left), keeping its full size. Tiling 0 draws
    // it alone, tiling 1 repeats it in a grid with only whole tiles inside
    // the rectangle, tiling 2 every tile that meets the rectangle. Each tile
    // is moved by the offset and drawn with Draw.
    void DrawAligned(CDC* dc, const RECT& rect, const RECT& clip, POINT origin, SIZE size, int anchor, int tiling,
                     BOOL fit, POINT offset);

    // The natural size on a device: a bitmap's pixels x factor / resolution
    // (the pixels when a resolution is 0), a metafile's inches x scale x
    // factor; (1, 1) when empty.
    CSize GetScaledSize(double factorX, double factorY) const;
    CSize GetScaledSize(int factorX, int factorY) const
    {
        return GetScaledSize(static_cast<double>(factorX), static_cast<double>(factorY));
    }
    // Inches (a bitmap at its resolution, pixels when it has none); 1.0 when
    // empty.
    double GetNaturalWidth() const;
    double GetNaturalHeight() const;
    CPalette* GetPalette();
    DWORD GetByteSize() const;

    BOOL HasPicture() const { return IsBitmap() || m_metafile.IsLoaded() || m_enhMetafile.IsLoaded(); }
    BOOL IsBitmap() const { return m_bitmap.IsLoaded(); }
    BOOL IsMetafile() const { return m_metafile.IsLoaded(); }
    BOOL IsEnhancedMetafile() const { return m_enhMetafile.IsLoaded(); }
    // A bitmap or a placeable metafile (enhanced metafiles are never
    // recoloured).
    BOOL CanRecolour() const { return IsBitmap() || IsMetafile(); }
    // A bitmap of exactly two colours, or a black-and-white placeable metafile.
    BOOL IsTwoColour() const;
    // "full ~colour~ bitmap", "64k ~colour~ bitmap", "monochrome bitmap", "256
    // ~colour~ bitmap" ..., "vector graphics"; terms expanded; empty when
    // nothing is loaded.
    CString GetTypeText() const;

    CMetaFileEx m_metafile;
    CEnhMetaFileEx m_enhMetafile;
    CBitmapEx m_bitmap;

private:
    BOOL AttachBitmap(HBITMAP dibSection, int resolutionX, int resolutionY, double scale, COLORREF colour, double fade,
                      BOOL transparent);
};
