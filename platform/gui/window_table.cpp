// The table of live windows: handles, creation and destruction of the Qt
// side of each window, and the translation of Qt events into messages.
#include "platform/gui/icon_qt.h"
#include "platform/gui/window_table_qt.h"

#include "platform/gui/dc_qt.h"
#include "platform/gui/font_engine_qt.h"
#include "platform/gui/gdi_api.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/temporary_window.h"
#include "platform/gui/work_area.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <unordered_map>

namespace {

std::unordered_map<uintptr_t, WindowRecord*>& Table()
{
    static std::unordered_map<uintptr_t, WindowRecord*> table;
    return table;
}
std::vector<HWND>& TopLevels()
{
    static std::vector<HWND> list;
    return list;
}
uintptr_t g_nextHandle = 0x10000;

const char* kHwndProperty = "stirpexHwnd";

// Frames of messages that came from Qt events: DefWindowProc marks the frame
// so that the event goes on to Qt's own handling.
struct QtDispatchFrame {
    HWND hWnd;
    UINT message;
    bool defaulted;
};
std::vector<QtDispatchFrame>& QtFrames()
{
    static std::vector<QtDispatchFrame> frames;
    return frames;
}

// Sends a message that stands for a Qt event; true when the window left it
// to the default processing.
bool SendFromQt(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult = nullptr)
{
    QtFrames().push_back({hWnd, message, false});
    LRESULT r = ::SendMessage(hWnd, message, wParam, lParam);
    bool defaulted = QtFrames().back().defaulted;
    QtFrames().pop_back();
    if (pResult != nullptr)
        *pResult = r;
    return defaulted;
}

// Container of a generic window: lays out menu bar, scroll bars and client, and draws
// the edge of a top-level window that the window system gives no frame.
class QtFrameContainer : public QWidget {
public:
    QtFrameContainer(HWND hWnd, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), m_hWnd(hWnd) {}
    HWND m_hWnd;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (WindowRecord* rec = AfxFindWindowRecord(m_hWnd))
            AfxLayoutFrameParts(*rec);
    }
    // A thin border is a line of the window frame's colour; a dialog frame has a raised
    // edge inside that line, as the dialog frame of Windows has.
    void paintEvent(QPaintEvent*) override
    {
        WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
        const int edge = rec != nullptr && isWindow() ? AfxDrawnEdgeWidth(rec->style, rec->exStyle) : 0;
        if (edge == 0)
            return;
        QPainter painter(this);
        auto colour = [](int index) {
            const COLORREF c = ::GetSysColor(index);
            return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
        };
        QRect ring = rect();
        auto drawRing = [&](const QColor& topLeft, const QColor& bottomRight) {
            painter.fillRect(QRect(ring.left(), ring.top(), ring.width(), 1), topLeft);
            painter.fillRect(QRect(ring.left(), ring.top(), 1, ring.height()), topLeft);
            painter.fillRect(QRect(ring.left(), ring.bottom(), ring.width(), 1), bottomRight);
            painter.fillRect(QRect(ring.right(), ring.top(), 1, ring.height()), bottomRight);
            ring.adjust(1, 1, -1, -1);
        };
        drawRing(colour(COLOR_WINDOWFRAME), colour(COLOR_WINDOWFRAME));
        for (int ringIndex = 1; ringIndex < edge && !ring.isEmpty(); ++ringIndex) {
            if (ringIndex == 1)
                drawRing(colour(COLOR_BTNHIGHLIGHT), colour(COLOR_BTNSHADOW));
            else
                drawRing(colour(COLOR_BTNFACE), colour(COLOR_BTNFACE));
        }
    }
};

// The frame the window system gives a top-level window of these styles. A pop-up has a
// title bar only with both bits of WS_CAPTION (WS_BORDER alone is a thin line, drawn by
// the window itself); the minimise and maximise buttons come only with their own style
// bits, and never on a tool window.
Qt::WindowFlags TopLevelWindowFlags(DWORD style, DWORD exStyle)
{
    const bool popup = (style & WS_POPUP) != 0;
    if (popup && (style & WS_CAPTION) != WS_CAPTION)
        return Qt::Tool | Qt::FramelessWindowHint;
    Qt::WindowFlags flags = (popup ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style & WS_SYSMENU) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (!(exStyle & WS_EX_TOOLWINDOW)) {
            if (style & WS_MINIMIZEBOX)
                flags |= Qt::WindowMinimizeButtonHint;
            if (style & WS_MAXIMIZEBOX)
                flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    return flags;
}

} // namespace

int AfxDrawnEdgeWidth(DWORD style, DWORD exStyle)
{
    if ((style & WS_CHILD) || !(style & WS_POPUP) || (style & WS_CAPTION) == WS_CAPTION)
        return 0;
    if ((style & (WS_DLGFRAME | WS_THICKFRAME)) || (exStyle & WS_EX_DLGMODALFRAME))
        return ::GetSystemMetrics(SM_CXDLGFRAME);
    return (style & WS_BORDER) ? ::GetSystemMetrics(SM_CXBORDER) : 0;
}

namespace {

// The enabled, visible window that a window owns, directly or through owned windows
// that are disabled themselves: the one that takes the activation in its place.
HWND EnabledPopupOf(HWND hOwner)
{
    HWND found = nullptr;
    for (HWND top : TopLevels()) {
        if (::GetWindow(top, GW_OWNER) != hOwner || !::IsWindowVisible(top))
            continue;
        HWND candidate = ::IsWindowEnabled(top) ? top : EnabledPopupOf(top);
        if (candidate != nullptr)
            found = candidate; // the latest made wins
    }
    return found;
}

UINT KeyFlagsFromQt(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    UINT f = 0;
    if (buttons & Qt::LeftButton)
        f |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        f |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier)
        f |= MK_SHIFT;
    if (mods & Qt::ControlModifier)
        f |= MK_CONTROL;
    return f;
}

} // namespace

// Alt or F10 was the last key pressed, and reached the default processing: released,
// it opens the menu bar.
static bool g_menuKeyPending = false;

// Key state as the last Qt input event left it.
Qt::KeyboardModifiers g_afxKeyModifiers;
Qt::MouseButtons g_afxMouseButtons;
QPoint g_afxLastCursorPos;

