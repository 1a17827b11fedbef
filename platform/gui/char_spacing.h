// CCharSpacing: the (A, B, C) spacing of the characters of the font selected
// in a device context, as CDC::GetCharABCWidths gives it at that moment, each
// character measured when first asked for. Measuring all the characters of a
// font at once loads every glyph, when a text uses a few dozen.
#pragma once

#include "platform/gui/gdi_types.h"

#include <array>
#include <bitset>
#include <memory>

class CDC;
namespace gdi {
struct RealFont;
}

class CCharSpacing {
public:
    // The spacing of the font selected in the device context with its
    // mapping now; null when the device context has none.
    static std::unique_ptr<CCharSpacing> OfSelectedFont(const CDC& dc);

    // In the logical units of the mapping the spacing was taken with.
    ABC Get(unsigned char code) const;

private:
    CCharSpacing(std::shared_ptr<const gdi::RealFont> font, double scaleX);

    std::shared_ptr<const gdi::RealFont> m_pFont;
    double m_dScaleX = 1.0; // device pixels per logical unit
    mutable std::array<ABC, 256> m_abc{};
    mutable std::bitset<256> m_known;
};
