// CFieldLinkReadScope: while one lives, each register reads a record's link field once
// and answers from what it read after that. A pedigree chart names every cell's fields
// by a path from the chart's animal ("FatherMotherFatherName"), so without it the same
// ancestors' links are read again for every field of every cell. Open one only where
// no record changes while it lives.
#pragma once

class CFieldLinkReadScope {
public:
    CFieldLinkReadScope();
    ~CFieldLinkReadScope();
    CFieldLinkReadScope(const CFieldLinkReadScope&) = delete;
    CFieldLinkReadScope& operator=(const CFieldLinkReadScope&) = delete;
};