UINT AfxVirtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers);

// ---------------------------------------------------------------- text conversion
QString AfxToQString(const CString& s) { return QString::fromStdString(CStringToUtf8(s)); }
QString AfxToQString(LPCTSTR s) { return s == nullptr ? QString() : QString::fromStdString(Cp1252ToUtf8(s)); }
CString AfxFromQString(const QString& s) { return CStringFromUtf8(s.toStdString()); }

// ---------------------------------------------------------------- table
WindowRecord* AfxFindWindowRecord(HWND hWnd)
{
    if (hWnd == nullptr)
        return nullptr;
    auto it = Table().find(reinterpret_cast<uintptr_t>(hWnd));
    return it == Table().end() ? nullptr : it->second;
}

std::vector<HWND> AfxTopLevelWindows() { return TopLevels(); }

HWND AfxAllocWindowHandle(WindowRecord* rec)
{
    HWND h = reinterpret_cast<HWND>(g_nextHandle);
    g_nextHandle += 4; // never reused: a stale handle never names a new window
    Table()[reinterpret_cast<uintptr_t>(h)] = rec;
    rec->hwnd = h;
    return h;
}

void AfxFreeWindowHandle(HWND hWnd) { Table().erase(reinterpret_cast<uintptr_t>(hWnd)); }

QWidget* QtWidgetFromHwnd(HWND hWnd)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    return rec != nullptr ? rec->client.data() : nullptr;
}

QPainter* QtPaintPainterFromHwnd(HWND hWnd)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    return rec != nullptr ? rec->paintPainter : nullptr;
}

HWND QtHwndFromWidget(const QWidget* widget)
{
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        QVariant v = w->property(kHwndProperty);
        if (v.isValid()) {
            HWND h = reinterpret_cast<HWND>(static_cast<uintptr_t>(v.toULongLong()));
            if (AfxFindWindowRecord(h) != nullptr)
                return h;
        }
    }
    return nullptr;
}

QFont AfxQFontFromHfont(HFONT hFont)
{
    LOGFONT lf{};
    if (hFont == nullptr || ::GetObject(hFont, sizeof(lf), &lf) == 0) {
        hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        if (hFont == nullptr || ::GetObject(hFont, sizeof(lf), &lf) == 0)
            return QApplication::font();
    }
    auto real = gdi::RealizeFont(lf, 1.0, 1.0, 96);
    QFont f(real ? real->family : gdi::ResolveFaceName(lf.lfFaceName, lf.lfPitchAndFamily));
    int px = real ? qRound(real->em) : (lf.lfHeight < 0 ? -lf.lfHeight : (lf.lfHeight == 0 ? 13 : lf.lfHeight));
    f.setPixelSize(std::max(1, px));
    f.setWeight(lf.lfWeight >= FW_BOLD ? QFont::Bold : (lf.lfWeight >= FW_SEMIBOLD ? QFont::DemiBold : QFont::Normal));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    return f;
}

void AfxSetWindowGeometry(WindowRecord& rec, const QRect& geometry)
{
    if (!rec.outer->isWindow()) {
        rec.outer->setGeometry(geometry);
        return;
    }
    rec.outer->setMinimumSize(0, 0);
    rec.outer->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    rec.outer->setGeometry(geometry);
    if ((rec.style & WS_CAPTION) == WS_CAPTION && !(rec.style & WS_THICKFRAME))
        rec.outer->setFixedSize(geometry.size());
    else
        AfxApplyTrackSizes(rec);
}

