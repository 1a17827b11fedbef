// Writes the seeds of the box text fuzz target into the tests/fuzz folder
// named by its one argument: a text box and a simple text box of every
// field, the older box and simple text forms, frames of the standard styles
// and of every field, a text area, a position and an amount, each behind the
// byte that chooses its reader. scripts/write-fuzz-seeds.sh runs it when one
// of those stored forms changes.
#include "boxes/frame_styles.h"
#include "boxes/simple_text_box.h"
#include "boxes/text_box.h"
#include "foundation/string_array_codec.h"
#include "tests/fuzz/seed_writers/seed_file.h"

#include <cstdio>
#include <string>

namespace {

std::vector<unsigned char> Seed(char chooser, const CString& text)
{
    std::string bytes(1, chooser);
    bytes += static_cast<const char*>(text);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

void FillBoxData(CBoxData& data)
{
    data.m_strName = "Pedigree";
    data.m_nId = 4;
    data.m_horzPos.LoadFromString("U2:aa0.1 in");
    data.m_vertPos.LoadFromString("L3:ab3,5%");
    data.m_width.LoadFromString("ap50%");
    data.m_height.LoadFromString("aa2.5 in");
    data.m_bStretchHeight = 1;
    data.m_crBackColour = 0x00C0FFEE;
    data.m_frame = *FindFrameStyle("Frame - Double Line With Curly Corners");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <tests/fuzz folder>\n", argv[0]);
        return 2;
    }
    const char* folder = argv[1];
    const char* target = "box_texts";

    CTextBox textBox;
    FillBoxData(textBox.m_data);
    CTextArea& area = textBox.m_textData.m_textArea;
    area.m_nParagraphGap = 3;
    for (int cell = 0; cell < TEXT_AREA_CELLS; cell++) {
        area.m_astrTexts[cell].Format("{b+}<Name>{b-} cell %d\r\n[e,Born %%,<DateOfBirth>]", cell);
        area.m_astrStyleNames[cell] = cell % 2 ? "Default" : "4G - Gen. Titles";
        area.m_anJustify[cell] = cell % 3;
    }
    CSimpleTextBox simple("Title");
    simple.m_textData.m_strText = "~Animal~ Pedigree";
    simple.m_textData.m_nAnchor = 7;
    simple.m_textData.m_nJustify = 2;
    simple.m_textData.m_bDropBlankLines = 1;
    simple.m_textData.m_bSideways = 1;

    // the older simple text form "b" and box data form "a"
    CStringArray olderData;
    for (const char* item : {"a", "Old", "", "0", "p0:ap0%", "p0:ap0%", "ap100%", "aa1 in", "0.005 in", "0.02 in", "f",
                             "f", "#000000", "Default"})
        olderData.Add(item);
    CStringArray olderSimple;
    for (const char* item : {"b", "Text", "Default", "1", "0", "t"})
        olderSimple.Add(item);
    CStringArray olderBox;
    olderBox.Add("a");
    olderBox.Add(EncodeStringArray(olderData));
    olderBox.Add(EncodeStringArray(olderSimple));

    CFrame everything = *FindFrameStyle("Frame - Triple Line With Fancy Corners");
    everything.m_lines[4].m_strStyle = "Std-Ribbon";
    everything.m_lines[4].m_nDpi = 300;
    everything.m_corners[2].m_bTransparent = FALSE;

    CBoxPosition position;
    position.LoadFromString("u7:ab7,12.5%");
    CBoxPosSpec spec;
    spec.LoadFromString("aa0.25 in");

    const bool written =
        WriteSeedFile(folder, target, "text_box", Seed('t', textBox.SaveToString())) &&
        WriteSeedFile(folder, target, "simple_text_box", Seed('s', simple.SaveToString())) &&
        WriteSeedFile(folder, target, "older_simple_text_box", Seed('s', EncodeStringArray(olderBox))) &&
        WriteSeedFile(folder, target, "older_box_data", Seed('D', EncodeStringArray(olderData))) &&
        WriteSeedFile(folder, target, "frame_single_line", Seed('F', GetSingleLineFrame().SaveToString())) &&
        WriteSeedFile(folder, target, "frame_full", Seed('F', everything.SaveToString())) &&
        WriteSeedFile(folder, target, "text_area", Seed('A', area.SaveToString())) &&
        WriteSeedFile(folder, target, "position", Seed('P', position.SaveToString())) &&
        WriteSeedFile(folder, target, "amount", Seed('S', spec.SaveToString()));
    return written ? 0 : 1;
}
