// Dialog units of windows that are not dialogs, switching lists of controls
// and the length-checked text exchange.
#include "ui/dialog_units.h"

#include "platform/gui/data_exchange.h"
#include "platform/gui/edit.h"
#include "platform/gui/frame_wnd.h"
#include "platform/gui/gdi_object.h"
#include "platform/gui/modal_answers.h"

#include <gtest/gtest.h>

namespace {

class DialogUnitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = new CFrameWnd;
        ASSERT_TRUE(host->Create(nullptr, "Units"));
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(edits[i].Create(WS_CHILD | WS_VISIBLE, CRect(0, 30 * i, 100, 30 * i + 20), host, 900 + i));
    }
    void TearDown() override { host->DestroyWindow(); }
    CFrameWnd* host = nullptr;
    CEdit edits[3];
};

// Runs the exchange; FALSE when it failed.
BOOL Exchange(CWnd* dlg, BOOL save, CString& text, int minimum, int maximum)
{
    CDataExchange dx(dlg, save);
    try {
        DDX_TextWithLength(&dx, 900, text, minimum, maximum, TRUE, TRUE);
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

TEST_F(DialogUnitsTest, ListsOfControlsAreSwitchedInOneCall)
{
    const int none[] = {0};
    EXPECT_EQ(EnableDlgItemsList(host, none, DLGITEMS_DISABLE), 0);
    EXPECT_TRUE(edits[0].IsWindowEnabled());
    const int ids[] = {900, 4711, 902, 0};
    EnableDlgItemsList(host, ids, DLGITEMS_DISABLE);
    EXPECT_FALSE(edits[0].IsWindowEnabled());
    EXPECT_TRUE(edits[1].IsWindowEnabled());
    EXPECT_FALSE(edits[2].IsWindowEnabled());
    EnableDlgItemsList(host, ids, DLGITEMS_ENABLE);
    EXPECT_TRUE(edits[2].IsWindowEnabled());
    EnableDlgItemsList(host, ids, DLGITEMS_HIDE);
    EXPECT_EQ(edits[0].GetStyle() & WS_VISIBLE, 0u);
    EnableDlgItemsList(host, ids, DLGITEMS_SHOW);
    EXPECT_NE(edits[0].GetStyle() & WS_VISIBLE, 0u);
}

TEST_F(DialogUnitsTest, TextOutsideTheLengthsFailsWithTheMessage)
{
    edits[0].SetWindowText("   ");
    CString text;
    AfxPushModalAnswer("Please enter between 1 and 10 characters.", IDOK);
    EXPECT_FALSE(Exchange(host, TRUE, text, 1, 10));
    EXPECT_EQ(AfxGetModalAnswerCount(), 0);
    EXPECT_TRUE(text.IsEmpty());
    edits[0].SetWindowText("  Rex  ");
    EXPECT_TRUE(Exchange(host, TRUE, text, 1, 10));
    EXPECT_EQ(text, "Rex");
    // Loading trims too and never checks.
    text = "  a very long name indeed ";
    EXPECT_TRUE(Exchange(host, FALSE, text, 1, 10));
    EXPECT_EQ(text, "a very long name indeed");
}

TEST_F(DialogUnitsTest, AWindowWithoutAFontUsesTheSystemBaseUnits)
{
    LONG sys = ::GetDialogBaseUnits();
    EXPECT_EQ(GetDialogBaseUnitsForWindow(host), static_cast<DWORD>(sys));
    EXPECT_EQ(DialogUnitsToPixels(8, 16, host), CSize(::MulDiv(8, LOWORD(sys), 4), ::MulDiv(16, HIWORD(sys), 8)));
    EXPECT_EQ(GetDialogBaseUnitsForWindow(nullptr), static_cast<DWORD>(sys));
}

TEST_F(DialogUnitsTest, AFontGivesUnitsFromItsAlphabetWidthAndHeight)
{
    CFont small, large;
    small.CreatePointFont(80, "Arial");
    large.CreatePointFont(200, "Arial");
    host->SetFont(&small, FALSE);
    DWORD a = GetDialogBaseUnitsForWindow(host);
    host->SetFont(&large, FALSE);
    DWORD b = GetDialogBaseUnitsForWindow(host);
    EXPECT_GE(LOWORD(a), 1);
    EXPECT_GT(LOWORD(b), LOWORD(a));
    EXPECT_GT(HIWORD(b), HIWORD(a));
    EXPECT_EQ(DialogUnitsToPixels(4, 8, host), CSize(LOWORD(b), HIWORD(b)));
}

} // namespace
