// Every built-in pedigree layout made into a new form through the pedigree
// wizard with a count of generations chosen on its Details page: the form is
// added to the animal register's forms, keeps the layout's grid and the
// chosen count, and prints to PDF with a title for each of those
// generations and none beyond.
#include "boxes/rect_anc_box.h"
#include "forms/doc_form_print_dlg.h"
#include "forms/form_print_dlg.h"
#include "forms/forms_layer.h"
#include "forms/rect_anc_doc_form_template_sheet.h"
#include "forms/special_field_codes.h"
#include "tests/forms/form_test_support.h"
#include "tests/records/records_test_util.h"
#include "tests/support/window_pictures.h"

#include "fields/field_ids.h"
#include "foundation/generation_words.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/printers.h"
#include "render/output_layer.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include <memory>
#include <string>

namespace {

// One long test runs each "Pedigree" entry of the config through the whole chain: a queued modal
// answer drives the wizard, the finished wizard is turned into form text, the text is stored in
// the register's form maps, and the print dialog turns it into a PDF that is read back as words.
// The fixture sets the process-wide state this relies on and undoes it afterwards. An answer has
// to be queued before its dialog's modal call, since that call returns only once the dialog has
// ended. Each round overwrites the same PDF, so it is read before the next round prints.
std::string g_strWizardFormPdf;
// Reads the path when it is called and ignores its argument, so each print lands in the one file
// the test then opens.
CString WizardFormPdfPath(LPCTSTR) { return CString(g_strWizardFormPdf.c_str()); }

// The first page's words, each run of spaces and line ends made one space.
QString FirstPageText(const std::string& path)
{
    // The final "-" sends the text to standard output. When the tool gives nothing, the result is
    // an empty string, which the check for the last generation's title turns into a failure.
    QProcess tool;
    tool.start("pdftotext", {"-f", "1", "-l", "1", QString::fromStdString(path), "-"});
    tool.waitForFinished(60000);
    // A title may be broken over two lines in the output; with single spaces a plain substring
    // search still finds it.
    static const QRegularExpression space(R"(\s+)");
    return QString::fromUtf8(tool.readAllStandardOutput()).replace(space, " ");
}

class PedigreeWizardForms : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InstallOutputLayer();
        InstallFormsLayer();
        DefineRecordTypesForTests();
        // The forms are added just when the lookup finds no template, so a config that already has
        // them is left as it is.
        if (FindFormTemplate(&GetEntConfig(TRUE), 0, "Pedigree") == nullptr)
            AddAnimalBuiltInForms(GetEntConfig(TRUE));
    }
    void SetUp() override
    {
        g_strWizardFormPdf = PicturePath("pedigree-wizard-form.pdf");
        AfxSetPdfOutputPathProvider(&WizardFormPdfPath);
        AfxSetUnansweredModalResult(TRUE, IDOK);
    }
    // These settings belong to the whole process. Clearing the queue also drops an answer left
    // over when an assertion ended the test early.
    void TearDown() override
    {
        AfxSetUnansweredModalResult(FALSE);
        AfxSetPdfOutputPathProvider(nullptr);
        AfxClearModalAnswers();
    }
};

