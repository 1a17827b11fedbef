// The "Custom Text" dialog driven as a user would: a text area shown in its
// nine cells (texts, justifications and the database's text styles), changes
// taken back on OK and nothing on Cancel or Escape, Tab through the cells,
// all the controls enabled and disabled together; grabbed to a picture.
#include "boxes/text_area_dlg.h"

#include "document/config_object_kind.h"
#include "document/kn_doc.h"
#include "document/reg_doc_config_object_map_mgr.h"
#include "foundation/program_globals.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/window_qt.h"
#include "render/output_layer.h"
#include "render/text_style.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_mouse.h"
#include "tests/support/window_pictures.h"
#include "ui/multiline_text_edit_dlg.h"

#include <QtCore/qnamespace.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the modal text-area dialog without a user. Each test queues a callback with
// AfxPushModalAnswer before calling DoModal, since DoModal does not return until the dialog has
// ended; the callback then reads and operates the controls while the window is open. It returns
// AFX_MODAL_KEEP_OPEN when a command it sent already decides the outcome, or a dialog result to
// end it directly. What the callback collects in captured variables is compared after DoModal,
// along with the text area left in the dialog.
const char* const CUSTOM_TEXT = "Custom Text";

// The dialog mixes two kinds of combo box with different ways of asking for the selection, so the
// type is tested at run time. A plain combo box without a selection reports its window text
// instead.
CString ComboSelection(CWnd* dialog, int id)
{
    if (auto* own = dynamic_cast<CMyComboBox*>(dialog->GetDlgItem(id)))
        return own->GetSelectedText();
    auto* combo = static_cast<CComboBox*>(dialog->GetDlgItem(id));
    CString text;
    if (combo->GetCurSel() >= 0)
        combo->GetLBText(combo->GetCurSel(), text);
    else
        combo->GetWindowText(text);
    return text;
}

// A double click of the left button inside a window, as Qt delivers it.
void DoubleClickIn(CWnd* wnd)
{
    QWidget* widget = QtWidgetFromHwnd(wnd->GetSafeHwnd());
    // Ends just this helper, not the calling test, but the failure is still recorded.
    ASSERT_NE(widget, nullptr);
    DoubleClickWidget(widget);
}

class TextAreaDialog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallOutputLayer(); }
    void SetUp() override
    {
        // The queue of answers is global; one left over from an earlier test would otherwise
        // answer this test's dialog.
        AfxClearModalAnswers();
        // what the program's start-up gives the collection of text styles
        InstallConfigObjectKind<CTextStyle>(*m_doc.GetTextStyles());
        m_doc.NotifyLoaded();
        // Each cell gets its own text, so controls wired to the wrong cell show up.
        for (int cell = 0; cell < TEXT_AREA_CELLS; cell++)
            m_area.m_astrTexts[cell].Format("Cell %d", cell);
        // Cell 5 is the one that departs from the defaults in all three respects: mark-up with a
        // line break, justification and a named style.
        m_area.m_astrTexts[5] = "{b+}<Name>{b-}\r\nsecond line";
        m_area.m_anJustify[5] = TEXT_JUSTIFY_RIGHT;
        m_area.m_astrStyleNames[5] = "Print Header";
    }
    // Result for a callback that closes the dialog by a key press. If the modal flag is still set,
    // the key had no effect, and IDABORT ends the dialog so that the test fails instead of waiting
    // for ever. Otherwise the result set by the key stands.
    static int ClosedByKey(CWnd* wnd) { return (wnd->m_nFlags & WF_CONTINUEMODAL) ? IDABORT : AFX_MODAL_KEEP_OPEN; }

    CKnDoc m_doc;
    CTextArea m_area;
};

