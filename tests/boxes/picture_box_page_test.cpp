// The picture box's "Picture" page driven as a user would: Box Properties
// opens on it with the note on where a picture is chosen and the picture
// number hidden; the preview shows the picture of the record the sheet was
// opened on (of the related record with a prefix), nothing without one; the
// label is trimmed, given to the box on OK and printed above the picture.
#include "boxes/picture_box.h"
#include "boxes/picture_box_page.h"
#include "forms/doc_form.h"
#include "foundation/file_locations.h"
#include "foundation/path_utils.h"
#include "render/output_layer.h"
#include "tests/boxes/box_page_fixture.h"
#include "tests/fields_ui/dialog_test_util.h"
#include "tests/records/records_test_util.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// Opens the real property sheet on a picture box and works its page from a callback while the
// sheet is up. The fixture places one box on a form; each test sets that box up, calls EditFor,
// and copies what the page shows into local variables, because the page is there to be read while
// the callback runs. The callback ends the sheet with OK or Cancel, and the test then checks the
// copies, the box and whether the edit counted as a change.
const char* const PAGE_GOAT_PICTURE = "SamplePictures/SampleGoat.qgf";

class PictureBoxPageTest : public BoxPageFixture<CPictureBox, CPictureBoxPage> {
protected:
    static void SetUpTestSuite()
    {
        DefineRecordTypesForTests();
        InstallOutputLayer();
    }
    void SetUp() override
    {
        m_doc = NewDatabase();
        PlaceBox(new CPictureBox, 4, 3);
    }

    // The animal is added first and its picture name stored by a second update. An empty name
    // gives a record without a picture, and the sire links the record to a father for the prefix
    // test.
    DWORD AddWithPicture(const char* name, const char* picture, DWORD sire = NO_RECORD)
    {
        const DWORD record = AddAnimal(*m_doc, name, 1, sire);
        Update(*m_doc, m_doc->GetAnimals(), record, [&](CEnt& ent) { ent.SetTextField(a_strpath_picture, picture); });
        return record;
    }
    // Box Properties for the record of the animals.
    BOOL EditFor(DWORD record, std::function<int(CWnd* sheet, CPictureBoxPage* page)> action)
    {
        // Without a record there is no table to look in either, so a null table goes with
        // BOX_NO_RECORD.
        return Edit(std::move(action), record != BOX_NO_RECORD ? &m_doc->GetAnimals() : nullptr, record);
    }

    std::unique_ptr<CKnDoc> m_doc;
};

TEST_F(PictureBoxPageTest, OpensOnThePageWithTheNoteAndTheNumberHidden)
{
    m_pBox->m_picture.m_strLabel = "Photograph";
    CString tab, label, note;
    // These start as the opposite of what is expected, so the test fails if the callback never
    // runs.
    BOOL numberShown = TRUE, spinShown = TRUE, ready = TRUE, picture = TRUE;
    std::string repeated;
    BOOL changed = EditFor(BOX_NO_RECORD, [&](CWnd* sheet, CPictureBoxPage* page) {
        tab = page->GetTabText();
        label = ItemText(page, IDC_PICTURE_LABEL);
        note = ItemText(page, IDC_PICTURE_NOTE);
        numberShown = page->GetDlgItem(IDC_PICTURE_NUMBER)->IsWindowVisible();
        spinShown = page->GetDlgItem(IDC_PICTURE_NUMBER_SPIN)->IsWindowVisible();
        ready = page->m_bReady;
        picture = page->m_preview.HasPicture();
        KeepPicture(page, "picture-box-page");
        repeated = RepeatedMnemonics(page);
        return PressOk(sheet);
    });
    // OK was pressed, but nothing on the page had been altered, so the edit must not count as a
    // change.
    EXPECT_FALSE(changed);
    EXPECT_STREQ("Picture", tab);
    EXPECT_STREQ("Photograph", label);
    EXPECT_EQ(0, note.Find("NOTE: The file name of the picture that is displayed in a 'picture box' is stored within "
                           "each animal record."))
        << static_cast<const char*>(note);
    EXPECT_EQ(-1, note.Find('~'));
    EXPECT_FALSE(numberShown);
    EXPECT_FALSE(spinShown);
    EXPECT_FALSE(ready) << "no record, no preview";
    EXPECT_FALSE(picture);
    EXPECT_EQ("", repeated);
}

TEST_F(PictureBoxPageTest, ThePreviewShowsTheRecordsOrTheRelatedRecordsPicture)
{
    const CString goat = CombinePath(GetInstallFolder(), PAGE_GOAT_PICTURE);
    const DWORD sire = AddWithPicture("Dralec Sovereign", goat);
    const DWORD son = AddWithPicture("Dralec Minstrel", "", sire);
    // The son has no picture of his own: without a prefix the preview is ready but empty, and with
    // "Father" the same record leads to the sire's goat.
    const struct {
        const char* prefix;
        DWORD record;
        const char* shown;
        BOOL picture;
    } cases[] = {
        {"", sire, goat, TRUE},
        {"", son, "", FALSE},
        {"Father", son, goat, TRUE},
    };
    for (const auto& c : cases) {
        m_pBox->m_strFieldPrefix = c.prefix;
        CString shown;
        // Starting from the opposite of the expected value makes a callback that never ran show up
        // as a failure.
        BOOL ready = FALSE, picture = !c.picture;
        EditFor(c.record, [&](CWnd*, CPictureBoxPage* page) {
            shown = page->m_strShownPicture;
            ready = page->m_bReady;
            picture = page->m_preview.HasPicture();
            // Of the three cases, this holds just for the sire without a prefix, so one screen
            // picture is kept.
            if (c.picture && *c.prefix == '\0')
                KeepPicture(page, "picture-box-page-preview");
            // Leaving by Cancel keeps the box as it was, so the prefix set at the top of the loop
            // is all that differs between cases.
            return IDCANCEL;
        });
        EXPECT_TRUE(ready) << c.prefix << c.record;
        EXPECT_STREQ(c.shown, shown) << c.prefix << c.record;
        EXPECT_EQ(c.picture, picture) << c.prefix << c.record;
    }
}

TEST_F(PictureBoxPageTest, TheTrimmedLabelIsGivenToTheBoxAndPrinted)
{
    BOOL changed = EditFor(BOX_NO_RECORD, [&](CWnd*, CPictureBoxPage* page) {
        page->SetDlgItemText(IDC_PICTURE_LABEL, "Not kept");
        return IDCANCEL;
    });
    EXPECT_FALSE(changed);
    // The label typed before Cancel must not have reached the box, which also gives the second
    // edit an empty label to start from.
    EXPECT_TRUE(m_pBox->m_picture.m_strLabel.IsEmpty());

    changed = EditFor(BOX_NO_RECORD, [&](CWnd* sheet, CPictureBoxPage* page) {
        page->SetDlgItemText(IDC_PICTURE_LABEL, "  Champion Photograph  ");
        return PressOk(sheet);
    });
    EXPECT_TRUE(changed);
    EXPECT_STREQ("Champion Photograph", m_pBox->m_picture.m_strLabel);
    // The number control is hidden on the page, so pressing OK has to leave the box's picture
    // number at its default of 1.
    EXPECT_EQ(1, m_pBox->m_picture.m_nPictureNumber);

    // The folder is deleted with its contents when this object goes out of scope, so the PDF is
    // written and read while it lives.
    QTemporaryDir folder;
    const std::string pdf = folder.filePath("picture.pdf").toStdString();
    PrintFormToPdf(m_form, pdf);
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Champion Photograph"), std::string::npos) << text;
}

} // namespace
