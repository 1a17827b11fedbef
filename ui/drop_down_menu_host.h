// The main window that shows drop-down menus under its toolbar buttons: it places a
// menu under the button whose arrow was pressed and tracks it. Commands that offer a
// drop-down ask the main window for this side of it and show nothing without it.
#pragma once

class CMyPopupMenu;

class CDropDownMenuHost {
public:
    virtual ~CDropDownMenuHost() = default;
    // Owns the menu to the main window and puts it under the pressed button.
    virtual void PrepareDropDownMenu(CMyPopupMenu* pMenu) = 0;
    // Shows the menu; the position of the chosen item among the menu's items, -1 for
    // none.
    virtual int TrackDropDownMenu(CMyPopupMenu* pMenu) = 0;
};
