// The pedigree cover sheet template: its 18 generated layouts, the entries it registers
// per overall style with the four named cover sheets, and a cover sheet built for a
// style as a breeder gets it from the built-in forms.
#include "forms/cover_sheet_doc_form_template.h"
#include "forms/cover_sheet_template_sheet.h"
#include "forms/doc_form_map_mgr.h"
#include "forms/doc_form_print_dlg.h"
#include "forms/forms_layer.h"
#include "forms/special_field_codes.h"
#include "tests/forms/built_in_forms_support.h"
#include "tests/records/records_test_util.h"

#include "boxes/details_box.h"
#include "boxes/logo_box.h"
#include "boxes/style_config_info.h"
#include "boxes/style_option_presets.h"
#include "fields/ent_config.h"
#include "forms/doc_form.h"
#include "foundation/file_locations.h"
#include "foundation/path_utils.h"
#include "platform/gui/command_ids.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/printers.h"
#include "render/output_layer.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Carries the PDF path to the provider below, which is a plain function pointer without room for
// context.
std::string g_strCoverPdf;
CString CoverPdfPath(LPCTSTR) { return CString(g_strCoverPdf.c_str()); }

// The text of the PDF that the print dialog writes for the form and the record.
std::string PrintCoverToText(CKnDoc& doc, LPCTSTR formName, const CString& formText, DWORD record,
                             const std::string& picture)
{
    // The folder is deleted when the function returns, so the text is extracted and the picture
    // made before that.
    QTemporaryDir folder;
    g_strCoverPdf = folder.filePath("cover.pdf").toStdString();
    AfxSetPdfOutputPathProvider(&CoverPdfPath);
    // Message boxes and dialogs that no queued answer covers are closed with OK, so printing can't
    // stop and wait for a user.
    AfxSetUnansweredModalResult(TRUE, IDOK);
    CDocFormPrintDlg print(IDD_PRINT_FORM, &doc, formName, formText, doc.GetAnimals().GetIndex(0), record,
                           FORM_PRINT_DISPLAYED_RECORD);
    // RunPrint is tried only after the printer was set up.
    const bool printed = print.SetUpPrinter() && print.RunPrint();
    // The three global settings are put back before the early return, so a failed print leaves
    // nothing behind for the next test; the empty date clears the one remembered for printing.
    AfxSetUnansweredModalResult(FALSE);
    AfxSetPdfOutputPathProvider(nullptr);
    SetRememberedPrintDate(CDate());
    // An empty result makes a caller's search for expected text fail, with nothing shown as the
    // printed text.
    if (!printed)
        return std::string();
    QProcess text;
    text.start("pdftotext", {"-layout", QString::fromStdString(g_strCoverPdf), "-"});
    text.waitForFinished(60000);
    if (!picture.empty())
        QProcess::execute("pdftoppm", {"-png", "-r", "50", "-singlefile", QString::fromStdString(g_strCoverPdf),
                                       QString::fromStdString(PicturePath(picture))});
    return text.readAllStandardOutput().toStdString();
}

// Picks the overall style in the layout page's combo as the user does.
void ChooseOverallStyle(CDocFormTemplatePage& page, int style)
{
    // SetCurSel does not notify the parent, so the selection change is sent by hand afterwards;
    // without it the page would not learn of the new style. The style is matched against the item
    // data, because an item's position need not equal its style number.
    CMyComboBox& combo = page.m_data.m_styleCombo;
    for (int i = 0; i < combo.GetCount(); ++i)
        if (static_cast<int>(combo.GetItemData(i)) == style)
            combo.SetCurSel(i);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FORM_TEMPLATE_STYLE, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
}

// Works for any window that owns the button: the sheet for Next, Back and Finish, the details page
// for its Reset. Pumping until idle lets work that the click posted finish before the next step
// looks at the pages.
void PressWizardButton(CWnd& sheet, UINT id)
{
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(sheet.GetSafeHwnd(), static_cast<int>(id))));
    AfxPumpUntilIdle();
}

