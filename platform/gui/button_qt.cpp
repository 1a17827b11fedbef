/*
 * Puts Qt widgets behind the "Button" window class. ButtonImpl picks one widget from the style's
 * type bits when the control is made, then answers the BM_ messages through DefProc and turns Qt's
 * clicked signal into BN_CLICKED for the parent. It keeps its own check state beside Qt's, because
 * Qt has already toggled the widget when the click arrives and some button types must not change
 * by themselves. Radio buttons find their group through the parent's child list and clear one
 * another by message. CButton reaches this code by messages alone.
 */
#include "platform/gui/button.h"
#include "platform/gui/controls_qt.h"

#include "platform/gui/dc_qt.h"
#include "platform/gui/sys_colors.h"

#include <QCheckBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>
#include <type_traits>

IMPLEMENT_DYNAMIC(CButton, CWnd)

namespace {

// An owner-drawn button: the parent paints it through WM_DRAWITEM.
class OwnerDrawButton : public QPushButton {
public:
    explicit OwnerDrawButton(HWND h) : m_hWnd(h) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Looked up at each paint by handle, as the record may be gone while the widget still gets
        // events.
        WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
        if (rec == nullptr)
            return;
        QPainter painter(this);
        // The device context draws through the local painter, so it is released below, before the
        // painter goes out of scope.
        HDC hdc = QtCreateHdcForControl(&painter, this, m_hWnd);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = rec->id;
        dis.itemAction = ODA_DRAWENTIRE;
        // The parent sees the pressed, focused and disabled looks only through these bits. They
        // are read afresh at each paint, and the action is always a full redraw.
        dis.itemState =
            (isDown() ? ODS_SELECTED : 0) | (hasFocus() ? ODS_FOCUS : 0) | (!isEnabled() ? ODS_DISABLED : 0);
        dis.hwndItem = m_hWnd;
        dis.hDC = hdc;
        dis.rcItem = RECT{0, 0, width(), height()};
        ::SendMessage(rec->parent, WM_DRAWITEM, rec->id, reinterpret_cast<LPARAM>(&dis));
        QtReleaseHdc(hdc);
    }

private:
    HWND m_hWnd;
};

// A push button. The focused one shows a dotted focus rectangle inside its edge and has
// the default button's look while it has the focus, the dialog's default button giving
// that look up meanwhile: as on Windows, the user sees which button Enter presses.
class PushButton : public QPushButton {
public:
    PushButton(const QString& text, bool dialogDefault) : QPushButton(text), m_dialogDefault(dialogDefault)
    {
        // With auto-default on, Qt would move the default look between the buttons of a dialog by
        // itself and compete with ShowDefaultLooks.
        setAutoDefault(false);
        setDefault(dialogDefault);
    }
    void SetDialogDefault(bool dialogDefault)
    {
        m_dialogDefault = dialogDefault;
        // The siblings are worked out again too, since a focused button keeps the look whichever
        // button is the dialog's default. Without a parent just the flag is stored.
        ShowDefaultLooks(parentWidget());
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // Qt paints the whole button first; the focus rectangle would be covered if drawn earlier.
        QPushButton::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        // Every other pixel, as Windows draws a focus rectangle.
        QPen dotted(palette().color(QPalette::ButtonText), 1);
        dotted.setDashPattern({1.0, 1.0});
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen draws one pixel beyond the rectangle's width and height, hence the extra
        // -1. On a button 80 wide the rectangle starts at 3 with width 73, so its right edge is at
        // 76 and pixels 77 to 79 stay free, three as on the left.
        painter.drawRect(rect().adjusted(kFocusInset, kFocusInset, -kFocusInset - 1, -kFocusInset - 1));
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QPushButton::focusInEvent(event);
        ShowDefaultLooks(parentWidget());
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QPushButton::focusOutEvent(event);
        ShowDefaultLooks(parentWidget());
    }

private:
    static void ShowDefaultLooks(QWidget* dialog)
    {
        if (dialog == nullptr)
            return;
        const QList<PushButton*> buttons = dialog->findChildren<PushButton*>(Qt::FindDirectChildrenOnly);
        // Worked out anew from the present focus at each call. With OK as the dialog's default,
        // focus on Cancel gives Cancel the look; when focus goes on to an edit field, no button
        // has it and OK gets the look back.
        const bool focusOnAButton =
            std::any_of(buttons.begin(), buttons.end(), [](const PushButton* button) { return button->hasFocus(); });
        for (PushButton* button : buttons)
            button->setDefault(focusOnAButton ? button->hasFocus() : button->m_dialogDefault);
    }

