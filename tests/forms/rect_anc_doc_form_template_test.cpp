// The pedigree form template: a layout's parameter in the chart settings,
// the registered built-in layouts of each overall style, and each of them
// realised as a chart for a sample animal.
#include "boxes/rect_anc_box.h"
#include "boxes/style_option_presets.h"
#include "forms/doc_form.h"
#include "forms/rect_anc_doc_form_template.h"
#include "tests/records/records_test_util.h"

#include "render/output_layer.h"
#include "ui/dc_with_ppi_override.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(PedigreeTemplate, LayoutParametersSetTheGridAndTheCount)
{
    const struct {
        const char* parameter;
        int grid;
        int generations;
        int firstWidth;
    } cases[] = {
        {"k5", RECT_ANC_BRACKETED, 5, 15},      {"t", RECT_ANC_TABLE, 6, 13},
        {"z9", RECT_ANC_VARIABLE_TABLE, 6, 13}, {"x3", RECT_ANC_BOXES, 3, 20},
        {"v8", RECT_ANC_VARIABLE_TABLE, 8, 10}, {"t 4", RECT_ANC_TABLE, 6, 13},
        {"t9", RECT_ANC_TABLE, 6, 13},          {"", RECT_ANC_VARIABLE_TABLE, 6, 13},
        {"k-4", RECT_ANC_BRACKETED, 6, 13},
    };
    // Each row starts again from the same settings (variable table, 6 generations), so a 6 in the
    // table means the parameter left the count alone. A count that is read brings its own first
    // width, 15 for 5 and 20 for 3, while the rows that stay at 6 keep 13.
    for (const auto& c : cases) {
        CRectAncDocFormTemplateData settings;
        settings.m_nGridStyle = RECT_ANC_VARIABLE_TABLE;
        settings.m_nGenerations = 6;
        settings.SetDefaultWidths();
        // The letter and the digit are taken separately. "k-4" switches the grid to bracketed
        // although no count can be read from it, "t9" and "z9" keep 6 because 9 is not accepted
        // while 8 is, and a space before the digit as in "t 4" also leaves the count unchanged.
        ApplyPedigreeLayoutParameter(c.parameter, 3 + 4, settings);
        EXPECT_EQ(settings.m_nGridStyle, c.grid) << c.parameter;
        EXPECT_EQ(settings.m_nGenerations, c.generations) << c.parameter;
        EXPECT_EQ(settings.m_aWidths[0].ToDouble(), c.firstWidth) << c.parameter;
        // Only a changed count is checked for styles: the options at index 1 must then equal the
        // defaults for the preset passed in, here 3 + 4 = 7. Rows that stay at 6 are left out, as
        // nothing in this test fills their styles beforehand.
        if (c.generations != 6) {
            CStyleOptions expected;
            MakeDefaultAncestorOptions(3 + 4, 1, expected);
            EXPECT_TRUE(settings.m_aStyles[1] == expected) << c.parameter;
        }
    }
    CRectAncDocFormTemplateData defaults;
    EXPECT_EQ(defaults.m_nGenerations, 4);
    EXPECT_TRUE(defaults.m_headingDetails == CStyleOptions());
    EXPECT_EQ(defaults.m_aWidths[3].ToDouble(), 32);
}

