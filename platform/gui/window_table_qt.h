// Private: the table of live windows and the Qt side of each window.
// Included only by platform/gui .cpp files.
#pragma once

#include "platform/gui/window_qt.h"
#include "platform/gui/wnd.h"

#include <QImage>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

// WM_SYSCOMMAND: the keyboard enters the menu bar (Alt alone, F10).
#ifndef SC_KEYMENU
#define SC_KEYMENU 0xF100
#endif

class QTimer;
class QMenuBar;
class QScrollBar;
class QPainter;
struct WindowRecord;

// The default procedure of one standard control class, acting on its widget.
// The common toolbar's vertical style: its buttons stand in one column.
#ifndef CCS_VERT
#define CCS_VERT 0x00000080L
#endif

class ControlImpl {
public:
    virtual ~ControlImpl() = default;
    // The widget of the control; becomes the window's widget.
    virtual QWidget* Widget() = 0;
    // Default handling of a message; false leaves it to the generic default.
    virtual bool DefProc(WindowRecord& rec, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;
    // The window's style changed (ModifyStyle, SetWindowLong).
    virtual void StyleChanged(WindowRecord&) {}
    // The window's text changed through the generic default.
    virtual void TextChanged(WindowRecord&) {}
    // The font of the window changed.
    virtual void FontChanged(WindowRecord&) {}
    // The control gained or lost the focus (notifications like EN_SETFOCUS).
    virtual void FocusChanged(WindowRecord&, bool) {}
    // The height a control really takes (closed combo boxes).
    virtual void AdjustHeight(int&) const {}
};

// Scroll state of a window's own scroll bar (WS_HSCROLL / WS_VSCROLL).
struct WindowScrollInfo {
    int nMin = 0;
    int nMax = 100;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
    bool visible = false;
};

struct WindowRecord {
    HWND hwnd = nullptr;
    CWnd* pWnd = nullptr;      // the object, permanent or temporary
    WNDPROC wndProc = nullptr; // current window procedure
    std::string className;     // upper case ("BUTTON", "EDIT", "#32770", "AFXWND" ...)
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT id = 0;
    HWND parent = nullptr;      // child windows
    HWND owner = nullptr;       // pop-up and overlapped windows
    std::vector<HWND> children; // Z order, top first
    CString text;
    HFONT font = nullptr;
    HMENU menu = nullptr;
    HICON iconSmall = nullptr;
    HICON iconBig = nullptr;
    LONG_PTR userData = 0;
    bool destroying = false;
    bool created = false;
    bool redraw = true;
    bool acceptFiles = false;
    QPointer<QWidget> outer;  // the whole window (menu bar and scroll bars included)
    QPointer<QWidget> client; // the client area; children live here
    QPointer<QMenuBar> menuBar;
    QPointer<QScrollBar> hScroll;
    QPointer<QScrollBar> vScroll;
    WindowScrollInfo scroll[2];
    ControlImpl* control = nullptr;
    QPainter* paintPainter = nullptr;
    QRect paintRect;
    // Dialogs: base units of the dialog font, the font made from the
    // template (deleted with the window) and the default button id.
    int dlgBaseX = 0;
    int dlgBaseY = 0;
    HFONT dlgFont = nullptr;
    UINT defId = IDOK;
    // Top-level windows: the control that had the focus when the window was disabled
    // (a modal window took over); it gets the focus back when the window is enabled.
    HWND focusBeforeDisabled = nullptr;
    // WM_GETMINMAXINFO is being answered: a handler that sizes the window is not asked again.
    bool askingTrackSizes = false;
    // Top-level windows placed by SetWindowPlacement: the window and the window system's
    // frame around it, known only once the window shows, are kept in the work area while
    // the window settles after it is shown or restored.
    bool keepOnWorkArea = false;
    bool settling = false;
    // While the window is maximised, the normal place it goes back to; while it goes back
    // there (the window system's steps on the way are no place of its own), that place.
    QRect normalPlace;
    QRect restoringTo;
    unsigned settlings = 0; // each showing or restoring settles anew
    std::map<UINT_PTR, QTimer*> timers;
    std::map<UINT_PTR, TIMERPROC> timerProcs;
};

// ---------------------------------------------------------------- table
WindowRecord* AfxFindWindowRecord(HWND hWnd);
std::vector<HWND> AfxTopLevelWindows();
HWND AfxAllocWindowHandle(WindowRecord* rec);
void AfxFreeWindowHandle(HWND hWnd);

// ---------------------------------------------------------------- creation
// Creates the window of a CREATESTRUCT for an object (nullptr: a temporary
// object is made). Answers the handle, or nullptr when WM_CREATE failed.
HWND AfxCreateWindow(CWnd* pWnd, const CREATESTRUCT& cs);
CREATESTRUCT AfxMakeCreateStruct(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, int x,
                                 int y, int cx, int cy, HWND hWndParent, HMENU hMenu, LPVOID lpParam);
// Creates the control implementation of a standard class name (upper case),
// or nullptr for a generic window.
ControlImpl* AfxCreateControlImpl(const std::string& className, WindowRecord& rec);

// ---------------------------------------------------------------- Qt events
// Turns a Qt event of a window's widget into its message; true when the
// window handled it and Qt must not.
bool AfxHandleQtEvent(HWND hWnd, QWidget* widget, QEvent* event);
// Asks an edit, static, list or combo box's parent for the control's colours
// (WM_CTLCOLOR...) and gives them to its widget (control_colours.cpp).
void AfxApplyControlColours(HWND hWnd);
// Sends a notification WM_COMMAND from a control to its parent.
void AfxNotifyParent(WindowRecord& rec, UINT code);
// Sends WM_NOTIFY with the given header to the parent.
LRESULT AfxNotifyParentNM(WindowRecord& rec, NMHDR* hdr);
// The Qt font for a font handle (nullptr: the default GUI font).
QFont AfxQFontFromHfont(HFONT hFont);
// Creates or refreshes the Qt menu bar of a window's menu.
void AfxAttachMenuBar(WindowRecord& rec);
// The keyboard enters the window's menu bar (Alt alone, F10): its first menu is the
// current one, and arrows, letters and Enter work the menus.
void AfxEnterMenuBar(WindowRecord& rec);
// Whether a menu is open on the screen (a menu of the bar or a popup menu being tracked).
bool AfxIsMenuOpen();
// The program asked for the client area (null: all of it) to be painted again.
void AfxClientInvalidated(WindowRecord& rec, const QRect* area);
// Destroys a window and its children (the work of DestroyWindow).
void AfxDestroyWindowImpl(HWND hWnd);
// A top-level window going (hidden or destroyed) that is the active window hands the
// activation on to its owner, else to the main window.
void AfxPassActivationOn(HWND hWnd);
// Marks the Qt event being sent as left to the default processing.
bool AfxMarkQtDefault(HWND hWnd, UINT message);
// Keeps a top-level window above its owner (its transient parent).
void AfxFollowOwner(WindowRecord& rec);
// Gives the window's widget its enabled state: a child is disabled in Qt, a top-level
// window only refuses input (its controls keep their look, as on Windows).
void AfxApplyEnabledState(WindowRecord& rec);
// Re-lays out the outer widget's menu bar, scroll bars and client (inside the edge the
// window draws itself).
void AfxLayoutFrameParts(WindowRecord& rec);
// The edge that a top-level window draws itself where the window system gives it no frame
// (a pop-up without a title bar), in pixels on each side: a dialog frame (WS_DLGFRAME,
// WS_THICKFRAME, WS_EX_DLGMODALFRAME) or a thin border (WS_BORDER); 0 for other windows.
int AfxDrawnEdgeWidth(DWORD style, DWORD exStyle);
// Places a window's widget; a top-level window with a title bar and no sizing border
// keeps that size, so the window system gives it no handle to resize it.
void AfxSetWindowGeometry(WindowRecord& rec, const QRect& geometry);
// The MINMAXINFO the system offers before the window's answer: the work area as the
// maximised size and position, the smallest window with a title bar and the whole screen
// as the track sizes.
MINMAXINFO AfxDefaultMinMaxInfo();
// A top-level window with a sizing border is asked for its track sizes (WM_GETMINMAXINFO)
// and its widget given them as its smallest and largest size, which the window manager
// keeps the user's dragging to. A size the program gave the window outside them stays,
// as on Windows, until the user drags the window within them.
void AfxApplyTrackSizes(WindowRecord& rec);
// The scroll request of a Qt slider action (SB_ENDSCROLL for none).
UINT AfxScrollCodeFromQt(int action);
// Applies a window's scroll state to its Qt scroll bar.
void AfxSyncScrollBar(WindowRecord& rec, int nBar);
// The dialog group of kids[i]: [start, end) runs from the nearest item at or
// before it with WS_GROUP to the item before the next one (dialog.cpp).
void AfxDlgGroupRange(const std::vector<HWND>& kids, size_t i, size_t& start, size_t& end);

// Widget of generic windows: every Qt event becomes a message.
class QtWindowWidget : public QWidget {
public:
    QtWindowWidget(HWND hWnd, QWidget* parent, Qt::WindowFlags flags);
    HWND m_hWnd;

