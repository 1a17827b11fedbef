// The letters a window gives its controls as it first shows, after it has filled its own
// texts: each label, text button and choice a letter of its own as far as the letters of
// their words go, those later in the window going without where the letters run short;
// a mark already in place stays where it is; notes, values and OK and Cancel take none.
// A sheet's tabs get letters apart from its buttons, each page its own apart from the
// tabs, and Alt with a tab's letter opens its page.
#include "ui/keyboard_letters.h"
#include "ui/my_dialog.h"
#include "ui/my_property_sheet.h"

#include "platform/gui/modal_answers.h"
#include "platform/gui/resource_loader.h"
#include "platform/gui/tab_ctrl.h"
#include "tests/support/source_folders.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_letters.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

const char kLettersScript[] = R"(
#define IDD_LETTERS 9451
#define IDD_LETTERS_FIRST_PAGE 9452
#define IDD_LETTERS_SECOND_PAGE 9453

IDD_LETTERS DIALOG 0, 0, 240, 150
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Letters"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT "NM:", -1, 7, 7, 40, 8
    EDITTEXT 9460, 50, 5, 60, 12
    LTEXT "N:", -1, 7, 22, 40, 8
    EDITTEXT 9461, 50, 20, 60, 12
    LTEXT "M:", -1, 7, 37, 40, 8
    EDITTEXT 9462, 50, 35, 60, 12
    AUTORADIOBUTTON "Female", 9463, 120, 5, 60, 10, WS_GROUP | WS_TABSTOP
    AUTORADIOBUTTON "Wether", 9464, 120, 17, 60, 10
    LTEXT "Double-click the box to edit the text.", -1, 7, 52, 180, 8
    EDITTEXT 9465, 7, 62, 180, 12
    LTEXT "Custom", 9466, 7, 80, 60, 12, SS_SUNKEN
    PUSHBUTTON "", 9467, 70, 80, 20, 12, BS_OWNERDRAW
    LTEXT "Res&trictive:", -1, 7, 97, 50, 8
    EDITTEXT 9468, 60, 95, 60, 12
    DEFPUSHBUTTON "OK", IDOK, 70, 125, 50, 14
    PUSHBUTTON "Cancel", IDCANCEL, 125, 125, 50, 14
END

IDD_LETTERS_FIRST_PAGE DIALOG 0, 0, 160, 60
STYLE WS_CHILD | WS_CAPTION
CAPTION "Alpha"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT "Apple:", -1, 7, 7, 40, 8
    EDITTEXT 9470, 50, 5, 60, 12
    LTEXT "Bake:", -1, 7, 22, 40, 8
    EDITTEXT 9471, 50, 20, 60, 12
END

IDD_LETTERS_SECOND_PAGE DIALOG 0, 0, 160, 60
STYLE WS_CHILD | WS_CAPTION
CAPTION "Beta"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT "Alpine:", -1, 7, 7, 40, 8
    EDITTEXT 9472, 50, 5, 60, 12
END
)";

class KeyboardLettersOfAWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CString error;
        ASSERT_TRUE(AfxRegisterResourceScript(kLettersScript, TestSourceDir(), &error)) << static_cast<LPCTSTR>(error);
    }
    void TearDown() override { AfxClearModalAnswers(); }
};

// The texts a window's controls show: a label's (a text without an id of its own) under the
// id of the control after it, another's under its own.
std::map<int, std::string> ControlTextsOf(CWnd* window)
{
    std::map<int, std::string> texts;
    for (CWnd* child = window->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        CString text;
        child->GetWindowText(text);
        const int id = child->GetDlgCtrlID();
        CWnd* next = child->GetWindow(GW_HWNDNEXT);
        if (!text.IsEmpty())
            texts[id == 0xFFFF && next != nullptr ? next->GetDlgCtrlID() : id] = text.GetString();
    }
    return texts;
}

TEST_F(KeyboardLettersOfAWindow, EachLabelButtonAndChoiceGetsALetterOfItsOwnAsFarAsTheLettersGo)
{
    CMyDialog dialog(9451);
    std::map<int, std::string> shown;
    std::vector<std::string> faults;
    AfxPushModalAnswer("Letters", [&](CWnd* window) {
        shown = ControlTextsOf(window);
        faults = window_letters::LetterFaults(window, "Letters");
        return IDCANCEL;
    });
    dialog.DoModal();
    const struct {
        int id;
        const char* text;
        const char* why;
    } cases[] = {
        {9460, "N&M:", "its N to the next, which has no other"},
        {9461, "&N:", "its only letter"},
        {9462, "M:", "the last of three with two letters between them goes without"},
        {9463, "&Female", "a choice takes a letter of its own"},
        {9464, "&Wether", "a choice takes a letter of its own"},
        {9465, "Double-click the box to edit the text.", "a note is no label"},
        {9466, "Custom", "a sunken text shows a value"},
        {9468, "Res&trictive:", "a mark in place stays where it is"},
        {IDOK, "OK", "Enter presses it"},
        {IDCANCEL, "Cancel", "Esc presses it"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown[c.id], c.text) << c.why;
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

TEST_F(KeyboardLettersOfAWindow, ASheetsTabsAndEachPageHaveLettersApartAndATabsLetterOpensItsPage)
{
    CMyPropertySheet sheet("Lettered Sheet");
    CMyPropertyPage first(9452), second(9453);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    std::vector<std::string> tabs;
    std::map<int, std::string> firstPage, secondPage;
    int afterB = -1, afterA = -1;
    AfxPushModalAnswer("Lettered Sheet", [&](CWnd*) {
        tabs = window_letters::TabCaptions(sheet.GetTabControl()->GetSafeHwnd());
        firstPage = ControlTextsOf(&first);
        PressKeyIn("Lettered Sheet", Qt::Key_B, Qt::AltModifier);
        PumpEventsFor(20);
        afterB = sheet.GetActiveIndex();
        secondPage = ControlTextsOf(&second);
        PressKeyIn("Lettered Sheet", Qt::Key_A, Qt::AltModifier);
        PumpEventsFor(20);
        afterA = sheet.GetActiveIndex();
        return IDCANCEL;
    });
    sheet.DoModal();
    EXPECT_EQ(tabs, (std::vector<std::string>{"&Alpha", "&Beta"}));
    EXPECT_EQ(firstPage[9470], "A&pple:") << "A is the first tab's";
    EXPECT_EQ(firstPage[9471], "Ba&ke:") << "B is the second tab's";
    EXPECT_EQ(afterB, 1) << "Alt+B opens Beta";
    EXPECT_EQ(secondPage[9472], "A&lpine:") << "lettered as it first shows, apart from the tabs";
    EXPECT_EQ(afterA, 0) << "Alt+A opens Alpha again";
}

} // namespace
