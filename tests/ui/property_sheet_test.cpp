// The program's property sheets and wizards driven headless: the wizard's
// Back/Next/Finish rule, Finish as OK, a minimum page extent, Ctrl+Tab
// wrapping, the page keys over a focused combo box, Esc inside a multi-line
// edit, owned pages and the shutdown rule.
#include "ui/draw_utils.h"
#include "ui/my_property_sheet.h"

#include "platform/core/win_resource.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/modal_answers.h"
#include "platform/gui/tab_ctrl.h"

#include "platform/gui/win_app.h"
#include "platform/gui/window_api.h"
#include "platform/gui/window_qt.h"
#include "platform/gui/window_styles.h"
#include "tests/support/window_keys.h"
#include "tests/support/window_mouse.h"
#include "tests/support/window_pictures.h"
#include "tests/ui/ui_test_support.h"
#include "ui/help_popup_wnd.h"
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

const UINT kPageSmall = 7901, kPageLarge = 7902, kPageChoices = 7903;
const UINT kNotes = 7910, kBreed = 7911;

void RegisterPage(UINT id, int cx, int cy)
{
    DialogTemplateInfo info;
    info.style = DS_SETFONT | WS_CHILD | WS_CAPTION;
    info.cx = cx;
    info.cy = cy;
    info.caption = id == kPageSmall ? "&General" : "&Breeding";
    info.hasFont = true;
    info.faceName = "MS Sans Serif";
    DialogItemInfo notes;
    notes.className = "EDIT";
    notes.style = WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_TABSTOP;
    notes.x = 5;
    notes.y = 5;
    notes.cx = 80;
    notes.cy = 30;
    notes.id = kNotes;
    info.items.push_back(notes);
    static std::vector<std::vector<BYTE>> kept;
    kept.push_back(AfxBuildDialogTemplate(info));
    AfxRegisterResource(RT_DIALOG, id, kept.back().data(), static_cast<DWORD>(kept.back().size()));
}

// A page with a drop-down list of breeds, the second chosen.
void RegisterChoicesPage()
{
    DialogTemplateInfo info;
    info.style = DS_SETFONT | WS_CHILD | WS_CAPTION;
    info.cx = 120;
    info.cy = 60;
    info.caption = "&Choices";
    info.hasFont = true;
    info.faceName = "MS Sans Serif";
    DialogItemInfo breed;
    breed.className = "COMBOBOX";
    breed.style = WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    breed.x = 5;
    breed.y = 5;
    breed.cx = 80;
    breed.cy = 60;
    breed.id = kBreed;
    info.items.push_back(breed);
    static std::vector<BYTE> kept;
    kept = AfxBuildDialogTemplate(info);
    AfxRegisterResource(RT_DIALOG, kPageChoices, kept.data(), static_cast<DWORD>(kept.size()));
}

class PropertySheetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterPage(kPageSmall, 120, 60);
        RegisterPage(kPageLarge, 160, 80);
        RegisterChoicesPage();
    }
    void SetUp() override
    {
        AfxClearModalAnswers();
        g_bSuppressDialogs = FALSE;
    }
};

struct WizardState {
    BOOL back, next, finish;
    BOOL nextShown, finishShown;
};

WizardState ReadWizard(CWnd* sheet)
{
    AfxPumpUntilIdle();
    auto enabled = [sheet](UINT id) {
        HWND button = ::GetDlgItem(sheet->GetSafeHwnd(), id);
        return button != nullptr && ::IsWindowEnabled(button);
    };
    auto shown = [sheet](UINT id) { return ::IsWindowVisible(::GetDlgItem(sheet->GetSafeHwnd(), id)); };
    return {enabled(ID_WIZBACK), enabled(ID_WIZNEXT), enabled(ID_WIZFINISH), shown(ID_WIZNEXT), shown(ID_WIZFINISH)};
}