// ---------------------------------------------------------------- creation
static std::string UpperClassName(LPCTSTR name)
{
    std::string s = (name == nullptr || IS_INTRESOURCE(name)) ? std::string("AFXWND") : std::string(name);
    for (char& c : s)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

static void InstallHwndProperty(QWidget* w, HWND h)
{
    w->setProperty(kHwndProperty, static_cast<qulonglong>(reinterpret_cast<uintptr_t>(h)));
}

// What Qt draws itself (menus, menu bars, tool tips) is written in the one
// interface font that dialogs use too.
static void UseInterfaceFontThroughout()
{
    static bool done = false;
    if (done || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    done = true;
    QApplication::setFont(AfxQFontFromHfont(nullptr));
}

HWND AfxCreateWindow(CWnd* pWnd, const CREATESTRUCT& csIn)
{
    UseInterfaceFontThroughout();
    CREATESTRUCT cs = csIn;
    auto* rec = new WindowRecord;
    rec->className = UpperClassName(cs.lpszClass);
    rec->style = static_cast<DWORD>(cs.style);
    rec->exStyle = cs.dwExStyle;
    rec->text = cs.lpszName != nullptr ? CString(cs.lpszName) : CString();
    bool child = (rec->style & WS_CHILD) != 0;
    WindowRecord* parentRec = AfxFindWindowRecord(cs.hwndParent);
    if (child) {
        if (parentRec == nullptr) {
            delete rec;
            return nullptr;
        }
        rec->parent = cs.hwndParent;
        rec->id = static_cast<UINT>(reinterpret_cast<uintptr_t>(cs.hMenu));
    } else {
        // A pop-up's owner is the top-level window of the window given.
        HWND owner = cs.hwndParent;
        while (WindowRecord* o = AfxFindWindowRecord(owner)) {
            if (o->parent == nullptr)
                break;
            owner = o->parent;
        }
        rec->owner = AfxFindWindowRecord(owner) != nullptr ? owner : nullptr;
        rec->menu = cs.hMenu;
    }
    HWND h = AfxAllocWindowHandle(rec);
    rec->wndProc = &AfxWndProc;
    if (pWnd == nullptr)
        pWnd = AfxNewTemporaryWindow(rec->className);
    rec->pWnd = pWnd;
    pWnd->m_hWnd = h;

    // Qt side
    QWidget* qtParent = nullptr;
    Qt::WindowFlags flags;
    if (child) {
        qtParent = parentRec->client;
    } else {
        // Owned windows are not Qt children of their owner: a Qt child is
        // disabled with its parent, while an owned window keeps its own
        // enabled state (a modal dialog or progress window works while its
        // owner is disabled). The owner is its transient parent instead.
        flags = TopLevelWindowFlags(rec->style, rec->exStyle);
        AfxShowProgramIconInWindows();
    }
    rec->control = AfxCreateControlImpl(rec->className, *rec);
    if (rec->control != nullptr) {
        QWidget* w = rec->control->Widget();
        if (!child) {
            w->setParent(qtParent, flags);
        } else {
            w->setParent(qtParent);
        }
        rec->outer = w;
        rec->client = w;
        InstallHwndProperty(w, h);
        auto* filter = new QtWindowEventFilter(h, w);
        w->installEventFilter(filter);
        for (QWidget* inner : w->findChildren<QWidget*>())
            inner->installEventFilter(filter);
    } else {
        auto* outer = new QtFrameContainer(h, qtParent, child ? Qt::WindowFlags() : flags);
        auto* client = new QtWindowWidget(h, outer, Qt::WindowFlags());
        rec->outer = outer;
        rec->client = client;
        InstallHwndProperty(outer, h);
        InstallHwndProperty(client, h);
        outer->installEventFilter(new QtWindowEventFilter(h, outer));
        client->setMouseTracking(true);
        // A click gives the focus to no top-level window: a click on a part of it that
        // takes no focus (its toolbar, its status bar, its own background) leaves the
        // keyboard where it was, as on Windows; activation still brings the focus in.
        client->setFocusPolicy(child ? ((rec->style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus) : Qt::TabFocus);
        outer->setFocusProxy(client);
        if (rec->style & WS_HSCROLL)
            rec->scroll[SB_HORZ].visible = true;
        if (rec->style & WS_VSCROLL)
            rec->scroll[SB_VERT].visible = true;
    }
    if (!child) {
        rec->outer->setWindowTitle(AfxToQString(rec->text));
        AfxFollowOwner(*rec);
    }
    rec->outer->setAttribute(Qt::WA_DeleteOnClose, false);
    if (rec->style & WS_DISABLED)
        AfxApplyEnabledState(*rec);
    int x = cs.x == CW_USEDEFAULT ? 0 : cs.x;
    int y = cs.y == CW_USEDEFAULT ? 0 : cs.y;
    int cx = cs.cx == CW_USEDEFAULT ? 640 : cs.cx;
    int cy = cs.cy == CW_USEDEFAULT ? 480 : cs.cy;
    if (rec->control != nullptr)
        rec->control->AdjustHeight(cy);
    AfxSetWindowGeometry(*rec, QRect(x, y, std::max(0, cx), std::max(0, cy)));
    if (child) {
        parentRec->children.push_back(h);
        rec->outer->raise();
    } else {
        TopLevels().push_back(h);
    }
    rec->outer->setFont(AfxQFontFromHfont(nullptr));
    if (rec->menu != nullptr)
        AfxAttachMenuBar(*rec);
    AfxLayoutFrameParts(*rec);

    // Messages of creation
    if (!::SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        ::DestroyWindow(h);
        return nullptr;
    }
    if (::SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        ::DestroyWindow(h);
        return nullptr;
    }
    if (!::IsWindow(h))
        return nullptr;
    rec->created = true;
    RECT rc;
    ::GetClientRect(h, &rc);
    ::SendMessage(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.right, rc.bottom));
    if (rec->style & WS_VISIBLE) {
        rec->style &= ~WS_VISIBLE;
        ::ShowWindow(h, SW_SHOW);
    } else if (child) {
        // A child made without WS_VISIBLE stays hidden when its parent shows.
        rec->outer->hide();
    }
    if (child && !(rec->exStyle & WS_EX_NOPARENTNOTIFY))
        ::SendMessage(rec->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, rec->id), reinterpret_cast<LPARAM>(h));
    return h;
}

void AfxFollowOwner(WindowRecord& rec)
{
    WindowRecord* owner = AfxFindWindowRecord(rec.owner);
    if (rec.outer == nullptr || !rec.outer->isWindow())
        return;
    if (owner == nullptr && rec.outer->windowHandle() == nullptr)
        return;         // nothing to follow, and no native window to make yet
    rec.outer->winId(); // the native window that takes the transient parent
    QWindow* window = rec.outer->windowHandle();
    if (window == nullptr)
        return;
    QWindow* ownerWindow = nullptr;
    if (owner != nullptr && owner->outer != nullptr) {
        // An owner set into one of Qt's own dialogs (a file dialog's part) stands for that dialog.
        QWidget* ownerTop = owner->outer->window();
        ownerTop->winId();
        ownerWindow = ownerTop->windowHandle();
    }
    window->setTransientParent(ownerWindow);
}

void AfxLayoutFrameParts(WindowRecord& rec)
{
    if (rec.outer == nullptr || rec.client == nullptr || rec.outer == rec.client)
        return;
    QRect r = rec.outer->rect();
    if (rec.outer->isWindow()) {
        const int edge = AfxDrawnEdgeWidth(rec.style, rec.exStyle);
        r.adjust(edge, edge, -edge, -edge);
    }
    if (rec.menuBar != nullptr) {
        int mh = rec.menuBar->sizeHint().height();
        rec.menuBar->setGeometry(0, 0, r.width(), mh);
        r.setTop(mh);
    }
    const int sbw = 16;
    bool hs = rec.scroll[SB_HORZ].visible;
    bool vs = rec.scroll[SB_VERT].visible;
    if (vs) {
        if (rec.vScroll == nullptr)
            AfxSyncScrollBar(rec, SB_VERT);
        rec.vScroll->setGeometry(r.right() + 1 - sbw, r.top(), sbw, r.height() - (hs ? sbw : 0));
        rec.vScroll->show();
    } else if (rec.vScroll != nullptr) {
        rec.vScroll->hide();
    }
    if (hs) {
        if (rec.hScroll == nullptr)
            AfxSyncScrollBar(rec, SB_HORZ);
        rec.hScroll->setGeometry(r.left(), r.bottom() + 1 - sbw, r.width() - (vs ? sbw : 0), sbw);
        rec.hScroll->show();
    } else if (rec.hScroll != nullptr) {
        rec.hScroll->hide();
    }
    if (vs)
        r.setRight(r.right() - sbw);
    if (hs)
        r.setBottom(r.bottom() - sbw);
    const QSize before = rec.client->size();
    rec.client->setGeometry(r.left(), r.top(), std::max(0, r.width()), std::max(0, r.height()));
    // Qt tells a widget that is not shown of its new size only when it is next shown: a
    // window whose scroll bars come or go while it is hidden, or while it is being shown
    // (its size handler shows them), would never hear of the last change. As on Windows,
    // it hears of each change at once.
    const QSize after = rec.client->size();
    if (after != before && !rec.client->isVisible() && rec.created && rec.redraw)
        ::SendMessage(rec.hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(after.width(), after.height()));
}

UINT AfxScrollCodeFromQt(int action)
{
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
        case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
        case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
        case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
        case QAbstractSlider::SliderToMinimum: return SB_TOP;
        case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
        case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
        default: return SB_ENDSCROLL;
    }
}

