// The printer/paper configuration editor and list dialogs, driven as a user
// would: the printer chosen (default or one of the list, with its own
// settings), orientation, margins and colour taken back on OK, the
// calibration question and the margins question, a printer that is not
// installed, the standard configurations' fixed orientation, the margins-only
// form, and the list of the database's configurations.
#include "render/printer_config.h"
#include "render/printer_config_dlg.h"
#include "render/printer_config_map_mgr.h"
#include "render/printer_data_cache.h"
#include "render/printer_margin_calibration_dlg.h"
#include "tests/render/render_test_support.h"
#include "tests/support/window_pictures.h"

#include "document/kn_doc.h"
#include "foundation/printer_names.h"
#include "platform/gui/devmode.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/paper_sources.h"
#include "platform/gui/printers.h"
#include "render/printer_data.h"
#include "tests/support/window_keys.h"
#include "ui/keyboard_letters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Both constants are fragments of the question's text and serve as the key under which an answer
// is queued. A reworded question has to be followed here, or the queued answer no longer finds its
// box.
const char CALIBRATE_QUESTION[] = "you may want to calibrate the printer";
const char MARGINS_QUESTION[] = "beyond the printable area";

// Expected inch values carry eight decimal places, the same number the text form tests use for
// stored margins and gaps.
CDecimal InchValue(double value) { return CDecimal::FromDouble(value, 8); }

class ConfigEditor : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallOutputLayerWithTerms(); }
    void SetUp() override
    {
        // Answers left over from an earlier test would be taken by this test's boxes, so the queue
        // is emptied both before and after each test.
        AfxClearModalAnswers();
        // The tests that load Default-Landscape from this document, and the one that counts three
        // list entries, need the two standard configurations that are present once the document
        // has been notified.
        m_doc.NotifyLoaded();
    }
    void TearDown() override
    {
        AfxClearModalAnswers();
        // The hook is set globally and outlives the test that installed it. Left in place, it
        // would go on answering printer settings dialogs in later tests.
        AfxSetPrinterPropertiesHook(nullptr);
        FreeUnusedPrinterData();
    }
    // The editor on the configuration (caption given); `action` works it
    // once it shows. Answers the dialog's result; the configuration takes
    // the edits on OK.
    int Edit(CPrinterConfig& config, const char* caption, int mode, std::function<int(CPrinterConfigDlg&)> action)
    {
        // The answer has to be queued before the edit starts, because the modal call returns only
        // when the dialog has closed. The cast is unchecked, so the caption must be one that
        // belongs to the configuration editor. Capturing by reference is sound since the dialog
        // runs and ends within this function.
        AfxPushModalAnswer(caption, [&](CWnd* wnd) { return action(*static_cast<CPrinterConfigDlg*>(wnd)); });
        // This copy is what a cancelled edit is compared with afterwards.
        CPrinterConfig before(config);
        const BOOL ok = config.Edit(nullptr, caption, TRUE, &m_doc, mode);
        // A count of zero also covers the answers a test queued before calling this function. A
        // test that queues the calibration question therefore proves that it was asked, and one
        // that queues an answer too many fails here.
        EXPECT_EQ(0, AfxGetModalAnswerCount()) << "every answer was taken";
        if (!ok) {
            EXPECT_TRUE(config.IsEqual(&before)) << "nothing changes without OK";
        }
        return ok ? IDOK : IDCANCEL;
    }
    // Sends the button's notification straight to the dialog. Since it is sent and not posted, the
    // command has been handled when this returns, including any nested dialog it opened, so the
    // next line can look at the outcome.
    static void Click(CWnd& dialog, int id)
    {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(dialog.GetDlgItem(id)->GetSafeHwnd()));
    }
    // A click on a radio button, as the user gives it.
    static void Check(CWnd& dialog, int id) { dialog.GetDlgItem(id)->SendMessage(BM_CLICK, 0, 0); }
    // The index found in the dialog's printer array is also used as the row of the list box, so
    // the two must stay in the same order. Answers -1 when the PDF printer is absent.
    static int PdfIndex(CPrinterConfigDlg& dialog)
    {
        for (int i = 0; i < dialog.m_printers.GetSize(); ++i)
            if (dialog.m_printers[i] == PDF_PRINTER_NAME)
                return i;
        return -1;
    }

    CKnDoc m_doc;
};

