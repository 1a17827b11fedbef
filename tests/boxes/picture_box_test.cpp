// Picture boxes: the label and picture code they put in the centre area, the
// field prefix, their text forms, and a record's picture drawn scaled into the
// box; a picture name that is a fifo, a folder or a device is refused at once
// and the box shows no picture.
#include "boxes/picture_box.h"

#include "box_test_support.h"
#include "foundation/file_locations.h"
#include "foundation/path_utils.h"
#include "foundation/string_array_codec.h"
#include "render/image.h"
#include "render/output_layer.h"
#include "tests/records/records_test_util.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Follows a picture box from its settings to ink on a canvas. The text tests check the code that
// the label and field prefix produce, and the form tests pack and unpack the settings, older
// layouts included. The path test asks the image loader directly which kinds of file it accepts.
// The database test joins these: a record's picture name is put into the prepared code, the box is
// laid out, measured and drawn, and the ink is counted. A named pipe stands in for a picture in
// two tests, where a loader that opened it would hang rather than fail.
CString PackPicture(std::initializer_list<CString> items)
{
    CStringArray array;
    for (const CString& item : items)
        array.Add(item);
    return EncodeStringArray(array);
}

// Relative to the program's folder. The path test passes it to the loader as it stands, while the
// database test joins it to the folder first.
const char* const GOAT_PICTURE = "SamplePictures/SampleGoat.qgf";

TEST(PictureBoxText, TheLabelComesAboveThePictureCode)
{
    // The prefix goes in after the "<" of each field, in the label as well as in the picture code:
    // with "Dam", "<Name>" becomes "<DamName>" and the code asks for "<DamPictureFileName>". A
    // backslash before a field doesn't stop this, so "\<x>" becomes "\<Damx>". An empty label adds
    // neither the label style nor a line break.
    struct Case {
        const char* label;
        const char* prefix;
        const char* centre;
    } cases[] = {
        {"", "", "[e*** Picture Not Given For This Animal ***,{p%},[u[m<PictureFileName>]]]"},
        {"", "Sire", "[e*** Picture Not Given For This Animal ***,{p%},[u[m<SirePictureFileName>]]]"},
        {"Photo of <Name>", "",
         "{fPicture Label}Photo of <Name>\r\n[e*** Picture Not Given For This Animal "
         "***,{p%},[u[m<PictureFileName>]]]"},
        {"<Name> \\<x>", "Dam",
         "{fPicture Label}<DamName> \\<Damx>\r\n"
         "[e*** Picture Not Given For This Animal ***,{p%},[u[m<DamPictureFileName>]]]"},
    };
    for (const Case& c : cases) {
        CPictureBoxData data;
        data.m_strLabel = c.label;
        CTextArea area;
        data.BuildTextArea(area, c.prefix);
        EXPECT_EQ(area.m_astrTexts[0], c.centre) << c.label;
        EXPECT_EQ(area.m_astrStyleNames[0], "Default");
        // Label and picture share cell 0, so the other cells must stay empty.
        for (int cell = 1; cell < TEXT_AREA_CELLS; cell++) {
            EXPECT_EQ(area.m_astrTexts[cell], "") << cell;
        }
    }
}

TEST(PictureBoxForm, WrittenAndReadBackAlike)
{
    CPictureBox full;
    // The values differ from a fresh box's, so a field dropped in writing or reading can show up
    // in the comparison.
    full.m_data.m_nId = 3;
    full.m_picture.m_strLabel = "The <Name>";
    full.m_picture.m_nPictureNumber = 4;
    full.m_strFieldPrefix = "Father";
    const CPictureBox fresh;
    for (const CPictureBox* box : {&fresh, static_cast<const CPictureBox*>(&full)}) {
        const CPictureBox& source = *box;
        const CString text = source.SaveToString();
        std::unique_ptr<CBox> read(CreateBoxOfKind('p'));
        ASSERT_NE(read, nullptr);
        ASSERT_TRUE(read->LoadFromString(text));
        EXPECT_TRUE(read->IsEqual(&source));
        EXPECT_EQ(read->SaveToString(), text);
        std::unique_ptr<CCloneableObject> clone(source.Clone());
        EXPECT_TRUE(source.IsEqual(clone.get()));
    }
    EXPECT_EQ(CPictureBox().m_data.m_strName, "Picture");
    CPictureBox reset(full);
    // Starts from the full box, so label, number 4 and prefix all have to go back to their
    // defaults for the result to equal a fresh box.
    reset.Reset();
    EXPECT_TRUE(reset.IsEqual(&fresh)) << "number 1, no label, no prefix, named Picture";
}

