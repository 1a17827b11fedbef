// The document-form window: a form laid out for an animal on its printer and shown at
// the zoom settings, its pages painted (paper, boxes with the record's words, the
// selection) and its boxes found under the mouse.
#include "forms/doc_form_map_mgr.h"
#include "forms/doc_form_wnd.h"
#include "forms/forms_layer.h"
#include "tests/document/doc_test_util.h"
#include "tests/forms/form_test_support.h"
#include "tests/records/records_test_util.h"
#include "tests/support/window_pictures.h"
#include "tests/ui/cursor_resource_check.h"
#include "tests/ui/shown_cursor.h"

#include "foundation/decimal.h"
#include "foundation/term_expansion.h"
#include "platform/gui/dc.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/sys_colors.h"
#include "render/output_layer.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// A parent that keeps the form window's events and answers them as told.
class CEventFrame : public CFrameWnd {
public:
    // The name is copied into a std::string, so a kept event stays readable after the sender's
    // event object has gone.
    struct Seen {
        int code;
        std::string box;
    };
    std::vector<Seen> events;
    // Returned for each event; what it means depends on the event. A press answered with 0 starts
    // a drag, and a move over a link answered with non-zero shows the hand, so tests set it before
    // sending the message.
    LRESULT answer = 1;

protected:
    // lParam carries a pointer to the event. It is read only during the call: code and box name
    // are copied, then the configured answer goes back to the form window.
    LRESULT OnFormEvent(WPARAM, LPARAM lParam)
    {
        const auto* pEvent = reinterpret_cast<const CDocFormWndEvent*>(lParam);
        events.push_back({pEvent->m_nCode, std::string(LPCTSTR(pEvent->m_strBoxName))});
        return answer;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CEventFrame, CFrameWnd)
    ON_MESSAGE(WM_DOCFORMWND_EVENT, &CEventFrame::OnFormEvent)
END_MESSAGE_MAP()

constexpr int kWndWidth = 640;
constexpr int kWndHeight = 480;

// Each test gets its own database with one animal, a host frame that records events and a form
// window as the host's child. No form is set yet: a test calls ShowForm or sets its own, then
// paints or realises it before reading any layout.
class DocFormWndTest : public ::testing::Test {
protected:
    // Runs once, before the first database or window of the suite exists, because both rely on the
    // record types and layers set up here.
    static void SetUpTestSuite()
    {
        DefineRecordTypesForTests();
        InstallOutputLayer();
        InstallFormsLayer();
    }
    void SetUp() override
    {
        m_pDoc = NewDatabase();
        // The number returned here is what the tests pass to SetRecord to choose the animal shown.
        m_nRecord = AddAnimal(*m_pDoc, "Wendover Bramble", 0);
        m_pHost = new CEventFrame;
        ASSERT_TRUE(m_pHost->Create(nullptr, "Form"));
        // 680 by 540 for the frame against 640 by 480 for the child, which leaves room for the
        // frame's borders and caption.
        m_pHost->MoveWindow(0, 0, kWndWidth + 40, kWndHeight + 60);
        m_pHost->ShowWindow(SW_SHOW);
        ASSERT_TRUE(m_wnd.Create(nullptr, "docform", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWndWidth, kWndHeight), m_pHost,
                                 39248));
    }
    void TearDown() override
    {
        // The child goes first, while its parent still exists, so m_wnd has no window left when
        // the fixture's members are destructed.
        m_wnd.DestroyWindow();
        m_pHost->DestroyWindow();
    }
    // A title with the animal's name an inch from the top left of the content, and
    // optionally a second box on a later page.
    void ShowForm(BOOL bSecondPage = FALSE)
    {
        // The form is built in a local object and handed over as text, so it need not outlive this
        // call and the window works on what it reads back from the saved form. Nothing is painted
        // here; Picture does that.
        CDocForm form;
        // Position and size are in inches as left, top, width, height: the box covers 1 to 5
        // inches across and 1 to 2 inches down. The hit tests and pixel checks below count on
        // these edges.
        form.AddBox(PlacedTextBox("Title", 1, 1, 4, 1, "<Name>"));
        // 13 inches down is past the foot of a Letter or A4 page, so the layout needs at least two
        // pages.
        if (bSecondPage)
            form.AddBox(PlacedTextBox("Late", 1, 13, 4, 1, "Second"));
        m_wnd.SetFormText(form.SaveToString(), FALSE);
        m_wnd.SetRecord(&m_pDoc->GetAnimals(), m_nRecord);
    }
    // Paints as a shown window does: the first paint lays out and zooms, the second
    // shows the pages.
    QImage Picture(const std::string& name)
    {
        // UpdateWindow paints at once, and processEvents then delivers whatever that paint queued,
        // so that the grab sees the settled window.
        m_wnd.UpdateWindow();
        QApplication::processEvents();
        return GrabPicture(m_wnd, name);
    }