TEST_F(PropertySheetTest, WizardButtonsFollowThePagesAndFinishIsOK)
{
    CMyPropertySheet sheet("New ~Animal~");
    sheet.m_bOwnPages = TRUE;
    CMyPropertyPage* first = new CMyPropertyPage(kPageSmall);
    CMyPropertyPage* middle = new CMyPropertyPage(kPageLarge);
    CMyPropertyPage* last = new CMyPropertyPage(kPageSmall);
    first->m_bHasPrevious = FALSE;
    last->m_bHasNext = FALSE;
    sheet.AddPage(first);
    sheet.AddPage(middle);
    sheet.AddPage(last);
    sheet.SetWizardMode();
    EXPECT_EQ(&sheet, middle->GetSheet());
    std::vector<WizardState> states;
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        states.push_back(ReadWizard(wnd));
        ClickButton(wnd, ID_WIZNEXT);
        states.push_back(ReadWizard(wnd));
        ClickButton(wnd, ID_WIZNEXT);
        states.push_back(ReadWizard(wnd));
        EXPECT_EQ(last, sheet.m_pCurrentPage);
        ClickButton(wnd, ID_WIZFINISH);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(IDOK, sheet.DoModal());
    ASSERT_EQ(3u, states.size());
    EXPECT_FALSE(states[0].back);
    EXPECT_TRUE(states[0].next);
    EXPECT_FALSE(states[0].finish);
    EXPECT_TRUE(states[1].back);
    EXPECT_TRUE(states[1].next);
    EXPECT_TRUE(states[2].back);
    EXPECT_FALSE(states[2].next);
    EXPECT_TRUE(states[2].finish);
    // Finish takes the place of Next: one of the two shows at a time.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(states[i].nextShown, i < 2) << i;
        EXPECT_EQ(states[i].finishShown, i == 2) << i;
    }
}

TEST_F(PropertySheetTest, AWizardsButtonsSitUnderAnEtchedLineWithFinishWhereNextWas)
{
    CMyPropertySheet sheet("New ~Animal~");
    CMyPropertyPage first(kPageSmall), last(kPageLarge);
    first.m_bHasPrevious = FALSE;
    last.m_bHasNext = FALSE;
    sheet.AddPage(&first);
    sheet.AddPage(&last);
    sheet.SetWizardMode();
    CRect next, finish, page, cancel;
    QImage shown;
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        AfxPumpUntilIdle();
        next = GetWindowRectInParent(wnd->GetDlgItem(ID_WIZNEXT));
        ClickButton(wnd, ID_WIZNEXT);
        AfxPumpUntilIdle();
        finish = GetWindowRectInParent(wnd->GetDlgItem(ID_WIZFINISH));
        cancel = GetWindowRectInParent(wnd->GetDlgItem(IDCANCEL));
        page = GetWindowRectInParent(&last);
        shown = GrabPicture(*wnd, "wizard_last_page");
        return IDCANCEL;
    });
    sheet.DoModal();
    EXPECT_EQ(next, finish);
    ASSERT_FALSE(shown.isNull());
    // Between the page and the buttons: a shadow line with a highlight under it.
    COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW), light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    int x = shown.width() / 2, found = -1;
    for (int y = page.bottom; y < cancel.top && found < 0; ++y)
        if (shown.pixel(x, y) == qRgb(GetRValue(shadow), GetGValue(shadow), GetBValue(shadow)) &&
            shown.pixel(x, y + 1) == qRgb(GetRValue(light), GetGValue(light), GetBValue(light)))
            found = y;
    EXPECT_GE(found, 0) << "an etched line above the buttons";
    // The line runs across the sheet.
    if (found >= 0) {
        QRgb face = CommonColour(shown, QRect(0, cancel.top, 40, 10));
        EXPECT_GT(InkPixels(shown, QRect(0, found, shown.width(), 1), face, 20), shown.width() * 3 / 4);
    }
}

TEST_F(PropertySheetTest, SinglePageWizardShowsFinishAlone)
{
    CMyPropertySheet sheet("Import");
    CMyPropertyPage page(kPageSmall);
    page.m_bHasPrevious = page.m_bHasNext = FALSE;
    sheet.AddPage(&page);
    sheet.SetWizardMode();
    sheet.m_bFinishMeansOK = FALSE;
    WizardState state = {};
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        state = ReadWizard(wnd);
        sheet.PressWizardFinish();
        AfxPumpUntilIdle();
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(ID_WIZFINISH, sheet.DoModal());
    EXPECT_FALSE(state.back);
    EXPECT_FALSE(state.next);
    EXPECT_TRUE(state.finish);
}

