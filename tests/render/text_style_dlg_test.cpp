// The text style and title highlight dialogs driven as a user would: the
// style shown in the controls, changes taken back on OK and nothing on
// Cancel or Escape, the size range enforced, fixed-pitch faces only for a
// fixed-width style, a face that is not installed kept; each grabbed to a
// picture.
#include "render/text_style_dlg.h"
#include "render/title_highlight_dlg.h"

#include "platform/gui/modal_answers.h"
#include "tests/render/render_test_support.h"

#include <QtCore/qnamespace.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Opens the text style and title highlight dialogs through Edit of the objects they change, and
// compares the saved string before and after. Each test queues an answer, then calls Edit, which
// blocks while the answer reads and works the controls; the values are checked once Edit returns.
// OK must write the controls back and make Edit succeed, Cancel must leave the object alone and
// make it fail. A fixed list of four faces replaces the font enumerator, so the results do not
// depend on the fonts of the machine.
ENUMERATEDFONT Font(const char* face, bool fixedPitch)
{
    ENUMERATEDFONT font{};
    // Stops one short of the array, whose last character stays zero from the initialisation above,
    // so the name is always terminated.
    strncpy(font.lf.lfFaceName, face, LF_FACESIZE - 1);
    font.fontType = TRUETYPE_FONTTYPE;
    // the metrics' "fixed pitch" bit marks variable-pitch fonts
    font.pitchAndFamily = fixedPitch ? 0 : TMPF_FIXED_PITCH;
    return font;
}

// Takes the place of the real enumerator and ignores the device. "Liberation Mono" comes before
// "DejaVu Sans Mono" here, so a sorted list in the dialog shows that the dialog did the sorting.
void FourFonts(CDC*, std::vector<ENUMERATEDFONT>& fonts)
{
    fonts = {Font("Liberation Serif", false), Font("Liberation Sans", false), Font("Liberation Mono", true),
             Font("DejaVu Sans Mono", true)};
}

// Swaps the global font enumerator for the length of one test and offers helpers to read and click
// controls by id.
class StyleDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before it is overwritten; TearDown needs it so that later tests see the real fonts
        // again.
        m_oldEnumerator = g_pfnEnumerateFonts;
        g_pfnEnumerateFonts = FourFonts;
        AfxClearModalAnswers();
    }
    void TearDown() override { g_pfnEnumerateFonts = m_oldEnumerator; }

    // Returns the entries in list order, so comparing the result checks the order too. The cast is
    // unchecked: the id has to be that of a combo box.
    static std::vector<CString> ComboItems(CWnd* dialog, UINT id)
    {
        std::vector<CString> items;
        CComboBox* combo = static_cast<CComboBox*>(dialog->GetDlgItem(id));
        for (int i = 0; i < combo->GetCount(); ++i) {
            CString text;
            combo->GetLBText(i, text);
            items.push_back(text);
        }
        return items;
    }
    static CString SelectedComboText(CWnd* dialog, UINT id)
    {
        CComboBox* combo = static_cast<CComboBox*>(dialog->GetDlgItem(id));
        CString text;
        // A negative index means that nothing is selected; the text then stays empty.
        if (combo->GetCurSel() >= 0)
            combo->GetLBText(combo->GetCurSel(), text);
        return text;
    }
    // Sends the dialog what a clicked button would send it, and returns when the handler is done.
    static void Click(CWnd* dialog, UINT id)
    {
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)dialog->GetDlgItem(id)->GetSafeHwnd());
    }

    EnumerateFontsFunc m_oldEnumerator = nullptr;
};

