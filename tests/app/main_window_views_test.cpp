// The record view of the main window on the sample kennel, as a breeder first looks at
// it: every view's columns readable side by side, the Sex column showing each animal's
// sex, the status line counting the database that is open, and Exit asking once
// whether to save it.
#include "app/main_frame.h"
#include "app/reg_view.h"
#include "app/view_manager.h"
#include "document/document_command_ids.h"
#include "document/kn_doc.h"
#include "document/reg_doc_properties_dlg.h"
#include "foundation/term_expansion.h"
#include "platform/gui/paint_dc.h"
#include "platform/gui/property_sheet.h"
#include "platform/gui/window_qt.h"
#include "records/add_litter_dlg.h"
#include "records/animal_ent_pages.h"
#include "records/ents_dlg.h"
#include "storage/reg.h"
#include "storage/reg_index.h"
#include "tests/app/sample_kennel.h"
#include "tests/app/type_into.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"
#include "ui/list_preferences.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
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

// The sample kennel's main window at the size given, listing its animals by the index
// named; null when the window or its record view is missing.
CRegView* ShowSampleKennel(CMainFrame*& frame, int cx, int cy, const char* index)
{
    frame = OpenSampleKennel();
    CRegView* view = frame != nullptr ? RecordView(*frame) : nullptr;
    if (view == nullptr)
        return nullptr;
    frame->ShowWindow(SW_SHOWNORMAL);
    frame->MoveWindow(0, 0, cx, cy);
    ShowIndex(*view, index);
    return view;
}

// The text after the status line's fixed panes.
std::string StatusLine(CRegView& view)
{
    return std::string(LPCTSTR(view.m_statusBar.GetText(view.m_nPaneCount > 0 ? view.m_nPaneCount : SB_SIMPLEID)));
}