void AfxSyncScrollBar(WindowRecord& rec, int nBar)
{
    if (rec.outer == nullptr || rec.outer == rec.client)
        return;
    QPointer<QScrollBar>& sb = nBar == SB_HORZ ? rec.hScroll : rec.vScroll;
    if (sb == nullptr) {
        sb = new QScrollBar(nBar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, rec.outer);
        HWND h = rec.hwnd;
        UINT msg = nBar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
        QScrollBar* bar = sb;
        QObject::connect(bar, &QScrollBar::actionTriggered, bar, [h, msg, bar, nBar](int action) {
            WindowRecord* r = AfxFindWindowRecord(h);
            if (r == nullptr)
                return;
            UINT code = AfxScrollCodeFromQt(action);
            if (code == SB_ENDSCROLL)
                return;
            int pos = bar->sliderPosition();
            r->scroll[nBar].nTrackPos = pos;
            // The window moves the thumb itself (SetScrollPos), as on Windows.
            bar->blockSignals(true);
            bar->setSliderPosition(r->scroll[nBar].nPos);
            bar->blockSignals(false);
            ::SendMessage(h, msg, MAKEWPARAM(code, pos), 0);
            if (code == SB_THUMBTRACK)
                ::SendMessage(h, msg, MAKEWPARAM(SB_THUMBPOSITION, pos), 0);
            ::SendMessage(h, msg, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
        });
    }
    const WindowScrollInfo& si = rec.scroll[nBar];
    sb->blockSignals(true);
    int maxPos = si.nPage > 0 ? si.nMax - static_cast<int>(si.nPage) + 1 : si.nMax;
    sb->setRange(si.nMin, std::max(si.nMin, maxPos));
    sb->setPageStep(si.nPage > 0 ? static_cast<int>(si.nPage) : 10);
    sb->setValue(si.nPos);
    sb->blockSignals(false);
}

// ---------------------------------------------------------------- destruction
static void DestroyRecursive(HWND h)
{
    WindowRecord* rec = AfxFindWindowRecord(h);
    if (rec == nullptr || rec->destroying)
        return;
    rec->destroying = true;
    if (::GetCapture() == h)
        ::ReleaseCapture();
    // Owned pop-ups go first.
    for (HWND top : AfxTopLevelWindows()) {
        WindowRecord* t = AfxFindWindowRecord(top);
        if (t != nullptr && t->owner == h)
            ::DestroyWindow(top);
    }
    if (rec->parent == nullptr)
        AfxPassActivationOn(h);
    if (rec->outer != nullptr && !rec->outer->isHidden())
        rec->outer->hide();
    ::SendMessage(h, WM_DESTROY, 0, 0);
    std::vector<HWND> kids = rec->children;
    for (HWND c : kids)
        DestroyRecursive(c);
    for (auto& t : rec->timers)
        delete t.second;
    rec->timers.clear();
    ::SendMessage(h, WM_NCDESTROY, 0, 0);

    // Unlink and free
    if (WindowRecord* p = AfxFindWindowRecord(rec->parent))
        p->children.erase(std::remove(p->children.begin(), p->children.end(), h), p->children.end());
    auto& tops = TopLevels();
    tops.erase(std::remove(tops.begin(), tops.end(), h), tops.end());
    AfxFreeWindowHandle(h);
    if (rec->pWnd != nullptr) {
        if (rec->pWnd->m_hWnd == h)
            rec->pWnd->m_hWnd = nullptr;
        if (rec->pWnd->m_bTemporary)
            delete rec->pWnd;
    }
    if (rec->outer != nullptr) {
        rec->outer->setProperty(kHwndProperty, QVariant());
        // The window system's window goes now, the widget when the event loop next runs
        // (at once it could be one whose event is being handled). An answer still owed to
        // the window (the activation of a window asked to come to the top before it was
        // shown) then goes with it, and cannot take the keys from the windows left.
        if (rec->parent == nullptr && rec->outer->windowHandle() != nullptr)
            rec->outer->windowHandle()->destroy();
        rec->outer->deleteLater();
    }
    delete rec->control;
    delete rec;
}

void AfxDestroyWindowImpl(HWND hWnd)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    HWND parent = rec != nullptr ? rec->parent : nullptr;
    UINT id = rec != nullptr ? rec->id : 0;
    bool notify = rec != nullptr && parent != nullptr && !(rec->exStyle & WS_EX_NOPARENTNOTIFY);
    if (notify)
        ::SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, id), reinterpret_cast<LPARAM>(hWnd));
    DestroyRecursive(hWnd);
}

// ---------------------------------------------------------------- Qt events
QtWindowWidget::QtWindowWidget(HWND hWnd, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), m_hWnd(hWnd)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool QtWindowWidget::event(QEvent* e)
{
    if (e->type() != QEvent::Paint && AfxHandleQtEvent(m_hWnd, this, e))
        return true;
    return QWidget::event(e);
}

void QtWindowWidget::mousePressEvent(QMouseEvent* e) { e->accept(); }
void QtWindowWidget::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void QtWindowWidget::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }
void QtWindowWidget::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

