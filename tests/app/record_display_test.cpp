// The main window's lower pane on the sample kennel: the animal selected in the record
// view is shown through the register's form, follows the selection, and the zoom chosen
// in the pane's bar is remembered for the register.
#include "app/doc_form_view.h"
#include "app/ent_view_manager.h"
#include "app/reg_view.h"
#include "app/view_manager.h"
#include "document/kn_doc.h"
#include "document/reg_doc_settings.h"
#include "fields/ent_config.h"
#include "forms/doc_form_map_mgr.h"
#include "storage/reg.h"
#include "tests/app/sample_kennel.h"
#include "tests/forms/form_test_support.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

namespace {

CRegView* ShownRecordView(CMainFrame& frame)
{
    auto* manager = dynamic_cast<CViewManager*>(frame.GetDocViewManager());
    return manager != nullptr ? dynamic_cast<CRegView*>(manager->GetView(0)) : nullptr;
}

CEntViewManager* RecordDisplay(CMainFrame& frame)
{
    auto* lower = dynamic_cast<CViewManager*>(frame.m_wndSplitter.GetPane(1, 0));
    return lower != nullptr ? dynamic_cast<CEntViewManager*>(lower->GetActiveView()) : nullptr;
}

// The zoom picked in the bar as the user picks it.
void PickZoom(CDocFormView& view, int setting)
{
    for (int i = 0; i < view.m_zoomCombo.GetCount(); ++i)
        if (int(view.m_zoomCombo.GetItemData(i)) == setting)
            view.m_zoomCombo.SetCurSel(i);
    view.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DOC_FORM_ZOOM, CBN_SELCHANGE), LPARAM(view.m_zoomCombo.GetSafeHwnd()));
    AfxPumpUntilIdle();
}

TEST(RecordDisplay, TheLowerPaneShowsTheSelectedAnimalThroughItsForm)
{
    CMainFrame* frame = OpenSampleKennel();
    ASSERT_NE(frame, nullptr);
    frame->MoveWindow(0, 0, 1000, 760);
    AfxPumpUntilIdle();
    CRegView* records = ShownRecordView(*frame);
    ASSERT_NE(records, nullptr);
    CEntViewManager* display = RecordDisplay(*frame);
    ASSERT_NE(display, nullptr) << "the lower pane holds the record display";
    CDocFormView* formView = display->GetCurrentView();
    ASSERT_NE(formView, nullptr);
    CReg* animals = records->GetRegister();
    ASSERT_NE(animals, nullptr);
    ASSERT_GT(records->m_wndList.GetItemCount(), 2);

    // the first selection attaches the display to the register
    records->m_wndList.SetFocus();
    records->m_wndList.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    AfxPumpUntilIdle();
    EXPECT_EQ(animals, formView->m_pStatusRegister);
    auto* database = dynamic_cast<CKnDoc*>(animals->GetDocument());
    ASSERT_NE(database, nullptr);

    // a form of the register's own: the animal's name in a box an inch in
    CDocForm card;
    card.AddBox(PlacedTextBox("Title", 1, 1, 5, 1, "<Name>"));
    CDocFormMapMgr* forms = GetDocFormCollection(animals, TRUE);
    ASSERT_NE(forms, nullptr);
    forms->SetObject("Name Card", card.SaveToString(), 43);
    database->GetDocSettings().SetFormName(animals->GetRegisterPosition(), 0, "Name Card");
    formView->OnUpdate(nullptr, 1, nullptr);
    AfxPumpUntilIdle();
    EXPECT_STREQ("Name Card", formView->GetCurrentFormName());
    EXPECT_STREQ("Name Card", display->GetCaptionText());

    // each animal selected in turn is the one the form shows
    CDocFormWnd& window = formView->GetFormWnd();
    for (int step = 0; step < 3; ++step) {
        const DWORD selected = records->GetCurrentRecordNo();
        ASSERT_NE(selected, CRegView::NO_RECORD);
        EXPECT_EQ(selected, window.GetRecordNo()) << step;
        window.UpdateWindow();
        AfxPumpUntilIdle();
        EXPECT_TRUE(window.IsLaidOut()) << step;
        EXPECT_TRUE(window.IsZoomValid()) << step;
        EXPECT_STREQ(animals->GetRecordShortName(selected), formView->m_statusBar.GetText(SB_SIMPLEID)) << step;
        records->m_wndList.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        AfxPumpUntilIdle();
    }

    // 100%: the name's ink lies in the box, an inch from the content's corner
    PickZoom(*formView, FORM_ZOOM_100);
    EXPECT_EQ(DWORD(FORM_ZOOM_100), database->GetDocSettings().GetZoom(animals->GetRegisterPosition()));
    EXPECT_EQ(FORM_ZOOM_100, window.GetZoom());
    window.UpdateWindow();
    AfxPumpUntilIdle();
    const QImage picture = GrabPicture(window, "record_display_form_100");
    const CRect content = window.GetContentRect(0);
    const int inch = int(window.GetScreenPixelsPerInchX() + 0.5);
    EXPECT_NEAR(96, inch, 1);
    EXPECT_GT(InkPixels(picture, QRect(content.left + inch, content.top + inch, 4 * inch, inch), qRgb(255, 255, 255)),
              40);
    GrabPicture(*frame, "record_display_main_100");

    PickZoom(*formView, FORM_ZOOM_PAGE_WIDTH);
    EXPECT_EQ(DWORD(FORM_ZOOM_PAGE_WIDTH), database->GetDocSettings().GetZoom(animals->GetRegisterPosition()));
    CRect client;
    window.GetClientRect(&client);
    EXPECT_NEAR(client.Width(), window.m_sizeSlot.cx, 2) << "the page fills the width";
    window.UpdateWindow();
    AfxPumpUntilIdle();
    GrabPicture(*frame, "record_display_main_page_width");

    database->SetModifiedFlag(FALSE);
    AfxClearModalAnswers();
}

} // namespace
