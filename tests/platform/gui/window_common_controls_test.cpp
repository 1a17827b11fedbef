// Progress bar, up-down control, tooltips and tree view.
#include "platform/gui/window_qt.h"
#include "tests/support/window_pictures.h"
#include "window_test_support.h"

#include <QApplication>
#include <QListView>

namespace {

class CHost : public CWnd {
public:
    // The codes in the order they came, so a test can check the sequence as well as the number.
    std::vector<UINT> m_notes;
    int m_lastScrollPos = -1;
    BOOL m_refuseSelChange = FALSE;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        m_notes.push_back(hdr->code);
        // For this notification a TRUE result forbids the change. Returning TRUE from OnNotify
        // says it was handled, so that *pResult is taken as the answer and the base class does not
        // get to replace it.
        if (hdr->code == TVN_SELCHANGING) {
            *pResult = m_refuseSelChange;
            return TRUE;
        }
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
    {
        // Only this code is taken, because nPos holds a position with it. With line or page steps
        // nPos has no such meaning.
        if (nSBCode == SB_THUMBPOSITION)
            m_lastScrollPos = static_cast<int>(nPos);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHost, CWnd)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

class CommonControlsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Created without WS_VISIBLE: the tests that use this host talk to the controls directly
        // and need nothing on the screen.
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    }
    void TearDown() override
    {
        m_host.DestroyWindow();
        WindowTest::TearDown();
    }
    CHost m_host;
};

TEST_F(CommonControlsTest, ProgressBarKeepsItsPositionInTheRange)
{
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 10), &m_host, 1));
    bar.SetRange32(0, 50);
    // SetPos returns the position before the call, which is 0 for a new bar. The 60 itself is cut
    // to the upper end, 50, as the next line shows.
    EXPECT_EQ(bar.SetPos(60), 0);
    EXPECT_EQ(bar.GetPos(), 50);
    bar.SetPos(-5);
    EXPECT_EQ(bar.GetPos(), 0);
    bar.SetStep(20);
    // One step from the lower end: 0 + 20 = 20.
    bar.StepIt();
    EXPECT_EQ(bar.GetPos(), 20);
    int lo, hi;
    bar.GetRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 50);
}

TEST_F(CommonControlsTest, UpDownSetsItsBuddyAndTellsItsParent)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &m_host, 2));
    CSpinButtonCtrl spin;
    // UDS_AUTOBUDDY takes the control created just before as the buddy, so the edit has to be made
    // first. UDS_SETBUDDYINT makes the spin write its position into the buddy's text.
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_AUTOBUDDY, CRect(50, 0, 66, 20), &m_host, 3));
    EXPECT_EQ(spin.GetBuddy(), &edit);
    spin.SetRange32(1, 3);
    spin.SetPos(2);
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString("2"));
    edit.SetWindowText("3");
    EXPECT_EQ(spin.GetPos(), 3); // read back from the buddy
    // Above the range of 1 to 3, so it becomes 3. The edit already says 3, and a position that was
    // not clamped would read 9.
    spin.SetPos(9);
    EXPECT_EQ(spin.GetPos(), 3); // clamped
}

TEST_F(CommonControlsTest, TooltipKeepsItsToolsAndTexts)
{
    CButton button;
    ASSERT_TRUE(button.Create("Go", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 20), &m_host, 4));
    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&m_host));
    // A tool is known by its window: the button itself is the key for reading, changing and
    // removing its text.
    ASSERT_TRUE(tips.AddTool(&button, "Starts the search"));
    EXPECT_EQ(tips.GetToolCount(), 1);
    CString text;
    tips.GetText(text, &button);
    EXPECT_EQ(text, CString("Starts the search"));
    tips.UpdateTipText("Stops it", &button);
    tips.GetText(text, &button);
    EXPECT_EQ(text, CString("Stops it"));
    tips.DelTool(&button);
    EXPECT_EQ(tips.GetToolCount(), 0);
    tips.DestroyWindow();
}

