// CImportOptions: the options every import format keeps (its source, four values the
// format uses as it likes, and the two choices of the engine), with its text form,
// which each format stores inside its own options text.
//
// Text form: the compact string-array codec of nine items: "e", the file name, the
// from-clipboard flag, format value 1, format text 1, format text 2, format value 2,
// prompt to resolve ambiguities, remove diacritical marks (numbers and flags in
// decimal). Older versions are read by their letter and count: "a" 2 items (the file
// name), "b" 3 (and the clipboard flag), "c" 7 (and the four format fields), "d" 8 (and
// the prompt flag). A field the version lacks keeps its default; anything else resets
// every field.
#pragma once

#include "platform/core/afx.h"

class CImportOptions {
public:
    CImportOptions();
    virtual ~CImportOptions() = default;
    CImportOptions(const CImportOptions&) = default;
    CImportOptions& operator=(const CImportOptions&) = default;

    void Reset();
    // Copies the eight fields of the engine's part.
    void CopyFrom(const CImportOptions& other) { *this = other; }
    BOOL operator==(const CImportOptions& other) const;
    BOOL operator!=(const CImportOptions& other) const { return !(*this == other); }

    CString SaveToString() const;
    // FALSE (every field back to its default) when the text is not one of the forms.
    BOOL LoadFromString(const char* pszText);

    CString m_strFileName;
    BOOL m_bFromClipboard;
    int m_nFormatValue1;
    CString m_strFormatText1;
    CString m_strFormatText2;
    int m_nFormatValue2;
    BOOL m_bPromptToResolveAmbiguities;
    BOOL m_bRemoveDiacriticalMarks;
};
