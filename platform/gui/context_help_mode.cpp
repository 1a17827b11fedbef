// Context help of dialogs: the "What's This?" mode, in which the next click on a
// control asks the dialog for that control's help (WM_HELP). X window managers draw no
// "?" button in the title bar, so a dialog enters the mode by Shift+F1 (the desktop's
// "What's This?" key) or by "What's This?" in the context menu of its background.
#include "platform/gui/context_help_mode.h"

#include "platform/gui/menu.h"
#include "platform/gui/message_queue_qt.h"
#include "platform/gui/window_api.h"
#include "platform/gui/window_qt.h"
#include "platform/gui/window_table_qt.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <utility>

namespace {

constexpr UINT kWhatsThisCommand = 1;

// Watches every event of the program while the mode lasts: the first press of the left
// button picks the window under it; any other button, Esc or leaving the program ends
// the mode without a pick. Nothing else reaches the windows meanwhile.
class ContextHelpPicker : public QObject {
public:
    bool done = false;
    HWND picked = nullptr;
    POINT at{0, 0};

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                auto* widget = qobject_cast<QWidget*>(object);
                // The window system's press is taken before Qt hands it to the widget under
                // it, which would otherwise take the focus.
                if (widget == nullptr && object->isWindowType())
                    widget = QApplication::widgetAt(mouse->globalPosition().toPoint());
                if (widget == nullptr)
                    return false;
                if (mouse->button() == Qt::LeftButton) {
                    picked = QtHwndFromWidget(widget);
                    const QPoint global = mouse->globalPosition().toPoint();
                    at = POINT{global.x(), global.y()};
                }
                done = true;
                return true;
            }
            case QEvent::MouseButtonRelease:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut: return qobject_cast<QWidget*>(object) != nullptr;
            case QEvent::KeyPress:
                if (qobject_cast<QWidget*>(object) == nullptr)
                    return false;
                if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                    done = true;
                return true;
            case QEvent::ApplicationDeactivate: done = true; return false;
            default: return false;
        }
    }
};

bool g_inContextHelpMode = false;
// A control whose own context menu chose "What's This?": the mode takes it as clicked.
HWND g_pickedAhead = nullptr;
POINT g_pickedAheadAt{0, 0};

bool IsTopLevelDialog(HWND hWnd)
{
    WindowRecord* rec = AfxFindWindowRecord(hWnd);
    return rec != nullptr && rec->className == "#32770" && !(rec->style & WS_CHILD);
}

// Sends the window picked in the dialog WM_HELP, as a click in the mode does.
void AskForHelp(HWND dialog, HWND picked, POINT at)
{
    HELPINFO info{};
    info.cbSize = sizeof(info);
    info.iContextType = HELPINFO_WINDOW;
    info.iCtrlId = picked != dialog ? ::GetDlgCtrlID(picked) : 0;
    info.hItemHandle = picked;
    info.MousePos = at;
    // A window that gives no help for the control says so with a beep.
    if (::SendMessage(picked, WM_HELP, 0, reinterpret_cast<LPARAM>(&info)) == 0)
        ::MessageBeep(0);
}

// Shows the one-entry menu at the screen point; true when "What's This?" was chosen.
bool ChooseWhatsThis(HWND owner, POINT at)
{
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenu(menu, MF_STRING, kWhatsThisCommand, "&What's This?");
    const UINT chosen =
        static_cast<UINT>(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, owner, nullptr));
    ::DestroyMenu(menu);
    return chosen == kWhatsThisCommand && ::IsWindow(owner);
}

// The text boxes show their own edit menu.
bool HasOwnContextMenu(const WindowRecord& rec)
{
    QWidget* widget = rec.outer.data();
    if (qobject_cast<QLineEdit*>(widget) != nullptr || qobject_cast<QTextEdit*>(widget) != nullptr ||
        qobject_cast<QPlainTextEdit*>(widget) != nullptr || qobject_cast<QAbstractSpinBox*>(widget) != nullptr)
        return true;
    auto* combo = qobject_cast<QComboBox*>(widget);
    return combo != nullptr && combo->isEditable();
}

