// Dialogs from templates: layout in dialog units, data exchange and
// validation, owner-drawn list boxes and nested modal dialogs answered by
// the scripted-answer hook.
#include "window_test_support.h"

#include "platform/gui/window_table_qt.h"
#include "tests/support/window_pictures.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPushButton>

#include <map>

namespace {

// The tests address dialogs and controls by number, so an id changed here has to change in the
// test bodies too. Each dialog has its own caption, because the scripted answers find a window by
// a piece of its title. Two ids matter for their value: 33000 lies above 0x8000 (32768) and so
// counts as a command, and 57670 is the button the help test looks up as ID_HELP.
const char kScript[] = R"(
#define IDD_PERSON 7100
#define IDC_NAME 7101
#define IDC_KIND 7102
#define IDC_MALE 7103
#define IDC_FEMALE 7104
#define IDC_ALIVE 7105
#define IDC_AGE 7106
#define IDD_DRAWN 7110
#define IDC_DRAWN 7111
#define IDD_OUTER 7120
#define IDD_INNER 7121
#define IDD_HELPED 7130

IDD_PERSON DIALOGEX 0, 0, 200, 120
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Person ~Details~"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT "&Name:", IDC_STATIC, 7, 9, 30, 8
    EDITTEXT IDC_NAME, 40, 7, 100, 12, ES_AUTOHSCROLL
    LISTBOX IDC_KIND, 7, 24, 80, 40, LBS_SORT | WS_VSCROLL | WS_TABSTOP
    CONTROL "Male", IDC_MALE, "Button", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 100, 26, 40, 10
    CONTROL "Female", IDC_FEMALE, "Button", BS_AUTORADIOBUTTON, 100, 38, 40, 10
    AUTOCHECKBOX "Alive", IDC_ALIVE, 100, 52, 40, 10, WS_GROUP
    EDITTEXT IDC_AGE, 40, 70, 30, 12
    DEFPUSHBUTTON "OK", IDOK, 86, 100, 50, 14, WS_GROUP
    PUSHBUTTON "Cancel", IDCANCEL, 143, 100, 50, 14
END

IDD_DRAWN DIALOGEX 0, 0, 120, 80
STYLE WS_POPUP | WS_CAPTION
CAPTION "Drawn"
FONT 8, "MS Sans Serif"
BEGIN
    LISTBOX IDC_DRAWN, 5, 5, 110, 40, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL
    CONTROL "Drawn button", 7112, "Button", BS_OWNERDRAW | WS_TABSTOP, 5, 48, 50, 14
    CONTROL "", 7113, "Static", SS_OWNERDRAW, 60, 48, 50, 14
    COMBOBOX 7114, 5, 64, 110, 60, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS
END

IDD_OUTER DIALOG 0, 0, 100, 40
STYLE WS_POPUP | WS_CAPTION
CAPTION "Outer box"
FONT 8, "MS Sans Serif"
BEGIN
    DEFPUSHBUTTON "OK", IDOK, 5, 20, 40, 14
    PUSHBUTTON "Hidden", 7122, 50, 20, 40, 14, NOT WS_VISIBLE
END

IDD_HELPED DIALOG 0, 0, 200, 40
STYLE WS_POPUP | WS_CAPTION
CAPTION "Helped box"
FONT 8, "MS Sans Serif"
BEGIN
    PUSHBUTTON "Left", 7131, 5, 5, 40, 14
    DEFPUSHBUTTON "OK", IDOK, 36, 22, 50, 14
    PUSHBUTTON "Cancel", IDCANCEL, 91, 22, 50, 14
    PUSHBUTTON "&Help", 57670, 146, 22, 50, 14
END

IDD_INNER DIALOG 0, 0, 100, 40
STYLE WS_POPUP | WS_CAPTION
CAPTION "Inner box"
FONT 8, "MS Sans Serif"
BEGIN
    DEFPUSHBUTTON "OK", IDOK, 5, 20, 40, 14
END

7140 DIALOG 0, 0, 150, 40
STYLE WS_POPUP | WS_CAPTION
CAPTION "Asked box"
FONT 8, "MS Sans Serif"
BEGIN
    DEFPUSHBUTTON "OK", IDOK, 5, 20, 40, 14
    PUSHBUTTON "Cancel", IDCANCEL, 50, 20, 40, 14
    PUSHBUTTON "Shared", 33000, 95, 20, 40, 14
END
)";

// The members are both the starting values and the place where results land: DoDataExchange copies
// them to the controls on opening and back on saving. The defaults differ from what an untouched
// control would show, so a load that did nothing is noticed.
class CPersonDlg : public CDialog {
public:
    CPersonDlg() : CDialog(7100) {}
    CString m_name = "Rex";
    CString m_kind = "Dog";
    int m_sex = 1;
    int m_alive = 1;
    int m_age = 3;
    int m_nInitKinds = 0;

    // The list is filled before the base class runs, because CDialog::OnInitDialog does the first
    // data exchange. With the strings added afterwards, DDX_LBString would find no "Dog" to
    // select.
    BOOL OnInitDialog() override
    {
        CListBox* pList = static_cast<CListBox*>(GetDlgItem(7102));
        for (const char* k : {"Horse", "Dog", "Cat"})
            pList->AddString(k);
        m_nInitKinds = pList->GetCount();
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 7101, m_name);
        DDX_LBString(pDX, 7102, m_kind);
        // DDX_Radio is given the first button of the group, the one with WS_GROUP, and exchanges a
        // zero-based position: 0 is 7103 and 1 is 7104. The group ends at the check box, which has
        // WS_GROUP itself.
        DDX_Radio(pDX, 7103, m_sex);
        DDX_Check(pDX, 7105, m_alive);
        DDX_Text(pDX, 7106, m_age);
        // The range check has to follow the exchange of the same control directly, since a failed
        // check puts the focus on the control exchanged last. Both ends are allowed: 0 and 40
        // pass, 99 does not.
        DDV_MinMaxInt(pDX, m_age, 0, 40);
    }
};

class DialogTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The script is registered once for the whole run, while SetUp runs before each test; the
        // static flag carries that over from one fixture object to the next.
        static bool registered = false;
        if (!registered) {
            RegisterScript(kScript);
            registered = true;
        }
        // The hook works on a copy of the resource text and returns it, so "Person ~Details~"
        // becomes "Person Details" and text without the token comes back unchanged. It is set anew
        // for each test, because TearDown takes it away.
        AfxSetResourceTextHook([](const CString& text) {
            CString t = text;
            t.Replace("~Details~", "Details");
            return t;
        });
    }
    void TearDown() override
    {
        // The hook is process-wide, so it is cleared here to keep it from changing the resource
        // texts of tests outside this fixture.
        AfxSetResourceTextHook(nullptr);
        WindowTest::TearDown();
    }
};

// Gives a control's rectangle in the client coordinates of its dialog, by way of screen
// coordinates. The control has to exist, as the result of GetDlgItem is used without a check.
RECT ChildRect(CWnd* pDlg, int id)
{
    CRect rc;
    pDlg->GetDlgItem(id)->GetWindowRect(&rc);
    pDlg->ScreenToClient(&rc);
    return rc;
}

// The expected pixels come from scaling each edge, not from scaling position and size apart, and
// the two can differ by rounding. With units of 6 x 13, the button at y 26 with height 10 runs
// from 42 (42.25) to 59 (58.5), which is 17 pixels, while 10 units alone would give 16.
TEST_F(DialogTest, ControlsSitWhereTheirDialogUnitsAndTheFontPutThem)
{
    CPersonDlg dlg;
    ASSERT_TRUE(dlg.Create(7100, nullptr));
    int bx = 0, by = 0;
    AfxGetDialogBaseUnits(dlg.m_hWnd, &bx, &by);
    // The dialog font's own units: the average width of the letters and the height.
    int fx = 0, fy = 0;
    LOGFONT lf{};
    // A negative height asks for the character height without internal leading, which is how point
    // sizes are meant. Here 8 * 96 / 72 is 10.67, rounded to 11, so lfHeight is -11.
    lf.lfHeight = -::MulDiv(8, 96, 72);
    strcpy(lf.lfFaceName, "MS Sans Serif");
    HFONT hf = ::CreateFontIndirect(&lf);
    AfxGetFontBaseUnits(hf, &fx, &fy);
    ::DeleteObject(hf);
    // The units taken from the open dialog have to equal those of a font made by hand from the
    // template's FONT line. The ranges after it catch the case where both agree on a nonsensical
    // value.
    EXPECT_EQ(bx, fx);
    EXPECT_EQ(by, fy);
    EXPECT_GE(bx, 5);
    EXPECT_LE(bx, 8);
    EXPECT_GE(by, 12);
    EXPECT_LE(by, 17);

    struct Case {
        int id, x, y, cx, cy;
    } cases[] = {{7101, 40, 7, 100, 12},  {7102, 7, 24, 80, 40},   {7103, 100, 26, 40, 10},
                 {7104, 100, 38, 40, 10}, {7105, 100, 52, 40, 10}, {IDOK, 86, 100, 50, 14}};
    for (const Case& c : cases) {
        RECT r = ChildRect(&dlg, c.id);
        EXPECT_EQ(r.left, ::MulDiv(c.x, bx, 4)) << c.id;
        EXPECT_EQ(r.top, ::MulDiv(c.y, by, 8)) << c.id;
        EXPECT_EQ(r.right, ::MulDiv(c.x + c.cx, bx, 4)) << c.id;
        if (c.id == 7102) {
            // A list box is as high as a whole number of its rows.
            int row = static_cast<int>(dlg.GetDlgItem(c.id)->SendMessage(LB_GETITEMHEIGHT));
            // The list may end above its template edge, but by less than one row. With a vertical
            // unit of 13 the edge is 64 * 13 / 8 = 104, so rows of 13 pixels allow a bottom from
            // 92 to 104.
            EXPECT_LE(r.bottom, ::MulDiv(c.y + c.cy, by, 8)) << c.id;
            EXPECT_GT(r.bottom, ::MulDiv(c.y + c.cy, by, 8) - row) << c.id;
        } else {
            EXPECT_EQ(r.bottom, ::MulDiv(c.y + c.cy, by, 8)) << c.id;
        }
    }
    CRect client;
    dlg.GetClientRect(&client);
    EXPECT_EQ(client.Width(), ::MulDiv(200, bx, 4));
    EXPECT_EQ(client.Height(), ::MulDiv(120, by, 8));
    // MapDialogRect has to use the same units as the layout: with a horizontal unit of 6, 20
    // becomes 30.
    RECT mapped{10, 10, 20, 20};
    dlg.MapDialogRect(&mapped);
    EXPECT_EQ(mapped.right, ::MulDiv(20, bx, 4));

    // Tokens in the caption were expanded by the initialisation.
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_EQ(caption, CString("Person Details"));
    dlg.DestroyWindow();
}

TEST_F(DialogTest, DialogFontsGiveTheBaseUnitsOfWindows)
{
    // 8-point dialog fonts at 96 dpi: 6 x 13 pixels, 1.5 x 1.625 a unit, so
    // that templates laid out on Windows fit; Arial keeps its own cell.
    struct Case {
        const char* face;
        int points, bx, by;
    } cases[] = {{"MS Shell Dlg", 8, 6, 13}, {"MS Sans Serif", 8, 6, 13}, {"Tahoma", 8, 6, 13}, {"Arial", 8, 6, 12}};
    for (const Case& c : cases) {
        LOGFONT lf{};
        lf.lfHeight = -::MulDiv(c.points, 96, 72);
        strcpy(lf.lfFaceName, c.face);
        HFONT hf = ::CreateFontIndirect(&lf);
        int bx = 0, by = 0;
        // The base units are measured from the font alone, without a dialog, so a failure here
        // points at the font and not at the layout.
        AfxGetFontBaseUnits(hf, &bx, &by);
        EXPECT_EQ(bx, c.bx) << c.face;
        EXPECT_EQ(by, c.by) << c.face;
        // The cell is the text metrics' height: ascent and descent.
        HDC hdc = ::CreateCompatibleDC(nullptr);
        // The previous font is kept so that it can be selected again before the clean-up; a font
        // still selected into a device context must not be deleted.
        HGDIOBJ old = ::SelectObject(hdc, hf);
        TEXTMETRIC tm{};
        ::GetTextMetrics(hdc, &tm);
        EXPECT_EQ(tm.tmHeight, c.by) << c.face;
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight) << c.face;
        ::SelectObject(hdc, old);
        ::DeleteDC(hdc);
        ::DeleteObject(hf);
    }
}

