// Edits, statics, list and combo boxes paint in the colours their parent
// answers to WM_CTLCOLOR...; without an answer of its own they take the
// default colours of their kind (read-only edits grey, as on Windows).
#include "window_test_support.h"

#include "tests/support/window_pictures.h"

#include <QImage>

#include <vector>

namespace {

// Parent that answers the controls' colour requests and keeps a record of them. With m_bColour set
// it puts m_crText and m_crBack on the DC and returns m_brush; with it cleared the base class
// answers. m_brush has to be created by the owner of the host, and its colour is kept apart from
// m_crBack.
class CColouringHost : public CWnd {
public:
    BOOL m_bColour = TRUE;
    COLORREF m_crBack = RGB(0, 0, 128);
    COLORREF m_crText = RGB(255, 255, 0);
    std::vector<UINT> m_asked;
    CBrush m_brush;

    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        // Noted before the branch, so requests left to the base class are recorded as well.
        m_asked.push_back(nCtlColor);
        if (!m_bColour)
            return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
        pDC->SetTextColor(m_crText);
        pDC->SetBkColor(m_crBack);
        // Only the handle goes out; the host keeps the brush, which therefore has to live as long
        // as its controls paint.
        return static_cast<HBRUSH>(m_brush.GetSafeHandle());
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColouringHost, CWnd)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

struct ColourCase {
    const char* name;
    const char* className;
    DWORD style;
    UINT kind; // the CTLCOLOR_ kind the parent is asked for
};

// The other tests pick rows by index (0, 1, 3 and 4), so inserting a row before those changes what
// they check.
const ColourCase kCases[] = {
    {"edit", "EDIT", ES_AUTOHSCROLL | WS_BORDER, CTLCOLOR_EDIT},
    {"read_only_edit", "EDIT", ES_AUTOHSCROLL | ES_READONLY | WS_BORDER, CTLCOLOR_STATIC},
    {"multi_line_edit", "EDIT", ES_MULTILINE | WS_BORDER, CTLCOLOR_EDIT},
    {"static", "STATIC", SS_LEFT, CTLCOLOR_STATIC},
    {"list_box", "LISTBOX", LBS_NOTIFY | WS_BORDER, CTLCOLOR_LISTBOX},
    {"drop_down_combo", "COMBOBOX", CBS_DROPDOWN, CTLCOLOR_EDIT},
};

class ControlColoursTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The brush has to exist before a child paints, since OnCtlColor hands out its handle.
        m_host.m_brush.CreateSolidBrush(m_host.m_crBack);
        ASSERT_TRUE(
            m_host.CreateEx(0, nullptr, "colours host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    }
    void TearDown() override
    {
        m_host.DestroyWindow();
        WindowTest::TearDown();
    }
    // Each control gets the same id and place, so the tests destroy one before making the next.
    HWND Make(const ColourCase& c)
    {
        HWND h = ::CreateWindowEx(0, c.className, "Dark blue", WS_CHILD | WS_VISIBLE | c.style, 10, 10, 200, 60,
                                  m_host.m_hWnd, reinterpret_cast<HMENU>(100), nullptr, nullptr);
        // A list box does not show its window text; without an item there would be no text pixels
        // to count.
        if (h != nullptr && CString(c.className) == "LISTBOX")
            ::SendMessage(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Dark blue"));
        return h;
    }
    CColouringHost m_host;
};

TEST_F(ControlColoursTest, ControlsPaintInTheColoursTheirParentGives)
{
    for (const ColourCase& c : kCases) {
        SCOPED_TRACE(c.name);
        HWND h = Make(c);
        ASSERT_NE(h, nullptr);
        // Drops requests made during creation, so that front() below is the first one made from
        // here on.
        m_host.m_asked.clear();
        QImage img = GrabPicture(*CWnd::FromHandle(h), std::string("coloured_") + c.name);
        ASSERT_FALSE(img.isNull());
        ASSERT_FALSE(m_host.m_asked.empty()) << "the parent was asked while the control painted";
        EXPECT_EQ(m_host.m_asked.front(), c.kind);
        // Four pixels off each side keep the border out of the search for the commonest colour.
        QRect inside = img.rect().adjusted(4, 4, -4, -4);
        if (CString(c.className) == "COMBOBOX")
            inside.setRight(inside.right() - 30); // the drop-down arrow keeps its own look
        QRgb back = qRgb(GetRValue(m_host.m_crBack), GetGValue(m_host.m_crBack), GetBValue(m_host.m_crBack));
        EXPECT_LE(ColourDistance(CommonColour(img, inside), back), 8) << "filled with the parent's brush";
        // Yellow text on dark blue: its strokes are far more red than blue.
        int textPixels = 0;
        // Full yellow gives 255 - 0 = 255, the dark blue 0 - 128 = -128 and white 0. A blended
        // stroke pixel counts once about 60 percent of it is text colour.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qRed(img.pixel(x, y)) - qBlue(img.pixel(x, y)) > 100)
                    ++textPixels;
        EXPECT_GT(textPixels, 10) << "the text in the parent's text colour";
        ::DestroyWindow(h);
    }
}

TEST_F(ControlColoursTest, WithoutAnAnswerReadOnlyEditsAreGreyAndOthersWhite)
{
    // The host still gets the requests but passes them to CWnd, whose answer gives the default
    // colours.
    m_host.m_bColour = FALSE;
    const struct {
        const ColourCase& control;
        int sysColour;
    } cases[] = {
        {kCases[0], COLOR_WINDOW},
        {kCases[1], COLOR_BTNFACE},
        {kCases[4], COLOR_WINDOW},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control.name);
        HWND h = Make(c.control);
        ASSERT_NE(h, nullptr);
        QImage img = GrabPicture(*CWnd::FromHandle(h), std::string("default_") + c.control.name);
        ASSERT_FALSE(img.isNull());
        COLORREF want = ::GetSysColor(c.sysColour);
        EXPECT_LE(ColourDistance(CommonColour(img, img.rect().adjusted(4, 4, -4, -4)),
                                 qRgb(GetRValue(want), GetGValue(want), GetBValue(want))),
                  8);
        ::DestroyWindow(h);
    }
}

TEST_F(ControlColoursTest, AHollowBrushLeavesAStaticUnfilled)
{
    // The solid brush from SetUp goes first, because Attach needs an empty CBrush.
    m_host.m_brush.DeleteObject();
    m_host.m_brush.Attach(::GetStockObject(HOLLOW_BRUSH));
    HWND h = Make(kCases[3]);
    ASSERT_NE(h, nullptr);
    QImage img = GrabPicture(*CWnd::FromHandle(h), "hollow_static");
    ASSERT_FALSE(img.isNull());
    QRgb back = qRgb(GetRValue(m_host.m_crBack), GetGValue(m_host.m_crBack), GetBValue(m_host.m_crBack));
    EXPECT_GT(ColourDistance(CommonColour(img, img.rect()), back), 8);
    // The stock brush belongs to the system: detached, it is not deleted along with m_brush.
    m_host.m_brush.Detach();
    ::DestroyWindow(h);
}

} // namespace
