// Scripted answers for popup menus that look at the menu first: a test reads
// the items of the next popup menu, as the user would, before it chooses.
// The plain scripted answers are in modal_answers.h.
#pragma once

#include "platform/core/core.h"

#include <functional>

// The next popup menu answers what `choose` picks, given the menu (0: the menu is
// dismissed). Queued with the plain menu choices, in order.
void AfxPushMenuChooser(std::function<UINT(HMENU)> choose);
