// The sample of the chosen form in the form template dialog, the pedigree and cover
// sheet wizards and the new form wizard: a form window in place of the placeholder,
// showing the form that the choices build for the record the database shows, and
// following every change of the choice. Its words are read back from what it draws.
#include "forms/cover_sheet_template_sheet.h"
#include "forms/form_template_dlg.h"
#include "forms/forms_layer.h"
#include "forms/new_user_form_sheet.h"
#include "forms/rect_anc_doc_form_template_sheet.h"
#include "tests/forms/form_test_support.h"
#include "tests/records/records_test_util.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include "fields/field_ids.h"
#include "platform/gui/dc.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/printers.h"
#include "render/output_layer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>

#include <cctype>
#include <functional>
#include <memory>
#include <string>

namespace {

// A database whose record view shows one animal.
class CShownAnimalDoc : public CKnDoc {
public:
    // Stands in for an open record view, so a test picks the record by setting m_nShown. With
    // NO_RECORD it returns FALSE, as when nothing is shown, although the place is filled in.
    BOOL GetActivePlace(CRegDocHistoryElt& place) override
    {
        place.m_nRegister = GetAnimals().GetRegisterPosition();
        place.m_nRecord = m_nShown;
        return m_nShown != NO_RECORD;
    }
    DWORD m_nShown = NO_RECORD;
};

// The sample as the user sees it, after it has painted.
QImage SamplePicture(CWnd& sample, const std::string& name)
{
    // Painting is asked for twice: the events handled in between can make the sample out of date
    // again, and the second call draws that state before the picture is taken.
    sample.UpdateWindow();
    QApplication::processEvents();
    sample.UpdateWindow();
    return GrabPicture(sample, name);
}

// The words the sample draws: its painting played onto a page of the "PDF file"
// printer and read back, runs of spaces made one.
std::string SampleWords(CDocFormWnd& sample, const std::string& name)
{
    // The PDF is kept beside the test pictures under the caller's name, so two calls with one name
    // would write the same file.
    const std::string pdf = PicturePath(name + ".pdf");
    CDC dc;
    // If the printer or the page cannot be started, the result is empty and each check that
    // expects a word fails.
    if (!dc.CreateDC(nullptr, PDF_PRINTER_NAME, nullptr, nullptr))
        return std::string();
    DOCINFO info{sizeof(DOCINFO), "Sample", pdf.c_str(), nullptr, 0};
    if (dc.StartDoc(&info) <= 0 || dc.StartPage() <= 0)
        return std::string();
    // The sample's own drawing code runs on the printer's page, so the words are those it paints
    // on the screen. The page and document must be ended before pdftotext can read the file.
    sample.OnDraw(&dc);
    dc.EndPage();
    dc.EndDoc();
    QProcess tool;
    tool.start("pdftotext", {QString::fromStdString(pdf), "-"});
    tool.waitForFinished(30000);
    // Also matches line breaks, so words that wrapped onto the next line are joined by one space.
    static const QRegularExpression space(R"(\s+)");
    return QString::fromUtf8(tool.readAllStandardOutput()).replace(space, " ").toStdString();
}

// Whether the words hold a text, spaces and case aside: the small type of a sample
// comes back from the page in pieces, and a title may be set in capitals.
bool Holds(const std::string& words, const std::string& text)
{
    // Drops white space and makes letters capital: "Certificate of" becomes "CERTIFICATEOF". The
    // casts are needed because isspace and toupper are undefined for negative values, which bytes
    // beyond ASCII have where char is signed.
    const auto squeezed = [](const std::string& from) {
        std::string kept;
        for (const char c : from)
            if (!std::isspace(static_cast<unsigned char>(c)))
                kept += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return kept;
    };
    // With the spaces gone a match may run across two words, so the text looked for should be
    // distinctive.
    return squeezed(words).find(squeezed(text)) != std::string::npos;
}

// How many pixels two pictures of one size differ in.
int DifferingPixels(const QImage& before, const QImage& after)
{
    // Pictures of different sizes count as different in each pixel of the first; this also keeps
    // the loop from reading outside the second.
    if (before.size() != after.size())
        return before.width() * before.height();
    int differing = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                ++differing;
    return differing;
}

// Chooses a combo's item by the keyboard where the focus is: Home, then Down until the
// item shows; FALSE when it never does.
BOOL ChooseByKeys(CMyComboBox& combo, const char* text)
{
    // Acts on whatever has the focus, so the caller must have moved it to the combo. Home makes
    // the result independent of the item chosen before.
    PressKeyAtTheFocus(Qt::Key_Home);
    for (int presses = 0; presses <= combo.GetCount(); ++presses) {
        // Looks before it presses, so the first item needs no Down and no key follows a match.
        // With three items it looks at most four times, which bounds the loop when the text is not
        // in the list.
        if (combo.GetSelectedText() == text)
            return TRUE;
        PressKeyAtTheFocus(Qt::Key_Down);
    }
    return FALSE;
}

// Runs the real dialogs and wizards on a database with sample data. SetUp picks the animal that
// the samples show, Run carries a test's action into the dialog's modal loop, and results come
// back through captured variables.
class FormSamples : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InstallOutputLayer();
        InstallFormsLayer();
        DefineRecordTypesForTests();
        // The configuration outlives a single test, so the built-in forms are added only when
        // "Pedigree" is not there yet; otherwise they could be registered twice in one process.
        if (FindFormTemplate(&GetEntConfig(TRUE), 0, "Pedigree") == nullptr)
            AddAnimalBuiltInForms(GetEntConfig(TRUE));
    }
    void SetUp() override
    {
        AfxClearModalAnswers();
        // Messages for which no answer is queued are closed with OK, so none of them can hold up a
        // test.
        AfxSetUnansweredModalResult(TRUE, IDOK);
        m_pDoc = std::make_unique<CShownAnimalDoc>();
        FinishOpening(*m_pDoc);
        m_pDoc->AddSampleData();
        // an animal with a father and a grandfather, so that its chart has names in it
        CReg& animals = m_pDoc->GetAnimals();
        for (const DWORD candidate : IndexRecords(*animals.GetIndex(0))) {
            const DWORD father = animals.ReadLinkField(candidate, a_refanimal_father);
            // The first link is checked before it is used to read the second. The search stops at
            // the first animal in the index that has both a father and a father's father.
            if (father != NO_RECORD && animals.ReadLinkField(father, a_refanimal_father) != NO_RECORD) {
                m_pDoc->m_nShown = candidate;
                break;
            }
        }
        // A fatal failure in SetUp keeps the test's body from running, so the tests can rely on a
        // shown animal with two generations of sires and a name.
        ASSERT_NE(NO_RECORD, m_pDoc->m_nShown);
        const CEnt* shown = animals.GetEnt(m_pDoc->m_nShown);
        ASSERT_NE(shown, nullptr);
        // Copied as a std::string, so the tests can compare names without holding on to the
        // record.
        m_strName = std::string(LPCTSTR(shown->GetTextField(a_str_name)));
        ASSERT_FALSE(m_strName.empty());
    }
    void TearDown() override
    {
        AfxSetUnansweredModalResult(FALSE);
        AfxClearModalAnswers();
    }
    CReg& Animals() { return m_pDoc->GetAnimals(); }
    template <class TDialog>
    static INT_PTR Run(TDialog& dialog, std::function<void(TDialog&)> action)
    {
        // Returns IDCANCEL whatever the action does, so an action need not close the dialog
        // itself. What it wants checked after closing it stores in captured variables.
        AfxPushModalAnswer("", [&](CWnd*) {
            PumpEventsFor(30);
            action(dialog);
            return IDCANCEL;
        });
        return dialog.DoModal();
    }

    std::unique_ptr<CShownAnimalDoc> m_pDoc;
    std::string m_strName;
};

