/*
 * Builds the cover sheet layouts in code instead of reading them from stored forms, and registers
 * them for the overall styles. The constructor runs through the combinations of logo, fold,
 * picture and reverse side; each becomes a temporary form whose boxes are placed in page
 * percentages and which is then saved as a string under a name made of its parts. Those names are
 * the link to the rest: AddCoverSheetForms compares them with the named forms to decide which
 * layouts a style gets. When a form is made, the wizard's options are copied into its box called
 * "Details", which is found by that name.
 */
#include "forms/cover_sheet_doc_form_template.h"

#include "boxes/details_box.h"
#include "boxes/frame_styles.h"
#include "boxes/logo_box.h"
#include "boxes/picture_box.h"
#include "boxes/simple_text_box.h"
#include "boxes/style_option_presets.h"
#include "forms/cover_sheet_template_sheet.h"
#include "forms/doc_form.h"
#include "foundation/file_locations.h"
#include "foundation/path_utils.h"

IMPLEMENT_DYNAMIC(CCoverSheetDocFormTemplate, CDocFormTemplate)

namespace {

// The fixed picture is a logo box showing a file of the program, the animal's picture an ordinary
// picture box; both take the same place at the bottom of the column.
enum : int {
    COVER_NO_PICTURE = 0,
    COVER_FIXED_PICTURE = 1,
    COVER_ANIMALS_PICTURE = 2,
};

const char* const COVER_SHEET_NAME = "Pedigree Cover Sheet";
const char* const FIXED_PICTURE_FILE = "SamplePictures/SampleWatermark.qgf";

CDecimal CoverPercent(int value) { return CDecimal::FromDouble(value, 5); }

// The cover's column: the right half of a folded sheet, else the whole width.
void PlaceInCoverColumn(CBox& box, BOOL bFolded)
{
    CBoxData& data = box.m_data;
    data.m_horzPos.m_nRelation = bFolded ? BOXREL_FROM_FAR_MARGIN : BOXREL_FROM_NEAR_MARGIN;
    data.m_horzPos.m_spacing.SetPagePercent(CoverPercent(0));
    // A folded column takes 48 percent, as does the reverse box on the left, which leaves 4
    // percent free around the fold.
    data.m_width.SetPagePercent(CoverPercent(bFolded ? 48 : 100));
}

// The box id matters where the relation refers to another box; placements against a margin pass 0.
void PlaceVertically(CBox& box, int nRelation, int nBoxId, int nSpacing, int nHeight)
{
    CBoxData& data = box.m_data;
    data.m_vertPos.m_nRelation = nRelation;
    data.m_vertPos.m_nBoxId = nBoxId;
    data.m_vertPos.m_spacing.SetPagePercent(CoverPercent(nSpacing));
    data.m_height.SetPagePercent(CoverPercent(nHeight));
}

} // namespace

// The layout texts must equal, letter for letter, the names AddGeneratedLayout puts together. The
// first and last entries share a layout and differ in style, 11 against 15.
const CCoverSheetNamedForm g_aCoverSheetNamedForms[4] = {
    {11, "Folded+Logo+Picture", "Folded, Logo, Picture, Inbreeding"},
    {11, "Folded+Logo+Fixed Picture", "Folded, Logo, Fixed Picture, Inbreeding"},
    {3, "Unfolded+Logo+Picture", "Unfolded, Logo, Picture"},
    {15, "Folded+Logo+Picture", "Folded, Logo, Picture, Inbreeding, Reg. No.s"},
};

CCoverSheetDocFormTemplate::CCoverSheetDocFormTemplate(LPCTSTR pszName, int nStyleKind) : m_nStyleKind(nStyleKind)
{
    SetName(pszName);
    m_nDefaultImageIndex = IMAGE_INDEX;
    m_strWizardCaption = "Pedigree Cover Sheet %sWizard";
    m_nTemplateFlag = 1;
    // The fields above must be set before this loop, because AddGeneratedLayout reads the image
    // index and the style kind. A reverse side needs a folded sheet, so each logo choice gives 3
    // unfolded and 6 folded layouts, 18 in all.
    for (const BOOL bLogo : {FALSE, TRUE})
        for (const BOOL bFolded : {FALSE, TRUE})
            for (const int nPicture : {COVER_NO_PICTURE, COVER_FIXED_PICTURE, COVER_ANIMALS_PICTURE})
                for (const BOOL bReverse : {FALSE, TRUE})
                    if (bFolded || !bReverse)
                        AddGeneratedLayout(bLogo, bFolded, nPicture, bReverse);
}