TEST_F(TextAreaDialog, ShowsEveryCellAndTakesTheChangesOnOk)
{
    CTextAreaDlg dialog(&m_doc, nullptr);
    dialog.m_textArea = m_area;
    std::vector<CString> texts(TEXT_AREA_CELLS), justifications(TEXT_AREA_CELLS), styles(TEXT_AREA_CELLS);
    CString caption;
    AfxPushModalAnswer(CUSTOM_TEXT, [&](CWnd* wnd) {
        wnd->GetWindowText(caption);
        // Everything is read before the first change below, so these values show what the dialog
        // loaded from the text area.
        for (int cell = 0; cell < TEXT_AREA_CELLS; cell++) {
            wnd->GetDlgItemText(TEXT_AREA_TEXT_IDS[cell], texts[cell]);
            justifications[cell] = ComboSelection(wnd, TEXT_AREA_JUSTIFY_IDS[cell]);
            styles[cell] = ComboSelection(wnd, TEXT_AREA_STYLE_IDS[cell]);
        }
        GrabPicture(*wnd, "custom-text-dialog");
        wnd->SetDlgItemText(TEXT_AREA_TEXT_IDS[0], "Bred by <Breeder>");
        static_cast<CComboBox*>(wnd->GetDlgItem(TEXT_AREA_JUSTIFY_IDS[0]))->SetCurSel(2);
        auto* style = dynamic_cast<CMyComboBox*>(wnd->GetDlgItem(TEXT_AREA_STYLE_IDS[8]));
        // An ASSERT cannot be used here, because it returns void and the callback has to return an
        // int; hence the separate null check.
        EXPECT_NE(style, nullptr);
        if (style != nullptr) {
            EXPECT_GE(style->SelectString(-1, "Print Header"), 0);
        }
        wnd->SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(caption, CUSTOM_TEXT);
    EXPECT_EQ(texts[5], "{b+}<Name>{b-}\r\nsecond line");
    EXPECT_EQ(texts[7], "Cell 7");
    EXPECT_EQ(justifications[5], "Right Justified");
    // The caption follows the program's language setting, so the expected spelling does too.
    EXPECT_EQ(justifications[0], g_bAmericanEnglish ? "Center Justified" : "Centre Justified");
    EXPECT_EQ(justifications[6], "Left Justified");
    EXPECT_EQ(styles[5], "Print Header");
    EXPECT_EQ(styles[2], "Default");

    // Built from the original with just the three changes, so the comparison also proves that the
    // untouched cells came back unaltered.
    CTextArea expected = m_area;
    expected.m_astrTexts[0] = "Bred by <Breeder>";
    expected.m_anJustify[0] = TEXT_JUSTIFY_RIGHT;
    expected.m_astrStyleNames[8] = "Print Header";
    EXPECT_TRUE(dialog.m_textArea.IsEqual(expected))
        << static_cast<const char*>(dialog.m_textArea.SaveToString()) << "\n"
        << static_cast<const char*>(expected.SaveToString());
}

TEST_F(TextAreaDialog, CancelAndEscapeKeepTheTextArea)
{
    for (bool escape : {false, true}) {
        CTextAreaDlg dialog(&m_doc, nullptr);
        dialog.m_textArea = m_area;
        AfxPushModalAnswer(CUSTOM_TEXT, [&](CWnd* wnd) {
            // Without a pending change the test could not tell a discarded edit from one that was
            // never made.
            wnd->SetDlgItemText(TEXT_AREA_TEXT_IDS[3], "changed");
            if (!escape) {
                wnd->SendMessage(WM_COMMAND, IDCANCEL);
                return AFX_MODAL_KEEP_OPEN;
            }
            // Escape is pressed with the focus in a combo box, so it has to reach the dialog from
            // there and not just from a text field.
            wnd->GetDlgItem(TEXT_AREA_JUSTIFY_IDS[3])->SetFocus();
            PressKeyIn(CUSTOM_TEXT, Qt::Key_Escape);
            return ClosedByKey(wnd);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << escape;
        EXPECT_TRUE(dialog.m_textArea.IsEqual(m_area)) << escape;
    }
}

TEST_F(TextAreaDialog, TabWalksEachCellsControlsInReadingOrder)
{
    CTextAreaDlg dialog(&m_doc, nullptr);
    dialog.m_textArea = m_area;
    std::vector<int> order;
    AfxPushModalAnswer(CUSTOM_TEXT, [&](CWnd* wnd) {
        // Cell numbers do not follow the layout: the north-west cell is 6, the next one to the
        // right is 1 and then comes 5. Eight tabs walk through the rest of cell 6, all four
        // controls of cell 1 and on to the text of cell 5.
        wnd->GetDlgItem(TEXT_AREA_TEXT_IDS[6])->SetFocus();
        for (int i = 0; i < 8; ++i) {
            PressKeyIn(CUSTOM_TEXT, Qt::Key_Tab);
            order.push_back(::GetDlgCtrlID(::GetFocus()));
        }
        PressKeyIn(CUSTOM_TEXT, Qt::Key_Escape);
        return ClosedByKey(wnd);
    });
    dialog.DoModal();
    // north-west: justification, style, "..."; then north: text, justification ...
    EXPECT_EQ(order, (std::vector<int>{TEXT_AREA_JUSTIFY_IDS[6], TEXT_AREA_STYLE_IDS[6], TEXT_AREA_STYLE_BUTTON_IDS[6],
                                       TEXT_AREA_TEXT_IDS[1], TEXT_AREA_JUSTIFY_IDS[1], TEXT_AREA_STYLE_IDS[1],
                                       TEXT_AREA_STYLE_BUTTON_IDS[1], TEXT_AREA_TEXT_IDS[5]}));
}

// The hint promises it: a double click on a cell's text opens it in a roomy
// editor, whose OK puts the edited text back into the cell and whose Cancel
// leaves the cell alone.
TEST_F(TextAreaDialog, ADoubleClickEditsACellsTextInANewWindow)
{
    CTextAreaDlg dialog(&m_doc, nullptr);
    dialog.m_textArea = m_area;
    CString shown;
    AfxPushModalAnswer(CUSTOM_TEXT, [&](CWnd* wnd) {
        // The editor's answer has to be queued before the double click, because the editor is
        // modal and runs within that call.
        AfxPushModalAnswer("", [&](CWnd* editor) {
            editor->GetDlgItemText(IDC_MULTILINE_TEXT_EDIT, shown);
            editor->SetDlgItemText(IDC_MULTILINE_TEXT_EDIT, "Sire: <Sire>\r\nDam: <Dam>");
            editor->SendMessage(WM_COMMAND, IDOK);
            return AFX_MODAL_KEEP_OPEN;
        });
        DoubleClickIn(wnd->GetDlgItem(TEXT_AREA_TEXT_IDS[5]));
        // Queued after the first editor has closed, so each double click meets the answer meant
        // for it.
        AfxPushModalAnswer("", [&](CWnd* editor) {
            editor->SetDlgItemText(IDC_MULTILINE_TEXT_EDIT, "thrown away");
            return IDCANCEL;
        });
        DoubleClickIn(wnd->GetDlgItem(TEXT_AREA_TEXT_IDS[2]));
        wnd->SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // No answer may be left over; an unused one would mean that a double click opened nothing.
    EXPECT_EQ(AfxGetModalAnswerCount(), 0) << "both editors were opened";
    EXPECT_EQ(shown, m_area.m_astrTexts[5]);
    EXPECT_EQ(dialog.m_textArea.m_astrTexts[5], "Sire: <Sire>\r\nDam: <Dam>");
    EXPECT_EQ(dialog.m_textArea.m_astrTexts[2], m_area.m_astrTexts[2]);
}

TEST_F(TextAreaDialog, EnablesAndDisablesTheControlsTogether)
{
    CTextAreaDlg dialog(&m_doc, nullptr);
    std::vector<int> enabledAfter;
    AfxPushModalAnswer(CUSTOM_TEXT, [&](CWnd* wnd) {
        // Called while the dialog is open, since the controls it switches exist as windows just
        // then.
        dialog.m_ctrls.EnableControls(wnd, FALSE);
        for (int cell = 0; cell < TEXT_AREA_CELLS; cell++)
            for (int id : {TEXT_AREA_TEXT_IDS[cell], TEXT_AREA_JUSTIFY_IDS[cell], TEXT_AREA_STYLE_IDS[cell],
                           TEXT_AREA_STYLE_BUTTON_IDS[cell]})
                if (wnd->GetDlgItem(id)->IsWindowEnabled())
                    enabledAfter.push_back(id);
        // The label and the hint have to be greyed along with the cells.
        for (int id : {IDC_TEXT_AREA_LABEL_N, IDC_TEXT_AREA_HINT})
            if (wnd->GetDlgItem(id)->IsWindowEnabled())
                enabledAfter.push_back(id);
        // OK is not part of the group, so the dialog can still be closed while the text area is
        // disabled.
        EXPECT_TRUE(wnd->GetDlgItem(IDOK)->IsWindowEnabled());
        dialog.m_ctrls.EnableControls(wnd, TRUE);
        EXPECT_TRUE(wnd->GetDlgItem(TEXT_AREA_STYLE_BUTTON_IDS[4])->IsWindowEnabled());
        wnd->SendMessage(WM_COMMAND, IDCANCEL);
        return AFX_MODAL_KEEP_OPEN;
    });
    dialog.DoModal();
    // Holds the ids of controls that wrongly stayed enabled.
    EXPECT_TRUE(enabledAfter.empty());
}

} // namespace