TEST_F(CommonControlsTest, TreeKeepsItemsAndAsksBeforeTheSelectionChanges)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 200, 150), &m_host, 5));
    // Items inserted without a parent go to the top level in the order of insertion, which makes
    // this one the root item and Dam its next sibling.
    HTREEITEM sire = tree.InsertItem("Sire");
    HTREEITEM dam = tree.InsertItem("Dam");
    HTREEITEM grand = tree.InsertItem("Grandsire", sire);
    tree.SetItemData(grand, 77);
    EXPECT_EQ(tree.GetCount(), 3u);
    EXPECT_EQ(tree.GetRootItem(), sire);
    EXPECT_EQ(tree.GetNextSiblingItem(sire), dam);
    EXPECT_EQ(tree.GetChildItem(sire), grand);
    EXPECT_EQ(tree.GetParentItem(grand), sire);
    EXPECT_EQ(tree.GetItemText(grand), CString("Grandsire"));
    EXPECT_EQ(tree.GetItemData(grand), 77u);

    // Drops what the insertions may have sent, so that the comparison below sees only the
    // selection.
    m_host.m_notes.clear();
    EXPECT_TRUE(tree.SelectItem(dam));
    EXPECT_EQ(tree.GetSelectedItem(), dam);
    // The question comes before the change and the report after it. Comparing the whole vector
    // also proves that neither was sent twice.
    EXPECT_EQ(m_host.m_notes, (std::vector<UINT>{TVN_SELCHANGING, TVN_SELCHANGED}));
    m_host.m_refuseSelChange = TRUE;
    // The host now answers TRUE to the question, so the call fails and Dam stays selected.
    EXPECT_FALSE(tree.SelectItem(sire));
    EXPECT_EQ(tree.GetSelectedItem(), dam);
    m_host.m_refuseSelChange = FALSE;

    m_host.m_notes.clear();
    EXPECT_TRUE(tree.DeleteItem(sire));
    EXPECT_EQ(tree.GetCount(), 1u);
    // Deleting Sire takes its child Grandsire along, and each of the two is reported: 3 - 2 leaves
    // 1 item.
    EXPECT_EQ(std::count(m_host.m_notes.begin(), m_host.m_notes.end(), TVN_DELETEITEM), 2);
    EXPECT_EQ(tree.GetItemText(grand), CString()); // a deleted item's handle names nothing
}

} // namespace

namespace {

TEST_F(CommonControlsTest, ToolbarArrangementIsSavedAndRestored)
{
    CToolBarCtrl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 26), &m_host, 6));
    TBBUTTON buttons[3] = {};
    for (int i = 0; i < 3; ++i) {
        buttons[i].idCommand = 100 + i;
        buttons[i].iBitmap = i;
        buttons[i].fsState = TBSTATE_ENABLED;
        // The middle entry, command 101, is a separator. It takes an index of its own, so command
        // 102 is at index 2.
        buttons[i].fsStyle = i == 1 ? TBSTYLE_SEP : TBSTYLE_BUTTON;
    }
    ASSERT_TRUE(bar.AddButtons(3, buttons));
    TBBUTTONINFO info{};
    info.cbSize = sizeof info;
    // Only the parts named in the mask are written or read; the button keeps its number, picture
    // and state.
    info.dwMask = TBIF_STYLE | TBIF_LPARAM;
    info.fsStyle = TBSTYLE_DROPDOWN;
    info.lParam = 42;
    ASSERT_TRUE(bar.SetButtonInfo(102, &info));
    info.dwMask = TBIF_STYLE | TBIF_LPARAM;
    ASSERT_TRUE(bar.GetButtonInfo(102, &info));
    EXPECT_EQ(info.fsStyle, TBSTYLE_DROPDOWN);
    EXPECT_EQ(info.lParam, 42u);

    // Saved before the move below, so that what is restored is the order 100, separator, 102. The
    // restore has to use the same key and value name.
    bar.SaveState(HKEY_CURRENT_USER, "Software\\Stirpex Window Tests", "Toolbar");
    // The user moves the first button to the end.
    TBBUTTON first{};
    // The button is copied out before it is deleted, as its data is gone from the bar afterwards.
    // With two left the insertion index is 2, so the order becomes separator, 102, 100.
    bar.GetButton(0, &first);
    bar.DeleteButton(0);
    bar.InsertButton(bar.GetButtonCount(), &first);
    EXPECT_EQ(bar.CommandToIndex(100), 2u);
    bar.RestoreState(HKEY_CURRENT_USER, "Software\\Stirpex Window Tests", "Toolbar");
    ASSERT_EQ(bar.GetButtonCount(), 3);
    EXPECT_EQ(bar.CommandToIndex(100), 0u);
    EXPECT_EQ(bar.CommandToIndex(102), 2u);
    TBBUTTON sep{};
    bar.GetButton(1, &sep);
    EXPECT_NE(sep.fsStyle & TBSTYLE_SEP, 0);
}

} // namespace

