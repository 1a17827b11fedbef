// Private: the outlines of several glyphs of a raw font, made in one pass.
// Qt sets its font face to the font's design size for every run whose outline
// it makes, and the face then runs its size program again: for one glyph at a
// time that costs more than the glyph itself. Included only by platform/gui
// .cpp files.
#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRawFont>

#include <optional>
#include <vector>

namespace gdi {

// Each glyph's outline at its position, element for element the path the
// painter fills when it draws that glyph alone at that position (in its
// current coordinates); nothing when the outlines cannot be told apart.
std::optional<std::vector<QPainterPath>> GlyphOutlines(const QRawFont& font, const QList<quint32>& glyphs,
                                                       const QList<QPointF>& positions);

} // namespace gdi
