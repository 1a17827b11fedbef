/*
 * Builds the sample pedigree certificates and puts them into a form template library as saved
 * text. AddCertificateForms walks the table of names: the first seven rows have builders of their
 * own, and for the rest the name itself is parsed into a shape from which one common builder
 * works. A builder fills a temporary CDocForm with boxes and saves it to a string. Boxes are
 * positioned relative to each other by the id that AddBox returns, so the box that others refer to
 * has to be added first.
 */
#include "forms/certificate_forms.h"

#include "boxes/details_box.h"
#include "boxes/frame_styles.h"
#include "boxes/logo_box.h"
#include "boxes/picture_box.h"
#include "boxes/rect_anc_box.h"
#include "boxes/simple_text_box.h"
#include "boxes/style_option_presets.h"
#include "forms/doc_form.h"
#include "forms/form_template_library.h"

#include <cstring>
#include <initializer_list>

namespace {

// The names are data as well as captions. The first seven are matched to their builders by
// position, and the later ones are searched for words such as "Copperplate" or "Signature", so
// rewording a name can change the form it produces. There must be CERTIFICATE_FORM_COUNT entries:
// a shorter list would leave null pointers at the end, which ShapeOfName would pass to strstr.
const char* const kCertificateNames[CERTIFICATE_FORM_COUNT] = {
    "Pedigree - 4 G Large Title",
    "Pedigree - 4 G Pictorial",
    "Pedigree - 4 G Portrait With Notes",
    "Pedigree - 4 G With Text Watermark",
    "Pedigree - 4 G With Watermark",
    "Pedigree - 4 G With Watermark, Tiled Border",
    "Pedigree - 6 G Copperplate Portrait",
    "Pedigree - 4 G Copperplate - With Inbreeding, Picture",
    "Pedigree - 4 G Copperplate - With Inbreeding",
    "Pedigree - 4 G Copperplate - Standard",
    "Pedigree - 4 G Copperplate - With Inbreeding, Signature",
    "Pedigree - 4 G Copperplate - With Inbreeding, Signature, Watermark",
    "Pedigree - 4 G Copperplate - With Inbreeding, Watermark",
    "Pedigree - 4 G Copperplate - With Picture",
    "Pedigree - 4 G Copperplate - With Reg. No.s",
    "Pedigree - 4 G Copperplate - With Reg. No.s, Picture",
    "Pedigree - 4 G Copperplate - With Picture, Signature",
    "Pedigree - 4 G Copperplate - With Inbreeding, Picture, Signature",
    "Pedigree - 4 G Copperplate - With Reg. No.s, Picture, Signature",
    "Pedigree - 4 G Copperplate - With Reg. No.s, Signature",
    "Pedigree - 4 G Copperplate - With Reg. No.s, Signature, Watermark",
    "Pedigree - 4 G Copperplate - With Reg. No.s, Watermark",
    "Pedigree - 4 G Copperplate - With Signature",
    "Pedigree - 4 G Copperplate - With Signature, Watermark",
    "Pedigree - 4 G Copperplate - With Watermark",
    "Pedigree - 5 G Copperplate - Standard",
    "Pedigree - 5 G Copperplate - With Inbreeding",
    "Pedigree - 5 G Copperplate - With Inbreeding, Picture",
    "Pedigree - 5 G Copperplate - With Inbreeding, Picture, Signature",
    "Pedigree - 5 G Copperplate - With Inbreeding, Signature",
    "Pedigree - 5 G Copperplate - With Inbreeding, Signature, Watermark",
    "Pedigree - 5 G Copperplate - With Inbreeding, Watermark",
    "Pedigree - 5 G Copperplate - With Picture",
    "Pedigree - 5 G Copperplate - With Picture, Signature",
    "Pedigree - 5 G Copperplate - With Reg. No.s",
    "Pedigree - 5 G Copperplate - With Reg. No.s, Picture",
    "Pedigree - 5 G Copperplate - With Reg. No.s, Picture, Signature",
    "Pedigree - 5 G Copperplate - With Signature",
    "Pedigree - 5 G Copperplate - With Reg. No.s, Watermark",
    "Pedigree - 5 G Copperplate - With Reg. No.s, Signature, Watermark",
    "Pedigree - 5 G Copperplate - With Reg. No.s, Signature",
    "Pedigree - 5 G Copperplate - With Signature, Watermark",
    "Pedigree - 5 G Copperplate - With Watermark",
    "Pedigree - 4 G Logo With Fancy Border - Standard",
    "Pedigree - 4 G Logo With Fancy Border - With Inbreeding",
    "Pedigree - 4 G Logo With Fancy Border - With Inbreeding, Picture",
    "Pedigree - 4 G Logo With Fancy Border - With Inbreeding, Picture, Signature",
    "Pedigree - 4 G Logo With Fancy Border - With Inbreeding, Signature",
    "Pedigree - 4 G Logo With Fancy Border - With Inbreeding, Signature, Watermark",
    "Pedigree - 4 G Logo With Fancy Border - With Inbreeding, Watermark",
    "Pedigree - 4 G Logo With Fancy Border - With Picture",
    "Pedigree - 4 G Logo With Fancy Border - With Picture, Signature",
    "Pedigree - 4 G Logo With Fancy Border - With Reg. No.s",
    "Pedigree - 4 G Logo With Fancy Border - With Reg. No.s, Picture",
    "Pedigree - 4 G Logo With Fancy Border - With Reg. No.s, Picture, Signature",
    "Pedigree - 4 G Logo With Fancy Border - With Reg. No.s, Signature",
    "Pedigree - 4 G Logo With Fancy Border - With Reg. No.s, Signature, Watermark",
    "Pedigree - 4 G Logo With Fancy Border - With Reg. No.s, Watermark",
    "Pedigree - 4 G Logo With Fancy Border - With Watermark",
    "Pedigree - 4 G Logo With Fancy Border - With Signature, Watermark",
    "Pedigree - 4 G Logo With Fancy Border - With Signature",
    "Pedigree - 5 G Logo With Fancy Border - Standard",
    "Pedigree - 5 G Logo With Fancy Border - With Inbreeding",
    "Pedigree - 5 G Logo With Fancy Border - With Inbreeding, Picture",
    "Pedigree - 5 G Logo With Fancy Border - With Inbreeding, Picture, Signature",
    "Pedigree - 5 G Logo With Fancy Border - With Inbreeding, Signature",
    "Pedigree - 5 G Logo With Fancy Border - With Inbreeding, Signature, Watermark",
    "Pedigree - 5 G Logo With Fancy Border - With Inbreeding, Watermark",
    "Pedigree - 5 G Logo With Fancy Border - With Picture",
    "Pedigree - 5 G Logo With Fancy Border - With Picture, Signature",
    "Pedigree - 5 G Logo With Fancy Border - With Reg. No.s",
    "Pedigree - 5 G Logo With Fancy Border - With Reg. No.s, Picture",
    "Pedigree - 5 G Logo With Fancy Border - With Reg. No.s, Picture, Signature",
    "Pedigree - 5 G Logo With Fancy Border - With Reg. No.s, Signature",
    "Pedigree - 5 G Logo With Fancy Border - With Reg. No.s, Signature, Watermark",
    "Pedigree - 5 G Logo With Fancy Border - With Reg. No.s, Watermark",
    "Pedigree - 5 G Logo With Fancy Border - With Signature",
    "Pedigree - 5 G Logo With Fancy Border - With Signature, Watermark",
    "Pedigree - 5 G Logo With Fancy Border - With Watermark",
};

// The single forms come first; the families follow.
const int SINGLE_FORM_COUNT = 7;

const char* const WATERMARK = "SamplePictures/SampleWatermark.qgf";
const char* const WATERMARK_2 = "SamplePictures/SampleWatermark2.qgf";
const char* const WATERMARK_TILE = "SamplePictures/SampleWatermarkTile.qgf";
const char* const WORDS_FANCY = "DecorativeText/PedigreeCertificate/TwoLine/Fancy-01.qgf";
const char* const WORDS_FLOWING = "DecorativeText/PedigreeCertificate/TwoLine/Flowing-01.qgf";
const char* const WORDS_ITALIC = "DecorativeText/PedigreeCertificate/TwoLine/Italic-01.qgf";
const char* const WORDS_ONE_LINE = "DecorativeText/PedigreeCertificate/OneLine/Italic-01.qgf";

// The standard frame styles whose corner or border pictures make the page borders.
const char* const BORDER_LEAVES = "Frame - Double Line With Leaves";        // Std-Corner-Leaves
const char* const BORDER_CURLY = "Frame - Single Line With Curly Corners";  // Std-Corner-Curly
const char* const BORDER_RED_PAW = "Frame - Red Paws Walking Top + Bottom"; // Std-RedPaw
const char* const BORDER_SWIRL = "Frame - Swirl Top And Bottom";            // Std-Swirl

const char* const SIGNATURE_TEXT = "I certify that this pedigree is correct to the best of my knowledge. "
                                   "Signed...................................... Date..................";

const COLORREF CELL_PINK = RGB(0xff, 0xc0, 0xcb);
const COLORREF CELL_BLUE = RGB(0x7d, 0x9e, 0xc0);

CDecimal Percent(int value) { return CDecimal::FromDouble(value, 5); }

// Places a box: its left edge by a relation (to box `horzBox` when it names one) with a
// spacing in percent of the page, its top edge likewise, its width and height in percent
// of the page (a negative height: as high as the box `-height`).
void Place(CBox& box, int horzRelation, int horzBox, int horzSpacing, int vertRelation, int vertBox, int vertSpacing,
           int width, int height)
{
    // Box ids are passed as 0 where the relation is to a page margin. With a relation to another
    // box, the id must be one that AddBox has already returned.
    CBoxData& data = box.m_data;
    data.m_horzPos.m_nRelation = horzRelation;
    data.m_horzPos.m_nBoxId = horzBox;
    data.m_horzPos.m_spacing.SetPagePercent(Percent(horzSpacing));
    data.m_vertPos.m_nRelation = vertRelation;
    data.m_vertPos.m_nBoxId = vertBox;
    data.m_vertPos.m_spacing.SetPagePercent(Percent(vertSpacing));
    data.m_width.SetPagePercent(Percent(width));
    // The sign tells the two kinds of height apart: 25 is a quarter of the page, while -logo means
    // 100 percent of the height of the box with that id. Passing -logo keeps a neighbour level
    // with the logo when the logo's own height changes.
    if (height < 0)
        data.m_height.SetBoxPercent(-height, Percent(100));
    else
        data.m_height.SetPagePercent(Percent(height));
}

// What a certificate holds, as its name says.
struct CERTIFICATE_SHAPE {
    int generations = 4;
    BOOL copperplate = TRUE; // else the preferences' logo
    BOOL inbreeding = FALSE;
    BOOL regNos = FALSE;
    BOOL picture = FALSE;
    BOOL signature = FALSE;
    BOOL watermark = FALSE;
};

// Reads the shape out of a family name. "Pedigree - 5 G Copperplate - With Reg. No.s, Picture"
// gives 5 generations, copperplate, regNos and picture. The extras are looked for only from " -
// With " on; a name ending in "Standard" has no such part and keeps them all FALSE. The searches
// are case-sensitive.
CERTIFICATE_SHAPE ShapeOfName(const char* name)
{
    CERTIFICATE_SHAPE shape;
    // Only 4 and 5 can come out of this: a name without " 5 G " counts as four generations.
    shape.generations = std::strstr(name, " 5 G ") != nullptr ? 5 : 4;
    shape.copperplate = std::strstr(name, "Copperplate") != nullptr;
    const char* variant = std::strstr(name, " - With ");
    if (variant != nullptr) {
        shape.inbreeding = std::strstr(variant, "Inbreeding") != nullptr;
        shape.regNos = std::strstr(variant, "Reg. No.s") != nullptr;
        shape.picture = std::strstr(variant, "Picture") != nullptr;
        shape.signature = std::strstr(variant, "Signature") != nullptr;
        shape.watermark = std::strstr(variant, "Watermark") != nullptr;
    }
    return shape;
}

// When the style name is not found, the form keeps the border it already has, and nothing is
// reported.
void SetPageBorder(CDocForm& form, const char* style)
{
    const CFrame* frame = FindFrameStyle(style);
    if (frame != nullptr)
        form.m_data.m_pageBorder = *frame;
}

// Sets up an untiled, stretched watermark. It writes all the watermark fields used in these forms,
// so nothing remains from an earlier call.
void SetWatermark(CDocForm& form, const char* file, int fade)
{
    CDocFormData& data = form.m_data;
    data.m_nWatermarkSource = 1;
    data.m_strWatermarkFile = file;
    data.m_nWatermarkAlignment = 0;
    data.m_nWatermarkTiling = 0;
    data.m_nWatermarkStretch = 1;
    data.m_decWatermarkMagnification = Percent(100);
    data.m_nWatermarkResolution = 72;
    data.m_decWatermarkFade = Percent(fade);
}

void SetTiledWatermark(CDocForm& form, const char* file, int magnification, int resolution, int fade)
{
    // This call has to come first, because it also sets tiling, stretch, magnification and
    // resolution; the lines below then replace those four. The source, file, alignment and fade
    // stay as set here.
    SetWatermark(form, file, fade);
    form.m_data.m_nWatermarkTiling = 2;
    form.m_data.m_nWatermarkStretch = 0;
    form.m_data.m_decWatermarkMagnification = Percent(magnification);
    form.m_data.m_nWatermarkResolution = resolution;
}

// howTo is placed between two fixed sentences with a space added on its right, so it should be
// complete sentences without a trailing space.
void SetFirstShowMessage(CDocForm& form, const char* title, const char* howTo)
{
    form.m_data.m_strFirstShowTitle = title;
    form.m_data.m_strFirstShowMessage =
        CString("This is one of the sample pedigree forms that come with the program. ") + howTo +
        " To make changes of your own, turn on Design Mode, or open Form Properties to change the paper, the "
        "watermark and the page border.";
}

// Puts the logo in the near corner of both margins and returns its id, which callers use to line
// up the boxes beside and below it. With ownPicture FALSE the mode is LOGO_MODE_DEFAULT, and the
// picture path is stored all the same.
int AddLogo(CDocForm& form, const char* name, const char* picture, BOOL ownPicture, int width, int height)
{
    auto* logo = new CLogoBox;
    logo->m_data.m_strName = name;
    logo->m_logo.m_nMode = ownPicture ? LOGO_MODE_PICTURE : LOGO_MODE_DEFAULT;
    logo->m_logo.m_strPicturePath = picture;
    Place(*logo, BOXREL_FROM_NEAR_MARGIN, 0, 0, BOXREL_FROM_NEAR_MARGIN, 0, 0, width, height);
    return form.AddBox(logo);
}

// Returns a box that is neither placed nor part of a form yet; the caller does both. For
// inbreeding, 8 is combined into the default preset with OR, so the preset's other bits are kept.
CDetailsBox* MakeDetails(const char* name, int kind, BOOL inbreeding)
{
    auto* details = new CDetailsBox(kind);
    details->m_data.m_strName = name;
    MakeDefaultDetailsOptions(kind, GetDefaultDetailsPreset() | (inbreeding ? 8 : 0),
                              details->m_details.m_styleOptions);
    return details;
}

// Like MakeDetails, returns a box still to be placed and added. A widths array must have at least
// as many entries as there are generations, since the loop reads that many; null keeps the default
// widths. Registration numbers are asked for by combining 4 into the preset.
CRectAncBox* MakeChart(int generations, const int* widths, BOOL regNos)
{
    auto* chart = new CRectAncBox;
    chart->m_data.m_strName = "Ancestors";
    CRectAncBoxData& settings = chart->m_settings;
    settings.m_nGenerations = generations;
    settings.SetDefaultWidths();
    if (widths != nullptr)
        for (int generation = 0; generation < generations; ++generation)
            settings.m_aWidths[generation] = Percent(widths[generation]);
    settings.ApplyDefaultStyles(GetDefaultDetailsPreset() | (regNos ? 4 : 0));
    settings.m_bGenderCoded = 1;
    settings.m_crFemale = CELL_PINK;
    settings.m_crMale = CELL_BLUE;
    return chart;
}

// Column widths in percent, one per generation. Each row adds up to 100, for example 21 + 22 + 25
// + 32, and should still do so after a change.
const int WIDTHS_4[] = {21, 22, 25, 32};
const int WIDTHS_5[] = {15, 15, 20, 25, 25};
const int WIDTHS_6[] = {13, 13, 13, 17, 19, 25};

// The chart takes the full width, 1 percent below the box above. Its id is returned so that a
// signature or notes box can go under it.
int AddChartBelow(CDocForm& form, int above, int generations, const int* widths, BOOL regNos, int height)
{
    CRectAncBox* chart = MakeChart(generations, widths, regNos);
    Place(*chart, BOXREL_FROM_NEAR_MARGIN, 0, 0, BOXREL_AFTER_BOX, above, 1, 100, height);
    return form.AddBox(chart);
}

// The gap of 3 and the height of 4 use 7 percent of the page. Callers make the chart that much
// lower to leave room.
void AddSignatureBelow(CDocForm& form, int above)
{
    auto* signature = new CSimpleTextBox("Signature");
    signature->m_data.m_strName = "Signature";
    signature->m_textData.m_strStyleName = "Pedigree - Signature";
    signature->m_textData.m_strText = SIGNATURE_TEXT;
    Place(*signature, BOXREL_FROM_NEAR_MARGIN, 0, 0, BOXREL_AFTER_BOX, above, 3, 100, 4);
    form.AddBox(signature);
}

// A family variant ("Copperplate" or "Logo With Fancy Border").
CString FamilyForm(const CERTIFICATE_SHAPE& shape)
{
    // The steps run from the top of the page down, because the details and the chart need the
    // logo's id and the signature needs the chart's. The form is a local object; only its saved
    // text leaves the function.
    CDocForm form;
    form.m_data.m_strPrinterConfigName = "Default-Landscape";
    SetPageBorder(form, shape.signature ? BORDER_LEAVES : BORDER_CURLY);
    if (shape.watermark)
        SetWatermark(form, WATERMARK_2, 90);
    if (shape.copperplate)
        SetFirstShowMessage(form, "Animal_CopperplatePedigree",
                            "Its title is one of the program's decorative texts, chosen in the logo box's "
                            "properties, and its ornate border is chosen on the Border tab of Form Properties.");
    else
        SetFirstShowMessage(form, "Animal_LogoWithFancyBorderPedigree",
                            "Its logo is the one set in the Preferences, and its ornate border is chosen on the "
                            "Border tab of Form Properties.");
    // Heights are chosen to fill the page. Plain: 25 for the head, a gap of 1 and 74 for the chart
    // make 100. With picture and signature: 28 + 1 + 64 for the chart, then 3 + 4 for the
    // signature, also make 100. A change to a gap or to the signature's height has to be carried
    // into 92 and 99.
    const int headHeight = shape.picture ? 28 : 25;
    const int chartHeight = (shape.signature ? 92 : 99) - headHeight;
    const int logo =
        AddLogo(form, "Logo", shape.signature ? WORDS_FANCY : WORDS_FLOWING, shape.copperplate, 33, headHeight);
    CDetailsBox* details = MakeDetails("Details", DETAILS_KIND_HEADING, shape.inbreeding);
    // With a picture the head has three parts, 33 + 1 + 32 + 1 + 33 = 100 percent wide. Without
    // one the details take 66 from the far margin, which leaves a gap of 1 beside the logo.
    if (shape.picture) {
        Place(*details, BOXREL_AFTER_BOX, logo, 1, BOXREL_ALIGN_NEAR_SIDE, logo, 0, 32, -logo);
        const int detailsId = form.AddBox(details);
        auto* picture = new CPictureBox;
        picture->m_data.m_strName = "Picture";
        if (shape.signature)
            Place(*picture, BOXREL_FROM_FAR_MARGIN, 0, 0, BOXREL_ALIGN_NEAR_SIDE, logo, 0, 33, -logo);
        else
            Place(*picture, BOXREL_AFTER_BOX, detailsId, 1, BOXREL_ALIGN_NEAR_SIDE, logo, 0, 33, -logo);
        form.AddBox(picture);
    } else {
        Place(*details, BOXREL_FROM_FAR_MARGIN, 0, 0, BOXREL_ALIGN_NEAR_SIDE, logo, 0, 66, -logo);
        form.AddBox(details);
    }
    // The shape's generations are 4 or 5, and the width table follows that. Another count would
    // need its own table here, or MakeChart would read past the end of WIDTHS_4.
    const int chart = AddChartBelow(form, logo, shape.generations, shape.generations == 5 ? WIDTHS_5 : WIDTHS_4,
                                    shape.regNos, chartHeight);
    if (shape.signature)
        AddSignatureBelow(form, chart);
    return form.SaveToString();
}

// Logo, details beside it and a 4-generation chart below: the start of several single forms.
int AddLogoDetailsChart(CDocForm& form, const char* detailsName, int logoHeight, int chartHeight)
{
    // Returns the chart's id, not the logo's, so that the caller can add something below. The two
    // heights and the gap of 1 must fit the page together with whatever follows: 25 and 74 fill
    // it, 25 and 67 leave 7 for a signature.
    const int logo = AddLogo(form, "Logo", WORDS_FANCY, TRUE, 33, logoHeight);
    CDetailsBox* details = MakeDetails(detailsName, DETAILS_KIND_HEADING, FALSE);
    Place(*details, BOXREL_FROM_FAR_MARGIN, 0, 0, BOXREL_ALIGN_NEAR_SIDE, logo, 0, 66, -logo);
    form.AddBox(details);
    return AddChartBelow(form, logo, 4, WIDTHS_4, FALSE, chartHeight);
}

// The only single form here with a text box as its title instead of a logo. The title is therefore
// the anchor: the details stand beside it at the same height, 60 and 39 wide with 1 between, and
// the chart goes below it. <TitledName> is a field code within the text.
CString LargeTitleForm()
{
    CDocForm form;
    form.m_data.m_strPrinterConfigName = "Default-Landscape";
    SetTiledWatermark(form, WATERMARK_TILE, 100, 72, 90);
    auto* title = new CSimpleTextBox("Text");
    title->m_data.m_strName = "Text";
    title->m_textData.m_nAnchor = 1;
    title->m_textData.m_nJustify = TEXT_JUSTIFY_CENTRE;
    title->m_textData.m_strText = "{fTimes New Roman,30,Bold}Pedigree\r\n{fTimes New Roman,14}of\r\n"
                                  "{fTimes New Roman,30,Bold}<TitledName>";
    Place(*title, BOXREL_FROM_NEAR_MARGIN, 0, 0, BOXREL_FROM_NEAR_MARGIN, 0, 0, 60, 25);
    const int titleId = form.AddBox(title);
    CDetailsBox* details = MakeDetails("Dog's Details", DETAILS_KIND_RECORD, FALSE);
    Place(*details, BOXREL_FROM_FAR_MARGIN, 0, 0, BOXREL_ALIGN_NEAR_SIDE, titleId, 0, 39, -titleId);
    form.AddBox(details);
    AddChartBelow(form, titleId, 4, WIDTHS_4, FALSE, 74);
    return form.SaveToString();
}

// Its head is laid out like that of the family forms with a picture and no signature: 28 high,
// leaving 71 for the chart after the gap of 1.
CString PictorialForm()
{
    CDocForm form;
    form.m_data.m_strPrinterConfigName = "Default-Landscape";
    SetFirstShowMessage(form, "Animal_PictorialPedigree",
                        "It shows the animal's own picture, which is chosen in the animal's record.");
    const int logo = AddLogo(form, "Logo", WORDS_FANCY, TRUE, 33, 28);
    CDetailsBox* details = MakeDetails("Details", DETAILS_KIND_HEADING, FALSE);
    Place(*details, BOXREL_AFTER_BOX, logo, 1, BOXREL_ALIGN_NEAR_SIDE, logo, 0, 32, -logo);
    const int detailsId = form.AddBox(details);
    auto* picture = new CPictureBox;
    picture->m_data.m_strName = "Picture";
    Place(*picture, BOXREL_AFTER_BOX, detailsId, 1, BOXREL_ALIGN_NEAR_SIDE, logo, 0, 33, -logo);
    form.AddBox(picture);
    AddChartBelow(form, logo, 4, WIDTHS_4, FALSE, 71);
    return form.SaveToString();
}

// There is no logo, so the details box is added first and serves as the anchor for the picture and
// the chart. From top to bottom the page is 20 + 1 + 55 + 2 + 22 = 100 percent, the last 22 being
// the notes.
CString PortraitWithNotesForm()
{
    CDocForm form;
    form.m_data.m_strPrinterConfigName = "Default-Portrait";
    SetFirstShowMessage(form, "Animal_PortraitWithNotesPedigree",
                        "It prints on portrait paper and ends with the animal's notes.");
    CDetailsBox* details = MakeDetails("Cat's Details", DETAILS_KIND_HEADING, FALSE);
    Place(*details, BOXREL_FROM_NEAR_MARGIN, 0, 0, BOXREL_FROM_NEAR_MARGIN, 0, 0, 64, 20);
    const int detailsId = form.AddBox(details);
    auto* picture = new CPictureBox;
    picture->m_data.m_strName = "Cat's Picture";
    Place(*picture, BOXREL_FROM_FAR_MARGIN, 0, 0, BOXREL_ALIGN_NEAR_SIDE, detailsId, 0, 34, -detailsId);
    form.AddBox(picture);
    const int chart = AddChartBelow(form, detailsId, 4, WIDTHS_4, FALSE, 55);
    auto* notes = new CSimpleTextBox("Text");
    notes->m_data.m_strName = "Text";
    notes->m_textData.m_strText = "{b+}NOTES:{b-}\r\n<Notes>";
    Place(*notes, BOXREL_FROM_NEAR_MARGIN, 0, 0, BOXREL_AFTER_BOX, chart, 2, 100, 22);
    form.AddBox(notes);
    return form.SaveToString();
}

CString TextWatermarkForm()
{
    CDocForm form;
    form.m_data.m_strPrinterConfigName = "Default-Landscape";
    SetTiledWatermark(form, WORDS_ONE_LINE, 40, 300, 95);
    SetFirstShowMessage(form, "Animal_TextWatermarkPedigree",
                        "Its watermark is one of the program's decorative texts, tiled across the page on the "
                        "Watermark tab of Form Properties.");
    // The inner call runs first and returns the chart's id, which is what the signature is placed
    // under. The chart height of 67 leaves the 7 percent that the signature needs.
    AddSignatureBelow(form, AddLogoDetailsChart(form, "Details", 25, 67));
    return form.SaveToString();
}

// Shared by two single forms that differ in picture, border and title. A null border keeps the one
// a new CDocForm has.
CString WatermarkForm(const char* watermark, int fade, const char* border, const char* title)
{
    CDocForm form;
    form.m_data.m_strPrinterConfigName = "Default-Landscape";
    SetWatermark(form, watermark, fade);
    if (border != nullptr)
        SetPageBorder(form, border);
    SetFirstShowMessage(form, title,
                        "Its watermark is chosen on the Watermark tab of Form Properties, and a page border on "
                        "the Border tab.");
    AddLogoDetailsChart(form, "Details", 25, 74);
    return form.SaveToString();
}

// The head is 50 + 1 + 49 wide and only 15 high, which leaves 84 percent of the page for the
// six-generation chart after the gap of 1.
CString SixGenerationPortraitForm()
{
    CDocForm form;
    form.m_data.m_strPrinterConfigName = "Default-Portrait";
    SetPageBorder(form, BORDER_SWIRL);
    SetTiledWatermark(form, WATERMARK_TILE, 100, 72, 90);
    SetFirstShowMessage(form, "Animal_CopperplatePedigree",
                        "It prints six generations on portrait paper; its title is one of the program's "
                        "decorative texts, chosen in the logo box's properties.");
    const int logo = AddLogo(form, "Logo", WORDS_ITALIC, TRUE, 50, 15);
    CDetailsBox* details = MakeDetails("Details", DETAILS_KIND_HEADING, FALSE);
    Place(*details, BOXREL_AFTER_BOX, logo, 1, BOXREL_ALIGN_NEAR_SIDE, logo, 0, 49, -logo);
    form.AddBox(details);
    AddChartBelow(form, logo, 6, WIDTHS_6, FALSE, 84);
    return form.SaveToString();
}

// Positions follow the first seven entries of kCertificateNames, so the two must be reordered
// together. Position 6 is handled by the default case; the caller passes nothing above it.
CString SingleForm(int position)
{
    switch (position) {
        case 0: return LargeTitleForm();
        case 1: return PictorialForm();
        case 2: return PortraitWithNotesForm();
        case 3: return TextWatermarkForm();
        case 4: return WatermarkForm(WATERMARK_2, 85, nullptr, "Animal_WatermarkPedigree");
        case 5: return WatermarkForm(WATERMARK, 85, BORDER_RED_PAW, "Animal_WatermarkTiledBorderPedigree");
        default: return SixGenerationPortraitForm();
    }
}

} // namespace

void AddCertificateForms(CFormTemplateLibrary& library)
{
    // Row 7 is the first family form: "4 G Copperplate - With Inbreeding, Picture" becomes 4
    // generations with inbreeding and picture set, so its head is 28 and its chart 99 - 28 = 71
    // percent high. A new single form has to go before that row, with SINGLE_FORM_COUNT raised and
    // a case added in SingleForm.
    for (int row = 0; row < CERTIFICATE_FORM_COUNT; ++row) {
        const char* name = kCertificateNames[row];
        const CString text = row < SINGLE_FORM_COUNT ? SingleForm(row) : FamilyForm(ShapeOfName(name));
        library.AddRow(name, text, CERTIFICATE_IMAGE_INDEX, 0, name, 0);
    }
}