TEST_F(StyleDialogs, TextStyleShownChangedAndTakenBack)
{
    CTextStyle style;
    ASSERT_TRUE(style.LoadFromString("Times New Roman,14,Bold SmallCaps Red"));
    // Set by hand so that the last check can show that editing leaves it alone.
    style.m_nObjectValue = TEXT_STYLE_OBJECT_VALUE;
    CString caption, size, colour, face;
    // -1 is neither checked nor unchecked, so a box that was never read fails its check.
    int bold = -1, italic = -1, smallCaps = -1, allCaps = -1, underline = -1;
    std::vector<CString> faces;
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        wnd->GetWindowText(caption);
        bold = wnd->IsDlgButtonChecked(IDC_TEXT_STYLE_BOLD);
        italic = wnd->IsDlgButtonChecked(IDC_TEXT_STYLE_ITALIC);
        underline = wnd->IsDlgButtonChecked(IDC_TEXT_STYLE_UNDERLINE);
        smallCaps = wnd->IsDlgButtonChecked(IDC_TEXT_STYLE_SMALL_CAPS);
        allCaps = wnd->IsDlgButtonChecked(IDC_TEXT_STYLE_ALL_CAPS);
        wnd->GetDlgItemText(IDC_TEXT_STYLE_SIZE, size);
        wnd->GetDlgItemText(IDC_TEXT_STYLE_COLOUR, colour);
        face = SelectedComboText(wnd, IDC_TEXT_STYLE_FONT);
        faces = ComboItems(wnd, IDC_TEXT_STYLE_FONT);
        // Grabbed before the changes below, so the picture shows the style as loaded.
        EXPECT_TRUE(wnd->SaveImageToFile(ArtefactPath("text_style_dlg.png").c_str()));
        wnd->SetDlgItemText(IDC_TEXT_STYLE_SIZE, "20");
        wnd->CheckDlgButton(IDC_TEXT_STYLE_ITALIC, BST_CHECKED);
        wnd->CheckDlgButton(IDC_TEXT_STYLE_BOLD, BST_UNCHECKED);
        // The OK command ends the dialog itself, so the answer returns no code of its own.
        wnd->SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    ASSERT_TRUE(style.Edit(nullptr, nullptr, FALSE, nullptr, 0));
    EXPECT_STREQ("Text Style", caption);
    EXPECT_EQ(BST_CHECKED, bold);
    EXPECT_EQ(BST_UNCHECKED, italic);
    EXPECT_EQ(BST_UNCHECKED, underline);
    EXPECT_EQ(BST_CHECKED, smallCaps);
    EXPECT_EQ(BST_UNCHECKED, allCaps);
    EXPECT_STREQ("14", size);
    EXPECT_STREQ("Red", colour);
    // the face is not installed here, yet it is offered and kept
    EXPECT_STREQ("Times New Roman", face);
    // The four enumerated faces and the style's own, which is not among them.
    EXPECT_EQ(5u, faces.size());
    // Size, Bold and Italic were changed; the face, SmallCaps and Red were not touched and must
    // survive the trip through the controls.
    EXPECT_STREQ("Times New Roman,20,Italic SmallCaps Red", style.SaveToString());
    EXPECT_EQ(TEXT_STYLE_OBJECT_VALUE, style.m_nObjectValue);
}

TEST_F(StyleDialogs, TextStyleChoosesAnotherFaceAndColour)
{
    CTextStyle style;
    ASSERT_TRUE(style.LoadFromString("Liberation Serif,10"));
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        CComboBox* combo = static_cast<CComboBox*>(wnd->GetDlgItem(IDC_TEXT_STYLE_FONT));
        // -1 searches from the top of the list. The match is by beginning, and no other of the
        // four faces begins with "Liberation Sans".
        combo->SelectString(-1, "Liberation Sans");
        // The answer is handed a plain CWnd, so the cast is needed to reach the button object that
        // holds the colour.
        static_cast<CTextStyleDlg*>(wnd)->m_controls.m_colourButton.SetColour(RGB(0, 0, 255));
        wnd->SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    ASSERT_TRUE(style.Edit(nullptr, "Text Style Properties", FALSE, nullptr, 0));
    EXPECT_STREQ("Liberation Sans,10,Blue", style.SaveToString());
}

TEST_F(StyleDialogs, TextStyleRefusesSizesOutsideFourToSeventyTwo)
{
    CTextStyle style;
    ASSERT_TRUE(style.LoadFromString("Arial,12"));
    int refusals = 0;
    BOOL stillOpen = FALSE;
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        // One size above the range and one below it; each must bring up the same message.
        for (const char* size : {"100", "3"}) {
            wnd->SetDlgItemText(IDC_TEXT_STYLE_SIZE, size);
            // Queued before OK is sent, because the message box opens and closes inside that
            // SendMessage. The outer dialog's answer is still running meanwhile.
            AfxPushModalAnswer("Enter an integer between 4 and 72.", [&](CWnd*) {
                ++refusals;
                return IDOK;
            });
            wnd->SendMessage(WM_COMMAND, IDOK);
        }
        // A refused OK must leave the window up, so that the user can correct the size.
        stillOpen = ::IsWindow(wnd->GetSafeHwnd());
        return IDCANCEL;
    });
    EXPECT_FALSE(style.Edit(nullptr, nullptr, FALSE, nullptr, 0));
    EXPECT_EQ(2, refusals);
    EXPECT_TRUE(stillOpen);
    // Neither refused size reached the style. "Normal" is what an empty set of attributes is saved
    // as.
    EXPECT_STREQ("Arial,12,Normal", style.SaveToString());
}

