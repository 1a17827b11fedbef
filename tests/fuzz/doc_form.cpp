// Reads arbitrary texts as document forms and as their page settings, as they come from
// database files, the built-in library and imported forms: reading never fails badly,
// a text refused leaves an empty form, and whatever reads writes back to a text that
// reads as the same form, byte for byte.
#include "forms/doc_form.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str(); // stored texts end at their first NUL

    CDocForm form;
    if (form.LoadFromString(text.c_str())) {
        const CString written = form.SaveToString();
        CDocForm again;
        if (!again.LoadFromString(written) || !again.IsEqual(&form) || again.SaveToString() != written)
            abort();
    } else if (form.GetNextBoxId() != 1 || form.GetBoxCount() != 0) {
        abort(); // a refused text leaves nothing behind
    }

    CDocFormData settings;
    if (settings.LoadFromString(text.c_str())) {
        CDocFormData again;
        if (!again.LoadFromString(settings.SaveToString()) || !again.IsEqual(settings))
            abort();
    }
    return 0;
}
