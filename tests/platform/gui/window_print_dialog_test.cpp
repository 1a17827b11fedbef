// The print and page set-up dialogs, answered by the scripted-answer hook.
#include "window_test_support.h"

#include "platform/core/system_profile.h"
#include "platform/gui/printers.h"

#include "tests/support/window_pictures.h"

#include <vector>

namespace {

using PrintDialogTest = WindowTest;

// The printer choice a dialog leaves belongs to its caller, who frees it.
class CChoiceOwner {
public:
    // The members refer to the dialog's own handle fields rather than copying them, so the
    // destructor frees whatever the dialog holds when the test ends, not what it held when this
    // object was made.
    CChoiceOwner(HGLOBAL& devMode, HGLOBAL& devNames) : m_devMode(devMode), m_devNames(devNames) {}
    // Each test declares this object after its dialog, so it is destroyed first and the referenced
    // fields still exist. A test must not free either handle itself, or it would be freed twice.
    ~CChoiceOwner()
    {
        // The braces read both fields at this moment; a handle the dialog did not fill in is null
        // and is skipped.
        for (HGLOBAL h : {m_devMode, m_devNames})
            if (h != nullptr)
                ::GlobalFree(h);
    }
    // A copy would refer to the same two fields and free their handles a second time.
    CChoiceOwner(const CChoiceOwner&) = delete;
    CChoiceOwner& operator=(const CChoiceOwner&) = delete;

private:
    HGLOBAL& m_devMode;
    HGLOBAL& m_devNames;
};

int PdfIndex(CWnd* pDlg)
{
    // The search starts at the top of the list (-1) and compares whole names. A missing printer
    // gives -1 as well, and SetCurSel would then clear the selection instead of choosing a
    // printer.
    auto* pCombo = static_cast<CComboBox*>(pDlg->GetDlgItem(IDC_PD_PRINTER));
    return pCombo->FindStringExact(-1, PDF_PRINTER_NAME);
}

TEST_F(PrintDialogTest, PrintDialogGivesPrinterRangeAndCopies)
{
    // FALSE asks for the print dialog rather than the printer set-up one. It opens on "all pages",
    // so the page range read back at the end can only come from the answer below.
    CPrintDialog dlg(FALSE, PD_ALLPAGES | PD_NOSELECTION);
    const CChoiceOwner choice(dlg.m_pd.hDevMode, dlg.m_pd.hDevNames);
    // These limits are what the range typed below is checked against; the refusal's text names
    // both of them.
    dlg.m_pd.nMinPage = 1;
    dlg.m_pd.nMaxPage = 4;
    bool refusedBadRange = false;
    // The answer is queued before DoModal, which does not return until the dialog closes. It
    // captures by reference, so what it sees can be checked afterwards.
    AfxPushModalAnswer("Print", [&](CWnd* pWnd) {
        static_cast<CComboBox*>(pWnd->GetDlgItem(IDC_PD_PRINTER))->SetCurSel(PdfIndex(pWnd));
        // The first two ids bound the radio group, the third is the button to check; the others in
        // the group are cleared.
        pWnd->CheckRadioButton(IDC_PD_ALL, IDC_PD_PAGES, IDC_PD_PAGES);
        pWnd->SetDlgItemText(IDC_PD_FROM, "3");
        pWnd->SetDlgItemText(IDC_PD_TO, "9");
        // The message box opens inside the SendMessage below, which returns only once the box is
        // answered, so its answer has to be queued first.
        AfxPushModalAnswer("page range between 1 and 4", IDOK);
        // First try: 9 is above the highest page, 4, so the OK is refused and the dialog stays.
        pWnd->SendMessage(WM_COMMAND, IDOK);
        refusedBadRange = ::IsWindowVisible(pWnd->m_hWnd) != FALSE;
        pWnd->SetDlgItemText(IDC_PD_TO, "4");
        pWnd->SetDlgItemText(IDC_PD_COPIES, "2");
        // Second try: 3 to 4 lies within 1 to 4, so this OK closes the dialog. The handler then
        // returns AFX_MODAL_KEEP_OPEN, which leaves the result to that OK.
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
    // The device context belongs to the caller, which is why it is deleted right after the check.
    EXPECT_NE(dlg.GetPrinterDC(), nullptr);
    ::DeleteDC(dlg.GetPrinterDC());
}

TEST_F(PrintDialogTest, CancelledPrintDialogChangesNothing)
{
    CPrintDialog dlg(FALSE);
    const CChoiceOwner choice(dlg.m_pd.hDevMode, dlg.m_pd.hDevNames);
    AfxPushModalAnswer("Print", IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Checked before GetDefaults, which fills in the printer; the handles it leaves are freed by
    // the owner above.
    EXPECT_EQ(dlg.m_pd.hDevNames, nullptr);
    EXPECT_TRUE(dlg.GetDefaults()); // the default printer without a dialog
    EXPECT_FALSE(dlg.GetDeviceName().IsEmpty());
}

TEST_F(PrintDialogTest, PageSetupGivesOrientationMarginsAndPaper)
{
    // The flag sets the unit of the stored margins: 15 typed as millimetres comes back as 1500.
    CPageSetupDialog dlg(PSD_INHUNDREDTHSOFMILLIMETERS);
    const CChoiceOwner choice(dlg.m_psd.hDevMode, dlg.m_psd.hDevNames);
    AfxPushModalAnswer("Page Setup", [](CWnd* pWnd) {
        static_cast<CComboBox*>(pWnd->GetDlgItem(IDC_PD_PRINTER))->SetCurSel(PdfIndex(pWnd));
        pWnd->CheckRadioButton(IDC_PSD_PORTRAIT, IDC_PSD_LANDSCAPE, IDC_PSD_LANDSCAPE);
        pWnd->SetDlgItemText(IDC_PSD_LEFT, "15");
        pWnd->SendMessage(WM_COMMAND, IDOK);
        return AFX_MODAL_KEEP_OPEN;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    CRect margins;
    dlg.GetMargins(&margins, nullptr);
    EXPECT_EQ(margins.left, 1500);
    // The top margin was not typed, so it keeps the default of one inch: 25.4 mm, stored as 2540.
    EXPECT_EQ(margins.top, 2540);
    // GetDevMode locks the memory block; the GlobalUnlock below balances it before the owner frees
    // the handle.
    LPDEVMODE dm = dlg.GetDevMode();
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
    ::GlobalUnlock(dlg.m_psd.hDevMode);
    CSize paper = dlg.GetPaperSize();
    EXPECT_GT(paper.cx, paper.cy); // landscape
}

// Margins show in the unit the caller keeps them in, named in the group's
// title, with the locale's decimal separator; typed values read back.
TEST_F(PrintDialogTest, PageSetupShowsMarginsInMillimetresOrInches)
{
    // Each row pairs a unit and a decimal separator with the texts expected on screen and the
    // number stored: 12.5 mm is 1250 hundredths of a millimetre, 0.75 inch is 750 thousandths.
    const struct {
        DWORD unit;
        const char* decimal;
        const char* title;
        const char* shown; // the one-inch default margin
        const char* typed;
        LONG stored;
    } cases[] = {
        {PSD_INHUNDREDTHSOFMILLIMETERS, ".", "Margins (millimeters)", "25.4", "12.5", 1250},
        {PSD_INHUNDREDTHSOFMILLIMETERS, ",", "Margins (millimeters)", "25,4", "12,5", 1250},
        {PSD_INTHOUSANDTHSOFINCHES, ".", "Margins (inches)", "1", "0.75", 750},
        {PSD_INTHOUSANDTHSOFINCHES, ".", "Margins (inches)", "1", "2", 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The separator is set before the dialog is made, and it outlives the round; the profile
        // is reset after the loop.
        AfxSetSystemProfileValue("intl", "sDecimal", c.decimal);
        CPageSetupDialog dlg(c.unit);
        const CChoiceOwner choice(dlg.m_psd.hDevMode, dlg.m_psd.hDevNames);
        CString shown, title;
        AfxPushModalAnswer("Page Setup", [&](CWnd* pWnd) {
            pWnd->GetDlgItemText(IDC_PSD_TOP, shown);
            // The group's title is found by its text: the children are walked in turn and the one
            // whose text begins with "Margins" is kept.
            for (CWnd* child = pWnd->GetWindow(GW_CHILD); child != nullptr; child = child->GetNextWindow())
                if (CString text; child->GetWindowText(text), text.Find("Margins") == 0)
                    title = text;
            pWnd->SetDlgItemText(IDC_PSD_BOTTOM, c.typed);
            pWnd->SendMessage(WM_COMMAND, IDOK);
            return AFX_MODAL_KEEP_OPEN;
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(shown, CString(c.shown));
        EXPECT_EQ(title, CString(c.title));
        CRect margins;
        dlg.GetMargins(&margins, nullptr);
        EXPECT_EQ(margins.bottom, c.stored);
        // One inch is 2540 in the one unit and 1000 in the other, so changing the bottom margin
        // must leave this as it was.
        EXPECT_EQ(margins.top, (c.unit & PSD_INHUNDREDTHSOFMILLIMETERS) ? 2540 : 1000) << "unchanged";
    }
    AfxResetSystemProfile();
}

TEST_F(PrintDialogTest, AMarginThatIsNoNumberIsRefused)
{
    CPageSetupDialog dlg(PSD_INHUNDREDTHSOFMILLIMETERS);
    bool stayedOpen = false;
    AfxPushModalAnswer("Page Setup", [&](CWnd* pWnd) {
        // Nothing at all, letters, two separators, a minus sign and a number followed by a unit:
        // each must be refused by itself, so each round queues its own message box answer before
        // pressing OK.
        for (const char* bad : {"", "abc", "1.2.3", "-5", "12 mm"}) {
            pWnd->SetDlgItemText(IDC_PSD_RIGHT, bad);
            AfxPushModalAnswer("Enter a margin of 0 or more millimeters, such as 1.5.", IDOK);
            pWnd->SendMessage(WM_COMMAND, IDOK);
        }
        stayedOpen = ::IsWindowVisible(pWnd->m_hWnd) != FALSE;
        return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(stayedOpen);
}

// What the user sees: every label whole, the page range with its labels.
TEST_F(PrintDialogTest, LabelsOfThePrintDialogsShowWhole)
{
    // The rectangle is in the dialog's client coordinates and is later used directly as a place in
    // the picture. QImage shares its pixels between copies, so keeping one with each label costs
    // little.
    struct Seen {
        CString text;
        CRect rect;
        QImage picture;
    };
    auto labelsOf = [](CWnd* pWnd, const char* picture) {
        std::vector<Seen> seen;
        QImage shown = GrabPicture(*pWnd, picture);
        for (CWnd* child = pWnd->GetWindow(GW_CHILD); child != nullptr; child = child->GetNextWindow()) {
            char name[32] = "";
            ::GetClassName(child->m_hWnd, name, sizeof name);
            // Only static controls are collected; the texts of buttons, check boxes and group
            // boxes are not.
            if (CString(name).CompareNoCase("Static") != 0)
                continue;
            Seen s;
            child->GetWindowText(s.text);
            child->GetWindowRect(&s.rect);
            pWnd->ScreenToClient(&s.rect);
            s.picture = shown;
            seen.push_back(s);
        }
        return seen;
    };
    std::vector<Seen> labels;
    CPageSetupDialog setup(PSD_INHUNDREDTHSOFMILLIMETERS);
    AfxPushModalAnswer("Page Setup", [&](CWnd* pWnd) {
        labels = labelsOf(pWnd, "page_setup");
        return IDCANCEL;
    });
    setup.DoModal();
    CPrintDialog print(FALSE);
    AfxPushModalAnswer("Print", [&](CWnd* pWnd) {
        std::vector<Seen> more = labelsOf(pWnd, "print");
        labels.insert(labels.end(), more.begin(), more.end());
        // The page range reads "Pages from [ ] to [ ]".
        auto before = [&](UINT id, const char* text) {
            CRect edit;
            pWnd->GetDlgItem(id)->GetWindowRect(&edit);
            pWnd->ScreenToClient(&edit);
            // A label counts when it ends at or before the edit's left side, starts at most 40
            // pixels to the left of it, and overlaps it in height. For an edit at x = 100, it must
            // start at 60 or later and end by 100.
            for (const Seen& s : more)
                if (s.text == text && s.rect.right <= edit.left && s.rect.left >= edit.left - 40 &&
                    s.rect.top < edit.bottom && s.rect.bottom > edit.top)
                    return true;
            return false;
        };
        EXPECT_TRUE(before(IDC_PD_FROM, "&from:"));
        EXPECT_TRUE(before(IDC_PD_TO, "&to:"));
        return IDCANCEL;
    });
    print.DoModal();
    ASSERT_FALSE(labels.empty());
    for (const Seen& s : labels) {
        SCOPED_TRACE(static_cast<LPCTSTR>(s.text));
        ASSERT_FALSE(s.picture.isNull());
        QRect area(s.rect.left, s.rect.top, s.rect.Width(), s.rect.Height());
        std::vector<int> columns;
        // The commonest colour in the label's area is taken as its background; pixels that differ
        // from it count as ink.
        QRgb face = CommonColour(s.picture, area);
        // The label is scanned in strips one pixel wide, left to right, so the last entry is the
        // rightmost column with ink.
        for (int x = area.left(); x <= area.right(); ++x)
            if (InkPixels(s.picture, QRect(x, area.top(), 1, area.height()), face) > 0)
                columns.push_back(x);
        ASSERT_FALSE(columns.empty()) << "the label shows";
        // QRect::right() is the last column inside the area: a label 50 wide at x = 0 has right()
        // 49, so its ink must end at 48 or before. Ink in the last column would suggest a cut
        // letter.
        EXPECT_LT(columns.back(), area.right()) << "and is not cut on the right";
    }
}

} // namespace
