/*
 * Draws a fixed pedigree chart into metafile bytes in memory and keeps the result for later
 * callers. Pens and brushes are created first and then selected by the numbers the writer returned
 * for them. Connecting lines come before the boxes, and the paw print goes last, onto the
 * subject's box, in the ink colour.
 */
#include "render/built_in_picture.h"

#include "platform/gui/gdi_types.h"
#include "render/metafile_writer.h"

namespace {

const COLORREF INK = RGB(64, 64, 72);
const COLORREF SIRE = RGB(125, 158, 192);
const COLORREF DAM = RGB(255, 192, 203);
const COLORREF SUBJECT = RGB(240, 200, 110);

// Boxes are 260 units high, so a box with its top at 370 has its middle at 500, the height at
// which its connecting line arrives.
void Box(CMetafileWriter& writer, int brush, int left, int top)
{
    writer.SelectObject(brush);
    writer.Rectangle(left, top, left + 700, top + 260);
}

std::vector<BYTE> DrawBuiltInPicture()
{
    CMetafileWriter writer(0, 0, 3000, 2000, 1000);
    int pen = writer.CreatePen(PS_SOLID, 28, INK);
    int subject = writer.CreateBrush(BS_SOLID, SUBJECT);
    int sire = writer.CreateBrush(BS_SOLID, SIRE);
    int dam = writer.CreateBrush(BS_SOLID, DAM);
    int ink = writer.CreateBrush(BS_SOLID, INK);
    writer.SelectObject(pen);
    // the lines first, so that the boxes cover their ends
    writer.Polyline({{500, 1000}, {950, 1000}, {950, 500}, {1450, 500}});
    writer.Polyline({{950, 1000}, {950, 1500}, {1450, 1500}});
    writer.Polyline({{1450, 500}, {1900, 500}, {1900, 250}, {2400, 250}});
    writer.Polyline({{1900, 500}, {1900, 730}, {2400, 730}});
    writer.Polyline({{1450, 1500}, {1900, 1500}, {1900, 1270}, {2400, 1270}});
    writer.Polyline({{1900, 1500}, {1900, 1750}, {2400, 1750}});
    Box(writer, subject, 150, 870);
    Box(writer, sire, 1100, 370);
    Box(writer, dam, 1100, 1370);
    Box(writer, sire, 2050, 120);
    Box(writer, dam, 2050, 600);
    Box(writer, sire, 2050, 1140);
    Box(writer, dam, 2050, 1620);
    writer.SelectObject(ink);
    DrawPawPrint(writer, 500, 1010, 36);
    return writer.Finish();
}

} // namespace

void DrawPawPrint(CMetafileWriter& writer, int x, int y, int unit)
{
    writer.Ellipse(x - 2 * unit, y - unit, x + 2 * unit, y + 2 * unit);
    const int toes[4][2] = {{-3, -2}, {-1, -3}, {1, -3}, {3, -2}};
    for (const auto& toe : toes) {
        int toeX = x + toe[0] * unit, toeY = y + toe[1] * unit;
        // Multiplying before dividing keeps the integer result close: a unit of 36 gives toes 27
        // to each side and 36 up and down.
        writer.Ellipse(toeX - unit * 3 / 4, toeY - unit, toeX + unit * 3 / 4, toeY + unit);
    }
}

const std::vector<BYTE>& BuiltInPictureBytes()
{
    // Drawn once, on the first call; the returned reference stays good for later callers.
    static const std::vector<BYTE> s_bytes = DrawBuiltInPicture();
    return s_bytes;
}
