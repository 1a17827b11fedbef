// The common toolbar control ("ToolbarWindow32"): a row of buttons with
// images from a bitmap strip, separators, check buttons and drop-down
// arrows; clicks become WM_COMMAND (or TBN_DROPDOWN) to the owner.
#include "platform/core/byte_order.h"
#include "platform/gui/control_bar.h"
#include "platform/gui/controls_qt.h"

#include "platform/gui/gdi_api.h"
#include "platform/gui/tool_bar_customize.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {

// A button as the program described it, with the place Layout gave it. The rectangle is empty
// until Layout runs, so code that adds, removes or resizes buttons has to call Layout afterwards.
struct ToolButton {
    TBBUTTON b;
    QRect rect;
};

class ToolBarWidget;

// Holds the state of one toolbar and answers its TB_ messages. ToolBarWidget draws from this state
// and reports clicks to it. The window record is looked up by handle whenever it is needed, rather
// than kept as a pointer, and each lookup allows for the record being gone.
class ToolBarImpl : public ControlImpl {
public:
    explicit ToolBarImpl(WindowRecord& rec);
    QWidget* Widget() override;
    bool DefProc(WindowRecord& rec, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // Finds a button by command id, or gives -1. Separators are passed over because their id means
    // nothing: those made by SaveRestore have id 0 and would hide a real button with that id. If
    // two buttons share an id, the first is found.
    int IndexOf(int id) const
    {
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].b.idCommand == id && !(buttons[i].b.fsStyle & TBSTYLE_SEP))
                return static_cast<int>(i);
        return -1;
    }
    void Layout();
    void Click(int index);
    BOOL SaveRestore(bool save, const TBSAVEPARAMS* p);
    const TBBUTTON* AskOwnerFor(int id);

    HWND hWnd;
    std::vector<ToolButton> buttons;
    QSize buttonSize{23, 22};
    QSize imageSize{16, 15};
    DWORD exStyle = 0;
    ToolBarWidget* widget = nullptr;
    QImage images; // the strip of button images
    // Index of the button the mouse holds down, or -1. It is separate from TBSTATE_PRESSED, which
    // the program sets through TB_PRESSBUTTON; either one draws the button sunken.
    int pressed = -1;
};

