// The kinds of field: one per family of values, conditions, sort keys and replace
// settings. The windows of a kind (its cell drawing, value and condition dialogs) live
// above the record engine, in a table keyed by this kind (fields_ui/field_editor_table.h).
#pragma once

// 1 to 8 are the families' class codes of the stored conditions and sort keys.
enum EFieldKind : int {
    FIELD_KIND_NONE = 0,
    FIELD_KIND_TEXT = 1,
    FIELD_KIND_FLAG = 2,
    FIELD_KIND_LINK = 3,
    FIELD_KIND_CURRENCY = 4,
    FIELD_KIND_DATE = 5,
    FIELD_KIND_TIME_OF_DAY = 6,
    FIELD_KIND_DYNAMIC_LINK = 7,
    FIELD_KIND_INT = 8,
    FIELD_KIND_BACKREF = 9,
    FIELD_KIND_IGNORE = 10,
    FIELD_KIND_LIMIT = 11,
};