namespace {

TEST(ImageList, CellsFromABitmapWithItsMaskColour)
{
    // A strip of two 16 x 15 cells: red, and the mask grey.
    HDC screen = ::CreateCompatibleDC(nullptr);
    // 32 pixels across make two cells of 16. The strip is taken out of the DC again before it goes
    // to the image list, since a bitmap can be selected into one DC at a time.
    HBITMAP strip = ::CreateBitmap(32, 15, 1, 32, nullptr);
    HGDIOBJ old = ::SelectObject(screen, strip);
    RECT left{0, 0, 16, 15}, right{16, 0, 32, 15};
    HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH grey = ::CreateSolidBrush(RGB(192, 192, 192));
    ::FillRect(screen, &left, red);
    ::FillRect(screen, &right, grey);
    ::SelectObject(screen, old);

    CImageList list;
    ASSERT_TRUE(list.Create(16, 15, ILC_COLORDDB | ILC_MASK, 1, 1));
    // Add returns the index of the first new image, not how many were added. The list splits the
    // strip by its own cell width: 32 / 16 = 2. FromHandle only wraps the handle, so the strip is
    // still deleted below.
    EXPECT_EQ(list.Add(CBitmap::FromHandle(strip), RGB(192, 192, 192)), 0);
    EXPECT_EQ(list.GetImageCount(), 2);

    HBITMAP target = ::CreateBitmap(40, 20, 1, 32, nullptr);
    old = ::SelectObject(screen, target);
    RECT all{0, 0, 40, 20};
    HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
    ::FillRect(screen, &all, white);
    CDC* pDC = CDC::FromHandle(screen);
    EXPECT_TRUE(list.Draw(pDC, 0, CPoint(0, 0), ILD_TRANSPARENT));
    // Drawn from x 20, so the pixel checked at (25, 5) is the point (5, 5) of the grey cell.
    // ILD_TRANSPARENT leaves the white below it untouched.
    EXPECT_TRUE(list.Draw(pDC, 1, CPoint(20, 0), ILD_TRANSPARENT));
    EXPECT_EQ(::GetPixel(screen, 5, 5), RGB(255, 0, 0));
    EXPECT_EQ(::GetPixel(screen, 25, 5), RGB(255, 255, 255)); // the mask colour lets the background show
    // The valid indexes are 0 and 1, so drawing image 2 fails.
    EXPECT_FALSE(list.Draw(pDC, 2, CPoint(0, 0), ILD_NORMAL));
    ::SelectObject(screen, old);
    // The target was taken out of the DC just above: GDI does not delete a bitmap that is still
    // selected.
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(strip), static_cast<HGDIOBJ>(target), static_cast<HGDIOBJ>(red),
                      static_cast<HGDIOBJ>(grey), static_cast<HGDIOBJ>(white)})
        ::DeleteObject(o);
    ::DeleteDC(screen);
}

} // namespace

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