// The Qt side of the toolbar. It keeps no button data of its own and reads the rectangles, states
// and images from the ToolBarImpl, which therefore has to outlive any painting or mouse event.
class ToolBarWidget : public QWidget {
public:
    explicit ToolBarWidget(ToolBarImpl* impl) : m_impl(impl) { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        p.fillRect(rect(), palette().window());
        for (size_t i = 0; i < m_impl->buttons.size(); ++i) {
            const ToolButton& tb = m_impl->buttons[i];
            if (tb.b.fsState & TBSTATE_HIDDEN)
                continue;
            if (tb.b.fsStyle & TBSTYLE_SEP) {
                p.setPen(palette().mid().color());
                // The line runs along the longer side of the gap. In a vertical bar a separator 23
                // wide and 8 high gets a horizontal line; in a horizontal bar one 8 wide and 22
                // high gets a vertical line.
                if (tb.rect.width() > tb.rect.height()) {
                    const int y = tb.rect.center().y();
                    p.drawLine(tb.rect.left() + 2, y, tb.rect.right() - 2, y);
                } else {
                    const int x = tb.rect.center().x();
                    p.drawLine(x, tb.rect.top() + 2, x, tb.rect.bottom() - 2);
                }
                continue;
            }
            QStyleOptionToolButton opt;
            opt.initFrom(this);
            opt.rect = tb.rect;
            // This replaces the state that initFrom took from the widget, so whether a button
            // looks enabled depends on its own flags.
            opt.state = QStyle::State_AutoRaise;
            if (tb.b.fsState & TBSTATE_ENABLED)
                opt.state |= QStyle::State_Enabled;
            else
                opt.state &= ~QStyle::State_Enabled;
            if ((tb.b.fsState & (TBSTATE_CHECKED | TBSTATE_PRESSED)) || static_cast<int>(i) == m_impl->pressed)
                opt.state |= QStyle::State_Sunken | QStyle::State_On;
            opt.toolButtonStyle = Qt::ToolButtonIconOnly;
            p.drawComplexControl(QStyle::CC_ToolButton, opt);
            if (!m_impl->images.isNull() && tb.b.iBitmap >= 0) {
                // The strip holds the images side by side: with the default 16 by 15 size, image 2
                // is cut from x 32 to 47.
                QRect src(tb.b.iBitmap * m_impl->imageSize.width(), 0, m_impl->imageSize.width(),
                          m_impl->imageSize.height());
                QImage img = m_impl->images.copy(src);
                if (!(tb.b.fsState & TBSTATE_ENABLED)) {
                    // Greyed and lightened, keeping what is transparent.
                    img = img.convertToFormat(QImage::Format_ARGB32);
                    for (int y = 0; y < img.height(); ++y) {
                        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
                        for (int x = 0; x < img.width(); ++x) {
                            // The grey is squeezed into the upper half of the range: black becomes
                            // 128 and white 128 + 127 = 255.
                            const int grey = 128 + qGray(line[x]) / 2;
                            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
                        }
                    }
                }
                // The image is centred in buttonSize and not in the rectangle, which may be 10
                // pixels wider for the arrow. A 16 by 15 image in a 23 by 22 button is set in by 3
                // pixels both ways.
                QPoint at = tb.rect.topLeft() + QPoint((m_impl->buttonSize.width() - img.width()) / 2,
                                                       (m_impl->buttonSize.height() - img.height()) / 2);
                p.drawImage(at, img);
            }
            if (tb.b.fsStyle & TBSTYLE_DROPDOWN && (m_impl->exStyle & TBSTYLE_EX_DRAWDDARROWS)) {
                QRect arrow(tb.rect.right() - 10, tb.rect.top(), 10, tb.rect.height());
                QStyleOption ao;
                ao.initFrom(this);
                ao.rect = arrow.adjusted(2, 6, -2, -6);
                p.drawPrimitive(QStyle::PE_IndicatorArrowDown, ao);
            }
        }
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // Only the left button presses a button: the right one asks for the bar's menu,
        // whose popup takes the release, so a button it pressed would stay down.
        if (e->button() != Qt::LeftButton)
            return;
        m_impl->pressed = HitTest(e->position().toPoint());
        if (m_impl->pressed >= 0) {
            const ToolButton& tb = m_impl->buttons[static_cast<size_t>(m_impl->pressed)];
            // With separate arrows only the right-hand strip opens the menu and the rest acts as a
            // normal button; without them the whole button opens it. For a button at x 2 that is
            // 33 wide, right() is 34, so the strip starts at x 24.
            bool arrow = (tb.b.fsStyle & TBSTYLE_DROPDOWN) &&
                         (!(m_impl->exStyle & TBSTYLE_EX_DRAWDDARROWS) || e->position().x() >= tb.rect.right() - 10);
            if (arrow) {
                int index = m_impl->pressed;
                // Cleared before the owner is told, because a menu it opens may take the mouse
                // release and leave the button drawn as pressed.
                m_impl->pressed = -1;
                DropDown(index);
                return;
            }
        }
        update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        int index = m_impl->pressed;
        m_impl->pressed = -1;
        update();
        // The click counts only if the release is over the same button. As HitTest looks at the
        // present buttons, this also covers a button that was removed, hidden or disabled while
        // the mouse was down.
        if (index >= 0 && HitTest(e->position().toPoint()) == index)
            m_impl->Click(index);
    }
    // Gives the index of the button under the point, or -1. Separators and hidden or disabled
    // buttons are never hit, so they can be neither pressed nor dropped down.
    int HitTest(QPoint pt) const
    {
        for (size_t i = 0; i < m_impl->buttons.size(); ++i) {
            const ToolButton& tb = m_impl->buttons[i];
            if (!(tb.b.fsStyle & TBSTYLE_SEP) && !(tb.b.fsState & TBSTATE_HIDDEN) && (tb.b.fsState & TBSTATE_ENABLED) &&
                tb.rect.contains(pt))
                return static_cast<int>(i);
        }
        return -1;
    }
    void DropDown(int index)
    {
        WindowRecord* rec = AfxFindWindowRecord(m_impl->hWnd);
        if (rec == nullptr)
            return;
        const ToolButton& tb = m_impl->buttons[static_cast<size_t>(index)];
        NMTOOLBAR nm{};
        nm.hdr.code = TBN_DROPDOWN;
        nm.iItem = tb.b.idCommand;
        nm.tbButton = tb.b;
        // The right and bottom edges are built from the width and height because a RECT excludes
        // them, while right() and bottom() of a QRect lie one pixel further in.
        nm.rcButton =
            RECT{tb.rect.left(), tb.rect.top(), tb.rect.left() + tb.rect.width(), tb.rect.top() + tb.rect.height()};
        AfxNotifyParentNM(*rec, &nm.hdr);
    }

private:
    ToolBarImpl* m_impl;
};

