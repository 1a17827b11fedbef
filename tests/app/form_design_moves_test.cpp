// Design mode on the sample kennel, worked with the mouse and the keys as a breeder works
// it: the logo box of a certificate dragged 50 pixels, nudged with the arrow keys, sized
// by a handle and with Shift and an arrow; the moves are kept when design mode ends, and
// the form comes back with the box where it was put after the database is saved and
// opened again.
#include "app/doc_form_view.h"
#include "app/doc_form_view_cmds.h"
#include "app/ent_view_manager.h"
#include "app/reg_view.h"
#include "app/view_manager.h"
#include "boxes/box.h"
#include "document/kn_doc.h"
#include "document/reg_doc_settings.h"
#include "forms/doc_form_map_mgr.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/window_table_qt.h"
#include "storage/reg.h"
#include "tests/app/sample_kennel.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"
#include "ui/disable_cmds_in_doc_form_design_mode_cmd.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kLogoForm[] = "Pedigree - 4 G Logo With Fancy Border - Standard";

// Design mode never outlasts the test, whatever fails in it.
struct DesignModeEnded {
    ~DesignModeEnded() { g_bDocFormDesignMode = FALSE; }
};

// The record list's pane gets its height back at the end, for the tests after this one.
struct UpperPaneKept {
    explicit UpperPaneKept(CMainFrame& frame) : m_frame(frame)
    {
        m_frame.m_wndSplitter.GetRowInfo(0, m_height, m_least);
    }
    ~UpperPaneKept()
    {
        m_frame.m_wndSplitter.SetRowInfo(0, m_height, m_least);
        m_frame.m_wndSplitter.RecalcLayout();
    }
    CMainFrame& m_frame;
    int m_height = 0, m_least = 0;
};

std::string MovesScratch(const char* pszName)
{
    const char* pszTemp = getenv("TMPDIR");
    const std::string folder =
        std::string(pszTemp != nullptr ? pszTemp : "/tmp") + "/stirpex-design-moves-" + std::to_string(getpid());
    mkdir(folder.c_str(), 0700);
    return folder + "/" + pszName;
}

CBox* LogoBoxOf(CDocForm& form)
{
    for (int i = 0; i < form.GetBoxCount(); ++i)
        if (form.GetBox(i)->GetKindLetter() == 'l')
            return form.GetBox(i);
    return nullptr;
}