namespace {

class CClickHost : public CWnd {
public:
    std::vector<int> m_codes;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The low word is the control's number and the high word its notification. Only control 9
        // is recorded, so a test gives that number to the control it listens to; the others still
        // reach the base class.
        if (LOWORD(wParam) == 9)
            m_codes.push_back(HIWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
};

TEST_F(CommonControlsTest, StaticsWithNotifyReportClicks)
{
    CClickHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "click host", WS_POPUP | WS_VISIBLE, 0, 0, 100, 50, nullptr, nullptr));
    CStatic link, plain;
    ASSERT_TRUE(link.Create("www.example.org", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 0, 90, 16), &host, 9));
    ASSERT_TRUE(plain.Create("plain", WS_CHILD | WS_VISIBLE, CRect(0, 20, 90, 36), &host, 10));
    QList<QLabel*> labels;
    // The labels are reached through Qt by the title of their window, so the title has to be one
    // that no other open window has.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowTitle() == "click host")
            labels = top->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    for (QLabel* label : labels) {
        // The release alone counts as the click here; no press is sent before it.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), label->mapToGlobal(QPointF(3, 3)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &release);
    }
    EXPECT_EQ(host.m_codes, (std::vector<int>{STN_CLICKED}));
    host.DestroyWindow();
}

} // namespace

namespace {

TEST_F(CommonControlsTest, ComboBoxKeepsItsItemsAndTellsWhenItsListOpens)
{
    CClickHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "combo host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    CComboBox combo;
    // For a drop-down list the height given here, 200, is that of the opened list and not of the
    // field.
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 150, 200), &host, 9));
    CRect rc;
    combo.GetWindowRect(&rc);
    EXPECT_LT(rc.Height(), 200); // a closed drop-down list is one line high
    combo.AddString("Whippet");
    combo.AddString("Beagle");
    // CBS_SORT puts it between Beagle and Whippet, and AddString returns the place it got. Data
    // has to be set with that index: the order of adding would have made it 2.
    int i = combo.AddString("Collie");
    EXPECT_EQ(i, 1);
    combo.SetItemData(i, 77);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    // Matches the beginning of the text without regard to case, and -1 starts the search at the
    // top. The exact search below ignores case too, but needs the whole text.
    EXPECT_EQ(combo.SelectString(-1, "wh"), 2);
    CString text;
    combo.GetWindowText(text);
    EXPECT_EQ(text, CString("Whippet"));
    EXPECT_EQ(combo.FindStringExact(-1, "collie"), 1);
    EXPECT_EQ(combo.GetItemData(1), 77u);
    // There are only three items. The error is -1, and the cast makes it the same large unsigned
    // value that GetItemData returns.
    EXPECT_EQ(combo.GetItemData(5), static_cast<DWORD_PTR>(CB_ERR));
    host.m_codes.clear();
    combo.ShowDropDown(TRUE);
    combo.ShowDropDown(FALSE);
    // Looks for the two codes instead of comparing the whole list, as other notifications may come
    // between. Both must be found before their order means anything.
    auto drop = std::find(host.m_codes.begin(), host.m_codes.end(), CBN_DROPDOWN);
    auto close = std::find(host.m_codes.begin(), host.m_codes.end(), CBN_CLOSEUP);
    EXPECT_NE(drop, host.m_codes.end());
    EXPECT_NE(close, host.m_codes.end());
    EXPECT_LT(drop, close);
    // Selecting by the program sends no change notification.
    host.m_codes.clear();
    combo.SetCurSel(0);
    EXPECT_TRUE(host.m_codes.empty());
    host.DestroyWindow();
}