TEST_F(StyleDialogs, FixedWidthStylesOfferFixedPitchFacesOnly)
{
    CTextStyle style;
    ASSERT_TRUE(style.LoadFromString("Liberation Mono,10,FixedWidth"));
    std::vector<CString> faces;
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        faces = ComboItems(wnd, IDC_TEXT_STYLE_FONT);
        return IDCANCEL;
    });
    EXPECT_FALSE(style.Edit(nullptr, nullptr, FALSE, nullptr, 0));
    // The two proportional faces are gone and the rest is in alphabetical order, not in that of
    // the enumerator.
    EXPECT_EQ((std::vector<CString>{"DejaVu Sans Mono", "Liberation Mono"}), faces);
}

TEST_F(StyleDialogs, KeyboardEnterAcceptsEscapeCancels)
{
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        CTextStyle style;
        ASSERT_TRUE(style.LoadFromString("Liberation Serif,10"));
        bool pressed = false;
        AfxPushModalAnswer("", [&](CWnd* wnd) {
            // Changed for both keys, so that Escape has something to discard.
            wnd->SetDlgItemText(IDC_TEXT_STYLE_SIZE, "11");
            // With the focus in an edit field the key has to get past that field to the dialog.
            wnd->GetDlgItem(IDC_TEXT_STYLE_SIZE)->SetFocus();
            pressed = PressKey("Text Style", key);
            // a key that did not close the dialog must not leave it running
            return (wnd->m_nFlags & WF_CONTINUEMODAL) ? IDABORT : AFX_MODAL_KEEP_OPEN;
        });
        BOOL accepted = style.Edit(nullptr, nullptr, FALSE, nullptr, 0);
        ASSERT_TRUE(pressed);
        EXPECT_EQ(key == Qt::Key_Return, accepted != FALSE);
        // Enter takes over the 11 typed above; Escape leaves the 10 that was loaded.
        EXPECT_EQ(key == Qt::Key_Return ? 11 : 10, style.m_nSize);
    }
}

TEST_F(StyleDialogs, MnemonicsReachTheirControls)
{
    CTextStyle style;
    ASSERT_TRUE(style.LoadFromString("Liberation Serif,10"));
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        wnd->GetDlgItem(IDC_TEXT_STYLE_SIZE)->SetFocus();
        PressKey("Text Style", Qt::Key_B, Qt::AltModifier);
        PressKey("Text Style", Qt::Key_U, Qt::AltModifier);
        // Lets the events of both keys run before the marks are read.
        PumpEventsFor(300);
        EXPECT_EQ(BST_CHECKED, wnd->IsDlgButtonChecked(IDC_TEXT_STYLE_BOLD));
        EXPECT_EQ(BST_CHECKED, wnd->IsDlgButtonChecked(IDC_TEXT_STYLE_UNDERLINE));
        // a label's mnemonic moves to the control after it
        PressKey("Text Style", Qt::Key_Z, Qt::AltModifier);
        EXPECT_EQ(IDC_TEXT_STYLE_SIZE, ::GetDlgCtrlID(::GetFocus()));
        PressKey("Text Style", Qt::Key_Return);
        return (wnd->m_nFlags & WF_CONTINUEMODAL) ? IDABORT : AFX_MODAL_KEEP_OPEN;
    });
    ASSERT_TRUE(style.Edit(nullptr, nullptr, FALSE, nullptr, 0));
    // Shows both marks saved, and that Enter, the last key, accepted the dialog.
    EXPECT_STREQ("Liberation Serif,10,Bold Underline", style.SaveToString());
}

