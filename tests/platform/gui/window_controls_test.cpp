// Icon statics show their icons, text statics keep a path whole on a line; list
// and combo boxes start without a selection, whatever strings are added to them.
#include "window_test_support.h"

#include "platform/gui/window_table_qt.h"
#include "tests/support/window_pictures.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <set>
#include <vector>

namespace {

// Gives each test a visible popup without a border, 300 by 200, as parent of its controls. The
// controls are locals of the test bodies and m_host is a member, so the host object outlives them.
class ControlsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(
            m_host.CreateEx(0, nullptr, "controls host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    }
    void TearDown() override
    {
        m_host.DestroyWindow();
        WindowTest::TearDown();
    }
    // The window as the user sees it.
    QImage Picture(CWnd& wnd, const char* name)
    {
        QImage img = GrabPicture(wnd, name);
        EXPECT_FALSE(img.isNull());
        return img;
    }
    // Counts the different pixel values in an area, so 1 means a plain surface. QRect's right and
    // bottom are inclusive; the area is clipped to the picture there but not at the left and top,
    // which must not be negative.
    static int Colours(const QImage& img, QRect area)
    {
        std::set<QRgb> seen;
        for (int y = area.top(); y <= area.bottom() && y < img.height(); ++y)
            for (int x = area.left(); x <= area.right() && x < img.width(); ++x)
                seen.insert(img.pixel(x, y));
        return static_cast<int>(seen.size());
    }
    CWnd m_host;
};

TEST_F(ControlsTest, IconStaticsPaintTheirIcon)
{
    CStatic icon;
    // Made 40 by 40, larger than the icons, so that the later check for 32 by 32 can only pass if
    // SetIcon resized the control.
    ASSERT_TRUE(icon.Create("", WS_CHILD | WS_VISIBLE | SS_ICON, CRect(4, 4, 44, 44), &m_host, 5));
    QImage empty = Picture(icon, "icon_static_empty");
    ASSERT_FALSE(empty.isNull());
    EXPECT_EQ(Colours(empty, empty.rect()), 1) << "no icon yet: only the background";

    // The message box's icons, each painted and each its own.
    LPCTSTR kinds[] = {IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK};
    // Every picture is compared with all earlier ones, so two kinds that show the same icon fail.
    std::vector<QImage> shown;
    for (LPCTSTR kind : kinds) {
        HICON h = ::LoadIcon(nullptr, kind);
        ASSERT_NE(h, nullptr);
        icon.SetIcon(h);
        EXPECT_EQ(icon.GetIcon(), h);
        CRect rc;
        icon.GetWindowRect(&rc);
        // GetWindowRect answers in screen coordinates; turned into the host's, the corner must
        // still be where Create put it, as only the size may change.
        m_host.ScreenToClient(&rc);
        EXPECT_EQ(rc.TopLeft(), CPoint(4, 4));
        EXPECT_EQ(rc.Size(), CSize(32, 32)) << "the control takes the icon's size";
        QImage img = Picture(icon, "icon_static");
        // More than two colours: a single flat shape on the background would not pass for an icon.
        EXPECT_GT(Colours(img, QRect(0, 0, 32, 32)), 2);
        for (const QImage& before : shown)
            EXPECT_NE(img, before);
        shown.push_back(img);
    }
    // Taking the icon away must also wipe its picture, leaving the one background colour the empty
    // static had.
    icon.SetIcon(nullptr);
    EXPECT_EQ(Colours(Picture(icon, "icon_static_cleared"), QRect(0, 0, 32, 32)), 1);
}

TEST_F(ControlsTest, IconStaticsPaintTheProgramsIconResource)
{
    // A plain red icon file, made here.
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0));
    std::string ico = PicturePath("red_icon_for_statics.ico");
    // The icon file has to be on disk before LoadIcon asks for resource 7301, which the script
    // ties to this path.
    ASSERT_TRUE(red.save(QString::fromStdString(ico), "ICO"));
    std::string script = "7301 ICON \"" + ico + "\"\n";
    RegisterScript(script.c_str());