    std::unique_ptr<CKnDoc> m_pDoc;
    DWORD m_nRecord = 0;
    CEventFrame* m_pHost = nullptr;
    CDocFormWnd m_wnd{TRUE};
};

// One paint lays the form out; after that each SetZoom has to bring the screen sizes up to date by
// itself, because the loop reads them without painting again.
TEST_F(DocFormWndTest, FixedZoomsScaleThePrinterPixelsByTheScreenResolution)
{
    ShowForm();
    m_wnd.SetZoom(FORM_ZOOM_100);
    Picture("docform_100");
    ASSERT_TRUE(m_wnd.IsLaidOut());
    ASSERT_TRUE(m_wnd.IsZoomValid());
    // Settings count from the largest zoom to the smallest: 0 is 1000%, 8 is 100% and 15 is 10%.
    // The table samples the list and leaves some settings out.
    const struct {
        int setting;
        double factor;
    } cases[] = {{0, 10}, {1, 5}, {5, 2}, {7, 1.25}, {8, 1}, {10, 0.75}, {12, 0.5}, {15, 0.1}};
    for (const auto& c : cases) {
        m_wnd.SetZoom(c.setting);
        // Layout sizes are in printer pixels. On a 600 dpi printer at factor 0.5 the scale is 96 /
        // 600 * 0.5 = 0.08, so content 5100 pixels wide becomes 408 on the screen.
        const double dScale = 96.0 / m_wnd.m_nPrinterDpiX * c.factor;
        // Adding 0.5 before the cast rounds to the nearest pixel; plain truncation in the window
        // would miss by one for some settings.
        EXPECT_EQ(int(m_wnd.m_sizeContent.cx * dScale + 0.5), m_wnd.m_sizeScreenContent.cx) << c.setting;
        EXPECT_EQ(int(m_wnd.m_rectMargins.left * dScale + 0.5), m_wnd.m_rectScreenMargins.left) << c.setting;
        // an inch of paper is the screen's inch times the factor
        EXPECT_NEAR(96 * c.factor, m_wnd.GetScreenPixelsPerInchX(), 0.02 * 96 * c.factor + 1) << c.setting;
        // A slot is the paper with a gap of 24 pixels on either side. The gap does not scale with
        // the zoom: paper 816 wide gives a slot of 864.
        EXPECT_EQ(m_wnd.m_sizeScreenPaper.cx + 2 * 24, m_wnd.m_sizeSlot.cx) << c.setting;
    }
}

TEST_F(DocFormWndTest, FitSettingsFitThePaperIntoTheWindow)
{
    // The second page matters: with a single page, All Pages would ask for nothing more than Whole
    // Page does.
    ShowForm(TRUE);
    Picture("docform_fit");
    ASSERT_TRUE(m_wnd.IsLaidOut());
    ASSERT_GE(m_wnd.GetPageCount(), 2);
    const int nBar = GetSystemMetrics(SM_CXVSCROLL);
    const int nBarHeight = GetSystemMetrics(SM_CYHSCROLL);
    // Page Width: the paper and its gaps take the width (less a vertical bar, which a
    // tall form needs)
    m_wnd.SetZoom(FORM_ZOOM_PAGE_WIDTH);
    // The two pixels allowed here and below cover the rounding of a scaled paper size to whole
    // pixels.
    EXPECT_NEAR(kWndWidth - nBar, m_wnd.m_sizeSlot.cx, 2);
    // Page Height: one paper height and its gaps take the height
    m_wnd.SetZoom(FORM_ZOOM_PAGE_HEIGHT);
    // The slot is measured against the full 480, with nothing taken off for a horizontal bar.
    EXPECT_NEAR(kWndHeight, m_wnd.m_sizeSlot.cy, 2);
    // Whole Page: both fit
    m_wnd.SetZoom(FORM_ZOOM_WHOLE_PAGE);
    EXPECT_LE(m_wnd.m_sizeSlot.cx, kWndWidth);
    EXPECT_LE(m_wnd.m_sizeSlot.cy, kWndHeight);
    // At least one side has to be nearly filled; without this check a page shrunk far too small
    // would also pass the two limits above.
    EXPECT_TRUE(m_wnd.m_sizeSlot.cx >= kWndWidth - 2 || m_wnd.m_sizeSlot.cy >= kWndHeight - 2);
    // All Pages: every page one under the other, with no bars
    m_wnd.SetZoom(FORM_ZOOM_ALL_PAGES);
    EXPECT_LE(m_wnd.GetPageCount() * m_wnd.m_sizeSlot.cy, kWndHeight);
    // Each page may lose up to two pixels to rounding, so two pages together must take between 476
    // and 480 of the height.
    EXPECT_GE(m_wnd.GetPageCount() * m_wnd.m_sizeSlot.cy, kWndHeight - 2 * m_wnd.GetPageCount());
    // A bar that is showing appears as a bit in the window's style, so both bits must be clear.
    EXPECT_EQ(0u, m_wnd.GetStyle() & (WS_HSCROLL | WS_VSCROLL));
    (void)nBarHeight;
}

