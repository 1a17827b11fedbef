#include "platform/gui/controls_qt.h"
#include "platform/gui/sys_colors.h"
#include "platform/gui/tab_ctrl.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>

#include <algorithm>

#include <cstring>

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

namespace {

// A row of tabs whose captions show their letters without Qt taking Alt and the letter as
// a shortcut of the tab: the sheet switches pages with Alt, Shift and the letter, and
// Alt and the letter belong to the page's labels and buttons. Each tab keeps its caption
// with its "&" mark as its data; its text, which Qt reads for shortcuts, has none.
class LetteredTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

    static QString WithoutMark(const QString& caption)
    {
        QString plain;
        for (int i = 0; i < caption.size(); ++i) {
            if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) {
                // "&&" is an ampersand shown, and stays so.
                if (caption[i + 1] == QLatin1Char('&'))
                    plain += caption[i++];
                else
                    continue;
            }
            plain += caption[i];
        }
        return plain;
    }
    void SetCaption(int index, const QString& caption)
    {
        setTabText(index, WithoutMark(caption));
        setTabData(index, caption);
    }
    QString Caption(int index) const
    {
        const QVariant caption = tabData(index);
        return caption.isValid() ? caption.toString() : tabText(index);
    }

protected:
    void initStyleOption(QStyleOptionTab* option, int tabIndex) const override
    {
        QTabBar::initStyleOption(option, tabIndex);
        option->text = Caption(tabIndex);
    }
};

// The whole tab control: the row of tabs along the top and, below it, the
// framed display area in which the program shows its pages.
class TabFrame : public QWidget {
public:
    TabFrame() : m_bar(new LetteredTabBar(this))
    {
        m_bar->setDrawBase(false);
        m_bar->setExpanding(false);
        setFocusProxy(m_bar);
        // The frame leaves an opening under the chosen tab.
        QObject::connect(m_bar, &QTabBar::currentChanged, this, [this](int) { update(); });
    }
    LetteredTabBar* Bar() const { return m_bar; }

protected:
    void resizeEvent(QResizeEvent*) override { m_bar->setGeometry(0, 0, width(), m_bar->sizeHint().height()); }
    void paintEvent(QPaintEvent*) override
    {
        // A one-pixel frame in the button shadow colour round the display
        // area, open under the chosen tab so that tab and page read as one.
        QPainter painter(this);
        int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
        int top = std::max(0, m_bar->sizeHint().height() - std::max(1, overlap));
        int right = width() - 1, bottom = height() - 1;
        painter.setPen(AfxSysQColor(COLOR_BTNSHADOW));
        painter.drawLine(0, top, 0, bottom);
        painter.drawLine(0, bottom, right, bottom);
        painter.drawLine(right, top, right, bottom);
        QRect chosen = m_bar->tabRect(m_bar->currentIndex());
        if (chosen.isValid()) {
            painter.drawLine(0, top, chosen.left(), top);
            painter.drawLine(chosen.right(), top, right, top);
        } else {
            painter.drawLine(0, top, right, top);
        }
    }

private:
    LetteredTabBar* m_bar;
};

