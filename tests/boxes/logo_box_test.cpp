// Logo boxes: the default logo as the preferences say, a chosen picture, a
// custom text; their text forms; picture paths made whole against the
// program's folder and cut back to the program's own folders; and the logos
// drawn on a database's form.
#include "boxes/logo_box.h"

#include "box_test_support.h"
#include "forms/forms_layer.h"
#include "foundation/file_locations.h"
#include "foundation/path_utils.h"
#include "foundation/string_array_codec.h"
#include "render/output_layer.h"
#include "render/picture_settings.h"
#include "tests/records/records_test_util.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks how a logo box turns its mode, picture path, custom text and the four global preferences
// into the cells of a text area, and how those settings pass through packed string arrays and
// back. The plain tests fill the data by hand and compare the resulting texts. The last test takes
// three boxes through the whole path: settings, expanded picture path, fields filled from a
// record, layout, measuring and drawing. That order matters, since each step uses what the one
// before left in the box. The default-mode tests change globals, so they go through a guard object
// that restores them.
CString PackLogo(std::initializer_list<CString> items)
{
    CStringArray array;
    for (const CString& item : items)
        array.Add(item);
    return EncodeStringArray(array);
}

// The four default-logo preferences, put back afterwards.
class DefaultLogoPreferences {
public:
    // The old values are copied in the initializer list, before the body overwrites the globals.
    // Path and text default to empty, which is enough for a test that looks at the two flags
    // alone.
    DefaultLogoPreferences(BOOL isPath, BOOL isText, const char* path = "", const char* text = "")
        : m_path(g_strDefaultLogoPath), m_text(g_strDefaultLogoText), m_isPath(g_bDefaultLogoIsPath),
          m_isText(g_bDefaultLogoIsText)
    {
        g_bDefaultLogoIsPath = isPath;
        g_bDefaultLogoIsText = isText;
        g_strDefaultLogoPath = path;
        g_strDefaultLogoText = text;
    }
    // Runs when the object leaves its scope, also when a failed ASSERT returns early from the
    // test, so the changed preferences don't leak into later tests.
    ~DefaultLogoPreferences()
    {
        g_strDefaultLogoPath = m_path;
        g_strDefaultLogoText = m_text;
        g_bDefaultLogoIsPath = m_isPath;
        g_bDefaultLogoIsText = m_isText;
    }

private:
    CString m_path, m_text;
    BOOL m_isPath, m_isText;
};

TEST(LogoBoxText, TheDefaultLogoFollowsThePreferences)
{
    // Each row names up to two filled cells. A secondCell of -1 matches no index, as the loop
    // below starts at 0, so such a row expects a single filled cell. With both flags set, the
    // picture code goes to cell 5 and the text code to cell 8.
    struct Case {
        BOOL isPath, isText;
        int cell;
        const char* text;
        int secondCell;
        const char* second;
    } cases[] = {
        {FALSE, FALSE, 0, "*** Logo not set - select Preferences from the Configure menu to set it ***", -1, ""},
        {TRUE, FALSE, 0, "<$Logo>", -1, ""},
        {FALSE, TRUE, 0, "<$Logo>", -1, ""},
        {TRUE, TRUE, 5, "{p<$LogoPath>}", 8, "<$LogoText>"},
    };
    for (const Case& c : cases) {
        DefaultLogoPreferences preferences(c.isPath, c.isText);
        CLogoBoxData data;
        CTextArea area;
        data.BuildTextArea(area);
        for (int cell = 0; cell < TEXT_AREA_CELLS; cell++) {
            // Cells not named by the row must be empty. For the last row, cell 5 expects the path
            // code, cell 8 the text code, and cell 0 nothing, so the single "<$Logo>" form must
            // not appear beside the split one.
            const char* expected = cell == c.cell ? c.text : cell == c.secondCell ? c.second : "";
            EXPECT_EQ(area.m_astrTexts[cell], expected) << c.isPath << c.isText << " cell " << cell;
            // The style follows the text: a filled cell has "Logo", an empty one keeps "Default".
            EXPECT_EQ(area.m_astrStyleNames[cell], *expected ? "Logo" : "Default") << cell;
        }
    }
}

