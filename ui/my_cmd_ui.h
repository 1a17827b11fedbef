// A command-UI object that makes edit controls read-only instead of
// disabling them (the status-bar view's controls stay selectable).
#pragma once

#include "platform/gui/cmd_ui.h"

class CMyCmdUI : public CCmdUI {
public:
    CMyCmdUI() : m_bReadOnlyForEdits(FALSE) {}
    void Enable(BOOL bOn = TRUE) override;

    BOOL m_bReadOnlyForEdits;
};
