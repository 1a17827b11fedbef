// The program's own cursor resources (ui/cursors.rc).
#pragma once

// The hands of dragging a scroll window's content: closed while it is
// dragged, open over content that can be dragged.
#define IDC_DRAG_CLOSED_HAND 1200
#define IDC_DRAG_OPEN_HAND 1201
// The double bar with arrows over a column divider that can be dragged.
#define IDC_COLUMN_DIVIDER 1203