// Whether a window between the control and its dialog has help for the control.
bool HasHelp(HWND hControl, HWND dialog)
{
    for (HWND window = ::GetParent(hControl); window != nullptr; window = ::GetParent(window)) {
        if (::SendMessage(window, WM_QUERYCONTROLHELP, reinterpret_cast<WPARAM>(hControl), 0) != 0)
            return true;
        if (window == dialog)
            break;
    }
    return false;
}

} // namespace

void AfxRunContextHelpMode(HWND hWnd)
{
    if (g_inContextHelpMode || !::IsWindow(hWnd))
        return;
    if (HWND ahead = std::exchange(g_pickedAhead, nullptr); ahead != nullptr) {
        if (::IsWindow(ahead) && ::IsChild(hWnd, ahead))
            AskForHelp(hWnd, ahead, g_pickedAheadAt);
        return;
    }
    g_inContextHelpMode = true;
    ContextHelpPicker picker;
    qApp->installEventFilter(&picker);
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    while (!picker.done && ::IsWindow(hWnd))
        if (AfxPumpOnce(true) < 0)
            break; // quit message: it stays queued for the outer loop
    QApplication::restoreOverrideCursor();
    qApp->removeEventFilter(&picker);
    g_inContextHelpMode = false;
    HWND picked = picker.picked;
    if (picked == nullptr || !::IsWindow(hWnd) || (picked != hWnd && !::IsChild(hWnd, picked)))
        return;
    AskForHelp(hWnd, picked, picker.at);
}

bool AfxIsContextHelpMode() { return g_inContextHelpMode; }

bool AfxContextHelpKey(HWND hWnd, UINT message, WPARAM key)
{
    if (message != WM_KEYDOWN || key != VK_F1 || ::GetKeyState(VK_SHIFT) >= 0 || ::GetKeyState(VK_CONTROL) < 0)
        return false;
    HWND top = ::GetAncestor(hWnd, GA_ROOT);
    if (top == nullptr || !IsTopLevelDialog(top))
        return false;
    // Posted: the key's handling ends before the mode takes the mouse.
    ::PostMessage(top, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
    return true;
}

bool AfxOfferWhatsThisMenu(HWND hWnd, LPARAM screenPoint)
{
    if (!IsTopLevelDialog(hWnd))
        return false;
    POINT at{static_cast<short>(LOWORD(screenPoint)), static_cast<short>(HIWORD(screenPoint))};
    if (screenPoint == static_cast<LPARAM>(-1)) {
        // From the keyboard: at the top-left corner of the dialog's client area.
        at = POINT{8, 8};
        ::ClientToScreen(hWnd, &at);
    }
    if (ChooseWhatsThis(hWnd, at))
        ::PostMessage(hWnd, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
    return true;
}

bool AfxOfferControlWhatsThisMenu(HWND hControl, LPARAM screenPoint)
{
    WindowRecord* rec = AfxFindWindowRecord(hControl);
    if (rec == nullptr || rec->control == nullptr || HasOwnContextMenu(*rec))
        return false;
    HWND dialog = ::GetAncestor(hControl, GA_ROOT);
    if (dialog == nullptr || !IsTopLevelDialog(dialog))
        return false;
    // A control without help offers nothing, neither its own menu nor the dialog's.
    if (!HasHelp(hControl, dialog))
        return true;
    POINT at{static_cast<short>(LOWORD(screenPoint)), static_cast<short>(HIWORD(screenPoint))};
    if (screenPoint == static_cast<LPARAM>(-1)) {
        // From the keyboard: in the middle of the control.
        RECT area{};
        ::GetWindowRect(hControl, &area);
        at = POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    }
    if (ChooseWhatsThis(dialog, at) && ::IsWindow(hControl)) {
        // The dialog's own context help command runs, as for a click in the mode.
        g_pickedAhead = hControl;
        g_pickedAheadAt = at;
        ::SendMessage(dialog, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
        g_pickedAhead = nullptr;
    }
    return true;
}
