// The import column dialogs: position and width of fixed-width columns checked against
// the longest line, the GEDCOM tag (shown with the form it takes), the date pattern of a date column, the case, split,
// lookup and key options of a text column, and the patterns of a flag column; each
// writes the column's option text back only on OK.
#include "fields/bool_field_val.h"
#include "fields/date_field_val.h"
#include "fields/int_field_val.h"
#include "fields/text_field_val.h"
#include "fields_ui/field_editor_table.h"
#include "fields_ui/import_text_item_dlg.h"
#include "foundation/date_format.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/win_app.h"
#include "tests/fields_ui/dialog_test_util.h"
#include "tests/storage/reg_test_types.h"
#include "tests/support/command_image_pixels.h"
#include "tests/support/modal_windows_guard.h"
#include "ui/keyboard_letters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Drives the import column dialogs through real modal runs. A test sets the mode flags and option
// text on a dialog, queues a callback under the caption it expects, and calls DoModal; the
// callback works the controls of the open window and its return value becomes the result of the
// run. What the callback reads goes into locals captured by reference, and most expectations are
// checked once DoModal has returned. The callback must be queued before DoModal, and the flags and
// options set before it too, since they decide what the window shows.
class ImportColumnDialogs : public ::testing::Test, protected CModalWindowsGuard {
protected:
    void SetUp() override
    {
        // The date column test compares the dialog with the shared import pattern and pattern
        // list, so the date formats are put in place before each test.
        SetDefaultDateFormats();
        LoadDateFormatLists();
    }

    CTestRegister t;
};