TEST_F(PropertySheetTest, MinimumPageExtentEnlargesSheetAndEveryPage)
{
    CRect plainOk, plainSheet;
    {
        CMyPropertySheet sheet("Preferences");
        CMyPropertyPage a(kPageSmall), b(kPageLarge);
        sheet.AddPage(&a);
        sheet.AddPage(&b);
        AfxPushModalAnswer("", [&](CWnd* wnd) {
            wnd->GetWindowRect(&plainSheet);
            plainOk = GetWindowRectInParent(wnd->GetDlgItem(IDOK));
            return IDCANCEL;
        });
        sheet.DoModal();
    }
    CMyPropertySheet sheet("Preferences");
    CMyPropertyPage a(kPageSmall), b(kPageLarge);
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.m_bUseMinPageExtent = TRUE;
    sheet.m_nMinPageWidth = 600;
    sheet.m_nMinPageHeight = 400;
    CRect enlargedSheet, enlargedOk, pageA, pageB;
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        wnd->GetWindowRect(&enlargedSheet);
        enlargedOk = GetWindowRectInParent(wnd->GetDlgItem(IDOK));
        AfxPumpUntilIdle();
        a.GetWindowRect(&pageA);
        sheet.SetActivePage(1);
        sheet.ResizeActivePage();
        AfxPumpUntilIdle();
        b.GetWindowRect(&pageB);
        return IDCANCEL;
    });
    sheet.DoModal();
    EXPECT_EQ(600, pageA.Width());
    EXPECT_EQ(400, pageA.Height());
    EXPECT_EQ(600, pageB.Width());
    EXPECT_EQ(400, pageB.Height());
    int extraW = enlargedSheet.Width() - plainSheet.Width();
    int extraH = enlargedSheet.Height() - plainSheet.Height();
    EXPECT_GT(extraW, 0);
    EXPECT_GT(extraH, 0);
    EXPECT_EQ(plainOk.left + extraW, enlargedOk.left);
    EXPECT_EQ(plainOk.top + extraH, enlargedOk.top);
}

TEST_F(PropertySheetTest, MinimumPageExtentEnlargesWizardAndEveryPage)
{
    struct Shown {
        CRect sheet, next, cancel, pageA, pageB;
    };
    auto run = [](BOOL enlarge) {
        Shown shown;
        CMyPropertySheet sheet("New ~Animal~");
        CMyPropertyPage a(kPageSmall), b(kPageLarge);
        sheet.AddPage(&a);
        sheet.AddPage(&b);
        sheet.SetWizardMode();
        sheet.m_bUseMinPageExtent = enlarge;
        sheet.m_nMinPageWidth = 600;
        sheet.m_nMinPageHeight = 400;
        AfxPushModalAnswer("", [&](CWnd* wnd) {
            AfxPumpUntilIdle();
            wnd->GetWindowRect(&shown.sheet);
            shown.next = GetWindowRectInParent(wnd->GetDlgItem(ID_WIZNEXT));
            shown.cancel = GetWindowRectInParent(wnd->GetDlgItem(IDCANCEL));
            shown.pageA = GetWindowRectInParent(&a);
            ClickButton(wnd, ID_WIZNEXT);
            AfxPumpUntilIdle();
            shown.pageB = GetWindowRectInParent(&b);
            return IDCANCEL;
        });
        sheet.DoModal();
        return shown;
    };
    Shown plain = run(FALSE), enlarged = run(TRUE);
    // Without a minimum, the page area is the largest page's.
    EXPECT_EQ(plain.pageA.Size(), plain.pageB.Size());
    EXPECT_LT(plain.pageB.Width(), 600);
    for (const CRect& page : {enlarged.pageA, enlarged.pageB}) {
        EXPECT_EQ(plain.pageA.TopLeft(), page.TopLeft());
        EXPECT_EQ(600, page.Width());
        EXPECT_EQ(400, page.Height());
    }
    int extraW = 600 - plain.pageB.Width(), extraH = 400 - plain.pageB.Height();
    EXPECT_EQ(plain.sheet.Width() + extraW, enlarged.sheet.Width());
    EXPECT_EQ(plain.sheet.Height() + extraH, enlarged.sheet.Height());
    EXPECT_EQ(plain.next.TopLeft() + CPoint(extraW, extraH), enlarged.next.TopLeft());
    EXPECT_EQ(plain.cancel.TopLeft() + CPoint(extraW, extraH), enlarged.cancel.TopLeft());
}

