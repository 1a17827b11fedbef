// The mark-up generated from a style-options set for the typesetter: the
// name line of a record or ancestor, the fields of one area of an ancestor
// cell and the fields of one area of a details box. Generated field mark-up
// holds no blanks: every blank is written as "_", which prints as a blank.
#pragma once

#include "boxes/style_options.h"

class CStyleConfigInfo;

enum : int {
    NAME_MARKUP_MISSING_ANCESTOR = 0x01, // the missing-ancestor text for an empty name
    NAME_MARKUP_TITLE_HIGHLIGHT = 0x02,
};

CString BuildNameMarkup(int flags, const char* prefix, const char* missingPrefix, const char* pictureField);
// With the picture above the name when the options select it.
CString BuildAncestorNameMarkup(const CStyleOptions& options, int flags, const char* prefix, const char* missingPrefix);
CString BuildRecordNameMarkup(const CStyleOptions& options, int flags, const char* prefix, const char* missingPrefix);

// Join style 0 puts each entry on a line of its own ("[\r\nj"), 1 joins them
// ("[j"); any other style gives an empty text. With the filter on, only the
// fields placed at `anchor` are taken.
CString BuildAncestorFieldsMarkup(const CStyleOptions& options, int joinStyle, BOOL filterOn, int anchor,
                                  const char* prefix);
// Layout 0 lists the fields, layout 1 lines their values up at a tab stop
// after the labels.
CString BuildDetailsMarkup(const CStyleOptions& options, int layout, BOOL filterOn, int anchor);
CString BuildDetailsFieldsMarkup(const CStyleOptions& options, const CStyleConfigInfo& config, BOOL labelsOn,
                                 int layout, BOOL filterOn, int anchor);

// The entry forms of one field (label, mark-up) appended to `out`.
void AppendFieldEntry(CString& out, const char* label, const char* markup, BOOL labelsOn, BOOL showWhenEmpty);
void AppendConditionalFieldEntry(CString& out, const char* label, const char* markup, BOOL labelsOn);
void AppendTabbedFieldEntry(CString& out, const char* label, const char* markup, BOOL labelsOn, BOOL showWhenEmpty,
                            const char* lead, const char* tail);

CString ReplaceCharInBuffer(const char* text, char character, char replacement);
CString MakeEmptyText(int number);
CString ReplaceAllCopy(const char* text, const char* find, const char* replacement);
