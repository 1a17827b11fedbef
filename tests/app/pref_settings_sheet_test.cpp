// The Preferences sheet driven as a user would: each page shows the
// preferences, changes come back on OK (and only then), values out of range
// keep the page open, and the questions and notices the pages give.
#include "app/pref_settings_sheet.h"
#include "app/settings_root.h"
#include "document/kn_doc.h"
#include "fields/ent_config.h"
#include "foundation/currency_amount.h"
#include "foundation/date_format.h"
#include "foundation/file_locations.h"
#include "foundation/number_text.h"
#include "foundation/program_globals.h"
#include "foundation/term_definitions.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/property_sheet.h"
#include "platform/gui/win_app.h"
#include "platform/gui/window_table_qt.h"
#include "records/animal_preferences.h"
#include "records/contact_ent.h"
#include "render/picture_settings.h"
#include "tests/support/command_image_pixels.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"
#include "ui/date_button.h"
#include "ui/list_preferences.h"
#include "ui/my_tool_tip_ctrl.h"
#include "ui/ui_globals.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>

namespace {

// The tests open the real Preferences sheet modally and drive it from a callback queued as the
// answer to the window of that title. The callback edits controls by their ids and either returns
// IDCANCEL or presses OK and returns AFX_MODAL_KEEP_OPEN, which leaves the ending to that press;
// the test then checks the global settings. Answers for nested dialogs and message boxes must be
// queued before the step that opens them. Tests and pages share the globals, so SetUp loads them
// afresh from a settings branch of the test's own.
class PreferencesSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A static local is initialised only once, so the first test of the process loads these
        // tables and later ones reuse them.
        static const bool once = []() {
            // the fonts and command pictures of the program's start-up
            InitUiGlobals();
            SetProductTerms();
            InitTerminology();
            LoadDateFormatLists();
            LoadCurrencyPatternLists();
            return true;
        }();
        (void)once;
        // The test's name makes the settings branch its own, so values saved by one test do not
        // turn up as the starting values of another.
        SetProgramSettingsRoot("Preferences Sheet Test Ltd",
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // TRUE loads the globals from the settings and FALSE writes them back. The load must
        // follow the choice of the root above, or it would read another branch's values.
        ExchangePreferences(nullptr, TRUE);
        // Cleared after the load, so that a later TRUE can only come from what the test itself
        // did.
        g_bSettingsChanged = FALSE;
        AfxClearModalAnswers();
        AfxGetAnsweredModalTexts().RemoveAll();
    }

    // Runs the sheet; `user` acts on it and answers how it ends.
    static INT_PTR RunSheet(const std::function<int(CPropertySheet&)>& user)
    {
        CPrefSettingsSheet sheet;
        // The callback is captured by reference, which holds because DoModal runs it before this
        // function returns. The cast relies on the window titled "Preferences" being the sheet.
        AfxPushModalAnswer("Preferences", [&](CWnd* window) { return user(*static_cast<CPropertySheet*>(window)); });
        return sheet.DoModal();
    }

    static CString ItemText(CWnd& page, int id)
    {
        CString text;
        page.GetDlgItemText(id, text);
        return text;
    }

    // Joins the texts of the boxes answered so far, one after the other. Tests that run the sheet
    // twice must clear the record in between if they want to know that the second run stayed
    // silent.
    static std::string Shown()
    {
        std::string all;
        for (int i = 0; i < AfxGetAnsweredModalTexts().GetSize(); i++)
            all += std::string(static_cast<LPCTSTR>(AfxGetAnsweredModalTexts()[i])) + "\n";
        return all;
    }
};

TEST_F(PreferencesSheet, FivePagesInOrderShowThePreferences)
{
    // Set after SetUp's load, which would overwrite it, and before the sheet is made, which shows
    // it on the Misc page.
    g_nInbreedingGens = 12;
    RunSheet([](CPropertySheet& sheet) {
        EXPECT_EQ(sheet.GetPageCount(), 5);
        const char* const pictures[] = {"pref_logo", "pref_date", "pref_currency", "pref_user_interface", "pref_misc"};
        for (int i = 0; i < sheet.GetPageCount(); i++) {
            sheet.SetActivePage(i);
            GrabPicture(sheet, pictures[i]);
        }
        CWnd& misc = *sheet.GetPage(4);
        EXPECT_STREQ(ItemText(misc, 40433), "12");
        CString tab;
        sheet.GetPage(0)->GetWindowText(tab);
        return IDCANCEL;
    });
    // Turning through all the pages and cancelling does not count as a change.
    EXPECT_FALSE(g_bSettingsChanged);
}