// What a template dialog's or wizard page's sample shows and how it stands in the page.
struct SeenSample {
    BOOL made = FALSE;
    CString text;
    BOOL placeholderHidden = FALSE;
    CString status;
    // The sample before and after the choice is changed; the two pictures are compared with each
    // other, the two texts each with its own words.
    QImage first, second;
    std::string firstWords, secondWords;
};

// Must be called while the dialog is open, because it asks for live windows.
void LookAtSample(CWnd& owner, CDocFormTemplateData& data, SeenSample& seen)
{
    CWnd* sample = owner.GetDlgItem(IDC_FORM_TEMPLATE_SAMPLE);
    // Looking the control up by its id and comparing addresses proves that the page's child window
    // is the data's own sample, not another control with that id.
    seen.made = sample == &data.m_sample && sample->IsWindowVisible();
    if (sample != nullptr)
        sample->GetWindowText(seen.text);
    CWnd* placeholder = owner.GetDlgItem(IDC_FORM_TEMPLATE_SAMPLE_PLACE);
    // A placeholder that does not exist counts as not hidden, so the check cannot pass merely
    // because the control is missing.
    seen.placeholderHidden = placeholder != nullptr && !placeholder->IsWindowVisible();
}

TEST_F(FormSamples, ThePedigreeWizardsLayoutPageShowsTheChosenLayoutForTheShownAnimal)
{
    auto* pedigree = dynamic_cast<CRectAncDocFormTemplate*>(FindFormTemplate(Animals().GetConfig(), 0, "Pedigree"));
    ASSERT_NE(pedigree, nullptr);
    // The unique_ptr owns the dialog; the cast pointer below only borrows it, and it is null if
    // the template made another kind of dialog.
    std::unique_ptr<CMyDlgOrSheetMixin> made(pedigree->CreateTemplateDlg(&Animals(), "", -1, nullptr, TRUE));
    auto* wizard = dynamic_cast<CRectAncDocFormTemplateSheet*>(made.get());
    ASSERT_NE(wizard, nullptr);
    SeenSample seen;
    BOOL chosenFirst = FALSE, chosenSecond = FALSE;
    int zoom = -1;
    // The action only collects: a fatal assertion in here would leave the lambda but not the test,
    // so the checks follow after the dialog has closed.
    Run<CRectAncDocFormTemplateSheet>(*wizard, [&](CRectAncDocFormTemplateSheet& w) {
        CRectAncDocFormTemplateMainPage& page = *w.m_pLayoutPage;
        CDocFormTemplateData& data = page.m_data;
        LookAtSample(page, data, seen);
        zoom = data.m_sample.GetZoom();
        // Alt+L goes to the layout, the arrows choose
        PressKeyIn("Pedigree Wizard", Qt::Key_L, Qt::AltModifier);
        PumpEventsFor(30);
        // The text must equal the combo's entry exactly, because ChooseByKeys compares whole
        // entries.
        chosenFirst = ChooseByKeys(data.m_layoutCombo, "Logo+Details+ByLine");
        // Taking the picture first also lets pending events and painting through, so the words
        // below come from the layout just chosen.
        seen.first = SamplePicture(data.m_sample, "sample_pedigree_byline");
        seen.firstWords = SampleWords(data.m_sample, "sample_pedigree_byline");
        page.GetDlgItemText(IDC_FORM_TEMPLATE_SAMPLE_STATUS, seen.status);
        GrabPicture(w, "sample_pedigree_wizard_byline");
        // No new Alt+L is needed: the focus is still on the combo, and ChooseByKeys starts again
        // from its first item.
        chosenSecond = ChooseByKeys(data.m_layoutCombo, "Logo+Details+Name & Address+Signature");
        seen.second = SamplePicture(data.m_sample, "sample_pedigree_address");
        seen.secondWords = SampleWords(data.m_sample, "sample_pedigree_address");
        GrabPicture(w, "sample_pedigree_wizard_address");
        PressKeyIn("Pedigree Wizard", Qt::Key_Escape);
    });
    EXPECT_TRUE(seen.made);
    EXPECT_STREQ("Sample", seen.text);
    EXPECT_TRUE(seen.placeholderHidden);
    // The sample opens at the zoom that shows the whole form, without a choice by the user.
    EXPECT_EQ(FORM_ZOOM_ALL_PAGES, zoom);
    EXPECT_EQ(0, seen.status.Find("Printer: ")) << seen.status.GetString();
    // Fatal, because without the chosen layout the comparisons below would be about some other
    // form.
    ASSERT_TRUE(chosenFirst);
    ASSERT_TRUE(chosenSecond);
    // Asks for more than 100 changed pixels, so that a few stray ones do not pass for a new
    // layout.
    EXPECT_GT(DifferingPixels(seen.first, seen.second), 100) << "the sample follows the layout";
    // the by-line's words and the animal's name; then the breeder's address instead
    EXPECT_TRUE(Holds(seen.firstWords, "Printed by")) << seen.firstWords;
    // The animal's name is looked for in both layouts, which shows that changing the layout does
    // not lose the record.
    EXPECT_TRUE(Holds(seen.firstWords, m_strName)) << m_strName << ": " << seen.firstWords;
    EXPECT_FALSE(Holds(seen.firstWords, "Breeder:")) << seen.firstWords;
    EXPECT_TRUE(Holds(seen.secondWords, "Breeder:")) << seen.secondWords;
    EXPECT_FALSE(Holds(seen.secondWords, "Printed by")) << seen.secondWords;
    EXPECT_TRUE(Holds(seen.secondWords, m_strName)) << m_strName << ": " << seen.secondWords;
}