    CStatic icon;
    // With SS_CENTERIMAGE the control keeps its 48 by 48 and leaves a margin of (48 - 32) / 2 = 8
    // pixels around the icon. Pixels 9 and 24 are therefore inside it, 2 and 45 outside.
    ASSERT_TRUE(icon.Create("", WS_CHILD | WS_VISIBLE | SS_ICON | SS_CENTERIMAGE, CRect(0, 0, 48, 48), &m_host, 5));
    HICON h = ::LoadIcon(nullptr, MAKEINTRESOURCE(7301));
    ASSERT_NE(h, nullptr);
    icon.SetIcon(h);
    QImage img = Picture(icon, "icon_static_resource");
    EXPECT_EQ(QColor(img.pixel(24, 24)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(img.pixel(9, 9)), QColor(255, 0, 0)) << "centred: from 8 to 40";
    EXPECT_NE(QColor(img.pixel(2, 2)), QColor(255, 0, 0));
    EXPECT_NE(QColor(img.pixel(45, 45)), QColor(255, 0, 0));
}

// The lines a text static shows, as its label lays them out, without the marks that
// keep words together; `pnWidest` receives the width of the widest.
std::vector<QString> ShownLines(CStatic& text, qreal* pnWidest)
{
    // Works only for a static whose outer widget is a QLabel; for another one the result is empty
    // and *pnWidest is left untouched.
    auto* label = qobject_cast<QLabel*>(AfxFindWindowRecord(text.m_hWnd)->outer.data());
    std::vector<QString> lines;
    if (label == nullptr)
        return lines;
    QTextLayout layout(label->text(), label->font());
    QTextOption option;
    // WordWrap does not split a piece that has no break in it. Such a piece runs past the line's
    // width, and naturalTextWidth reports the overrun, which is how a caller can tell that text
    // would be cut off.
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    *pnWidest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The label's width is read at the time of the call, so a caller can resize the static and
        // ask again.
        line.setLineWidth(label->contentsRect().width());
        *pnWidest = std::max(*pnWidest, line.naturalTextWidth());
        // U+2060 is the invisible word joiner. It is removed, and the blank at the break trimmed,
        // so that a line can be compared with the plain path.
        lines.push_back(label->text().mid(line.textStart(), line.textLength()).remove(QChar(0x2060)).trimmed());
    }
    layout.endLayout();
    return lines;
}

