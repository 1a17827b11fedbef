// The print and page set-up dialogs, answered by the scripted-answer hook.
#include "window_test_support.h"

#include "platform/gui/printers.h"

namespace {

using PrintDialogTest = WindowTest;

int PdfIndex(CWnd* pDlg)
{
    auto* pCombo = static_cast<CComboBox*>(pDlg->GetDlgItem(IDC_PD_PRINTER));
    return pCombo->FindStringExact(-1, PDF_PRINTER_NAME);
}

TEST_F(PrintDialogTest, PrintDialogGivesPrinterRangeAndCopies)
{
    CPrintDialog dlg(FALSE, PD_ALLPAGES | PD_NOSELECTION);
    dlg.m_pd.nMinPage = 1;
    dlg.m_pd.nMaxPage = 4;
    bool refusedBadRange = false;
    AfxPushModalAnswer("Print", [&](CWnd* pWnd) {
        static_cast<CComboBox*>(pWnd->GetDlgItem(IDC_PD_PRINTER))->SetCurSel(PdfIndex(pWnd));
        pWnd->CheckRadioButton(IDC_PD_ALL, IDC_PD_PAGES, IDC_PD_PAGES);
        pWnd->SetDlgItemText(IDC_PD_FROM, "3");
        pWnd->SetDlgItemText(IDC_PD_TO, "9");
        AfxPushModalAnswer("page range between 1 and 4", IDOK);
        pWnd->SendMessage(WM_COMMAND, IDOK);
        refusedBadRange = ::IsWindowVisible(pWnd->m_hWnd) != FALSE;
        pWnd->SetDlgItemText(IDC_PD_TO, "4");
        pWnd->SetDlgItemText(IDC_PD_COPIES, "2");
        pWnd->SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(refusedBadRange);
    EXPECT_EQ(dlg.GetDeviceName(), CString(PDF_PRINTER_NAME));
    EXPECT_TRUE(dlg.PrintRange());
    EXPECT_EQ(dlg.GetFromPage(), 3);
    EXPECT_EQ(dlg.GetToPage(), 4);
    EXPECT_EQ(dlg.m_pd.nCopies, 2);
    EXPECT_NE(dlg.GetPrinterDC(), nullptr);
    ::DeleteDC(dlg.GetPrinterDC());
}

TEST_F(PrintDialogTest, CancelledPrintDialogChangesNothing)
{
    CPrintDialog dlg(FALSE);
    AfxPushModalAnswer("Print", IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_pd.hDevNames, nullptr);
    EXPECT_TRUE(dlg.GetDefaults()); // the default printer without a dialog
    EXPECT_FALSE(dlg.GetDeviceName().IsEmpty());
}

TEST_F(PrintDialogTest, PageSetupGivesOrientationMarginsAndPaper)
{
    CPageSetupDialog dlg(PSD_INHUNDREDTHSOFMILLIMETERS);
    AfxPushModalAnswer("Page Setup", [](CWnd* pWnd) {
        static_cast<CComboBox*>(pWnd->GetDlgItem(IDC_PD_PRINTER))->SetCurSel(PdfIndex(pWnd));
        pWnd->CheckRadioButton(IDC_PSD_PORTRAIT, IDC_PSD_LANDSCAPE, IDC_PSD_LANDSCAPE);
        pWnd->SetDlgItemText(IDC_PSD_LEFT, "1500");
        pWnd->SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    CRect margins;
    dlg.GetMargins(&margins, nullptr);
    EXPECT_EQ(margins.left, 1500);
    EXPECT_EQ(margins.top, 2540);
    LPDEVMODE dm = dlg.GetDevMode();
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
    ::GlobalUnlock(dlg.m_psd.hDevMode);
    CSize paper = dlg.GetPaperSize();
    EXPECT_GT(paper.cx, paper.cy); // landscape
}

} // namespace
