// Widening a dialog whose contents want more room (a list's columns, say), as far as the
// desktop's work area allows.
#pragma once

#include "platform/core/afx.h"

class CWnd;

// Widens the dialog by up to `nWanted` pixels, no wider than the work area, and keeps it
// centred where it was, inside the work area. With `pStretch`, that control widens by as
// much and the controls to its right move with it; without, the dialog lays out its
// controls itself when its size changes. Answers the pixels added (0 when none).
int WidenDialogWithinWorkArea(CWnd* pDialog, int nWanted, CWnd* pStretch = nullptr);
