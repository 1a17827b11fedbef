// Amount entry: the calculator button opens the calculator on the field's
// amount and writes the result back rounded to hundredths.
#include "ui/currency_dlg.h"
#include "ui/currency_popup_wnd.h"

#include "platform/gui/modal_answers.h"

#include "tests/ui/ui_test_support.h"

#include <gtest/gtest.h>

namespace {

// Walks the top-level windows and stops at the first calculator; the result stays null when none
// is open. The lookup uses the permanent handle map, so only a window with a live C++ object of
// its own can match. The callback must capture nothing to convert to a plain function pointer, so
// the result travels through the LPARAM.
CCurrencyPopupWnd* FindCalculator()
{
    CCurrencyPopupWnd* found = nullptr;
    ::EnumWindows(
        [](HWND h, LPARAM p) -> BOOL {
            if (auto* calc = dynamic_cast<CCurrencyPopupWnd*>(CWnd::FromHandlePermanent(h))) {
                *reinterpret_cast<CCurrencyPopupWnd**>(p) = calc;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

void Pump()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

void Type(CWnd* wnd, const char* text)
{
    // The cast to unsigned char keeps characters above 127 from being sign-extended into a huge
    // WPARAM.
    for (const char* c = text; *c != '\0'; ++c)
        wnd->SendMessage(WM_CHAR, static_cast<unsigned char>(*c), 0);
}

// Builds the expected text with the formats in force at the time of the call, so it belongs after
// SetUp has installed the patterns.
CString Formatted(double value)
{
    CCurrencyAmount amount;
    amount.SetFromDouble(value);
    amount.m_bHasValue = TRUE;
    return amount.Format(g_strPositiveDataEntryCurrencyFormat, g_strNegativeDataEntryCurrencyFormat);
}

// The data-entry patterns as the preferences set them.
class CurrencyDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_positive = g_strPositiveDataEntryCurrencyFormat;
        m_negative = g_strNegativeDataEntryCurrencyFormat;
        g_strPositiveDataEntryCurrencyFormat = "SX.Y";
        g_strNegativeDataEntryCurrencyFormat = "-SX.Y";
    }
    // The formats are globals shared with other tests, so they are put back. Clearing the modal
    // answers keeps one that was never used from answering a dialog in a later test.
    void TearDown() override
    {
        g_strPositiveDataEntryCurrencyFormat = m_positive;
        g_strNegativeDataEntryCurrencyFormat = m_negative;
        AfxClearModalAnswers();
    }
    CString m_positive, m_negative;
};

TEST_F(CurrencyDlgTest, TheCalculatorStartsAtTheFieldsAmountAndWritesTheResultBack)
{
    CCurrencyDlg dlg;
    dlg.m_amount.SetFromDouble(1234.56);
    dlg.m_amount.m_bHasValue = TRUE;
    CString start, written;
    BOOL disabledWhileOpen = FALSE, enabledAfter = FALSE;
    // The answer is queued before DoModal, which does not return until the dialog ends, so
    // everything done while it is open happens in here.
    AfxPushModalAnswer("Amount", [&](CWnd* pDlg) {
        ClickButton(pDlg, 39158);
        CCurrencyPopupWnd* calc = FindCalculator();
        // An ASSERT would return without a value, which a lambda returning a result cannot do,
        // hence the check and early return.
        EXPECT_NE(calc, nullptr);
        if (calc == nullptr)
            return IDCANCEL;
        start = calc->m_calc.GetDisplayText();
        disabledWhileOpen = !pDlg->GetDlgItem(IDC_CURRENCY_EDIT)->IsWindowEnabled();
        // 1234.56 times 1.001 is 1235.79456, which reaches the field as 1235.79.
        Type(calc, "*1.001=o");
        Pump();
        pDlg->GetDlgItemText(IDC_CURRENCY_EDIT, written);
        enabledAfter = pDlg->GetDlgItem(IDC_CURRENCY_EDIT)->IsWindowEnabled();
        ClickButton(pDlg, IDOK);
        // OK has already been pressed above, so the answer itself supplies no closing code.
        return AFX_MODAL_KEEP_OPEN;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(start, "1234.56");
    EXPECT_TRUE(disabledWhileOpen);
    EXPECT_TRUE(enabledAfter);
    EXPECT_EQ(written, Formatted(1235.79));
    EXPECT_NEAR(dlg.m_amount.ToDouble(), 1235.79, 1e-9);
}

TEST_F(CurrencyDlgTest, AnEmptyFieldStartsAtZeroAndAnErrorKeepsTheText)
{
    CCurrencyDlg dlg;
    CString start, after;
    BOOL enabledAfter = FALSE;
    AfxPushModalAnswer("Amount", [&](CWnd* pDlg) {
        ClickButton(pDlg, 39158);
        CCurrencyPopupWnd* calc = FindCalculator();
        EXPECT_NE(calc, nullptr);
        if (calc == nullptr)
            return IDCANCEL;
        start = calc->m_calc.GetDisplayText();
        // The division by zero puts the calculator into an error, and the field must then stay as
        // empty as it was.
        Type(calc, "1/0=");
        calc->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
        Pump();
        pDlg->GetDlgItemText(IDC_CURRENCY_EDIT, after);
        enabledAfter = pDlg->GetDlgItem(IDC_CURRENCY_EDIT)->IsWindowEnabled();
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(start, "0.");
    EXPECT_EQ(after, "");
    EXPECT_TRUE(enabledAfter);
}

} // namespace
