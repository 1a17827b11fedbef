// CMetaFileEx: the placeable Windows metafile member of a picture (CImage).
// Loading checks the 22-byte placeable header and the 18-byte standard
// header, recolours the records (black into a chosen colour for a
// black-and-white picture, every colour faded toward white) and makes the
// metafile; drawing maps its bounding box onto the largest rectangle with
// the picture's physical proportions that fits.
#pragma once

#include "platform/core/core.h"
#include "platform/gui/metafile.h"

#include <cstddef>

class CDC;

// The 22-byte header in front of a placeable metafile.
struct PLACEABLE_HEADER {
    DWORD key; // 0x9AC6CDD7
    WORD handle;
    short left, top, right, bottom; // bounding box in the metafile's units
    WORD unitsPerInch;
    DWORD reserved;
    WORD checksum;
};

#define PLACEABLE_METAFILE_KEY 0x9AC6CDD7u

// The record walk over a metafile's records (after the 18-byte standard
// header, `size` bytes): notes whether the picture is black and white
// (black occurs, and no colour other than black and white), then turns black
// into `colour` (when set) in a black-and-white picture and fades every
// colour unless the fade is within 0.005 of 1. A bitmap record stops the walk
// at once: nothing changes and the answer is FALSE; otherwise the answer is
// the black-and-white flag.
BOOL RecolourMetafileRecords(BYTE* records, size_t size, COLORREF colour, double fade);

class CMetaFileEx : public CObject {
    DECLARE_DYNAMIC(CMetaFileEx)
public:
    CMetaFileEx();
    ~CMetaFileEx() override;
    CMetaFileEx(const CMetaFileEx&) = delete;
    CMetaFileEx& operator=(const CMetaFileEx&) = delete;

    // FALSE (and nothing loaded) unless the bytes hold a whole placeable
    // metafile.
    BOOL LoadFromMemory(const BYTE* data, size_t size, COLORREF colour, double fade);
    void Clear();
    BOOL IsLoaded() const { return m_bLoaded; }
    // Plays the metafile into the rectangle (logical units); a rectangle of
    // no width or height draws nothing.
    void Draw(CDC* dc, const RECT& rect);

    METAHEADER m_header;
    PLACEABLE_HEADER m_placeable;
    HMETAFILE m_hMetaFile;
    BOOL m_bLoaded;
    DWORD m_nByteSize;
    double m_dAspect;
    double m_dScale;
    double m_dWidthInches, m_dHeightInches;
    BOOL m_bBlackAndWhite;
};
