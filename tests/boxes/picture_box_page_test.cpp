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
#include "tests/boxes/box_test_support.h"
#include "tests/fields/dialog_test_util.h"
#include "tests/records/records_test_util.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

const char* const PAGE_GOAT_PICTURE = "SamplePictures/SampleGoat.qgf";

class PictureBoxPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DefineRecordTypesForTests();
        InstallOutputLayer();
    }
    void SetUp() override
    {
        AfxClearModalAnswers();
        AfxSetUnansweredModalResult(TRUE, IDCANCEL);
        m_nUnansweredBefore = AfxGetUnansweredModalCount();
        m_doc = NewDatabase();
        m_pBox = new CPictureBox;
        m_pBox->m_data.m_horzPos.LoadFromString("p0:aa1 in");
        m_pBox->m_data.m_vertPos.LoadFromString("p0:aa1 in");
        m_pBox->m_data.m_width.SetFixed(BoxInches(4));
        m_pBox->m_data.m_height.SetFixed(BoxInches(3));
        m_form.AddBox(m_pBox);
        m_names.Add(m_pBox->m_data.m_strName);
        m_ids.Add(static_cast<DWORD>(m_pBox->m_data.m_nId));
    }
    void TearDown() override
    {
        AfxClearModalAnswers();
        EXPECT_EQ(m_nUnansweredBefore, AfxGetUnansweredModalCount()) << AfxGetAnsweredModalTexts().GetSize();
        AfxSetUnansweredModalResult(FALSE);
    }

    DWORD AddWithPicture(const char* name, const char* picture, DWORD sire = NO_RECORD)
    {
        const DWORD record = AddAnimal(*m_doc, name, 1, sire);
        Update(*m_doc, m_doc->GetAnimals(), record, [&](CEnt& ent) { ent.SetTextField(a_strpath_picture, picture); });
        return record;
    }

    // Box Properties on the box for the record; the action runs on the page
    // it opens on.
    BOOL Edit(DWORD record, std::function<int(CWnd* sheet, CPictureBoxPage* page)> action)
    {
        AfxPushModalAnswer("Picture Box Properties", [&](CWnd* sheet) {
            auto* page = dynamic_cast<CPictureBoxPage*>(static_cast<CPropertySheet*>(sheet)->GetActivePage());
            EXPECT_NE(page, nullptr);
            return page != nullptr ? action(sheet, page) : IDCANCEL;
        });
        CReg* animals = record != BOX_NO_RECORD ? &m_doc->GetAnimals() : nullptr;
        return m_pBox->EditProperties(&m_form, animals, record, nullptr, "Form", m_form.SaveToString(), m_names, m_ids);
    }

    std::unique_ptr<CKnDoc> m_doc;
    CDocForm m_form;
    CPictureBox* m_pBox = nullptr;
    int m_nUnansweredBefore = 0;
    CStringArray m_names;
    CDWordArray m_ids;
};

TEST_F(PictureBoxPageTest, OpensOnThePageWithTheNoteAndTheNumberHidden)
{
    m_pBox->m_picture.m_strLabel = "Photograph";
    CString tab, label, note;
    BOOL numberShown = TRUE, spinShown = TRUE, ready = TRUE, picture = TRUE;
    std::string repeated;
    BOOL changed = Edit(BOX_NO_RECORD, [&](CWnd* sheet, CPictureBoxPage* page) {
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
        BOOL ready = FALSE, picture = !c.picture;
        Edit(c.record, [&](CWnd*, CPictureBoxPage* page) {
            shown = page->m_strShownPicture;
            ready = page->m_bReady;
            picture = page->m_preview.HasPicture();
            if (c.picture && *c.prefix == '\0')
                KeepPicture(page, "picture-box-page-preview");
            return IDCANCEL;
        });
        EXPECT_TRUE(ready) << c.prefix << c.record;
        EXPECT_STREQ(c.shown, shown) << c.prefix << c.record;
        EXPECT_EQ(c.picture, picture) << c.prefix << c.record;
    }
}

TEST_F(PictureBoxPageTest, TheTrimmedLabelIsGivenToTheBoxAndPrinted)
{
    BOOL changed = Edit(BOX_NO_RECORD, [&](CWnd*, CPictureBoxPage* page) {
        page->SetDlgItemText(IDC_PICTURE_LABEL, "Not kept");
        return IDCANCEL;
    });
    EXPECT_FALSE(changed);
    EXPECT_TRUE(m_pBox->m_picture.m_strLabel.IsEmpty());

    changed = Edit(BOX_NO_RECORD, [&](CWnd* sheet, CPictureBoxPage* page) {
        page->SetDlgItemText(IDC_PICTURE_LABEL, "  Champion Photograph  ");
        return PressOk(sheet);
    });
    EXPECT_TRUE(changed);
    EXPECT_STREQ("Champion Photograph", m_pBox->m_picture.m_strLabel);
    EXPECT_EQ(1, m_pBox->m_picture.m_nPictureNumber);

    QTemporaryDir folder;
    const std::string pdf = folder.filePath("picture.pdf").toStdString();
    PrintFormToPdf(m_form, pdf);
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Champion Photograph"), std::string::npos) << text;
}

} // namespace
