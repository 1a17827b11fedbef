// A small bitmap at a printer's resolution that a preparation draws on, made as a page
// bitmap is so that the glyphs come out for the same kind of pixels; small, as a run's
// glyphs are made whole however little of it the bitmap shows, and fresh memory is slow
// to touch.
#pragma once

#include <memory>

class CBitmap;
class CDC;
class CDCWithPPIOverride;

class CSampleCanvas {
public:
    CSampleCanvas(int resolution, int size);
    ~CSampleCanvas();
    CSampleCanvas(const CSampleCanvas&) = delete;
    CSampleCanvas& operator=(const CSampleCanvas&) = delete;

    // The device at the resolution; null when none could be made.
    CDC* GetDC() const;
    // Whether the bitmap is there to draw on (else text can only be laid out).
    bool CanDraw() const { return m_pBitmap != nullptr; }
    int GetSize() const { return m_nSize; }

private:
    int m_nSize;
    std::unique_ptr<CDCWithPPIOverride> m_pDC;
    std::unique_ptr<CBitmap> m_pBitmap;
    CBitmap* m_pOldBitmap = nullptr;
};
