/*
 * Turns a window class name into a newly allocated object of the matching control class, with the
 * temporary mark set before the caller gets it. The names are compared in one chain, and a name
 * that matches nothing falls through to a plain CWnd, so the result is an object for any input.
 */
#include "platform/gui/temporary_window.h"

#include "platform/gui/button.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/common_controls.h"
#include "platform/gui/control_bar.h"
#include "platform/gui/edit.h"
#include "platform/gui/list_box.h"
#include "platform/gui/scroll_bar.h"
#include "platform/gui/static_ctrl.h"
#include "platform/gui/tab_ctrl.h"

CWnd* AfxNewTemporaryWindow(const std::string& className)
{
    CWnd* pWnd = nullptr;
    // The comparison is case-sensitive: "BUTTON" gives a CButton, while "Button" would match no
    // branch and give a plain CWnd.
    if (className == "BUTTON")
        pWnd = new CButton;
    else if (className == "EDIT")
        pWnd = new CEdit;
    else if (className == "STATIC")
        pWnd = new CStatic;
    else if (className == "LISTBOX")
        pWnd = new CListBox;
    else if (className == "COMBOBOX")
        pWnd = new CComboBox;
    else if (className == "SCROLLBAR")
        pWnd = new CScrollBar;
    else if (className == "TOOLBARWINDOW32")
        pWnd = new CToolBarCtrl;
    else if (className == "SYSTABCONTROL32")
        pWnd = new CTabCtrl;
    else if (className == "MSCTLS_PROGRESS32")
        pWnd = new CProgressCtrl;
    else if (className == "MSCTLS_UPDOWN32")
        pWnd = new CSpinButtonCtrl;
    else if (className == "TOOLTIPS_CLASS32")
        pWnd = new CToolTipCtrl;
    else if (className == "SYSTREEVIEW32")
        pWnd = new CTreeCtrl;
    else
        pWnd = new CWnd;
    // Set once after the chain, so a newly added branch gets the mark too.
    pWnd->m_bTemporary = TRUE;
    return pWnd;
}