// Goes once round the exchange: Create loads the members into the controls, the test changes every
// control, and UpdateData(TRUE) reads them back into the members.
TEST_F(DialogTest, DataExchangeLoadsAndSavesValues)
{
    CPersonDlg dlg;
    ASSERT_TRUE(dlg.Create(7100, nullptr));
    CString text;
    dlg.GetDlgItemText(7101, text);
    EXPECT_EQ(text, CString("Rex"));
    // OnInitDialog adds Horse, Dog, Cat, but LBS_SORT orders them as Cat, Dog, Horse. That is why
    // "Dog" is found at index 1 and index 2, selected further down, is saved as "Horse".
    CListBox* pList = static_cast<CListBox*>(dlg.GetDlgItem(7102));
    ASSERT_EQ(pList->GetCount(), 3);
    pList->GetText(0, text);
    EXPECT_EQ(text, CString("Cat"));  // sorted
    EXPECT_EQ(pList->GetCurSel(), 1); // "Dog"
    // m_sex starts as 1, which marks the second button of the group, so 7103 is clear and 7104 is
    // set.
    EXPECT_EQ(dlg.IsDlgButtonChecked(7103), 0u);
    EXPECT_EQ(dlg.IsDlgButtonChecked(7104), 1u);
    EXPECT_EQ(dlg.IsDlgButtonChecked(7105), 1u);

    dlg.SetDlgItemText(7101, "Bella");
    pList->SetCurSel(2);
    // Clicking the other radio button of the group clears the first.
    dlg.GetDlgItem(7103)->SendMessage(BM_CLICK);
    EXPECT_EQ(dlg.IsDlgButtonChecked(7104), 0u);
    // The check box is set directly, as it belongs to no group and nothing else has to follow. The
    // radio button above needs a real click, because CheckDlgButton would leave its neighbour
    // marked.
    dlg.CheckDlgButton(7105, BST_UNCHECKED);
    dlg.SetDlgItemText(7106, "12");
    // UpdateData returns FALSE when a validation fails, and the members could then be only partly
    // saved; the ASSERT stops the test before they are compared.
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_name, CString("Bella"));
    EXPECT_EQ(dlg.m_kind, CString("Horse"));
    EXPECT_EQ(dlg.m_sex, 0);
    EXPECT_EQ(dlg.m_alive, 0);
    EXPECT_EQ(dlg.m_age, 12);
    dlg.DestroyWindow();
}

