#include "forms/pedigree_header_styles.h"

#include "boxes/box_layout_tables.h"
#include "boxes/details_box.h"
#include "boxes/frame_styles.h"
#include "boxes/logo_box.h"
#include "boxes/picture_box.h"
#include "boxes/rect_anc_box.h"
#include "boxes/simple_text_box.h"
#include "boxes/style_option_presets.h"
#include "boxes/text_box.h"
#include "forms/doc_form.h"
#include "forms/rect_anc_doc_form_template.h"
#include "foundation/term_expansion.h"

#include <cstdlib>
#include <cstring>

namespace {

enum EHeaderBox : char {
    HB_LOGO = 'L',
    HB_DETAILS = 'D',       // the large heading details
    HB_BASIC_DETAILS = 'd', // the plain heading details
    HB_PICTURE = 'P',
    HB_ADDRESS = 'A',
    HB_BLANK = 'H',
};

struct CHeaderStyleRow {
    const char* pszBoxes;    // the header's boxes, left to right
    const char* pszWidths;   // their widths in percent of the page, blank-separated
    const char* pszSpacings; // the relation preset of each: 0 the margin, 1 or 2 percent after the previous box
    const char* pszName;     // null: the boxes' names joined by "+"
    const char* pszFooter;
    BOOL bPlainVariant;
    int nFirstSwitch[2]; // without, with footer
    int nSecondSwitch;
};

// The widths and relations of the blank styles are the box layout presets;
// the others share out the page the same way.
const CHeaderStyleRow s_aStyles[PEDIGREE_HEADER_STYLE_COUNT] = {
    {"LD", "33 66", "0 1", nullptr, "Signature", TRUE, {1, 1}, 1},
    {"LDA", "33 32 33", "0 1 1", nullptr, "Signature", TRUE, {0, 0}, 1},
    {"LDP", "33 32 33", "0 1 1", nullptr, "Signature", TRUE, {1, 1}, 1},
    {"LDPA", "24 25 24 24", "0 1 1 1", nullptr, "Signature", TRUE, {0, 0}, 0},
    {"D", "100", "0", nullptr, "Signature", TRUE, {1, 1}, 1},
    {"DA", "49 49", "0 2", nullptr, "Signature", TRUE, {0, 0}, 0},
    {"DP", "66 33", "0 1", nullptr, "Signature", TRUE, {1, 1}, 1},
    {"DPA", "33 32 33", "0 1 1", nullptr, "Signature", TRUE, {0, 0}, 0},
    {"", "", "", "No header boxes", "Signature", TRUE, {1, 0}, 0},
    {"d", "100", "0", "Basic header", "Signature", TRUE, {1, 0}, 0},
    {"LD", "33 66", "0 1", nullptr, "ByLine", FALSE, {1, 1}, 1},
    {"HHH", "33 32 33", "0 1 1", "Blank header style A", "Signature", TRUE, {0, 0}, 0},
    {"HH", "49 49", "0 2", "Blank header style B", "Signature", TRUE, {0, 0}, 0},
    {"HH", "33 66", "0 1", "Blank header style C", "Signature", TRUE, {0, 0}, 0},
    {"HH", "66 33", "0 1", "Blank header style D", "Signature", TRUE, {0, 0}, 0},
    {"H", "100", "0", "Blank header style E", "Signature", TRUE, {0, 0}, 0},
};

// Heights in percent of the page: the header row, the gap under it, the
// footer's gap and height.
constexpr int HEADER_HEIGHT = 25;
constexpr int HEADER_GAP = 1;
constexpr int FOOTER_GAP = 3;
constexpr int FOOTER_HEIGHT = 4;

constexpr int ANCHOR_CENTRE = 0;
constexpr int ANCHOR_WEST = 4;

const char s_szAddressText[] = "{i+}~Breeder~:{i-}\r\n<BreederFullName>\r\n<BreederAddress>"
                               "[e,\r\n[m~Phone~]: %,[m<BreederPhone>]][e,\r\n[m~Fax~]: %,[m<BreederFax>]]"
                               "[e,\r\n[m~Email~]: %,[m[u<BreederEmail>]]][e,\r\n[m~Web~]: %,[m[u<BreederWebsite>]]]";
const char s_szSignatureText[] =
    "~PedigreeCertification~. ~Signed~...................................... ~Date~..................";
const char s_szByLineText[] = "Printed by <$UserName>";

int NthNumber(const char* list, int n)
{
    char* end = nullptr;
    long number = std::strtol(list, &end, 10);
    for (; n > 0 && end != list; --n) {
        list = end;
        number = std::strtol(list, &end, 10);
    }
    return end != list ? static_cast<int>(number) : 0;
}

void PlaceAtMargin(CBoxPosition& position)
{
    position.m_nRelation = BOXREL_FROM_NEAR_MARGIN;
    position.m_nBoxId = 0;
    position.m_spacing = GetStdBoxPosSpec(STD_BOX_POS_FIXED_0);
}

void PlaceAfter(CBoxPosition& position, int boxId, int percent)
{
    if (boxId == 0) {
        PlaceAtMargin(position);
        return;
    }
    position.m_nRelation = BOXREL_AFTER_BOX;
    position.m_nBoxId = boxId;
    position.m_spacing = GetStdBoxPosSpec(percent);
}

CBox* NewHeaderBox(char kind, int& blankNumber)
{
    switch (kind) {
        case HB_LOGO: return new CLogoBox;
        case HB_DETAILS:
        case HB_BASIC_DETAILS: {
            const int detailsKind = kind == HB_DETAILS ? DETAILS_KIND_LARGE_HEADING : DETAILS_KIND_HEADING;
            auto* details = new CDetailsBox(detailsKind);
            MakeDefaultDetailsOptions(detailsKind, GetDefaultDetailsPreset(), details->m_details.m_styleOptions);
            return details;
        }
        case HB_PICTURE: return new CPictureBox;
        case HB_ADDRESS: {
            auto* address = new CSimpleTextBox("Name & Address");
            address->m_textData.m_strStyleName = "Pedigree - Name & Address";
            address->m_textData.m_strText = ExpandTermsText(s_szAddressText);
            return address;
        }
        default: {
            auto* blank = new CTextBox;
            blank->m_data.m_strName.Format("Header %d", ++blankNumber);
            return blank;
        }
    }
}

CSimpleTextBox* NewFooterBox(const char* footer)
{
    auto* box = new CSimpleTextBox(footer);
    box->m_textData.m_strStyleName = "Pedigree - Signature";
    const BOOL byLine = CString(footer) == "ByLine";
    box->m_textData.m_strText = byLine ? CString(s_szByLineText) : ExpandTermsText(s_szSignatureText);
    box->m_textData.m_nAnchor = byLine ? ANCHOR_WEST : ANCHOR_CENTRE;
    return box;
}

} // namespace

