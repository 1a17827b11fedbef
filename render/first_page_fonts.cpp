#include "render/first_page_fonts.h"

#include "platform/gui/dc.h"
#include "render/common_characters.h"
#include "render/sample_canvas.h"
#include "render/text_style.h"
#include "render/typesetter.h"

#include <set>
#include <utility>

namespace {

// Most printers print at this resolution, and the "PDF file" printer does.
const int PRINTER_RESOLUTION = 600;

// The side of the bitmap the samples are drawn on, in pixels.
const int SAMPLE_BITMAP_SIZE = 64;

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
        for (const char* characters : COMMON_CHARACTER_GROUPS) {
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
    if (m_pCanvas == nullptr)
        m_pCanvas = std::make_unique<CSampleCanvas>(m_nResolution, SAMPLE_BITMAP_SIZE);
    if (CDC* dc = m_pCanvas->GetDC()) {
        const CNamedStringMap noNames;
        CTypesetter typesetter;
        typesetter.Layout(noNames, dc, m_nResolution * 4, -1, 0, sample.markup, sample.style, -1, -1,
                          TYPESET_BRACKETS_EXPANDED);
        if (sample.draw && m_pCanvas->CanDraw()) {
            const CRect target(0, 0, typesetter.m_nExtentWidth, typesetter.m_nExtentHeight);
            typesetter.Draw(dc, target, CRect(0, 0, SAMPLE_BITMAP_SIZE, SAMPLE_BITMAP_SIZE), 0);
        }
    }
    if (IsDone())
        Finish();
    return !IsDone();
}

void CFirstPageFonts::Finish() { m_pCanvas.reset(); }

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