    static constexpr int kFocusInset = 3;
    bool m_dialogDefault;
};

// A check box or radio button whose text wraps within its width
// (BS_MULTILINE): the box beside the first line, and the whole window takes
// the click, as on Windows.
template <class Base>
class WrappingButton : public Base {
public:
    using Base::Base;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Known at compile time, so one paint routine serves both base classes and just the style
        // elements differ.
        constexpr bool radio = std::is_same_v<Base, QRadioButton>;
        QStylePainter painter(this);
        QStyleOptionButton option;
        this->initStyleOption(&option);
        QRect box = this->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, this);
        const int lineHeight = this->fontMetrics().height();
        // Centres the box on the first text line: with a line of 16 and a box of 13 it starts at
        // (16 - 13) / 2 = 1. A box taller than the line starts at the top, not above the widget.
        box.moveTop(lineHeight > box.height() ? (lineHeight - box.height()) / 2 : 0);
        // A copy, so that the option used for the label spacing below keeps the rectangle of the
        // whole widget.
        QStyleOptionButton boxOption = option;
        boxOption.rect = box;
        painter.drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, boxOption);
        const int spacing = this->style()->pixelMetric(
            radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, &option, this);
        // QRect::right() is the last pixel inside, hence the + 1: a box at 0 of width 13 has right
        // 12, and with a spacing of 6 the text starts at 19.
        const QRect textRect = this->rect().adjusted(box.right() + 1 + spacing, 0, 0, 0);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
        this->style()->drawItemText(&painter, textRect, flags, this->palette(), this->isEnabled(), this->text(),
                                    QPalette::WindowText);
        if (this->hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            // Measured with the same rectangle and flags as the text was drawn with, so it wraps
            // alike and the focus frame fits the lines, one pixel wider on each side.
            focus.rect = this->fontMetrics().boundingRect(textRect, flags, this->text()).adjusted(-1, 0, 1, 0);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

// A group box as Windows draws it: an etched frame whose top line runs
// through the middle of the title, the title on the face colour over it.
class GroupBoxFrame : public QWidget {
public:
    explicit GroupBoxFrame(const QString& title) : m_title(title) {}
    void SetTitle(const QString& title)
    {
        m_title = title;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QFontMetrics metrics(font());
        // Half the title's height, so the frame's top line meets the middle of the text. An
        // untitled box uses the same offset.
        int top = metrics.height() / 2;
        QColor shadow = AfxSysQColor(COLOR_BTNSHADOW), light = AfxSysQColor(COLOR_BTNHIGHLIGHT);
        painter.setPen(shadow);
        // The highlight lines run one pixel right of and below the shadow, which gives the etched
        // look. For a box of 100 by 60 with top at 8, the shadow covers columns 0 to 98 and rows 8
        // to 58; the highlight takes column 99 and row 59 outside, and column 1 and row 9 inside.
        painter.drawRect(0, top, width() - 2, height() - top - 2);
        painter.setPen(light);
        painter.drawLine(1, top + 1, width() - 3, top + 1);
        painter.drawLine(1, top + 1, 1, height() - 3);
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
        painter.drawLine(width() - 1, top, width() - 1, height() - 1);
        if (m_title.isEmpty())
            return;
        const int left = 9, gap = 2;
        int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine;
        QRect text = metrics.boundingRect(QRect(left, 0, width() - left - gap, metrics.height()), flags, m_title);
        // Blanks the frame line behind the title, with a gap of 2 pixels on either side. It must
        // come after the lines and before the text.
        painter.fillRect(QRect(text.left() - gap, 0, text.width() + 2 * gap, metrics.height()),
                         palette().color(QPalette::Window));
        style()->drawItemText(&painter, text, flags, palette(), isEnabled(), m_title, QPalette::WindowText);
    }

private:
    QString m_title;
};

// The widget's class is fixed in the constructor. Either m_button or, for a group box, m_group is
// set, and m_widget points to the same object, so code that needs a real button tests m_button
// first.
class ButtonImpl : public ControlImpl {
public:
    explicit ButtonImpl(WindowRecord& rec)
    {
        m_type = rec.style & BS_TYPEMASK;
        QString text = AfxMnemonicText(rec.text, false);
        switch (m_type) {
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_3STATE:
            case BS_AUTO3STATE: {
                auto* cb = (rec.style & BS_MULTILINE) != 0 ? new WrappingButton<QCheckBox>(text) : new QCheckBox(text);
                // Without this limit a click could take a two-state box into the partially checked
                // state.
                cb->setTristate(m_type == BS_3STATE || m_type == BS_AUTO3STATE);
                m_button = cb;
                break;
            }
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON: {
                auto* rb =
                    (rec.style & BS_MULTILINE) != 0 ? new WrappingButton<QRadioButton>(text) : new QRadioButton(text);
                // Qt would otherwise treat all radio buttons under one parent as a single group,
                // and would refuse to clear the checked one. Groups here follow WS_GROUP, handled
                // in CheckRadioInGroup.
                rb->setAutoExclusive(false);
                m_button = rb;
                break;
            }
            case BS_GROUPBOX:
                m_group = new GroupBoxFrame(text);
                m_widget = m_group;
                break;
            case BS_OWNERDRAW: m_button = new OwnerDrawButton(rec.hwnd); break;
            // Takes the plain and default push buttons, and any type not named above.
            default: {
                m_button = new PushButton(text, m_type == BS_DEFPUSHBUTTON);
                break;
            }
        }
        if (m_button != nullptr) {
            m_widget = m_button;
            KeepMnemonicForTheDialog();
            // Without WS_TABSTOP the button can still take the focus by a click, but Tab passes it
            // by.
            m_button->setFocusPolicy((rec.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
            HWND h = rec.hwnd;
            // The lambda holds the handle, not the record, and OnClicked looks the record up
            // again. With the button as context object the connection ends together with the
            // widget.
            QObject::connect(m_button, &QAbstractButton::clicked, m_button, [this, h]() { OnClicked(h); });
        } else {
            m_widget->setFocusPolicy(Qt::NoFocus);
        }
    }

    QWidget* Widget() override { return m_widget; }

    // The "&" of the caption stays underlined, but the key is the dialog's
    // to handle (IsDialogMessage), with or without Alt, as on Windows: Qt's
    // own mnemonic would click late and only with Alt.
    void KeepMnemonicForTheDialog()
    {
        if (m_button != nullptr)
            m_button->setShortcut(QKeySequence());
    }

    // Settles the check state first and notifies the parent last, so a BN_CLICKED handler that
    // asks BM_GETCHECK gets the new state. For BS_CHECKBOX, Qt has already put the tick in;
    // SetCheckState(m_check) takes it out again and the parent decides with BM_SETCHECK.
    void OnClicked(HWND h)
    {
        WindowRecord* rec = AfxFindWindowRecord(h);
        if (rec == nullptr)
            return;
        // Buttons that do not check themselves keep their state.
        if (m_type == BS_CHECKBOX || m_type == BS_3STATE || m_type == BS_RADIOBUTTON)
            SetCheckState(m_check);
        else if (m_type == BS_AUTOCHECKBOX || m_type == BS_AUTO3STATE)
            m_check = CheckFromQt();
        else if (m_type == BS_AUTORADIOBUTTON)
            CheckRadioInGroup(*rec);
        // Nothing may use the record or this object after the call, as the parent's handler can
        // destroy the window.
        AfxNotifyParent(*rec, BN_CLICKED);
    }

    int CheckFromQt() const
    {
        auto* cb = qobject_cast<QCheckBox*>(m_button);
        if (cb != nullptr)
            return cb->checkState() == Qt::Checked            ? BST_CHECKED
                   : cb->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE
                                                              : BST_UNCHECKED;
        return m_button != nullptr && m_button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    }

    // Sets m_check and the widget together. Qt does not emit clicked for a state set by code, so
    // this neither re-enters OnClicked nor notifies the parent.
    void SetCheckState(int check)
    {
        m_check = check;
        if (auto* cb = qobject_cast<QCheckBox*>(m_button)) {
            cb->setCheckState(check == BST_CHECKED         ? Qt::Checked
                              : check == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                           : Qt::Unchecked);
        } else if (auto* rb = qobject_cast<QRadioButton*>(m_button)) {
            rb->setChecked(check == BST_CHECKED);
        }
    }

    // An automatic radio button checks itself and clears the other radio
    // buttons of its group (from the WS_GROUP item to the next one).
    void CheckRadioInGroup(WindowRecord& rec)
    {
        SetCheckState(BST_CHECKED);
        // Reads m_check, so it has to follow SetCheckState.
        KeepRadioTabStop(rec);
        WindowRecord* parent = AfxFindWindowRecord(rec.parent);
        if (parent == nullptr)
            return;
        auto& kids = parent->children;
        auto it = std::find(kids.begin(), kids.end(), rec.hwnd);
        if (it == kids.end())
            return;
        size_t i = static_cast<size_t>(it - kids.begin());
        size_t start = 0, end = 0;
        AfxDlgGroupRange(kids, i, start, end);
        // The range is half open. With radio buttons at 2, 3 and 4 and a click on 3, start is 2
        // and end is 5, and the buttons at 2 and 4 are cleared.
        for (size_t j = start; j < end; ++j) {
            if (j == i)
                continue;
            // The dialog code picks out the radio buttons, so a check box in the same group keeps
            // its tick. Clearing by message lets the other button update its own m_check and drop
            // its tab stop.
            if (::SendMessage(kids[j], WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
                ::SendMessage(kids[j], BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }

    // The checked radio button of a group is its tab stop and the others
    // are not, so that Tab enters the group at the chosen button.
    void KeepRadioTabStop(WindowRecord& rec)
    {
        if (m_type != BS_RADIOBUTTON && m_type != BS_AUTORADIOBUTTON)
            return;
        DWORD style = m_check == BST_CHECKED ? (rec.style | WS_TABSTOP) : (rec.style & ~static_cast<DWORD>(WS_TABSTOP));
        // Nothing to do when the tab stop is already right.
        if (style == rec.style)
            return;
        // Stored before the call, because StyleChanged takes the focus policy from the record.
        rec.style = style;
        StyleChanged(rec);
    }

    // Returns true when the message is answered here, with the answer in result; false leaves it
    // to the caller.
    bool DefProc(WindowRecord& rec, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        switch (msg) {
            case BM_GETCHECK:
                result = (m_type == BS_PUSHBUTTON || m_type == BS_DEFPUSHBUTTON || m_type == BS_GROUPBOX) ? 0 : m_check;
                return true;
            case BM_SETCHECK:
                if (m_button != nullptr && m_type != BS_PUSHBUTTON && m_type != BS_DEFPUSHBUTTON &&
                    m_type != BS_OWNERDRAW) {
                    int check = static_cast<int>(wParam);
                    // A two-state button cannot show the third state, so it is taken as checked.
                    if (check == BST_INDETERMINATE && m_type != BS_3STATE && m_type != BS_AUTO3STATE)
                        check = BST_CHECKED;
                    SetCheckState(check);
                    KeepRadioTabStop(rec);
                }
                result = 0;
                return true;
            case BM_GETSTATE:
                // The check state and the two flags use separate bits, so a checked box that has
                // the focus reports both at once.
                result = m_check | (m_button != nullptr && m_button->isDown() ? BST_PUSHED : 0) |
                         (m_widget->hasFocus() ? BST_FOCUS : 0);
                return true;
            case BM_SETSTATE:
                if (m_button != nullptr)
                    m_button->setDown(wParam != 0);
                result = 0;
                return true;
            case BM_SETSTYLE: {
                DWORD type = static_cast<DWORD>(wParam) & BS_TYPEMASK;
                // The widget cannot change its class, so just the switch between plain and default
                // push button is honoured; other requests are ignored and still answered with 0.
                if ((m_type == BS_PUSHBUTTON || m_type == BS_DEFPUSHBUTTON) &&
                    (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)) {
                    m_type = type;
                    // Replaces the type bits and keeps the rest of the style.
                    rec.style = (rec.style & ~static_cast<DWORD>(BS_TYPEMASK)) | type;
                    if (auto* pb = dynamic_cast<PushButton*>(m_button))
                        pb->SetDialogDefault(type == BS_DEFPUSHBUTTON);
                }
                result = 0;
                return true;
            }
            case BM_CLICK:
                // Takes the same path as a mouse click, through OnClicked, so the check state
                // changes and the parent is notified.
                if (m_button != nullptr && m_button->isEnabled())
                    m_button->click();
                result = 0;
                return true;
            case BM_SETIMAGE: {
                HANDLE old = m_image;
                m_image = reinterpret_cast<HANDLE>(lParam);
                result = reinterpret_cast<LRESULT>(old);
                return true;
            }
            case BM_GETIMAGE: result = reinterpret_cast<LRESULT>(m_image); return true;
            // Tells the dialog code which button is the default and which are radio buttons;
            // CheckRadioInGroup depends on the radio answer as well.
            case WM_GETDLGCODE:
                switch (m_type) {
                    case BS_DEFPUSHBUTTON: result = DLGC_BUTTON | DLGC_DEFPUSHBUTTON; break;
                    case BS_PUSHBUTTON:
                    case BS_OWNERDRAW: result = DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON; break;
                    case BS_RADIOBUTTON:
                    case BS_AUTORADIOBUTTON: result = DLGC_BUTTON | DLGC_RADIOBUTTON; break;
                    case BS_GROUPBOX: result = DLGC_STATIC; break;
                    default: result = DLGC_BUTTON; break;
                }
                return true;
            default: return false;
        }
    }

    void TextChanged(WindowRecord& rec) override
    {
        QString t = AfxMnemonicText(rec.text, false);
        if (m_button != nullptr) {
            m_button->setText(t);
            // Setting the text makes Qt derive a shortcut from the "&" again, so it has to be
            // cleared after each change.
            KeepMnemonicForTheDialog();
        } else if (m_group != nullptr)
            m_group->SetTitle(t);
    }

    void StyleChanged(WindowRecord& rec) override
    {
        if (m_button != nullptr)
            m_button->setFocusPolicy((rec.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    }

    void FocusChanged(WindowRecord& rec, bool in) override
    {
        // The parent gets focus notifications just from buttons that ask for them with BS_NOTIFY.
        if (rec.style & BS_NOTIFY)
            AfxNotifyParent(rec, in ? BN_SETFOCUS : BN_KILLFOCUS);
    }

private:
    // Follows BM_SETSTYLE as well, so it can differ from the type the button was made with.
    DWORD m_type = BS_PUSHBUTTON;
    QAbstractButton* m_button = nullptr;
    GroupBoxFrame* m_group = nullptr;
    QWidget* m_widget = nullptr;
    // The state that BM_GETCHECK reports; the widget's own state may be ahead of it until
    // OnClicked has run.
    int m_check = BST_UNCHECKED;
    HANDLE m_image = nullptr;
};

} // namespace

ControlImpl* AfxCreateButtonImpl(WindowRecord& rec) { return new ButtonImpl(rec); }

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

// Draws nothing by default; an owner-drawn button's class overrides it.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    // The structure lives on the stack of the paint event that sent the message, so DrawItem must
    // not keep the pointer or its device context.
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}