class PedigreeLayouts : public ::testing::Test {
protected:
    // Runs once for the whole suite, before the first SetUp, so the record types and the output
    // layer are in place when a test opens a database or measures a chart.
    static void SetUpTestSuite()
    {
        DefineRecordTypesForTests();
        InstallOutputLayer();
    }
    // Every test gets a fresh configuration with one template and the full set of registered
    // layouts, so entry numbers and counts don't depend on which tests ran before.
    void SetUp() override
    {
        m_pTemplate = new CRectAncDocFormTemplate(2);
        m_pTemplate->SetName("Pedigree");
        m_config.AddTemplate(m_pTemplate);
        CArray<int, int> marks;
        ListDetailsPresets(m_presets, m_familyNames, marks);
        CStringArray arrangements;
        CArray<int, int> arrangementMarks;
        for (const char* name :
             {"Logo+Details+Signature", "Logo+Details", "Logo+Details+Picture", "Logo+Details+ByLine"}) {
            arrangements.Add(name);
            // GetSize already includes the name just added, so it is 1 only on the first pass.
            // That gives the first arrangement the mark 1 and the others 0, and the two arrays
            // stay parallel.
            arrangementMarks.Add(arrangements.GetSize() == 1 ? 1 : 0);
        }
        // The layout the tests find for families 1 and 2 + 8, "Table, Logo+Details+Signature - 4
        // G", combines the marked arrangement with 4 generations.
        const int counts[] = {4, 5, 0};
        RegisterPedigreeLayouts(m_config, m_pTemplate, counts, 4, "Pedigree", m_presets, m_familyNames, marks,
                                arrangements, arrangementMarks, g_aPedigreeSpecialLayouts, 6);
    }
    // Looks the preset up in the parallel arrays filled by ListDetailsPresets. An unknown preset
    // gives an empty name, and the title built from it would then have nothing between its two
    // dashes.
    CString FamilyName(int preset) const
    {
        for (INT_PTR i = 0; i < m_presets.GetSize(); ++i)
            if (m_presets[i] == preset)
                return m_familyNames[i];
        return CString();
    }

    CEntConfig m_config; // owns the template
    CRectAncDocFormTemplate* m_pTemplate = nullptr;
    CArray<int, int> m_presets;
    CStringArray m_familyNames;
};