TEST_F(ConfigEditor, AChosenPrinterOrientationMarginsAndColourAreTakenOnOk)
{
    CPrinterConfig config;
    CString defaultText, firstItem;
    // Both start at the opposite of what is expected, so the checks after the edit fail if the
    // action never ran.
    BOOL listEnabled = TRUE, defaultChecked = FALSE;
    // Answering No lets OK go through without a calibration, which is why the configuration is
    // still uncalibrated at the end.
    AfxPushModalAnswer(CALIBRATE_QUESTION, IDNO);
    ASSERT_EQ(IDOK, Edit(config, "New Printer/Paper Configuration 'Kennel A4'", 0, [&](CPrinterConfigDlg& d) {
                  d.GetDlgItemText(IDC_PRINTER_CONFIG_DEFAULT_TEXT, defaultText);
                  CListBox* list = static_cast<CListBox*>(d.GetDlgItem(IDC_PRINTER_CONFIG_LIST));
                  const int pdf = PdfIndex(d);
                  // The fatal ASSERT macros return without a value, which does not compile in a
                  // lambda that answers an int. Hence EXPECT inside the editor actions and ASSERT
                  // only in the test bodies.
                  EXPECT_GE(pdf, 0);
                  list->GetText(pdf, firstItem);
                  listEnabled = list->IsWindowEnabled();
                  defaultChecked = d.IsDlgButtonChecked(IDC_PRINTER_CONFIG_DEFAULT);
                  // the user picks the PDF printer, landscape, margins and no colour
                  Check(d, IDC_PRINTER_CONFIG_SPECIFIC);
                  EXPECT_TRUE(list->IsWindowEnabled());
                  list->SetCurSel(pdf);
                  Check(d, IDC_PRINTER_CONFIG_LANDSCAPE);
                  // The fields take mixed units and the configuration holds inches: 1 in stays 1,
                  // 20 mm becomes 20 / 25.4 or about 0.787402, and 36 pt becomes 36 / 72 = 0.5.
                  d.SetDlgItemText(IDC_PRINTER_CONFIG_TOP, "1 in");
                  d.SetDlgItemText(IDC_PRINTER_CONFIG_LEFT, "20 mm");
                  d.SetDlgItemText(IDC_PRINTER_CONFIG_RIGHT, "0.25");
                  d.SetDlgItemText(IDC_PRINTER_CONFIG_BOTTOM, "36 pt");
                  d.CheckDlgButton(IDC_PRINTER_CONFIG_COLOUR, BST_UNCHECKED);
                  GrabPicture(d, "printer-config-editor");
                  Click(d, IDOK);
                  // The click on OK has already settled the dialog's result, so the action must
                  // not impose one of its own. Actions that want to cancel return IDCANCEL
                  // instead.
                  return AFX_MODAL_KEEP_OPEN;
              }));
    EXPECT_EQ(0, defaultText.Find("Currently ")) << LPCTSTR(defaultText);
    EXPECT_STREQ(PDF_PRINTER_NAME " on FILE:", firstItem);
    EXPECT_FALSE(listEnabled);
    EXPECT_TRUE(defaultChecked);
    EXPECT_STREQ(PDF_PRINTER_NAME, config.m_strPrinterName);
    EXPECT_STREQ("FILE:", config.m_strPortName);
    EXPECT_FALSE(config.m_strDriverName.IsEmpty());
    ASSERT_NE(nullptr, config.m_hDevMode);
    EXPECT_TRUE(config.IsLandscape());
    EXPECT_EQ(InchValue(1), config.m_decTopMargin);
    // 20 mm has no finite decimal form in inches, so this margin is compared with a tolerance,
    // while the 1 in and 36 pt margins can be compared exactly.
    EXPECT_NEAR(20 / 25.4, config.m_decLeftMargin.ToDouble(), 1e-6);
    EXPECT_EQ(InchValue(0.5), config.m_decBottomMargin);
    EXPECT_FALSE(config.m_bColour);
    EXPECT_FALSE(config.m_bCalibrated);
    // what the editor made reads back from its text
    CPrinterConfig stored;
    ASSERT_TRUE(stored.LoadFromString(config.SaveToString()));
    EXPECT_TRUE(stored.IsEqual(&config));
}

