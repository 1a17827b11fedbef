// CEnhMetaFileEx: the enhanced metafile member of a picture (CImage), with
// its palette and its size in inches from the header's frame rectangle.
// Enhanced metafiles are never recoloured.
#pragma once

#include "platform/gui/gdi_object.h"
#include "platform/gui/metafile.h"

#include <cstddef>

class CDC;

class CEnhMetaFileEx : public CObject {
    DECLARE_DYNAMIC(CEnhMetaFileEx)
public:
    CEnhMetaFileEx();
    ~CEnhMetaFileEx() override;
    CEnhMetaFileEx(const CEnhMetaFileEx&) = delete;
    CEnhMetaFileEx& operator=(const CEnhMetaFileEx&) = delete;

    // FALSE (and nothing loaded) unless the bytes begin with a whole enhanced
    // metafile whose palette, when it has one, can be made.
    BOOL LoadFromMemory(const BYTE* data, size_t size);
    void Clear();
    BOOL IsLoaded() const { return m_bLoaded; }
    // Plays the metafile stretched to the rectangle (logical units).
    void Draw(CDC* dc, const RECT& rect);

    HENHMETAFILE m_hEnhMetaFile;
    CPalette m_palette;
    BOOL m_bLoaded;
    DWORD m_nByteSize;
    double m_dScale;
    double m_dWidthInches, m_dHeightInches;
    double m_dAspect;
};