// A drop-down combo box shows its field; the height it was made with is its dropped
// list's, and the list shows the rows that fit in it.
TEST_F(CommonControlsTest, AComboBoxDropsItsListAsHighAsItWasMade)
{
    CClickHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "combo host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    // Two heights, to show that the number of rows follows from the height and is not fixed.
    for (int made : {120, 400}) {
        SCOPED_TRACE(made);
        CComboBox combo;
        ASSERT_TRUE(
            combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 150, made), &host, 10));
        // Forty rows, so that there are more than fit. With fewer, the list could show them all
        // and the check for a full list would fail.
        for (int i = 0; i < 40; ++i) {
            CString breed;
            breed.Format("Breed %02d", i);
            combo.AddString(breed);
        }
        CRect field, dropped;
        combo.GetWindowRect(&field);
        combo.GetDroppedControlRect(&dropped);
        EXPECT_LT(field.Height(), made) << "the closed box is one line high";
        // The dropped rectangle starts at the top of the field and not below it, so the height it
        // was made with includes the field.
        EXPECT_EQ(CRect(field.left, field.top, field.right, field.top + made), dropped);

        combo.ShowDropDown(TRUE);
        // The popup is laid out by events, and the row positions read below are right only after
        // that.
        QApplication::processEvents();
        QWidget* popup = QApplication::activePopupWidget();
        QListView* list = popup != nullptr ? popup->findChild<QListView*>() : nullptr;
        ASSERT_NE(list, nullptr);
        const int row = list->sizeHintForRow(0);
        // With a row height of 0 the upper bound below would hold for any number of rows.
        ASSERT_GT(row, 0);
        int shown = 0;
        for (int i = 0; i < 40; ++i) {
            const QRect item = list->visualRect(list->model()->index(i, 0));
            // A row counts only if it is wholly in view. The bottom of a QRect is its last pixel,
            // so it must be less than the height, not equal to it.
            if (item.top() >= 0 && item.bottom() < list->viewport()->height())
                ++shown;
        }
        // What is left for the list once the field is taken off. With 120 made, a field of 20 and
        // rows of 16 the room is 100: six rows take 96 and fit, a seventh would need 112.
        const int room = made - field.Height();
        EXPECT_LE(shown * row, room) << "no more rows than fit below the field";
        EXPECT_GT((shown + 1) * row, room) << "as many rows as fit";
        combo.ShowDropDown(FALSE);
        combo.DestroyWindow();
    }
    host.DestroyWindow();
}

} // namespace

#include <QKeyEvent>
#include <QLineEdit>

namespace {

TEST_F(CommonControlsTest, EditControlsKeepWindowsLineBreaksAndTheirLimit)
{
    CClickHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "edit host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    CEdit multi;
    // Number 11 keeps its notifications out of the host's record, which is kept for the
    // single-line edit below with number 9.
    ASSERT_TRUE(multi.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN, CRect(0, 0, 150, 50), &host, 11));
    multi.SetWindowText("first\r\nsecond\r\nthird");
    CString text;
    multi.GetWindowText(text);
    EXPECT_EQ(text, CString("first\r\nsecond\r\nthird"));
    EXPECT_EQ(multi.GetLineCount(), 3);
    // A line break counts as two characters: the 5 of "first" and the CR and LF put the second
    // line at 7. Its length, 6, leaves its own break out.
    EXPECT_EQ(multi.LineIndex(1), 7);
    EXPECT_EQ(multi.LineLength(7), 6);
    EXPECT_EQ(multi.LineFromChar(8), 1);
    // From 7 up to, but not including, 13 is exactly "second", so replacing it leaves the breaks
    // on both sides.
    multi.SetSel(7, 13);
    int s = 0, e = 0;
    multi.GetSel(s, e);
    EXPECT_EQ(s, 7);
    EXPECT_EQ(e, 13);
    multi.ReplaceSel("2nd");
    multi.GetWindowText(text);
    EXPECT_EQ(text, CString("first\r\n2nd\r\nthird"));
    // By this answer the edit claims the keys a dialog would otherwise use itself, among them
    // Enter, which has to start a new line here.
    EXPECT_NE(multi.SendMessage(WM_GETDLGCODE) & DLGC_WANTALLKEYS, 0);

