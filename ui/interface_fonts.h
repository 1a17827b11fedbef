// The bold interface fonts of pickers and progress windows, made from the
// standard dialog font on first use and kept for the whole run.
#pragma once

class CFont;

CFont* GetBoldInterfaceFont();
// Bold at 1.2 times the standard height.
CFont* GetLargeBoldInterfaceFont();
