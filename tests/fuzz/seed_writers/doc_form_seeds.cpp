// Writes the seeds of the document form fuzz target into the tests/fuzz folder named by
// its one argument: a form without boxes, a form of tied and sized text boxes with a
// page border and a watermark, its version "a" form, and page settings of every
// version. scripts/write-fuzz-seeds.sh runs it when the form's stored form changes.
#include "foundation/string_array_codec.h"
#include "tests/forms/form_test_support.h"
#include "tests/fuzz/seed_writers/seed_file.h"

#include <cstdio>
#include <string>

namespace {

std::vector<unsigned char> Bytes(const CString& text)
{
    return std::vector<unsigned char>(LPCTSTR(text), LPCTSTR(text) + text.GetLength());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <tests/fuzz folder>\n", argv[0]);
        return 2;
    }
    const char* folder = argv[1];
    CDocForm empty;
    CDocForm boxes;
    boxes.m_nTemplateFlag = 1;
    boxes.m_data.m_strWatermarkFile = "SamplePictures/SampleWatermark2.qgf";
    boxes.m_data.m_pageBorder.SetSingleLine(CDecimal::FromDouble(0.02, 8), CDecimal::FromDouble(0.1, 8), 0x800000);
    const int title = boxes.AddBox(PlacedTextBox("Title", 0.5, 0.5, 7, 1, "{b+}Pedigree{b-} of <Name>"));
    CSimpleTextBox* pDetails = PlacedTextBox("Details", 0.5, 0, 3, 2, "<Sire>\r\n<Dam>\r\n<$PrintDate>");
    TieTo(pDetails->m_data.m_vertPos, BOXREL_AFTER_BOX, title);
    pDetails->m_data.m_width.SetBoxPercent(title, CDecimal::FromInt(50));
    pDetails->m_data.m_bStretchHeight = 1;
    boxes.AddBox(pDetails);
    CStringArray old;
    DecodeStringArray(boxes.SaveToString(), old);
    old.RemoveAt(3);
    old[0] = "a";
    bool written = WriteSeedFile(folder, "doc_form", "empty", Bytes(empty.SaveToString())) &&
                   WriteSeedFile(folder, "doc_form", "boxes", Bytes(boxes.SaveToString())) &&
                   WriteSeedFile(folder, "doc_form", "version_a", Bytes(EncodeStringArray(old)));
    const struct {
        char letter;
        int count;
    } versions[] = {{'a', 2}, {'b', 5}, {'c', 6}, {'d', 23}, {'e', 24}, {'f', 25}, {'g', 27}, {'h', 28}};
    for (const auto& version : versions) {
        CStringArray items;
        DecodeStringArray(boxes.m_data.SaveToString(), items);
        items.SetSize(version.count);
        items[0] = CString(version.letter);
        const std::string name = std::string("settings_") + version.letter;
        written = written && WriteSeedFile(folder, "doc_form", name.c_str(), Bytes(EncodeStringArray(items)));
    }
    return written ? 0 : 1;
}