    CEdit single;
    ASSERT_TRUE(single.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 60, 150, 80), &host, 9));
    single.LimitText(3);
    single.SetWindowText("abcdef"); // the program may set a longer text
    single.GetWindowText(text);
    EXPECT_EQ(text, CString("abcdef"));
    // Two of the three characters allowed, so there is room for just one typed key.
    single.SetWindowText("ab");
    host.m_codes.clear();
    QLineEdit* line = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowTitle() == "edit host")
            line = top->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    // At the end, so that the typed letters are added after "ab".
    line->setCursorPosition(2);
    for (const char* ch : {"c", "d"}) {
        // The letter travels in the event's text, and the key code is left unknown: what is typed
        // comes from the text. "c" fills the edit to its limit, and "d" is then refused and
        // reported with EN_MAXTEXT.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(line, &key);
    }
    single.GetWindowText(text);
    EXPECT_EQ(text, CString("abc")); // typing stops at the limit
    EXPECT_NE(std::find(host.m_codes.begin(), host.m_codes.end(), EN_MAXTEXT), host.m_codes.end());
    EXPECT_TRUE(single.GetModify());
    host.DestroyWindow();
}

} // namespace

namespace {

// A radio button of several lines (BS_MULTILINE) wraps its text within its
// width and takes a click anywhere on it, as on Windows.
TEST_F(CommonControlsTest, MultiLineRadioButtonsWrapAndTakeClicksOnTheirText)
{
    CClickHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "wrap host", WS_POPUP | WS_VISIBLE, 0, 0, 220, 120, nullptr, nullptr));
    CButton wrapped;
    CButton single;
    const char* text = "Restore the database to the original folder. A copy of the database that you last saved "
                       "will also be kept.";
    // WS_GROUP starts the group of radio buttons that the next one joins. The text is far longer
    // than 200 pixels, so it has to wrap to be shown.
    ASSERT_TRUE(wrapped.Create(text, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | BS_MULTILINE | WS_GROUP,
                               CRect(0, 0, 200, 60), &host, 9));
    ASSERT_TRUE(single.Create("Other", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(0, 70, 200, 86), &host, 10));
    const QImage picture = GrabPicture(wrapped, "multiline_radio");
    ASSERT_FALSE(picture.isNull());
    // Text in the lower half of the button: the words went on to further lines.
    const QRgb back = CommonColour(picture, picture.rect());
    // Counts pixels clearly unlike the background in the lower half of the picture. Starting at x
    // 20 leaves out the round mark at the left, which would count as text otherwise; more than 20
    // pixels rules out a few stray ones.
    int darkBelow = 0;
    for (int y = picture.height() / 2; y < picture.height(); ++y)
        for (int x = 20; x < picture.width(); ++x)
            if (ColourDistance(picture.pixel(x, y), back) > 100)
                ++darkBelow;
    EXPECT_GT(darkBelow, 20);
    QWidget* widget = QtWidgetFromHwnd(wrapped.GetSafeHwnd());
    ASSERT_NE(widget, nullptr);
    // For a widget of 200 x 60 this is (190, 38): far from the round mark and below the middle,
    // where only a button that takes clicks on its whole area responds.
    const QPointF far(widget->width() - 10, widget->height() / 2 + 8);
    // The button needs both halves of the click. The last but one argument is the buttons held
    // after the event: the left one at the press, none at the release.
    QMouseEvent press(QEvent::MouseButtonPress, far, widget->mapToGlobal(far), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, far, widget->mapToGlobal(far), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
    EXPECT_EQ(wrapped.GetCheck(), BST_CHECKED);
    // Exactly one notification for the pair of events, and the button has checked itself without
    // help from the host.
    EXPECT_EQ(host.m_codes, (std::vector<int>{BN_CLICKED}));
    host.DestroyWindow();
}

} // namespace
