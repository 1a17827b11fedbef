// The customise dialog of the toolbar control (TB_CUSTOMIZE): the user adds,
// removes and moves buttons; the toolbar's owner is asked through the
// toolbar notifications which buttons exist and what may change.
#pragma once

#include "platform/core/win_types.h"

// Runs the dialog for a toolbar control, modal over the toolbar's top-level
// window. The owner receives TBN_BEGINADJUST first and TBN_ENDADJUST last;
// TBN_GETBUTTONINFO (index 0, 1 ... until FALSE) names the buttons that may
// be on the bar, with their texts; TBN_QUERYINSERT and TBN_QUERYDELETE allow
// each change; TBN_TOOLBARCHANGE follows every change; Reset sends TBN_RESET
// and Help TBN_CUSTHELP.
void AfxCustomizeToolBar(HWND hToolBar);

// Control ids of the dialog (for tests and scripted answers).
#define IDC_TBCUSTOM_AVAILABLE 201
#define IDC_TBCUSTOM_CURRENT 202
#define IDC_TBCUSTOM_ADD 203
#define IDC_TBCUSTOM_REMOVE 204
#define IDC_TBCUSTOM_RESET 205
#define IDC_TBCUSTOM_HELP 206
#define IDC_TBCUSTOM_UP 207
#define IDC_TBCUSTOM_DOWN 208
