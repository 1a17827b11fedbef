/*
 * Takes snapshots of a window's direct children that tests can search by control id, sends button
 * clicks to a dialog, and turns a file name into an artefact path.
 */
#include "tests/ui/ui_test_support.h"

#include "tests/support/window_pictures.h"

std::string ArtefactPath(const char* fileName) { return PicturePath(fileName); }

std::vector<ChildInfo> ListChildren(CWnd* parent)
{
    std::vector<ChildInfo> children;
    for (HWND child = ::GetWindow(parent->GetSafeHwnd(), GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        ChildInfo info;
        info.id = (UINT)::GetDlgCtrlID(child);
        char className[64] = "";
        ::GetClassName(child, className, sizeof(className));
        info.className = className;
        CWnd::FromHandle(child)->GetWindowText(info.text);
        ::GetWindowRect(child, &info.rect);
        // GetWindowRect answers in screen coordinates, so the result would otherwise depend on
        // where the parent stands.
        parent->ScreenToClient(&info.rect);
        info.enabled = ::IsWindowEnabled(child);
        info.visible = ::IsWindowVisible(child);
        children.push_back(info);
    }
    return children;
}

// The result points into the caller's vector and is good only while that vector stays unchanged.
// Of duplicate ids the first wins.
const ChildInfo* FindChild(const std::vector<ChildInfo>& children, UINT id)
{
    for (const ChildInfo& child : children) {
        if (child.id == id)
            return &child;
    }
    return nullptr;
}

void ClickButton(CWnd* dialog, UINT id)
{
    HWND button = ::GetDlgItem(dialog->GetSafeHwnd(), (int)id);
    // SendMessage returns after the handler has run, so a test can check the outcome at once.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button);
}