TEST_F(ConfigEditor, ThePrintersOwnSettingsDialogChangesTheSettings)
{
    CPrinterConfig config = PdfPrinterConfig();
    // Stands in for the user of the printer's own settings dialog. The paper size counts only when
    // its bit is set in dmFields, so both are written, and IDOK reports the change as accepted.
    AfxSetPrinterPropertiesHook([](DEVMODE* devMode) -> LONG {
        devMode->dmPaperSize = DMPAPER_LETTER;
        devMode->dmFields |= DM_PAPERSIZE;
        return IDOK;
    });
    AfxPushModalAnswer(CALIBRATE_QUESTION, IDNO);
    ASSERT_EQ(IDOK, Edit(config, "'Letter' Properties", 0, [&](CPrinterConfigDlg& d) {
                  // The configuration already names an installed printer, so the editor must open
                  // with the specific choice checked and that printer's row selected. The double
                  // click below acts on this row.
                  EXPECT_TRUE(d.IsDlgButtonChecked(IDC_PRINTER_CONFIG_SPECIFIC));
                  EXPECT_EQ(PdfIndex(d), static_cast<CListBox*>(d.GetDlgItem(IDC_PRINTER_CONFIG_LIST))->GetCurSel());
                  // a double click on the printer opens its settings
                  d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PRINTER_CONFIG_LIST, LBN_DBLCLK),
                                reinterpret_cast<LPARAM>(d.GetDlgItem(IDC_PRINTER_CONFIG_LIST)->GetSafeHwnd()));
                  Click(d, IDOK);
                  return AFX_MODAL_KEEP_OPEN;
              }));
    ASSERT_NE(nullptr, config.m_hDevMode);
    const DEVMODE* devMode = static_cast<const DEVMODE*>(GlobalLock(config.m_hDevMode));
    // A non-fatal check, so that the block is unlocked even when the paper size is wrong.
    EXPECT_EQ(DMPAPER_LETTER, devMode->dmPaperSize);
    GlobalUnlock(config.m_hDevMode);
}

