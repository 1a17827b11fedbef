// What the record engine asks of the windows above it, installed by the program at
// start-up: its questions and warnings as message boxes (a lengthy search, duplicates
// found by the background index verification, damaged data in memory) and the link
// family's replace editor, which picks records from record lists.
#pragma once

void InstallRecordUi();
