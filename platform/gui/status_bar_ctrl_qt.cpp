#include "platform/gui/status_bar_ctrl.h"

#include "platform/gui/controls_qt.h"
#include "platform/gui/sys_colors.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CStatusBarCtrl, CWnd)

namespace {

struct Part {
    int right = -1;
    CString text;
    int type = 0;
};

class StatusBarImpl;

class StatusBarWidget : public QWidget {
public:
    explicit StatusBarWidget(StatusBarImpl* impl) : m_impl(impl) { setFocusPolicy(Qt::NoFocus); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    StatusBarImpl* m_impl;
};

class StatusBarImpl : public ControlImpl {
public:
    StatusBarImpl() : widget(new StatusBarWidget(this)) {}
    QWidget* Widget() override { return widget; }

    // The rectangle of a part in the control's client area.
    QRect PartRect(int index) const
    {
        const QRect all = widget->rect();
        if (simple)
            return all;
        if (index < 0 || index >= static_cast<int>(parts.size()))
            return QRect();
        const int left = index == 0 ? 0 : parts[static_cast<size_t>(index - 1)].right;
        int right = parts[static_cast<size_t>(index)].right;
        if (right < 0 || right > all.width())
            right = all.width();
        return QRect(left, 0, std::max(0, right - left), all.height());
    }

    bool DefProc(WindowRecord&, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        switch (msg) {
            case SB_SETPARTS: {
                const int count = std::clamp(static_cast<int>(wParam), 0, 256);
                const auto* rights = reinterpret_cast<const int*>(lParam);
                if (rights == nullptr || count == 0) {
                    result = FALSE;
                    return true;
                }
                parts.resize(static_cast<size_t>(count));
                for (int i = 0; i < count; ++i)
                    parts[static_cast<size_t>(i)].right = rights[i];
                widget->update();
                result = TRUE;
                return true;
            }
            case SB_GETPARTS: {
                auto* rights = reinterpret_cast<int*>(lParam);
                for (size_t i = 0; rights != nullptr && i < parts.size() && i < wParam; ++i)
                    rights[i] = parts[i].right;
                result = static_cast<LRESULT>(parts.size());
                return true;
            }
            case SB_SETTEXTA: {
                const int index = static_cast<int>(wParam & 0xFF);
                Part* part =
                    index == SB_SIMPLEID
                        ? &simplePart
                        : (index < static_cast<int>(parts.size()) ? &parts[static_cast<size_t>(index)] : nullptr);
                if (part == nullptr) {
                    result = FALSE;
                    return true;
                }
                part->text = lParam != 0 ? reinterpret_cast<LPCTSTR>(lParam) : "";
                part->type = static_cast<int>(wParam & 0xFF00);
                widget->update();
                result = TRUE;
                return true;
            }
            case SB_GETTEXTA:
            case SB_GETTEXTLENGTHA: {
                const int index = static_cast<int>(wParam & 0xFF);
                const Part* part =
                    index == SB_SIMPLEID
                        ? &simplePart
                        : (index < static_cast<int>(parts.size()) ? &parts[static_cast<size_t>(index)] : nullptr);
                if (part == nullptr) {
                    result = 0;
                    return true;
                }
                if (msg == SB_GETTEXTA && lParam != 0)
                    std::strcpy(reinterpret_cast<LPTSTR>(lParam), part->text);
                result = MAKELRESULT(part->text.GetLength(), part->type);
                return true;
            }
            case SB_SETMINHEIGHT:
                minHeight = static_cast<int>(wParam);
                result = 0;
                return true;
            case SB_SIMPLE:
                simple = wParam != 0;
                widget->update();
                result = 0;
                return true;
            case SB_ISSIMPLE: result = simple ? TRUE : FALSE; return true;
            case SB_GETRECT: {
                const QRect r = PartRect(static_cast<int>(wParam));
                if (lParam != 0)
                    *reinterpret_cast<RECT*>(lParam) =
                        RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
                result = r.isValid() ? TRUE : FALSE;
                return true;
            }
            default: return false;
        }
    }
    // A status bar is as tall as its text, at least its minimum height.
    void AdjustHeight(int& height) const override
    {
        const int textHeight = QFontMetrics(widget->font()).height() + 6;
        height = std::max({height, minHeight, textHeight});
    }

    StatusBarWidget* widget;
    std::vector<Part> parts{Part{}};
    Part simplePart;
    bool simple = false;
    int minHeight = 0;
};

void StatusBarWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AfxSysQColor(COLOR_BTNFACE));
    painter.setPen(AfxSysQColor(COLOR_BTNTEXT));
    const int count = m_impl->simple ? 1 : static_cast<int>(m_impl->parts.size());
    for (int i = 0; i < count; ++i) {
        const Part& part = m_impl->simple ? m_impl->simplePart : m_impl->parts[static_cast<size_t>(i)];
        const QRect area = m_impl->PartRect(i).adjusted(0, 2, -2, -1);
        if (!(part.type & SBT_NOBORDERS)) {
            QStyleOptionFrame frame;
            frame.initFrom(this);
            frame.rect = area;
            frame.state |= QStyle::State_Sunken;
            frame.lineWidth = 1;
            style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
        }
        painter.drawText(area.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         AfxToQString(part.text));
    }
}

} // namespace

ControlImpl* AfxCreateStatusBarImpl(WindowRecord&) { return new StatusBarImpl; }

BOOL CStatusBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("msctls_statusbar32", nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CStatusBarCtrl::SetParts(int nParts, int* pWidths)
{
    return static_cast<BOOL>(SendMessage(SB_SETPARTS, static_cast<WPARAM>(nParts), reinterpret_cast<LPARAM>(pWidths)));
}

int CStatusBarCtrl::GetParts(int nParts, int* pParts) const
{
    return static_cast<int>(SendMessage(SB_GETPARTS, static_cast<WPARAM>(nParts), reinterpret_cast<LPARAM>(pParts)));
}

BOOL CStatusBarCtrl::SetText(LPCTSTR lpszText, int nPane, int nType)
{
    return static_cast<BOOL>(
        SendMessage(SB_SETTEXTA, static_cast<WPARAM>(nPane | nType), reinterpret_cast<LPARAM>(lpszText)));
}

CString CStatusBarCtrl::GetText(int nPane, int* pType) const
{
    const LRESULT lengthAndType = SendMessage(SB_GETTEXTLENGTHA, static_cast<WPARAM>(nPane));
    std::vector<char> buffer(static_cast<size_t>(LOWORD(lengthAndType)) + 1, '\0');
    SendMessage(SB_GETTEXTA, static_cast<WPARAM>(nPane), reinterpret_cast<LPARAM>(buffer.data()));
    if (pType != nullptr)
        *pType = HIWORD(lengthAndType);
    return CString(buffer.data());
}

BOOL CStatusBarCtrl::GetRect(int nPane, LPRECT lpRect) const
{
    return static_cast<BOOL>(SendMessage(SB_GETRECT, static_cast<WPARAM>(nPane), reinterpret_cast<LPARAM>(lpRect)));
}

void CStatusBarCtrl::SetMinHeight(int nMin) { SendMessage(SB_SETMINHEIGHT, static_cast<WPARAM>(nMin)); }

BOOL CStatusBarCtrl::SetSimple(BOOL bSimple)
{
    return static_cast<BOOL>(SendMessage(SB_SIMPLE, static_cast<WPARAM>(bSimple)));
}

BOOL CStatusBarCtrl::IsSimple() const { return static_cast<BOOL>(SendMessage(SB_ISSIMPLE)); }
