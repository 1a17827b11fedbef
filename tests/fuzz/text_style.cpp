// Reads arbitrary texts as text styles and title highlights, as they come
// from database files and form mark-up: reading never fails badly, and
// whatever reads writes back to a text that reads as the same style.
#include "render/text_style.h"
#include "render/title_highlight.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();

    CTextStyle style;
    if (style.LoadFromString(text.c_str())) {
        CTextStyle back;
        if (!back.LoadFromString(style.SaveToString()) || !back.IsEqual(&style))
            abort();
        style.GetDescription();
    }
    static CNamedStringMap s_names;
    if (s_names.GetCount() == 0)
        AddStandardTextStyles(s_names, nullptr);
    style.LoadFromStringWithNames(text.c_str(), s_names);

    CTitleHighLight highlight;
    highlight.LoadFromString(text.c_str());
    CTitleHighLight again;
    again.LoadFromString(highlight.SaveToString());
    if (!again.IsEqual(&highlight))
        abort();
    highlight.ToMarkup();
    highlight.GetDescription();
    return 0;
}