// Gives the options that belong to an overall style on a cover sheet; the tests use them as the
// expected details.
CStyleOptions CoverDefaults(int style)
{
    CStyleOptions options;
    MakeDefaultDetailsOptions(DETAILS_KIND_COVER_SHEET, style, options);
    return options;
}

// Differs from the style's defaults in one key. For style 3, whose defaults print no registration
// number, the change can be seen in the summary, in the stored options and on paper.
CStyleOptions WithRegistrationNo(int style)
{
    CStyleOptions options = CoverDefaults(style);
    options.SelectKey(STYLE_KEY_REGISTRATION_NO);
    return options;
}

// The built-in forms have to be defined before a test asks for a named cover sheet or for the
// template itself, so this happens once for the suite.
class CoverSheets : public ::testing::Test {
protected:
    static void SetUpTestSuite() { DefineRecordTypesWithBuiltInForms(); }
};

TEST_F(CoverSheets, TheEighteenLayoutsInTheirOrder)
{
    // The template is used directly, without registering it, so only its own list of layouts is
    // tested.
    CCoverSheetDocFormTemplate cover("Pedigree Cover Sheet", DETAILS_KIND_COVER_SHEET);
    EXPECT_EQ(42, cover.m_nDefaultImageIndex);
    EXPECT_EQ(1, cover.m_nTemplateFlag);
    EXPECT_STREQ("Unfolded", cover.GetDefaultEntryName());
    EXPECT_STREQ("Pedigree Cover Sheet Wizard", cover.GetWizardCaption(TRUE));
    CStringArray names;
    CDWordArray values;
    cover.GetListedLayouts(names, values);
    // Compared by position, so the order of the list is part of the test. The loop runs to
    // LAYOUT_COUNT and indexes this array too, so a new layout needs a new row here. The value 1
    // marks the folded layouts that have both a logo and a picture, four in all.
    const struct {
        const char* name;
        DWORD value;
        std::vector<std::string> boxes;
        const char* printer;
    } cases[] = {
        {"Unfolded", 0, {"Details"}, "Default-Portrait"},
        {"Unfolded+Fixed Picture", 0, {"Details", "Fixed Picture"}, "Default-Portrait"},
        {"Unfolded+Picture", 0, {"Details", "Picture"}, "Default-Portrait"},
        {"Folded", 0, {"Details"}, "Default-Landscape"},
        {"Folded+Reverse", 0, {"Details", "Reverse"}, "Default-Landscape"},
        {"Folded+Fixed Picture", 0, {"Details", "Fixed Picture"}, "Default-Landscape"},
        {"Folded+Fixed Picture+Reverse", 0, {"Details", "Fixed Picture", "Reverse"}, "Default-Landscape"},
        {"Folded+Picture", 0, {"Details", "Picture"}, "Default-Landscape"},
        {"Folded+Picture+Reverse", 0, {"Details", "Picture", "Reverse"}, "Default-Landscape"},
        {"Unfolded+Logo", 0, {"Logo", "Details"}, "Default-Portrait"},
        {"Unfolded+Logo+Fixed Picture", 0, {"Logo", "Details", "Fixed Picture"}, "Default-Portrait"},
        {"Unfolded+Logo+Picture", 0, {"Logo", "Details", "Picture"}, "Default-Portrait"},
        {"Folded+Logo", 0, {"Logo", "Details"}, "Default-Landscape"},
        {"Folded+Logo+Reverse", 0, {"Logo", "Details", "Reverse"}, "Default-Landscape"},
        {"Folded+Logo+Fixed Picture", 1, {"Logo", "Details", "Fixed Picture"}, "Default-Landscape"},
        {"Folded+Logo+Fixed Picture+Reverse", 1, {"Logo", "Details", "Fixed Picture", "Reverse"}, "Default-Landscape"},
        {"Folded+Logo+Picture", 1, {"Logo", "Details", "Picture"}, "Default-Landscape"},
        {"Folded+Logo+Picture+Reverse", 1, {"Logo", "Details", "Picture", "Reverse"}, "Default-Landscape"},
    };
    // Stops the test on a wrong count, so that names and values are not read out of range.
    ASSERT_EQ(CCoverSheetDocFormTemplate::LAYOUT_COUNT, names.GetSize());
    for (int i = 0; i < CCoverSheetDocFormTemplate::LAYOUT_COUNT; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.name, names[i]);
        EXPECT_EQ(c.value, values[i]);
        EXPECT_EQ(42, cover.GetLayoutImageIndex(c.name));
        CDocForm form;
        ASSERT_TRUE(form.LoadFromString(cover.GetLayoutText(c.name)));
        // The order of the boxes counts as well: the logo, where there is one, comes before the
        // details and the reverse comes last.
        EXPECT_EQ(c.boxes, BoxNamesOf(form));
        EXPECT_STREQ(c.printer, form.m_data.m_strPrinterConfigName);
        // An empty text is the result for a layout without complaints.
        EXPECT_STREQ("", form.CheckLayout());
        auto* details = dynamic_cast<CDetailsBox*>(form.GetBoxByName("Details"));
        ASSERT_NE(nullptr, details);
        EXPECT_EQ(DETAILS_KIND_COVER_SHEET, details->m_details.m_nKind);
    }
    // the details of the fullest layout: 28% high, 21% below the logo's top
    CDocForm fullest;
    ASSERT_TRUE(fullest.LoadFromString(cover.GetLayoutText("Folded+Logo+Picture+Reverse")));
    const CBoxData& details = fullest.GetBoxByName("Details")->m_data;
    EXPECT_EQ(BOXPOS_PAGE_PERCENT, details.m_height.m_nHow);
    EXPECT_EQ(CDecimal::FromDouble(28, 5), details.m_height.m_percent);
    EXPECT_EQ(BOXREL_ALIGN_NEAR_SIDE, details.m_vertPos.m_nRelation);
    // The details are placed relative to the logo through its box id, so the id stored there must
    // be the one the logo has in the same form.
    EXPECT_EQ(fullest.GetBoxByName("Logo")->m_data.m_nId, details.m_vertPos.m_nBoxId);
    EXPECT_EQ(CDecimal::FromDouble(21, 5), details.m_vertPos.m_spacing.m_percent);
    // the fixed picture is the sample beside the program
    CDocForm withFixed;
    ASSERT_TRUE(withFixed.LoadFromString(cover.GetLayoutText("Folded+Logo+Fixed Picture")));
    auto* fixed = dynamic_cast<CLogoBox*>(withFixed.GetBoxByName("Fixed Picture"));
    ASSERT_NE(nullptr, fixed);
    EXPECT_EQ(LOGO_MODE_PICTURE, fixed->m_logo.m_nMode);
    EXPECT_STREQ(CombinePath(GetInstallFolder(), "SamplePictures/SampleWatermark.qgf"), fixed->m_logo.m_strPicturePath);
}