// Sweeps 14 widths and 7 heights for two modes and two zoom settings, 392 combinations, to catch
// sizes where rounding makes the fitted page a pixel too large and brings up a bar.
TEST_F(DocFormWndTest, AFittedPageNeedsNoScrollBarAtAnySize)
{
    ShowForm();
    Picture("docform_fit_sizes");
    ASSERT_TRUE(m_wnd.IsLaidOut());
    // Offending sizes are gathered as text instead of failing one by one, so a single run names
    // every combination that shows a bar.
    std::string barred;
    for (const int mode : {FORM_MODE_RECORD, FORM_MODE_SAMPLE})
        for (const int setting : {FORM_ZOOM_WHOLE_PAGE, FORM_ZOOM_ALL_PAGES})
            for (int width = 150; width <= 330; width += 13)
                for (int height = 120; height <= 300; height += 30) {
                    m_wnd.SetMode(mode, FALSE);
                    m_wnd.MoveWindow(0, 0, width, height);
                    m_wnd.SetZoom(setting);
                    // Nothing is painted inside the loop, so layout and zoom are brought up to
                    // date by hand for the new mode and size before the style is read.
                    m_wnd.Realize();
                    m_wnd.RecalcZoom();
                    if ((m_wnd.GetStyle() & (WS_HSCROLL | WS_VSCROLL)) != 0)
                        barred += " " + std::to_string(mode) + "/" + std::to_string(setting) + ":" +
                                  std::to_string(width) + "x" + std::to_string(height);
                }
    EXPECT_EQ("", barred) << "mode/zoom:size with a scroll bar";
}

