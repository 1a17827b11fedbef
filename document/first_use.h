// The questions a new database starts with.
#pragma once

#define IDD_RECORD_TYPES_TO_IMPORT 485
#define IDD_NEW_DATABASE 685

// The answers of "New Database".
enum : int {
    FIRST_USE_IMPORT = 0,
    FIRST_USE_SAMPLE = 1,
    FIRST_USE_EMPTY = 2,
};
