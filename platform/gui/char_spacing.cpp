/*
 * Takes the font and horizontal scale from a device context once, then measures characters on
 * demand. The shared pointer keeps the font alive after another is selected.
 */
#include "platform/gui/char_spacing.h"

#include "platform/gui/dc.h"
#include "platform/gui/dc_impl_qt.h"
#include "platform/gui/font_engine_qt.h"

#include <utility>

std::unique_ptr<CCharSpacing> CCharSpacing::OfSelectedFont(const CDC& dc)
{
    gdi::DcImpl* impl = gdi::DcOf(dc.m_hDC);
    if (impl == nullptr)
        return nullptr;
    // Called before realFont is read; its return value is not needed.
    impl->CurrentFont();
    return std::unique_ptr<CCharSpacing>(new CCharSpacing(impl->realFont, impl->ScaleX()));
}

CCharSpacing::CCharSpacing(std::shared_ptr<const gdi::RealFont> font, double scaleX)
    : m_pFont(std::move(font)), m_dScaleX(scaleX)
{}

ABC CCharSpacing::Get(unsigned char code) const
{
    // A separate bit marks measured characters, since zero widths can be a real result.
    if (!m_known[code]) {
        m_abc[code] = gdi::LogicalAbc(*m_pFont, m_dScaleX, code);
        m_known.set(code);
    }
    return m_abc[code];
}