TEST(MainWindowViews, AllColumnsKeepsEveryHeadingReadableAndShowsEachSex)
{
    // Wide enough to see the first columns side by side, the Sex column among them.
    CMainFrame* frame = nullptr;
    CRegView* view = ShowSampleKennel(frame, 2400, 700, "allfields");
    ASSERT_NE(view, nullptr);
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

// The name of the animal selected in the list.
std::string SelectedName(CRegView& view)
{
    const DWORD record = view.GetCurrentRecordNo();
    return record == CRegView::NO_RECORD ? std::string()
                                         : std::string(LPCTSTR(view.GetRegister()->GetRecordName(record)));
}

// A breeder types part of a name into Find, then clicks another animal in the list: the
// keyboard is in the list from then on, and the keys work the list, not the Find box.
TEST(MainWindowViews, AClickOnARowAfterFindLeavesTheKeysInTheList)
{
    CMainFrame* frame = nullptr;
    CRegView* view = ShowSampleKennel(frame, 800, 600, "");
    ASSERT_NE(view, nullptr);
    CString title;
    frame->GetWindowText(title);
    TypeInto(*frame, view->m_findBox, "Larkspur Da");
    ASSERT_EQ(SelectedName(*view), "Larkspur Damson");
    CRegIndexColumnListWnd& list = view->m_wndList;
    const int clicked = list.GetTopIndex() + 1;
    CRect row;
    ASSERT_TRUE(list.GetRowRect(&row, clicked, FALSE));
    QWidget* listWidget = QtWidgetFromHwnd(list.GetSafeHwnd());
    ASSERT_NE(listWidget, nullptr);
    const QPointF at(row.CenterPoint().x, row.CenterPoint().y);
    QMouseEvent press(QEvent::MouseButtonPress, at, listWidget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(listWidget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, listWidget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(listWidget, &release);
    AfxPumpUntilIdle();
    EXPECT_EQ(list.GetCurSel(), clicked);
    EXPECT_EQ(CWnd::GetFocus(), &list);
    GrabPicture(*frame, "list_clicked_after_find");

    const int last = list.GetItemCount() - 1;
    const int page = list.m_nRowsFull;
    ASSERT_GT(page, 1);
    const struct {
        int key;
        int row;
    } keys[] = {{Qt::Key_Down, clicked + 1},   {Qt::Key_Up, clicked}, {Qt::Key_End, last},
                {Qt::Key_PageUp, last - page}, {Qt::Key_Home, 0},     {Qt::Key_PageDown, page}};
    for (const auto& key : keys) {
        SCOPED_TRACE(key.key);
        ASSERT_TRUE(PressKeyIn(title, key.key));
        AfxPumpUntilIdle();
        EXPECT_EQ(list.GetCurSel(), key.row);
        EXPECT_EQ(CWnd::GetFocus(), &list);
    }
    // A letter typed now is not typed into Find.
    ASSERT_TRUE(PressKeyIn(title, Qt::Key_B));
    AfxPumpUntilIdle();
    CString find;
    view->m_findBox.GetWindowText(find);
    EXPECT_STREQ(find, "Larkspur Da");
    // Enter opens the animal chosen.
    const std::string chosen = SelectedName(*view);
    std::string opened;
    AfxPushModalAnswer("Animal Details", [&](CWnd* sheet) {
        static_cast<CPropertySheet*>(sheet)->SetActivePage(0);
        opened = LPCTSTR(ItemText(static_cast<CPropertySheet*>(sheet)->GetActivePage(), IDC_ANIMAL_NAME));
        return IDCANCEL;
    });
    ASSERT_TRUE(PressKeyIn(title, Qt::Key_Return));
    AfxPumpUntilIdle();
    EXPECT_EQ(AfxGetModalAnswerCount(), 0) << "Enter opens the animal's sheet";
    EXPECT_EQ(opened, chosen.substr(chosen.size() - std::min(chosen.size(), opened.size())));
    EXPECT_FALSE(opened.empty());
}

// Where the list lies in the main window, and the height of the list pane.
struct ListPlace {
    CRect list;
    int paneHeight = 0;
    bool operator==(const ListPlace& other) const { return list == other.list && paneHeight == other.paneHeight; }
};

ListPlace PlaceOfList(CMainFrame& frame, CRegView& view)
{
    ListPlace place;
    view.m_wndList.GetWindowRect(&place.list);
    frame.ScreenToClient(&place.list);
    int minimum = 0;
    frame.m_wndSplitter.GetRowInfo(0, place.paneHeight, minimum);
    return place;
}

// After a litter is added through its two windows the list still fills the list pane
// down to the view's status line, and the pane keeps its height: the lower pane shows
// the selected animal as before.
TEST(MainWindowViews, AfterALitterTheListStillFillsItsPane)
{
    CMainFrame* frame = nullptr;
    CRegView* view = ShowSampleKennel(frame, 1200, 900, "");
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CKnDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    CReg& animals = doc->GetAnimals();
    const ListPlace before = PlaceOfList(*frame, *view);
    CRect viewClient;
    view->GetClientRect(&viewClient);
    view->ClientToScreen(&viewClient);
    frame->ScreenToClient(&viewClient);
    CRect statusLine;
    view->m_statusBar.GetWindowRect(&statusLine);
    frame->ScreenToClient(&statusLine);
    EXPECT_EQ(before.list.left, viewClient.left);
    EXPECT_EQ(before.list.right, viewClient.right);
    EXPECT_GE(before.list.bottom, statusLine.top - 2) << "the list reaches the status line";
    EXPECT_GT(before.list.Height(), before.paneHeight / 2);

    const DWORD sire = animals.GetIndexByName("d-a-male-byname")->GetEntNo(0);
    const DWORD dam = animals.GetIndexByName("d-a-female-byname")->GetEntNo(0);
    const int animalsBefore = animals.GetAllocationMap().GetCount();
    AfxPushModalAnswer(ExpandTermsText("Add ~Litter~"), [&](CWnd* dlg) {
        auto* litter = static_cast<CAddLitterDlg*>(dlg);
        dlg->SetDlgItemText(IDC_ADD_LITTER_DATE, "01/03/2024");
        litter->m_father.SetRecord(sire);
        litter->m_mother.SetRecord(dam);
        return PressOk(dlg);
    });
    AfxPushModalAnswer(ExpandTermsText("~Litter~ Mates"), [&](CWnd* mates) {
        for (const char* kid : {"Hillside Amber", "Hillside Bear"}) {
            AfxPushModalAnswer("New Animal", [kid](CWnd* sheet) {
                static_cast<CPropertySheet*>(sheet)->SetActivePage(0);
                static_cast<CPropertySheet*>(sheet)->GetActivePage()->SetDlgItemText(IDC_ANIMAL_NAME, kid);
                Press(static_cast<CPropertySheet*>(sheet)->GetActivePage(), IDC_ANIMAL_SEX);
                return PressOk(sheet);
            });
            Press(mates, IDC_ENTS_ADD);
        }
        return IDCANCEL;
    });
    frame->SendMessage(WM_COMMAND, ID_ANIMAL_ADD_LITTER);
    AfxPumpUntilIdle();
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    EXPECT_EQ(animals.GetAllocationMap().GetCount(), animalsBefore + 2) << "the litter's two animals";
    EXPECT_EQ(view->m_wndList.GetItemCount(), animalsBefore + 2);
    const ListPlace after = PlaceOfList(*frame, *view);
    EXPECT_EQ(after.list, before.list);
    EXPECT_EQ(after.paneHeight, before.paneHeight);
    GrabPicture(*frame, "list_after_litter");
}

// Whatever window a command of the menus opens and however it is closed, the list is
// where it was afterwards: filling its pane, which keeps its height.
TEST(MainWindowViews, AfterEveryCommandOfTheMenusTheListStillFillsItsPane)
{
    CMainFrame* frame = nullptr;
    CRegView* view = ShowSampleKennel(frame, 1200, 900, "");
    ASSERT_NE(view, nullptr);
    const ListPlace before = PlaceOfList(*frame, *view);
    int commands = 0;
    for (const MenuCommand& command : WindowCommands(frame)) {
        for (int n = 0; n < 4; ++n)
            AfxPushModalAnswer("", IDCANCEL);
        frame->SendMessage(WM_COMMAND, command.id);
        AfxPumpUntilIdle();
        AfxClearModalAnswers();
        view = RecordView(*frame);
        ASSERT_NE(view, nullptr) << command.path;
        const ListPlace after = PlaceOfList(*frame, *view);
        EXPECT_EQ(after.list, before.list) << command.path;
        EXPECT_EQ(after.paneHeight, before.paneHeight) << command.path;
        ++commands;
    }
    EXPECT_GT(commands, 30);
    frame->GetActiveDocument()->SetModifiedFlag(FALSE);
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

// After New over a database that has a file, nothing names that file any more: not the
// title bar, not Database Properties, not the question asked on leaving, whose Yes would
// otherwise save the new database over the one just closed.
TEST(MainWindowViews, AfterNewNothingNamesTheFileJustClosed)
{
    const std::string path = ScratchPath("Kennel.gzk");
    const struct {
        const char* name;
        bool opened;
    } cases[] = {{"saved", false}, {"opened", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMainFrame* frame = OpenSampleKennel();
        ASSERT_NE(frame, nullptr);
        CDocument* doc = frame->GetActiveDocument();
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(doc->DoSave(path.c_str()));
        if (c.opened) {
            AfxPushModalAnswer(kNewDatabaseQuestion, IDCANCEL);
            AfxPushModalAnswer("A new database has no filename until you save it", IDOK);
            frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
            AfxPumpUntilIdle();
            AfxPushModalAnswer("To save the database at any point", IDOK);
            ASSERT_NE(StartedProgram().OpenDocumentFile(path.c_str()), nullptr);
            AfxPumpUntilIdle();
            ASSERT_EQ(AfxGetModalAnswerCount(), 0);
            doc = frame->GetActiveDocument();
            ASSERT_NE(doc, nullptr);
        }
        CString title;
        frame->GetWindowText(title);
        ASSERT_NE(std::string(title).find("Kennel.gzk"), std::string::npos) << title;

        AfxPushModalAnswer(kNewDatabaseQuestion, IDCANCEL);
        AfxPushModalAnswer("A new database has no filename until you save it", IDOK);
        frame->SendMessage(WM_COMMAND, ID_FILE_NEW);
        AfxPumpUntilIdle();
        EXPECT_EQ(AfxGetModalAnswerCount(), 0);
        doc = frame->GetActiveDocument();
        ASSERT_NE(doc, nullptr);
        EXPECT_STREQ(doc->GetPathName(), "");
        frame->GetWindowText(title);
        EXPECT_EQ(std::string(title).find("Kennel"), std::string::npos) << title;
        EXPECT_NE(std::string(title).find("Untitled"), std::string::npos) << title;

        CString propertiesName;
        AfxPushModalAnswer("Database Properties", [&](CWnd* dlg) {
            dlg->GetDlgItemText(IDC_DATABASE_PROPERTIES_NAME, propertiesName);
            GrabPicture(*dlg, std::string("properties_after_new_") + c.name);
            return IDCANCEL;
        });
        frame->SendMessage(WM_COMMAND, ID_DATABASE_PROPERTIES);
        AfxPumpUntilIdle();
        EXPECT_EQ(AfxGetModalAnswerCount(), 0);
        EXPECT_STREQ(propertiesName, "Untitled");

        doc->SetModifiedFlag(TRUE);
        AfxGetAnsweredModalTexts().RemoveAll();
        AfxPushModalAnswer("Save changes to", IDCANCEL);
        EXPECT_FALSE(doc->SaveModified());
        ASSERT_EQ(AfxGetAnsweredModalTexts().GetSize(), 1);
        const std::string question(AfxGetAnsweredModalTexts()[0]);
        EXPECT_EQ(question.find("Kennel"), std::string::npos) << question;
        EXPECT_NE(question.find("Save changes to Untitled?"), std::string::npos) << question;
        doc->SetModifiedFlag(FALSE);
    }
    ::unlink(path.c_str());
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