// A static breaks a path only at the blanks around it, as its text is measured: a path
// that does not fit after the words before it goes whole to the next line, never leaving
// a piece of itself or a lone separator at a line's end. A path wider than the static
// still breaks at its "/", so that none of it is cut off.
TEST_F(ControlsTest, AStaticKeepsAPathThatFitsOnOneLine)
{
    const struct {
        const char* pszPath;
        const char* pszBefore;
        bool bSlashes;
    } cases[] = {
        {"/home/breeder/kennel/shared/Dogs.gz1", "The newest of them that can be read? ", true},
        {"/home/breeder/kennel-records/shared-with-the-club/Dogs.gzk", "Do you want to open ", true},
        {"C:\\Users\\breeder\\Documents\\Dogs.gz1", "Kept as ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszPath);
        CStatic text;
        const CString strText = CString(c.pszBefore) + c.pszPath + " itself is left as it is.";
        // The first width of 10 is a placeholder: the width wanted depends on the label's font,
        // which can be asked only once the control exists.
        ASSERT_TRUE(text.Create(strText, WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(0, 0, 10, 100), &m_host, 31));
        auto* label = qobject_cast<QLabel*>(AfxFindWindowRecord(text.m_hWnd)->outer.data());
        ASSERT_NE(label, nullptr);
        // Four pixels of slack let the path fit on a line, but not together with a word before or
        // after it.
        const int nWidth = QFontMetrics(label->font()).horizontalAdvance(QString::fromLatin1(c.pszPath)) + 4;
        // Just wide enough for the path.
        text.SetWindowPos(nullptr, 0, 0, nWidth, 100, SWP_NOMOVE | SWP_NOZORDER);
        GrabPicture(text, "static_path_lines");
        qreal nWidest = 0;
        std::vector<QString> lines = ShownLines(text, &nWidest);
        // The whole line has to equal the path, so a neighbouring word on the same line fails as
        // much as a broken path does.
        EXPECT_NE(std::find(lines.begin(), lines.end(), QString::fromLatin1(c.pszPath)), lines.end())
            << "the path stands whole on a line of its own: "
            << QStringList(lines.begin(), lines.end()).join("|").toStdString();
        for (const QString& line : lines) {
            SCOPED_TRACE(line.toStdString());
            EXPECT_FALSE(line.endsWith('/') || line.endsWith('\\'));
        }
        // Too narrow for the path.
        if (c.bSlashes) {
            // At half the width the path cannot fit. The widest line stays within the static only
            // if the path is broken, since an unbroken one would report its full width.
            text.SetWindowPos(nullptr, 0, 0, nWidth / 2, 100, SWP_NOMOVE | SWP_NOZORDER);
            lines = ShownLines(text, &nWidest);
            EXPECT_LE(nWidest, nWidth / 2) << QStringList(lines.begin(), lines.end()).join("|").toStdString();
        }
        text.DestroyWindow();
    }
}

struct ComboKind {
    const char* name;
    DWORD style;
};

TEST_F(ControlsTest, ComboBoxesHaveNoSelectionUntilOneIsMade)
{
    const ComboKind kinds[] = {
        {"drop-down list", CBS_DROPDOWNLIST},
        {"drop-down", CBS_DROPDOWN},
        {"simple", CBS_SIMPLE},
        {"sorted drop-down", CBS_DROPDOWN | CBS_SORT},
    };
    for (const ComboKind& k : kinds) {
        SCOPED_TRACE(k.name);
        CComboBox combo;
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | k.style, CRect(0, 0, 150, 120), &m_host, 9));
        combo.AddString("Whippet");
        combo.AddString("Beagle");
        // InsertString puts the string at the index given, even in a sorted box, whereas AddString
        // follows the sort order.
        combo.InsertString(0, "Collie");
        EXPECT_EQ(combo.GetCount(), 3);
        // A QComboBox by itself makes the first item added to an empty box current; here nothing
        // may be chosen until SetCurSel is called.
        EXPECT_EQ(combo.GetCurSel(), CB_ERR);
        CString text;
        combo.GetWindowText(text);
        EXPECT_EQ(text, CString("")) << "the edit part stays empty";
        EXPECT_EQ(combo.SetCurSel(1), 1);
        CString item;
        // Index 1 is "Whippet" in the unsorted kinds but "Beagle" in the sorted one, so the
        // expected text is read from the box rather than written here.
        combo.GetLBText(1, item);
        combo.GetWindowText(text);
        EXPECT_EQ(text, item);
        // Adding more keeps the chosen item chosen.
        combo.AddString("Akita");
        // In the sorted kind "Akita" goes in before the chosen item and moves its index, so the
        // texts are compared, not the indexes.
        int cur = combo.GetCurSel();
        ASSERT_NE(cur, CB_ERR);
        CString now;
        combo.GetLBText(cur, now);
        EXPECT_EQ(now, item);
        combo.ResetContent();
        // The first string after emptying is the same case as the first one ever added: it must
        // not become the selection.
        combo.AddString("Basenji");
        EXPECT_EQ(combo.GetCurSel(), CB_ERR) << "after emptying";
        combo.DestroyWindow();
    }
}

TEST_F(ControlsTest, DeletingTheChosenStringLeavesNoSelection)
{
    for (DWORD style : {static_cast<DWORD>(CBS_DROPDOWNLIST), static_cast<DWORD>(CBS_DROPDOWN)}) {
        SCOPED_TRACE(style);
        CComboBox combo;
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | style, CRect(0, 0, 150, 120), &m_host, 9));
        for (const char* s : {"Akita", "Beagle", "Collie"})
            combo.AddString(s);
        // "Collie" is chosen at 2. Deleting 0 moves it to 1, and deleting 1 then removes it.
        // "Beagle" is left and must not inherit the selection.
        combo.SetCurSel(2);
        combo.DeleteString(0);
        EXPECT_EQ(combo.GetCurSel(), 1) << "the chosen string moved up";
        combo.DeleteString(1);
        EXPECT_EQ(combo.GetCurSel(), CB_ERR);
        EXPECT_EQ(combo.GetCount(), 1);
        combo.DestroyWindow();
    }
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 150, 120), &m_host, 10));
    for (const char* s : {"Akita", "Beagle", "Collie"})
        list.AddString(s);
    // The same steps as for the combo boxes: the selection follows its string from 2 to 1, then
    // ends with it.
    list.SetCurSel(2);
    list.DeleteString(0);
    EXPECT_EQ(list.GetCurSel(), 1);
    list.DeleteString(1);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
}

