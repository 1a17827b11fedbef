// The lower pane's form view in the application tests, and the enabled state its
// commands report.
#pragma once

#include "app/doc_form_view.h"
#include "app/ent_view_manager.h"
#include "app/main_frame.h"
#include "app/view_manager.h"
#include "platform/gui/cmd_ui.h"

// Notes what an update handler last said of the command's state.
class CEnableRecorder : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bEnabledNow = bOn;
        CCmdUI::Enable(bOn);
    }
    BOOL m_bEnabledNow = -1;
};

// The form view of the main window's lower pane; null when it shows none.
inline CDocFormView* LowerPaneFormView(CMainFrame& frame)
{
    auto* lower = dynamic_cast<CViewManager*>(frame.m_wndSplitter.GetPane(1, 0));
    auto* display = lower != nullptr ? dynamic_cast<CEntViewManager*>(lower->GetActiveView()) : nullptr;
    return display != nullptr ? display->GetCurrentView() : nullptr;
}