TEST_F(DocFormWndTest, AFormsFirstShowMessageIsQueuedOnceWhenItIsFirstShownForARecord)
{
    CDocFormMapMgr* pForms = GetDocFormCollection(&m_pDoc->GetAnimals(), TRUE);
    ASSERT_NE(nullptr, pForms);
    // The stored forms share their box and message title; only the name and the message differ, so
    // a difference in what is queued comes from the message.
    auto storeForm = [&](const char* name, const char* message) {
        CDocForm form;
        form.AddBox(PlacedTextBox("Title", 1, 1, 4, 1, "<Name>"));
        form.m_data.m_strFirstShowMessage = message;
        form.m_data.m_strFirstShowTitle = "How it was made";
        pForms->SetObject(name, form.SaveToString(), 0);
    };
    storeForm("Explained", "This ~animal~ form has a border.");
    storeForm("Also explained", "Another note.");
    storeForm("Silent", "");
    using Queued = std::vector<std::pair<std::string, std::string>>;
    // The expected text goes through the term expansion itself, so the test does not depend on
    // which word stands for the term. The assertion after it makes sure the marks were really
    // replaced; otherwise raw text could match raw text.
    const std::string explained = LPCTSTR(ExpandTermsText("This ~animal~ form has a border."));
    ASSERT_EQ(std::string::npos, explained.find('~'));
    // The message is queued once per showing, not once per form: realising twice adds nothing, but
    // going back to "Explained" after another form queues it again, which gives three entries for
    // three showings. Each expected pair is title, then message.
    const struct {
        const char* what;
        int mode;
        std::vector<const char*> names; // shown one after the other, each realised twice
        Queued expected;
    } cases[] = {
        {"a record form, shown again", FORM_MODE_RECORD, {"Explained"}, {{"How it was made", explained}}},
        {"two forms in turn",
         FORM_MODE_RECORD,
         {"Explained", "Also explained", "Explained"},
         {{"How it was made", explained}, {"How it was made", "Another note."}, {"How it was made", explained}}},
        {"a form without a message", FORM_MODE_RECORD, {"Silent"}, {}},
        {"the design mode", FORM_MODE_DESIGN, {"Explained"}, {}},
        {"a sample", FORM_MODE_SAMPLE, {"Explained"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so queuedMessages starts empty, and declared before the window
        // so that it outlives it.
        CTestProgram program;
        // A new window for each case remembers no form from the case before, which could otherwise
        // hold a message back. Its control number differs from the fixture window's, as both are
        // children of the same host.
        CDocFormWnd wnd(TRUE);
        ASSERT_TRUE(
            wnd.Create(nullptr, "docform", WS_CHILD | WS_VISIBLE, CRect(0, 0, kWndWidth, kWndHeight), m_pHost, 39249));
        // The mode is set before any form is shown, so the first Realize already runs in the mode
        // under test.
        wnd.SetMode(c.mode, FALSE);
        for (const char* name : c.names) {
            wnd.SetFormName(name, FALSE);
            wnd.SetRecord(&m_pDoc->GetAnimals(), m_nRecord);
            wnd.Realize();
            // The second call on an unchanged form and record must not queue the message again.
            wnd.Realize();
            EXPECT_TRUE(wnd.IsLaidOut()) << name;
        }
        EXPECT_EQ(c.expected, program.queuedMessages);
        wnd.DestroyWindow();
    }
}

TEST_F(DocFormWndTest, ThePagePaintsPaperAndTheRecordsWordsInTheBox)
{
    ShowForm();
    m_wnd.SetZoom(FORM_ZOOM_100);
    const QImage picture = Picture("docform_paint");
    ASSERT_FALSE(picture.isNull());
    // These rectangles are used directly as picture coordinates, which holds while the form is
    // scrolled to its top left corner, as it is when first shown.
    const CRect paper = m_wnd.GetPaperRect(0);
    const CRect content = m_wnd.GetContentRect(0);
    // A COLORREF keeps red in its lowest byte and a QRgb keeps blue there, so the channels are
    // taken out one at a time instead of comparing the raw numbers.
    const QRgb face = QColor(GetRValue(GetSysColor(COLOR_BTNFACE)), GetGValue(GetSysColor(COLOR_BTNFACE)),
                             GetBValue(GetSysColor(COLOR_BTNFACE)))
                          .rgb();
    // the gap left of the paper is button face, the paper white
    EXPECT_LE(ColourDistance(face, picture.pixel(paper.left / 2, paper.top + 50)), 8);
    // Setting the top byte makes the pixel opaque whatever alpha the picture holds, as qRgb gives
    // opaque colours.
    EXPECT_EQ(qRgb(255, 255, 255), picture.pixel(paper.left + 10, paper.top + 200) | 0xFF000000);
    // the title box, an inch in from the content's corner, holds the name's ink
    const int inch = 96;
    const QRect box(content.left + inch, content.top + inch, 4 * inch, inch);
    // InkPixels counts pixels that differ from the given background. The strip checked next stops
    // 4 pixels short of the box's top, so the edge of the box cannot count as ink there.
    EXPECT_GT(InkPixels(picture, box, qRgb(255, 255, 255)), 50);
    // above it the paper is clean
    EXPECT_EQ(0,
              InkPixels(picture, QRect(content.left + inch, content.top + 4, 4 * inch, inch - 8), qRgb(255, 255, 255)));
}

TEST_F(DocFormWndTest, TheWatermarkIsPaintedOnThePaperBehindTheBoxes)
{
    // an inch-square red picture at 96 dots per inch
    QImage square(96, 96, QImage::Format_RGB32);
    square.fill(qRgb(255, 0, 0));
    const std::string path = PicturePath("docform_watermark_square.png");
    ASSERT_TRUE(square.save(QString::fromStdString(path), "PNG"));
    // The file name is set in every case, so the last one also shows that a fixed file is left
    // alone when the source is the field code.
    const struct {
        const char* what;
        int source;     // 1 the fixed file
        int bleed;      // centred on the paper rather than inside the content
        bool expectRed; // at the centre of the paper
    } cases[] = {{"fixed file on the paper", 1, 1, true},
                 {"fixed file in the content", 1, 0, true},
                 {"field code naming no file", 0, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CDocForm form;
        form.AddBox(PlacedTextBox("Title", 1, 1, 4, 1, "<Name>"));
        form.m_data.m_nWatermarkSource = c.source;
        form.m_data.m_strWatermarkFile = path.c_str();
        form.m_data.m_strWatermarkField = "Tattoo";
        // 96 pixels at 96 dots per inch make the square one inch on paper. With stretching at 0 it
        // must keep that size at any zoom.
        form.m_data.m_nWatermarkResolution = 96;
        form.m_data.m_nWatermarkStretch = 0;
        form.m_data.m_nWatermarkBleed = c.bleed;
        m_wnd.SetFormText(form.SaveToString(), TRUE);
        m_wnd.SetRecord(&m_pDoc->GetAnimals(), m_nRecord);
        m_wnd.SetZoom(FORM_ZOOM_WHOLE_PAGE);
        // The form has just been replaced: this call gets it laid out and zoomed, and the picture
        // examined is the one from the next call.
        Picture("docform_watermark");
        // The number keeps the cases' pictures apart: 3, 2 and 1 in table order.
        const QImage picture = Picture(std::string("docform_watermark_") + std::to_string(c.bleed + 2 * c.source));
        // The watermark is centred on the paper when it bleeds and on the content otherwise. The
        // two centres differ when opposite margins are unequal.
        const CRect area = c.bleed ? m_wnd.GetPaperRect(0) : m_wnd.GetContentRect(0);
        // Page rectangles are in the scrolled form's coordinates; taking off the scroll position
        // turns them into window pixels.
        const CPoint centre = area.CenterPoint() - m_wnd.GetWindowScrollPos();
        ASSERT_TRUE(picture.rect().contains(centre.x, centre.y));
        // Comparing two booleans checks both ways: red where it is expected, and no red where it
        // is not.
        EXPECT_EQ(c.expectRed, ColourDistance(qRgb(255, 0, 0), picture.pixel(centre.x, centre.y)) < 16);
        // an inch square: clean paper an inch and a half from its centre
        const int away = int(1.5 * m_wnd.GetScreenPixelsPerInchX());
        // The square reaches half an inch from its centre, so this point lies a full inch outside
        // it and would be red if the picture were stretched or tiled.
        EXPECT_EQ(qRgb(255, 255, 255), picture.pixel(centre.x - away, centre.y) | 0xFF000000);
    }
}

TEST_F(DocFormWndTest, WithoutARecordTheWindowIsButtonFace)
{
    ShowForm();
    m_wnd.SetRecord(&m_pDoc->GetAnimals(), CFormWnd::NO_RECORD);
    const QImage picture = Picture("docform_none");
    EXPECT_FALSE(m_wnd.IsLaidOut());
    const QRgb face = QColor(GetRValue(GetSysColor(COLOR_BTNFACE)), GetGValue(GetSysColor(COLOR_BTNFACE)),
                             GetBValue(GetSysColor(COLOR_BTNFACE)))
                          .rgb();
    // The area is inset by 2 pixels on each side, and colours within 8 of the button face count as
    // background.
    EXPECT_EQ(0, InkPixels(picture, QRect(2, 2, kWndWidth - 4, kWndHeight - 4), face, 8));
}

TEST_F(DocFormWndTest, BoxesAreFoundUnderThePointAndSelectedWithAFrame)
{
    ShowForm();
    m_wnd.SetZoom(FORM_ZOOM_100);
    Picture("docform_hit");
    const CRect content = m_wnd.GetContentRect(0);
    // HitTest fills these in for links inside a box; here only the box it returns is checked.
    CString link, second;
    int code = -1;
    // At 96 pixels an inch the box runs from 96 to 480 across and 96 to 192 down. The first two
    // points fall inside; the last two miss its left and right edges by 5 pixels.
    const struct {
        int dx, dy;
        const char* box;
    } cases[] = {{96 + 5, 96 + 5, "Title"},
                 {96 * 3, 96 + 48, "Title"},
                 {96 - 5, 96 + 5, nullptr},
                 {96 * 5 + 5, 96 + 5, nullptr}};
    for (const auto& c : cases) {
        const CBox* pBox = m_wnd.HitTest(content.left + c.dx, content.top + c.dy, 0, link, second, code);
        if (c.box == nullptr) {
            EXPECT_EQ(nullptr, pBox) << c.dx;
        } else {
            ASSERT_NE(nullptr, pBox) << c.dx;
            EXPECT_STREQ(c.box, pBox->m_data.m_strName);
        }
    }
    EXPECT_TRUE(m_wnd.SelectBox("Title"));
    // The result tells whether the selection changed, so selecting the same box a second time
    // gives FALSE.
    EXPECT_FALSE(m_wnd.SelectBox("Title"));
    const QImage picture = Picture("docform_selected");
    // the selection's handles are yellow, inside the box's corner
    const QRgb corner = picture.pixel(content.left + 96 + 2, content.top + 96 + 2);
    EXPECT_LE(ColourDistance(qRgb(255, 255, 0), corner), 8);
    m_wnd.ClearSelection();
    const QImage cleared = Picture("docform_cleared");
    // The same pixel is read once more, so the yellow found before must have come from the
    // selection and not from the form.
    EXPECT_GT(ColourDistance(qRgb(255, 255, 0), cleared.pixel(content.left + 96 + 2, content.top + 96 + 2)), 8);
}

TEST_F(DocFormWndTest, MouseAndKeysBecomeEventsForTheParent)
{
    ShowForm(TRUE);
    m_wnd.SetZoom(FORM_ZOOM_100);
    Picture("docform_events");
    const CRect content = m_wnd.GetContentRect(0);
    // The first point is 40 pixels below the title's top edge. The second is 3 inches down the
    // content, an inch below the title's foot, where there is no box.
    const CPoint onTitle(content.left + 96 * 2, content.top + 96 + 40);
    const CPoint onPaper(content.left + 96 * 2, content.top + 96 * 3);
    const struct {
        UINT message;
        CPoint point;
        int code;
        const char* box;
    } cases[] = {
        {WM_LBUTTONDOWN, onTitle, DOCFORM_EVENT_LBUTTON_DOWN, "Title"},
        {WM_LBUTTONUP, onTitle, DOCFORM_EVENT_LBUTTON_UP, "Title"},
        {WM_LBUTTONDBLCLK, onTitle, DOCFORM_EVENT_OPEN, "Title"},
        {WM_RBUTTONDOWN, onPaper, DOCFORM_EVENT_RBUTTON_DOWN, ""},
        {WM_RBUTTONUP, onTitle, DOCFORM_EVENT_RBUTTON_UP, "Title"},
    };
    for (const auto& c : cases) {
        // Cleared before each message, so the count of one covers that message alone; SendMessage
        // returns only after it is handled.
        m_pHost->events.clear();
        m_wnd.SendMessage(c.message, 0, MAKELPARAM(c.point.x, c.point.y));
        ASSERT_EQ(1u, m_pHost->events.size()) << c.code;
        EXPECT_EQ(c.code, m_pHost->events[0].code);
        EXPECT_EQ(c.box, m_pHost->events[0].box) << c.code;
    }
    // a press the parent answers with 0 drags the form; any other answer does not
    m_pHost->answer = 1;
    m_wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onPaper.x, onPaper.y));
    EXPECT_FALSE(m_wnd.IsDragging());
    m_wnd.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(onPaper.x, onPaper.y));
    m_pHost->answer = 0;
    m_wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onPaper.x, onPaper.y));
    EXPECT_TRUE(m_wnd.IsDragging());
    m_wnd.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(onPaper.x, onPaper.y));
    EXPECT_FALSE(m_wnd.IsDragging());

    // with a selection, a click selects the box under it, and Tab goes round the boxes
    m_pHost->answer = 1;
    // "Late" is selected first so that the click on the title has a selection to move; the Tab
    // presses then go from Title to Late and round again.
    EXPECT_TRUE(m_wnd.SelectBox("Late"));
    m_wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onTitle.x, onTitle.y));
    EXPECT_STREQ("Title", m_wnd.m_strSelectedBox);
    m_wnd.SendMessage(WM_KEYDOWN, VK_TAB, 0);
    EXPECT_STREQ("Late", m_wnd.m_strSelectedBox);
    m_wnd.SendMessage(WM_KEYDOWN, VK_TAB, 0);
    EXPECT_STREQ("Title", m_wnd.m_strSelectedBox) << "from the last box back to the first";
    // Enter and Delete act on the visible selected box; a hidden one swallows them
    const struct {
        UINT key;
        const char* selected;
        size_t events;
        int code;
    } keys[] = {{VK_RETURN, "Title", 1, DOCFORM_EVENT_OPEN},
                {VK_DELETE, "Title", 1, DOCFORM_EVENT_DELETE},
                {VK_RETURN, "Late", 0, 0}};
    for (const auto& k : keys) {
        // The result is not checked, because the box may already be selected from the case before
        // and SelectBox would then return FALSE.
        m_wnd.SelectBox(k.selected);
        m_pHost->events.clear();
        // The message is built by hand because these keys are caught in PreTranslateMessage,
        // before normal dispatch. TRUE means the key is used up, and that is expected even where
        // no event is sent.
        MSG msg{m_wnd.GetSafeHwnd(), WM_KEYDOWN, k.key, 0, 0, {0, 0}};
        EXPECT_TRUE(m_wnd.PreTranslateMessage(&msg)) << k.key;
        ASSERT_EQ(k.events, m_pHost->events.size()) << k.selected;
        if (k.events > 0) {
            EXPECT_EQ(k.code, m_pHost->events[0].code);
            EXPECT_EQ(k.selected, m_pHost->events[0].box);
        }
    }
}

