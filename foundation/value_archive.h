// The two bytes that start the archive form of an optional value (a date, a
// currency amount): a version byte, always 0, and a presence byte, 1 when the
// value follows and 0 when there is none.
#pragma once

#include "platform/core/afx.h"

void StoreValueHeader(CArchive& ar, BOOL present);
// TRUE when the value follows. Anything else than version 0 raises the
// prompt exception `messageId` with code 0; a presence byte other than 0 or
// 1 raises it with code 1.
BOOL LoadValueHeader(CArchive& ar, UINT messageId);