TEST_F(ControlsTest, EditOfADropDownKeepsTypedTextWhenStringsAreAdded)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(0, 0, 150, 120), &m_host, 9));
    // The text is set while the box is still empty, so the string added next is its first item,
    // the one most likely to replace what was typed.
    combo.SetWindowText("Borzoi");
    combo.AddString("Whippet");
    CString text;
    combo.GetWindowText(text);
    EXPECT_EQ(text, CString("Borzoi"));
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
}

TEST_F(ControlsTest, AGroupBoxFrameRunsThroughTheMiddleOfItsTitle)
{
    m_host.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)));
    CButton group;
    ASSERT_TRUE(group.Create("&Dates", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(10, 10, 210, 90), &m_host, 20));
    group.SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    QImage img = Picture(group, "group_box");
    ASSERT_FALSE(img.isNull());
    // The commonest colour of the picture is taken as the button face, against which frame and
    // title stand out.
    QRgb face = CommonColour(img, img.rect());
    // The frame's top line, where only the frame is (right of the title).
    std::vector<int> frameRows = InkRows(img, QRect(img.width() / 2, 0, 1, img.height() / 2), face, 24);
    ASSERT_FALSE(frameRows.empty());
    // Only the upper half was searched, so this is the top line of the frame and not the bottom
    // one.
    int frameTop = frameRows.front();
    // The title's rows, where the title is.
    std::vector<int> titleRows = InkRows(img, QRect(9, 0, 30, img.height() / 2), face);
    ASSERT_FALSE(titleRows.empty());
    EXPECT_GT(frameTop, titleRows.front()) << "the line is below the title's top";
    EXPECT_LT(frameTop, titleRows.back()) << "and above its bottom";
    // The line is interrupted behind the title.
    EXPECT_EQ(InkPixels(img, QRect(12, frameTop, 20, 1), face, 24) < 20, true);
    // Etched: a shadow line with a highlight line under it, both seen on the face.
    EXPECT_GT(ColourDistance(img.pixel(img.width() / 2, frameTop), face), 40);
    // The highlight line lies closer to the face colour than the shadow line does, hence the lower
    // limit.
    EXPECT_GT(ColourDistance(img.pixel(img.width() / 2, frameTop + 1), face), 10);
}

