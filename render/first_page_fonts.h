// The fonts a first printed page needs, made ready ahead of it: the program
// prepares them in its idle pass once its main window shows, a slice at a
// time, so that the first page no longer waits for its faces to open nor for
// the glyphs of its common characters to be drawn. What they make is what the
// page would make for itself: the page comes out the same with or without them.
#pragma once

#include "platform/core/win_string.h"

#include <memory>
#include <vector>

class CSampleCanvas;

// One piece of the preparation: mark-up laid out in a base style on a device
// of the resolution, and drawn when asked (which makes its glyph images).
struct FIRST_PAGE_SAMPLE {
    CString markup;
    CString style; // a style's text form ("Times New Roman,10,Bold")
    BOOL draw = FALSE;
};

class CFirstPageFonts {
public:
    // The standard text styles' faces opened, each in its own style, and the
    // Default style's fonts in the variants the standard pedigree cells use (bold
    // small-capital names, italic, a size smaller) drawn with the common characters,
    // at the printers' usual 600 dpi.
    CFirstPageFonts();
    CFirstPageFonts(std::vector<FIRST_PAGE_SAMPLE> samples, int resolution);
    ~CFirstPageFonts();
    CFirstPageFonts(const CFirstPageFonts&) = delete;
    CFirstPageFonts& operator=(const CFirstPageFonts&) = delete;

    // Prepares the next sample; answers whether any remain. A sample whose font
    // cannot be had is passed over: the page will do without it as well.
    BOOL PrepareNext();
    BOOL IsDone() const { return m_nNext >= m_samples.size(); }
    int GetSampleCount() const { return static_cast<int>(m_samples.size()); }

    static std::vector<FIRST_PAGE_SAMPLE> StandardSamples();

private:
    void Finish();

    std::vector<FIRST_PAGE_SAMPLE> m_samples;
    int m_nResolution;
    size_t m_nNext = 0;
    // The device the samples are drawn on, made for the first and dropped after the last.
    std::unique_ptr<CSampleCanvas> m_pCanvas;
};

// The process's own preparation, a sample per call (from the program's idle pass,
// on the application's thread); answers whether more remain. Once done it costs nothing.
BOOL PrepareFirstPageFonts();
