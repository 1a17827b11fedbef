// The record-details template: its one fixed layout, the five styles registered as the
// built-in forms "Record Details - <style>", the record's mark-up for the style in the
// form's "Text" box, and the lines a breeder sees when the form is printed.
#include "document/document_hooks.h"
#include "forms/doc_form_print_dlg.h"
#include "forms/ent_details_doc_form_template.h"
#include "forms/forms_layer.h"
#include "forms/special_field_codes.h"
#include "tests/records/records_test_util.h"
#include "tests/support/window_pictures.h"

#include "fields/ent_config.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/printers.h"
#include "records/record_types.h"
#include "render/output_layer.h"
#include "storage/ent.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <string>

namespace {

// Prints record-details forms through the print dialog to a PDF and searches the text that
// pdftotext extracts from it. The PDF's path travels through the file-scope string
// g_strDetailsPdf, because the output path provider is a plain function pointer and cannot capture
// a test's temporary folder; a test must set the string before it prints. The fixture installs the
// layers once for the suite, and after each test it takes back the modal answer, the path provider
// and the print date, which would otherwise reach the next test.
std::string g_strDetailsPdf;
CString DetailsPdfPath(LPCTSTR) { return CString(g_strDetailsPdf.c_str()); }

std::string DetailsPdfText(const std::string& path)
{
    QProcess tool;
    tool.start("pdftotext", {QString::fromStdString(path), "-"});
    // Blocks for up to 60 seconds, so that the read below gets the tool's whole output; the "-"
    // argument sends the text to standard output instead of a file.
    tool.waitForFinished(60000);
    return tool.readAllStandardOutput().toStdString();
}

class RecordDetailsForms : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DefineRecordTypesForTests();
        InstallOutputLayer();
        InstallFormsLayer();
    }
    void TearDown() override
    {
        AfxSetUnansweredModalResult(FALSE);
        AfxSetPdfOutputPathProvider(nullptr);
        SetRememberedPrintDate(CDate());
    }
};

TEST_F(RecordDetailsForms, TheFiveStylesAreTheBuiltInFormsOnPortraitPaper)
{
    EXPECT_TRUE(IsDocumentFormsLayerInstalled());
    CEntConfig config;
    AddRecordDetailsForms(config);
    // The cast gives null both for a missing name and for a template of another class, so the
    // assertion below covers both before the pointer is used.
    auto* pTemplate = dynamic_cast<CEntDetailsDocFormTemplate*>(config.FindTemplateByName(0, "Record Details"));
    ASSERT_NE(nullptr, pTemplate);
    EXPECT_EQ(43, pTemplate->m_nDefaultImageIndex);
    EXPECT_EQ(0, pTemplate->m_nTemplateFlag);
    EXPECT_STREQ("Record Details Wizard", pTemplate->GetWizardCaption(TRUE));
    EXPECT_STREQ("Record Details Template Wizard", pTemplate->GetWizardCaption(FALSE));
    CDocForm fixed;
    ASSERT_TRUE(fixed.LoadFromString(pTemplate->GetLayoutText("Fixed")));
    EXPECT_STREQ("Default-Portrait", fixed.m_data.m_strPrinterConfigName);
    ASSERT_NE(nullptr, fixed.GetTextBox());

    const char* const names[] = {"Record Details - General", "Record Details - Admin", "Record Details - All Details",
                                 "Record Details - Notes", "Record Details - User Defined Fields"};
    ASSERT_EQ(5, config.GetFormTemplateEntryCount(0));
    // An entry's position is also its style number: entry 3 is "Notes" and must carry variant 3,
    // the number BuildContent takes in the next test.
    for (int i = 0; i < 5; ++i) {
        CString formName, entryName, printer;
        // Starts at a value that no entry has, so a call that left it alone would fail the
        // comparison.
        DWORD variant = 99;
        config.GetFormTemplateInfo(0, i, nullptr, nullptr, &entryName, &variant, &printer, nullptr, nullptr, &formName);
        EXPECT_STREQ(names[i], formName);
        EXPECT_STREQ("Fixed", entryName);
        EXPECT_STREQ("Default-Portrait", printer);
        EXPECT_EQ(DWORD(i), variant);
    }
}

