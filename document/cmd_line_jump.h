// CCmdLineJump: the jump to a record that a second start of the program asks for with
// its "goto" argument, read from the file that the argument names after "@": a line
// of the register's word for one record ("contact", or the animal word with dashes for
// blanks), a field's interchange name and the value to look for.
#pragma once

#include "platform/core/afx.h"

class CRegDoc;

class CCmdLineJump {
public:
    // Reads the jump text (or the first line of its "@" file) and finds the register;
    // FALSE when the text is not a jump request.
    BOOL Parse(CRegDoc* pDoc, LPCTSTR pszText);
    // The first record of the register whose field holds the key (a text without
    // regard to case, a number equal), and the name of the index to show it in; 0x100000
    // when there is none.
    DWORD FindRecord(CRegDoc* pDoc, CString& strIndexName) const;

    BOOL m_bParsed = FALSE;
    int m_nRegister = -1;
    CString m_strFieldName;
    CString m_strKey;
    // The request came from a file.
    BOOL m_bIndirect = FALSE;
};