TEST_F(PropertySheetTest, AMinimumSmallerThanThePagesLeavesThemBelowTheTabs)
{
    auto run = [](BOOL withMinimum, const char* picture) {
        std::vector<CRect> pages;
        QImage grabbed;
        CRect tab;
        CMyPropertySheet sheet("Print Options");
        CMyPropertyPage a(kPageSmall), b(kPageLarge);
        sheet.AddPage(&a);
        sheet.AddPage(&b);
        sheet.m_bUseMinPageExtent = withMinimum;
        sheet.m_nMinPageWidth = 10;
        sheet.m_nMinPageHeight = 10;
        AfxPushModalAnswer("", [&](CWnd* wnd) {
            AfxPumpUntilIdle();
            pages.push_back(GetWindowRectInParent(&a));
            CTabCtrl* tabs = sheet.GetTabControl();
            tabs->GetItemRect(0, &tab);
            tab.OffsetRect(GetWindowRectInParent(tabs).TopLeft());
            grabbed = GrabPicture(*wnd, picture);
            sheet.SetActivePage(1);
            AfxPumpUntilIdle();
            pages.push_back(GetWindowRectInParent(&b));
            sheet.SetActivePage(0);
            AfxPumpUntilIdle();
            pages.push_back(GetWindowRectInParent(&a));
            return IDCANCEL;
        });
        sheet.DoModal();
        return std::make_tuple(pages, grabbed, tab);
    };
    auto [plainPages, plainPicture, plainTab] = run(FALSE, "sheet_plain");
    auto [pages, picture, tab] = run(TRUE, "sheet_small_minimum");
    EXPECT_EQ(plainPages, pages) << "nothing to enlarge: the pages stay where the sheet put them";
    for (const CRect& page : pages)
        EXPECT_GE(page.top, tab.bottom) << "a page never covers the tab strip";
    // The first tab's caption shows in the picture.
    ASSERT_FALSE(picture.isNull());
    QRect caption(tab.left + 2, tab.top + 2, tab.Width() - 4, tab.Height() - 4);
    EXPECT_GT(InkPixels(picture, caption), 15);
    // The page area is framed: lines left of, right of and under the page.
    const CRect& page = pages.front();
    QRgb face = CommonColour(picture, QRect(page.left, page.top, page.Width(), page.Height()));
    int middle = page.CenterPoint().y;
    EXPECT_GT(InkPixels(picture, QRect(page.left - 4, middle - 10, 4, 20), face, 20), 15) << "left";
    EXPECT_GT(InkPixels(picture, QRect(page.right, middle - 10, 4, 20), face, 20), 15) << "right";
}

TEST_F(PropertySheetTest, ASheetOpensWithThePagesFirstControlFocusedAndTabGoesRound)
{
    CMyPropertySheet sheet("Preferences");
    CMyPropertyPage a(kPageSmall), b(kPageLarge);
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    int first = 0;
    std::vector<HWND> visited;
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        first = ::GetDlgCtrlID(::GetFocus());
        QCoreApplication::processEvents(); // the sheet shows and takes the focus
        for (int i = 0; i < 4; ++i) {
            QWidget* focus = QApplication::focusWidget();
            if (focus == nullptr)
                break;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
            QCoreApplication::sendEvent(focus, &press);
            visited.push_back(::GetFocus());
        }
        EXPECT_EQ(visited,
                  (std::vector<HWND>{wnd->GetDlgItem(IDOK)->GetSafeHwnd(), wnd->GetDlgItem(IDCANCEL)->GetSafeHwnd(),
                                     sheet.GetTabControl()->GetSafeHwnd(), a.GetDlgItem(kNotes)->GetSafeHwnd()}))
            << "OK, Cancel, the tabs and round to the page; never the sheet or the page itself";
        return IDCANCEL;
    });
    sheet.DoModal();
    EXPECT_EQ(first, static_cast<int>(kNotes)) << "the page's first tab stop";
}

