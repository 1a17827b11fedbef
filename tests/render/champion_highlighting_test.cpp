// Configure > Champion Highlighting...: the database's highlight of champion titles
// edited in its dialog with the keyboard, a confirmed change marking the database
// changed and redrawing its views, Escape or an unchanged OK leaving it alone, and the
// choice kept with the file.
#include "document/kn_doc.h"
#include "document/kn_doc_cmds.h"
#include "render/title_highlight.h"
#include "render/title_highlight_dlg.h"

#include "platform/gui/modal_answers.h"
#include "tests/document/doc_test_util.h"
#include "tests/render/render_test_support.h"

#include <QtCore/qnamespace.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each dialog test pushes a scripted answer, then runs the configure command on a document held by
// the fixture. The answer runs while the dialog is open: it presses keys, reads the controls and
// leaves the dialog to close by its own keys. Once the command returns, the test compares the
// highlight codes, the modified flag or the number of view updates. The last test opens no dialog
// and instead sends the highlight through stored bytes into a second document.
const char* const kCaption = "Configure Champion Highlighting";

// Stands in for a real view so that redraw requests can be counted: updates sent to the document's
// views arrive in OnUpdate. OnDraw is overridden only because CView leaves it pure virtual.
class CCountingView : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM, CObject*) override { ++m_nUpdates; }
    int m_nUpdates = 0;
};

class ChampionHighlighting : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallOutputLayerWithTerms(); }
    void SetUp() override
    {
        // An answer left over from an earlier test would otherwise be taken by this test's dialog.
        AfxClearModalAnswers();
        ASSERT_TRUE(StartEmptyDatabase(m_doc));
        // the database lives on the stack: losing its last view must not delete it
        m_doc.m_bAutoDelete = FALSE;
        m_doc.AddView(&m_view);
        // The flag and the count are cleared after the setup steps, so that whatever the tests
        // find there comes from the command alone.
        m_doc.SetModifiedFlag(FALSE);
        m_view.m_nUpdates = 0;
    }
    // The view is detached while both objects still exist; m_view is declared after m_doc and
    // would be destroyed before it.
    void TearDown() override { m_doc.RemoveView(&m_view); }

    // Null extra and handler arguments make OnCmdMsg carry the command out. TRUE means that a
    // handler took it, not that the user confirmed, so the Escape test expects TRUE as well.
    BOOL RunCommand() { return m_doc.OnCmdMsg(ID_CONFIGURE_TITLE_HIGHLIGHT, CN_COMMAND, nullptr, nullptr); }
    CString Codes() { return m_doc.GetSpecialFieldText("TitleHighlightStyle", nullptr); }
    // A key that did not close the dialog must not leave it running.
    static int ClosedByKey(CWnd* wnd) { return (wnd->m_nFlags & WF_CONTINUEMODAL) ? IDABORT : AFX_MODAL_KEEP_OPEN; }

    CKnDoc m_doc;
    CCountingView m_view;
};

TEST_F(ChampionHighlighting, MnemonicsAndEnterChangeTheDatabasesHighlight)
{
    CString caption, colour;
    // Neither checked nor unchecked, so the comparison below fails if the answer never ran.
    int bold = -1;
    // The answer has to be pushed before RunCommand, which does not return until the dialog has
    // closed. The locals captured by reference are therefore still alive when it runs.
    AfxPushModalAnswer(kCaption, [&](CWnd* wnd) {
        wnd->GetWindowText(caption);
        bold = wnd->IsDlgButtonChecked(IDC_TITLE_HIGHLIGHT_BOLD);
        wnd->GetDlgItemText(IDC_TITLE_HIGHLIGHT_COLOUR, colour);
        EXPECT_TRUE(wnd->SaveImageToFile(ArtefactPath("champion_highlighting.png").c_str()));
        PressKey(kCaption, Qt::Key_B, Qt::AltModifier);
        PressKey(kCaption, Qt::Key_1, Qt::AltModifier);
        PressKey(kCaption, Qt::Key_S, Qt::AltModifier);
        // Lets the key presses reach the check boxes before their states are read.
        PumpEventsFor(300);
        EXPECT_EQ(BST_CHECKED, wnd->IsDlgButtonChecked(IDC_TITLE_HIGHLIGHT_BOLD));
        EXPECT_EQ(BST_CHECKED, wnd->IsDlgButtonChecked(IDC_TITLE_HIGHLIGHT_BIGGER));
        EXPECT_EQ(BST_CHECKED, wnd->IsDlgButtonChecked(IDC_TITLE_HIGHLIGHT_SMALL_CAPS));
        // the colour's label leads to the colour
        PressKey(kCaption, Qt::Key_C, Qt::AltModifier);
        EXPECT_EQ(IDC_TITLE_HIGHLIGHT_COLOUR, ::GetDlgCtrlID(::GetFocus()));
        PressKey(kCaption, Qt::Key_Return);
        // If Enter closed the dialog, WF_CONTINUEMODAL is already clear and the result set by the
        // key stands. If not, IDABORT ends the dialog so that the test cannot hang.
        return ClosedByKey(wnd);
    });
    EXPECT_TRUE(RunCommand());
    EXPECT_STREQ(kCaption, caption);
    EXPECT_EQ(BST_UNCHECKED, bold);
    EXPECT_STREQ("Red", colour);
    // The codes follow a fixed order, not that of the keys: Alt+1 was pressed before Alt+S, yet
    // {h+1} comes after {s+}.
    EXPECT_STREQ("{b+}{s+}{h+1}{r#ff0000}", Codes());
    EXPECT_TRUE(m_doc.IsModified());
    // One update for the whole confirmed change, not one for each box ticked.
    EXPECT_EQ(1, m_view.m_nUpdates);
    EXPECT_EQ(TITLE_HIGHLIGHT_OBJECT_VALUE, m_doc.GetTitleHighLight()->m_nObjectValue);
}

