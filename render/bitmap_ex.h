// CBitmapEx: the bitmap member of a picture (CImage): a DIB section with a
// heap copy of its information header and colour table, its palette, its
// resolution and scale, and for watermarks a transparent 32-bit variant.
// Attaching a decoded bitmap fades its colours toward white and turns its
// black into a chosen colour; drawing stretches it into a rectangle.
#pragma once

#include "platform/gui/draw_dib.h"
#include "platform/gui/gdi_object.h"

#include <vector>

class CDC;

// A colour argument that means "none": -1 or 0xFF000000.
inline bool IsPictureColourSet(COLORREF colour) { return colour != 0xFFFFFFFFu && colour != 0xFF000000u; }
// One channel faded toward its maximum: v + trunc((maximum - v) x fade),
// kept within 0 .. maximum.
int FadeChannel(int value, int maximum, double fade);
// A fade within 0.005 of 1 leaves the colours as they are.
inline bool IsFadeApplied(double fade) { return fade < 0.995 || fade > 1.005; }

class CBitmapEx : public CBitmap {
    DECLARE_DYNAMIC(CBitmapEx)
public:
    CBitmapEx();
    ~CBitmapEx() override;
    CBitmapEx(const CBitmapEx&) = delete;
    CBitmapEx& operator=(const CBitmapEx&) = delete;

    // Takes over the DIB section (deleted here on failure) and recolours it:
    // with a colour table every black entry becomes the colour (when set) and
    // every entry is faded; without one every pixel is faded. With
    // `transparent`, a two-colour bitmap with a white entry also gets its
    // transparent variant. FALSE when the bitmap is not a DIB section or its
    // colour table cannot be read.
    BOOL Attach(HBITMAP dibSection, COLORREF colour, double fade, BOOL transparent);
    // Deletes the bitmap, its palette, its DrawDib handle and its variants.
    void Clear();
    BOOL IsLoaded() const { return m_hObject != nullptr; }

    // Draws the whole bitmap stretched into the rectangle (logical units).
    void Draw(CDC* dc, const RECT& rect);

    BITMAP m_bm;
    CPalette m_palette;
    HDRAWDIB m_hDrawDib;
    // The information header, its three colour masks and the colour table.
    std::vector<BYTE> m_info;
    RGBQUAD* m_pColours;
    int m_nColours;
    DWORD m_nByteSize;
    int m_nResolutionX, m_nResolutionY;
    double m_dScale;
    // The transparent variant: a 32-bit DIB section in which the white
    // entry's pixels have alpha 0 (colour bytes 255) and all others alpha 255.
    BITMAPINFOHEADER m_transparentInfo;
    BYTE* m_pTransparentBits;
    HBITMAP m_hTransparent;
    BOOL m_bHasTransparent;
    COLORREF m_crTransparent;

private:
    BOOL RecolourTable(COLORREF colour, double fade);
    void FadePixels(double fade);
    void MakeTransparentVariant(COLORREF colour);
    void DrawTransparent(CDC* dc, const RECT& rect);
    const BITMAPINFOHEADER* Header() const { return reinterpret_cast<const BITMAPINFOHEADER*>(m_info.data()); }

    // The variant with its transparent pixels' colour bytes made 0, the form
    // alpha blending takes (premultiplied); made on the first blend.
    HBITMAP m_hBlendSource;
};