TEST_F(FormSamples, TheBoxedLayoutsSampleShowsTheChartScaledDown)
{
    auto* pedigree = dynamic_cast<CRectAncDocFormTemplate*>(FindFormTemplate(Animals().GetConfig(), 0, "Pedigree"));
    ASSERT_NE(pedigree, nullptr);
    std::unique_ptr<CMyDlgOrSheetMixin> made(pedigree->CreateTemplateDlg(&Animals(), "", -1, nullptr, TRUE));
    auto* wizard = dynamic_cast<CRectAncDocFormTemplateSheet*>(made.get());
    ASSERT_NE(wizard, nullptr);
    // Both links are known to exist, because SetUp chose the animal by them.
    const DWORD father = Animals().ReadLinkField(m_pDoc->m_nShown, a_refanimal_father);
    const CEnt* grandsire = Animals().GetEnt(Animals().ReadLinkField(father, a_refanimal_father));
    ASSERT_NE(grandsire, nullptr);
    // Unlike the animal's own name, which other parts of the form print as well, this one can come
    // only from the pedigree chart.
    const std::string grandsireName(LPCTSTR(grandsire->GetTextField(a_str_name)));
    BOOL chosen = FALSE;
    std::string words;
    QImage picture;
    Run<CRectAncDocFormTemplateSheet>(*wizard, [&](CRectAncDocFormTemplateSheet& w) {
        CDocFormTemplateData& data = w.m_pLayoutPage->m_data;
        PressKeyIn("Pedigree Wizard", Qt::Key_L, Qt::AltModifier);
        PumpEventsFor(30);
        chosen = ChooseByKeys(data.m_layoutCombo, "Boxed, Logo+Details+Picture - 4 G");
        picture = SamplePicture(data.m_sample, "sample_pedigree_boxed");
        words = SampleWords(data.m_sample, "sample_pedigree_boxed");
        GrabPicture(w, "sample_pedigree_wizard_boxed");
        PressKeyIn("Pedigree Wizard", Qt::Key_Escape);
    });
    ASSERT_TRUE(chosen);
    // A chart reduced to the sample's size must still be drawn with its names, not replaced by
    // this notice.
    EXPECT_FALSE(Holds(words, "Too Small To Show")) << words;
    // the grandsire is named only in the chart's cells
    EXPECT_TRUE(Holds(words, grandsireName)) << grandsireName << ": " << words;
}