// A printer offering paper sources: Setup opens its settings, where the user chooses
// the manual feed from the keyboard; the printer data then names that bin, and a
// configuration that leaves the choice to the printer names "Automatically Select".
TEST_F(ConfigEditor, ThePaperSourceIsChosenInThePrintersSettings)
{
    // Each source is given as an identifier followed by the name shown to the user. The printer
    // data later reports the shown name, not the identifier.
    AfxSetTestPrinters({{"Kennel Laser", {{"tray-1", "Tray 1"}, {"manual", "Manual Feed"}}}});
    CPrinterConfig config;
    AfxPushModalAnswer(CALIBRATE_QUESTION, IDNO);
    // Queued ahead of the editor because the settings dialog opens inside it and blocks until it
    // is closed. The two Down keys step from the automatic choice over Tray 1 to Manual Feed, so
    // the order of the sources above matters. ASSERT is possible here since this lambda returns
    // nothing.
    AfxPushPrinterPropertiesUser([] {
        const char* title = "Kennel Laser Document Properties";
        ASSERT_NE(VisibleWindowTitled(title), nullptr);
        PressKeyIn(title, Qt::Key_U, Qt::AltModifier);
        PressKeyIn(title, Qt::Key_Down);
        PressKeyIn(title, Qt::Key_Down);
        PressKeyIn(title, Qt::Key_Return);
    });
    ASSERT_EQ(IDOK, Edit(config, "'Kennel' Properties", 0, [&](CPrinterConfigDlg& d) {
                  // with the default printer Setup is greyed from the start
                  EXPECT_FALSE(d.GetDlgItem(IDC_PRINTER_CONFIG_SETUP)->IsWindowEnabled());
                  // The list and Setup are of use only with a specific printer, so this choice has
                  // to come before the row is selected.
                  Check(d, IDC_PRINTER_CONFIG_SPECIFIC);
                  int laser = -1;
                  for (int i = 0; i < d.m_printers.GetSize(); ++i)
                      if (d.m_printers[i] == "Kennel Laser")
                          laser = i;
                  EXPECT_GE(laser, 0);
                  static_cast<CListBox*>(d.GetDlgItem(IDC_PRINTER_CONFIG_LIST))->SetCurSel(laser);
                  // the dialog's idle moment enables Setup for the chosen printer
                  d.SendMessage(WM_KICKIDLE);
                  EXPECT_TRUE(d.GetDlgItem(IDC_PRINTER_CONFIG_SETUP)->IsWindowEnabled());
                  // Setup from its mnemonic, then OK
                  PressKeyIn("'Kennel' Properties", Qt::Key_U, Qt::AltModifier);
                  PumpEventsFor(50);
                  GrabPicture(d, "printer-config-paper-source");
                  Click(d, IDOK);
                  return AFX_MODAL_KEEP_OPEN;
              }));
    EXPECT_EQ(0, AfxGetModalAnswerCount());
    EXPECT_STREQ("Kennel Laser", config.m_strPrinterName);
    ASSERT_NE(nullptr, config.m_hDevMode);
    CPrinterData data;
    // SetUpPrinter answers a message, and an empty one means success.
    ASSERT_STREQ("", data.SetUpPrinter(config, 0));
    EXPECT_STREQ("Manual Feed", data.m_strPaperBin);
    // the choice is kept with the configuration's text
    CPrinterConfig stored;
    ASSERT_TRUE(stored.LoadFromString(config.SaveToString()));
    // Setting up from the reread copy shows that the chosen bin travels within the saved settings
    // and does not depend on anything the dialog left in memory.
    CPrinterData reread;
    ASSERT_STREQ("", reread.SetUpPrinter(stored, 0));
    EXPECT_STREQ("Manual Feed", reread.m_strPaperBin);

    CPrinterConfig automatic = config;
    // The caller owns this block. SetDevMode keeps its own copy, so the block can be freed at once
    // and the configuration still be used.
    HGLOBAL defaults = GetPrinterDefaultDevMode("Kennel Laser");
    automatic.SetDevMode(defaults);
    GlobalFree(defaults);
    CPrinterData left;
    ASSERT_STREQ("", left.SetUpPrinter(automatic, 0));
    EXPECT_STREQ("Automatically Select", left.m_strPaperBin);
    // Takes the test printer away again so that later tests do not find it in their lists.
    AfxSetTestPrinters({});
}

