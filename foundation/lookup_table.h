// CLookupTable: a key/value table loaded from a text file, through which the
// text import maps incoming values. Keys compare ignoring case.
//
// File form: one entry per line, key and value cut at the first separator
// and trimmed; a line starting with ";" is a comment, and the comment
// ";SEPx" (exactly five characters) makes "x" the separator.
#pragma once

#include "foundation/elt_array.h"

class CLookupTable {
public:
    typedef ::CElt CElt;
    typedef ::CEltArray CEltArray;

    // FALSE when the file cannot be read.
    BOOL Load(const char* path, char separator);
    // The value of the key (case ignored) with its position; NULL and -1
    // when there is none.
    const char* Lookup(const char* key, int* index) const;
    // Reads the table from lines already in memory.
    void LoadLines(const CStringArray& lines, char separator);

    int GetCount() const { return static_cast<int>(m_elements.GetSize()); }
    const CElt* GetAt(int index) const { return m_elements.GetElt(index); }
    BOOL IsLoaded() const { return m_bLoaded; }

private:
    CEltArray m_elements;
    BOOL m_bLoaded = FALSE;
};