TEST_F(FormSamples, TheTemplateDialogsSampleFollowsLayoutAndPrinterPaper)
{
    // Declared before the dialog, which is given a pointer to it, and therefore destroyed after
    // it.
    CTestCertificateTemplate certificate;
    CDocFormTemplateDlg dialog(IDD_DOC_FORM_TEMPLATE, &certificate, &Animals(), "", -1, nullptr, TRUE);
    SeenSample seen;
    CString caption;
    BOOL chosen = FALSE;
    CSize plainPaper, landscapePaper, framedPaper;
    BOOL turned = FALSE;
    int focusId = 0;
    Run<CDocFormTemplateDlg>(dialog, [&](CDocFormTemplateDlg& d) {
        CDocFormTemplateData& data = d.m_data;
        d.GetWindowText(caption);
        LookAtSample(d, data, seen);
        seen.first = SamplePicture(data.m_sample, "sample_dialog_plain");
        seen.firstWords = SampleWords(data.m_sample, "sample_dialog_plain");
        // The paper's size is taken at three stages: as the dialog opens, after the printer/paper
        // is changed and after the layout is changed.
        plainPaper = data.m_sample.m_sizePaper;
        d.GetDlgItemText(IDC_FORM_TEMPLATE_SAMPLE_STATUS, seen.status);
        GrabPicture(d, "sample_dialog");
        // the printer/paper turned to landscape: the same form on the other paper
        PressKeyIn(caption, Qt::Key_P, Qt::AltModifier);
        PumpEventsFor(30);
        // Only the printer/paper changes here. The layout stays, so a wider sheet must come from
        // this choice.
        turned = ChooseByKeys(data.m_printerConfigCtrls.m_combo, "Default-Landscape");
        // Kept for the failure message alone: if the choice fails, it tells which control received
        // the keys.
        focusId = ::GetDlgCtrlID(::GetFocus());

        // The picture is not compared; the call gives the sample its chance to repaint before the
        // paper's size is read.
        SamplePicture(data.m_sample, "sample_dialog_plain_landscape");
        landscapePaper = data.m_sample.m_sizePaper;
        // Alt+L, then the framed layout
        PressKeyIn(caption, Qt::Key_L, Qt::AltModifier);
        PumpEventsFor(30);
        chosen = ChooseByKeys(data.m_layoutCombo, "Framed");
        seen.second = SamplePicture(data.m_sample, "sample_dialog_framed");
        seen.secondWords = SampleWords(data.m_sample, "sample_dialog_framed");
        framedPaper = data.m_sample.m_sizePaper;
        GrabPicture(d, "sample_dialog_framed_dialog");
        PressKeyIn(caption, Qt::Key_Escape);
    });
    EXPECT_STREQ("Configure Form", caption);
    EXPECT_TRUE(seen.made);
    EXPECT_STREQ("Sample", seen.text);
    EXPECT_TRUE(seen.placeholderHidden);
    EXPECT_EQ(0, seen.status.Find("Printer: ")) << seen.status.GetString();
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(turned) << "the focus is on " << focusId;
    // Only height against width is compared, so the test does not depend on a particular paper
    // size.
    EXPECT_GT(plainPaper.cy, plainPaper.cx) << "portrait";
    EXPECT_GT(landscapePaper.cx, landscapePaper.cy) << "turned by the printer/paper";
    EXPECT_GT(framedPaper.cx, framedPaper.cy) << "the framed layout's own landscape";
    EXPECT_GT(DifferingPixels(seen.first, seen.second), 100);
    // the plain certificate names the animal; the framed one its kind
    EXPECT_TRUE(Holds(seen.firstWords, "Certificate of " + m_strName)) << seen.firstWords;
    EXPECT_TRUE(Holds(seen.firstWords, "Style")) << "with the style's content: " << seen.firstWords;
    EXPECT_FALSE(Holds(seen.secondWords, m_strName)) << seen.secondWords;
    EXPECT_TRUE(Holds(seen.secondWords, "Certificate")) << seen.secondWords;
}