void CCoverSheetDocFormTemplate::AddGeneratedLayout(BOOL bLogo, BOOL bFolded, int nPicture, BOOL bReverse)
{
    CDocForm form;
    form.m_data.m_strPrinterConfigName = bFolded ? "Default-Landscape" : "Default-Portrait";
    CString strName = bFolded ? "Folded" : "Unfolded";
    int nLogoId = 0;
    if (bLogo) {
        auto* pLogo = new CLogoBox;
        PlaceInCoverColumn(*pLogo, bFolded);
        PlaceVertically(*pLogo, BOXREL_FROM_NEAR_MARGIN, 0, 0, 20);
        // The name parts follow a fixed order: fold, logo, picture, reverse. The logo's part is
        // the name a new CLogoBox carries by itself, so changing that default would also change
        // the layout names.
        strName += "+" + pLogo->m_data.m_strName;
        // The logo has to be added before the details box is placed, since the details refer to it
        // by the id returned here.
        nLogoId = form.AddBox(pLogo);
    }
    auto* pDetails = new CDetailsBox(m_nStyleKind);
    pDetails->m_data.m_strName = "Details";
    PlaceInCoverColumn(*pDetails, bFolded);
    // The logo takes 20 percent and the picture 50, each with 1 percent of space. With both, the
    // details get 100 - 21 - 51 = 28 percent and run from 21 to 49, just above the picture that
    // starts at 50; with neither they fill the whole height.
    const int nDetailsHeight = 100 - (bLogo ? 21 : 0) - (nPicture != COVER_NO_PICTURE ? 51 : 0);
    // The offset of 21 is measured from the logo's near side, not from its end, so it covers the
    // logo's 20 percent and the gap.
    if (bLogo)
        PlaceVertically(*pDetails, BOXREL_ALIGN_NEAR_SIDE, nLogoId, 21, nDetailsHeight);
    else
        PlaceVertically(*pDetails, BOXREL_FROM_NEAR_MARGIN, 0, 0, nDetailsHeight);
    form.AddBox(pDetails);
    if (nPicture != COVER_NO_PICTURE) {
        CBox* pPicture = nullptr;
        if (nPicture == COVER_FIXED_PICTURE) {
            auto* pFixed = new CLogoBox;
            pFixed->m_data.m_strName = "Fixed Picture";
            pFixed->m_logo.m_nMode = LOGO_MODE_PICTURE;
            pFixed->m_logo.m_strPicturePath = CombinePath(GetInstallFolder(), FIXED_PICTURE_FILE);
            pPicture = pFixed;
        } else {
            auto* pAnimals = new CPictureBox;
            pAnimals->m_data.m_strName = "Picture";
            pPicture = pAnimals;
        }
        PlaceInCoverColumn(*pPicture, bFolded);
        // Placed from the far margin, the picture keeps to the bottom whether or not there is a
        // logo.
        PlaceVertically(*pPicture, BOXREL_FROM_FAR_MARGIN, 0, 0, 50);
        strName += "+" + pPicture->m_data.m_strName;
        form.AddBox(pPicture);
    }
    if (bReverse) {
        auto* pReverse = new CSimpleTextBox("Reverse");
        pReverse->m_data.m_strName = "Reverse";
        pReverse->m_data.m_frame = GetSingleLineFrame();
        pReverse->m_data.m_horzPos.m_nRelation = BOXREL_FROM_NEAR_MARGIN;
        pReverse->m_data.m_horzPos.m_spacing.SetPagePercent(CoverPercent(0));
        pReverse->m_data.m_width.SetPagePercent(CoverPercent(48));
        // The whole height of the left half, so that the reverse side can hold a text.
        PlaceVertically(*pReverse, BOXREL_FROM_NEAR_MARGIN, 0, 0, 100);
        strName += "+" + pReverse->m_data.m_strName;
        form.AddBox(pReverse);
    }
    // Four layouts meet this: folded with a logo, either kind of picture, with or without the
    // reverse side.
    const BOOL bOfferedToAll = bFolded && bLogo && nPicture != COVER_NO_PICTURE;
    // The form is saved as text once all its boxes are in; the local form itself is not kept.
    AddLayout(strName, form.SaveToString(), m_nDefaultImageIndex, 1, bOfferedToAll ? 1 : 0);
}