TEST_F(ControlsTest, EtchedLinesShowBothTheirHalves)
{
    // The thin rectangles are two pixels across, one for each half: for the horizontal line row 0
    // is the shadow and row 1 the light. The frame is sampled on its top edge, which has the same
    // two rows.
    const struct {
        DWORD style;
        CRect rect;
        QPoint shadow, light;
    } cases[] = {
        {SS_ETCHEDHORZ, CRect(10, 10, 110, 12), QPoint(50, 0), QPoint(50, 1)},
        {SS_ETCHEDVERT, CRect(10, 10, 12, 110), QPoint(0, 50), QPoint(1, 50)},
        {SS_ETCHEDFRAME, CRect(10, 10, 110, 60), QPoint(50, 0), QPoint(50, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        CStatic line;
        ASSERT_TRUE(line.Create("", WS_CHILD | WS_VISIBLE | c.style, c.rect, &m_host, 21));
        QImage img = Picture(line, "etched_line");
        ASSERT_FALSE(img.isNull());
        COLORREF face = ::GetSysColor(COLOR_BTNFACE), shadow = ::GetSysColor(COLOR_BTNSHADOW),
                 light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
        // Exact colours are expected, so a blended or shifted line fails.
        EXPECT_EQ(img.pixel(c.shadow), qRgb(GetRValue(shadow), GetGValue(shadow), GetBValue(shadow)));
        EXPECT_EQ(img.pixel(c.light), qRgb(GetRValue(light), GetGValue(light), GetBValue(light)));
        // Guards the colours themselves: if shadow and face were nearly alike, the exact match
        // above would hold and the line would still be invisible.
        EXPECT_GT(ColourDistance(img.pixel(c.shadow), qRgb(GetRValue(face), GetGValue(face), GetBValue(face))), 60)
            << "the shadow half shows on the button face";
        line.DestroyWindow();
    }
}

TEST_F(ControlsTest, ListBoxesShowWholeRowsUnlessTold)
{
    HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    for (DWORD integral : {0ul, static_cast<unsigned long>(LBS_NOINTEGRALHEIGHT)}) {
        SCOPED_TRACE(integral);
        CListBox list;
        ASSERT_TRUE(
            list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | integral, CRect(0, 0, 150, 100), &m_host, 11));
        // The font arrives after creation, so the height has to be fitted to the row height of
        // this font and not of the one the list started with.
        list.SetFont(CFont::FromHandle(font));
        // Twelve rows of 13 pixels make 156, more than the box holds, so there is always a row at
        // the bottom edge to be cut or left out.
        for (const char* name : {"Whippet", "Beagle", "Collie", "Basenji", "Borzoi", "Saluki", "Sloughi", "Pug", "Puli",
                                 "Pumi", "Akita", "Shiba"})
            list.AddString(name);
        CRect window, client;
        list.GetWindowRect(&window);
        list.GetClientRect(&client);
        int row = list.GetItemHeight(0);
        EXPECT_EQ(row, 13) << "the dialog font's cell";
        if (integral != 0) {
            EXPECT_EQ(window.Height(), 100);
        } else {
            EXPECT_LE(window.Height(), 100);
            // The 2 is the border, one pixel at the top and one at the bottom. Of the 98 pixels
            // inside 100, seven rows of 13 take 91, so a window of 93 passes.
            EXPECT_EQ((window.Height() - 2) % row, 0) << "whole rows inside the border";
        }
        QImage img = Picture(list, integral != 0 ? "list_partial_rows" : "list_whole_rows");
        ASSERT_FALSE(img.isNull());
        // The text of the lowest row: cut at the bottom edge, or whole above it.
        QRect inside(3, 1, 100, img.height() - 2);
        // The area leaves out the border rows, which would otherwise count as ink.
        std::vector<int> rows = InkRows(img, inside, CommonColour(img, inside));
        ASSERT_FALSE(rows.empty());
        if (integral == 0) {
            // Ink on the last row inside the border would mean letters running on below the edge.
            // The list with partial rows is only checked for showing text at all.
            EXPECT_LT(rows.back(), inside.bottom()) << "the lowest row is not cut";
        }
        list.DestroyWindow();
    }
}

TEST_F(ControlsTest, TabStopsLineUpTheColumnsOfAListBox)
{
    HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    // The host is no dialog: the system's base units, 8 pixels across.
    struct Case {
        std::vector<int> stops;
        int column; // where the second column starts, in pixels from the text's start
    };
    // A stop counts in dialog units, a quarter of the base width of 8 pixels each: 60 gives 60 * 8
    // / 4 = 120 and 50 gives 100. Without stops the default is every 32 units, which is 64 pixels.
    for (const Case& c : {Case{{}, 64}, Case{{60}, 120}, Case{{50, 70}, 100}}) {
        SCOPED_TRACE(c.column);
        CListBox list;
        // There is no border, so row r starts at r * row in the picture, as the search below
        // assumes.
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT, CRect(0, 0, 250, 60),
                                &m_host, 12));
        list.SetFont(CFont::FromHandle(font));
        if (!c.stops.empty()) {
            EXPECT_TRUE(list.SetTabStops(int(c.stops.size()), const_cast<int*>(c.stops.data())));
        }
        list.AddString("Sex:\tMale");
        list.AddString("Owner:\tWhitcombe");
        CString text;
        list.GetText(1, text);
        EXPECT_STREQ("Owner:\tWhitcombe", text) << "the text keeps its tab";
        const int row = list.GetItemHeight(0);
        // The list lays its rows out once the window system lets it.
        QApplication::processEvents();
        QImage img = Picture(list, "list_tab_stops");
        ASSERT_FALSE(img.isNull());
        const QRgb background = CommonColour(img, img.rect());
        // The first ink of each row right of the labels.
        std::vector<int> starts;
        for (int r = 0; r < 2; ++r) {
            int start = -1;
            // The search starts 10 pixels before the stop, so a column that begins too early is
            // found as well and fails the lower bound. The labels have to end before that point,
            // or their ink would be taken for the column.
            for (int x = c.column - 10; x < img.width() && start < 0; ++x)
                if (InkPixels(img, QRect(x, r * row, 1, row), background) > 0)
                    start = x;
            starts.push_back(start);
        }
        // A row without ink keeps its -1 and fails here. The 8 pixels allowed beyond the stop
        // leave room for the space before the first letter.
        EXPECT_GE(starts[0], c.column);
        EXPECT_LE(starts[0], c.column + 8);
        EXPECT_NEAR(starts[0], starts[1], 2) << "both rows' second column starts at the stop";
        list.DestroyWindow();
    }
}