ToolBarImpl::ToolBarImpl(WindowRecord& rec) : hWnd(rec.hwnd)
{
    widget = new ToolBarWidget(this);
    // Without this a click could take the keyboard focus away from the window the user is working
    // in.
    widget->setFocusPolicy(Qt::NoFocus);
}

QWidget* ToolBarImpl::Widget() { return widget; }

// A vertical bar (CCS_VERT) stacks its buttons in one column as wide as the
// widest button; a separator there is a short horizontal gap.
void ToolBarImpl::Layout()
{
    // The style is read anew at each layout, so a change of CCS_VERT takes effect at the next one.
    // Without a record the bar is laid out horizontally.
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    const bool vertical = rec != nullptr && (rec->style & CCS_VERT) != 0;
    auto buttonWidth = [this](const ToolButton& tb) {
        int w = buttonSize.width();
        // The arrow strip is extra room beside the button. Its 10 pixels must agree with the 10
        // used in paintEvent and mousePressEvent, or the arrow is drawn in one place and clicked
        // in another.
        if ((tb.b.fsStyle & TBSTYLE_DROPDOWN) && (exStyle & TBSTYLE_EX_DRAWDDARROWS))
            w += 10;
        return w;
    };
    int column = buttonSize.width();
    for (const ToolButton& tb : buttons)
        if (!(tb.b.fsStyle & TBSTYLE_SEP))
            column = std::max(column, buttonWidth(tb));
    int x = 2;
    int y = 2;
    for (ToolButton& tb : buttons) {
        if (tb.b.fsState & TBSTATE_HIDDEN) {
            // A hidden button takes no room, and its empty rectangle drops the place it had
            // before.
            tb.rect = QRect();
            continue;
        }
        const bool separator = (tb.b.fsStyle & TBSTYLE_SEP) != 0;
        // For a separator iBitmap is its size in pixels and not an image index; zero or less gives
        // 8.
        const int gap = tb.b.iBitmap > 0 ? tb.b.iBitmap : 8;
        if (vertical) {
            const int h = separator ? gap : buttonSize.height();
            tb.rect = QRect(x, y, separator ? column : buttonWidth(tb), h);
            y += h;
            continue;
        }
        const int w = separator ? gap : buttonWidth(tb);
        tb.rect = QRect(x, y, w, buttonSize.height());
        // With default sizes, a button, a separator and a button start at x 2, 25 and 33.
        x += w;
    }
    widget->update();
}