TEST(PictureBoxForm, OlderAndBadDataForms)
{
    // Version "a" has two items, "b" adds the picture number and "c" adds the label, so the count
    // must fit the letter. Numbers 0 and 5 are refused. A refused text still expects number 1 and
    // an empty label, because a failed load leaves the defaults and not the old values.
    struct Case {
        const char* why;
        CString text;
        BOOL read;
        int number;
        const char* label;
    } cases[] = {
        {"a: kind only", PackPicture({"a", "i"}), TRUE, 1, ""},
        {"b: with number", PackPicture({"b", "u", "3"}), TRUE, 3, ""},
        {"c: with label", PackPicture({"c", "c", "2", "Photo"}), TRUE, 2, "Photo"},
        {"b: number 0", PackPicture({"b", "i", "0"}), FALSE, 1, ""},
        {"b: number 5", PackPicture({"b", "i", "5"}), FALSE, 1, ""},
        {"c: number not a number", PackPicture({"c", "i", "two", "x"}), FALSE, 1, ""},
        {"a with 3 items", PackPicture({"a", "i", "1"}), FALSE, 1, ""},
        {"c with 3 items", PackPicture({"c", "i", "1"}), FALSE, 1, ""},
        {"bad kind", PackPicture({"c", "q", "1", ""}), FALSE, 1, ""},
        {"unknown version", PackPicture({"d", "i", "1", ""}), FALSE, 1, ""},
    };
    for (const Case& c : cases) {
        CPictureBoxData data;
        // Values that no failing row expects, so a load that returned early without clearing them
        // would be noticed.
        data.m_nPictureNumber = 3;
        data.m_strLabel = "old";
        EXPECT_EQ(data.LoadFromString(c.text), c.read) << c.why;
        EXPECT_EQ(data.m_nPictureNumber, c.number) << c.why;
        EXPECT_EQ(data.m_strLabel, c.label) << c.why;
    }
    // A stored kind is read and then dropped: the box writes kind "i".
    CPictureBox box;
    // The outer text has three items, with no field prefix at the end. It must still be read, and
    // the box then writes a fourth item, which is empty.
    ASSERT_TRUE(box.LoadFromString(PackPicture({"a", CBoxData().SaveToString(), PackPicture({"c", "c", "1", ""})})));
    EXPECT_EQ(box.m_picture.m_nKind, 0);
    CStringArray items, data;
    ASSERT_TRUE(DecodeStringArray(box.SaveToString(), items));
    // Item 2 of the box's text is the picture data, packed once more, so it's decoded separately
    // to reach the kind letter.
    ASSERT_TRUE(DecodeStringArray(items[2], data));
    EXPECT_EQ(data[1], "i");
    EXPECT_EQ(items[3], "");
}

// A folder of the test's own, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder()
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal. If it fails, the path is left empty.
        char pattern[] = "/tmp/stirpex-picture-XXXXXX";
        m_path = ::mkdtemp(pattern) != nullptr ? pattern : "";
    }
    ~ScratchFolder()
    {
        // An empty path means that no folder was made, so there is nothing to remove.
        if (!m_path.empty())
            std::system(("rm -rf '" + m_path + "'").c_str());
    }
    std::string m_path;
};

TEST(PicturePaths, OnlyPlainFilesAreRead)
{
    ScratchFolder scratch;
    ASSERT_FALSE(scratch.m_path.empty());
    // The pipe has a picture's extension, so its name alone gives no reason to refuse it.
    const std::string fifo = scratch.m_path + "/goat.jpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* why;
        std::string path;
        BOOL loads;
    } cases[] = {
        {"the program's own picture", GOAT_PICTURE, TRUE},
        {"a fifo (opening it for reading would wait for a writer)", fifo, FALSE},
        {"a folder", scratch.m_path, FALSE},
        {"a device", "/dev/zero", FALSE},
        {"a missing file", scratch.m_path + "/none.png", FALSE},
        {"no name", "", FALSE},
    };
    for (const Case& c : cases) {
        CImage image;
        // The call has to return at once for each refused name. Opening the pipe would wait for a
        // writer, and reading /dev/zero would never reach an end, so the file's kind must be
        // checked before its contents are read.
        EXPECT_EQ(image.Load(c.path.c_str(), 96, 96, 1.0, 0, FALSE, 0, 0xFF000000, 0.0, FALSE), c.loads) << c.why;
    }
}

class PictureBoxDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DefineRecordTypesForTests();
        InstallOutputLayer();
    }
    void SetUp() override { m_doc = NewDatabase(); }

    DWORD AddWithPicture(const char* name, const std::string& picture)
    {
        const DWORD record = AddAnimal(*m_doc, name);
        Update(*m_doc, m_doc->GetAnimals(), record,
               [&](CEnt& ent) { ent.SetTextField(a_strpath_picture, picture.c_str()); });
        return record;
    }

    // The box laid out 3 by 2.5 inches on a page at 100 units per inch and
    // drawn for the record.
    void Draw(BoxCanvas& canvas, CPictureBox*& box, DWORD record, int left)
    {
        // Each box gets a form of its own, so the three don't affect one another's layout, and all
        // are solved at the left edge.
        TestBoxForm form(100, 850, 400, 25);
        box = form.Add(new CPictureBox, 1);
        box->m_data.m_horzPos.LoadFromString("p0:aa0 in");
        box->m_data.m_vertPos.LoadFromString("p0:aa0.5 in");
        box->m_data.m_width.SetFixed(BoxInches(3));
        box->m_data.m_height.SetFixed(BoxInches(2.5));
        box->m_data.m_frame.SetSingleLine(BoxInches(0.02), BoxInches(0.05), RGB(0, 0, 0));
        box->m_picture.m_strLabel = "<Name>";
        CReg* animals = &m_doc->GetAnimals();
        box->PrepareForRecord(animals, record);
        ASSERT_TRUE(form.Solve(animals, canvas.DC()));
        // Done after solving, because the layout would set the rectangle again. Boxes are 300
        // units wide, so offsets of 0, 310 and 620 leave gaps of 10 and end at 920 on the 950 wide
        // canvas.
        box->m_rect.OffsetRect(left, 0);
        box->m_frameInsets = box->m_data.m_frame.GetInsets(100, 100);
        const CRect rect = box->m_rect;
        box->MeasureContent(animals, &form, canvas.DC(),
                            rect.Width() - box->m_frameInsets.left - box->m_frameInsets.right, -1, -1, -1);
        box->DrawBackgroundAndFrame(animals, canvas.DC(), 0, 0, rect, canvas.Rect(), 9, 0, rect);
        // The form goes away at the end of this method. Ownership of its box passes to the
        // fixture, so the pointer handed back through the parameter stays valid for the caller's
        // checks.
        m_boxes.emplace_back(form.m_boxes.front().release());
    }

    std::unique_ptr<CKnDoc> m_doc;
    // Keeps the drawn boxes alive until the test ends.
    std::vector<std::unique_ptr<CBox>> m_boxes;
};

TEST_F(PictureBoxDatabase, TheRecordsPictureIsDrawnAndABadOneIsNot)
{
    ScratchFolder scratch;
    const std::string fifo = scratch.m_path + "/photo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Record pictures named without a folder are looked for in the picture folder.
    const DWORD withPicture =
        AddWithPicture("Dralec Minstrel", static_cast<const char*>(CombinePath(GetInstallFolder(), GOAT_PICTURE)));
    const DWORD withFifo = AddWithPicture("Dralec Fifo", fifo);
    const DWORD without = AddAnimal(*m_doc, "Dralec Nopicture");

    BoxCanvas canvas(950, 400, 100);
    CPictureBox* boxes[3] = {};
    Draw(canvas, boxes[0], withPicture, 0);
    Draw(canvas, boxes[1], withFifo, 310);
    Draw(canvas, boxes[2], without, 620);
    canvas.SavePng("picture_boxes");

    // The prepared text must already hold the file name, so a failure here points to the field
    // filling and not to the drawing.
    EXPECT_NE(boxes[0]->m_slots.m_astrPrepared[0].Find("SampleGoat.qgf"), -1)
        << static_cast<const char*>(boxes[0]->m_slots.m_astrPrepared[0]);
    EXPECT_NE(boxes[2]->m_slots.m_astrPrepared[0].Find("*** Picture Not Given For This Animal ***"), -1)
        << static_cast<const char*>(boxes[2]->m_slots.m_astrPrepared[0]);
    // Below the label line: the goat fills much of its box, the fifo draws nothing.
    auto lower = [](const CRect& rect) {
        // For a box of 300 by 250 units this leaves 280 by 180, or 50400 units in all: the top 60
        // skip the label and the 10 at the other sides skip the frame. The goat has to ink about a
        // tenth of that, while the pipe's box may show less than 200. The third box isn't counted,
        // as it prints its message there.
        return CRect(rect.left + 10, rect.top + 60, rect.right - 10, rect.bottom - 10);
    };
    EXPECT_GT(canvas.Ink(lower(boxes[0]->m_rect)), 5000);
    EXPECT_LT(canvas.Ink(lower(boxes[1]->m_rect)), 200);
}

} // namespace