TEST_F(DocFormWndTest, OverALinkCellThatLeadsSomewhereThePointingHandShows)
{
    const QImage hand = CheckedCursorResource(IDC_FORM_LINK, QPoint(12, 0));
    ASSERT_FALSE(hand.isNull());
    // Saves the hand eight times enlarged, for looking at by eye; the result of saving is not
    // checked.
    hand.scaled(hand.size() * 8).save(QString::fromStdString(PicturePath("form_link_cursor.png")));

    CDocForm form;
    form.AddBox(PlacedChart("Chart"));
    m_wnd.SetFormText(form.SaveToString(), FALSE);
    m_wnd.SetRecord(&m_pDoc->GetAnimals(), m_nRecord);
    m_wnd.SetZoom(FORM_ZOOM_WHOLE_PAGE);
    Picture("docform_chart");
    // the middle of the first link cell found
    CRect cell;
    const CPoint scroll = m_wnd.GetWindowScrollPos();
    // Scans every second pixel in window coordinates and adds the scroll position for HitTest. The
    // row loop ends after the first row with a link cell, but that row is scanned to its end so
    // the cell can grow to the right.
    for (int y = 0; y < kWndHeight && cell.IsRectEmpty(); y += 2)
        for (int x = 0; x < kWndWidth; x += 2) {
            CString link, second;
            int code = 0;
            m_wnd.HitTest(x + scroll.x, y + scroll.y, 0, link, second, code);
            if (code != BOX_HIT_LINK_CELL || link.IsEmpty())
                continue;
            // The first hit at x = 100 gives the span 100 to 101. The next, at 102, is one past
            // 101 and extends it to 103, then 104 extends it to 105. After a miss no later hit
            // fits, so a neighbouring cell is not joined on.
            if (cell.IsRectEmpty())
                cell.SetRect(x, y, x + 1, y + 1);
            else if (x == cell.right + 1)
                cell.right = x + 1;
        }
    ASSERT_FALSE(cell.IsRectEmpty());
    // The span found is one scan line high, so its top is the y to use.
    const CPoint onCell(cell.CenterPoint().x, cell.top);

    // the parent says whether the link leads somewhere; where it does not, the
    // window's own cursor shows
    const struct {
        LRESULT leads;
        int shown;
    } cases[] = {{1, IDC_FORM_LINK}, {0, 0}, {1, IDC_FORM_LINK}};
    // The pointer stays on the same point while the answer changes, so the window must ask its
    // parent on each move. The last case shows that the hand comes back after the plain cursor.
    for (const auto& c : cases) {
        m_pHost->answer = c.leads;
        MouseEventAt(m_wnd, QEvent::MouseMove, onCell.x, onCell.y, Qt::NoButton);
        EXPECT_EQ(c.shown, ShownCursorId({IDC_FORM_LINK})) << c.leads;
    }
}