TEST_F(ConfigEditor, APrinterThatIsNotInstalledRevertsToTheDefaultPrinter)
{
    // Only the printer and port names are replaced; the driver name and the settings of the PDF
    // printer stay, so the editor has a full configuration to revert.
    CPrinterConfig config = PdfPrinterConfig();
    config.m_strPrinterName = "Kennel Office Laser";
    config.m_strPortName = "USB001";
    AfxPushModalAnswer("Printer 'Kennel Office Laser' on 'USB001' doesn't appear to be valid", IDOK);
    AfxPushModalAnswer(CALIBRATE_QUESTION, IDNO);
    BOOL defaultChecked = FALSE, listEnabled = TRUE;
    ASSERT_EQ(IDOK, Edit(config, "'Laser' Properties", 0, [&](CPrinterConfigDlg& d) {
                  // Read before any click, which shows that the editor reverts while opening and
                  // not when OK is pressed.
                  defaultChecked = d.IsDlgButtonChecked(IDC_PRINTER_CONFIG_DEFAULT);
                  listEnabled = d.GetDlgItem(IDC_PRINTER_CONFIG_LIST)->IsWindowEnabled();
                  Click(d, IDOK);
                  return AFX_MODAL_KEEP_OPEN;
              }));
    EXPECT_TRUE(defaultChecked);
    EXPECT_FALSE(listEnabled);
    // Names and settings go together: a configuration for the default printer holds neither, and
    // the reader refuses text that has one without the other.
    EXPECT_FALSE(config.NamesPrinter());
    EXPECT_EQ(nullptr, config.m_hDevMode);
}

TEST_F(ConfigEditor, OkAsksToCalibrateEachTimeUntilCalibratedHere)
{
    // margins inside the calibrated gaps: the margins question keeps it open
    CPrinterConfig config = PdfPrinterConfig();
    config.m_bCalibrated = TRUE;
    // With a margin of 0.5 in and a gap of 0.75 in, the margin lies in the strip the printer
    // cannot reach, so OK raises the margins question as well.
    config.m_decLeftGap = InchValue(0.75);
    int calibrateQuestions = 0, marginQuestions = 0;
    // The answer is captured by value because the parameter is gone by the time the box appears.
    // The counter is captured by reference and has to outlive the edit.
    auto countCalibrate = [&](int answer) {
        AfxPushModalAnswer(CALIBRATE_QUESTION, [&, answer](CWnd*) {
            ++calibrateQuestions;
            return answer;
        });
    };
    auto countMargins = [&](int answer) {
        AfxPushModalAnswer(MARGINS_QUESTION, [&, answer](CWnd*) {
            ++marginQuestions;
            return answer;
        });
    };
    // The configuration arrives marked as calibrated and the question still comes, because only a
    // calibration made in this session of the editor silences it. Answering No to the margins
    // question keeps the dialog open, so a single session can press OK repeatedly.
    ASSERT_EQ(IDOK, Edit(config, "'Labels' Properties", 0, [&](CPrinterConfigDlg& d) {
                  countCalibrate(IDNO);
                  countMargins(IDNO);
                  Click(d, IDOK); // stays open
                  EXPECT_EQ(1, calibrateQuestions);
                  EXPECT_EQ(1, marginQuestions);
                  countCalibrate(IDNO);
                  countMargins(IDNO);
                  Click(d, IDOK); // asked again
                  EXPECT_EQ(2, calibrateQuestions);
                  // calibrated in the dialog: measured left gap 0.25 in
                  AfxPushModalAnswer("Calibrate Printer", [&](CWnd* wnd) {
                      wnd->SetDlgItemText(IDC_CALIBRATION_LEFT, "0.25");
                      wnd->SendMessage(WM_COMMAND, IDOK, 0);
                      return AFX_MODAL_KEEP_OPEN;
                  });
                  // This runs the calibration dialog to its end before returning, so the answer
                  // for it is queued first. Afterwards the left gap is 0.25 in, below the 0.5 in
                  // margin, and neither question has a reason to appear.
                  Click(d, IDC_PRINTER_CONFIG_CALIBRATE);
                  Click(d, IDOK); // no question: the margin 0.5 is outside the gap
                  return AFX_MODAL_KEEP_OPEN;
              }));
    EXPECT_EQ(2, calibrateQuestions);
    EXPECT_EQ(2, marginQuestions);
    EXPECT_TRUE(config.m_bCalibrated);
    EXPECT_EQ(InchValue(0.25), config.m_decLeftGap);

    // a change of orientation after the calibration asks again
    calibrateQuestions = 0;
    ASSERT_EQ(IDOK, Edit(config, "'Labels' Properties", 0, [&](CPrinterConfigDlg& d) {
                  // Accepts the calibration dialog unchanged, which is enough to count as
                  // calibrated until the orientation is switched on the next lines.
                  AfxPushModalAnswer("Calibrate Printer", IDOK);
                  Click(d, IDC_PRINTER_CONFIG_CALIBRATE);
                  Check(d, IDC_PRINTER_CONFIG_LANDSCAPE);
                  countCalibrate(IDNO);
                  Click(d, IDOK);
                  return AFX_MODAL_KEEP_OPEN;
              }));
    EXPECT_EQ(1, calibrateQuestions);
}

