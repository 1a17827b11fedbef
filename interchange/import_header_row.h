// A text import layout started from a file's header row: the first line of the file read
// as column names, with the delimiter and quotation the file seems to use, and each name
// matched to the field of the register it names.
//
// CImportColumnNames knows the names a register's fields go by: their keys and labels,
// a link column by the link's and the linked field's ("Sire, Name", "FatherName"), and
// the headings the register's export layouts write ("DOB", "Sire", "Breeder"). Names are
// compared without case, accents, blanks or punctuation, so "Date of birth" is
// "DateOfBirth".
#pragma once

#include "fields/field_ids.h"
#include "platform/core/afx.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class CReg;

// The column a name gives: a field, or a link field and the field of the linked
// register by which the linked record is found.
struct CImportColumnField {
    EField nField = field_none;
    EField nLinkField = field_none;
    bool operator==(const CImportColumnField& other) const
    {
        return nField == other.nField && nLinkField == other.nLinkField;
    }
};

class CImportColumnNames {
public:
    explicit CImportColumnNames(CReg& reg);

    // The field the name gives; FALSE when it names none.
    BOOL Find(const char* pszName, CImportColumnField& column) const;
    // The columns for the names in order; a name that gives no field, or a field an
    // earlier name took, gives IMPORT_IGNORE_FIELD (the column is read and dropped).
    std::vector<CImportColumnField> MatchAll(const CStringArray& names) const;

    // The name as names are compared: accents and case gone, letters and digits only.
    static std::string Fold(const char* pszName);

private:
    void Add(const CString& strName, CImportColumnField column);
    // The column an export code gives ("Name", "FatherName", "BreederFullName").
    BOOL FromCode(const CString& strCode, CImportColumnField& column) const;
    void AddExportHeadings();

    CReg& m_reg;
    std::map<std::string, CImportColumnField> m_names;
    // Every field pair an import may fill, with its code (key, or link key and key).
    std::vector<std::pair<CString, CImportColumnField>> m_codes;
};

// What a file's header row gives a layout.
struct CImportHeaderRow {
    // The layout's delimiter kind (0 tab, 1 comma, 2 other) and other delimiter, and its
    // quote kind (0 none, 2 double quote).
    int nDelimiterKind = 1;
    CString strOtherDelimiter;
    int nQuoteKind = 0;
    CStringArray names;
};

// Reads the first line of the file (blank lines before it skipped) as column names:
// the delimiter is the one of tab, comma and semicolon found most often on it (comma
// when none), the quotation the double quote when the start of the file holds one.
// FALSE with the message to show when the file cannot be read or holds no line.
BOOL ReadImportHeaderRow(const char* pszPath, CImportHeaderRow& header, CString& strError);
// The same for text already read.
BOOL ParseImportHeaderRow(const CString& strText, CImportHeaderRow& header);