// The arrangement is saved as the sequence of (command id, style) pairs; a
// restore keeps the buttons it knows, in the saved order, and asks the owner
// (TBN_GETBUTTONINFO) for buttons that are no longer on the bar.
BOOL ToolBarImpl::SaveRestore(bool save, const TBSAVEPARAMS* p)
{
    if (p == nullptr)
        return FALSE;
    HKEY key = nullptr;
    if (::RegCreateKeyEx(p->hkr, p->pszSubKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return FALSE;
    BOOL ok = FALSE;
    if (save) {
        std::vector<BYTE> data;
        for (const ToolButton& tb : buttons) {
            DWORD id = static_cast<DWORD>(tb.b.idCommand);
            // The id is written low byte first whatever the machine's byte order, to match
            // ReadLE32 on restore. With the style byte each button takes 5 bytes: id 0x1234 is
            // stored as 34 12 00 00 and then the style.
            for (int k = 0; k < 4; ++k)
                data.push_back(static_cast<BYTE>(id >> (8 * k)));
            data.push_back(tb.b.fsStyle);
        }
        ok = ::RegSetValueEx(key, p->pszValueName, 0, REG_BINARY, data.data(), static_cast<DWORD>(data.size())) ==
             ERROR_SUCCESS;
    } else {
        DWORD type = 0, size = 0;
        // The value comes from the registry and may be anything, so it must be binary, made of
        // whole 5-byte entries and no longer than 1024 of them. Otherwise the bar stays as it is
        // and the result is FALSE.
        if (::RegQueryValueEx(key, p->pszValueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
            type == REG_BINARY && size % 5 == 0 && size <= 5 * 1024) {
            std::vector<BYTE> data(size);
            if (::RegQueryValueEx(key, p->pszValueName, nullptr, &type, data.data(), &size) == ERROR_SUCCESS) {
                // A copy is searched, so the present buttons stay in place while the new list is
                // built and the owner is being asked.
                std::vector<ToolButton> old = buttons;
                std::vector<ToolButton> rebuilt;
                for (DWORD off = 0; off + 5 <= size; off += 5) {
                    int id = static_cast<int>(ReadLE32(data.data() + off));
                    BYTE style = data[off + 4];
                    if (style & TBSTYLE_SEP) {
                        TBBUTTON sep{};
                        sep.fsStyle = TBSTYLE_SEP;
                        // The saved entry holds no width, so a restored separator gets the default
                        // gap.
                        sep.iBitmap = 8;
                        rebuilt.push_back(ToolButton{sep, QRect()});
                        continue;
                    }
                    bool found = false;
                    for (const ToolButton& tb : old)
                        if (tb.b.idCommand == id && !(tb.b.fsStyle & TBSTYLE_SEP)) {
                            // The whole present button is taken over, so its image, state and data
                            // survive; only its position comes from the saved value.
                            rebuilt.push_back(tb);
                            found = true;
                            break;
                        }
                    // An id that neither the bar nor the owner knows is left out without failing
                    // the restore.
                    if (!found)
                        if (const TBBUTTON* b = AskOwnerFor(id))
                            rebuilt.push_back(ToolButton{*b, QRect()});
                }
                // Buttons that the saved value does not mention leave the bar here.
                buttons = rebuilt;
                Layout();
                ok = TRUE;
            }
        }
    }
    ::RegCloseKey(key);
    return ok;
}

// Asks the owner for its buttons one by one until the command id matches. The result is null if
// there is no record, if the owner answers FALSE first or if 256 answers bring no match.
const TBBUTTON* ToolBarImpl::AskOwnerFor(int id)
{
    // One variable serves all toolbars and the next successful call overwrites it, so callers must
    // copy the button at once, as SaveRestore does.
    static TBBUTTON found;
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr)
        return nullptr;
    for (int i = 0; i < 256; ++i) {
        NMTOOLBAR nm{};
        char text[128] = {};
        nm.hdr.code = TBN_GETBUTTONINFO;
        nm.iItem = i;
        nm.cchText = sizeof text;
        nm.pszText = text;
        if (!AfxNotifyParentNM(*rec, &nm.hdr))
            return nullptr;
        if (nm.tbButton.idCommand == id) {
            found = nm.tbButton;
            // Without this state HitTest would pass the button over and it could not be clicked.
            found.fsState |= TBSTATE_ENABLED;
            return &found;
        }
    }
    return nullptr;
}

void ToolBarImpl::Click(int index)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr)
        return;
    ToolButton& tb = buttons[static_cast<size_t>(index)];
    // The check mark flips before the command is posted, so an owner that asks for the state in
    // its handler sees the new one.
    if (tb.b.fsStyle & TBSTYLE_CHECK)
        tb.b.fsState ^= TBSTATE_CHECKED;
    // The command is posted, not sent, so the mouse handler has finished before the owner acts on
    // it. The owner may then change the buttons without pulling them from under this code.
    HWND owner = rec->owner != nullptr ? rec->owner : rec->parent;
    ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(tb.b.idCommand, BN_CLICKED), reinterpret_cast<LPARAM>(hWnd));
}