// The mouse in the form window: pressed at a point, moved in steps, released; halfway
// the window is kept as a picture when it is named.
void DragInWindow(CWnd& window, CPoint from, CPoint to, const std::string& picture = std::string())
{
    WindowRecord* record = AfxFindWindowRecord(window.GetSafeHwnd());
    ASSERT_NE(record, nullptr);
    QWidget* widget = record->client != nullptr ? record->client.data() : record->outer.data();
    auto send = [widget](QEvent::Type type, CPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        const QPointF local(at.x, at.y);
        QMouseEvent event(type, local, widget->mapToGlobal(local), button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
        PumpEventsFor(5);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    const int steps = 5;
    for (int i = 1; i <= steps; ++i) {
        send(QEvent::MouseMove, CPoint(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps),
             Qt::NoButton, Qt::LeftButton);
        if (i == steps / 2 + 1 && !picture.empty())
            GrabPicture(window, picture);
    }
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// A move that lands on another box asks whether to keep it; the breeder keeps each one.
void KeepEveryMove()
{
    for (int i = 0; i < 20; ++i)
        AfxPushModalAnswer("Do you wish to keep the changes you just made", IDYES);
}

QWidget* KeysWidgetOf(CWnd& window)
{
    WindowRecord* record = AfxFindWindowRecord(window.GetSafeHwnd());
    return record == nullptr ? nullptr : record->client != nullptr ? record->client.data() : record->outer.data();
}

TEST(FormDesignMoves, TheLogoBoxMovesAndSizesByMouseAndKeysAndStaysAfterSaving)
{
    DesignModeEnded ended;
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    frame->MoveWindow(0, 0, 1000, 760);
    // most of the window for the form
    UpperPaneKept kept(*frame);
    frame->m_wndSplitter.SetRowInfo(0, 140, 40);
    frame->m_wndSplitter.RecalcLayout();
    AfxPumpUntilIdle();
    auto* manager = dynamic_cast<CViewManager*>(frame->GetDocViewManager());
    auto* records = manager != nullptr ? dynamic_cast<CRegView*>(manager->GetView(0)) : nullptr;
    ASSERT_NE(records, nullptr);
    records->m_wndList.SetFocus();
    records->m_wndList.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    AfxPumpUntilIdle();
    auto* lower = dynamic_cast<CViewManager*>(frame->m_wndSplitter.GetPane(1, 0));
    auto* display = lower != nullptr ? dynamic_cast<CEntViewManager*>(lower->GetActiveView()) : nullptr;
    ASSERT_NE(display, nullptr);
    CDocFormView* view = display->GetCurrentView();
    ASSERT_NE(view, nullptr);
    CReg* animals = records->GetRegister();
    auto* database = dynamic_cast<CKnDoc*>(animals->GetDocument());
    ASSERT_NE(database, nullptr);

    // the certificate with the logo, at 100%
    database->GetDocSettings().SetFormName(animals->GetRegisterPosition(), 0, kLogoForm);
    view->OnUpdate(nullptr, 1, nullptr);
    view->SelectZoom(FORM_ZOOM_100);
    AfxPumpUntilIdle();
    ASSERT_STREQ(kLogoForm, view->GetCurrentFormName());
    CDocFormWnd& window = view->GetFormWnd();
    window.UpdateWindow();
    AfxPumpUntilIdle();
    ASSERT_TRUE(window.IsLaidOut());

    frame->SendMessage(WM_COMMAND, ID_FORM_DESIGN_MODE, 0);
    AfxPumpUntilIdle();
    ASSERT_TRUE(g_bDocFormDesignMode);
    window.UpdateWindow();
    AfxPumpUntilIdle();
    CBox* logo = LogoBoxOf(window.m_form);
    ASSERT_NE(logo, nullptr) << "the certificate has a logo box";
    const CString logoName = logo->m_data.m_strName;
    const CRect start = logo->m_rect;
    const double unitsPerPixel = double(window.m_sizeContent.cx) / window.m_sizeScreenContent.cx;
    ASSERT_GT(unitsPerPixel, 1.0);
    GrabPicture(window, "design_logo_before");

    // a drag from its middle, 50 pixels right: the first press selects it too
    CRect onScreen = window.GetBoxDocRect(logo);
    onScreen.OffsetRect(-window.GetWindowScrollPos());
    const CPoint middle = onScreen.CenterPoint();
    KeepEveryMove();
    DragInWindow(window, middle, middle + CPoint(50, 0), "design_logo_while_dragging");
    AfxPumpUntilIdle();
    AfxClearModalAnswers();
    EXPECT_STREQ(logoName, window.m_strSelectedBox);
    logo = window.m_form.GetBoxByName(logoName);
    ASSERT_NE(logo, nullptr);
    ASSERT_TRUE(window.IsLaidOut());
    EXPECT_NEAR(start.left + 50 * unitsPerPixel, logo->m_rect.left, 2 * unitsPerPixel) << "moved 50 pixels right";
    EXPECT_EQ(start.top, logo->m_rect.top) << "at the same height";
    EXPECT_EQ(start.Width(), logo->m_rect.Width()) << "its size kept";
    EXPECT_EQ(start.Height(), logo->m_rect.Height());
    EXPECT_STREQ(view->m_designCopy.SaveToString(), window.m_strFormText) << "the design copy holds the move";
    window.UpdateWindow();
    GrabPicture(window, "design_logo_dragged");

    // the arrow keys: three right, two down, a pixel each; Ctrl+Left ten back
    QWidget* keys = KeysWidgetOf(window);
    ASSERT_NE(keys, nullptr);
    window.SetFocus();
    const CRect dragged = logo->m_rect;
    KeepEveryMove();
    for (int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down}) {
        PressKeyOn(keys, key);
        AfxPumpUntilIdle();
    }
    logo = window.m_form.GetBoxByName(logoName);
    ASSERT_NE(logo, nullptr);
    EXPECT_NEAR(dragged.left + 3 * unitsPerPixel, logo->m_rect.left, 1.5 * unitsPerPixel);
    EXPECT_NEAR(dragged.top + 2 * unitsPerPixel, logo->m_rect.top, 1.5 * unitsPerPixel);
    const CRect nudged = logo->m_rect;
    PressKeyOn(keys, Qt::Key_Left, Qt::ControlModifier);
    AfxPumpUntilIdle();
    logo = window.m_form.GetBoxByName(logoName);
    EXPECT_NEAR(nudged.left - 10 * unitsPerPixel, logo->m_rect.left, 1.5 * unitsPerPixel) << "Ctrl moves ten";

    // sizing: the bottom-right handle dragged 30 right and 4 up, then Shift+Right
    KeepEveryMove();
    const CRect beforeSizing = logo->m_rect;
    onScreen = window.GetBoxDocRect(logo);
    onScreen.OffsetRect(-window.GetWindowScrollPos());
    const CPoint corner(onScreen.right - 3, onScreen.bottom - 3);
    DragInWindow(window, corner, corner + CPoint(30, -4));
    AfxPumpUntilIdle();
    logo = window.m_form.GetBoxByName(logoName);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(beforeSizing.left, logo->m_rect.left) << "the handle leaves the top-left corner";
    EXPECT_EQ(beforeSizing.top, logo->m_rect.top);
    EXPECT_NEAR(beforeSizing.Width() + 30 * unitsPerPixel, logo->m_rect.Width(), 2 * unitsPerPixel);
    EXPECT_NEAR(beforeSizing.Height() - 4 * unitsPerPixel, logo->m_rect.Height(), 2 * unitsPerPixel);
    const CRect sized = logo->m_rect;
    PressKeyOn(keys, Qt::Key_Right, Qt::ShiftModifier);
    AfxPumpUntilIdle();
    logo = window.m_form.GetBoxByName(logoName);
    EXPECT_EQ(sized.left, logo->m_rect.left);
    EXPECT_NEAR(sized.Width() + unitsPerPixel, logo->m_rect.Width(), 1.5 * unitsPerPixel) << "Shift sizes";
    AfxClearModalAnswers();
    const CRect placed = logo->m_rect;
    window.UpdateWindow();
    GrabPicture(window, "design_logo_moved_and_sized");
    GrabPicture(*frame, "design_logo_main_window");

    // a click on the box without moving it changes nothing
    const CString designed = view->m_designCopy.SaveToString();
    onScreen = window.GetBoxDocRect(logo);
    onScreen.OffsetRect(-window.GetWindowScrollPos());
    DragInWindow(window, onScreen.CenterPoint(), onScreen.CenterPoint() + CPoint(1, 1));
    AfxPumpUntilIdle();
    EXPECT_STREQ(designed, view->m_designCopy.SaveToString());

    // leaving design mode keeps the form; saved and opened again, the box is where it was put
    AfxPushModalAnswer("Do you want to keep the changes", IDYES);
    frame->SendMessage(WM_COMMAND, ID_FORM_DESIGN_MODE, 0);
    AfxPumpUntilIdle();
    ASSERT_FALSE(g_bDocFormDesignMode);
    EXPECT_STREQ(designed, GetRegisterFormText(animals, TRUE, kLogoForm));
    const std::string path = MovesScratch("moved_logo.gzk");
    AfxPushFileDialogAnswer(path.c_str());
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    AfxPumpUntilIdle();
    ASSERT_FALSE(database->IsModified());
    AfxPushModalAnswer("To save the database at any point", IDOK);
    ASSERT_NE(StartedProgram().OpenDocumentFile(path.c_str()), nullptr);
    AfxPumpUntilIdle();
    auto* reopened = dynamic_cast<CKnDoc*>(frame->GetActiveDocument());
    ASSERT_NE(reopened, nullptr);
    EXPECT_STREQ(designed, GetRegisterFormText(&reopened->GetAnimals(), TRUE, kLogoForm));

    // shown again: laid out where it was put
    display = dynamic_cast<CEntViewManager*>(
        dynamic_cast<CViewManager*>(frame->m_wndSplitter.GetPane(1, 0))->GetActiveView());
    ASSERT_NE(display, nullptr);
    view = display->GetCurrentView();
    ASSERT_NE(view, nullptr);
    manager = dynamic_cast<CViewManager*>(frame->GetDocViewManager());
    records = manager != nullptr ? dynamic_cast<CRegView*>(manager->GetView(0)) : nullptr;
    ASSERT_NE(records, nullptr);
    records->m_wndList.SetFocus();
    records->m_wndList.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    AfxPumpUntilIdle();
    reopened->GetDocSettings().SetFormName(reopened->GetAnimals().GetRegisterPosition(), 0, kLogoForm);
    view->OnUpdate(nullptr, 1, nullptr);
    AfxPumpUntilIdle();
    view->GetFormWnd().UpdateWindow();
    AfxPumpUntilIdle();
    ASSERT_TRUE(view->GetFormWnd().IsLaidOut());
    CBox* shown = view->GetFormWnd().m_form.GetBoxByName(logoName);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(placed, shown->m_rect);
    reopened->SetModifiedFlag(FALSE);
    AfxClearModalAnswers();
}

} // namespace
