// The animal dictionary's pedigree step: the "Pedigree" template with its 31
// header styles as layouts, the named pedigree forms of its overall styles,
// and each header style realised as a form for a sample animal.
#include "boxes/details_box.h"
#include "boxes/rect_anc_box.h"
#include "boxes/style_option_presets.h"
#include "document/document_hooks.h"
#include "forms/doc_form.h"
#include "forms/form_template_dlg.h"
#include "forms/forms_layer.h"
#include "forms/pedigree_built_in_forms.h"
#include "forms/pedigree_header_styles.h"
#include "forms/rect_anc_doc_form_template.h"
#include "forms/special_field_codes.h"
#include "tests/records/records_test_util.h"

#include "render/output_layer.h"
#include "ui/dc_with_ppi_override.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PedigreeBuiltInForms : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DefineRecordTypesForTests();
        InstallOutputLayer();
        InstallFormsLayer();
    }
    void SetUp() override
    {
        m_config.SetDefaultFormName(0, "Pedigree - 4 G Copperplate - With Signature, Watermark");
        AddAnimalBuiltInForms(m_config);
        m_pTemplate = dynamic_cast<CRectAncDocFormTemplate*>(FindFormTemplate(&m_config, 0, "Pedigree"));
    }
    // The form a named entry of the dictionary builds, as the form collections build it.
    CString BuiltInFormText(const char* formName) const
    {
        for (int entry = 0; entry < m_config.GetFormTemplateEntryCount(0); ++entry) {
            CString layout, parameter, name;
            DWORD preset = 0;
            m_config.GetFormTemplateInfo(0, entry, nullptr, nullptr, &layout, &preset, &parameter, nullptr, nullptr,
                                         &name);
            if (name != formName)
                continue;
            std::unique_ptr<CMyDlgOrSheetMixin> dialog(
                m_pTemplate->CreateTemplateDlg(nullptr, layout, int(preset), nullptr, TRUE));
            CString text;
            int imageIndex = -1;
            m_pTemplate->BuildForm(0, nullptr, dialog.get(), text, imageIndex, parameter);
            return text;
        }
        return CString();
    }

    CEntConfig m_config;
    CRectAncDocFormTemplate* m_pTemplate = nullptr;
};

TEST_F(PedigreeBuiltInForms, TheTemplateAndItsSixNamedFormsAreRegistered)
{
    EXPECT_TRUE(IsDocumentFormsLayerInstalled());
    ASSERT_NE(nullptr, m_pTemplate);
    EXPECT_EQ("Pedigree", m_pTemplate->m_strDisplayName);
    EXPECT_EQ("Pedigree Layout", m_pTemplate->m_strObjectWord);
    EXPECT_EQ("Pedigree Layouts", m_pTemplate->m_strPluralWord);
    EXPECT_EQ(41, m_pTemplate->GetLayoutImageIndex("Logo+Details"));
    EXPECT_EQ("Logo+Details+Signature", m_pTemplate->GetDefaultEntryName());
    // the dictionary's own default pedigree form stays
    EXPECT_EQ("Pedigree - 4 G Copperplate - With Signature, Watermark", m_config.GetDefaultFormName(0));

    const struct {
        const char* name;
        int grid;
        int generations;
        int preset; // the overall style of the form's family
        const char* footer;
        BOOL picture;
    } cases[] = {
        {"Pedigree - 5 G Bracketed, Logo, Inbreeding", RECT_ANC_BRACKETED, 5, 3 + 8, nullptr, FALSE},
        {"Pedigree - 4 G Grid, Logo, Inbreeding", RECT_ANC_TABLE, 4, 3 + 8, nullptr, FALSE},
        {"Pedigree - 4 G Boxed, Logo, Picture", RECT_ANC_BOXES, 4, 3, nullptr, TRUE},
        {"Pedigree - 4 G Grid, Logo, Printed By Line", RECT_ANC_TABLE, 4, 3, "ByLine", FALSE},
        {"Pedigree - 4 G Grid, Logo, Signature, Reg. No.s", RECT_ANC_TABLE, 4, 3 + 4, "Signature", FALSE},
        {"Pedigree - 5 G Grid, Logo, Signature, Reg. No.s", RECT_ANC_TABLE, 5, 3 + 4, "Signature", FALSE},
    };
    for (const auto& c : cases) {
        CDocForm form;
        ASSERT_TRUE(form.LoadFromString(BuiltInFormText(c.name))) << c.name;
        EXPECT_EQ("Default-Landscape", form.m_data.m_strPrinterConfigName) << c.name;
        auto* chart = dynamic_cast<CRectAncBox*>(form.GetBoxByName("Ancestors"));
        ASSERT_NE(nullptr, chart) << c.name;
        EXPECT_EQ(c.grid, chart->m_settings.m_nGridStyle) << c.name;
        EXPECT_EQ(c.generations, chart->m_settings.m_nGenerations) << c.name;
        EXPECT_NE(nullptr, form.GetBoxByName("Logo")) << c.name;
        EXPECT_EQ(c.picture, form.GetBoxByName("Picture") != nullptr) << c.name;
        EXPECT_EQ(c.footer != nullptr, c.footer != nullptr && form.GetBoxByName(c.footer) != nullptr) << c.name;
        // the heading shows the details of the family's overall style (inbreeding, registration numbers)
        auto* details = dynamic_cast<CDetailsBox*>(form.GetBoxByName("Details"));
        ASSERT_NE(nullptr, details) << c.name;
        EXPECT_EQ(0, details->m_details.m_bCustomText) << c.name;
        CStyleOptions expected, plain;
        MakeDefaultDetailsOptions(2, c.preset, expected);
        MakeDefaultDetailsOptions(2, 3, plain);
        EXPECT_TRUE(details->m_details.m_styleOptions == expected) << c.name;
        EXPECT_EQ(c.preset == 3, expected == plain) << c.name;
        CStyleOptions parents;
        MakeDefaultAncestorOptions(c.preset, 0, parents);
        EXPECT_TRUE(chart->m_settings.m_aStyles[0] == parents) << c.name;
    }
}

