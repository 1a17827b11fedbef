// The record view of the main window on the sample kennel, as a breeder first looks at
// it: every view's columns readable side by side, the Sex column showing each animal's
// sex, the status line counting the database that is open, and Exit asking once
// whether to save it.
#include "app/reg_view.h"
#include "app/view_manager.h"
#include "document/kn_doc.h"
#include "platform/gui/paint_dc.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/window_pictures.h"
#include "ui/list_preferences.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CRegView* RecordView(CMainFrame& frame)
{
    auto* manager = dynamic_cast<CViewManager*>(frame.GetDocViewManager());
    return manager != nullptr ? dynamic_cast<CRegView*>(manager->GetView(0)) : nullptr;
}

void ShowIndex(CRegView& view, const char* name)
{
    view.GetRegister()->SetCurrentIndexName(name);
    view.OnUpdate(nullptr, 4, nullptr);
    AfxPumpUntilIdle();
}

// The text after the status line's fixed panes.
std::string StatusLine(CRegView& view)
{
    return std::string(LPCTSTR(view.m_statusBar.GetText(view.m_nPaneCount > 0 ? view.m_nPaneCount : SB_SIMPLEID)));
}

TEST(MainWindowViews, AllColumnsKeepsEveryHeadingReadableAndShowsEachSex)
{
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    CRegView* view = RecordView(*frame);
    ASSERT_NE(view, nullptr);
    // Wide enough to see the first columns side by side, the Sex column among them.
    frame->ShowWindow(SW_SHOWNORMAL);
    frame->MoveWindow(0, 0, 2400, 700);
    ShowIndex(*view, "allfields");
    CColumnListWnd& list = view->m_wndList;
    int sexColumn = -1;
    {
        CClientDC dc(&list);
        CFont* old = dc.SelectObject(GetListFont(TRUE));
        for (int j = 0; j < static_cast<int>(list.m_aColumns.GetSize()); ++j) {
            const CColumnListWndElt& column = list.m_aColumns[j];
            CString firstWord = column.m_strTitle;
            if (firstWord.Find(' ') > 0)
                firstWord = firstWord.Left(firstWord.Find(' '));
            EXPECT_GE(column.m_cx, dc.GetTextExtent(firstWord).cx) << column.m_strTitle.GetString();
            if (column.m_strTitle == "Sex")
                sexColumn = j;
        }
        dc.SelectObject(old);
    }
    ASSERT_GE(sexColumn, 0);
    const CColumnListWndElt& sex = list.m_aColumns[sexColumn];
    CRect listClient;
    list.GetClientRect(&listClient);
    ASSERT_LT(sex.m_xText + sex.m_cx, listClient.right) << "the Sex column is in view";

    // Every animal of the sample kennel has a sex, and the cell shows it.
    const QImage picture = GrabPicture(list, "all_columns_view");
    ASSERT_FALSE(picture.isNull());
    const int rows = std::min(list.GetItemCount(), list.m_nRowsFull);
    ASSERT_GT(rows, 3);
    for (int row = list.GetTopIndex(); row < list.GetTopIndex() + rows; ++row) {
        RECT rowRect;
        ASSERT_TRUE(list.GetRowRect(&rowRect, row, FALSE));
        const QRect cell(rowRect.left + sex.m_xText + 1, rowRect.top + 1, sex.m_cx - 2,
                         rowRect.bottom - rowRect.top - 2);
        EXPECT_GT(InkPixels(picture, cell), 10) << "row " << row;
    }
}

TEST(MainWindowViews, AfterNewTheStatusLineCountsTheNewDatabase)
{
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    CRegView* view = RecordView(*frame);
    ASSERT_NE(view, nullptr);
    ShowIndex(*view, "");
    const std::string before = StatusLine(*view);
    EXPECT_NE(before.find("animals"), std::string::npos) << before;
    EXPECT_NE(before, "0 animals");

    view->GetDocument()->SetModifiedFlag(TRUE);
    AfxPushModalAnswer("Save changes to", IDNO);
    // While the user is asked how to start, the window already shows the new database;
    // the user starts with an empty one.
    std::string whileAsked;
    AfxPushModalAnswer(kNewDatabaseQuestion, [&](CWnd* dlg) {
        whileAsked = StatusLine(*view);
        Press(dlg, 40032);
        return PressOk(dlg);
    });
    AfxPushModalAnswer("", IDOK); // what the program advises about saving
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    AfxPumpUntilIdle();
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    EXPECT_EQ(whileAsked, "0 animals");
    view = RecordView(*frame);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(StatusLine(*view), "0 animals");
    GrabPicture(*frame, "after_new");
}

// Exit asks once whether to save a changed database, whether or not a pane of the main
// window is active: after No the program ends, after Cancel it stays as it was.
TEST(MainWindowViews, ExitAsksOnceWhetherToSaveTheDatabase)
{
    const struct {
        const char* name;
        bool listActive;
        int answer;
        bool windowStays;
    } cases[] = {
        {"the list active, Cancel", true, IDCANCEL, true},
        {"no pane active, Cancel", false, IDCANCEL, true},
        {"the list active, No", true, IDNO, false},
        {"no pane active, No", false, IDNO, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMainFrame* frame = OpenSampleKennel();
        ASSERT_NE(frame, nullptr);
        CRegView* view = RecordView(*frame);
        ASSERT_NE(view, nullptr);
        frame->SetActiveView(c.listActive ? view : nullptr, FALSE);
        view->GetDocument()->SetModifiedFlag(TRUE);
        AfxGetAnsweredModalTexts().RemoveAll();
        AfxSetUnansweredModalResult(TRUE, c.answer);
        const HWND window = frame->GetSafeHwnd();
        frame->SendMessage(WM_COMMAND, ID_APP_EXIT);
        AfxPumpUntilIdle();
        int questions = 0;
        for (int i = 0; i < AfxGetAnsweredModalTexts().GetSize(); ++i)
            if (CString(AfxGetAnsweredModalTexts()[i]).Find("Save changes to Untitled?") >= 0)
                ++questions;
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(::IsWindow(window) != FALSE, c.windowStays);
        if (c.windowStays) {
            view->GetDocument()->SetModifiedFlag(FALSE);
            continue;
        }
        // The program would end here; the test process goes on.
        MSG quit;
        EXPECT_TRUE(::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    }
    AfxSetUnansweredModalResult(TRUE, IDCANCEL);
}

} // namespace