TEST(LogoBoxText, AChosenPictureOrTheCustomText)
{
    CLogoBoxData data;
    data.m_nMode = LOGO_MODE_PICTURE;
    data.m_strPicturePath = "/srv/logos/kennel.png";
    CTextArea area;
    data.BuildTextArea(area);
    EXPECT_EQ(area.m_astrTexts[0], "{p/srv/logos/kennel.png}");
    EXPECT_EQ(area.m_astrStyleNames[0], "Default");

    // The same area is filled again without being cleared here, so BuildTextArea itself has to
    // replace the picture code and the "Default" style left by the previous mode.
    data.m_nMode = LOGO_MODE_CUSTOM;
    data.BuildTextArea(area);
    EXPECT_EQ(area.m_astrTexts[0], "Sample custom logo");
    EXPECT_EQ(area.m_astrStyleNames[0], "Logo");

    // The area still holds the custom text at this point. It comes out empty only if BuildTextArea
    // clears it before it looks at the mode.
    data.m_nMode = 7;
    data.BuildTextArea(area);
    EXPECT_TRUE(area.IsEmpty()) << "an unknown mode shows nothing";
}

TEST(LogoBoxForm, WrittenAndReadBackAlike)
{
    CLogoBox picture;
    picture.m_logo.m_nMode = LOGO_MODE_PICTURE;
    picture.m_logo.m_strPicturePath = "DecorativeText\\Pedigree\\Fancy-01.qgf";
    CLogoBox custom;
    custom.m_logo.m_nMode = LOGO_MODE_CUSTOM;
    custom.m_logo.m_customText.SetCell(7, "Normal", "Kennel <$LogoText>");
    custom.m_data.m_nId = 12;
    const CLogoBox fresh;
    // The boxes differ in constness, and a braced list needs one element type, hence the casts to
    // a const pointer.
    for (const CLogoBox* box :
         {&fresh, static_cast<const CLogoBox*>(&picture), static_cast<const CLogoBox*>(&custom)}) {
        const CString text = box->SaveToString();
        // The reader is made from the kind letter and used through the base class, so this also
        // checks that 'l' yields a box that can load a logo box's text. Comparing the text written
        // again catches a field that IsEqual might pass over.
        std::unique_ptr<CBox> read(CreateBoxOfKind('l'));
        ASSERT_NE(read, nullptr);
        ASSERT_TRUE(read->LoadFromString(text));
        EXPECT_TRUE(read->IsEqual(box));
        EXPECT_EQ(read->SaveToString(), text);
        std::unique_ptr<CCloneableObject> clone(box->Clone());
        EXPECT_TRUE(box->IsEqual(clone.get()));
    }
    EXPECT_EQ(fresh.m_data.m_strName, "Logo");
    CLogoBox reset(custom);
    // The copy starts with custom mode and a filled cell 7, so Reset has real settings to undo.
    // The logo settings alone are compared, not the id 12 that came with the copy.
    reset.Reset();
    EXPECT_TRUE(reset.m_logo.IsEqual(fresh.m_logo));
}

TEST(LogoBoxForm, ModeLettersAndBadForms)
{
    const CString area = CTextArea().SaveToString();
    // A readable text has five items: version "a", an item that is read and dropped, the mode
    // letter, the picture path and the text area's own packed form. One item too few or too many
    // is refused, and so is a fifth item that doesn't decode, even when the mode doesn't use it.
    struct Case {
        const char* why;
        CString text;
        BOOL read;
        int mode;
        const char* written;
    } cases[] = {
        {"default", PackLogo({"a", "", "d", "", area}), TRUE, LOGO_MODE_DEFAULT, "d"},
        {"old default letter", PackLogo({"a", "x", "a", "p.bmp", area}), TRUE, LOGO_MODE_DEFAULT, "d"},
        {"picture", PackLogo({"a", "", "o", "p.bmp", area}), TRUE, LOGO_MODE_PICTURE, "o"},
        {"custom", PackLogo({"a", "", "t", "", area}), TRUE, LOGO_MODE_CUSTOM, "t"},
        {"unknown mode", PackLogo({"a", "", "q", "", area}), FALSE, 0, ""},
        {"4 items", PackLogo({"a", "", "d", ""}), FALSE, 0, ""},
        {"6 items", PackLogo({"a", "", "d", "", area, ""}), FALSE, 0, ""},
        {"version b", PackLogo({"b", "", "d", "", area}), FALSE, 0, ""},
        {"bad custom text", PackLogo({"a", "", "d", "", "junk"}), FALSE, 0, ""},
    };
    for (const Case& c : cases) {
        CLogoBoxData data;
        EXPECT_EQ(data.LoadFromString(c.text), c.read) << c.why;
        // For a refused text the return value alone is checked; the 0 and "" in those rows are
        // fillers.
        if (c.read) {
            EXPECT_EQ(data.m_nMode, c.mode) << c.why;
            CStringArray items;
            ASSERT_TRUE(DecodeStringArray(data.SaveToString(), items));
            // The second item is written empty whatever was read: the "x" in the old default row
            // doesn't come back. That row's mode letter "a" likewise returns as "d".
            EXPECT_EQ(items[1], "") << c.why;
            EXPECT_EQ(items[2], c.written) << c.why;
        }
    }
    CLogoBox box;
    // A box needs its version, its box data and its logo data. The first text lacks the logo data;
    // the second has all three items, but the box data can't be decoded.
    EXPECT_FALSE(box.LoadFromString(PackLogo({"a", CBoxData().SaveToString()})));
    EXPECT_FALSE(box.LoadFromString(PackLogo({"a", "junk", CLogoBoxData().SaveToString()})));
}