void QtWindowWidget::PaintWindow(QPainter& painter, const QRegion& region)
{
    WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
    if (rec == nullptr || rec->destroying)
        return;
    painter.save();
    painter.setClipRegion(region);
    QPainter* saved = rec->paintPainter;
    QRect savedRect = rec->paintRect;
    rec->paintPainter = &painter;
    rec->paintRect = region.boundingRect();
    HDC hdc = QtCreateHdcForPainter(&painter, this);
    ::SendMessage(m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    QtReleaseHdc(hdc);
    if (AfxFindWindowRecord(m_hWnd) == rec) {
        ::SendMessage(m_hWnd, WM_PAINT, 0, 0);
        if (AfxFindWindowRecord(m_hWnd) == rec) {
            rec->paintPainter = saved;
            rec->paintRect = savedRect;
        }
    }
    painter.restore();
}

void QtWindowWidget::PrepareSurface()
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    // a client DC draws into the copy: it keeps its size until the DC is released
    if ((m_surface.size() == pixels && m_keepSurface) || m_clientDrawings > 0)
        return;
    m_keepSurface = true;
    m_surface = QImage(pixels, QImage::Format_RGB32);
    m_surface.setDevicePixelRatio(ratio);
    m_surface.fill(Qt::white);
    m_drawnOutside = QRegion();
    m_pendingInvalid = QRegion();
    QPainter painter(&m_surface);
    PaintWindow(painter, QRegion(rect()));
}

void QtWindowWidget::paintEvent(QPaintEvent* e)
{
    WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
    if (rec == nullptr || rec->destroying)
        return;
    const bool sizeChanged = m_surface.size() != size() * devicePixelRatioF();
    if (!m_keepSurface || (sizeChanged && m_clientDrawings > 0)) {
        QPainter painter(this);
        PaintWindow(painter, e->region());
        return;
    }
    // The program paints what it asked for and what holds no drawing of its
    // client DCs; the rest of the copy is current and only shown.
    QRegion toPaint = e->region() - (m_drawnOutside - m_pendingInvalid);
    if (sizeChanged) {
        PrepareSurface();
        toPaint = QRegion();
    }
    m_pendingInvalid -= e->region();
    if (!toPaint.isEmpty()) {
        if (m_clientDrawings > 0) {
            PaintWindow(m_clientPainter, toPaint);
        } else {
            QPainter surfacePainter(&m_surface);
            PaintWindow(surfacePainter, toPaint);
        }
        m_drawnOutside -= toPaint;
    }
    if (AfxFindWindowRecord(m_hWnd) != rec)
        return;
    QPainter painter(this);
    painter.setClipRegion(e->region());
    painter.drawImage(QPoint(0, 0), m_surface);
}

void AfxClientInvalidated(WindowRecord& rec, const QRect* area)
{
    if (auto* window = dynamic_cast<QtWindowWidget*>(rec.client.data()))
        window->ClientInvalidated(area);
}

QPainter* QtWindowWidget::BeginClientDrawing()
{
    if (!isVisible() || size().isEmpty())
        return nullptr;
    if (m_clientDrawings == 0) {
        PrepareSurface();
        if (!m_clientPainter.begin(&m_surface))
            return nullptr;
    }
    ++m_clientDrawings;
    return &m_clientPainter;
}

void QtWindowWidget::EndClientDrawing()
{
    if (m_clientDrawings == 0 || --m_clientDrawings > 0)
        return;
    m_clientPainter.end();
    m_drawnOutside += QRegion(rect()) - m_pendingInvalid;
    update();
}

void QtWindowWidget::ClientInvalidated(const QRect* area)
{
    if (!m_keepSurface)
        return;
    QRegion region = area != nullptr ? QRegion(*area) : QRegion(rect());
    m_pendingInvalid += region;
    m_drawnOutside -= region;
}

bool QtWindowEventFilter::eventFilter(QObject* watched, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (w == nullptr)
        return false;
    return AfxHandleQtEvent(m_hWnd, w, e);
}

static LPARAM PointParam(const QPoint& p) { return MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y())); }

static bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

static RECT RectOf(const QRect& geometry)
{
    return RECT{geometry.left(), geometry.top(), geometry.left() + geometry.width(),
                geometry.top() + geometry.height()};
}

static RECT PlaceOf(const WindowRecord& rec) { return RectOf(rec.outer->geometry()); }

static bool FrameIsKnown(const WindowRecord& rec)
{
    const QWindow* window = rec.outer != nullptr ? rec.outer->windowHandle() : nullptr;
    return window != nullptr && !window->frameMargins().isNull();
}

