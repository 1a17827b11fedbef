// Helpers of the toolkit's window tests: reading a dialog's controls back
// and where screenshots go.
#pragma once

#include "platform/gui/wnd.h"

#include <string>
#include <vector>

// Where a test artefact (a screenshot) goes: a folder of this test process's own.
std::string ArtefactPath(const char* fileName);

struct ChildInfo {
    UINT id;
    CString className;
    CString text;
    CRect rect; // in the parent's client coordinates
    BOOL enabled;
    BOOL visible;
};

// The direct children of a window in window order.
std::vector<ChildInfo> ListChildren(CWnd* parent);
// The child with an id, or nullptr.
const ChildInfo* FindChild(const std::vector<ChildInfo>& children, UINT id);
// Clicks a button of a dialog as the user would (the parent gets BN_CLICKED).
void ClickButton(CWnd* dialog, UINT id);
