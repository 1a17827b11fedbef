// A window hears of every change of its client area at once, shown or not: a list that
// hides or shows its scroll bars while its dialog is still hidden, or from its own size
// handler while the dialog is being shown, paints the client area it really has, with
// nothing of it left unpainted.
#include "window_test_support.h"

#include <QCoreApplication>

#include <functional>
#include <string>

namespace {

class CSizeHeardWnd : public CWnd {
public:
    CSize m_heard{-1, -1};
    // Runs once, at the next size heard.
    std::function<void(CSizeHeardWnd&)> m_atNextSize;

    CSize ClientSize()
    {
        CRect rc;
        GetClientRect(&rc);
        return rc.Size();
    }

protected:
    afx_msg void OnSize(UINT, int cx, int cy)
    {
        m_heard = CSize(cx, cy);
        if (m_atNextSize) {
            auto atSize = std::move(m_atNextSize);
            m_atNextSize = nullptr;
            atSize(*this);
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSizeHeardWnd, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

std::string Str(CSize size) { return std::to_string(size.cx) + "x" + std::to_string(size.cy); }

class WindowHiddenSizeTest : public WindowTest {};

TEST_F(WindowHiddenSizeTest, TheLastSizeHeardIsTheClientSizeWhenTheScrollBarsChangeUnseen)
{
    const struct {
        const char* name;
        // What happens to the window while its parent is hidden.
        std::function<void(CSizeHeardWnd&)> whileHidden;
        // What its size handler does as the parent is shown.
        std::function<void(CSizeHeardWnd&)> asShown;
    } cases[] = {
        {"the vertical bar hidden", [](CSizeHeardWnd& wnd) { wnd.ShowScrollBar(SB_VERT, FALSE); }, nullptr},
        {"the horizontal bar shown", [](CSizeHeardWnd& wnd) { wnd.ShowScrollBar(SB_HORZ, TRUE); }, nullptr},
        {"the vertical bar hidden by the size handler as the parent shows", nullptr,
         [](CSizeHeardWnd& wnd) { wnd.ShowScrollBar(SB_VERT, FALSE); }},
        {"the bars swapped by the size handler as the parent shows", nullptr,
         [](CSizeHeardWnd& wnd) {
             wnd.ShowScrollBar(SB_VERT, FALSE);
             wnd.ShowScrollBar(SB_HORZ, TRUE);
             wnd.ShowScrollBar(SB_HORZ, FALSE);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CWnd parent;
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "Parent", WS_POPUP, 10, 20, 300, 200, nullptr, nullptr));
        CSizeHeardWnd list;
        ASSERT_TRUE(list.CreateEx(0, nullptr, "List", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 5, 5, 200, 150, parent.m_hWnd,
                                  nullptr));
        EXPECT_EQ(Str(list.m_heard), Str(list.ClientSize())) << "as created";
        if (c.whileHidden) {
            c.whileHidden(list);
            EXPECT_EQ(Str(list.m_heard), Str(list.ClientSize())) << "while hidden";
        }
        list.m_atNextSize = c.asShown;
        parent.ShowWindow(SW_SHOW);
        QCoreApplication::processEvents();
        EXPECT_EQ(Str(list.m_heard), Str(list.ClientSize())) << "once shown";
        list.DestroyWindow();
        parent.DestroyWindow();
    }
}

} // namespace