TEST_F(RecordDetailsForms, EachStylePrintsTheRecordsOwnLines)
{
    auto pDoc = NewDatabase();
    CReg& animals = pDoc->GetAnimals();
    const DWORD nRecord = StoreNew(*pDoc, animals, [](CEnt& ent) {
        ent.SetTextField(a_str_name, "Fernhill Juniper");
        ent.SetTextField(a_str_breed, "Welsh Cob");
        ent.SetTextField(g_strmulti_notes, "Quiet in harness");
    });
    // The three texts tell the styles apart: the name is in each of them, the breed in 0 and 2,
    // the notes in 2 and 3.
    const struct {
        int style;
        std::vector<const char*> shown;
        std::vector<const char*> notShown;
    } cases[] = {
        {0, {"Fernhill Juniper", "Welsh Cob"}, {"Quiet in harness"}},
        {2, {"Fernhill Juniper", "Welsh Cob", "Quiet in harness"}, {}},
        {3, {"Fernhill Juniper", "Quiet in harness"}, {"Welsh Cob"}},
    };
    QTemporaryDir folder;
    // One path serves each style, so a later print replaces the file and its text has to be read
    // within the same pass.
    g_strDetailsPdf = folder.filePath("details.pdf").toStdString();
    AfxSetPdfOutputPathProvider(&DetailsPdfPath);
    // Message boxes that come up while printing are answered with OK instead of waiting for a
    // user.
    AfxSetUnansweredModalResult(TRUE, IDOK);
    CEntDetailsDocFormTemplate details;
    for (const auto& c : cases) {
        SCOPED_TRACE(GetRecordDetailsStyleName(c.style));
        CDocForm form;
        ASSERT_TRUE(form.LoadFromString(details.GetLayoutText("Fixed")));
        details.BuildContent(&animals, form, c.style, nullptr);
        ASSERT_NE(nullptr, form.GetTextBox());
        // The box still holds the mark-up with its field codes; they are replaced by the record's
        // values only for printing, which the search for "<Name>" below confirms.
        EXPECT_STREQ(animals.GetPrototype()->GetDetailsMarkup(FALSE, c.style), form.GetTextBox()->m_textData.m_strText);

        // The form goes in as its saved string, so the print also depends on SaveToString keeping
        // the text just built.
        CDocFormPrintDlg print(IDD_PRINT_FORM, pDoc.get(), "Record Details", form.SaveToString(), animals.GetIndex(0),
                               nRecord, FORM_PRINT_DISPLAYED_RECORD);
        ASSERT_TRUE(print.SetUpPrinter());
        ASSERT_TRUE(print.RunPrint());
        const std::string text = DetailsPdfText(g_strDetailsPdf);
        for (const char* shown : c.shown)
            EXPECT_NE(std::string::npos, text.find(shown)) << shown << " in " << text;
        for (const char* hidden : c.notShown)
            EXPECT_EQ(std::string::npos, text.find(hidden)) << hidden << " in " << text;
        EXPECT_EQ(std::string::npos, text.find("<Name>")) << text;
        // Leaves a picture of the page for a person to look at; no expectation depends on it.
        QProcess::execute("pdftoppm",
                          {"-png", "-r", "60", "-singlefile", QString::fromStdString(g_strDetailsPdf),
                           QString::fromStdString(PicturePath("record-details-style-" + std::to_string(c.style)))});
    }
}

TEST_F(RecordDetailsForms, ATemplateAskedForNoTextLeavesTheBoxEmpty)
{
    auto pDoc = NewDatabase();
    CEntDetailsDocFormTemplate details;
    CDocForm form;
    ASSERT_TRUE(form.LoadFromString(details.GetLayoutText("Fixed")));
    // The contacts register yields no text for style 0. The box must stay in the form with an
    // empty string, so its presence is asserted before its text.
    details.BuildContent(&pDoc->GetContacts(), form, 0, nullptr);
    ASSERT_NE(nullptr, form.GetTextBox());
    EXPECT_STREQ("", form.GetTextBox()->m_textData.m_strText);
}

} // namespace