// A list box with a horizontal scroll bar scrolls across the extent the program set,
// however short its first row: scrolled to the end, the end of the longest line shows.
TEST_F(ControlsTest, AListBoxScrollsAcrossTheHorizontalExtentItWasGiven)
{
    HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_USETABSTOPS |
                                LBS_NOINTEGRALHEIGHT,
                            CRect(0, 0, 200, 80), &m_host, 13));
    list.SetFont(CFont::FromHandle(font));
    list.AddString("Short");
    const CString strLong = "Warning:\tIndividual @I1282@ (line 1468) has the same name as individual @I1314@, the "
                            "end WXYZ";
    list.AddString(strLong);
    // The test reads and moves the scroll bar of the Qt list itself, because the range that the
    // user can scroll is what counts, not the stored extent.
    auto* pWidget = qobject_cast<QListWidget*>(AfxFindWindowRecord(list.m_hWnd)->outer.data());
    ASSERT_NE(nullptr, pWidget);
    struct Case {
        int nExtent;
        bool bScrolls;
    };
    // The order matters: 120 comes after 700 to show that the range shrinks again, and 900 after
    // that to show that it can still grow.
    for (const Case& c : {Case{700, true}, Case{120, false}, Case{900, true}}) {
        SCOPED_TRACE(c.nExtent);
        list.SetHorizontalExtent(c.nExtent);
        EXPECT_EQ(c.nExtent, list.GetHorizontalExtent());
        // The list updates its scroll range when events are handled, so the bar is read only
        // afterwards.
        QApplication::processEvents();
        QScrollBar* pBar = pWidget->horizontalScrollBar();
        if (!c.bScrolls) {
            EXPECT_EQ(0, pBar->maximum()) << "an extent within the list scrolls nothing";
            continue;
        }
        // The bar's maximum plus the visible width is the whole width that can be reached, and it
        // has to cover the extent except for 4 pixels.
        EXPECT_GE(pBar->maximum() + pWidget->viewport()->width(), c.nExtent - 4);
        pBar->setValue(pBar->maximum());
        QApplication::processEvents();
    }
    // Scrolled to the end of an extent as wide as the long line: its last word shows.
    CDC* pDC = list.GetDC();
    // A DC from GetDC does not come with the control's font, so the font is selected for measuring
    // and the old one put back before the release.
    CFont* pOld = pDC->SelectObject(CFont::FromHandle(font));
    // GetTextExtent does not expand the tab, so the 80 pixels make room for the gap it opens in
    // the list.
    const int nWidth = pDC->GetTextExtent(strLong).cx + 80;
    pDC->SelectObject(pOld);
    list.ReleaseDC(pDC);
    list.SetHorizontalExtent(nWidth);
    QApplication::processEvents();
    pWidget->horizontalScrollBar()->setValue(pWidget->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    QImage img = Picture(list, "list_horizontal_extent_scrolled");
    ASSERT_FALSE(img.isNull());
    const int row = list.GetItemHeight(0);
    // The areas stop 22 pixels short of the right edge, clear of a vertical scroll bar, and start
    // 2 pixels down, clear of the border.
    const QRect firstRow(2, 2, img.width() - 24, row - 2);
    const QRect secondRow(2, row + 2, img.width() - 24, row - 2);
    // The background is taken from the place of a third row, which is empty as the list has two
    // strings.
    const QRgb background = CommonColour(img, QRect(2, 2 * row + 2, img.width() - 24, row));
    EXPECT_EQ(0, InkPixels(img, firstRow, background)) << "the short first row has scrolled out of sight";
    EXPECT_GT(InkPixels(img, secondRow, background), 0) << "the end of the long line shows";
    list.DestroyWindow();
}

