// The calculator popup: keys laid out in rows, typed characters, mouse
// presses, and the value or the cancellation reported to the owner.
#include "ui/calc_popup_wnd.h"

#include "platform/gui/frame_wnd.h"

#include "tests/ui/ui_test_support.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the window that asked for a value: it counts the two kinds of report and keeps the
// last value, so a test can tell acceptance from cancellation.
class COwnerWnd : public CFrameWnd {
public:
    int values = 0;
    int closes = 0;
    double value = 0;

protected:
    afx_msg LRESULT OnValue(WPARAM wParam, LPARAM lParam)
    {
        ++values;
        // The high half of the double travels in wParam and the low half in lParam; swapped, they
        // would give another number.
        value = JoinDouble(static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
        return 0;
    }
    afx_msg LRESULT OnClosed(WPARAM, LPARAM)
    {
        ++closes;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// These two message numbers are the popup's contract with its owner: 14 above WM_USER carries a
// value, 15 above it reports closing without one.
BEGIN_MESSAGE_MAP(COwnerWnd, CFrameWnd)
    ON_MESSAGE(WM_USER + 14, &COwnerWnd::OnValue)
    ON_MESSAGE(WM_USER + 15, &COwnerWnd::OnClosed)
END_MESSAGE_MAP()

void Pump()
{
    MSG msg;
    // PeekMessage returns at once when the queue is empty, so this handles what is waiting and
    // never blocks. The tests read the owner's counters only after it.
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

class CalcPopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner = new COwnerWnd;
        ASSERT_TRUE(owner->Create(nullptr, "Amount"));
        owner->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        // Messages still queued are handled while the owner window exists.
        Pump();
        owner->DestroyWindow();
    }
    // The tests never delete the popup, and none of them touches the pointer after the key that
    // ends it.
    CCalcPopupWnd* Open(double value) { return new CCalcPopupWnd(20, 20, 20, 0, owner, value); }
    void Type(CCalcPopupWnd* calc, const char* text)
    {
        // The cast keeps characters above 127 from being sign-extended in wParam.
        for (const char* c = text; *c != '\0'; ++c)
            calc->SendMessage(WM_CHAR, static_cast<unsigned char>(*c), 0);
    }
    void Click(CCalcPopupWnd* calc, int id, BOOL releaseOutside = FALSE)
    {
        // FindKeyById gives an index, not a key; the press goes to the centre of that key's
        // rectangle.
        CPoint p = calc->GetKey(calc->FindKeyById(id))->m_rect.CenterPoint();
        calc->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        // A release 1000 pixels lower falls outside the key that was pressed.
        if (releaseOutside)
            p.Offset(0, 1000);
        calc->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    }
    COwnerWnd* owner = nullptr;
};

TEST_F(CalcPopupTest, KeysStandInRowsUnderTheDisplay)
{
    CCalcPopupWnd* calc = Open(0);
    ASSERT_TRUE(calc->IsWindow());
    ASSERT_EQ(calc->GetKeyCount(), 21);
    // The digit keys are numbered upwards from 9, so 7 has the id 9 + 7 = 16, 4 has 13 and 0 has
    // 9.
    CRect seven = calc->GetKey(calc->FindKeyById(16))->m_rect;
    CRect eight = calc->GetKey(calc->FindKeyById(17))->m_rect;
    CRect four = calc->GetKey(calc->FindKeyById(13))->m_rect;
    CRect zero = calc->GetKey(calc->FindKeyById(9))->m_rect;
    CRect equals = calc->GetKey(calc->FindKeyById(6))->m_rect;
    EXPECT_EQ(seven.TopLeft(), CPoint(4, calc->m_rcDisplay.bottom + 1));
    EXPECT_EQ(eight.left, seven.right + 1);
    EXPECT_EQ(four.top, seven.bottom + 1);
    // Keys stand one pixel apart, and a wide key also covers the gaps it spans: with keys 20 wide,
    // zero would be 2 * 20 + 1 = 41 and equals 4 * 20 + 3 = 83.
    EXPECT_EQ(zero.Width(), 2 * seven.Width() + 1);
    EXPECT_EQ(equals.Width(), 4 * seven.Width() + 3);
    EXPECT_EQ(calc->m_rcDisplay.right, calc->GetKey(calc->FindKeyById(20))->m_rect.right);
    EXPECT_GT(calc->m_calc.m_nMaxDigits, 0);
    EXPECT_EQ(calc->m_calc.GetDisplayText(), "0.");
    EXPECT_TRUE(calc->SaveImageToFile(ArtefactPath("calculator.png").c_str()));
    calc->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
    EXPECT_EQ(owner->closes, 1);
    EXPECT_EQ(owner->values, 0);
}

TEST_F(CalcPopupTest, TypedCharactersComputeAndOkHandsTheResultOver)
{
    CCalcPopupWnd* calc = Open(12.5);
    EXPECT_EQ(calc->m_calc.GetDisplayText(), "12.5");
    Type(calc, "50*20%");
    EXPECT_EQ(calc->m_calc.GetDisplayText(), "10.");
    // The sum is left without an equals key: OK finishes the pending addition, 10 + 1.25 = 11.25.
    Type(calc, "+1.25");
    Type(calc, "o");
    Pump();
    EXPECT_EQ(owner->values, 1);
    EXPECT_DOUBLE_EQ(owner->value, 11.25);
    // An accepted value is not also reported as a cancellation.
    EXPECT_EQ(owner->closes, 0);
}

TEST_F(CalcPopupTest, MousePressesRunOnlyWhenReleasedOnTheKey)
{
    CCalcPopupWnd* calc = Open(0);
    Click(calc, 16);
    // Pressed on 8 but released elsewhere, so no 8 follows the 7.
    Click(calc, 17, TRUE);
    EXPECT_EQ(calc->m_calc.GetDisplayText(), "7.");
    // The lowest flag bit must not stay set on a key whose press was abandoned.
    EXPECT_EQ(calc->GetKey(calc->FindKeyById(17))->m_nFlags & 1, 0u);
    Click(calc, CALC_CLEAR);
    EXPECT_EQ(calc->m_calc.GetDisplayText(), "0.");
    Type(calc, "9e");
    EXPECT_EQ(calc->m_calc.GetDisplayText(), "0.");
    // Space accepts the value, as OK does.
    calc->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    Pump();
    EXPECT_EQ(owner->values, 1);
}

TEST_F(CalcPopupTest, AcceptingInTheErrorStateSendsNoValue)
{
    CCalcPopupWnd* calc = Open(0);
    Type(calc, "1/0=");
    EXPECT_EQ(calc->m_calc.GetDisplayText(), "Error ");
    calc->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    Pump();
    // There is no number to hand over after 1/0, so accepting leaves the owner without a value
    // message.
    EXPECT_EQ(owner->values, 0);
}

} // namespace