// A window shown normal whose frame, drawn by the window system, is not all in the work
// area of the screen it lies on is moved, and made smaller where it must, until the frame
// is in it too: a place given before the frame was known (the whole work area, say) leaves
// no title bar above the screen.
static void KeepOnWorkArea(WindowRecord& rec)
{
    if (rec.outer == nullptr || !rec.outer->isVisible() ||
        (rec.outer->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return;
    if (!FrameIsKnown(rec))
        return;
    // Restored from maximised, the window was given its normal place: the window system's
    // steps on the way there (a window manager moves it, then gives it its size) are none
    // of its own.
    if (rec.restoringTo.isValid())
        return;
    const RECT place = PlaceOf(rec);
    const RECT fitted = AfxFitWindowToWorkAreas(place, AfxGetWindowFrameThickness(rec.hwnd), AfxGetWorkAreas());
    if (!SameRect(fitted, place))
        ::MoveWindow(rec.hwnd, fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top, TRUE);
}

// A maximised top-level window notes the normal place it will go back to.
static void NoteNormalPlace(WindowRecord& rec, const QWidget* widget)
{
    if (widget == rec.outer && rec.outer->isWindow() && (rec.outer->windowState() & Qt::WindowMaximized) &&
        rec.outer->normalGeometry().isValid())
        rec.normalPlace = rec.outer->normalGeometry();
}

// A top-level window restored from maximised goes back to the normal place it had, as on
// Windows, fitted to the screen it lies on: not left where the window system's own memory
// of it puts it (a place from before the program placed it), nor at the maximised size Qt
// reports until the window system has moved and sized it.
static void RestoreNormalPlace(WindowRecord& rec, Qt::WindowStates oldState)
{
    rec.restoringTo = QRect();
    const bool normal =
        !(rec.outer->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    if (!oldState.testFlag(Qt::WindowMaximized) || !normal || !rec.normalPlace.isValid())
        return;
    const RECT fitted =
        AfxFitWindowToWorkAreas(RectOf(rec.normalPlace), AfxGetWindowFrameThickness(rec.hwnd), AfxGetWorkAreas());
    rec.restoringTo = QRect(fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top);
    if (rec.outer->geometry() != rec.restoringTo)
        ::MoveWindow(rec.hwnd, fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top, TRUE);
}

// A window shown or restored in the work area settles for a moment: the window system
// frames and places it (each step a move or a size it reports), and the window is kept on
// the work area with its frame meanwhile; a frame that comes without a move (the window
// system puts it around the window where it is) is waited for. A place the program gave
// off the work area is left as it asked, the program's own moves are its own, and after
// that moment a place the user gives the window is the user's.
static void SettleOnWorkArea(WindowRecord& rec)
{
    constexpr int kSettlingMs = 1000, kFrameLookMs = 20;
    const RECT place = rec.restoringTo.isValid() ? RectOf(rec.restoringTo) : PlaceOf(rec);
    if (!SameRect(AfxFitWindowToWorkAreas(place, RECT{0, 0, 0, 0}, AfxGetWorkAreas()), place)) {
        rec.restoringTo = QRect();
        return;
    }
    rec.settling = true;
    const HWND hWnd = rec.hwnd;
    const unsigned settling = ++rec.settlings;
    QTimer::singleShot(kSettlingMs, rec.outer, [hWnd, settling]() {
        if (WindowRecord* settled = AfxFindWindowRecord(hWnd); settled != nullptr && settled->settlings == settling) {
            settled->settling = false;
            settled->restoringTo = QRect();
        }
    });
    if (FrameIsKnown(rec)) {
        KeepOnWorkArea(rec);
        return;
    }
    auto* look = new QTimer(rec.outer);
    QObject::connect(look, &QTimer::timeout, look, [hWnd, look]() {
        WindowRecord* framed = AfxFindWindowRecord(hWnd);
        if (framed == nullptr || !framed->settling || FrameIsKnown(*framed)) {
            look->deleteLater();
            if (framed != nullptr && framed->settling)
                KeepOnWorkArea(*framed);
        }
    });
    look->start(kFrameLookMs);
}

// The modifiers held once a key has gone down or up. A modifier key's own modifier
// follows whether the key went down or up: window systems differ in whether a key event
// carries the state before the key or after it, and the event's bit alone would leave a
// released Shift held for every key after.
static Qt::KeyboardModifiers ModifiersAfterKey(const QKeyEvent& key)
{
    Qt::KeyboardModifier own = Qt::NoModifier;
    switch (key.key()) {
        case Qt::Key_Shift: own = Qt::ShiftModifier; break;
        case Qt::Key_Control: own = Qt::ControlModifier; break;
        case Qt::Key_Alt: own = Qt::AltModifier; break;
        default: return key.modifiers();
    }
    return key.type() == QEvent::KeyPress ? key.modifiers() | own : key.modifiers() & ~own;
}

bool AfxPreTranslateInput(MSG* pMsg);

// Whether an enabled child control lies under the point of the window's client area. A
// button leaves the right button's press and release to its parent, but its context menu
// is its own, asked for by the desktop's context menu event; a disabled control gets none,
// so its parent's menu stands for it.
static bool OverEnabledChildControl(const WindowRecord& rec, const QPoint& pos)
{
    QWidget* child = rec.client != nullptr ? rec.client->childAt(pos) : nullptr;
    HWND hChild = child != nullptr ? QtHwndFromWidget(child) : nullptr;
    const WindowRecord* childRec = hChild != nullptr && hChild != rec.hwnd ? AfxFindWindowRecord(hChild) : nullptr;
    return childRec != nullptr && childRec->control != nullptr && child->isEnabled();
}

bool AfxHandleQtEvent(HWND h, QWidget* widget, QEvent* e)
{
    WindowRecord* rec = AfxFindWindowRecord(h);
    if (rec == nullptr || rec->destroying || !rec->created)
        return false;
    bool isControl = rec->control != nullptr;
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(e);
            if (widget == rec->outer && rec->outer != rec->client)
                return false; // menu bar and scroll bars handle their own
            QPoint pos = widget->mapTo(rec->client, me->position().toPoint());
            if (widget == rec->client)
                pos = me->position().toPoint();
            g_afxKeyModifiers = me->modifiers();
            g_afxMouseButtons = me->buttons();
            g_afxLastCursorPos = me->globalPosition().toPoint();
            UINT flags = KeyFlagsFromQt(me->buttons(), me->modifiers());
            UINT msg = WM_MOUSEMOVE;
            int base = me->button() == Qt::LeftButton     ? WM_LBUTTONDOWN
                       : me->button() == Qt::RightButton  ? WM_RBUTTONDOWN
                       : me->button() == Qt::MiddleButton ? WM_MBUTTONDOWN
                                                          : 0;
            if (e->type() != QEvent::MouseMove) {
                if (base == 0)
                    return false;
                msg = e->type() == QEvent::MouseButtonPress     ? base
                      : e->type() == QEvent::MouseButtonRelease ? base + 1
                                                                : base + 2;
            } else if (::GetCapture() == nullptr) {
                // A window that has captured the mouse keeps the cursor it set.
                LRESULT handled = 0;
                SendFromQt(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), &handled);
            }
            if (e->type() == QEvent::MouseButtonPress && !isControl && rec->client->focusPolicy() != Qt::NoFocus &&
                ::GetFocus() != h && (rec->style & WS_CHILD))
                ::SetFocus(h);
            MSG m{h, msg, flags, PointParam(pos), 0, {0, 0}};
            if (AfxPreTranslateInput(&m))
                return true;
            if (!::IsWindow(h))
                return true;
            bool defaulted = SendFromQt(h, msg, flags, PointParam(pos));
            if (msg == WM_RBUTTONUP && defaulted && !isControl && !OverEnabledChildControl(*rec, pos)) {
                QPoint g = me->globalPosition().toPoint();
                SendFromQt(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), PointParam(g));
            }
            return isControl ? !defaulted : false;
        }
        case QEvent::Wheel: {
            auto* we = static_cast<QWheelEvent*>(e);
            UINT flags = KeyFlagsFromQt(we->buttons(), we->modifiers());
            QPoint g = we->globalPosition().toPoint();
            bool defaulted = SendFromQt(h, WM_MOUSEWHEEL,
                                        MAKEWPARAM(flags, static_cast<WORD>(static_cast<short>(we->angleDelta().y()))),
                                        PointParam(g));
            return !defaulted;
        }
        case QEvent::ShortcutOverride:
            // A key pressed while Alt is held is offered to the shortcuts before any
            // window sees it: when a label's or a button's letter takes it, the Alt let go
            // after it was not pressed alone and leaves the menu bar as it is.
            if (!static_cast<QKeyEvent*>(e)->isAutoRepeat() && static_cast<QKeyEvent*>(e)->key() != Qt::Key_Alt)
                g_menuKeyPending = false;
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            // A window's keys reach its client first; when the client lets one through
            // to the default processing, Qt passes it on to the container, which must
            // not send the window the same key a second time.
            if (rec->control == nullptr && widget != rec->client)
                return false;
            // Keys in a control's own popup (the open list of a combo box) are the popup's,
            // as the dropped list of Windows takes them: Esc closes only the list, Enter
            // chooses in it, and the dialog sees neither.
            if (isControl && widget->window() != rec->outer->window() && widget->window()->windowType() == Qt::Popup)
                return false;
            auto* ke = static_cast<QKeyEvent*>(e);
            g_afxKeyModifiers = ModifiersAfterKey(*ke);
            UINT vk = AfxVirtualKeyFromQt(ke->key(), ke->modifiers());
            bool alt = (ke->modifiers() & Qt::AltModifier) != 0;
            bool down = e->type() == QEvent::KeyPress;
            // Alt itself and F10 are system keys, as are keys pressed with Alt.
            const bool sysKey = alt || vk == VK_MENU || vk == VK_F10;
            UINT msg = down ? (sysKey ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sysKey ? WM_SYSKEYUP : WM_KEYUP);
            if (down && !ke->isAutoRepeat())
                g_menuKeyPending = false;
            LPARAM lp = 1 | (ke->isAutoRepeat() ? (1 << 30) : 0) | (down ? 0 : (1u << 31)) | (alt ? (1 << 29) : 0);
            HWND target = h;
            if (vk != 0) {
                MSG m{target, msg, vk, lp, 0, {0, 0}};
                if (AfxPreTranslateInput(&m))
                    return true;
                if (!::IsWindow(h))
                    return true;
                bool defaulted = SendFromQt(target, msg, vk, lp);
                if (!defaulted)
                    return true;
                // Alt pressed and released alone, or F10, left to the default processing
                // (not an accelerator of the window), goes to the window's menu bar.
                if (msg == WM_SYSKEYDOWN && (vk == VK_F10 || vk == VK_MENU) && !ke->isAutoRepeat())
                    g_menuKeyPending = true;
                if (msg == WM_SYSKEYUP && (vk == VK_F10 || vk == VK_MENU) && g_menuKeyPending) {
                    g_menuKeyPending = false;
                    if (HWND top = ::GetAncestor(h, GA_ROOT))
                        ::SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
                    return true;
                }
            }
            if (down && !ke->text().isEmpty() && !(ke->modifiers() & Qt::ControlModifier && vk >= 'A' && vk <= 'Z')) {
                CString t = AfxFromQString(ke->text());
                bool allDefault = true;
                for (int i = 0; i < t.GetLength(); ++i) {
                    UINT ch = static_cast<unsigned char>(t[i]);
                    MSG m{target, alt ? (UINT)WM_SYSCHAR : (UINT)WM_CHAR, ch, lp, 0, {0, 0}};
                    if (AfxPreTranslateInput(&m))
                        return true;
                    // A system character's default processing is the window's (its menu
                    // or a beep): the widget does not type it.
                    if (!SendFromQt(target, m.message, ch, lp) || m.message == WM_SYSCHAR)
                        allDefault = false;
                }
                if (!allDefault)
                    return true;
            }
            return false;
        }
        case QEvent::WindowActivate:
            // A disabled window cannot be the active one: the window that disabled it (a
            // modal dialog, a message box) is activated in its place, as on Windows when
            // the desktop hands the activation to the window behind. It is handed on only
            // while the disabled window still has it: a window activated meanwhile (the
            // Save box a modal dialog opened) keeps it.
            if (widget == rec->outer && !(rec->style & WS_CHILD) && (rec->style & WS_DISABLED)) {
                if (WindowRecord* popup = AfxFindWindowRecord(EnabledPopupOf(h)))
                    QMetaObject::invokeMethod(
                        popup->outer,
                        [target = popup->outer, disabled = QPointer<QWidget>(rec->outer)]() {
                            if (disabled != nullptr && QApplication::activeWindow() == disabled)
                                target->activateWindow();
                        },
                        Qt::QueuedConnection);
            }
            return false;
        case QEvent::FocusIn:
            // The focused button, check box or radio button shows its focus cue however
            // the focus came to it, as the program's dialogs show their mnemonics always
            // (Qt would show it only after Tab).
            if (QWidget* window = widget->window())
                window->setAttribute(Qt::WA_KeyboardFocusChange);
            if (widget == rec->client || isControl) {
                SendFromQt(h, WM_SETFOCUS, 0, 0);
                if (isControl)
                    rec->control->FocusChanged(*rec, true);
            }
            return false;
        case QEvent::FocusOut:
            if (widget == rec->client || isControl) {
                SendFromQt(h, WM_KILLFOCUS, 0, 0);
                if (isControl && ::IsWindow(h))
                    rec->control->FocusChanged(*rec, false);
            }
            return false;
        case QEvent::Paint:
            // Controls paint in the colours their parent gives them.
            if (isControl)
                AfxApplyControlColours(h);
            return false;
        case QEvent::WindowStateChange:
            if (widget == rec->outer && rec->outer->isWindow())
                RestoreNormalPlace(*rec, static_cast<QWindowStateChangeEvent*>(e)->oldState());
            [[fallthrough]];
        case QEvent::Show:
            if (e->type() == QEvent::Show && widget == rec->outer)
                rec->restoringTo = QRect();
            NoteNormalPlace(*rec, widget);
            if (widget == rec->outer && rec->keepOnWorkArea)
                SettleOnWorkArea(*rec);
            return false;
        case QEvent::Resize:
            // The user sized the window: a size the program had given it outside its track
            // sizes no longer holds the bounds there.
            if (widget == rec->outer && e->spontaneous() && !(rec->style & WS_CHILD))
                AfxApplyTrackSizes(*rec);
            NoteNormalPlace(*rec, widget);
            if (widget == rec->outer && rec->settling && e->spontaneous())
                KeepOnWorkArea(*rec);
            if (widget == rec->client && rec->redraw) {
                QSize s = rec->client->size();
                SendFromQt(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(s.width(), s.height()));
            }
            return false;
        case QEvent::Move:
            if (widget == rec->outer)
                SendFromQt(h, WM_MOVE, 0, PointParam(rec->outer->geometry().topLeft()));
            NoteNormalPlace(*rec, widget);
            if (widget == rec->outer && rec->settling && e->spontaneous())
                KeepOnWorkArea(*rec);
            return false;
        case QEvent::Close:
            if (widget == rec->outer) {
                static_cast<QCloseEvent*>(e)->ignore();
                // The window system's request to close (its title bar's button, its key). A
                // window without a system menu has no close button on Windows: the one a
                // window manager draws on it anyway must not take away a job's progress
                // window, and with it the disabling of the job's owner.
                if (!(rec->style & WS_SYSMENU))
                    return true;
                ::SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
                return true;
            }
            return false;
        case QEvent::ContextMenu: {
            if (widget == rec->outer && rec->outer != rec->client)
                return false;
            auto* ce = static_cast<QContextMenuEvent*>(e);
            if (ce->reason() == QContextMenuEvent::Mouse && !isControl)
                return true; // sent on WM_RBUTTONUP
            QPoint g = ce->reason() == QContextMenuEvent::Mouse ? ce->globalPos() : QPoint(-1, -1);
            LPARAM lp = ce->reason() == QContextMenuEvent::Mouse ? PointParam(g) : static_cast<LPARAM>(-1);
            return !SendFromQt(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), lp);
        }
        case QEvent::ApplicationPaletteChange:
        case QEvent::ApplicationFontChange:
        case QEvent::LocaleChange:
            // Changed desktop colours, fonts or locale reach the top-level windows as on
            // Windows; posted, because Qt sends these while it is still applying the change.
            if (widget == rec->outer && !(rec->style & WS_CHILD))
                ::PostMessage(h, e->type() == QEvent::ApplicationPaletteChange ? WM_SYSCOLORCHANGE : WM_SETTINGCHANGE,
                              0, 0);
            return false;
        default: return false;
    }
}