TEST_F(StyleDialogs, TabWalksTheControlsInReadingOrder)
{
    CTextStyle style;
    ASSERT_TRUE(style.LoadFromString("Liberation Serif,10"));
    std::vector<int> order;
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        // Starting on the font list, the first Tab lands on the size. Ten presses give the ten ids
        // expected below, the last being Cancel.
        wnd->GetDlgItem(IDC_TEXT_STYLE_FONT)->SetFocus();
        for (int i = 0; i < 10; ++i) {
            PressKey("Text Style", Qt::Key_Tab);
            order.push_back(::GetDlgCtrlID(::GetFocus()));
        }
        return IDCANCEL;
    });
    // The result does not matter here; only the order gathered on the way is checked.
    style.Edit(nullptr, nullptr, FALSE, nullptr, 0);
    EXPECT_EQ((std::vector<int>{IDC_TEXT_STYLE_SIZE, IDC_TEXT_STYLE_BOLD, IDC_TEXT_STYLE_ITALIC,
                                IDC_TEXT_STYLE_UNDERLINE, IDC_TEXT_STYLE_SMALL_CAPS, IDC_TEXT_STYLE_ALL_CAPS,
                                IDC_TEXT_STYLE_COLOUR, IDC_TEXT_STYLE_COLOUR_BUTTON, IDOK, IDCANCEL}),
              order);
}

TEST_F(StyleDialogs, TitleHighlightShownChangedAndTakenBack)
{
    CTitleHighLight highlight;
    highlight.Reset();
    // Short words are read, but saving writes the long ones, so "b caps" comes back as "Bold
    // AllCaps".
    ASSERT_TRUE(highlight.LoadFromString("b caps"));
    int bold = -1, allCaps = -1, bigger = -1;
    CString caption, colour;
    AfxPushModalAnswer("Configure Champion Highlighting", [&](CWnd* wnd) {
        wnd->GetWindowText(caption);
        bold = wnd->IsDlgButtonChecked(IDC_TITLE_HIGHLIGHT_BOLD);
        allCaps = wnd->IsDlgButtonChecked(IDC_TITLE_HIGHLIGHT_ALL_CAPS);
        bigger = wnd->IsDlgButtonChecked(IDC_TITLE_HIGHLIGHT_BIGGER);
        wnd->GetDlgItemText(IDC_TITLE_HIGHLIGHT_COLOUR, colour);
        EXPECT_TRUE(wnd->SaveImageToFile(ArtefactPath("title_highlight_dlg.png").c_str()));
        // A message sent by hand does not pass through the button, so the notice to the dialog and
        // the mark itself are given separately.
        Click(wnd, IDC_TITLE_HIGHLIGHT_BIGGER);
        wnd->CheckDlgButton(IDC_TITLE_HIGHLIGHT_BIGGER, BST_CHECKED);
        static_cast<CTitleHighLightDlg*>(wnd)->m_controls.m_colourButton.SetColour(RGB(139, 0, 0));
        wnd->SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    ASSERT_TRUE(highlight.Edit(nullptr, nullptr, FALSE, nullptr, 0));
    EXPECT_STREQ("Configure Champion Highlighting", caption);
    EXPECT_EQ(BST_CHECKED, bold);
    EXPECT_EQ(BST_CHECKED, allCaps);
    EXPECT_EQ(BST_UNCHECKED, bigger);
    EXPECT_STREQ("Default", colour);
    EXPECT_STREQ("Bold AllCaps Bigger Dark red", highlight.SaveToString());
    // The codes follow the order of the saved words, and red 139 is 8b in hexadecimal.
    EXPECT_STREQ("{b+}{c+}{h+1}{r#8b0000}", highlight.ToMarkup());
    EXPECT_EQ(TITLE_HIGHLIGHT_OBJECT_VALUE, highlight.m_nObjectValue);

    // The second round starts from the edited highlight. Italic is marked and then cancelled, so
    // the string must be the same as after the first round.
    AfxPushModalAnswer("Configure Champion Highlighting", [&](CWnd* wnd) {
        wnd->CheckDlgButton(IDC_TITLE_HIGHLIGHT_ITALIC, BST_CHECKED);
        return IDCANCEL;
    });
    EXPECT_FALSE(highlight.Edit(nullptr, nullptr, FALSE, nullptr, 0));
    EXPECT_STREQ("Bold AllCaps Bigger Dark red", highlight.SaveToString());
}

} // namespace