TEST_F(FormSamples, WithoutAShownRecordTheSampleOutlinesTheBoxes)
{
    // Set before the dialog is made, so the sample finds no active place from the start.
    m_pDoc->m_nShown = NO_RECORD;
    CTestCertificateTemplate certificate;
    CDocFormTemplateDlg dialog(IDD_DOC_FORM_TEMPLATE, &certificate, &Animals(), "", -1, nullptr, TRUE);
    std::string words;
    // Starts as TRUE, so the FALSE expected below has to come from the sample.
    BOOL showsRecord = TRUE;
    Run<CDocFormTemplateDlg>(dialog, [&](CDocFormTemplateDlg& d) {
        SamplePicture(d.m_data.m_sample, "sample_dialog_no_record");
        words = SampleWords(d.m_data.m_sample, "sample_dialog_no_record");
        showsRecord = d.m_data.m_sample.ShowsRecord();
    });
    EXPECT_FALSE(showsRecord);
    // the boxes' names, not their words
    EXPECT_TRUE(Holds(words, "Title")) << words;
    EXPECT_TRUE(Holds(words, "Body")) << words;
    EXPECT_FALSE(Holds(words, "Certificate of")) << words;
}

TEST_F(FormSamples, TheCoverSheetWizardShowsTheChosenLayout)
{
    CFormTemplate* cover = FindFormTemplate(Animals().GetConfig(), 0, "Pedigree Cover Sheet");
    ASSERT_NE(cover, nullptr);
    // Made through the base class, as a caller that knows only the template's name would do; the
    // cast then confirms that this template brings its own wizard.
    std::unique_ptr<CMyDlgOrSheetMixin> made(cover->CreateTemplateDlg(&Animals(), "", -1, nullptr, TRUE));
    auto* wizard = dynamic_cast<CCoverSheetDocFormTemplateSheet*>(made.get());
    ASSERT_NE(wizard, nullptr);
    SeenSample seen;
    CString caption;
    BOOL chosenFirst = FALSE, chosenSecond = FALSE;
    CSize firstPaper, secondPaper;
    Run<CCoverSheetDocFormTemplateSheet>(*wizard, [&](CCoverSheetDocFormTemplateSheet& w) {
        // The keys are sent to the window with this caption, so it is read from the wizard instead
        // of being written into the test.
        w.GetWindowText(caption);
        CDocFormTemplateData& data = w.m_pMainPage->m_data;
        LookAtSample(*w.m_pMainPage, data, seen);
        PressKeyIn(caption, Qt::Key_L, Qt::AltModifier);
        PumpEventsFor(30);
        chosenFirst = ChooseByKeys(data.m_layoutCombo, "Unfolded+Logo");
        seen.first = SamplePicture(data.m_sample, "sample_cover_unfolded");
        seen.firstWords = SampleWords(data.m_sample, "sample_cover_unfolded");
        // Read before the second choice, because the folded layout brings its own paper and
        // replaces this size.
        firstPaper = data.m_sample.m_sizePaper;
        GrabPicture(w, "sample_cover_wizard_unfolded");
        chosenSecond = ChooseByKeys(data.m_layoutCombo, "Folded+Logo+Reverse");
        seen.second = SamplePicture(data.m_sample, "sample_cover_folded");
        seen.secondWords = SampleWords(data.m_sample, "sample_cover_folded");
        secondPaper = data.m_sample.m_sizePaper;
        w.m_pMainPage->GetDlgItemText(IDC_FORM_TEMPLATE_SAMPLE_STATUS, seen.status);
        GrabPicture(w, "sample_cover_wizard_folded");
        PressKeyIn(caption, Qt::Key_Escape);
    });
    EXPECT_TRUE(seen.made);
    EXPECT_TRUE(seen.placeholderHidden);
    ASSERT_TRUE(chosenFirst);
    ASSERT_TRUE(chosenSecond);
    EXPECT_EQ(0, seen.status.Find("Printer: ")) << seen.status.GetString();
    // The two layouts must differ in paper as well as in content: unfolded is taller than wide,
    // folded wider than tall.
    EXPECT_GT(firstPaper.cy, firstPaper.cx) << "unfolded on portrait paper";
    EXPECT_GT(secondPaper.cx, secondPaper.cy) << "folded on landscape paper";
    EXPECT_GT(DifferingPixels(seen.first, seen.second), 100);
    // the cover's details are the shown animal's
    EXPECT_TRUE(Holds(seen.firstWords, m_strName)) << m_strName << ": " << seen.firstWords;
    EXPECT_TRUE(Holds(seen.secondWords, m_strName)) << m_strName << ": " << seen.secondWords;
}