TEST_F(ConfigEditor, SmallestMarginsAreTheUnprintableGaps)
{
    CPrinterConfig config = PdfPrinterConfig();
    config.m_bCalibrated = TRUE;
    config.m_decTopGap = InchValue(0.2);
    config.m_decRightGap = InchValue(0.3);
    CString top, left, right, bottom;
    CString smallest, calibrate;
    EXPECT_EQ(IDCANCEL, Edit(config, "'Tight' Properties", 0, [&](CPrinterConfigDlg& d) {
                  d.GetDlgItemText(IDC_PRINTER_CONFIG_SMALLEST, smallest);
                  d.GetDlgItemText(IDC_PRINTER_CONFIG_CALIBRATE, calibrate);
                  // Copies each gap into the matching margin field: 0.2 at the top, 0.3 at the
                  // right, and 0 for the left and bottom gaps that were not set. The dialog is
                  // then cancelled, so Edit also confirms that the configuration kept its old
                  // margins.
                  Click(d, IDC_PRINTER_CONFIG_SMALLEST);
                  d.GetDlgItemText(IDC_PRINTER_CONFIG_TOP, top);
                  d.GetDlgItemText(IDC_PRINTER_CONFIG_LEFT, left);
                  d.GetDlgItemText(IDC_PRINTER_CONFIG_RIGHT, right);
                  d.GetDlgItemText(IDC_PRINTER_CONFIG_BOTTOM, bottom);
                  return IDCANCEL;
              }));
    // The expected text is built by the same formatter as the field, so the check holds under any
    // unit preference.
    EXPECT_STREQ(InchValue(0.2).FormatMeasurement(), top);
    EXPECT_STREQ(InchValue(0).FormatMeasurement(), left);
    EXPECT_STREQ(InchValue(0.3).FormatMeasurement(), right);
    EXPECT_STREQ(InchValue(0).FormatMeasurement(), bottom);
    EXPECT_STREQ("Use Smallest Margins", TextAsShown(smallest));
    EXPECT_STREQ("Calibrate Printer...", TextAsShown(calibrate));
}

TEST_F(ConfigEditor, TheStandardConfigurationsKeepTheirOrientation)
{
    CPrinterConfig config;
    // Loading from the document's own map brings in the flag that forbids choosing the
    // orientation, which is what disables both buttons.
    ASSERT_TRUE(config.LoadFromMap(m_doc.GetPrinterConfigs()->GetTexts(), PRINTER_CONFIG_DEFAULT_LANDSCAPE));
    BOOL portraitEnabled = TRUE, landscapeEnabled = TRUE, landscapeChecked = FALSE;
    Edit(config, "'Default-Landscape' Properties", 0, [&](CPrinterConfigDlg& d) {
        portraitEnabled = d.GetDlgItem(IDC_PRINTER_CONFIG_PORTRAIT)->IsWindowEnabled();
        landscapeEnabled = d.GetDlgItem(IDC_PRINTER_CONFIG_LANDSCAPE)->IsWindowEnabled();
        landscapeChecked = d.IsDlgButtonChecked(IDC_PRINTER_CONFIG_LANDSCAPE);
        return IDCANCEL;
    });
    EXPECT_FALSE(portraitEnabled);
    EXPECT_FALSE(landscapeEnabled);
    EXPECT_TRUE(landscapeChecked);
}

