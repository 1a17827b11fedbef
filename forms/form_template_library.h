// CFormTemplateLibrary: the program's ready-made document forms, one row per form (name,
// text, image index, template kind, display name, availability flags), filled once on
// first use and never changed afterwards. The animal dictionary takes its columns
// (SetAnimalBuiltInFormTemplates); the register's form collections enter the rows by
// name with an empty text and fetch a row's text only when it is needed, so a database
// never stores an unchanged built-in form.
#pragma once

#include "fields/ent_config.h"

#include <deque>
#include <vector>

class CFormTemplateLibrary {
public:
    // The library with every built-in row, made on the first call.
    static const CFormTemplateLibrary& Get();

    int GetCount() const { return static_cast<int>(m_names.size()); }
    const CString& GetName(int nRow) const { return m_names[static_cast<size_t>(nRow)]; }
    const CString& GetText(int nRow) const { return m_texts[static_cast<size_t>(nRow)]; }
    // The six columns as the field dictionary reads them; they stay valid as long as the
    // library (until the program ends).
    CFormLibraryColumns GetColumns() const;

    // Appends a row; the texts are copied and kept until the library ends.
    void AddRow(LPCTSTR pszName, const CString& strText, int nImageIndex, int nKind, LPCTSTR pszDisplayName,
                DWORD dwFlags);

    CFormTemplateLibrary() = default;
    CFormTemplateLibrary(const CFormTemplateLibrary&) = delete;
    CFormTemplateLibrary& operator=(const CFormTemplateLibrary&) = delete;

private:
    // Owners of the texts (a deque keeps their addresses as it grows).
    std::deque<CString> m_names, m_texts, m_displayNames;
    std::vector<const char*> m_nameColumn, m_textColumn, m_displayNameColumn;
    std::vector<int> m_imageIndexes, m_kinds;
    std::vector<DWORD> m_flags;
};

// The form an animal register shows first.
extern const char* const DEFAULT_ANIMAL_FORM_NAME;

// Hands the library's columns to the animal dictionary and makes its default form the
// library's "Pedigree - 4 G Copperplate - With Signature, Watermark".
void SetAnimalBuiltInFormTemplates(CEntConfig& config);