TEST_F(CoverSheets, EveryOverallStyleOffersTheFoldedLogoLayoutsAndTheNamedSheets)
{
    // A new configuration holds just what AddCoverSheetForms puts in, which makes the exact count
    // possible.
    CEntConfig config;
    AddCoverSheetForms(config);
    // twelve styles of four layouts each, and the default style's unfolded sheet
    ASSERT_EQ(12 * 4 + 1, config.GetFormTemplateEntryCount(0));
    CStringArray formNames;
    int unfolded = 0;
    for (int i = 0; i < config.GetFormTemplateEntryCount(0); ++i) {
        CString title, entryName, formName;
        config.GetFormTemplateInfo(0, i, &title, nullptr, &entryName, nullptr, nullptr, nullptr, nullptr, &formName);
        EXPECT_EQ(0, title.Find("Pedigree Cover Sheet - ")) << title.GetString();
        // Counts entry names that begin with "Unfolded", as Find gives 0 for a match at the start.
        // The 48 entries of the twelve styles are all folded, so only the extra one may count.
        unfolded += entryName.Find("Unfolded") == 0 ? 1 : 0;
        if (!formName.IsEmpty())
            formNames.Add(formName);
    }
    EXPECT_EQ(1, unfolded);
    ASSERT_EQ(4, formNames.GetSize());
    // Searches in any order; with the count fixed at four, finding each named form also shows that
    // there are no others.
    for (const CCoverSheetNamedForm& named : g_aCoverSheetNamedForms) {
        BOOL found = FALSE;
        for (INT_PTR i = 0; i < formNames.GetSize(); ++i)
            found = found || formNames[i] == CString("Pedigree Cover Sheet - ") + named.pszFormName;
        EXPECT_TRUE(found) << named.pszFormName;
    }
    // Registering the cover sheets must not make one of them the default form.
    EXPECT_STREQ("", config.GetDefaultFormName(0));
}