// The first OK is refused because 99 is outside 0 to 40, and the second is accepted with 39. What
// has to hold in between is recorded in flags while the dialog is still open, as its windows are
// gone once DoModal has returned.
TEST_F(DialogTest, FailedValidationKeepsTheDialogOpenWithFocusOnTheControl)
{
    CPersonDlg dlg;
    bool stayedOpen = false;
    bool focusOnAge = false;
    // The function is only stored here and runs later, inside DoModal. The variables it captures
    // by reference therefore have to live until DoModal returns.
    AfxPushModalAnswer("Person Details", [&](CWnd* pWnd) {
        pWnd->SetDlgItemText(7106, "99");
        // The answer for the validation message is queued before OK is sent. SendMessage returns
        // only after the command is handled, and handling it opens the message box, so an answer
        // pushed afterwards would come too late.
        AfxPushModalAnswer("between 0 and 40", IDOK); // the validation message
        pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        stayedOpen = ::IsWindow(pWnd->m_hWnd) && pWnd->IsWindowVisible();
        focusOnAge = ::GetFocus() == ::GetDlgItem(pWnd->m_hWnd, 7106);
        pWnd->SetDlgItemText(7106, "39");
        pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        // Keep-open means that the hook gives no result of its own. The dialog ends through the
        // second OK, so the IDOK from DoModal comes from the dialog's own handling.
        return AFX_MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(focusOnAge);
    EXPECT_EQ(dlg.m_age, 39);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

// Passes the key to PreTranslateMessage as the message loop would, with the edit field as its
// target. Escape has to act as Cancel, and Enter as the default button although the focus is in a
// text field.
TEST_F(DialogTest, EscapeAndEnterEndTheDialog)
{
    for (UINT key : {VK_ESCAPE, VK_RETURN}) {
        CPersonDlg dlg;
        AfxPushModalAnswer("Person", [key](CWnd* pWnd) {
            MSG msg{::GetDlgItem(pWnd->m_hWnd, 7101), WM_KEYDOWN, key, 0, 0, {0, 0}};
            EXPECT_TRUE(pWnd->PreTranslateMessage(&msg));
            return AFX_MODAL_KEEP_OPEN;
        });
        // The hook returns keep-open, so the result can only come from the key. A fresh dialog is
        // used for each key, as the first one has ended by then.
        EXPECT_EQ(dlg.DoModal(), key == VK_ESCAPE ? IDCANCEL : IDOK);
    }
}

// Stands in for an owner with four owner-drawn controls and records what it is asked to do. The
// measure and draw counters cover only the list box 7111, while the fonts are noted for whichever
// control asks.
class CDrawnDlg : public CDialog {
public:
    CDrawnDlg() : CDialog(7110) {}
    int m_nMeasured = 0;
    int m_nDrawn = 0;
    bool m_bValidDC = false;
    std::map<int, HGDIOBJ> m_fontWhenDrawn; // control id: the font selected in the DC

protected:
    // The height is handed back by writing it into the structure. Only the list box gets 20
    // pixels, which its test then finds in GetItemHeight and the item rectangle; for other ids the
    // structure stays as it came.
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpmis)
    {
        if (nIDCtl == 7111) {
            ++m_nMeasured;
            lpmis->itemHeight = 20;
        }
    }
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpdis)
    {
        // The font is read first, before this handler draws anything, so it is the one the caller
        // selected into the device context.
        m_fontWhenDrawn[nIDCtl] = ::GetCurrentObject(lpdis->hDC, OBJ_FONT);
        // itemID is unsigned, and a combo box with nothing to draw passes -1 in it. The cast makes
        // that negative again, so no text is fetched for an item that does not exist.
        if (nIDCtl == 7114 && static_cast<int>(lpdis->itemID) >= 0) {
            // the combo box's items write their texts
            CString text;
            static_cast<CComboBox*>(GetDlgItem(7114))->GetLBText(static_cast<int>(lpdis->itemID), text);
            CRect rect(lpdis->rcItem);
            CDC::FromHandle(lpdis->hDC)->DrawText(text, &rect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        }
        if (nIDCtl != 7111)
            return;
        ++m_nDrawn;
        CDC* pDC = CDC::FromHandle(lpdis->hDC);
        // The structure has to name the list box itself as the window being drawn, not the dialog
        // that receives the message.
        m_bValidDC = pDC != nullptr && lpdis->hwndItem == GetDlgItem(7111)->m_hWnd;
        CBrush red(RGB(255, 0, 0));
        pDC->FillRect(&lpdis->rcItem, &red);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDrawnDlg, CDialog)
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

TEST_F(DialogTest, OwnerDrawnListBoxAsksItsOwnerToMeasureAndDraw)
{
    // The items are added after Create, and drawing happens only when the window is painted, so
    // the draw count is not read until the picture has been saved.
    CDrawnDlg dlg;
    ASSERT_TRUE(dlg.Create(7110, nullptr));
    CListBox* pList = static_cast<CListBox*>(dlg.GetDlgItem(7111));
    pList->AddString("first");
    pList->AddString("second");
    dlg.ShowWindow(SW_SHOW);
    std::string png = PicturePath("owner_drawn_list.png");
    ASSERT_TRUE(pList->SaveImageToFile(png.c_str()));
    QImage img(QString::fromStdString(png));
    ASSERT_FALSE(img.isNull());
    EXPECT_GT(dlg.m_nMeasured, 0);
    // Each of the two items needs at least one call. More are allowed, since a window can be
    // painted more than once.
    EXPECT_GE(dlg.m_nDrawn, 2);
    EXPECT_TRUE(dlg.m_bValidDC);
    EXPECT_EQ(pList->GetItemHeight(0), 20);
    CRect item;
    pList->GetItemRect(0, &item);
    EXPECT_EQ(item.Height(), 20);
    // The owner fills the item with plain red and writes no text into it, so the pixel at its
    // centre has to be exactly that colour.
    QColor c = img.pixelColor(item.CenterPoint().x, item.CenterPoint().y);
    EXPECT_EQ(c, QColor(255, 0, 0));
    dlg.DestroyWindow();
}

TEST_F(DialogTest, OwnerDrawCodeGetsTheControlsFontInItsDC)
{
    CDrawnDlg dlg;
    ASSERT_TRUE(dlg.Create(7110, nullptr));
    static_cast<CListBox*>(dlg.GetDlgItem(7111))->AddString("first");
    static_cast<CComboBox*>(dlg.GetDlgItem(7114))->AddString("Whippet");
    // The closed combo box draws its selected item, so one is added and selected to give its owner
    // something to draw.
    static_cast<CComboBox*>(dlg.GetDlgItem(7114))->SetCurSel(0);
    dlg.ShowWindow(SW_SHOW);
    // Taking the picture makes the controls paint, which fills the font map; it has to come before
    // the map is looked at.
    ASSERT_FALSE(GrabPicture(dlg, "owner_drawn_controls").isNull());
    for (int id : {7111, 7112, 7113, 7114}) {
        HGDIOBJ font = dlg.GetDlgItem(id)->GetFont()->GetSafeHandle();
        ASSERT_NE(font, nullptr) << id;
        // Presence is checked with count first, because indexing a map with a missing id would
        // insert an empty entry and report a wrong font instead of a drawing that never happened.
        ASSERT_TRUE(dlg.m_fontWhenDrawn.count(id)) << id << " was drawn by its owner";
        EXPECT_EQ(dlg.m_fontWhenDrawn[id], font) << id << ": the dialog font, not the bold system font";
    }
    dlg.DestroyWindow();
}

TEST_F(DialogTest, AnOwnerDrawnComboBoxDrawsEveryItemOfItsDroppedList)
{
    CDrawnDlg dlg;
    ASSERT_TRUE(dlg.Create(7110, nullptr));
    auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(7114));
    for (const char* breed : {"Whippet", "Saluki", "Borzoi", "Sloughi"})
        combo->AddString(breed);
    combo->SetCurSel(0);
    dlg.ShowWindow(SW_SHOW);
    // Opening the list only starts the popup; the events are processed next so that it is the
    // active popup and laid out when it is looked for.
    combo->ShowDropDown(TRUE);
    QApplication::processEvents();
    // the dropped list: the view of the popup open now
    QWidget* popup = QApplication::activePopupWidget();
    // A missing popup gives a null list, so one ASSERT covers both a list that did not open and a
    // popup without a list view.
    QListView* list = popup != nullptr ? popup->findChild<QListView*>() : nullptr;
    ASSERT_NE(list, nullptr);
    const QImage dropped = list->grab().toImage().convertToFormat(QImage::Format_RGB32);
    dropped.save(QString::fromStdString(PicturePath("owner_drawn_combo_list.png")));
    // each item's text, also those below the combo box's own height
    for (int item = 1; item < 4; ++item) {
        const QRect row = list->visualRect(list->model()->index(item, 0));
        EXPECT_GT(InkPixels(dropped, row, qRgb(255, 255, 255)), 20) << item;
    }
    combo->ShowDropDown(FALSE);
    dlg.DestroyWindow();
}

TEST_F(DialogTest, NestedModalDialogsReturnTheirOwnResults)
{
    INT_PTR innerResult = 0;
    bool innerWhileOuterOpen = false;
    AfxPushModalAnswer("Outer box", [&](CWnd* pOuter) {
        // The handle is taken out first so that the inner function can hold its own copy instead
        // of a reference into this one.
        HWND hOuter = pOuter->m_hWnd;
        // This is pushed while the outer dialog is already being answered, and before the inner
        // one opens, so it is waiting when the inner DoModal looks for an answer.
        AfxPushModalAnswer("Inner box", [&innerWhileOuterOpen, hOuter](CWnd*) {
            // The outer dialog is open and disabled while the inner one runs.
            innerWhileOuterOpen = ::IsWindow(hOuter) && !::IsWindowEnabled(hOuter);
            // The inner dialog has only an OK button. The returned value becomes the result
            // directly and needs no button of that id, which makes the two results, IDNO and
            // IDYES, easy to tell apart.
            return IDNO;
        });
        // Passing the outer dialog as parent is what makes it the window disabled during the inner
        // one; it has to be enabled again as soon as the inner DoModal has returned.
        CDialog inner(7121, pOuter);
        innerResult = inner.DoModal();
        EXPECT_TRUE(::IsWindowEnabled(hOuter));
        return IDYES;
    });
    CDialog outer(7120);
    EXPECT_EQ(outer.DoModal(), IDYES);
    EXPECT_EQ(innerResult, IDNO);
    EXPECT_TRUE(innerWhileOuterOpen);
    ASSERT_GE(AfxGetAnsweredModalTexts().GetSize(), 2);
}

// A window whose own OK and Cancel (an "Add" that is IDOK, say) and one command are
// disabled by its update handlers.
class COwnerOfQuestions : public CDialog {
public:
    COwnerOfQuestions() : CDialog(7120) {}
    // One handler serves three ids and refuses them all. If a question's button reached it, the
    // button would turn grey, which is how the test sees where an update went.
    afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnerOfQuestions, CDialog)
    ON_UPDATE_COMMAND_UI(IDOK, &COwnerOfQuestions::OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(IDCANCEL, &COwnerOfQuestions::OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(33000, &COwnerOfQuestions::OnUpdateDisabled)
END_MESSAGE_MAP()

// A question's OK and Cancel are its own: the idle update of its buttons does not ask
// the window that owns it, whose update handlers answer for its own buttons of the same
// ids. Commands (ids from 0x8000) the question does not handle still go on to its owner.
TEST_F(DialogTest, TheIdleUpdateOfAQuestionsOkAndCancelStaysWithTheQuestion)
{
    COwnerOfQuestions owner;
    ASSERT_TRUE(owner.Create(7120, nullptr));
    owner.ShowWindow(SW_SHOW);
    // Each flag starts as the opposite of what is expected, so the test also fails if the function
    // below is never run.
    bool bOkEnabled = false;
    bool bCancelEnabled = false;
    bool bSharedEnabled = true;
    AfxPushModalAnswer("Asked box", [&](CWnd* pAsked) {
        // FALSE leaves a button alone when nobody handles its update. OK and Cancel therefore stay
        // enabled unless the owner is asked, while 33000 can only become disabled by the owner's
        // handler.
        pAsked->UpdateDialogControls(pAsked, FALSE);
        bOkEnabled = pAsked->GetDlgItem(IDOK)->IsWindowEnabled();
        bCancelEnabled = pAsked->GetDlgItem(IDCANCEL)->IsWindowEnabled();
        bSharedEnabled = pAsked->GetDlgItem(33000)->IsWindowEnabled();
        GrabPicture(*pAsked, "question_over_owner");
        return IDOK;
    });
    CDialog asked(7140, &owner);
    EXPECT_EQ(IDOK, asked.DoModal());
    EXPECT_TRUE(bOkEnabled);
    EXPECT_TRUE(bCancelEnabled);
    EXPECT_FALSE(bSharedEnabled) << "a command goes on to the owner";
    owner.DestroyWindow();
}

TEST_F(DialogTest, MessageBoxIsAnsweredByTheHook)
{
    AfxPushModalAnswer("Delete 3 records?", IDNO);
    EXPECT_EQ(AfxMessageBox("Delete 3 records?", MB_YESNO | MB_ICONQUESTION), IDNO);
    // Part of the text is enough for a match: "Done" answers the box that says "Done.". The plain
    // API call has to meet the same hook as AfxMessageBox above.
    AfxPushModalAnswer("Done", IDOK);
    EXPECT_EQ(::MessageBox(nullptr, "Done.", "Caption", MB_OK), IDOK);
}

// The text of a label as the user sees it: a label with a buddy takes a single "&" for the
// mark of the letter after it and shows "&&" as "&"; the marks that keep words together
// show nothing.
QString ShownLabelText(const QLabel& label)
{
    // U+2060 is the word joiner, which has no width. It is removed before the comparison, since
    // the expected texts do not contain it.
    QString shown = label.text().remove(QChar(0x2060));
    if (label.buddy() == nullptr)
        return shown;
    QString taken;
    // At a "&" that is not the last character, the loop steps over it and takes the next one as it
    // is. "Smith && Jones" gives "Smith & Jones", "&Name" gives "Name", and a "&" at the very end
    // is kept.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i] == QLatin1Char('&') && i + 1 < shown.size())
            ++i;
        taken += shown[i];
    }
    return taken;
}

// A message box shows its text as it is given: an address or a name from the user's data
// that holds "&" keeps it, and no letter of it becomes a key. The buttons keep theirs.
TEST_F(DialogTest, AMessageBoxShowsAnAmpersandAsItIs)
{
    // The texts cover a "&" inside a word, between spaces, doubled, at the start and at the end. A
    // label that took it for a mark would change at least one of them.
    const char* const texts[] = {
        "Could not open mailto:info@example.de&bcc=all@example.de",
        "The breeder Smith & Jones is not in the list.",
        "Smith && Jones",
        "&Name",
        "Ends with &",
    };
    for (size_t index = 0; index < std::size(texts); ++index) {
        const char* text = texts[index];
        SCOPED_TRACE(text);
        const std::string picture = "message_box_ampersand_" + std::to_string(index);
        QString shown, yes;
        CString read;
        AfxPushModalAnswer(text, [&](CWnd* box) {
            QApplication::processEvents();
            // 0xFFFF is the id of the message's static control, -1 seen as 16 bits. If the control
            // or its label is not found, the strings stay empty and the comparisons after the box
            // fail.
            if (CWnd* message = box->GetDlgItem(0xFFFF)) {
                message->GetWindowText(read);
                if (auto* label = qobject_cast<QLabel*>(AfxFindWindowRecord(message->m_hWnd)->outer.data()))
                    shown = ShownLabelText(*label);
            }
            if (CWnd* button = box->GetDlgItem(IDYES))
                if (auto* push = qobject_cast<QPushButton*>(AfxFindWindowRecord(button->m_hWnd)->outer.data()))
                    yes = push->text();
            GrabPicture(*box, picture);
            return IDYES;
        });
        EXPECT_EQ(::MessageBox(nullptr, text, "Caption", MB_YESNO), IDYES);
        // The text is checked twice: as the label shows it and as the window returns it. Doubling
        // each "&" to protect it in the label must not leak into GetWindowText.
        EXPECT_EQ(shown.toStdString(), text);
        EXPECT_STREQ(read, text);
        EXPECT_EQ(yes.toStdString(), "&Yes") << "the button keeps its letter";
    }
}

// A message box shows every line of its text whole above its buttons, however its
// paragraphs wrap in the font it is shown in (here two long ones and a path).
TEST_F(DialogTest, AMessageBoxShowsTheLastLineOfItsTextWhole)
{
    const char* const text = "The settings file /home/kim/.config/stirpex/registry.txt was damaged (line 81: "
                             "unexpected line).\n\nIt has been kept as /home/kim/.config/stirpex/"
                             "registry.txt.damaged-20261218-093124, and the program starts with its default "
                             "settings. Nothing else was changed, and the databases are as they were.";
    // All values start at -1, so a box whose label was not found stops at the ASSERT on needed
    // instead of passing comparisons between equal defaults.
    int needed = -1, shown = -1, textBottom = -1, buttonTop = -1, buttonBottom = -1, boxBottom = -1;
    AfxPushModalAnswer("The settings file", [&](CWnd* box) {
        QApplication::processEvents();
        CWnd* message = box->GetDlgItem(0xFFFF);
        CWnd* ok = box->GetDlgItem(IDOK);
        if (message == nullptr || ok == nullptr)
            return IDOK;
        auto* label = qobject_cast<QLabel*>(AfxFindWindowRecord(message->m_hWnd)->outer.data());
        if (label != nullptr) {
            // The height a wrapped text needs depends on its width, so it is asked for the width
            // the label really has and then compared with the height it was given.
            needed = label->heightForWidth(label->width());
            shown = label->height();
        }
        CRect place, button, client;
        message->GetWindowRect(&place);
        ok->GetWindowRect(&button);
        // Both rectangles are moved into the box's client coordinates, as they are compared with
        // each other and with the client area, which starts at zero.
        box->ScreenToClient(&place);
        box->ScreenToClient(&button);
        box->GetClientRect(&client);
        textBottom = place.bottom;
        buttonTop = button.top;
        buttonBottom = button.bottom;
        boxBottom = client.bottom;
        GrabPicture(*box, "message_box_long_text");
        return IDOK;
    });
    EXPECT_EQ(::MessageBox(nullptr, text, "Caption", MB_OK | MB_ICONEXCLAMATION), IDOK);
    ASSERT_GT(needed, 0);
    EXPECT_GE(shown, needed) << "the text's last line shows whole";
    EXPECT_LE(textBottom, buttonTop) << "the buttons are below the text";
    EXPECT_LE(buttonBottom, boxBottom) << "and inside the box";
}

// The refusal of a name the program cannot keep shows each of its characters as itself,
// beside its code, though the program's own text cannot hold them.
TEST_F(DialogTest, AMessageBoxShowsACharacterThatCannotBeKept)
{
    // The bytes are UTF-8: C5 81 is U+0141, C3 B3 is U+00F3 and C5 BA is U+017A. The plain "d" is
    // written as \x64 because a letter d straight after \xB3 would be read as one more hex digit.
    const CString message = AfxUnkeptNameMessage(AfxPathFromNative("/home/kim/\xC5\x81\xC3\xB3\x64\xC5\xBA.gzk"));
    QString shown;
    AfxPushModalAnswer("This file or folder cannot be used", [&](CWnd* box) {
        QApplication::processEvents();
        if (CWnd* text = box->GetDlgItem(0xFFFF))
            if (auto* label = qobject_cast<QLabel*>(AfxFindWindowRecord(text->m_hWnd)->outer.data()))
                shown = ShownLabelText(*label);
        GrabPicture(*box, "message_box_unkept_characters");
        return IDOK;
    });
    EXPECT_EQ(::MessageBox(nullptr, message, "Caption", MB_OK | MB_ICONEXCLAMATION), IDOK);
    // In the path itself the two characters that cannot be kept appear as "?", while U+00F3 stays.
    // The literal is split before the "d" so that the escape ends there.
    EXPECT_TRUE(shown.contains(QString::fromUtf8("/home/kim/?\xC3\xB3"
                                                 "d?.gzk")))
        << shown.toStdString();
    // The list after the path shows both characters as themselves, each joined to its code by a
    // no-break space (C2 A0).
    EXPECT_TRUE(shown.contains(QString::fromUtf8("name: \xC5\x81\xC2\xA0(U+0141), \xC5\xBA\xC2\xA0(U+017A) (each")))
        << shown.toStdString();
}

// A label of a dialog leads to its control by its letter; one that holds the user's data
// (SS_NOPREFIX) has no letter, and shows every "&" it holds.
TEST_F(DialogTest, OnlyALabelWithMnemonicsTakesAnAmpersandForOne)
{
    // The template is built in memory, so the two labels can differ in just the style under test:
    // 7403 has SS_NOPREFIX and 7401 does not. The edit field follows 7401 directly, as a label's
    // letter leads to the next control.
    DialogTemplateInfo info;
    info.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    info.cx = 200;
    info.cy = 60;
    info.caption = "Labels";
    info.hasFont = true;
    info.pointSize = 8;
    info.faceName = "MS Shell Dlg";
    info.items.push_back(AfxMakeDialogItem("STATIC", SS_LEFT, 5, 5, 60, 8, 7401, "&Breeder:"));
    info.items.push_back(AfxMakeDialogItem("EDIT", WS_BORDER | WS_TABSTOP, 70, 5, 100, 12, 7402));
    info.items.push_back(AfxMakeDialogItem("STATIC", SS_LEFT | SS_NOPREFIX, 5, 25, 190, 8, 7403, "Smith & Jones"));
    info.items.push_back(AfxMakeDialogItem("BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 70, 40, 50, 14, IDOK, "OK"));
    std::vector<BYTE> bytes = AfxBuildDialogTemplate(info);
    CDialog dlg;
    // The template is read through a pointer into the vector, so the vector has to live at least
    // until the call returns.
    ASSERT_TRUE(dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), nullptr));
    // Looks the label up afresh on each call and gives null when the control is not shown by a
    // QLabel, which the two ASSERTs rule out before the labels are used.
    auto labelOf = [&](int id) {
        return qobject_cast<QLabel*>(AfxFindWindowRecord(::GetDlgItem(dlg.m_hWnd, id))->outer.data());
    };
    ASSERT_NE(labelOf(7401), nullptr);
    ASSERT_NE(labelOf(7403), nullptr);
    EXPECT_NE(labelOf(7401)->buddy(), nullptr) << "the label's letter leads on";
    EXPECT_EQ(ShownLabelText(*labelOf(7401)).toStdString(), "Breeder:");
    EXPECT_EQ(labelOf(7403)->buddy(), nullptr);
    EXPECT_EQ(ShownLabelText(*labelOf(7403)).toStdString(), "Smith & Jones");
    // The text set later is shown as it is too.
    ::SetDlgItemText(dlg.m_hWnd, 7403, "info@example.de&bcc=x");
    // Setting the text again must not give the label a buddy, because from then on its "&" would
    // be taken for a mark.
    EXPECT_EQ(labelOf(7403)->buddy(), nullptr);
    EXPECT_EQ(ShownLabelText(*labelOf(7403)).toStdString(), "info@example.de&bcc=x");
    dlg.DestroyWindow();
}

// A test's guard ends its unanswered windows with Cancel while it lasts; once it goes, an
// unanswered window is treated as it was before, so that a test after it that answers
// its windows by hand is not answered Cancel.
TEST(ModalWindowsGuard, WindowsAfterTheGuardAreTreatedAsBeforeIt)
{
    // The setting is shared by the whole process. It is read before the test changes it and put
    // back at the end, so that later tests find it as it was.
    int nResultAtStart = IDCANCEL;
    const BOOL bEnabledAtStart = AfxGetUnansweredModalResult(&nResultAtStart);
    const struct {
        BOOL bEnabled;
        int nResult;
    } before[] = {{FALSE, IDCANCEL}, {TRUE, IDOK}};
    for (const auto& b : before) {
        SCOPED_TRACE(b.bEnabled ? "ended with OK before" : "waiting before");
        AfxSetUnansweredModalResult(b.bEnabled, b.nResult);
        {
            // The inner block ends the guard's life before the setting is read again; without it
            // the guard would last to the end of the round.
            CModalWindowsGuard guard;
            int nResult = 0;
            EXPECT_TRUE(AfxGetUnansweredModalResult(&nResult));
            EXPECT_EQ(IDCANCEL, nResult);
        }
        int nResult = 0;
        EXPECT_EQ(b.bEnabled, AfxGetUnansweredModalResult(&nResult));
        EXPECT_EQ(b.nResult, nResult);
    }
    AfxSetUnansweredModalResult(bEnabledAtStart, nResultAtStart);
}

// A message box of a kind shows that kind's picture beside its text (a range message of a
// dialog's validation, say), and one without a kind leaves no place for a picture.
TEST_F(DialogTest, AMessageBoxShowsThePictureOfItsKind)
{
    const struct {
        const char* name;
        UINT type;
        LPCTSTR icon;
    } cases[] = {
        {"exclamation", MB_ICONEXCLAMATION, IDI_EXCLAMATION},
        {"question", MB_ICONQUESTION, IDI_QUESTION},
        {"stop", MB_ICONSTOP, IDI_HAND},
        {"information", MB_ICONINFORMATION, IDI_ASTERISK},
        {"plain", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HICON shown = nullptr;
        int inkBesideText = -1;
        AfxPushModalAnswer("Please enter an integer between 1 and 99.", [&](CWnd* box) {
            QApplication::processEvents();
            // The picture is a static control with id 20. A box without one leaves the handle
            // null, which is what the plain case expects.
            if (CWnd* icon = box->GetDlgItem(20))
                shown = reinterpret_cast<HICON>(icon->SendMessage(STM_GETICON));
            CRect text(40, 10, 200, 30);
            if (CWnd* message = box->GetDlgItem(0xFFFF)) {
                message->GetWindowRect(&text);
                box->ScreenToClient(&text);
            }
            const QImage picture = GrabPicture(*box, std::string("message_box_") + c.name);
            // The strip looked at runs from the box's left edge to 2 pixels before the text and is
            // 32 pixels high: a text starting at 40 gives a width of 38. The maximum keeps the
            // width from going negative when the text begins at the edge.
            inkBesideText = InkPixels(picture, QRect(0, text.top, std::max(0, int(text.left) - 2), 32));
            return IDOK;
        });
        EXPECT_EQ(::MessageBox(nullptr, "Please enter an integer between 1 and 99.", "Caption", MB_OK | c.type), IDOK);
        if (c.icon == nullptr) {
            EXPECT_EQ(shown, nullptr);
            continue;
        }
        // Handles are compared, not pictures, which works because loading a predefined system icon
        // again gives the same shared handle.
        EXPECT_EQ(shown, ::LoadIcon(nullptr, c.icon));
        EXPECT_GT(inkBesideText, 40) << "the picture is drawn left of the text";
    }
}

} // namespace

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

namespace {

// Unlike the test that calls PreTranslateMessage itself, this one sends a Qt key event to the edit
// widget, so the whole way from the widget to the dialog's key handling is covered.
TEST_F(DialogTest, KeysFromTheWindowingSystemReachTheDialogManager)
{
    for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
        CPersonDlg dlg;
        bool hadFocus = false;
        AfxPushModalAnswer("Person", [&](CWnd* pWnd) {
            ::SetFocus(::GetDlgItem(pWnd->m_hWnd, 7101));
            // The dialog's edit line, found from its window title.
            QWidget* focus = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->windowTitle() == "Person Details")
                    if (auto* line = top->findChild<QLineEdit*>())
                        focus = line;
            hadFocus = focus != nullptr;
            if (focus != nullptr) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                // sendEvent delivers at once and does not take ownership, so the event can live on
                // the stack. The key has been handled by the time the function returns.
                QCoreApplication::sendEvent(focus, &press);
            }
            // If the edit line was not found, no key was sent and nothing else would end the
            // dialog. IDABORT closes it then, so the test fails instead of waiting for ever.
            return hadFocus ? AFX_MODAL_KEEP_OPEN : IDABORT;
        });
        INT_PTR r = dlg.DoModal();
        ASSERT_TRUE(hadFocus);
        EXPECT_EQ(r, key == Qt::Key_Escape ? IDCANCEL : IDOK);
    }
}

class CIdleDlg : public CDialog {
public:
    CIdleDlg() : CDialog(7120) {}
    int m_kicks = 0;
    // The loop passes a count that starts at 0 in each idle period, and a zero result ends that
    // period. Counts 0 and 1 give the first two kicks, then the loop waits; the next message
    // starts a new period, whose first kick is the third and ends the dialog.
    LRESULT OnKickIdle(WPARAM, LPARAM lCount)
    {
        ++m_kicks;
        if (m_kicks == 3)
            EndDialog(IDOK);
        return lCount < 1; // one more idle step, then wait
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIdleDlg, CDialog)
    ON_MESSAGE(WM_KICKIDLE, &CIdleDlg::OnKickIdle)
END_MESSAGE_MAP()

TEST_F(DialogTest, ModalLoopSendsKickIdleWhileWaiting)
{
    CIdleDlg dlg;
    // Something wakes the loop after its first idle steps.
    QTimer::singleShot(30, [] { ::PostMessage(nullptr, WM_NULL, 0, 0); });
    // The hook leaves the dialog running, so only the third kick can end it. If the loop did not
    // wait after the second, the count would not depend on the timer's message, and without that
    // message it would never reach three.
    AfxPushModalAnswer("Outer box", [](CWnd*) { return AFX_MODAL_KEEP_OPEN; });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_kicks, 3);
}

TEST_F(DialogTest, AControlMadeWithoutVisibleStaysHiddenWhenTheDialogShows)
{
    CDialog dlg(7120);
    ASSERT_TRUE(dlg.Create(7120, nullptr));
    dlg.ShowWindow(SW_SHOW);
    // Showing the dialog can cause work that is still queued; it is finished first, so that a
    // control shown late by mistake would be noticed.
    AfxPumpUntilIdle();
    CWnd* hidden = dlg.GetDlgItem(7122);
    ASSERT_NE(nullptr, hidden);
    EXPECT_FALSE(hidden->IsWindowVisible());
    EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowVisible());
    // The control is only hidden, not unusable: showing it by name has to work, which also proves
    // that the earlier check did not fail to see a visible control.
    hidden->ShowWindow(SW_SHOW);
    EXPECT_TRUE(hidden->IsWindowVisible());
    dlg.DestroyWindow();
}

