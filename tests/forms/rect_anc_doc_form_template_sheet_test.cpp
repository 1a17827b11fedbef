// The pedigree form wizard: its Layout and Details pages driven with the
// mouse's messages and the keyboard, the Details page's refusals, and the
// Details page following the overall style chosen on the Layout page.
#include "boxes/style_option_presets.h"
#include "forms/forms_layer.h"
#include "forms/pedigree_built_in_forms.h"
#include "forms/rect_anc_doc_form_template_sheet.h"
#include "tests/records/records_test_util.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include "platform/gui/modal_answers.h"
#include "render/output_layer.h"
#include "storage/reg.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Drives real wizard windows from inside their modal loop and compares what the pages show and
// store with the preset functions' results. The fixture gives each test its own config, register
// and document, from which MakeWizard builds a sheet; Run queues the test's action and enters the
// loop, and Press and ChooseStyle send the commands a user's clicks would cause. Actions mostly
// record values in locals that are checked after the loop. TearDown fails a test that met a
// message box it had not queued an answer for.
class PedigreeWizard : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DefineRecordTypesForTests();
        InstallOutputLayer();
        InstallFormsLayer();
    }
    void SetUp() override
    {
        AfxClearModalAnswers();
        // a message nobody expected ends at once instead of waiting for a user
        AfxSetUnansweredModalResult(TRUE, IDOK);
        // The counter runs on across tests, so the starting value is kept and Unanswered() reports
        // the difference.
        m_nUnansweredBefore = AfxGetUnansweredModalCount();
        // Fills this test's own config rather than a shared one; the template looked up below
        // comes from it.
        AddAnimalBuiltInForms(m_config);
        m_reg.Init(&m_config, nullptr, nullptr, 1);
        m_pDoc = NewDatabase();
        m_reg.SetDocument(m_pDoc.get(), 1);
        m_pTemplate = dynamic_cast<CRectAncDocFormTemplate*>(FindFormTemplate(&m_config, 0, "Pedigree"));
        ASSERT_NE(m_pTemplate, nullptr);
    }
    int Unanswered() const { return AfxGetUnansweredModalCount() - m_nUnansweredBefore; }
    void TearDown() override
    {
        // m_pDoc is declared after m_reg and is therefore destroyed first. Detaching it here keeps
        // the register from holding a pointer to a dead document.
        m_reg.SetDocument(nullptr, 1);
        const CStringArray& shown = AfxGetAnsweredModalTexts();
        // Must run before the answers are cleared. The last text shown is added to the failure
        // message, with a guard for an empty list.
        EXPECT_EQ(0, Unanswered()) << (shown.GetSize() > 0 ? shown[shown.GetSize() - 1].GetString() : "");
        AfxSetUnansweredModalResult(FALSE);
        AfxClearModalAnswers();
    }
    // The caller owns the result. With the default of -1 the Layout page starts on the default
    // details preset, as the first test checks.
    std::unique_ptr<CRectAncDocFormTemplateSheet> MakeWizard(int preset = -1)
    {
        CMyDlgOrSheetMixin* made = m_pTemplate->CreateTemplateDlg(&m_reg, "", preset, nullptr, TRUE);
        auto* wizard = dynamic_cast<CRectAncDocFormTemplateSheet*>(made);
        // A dialog of another type is deleted here, since the null pointer returned would
        // otherwise lose it.
        if (wizard == nullptr)
            delete made;
        return std::unique_ptr<CRectAncDocFormTemplateSheet>(wizard);
    }
    // Runs the wizard with the action inside its loop.
    static INT_PTR Run(CRectAncDocFormTemplateSheet& wizard, std::function<int(CRectAncDocFormTemplateSheet&)> action)
    {
        // The action is captured by reference, which holds because it runs within the DoModal call
        // below, before Run returns.
        AfxPushModalAnswer("", [&](CWnd*) {
            PumpEventsFor(30);
            return action(wizard);
        });
        return wizard.DoModal();
    }
    // SendMessage handles the command at once; pumping afterwards lets follow-up events finish, so
    // the caller can read the new page straight away.
    static void Press(CRectAncDocFormTemplateSheet& wizard, UINT button)
    {
        wizard.SendMessage(WM_COMMAND, button);
        AfxPumpUntilIdle();
    }
    // Finds the item by the preset stored as its data, not by its position. Setting a combo's
    // selection from code sends no notification, so CBN_SELCHANGE is sent by hand to make the page
    // react.
    static void ChooseStyle(CRectAncDocFormTemplateSheet& wizard, int preset)
    {
        CDocFormTemplateData& data = wizard.m_pLayoutPage->m_data;
        for (int item = 0; item < data.m_styleCombo.GetCount(); ++item)
            if (static_cast<int>(data.m_styleCombo.GetItemData(item)) == preset)
                data.m_styleCombo.SetCurSel(item);
        wizard.m_pLayoutPage->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FORM_TEMPLATE_STYLE, CBN_SELCHANGE),
                                          reinterpret_cast<LPARAM>(data.m_styleCombo.GetSafeHwnd()));
    }
    // Compares the buttons with freshly made defaults for the given preset, stopping at the first
    // difference. Only the generations counted in the page's settings are compared, then the
    // heading button.
    static BOOL ShowsStylesOf(CRectAncDocFormTemplatePage& page, int preset)
    {
        for (int generation = 0; generation < page.m_settings.m_nGenerations; ++generation) {
            CStyleOptions expected;
            MakeDefaultAncestorOptions(preset, generation, expected);
            if (!(page.m_aButtons[generation].m_options == expected))
                return FALSE;
        }
        CStyleOptions heading;
        MakeDefaultDetailsOptions(2, preset, heading);
        return page.m_headingButton.m_options == heading;
    }

    // Declared before the register, which is initialised with its address, so that it is destroyed
    // after it.
    CEntConfig m_config;
    CReg m_reg;
    std::unique_ptr<CKnDoc> m_pDoc;
    CRectAncDocFormTemplate* m_pTemplate = nullptr;
    int m_nUnansweredBefore = 0;
};