// A page's controls keep their help texts, and Shift+F1 then a click on one shows its
// whole text in the help popup.
TEST_F(PropertySheetTest, ShiftF1ThenAClickOnAPagesControlShowsItsHelpPopup)
{
    CMyPropertySheet sheet("Preferences");
    CMyPropertyPage page(kPageSmall);
    sheet.AddPage(&page);
    CString shown;
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        page.m_toolTip.SetDlgItemToolText(&page, kNotes, "Notes about the ~Animal~\r\nKept with the record");
        HWND ok = ::GetDlgItem(wnd->GetSafeHwnd(), IDOK);
        QWidget* notes = QtWidgetFromHwnd(page.GetDlgItem(kNotes)->GetSafeHwnd());
        QTimer::singleShot(20, [notes]() { ClickWidget(notes); });
        PressKeyOn(QtWidgetFromHwnd(ok), Qt::Key_F1, Qt::ShiftModifier);
        PumpEventsFor(100);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                if (auto* popup = dynamic_cast<CHelpPopupWnd*>(CWnd::FromHandlePermanent(QtHwndFromWidget(top)))) {
                    shown = popup->m_strText;
                    popup->SendMessage(WM_CLOSE);
                }
        return IDCANCEL;
    });
    sheet.DoModal();
    EXPECT_NE(-1, shown.Find("Kept with the record"));
    EXPECT_EQ(-1, shown.Find('~'));
}

TEST_F(PropertySheetTest, CtrlTabWrapsAroundTheTabs)
{
    CMyPropertySheet sheet("Preferences");
    CMyPropertyPage a(kPageSmall), b(kPageLarge), c(kPageSmall);
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.AddPage(&c);
    std::vector<int> seen;
    AfxPushModalAnswer("", [&](CWnd*) {
        EXPECT_TRUE(sheet.SwitchTab(TRUE));
        seen.push_back(sheet.GetActiveIndex());
        EXPECT_TRUE(sheet.SwitchTab(FALSE));
        seen.push_back(sheet.GetActiveIndex());
        EXPECT_TRUE(sheet.SwitchTab(FALSE));
        seen.push_back(sheet.GetActiveIndex());
        return IDCANCEL;
    });
    sheet.DoModal();
    EXPECT_EQ((std::vector<int>{2, 0, 1}), seen);
}

class CChoicesPage : public CMyPropertyPage {
public:
    CChoicesPage() : CMyPropertyPage(kPageChoices) {}
    BOOL OnInitDialog() override
    {
        const BOOL bFocus = CMyPropertyPage::OnInitDialog();
        auto* pBreed = static_cast<CComboBox*>(GetDlgItem(kBreed));
        for (const char* text : {"Whippet", "Beagle", "Collie"})
            pBreed->AddString(text);
        pBreed->SetCurSel(1);
        return bFocus;
    }
};

// Ctrl+Page Down and Ctrl+Page Up turn the pages as Ctrl+Tab and Ctrl+Shift+Tab do, with the
// focus in a page's combo box too, whose choice stays as it was.
TEST_F(PropertySheetTest, CtrlPageDownAndUpTurnThePagesOverAFocusedComboBox)
{
    const struct {
        int key;
        int modifiers;
        int page; // turned to from the first of three
    } keys[] = {
        {Qt::Key_PageDown, Qt::ControlModifier, 1},
        {Qt::Key_PageUp, Qt::ControlModifier, 2},
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(testing::Message() << "key " << k.key);
        CMyPropertySheet sheet("Preferences");
        CChoicesPage choices;
        CMyPropertyPage a(kPageSmall), b(kPageLarge);
        sheet.AddPage(&choices);
        sheet.AddPage(&a);
        sheet.AddPage(&b);
        int nTurnedTo = -1, nChoice = -1;
        AfxPushModalAnswer("", [&](CWnd*) {
            QCoreApplication::processEvents();
            CWnd* pBreed = choices.GetDlgItem(kBreed);
            pBreed->SetFocus();
            PressKeyOn(QtWidgetFromHwnd(pBreed->GetSafeHwnd()), k.key, k.modifiers);
            nTurnedTo = sheet.GetActiveIndex();
            nChoice = static_cast<CComboBox*>(pBreed)->GetCurSel();
            return IDCANCEL;
        });
        sheet.DoModal();
        EXPECT_EQ(k.page, nTurnedTo);
        EXPECT_EQ(1, nChoice) << "the combo box keeps its choice";
    }
}