// The columns of a ruler drawn across a white strip that hold a tick at the paper's edge
// (the strip's bottom row), and the length of the tick in each such column.
std::vector<std::pair<int, int>> RulerTicks(CDocFormWnd& wnd, int nWidth, int nThickness)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    // 32 bits a pixel, so the ruler's colour can be read back exactly and compared for equality.
    bitmap.CreateBitmap(nWidth, nThickness, 1, 32, nullptr);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, nWidth, nThickness, RGB(255, 255, 255));
    wnd.DrawRuler(&dc, CRect(0, 0, nWidth, nThickness), TRUE, FALSE, 0);
    std::vector<std::pair<int, int>> ticks;
    const COLORREF crRuler = RGB(0, 0, 0x8B);
    for (int x = 0; x < nWidth; ++x) {
        int nLength = 0;
        // Counts upwards from the bottom row to the first pixel of another colour. In a strip 24
        // high, a tick filling rows 23 to 12 has length 12; a column whose bottom pixel is not the
        // ruler's colour gives 0 and is left out.
        while (nLength < nThickness && dc.GetPixel(x, nThickness - 1 - nLength) == crRuler)
            ++nLength;
        if (nLength > 0)
            ticks.emplace_back(x, nLength);
    }
    // The bitmap is destroyed before the device context, so it has to be selected out first.
    dc.SelectObject(pOld);
    return ticks;
}

