// The library of standard frame styles: 55 named frames that the user picks
// from ("Use standard frame style:"), built in code on first use and kept
// until the program ends. Its first entry is the empty frame and its second
// the standard single-line frame, the two reference frames of the frame's
// text form.
#pragma once

#include "boxes/frame.h"

// Every operation builds the library first when it is not built yet.
void BuildFrameStyles();
int GetFrameStyleCount();
// The style at an index; the empty frame for an index outside the library.
const CFrame& GetFrameStyle(int index);
CString GetFrameStyleName(int index);
// The style of that name (ignoring case), or null.
const CFrame* FindFrameStyle(const char* name);

// No edge, no line, no corner.
const CFrame& GetEmptyFrame();
// One solid black line of 0.005 in on every edge, 0.02 in of padding.
const CFrame& GetSingleLineFrame();
