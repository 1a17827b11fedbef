// The object that stands for a window no object of the program owns (a
// dialog's control before it is bound, a window met through a handle): an
// object of the class library's class for the window's class, so that code
// treating the window of a list box as a CListBox reaches the right functions.
#pragma once

#include <string>

class CWnd;

// A new temporary object for a window of the class (upper-case name, as the
// window table keeps it); a plain CWnd for classes without their own.
CWnd* AfxNewTemporaryWindow(const std::string& className);