TEST(LogoBoxPaths, ExpandedAgainstTheProgramsFolder)
{
    const CString program = GetInstallFolder();
    // Paths starting with a drive, a backslash or a slash stay as they are. Other names are joined
    // to the program's folder, with backslashes turned into slashes on the way. An empty path
    // stays empty, as it must not turn into the folder itself.
    struct Case {
        const char* path;
        CString expanded;
    } cases[] = {
        {"C:\\Logos\\a.bmp", "C:\\Logos\\a.bmp"},
        {"\\Logos\\a.bmp", "\\Logos\\a.bmp"},
        {"/srv/logos/a.png", "/srv/logos/a.png"},
        {"DecorativeText\\Pedigree\\x.qgf", CombinePath(program, "DecorativeText/Pedigree/x.qgf")},
        {"DemoLogo.qgf", CombinePath(program, "DemoLogo.qgf")},
        {"", ""},
    };
    for (const Case& c : cases) {
        CLogoBox box;
        box.m_logo.m_strPicturePath = c.path;
        box.ExpandFilePaths();
        EXPECT_EQ(box.m_logo.m_strPicturePath, c.expanded) << c.path;
    }
}

TEST(LogoBoxPaths, CollapsedToTheFirstMarkerFound)
{
    CStringArray markers;
    markers.Add("DecorativeText\\");
    markers.Add("SamplePictures/");
    // The path is cut at the start of the marker and its extension becomes ".qgf":
    // "/opt/stirpex/SamplePictures/Goat.JPEG" gives "SamplePictures/Goat.qgf". A marker ending in
    // a backslash also matches a path with slashes, and the path's own separators are kept. Letter
    // case counts, so "decorativetext" isn't found, and a path without a marker keeps its
    // extension too.
    struct Case {
        const char* path;
        const char* collapsed;
    } cases[] = {
        {"C:\\Program\\DecorativeText\\Pedigree\\Gothic.jpg", "DecorativeText\\Pedigree\\Gothic.qgf"},
        {"/opt/stirpex/DecorativeText/Pedigree/Fancy-01.qgf", "DecorativeText/Pedigree/Fancy-01.qgf"},
        {"/opt/stirpex/SamplePictures/Goat.JPEG", "SamplePictures/Goat.qgf"},
        {"/opt/stirpex/decorativetext/Pedigree/Gothic.jpg", "/opt/stirpex/decorativetext/Pedigree/Gothic.jpg"},
        {"/home/me/logo.jpg", "/home/me/logo.jpg"},
        {"", ""},
    };
    for (const Case& c : cases) {
        CLogoBox box;
        box.m_logo.m_strPicturePath = c.path;
        box.CollapseFilePaths(markers);
        EXPECT_EQ(box.m_logo.m_strPicturePath, c.collapsed) << c.path;
    }
}

class LogoBoxDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DefineRecordTypesForTests();
        InstallOutputLayer();
        InstallFormsLayer();
    }
    void SetUp() override { m_doc = NewDatabase(); }

    std::unique_ptr<CKnDoc> m_doc;
};