TEST_F(PreferencesSheet, OkTakesTheChangesAndCancelDropsThem)
{
    // The first run types the same country as the second and differs in how it ends, so the flag
    // checked below depends on OK and not on the typing.
    RunSheet([](CPropertySheet& sheet) {
        sheet.SetActivePage(4);
        sheet.GetPage(4)->SetDlgItemText(40432, "  New Zealand  ");
        return IDCANCEL;
    });
    EXPECT_FALSE(g_bSettingsChanged);
    EXPECT_EQ(RunSheet([](CPropertySheet& sheet) {
                  sheet.SetActivePage(4);
                  // The blanks around the name are there to be trimmed: the stored value must be
                  // "New Zealand" without them.
                  sheet.GetPage(4)->SetDlgItemText(40432, "  New Zealand  ");
                  sheet.GetPage(4)->SetDlgItemText(40435, "3");
                  sheet.PressButton(PSBTN_OK);
                  return AFX_MODAL_KEEP_OPEN;
              }),
              IDOK);
    EXPECT_TRUE(g_bSettingsChanged);
    EXPECT_EQ(g_nInbreedingPrecision, 3);
    // Writes the globals to the settings, so that the country can be read back from where the next
    // load would find it.
    ExchangePreferences(nullptr, FALSE);
    EXPECT_STREQ(AfxGetApp()->GetProfileString("Preferences", "DefaultCountry"), "New Zealand");
}

TEST_F(PreferencesSheet, AValueOutOfRangeKeepsThePageOpen)
{
    int tries = 0;
    // The text is part of the expected message. The entry leaves the queue when such a box is
    // answered, so the count of 0 at the end shows that the range was named.
    AfxPushModalAnswer("between 1 and 3", IDOK);
    RunSheet([&](CPropertySheet& sheet) {
        sheet.SetActivePage(4);
        sheet.GetPage(4)->SetDlgItemText(40435, "4");
        // what OK does first: the page takes its values back, and refuses
        EXPECT_FALSE(sheet.GetPage(4)->UpdateData(TRUE));
        tries++;
        // the user puts it right
        sheet.GetPage(4)->SetDlgItemText(40435, "2");
        sheet.PressButton(PSBTN_OK);
        return AFX_MODAL_KEEP_OPEN;
    });
    // Proves that the callback ran; had the sheet never opened, the expectations inside it would
    // have been skipped without a failure.
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(g_nInbreedingPrecision, 2);
    EXPECT_EQ(AfxGetModalAnswerCount(), 0) << "the range was named";
}

