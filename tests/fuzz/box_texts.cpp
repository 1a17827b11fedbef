// Reads arbitrary texts as the stored forms of boxes and frames, as they come
// from the forms of a database file: reading never fails badly, and whatever
// reads writes back to a text that reads as an equal object. The first byte
// chooses the reader: a box kind letter (t, s, r), or F frame, D box data, A text area,
// P position, S amount; any other byte tries them all on the rest.
#include "boxes/box.h"
#include "boxes/box_data.h"
#include "boxes/frame.h"
#include "boxes/text_area.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

template <class Value>
void CheckRoundTrip(const char* text)
{
    Value value;
    if (!value.LoadFromString(text))
        return;
    Value back;
    if (!back.LoadFromString(value.SaveToString()) || !back.IsEqual(value))
        abort();
}

void CheckBox(char kind, const char* text)
{
    std::unique_ptr<CBox> box(CreateBoxOfKind(kind));
    if (!box || !box->LoadFromString(text))
        return;
    std::unique_ptr<CBox> back(CreateBoxOfKind(kind));
    if (!back->LoadFromString(box->SaveToString()) || !back->IsEqual(box.get()))
        abort();
    std::unique_ptr<CCloneableObject> copy(box->Clone());
    if (!box->IsEqual(copy.get()))
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    const char chooser = bytes[0];
    const std::string rest = std::string(bytes.c_str() + 1);
    const char* text = rest.c_str();
    const bool all = std::string("FDAPStsr").find(chooser) == std::string::npos;
    if (chooser == 'F' || all)
        CheckRoundTrip<CFrame>(text);
    if (chooser == 'D' || all)
        CheckRoundTrip<CBoxData>(text);
    if (chooser == 'A' || all)
        CheckRoundTrip<CTextArea>(text);
    if (chooser == 'P' || all)
        CheckRoundTrip<CBoxPosition>(text);
    if (chooser == 'S' || all)
        CheckRoundTrip<CBoxPosSpec>(text);
    if (chooser == 't' || all)
        CheckBox('t', text);
    if (chooser == 's' || all)
        CheckBox('s', text);
    if (chooser == 'r' || all)
        CheckBox('r', text);
    return 0;
}