CMyDlgOrSheetMixin* CCoverSheetDocFormTemplate::CreateTemplateDlg(CReg* pReg, LPCTSTR pszLayoutName, int nStyle,
                                                                  CWnd* pParent, BOOL bIsForm)
{
    return new CCoverSheetDocFormTemplateSheet(this, m_nStyleKind, pReg, pszLayoutName, nStyle, pParent, bIsForm);
}

void CCoverSheetDocFormTemplate::ApplyToForm(UINT nFlags, CReg* pReg, CForm& form, CMyDlgOrSheetMixin* pDialog,
                                             LPCTSTR pszExtra)
{
    auto* pSheet = dynamic_cast<CCoverSheetDocFormTemplateSheet*>(pDialog);
    // With any other dialog nothing is applied, not even the base class's part.
    if (pSheet == nullptr)
        return;
    CDocFormTemplate::ApplyToForm(nFlags, pReg, form, pDialog, pszExtra);
    auto* pDocForm = dynamic_cast<CDocForm*>(&form);
    auto* pDetails = pDocForm != nullptr ? dynamic_cast<CDetailsBox*>(pDocForm->GetBoxByName("Details")) : nullptr;
    if ((nFlags & 1) != 0 || pDetails == nullptr || pSheet->m_pDetailsPage == nullptr)
        return;
    pDetails->m_details.m_bCustomText = 0;
    // The page fills its options in its constructor, so this also works when the details page was
    // never opened.
    pDetails->m_details.m_styleOptions.Copy(pSheet->m_pDetailsPage->m_options);
}

void AddCoverSheetForms(CEntConfig& config)
{
    auto* pTemplate = new CCoverSheetDocFormTemplate(COVER_SHEET_NAME, DETAILS_KIND_COVER_SHEET);
    pTemplate->m_strObjectWord = "Pedigree Cover Sheet";
    pTemplate->m_strPluralWord = "Pedigree Cover Sheets";
    config.AddTemplate(pTemplate);
    CStringArray layouts;
    CDWordArray values;
    pTemplate->GetListedLayouts(layouts, values);
    CArray<int, int> styles, marks;
    CStringArray styleNames;
    ListDetailsPresets(styles, styleNames, marks);
    for (INT_PTR style = 0; style < styles.GetSize(); ++style) {
        CStringArray entries;
        for (INT_PTR layout = 0; layout < layouts.GetSize(); ++layout) {
            BOOL bOffered = values[layout] != 0;
            // A named form adds its layout to its own style alone. "Unfolded+Logo+Picture" is not
            // among the layouts offered to all, so it is listed for style 3 through this test.
            for (const CCoverSheetNamedForm& named : g_aCoverSheetNamedForms)
                bOffered = bOffered || (named.nStyle == styles[style] && layouts[layout] == named.pszLayout);
            if (bOffered)
                entries.Add(CEntConfig::MakeFieldSpec(layouts[layout], " - " + layouts[layout], "", 0, "", ""));
        }
        config.AddFormTemplate(pTemplate, static_cast<DWORD>(styles[style]), styleNames[style],
                               CEntConfig::JoinStrings(entries));
    }
    // This comes after the entries are registered, as it names forms among them. The title joins
    // template name, style description and layout, so two forms with the same layout stay apart by
    // their style.
    for (const CCoverSheetNamedForm& named : g_aCoverSheetNamedForms) {
        const CString strTitle =
            pTemplate->GetTemplateName() + " - " + DescribeDetailsPreset(named.nStyle) + " - " + named.pszLayout;
        config.SetEntryFormName(pTemplate, strTitle, named.pszFormName, FALSE);
    }
}