TEST_F(PedigreeLayouts, EachFamilyHasItsStandardAndSpecialLayouts)
{
    // one standard layout per family, and the specials; one special is a standard layout too
    EXPECT_EQ(m_config.GetFormTemplateEntryCount(0), m_presets.GetSize() + 6 - 1);
    // The last two rows are plain standard layouts and expect an empty form name; the first four
    // are specials that name a form. The preset is written as a sum, so 3 + 8 is variant 11 in the
    // check below.
    const struct {
        int preset;
        const char* layout;
        const char* parameter;
        const char* formName;
    } cases[] = {
        {3 + 8, "Bracketed, Logo+Details - 5 G", "k5", "Pedigree - 5 G Bracketed, Logo, Inbreeding"},
        {3 + 8, "Table, Logo+Details - 4 G", "t4", "Pedigree - 4 G Grid, Logo, Inbreeding"},
        {3, "Boxed, Logo+Details+Picture - 4 G", "x4", "Pedigree - 4 G Boxed, Logo, Picture"},
        {3 + 4, "Table, Logo+Details+Signature - 5 G", "t5", "Pedigree - 5 G Grid, Logo, Signature, Reg. No.s"},
        {1, "Table, Logo+Details+Signature - 4 G", "t4", ""},
        {2 + 8, "Table, Logo+Details+Signature - 4 G", "t4", ""},
    };
    for (const auto& c : cases) {
        // An entry is found by its full title, template name, family name and layout joined by " -
        // ", whereas the entry name that comes back is the layout part alone.
        const CString title = "Pedigree - " + FamilyName(c.preset) + " - " + c.layout;
        CString templateName, entryName, parameter, formName;
        DWORD variant = 0;
        ASSERT_TRUE(m_config.FindFormTemplateEntry(0, title, &templateName, &entryName, &variant, &parameter, nullptr,
                                                   nullptr, &formName))
            << static_cast<const char*>(title);
        EXPECT_EQ(templateName, "Pedigree");
        EXPECT_EQ(entryName, c.layout);
        EXPECT_EQ(variant, static_cast<DWORD>(c.preset));
        EXPECT_EQ(parameter, c.parameter);
        EXPECT_EQ(formName, c.formName);
    }
    // Family 1 has its standard layout but not this boxed one, so the lookup must fail. It also
    // shows that the output pointers may all be null.
    EXPECT_FALSE(m_config.FindFormTemplateEntry(0, "Pedigree - " + FamilyName(1) + " - Boxed, Logo+Details - 4 G",
                                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    // The default is the form name of the second row above, the four-generation table of preset 3
    // + 8.
    EXPECT_EQ(m_config.GetDefaultFormName(0), "Pedigree - 4 G Grid, Logo, Inbreeding");
}

TEST_F(PedigreeLayouts, EveryLayoutDrawsTheChartOfASampleAnimal)
{
    std::unique_ptr<CKnDoc> doc = NewDatabase();
    // Ancestors are added first because their record numbers are passed on to their offspring. The
    // grandsire is given as parent of both sire and dam, so the puppy's chart has to show one
    // animal twice.
    const DWORD grandsire = AddAnimal(*doc, "Grandsire", 1);
    const DWORD sire = AddAnimal(*doc, "Sire", 1, grandsire);
    const DWORD dam = AddAnimal(*doc, "Dam", 0, grandsire);
    const DWORD puppy = AddAnimal(*doc, "Puppy", 1, sire, dam);
    CDCWithPPIOverride dc;
    dc.CreateCompatibleDC(nullptr);
    // The device and, further down, the chart are both set to 100 per inch, so the measurement
    // doesn't depend on the resolution of the screen the test runs on.
    dc.m_nPixelsPerInchX = dc.m_nPixelsPerInchY = 100;
    // Collects layout names without their family, so the standard layout that every family shares
    // counts once however many entries carry it.
    std::set<CString> seen;
    for (int entry = 0; entry < m_config.GetFormTemplateEntryCount(0); ++entry) {
        CString layout, parameter;
        DWORD preset = 0;
        m_config.GetFormTemplateInfo(0, entry, nullptr, nullptr, &layout, &preset, &parameter, nullptr, nullptr,
                                     nullptr);
        seen.insert(layout);
        CDocForm form;
        auto* chart = new CRectAncBox;
        form.AddBox(chart);
        CRectAncDocFormTemplateData settings;
        // The stored parameter and variant are all that is needed to rebuild a layout: they are
        // applied to default settings, which are then handed to the form that already holds the
        // chart.
        ApplyPedigreeLayoutParameter(parameter, static_cast<int>(preset), settings);
        ASSERT_TRUE(ApplyPedigreeSettingsToForm(form, settings));
        // The name ends in the count, a space and G: for "Boxed, Logo+Details+Picture - 4 G" the
        // last three characters are "4 G", and '4' - '0' is 4. This reading holds for counts of
        // one digit.
        EXPECT_EQ(chart->m_settings.m_nGenerations, layout.Right(3)[0] - '0') << static_cast<const char*>(layout);
        // The record has to be set and the units fixed before measuring, since the layout and the
        // cell records checked below belong to this animal.
        chart->PrepareForRecord(&doc->GetAnimals(), puppy);
        chart->m_nUnitsPerInchX = chart->m_nUnitsPerInchY = 100;
        chart->MeasureContent(&doc->GetAnimals(), nullptr, &dc, 1000, 700, -1, 0);
        EXPECT_TRUE(chart->m_measureLayout.m_bValid) << static_cast<const char*>(layout);
        EXPECT_EQ(chart->m_cellRecords[0], sire);
        // Cells 2 and 4 hold the same record because sire and dam share their father. One animal
        // that occurs more than once gives exactly one entry in m_repeatNumbers.
        EXPECT_EQ(chart->m_cellRecords[2], grandsire);
        EXPECT_EQ(chart->m_cellRecords[4], grandsire);
        EXPECT_EQ(chart->m_repeatNumbers.size(), 1u);
    }
    EXPECT_EQ(seen.size(), 6u) << "the standard layout and the five other specials";
    // A form without an ancestor chart has nothing to take the settings, which is reported as
    // FALSE.
    CDocForm bare;
    EXPECT_FALSE(ApplyPedigreeSettingsToForm(bare, CRectAncBoxData()));
}

} // namespace