TEST_F(PedigreeWizard, StepsForwardAndBackAndEndsWithFinishOrEsc)
{
    auto wizard = MakeWizard();
    ASSERT_NE(wizard, nullptr);
    CString caption, instructions, style;
    // Each flag starts at the opposite of what is expected, so an action that never ran can't
    // pass.
    BOOL backOnLayout = TRUE, nextOnLayout = FALSE, finishOnDetails = FALSE;
    int pageAfterNext = -1, pageAfterBack = -1, pageAfterMnemonic = -1;
    // Window texts and button states are copied out during the loop, because the windows are gone
    // once DoModal returns. The expected IDCANCEL comes from the Esc key at the end of the action.
    EXPECT_EQ(IDCANCEL, Run(*wizard, [&](CRectAncDocFormTemplateSheet& w) {
                  w.GetWindowText(caption);
                  w.m_pLayoutPage->GetDlgItemText(IDC_RECT_ANC_TEMPLATE_INSTRUCTIONS, instructions);
                  style = w.m_pLayoutPage->m_data.m_styleCombo.GetSelectedText();
                  backOnLayout = w.GetDlgItem(ID_WIZBACK)->IsWindowEnabled();
                  nextOnLayout = w.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled();
                  GrabPicture(w, "pedigree_wizard_layout");
                  Press(w, ID_WIZNEXT);
                  pageAfterNext = w.GetActiveIndex();
                  finishOnDetails =
                      w.GetDlgItem(ID_WIZFINISH)->IsWindowVisible() && w.GetDlgItem(ID_WIZFINISH)->IsWindowEnabled();
                  GrabPicture(w, "pedigree_wizard_details");
                  Press(w, ID_WIZBACK);
                  pageAfterBack = w.GetActiveIndex();
                  // Alt+N is the Next button's mnemonic
                  PressKeyIn(caption, Qt::Key_N, Qt::AltModifier);
                  PumpEventsFor(30);
                  pageAfterMnemonic = w.GetActiveIndex();
                  PressKeyIn(caption, Qt::Key_Escape);
                  return AFX_MODAL_KEEP_OPEN;
              }));
    EXPECT_STREQ("Pedigree Wizard", caption);
    EXPECT_NE(-1, instructions.Find("1. Select a Layout and Overall Style.")) << instructions.GetString();
    EXPECT_NE(-1, instructions.Find("3. Optionally, adjust box colours.")) << instructions.GetString();
    // No preset was given to MakeWizard, so the combo must show the default one.
    EXPECT_STREQ(DescribeDetailsPreset(GetDefaultDetailsPreset()), style);
    EXPECT_FALSE(backOnLayout);
    EXPECT_TRUE(nextOnLayout);
    EXPECT_EQ(1, pageAfterNext);
    EXPECT_TRUE(finishOnDetails);
    EXPECT_EQ(0, pageAfterBack);
    EXPECT_EQ(1, pageAfterMnemonic);

    // Finish on the Details page ends the wizard with OK
    auto finished = MakeWizard();
    // A fresh wizard is needed, as the first one has already ended with Esc.
    EXPECT_EQ(IDOK, Run(*finished, [&](CRectAncDocFormTemplateSheet& w) {
                  Press(w, ID_WIZNEXT);
                  Press(w, ID_WIZFINISH);
                  return AFX_MODAL_KEEP_OPEN;
              }));
}

