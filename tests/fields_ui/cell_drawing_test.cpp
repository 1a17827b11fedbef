// Values drawn in list cells: texts and counts in the cell's colour, amounts in the
// colour that their list pattern names, nothing for a value that is not set.
#include "fields/currency_field_val.h"
#include "fields/int_field_val.h"
#include "fields/text_field_val.h"
#include "fields_ui/field_cell_drawing.h"
#include "fields_ui/field_editor_table.h"
#include "foundation/currency_amount.h"
#include "platform/gui/dc.h"
#include "platform/gui/gdi_object.h"
#include "ui/ui_globals.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Draws single field values into a 120 by 20 memory bitmap and judges the result by counting the
// pixels near a colour. SetUp paints the cell white and sets black text before each test, so a
// count of zero near black means that nothing was drawn. Once a value has left ink, the cell must
// be painted white again before the next one is drawn, or the old pixels would be counted with the
// new ones.
class CellDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bitmap.CreateBitmap(120, 20, 1, 32, nullptr));
        pOld = dc.SelectObject(&bitmap);
        dc.SelectObject(g_pDialogFont);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.FillSolidRect(0, 0, 120, 20, RGB(255, 255, 255));
    }
    // The bitmap member is declared after dc and so is destroyed before it; putting the old one
    // back first keeps it from being deleted while still selected.
    void TearDown() override { dc.SelectObject(pOld); }

    // Pixels of the cell close to the colour (text edges are smoothed).
    int Count(COLORREF colour)
    {
        int n = 0;
        for (int x = 0; x < 120; ++x)
            for (int y = 0; y < 20; ++y) {
                const COLORREF c = dc.GetPixel(x, y);
                // All three channels must lie within 89 of the colour. A smoothed grey of 80, 80,
                // 80 counts as black, 100, 100, 100 does not, and pure red never does because its
                // red channel is 255 away.
                n += std::abs(int(GetRValue(c)) - int(GetRValue(colour))) < 90 &&
                             std::abs(int(GetGValue(c)) - int(GetGValue(colour))) < 90 &&
                             std::abs(int(GetBValue(c)) - int(GetBValue(colour))) < 90
                         ? 1
                         : 0;
            }
        return n;
    }

    CDC dc;
    CBitmap bitmap;
    CBitmap* pOld = nullptr;
    const RECT cell{2, 0, 118, 20};
};

TEST_F(CellDrawing, TextsAndCountsDrawTheirTextAndUnsetValuesNothing)
{
    CTextFieldVal text(a_str_name);
    DrawFieldValInCell(text, &dc, cell, nullptr);
    EXPECT_EQ(0, Count(RGB(0, 0, 0)));
    text.SetText("Bella");
    DrawFieldValInCell(text, &dc, cell, nullptr);
    EXPECT_GT(Count(RGB(0, 0, 0)), 20);
    dc.FillSolidRect(0, 0, 120, 20, RGB(255, 255, 255));
    CIntFieldVal count(g_int_u1);
    count.SetValue(-1234567);
    DrawFieldValInCell(count, &dc, cell, nullptr);
    EXPECT_GT(Count(RGB(0, 0, 0)), 20);
}

TEST_F(CellDrawing, NegativeAmountsTakeTheColourTheirPatternNames)
{
    // The patterns are globals, so both are copied here and put back before the checks.
    const CString strPositive = g_strPositiveListCurrencyFormat, strNegative = g_strNegativeListCurrencyFormat;
    g_strPositiveListCurrencyFormat = "X.Y";
    g_strNegativeListCurrencyFormat = "-X.Y#red";
    CCurrencyAmount amount;
    amount.SetFromDouble(-12.5);
    amount.m_bHasValue = TRUE;
    CCurrencyFieldVal value(g_currency_u1);
    value.SetAmount(amount);
    DrawFieldValInCell(value, &dc, cell, nullptr);
    const int nRed = Count(RGB(255, 0, 0));
    amount.SetFromDouble(12.5);
    value.SetAmount(amount);
    dc.FillSolidRect(0, 0, 120, 20, RGB(255, 255, 255));
    DrawFieldValInCell(value, &dc, cell, nullptr);
    const int nBlackPositive = Count(RGB(0, 0, 0));
    // Zero here shows that the red of the negative pattern does not carry over to the next value.
    const int nRedPositive = Count(RGB(255, 0, 0));
    g_strPositiveListCurrencyFormat = strPositive;
    g_strNegativeListCurrencyFormat = strNegative;
    EXPECT_GT(nRed, 10);
    EXPECT_GT(nBlackPositive, 10);
    EXPECT_EQ(0, nRedPositive);
    // The cell's own colour is back for what is drawn next.
    EXPECT_EQ(RGB(0, 0, 0), dc.GetTextColor());
}

} // namespace