// Marks the Qt frame of a message as left to the default processing.
bool AfxMarkQtDefault(HWND hWnd, UINT message)
{
    auto& frames = QtFrames();
    if (!frames.empty() && frames.back().hWnd == hWnd && frames.back().message == message) {
        frames.back().defaulted = true;
        return true;
    }
    return false;
}

HWND CreateWindowEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth,
                    int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE, LPVOID lpParam)
{
    CREATESTRUCT cs = AfxMakeCreateStruct(dwExStyle, lpClassName, lpWindowName, dwStyle, X, Y, nWidth, nHeight,
                                          hWndParent, hMenu, lpParam);
    return AfxCreateWindow(nullptr, cs);
}

CREATESTRUCT AfxMakeCreateStruct(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, int x,
                                 int y, int cx, int cy, HWND hWndParent, HMENU hMenu, LPVOID lpParam)
{
    CREATESTRUCT cs{};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpClassName;
    cs.lpszName = lpWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = x;
    cs.y = y;
    cs.cx = cx;
    cs.cy = cy;
    cs.hwndParent = hWndParent;
    cs.hMenu = hMenu;
    cs.lpCreateParams = lpParam;
    return cs;
}

HICON LoadIcon(HINSTANCE, LPCTSTR lpIconName)
{
    if (IS_INTRESOURCE(lpIconName)) {
        UINT id = static_cast<UINT>(reinterpret_cast<uintptr_t>(lpIconName));
        if (id >= 32512 && id <= 32517)
            return reinterpret_cast<HICON>(static_cast<uintptr_t>(id));
        if (::FindResource(nullptr, lpIconName, RT_GROUP_ICON) != nullptr ||
            ::FindResource(nullptr, lpIconName, RT_ICON) != nullptr)
            return reinterpret_cast<HICON>(static_cast<uintptr_t>(id));
    }
    return nullptr;
}