TEST_F(ConfigEditor, TheMarginsOnlyFormEditsTheMarginsWithinTenInches)
{
    CPrinterConfig config = PdfPrinterConfig();
    int refusals = 0;
    // One answer suffices for two clicks on OK, because the first click is refused for the
    // margin's range before the calibration question is reached.
    AfxPushModalAnswer(CALIBRATE_QUESTION, IDNO);
    // a name with printf codes is shown as it is
    const char* caption = "'50% %s %d' Print Margins";
    CString shownCaption;
    ASSERT_EQ(IDOK, Edit(config, caption, PRINTER_CONFIG_EDIT_MARGINS, [&](CPrinterConfigDlg& d) {
                  d.GetWindowText(shownCaption);
                  EXPECT_EQ(nullptr, d.GetDlgItem(IDC_PRINTER_CONFIG_LIST));
                  EXPECT_EQ(nullptr, d.GetDlgItem(IDC_PRINTER_CONFIG_PORTRAIT));
                  GrabPicture(d, "printer-config-margins");
                  // Half an inch above the ten inch limit, so OK must refuse it. The later 2 cm is
                  // about 0.787 in and passes.
                  d.SetDlgItemText(IDC_PRINTER_CONFIG_BOTTOM, "10.5 in");
                  AfxPushModalAnswer("", [&](CWnd*) {
                      ++refusals;
                      return IDOK;
                  });
                  Click(d, IDOK);
                  // A refused OK leaves the editor open with its fields, so the user can correct
                  // the value and press OK again.
                  EXPECT_TRUE(d.IsWindowVisible());
                  d.SetDlgItemText(IDC_PRINTER_CONFIG_BOTTOM, "2 cm");
                  Click(d, IDOK);
                  return AFX_MODAL_KEEP_OPEN;
              }));
    EXPECT_STREQ(caption, shownCaption);
    EXPECT_EQ(1, refusals);
    EXPECT_NEAR(2 / 2.54, config.m_decBottomMargin.ToDouble(), 1e-6);
    EXPECT_STREQ(PDF_PRINTER_NAME, config.m_strPrinterName) << "the printer stays";
}

TEST_F(ConfigEditor, TheListShowsTheDatabasesConfigurations)
{
    CRegDocConfigObjectMapMgr* configs = m_doc.GetPrinterConfigs();
    // The map stores the configuration as text together with a number for its kind, so the object
    // is saved to a string first.
    configs->SetObject("Kennel Labels", PdfPrinterConfig().SaveToString(), PRINTER_CONFIG_OBJECT_VALUE);
    CString caption, description;
    std::vector<CString> items;
    AfxPushModalAnswer("Configure Printer/Paper Configurations", [&](CWnd* wnd) {
        wnd->GetWindowText(caption);
        CListBox* list = static_cast<CListBox*>(wnd->GetDlgItem(IDC_CONFIG_OBJECTS_LIST));
        for (int i = 0; i < list->GetCount(); ++i) {
            CString item;
            list->GetText(i, item);
            items.push_back(item);
        }
        wnd->GetDlgItemText(IDC_CONFIG_OBJECTS_DESCRIPTION, description);
        GrabPicture(*wnd, "printer-configs");
        return IDCANCEL;
    });
    EXPECT_FALSE(configs->RunObjectsDlg(&m_doc, nullptr, "Kennel Labels"));
    EXPECT_STREQ("Configure Printer/Paper Configurations", caption);
    // The two standard configurations and the one added above.
    ASSERT_EQ(3u, items.size());
    EXPECT_NE(-1, description.Find("portrait, plain paper")) << LPCTSTR(description);
}

} // namespace