TEST_F(DocFormWndTest, RulersTickTheUsersUnitAndDropSubdivisionsTooCloseToSee)
{
    ShowForm();
    m_wnd.SetZoom(FORM_ZOOM_100);
    Picture("docform_rulers");
    ASSERT_TRUE(m_wnd.IsZoomValid());
    const double dPixelsPerInch = m_wnd.GetScreenPixelsPerInchX();
    // The unit is a global setting shared with other code, so it is put back at the end.
    const int nSavedUnits = g_nMeasurementUnits;
    constexpr int kWidth = 300, kThickness = 24;
    // At about 96 pixels an inch a sixteenth is 6 pixels and 2 mm is 7.6, wide enough to draw. A
    // tenth of a millimetre would be 0.4 and 0.2 mm would be 0.8, so those levels are dropped;
    // whole points, 1.3 pixels apart, stay.
    const struct {
        int units;
        double inches;
        int finest;   // parts of a unit with ticks, after dropping those too close
        int major;    // length of a whole unit's tick: half the strip when labelled
        int firstSub; // length of the first level of subdivision ticks (0: none)
    } cases[] = {
        {0, 1.0, 16, kThickness / 2, kThickness / 3},     // inches: halves to sixteenths
        {1, 1 / 25.4, 1, kThickness / 3, 0},              // millimetres: no tenths, no labels
        {2, 1 / 2.54, 5, kThickness / 2, kThickness / 3}, // centimetres: 2 mm, not 0.2 mm
        {3, 1 / 72.0, 1, kThickness / 3, 0},              // points: whole points only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        g_nMeasurementUnits = c.units;
        // Pixels between neighbouring ticks, kept as a fraction. Each tick is rounded from 0 on
        // its own, so rounding errors do not add up along the ruler.
        const double dStep = dPixelsPerInch * c.inches / c.finest;
        std::vector<int> expected;
        for (int k = 0; int(k * dStep + 0.5) < kWidth; ++k)
            expected.push_back(int(k * dStep + 0.5));
        const auto ticks = RulerTicks(m_wnd, kWidth, kThickness);
        std::vector<int> columns;
        for (const auto& tick : ticks)
            columns.push_back(tick.first);
        // Ticks that round to the same column would be seen as one, and RulerTicks reports a
        // column once, so repeats are removed here too.
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        EXPECT_EQ(expected, columns);
        // Makes sure the tick of the first whole unit exists before it is used as an index below.
        ASSERT_GT(ticks.size(), size_t(c.finest));
        EXPECT_EQ(c.major, ticks[0].second) << "the tick at 0";
        EXPECT_EQ(c.major, ticks[c.finest].second) << "the tick of the first unit";
        // For inches the index is 16 / 2 = 8, the half-inch tick. For centimetres 5 / 2 gives 2,
        // the 4 mm tick, which has the same length because fifths are that unit's first level.
        if (c.firstSub > 0 && c.finest > 1) {
            EXPECT_EQ(c.firstSub, ticks[c.finest / 2].second) << "the middle of the first unit";
        }
    }
    g_nMeasurementUnits = nSavedUnits;
}