TEST_F(LogoBoxDatabase, LogosAreDrawnAsThePreferencesAndTheBoxSay)
{
    const CString demoLogo = CombinePath(GetInstallFolder(), "DemoLogo.qgf");
    // Both flags are on, so the first box gets the split form with the picture in cell 5 and the
    // text in cell 8. The guard has to live until the boxes are prepared, because the default mode
    // reads the globals.
    DefaultLogoPreferences preferences(TRUE, TRUE, demoLogo, "{b+}Dralec{b-} Goats, since 1987");
    BoxCanvas canvas(850, 800, 100);
    CReg* animals = &m_doc->GetAnimals();
    const DWORD record = AddAnimal(*m_doc, "Dralec Minstrel");
    TestBoxForm form(100, 850, 800, 25);
    // The boxes are 2 inches high, so tops at 0.25, 2.5 and 4.75 inches leave gaps of a quarter
    // inch. The last ends at 6.75 inches, or 675 of the 800 units, and no box's ink counts for
    // another.
    const char* const tops[] = {"p0:aa0.25 in", "p0:aa2.5 in", "p0:aa4.75 in"};
    CLogoBox* boxes[3] = {};
    for (int i = 0; i < 3; i++) {
        boxes[i] = form.Add(new CLogoBox, i + 1);
        boxes[i]->m_data.m_horzPos.LoadFromString("p0:aa0.5 in");
        boxes[i]->m_data.m_vertPos.LoadFromString(tops[i]);
        boxes[i]->m_data.m_width.SetFixed(BoxInches(7));
        boxes[i]->m_data.m_height.SetFixed(BoxInches(2));
        boxes[i]->m_data.m_frame.SetSingleLine(BoxInches(0.02), BoxInches(0.05), RGB(0, 0, 0));
    }
    boxes[1]->m_logo.m_nMode = LOGO_MODE_PICTURE;
    boxes[1]->m_logo.m_strPicturePath = "DecorativeText/PedigreeCertificate/OneLine/Fancy-01.qgf";
    // The picture is named relative to the program's folder, so it's made whole before the box is
    // prepared.
    boxes[1]->ExpandFilePaths();
    boxes[2]->m_logo.m_nMode = LOGO_MODE_CUSTOM;
    boxes[2]->m_logo.m_customText.SetCell(0, "Default", "{h+20%}<Name>");
    for (CLogoBox* box : boxes)
        box->PrepareForRecord(animals, record);
    EXPECT_NE(boxes[0]->m_slots.m_astrPrepared[8].Find("Dralec{b-} Goats"), -1)
        << static_cast<const char*>(boxes[0]->m_slots.m_astrPrepared[8]);
    EXPECT_NE(boxes[0]->m_slots.m_astrPrepared[5].Find("DemoLogo.qgf"), -1);
    EXPECT_NE(boxes[2]->m_slots.m_astrPrepared[0].Find("Dralec Minstrel"), -1);
    // Solving sets each box's m_rect, which the measuring, the drawing and the ink checks below
    // all read.
    ASSERT_TRUE(form.Solve(animals, canvas.DC()));
    for (CLogoBox* box : boxes) {
        // The insets must be known before measuring, as the content width is the box width less
        // the left and right insets.
        box->m_frameInsets = box->m_data.m_frame.GetInsets(100, 100);
        const CRect rect = box->m_rect;
        box->MeasureContent(animals, &form, canvas.DC(),
                            rect.Width() - box->m_frameInsets.left - box->m_frameInsets.right, -1, -1, -1);
        box->DrawBackgroundAndFrame(animals, canvas.DC(), 0, 0, rect, canvas.Rect(), 9, 0, rect);
    }
    canvas.SavePng("logo_boxes");
    const CRect& first = boxes[0]->m_rect;
    // Cell 5's picture is looked for in the upper right quarter and cell 8's text in the lower
    // left. The margin of 8 units keeps the frame out of the count: its lengths of 0.02 and 0.05
    // inch come to 7 units at 100 per inch.
    const CRect northEast(first.CenterPoint().x, first.top + 8, first.right - 8, first.CenterPoint().y);
    const CRect southWest(first.left + 8, first.CenterPoint().y, first.CenterPoint().x, first.bottom - 8);
    EXPECT_GT(canvas.Ink(northEast), 500) << "the default logo's picture";
    EXPECT_GT(canvas.Ink(southWest), 100) << "the default logo's text";
    EXPECT_GT(canvas.Ink(boxes[1]->m_rect), 2000) << "the decorative text";
    EXPECT_GT(canvas.Ink(boxes[2]->m_rect), 300) << "the custom text";
}

} // namespace