class TabImpl : public ControlImpl {
public:
    explicit TabImpl(WindowRecord& rec)
    {
        m_frame = new TabFrame;
        m_bar = m_frame->Bar();
        m_bar->setFocusPolicy((rec.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::NoFocus);
        m_frame->setFocusPolicy(m_bar->focusPolicy());
        HWND h = rec.hwnd;
        QObject::connect(m_bar, &QTabBar::currentChanged, m_bar, [this, h](int index) {
            if (m_programmatic > 0)
                return;
            WindowRecord* r = AfxFindWindowRecord(h);
            if (r == nullptr)
                return;
            // The parent may refuse the change (TCN_SELCHANGING answers TRUE).
            NMHDR hdr{};
            hdr.code = TCN_SELCHANGING;
            ++m_programmatic;
            m_bar->setCurrentIndex(m_current);
            --m_programmatic;
            if (AfxNotifyParentNM(*r, &hdr) != 0)
                return;
            ++m_programmatic;
            m_bar->setCurrentIndex(index);
            --m_programmatic;
            m_current = index;
            NMHDR changed{};
            changed.code = TCN_SELCHANGE;
            AfxNotifyParentNM(*r, &changed);
        });
    }
    QWidget* Widget() override { return m_frame; }

    bool DefProc(WindowRecord&, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        int i = static_cast<int>(static_cast<INT_PTR>(wParam));
        switch (msg) {
            case TCM_GETITEMCOUNT: result = m_bar->count(); return true;
            case TCM_INSERTITEM: {
                auto* item = reinterpret_cast<TCITEM*>(lParam);
                QString text = (item->mask & TCIF_TEXT) && item->pszText != nullptr
                                   ? AfxMnemonicText(item->pszText, false)
                                   : QString();
                ++m_programmatic;
                int at = m_bar->insertTab(std::max(0, std::min(i, m_bar->count())), LetteredTabBar::WithoutMark(text));
                m_bar->SetCaption(at, text);
                --m_programmatic;
                m_params.insert(m_params.begin() + at, (item->mask & TCIF_PARAM) ? item->lParam : 0);
                m_current = m_bar->currentIndex();
                result = at;
                return true;
            }
            case TCM_GETITEM: {
                auto* item = reinterpret_cast<TCITEM*>(lParam);
                if (i < 0 || i >= m_bar->count()) {
                    result = FALSE;
                    return true;
                }
                if ((item->mask & TCIF_TEXT) && item->pszText != nullptr && item->cchTextMax > 0) {
                    CString t = AfxFromQString(m_bar->Caption(i));
                    int n = std::min(t.GetLength(), item->cchTextMax - 1);
                    std::memcpy(item->pszText, static_cast<LPCTSTR>(t), static_cast<size_t>(n));
                    item->pszText[n] = '\0';
                }
                if (item->mask & TCIF_PARAM)
                    item->lParam = m_params[static_cast<size_t>(i)];
                result = TRUE;
                return true;
            }
            case TCM_SETITEM: {
                auto* item = reinterpret_cast<TCITEM*>(lParam);
                if (i < 0 || i >= m_bar->count()) {
                    result = FALSE;
                    return true;
                }
                if ((item->mask & TCIF_TEXT) && item->pszText != nullptr)
                    m_bar->SetCaption(i, AfxMnemonicText(item->pszText, false));
                if (item->mask & TCIF_PARAM)
                    m_params[static_cast<size_t>(i)] = item->lParam;
                result = TRUE;
                return true;
            }
            case TCM_DELETEITEM:
                if (i < 0 || i >= m_bar->count()) {
                    result = FALSE;
                    return true;
                }
                ++m_programmatic;
                m_bar->removeTab(i);
                --m_programmatic;
                m_params.erase(m_params.begin() + i);
                m_current = m_bar->currentIndex();
                result = TRUE;
                return true;
            case TCM_DELETEALLITEMS:
                ++m_programmatic;
                while (m_bar->count() > 0)
                    m_bar->removeTab(0);
                --m_programmatic;
                m_params.clear();
                m_current = -1;
                result = TRUE;
                return true;
            case TCM_GETCURSEL: result = m_bar->currentIndex(); return true;
            case TCM_SETCURSEL: {
                int old = m_bar->currentIndex();
                if (i >= 0 && i < m_bar->count()) {
                    ++m_programmatic;
                    m_bar->setCurrentIndex(i);
                    --m_programmatic;
                    m_current = i;
                }
                result = old;
                return true;
            }
            case TCM_GETITEMRECT: {
                QRect r = m_bar->tabRect(i);
                *reinterpret_cast<RECT*>(lParam) = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
                result = r.isValid();
                return true;
            }
            case TCM_ADJUSTRECT: {
                // The display area lies below the row of tabs.
                auto* r = reinterpret_cast<RECT*>(lParam);
                int h = m_bar->sizeHint().height();
                if (wParam) {
                    r->top -= h;
                    r->left -= 2;
                    r->right += 2;
                    r->bottom += 2;
                } else {
                    r->top += h;
                    r->left += 2;
                    r->right -= 2;
                    r->bottom -= 2;
                }
                result = 0;
                return true;
            }
            case WM_GETDLGCODE: result = DLGC_WANTARROWS; return true;
            default: return false;
        }
    }

private:
    TabFrame* m_frame;
    LetteredTabBar* m_bar;
    std::vector<LPARAM> m_params;
    int m_programmatic = 0;
    int m_current = -1;
};

} // namespace

ControlImpl* AfxCreateTabImpl(WindowRecord& rec) { return new TabImpl(rec); }

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SysTabControl32", nullptr, dwStyle, rect, pParentWnd, nID);
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPTSTR>(lpszItem);
    return InsertItem(nItem, &item);
}
