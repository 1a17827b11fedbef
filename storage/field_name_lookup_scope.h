// CFieldNameLookupScope: while one lives, each register looks a field name of its
// templates up once and answers from what it found after that. Labels and terms do not
// change while a list paints its rows, and a name that is no field (a record's computed
// text such as its titled name) would otherwise cost every field's label on each cell.
#pragma once

class CFieldNameLookupScope {
public:
    CFieldNameLookupScope();
    ~CFieldNameLookupScope();
    CFieldNameLookupScope(const CFieldNameLookupScope&) = delete;
    CFieldNameLookupScope& operator=(const CFieldNameLookupScope&) = delete;
};