TEST_F(FormSamples, TheNewFormWizardShowsTheTemplateToCopy)
{
    CNewUserFormSheet wizard(&Animals(), nullptr, nullptr);
    BOOL made = FALSE;
    QImage kindPicture, firstPicture, secondPicture;
    CString firstName, secondName;
    std::string firstWords;
    // Queues its own answer instead of using Run, because the wizard is to be closed by the Escape
    // key and not by the answer's result.
    AfxPushModalAnswer("", [&](CWnd*) {
        PumpEventsFor(30);
        wizard.GetActivePage()->SetDlgItemText(IDC_NEW_USER_FORM_NAME, "Show Card");
        // Does what the Next button does. The events are then worked off, so that the content page
        // is there before its controls are used.
        wizard.SendMessage(WM_COMMAND, ID_WIZNEXT);
        AfxPumpUntilIdle();
        CNewUserFormContentPage& page = wizard.m_contentPage;
        made = page.GetDlgItem(IDC_FORM_TEMPLATE_SAMPLE) == &page.m_sample;
        // Taken before a template is chosen, so it shows the layout of the form's kind and not a
        // copy.
        kindPicture = SamplePicture(page.m_sample, "sample_new_form_kind");
        // Alt+C copies from a template; the tree's first form, then the next one
        PressKeyIn("New Form", Qt::Key_C, Qt::AltModifier);
        PumpEventsFor(30);
        // Alt+C only selects the way of making the form; the tree needs the focus itself before
        // the arrow keys can move in it.
        page.m_templates.SetFocus();
        PressKeyAtTheFocus(Qt::Key_Home);
        CTreeCtrl& tree = page.m_templates;
        // into the groups (Right opens one, Down enters it) down to a form
        for (int presses = 0; presses < 20 && tree.GetChildItem(tree.GetSelectedItem()) != nullptr; ++presses)
            PressKeyAtTheFocus(presses % 2 == 0 ? Qt::Key_Right : Qt::Key_Down);
        // The loop above stops at an item without children, which is a form and not a group; its
        // limit of 20 presses keeps it from running on if none is reached.
        firstName = page.m_templates.GetSelectedItemText();
        firstPicture = SamplePicture(page.m_sample, "sample_new_form_first");
        firstWords = SampleWords(page.m_sample, "sample_new_form_first");
        GrabPicture(wizard, "sample_new_form_wizard");
        // the next form below it
        for (int presses = 0; presses < 20; ++presses) {
            // Down comes first here, to leave the form already chosen. If it lands on a group, the
            // next press opens that group and the one after enters it: from the last form of one
            // group, the first form of the next takes Down, Right, Down.
            PressKeyAtTheFocus(presses % 2 == 0 ? Qt::Key_Down : Qt::Key_Right);
            // An item without children is a form, so the walk ends there.
            if (tree.GetChildItem(tree.GetSelectedItem()) == nullptr)
                break;
        }
        secondName = page.m_templates.GetSelectedItemText();
        secondPicture = SamplePicture(page.m_sample, "sample_new_form_second");
        GrabPicture(wizard, "sample_new_form_wizard_second");
        PressKeyIn("New Form", Qt::Key_Escape);
        // The Escape key sent above closes the wizard, so the answer must not close it as well.
        return AFX_MODAL_KEEP_OPEN;
    });
    wizard.DoModal();
    EXPECT_TRUE(made);
    EXPECT_FALSE(firstName.IsEmpty());
    // Makes sure that the walk really reached another form; otherwise the comparison of the two
    // pictures would mean nothing.
    EXPECT_STRNE(firstName, secondName);
    // No second picture is needed here: it is enough that the sample is not blank before a
    // template is picked.
    EXPECT_GT(InkPixels(kindPicture, kindPicture.rect()), 100) << "the kind's own layout";
    EXPECT_GT(DifferingPixels(firstPicture, secondPicture), 100)
        << firstName.GetString() << ", " << secondName.GetString();
    EXPECT_TRUE(Holds(firstWords, m_strName)) << m_strName << ": " << firstWords;
}