TEST_F(ImportColumnDialogs, AFixedWidthColumnStaysWithinTheLongestLine)
{
    CImportTextItemDlg dialog(IDD_IMPORT_TEXT_ITEM);
    dialog.m_nModeFlags = IMPORTITEM_FIXED_WIDTH;
    CRefusal refusal;
    AfxPushModalAnswer("Import Field", [&](CWnd* pDlg) {
        // Column 2000 with width 100 would end at 2100, past 2048, and is refused. Width 48 ends
        // exactly at 2048 and is accepted, so the limit itself is allowed.
        pDlg->SetDlgItemText(IDC_IMPORT_COLUMN, "2000");
        pDlg->SetDlgItemText(IDC_IMPORT_WIDTH, "100");
        refusal = PressOkExpectingRefusal(pDlg, "This field extends beyond the maximum line length of 2048");
        pDlg->SetDlgItemText(IDC_IMPORT_WIDTH, "48");
        return PressOk(pDlg);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_TRUE(refusal.bStillOpen);
    // After the refusal the focus is on the width box, although the column number contributes just
    // as much to the sum.
    EXPECT_EQ(UINT(IDC_IMPORT_WIDTH), refusal.nFocus);
    EXPECT_EQ(2000, dialog.m_nColumn);
    EXPECT_EQ(48, dialog.m_nWidth);
}

TEST_F(ImportColumnDialogs, AGedcomColumnTakesItsTag)
{
    // The factory's result is cast down without a runtime check, which holds only while the dialog
    // it makes for this field is a CImportTextItemDlg or derived from it.
    std::unique_ptr<CImportTextItemDlg> pDialog(
        static_cast<CImportTextItemDlg*>(CreateImportItemDlg(CIntFieldVal(g_int_u1), nullptr, &t.reg)));
    pDialog->m_nModeFlags = IMPORTITEM_GEDCOM;
    CString label;
    BOOL bWidthGone = FALSE;
    AfxPushModalAnswer("Import Field", [&](CWnd* pDlg) {
        label = ItemText(pDlg, IDC_IMPORT_COLUMN_LABEL);
        // In GEDCOM mode the width box and its spin button must not exist in the window at all;
        // hiding them would still let GetDlgItem find them and fail the test.
        bWidthGone =
            pDlg->GetDlgItem(IDC_IMPORT_WIDTH) == nullptr && pDlg->GetDlgItem(IDC_IMPORT_WIDTH_SPIN) == nullptr;
        // The blanks around the tag are there to be trimmed: two in front and one behind, and
        // m_strTag must come back as "_KENNEL".
        pDlg->SetDlgItemText(IDC_IMPORT_COLUMN, "  _KENNEL ");
        return PressOk(pDlg);
    });
    ASSERT_EQ(IDOK, pDialog->DoModal());
    // TextAsShown gives the label without its letter mark, so the next check asks separately that
    // a marked letter is present.
    EXPECT_STREQ("GEDCOM Tag:", TextAsShown(label)) << "and its letter";
    EXPECT_NE(0, MarkedLetter(label));
    EXPECT_TRUE(bWidthGone);
    EXPECT_STREQ("_KENNEL", pDialog->m_strTag);
}

// The column dialog of each field family, by the caption it shows.
struct ColumnDialog {
    const char* name;
    // Makes a new value at each call, and the caller owns it.
    std::function<CFieldVal*()> field;
    // The answer is queued under this caption, so it has to be the one the family's dialog really
    // shows; number and flag share the same one.
    const char* caption;
};
const ColumnDialog kColumnDialogs[] = {
    {"number", [] { return new CIntFieldVal(g_int_u1); }, "Import Field"},
    {"date", [] { return new CDateFieldVal(a_date_birth); }, "Import Date Field"},
    {"text", [] { return new CTextFieldVal(a_str_name); }, "Import Text Field"},
    {"flag", [] { return new CBOOLFieldVal(g_flag_u1); }, "Import Field"},
};

// Every column dialog asked for a GEDCOM tag says under the tag's box what form a tag
// takes and gives an example, in full and over no other control.
TEST_F(ImportColumnDialogs, AGedcomColumnShowsTheFormOfItsTagWithAnExample)
{
    for (const ColumnDialog& d : kColumnDialogs) {
        SCOPED_TRACE(d.name);
        std::unique_ptr<CFieldVal> field(d.field());
        std::unique_ptr<CImportTextItemDlg> pDialog(
            static_cast<CImportTextItemDlg*>(CreateImportItemDlg(*field, nullptr, &t.reg)));
        pDialog->m_nModeFlags = IMPORTITEM_GEDCOM;
        CString hint;
        std::vector<std::string> overlaps;
        AfxPushModalAnswer(d.caption, [&](CWnd* pDlg) {
            // If the hint is missing or hidden, the callback cancels with the hint text still
            // empty, and the two searches for the form and the example then fail after DoModal.
            CWnd* pHint = pDlg->GetDlgItem(IDC_IMPORT_GEDCOM_TAG_HINT);
            if (pHint == nullptr || !pHint->IsWindowVisible())
                return IDCANCEL;
            hint = ItemText(pDlg, IDC_IMPORT_GEDCOM_TAG_HINT);
            CRect rcClient, rcHint;
            pDlg->GetClientRect(&rcClient);
            pHint->GetWindowRect(&rcHint);
            // Window rectangles come in screen coordinates. They are converted to the dialog's
            // client coordinates so that they can be compared with each other and with the client
            // area, which starts at 0,0.
            pDlg->ScreenToClient(&rcHint);
            // GW_CHILD gives the first control and GW_HWNDNEXT its next sibling, so the loop
            // visits the dialog's direct children and ends at null.
            for (CWnd* pChild = pDlg->GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
                if (!pChild->IsWindowVisible())
                    continue;
                CRect rc, common;
                pChild->GetWindowRect(&rc);
                pDlg->ScreenToClient(&rc);
                const std::string control = std::to_string(pChild->GetDlgCtrlID());
                // IntersectRect reports only a common area that is not empty, so controls that
                // merely share an edge pass: a hint starting at 100 beside a control ending at 100
                // is no overlap.
                if (pChild != pHint && common.IntersectRect(&rc, &rcHint))
                    overlaps.push_back("the hint lies over control " + control);
                // The right and bottom of a rectangle are exclusive, so a control that ends
                // exactly at the client edge still counts as inside. The hint itself is tested
                // here as well.
                if (rc.bottom > rcClient.bottom || rc.right > rcClient.right)
                    overlaps.push_back("control " + control + " lies outside the dialog");
            }
            KeepPicture(pDlg, std::string("gedcom_tag_hint_") + d.name);
            return IDCANCEL;
        });
        EXPECT_EQ(IDCANCEL, pDialog->DoModal());
        EXPECT_NE(hint.Find("TAG|SUBTAG"), -1) << "the form: " << hint;
        EXPECT_NE(hint.Find("BIRT|DATE"), -1) << "an example: " << hint;
        // The findings were collected while the window was open and are reported now, one failure
        // for each, so one bad control does not hide the others.
        for (const std::string& overlap : overlaps)
            ADD_FAILURE() << overlap;
    }
}

// The program's main window while it lasts: one that answers the help command, as the
// program's does, so that dialogs show their Help buttons.
class CHelpAnsweringMainWindow {
public:
    // The earlier main window is remembered in the initializer list, before the body puts the new
    // frame in its place.
    CHelpAnsweringMainWindow() : m_pBefore(AfxGetApp()->m_pMainWnd)
    {
        m_pFrame->Create(nullptr, "Kennel");
        AfxGetApp()->m_pMainWnd = m_pFrame;
    }
    ~CHelpAnsweringMainWindow()
    {
        // The earlier main window is put back before the frame is destroyed, so the application
        // never points at a window that is going away. The frame is not deleted here, because
        // destroying its window already does that.
        AfxGetApp()->m_pMainWnd = m_pBefore;
        m_pFrame->DestroyWindow();
    }
    // A copy would restore the main window and destroy the same frame a second time, so copying is
    // ruled out.
    CHelpAnsweringMainWindow(const CHelpAnsweringMainWindow&) = delete;
    CHelpAnsweringMainWindow& operator=(const CHelpAnsweringMainWindow&) = delete;

private:
    class CFrame : public CFrameWnd {
    public:
        // Claims the help command without doing anything, which is enough for a dialog that asks
        // whether someone handles it. Other commands, and other notifications for ID_HELP, take
        // the usual route through CFrameWnd.
        BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
        {
            return (nID == ID_HELP && nCode == CN_COMMAND) || CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
        }
    };
    CWnd* m_pBefore;
    CFrame* m_pFrame = new CFrame; // deletes itself when its window goes
};

// The OK, Cancel and Help buttons of every column dialog, in every mode, lie clear of
// every other control (the last box of a dialog ends above them) and of each other: a
// gap parts each button shown from the next.
TEST_F(ImportColumnDialogs, TheButtonsLieClearOfEveryBox)
{
    // Each mode with the Help button hidden, and shown as the program's main window gives it.
    const struct {
        const char* name;
        UINT flags;
        bool bHelp;
    } modes[] = {{"delimited", 0, false},
                 {"fixed_width", IMPORTITEM_FIXED_WIDTH, false},
                 {"gedcom", IMPORTITEM_GEDCOM, false},
                 {"delimited with help", 0, true},
                 {"fixed_width with help", IMPORTITEM_FIXED_WIDTH, true},
                 {"gedcom with help", IMPORTITEM_GEDCOM, true}};
    for (const ColumnDialog& d : kColumnDialogs) {
        for (const auto& mode : modes) {
            SCOPED_TRACE(std::string(d.name) + " " + mode.name);
            // The optional lets the replacement main window exist only in the help modes. It is
            // declared before the dialog, so it outlives it and is taken down at the end of each
            // round, leaving the next mode with the former main window.
            std::optional<CHelpAnsweringMainWindow> helpAnswered;
            if (mode.bHelp)
                helpAnswered.emplace();
            std::unique_ptr<CFieldVal> field(d.field());
            std::unique_ptr<CImportTextItemDlg> pDialog(
                static_cast<CImportTextItemDlg*>(CreateImportItemDlg(*field, nullptr, &t.reg)));
            pDialog->m_nModeFlags = mode.flags;
            std::vector<std::string> overlaps;
            AfxPushModalAnswer(d.caption, [&](CWnd* pDlg) {
                // Gives a control's place in client coordinates, so that all the rectangles below
                // are on the same footing.
                const auto placeOf = [pDlg](CWnd* pControl) {
                    CRect rc;
                    pControl->GetWindowRect(&rc);
                    pDlg->ScreenToClient(&rc);
                    return rc;
                };
                const std::vector<int> buttons = {IDOK, IDCANCEL, ID_HELP};
                for (const int nButton : buttons) {
                    CWnd* pButton = pDlg->GetDlgItem(nButton);
                    // A button that the dialog does not have is skipped, not reported.
                    if (pButton == nullptr)
                        continue;
                    // Whether the button is visible is not asked here, so the place of a hidden
                    // Help button must be free of other visible controls too.
                    const CRect rcButton = placeOf(pButton);
                    for (CWnd* pChild = pDlg->GetWindow(GW_CHILD); pChild != nullptr;
                         pChild = pChild->GetWindow(GW_HWNDNEXT)) {
                        // The three buttons are left out of this comparison, which also keeps a
                        // button from being matched with itself. Their distance from each other is
                        // checked below, by a stricter rule.
                        const bool bButton =
                            std::find(buttons.begin(), buttons.end(), pChild->GetDlgCtrlID()) != buttons.end();
                        CRect common;
                        if (!bButton && pChild->IsWindowVisible() && common.IntersectRect(&rcButton, placeOf(pChild)))
                            overlaps.push_back("button " + std::to_string(nButton) + " lies over control " +
                                               std::to_string(pChild->GetDlgCtrlID()));
                    }
                }
                std::vector<CRect> shown;
                for (const int nButton : buttons)
                    if (CWnd* pButton = pDlg->GetDlgItem(nButton); pButton != nullptr && pButton->IsWindowVisible())
                        shown.push_back(placeOf(pButton));
                // Once the visible buttons are sorted by their left edge, comparing each with the
                // one before it is enough. This treats them as standing in one row.
                std::sort(shown.begin(), shown.end(), [](const CRect& a, const CRect& b) { return a.left < b.left; });
                for (size_t i = 1; i < shown.size(); ++i)
                    if (shown[i].left <= shown[i - 1].right)
                        overlaps.push_back("a button from " + std::to_string(shown[i - 1].left) + " to " +
                                           std::to_string(shown[i - 1].right) + " touches the next, from " +
                                           std::to_string(shown[i].left));
                // Only the delimited mode is pictured, once without and once with Help, and the
                // suffix keeps the two pictures apart.
                if (mode.flags == 0)
                    KeepPicture(pDlg, std::string("column_dialog_buttons_") + d.name + (mode.bHelp ? "_help" : ""));
                return IDCANCEL;
            });
            EXPECT_EQ(IDCANCEL, pDialog->DoModal());
            for (const std::string& overlap : overlaps)
                ADD_FAILURE() << overlap;
        }
    }
}

TEST_F(ImportColumnDialogs, ADateColumnKeepsItsPatternInItsOptions)
{
    std::unique_ptr<CImportTextItemDlg> pDialog(
        static_cast<CImportTextItemDlg*>(CreateImportItemDlg(CDateFieldVal(a_date_birth), nullptr, &t.reg)));
    pDialog->m_strOptions = "a:yyyy"; // not an option text: the user's import pattern applies
    int nShown = -1, nCount = 0;
    CString strChosen;
    AfxPushModalAnswer("Import Date Field", [&](CWnd* pDlg) {
        CComboBox* pBox = static_cast<CComboBox*>(pDlg->GetDlgItem(IDC_IMPORT_DATE_FORMAT));
        // The list is taken to stand in the same order as g_aImportTextDatePatterns, so the index
        // read here is used below to look up the pattern in that array.
        nShown = pBox->GetCurSel();
        nCount = pBox->GetCount();
        pBox->SetCurSel(nCount - 1);
        return PressOk(pDlg);
    });
    ASSERT_EQ(IDOK, pDialog->DoModal());
    ASSERT_GT(nCount, 1);
    // GetCurSel answers -1 when nothing is selected, so the index is checked at both ends before
    // it is used on the array.
    ASSERT_GE(nShown, 0);
    ASSERT_LT(nShown, g_aImportTextDatePatterns.GetSize());
    EXPECT_EQ(g_strImportTextDateFormat, g_aImportTextDatePatterns[nShown]);
    // OK writes "A:" followed by the chosen pattern, here the last in the list, replacing the text
    // the dialog started with.
    EXPECT_EQ("A:" + g_aImportTextDatePatterns[nCount - 1], pDialog->m_strOptions);
    // Cancel leaves the options as they were.
    const CString strBefore = pDialog->m_strOptions;
    std::unique_ptr<CImportTextItemDlg> pAgain(
        static_cast<CImportTextItemDlg*>(CreateImportItemDlg(CDateFieldVal(a_date_birth), nullptr, &t.reg)));
    pAgain->m_strOptions = strBefore;
    // This form of the call takes the result directly, for an answer that needs nothing from the
    // window.
    AfxPushModalAnswer("Import Date Field", IDCANCEL);
    EXPECT_EQ(IDCANCEL, pAgain->DoModal());
    EXPECT_EQ(strBefore, pAgain->m_strOptions);
}

TEST_F(ImportColumnDialogs, ATextColumnOffersSplitOrLookupByItsLines)
{
    // The dialog is made directly, with TRUE as its second argument, to get the form that offers
    // the split box and greys the lookup. The factory's dialog for the name field, further down,
    // is the opposite.
    CImportTextItemDlg_Text multi(nullptr, TRUE);
    // Traced through the checks below: "2" checks button 39756 for lower case, "|" fills the split
    // box, the third part is empty, and "t" checks the external key.
    multi.m_strOptions = "2,|,,t";
    // Each flag starts as the opposite of what is expected, so a callback that never ran could not
    // pass.
    BOOL bSplit = FALSE, bLookup = TRUE, bKey = FALSE, bLower = FALSE;
    CString split;
    AfxPushModalAnswer("Import Text Field", [&](CWnd* pDlg) {
        bSplit = ItemEnabled(pDlg, IDC_IMPORT_SPLIT);
        // Joined with "or", so that the expected FALSE proves both the lookup box and its browse
        // button are disabled.
        bLookup = ItemEnabled(pDlg, IDC_IMPORT_LOOKUP) || ItemEnabled(pDlg, IDC_IMPORT_LOOKUP_BROWSE);
        bKey = ItemEnabled(pDlg, IDC_IMPORT_EXTERNAL_KEY) && pDlg->IsDlgButtonChecked(IDC_IMPORT_EXTERNAL_KEY);
        bLower = pDlg->IsDlgButtonChecked(39756) == BST_CHECKED;
        split = ItemText(pDlg, IDC_IMPORT_SPLIT);
        KeepPicture(pDlg, "import-text-column");
        // Checked inside the callback because the button has to exist while its image is examined.
        EXPECT_TRUE(ButtonShowsCommandImage(*pDlg, IDC_IMPORT_LOOKUP_BROWSE, 13, "import-text-column-browse", 1))
            << "an open folder, greyed";
        return PressOk(pDlg);
    });
    ASSERT_EQ(IDOK, multi.DoModal());
    EXPECT_TRUE(bSplit);
    EXPECT_FALSE(bLookup);
    EXPECT_TRUE(bKey);
    EXPECT_TRUE(bLower);
    EXPECT_STREQ("|", split);
    // OK without any change must give back the same text, so reading the options and writing them
    // are each other's inverse for this value.
    EXPECT_STREQ("2,|,,t", multi.m_strOptions);

    std::unique_ptr<CImportTextItemDlg> pSingle(
        static_cast<CImportTextItemDlg*>(CreateImportItemDlg(CTextFieldVal(a_str_name), nullptr, &t.reg)));
    BOOL bSingleSplit = TRUE, bSingleLookup = FALSE;
    AfxPushModalAnswer("Import Text Field", [&](CWnd* pDlg) {
        bSingleSplit = ItemEnabled(pDlg, IDC_IMPORT_SPLIT);
        bSingleLookup = ItemEnabled(pDlg, IDC_IMPORT_LOOKUP);
        Press(pDlg, 39755); // UPPERCASE
        return PressOk(pDlg);
    });
    ASSERT_EQ(IDOK, pSingle->DoModal());
    EXPECT_FALSE(bSingleSplit);
    EXPECT_TRUE(bSingleLookup);
    // Pressing 39755 puts "1" in the first place; the split and third parts stay empty, and the
    // unchecked key is written as "f".
    EXPECT_STREQ("1,,,f", pSingle->m_strOptions);
}

TEST_F(ImportColumnDialogs, AFlagColumnTakesPatternsWithoutColons)
{
    std::unique_ptr<CImportTextItemDlg> pDialog(
        static_cast<CImportTextItemDlg*>(CreateImportItemDlg(CBOOLFieldVal(g_flag_u1), nullptr, &t.reg)));
    CString falseLabel, falseShown;
    CRefusal colon;
    AfxPushModalAnswer("Import Field", [&](CWnd* pDlg) {
        falseLabel = ItemText(pDlg, IDC_IMPORT_FALSE_LABEL);
        falseShown = ItemText(pDlg, IDC_IMPORT_FALSE_PATTERNS);
        // A colon parts the pattern lists in the option text, so one inside a list would make the
        // text ambiguous when read back; the dialog must refuse it and stay open.
        pDlg->SetDlgItemText(IDC_IMPORT_TRUE_PATTERNS, "Yes:Y");
        colon = PressOkExpectingRefusal(pDlg, "Colon character not allowed here");
        pDlg->SetDlgItemText(IDC_IMPORT_TRUE_PATTERNS, "Yes, Y, Ja");
        return PressOk(pDlg);
    });
    ASSERT_EQ(IDOK, pDialog->DoModal());
    const CStringArray& words = CBOOLFieldVal::GetSettingWords(&t.reg, g_flag_u1);
    // The expected label is built from the field's own word for setting 0, so the test holds
    // whatever that word is in the register.
    EXPECT_EQ("Patterns that mean '" + CBOOLFieldVal::GetPlainWord(words, 0) + "':", TextAsShown(falseLabel));
    EXPECT_FALSE(falseShown.IsEmpty()); // the field's own patterns
    EXPECT_TRUE(colon.bStillOpen);
    EXPECT_EQ(UINT(IDC_IMPORT_TRUE_PATTERNS), colon.nFocus);
    // The false patterns, untouched in the dialog, come first, then a colon and the new true
    // patterns with their commas and blanks kept as typed.
    EXPECT_EQ(falseShown + ":Yes, Y, Ja", pDialog->m_strOptions);
}

// The labels over a flag column's patterns name each setting by the field's word, in
// quotes; a flag without a word for not set (an empty one, or none) names that state as
// its conditions do, unquoted, never as an empty pair of quotes.
TEST_F(ImportColumnDialogs, AFlagColumnNamesTheSettingEachPatternListMeans)
{
    const struct {
        const char* name;
        // Words stand in the order false, true, not set. The "&" marks a letter and must not
        // appear inside the quotes: "&No" is shown as 'No'. The second case leaves the third word
        // out altogether, where the first gives an empty one.
        std::vector<const char*> words;
        const char* labels[3];
    } cases[] = {
        {"empty_not_set_word",
         {"&No", "&Yes", ""},
         {"Patterns that mean 'No':", "Patterns that mean 'Yes':", "Patterns that mean not set:"}},
        {"no_not_set_word",
         {"&Female", "&Male"},
         {"Patterns that mean 'Female':", "Patterns that mean 'Male':", "Patterns that mean not set:"}},
        {"a_not_set_word",
         {"&No", "&Yes", "&Unknown"},
         {"Patterns that mean 'No':", "Patterns that mean 'Yes':", "Patterns that mean 'Unknown':"}},
    };
    // In the same order as the expected labels of each case, so one index serves both arrays.
    const int kLabels[3] = {IDC_IMPORT_FALSE_LABEL, IDC_IMPORT_TRUE_LABEL, IDC_IMPORT_NOT_SET_LABEL};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CStringArray words, altWords;
        for (const char* word : c.words)
            words.Add(word);
        // Patterns are given for false and true only, in every case, so the wording of the third
        // label depends on the words alone.
        altWords.Add("No,N");
        altWords.Add("Yes,Y");
        CImportTextItemDlg_BOOL dialog(nullptr, words, altWords);
        CString shown[3];
        AfxPushModalAnswer("Import Field", [&](CWnd* pDlg) {
            for (int i = 0; i < 3; ++i)
                shown[i] = ItemText(pDlg, kLabels[i]);
            KeepPicture(pDlg, std::string("flag_column_") + c.name);
            return IDCANCEL;
        });
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        for (int i = 0; i < 3; ++i)
            EXPECT_STREQ(c.labels[i], TextAsShown(shown[i])) << "label " << i;
        // Each of the three labels has a letter of its own.
        EXPECT_NE(MarkedLetter(shown[0]), 0);
        EXPECT_NE(MarkedLetter(shown[0]), MarkedLetter(shown[1]));
        EXPECT_NE(MarkedLetter(shown[1]), MarkedLetter(shown[2]));
        // All three pairs have to be compared: the letters N, Y, N would pass the first two checks
        // and fail only here.
        EXPECT_NE(MarkedLetter(shown[0]), MarkedLetter(shown[2]));
    }
}

} // namespace