// Each case enters one bad value, expects its warning and the page to stay, then corrects the
// entries in the same wizard and finishes. This shows that a refusal leaves the wizard usable.
TEST_F(PedigreeWizard, TheDetailsPageRefusesWidthsAndCountsTheChartCannotDraw)
{
    const struct {
        const char* count;
        // Five slots for at most four widths: the unused ones are null pointers, which end the
        // loop that types them.
        const char* widths[5];
        const char* warning;
    } cases[] = {
        {"4", {"25", "25", "25", "24"}, "The widths given here must add up to 100."},
        {"4", {"0", "25", "25", "50"}, "A percentage between 1% and 100% is expected."},
        {"4", {"25", "x", "25", "25"}, "A percentage between 1% and 100% is expected."},
        {"9", {"25", "25", "25", "25"}, "The maximum value you may enter here is 8."},
        {"2", {"50", "50"}, "The minimum value you may enter here is 3."},
    };
    for (const auto& c : cases) {
        auto wizard = MakeWizard();
        int pageAfterFinish = -1, warningsLeft = -1;
        EXPECT_EQ(IDOK, Run(*wizard,
                            [&](CRectAncDocFormTemplateSheet& w) {
                                Press(w, ID_WIZNEXT);
                                CWnd* page = w.m_pDetailsPage;
                                page->SetDlgItemText(IDC_ANC_GENERATIONS, c.count);
                                for (int i = 0; i < 5 && c.widths[i] != nullptr; ++i)
                                    page->SetDlgItemText(IDC_ANC_ROW_WIDTH + i, c.widths[i]);
                                // Queued before Finish is pressed, because the warning opens and
                                // waits inside that press.
                                AfxPushModalAnswer(c.warning, IDOK);
                                Press(w, ID_WIZFINISH);
                                // Zero means the expected warning came up and used its answer. Any
                                // other text would leave it queued or count as unanswered.
                                warningsLeft = AfxGetModalAnswerCount();
                                pageAfterFinish = w.GetActiveIndex();
                                // sound entries are taken
                                page->SetDlgItemText(IDC_ANC_GENERATIONS, "4");
                                // All four widths are typed again, which replaces whatever the
                                // case put there, such as the two 50s of the last one.
                                for (int i = 0; i < 4; ++i)
                                    page->SetDlgItemText(IDC_ANC_ROW_WIDTH + i, "25");
                                Press(w, ID_WIZFINISH);
                                return AFX_MODAL_KEEP_OPEN;
                            }))
            << c.warning;
        EXPECT_EQ(0, warningsLeft) << c.warning;
        EXPECT_EQ(0, Unanswered()) << c.warning << " shown: "
                                   << AfxGetAnsweredModalTexts()[AfxGetAnsweredModalTexts().GetSize() - 1];
        EXPECT_EQ(1, pageAfterFinish) << c.warning;
        // The settings hold the corrected entries, so a refused count such as 9 or 2 has not
        // stuck.
        EXPECT_EQ(4, wizard->m_pDetailsPage->m_settings.m_nGenerations);
        EXPECT_EQ(25, wizard->m_pDetailsPage->m_settings.m_aWidths[3].ToDouble());
        AfxSetUnansweredModalResult(TRUE, IDOK);
        // Empties the queue so that an answer left by a failed case can't serve the next one.
        AfxClearModalAnswers();
    }
}

