#include "platform/gui/button.h"
#include "platform/gui/controls_qt.h"
#include "platform/gui/static_ctrl.h"

#include "platform/core/shown_characters.h"
#include "platform/gui/dc_qt.h"
#include "platform/gui/icon_qt.h"
#include "platform/gui/sys_colors.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QResizeEvent>

#include <algorithm>

IMPLEMENT_DYNAMIC(CStatic, CWnd)

namespace {

const int kIconSize = 32; // the system's icon size

// A path breaks only at the blanks around it, as Windows breaks a static's text and as
// it is measured (DrawText): one that fits on a line goes whole to the next where Qt
// would break it beside a "/", "\\" or "-", leaving a piece of it, or a lone "/", at a
// line's end. Word joiners between the characters of a word that holds a separator and
// fits in `nWidth` take those breaks away; a longer one breaks as Qt breaks it, and so do
// all other words.
QString KeepPathsWhole(const QString& text, const QFontMetrics& metrics, int nWidth)
{
    const QChar joiner(0x2060);
    QString kept;
    kept.reserve(text.size() * 2);
    for (qsizetype nStart = 0; nStart < text.size();) {
        qsizetype nEnd = nStart;
        const bool bBlank = text[nStart].isSpace();
        while (nEnd < text.size() && text[nEnd].isSpace() == bBlank)
            ++nEnd;
        const QString word = text.mid(nStart, nEnd - nStart);
        // "&" marks a mnemonic, which must stay beside its letter.
        const bool bPath = !bBlank && (word.contains(QLatin1Char('/')) || word.contains(QLatin1Char('\\'))) &&
                           !word.contains(QLatin1Char('&')) && metrics.horizontalAdvance(word) <= nWidth;
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (bPath && i > 0)
                kept += joiner;
            kept += word[i];
        }
        nStart = nEnd;
    }
    return kept;
}

class StaticLabel : public QLabel {
public:
    explicit StaticLabel(HWND h) : m_hWnd(h) {}
    bool m_ownerDraw = false;
    bool m_iconStatic = false;
    DWORD m_frame = 0; // a frame or etched line kind (SS_BLACKFRAME ... SS_ETCHEDFRAME), 0 for none
    HICON m_icon = nullptr;

    // Shows the text; a wrapped one keeps its paths whole for the label's width.
    void ShowText(const QString& text)
    {
        m_text = text;
        setText(wordWrap() ? KeepPathsWhole(text, fontMetrics(), contentsRect().width()) : text);
    }

protected:
    // A path that did not fit before may fit now, or no longer.
    void resizeEvent(QResizeEvent* e) override
    {
        QLabel::resizeEvent(e);
        if (wordWrap() && e->size().width() != e->oldSize().width())
            ShowText(m_text);
    }
    void changeEvent(QEvent* e) override
    {
        QLabel::changeEvent(e);
        if (e->type() == QEvent::FontChange && wordWrap())
            ShowText(m_text);
    }

    // Alt and the letter of a label that is its own buddy (a dialog's) reach the label
    // through the window's shortcuts; the focus goes to the control after it in window
    // order now, as the dialog's own mnemonic gives it (an edit there gets its whole text
    // selected, so that what is typed replaces it), not to a widget fixed beforehand.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::Shortcut && buddy() == this) {
            AfxActOnLabelMnemonic(m_hWnd);
            return true;
        }
        return QLabel::event(e);
    }
    // Statics with SS_NOTIFY tell their parent of clicks.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        Notify(STN_CLICKED);
        QLabel::mouseReleaseEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        Notify(STN_DBLCLK);
        QLabel::mouseDoubleClickEvent(e);
    }
    void Notify(UINT code)
    {
        WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
        if (rec != nullptr && (rec->style & SS_NOTIFY) && !(rec->style & WS_DISABLED))
            AfxNotifyParent(*rec, code);
    }
    void paintEvent(QPaintEvent* e) override
    {
        if (m_iconStatic) {
            PaintIcon();
            return;
        }
        if (m_frame != 0) {
            PaintFrame();
            return;
        }
        if (!m_ownerDraw) {
            // The colours the parent gave arrive as this paint starts, too
            // late for Qt's own filling of the background.
            if (autoFillBackground()) {
                QPainter fill(this);
                fill.fillRect(rect(), palette().color(QPalette::Window));
            }
            QLabel::paintEvent(e);
            return;
        }
        WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
        if (rec == nullptr)
            return;
        QPainter painter(this);
        HDC hdc = QtCreateHdcForControl(&painter, this, m_hWnd);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_STATIC;
        dis.CtlID = rec->id;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hwndItem = m_hWnd;
        dis.hDC = hdc;
        dis.rcItem = RECT{0, 0, width(), height()};
        ::SendMessage(rec->parent, WM_DRAWITEM, rec->id, reinterpret_cast<LPARAM>(&dis));
        QtReleaseHdc(hdc);
    }

