// The keyboard between the main window's panes: F6 takes it from the record list to the
// record display below and back (Shift+F6 the other way round), each pane coming back
// to the control it was left on; Tab in the record display goes through its Display
// button and the form's Ancestor Highlight and Zoom boxes, as a user reaches them with
// keys only.
#include "app/doc_form_view.h"
#include "app/ent_view_manager.h"
#include "app/main_frame.h"
#include "app/reg_view.h"
#include "platform/gui/modal_answers.h"
#include "tests/app/lower_pane.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PaneKeys : public SampleKennelWindow {
protected:
    void SetUp() override
    {
        SampleKennelWindow::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_form = LowerPaneFormView(*m_frame);
        ASSERT_NE(m_form, nullptr);
        m_display = dynamic_cast<CEntViewManager*>(m_form->GetParent());
        ASSERT_NE(m_display, nullptr);
        ASSERT_EQ(::GetFocus(), m_records->m_wndList.GetSafeHwnd());
    }

    // A key pressed where the keyboard is, as the window system delivers it.
    void Press(int key, int modifiers = 0)
    {
        ASSERT_TRUE(PressKeyAtTheFocus(key, modifiers)) << "a window has the keyboard";
        AfxPumpUntilIdle();
    }
    // Which of the main window's controls has the keyboard, in the user's words.
    std::string Focused() const
    {
        const HWND focus = ::GetFocus();
        if (focus == m_records->m_wndList.GetSafeHwnd())
            return "the record list";
        if (focus == m_records->GetDlgItem(IDC_COMBO_SEL)->GetSafeHwnd())
            return "View";
        if (focus == m_records->GetDlgItem(IDC_REG_VIEW_FIND)->GetSafeHwnd())
            return "Find";
        if (focus == m_display->m_formButton.GetSafeHwnd())
            return "Display";
        if (focus == m_form->m_optionCombo.GetSafeHwnd())
            return "Ancestor Highlight";
        if (focus == m_form->m_zoomCombo.GetSafeHwnd())
            return "Zoom";
        return focus == nullptr ? "nothing" : "another window";
    }
    // The row of the pane that has the keyboard; -1 for none.
    int Pane() const
    {
        for (int row = 0; row < m_frame->m_wndSplitter.GetRowCount(); ++row)
            if (::IsChild(m_frame->m_wndSplitter.GetPane(row, 0)->GetSafeHwnd(), ::GetFocus()))
                return row;
        return -1;
    }

    CDocFormView* m_form = nullptr;
    CEntViewManager* m_display = nullptr;
};

TEST_F(PaneKeys, F6MovesTheKeyboardFromPaneToPaneAndBack)
{
    ASSERT_EQ(0, Pane());
    Press(Qt::Key_F6);
    EXPECT_EQ(1, Pane()) << "F6 leads to the record display";
    EXPECT_EQ("Display", Focused()) << "its first tab stop";
    EXPECT_EQ(m_frame->GetActiveView(), m_form) << "its form is the active view, as after a click on it";
    GrabPicture(*m_frame, "main_window_f6_to_the_record_display");

    Press(Qt::Key_F6);
    EXPECT_EQ("the record list", Focused()) << "F6 cycles back to the list it left";
    EXPECT_EQ(m_frame->GetActiveView(), m_records);
    const DWORD before = m_records->GetCurrentRecordNo();
    Press(Qt::Key_Down);
    EXPECT_NE(m_records->GetCurrentRecordNo(), before) << "the list takes the keys again";

    // The record display comes back to where it was left; Shift+F6 goes the other way.
    Press(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ("Display", Focused());
    Press(Qt::Key_Tab);
    const std::string left = Focused();
    EXPECT_NE("Display", left);
    Press(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ("the record list", Focused());
    Press(Qt::Key_F6);
    EXPECT_EQ(left, Focused()) << "the pane comes back to the control it was left on";
}

TEST_F(PaneKeys, TabGoesThroughEveryControlOfTheRecordDisplay)
{
    Press(Qt::Key_F6);
    ASSERT_EQ(1, Pane());
    // The sample kennel's animal is shown on its pedigree, which offers ancestor
    // highlighting: every one of the three is there to be reached.
    const std::vector<std::string> expected{"Display", "Ancestor Highlight", "Zoom"};
    std::vector<std::string> reached{Focused()};
    for (size_t i = 1; i < expected.size(); ++i) {
        Press(Qt::Key_Tab);
        reached.push_back(Focused());
        if (reached.back() == "Zoom")
            GrabPicture(*m_frame, "main_window_tab_to_zoom");
    }
    EXPECT_EQ(expected, reached);
    Press(Qt::Key_Tab);
    EXPECT_EQ("Display", Focused()) << "Tab cycles within the pane";
    EXPECT_EQ(1, Pane());
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ("Zoom", Focused()) << "Shift+Tab goes back";

    // The Zoom box takes its keys: Down chooses the next zoom.
    const int zoom = m_form->m_zoomCombo.GetCurSel();
    Press(Qt::Key_Down);
    EXPECT_NE(zoom, m_form->m_zoomCombo.GetCurSel());
    Press(Qt::Key_Tab);
    ASSERT_EQ("Display", Focused());

    // The record list's own cycle is as it was: View, Find, the list.
    Press(Qt::Key_F6);
    ASSERT_EQ("the record list", Focused());
    std::vector<std::string> upper;
    for (int i = 0; i < 3; ++i) {
        Press(Qt::Key_Tab);
        upper.push_back(Focused());
    }
    EXPECT_EQ((std::vector<std::string>{"View", "Find", "the record list"}), upper);
}

} // namespace
