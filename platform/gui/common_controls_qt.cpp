#include "platform/gui/controls_qt.h"

ControlImpl* AfxCreateCommonControlImpl(const std::string& className, WindowRecord& rec)
{
    if (className == "TOOLBARWINDOW32")
        return AfxCreateToolBarImpl(rec);
    if (className == "SYSTABCONTROL32")
        return AfxCreateTabImpl(rec);
    // Plain windows, and classes the program registers itself.
    return nullptr;
}