TEST_F(FormSamples, TheNewFormWizardShowsTheFormFinishBuilds)
{
    // what a new form of each kind holds besides the animal's name
    const struct {
        // The text of the kind in the wizard's list, matched exactly; it also becomes part of the
        // picture's name.
        const char* type;
        // A word that the kind's own content brings. The animal's name alone would not show which
        // kind of form was built.
        const char* besides;
    } cases[] = {
        {"Record Details", "Sex"},
        {"Pedigree Cover Sheet", "Breed:"},
    };
    for (const auto& c : cases) {
        // A new wizard for each kind, so that the page and the selection start afresh and nothing
        // is left from the kind before.
        CNewUserFormSheet wizard(&Animals(), nullptr, nullptr);
        BOOL chosen = FALSE;
        std::string words;
        const std::string picture = std::string("sample_new_form_create_") + c.type;
        AfxPushModalAnswer("", [&](CWnd*) {
            PumpEventsFor(30);
            wizard.GetActivePage()->SetDlgItemText(IDC_NEW_USER_FORM_NAME, "Show Card");
            wizard.SendMessage(WM_COMMAND, ID_WIZNEXT);
            AfxPumpUntilIdle();
            CNewUserFormContentPage& page = wizard.m_contentPage;
            page.m_types.SetFocus();
            PressKeyAtTheFocus(Qt::Key_Home);
            // The selection is read before each Down and the loop ends as soon as it matches, so
            // the wanted kind stays selected. The count limits the presses if the kind is not
            // listed.
            for (int presses = 0; presses <= page.m_types.GetCount() && !chosen; ++presses) {
                CString text;
                page.m_types.GetText(page.m_types.GetCurSel(), text);
                chosen = text == c.type;
                if (!chosen)
                    PressKeyAtTheFocus(Qt::Key_Down);
            }
            // Called for its effect: the sample is brought up to date with the kind just selected
            // before its words are read.
            SamplePicture(page.m_sample, picture);
            words = SampleWords(page.m_sample, picture);
            // The suffix keeps the picture of the whole wizard from replacing that of the sample.
            GrabPicture(wizard, picture + "_wizard");
            PressKeyIn("New Form", Qt::Key_Escape);
            return AFX_MODAL_KEEP_OPEN;
        });
        wizard.DoModal();
        // Fatal, so a kind that is missing from the list ends the test at once, before words from
        // another kind's sample are judged.
        ASSERT_TRUE(chosen) << c.type;
        EXPECT_TRUE(Holds(words, m_strName)) << c.type << ": " << words;
        EXPECT_TRUE(Holds(words, c.besides)) << c.type << ", " << c.besides << ": " << words;
    }
}

} // namespace
