#include "render/first_page_fonts.h"

#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "render/text_style.h"
#include "render/typesetter.h"
#include "ui/dc_with_ppi_override.h"

#include <set>
#include <utility>

namespace {

// Most printers print at this resolution, and the "PDF file" printer does.
const int PRINTER_RESOLUTION = 600;

// The side of the bitmap the samples are drawn on, in pixels.
const int SAMPLE_BITMAP_SIZE = 64;

// The characters most texts are made of, a few to a sample so that each slice
// of the idle pass stays short.
const char* const COMMON_CHARACTERS[] = {"ABCDEFGHIJKLM", "NOPQRSTUVWXYZ", "abcdefghijklm", "nopqrstuvwxyz",
                                         "0123456789 .,:;-/()'&"};

} // namespace

CFirstPageFonts::CFirstPageFonts() : CFirstPageFonts(StandardSamples(), PRINTER_RESOLUTION) {}

CFirstPageFonts::CFirstPageFonts(std::vector<FIRST_PAGE_SAMPLE> samples, int resolution)
    : m_samples(std::move(samples)), m_nResolution(resolution)
{}

CFirstPageFonts::~CFirstPageFonts() { Finish(); }

std::vector<FIRST_PAGE_SAMPLE> CFirstPageFonts::StandardSamples()
{
    std::vector<FIRST_PAGE_SAMPLE> samples;
    // Each face of the standard styles, once for each of its weights and slants:
    // a face opens once for all its sizes.
    CNamedStringMap styles;
    AddStandardTextStyles(styles, nullptr);
    std::set<std::pair<CString, WORD>> faces;
    POSITION position = styles.GetStartPosition();
    while (position != nullptr) {
        CString name, text;
        styles.GetNextAssoc(position, name, text);
        CTextStyle style;
        if (!style.LoadFromString(text))
            continue;
        const WORD look = style.m_attrs.m_wFlags & (CTextStyleAttrs::BOLD | CTextStyleAttrs::ITALIC);
        CString face = style.m_strFaceName;
        face.MakeLower();
        if (faces.emplace(face, look).second)
            samples.push_back({"Ag", text, FALSE});
    }
    // The Default style, which every text starts from, drawn as a pedigree's cells
    // draw it.
    CString defaultStyle;
    styles.Lookup("Default", defaultStyle);
    for (const char* variant : {"", "{b+}", "{i+}", "{b+}{s+}", "{h-2}"}) {
        for (const char* characters : COMMON_CHARACTERS) {
            // Small capitals change only the small letters; the capitals are bold's.
            const bool smallCaps = std::string(variant).find("{s+}") != std::string::npos;
            if (smallCaps && !(characters[0] >= 'a' && characters[0] <= 'z'))
                continue;
            samples.push_back({CString(variant) + characters, defaultStyle, TRUE});
        }
    }
    return samples;
}

BOOL CFirstPageFonts::PrepareNext()
{
    if (IsDone())
        return FALSE;
    const FIRST_PAGE_SAMPLE& sample = m_samples[m_nNext++];
    if (m_pDC == nullptr) {
        CDC screen;
        m_pDC = std::make_unique<CDCWithPPIOverride>();
        if (screen.CreateDC("DISPLAY", nullptr, nullptr, nullptr) && m_pDC->CreateCompatibleDC(&screen)) {
            m_pDC->m_nPixelsPerInchX = m_pDC->m_nPixelsPerInchY = m_nResolution;
            // Made as a page bitmap is, so that the glyphs are made for the same kind of
            // pixels; small, as a run's glyphs are made whole however little of it the
            // bitmap shows, and fresh memory is slow to touch.
            m_pBitmap = std::make_unique<CBitmap>();
            if (m_pBitmap->CreateCompatibleBitmap(&screen, SAMPLE_BITMAP_SIZE, SAMPLE_BITMAP_SIZE))
                m_pOldBitmap = m_pDC->SelectObject(m_pBitmap.get());
            else
                m_pBitmap.reset();
        }
    }
    if (m_pDC->GetSafeHdc() != nullptr) {
        const CNamedStringMap noNames;
        CTypesetter typesetter;
        typesetter.Layout(noNames, m_pDC.get(), m_nResolution * 4, -1, 0, sample.markup, sample.style, -1, -1,
                          TYPESET_BRACKETS_EXPANDED);
        if (sample.draw && m_pBitmap != nullptr) {
            const CRect target(0, 0, typesetter.m_nExtentWidth, typesetter.m_nExtentHeight);
            typesetter.Draw(m_pDC.get(), target, CRect(0, 0, SAMPLE_BITMAP_SIZE, SAMPLE_BITMAP_SIZE), 0);
        }
    }
    if (IsDone())
        Finish();
    return !IsDone();
}

void CFirstPageFonts::Finish()
{
    if (m_pDC != nullptr && m_pBitmap != nullptr)
        m_pDC->SelectObject(m_pOldBitmap);
    m_pDC.reset();
    m_pBitmap.reset();
    m_pOldBitmap = nullptr;
}

BOOL PrepareFirstPageFonts()
{
    // Never destroyed while unfinished: a program ending before it is done does not
    // free a device context after the application it drew with has gone.
    static CFirstPageFonts* s_pFonts = new CFirstPageFonts;
    if (s_pFonts == nullptr)
        return FALSE;
    if (s_pFonts->PrepareNext())
        return TRUE;
    delete s_pFonts;
    s_pFonts = nullptr;
    return FALSE;
}