TEST_F(PedigreeBuiltInForms, EachHeaderStyleIsAFormAboveAndBelowTheChart)
{
    const struct {
        int style;
        BOOL footer;
        const char* name;
        const char* boxes; // in order
        int switches;
    } cases[] = {
        {0, TRUE, "Logo+Details+Signature", "Logo,Details,Ancestors,Signature", 3},
        {0, FALSE, "Logo+Details", "Logo,Details,Ancestors", 3},
        {1, TRUE, "Logo+Details+Name & Address+Signature", "Logo,Details,Name & Address,Ancestors,Signature", 2},
        {1, FALSE, "Logo+Details+Name & Address", "Logo,Details,Name & Address,Ancestors", 2},
        {2, TRUE, "Logo+Details+Picture+Signature", "Logo,Details,Picture,Ancestors,Signature", 3},
        {2, FALSE, "Logo+Details+Picture", "Logo,Details,Picture,Ancestors", 3},
        {3, TRUE, "Logo+Details+Picture+Name & Address+Signature",
         "Logo,Details,Picture,Name & Address,Ancestors,Signature", 0},
        {3, FALSE, "Logo+Details+Picture+Name & Address", "Logo,Details,Picture,Name & Address,Ancestors", 0},
        {4, TRUE, "Details+Signature", "Details,Ancestors,Signature", 3},
        {4, FALSE, "Details", "Details,Ancestors", 3},
        {5, TRUE, "Details+Name & Address+Signature", "Details,Name & Address,Ancestors,Signature", 0},
        {5, FALSE, "Details+Name & Address", "Details,Name & Address,Ancestors", 0},
        {6, TRUE, "Details+Picture+Signature", "Details,Picture,Ancestors,Signature", 3},
        {6, FALSE, "Details+Picture", "Details,Picture,Ancestors", 3},
        {7, TRUE, "Details+Picture+Name & Address+Signature", "Details,Picture,Name & Address,Ancestors,Signature", 0},
        {7, FALSE, "Details+Picture+Name & Address", "Details,Picture,Name & Address,Ancestors", 0},
        {8, TRUE, "No header boxes+Signature", "Ancestors,Signature", 0},
        {8, FALSE, "No header boxes", "Ancestors", 1},
        {9, TRUE, "Basic header+Signature", "Details,Ancestors,Signature", 0},
        {9, FALSE, "Basic header", "Details,Ancestors", 1},
        {10, TRUE, "Logo+Details+ByLine", "Logo,Details,Ancestors,ByLine", 3},
        {10, FALSE, "", "", 0},
        {11, TRUE, "Blank header style A+Signature", "Header 1,Header 2,Header 3,Ancestors,Signature", 0},
        {11, FALSE, "Blank header style A", "Header 1,Header 2,Header 3,Ancestors", 0},
        {12, TRUE, "Blank header style B+Signature", "Header 1,Header 2,Ancestors,Signature", 0},
        {12, FALSE, "Blank header style B", "Header 1,Header 2,Ancestors", 0},
        {13, TRUE, "Blank header style C+Signature", "Header 1,Header 2,Ancestors,Signature", 0},
        {13, FALSE, "Blank header style C", "Header 1,Header 2,Ancestors", 0},
        {14, TRUE, "Blank header style D+Signature", "Header 1,Header 2,Ancestors,Signature", 0},
        {14, FALSE, "Blank header style D", "Header 1,Header 2,Ancestors", 0},
        {15, TRUE, "Blank header style E+Signature", "Header 1,Ancestors,Signature", 0},
        {15, FALSE, "Blank header style E", "Header 1,Ancestors", 0},
    };
    std::unique_ptr<CKnDoc> doc = NewDatabase();
    const DWORD grandsire = AddAnimal(*doc, "Grandsire", 1);
    const DWORD sire = AddAnimal(*doc, "Sire", 1, grandsire);
    const DWORD dam = AddAnimal(*doc, "Dam", 0, grandsire);
    const DWORD puppy = AddAnimal(*doc, "Puppy", 1, sire, dam);
    CReg& animals = doc->GetAnimals();
    CDCWithPPIOverride dc;
    dc.CreateCompatibleDC(nullptr);
    dc.m_nPixelsPerInchX = dc.m_nPixelsPerInchY = 100;
    const int pageWidth = 1000, pageHeight = 750;
    CRectAncBox chart;
    int registered = 0;
    for (const auto& c : cases) {
        CDocForm form;
        const CString name = BuildPedigreeHeaderForm(c.style, c.footer, chart, form);
        EXPECT_EQ(c.name, name) << c.style << c.footer;
        EXPECT_EQ(c.switches, GetPedigreeHeaderSwitches(c.style, c.footer)) << c.name;
        CString boxes;
        for (int n = 0; n < form.GetBoxCount(); ++n)
            boxes += (n > 0 ? "," : "") + form.GetBox(n)->m_data.m_strName;
        EXPECT_EQ(c.boxes, boxes) << c.name;
        if (name.IsEmpty())
            continue;
        ++registered;
        EXPECT_EQ(name, m_pTemplate->GetLayoutNames()[registered - 1]);
        // realised for the sample animal: one page, every box on it, none over another
        CDocForm read;
        ASSERT_TRUE(read.LoadFromString(form.SaveToString())) << c.name;
        read.PrepareForRecord(&animals, puppy);
        ASSERT_TRUE(read.Layout(&animals, &dc, pageWidth, pageHeight, FALSE)) << c.name;
        EXPECT_EQ(1, read.m_nPageCount) << c.name;
        for (int n = 0; n < read.GetBoxCount(); ++n) {
            const CRect box = read.GetBox(n)->m_rect;
            EXPECT_TRUE(box.left >= 0 && box.right <= pageWidth && box.top >= 0 && box.bottom <= pageHeight)
                << c.name << " " << read.GetBox(n)->m_data.m_strName.GetString();
            for (int other = 0; other < n; ++other) {
                CRect overlap;
                EXPECT_FALSE(overlap.IntersectRect(box, read.GetBox(other)->m_rect))
                    << c.name << " " << read.GetBox(n)->m_data.m_strName.GetString();
            }
        }
        auto* drawn = dynamic_cast<CRectAncBox*>(read.GetBoxByName("Ancestors"));
        ASSERT_NE(nullptr, drawn);
        ASSERT_FALSE(drawn->m_cellRecords.empty()) << c.name;
        EXPECT_EQ(sire, drawn->m_cellRecords[0]) << c.name;
        EXPECT_EQ(grandsire, drawn->m_cellRecords[2]) << c.name;
    }
    EXPECT_EQ(PEDIGREE_HEADER_VARIANT_COUNT, registered);
}

TEST(PedigreeByLine, NamesTheUserTheProgramRunsFor)
{
    CStringArray params;
    EXPECT_FALSE(GetSpecialFieldText("UserName", params, 0).IsEmpty());
}

} // namespace
