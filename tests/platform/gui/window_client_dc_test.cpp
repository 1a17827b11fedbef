// Drawing into a window outside its paint handling (a client DC): what it draws
// is shown, kept over exposes, and replaced when the program paints again.
#include "window_test_support.h"

#include "tests/support/window_keys.h"
#include "tests/support/window_pictures.h"

#include <QImage>

#include <functional>

namespace {

// Paints its client area white, counting the paints.
class CWhitePaintedWnd : public CWnd {
public:
    // Grows by one for each WM_PAINT handled, so a test can tell a repaint by the program from a
    // picture that was merely kept.
    int m_nPaints = 0;

protected:
    afx_msg void OnPaint()
    {
        // Making the CPaintDC also validates the update region. Without it the window would stay
        // invalid and WM_PAINT would keep coming, which would spoil the count.
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(255, 255, 255));
        ++m_nPaints;
    }
    // TRUE says the background is dealt with. OnPaint fills the whole client area, so nothing is
    // left for an erase to do.
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWhitePaintedWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class WindowClientDcTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(
            m_wnd.CreateEx(0, nullptr, "Client drawing", WS_POPUP | WS_VISIBLE, 20, 20, 200, 150, nullptr, nullptr));
        PumpEventsFor(50);
    }
    void TearDown() override
    {
        m_wnd.DestroyWindow();
        WindowTest::TearDown();
    }
    QRgb PixelAt(int x, int y, const std::string& name) { return GrabPicture(m_wnd, name).pixel(x, y); }

    CWhitePaintedWnd m_wnd;
};

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);

void FillRed(CDC& dc) { dc.FillSolidRect(40, 30, 50, 40, RGB(255, 0, 0)); }

// A rubber band drawn by inverting: drawn twice it is gone.
void InvertBox(CDC& dc)
{
    // R2_NOT inverts what is already there and ignores the pen's colour, so white turns black. The
    // null brush leaves the inside alone and only the outline changes. The box has the same
    // corners as FillRed's: 40 + 50 = 90 and 30 + 40 = 70.
    int oldRop = dc.SetROP2(R2_NOT);
    CBrush* oldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
    dc.Rectangle(40, 30, 90, 70);
    dc.SelectObject(oldBrush);
    dc.SetROP2(oldRop);
}

TEST_F(WindowClientDcTest, DrawingOutsidePaintHandlingIsShownUntilThePaintingIsAskedFor)
{
    struct Case {
        const char* name;
        std::function<void(CDC&)> draw;
        int timesDrawn;
        bool invalidateAfter;
        QRgb atEdge; // (40, 50) on the box's left side
    };
    const Case cases[] = {
        {"fill", FillRed, 1, false, kRed},
        {"inverted once", InvertBox, 1, false, kBlack},
        {"inverted twice", InvertBox, 2, false, kWhite},
        {"fill then painted again", FillRed, 1, true, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back the white picture, since the drawing of the case before is kept until the
        // program paints again.
        m_wnd.Invalidate();
        m_wnd.UpdateWindow();
        PumpEventsFor(20);
        ASSERT_EQ(PixelAt(40, 50, "client-dc-before"), kWhite);
        for (int i = 0; i < c.timesDrawn; ++i) {
            // A new DC for each drawing: inverting twice ends in white only if the second DC finds
            // the black line the first one left.
            CClientDC dc(&m_wnd);
            c.draw(dc);
        }
        PumpEventsFor(20);
        // Read after the drawing's own events were pumped, so what is counted from here on is the
        // paint that Invalidate brings.
        int paintsBefore = m_wnd.m_nPaints;
        if (c.invalidateAfter) {
            m_wnd.Invalidate();
            PumpEventsFor(20);
        }
        EXPECT_EQ(PixelAt(40, 50, "client-dc-after"), c.atEdge);
        EXPECT_EQ(PixelAt(10, 10, "client-dc-after"), kWhite) << "drawing outside the box";
        // only the program's own request paints the window again
        EXPECT_EQ(m_wnd.m_nPaints > paintsBefore, c.invalidateAfter);
    }
}

TEST_F(WindowClientDcTest, TwoClientDcsAtOnceAndAResizedWindowKeepDrawing)
{
    {
        CClientDC outer(&m_wnd);
        // Both DCs are open on one window and close in reverse order, inner first. Neither closing
        // may wipe out what the other drew.
        CClientDC inner(&m_wnd);
        inner.FillSolidRect(0, 0, 20, 20, RGB(255, 0, 0));
        outer.FillSolidRect(100, 100, 20, 20, RGB(255, 0, 0));
    }
    PumpEventsFor(20);
    QImage picture = GrabPicture(m_wnd, "client-dc-two");
    EXPECT_EQ(picture.pixel(5, 5), kRed);
    EXPECT_EQ(picture.pixel(110, 110), kRed);

    // SWP_NOMOVE makes the two zeros count for nothing: only the size changes, from 200 x 150 to
    // 260 x 190.
    m_wnd.SetWindowPos(nullptr, 0, 0, 260, 190, SWP_NOMOVE | SWP_NOZORDER);
    PumpEventsFor(20);
    {
        CClientDC dc(&m_wnd);
        EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 260);
        // The box starts at x 230 and y 160, beyond the old size, so it shows only if the drawing
        // surface grew with the window.
        dc.FillSolidRect(230, 160, 20, 20, RGB(255, 0, 0));
    }
    PumpEventsFor(20);
    picture = GrabPicture(m_wnd, "client-dc-resized");
    EXPECT_EQ(picture.pixel(240, 170), kRed);
    // This pixel was red before the resizing, so white here proves a paint and not a kept picture.
    EXPECT_EQ(picture.pixel(5, 5), kWhite) << "the larger window was painted whole again";
}

TEST_F(WindowClientDcTest, AHiddenWindowsClientDcMeasuresAndShowsNothing)
{
    m_wnd.ShowWindow(SW_HIDE);
    int paintsBefore = m_wnd.m_nPaints;
    {
        CClientDC dc(&m_wnd);
        EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 200);
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
        FillRed(dc);
    }
    PumpEventsFor(20);
    EXPECT_EQ(m_wnd.m_nPaints, paintsBefore);
}

} // namespace