BOOL HasPedigreeHeaderVariant(int style, BOOL withFooter)
{
    if (style < 0 || style >= PEDIGREE_HEADER_STYLE_COUNT)
        return FALSE;
    return withFooter || s_aStyles[style].bPlainVariant;
}

int GetPedigreeHeaderSwitches(int style, BOOL withFooter)
{
    if (!HasPedigreeHeaderVariant(style, withFooter))
        return 0;
    const CHeaderStyleRow& row = s_aStyles[style];
    return row.nFirstSwitch[withFooter ? 1 : 0] | (row.nSecondSwitch << 1);
}

CString BuildPedigreeHeaderForm(int style, BOOL withFooter, const CRectAncBox& chart, CDocForm& form)
{
    form.Reset();
    if (!HasPedigreeHeaderVariant(style, withFooter))
        return CString();
    const CHeaderStyleRow& row = s_aStyles[style];
    form.m_data.m_strPrinterConfigName = "Default-Landscape";
    const CFrame* border =
        FindFrameStyle(row.pszBoxes[0] == '\0' ? "Frame - Double Line" : "Frame - Double Line With Leaves");
    if (border != nullptr)
        form.m_data.m_pageBorder = *border;

    CString name = row.pszName != nullptr ? row.pszName : "";
    int previousId = 0;
    int blankNumber = 0;
    const int headerCount = static_cast<int>(std::strlen(row.pszBoxes));
    for (int n = 0; n < headerCount; ++n) {
        CBox* box = NewHeaderBox(row.pszBoxes[n], blankNumber);
        box->m_data.m_width = GetStdBoxPosSpec(NthNumber(row.pszWidths, n));
        box->m_data.m_height = GetStdBoxPosSpec(HEADER_HEIGHT);
        PlaceAfter(box->m_data.m_horzPos, previousId, NthNumber(row.pszSpacings, n));
        PlaceAtMargin(box->m_data.m_vertPos);
        if (row.pszName == nullptr)
            name += (name.IsEmpty() ? "" : "+") + box->m_data.m_strName;
        previousId = form.AddBox(box);
    }

    auto* chartCopy = new CRectAncBox(chart);
    const int chartHeight =
        100 - (headerCount > 0 ? HEADER_HEIGHT + HEADER_GAP : 0) - (withFooter ? FOOTER_GAP + FOOTER_HEIGHT : 0);
    chartCopy->m_data.m_width = GetStdBoxPosSpec(100);
    chartCopy->m_data.m_height = GetStdBoxPosSpec(chartHeight);
    PlaceAtMargin(chartCopy->m_data.m_horzPos);
    PlaceAfter(chartCopy->m_data.m_vertPos, previousId, HEADER_GAP);
    const int chartId = form.AddBox(chartCopy);

    if (withFooter) {
        CSimpleTextBox* footer = NewFooterBox(row.pszFooter);
        footer->m_data.m_width = GetStdBoxPosSpec(100);
        footer->m_data.m_height = GetStdBoxPosSpec(FOOTER_HEIGHT);
        PlaceAtMargin(footer->m_data.m_horzPos);
        PlaceAfter(footer->m_data.m_vertPos, chartId, FOOTER_GAP);
        form.AddBox(footer);
        name += CString("+") + row.pszFooter;
    }
    return name;
}

void AddPedigreeHeaderStyles(CRectAncDocFormTemplate& pedigreeTemplate, const CRectAncBox& chart)
{
    for (int style = 0; style < PEDIGREE_HEADER_STYLE_COUNT; ++style)
        for (const BOOL withFooter : {TRUE, FALSE}) {
            CDocForm form;
            const CString name = BuildPedigreeHeaderForm(style, withFooter, chart, form);
            if (name.IsEmpty())
                continue;
            pedigreeTemplate.AddLayout(name, form.SaveToString(), -1, 1, GetPedigreeHeaderSwitches(style, withFooter));
        }
}