TEST_F(ControlsTest, ListBoxesHaveNoSelectionUntilOneIsMade)
{
    const DWORD styles[] = {LBS_NOTIFY, LBS_NOTIFY | LBS_SORT, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS};
    for (DWORD style : styles) {
        SCOPED_TRACE(style);
        CListBox list;
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, CRect(0, 0, 150, 120), &m_host, 10));
        list.AddString("Whippet");
        list.AddString("Beagle");
        list.InsertString(0, "Collie");
        // Neither adding nor inserting may choose a string, whatever the sort or drawing style.
        EXPECT_EQ(list.GetCurSel(), LB_ERR);
        EXPECT_EQ(list.GetSelCount(), LB_ERR) << "a single-selection list has no selection count";
        // Index 2 is the last of the three strings in every style, so it is valid whatever order
        // sorting gives.
        EXPECT_EQ(list.SetCurSel(2), 2);
        EXPECT_EQ(list.GetCurSel(), 2);
        // Emptying has to forget the chosen index too, or it could come back with the next string.
        list.ResetContent();
        list.AddString("Basenji");
        EXPECT_EQ(list.GetCurSel(), LB_ERR);
        list.DestroyWindow();
    }
}

// As on Windows, a multi-line edit shows its selection only while it has the focus;
// with ES_NOHIDESEL it keeps showing it.
TEST_F(ControlsTest, AMultiLineEditShowsItsSelectionOnlyWithTheFocus)
{
    // The first edit hides its selection without the focus, the second keeps it through
    // ES_NOHIDESEL, and the third is there to take the focus away.
    CEdit address, kept, title;
    ASSERT_TRUE(address.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_WANTRETURN | WS_TABSTOP,
                               CRect(5, 5, 145, 65), &m_host, 21));
    ASSERT_TRUE(kept.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_NOHIDESEL, CRect(155, 5, 295, 65),
                            &m_host, 22));
    ASSERT_TRUE(title.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(5, 75, 145, 95), &m_host, 23));
    for (CEdit* edit : {&address, &kept}) {
        edit->SetWindowText("Riverside Surgery\r\nSallowford\r\nWexbury");
        // From 0 to -1 selects the whole text. It is done before any focus is set, and the second
        // edit is never given the focus by the test, so its highlight is due to its style alone.
        edit->SetSel(0, -1);
    }
    title.SetWindowText("Mr");
    QWidget* window = QtWidgetFromHwnd(m_host.GetSafeHwnd())->window();
    // The window has to be active for SetFocus to take effect and for the highlight to be painted
    // in the Active colour looked up below.
    window->activateWindow();
    QCoreApplication::processEvents();
    const QRgb highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight).rgb();
    // Counts the pixels close to the highlight colour, with some tolerance for blending. The right
    // and bottom of a CRect are exclusive, unlike those of the QRect in Colours.
    const auto highlighted = [&](const QImage& img, const CRect& area) {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (ColourDistance(img.pixel(x, y), highlight) < 24)
                    ++count;
        return count;
    };
    // The edits' rectangles, each 3 pixels smaller on every side, so that a border drawn
    // differently with the focus does not count. The picture is of the host, which has no border,
    // so its client coordinates are the picture's.
    const CRect addressArea(8, 8, 142, 62), keptArea(158, 8, 292, 62);

    address.SetFocus();
    QCoreApplication::processEvents();
    QImage shown = Picture(m_host, "edit_selection_focused");
    EXPECT_GT(highlighted(shown, addressArea), 100) << "the focused edit shows its selection";

    title.SetFocus();
    QCoreApplication::processEvents();
    shown = Picture(m_host, "edit_selection_elsewhere");
    EXPECT_EQ(highlighted(shown, addressArea), 0) << "without the focus the selection is not shown";
    EXPECT_GT(highlighted(shown, keptArea), 100) << "ES_NOHIDESEL keeps it shown";
    int start = 0, end = 0;
    // Hiding must not clear the selection: it still spans the whole text, provided GetSel and
    // GetWindowTextLength count line ends alike.
    address.GetSel(start, end);
    EXPECT_EQ(end - start, address.GetWindowTextLength()) << "the selection itself stays";

    // No SetSel is called in between, so the highlight seen now is the old selection, which
    // gaining the focus must not reset.
    address.SetFocus();
    QCoreApplication::processEvents();
    EXPECT_GT(highlighted(Picture(m_host, "edit_selection_back"), addressArea), 100);
}

} // namespace
