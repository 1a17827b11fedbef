// Host names of links: a name written with letters beyond ASCII ("www.züchter.de")
// goes on the wire in its ASCII form ("www.xn--zchter-3ya.de", IDNA).
#pragma once

#include "platform/core/core.h"

// The ASCII form of a host name given as program text; a name in ASCII comes back
// as it is. FALSE (and `ascii` empty) for a name that has no ASCII form: one holding
// a character that no host name may hold.
BOOL AfxHostNameToAscii(LPCTSTR hostName, CString& ascii);