bool ToolBarImpl::DefProc(WindowRecord&, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    int id = static_cast<int>(wParam);
    // Sets or clears one state flag of the button whose id is in wParam. The result is FALSE only
    // for an unknown id; setting a flag that is already set still gives TRUE but skips the
    // repaint.
    auto setState = [&](BYTE flag, bool on) {
        int i = IndexOf(id);
        if (i < 0)
            return FALSE;
        BYTE& s = buttons[static_cast<size_t>(i)].b.fsState;
        BYTE old = s;
        s = on ? static_cast<BYTE>(s | flag) : static_cast<BYTE>(s & ~flag);
        if (old != s) {
            // Hiding or showing a button moves those after it; the other flags change only its
            // looks, so a repaint is enough.
            if (flag == TBSTATE_HIDDEN)
                Layout();
            widget->update();
        }
        return TRUE;
    };
    // Gives 1 or 0 for the flag and -1 for an unknown id. The cases below test for greater than 0,
    // so an unknown id reads as "not set".
    auto getState = [&](BYTE flag) {
        int i = IndexOf(id);
        return i < 0 ? -1 : ((buttons[static_cast<size_t>(i)].b.fsState & flag) ? 1 : 0);
    };
    switch (msg) {
        case TB_ENABLEBUTTON: result = setState(TBSTATE_ENABLED, LOWORD(lParam) != 0); return true;
        case TB_CHECKBUTTON: result = setState(TBSTATE_CHECKED, LOWORD(lParam) != 0); return true;
        case TB_PRESSBUTTON: result = setState(TBSTATE_PRESSED, LOWORD(lParam) != 0); return true;
        case TB_HIDEBUTTON: result = setState(TBSTATE_HIDDEN, LOWORD(lParam) != 0); return true;
        case TB_INDETERMINATE: result = setState(TBSTATE_INDETERMINATE, LOWORD(lParam) != 0); return true;
        case TB_ISBUTTONENABLED: result = getState(TBSTATE_ENABLED) > 0; return true;
        case TB_ISBUTTONCHECKED: result = getState(TBSTATE_CHECKED) > 0; return true;
        case TB_ISBUTTONPRESSED: result = getState(TBSTATE_PRESSED) > 0; return true;
        case TB_ISBUTTONHIDDEN: result = getState(TBSTATE_HIDDEN) > 0; return true;
        case TB_GETSTATE: {
            int i = IndexOf(id);
            // Here an unknown id must give -1, since 0 is a valid state with no flags set.
            result = i < 0 ? -1 : buttons[static_cast<size_t>(i)].b.fsState;
            return true;
        }
        case TB_SETSTATE: {
            int i = IndexOf(id);
            if (i >= 0) {
                buttons[static_cast<size_t>(i)].b.fsState = static_cast<BYTE>(LOWORD(lParam));
                // The new state may change the hidden flag, so the places are worked out again.
                Layout();
            }
            result = i >= 0;
            return true;
        }
        case TB_ADDBUTTONS: {
            auto* p = reinterpret_cast<TBBUTTON*>(lParam);
            for (WPARAM k = 0; k < wParam; ++k)
                buttons.push_back(ToolButton{p[k], QRect()});
            Layout();
            result = TRUE;
            return true;
        }
        case TB_INSERTBUTTON: {
            auto* p = reinterpret_cast<TBBUTTON*>(lParam);
            // An index past the end appends; -1 does so too, as it becomes the largest value when
            // unsigned.
            size_t at = std::min<size_t>(wParam, buttons.size());
            buttons.insert(buttons.begin() + static_cast<long>(at), ToolButton{*p, QRect()});
            Layout();
            result = TRUE;
            return true;
        }
        case TB_DELETEBUTTON:
            if (wParam < buttons.size()) {
                buttons.erase(buttons.begin() + static_cast<long>(wParam));
                Layout();
                result = TRUE;
            } else {
                result = FALSE;
            }
            return true;
        case TB_GETBUTTON:
            // This message takes an index and not a command id, so separators can be read as well.
            if (wParam < buttons.size()) {
                *reinterpret_cast<TBBUTTON*>(lParam) = buttons[wParam].b;
                result = TRUE;
            } else {
                result = FALSE;
            }
            return true;
        case TB_BUTTONCOUNT: result = static_cast<LRESULT>(buttons.size()); return true;
        case TB_COMMANDTOINDEX: result = IndexOf(id); return true;
        case TB_GETITEMRECT:
            if (wParam < buttons.size()) {
                QRect r = buttons[wParam].rect;
                *reinterpret_cast<RECT*>(lParam) = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
                result = TRUE;
            } else {
                result = FALSE;
            }
            return true;
        case TB_SETBUTTONSIZE:
            // The width is in the low word and the height in the high word: 0x00160017 is 23 by
            // 22.
            buttonSize = QSize(LOWORD(lParam), HIWORD(lParam));
            Layout();
            result = TRUE;
            return true;
        case TB_SETBITMAPSIZE:
            imageSize = QSize(LOWORD(lParam), HIWORD(lParam));
            result = TRUE;
            return true;
        case TB_AUTOSIZE:
            Layout();
            result = 0;
            return true;
        case TB_SETEXTENDEDSTYLE: {
            DWORD old = exStyle;
            exStyle = static_cast<DWORD>(lParam);
            // TBSTYLE_EX_DRAWDDARROWS makes drop-down buttons 10 pixels wider, so the places
            // depend on this style.
            Layout();
            result = old;
            return true;
        }
        case TB_GETEXTENDEDSTYLE: result = exStyle; return true;
        case TB_GETBUTTONINFO:
        case TB_SETBUTTONINFO: {
            auto* bi = reinterpret_cast<TBBUTTONINFO*>(lParam);
            // With TBIF_BYINDEX wParam is a position, otherwise a command id. A separator can be
            // reached only by position, because IndexOf passes it over.
            int i =
                (bi->dwMask & TBIF_BYINDEX) ? (wParam < buttons.size() ? static_cast<int>(wParam) : -1) : IndexOf(id);
            if (i < 0) {
                // The two messages report failure differently: a successful read returns the
                // index, which may be 0, so it needs -1, while a write returns TRUE or FALSE.
                result = msg == TB_GETBUTTONINFO ? -1 : FALSE;
                return true;
            }
            TBBUTTON& b = buttons[static_cast<size_t>(i)].b;
            if (msg == TB_GETBUTTONINFO) {
                if (bi->dwMask & TBIF_COMMAND)
                    bi->idCommand = b.idCommand;
                if (bi->dwMask & TBIF_IMAGE)
                    bi->iImage = b.iBitmap;
                if (bi->dwMask & TBIF_STATE)
                    bi->fsState = b.fsState;
                if (bi->dwMask & TBIF_STYLE)
                    bi->fsStyle = b.fsStyle;
                if (bi->dwMask & TBIF_LPARAM)
                    bi->lParam = b.dwData;
                // The size reported is the width Layout gave, arrow strip included, and 0 for a
                // hidden button.
                if (bi->dwMask & TBIF_SIZE)
                    bi->cx = static_cast<WORD>(buttons[static_cast<size_t>(i)].rect.width());
                // The buffer gets an empty string, so the caller does not go on to read whatever
                // it held before.
                if ((bi->dwMask & TBIF_TEXT) && bi->pszText != nullptr && bi->cchText > 0)
                    bi->pszText[0] = '\0';
                result = i;
            } else {
                if (bi->dwMask & TBIF_COMMAND)
                    b.idCommand = bi->idCommand;
                if (bi->dwMask & TBIF_IMAGE)
                    b.iBitmap = bi->iImage;
                if (bi->dwMask & TBIF_STATE)
                    b.fsState = bi->fsState;
                if (bi->dwMask & TBIF_STYLE)
                    b.fsStyle = bi->fsStyle;
                if (bi->dwMask & TBIF_LPARAM)
                    b.dwData = bi->lParam;
                // The style, the state and a separator's iBitmap all affect the places, so they
                // are worked out after any change.
                Layout();
                result = TRUE;
            }
            return true;
        }
        case TB_SAVERESTORE:
            result = SaveRestore(wParam != 0, reinterpret_cast<const TBSAVEPARAMS*>(lParam));
            return true;
        case TB_CUSTOMIZE:
            // Returns only when the dialog is closed. Meanwhile the dialog sends messages to this
            // same toolbar, so the button list may be different afterwards.
            AfxCustomizeToolBar(hWnd);
            result = 0;
            return true;
        default: return false;
    }
}

} // namespace