// One wizard goes through the whole sequence, so each step builds on the last: the count of 6
// typed first must survive the trip back to the Layout page, and the style chosen there must hold
// until Finish.
TEST_F(PedigreeWizard, TheDetailsPageFollowsTheOverallStyleAndResets)
{
    const int firstPreset = GetDefaultDetailsPreset();
    const int otherPreset = 3 + 8;
    auto wizard = MakeWizard(firstPreset);
    BOOL firstShown = FALSE, otherShown = FALSE, resetShown = FALSE;
    CString rowEnabled, widthsAfterReset;
    BOOL resetEnabledForNine = TRUE;
    int pageAfterBack = -1;
    EXPECT_EQ(IDOK, Run(*wizard, [&](CRectAncDocFormTemplateSheet& w) {
                  Press(w, ID_WIZNEXT);
                  CRectAncDocFormTemplatePage& page = *w.m_pDetailsPage;
                  firstShown = ShowsStylesOf(page, firstPreset);
                  // typing 6 enables six rows at once
                  page.SetDlgItemText(IDC_ANC_GENERATIONS, "6");
                  // Reads the rows up to the maximum, not just the six in use, giving one digit
                  // per row: "11111100" has rows seven and eight disabled.
                  for (int i = 0; i < RECT_ANC_MAX_GENERATIONS; ++i)
                      rowEnabled += page.GetDlgItem(IDC_ANC_ROW_WIDTH + i)->IsWindowEnabled() ? '1' : '0';
                  // six widths that add up, so that the page may be left
                  page.SendMessage(WM_COMMAND, IDC_RECT_ANC_TEMPLATE_RESET_WIDTHS);
                  Press(w, ID_WIZBACK);
                  pageAfterBack = w.GetActiveIndex();
                  ChooseStyle(w, otherPreset);
                  Press(w, ID_WIZNEXT);
                  // Checks both halves of the return to Details: the buttons took the new preset,
                  // and the count stayed at 6, so six generations are compared.
                  otherShown = ShowsStylesOf(page, otherPreset) && page.m_settings.m_nGenerations == 6;
                  GrabPicture(w, "pedigree_wizard_details_six");
                  // Reset Widths writes the defaults for the count in the edit
                  page.SetDlgItemText(IDC_ANC_GENERATIONS, "7");
                  page.SendMessage(WM_COMMAND, IDC_RECT_ANC_TEMPLATE_RESET_WIDTHS);
                  for (int i = 0; i < 7; ++i) {
                      CString width;
                      page.GetDlgItemText(IDC_ANC_ROW_WIDTH + i, width);
                      widthsAfterReset += width + " ";
                  }
                  // Spoils the first button on purpose; otherwise the styles would already match
                  // and the reset would prove nothing.
                  page.m_aButtons[0].SetOptions(CStyleOptions());
                  page.SendMessage(WM_COMMAND, IDC_RECT_ANC_TEMPLATE_RESET_STYLES);
                  resetShown = ShowsStylesOf(page, otherPreset);
                  // One more than the largest count the page takes, so the button that writes
                  // default widths must be disabled.
                  page.SetDlgItemText(IDC_ANC_GENERATIONS, "9");
                  AfxPumpUntilIdle();
                  // Runs the controls' update handlers now instead of waiting for idle time. FALSE
                  // leaves controls without a handler enabled.
                  page.UpdateDialogControls(&page, FALSE);
                  resetEnabledForNine = page.GetDlgItem(IDC_RECT_ANC_TEMPLATE_RESET_WIDTHS)->IsWindowEnabled();
                  // Finish would refuse the 9 with a warning, so a valid count goes back in first.
                  page.SetDlgItemText(IDC_ANC_GENERATIONS, "7");
                  Press(w, ID_WIZFINISH);
                  return AFX_MODAL_KEEP_OPEN;
              }));
    EXPECT_TRUE(firstShown);
    EXPECT_STREQ("11111100", rowEnabled);
    EXPECT_EQ(0, pageAfterBack);
    EXPECT_TRUE(otherShown);
    // The seven defaults add up to 100: 12 + 13 + 14 + 15 + 15 + 15 + 16.
    EXPECT_STREQ("12% 13% 14% 15% 15% 15% 16% ", widthsAfterReset);
    EXPECT_TRUE(resetShown);
    EXPECT_FALSE(resetEnabledForNine);
    // The wizard object outlives its windows, so the chosen preset and count can still be read
    // after the loop, which is also how a form gets built from them.
    EXPECT_EQ(otherPreset, wizard->m_pLayoutPage->m_data.m_nStyle);
    EXPECT_EQ(7, wizard->m_pDetailsPage->m_settings.m_nGenerations);
}

} // namespace
