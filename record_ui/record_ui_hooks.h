// What the record engine asks of the windows above it, installed by the program at
// start-up: its questions and warnings as message boxes (a lengthy search, duplicates
// found by the background index verification, damaged data in memory, damaged records
// met while reading), the field families' windows (InstallFieldEditors) and the link
// family's replace editor, which picks records from record lists.
#pragma once

#include "platform/core/win_string.h"
#include "platform/core/win_types.h"

class CRegDocBase;

// Among them: a damaged record met while reading is told of later, not where it was
// read (a paint, a command update): the command ID_SHOW_DAMAGED_RECORDS is posted to the
// main window, and the database document answers it with ShowDamagedRecords.
void InstallRecordUi();

// Tells of the damaged records that the document's registers met and have not told of
// yet, in one warning box that names them and points to the check and repair; records
// met while the box is up are told in a box of their own after it. TRUE when a box was
// shown. A call made while such a box is up does nothing.
BOOL ShowDamagedRecords(CRegDocBase& doc);

// What a list shows in place of a damaged record's values.
CString DamagedRecordRowText(DWORD nRecord);