TEST_F(DocFormWndTest, TheDesignCheckListsBoxesAcrossMarginsPageBreaksAndEachOther)
{
    struct Placed {
        const char* name;
        double left, top, width, height;
        BOOL spanning;
        BOOL fromRight = FALSE; // `left` measured from the right margin
    };
    // The report has one line for each kind of problem, with the boxes named in brackets, and is
    // empty for a sound form. In "overlap" Title ends at 5 by 2 inches and Logo starts at 4.5 by
    // 1.5, so they share half an inch each way, while Note starts at 3 inches down and stays
    // clear.
    const struct {
        const char* what;
        std::vector<Placed> boxes;
        const char* report;
    } cases[] = {
        {"sound", {{"Title", 1, 1, 4, 1, FALSE}, {"Logo", 5.5, 1, 1, 1, FALSE}}, ""},
        {"overlap",
         {{"Title", 1, 1, 4, 1, FALSE}, {"Logo", 4.5, 1.5, 1, 1, FALSE}, {"Note", 1, 3, 1, 1, FALSE}},
         "- 2 boxes overlap with each other (Title, Logo)"},
        // as wide as 30 inches from the right margin: across the left one, not the right
        {"left margin", {{"Wide", 0, 1, 30, 1, FALSE, TRUE}}, "- 1 box overlaps the left page margin (Wide)"},
        {"right margin", {{"Wide", 6, 1, 30, 1, FALSE}}, "- 1 box overlaps the right page margin (Wide)"},
        {"page break", {{"Tall", 1, 1, 2, 14, FALSE}}, "- 1 box overlaps the bottom page margin (Tall)"},
        {"page break spanned", {{"Tall", 1, 1, 2, 14, TRUE}}, ""},
        {"two kinds",
         {{"Wide", 0, 1, 30, 1, FALSE, TRUE}, {"Over", 1, 1.5, 1, 1, FALSE}},
         "- 1 box overlaps the left page margin (Wide)\n- 2 boxes overlap with each other (Wide, Over)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CDocForm form;
        for (const Placed& placed : c.boxes) {
            CSimpleTextBox* pBox = PlacedTextBox(placed.name, placed.left, placed.top, placed.width, placed.height);
            // With spanning allowed, the same box 14 inches tall is no longer reported for
            // crossing the page break.
            pBox->m_data.m_bAllowPageSpanning = placed.spanning;
            if (placed.fromRight)
                pBox->m_data.m_horzPos.m_nRelation = BOXREL_FROM_FAR_MARGIN;
            form.AddBox(pBox);
        }
        m_wnd.SetFormText(form.SaveToString(), TRUE);
        m_wnd.SetRecord(&m_pDoc->GetAnimals(), m_nRecord);
        // Nothing has painted the new form yet: CheckLayout has to lay it out itself, which the
        // next check confirms.
        EXPECT_STREQ(c.report, m_wnd.CheckLayout());
        EXPECT_TRUE(m_wnd.IsLaidOut());
    }
    // a form that cannot be laid out has nothing to report
    m_wnd.SetRecord(&m_pDoc->GetAnimals(), CFormWnd::NO_RECORD);
    EXPECT_STREQ("", m_wnd.CheckLayout());
}

} // namespace
