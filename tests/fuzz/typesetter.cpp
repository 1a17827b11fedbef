// Lays out arbitrary mark-up as form texts and imported notes bring it, and
// draws it: the first byte picks the layout flags, the width and whether
// bands are on. Picture codes are turned into unknown codes first, so that
// an input cannot make the target read files of the machine.
#include "picture_fuzz_qt.h"

#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "render/typeset_line.h"
#include "render/typesetter.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t choice = data[0];
    std::string markup(reinterpret_cast<const char*>(data + 1), size - 1);
    markup = markup.c_str();
    for (size_t at = markup.find("{p"); at != std::string::npos; at = markup.find("{p", at + 2))
        markup[at + 1] = 'P';

    static CNamedStringMap s_names;
    if (s_names.GetCount() == 0) {
        s_names.SetAt("Default", "Arial,10");
        s_names.SetAt("Logo", "Times New Roman,18,Italic");
    }
    static const int s_widths[4] = {1, 60, 400, 100000};
    CMetricsDC metrics(96, 96);
    CTypesetter typesetter;
    const bool bands = (choice & 0x40) != 0;
    typesetter.Layout(s_names, &metrics, s_widths[(choice >> 3) & 3], (choice & 0x20) != 0 ? 200 : -1, choice & 3,
                      markup.c_str(), "Default", bands ? 25 : -1, bands ? 50 : -1, choice & 7);
    int bottom = 0;
    for (int index = 0; index < typesetter.GetLineCount(); ++index) {
        const CTypesetLine* line = typesetter.GetLine(index);
        if (line->m_rect.top < bottom || line->GetHeight() < 0 || line->GetWidth() < 0)
            abort(); // lines never overlap or go back up
        bottom = line->m_rect.bottom;
    }
    if (typesetter.m_nExtentHeight < bottom || typesetter.m_nExtentWidth < typesetter.GetMaxLineWidth())
        abort();
    typesetter.JustifyLines(choice >> 6, TRUE);

    CDC canvas;
    canvas.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(160, 120, 1, 32, nullptr);
    CBitmap* old = canvas.SelectObject(&bitmap);
    const CRect target(5, 5, 155, 115);
    typesetter.Draw(&canvas, target, CRect(0, 0, 160, 120), (choice >> 4) & 7, -1);
    CTypesetter copy(typesetter);
    copy.Draw(&canvas, CRect(0, 0, 40, 300), CRect(0, 0, 160, 120), TYPESET_DRAW_ELLIPSIS, 2);
    canvas.SelectObject(old);
    return 0;
}
