// The view bases: a form view laid out from a template with its status bar
// along the bottom (fixed panes as wide as their texts, or one simple part),
// a size that waits for the bar, the combo row across the top, and the focus
// given back to the control that had it.
#include "app/combo_sel_view.h"
#include "app/dummy_view.h"
#include "app/empty_view.h"
#include "app/status_bar_view.h"
#include "platform/gui/dc.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/paint_dc.h"
#include "tests/support/window_pictures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// String resources of the panes.
const UINT kPaneTexts[] = {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

// Stands in for a real view: LayoutControls moves no control but keeps the rectangle it was given,
// so a test can compare it. An all-zero laidOut means that no layout has taken place yet.
class CTestStatusView : public CStatusBarView {
public:
    CTestStatusView() : CStatusBarView(IDD_COMBO_SEL_VIEW) {}
    BOOL LayoutControls(LPRECT layout) override
    {
        laidOut = *layout;
        return TRUE;
    }
    CRect laidOut{0, 0, 0, 0};
};

class CTestComboView : public CComboSelView {
public:
    // The flag is set in the constructor because MakeView calls Create straight after construction
    // and leaves no moment to set it from outside.
    CTestComboView() : CComboSelView(IDD_COMBO_SEL_VIEW) { m_bHasStatusBar = TRUE; }
    BOOL LayoutControls(LPRECT layout) override
    {
        laidOut = *layout;
        return TRUE;
    }
    CRect laidOut{0, 0, 0, 0};
};

// Gives each test its own visible frame to hold the views. The fixture does not delete views or
// frame itself; it only destroys the frame's window, and the child views' windows go with it.
class ViewBases : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "View bases", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 300)));
        m_pFrame->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        // TearDown also runs when an ASSERT in SetUp has failed, so there may be no window to
        // destroy.
        if (::IsWindow(m_pFrame->GetSafeHwnd()))
            m_pFrame->DestroyWindow();
        AfxPumpUntilIdle();
    }
    // A view over the frame's client area, as a frame makes its views.
    template <class T>
    T* MakeView()
    {
        auto* view = new T;
        CCreateContext context;
        CRect client;
        m_pFrame->GetClientRect(&client);
        // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot stand in a
        // function that returns a pointer. Views whose status bar members must be set before
        // Create are made by hand in the tests.
        EXPECT_TRUE(
            view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, m_pFrame, AFX_IDW_PANE_FIRST, &context));
        return view;
    }
    CFrameWnd* m_pFrame = nullptr;
};

TEST_F(ViewBases, AViewWithoutAStatusBarLaysOutOverItsWholeArea)
{
    auto* view = MakeView<CTestStatusView>();
    view->OnInitialUpdate();
    // The frame's client area is smaller than its 500 by 300 window by an amount that depends on
    // the platform, so the view gets a fixed size before its layout is compared.
    view->MoveWindow(0, 0, 320, 200);
    AfxPumpUntilIdle();
    EXPECT_EQ(view->laidOut, CRect(0, 0, 320, 200));
    EXPECT_EQ(view->m_statusBar.GetSafeHwnd(), nullptr);
    // Without a bar the text is refused with 0, so callers may set a status text on either kind of
    // view.
    EXPECT_EQ(view->SetStatusText("No bar"), 0);
    // The template's controls are the view's children.
    EXPECT_NE(view->GetDlgItem(IDC_COMBO_SEL), nullptr);
}

TEST_F(ViewBases, ASizeBeforeTheBarExistsWaitsForIt)
{
    auto* view = new CTestStatusView;
    // This must come before Create, which already sends the first size: the view then knows that a
    // bar is still to come and holds the layout back.
    view->m_bHasStatusBar = TRUE;
    CCreateContext context;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 180), m_pFrame,
                             AFX_IDW_PANE_FIRST, &context));
    EXPECT_EQ(view->laidOut, CRect(0, 0, 0, 0)) << "no layout while the bar is missing";
    // The width held back is kept here until OnInitialUpdate has made the bar; the layout then
    // runs with it and the field returns to 0, as checked below.
    EXPECT_EQ(view->m_nPendingWidth, 300);
    view->OnInitialUpdate();
    AfxPumpUntilIdle();
    ASSERT_NE(view->m_statusBar.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(view->m_statusBar.IsSimple()) << "no panes: one simple part";
    CRect bar;
    view->m_statusBar.GetWindowRect(&bar);
    // GetWindowRect gives screen coordinates. In the view's own coordinates, bar.top is also the
    // height left for the controls.
    view->ScreenToClient(&bar);
    EXPECT_EQ(bar.bottom, 180);
    EXPECT_EQ(bar.Width(), 300);
    EXPECT_EQ(view->laidOut, CRect(0, 0, 300, bar.top)) << "the controls get what the bar leaves";
    EXPECT_EQ(view->m_nPendingWidth, 0);
    view->SetStatusText("12 records");
    EXPECT_STREQ(view->m_statusBar.GetText(SB_SIMPLEID), "12 records");
}

