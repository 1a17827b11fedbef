/*
 * Picks the message for a failed help request from its topic number, staying silent for the main
 * window's topic.
 */
#include "ui/help_failure.h"

#include "platform/gui/command_ids.h"
#include "platform/gui/win_app.h"
#include "platform/gui/wnd.h"
#include "ui/message_box.h"

void ReportHelpEngineFailure(DWORD_PTR data)
{
    if (data == HELP_CONTEXT_MAIN_WINDOW)
        return;
    if (data != 0) {
        CallAppMessageBox("Please refer to the Tutorial(s) and/or User Guide for help - use the Help menu.", nullptr,
                          MB_ICONINFORMATION, 0, 0, nullptr);
        return;
    }
    CString text;
    // The built-in text stands in when the string resource cannot be loaded.
    if (!text.LoadString(AFX_IDP_FAILED_TO_LAUNCH_HELP))
        text = "Failed to launch help.";
    CallAppMessageBox(text, nullptr, MB_ICONEXCLAMATION, 0, 0, nullptr);
}