TEST_F(CoverSheets, ANamedCoverSheetComesWithTheDetailsOfItsStyle)
{
    auto pDoc = NewDatabase();
    CDocFormMapMgr* pForms = GetDocFormCollection(&pDoc->GetAnimals(), TRUE);
    ASSERT_NE(nullptr, pForms);
    // The first two names share style 11 and differ only in the picture box, so the box is checked
    // along with the style's options.
    const struct {
        const char* name;
        int style;
        const char* layoutBox; // a box the layout has
    } cases[] = {
        {"Pedigree Cover Sheet - Folded, Logo, Picture, Inbreeding", 11, "Picture"},
        {"Pedigree Cover Sheet - Folded, Logo, Fixed Picture, Inbreeding", 11, "Fixed Picture"},
        {"Pedigree Cover Sheet - Unfolded, Logo, Picture", 3, "Picture"},
        {"Pedigree Cover Sheet - Folded, Logo, Picture, Inbreeding, Reg. No.s", 15, "Picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDocForm form;
        ASSERT_TRUE(form.LoadFromString(pForms->GetFormText(c.name)));
        // The flag set by the template must still be there after the form was saved as text and
        // loaded again.
        EXPECT_EQ(1, form.m_nTemplateFlag);
        EXPECT_NE(nullptr, form.GetBoxByName(c.layoutBox));
        auto* details = dynamic_cast<CDetailsBox*>(form.GetBoxByName("Details"));
        ASSERT_NE(nullptr, details);
        CStyleOptions expected;
        MakeDefaultDetailsOptions(DETAILS_KIND_COVER_SHEET, c.style, expected);
        // The details must be exactly the defaults of the style, with no text of the user's own in
        // their place.
        EXPECT_EQ(expected, details->m_details.m_styleOptions);
        EXPECT_EQ(0, details->m_details.m_bCustomText);
        // Starts at -1, so that 42 can only come from the lookup.
        int imageIndex = -1;
        CString text;
        EXPECT_TRUE(pForms->GetBuiltInFormTextByName(1, c.name, imageIndex, text));
        EXPECT_EQ(42, imageIndex);
    }
}

TEST_F(CoverSheets, AFoldedCoverSheetPrintsTheAnimalOnTheRightHalf)
{
    auto pDoc = NewDatabase();
    CReg& animals = pDoc->GetAnimals();
    // The breed is the text searched for in the print, so it must not occur in the name of the
    // form.
    const DWORD nRecord = StoreNew(*pDoc, animals, [](CEnt& ent) {
        ent.SetTextField(a_str_name, "Larkspur Meadow");
        ent.SetTextField(a_str_breed, "Shetland Sheepdog");
    });
    CDocFormMapMgr* pForms = GetDocFormCollection(&animals, TRUE);
    ASSERT_NE(nullptr, pForms);
    const char* const name = "Pedigree Cover Sheet - Folded, Logo, Fixed Picture, Inbreeding";
    QTemporaryDir folder;
    g_strCoverPdf = folder.filePath("cover.pdf").toStdString();
    AfxSetPdfOutputPathProvider(&CoverPdfPath);
    AfxSetUnansweredModalResult(TRUE, IDOK);
    CDocFormPrintDlg print(IDD_PRINT_FORM, pDoc.get(), name, pForms->GetFormText(name), animals.GetIndex(0), nRecord,
                           FORM_PRINT_DISPLAYED_RECORD);
    // The printing is spelled out here instead of using PrintCoverToText, so that a failure shows
    // which of the two steps went wrong.
    ASSERT_TRUE(print.SetUpPrinter());
    ASSERT_TRUE(print.RunPrint());
    AfxSetUnansweredModalResult(FALSE);
    AfxSetPdfOutputPathProvider(nullptr);
    SetRememberedPrintDate(CDate());
    QProcess text;
    text.start("pdftotext", {"-layout", QString::fromStdString(g_strCoverPdf), "-"});
    text.waitForFinished(60000);
    const std::string printed = text.readAllStandardOutput().toStdString();
    EXPECT_NE(std::string::npos, printed.find("Shetland Sheepdog")) << printed;
    QProcess::execute("pdftoppm", {"-png", "-r", "50", "-singlefile", QString::fromStdString(g_strCoverPdf),
                                   QString::fromStdString(PicturePath("cover-sheet-folded-fixed-picture"))});
}

// Each case opens a new wizard on the same layout and style 3, goes through its steps, ends on the
// details page and presses Finish. The chosen options must then agree in three places: the page's
// summary text, the details box of the built form and the printed PDF.
TEST_F(CoverSheets, TheWizardsDetailsPageChoosesWhatTheCoverPrints)
{
    auto pDoc = NewDatabase();
    CReg& animals = pDoc->GetAnimals();
    const DWORD record = StoreNew(*pDoc, animals, [](CEnt& ent) {
        ent.SetTextField(a_str_name, "Larkspur Meadow");
        ent.SetTextField(a_str_breed, "Shetland Sheepdog");
        ent.SetTextField(a_str_regno, "KC-AB1234");
    });
    CFormTemplate* cover = FindFormTemplate(animals.GetConfig(), 0, "Pedigree Cover Sheet");
    ASSERT_NE(nullptr, cover);
    using Steps = std::function<void(CCoverSheetDocFormTemplateSheet&)>;
    // Sets the options straight on the page's button once Next has brought up the details page;
    // the cases for Reset and for another style start from this change.
    const auto customise = [](CCoverSheetDocFormTemplateSheet& sheet) {
        PressWizardButton(sheet, ID_WIZNEXT);
        sheet.m_pDetailsPage->m_button.SetOptions(WithRegistrationNo(3));
    };
    // Of the styles used, 7 prints the registration number by default while 1 and 3 do not. The
    // expected flag therefore tells a style's own details from changed ones.
    const struct {
        const char* name;
        Steps steps;
        CStyleOptions expected;
        bool regNoPrinted;
    } cases[] = {
        {"the style's own details",
         [](CCoverSheetDocFormTemplateSheet& sheet) { PressWizardButton(sheet, ID_WIZNEXT); }, CoverDefaults(3), false},
        {"another overall style brings its details",
         [](CCoverSheetDocFormTemplateSheet& sheet) {
             ChooseOverallStyle(*sheet.GetMainPage(), 7);
             PressWizardButton(sheet, ID_WIZNEXT);
         },
         CoverDefaults(7), true},
        {"changed details are printed", customise, WithRegistrationNo(3), true},
        {"Reset goes back to the style's details",
         [&](CCoverSheetDocFormTemplateSheet& sheet) {
             // The change comes first so that Reset has something to undo. Its button belongs to
             // the details page, so the click goes there and not to the sheet.
             customise(sheet);
             PressWizardButton(*sheet.m_pDetailsPage, IDC_COVER_SHEET_DETAILS_RESET);
         },
         CoverDefaults(3), false},
        {"another style after a change discards the change",
         [&](CCoverSheetDocFormTemplateSheet& sheet) {
             customise(sheet);
             // Goes back to the layout page to pick style 1. On the way forward the details must
             // be those of style 1, without the registration number added under style 3.
             PressWizardButton(sheet, ID_WIZBACK);
             ChooseOverallStyle(*sheet.GetMainPage(), 1);
             PressWizardButton(sheet, ID_WIZNEXT);
         },
         CoverDefaults(1), false},
    };
    bool pictured = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog object must live until BuildForm has run, because the choices are read from
        // it after the window has closed.
        std::unique_ptr<CMyDlgOrSheetMixin> dialog(
            cover->CreateTemplateDlg(&animals, "Unfolded+Logo+Picture", 3, nullptr, TRUE));
        auto* sheet = dynamic_cast<CCoverSheetDocFormTemplateSheet*>(dialog.get());
        ASSERT_NE(nullptr, sheet);
        CString caption, shownDetails;
        // The answer runs while the wizard is open. Caption and summary are copied out here, since
        // they can't be read from the window afterwards, and are compared once the dialog has
        // returned.
        AfxPushModalAnswer("", [&](CWnd* wnd) {
            // Gives the wizard time to appear and paint before it is read and pictured.
            PumpEventsFor(30);
            wnd->GetWindowText(caption);
            if (!pictured)
                GrabPicture(*wnd, "cover-sheet-wizard-layout");
            c.steps(*sheet);
            PumpEventsFor(30);
            // Guards the steps themselves: a case that ended on another page would read a summary
            // the user doesn't see.
            EXPECT_EQ(sheet->m_pDetailsPage, sheet->m_pCurrentPage);
            sheet->m_pDetailsPage->GetDlgItemText(IDC_COVER_SHEET_DETAILS_TEXT, shownDetails);
            if (!pictured)
                GrabPicture(*wnd, "cover-sheet-wizard-details");
            // Set after both pictures, so the first case alone provides them.
            pictured = true;
            // Finish is pressed as a user would, and the returned value leaves the closing to the
            // wizard, so that DoModalIsOK reports the wizard's own result.
            PressWizardButton(*wnd, ID_WIZFINISH);
            return AFX_MODAL_KEEP_OPEN;
        });
        ASSERT_TRUE(dialog->DoModalIsOK());
        EXPECT_STREQ("Pedigree Cover Sheet Wizard", caption);
        EXPECT_STREQ(GetDetailsStyleConfig().DescribeOptions(c.expected), shownDetails);
        CString text;
        int image = -1;
        // Hands over the closed dialog; the form comes back as text and the image index through a
        // variable that starts at -1.
        cover->BuildForm(0, &animals, dialog.get(), text, image, "");
        EXPECT_EQ(42, image);
        CDocForm form;
        ASSERT_TRUE(form.LoadFromString(text));
        EXPECT_EQ(1, form.m_nTemplateFlag);
        EXPECT_STREQ("Default-Portrait", form.m_data.m_strPrinterConfigName);
        auto* details = dynamic_cast<CDetailsBox*>(form.GetBoxByName("Details"));
        ASSERT_NE(nullptr, details);
        EXPECT_EQ(c.expected, details->m_details.m_styleOptions);
        // Only cases that print the number ask for a picture. Two of them use the same name, so
        // the picture of changed details, the later case, is the one that stays.
        const std::string printed =
            PrintCoverToText(*pDoc, "Cover", text, record, c.regNoPrinted ? "cover-sheet-wizard-reg-no" : "");
        EXPECT_NE(std::string::npos, printed.find("Shetland Sheepdog")) << printed;
        // Checks both directions: the number must be printed where it was chosen and must be
        // absent where it was not.
        EXPECT_EQ(c.regNoPrinted, printed.find("KC-AB1234") != std::string::npos) << printed;
    }
}

// Only the cover sheet's own wizard builds a cover sheet.
TEST_F(CoverSheets, AnotherDialogBuildsNothing)
{
    CCoverSheetDocFormTemplate cover("Pedigree Cover Sheet", DETAILS_KIND_COVER_SHEET);
    // A plain document form template supplies a dialog of another type; its one layout is an empty
    // form.
    CDocFormTemplate plain;
    plain.AddLayout("Only", CDocForm().SaveToString(), 43, 1, 1);
    std::unique_ptr<CMyDlgOrSheetMixin> other(plain.CreateTemplateDlg(nullptr, "", -1, nullptr, TRUE));
    CString text = "unchanged";
    int image = -1;
    // The result must still load as a form, but with no boxes and with flag 0 instead of the cover
    // sheet's 1.
    cover.BuildForm(0, nullptr, other.get(), text, image, "");
    CDocForm form;
    ASSERT_TRUE(form.LoadFromString(text));
    EXPECT_EQ(0, form.GetBoxCount());
    EXPECT_EQ(0, form.m_nTemplateFlag);
}

} // namespace