// The record must already hold its window handle, because the constructor keeps a copy of it for
// all later lookups.
ControlImpl* AfxCreateToolBarImpl(WindowRecord& rec) { return new ToolBarImpl(rec); }

// Loads the image strip of a toolbar from a bitmap resource (a BMP file's
// bytes without the file header), with the mask colour (192,192,192) made
// transparent.
void AfxSetToolBarImages(HWND hWnd, UINT nIDBitmap)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    if (rec == nullptr || rec->control == nullptr)
        return;
    // The cast is not checked, so the handle must belong to a toolbar made by
    // AfxCreateToolBarImpl.
    auto* impl = static_cast<ToolBarImpl*>(rec->control);
    HRSRC r = ::FindResource(nullptr, MAKEINTRESOURCE(nIDBitmap), RT_BITMAP);
    if (r == nullptr)
        return;
    auto* dib = static_cast<const BYTE*>(::LockResource(::LoadResource(nullptr, r)));
    DWORD size = ::SizeofResource(nullptr, r);
    // 40 bytes is the size of a BITMAPINFOHEADER, so the fields read below lie within the
    // resource.
    if (dib == nullptr || size < 40)
        return;
    // Put a file header in front and let Qt's BMP reader take it.
    QByteArray file;
    file.append("BM", 2);
    quint32 total = 14 + size;
    DWORD headerSize = ReadLE32(dib);
    WORD bits = ReadLE16(dib + 14);
    DWORD used = size >= 36 ? ReadLE32(dib + 32) : 0;
    // Up to 8 bits per pixel a colour table follows the header, and a count of 0 in it means the
    // full table: 16 entries for 4 bits, 256 for 8.
    DWORD colors = bits <= 8 ? (used != 0 ? used : (1u << bits)) : 0;
    // The pixels start after the 14-byte file header, the info header and 4 bytes for each colour.
    // A 4-bit image with a 40-byte header gives 14 + 40 + 64 = 118.
    quint32 offset = 14 + headerSize + colors * 4;
    for (int i = 0; i < 4; ++i)
        file.append(static_cast<char>((total >> (8 * i)) & 0xFF));
    // The four reserved bytes between the file size and the pixel offset.
    file.append(4, '\0');
    for (int i = 0; i < 4; ++i)
        file.append(static_cast<char>((offset >> (8 * i)) & 0xFF));
    file.append(reinterpret_cast<const char*>(dib), static_cast<int>(size));
    QImage img;
    // Data that Qt cannot read leaves the toolbar with the images it had.
    if (!img.loadFromData(file, "BMP"))
        return;
    // Each pixel must be a 32-bit value with alpha before the loop can treat a line as QRgb and
    // clear pixels in it.
    img = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        // The alpha byte is masked off for the comparison, and writing 0 clears the alpha along
        // with the colour.
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xC0C0C0)
                line[x] = 0;
    }
    impl->images = img;
    impl->widget->update();
}