TEST_F(ChampionHighlighting, EscapeOrAnUnchangedOkLeavesTheDatabaseAlone)
{
    // Both passes use the same document, so the Enter pass also shows that the italic ticked and
    // abandoned in the Escape pass did not stay behind.
    for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
        AfxPushModalAnswer(kCaption, [&](CWnd* wnd) {
            if (key == Qt::Key_Escape) {
                PressKey(kCaption, Qt::Key_I, Qt::AltModifier);
                PumpEventsFor(300);
                // Makes sure there really is a change for Escape to discard.
                EXPECT_EQ(BST_CHECKED, wnd->IsDlgButtonChecked(IDC_TITLE_HIGHLIGHT_ITALIC));
            }
            PressKey(kCaption, key);
            return ClosedByKey(wnd);
        });
        EXPECT_TRUE(RunCommand());
        EXPECT_STREQ("{r#ff0000}", Codes()) << key;
        EXPECT_FALSE(m_doc.IsModified()) << key;
        EXPECT_EQ(0, m_view.m_nUpdates) << key;
    }
}

// Help shows only where the program's help is installed, so Tab passes it by here.
TEST_F(ChampionHighlighting, TabWalksTheDialogInReadingOrder)
{
    std::vector<int> order;
    AfxPushModalAnswer(kCaption, [&](CWnd* wnd) {
        // Starting from Bold, ten Tabs visit the nine other stops and come round to Bold again.
        wnd->GetDlgItem(IDC_TITLE_HIGHLIGHT_BOLD)->SetFocus();
        for (int i = 0; i < 10; ++i) {
            PressKey(kCaption, Qt::Key_Tab);
            order.push_back(::GetDlgCtrlID(::GetFocus()));
        }
        PressKey(kCaption, Qt::Key_Escape);
        return ClosedByKey(wnd);
    });
    EXPECT_TRUE(RunCommand());
    EXPECT_EQ(
        (std::vector<int>{IDC_TITLE_HIGHLIGHT_ITALIC, IDC_TITLE_HIGHLIGHT_UNDERLINE, IDC_TITLE_HIGHLIGHT_SMALL_CAPS,
                          IDC_TITLE_HIGHLIGHT_ALL_CAPS, IDC_TITLE_HIGHLIGHT_BIGGER, IDC_TITLE_HIGHLIGHT_COLOUR,
                          IDC_TITLE_HIGHLIGHT_COLOUR_BUTTON, IDOK, IDCANCEL, IDC_TITLE_HIGHLIGHT_BOLD}),
        order);
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(ChampionHighlighting, TheChoiceIsKeptWithTheFile)
{
    struct Case {
        const char* text;  // the highlight chosen, in its text form
        bool storedByName; // the default needs nothing in the file
        const char* codes;
    };
    // Only plain red counts as the default. "Normal" has no codes at all but differs from the
    // default, so it must be stored, or the file would come back red.
    const Case cases[] = {
        {"Red", false, "{r#ff0000}"},
        {"Normal", true, ""},
        {"Bold Italic Underline SmallCaps AllCaps Bigger Dark red", true, "{b+}{i+}{u+}{s+}{c+}{h+1}{r#8b0000}"},
        {"Underline #010203", true, "{u+}{r#010203}"},
    };
    for (const Case& c : cases) {
        CTitleHighLight* highlight = dynamic_cast<CTitleHighLight*>(m_doc.GetTitleHighLight());
        ASSERT_NE(nullptr, highlight);
        // All the cases edit the same object inside m_doc, so each one starts from a reset
        // highlight.
        highlight->Reset();
        ASSERT_TRUE(highlight->LoadFromString(c.text));
        const Bytes bytes = StoreDocument(m_doc);
        CString stored;
        // Looked up after StoreDocument, so the named value is seen as storing left it.
        EXPECT_EQ(c.storedByName, m_doc.GetNamedValues().Lookup(CKnDoc::TITLE_HIGHLIGHT_VALUE_NAME, stored) != FALSE)
            << c.text;

        CKnDoc loaded;
        ASSERT_EQ(0, LoadDocument(loaded, bytes).id) << c.text;
        const CConfigObject* read = loaded.GetTitleHighLight();
        ASSERT_NE(nullptr, read);
        EXPECT_TRUE(read->IsEqual(highlight)) << c.text << " came back as " << read->SaveToString();
        EXPECT_STREQ(c.codes, loaded.GetSpecialFieldText("TitleHighlightStyle", nullptr)) << c.text;
    }
}

} // namespace