private:
    // Frames and etched lines as Windows draws them: an etched line is a
    // shadow line with a highlight line below it (or to its right).
    void PaintFrame()
    {
        QPainter painter(this);
        QColor shadow = AfxSysQColor(COLOR_BTNSHADOW), light = AfxSysQColor(COLOR_BTNHIGHLIGHT);
        int right = width() - 1, bottom = height() - 1;
        switch (m_frame) {
            case SS_BLACKFRAME:
            case SS_GRAYFRAME:
            case SS_WHITEFRAME:
                painter.setPen(m_frame == SS_BLACKFRAME  ? AfxSysQColor(COLOR_WINDOWFRAME)
                               : m_frame == SS_GRAYFRAME ? shadow
                                                         : light);
                painter.drawRect(0, 0, right, bottom);
                break;
            case SS_ETCHEDHORZ:
                painter.setPen(shadow);
                painter.drawLine(0, 0, right, 0);
                painter.setPen(light);
                painter.drawLine(0, 1, right, 1);
                break;
            case SS_ETCHEDVERT:
                painter.setPen(shadow);
                painter.drawLine(0, 0, 0, bottom);
                painter.setPen(light);
                painter.drawLine(1, 0, 1, bottom);
                break;
            default: // SS_ETCHEDFRAME
                painter.setPen(shadow);
                painter.drawRect(0, 0, right - 1, bottom - 1);
                painter.setPen(light);
                painter.drawLine(1, 1, right - 2, 1);
                painter.drawLine(1, 1, 1, bottom - 2);
                painter.drawLine(0, bottom, right, bottom);
                painter.drawLine(right, 0, right, bottom);
                break;
        }
    }

    // An icon static shows its icon at the system's icon size, in its
    // top-left corner or centred with SS_CENTERIMAGE; smaller in a smaller
    // control.
    void PaintIcon()
    {
        if (m_icon == nullptr)
            return;
        WindowRecord* rec = AfxFindWindowRecord(m_hWnd);
        int size = std::min({kIconSize, width(), height()});
        QPixmap pm = AfxIconPixmap(m_icon, size);
        if (pm.isNull())
            return;
        QPoint at(0, 0);
        if (rec != nullptr && (rec->style & SS_CENTERIMAGE))
            at = QPoint((width() - size) / 2, (height() - size) / 2);
        QPainter painter(this);
        painter.drawPixmap(QRect(at, QSize(size, size)), pm);
    }
    HWND m_hWnd;
    QString m_text; // as given, without the joiners that keep its paths whole
};

class StaticImpl : public ControlImpl {
public:
    explicit StaticImpl(WindowRecord& rec)
    {
        m_label = new StaticLabel(rec.hwnd);
        m_label->setFocusPolicy(Qt::NoFocus);
        Apply(rec);
    }
    QWidget* Widget() override { return m_label; }