// The program has no help to show: the Help button goes, and the buttons of its row close
// up to the dialog's edge; buttons elsewhere stay where they were.
TEST_F(DialogTest, AHiddenHelpButtonLeavesNoGapBesideOkAndCancel)
{
    CDialog dlg(7130);
    ASSERT_TRUE(dlg.Create(7130, nullptr));
    auto placeOf = [&dlg](int nId) {
        CRect rc;
        dlg.GetDlgItem(nId)->GetWindowRect(&rc);
        dlg.ScreenToClient(&rc);
        return rc;
    };
    // The right edge of the Help button in dialog units, 146 + 50 = 196, is mapped to pixels to
    // tell where the row has to end.
    CRect unit(0, 0, 146 + 50, 5);
    dlg.MapDialogRect(&unit);
    // The Help button is hidden but still has a place, so it can serve as the mark for the row's
    // edge and height.
    const CRect ok = placeOf(IDOK), cancel = placeOf(IDCANCEL), left = placeOf(7131), help = placeOf(ID_HELP);
    EXPECT_FALSE(dlg.GetDlgItem(ID_HELP)->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(cancel.right, help.right);
    EXPECT_EQ(help.right, unit.right);
    // These are the places from the template. Cancel moves from a right edge of 141 to 196, and OK
    // has to follow by the same distance, keeping the gap of 91 - 86 = 5 units and its own size.
    CRect okUnits(36, 22, 86, 36), cancelUnits(91, 22, 141, 36);
    dlg.MapDialogRect(&okUnits);
    dlg.MapDialogRect(&cancelUnits);
    EXPECT_EQ(cancel.left - ok.right, cancelUnits.left - okUnits.right) << "the buttons keep their spacing";
    EXPECT_EQ(ok.Size(), okUnits.Size());
    EXPECT_EQ(cancel.top, help.top);
    // The button at the top is not in the Help button's row, so its whole rectangle has to match
    // the template.
    CRect leftUnits(5, 5, 45, 19);
    dlg.MapDialogRect(&leftUnits);
    EXPECT_EQ(left, leftUnits);
    dlg.DestroyWindow();
}

} // namespace