TEST_F(PreferencesSheet, RaisingTheGenerationsHighAsksFirst)
{
    // No keeps the page open with the old value kept
    AfxPushModalAnswer("CONSIDERABLY slow down", IDNO);
    RunSheet([](CPropertySheet& sheet) {
        sheet.SetActivePage(4);
        sheet.GetPage(4)->SetDlgItemText(40433, "16");
        EXPECT_FALSE(sheet.GetPage(4)->UpdateData(TRUE));
        EXPECT_EQ(AfxGetModalAnswerCount(), 0) << "asked";
        return IDCANCEL;
    });
    // Still the value that SetUp loaded, although 16 was left standing in the box.
    EXPECT_EQ(g_nInbreedingGens, 10);
    // Yes takes it
    AfxPushModalAnswer("CONSIDERABLY slow down", IDYES);
    RunSheet([](CPropertySheet& sheet) {
        sheet.SetActivePage(4);
        sheet.GetPage(4)->SetDlgItemText(40433, "16");
        sheet.PressButton(PSBTN_OK);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(g_nInbreedingGens, 16);
    // lowering, or raising no higher than 15, asks nothing
    g_nInbreedingGens = 18;
    // The two questions asked above are in the record as well, and the search for "CONSIDERABLY"
    // below would find them if they stayed.
    AfxGetAnsweredModalTexts().RemoveAll();
    RunSheet([](CPropertySheet& sheet) {
        sheet.SetActivePage(4);
        // 17 is above 15 but below the present 18, so it is a lowering and must be taken without a
        // question. Testing the new value against 15 alone would ask here.
        sheet.GetPage(4)->SetDlgItemText(40433, "17");
        sheet.PressButton(PSBTN_OK);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(g_nInbreedingGens, 17);
    EXPECT_EQ(Shown().find("CONSIDERABLY"), std::string::npos);
}

TEST_F(PreferencesSheet, RarelyChangedOptionsReachThePreferencesOnlyWithTheSheet)
{
    RunSheet([](CPropertySheet& sheet) {
        sheet.SetActivePage(4);
        // Queued from inside the sheet's callback, just before the command that opens the dialog.
        // The command is sent and not posted, so it returns only when the dialog has closed.
        AfxPushModalAnswer("Rarely Changed Options", [](CWnd* dialog) {
            GrabPicture(*dialog, "pref_rarely_changed");
            EXPECT_STREQ(ItemText(*dialog, 40417), "2");
            dialog->SetDlgItemText(40417, "7");
            dialog->SetDlgItemText(40421, "100");
            // The dialog's own OK handling has to run to take over the fields. It has already
            // dealt with the closing, so the callback adds no result of its own.
            dialog->SendMessage(WM_COMMAND, IDOK);
            return AFX_MODAL_KEEP_OPEN;
        });
        sheet.GetPage(4)->SendMessage(WM_COMMAND, IDC_PREF_RARELY_CHANGED);
        // The dialog was confirmed with 7, but the backup count stays 2: its values wait with the
        // sheet, and cancelling the sheet would still drop them.
        EXPECT_EQ(CKnDoc::s_nBackupCount, 2) << "not before the sheet is confirmed";
        sheet.PressButton(PSBTN_OK);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(CKnDoc::s_nBackupCount, 7);
    EXPECT_EQ(CEntConfig::s_nMaxCacheSizePreference, 100);
    // The cache size went to 100, and a changed cache size brings up a notice when the sheet is
    // confirmed.
    EXPECT_NE(Shown().find("for changes to the cache size setting to take place."), std::string::npos) << Shown();
}

TEST_F(PreferencesSheet, AmericanEnglishAsksForARestartOnlyWhenItChanges)
{
    // Kept because the test turns the setting over from whatever it was and does not assume a
    // starting value.
    const BOOL before = g_bAmericanEnglish;
    RunSheet([](CPropertySheet& sheet) {
        sheet.SetActivePage(3);
        sheet.PressButton(PSBTN_OK);
        return AFX_MODAL_KEEP_OPEN;
    });
    // The first run presses OK with the box untouched, so the notice must not appear merely
    // because the page was confirmed.
    EXPECT_EQ(Shown().find("American English setting"), std::string::npos) << Shown();
    RunSheet([](CPropertySheet& sheet) {
        sheet.SetActivePage(3);
        CWnd& page = *sheet.GetPage(3);
        // Inverts the box as it stands, so the setting changes whether it started on or off.
        page.CheckDlgButton(40493, page.IsDlgButtonChecked(40493) ? BST_UNCHECKED : BST_CHECKED);
        sheet.PressButton(PSBTN_OK);
        return AFX_MODAL_KEEP_OPEN;
    });
    // Both are compared with FALSE first, because a BOOL is an integer and two different non-zero
    // values would both mean true.
    EXPECT_NE(g_bAmericanEnglish != FALSE, before != FALSE);
    EXPECT_NE(Shown().find("Please restart Stirpex for changes to the American English setting to take place."),
              std::string::npos)
        << Shown();
}

TEST_F(PreferencesSheet, FontSizeCountsOnlyForCustomSizing)
{
    RunSheet([](CPropertySheet& sheet) {
        sheet.SetActivePage(3);
        CWnd& page = *sheet.GetPage(3);
        // In the mode shown at first the size has no effect, so its box is disabled until the
        // custom mode, row 4, is chosen.
        EXPECT_FALSE(page.GetDlgItem(40497)->IsWindowEnabled());
        CComboBox* mode = static_cast<CComboBox*>(page.GetDlgItem(40496));
        mode->SetCurSel(4);
        // SetCurSel changes the row without telling the parent, so the notification a user's
        // choice would cause is sent by hand. Without it the page would not learn of the new mode
        // and the size box would stay disabled.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(40496, CBN_SELCHANGE), reinterpret_cast<LPARAM>(mode->m_hWnd));
        EXPECT_TRUE(page.GetDlgItem(40497)->IsWindowEnabled());
        page.SetDlgItemText(40497, "20");
        sheet.PressButton(PSBTN_OK);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(g_nListFontMode, 4);
    EXPECT_EQ(g_nListFontPtSize, 20);
    EXPECT_NE(Shown().find("for the new list font size to take effect."), std::string::npos) << Shown();
}

TEST_F(PreferencesSheet, DatePatternIsChosenByItsDescription)
{
    // Patterns and descriptions are parallel arrays, and row n of the combo box stands for pattern
    // n. That lets the test choose by row and look up the expected pattern by the same index.
    const int last = static_cast<int>(g_aOutputDatePatterns.GetSize()) - 1;
    RunSheet([last](CPropertySheet& sheet) {
        sheet.SetActivePage(1);
        CComboBox* output = static_cast<CComboBox*>(sheet.GetPage(1)->GetDlgItem(40453));
        EXPECT_EQ(output->GetCount(), last + 1);
        // Each row shows today's date written in its pattern.
        for (int row = 0; row <= last; row++) {
            CString text;
            output->GetLBText(row, text);
            const CString expected = g_aOutputDateDescriptions[row] + ", e.g. ";
            // The description must stand at position 0, and the text must go on after "e.g. ". The
            // date itself is not compared, since it changes from day to day.
            EXPECT_EQ(text.Find(expected), 0) << static_cast<LPCTSTR>(text);
            EXPECT_GT(text.GetLength(), expected.GetLength()) << static_cast<LPCTSTR>(text);
        }
        output->SetCurSel(last);
        sheet.PressButton(PSBTN_OK);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_STREQ(g_strOutputDateFormat, g_aOutputDatePatterns[last]);
}

// The Default Logo box edits the default text's mark-up as it is: the logo draws the
// menu's and its command's names in bold.
TEST_F(PreferencesSheet, TheDefaultLogoBoxEditsTheDefaultTextsMarkUp)
{
    CString shown;
    RunSheet([&shown](CPropertySheet& sheet) {
        shown = ItemText(*sheet.GetPage(0), IDC_PREF_LOGO_TEXT);
        GrabPicture(*sheet.GetPage(0), "preferences_default_logo");
        return IDCANCEL;
    });
    EXPECT_STREQ(shown, "This is where your logo will go. To change it, select {b+}Preferences...{b-} from the "
                        "{b+}Configure{b-} menu");
}

TEST_F(PreferencesSheet, LogoTextAndPictureAreEnabledByTheirBoxes)
{
    RunSheet([](CPropertySheet& sheet) {
        CWnd& page = *sheet.GetPage(0);
        // Neither of the two boxes is ticked at the start, so both the picture path and the text
        // begin disabled.
        EXPECT_FALSE(page.GetDlgItem(IDC_PREF_PICTURE_PATH)->IsWindowEnabled());
        EXPECT_FALSE(page.GetDlgItem(IDC_PREF_LOGO_TEXT)->IsWindowEnabled());
        page.CheckDlgButton(IDC_PREF_USE_TEXT, BST_CHECKED);
        // CheckDlgButton sets only the tick and sends no click, so the page is told by hand;
        // otherwise the text box would stay disabled.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PREF_USE_TEXT, BN_CLICKED),
                         reinterpret_cast<LPARAM>(page.GetDlgItem(IDC_PREF_USE_TEXT)->m_hWnd));
        EXPECT_TRUE(page.GetDlgItem(IDC_PREF_LOGO_TEXT)->IsWindowEnabled());
        // Each tick box governs its own field: ticking the one for text leaves the picture path
        // disabled.
        EXPECT_FALSE(page.GetDlgItem(IDC_PREF_PICTURE_PATH)->IsWindowEnabled());
        page.SetDlgItemText(IDC_PREF_LOGO_TEXT, "  {b+}Dale Kennels{b-}  ");
        sheet.PressButton(PSBTN_OK);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_TRUE(g_bDefaultLogoIsText);
    // The blanks around the text are trimmed, while the mark-up inside it is kept as typed.
    EXPECT_STREQ(g_strDefaultLogoText, "{b+}Dale Kennels{b-}");
}

} // namespace

namespace {

TEST_F(PreferencesSheet, TheConfigureCommandOpensTheSheet)
{
    bool shown = false;
    AfxPushModalAnswer("Preferences", [&](CWnd*) {
        shown = true;
        return IDCANCEL;
    });
    // The command goes through the application's own routing, as from the menu. TRUE says that it
    // was handled, and the sheet is modal, so `shown` is already set when the call returns.
    EXPECT_TRUE(AfxGetApp()->OnCmdMsg(33120, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(shown);
}

} // namespace

namespace {

TEST_F(PreferencesSheet, OkHandsTheRecordsLayerItsPreferencesAndCancelDoesNot)
{
    // What the user sets on the Misc page and in its Rarely Changed Options.
    const auto setMisc = [](CWnd* window) {
        // The edits are shared by both runs and leave the sheet open; the caller decides between
        // Cancel and OK, which is then the only difference between the runs.
        auto& sheet = *static_cast<CPropertySheet*>(window);
        sheet.SetActivePage(4);
        CWnd& misc = *sheet.GetPage(4);
        misc.SetDlgItemText(40433, "12");
        misc.CheckDlgButton(40437, BST_CHECKED);
        // An answer serves one window, so a new one is queued each time the edits are made.
        AfxPushModalAnswer("Rarely Changed Options", [](CWnd* dialog) {
            dialog->SetDlgItemText(40423, "70");
            dialog->CheckDlgButton(40416, BST_UNCHECKED);
            dialog->SendMessage(WM_COMMAND, IDOK);
            return AFX_MODAL_KEEP_OPEN;
        });
        misc.SendMessage(WM_COMMAND, IDC_PREF_RARELY_CHANGED);
    };
    const CAnimalPreferences defaults;
    // The records layer keeps its preferences in one global object. It is set to known values
    // first, so that any change seen later comes from the sheet.
    GetAnimalPreferences() = defaults;
    AfxPushModalAnswer("Preferences", [&](CWnd* window) {
        setMisc(window);
        return IDCANCEL;
    });
    EXPECT_TRUE(AfxGetApp()->OnCmdMsg(33120, CN_COMMAND, nullptr, nullptr));
    // The nested dialog was confirmed, yet cancelling the sheet around it drops its 70 along with
    // the 12 typed on the page.
    EXPECT_EQ(GetAnimalPreferences().nSimilarityThreshold, defaults.nSimilarityThreshold);
    EXPECT_EQ(GetAnimalPreferences().nInbreedingGenerations, defaults.nInbreedingGenerations);

    AfxPushModalAnswer("Preferences", [&](CWnd* window) {
        setMisc(window);
        EXPECT_EQ(GetAnimalPreferences().nSimilarityThreshold, defaults.nSimilarityThreshold) << "not before OK";
        static_cast<CPropertySheet*>(window)->PressButton(PSBTN_OK);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_TRUE(AfxGetApp()->OnCmdMsg(33120, CN_COMMAND, nullptr, nullptr));
    // The result is copied and the global put back before the checks, so later tests find the
    // defaults whatever the checks say.
    const CAnimalPreferences taken = GetAnimalPreferences();
    GetAnimalPreferences() = defaults;
    EXPECT_EQ(taken.nSimilarityThreshold, 70);
    EXPECT_FALSE(taken.bUseNameSimilarityCache);
    EXPECT_EQ(taken.nInbreedingGenerations, 12);
    EXPECT_TRUE(taken.bAutoSimilarityCheck);
}

TEST_F(PreferencesSheet, KeyboardMovesThroughThePagesAndEscCancels)
{
    int activeAfterCtrlTab = -1;
    EXPECT_EQ(RunSheet([&](CPropertySheet& sheet) {
                  sheet.SetActivePage(4);
                  sheet.GetPage(4)->SetDlgItemText(40432, "Typed but cancelled");
                  // Ctrl+Tab goes to the next page, round to the first
                  EXPECT_TRUE(PressKeyIn("Preferences", Qt::Key_Tab, Qt::ControlModifier));
                  // Page 4 is the last of five, so one step forward wraps round to page 0.
                  activeAfterCtrlTab = sheet.GetActiveIndex();
                  EXPECT_TRUE(PressKeyIn("Preferences", Qt::Key_Escape));
                  PumpEventsFor(50);
                  // If Esc has closed the sheet its window is gone, and no further answer is
                  // needed. If it is still open, IDCANCEL ends it, so that the modal loop cannot
                  // wait forever.
                  return sheet.GetSafeHwnd() != nullptr ? IDCANCEL : AFX_MODAL_KEEP_OPEN;
              }),
              IDCANCEL);
    EXPECT_EQ(activeAfterCtrlTab, 0);
    // The text was typed before Esc was pressed, so it must not have reached the country that new
    // contacts start with.
    EXPECT_STRNE(CContactEnt::s_strDefaultCountry, "Typed but cancelled");
    EXPECT_FALSE(g_bSettingsChanged);
}


// A press and release of the left mouse button in the middle of a window, as Qt delivers them.
void ClickOn(CWnd* window)
{
    // Fails when the window has no Qt widget behind it. The assertion then leaves only this
    // helper, so the calling test goes on without the click.
    QWidget* widget = QtWidgetFromHwnd(window->GetSafeHwnd());
    ASSERT_NE(widget, nullptr);
    const QPointF at(widget->width() / 2, widget->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // Qt gives the buttons held after the event: the left one for the press above, none for this
    // release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
    // sendEvent delivers at once, but what the click sets off may be posted, so the queue is
    // emptied before the caller looks at the result.
    AfxPumpUntilIdle();
}

// The "..." buttons choose the logo's picture and the pictures folder; the logo page
// previews the picture its path names.
TEST_F(PreferencesSheet, TheBrowseButtonsChooseAndTheLogoPictureIsPreviewed)
{
    // The folder may be there from an earlier run; mkdir then fails and its result is not needed,
    // as saving the picture below shows whether the folder can be used.
    const std::string folder = PicturePath("logo-folder");
    ::mkdir(folder.c_str(), 0755);
    const std::string logo = folder + "/kennel-logo.png";
    QImage picture(60, 40, QImage::Format_RGB32);
    // One plain colour lets the preview be recognised by counting pixels, whatever size it is
    // drawn at.
    picture.fill(QColor(30, 60, 200));
    ASSERT_TRUE(picture.save(QString::fromStdString(logo)));
    CString chosenPath, chosenFolder;
    QImage preview;
    CRect previewRect;
    RunSheet([&](CPropertySheet& sheet) {
        CWnd& logoPage = *sheet.GetPage(0);
        logoPage.CheckDlgButton(IDC_PREF_USE_PICTURE, BST_CHECKED);
        logoPage.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PREF_USE_PICTURE, BN_CLICKED),
                             reinterpret_cast<LPARAM>(logoPage.GetDlgItem(IDC_PREF_USE_PICTURE)->m_hWnd));
        // The click opens the file dialog and does not return until it is answered, so the answer
        // must be queued beforehand.
        AfxPushFileDialogAnswer(logo.c_str());
        EXPECT_TRUE(ButtonShowsCommandImage(logoPage, IDC_PREF_PICTURE_BROWSE, 120, "preferences_logo_browse"))
            << "a picture for the logo's picture file";
        ClickOn(logoPage.GetDlgItem(IDC_PREF_PICTURE_BROWSE));

        logoPage.GetDlgItemText(IDC_PREF_PICTURE_PATH, chosenPath);
        preview = GrabPicture(logoPage, "preferences_logo_preview");
        // GetWindowRect gives screen coordinates, but the grabbed picture starts at the page's
        // corner. The rectangle is turned into page coordinates before it is used to index pixels.
        logoPage.GetDlgItem(IDC_PREF_LOGO_IMAGE)->GetWindowRect(&previewRect);
        logoPage.ScreenToClient(&previewRect);

        sheet.SetActivePage(4);
        CWnd& miscPage = *sheet.GetActivePage();
        AfxPushFolderAnswer(folder.c_str());
        EXPECT_TRUE(ButtonShowsCommandImage(miscPage, 40431, 13, "preferences_misc_browse")) << "an open folder";
        ClickOn(miscPage.GetDlgItem(40431));
        miscPage.GetDlgItemText(40430, chosenFolder);
        GrabPicture(sheet, "preferences_misc_folder_chosen");
        return IDCANCEL;
    });
    EXPECT_STREQ(chosenPath, logo.c_str()) << "the file dialog chose the logo";
    EXPECT_STREQ(chosenFolder, folder.c_str()) << "the folder browser chose the folder";
    ASSERT_FALSE(preview.isNull());
    int blue = 0;
    // Right and bottom lie just outside the rectangle, hence the strict comparisons. A distance
    // below 40 also accepts pixels whose colour shifted a little in drawing. The logo has 60 x 40
    // = 2400 pixels and more than 200 are asked for, which leaves room for scaling.
    for (int y = previewRect.top; y < previewRect.bottom; ++y)
        for (int x = previewRect.left; x < previewRect.right; ++x)
            blue += ColourDistance(preview.pixel(x, y), qRgb(30, 60, 200)) < 40 ? 1 : 0;
    EXPECT_GT(blue, 200) << "the preview shows the logo";
}

TEST_F(PreferencesSheet, APictureFolderThatDoesNotExistIsRefusedAndAnExistingOneKept)
{
    const std::string folder = PicturePath("picture-folder");
    ::mkdir(folder.c_str(), 0755);
    // This subfolder is never created, while its parent is, so only the last part of the path is
    // missing.
    const std::string missing = folder + "/not-there";
    const CString before = g_strDefaultPictureFolder;
    // OK on the page warns, keeps the sheet open on the page; Cancel then keeps the old folder
    AfxPushModalAnswer("does not exist", IDOK);
    EXPECT_EQ(RunSheet([&](CPropertySheet& sheet) {
                  sheet.SetActivePage(4);
                  sheet.GetPage(4)->SetDlgItemText(40430, missing.c_str());
                  // Here the press must take effect before the callback returns, because the
                  // warning and the active page are checked while the sheet is open. The refusal
                  // leaves the sheet to be cancelled by the callback.
                  sheet.PressButton(PSBTN_OK);
                  AfxPumpUntilIdle(); // the press is posted
                  EXPECT_EQ(AfxGetModalAnswerCount(), 0) << "warned";
                  EXPECT_EQ(sheet.GetActivePage(), sheet.GetPage(4));
                  GrabPicture(sheet, "preferences_missing_picture_folder");
                  return IDCANCEL;
              }),
              IDCANCEL);
    EXPECT_NE(Shown().find("Default Picture Folder '" + missing + "' does not exist"), std::string::npos) << Shown();
    EXPECT_STREQ(g_strDefaultPictureFolder, before);
    // A refused OK followed by Cancel leaves no trace: neither the folder nor the changed flag is
    // touched.
    EXPECT_FALSE(g_bSettingsChanged);

    // a folder that is there is taken
    AfxGetAnsweredModalTexts().RemoveAll();
    EXPECT_EQ(RunSheet([&](CPropertySheet& sheet) {
                  sheet.SetActivePage(4);
                  sheet.GetPage(4)->SetDlgItemText(40430, folder.c_str());
                  sheet.PressButton(PSBTN_OK);
                  return AFX_MODAL_KEEP_OPEN;
              }),
              IDOK);
    EXPECT_EQ(Shown().find("does not exist"), std::string::npos) << Shown();
    EXPECT_STREQ(g_strDefaultPictureFolder, folder.c_str());
}

} // namespace

namespace {

// The texts of a page's child windows, in order, one a line.
std::string ChildTexts(CWnd& page)
{
    // Only direct children are visited, hidden ones included. A control without a text adds an
    // empty line.
    std::string all;
    for (HWND child = ::GetWindow(page.GetSafeHwnd(), GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        CString text;
        CWnd::FromHandle(child)->GetWindowText(text);
        all += std::string(static_cast<LPCTSTR>(text)) + "\n";
    }
    return all;
}

TEST_F(PreferencesSheet, EachColourSaysWhatItColours)
{
    struct Case {
        int fieldId;
        const char* help;
    };
    const Case cases[] = {
        {40480, "This is the default colour that is to be used for text and lines etc. in printed documents such as "
                "pedigrees. Normally this would be black."},
        {40482, "This is the normal text colour of the record list. Normally this would be black."},
        {40484, "This is the normal background colour for the record list."},
        {40486, "This is the alternate background colour for the record list."},
        {40488, "This is the background colour for selected records in the record list."},
    };
    RunSheet([&cases](CPropertySheet& sheet) {
        sheet.SetActivePage(3);
        CWnd& page = *sheet.GetPage(3);
        CMyToolTipCtrl* tips = GetWindowToolTips(&page);
        EXPECT_NE(tips, nullptr);
        // EXPECT_NE reports the failure but does not stop, so the null pointer needs its own way
        // out. ASSERT_NE cannot be used here, since it returns no value and this callback must
        // return one.
        if (tips == nullptr)
            return IDCANCEL;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.fieldId);
            const CString tip = tips->GetToolTextForWnd(page.GetDlgItem(c.fieldId));
            // rfind with position 0 can match only at the start, so the tip must begin with the
            // help text but may go on after it.
            EXPECT_EQ(std::string(static_cast<LPCTSTR>(tip)).rfind(c.help, 0), 0u) << static_cast<LPCTSTR>(tip);
        }
        return IDCANCEL;
    });
}

TEST_F(PreferencesSheet, TheCurrencyPageSaysTheDecimalSymbolIsTheOneInUse)
{
    RunSheet([](CPropertySheet& sheet) {
        sheet.SetActivePage(2);
        const std::string texts = ChildTexts(*sheet.GetPage(2));
        // The line break at the end is the one ChildTexts adds, so the note must also be the end
        // of its control's text.
        EXPECT_NE(texts.find("NOTE: the decimal symbol in the above formats will be replaced with the actual decimal "
                             "symbol in use.\n"),
                  std::string::npos)
            << texts;
        return IDCANCEL;
    });
}

// Each currency combo box lists every pattern with an example amount written in it, in
// the symbols of the page; the pattern in use is the one selected, and a row chosen is
// the pattern kept.
TEST_F(PreferencesSheet, TheCurrencyCombosShowEachPatternWithAnExample)
{
    // The symbols are fixed because the expected texts below contain them. They must be set after
    // SetUp's load and before the sheet is made.
    g_strCurrencySymbol = "\243"; // the pound sign
    g_strCurrencyGroupSymbol = ",";
    g_strCurrencyFractionalSymbol = ".";
    g_nCurrencyGroupDigitsCount = 3;
    // In the patterns S stands for the currency symbol, X for the whole part and Y or y for the
    // fraction. "(SX.Y)" is listed with the symbol put in, and its example is 1,234,567.89 in
    // brackets; "X" has no fraction, so its example is 1,234,567. A colour such as #red stays in
    // the pattern but is left out of the example. `chosen` differs from `inUse` in each row, so a
    // pattern that was not taken over shows up.
    const struct {
        int id;
        CString* pattern;
        const char* inUse;
        const char* shown;
        const char* chosen;
    } cases[] = {
        {40460, &g_strPositiveDataEntryCurrencyFormat, "SX.Y", "\243X.Y, e.g. \2431,234,567.89", "X.yS#blue"},
        {40461, &g_strPositiveListCurrencyFormat, "S X.y", "\243 X.y, e.g. \243 1,234,567.89", "SX"},
        {40462, &g_strPositiveOutputCurrencyFormat, "X.YS#blue", "X.Y\243#blue, e.g. 1,234,567.89\243", "X"},
        {40463, &g_strPositiveExportCurrencyFormat, "X", "X, e.g. 1,234,567", "S X"},
        {40464, &g_strPositiveImportTextCurrencyFormat, "XS", "X\243, e.g. 1,234,567\243", "X.Y"},
        {40465, &g_strNegativeDataEntryCurrencyFormat, "(SX.Y)", "(\243X.Y), e.g. (\2431,234,567.89)", "-X"},
        {40466, &g_strNegativeListCurrencyFormat, "-SX.Y#red", "-\243X.Y#red, e.g. -\2431,234,567.89", "(X)"},
        {40467, &g_strNegativeOutputCurrencyFormat, "X.Y-S", "X.Y-\243, e.g. 1,234,567.89-\243", "-SX.Y"},
        {40468, &g_strNegativeExportCurrencyFormat, "-X.y", "-X.y, e.g. -1,234,567.89", "X-"},
        {40469, &g_strNegativeImportTextCurrencyFormat, "S-X", "\243-X, e.g. \243-1,234,567", "(SX.Y)"},
    };
    // The patterns must be in place before the sheet is made, as the combo boxes select their
    // first row from them.
    for (const auto& c : cases)
        *c.pattern = c.inUse;
    EXPECT_EQ(RunSheet([&](CPropertySheet& sheet) {
                  sheet.SetActivePage(2);
                  CWnd& page = *sheet.GetPage(2);
                  GrabPicture(sheet, "pref_currency_examples");
                  for (const auto& c : cases) {
                      SCOPED_TRACE(c.id);
                      auto* combo = static_cast<CComboBox*>(page.GetDlgItem(c.id));
                      // The ids run on from the positive formats to the negative ones: 40460 to
                      // 40464 use the first list, 40465 to 40469 the second.
                      const CStringArray& list =
                          c.id < 40465 ? g_aPositiveCurrencyPatterns : g_aNegativeCurrencyPatterns;
                      EXPECT_EQ(combo->GetCount(), list.GetSize());
                      CString shown;
                      // Read before the loop below moves the selection, so this is the row the
                      // page itself chose for the pattern in use.
                      combo->GetLBText(combo->GetCurSel(), shown);
                      EXPECT_STREQ(shown, c.shown);
                      for (int row = 0; row < combo->GetCount(); row++) {
                          CString text;
                          combo->GetLBText(row, text);
                          EXPECT_NE(text.Find(", e.g. "), -1) << static_cast<LPCTSTR>(text);
                          // Row n of the combo box is entry n of the list, so the pattern is
                          // looked up there and not in the displayed text. If no entry matched,
                          // the old row would stay selected and the check after OK would fail.
                          if (list[row] == c.chosen)
                              combo->SetCurSel(row);
                      }
                  }
                  sheet.PressButton(PSBTN_OK);
                  return AFX_MODAL_KEEP_OPEN;
              }),
              IDOK);
    for (const auto& c : cases)
        EXPECT_STREQ(*c.pattern, c.chosen) << c.id;
}

} // namespace