TEST_F(PedigreeWizardForms, EachBuiltInLayoutMakesAFormThatPrintsTheChosenGenerations)
{
    auto doc = NewDatabase();
    doc->AddSampleData();
    CReg& animals = doc->GetAnimals();
    const CEntConfig* config = animals.GetConfig();
    ASSERT_NE(config, nullptr);
    auto* pedigree = dynamic_cast<CRectAncDocFormTemplate*>(FindFormTemplate(config, 0, "Pedigree"));
    ASSERT_NE(pedigree, nullptr);
    // an animal with a deep pedigree: its father has a father
    CRegIndex* index = animals.GetIndex(0);
    // Takes the first match in index order. The father is tested against NO_RECORD before his own
    // link is read.
    DWORD record = NO_RECORD;
    for (const DWORD candidate : IndexRecords(*index)) {
        const DWORD father = animals.ReadLinkField(candidate, a_refanimal_father);
        if (father != NO_RECORD && animals.ReadLinkField(father, a_refanimal_father) != NO_RECORD) {
            record = candidate;
            break;
        }
    }
    ASSERT_NE(record, NO_RECORD);
    CDocFormMapMgr* forms = GetDocFormCollection(&animals, TRUE);
    ASSERT_NE(forms, nullptr);

    // the count typed on the Details page, by the layout's place in the table
    const int counts[] = {3, 5, 6, 8, 4, 7};
    // Counts the Pedigree entries alone, whereas entry also runs over other templates. It picks
    // the generation count and numbers the stored form.
    int made = 0;
    for (int entry = 0; entry < config->GetFormTemplateEntryCount(0); ++entry) {
        CString templateName, layout, parameter;
        DWORD preset = 0;
        config->GetFormTemplateInfo(0, entry, nullptr, &templateName, &layout, &preset, &parameter, nullptr, nullptr,
                                    nullptr);
        if (templateName != "Pedigree")
            continue;
        // The first layout gets 3 and the second 5; a seventh would wrap round to 3 again.
        const int generations = counts[made % std::size(counts)];
        SCOPED_TRACE(testing::Message() << static_cast<const char*>(layout) << ", " << generations << " G");
        // The smart pointer owns the dialog for this round; wizard below is a typed view of the
        // same object.
        std::unique_ptr<CMyDlgOrSheetMixin> made_(
            pedigree->CreateTemplateDlg(&animals, layout, int(preset), nullptr, TRUE));
        auto* wizard = dynamic_cast<CRectAncDocFormTemplateSheet*>(made_.get());
        ASSERT_NE(wizard, nullptr);
        int gridShown = -1;
        AfxPushModalAnswer("", [&](CWnd*) {
            wizard->SendMessage(WM_COMMAND, ID_WIZNEXT);
            AfxPumpUntilIdle();
            CRectAncDocFormTemplatePage& page = *wizard->m_pDetailsPage;
            gridShown = page.m_ctrls.GetEditedGrid();
            CString count;
            count.Format("%d", generations);
            page.SetDlgItemText(IDC_ANC_GENERATIONS, count);
            // The widths must suit the new count before Finish, because the Details page refuses
            // widths that don't add up to 100.
            page.SendMessage(WM_COMMAND, IDC_RECT_ANC_TEMPLATE_RESET_WIDTHS);
            wizard->SendMessage(WM_COMMAND, ID_WIZFINISH);
            AfxPumpUntilIdle();
            return AFX_MODAL_KEEP_OPEN;
        });
        ASSERT_TRUE(made_->DoModalIsOK());
        CString text;
        int image = -1;
        // Takes the choices from the closed wizard, so the object has to outlive its modal loop.
        pedigree->BuildForm(0, &animals, made_.get(), text, image, "");
        CString formName;
        formName.Format("Wizard %d", made);
        // Text and image go under the same name, which the reload and the print dialog below use.
        forms->GetTexts().SetAt(formName, text);
        forms->GetValues().SetAt(formName, image);
        ++made;

        // the layout's grid, the chosen count
        CRectAncDocFormTemplateData expected;
        // Works out the expected grid from the table entry's own parameter, without going through
        // the wizard.
        ApplyPedigreeLayoutParameter(parameter, int(preset), expected);
        EXPECT_EQ(expected.m_nGridStyle, gridShown);
        CDocForm form;
        // Reloads the form by its name instead of using the local text, so the storing is tested
        // too.
        ASSERT_TRUE(form.LoadFromString(GetRegisterFormText(&animals, TRUE, formName)));
        auto* chart = dynamic_cast<CRectAncBox*>(form.GetBoxByName("Ancestors"));
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(generations, chart->m_settings.m_nGenerations);
        EXPECT_EQ(expected.m_nGridStyle, chart->m_settings.m_nGridStyle);

        CDocFormPrintDlg print(IDD_PRINT_FORM, doc.get(), formName, nullptr, index, record, 1);
        AfxPushModalAnswer("", [&](CWnd*) {
            print.OnOK();
            return AFX_MODAL_KEEP_OPEN;
        });
        ASSERT_EQ(IDOK, print.DoModal());
        const QString printed = FirstPageText(g_strWizardFormPdf);
        // Generations count from zero: with 5 chosen, the word for 4 must be printed and the word
        // for 5 must not.
        const QString last = QString::fromUtf8(GetRelativeWordAlt(generations - 1, TRUE).GetString());
        const QString beyond = QString::fromUtf8(GetRelativeWordAlt(generations, TRUE).GetString());
        EXPECT_TRUE(printed.contains(last)) << last.toStdString() << " in " << printed.toStdString();
        EXPECT_FALSE(printed.contains(beyond)) << beyond.toStdString();
    }
    // Six rounds are needed for every count in the table to have been used.
    EXPECT_GE(made, 6);
}

} // namespace