TEST_F(ViewBases, PanesAreAsWideAsTheirTextsAndTheLastPartTakesTheRest)
{
    auto* view = new CTestStatusView;
    view->m_bHasStatusBar = TRUE;
    view->m_pPaneTextIds = kPaneTexts;
    view->m_nPaneCount = 3;
    CCreateContext context;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), m_pFrame,
                             AFX_IDW_PANE_FIRST, &context));
    view->OnInitialUpdate();
    AfxPumpUntilIdle();
    int rights[4] = {};
    // Three panes make four parts, the fourth being the one that status texts go to.
    ASSERT_EQ(view->m_statusBar.GetParts(4, rights), 4);
    // The texts are measured in the bar's own font, since another font would give other widths
    // than those the panes were sized with.
    CClientDC dc(&view->m_statusBar);
    CFont* font = view->m_statusBar.GetFont();
    CFont* old = font != nullptr ? dc.SelectObject(font) : nullptr;
    int expected = 0;
    for (int i = 0; i < 3; ++i) {
        CString text;
        text.LoadString(kPaneTexts[i]);
        // Right edges add up, with 4 pixels of room for each pane: text widths of 30, 28 and 32
        // would give 34, 66 and 102.
        expected += dc.GetTextExtent(text, text.GetLength()).cx + 4;
        EXPECT_EQ(rights[i], expected) << i;
    }
    if (old != nullptr)
        dc.SelectObject(old);
    // A right edge of -1 means that the part reaches to the end of the bar.
    EXPECT_EQ(rights[3], -1);
    EXPECT_FALSE(view->m_statusBar.IsSimple());
    view->SetStatusText("Bella selected");
    // With panes the text lands in the part after the last pane, index 3 here; a bar without panes
    // shows it under SB_SIMPLEID.
    EXPECT_STREQ(view->m_statusBar.GetText(3), "Bella selected");
}

TEST_F(ViewBases, TheComboRowSpansTheTopAndTheControlsStartBelowIt)
{
    auto* view = MakeView<CTestComboView>();
    view->OnInitialUpdate();
    view->MoveWindow(0, 0, 360, 220);
    AfxPumpUntilIdle();
    ASSERT_NE(view->m_combo.GetSafeHwnd(), nullptr);
    CRect combo, label;
    view->m_combo.GetWindowRect(&combo);
    view->ScreenToClient(&combo);
    view->m_label.GetWindowRect(&label);
    view->ScreenToClient(&label);
    EXPECT_EQ(combo.right, 360) << "the combo box reaches the right edge";
    EXPECT_EQ(label.right, combo.left - 1);
    EXPECT_EQ(label.top, combo.top);
    // Two pixels stay free between the combo box and the area given to the controls.
    EXPECT_EQ(view->laidOut.top, combo.bottom + 2);
    view->m_combo.AddString("By Name");
    view->m_combo.AddString("By Date Of Birth");
    view->m_combo.SetCurSel(0);
    view->SetStatusText("2 views");
    const QImage picture = GrabPicture(*view, "combo_sel_view");
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(InkPixels(picture, QRect(label.left, label.top, label.Width(), label.Height())), 10) << "the label reads";
}

TEST_F(ViewBases, ReactivatingAViewGivesTheFocusBackToItsControl)
{
    auto* view = MakeView<CTestComboView>();
    view->OnInitialUpdate();
    view->m_combo.SetFocus();
    // Deactivation, the FALSE, is when the view notes which control has the focus, so the combo
    // box must be focused before this call.
    view->OnActivateView(FALSE, nullptr, view);
    EXPECT_EQ(view->m_hWndFocus, view->m_combo.GetSafeHwnd());
    // The view getting the focus hands it to the control it remembered.
    view->SendMessage(WM_SETFOCUS, 0, 0);
    EXPECT_EQ(::GetFocus(), view->m_combo.GetSafeHwnd());
}

// A device context that keeps the texts drawn on it, with the height of their letters.
class CTextRecordingDC : public CDC {
public:
    BOOL TextOut(int x, int y, LPCTSTR text, int count) override
    {
        texts.emplace_back(text, static_cast<size_t>(count));
        TEXTMETRIC metrics = {};
        GetTextMetrics(&metrics);
        // Height without internal leading is the size of the letters themselves. It is in the
        // logical units of the font selected at the time of the call, so it has to be read here
        // and not after OnDraw.
        letterHeights.push_back(metrics.tmHeight - metrics.tmInternalLeading);
        return CDC::TextOut(x, y, text, count);
    }
    std::vector<std::string> texts;
    std::vector<int> letterHeights;
};

