#include "boxes/first_chart_preparation.h"

#include "boxes/rect_anc_box.h"
#include "boxes/style_option_presets.h"
#include "platform/core/small_object_pool.h"
#include "platform/gui/dc.h"
#include "render/common_characters.h"
#include "render/sample_canvas.h"
#include "render/typesetter_cache.h"
#include "storage/reg.h"

#include <cstring>

namespace {

// Most printers print at this resolution, and the "PDF file" printer does.
const int PRINTER_RESOLUTION = 600;
// The chart of a landscape page within its margins: 10 x 7 inches.
const int CHART_WIDTH = PRINTER_RESOLUTION * 10;
const int CHART_HEIGHT = PRINTER_RESOLUTION * 7;
const int GENERATIONS = 8;

// The side of the bitmap the chart is drawn on, in pixels.
const int BITMAP_SIZE = 64;

// The fresh memory of each kind the record engine's pool makes resident: about twice
// what the records and values of a chart of ancestors not yet read take.
const size_t FRESH_MEMORY = size_t(1) << 20;

BOOL s_bPrepared = FALSE;

} // namespace

CFirstChartPreparation::CFirstChartPreparation(CReg* pAnimals, DWORD nRecord) : m_pAnimals(pAnimals), m_nRecord(nRecord)
{}

CFirstChartPreparation::~CFirstChartPreparation() { Finish(); }

BOOL CFirstChartPreparation::PrepareNext()
{
    if (IsDone())
        return FALSE;
    const int step = m_nStep++;
    if (step == 0) {
        m_pBox = std::make_unique<CRectAncBox>();
        m_pBox->m_settings.m_nGenerations = GENERATIONS;
        m_pBox->m_settings.SetDefaultWidths();
        m_pBox->m_settings.ApplyDefaultStyles(GetDefaultColourPreset());
        m_pBox->m_nUnitsPerInchX = m_pBox->m_nUnitsPerInchY = PRINTER_RESOLUTION;
        m_pBox->PrepareForRecord(m_pAnimals, m_nRecord);
    } else if (step == 1) {
        m_pCanvas = std::make_unique<CSampleCanvas>(PRINTER_RESOLUTION, BITMAP_SIZE);
        if (m_pCanvas->GetDC() != nullptr) {
            m_pBox->DiscardLayout();
            m_pBox->MeasureContent(m_pAnimals, nullptr, m_pCanvas->GetDC(), CHART_WIDTH, CHART_HEIGHT, -1, 0);
        }
    } else if (step == 2) {
        if (m_pCanvas->CanDraw() && m_pBox->m_measureLayout.m_bValid) {
            const CRect chart(0, 0, CHART_WIDTH, CHART_HEIGHT);
            CDC* dc = m_pCanvas->GetDC();
            m_pBox->Draw(m_pAnimals, dc, 0, 0, chart, chart, BOX_DRAW_CONTENT | BOX_DRAW_PRINTER, 0, chart);
            if (const auto* fonts = dynamic_cast<const CTypesetterCacheInfo*>(dc->m_pTypesetterCache))
                m_nFonts = fonts->GetDrawFontCount();
        }
    } else if (step == 3)
        CSmallObjectPool::PrepareFreshMemory(FRESH_MEMORY);
    else
        DrawCommonCharacters(step - STEPS);
    if (IsDone())
        Finish();
    return !IsDone();
}

void CFirstChartPreparation::DrawCommonCharacters(int font)
{
    // Drawn as the chart's texts are, over what is there at whole pixels, so that the
    // glyphs made are those a chart would make.
    CDC* dc = m_pCanvas->GetDC();
    auto* fonts = dynamic_cast<CTypesetterCacheInfo*>(dc->m_pTypesetterCache);
    if (fonts == nullptr || font >= fonts->GetDrawFontCount())
        return;
    CFont* previous = dc->SelectObject(fonts->GetDrawFont(font));
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    for (const char* characters : COMMON_CHARACTER_GROUPS)
        dc->TextOut(0, 0, characters, static_cast<int>(std::strlen(characters)));
    dc->SetBkMode(previousMode);
    dc->SelectObject(previous);
}

void CFirstChartPreparation::Finish()
{
    m_pCanvas.reset();
    m_pBox.reset();
}

BOOL PrepareFirstChart(CReg* pAnimals)
{
    // Never destroyed while unfinished: a program ending before it is done does not free
    // a device context after the application it drew with has gone.
    static CFirstChartPreparation* s_pChart = nullptr;
    if (s_bPrepared)
        return FALSE;
    if (s_pChart != nullptr && s_pChart->GetAnimals() != pAnimals) {
        delete s_pChart;
        s_pChart = nullptr;
    }
    if (s_pChart == nullptr) {
        // The newest animal: the one most likely to have every ancestor's place filled.
        const int newest = pAnimals != nullptr ? pAnimals->GetAllocationMap().GetHighestNumber() : -1;
        if (newest < 0)
            return FALSE;
        s_pChart = new CFirstChartPreparation(pAnimals, DWORD(newest));
    }
    if (s_pChart->PrepareNext())
        return TRUE;
    delete s_pChart;
    s_pChart = nullptr;
    s_bPrepared = TRUE;
    return FALSE;
}

BOOL IsFirstChartPrepared() { return s_bPrepared; }
