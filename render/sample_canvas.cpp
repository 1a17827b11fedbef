#include "render/sample_canvas.h"

#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "ui/dc_with_ppi_override.h"

CSampleCanvas::CSampleCanvas(int resolution, int size) : m_nSize(size)
{
    CDC screen;
    m_pDC = std::make_unique<CDCWithPPIOverride>();
    if (!screen.CreateDC("DISPLAY", nullptr, nullptr, nullptr) || !m_pDC->CreateCompatibleDC(&screen))
        return;
    m_pDC->m_nPixelsPerInchX = m_pDC->m_nPixelsPerInchY = resolution;
    m_pBitmap = std::make_unique<CBitmap>();
    if (m_pBitmap->CreateCompatibleBitmap(&screen, size, size))
        m_pOldBitmap = m_pDC->SelectObject(m_pBitmap.get());
    else
        m_pBitmap.reset();
}

CSampleCanvas::~CSampleCanvas()
{
    if (m_pBitmap != nullptr)
        m_pDC->SelectObject(m_pOldBitmap);
}

CDC* CSampleCanvas::GetDC() const { return m_pDC->GetSafeHdc() != nullptr ? m_pDC.get() : nullptr; }
