// Text boxes on a database: their field names replaced for the record shown,
// terms expanded, and their text laid out in the database's own text styles.
#include "boxes/simple_text_box.h"
#include "boxes/text_box.h"

#include "box_test_support.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "render/output_layer.h"
#include "render/text_style.h"
#include "tests/records/records_test_util.h"

#include <gtest/gtest.h>

namespace {

class TextBoxDatabase : public ::testing::Test {
protected:
    // Record types and the output layer are set up once for the whole suite, while each test gets
    // its own database with one animal in it.
    static void SetUpTestSuite()
    {
        DefineRecordTypesForTests();
        InstallOutputLayer();
    }
    void SetUp() override
    {
        m_doc = NewDatabase();
        m_sovereign = AddAnimal(*m_doc, "Dralec Sovereign");
        ASSERT_NE(m_sovereign, NO_RECORD);
    }

    std::unique_ptr<CKnDoc> m_doc;
    DWORD m_sovereign = NO_RECORD;
};

TEST_F(TextBoxDatabase, FieldNamesAreReplacedForARecordInUse)
{
    CTextBox box;
    box.m_textData.m_textArea.m_astrTexts[0] = "Pedigree of <Name>";
    box.m_textData.m_textArea.m_astrTexts[8] = "\\<Name> stays";
    CReg& animals = m_doc->GetAnimals();
    struct Case {
        const char* why;
        CReg* reg;
        DWORD record;
        const char* centre;
    } cases[] = {
        {"the record shown", &animals, m_sovereign, "Pedigree of Dralec Sovereign"},
        {"no record", &animals, BOX_NO_RECORD, "Pedigree of "},
        {"a record not in use", &animals, m_sovereign + 40, "Pedigree of <Name>"},
        {"a number beyond the records", &animals, 0x200000, "Pedigree of <Name>"},
        {"no register", nullptr, m_sovereign, "Pedigree of <Name>"},
    };
    // One box serves every case, so preparing has to start from m_textData each time and leave it
    // unchanged: after "no record" has blanked the name, the next case shows <Name> again.
    // BOX_NO_RECORD blanks a field, whereas an unused number or a missing register leaves the
    // field name as written.
    for (const Case& c : cases) {
        box.PrepareForRecord(c.reg, c.record);
        EXPECT_EQ(box.m_slots.m_astrPrepared[0], c.centre) << c.why;
        EXPECT_EQ(box.m_slots.m_astrPrepared[3], "") << c.why;
    }
    box.PrepareForRecord(&animals, m_sovereign);
    EXPECT_EQ(box.m_slots.m_astrPrepared[8].Find("Dralec"), -1) << "an escaped field name is kept";
}

// The single text goes into the slot numbered by its anchor, here 3, and the other eight stay
// empty. The word that replaces ~Animal~ is not fixed here, so the test looks for a leftover "~"
// instead.
TEST_F(TextBoxDatabase, ASimpleTextExpandsItsTerms)
{
    CSimpleTextBox box("Title");
    box.m_textData.m_strText = "~Animal~: <Name>";
    box.m_textData.m_nAnchor = 3;
    box.PrepareForRecord(&m_doc->GetAnimals(), m_sovereign);
    const CString prepared = box.m_slots.m_astrPrepared[3];
    EXPECT_EQ(prepared.Find('~'), -1) << static_cast<const char*>(prepared);
    EXPECT_NE(prepared.Find("Dralec Sovereign"), -1) << static_cast<const char*>(prepared);
    for (int cell = 0; cell < TEXT_AREA_CELLS; cell++) {
        if (cell != 3) {
            EXPECT_EQ(box.m_slots.m_astrPrepared[cell], "") << cell;
        }
    }
}

TEST_F(TextBoxDatabase, TextIsLaidOutInTheDatabasesStyles)
{
    BoxCanvas canvas(400, 300, 100);
    CTextBox box;
    box.m_textData.m_textArea.m_astrTexts[1] = "Sovereign";
    box.m_textData.m_textArea.m_astrStyleNames[1] = "Box Heading";
    CReg* animals = &m_doc->GetAnimals();
    CRegDocConfigObjectMapMgr* styles = m_doc->GetTextStyles();
    styles->SetObject("Box Heading", "Arial,10", TEXT_STYLE_OBJECT_VALUE);
    box.PrepareForRecord(animals, m_sovereign);
    const CSize small = box.MeasureContent(animals, nullptr, canvas.DC(), 400, -1, -1, -1);
    // The style changes after preparing, and the box is measured again without a new
    // PrepareForRecord, so styles have to be looked up when measuring. Going from 10 to 30 points
    // should roughly triple the size; asking for more than double leaves room for rounding and
    // letter shapes.
    styles->SetObject("Box Heading", "Arial,30,Bold", TEXT_STYLE_OBJECT_VALUE);
    const CSize large = box.MeasureContent(animals, nullptr, canvas.DC(), 400, -1, -1, -1);
    EXPECT_GT(small.cy, 0);
    EXPECT_GT(large.cy, 2 * small.cy);
    EXPECT_GT(large.cx, 2 * small.cx);
}

} // namespace