// The document template's view, made on its own: an ellipse over its whole area, its
// text at the top left in letters 5 mm high, and below it its size in hundredths of a
// millimetre.
TEST_F(ViewBases, TheTemplatesViewDrawsAnEllipseItsTextAndItsSize)
{
    const struct {
        const char* name;
        CRuntimeClass* viewClass;
        const char* text;
        bool takesCommand33143;
    } cases[] = {
        {"CDummyView", RUNTIME_CLASS(CDummyView), "dummy view text not set", false},
        {"CDummyView1", RUNTIME_CLASS(CDummyView1), "CDummyView1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made through its runtime class, as a document template makes its views.
        auto* view = dynamic_cast<CDummyView*>(c.viewClass->CreateObject());
        ASSERT_NE(view, nullptr);
        CCreateContext context;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), m_pFrame,
                                 AFX_IDW_PANE_FIRST, &context));

        CClientDC screen(view);
        CTextRecordingDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
        CBitmap bitmap;
        // Made from the screen's context, because a new memory context holds only a single
        // monochrome pixel and a bitmap compatible with it would be monochrome too.
        bitmap.CreateCompatibleBitmap(&screen, 300, 200);
        CBitmap* oldBitmap = dc.SelectObject(&bitmap);
        // OnPrepareDC goes first, as in MFC's own painting, so that OnDraw finds the context set
        // up as it would be on screen.
        view->OnPrepareDC(&dc);
        view->OnDraw(&dc);
        // The bitmap is destroyed before dc, being declared after it, and must not be selected at
        // that moment.
        dc.SelectObject(oldBitmap);
        ASSERT_EQ(dc.texts.size(), 2u);
        EXPECT_EQ(dc.texts[0], c.text);
        EXPECT_NEAR(dc.letterHeights[0], 500, 20) << "5 mm";
        int shownWidth = 0, shownHeight = 0;
        ASSERT_EQ(std::sscanf(dc.texts[1].c_str(), "Rect: %d,%d", &shownWidth, &shownHeight), 2) << dc.texts[1];
        // An inch is 2540 hundredths of a millimetre: at 96 dots per inch 300 pixels give 7937.
        // The tolerance of 30 is a little more than one pixel, about 26.
        EXPECT_NEAR(shownWidth, 300 * 2540 / screen.GetDeviceCaps(LOGPIXELSX), 30);
        EXPECT_NEAR(shownHeight, 200 * 2540 / screen.GetDeviceCaps(LOGPIXELSY), 30);

        AfxPumpUntilIdle();
        const QImage picture = GrabPicture(*view, std::string("template_view_") + c.name);
        ASSERT_FALSE(picture.isNull());
        // The middle of the ellipse serves as the background colour, so the ink counts below also
        // need the area outside the curve to have that colour.
        const QRgb paper = picture.pixel(150, 100);
        // The ellipse touches the middle of each edge and leaves the corners.
        EXPECT_GT(InkPixels(picture, QRect(0, 95, 4, 10), paper), 0) << "left";
        EXPECT_GT(InkPixels(picture, QRect(296, 95, 4, 10), paper), 0) << "right";
        // The curve crosses this strip from about (220, 12) to (257, 30).
        EXPECT_GT(InkPixels(picture, QRect(220, 0, 60, 30), paper), 0) << "top, right of the text";
        EXPECT_GT(InkPixels(picture, QRect(145, 196, 10, 4), paper), 0) << "bottom";
        // Even the square's innermost point, (270, 170), lies outside the curve: 120/150 squared
        // plus 70/100 squared is 1.13, more than 1.
        EXPECT_EQ(InkPixels(picture, QRect(270, 170, 30, 30), paper), 0) << "the bottom right corner";
        // The first letters of the two lines, in the top left corner outside the ellipse.
        const int line = screen.GetDeviceCaps(LOGPIXELSY) * 50 / 254;
        // One line is 5 mm in pixels, 18 at 96 dots per inch. In the first 14 columns the curve
        // stays below y 57, so ink in these two boxes comes from the texts.
        EXPECT_GT(InkPixels(picture, QRect(0, 0, 14, line), paper), 5) << "the text";
        EXPECT_GT(InkPixels(picture, QRect(0, line, 14, line), paper), 5) << "the size";

        EXPECT_EQ(view->OnCmdMsg(33143, CN_COMMAND, nullptr, nullptr) != FALSE, c.takesCommand33143);
        // The next case creates its view in the same frame with the same child id, so this one has
        // to go first.
        view->DestroyWindow();
    }
}

} // namespace