TEST_F(PropertySheetTest, EscapeInMultiLineEditCancelsUnlessCancelIsDisabled)
{
    for (BOOL cancelDisabled : {FALSE, TRUE}) {
        CMyPropertySheet sheet("Notes");
        CMyPropertyPage page(kPageSmall);
        sheet.AddPage(&page);
        BOOL stillOpen = FALSE;
        AfxPushModalAnswer("", [&](CWnd* wnd) {
            if (cancelDisabled)
                wnd->GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
            HWND notes = ::GetDlgItem(page.GetSafeHwnd(), kNotes);
            MSG esc = {notes, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
            page.PreTranslateMessage(&esc);
            AfxPumpUntilIdle();
            stillOpen = ::IsWindow(wnd->GetSafeHwnd()) && (sheet.m_nFlags & WF_CONTINUEMODAL);
            if (stillOpen)
                return IDOK;
            return AFX_MODAL_KEEP_OPEN;
        });
        INT_PTR result = sheet.DoModal();
        if (cancelDisabled) {
            EXPECT_TRUE(stillOpen);
            EXPECT_EQ(IDOK, result);
        } else {
            EXPECT_FALSE(stillOpen);
            EXPECT_EQ(IDCANCEL, result);
        }
    }
}

class CCountedPage : public CMyPropertyPage {
public:
    explicit CCountedPage(int* deaths) : CMyPropertyPage(kPageSmall), m_pDeaths(deaths) {}
    ~CCountedPage() override { ++*m_pDeaths; }
    int* m_pDeaths;
};

TEST_F(PropertySheetTest, OwnedPagesDieWithTheSheetOthersDoNot)
{
    int deaths = 0;
    {
        CMyPropertySheet sheet("Owner");
        sheet.m_bOwnPages = TRUE;
        sheet.AddPage(new CCountedPage(&deaths));
        sheet.AddPage(new CCountedPage(&deaths));
    }
    EXPECT_EQ(2, deaths);
    CCountedPage kept(&deaths);
    {
        CMyPropertySheet sheet("Not owner");
        sheet.AddPage(&kept);
    }
    EXPECT_EQ(2, deaths);
}

TEST_F(PropertySheetTest, SuppressedWhileTheSessionEnds)
{
    CMyPropertySheet sheet("Anything");
    CMyPropertyPage page(kPageSmall);
    sheet.AddPage(&page);
    g_bSuppressDialogs = TRUE;
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    g_bSuppressDialogs = FALSE;

    BOOL answer = FALSE;
    AfxPushModalAnswer("", [&](CWnd*) {
        sheet.OnQueryEndSession(&answer);
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    EXPECT_TRUE(answer);
    EXPECT_TRUE(g_bSuppressDialogs);
    g_bSuppressDialogs = FALSE;
}

TEST_F(PropertySheetTest, CaptionsStoredBeforeAndAfterTheWindow)
{
    CMyPropertySheet sheet("Old");
    CMyPropertyPage page(kPageSmall), other(kPageLarge);
    page.SetSheetCaptionF("%s", "Sire");
    EXPECT_TRUE(page.m_psp.dwFlags & PSP_USETITLE);
    sheet.AddPage(&page);
    sheet.AddPage(&other);
    sheet.SetStoredCaptionF("Pedigree of %s", "Bella");
    CString caption, tab;
    AfxPushModalAnswer("", [&](CWnd* wnd) {
        wnd->GetWindowText(caption);
        page.SetSheetCaptionF("Dam %d", 2);
        char text[80] = "";
        TCITEM item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 79;
        sheet.GetTabControl()->GetItem(0, &item);
        tab = text;
        return IDCANCEL;
    });
    sheet.DoModal();
    EXPECT_STREQ("Pedigree of Bella", caption);
    EXPECT_STREQ("Dam 2", tab);
    EXPECT_EQ(kPageSmall, GetPropertyPageResourceId(&page));
}

} // namespace