// The virtual-key code of a Qt key (0 for keys without one).
UINT AfxVirtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers)
{
    // The operators of the numeric keypad are keys of their own (Keypad + adds a record).
    if (modifiers & Qt::KeypadModifier) {
        switch (key) {
            case Qt::Key_Plus: return VK_ADD;
            case Qt::Key_Minus: return VK_SUBTRACT;
            case Qt::Key_Asterisk: return VK_MULTIPLY;
            case Qt::Key_Slash: return VK_DIVIDE;
            default: break;
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<UINT>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<UINT>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return static_cast<UINT>(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Shift: return VK_SHIFT;
        case Qt::Key_Control: return VK_CONTROL;
        case Qt::Key_Alt: return VK_MENU;
        case Qt::Key_Pause: return VK_PAUSE;
        case Qt::Key_CapsLock: return VK_CAPITAL;
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_Space: return VK_SPACE;
        case Qt::Key_PageUp: return VK_PRIOR;
        case Qt::Key_PageDown: return VK_NEXT;
        case Qt::Key_End: return VK_END;
        case Qt::Key_Home: return VK_HOME;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_Insert: return VK_INSERT;
        case Qt::Key_Delete: return VK_DELETE;
        case Qt::Key_Help: return VK_HELP;
        case Qt::Key_Menu: return VK_APPS;
        case Qt::Key_NumLock: return VK_NUMLOCK;
        case Qt::Key_ScrollLock: return VK_SCROLL;
        case Qt::Key_Plus: return VK_OEM_PLUS;
        case Qt::Key_Minus: return VK_OEM_MINUS;
        case Qt::Key_Comma: return VK_OEM_COMMA;
        case Qt::Key_Period: return VK_OEM_PERIOD;
        case Qt::Key_Asterisk: return VK_MULTIPLY;
        case Qt::Key_Slash: return VK_OEM_2;
        case Qt::Key_Semicolon: return VK_OEM_1;
        default: return 0;
    }
}