    // Drawing outside paint handling (a client DC): from the first such drawing on,
    // the window keeps a copy of its contents that paint events keep current. The
    // painter draws into that copy (null while the window is hidden); ending the
    // drawing shows it without painting the window again.
    QPainter* BeginClientDrawing();
    void EndClientDrawing();
    // The program asked for the area to be painted again (null: all of it).
    void ClientInvalidated(const QRect* area);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The window took its mouse messages: Qt must not pass the same click on to the
    // parent window as well (on Windows only the window under the mouse gets it).
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Sends the erase and paint messages with the painter as the paint painter.
    void PaintWindow(QPainter& painter, const QRegion& region);
    // Makes the kept copy the window's size, painted whole when it was not.
    void PrepareSurface();

    QImage m_surface;
    bool m_keepSurface = false;
    QPainter m_clientPainter; // on m_surface while client DCs draw
    int m_clientDrawings = 0;
    QRegion m_pendingInvalid; // asked for by the program, not yet painted
    QRegion m_drawnOutside;   // where the copy holds drawing the program's painting does not
};

// Event filter of control widgets (and the parts of a frame).
class QtWindowEventFilter : public QObject {
public:
    QtWindowEventFilter(HWND hWnd, QObject* parent) : QObject(parent), m_hWnd(hWnd) {}
    HWND m_hWnd;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A drop handle for WM_DROPFILES (tests and Qt drops).
HDROP AfxCreateDropHandle(const std::vector<CString>& files, POINT pt);

// Windows-1252 <-> QString
QString AfxToQString(const CString& s);
QString AfxToQString(LPCTSTR s);
CString AfxFromQString(const QString& s);
// Dialog-style text: "&" marks a mnemonic in both; "&&" stays literal.
