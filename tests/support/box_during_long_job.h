// A message box that comes up while a long job runs: either one the job shows itself (an
// error it meets, named by its text), or one posted when the job's first progress window
// shows, as a report to the main window is posted, which comes up at the job's next pump.
// It notes the job's progress windows as they showed (registered to close before a message
// box? showing the built-in picture? laid out without overlaps?), whether any of them was still there while the box
// showed, and whether one the posted box found showed again after it. Header only: it
// needs the toolkit, which the shared test support does not link.
#pragma once

#include "platform/gui/modal_answers.h"
#include "platform/gui/window_qt.h"
#include "platform/gui/wnd.h"
#include "tests/support/progress_layout.h"
#include "tests/support/window_pictures.h"
#include "ui/destroy_on_dlg_or_msg_box_mixin.h"
#include "ui/message_box.h"
#include "ui/progress_wnd.h"
#include "ui/toolkit_layers.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <string>
#include <vector>

class CBoxDuringLongJob : public QObject {
public:
    static constexpr const char* kBoxText = "A report that came while the job ran.";

    struct CJobWindow {
        HWND hWnd = nullptr;
        // The title and the message.
        std::string strText;
        bool bRegistered = false;
        bool bBuiltInPicture = false;
        // What overlaps or passes the client area, or lacks room for its text, as it showed
        // and as it closed (empty when nothing).
        std::string strLayoutFaults;
    };

    // jobBox: the text of the box the job shows itself; null: a box is posted.
    // picturePrefix: when not empty, the job's windows up when the posted box comes are
    // kept as <prefix>_<n>.png.
    explicit CBoxDuringLongJob(const char* jobBox = nullptr, std::string picturePrefix = std::string())
        : m_bJobBox(jobBox != nullptr), m_strPicturePrefix(std::move(picturePrefix)), m_receiver(*this)
    {
        m_receiver.CreateEx(0, nullptr, "Box during a long job", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
        qApp->installEventFilter(this);
        if (m_bJobBox)
            AfxPushModalAnswer(jobBox, [this](CWnd*) {
                m_bBoxShown = true;
                m_bJobWindowDuringBox = !LiveJobWindows().empty();
                return IDOK;
            });
    }
    ~CBoxDuringLongJob() override
    {
        qApp->removeEventFilter(this);
        m_receiver.DestroyWindow();
    }
    CBoxDuringLongJob(const CBoxDuringLongJob&) = delete;
    CBoxDuringLongJob& operator=(const CBoxDuringLongJob&) = delete;

    // The job window shown with this text in its title or message; null when none showed.
    const CJobWindow* Shown(const std::string& text) const
    {
        for (const CJobWindow& window : m_shown)
            if (window.strText.find(text) != std::string::npos)
                return &window;
        return nullptr;
    }
    // All the tool-window registries are empty: nothing points at a window gone.
    static bool RegistriesEmpty()
    {
        for (int registry = 0; registry < 4; ++registry)
            if (!GetToolWindowRegistry(registry).empty())
                return false;
        return true;
    }

    std::vector<CJobWindow> m_shown;
    // The job's windows up when the posted box came.
    std::vector<CJobWindow> m_atBox;
    bool m_bBoxShown = false;
    bool m_bJobWindowDuringBox = false;
    bool m_bJobWindowBackAfterBox = false;

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if ((pEvent->type() != QEvent::Show && pEvent->type() != QEvent::Hide) || !pObject->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(pObject);
        if (!widget->isWindow())
            return false;
        auto* pWnd = dynamic_cast<CProgressWnd*>(CWnd::FromHandlePermanent(QtHwndFromWidget(widget)));
        if (pWnd == nullptr)
            return false;
        if (pEvent->type() == QEvent::Hide) {
            // The texts the job set while the window showed have room too.
            for (CJobWindow& window : m_shown)
                if (window.hWnd == pWnd->GetSafeHwnd())
                    NoteLayoutFaults(window, pWnd, "as it closed: ");
            return false;
        }
        if (m_bBoxShown) {
            const CJobWindow again = Describe(pWnd);
            for (const CJobWindow& window : m_atBox)
                if (window.strText == again.strText)
                    m_bJobWindowBackAfterBox = true;
        }
        for (const CJobWindow& window : m_shown)
            if (window.hWnd == pWnd->GetSafeHwnd())
                return false;
        m_shown.push_back(Describe(pWnd));
        if (!m_bJobBox && !m_bPosted && !m_bBoxShown) {
            m_bPosted = true;
            m_receiver.PostMessage(kShowBox);
        }
        return false;
    }

private:
    static constexpr UINT kShowBox = WM_APP + 0x3A1;

    class CReceiver : public CWnd {
    public:
        explicit CReceiver(CBoxDuringLongJob& owner) : m_owner(owner) {}
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == kShowBox) {
                m_owner.ShowBox();
                return 0;
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }

    private:
        CBoxDuringLongJob& m_owner;
    };

    static CJobWindow Describe(CProgressWnd* pWnd)
    {
        CJobWindow window;
        window.hWnd = pWnd->GetSafeHwnd();
        window.strText = std::string(pWnd->m_strTitle.GetString()) + "|" + pWnd->m_strMessage.GetString();
        CImage* pPicture = GetToolkitOutputLayer().BuiltInPicture();
        window.bBuiltInPicture = pPicture != nullptr && pWnd->m_pPicture == pPicture;
        window.strLayoutFaults = ProgressLayoutFaults(*pWnd);
        window.bRegistered = pWnd->IsRegistered();
        return window;
    }

    static void NoteLayoutFaults(CJobWindow& window, CProgressWnd* pWnd, const std::string& when)
    {
        const std::string faults = ProgressLayoutFaults(*pWnd);
        if (!faults.empty() && window.strLayoutFaults.find(faults) == std::string::npos)
            window.strLayoutFaults += when + faults;
    }

    std::vector<CJobWindow> LiveJobWindows() const
    {
        std::vector<CJobWindow> live;
        for (const CJobWindow& window : m_shown)
            if (::IsWindow(window.hWnd) && ::IsWindowVisible(window.hWnd))
                live.push_back(window);
        return live;
    }

    void ShowBox()
    {
        m_bPosted = false;
        m_atBox = LiveJobWindows();
        // The job's window went before it pumped: the box waits for the next one.
        if (m_atBox.empty())
            return;
        if (!m_strPicturePrefix.empty())
            for (size_t i = 0; i < m_atBox.size(); ++i)
                if (CWnd* pWnd = CWnd::FromHandlePermanent(m_atBox[i].hWnd))
                    GrabPicture(*pWnd, m_strPicturePrefix + "_" + std::to_string(i));
        m_bBoxShown = true;
        AfxPushModalAnswer(kBoxText, [this](CWnd*) {
            for (const CJobWindow& window : m_atBox)
                if (::IsWindow(window.hWnd))
                    m_bJobWindowDuringBox = true;
            return IDOK;
        });
        ShowInfo(nullptr, 0, "%s", kBoxText);
    }

    bool m_bJobBox;
    std::string m_strPicturePrefix;
    CReceiver m_receiver;
    bool m_bPosted = false;
};