    void Apply(WindowRecord& rec)
    {
        DWORD type = rec.style & SS_TYPEMASK;
        m_label->m_ownerDraw = type == SS_OWNERDRAW;
        m_label->m_iconStatic = type == SS_ICON;
        m_label->setFrameStyle(QFrame::NoFrame);
        m_label->m_frame = 0;
        switch (type) {
            case SS_BLACKFRAME:
            case SS_GRAYFRAME:
            case SS_WHITEFRAME:
            case SS_ETCHEDFRAME:
            case SS_ETCHEDHORZ:
            case SS_ETCHEDVERT:
                m_label->m_frame = type;
                m_label->ShowText(QString());
                m_label->update();
                return;
            case SS_ICON:
            case SS_BITMAP:
            case SS_OWNERDRAW: m_label->ShowText(QString()); return;
            default: break;
        }
        if (rec.style & SS_SUNKEN)
            m_label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        Qt::Alignment a = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
        m_label->setAlignment(a | ((rec.style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
        m_label->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
        m_label->setTextFormat(Qt::PlainText);
        bool noPrefix = (rec.style & SS_NOPREFIX) != 0;
        // QLabel shows "&" mnemonics only with a buddy; the plain text keeps
        // the Windows look by dropping the single "&".
        // A character the program's text cannot keep is shown as itself (a message naming it).
        QString t = QString::fromStdString(AfxShownTextToUtf8(rec.text));
        if (!noPrefix) {
            QString shown;
            for (int i = 0; i < t.size(); ++i) {
                if (t[i] == '&' && i + 1 < t.size()) {
                    ++i;
                    if (t[i] == '&') {
                        shown += '&';
                        continue;
                    }
                }
                shown += t[i];
            }
            // Alt + the mnemonic moves the focus to the next control.
            static const QRegularExpression kMnemonic("&[^&]");
            int amp = t.indexOf(kMnemonic);
            if (amp >= 0 && m_label->buddy() != nullptr)
                shown = AfxMnemonicText(rec.text, false);
            m_label->ShowText(shown);
        } else {
            // Text without mnemonics (a message, a name or an address from the user's data)
            // is shown as it is: a label that is its own buddy would take "&" for one.
            m_label->setBuddy(nullptr);
            m_label->ShowText(t);
        }
    }

    // An icon static takes the size of its icon (the size in the template
    // is only a place), unless it centres the icon in itself.
    void FitIcon(WindowRecord& rec)
    {
        if ((rec.style & SS_TYPEMASK) != SS_ICON || m_label->m_icon == nullptr || (rec.style & SS_CENTERIMAGE))
            return;
        ::SetWindowPos(rec.hwnd, nullptr, 0, 0, kIconSize, kIconSize, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    bool DefProc(WindowRecord& rec, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        switch (msg) {
            case STM_SETICON: {
                HICON old = m_label->m_icon;
                m_label->m_icon = reinterpret_cast<HICON>(wParam);
                result = reinterpret_cast<LRESULT>(old);
                FitIcon(rec);
                m_label->update();
                return true;
            }
            case STM_GETICON: result = reinterpret_cast<LRESULT>(m_label->m_icon); return true;
            case STM_SETIMAGE: {
                if (wParam == IMAGE_ICON) {
                    HICON old = m_label->m_icon;
                    m_label->m_icon = reinterpret_cast<HICON>(lParam);
                    result = reinterpret_cast<LRESULT>(old);
                    FitIcon(rec);
                } else {
                    HANDLE old = m_image;
                    m_image = reinterpret_cast<HANDLE>(lParam);
                    result = reinterpret_cast<LRESULT>(old);
                }
                m_label->update();
                return true;
            }
            case STM_GETIMAGE:
                result = wParam == IMAGE_ICON ? reinterpret_cast<LRESULT>(m_label->m_icon)
                                              : reinterpret_cast<LRESULT>(m_image);
                return true;
            case WM_GETDLGCODE: result = DLGC_STATIC; return true;
            default: return false;
        }
    }

    void TextChanged(WindowRecord& rec) override { Apply(rec); }
    void StyleChanged(WindowRecord& rec) override { Apply(rec); }

private:
    StaticLabel* m_label;
    HANDLE m_image = nullptr;
};

} // namespace

ControlImpl* AfxCreateStaticImpl(WindowRecord& rec) { return new StaticImpl(rec); }

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}
