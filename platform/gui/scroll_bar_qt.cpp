#include "platform/gui/controls_qt.h"
#include "platform/gui/scroll_bar.h"

#include <QScrollBar>

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

namespace {

class ScrollBarImpl : public ControlImpl {
public:
    explicit ScrollBarImpl(WindowRecord& rec)
    {
        m_bar = new QScrollBar((rec.style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal);
        HWND h = rec.hwnd;
        bool vert = (rec.style & SBS_VERT) != 0;
        QObject::connect(m_bar, &QScrollBar::actionTriggered, m_bar, [this, h, vert](int action) {
            WindowRecord* r = AfxFindWindowRecord(h);
            if (r == nullptr)
                return;
            UINT code = AfxScrollCodeFromQt(action);
            if (code == SB_ENDSCROLL)
                return;
            int pos = m_bar->sliderPosition();
            m_bar->blockSignals(true);
            m_bar->setSliderPosition(m_info.nPos);
            m_bar->blockSignals(false);
            ::SendMessage(r->parent, vert ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos),
                          reinterpret_cast<LPARAM>(h));
        });
        Sync();
    }
    QWidget* Widget() override { return m_bar; }

    void Sync()
    {
        m_bar->blockSignals(true);
        int maxPos = m_info.nPage > 0 ? m_info.nMax - static_cast<int>(m_info.nPage) + 1 : m_info.nMax;
        m_bar->setRange(m_info.nMin, std::max(m_info.nMin, maxPos));
        m_bar->setPageStep(m_info.nPage > 0 ? static_cast<int>(m_info.nPage) : 10);
        m_bar->setValue(m_info.nPos);
        m_bar->blockSignals(false);
    }

    void Clamp()
    {
        int maxPos = m_info.nPage > 0 ? m_info.nMax - static_cast<int>(m_info.nPage) + 1 : m_info.nMax;
        m_info.nPos = std::max(m_info.nMin, std::min(m_info.nPos, std::max(m_info.nMin, maxPos)));
    }

    bool DefProc(WindowRecord&, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        switch (msg) {
            case SBM_SETPOS: {
                int old = m_info.nPos;
                m_info.nPos = static_cast<int>(wParam);
                Clamp();
                Sync();
                result = old;
                return true;
            }
            case SBM_GETPOS: result = m_info.nPos; return true;
            case SBM_SETRANGE:
                m_info.nMin = static_cast<int>(wParam);
                m_info.nMax = static_cast<int>(lParam);
                Clamp();
                Sync();
                result = m_info.nPos;
                return true;
            case SBM_GETRANGE:
                if (wParam != 0)
                    *reinterpret_cast<int*>(wParam) = m_info.nMin;
                if (lParam != 0)
                    *reinterpret_cast<int*>(lParam) = m_info.nMax;
                result = 0;
                return true;
            case SBM_SETSCROLLINFO: {
                auto* si = reinterpret_cast<SCROLLINFO*>(lParam);
                if (si->fMask & SIF_RANGE) {
                    m_info.nMin = si->nMin;
                    m_info.nMax = si->nMax;
                }
                if (si->fMask & SIF_PAGE)
                    m_info.nPage = si->nPage;
                if (si->fMask & SIF_POS)
                    m_info.nPos = si->nPos;
                Clamp();
                Sync();
                result = m_info.nPos;
                return true;
            }
            case SBM_GETSCROLLINFO: {
                auto* si = reinterpret_cast<SCROLLINFO*>(lParam);
                si->nMin = m_info.nMin;
                si->nMax = m_info.nMax;
                si->nPage = m_info.nPage;
                si->nPos = m_info.nPos;
                si->nTrackPos = m_bar->sliderPosition();
                result = TRUE;
                return true;
            }
            case WM_GETDLGCODE:
                result = DLGC_WANTARROWS; // a focused scroll bar scrolls with the arrow keys
                return true;
            default: return false;
        }
    }

private:
    QScrollBar* m_bar;
    SCROLLINFO m_info{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 0, 0, 0};
};

} // namespace

ControlImpl* AfxCreateScrollBarImpl(WindowRecord& rec) { return new ScrollBarImpl(rec); }

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SCROLLBAR", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CScrollBar::GetScrollLimit()
{
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(&si, SIF_ALL);
    return std::max(si.nMin, si.nMax - std::max(static_cast<int>(si.nPage) - 1, 0));
}
