// A second start of the program while a copy of it runs for this user (what a file
// manager's double-click does): the running copy is brought forward and handed the
// database the command line names, and the second start ends. A start that cannot reach
// a running copy safely starts on its own and says why.
#pragma once

#include "platform/gui/window_api.h"

// TRUE when this start goes on as a copy of its own: no other copy of the program runs
// for this user, or none can be reached safely (said in a message). Otherwise the other
// copy's window is brought forward (restored when minimised), it is handed the database
// the command line names (HandOnDatabase) and given the command line's goto switch as its
// jump command, and FALSE.
BOOL FindRunningInstance();

// A second start hands the running copy the database named on its command line: the
// path's bytes as WM_COPYDATA with this as its data, sent to the running copy's main
// window; the answer is one of EHandedOnDatabase.
constexpr ULONG_PTR kOpenHandedOnDatabase = 0x53786F70;
enum EHandedOnDatabase : int {
    HANDED_ON_NOT_TAKEN = 0,       // not understood, or the running copy did not answer
    HANDED_ON_OPENING = 1,         // it opens the database, asking first as Open does
    HANDED_ON_BUSY = 2,            // a window is open over its main window, or it is starting
    HANDED_ON_DESIGNING = 3,       // a form is being designed there
    HANDED_ON_OPENING_ANOTHER = 4, // a database handed over before is still to be opened
};
// The running copy's side: the open of the database at the path is posted, unless the
// main window cannot take it now (the answer says why). One database is handed over at a
// time: while one waits to be opened, the next is refused, never put in its place.
EHandedOnDatabase TakeHandedOnDatabase(const CString& path);
// The second start's side: sends the command line's database to the other copy's
// window, and says why when it is not opened there. The path sent is the file the system
// finds from this start's working folder (links followed, then ".."), never one worked
// out as text.
void HandOnDatabase(HWND other);
