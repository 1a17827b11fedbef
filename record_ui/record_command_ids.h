// The commands every record answers through its user interface (go to it,
// update it), bound to one record of one register by the dynamic ids of context menus.
#pragma once

#define ID_RECORD_GOTO 33220
#define ID_RECORD_UPDATE_LINKED 33230
