/*
 * Holds one text export layout, moves it to and from its stored text, works out the separator and
 * quotation character, and describes the layout in words. Loading resets the object, reads into a
 * second layout and takes that over through CopySettingsFrom, the routine that copying and
 * assignment use too. GetSeparator and GetQuotation turn a choice and its "other" text into one
 * character, and Describe goes by their answers instead of the raw settings. Edit lets the dialog
 * work on a copy, which is assigned back on OK.
 */
#include "interchange/export_text_file_layout.h"

#include "document/config_object_editors.h"
#include "foundation/colour_codes.h"
#include "foundation/string_array_codec.h"
#include "interchange/adorned_output_field.h"
#include "interchange/export_text_file_layout_dlg.h"
#include "storage/reg.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CExportTextFileLayout, CConfigObject)

namespace {

// A letter's position is the enum value: "t" is at 0 for DELIMITER_TAB, "d" at 2 for
// QUOTATION_DOUBLE. Changing the order here or in the enums would give stored layouts another
// meaning.
const char kDelimiterLetters[] = "tco";
const char kQuotationLetters[] = "nsdo";

BOOL ReadLetter(const CString& strItem, const char* pszLetters, int& nValue)
{
    if (strItem.GetLength() != 1)
        return FALSE;
    const char* pszFound = strchr(pszLetters, strItem[0]);
    // strchr also finds the closing zero of the list, so without the second test an item holding a
    // zero character would pass as a position past the last letter.
    if (pszFound == nullptr || *pszFound == '\0')
        return FALSE;
    nValue = int(pszFound - pszLetters);
    return TRUE;
}

CString Letter(const char* pszLetters, int nValue, int nCount, int nFallback)
{
    // A value out of range is written as the fallback's letter, so that ReadLetter can read it
    // back: delimiter 7 becomes "c".
    return CString(pszLetters[nValue >= 0 && nValue < nCount ? nValue : nFallback]);
}

BOOL ReadFlag(const CString& strItem, BOOL& bValue)
{
    int nValue = 0;
    if (!ParseTriState(strItem, &nValue))
        return FALSE;
    bValue = nValue;
    return TRUE;
}

CString FlagLetter(BOOL bValue) { return TriStateToLetter(bValue == 0 ? 0 : bValue == 1 ? 1 : 2); }

} // namespace

CExportTextFileLayout::CExportTextFileLayout()
    : m_nDelimiter(DELIMITER_COMMA), m_nQuotation(QUOTATION_NONE), m_bIncludeHeadings(TRUE),
      m_bTextExpansionMode(FALSE), m_bRemoveDiacriticalMarks(FALSE)
{
    Reset();
}

CExportTextFileLayout::CExportTextFileLayout(const CExportTextFileLayout& other) : CConfigObject(other)
{
    CopySettingsFrom(other);
}

CExportTextFileLayout& CExportTextFileLayout::operator=(const CExportTextFileLayout& other)
{
    if (this != &other) {
        CConfigObject::operator=(other);
        CopySettingsFrom(other);
    }
    return *this;
}

// Has to list each stored setting: a load goes through here too, so one left out would stay at its
// default after it. m_pDescriptionRegister is not taken over; the target keeps its own.
void CExportTextFileLayout::CopySettingsFrom(const CExportTextFileLayout& other)
{
    m_columns.Copy(other.m_columns);
    m_nDelimiter = other.m_nDelimiter;
    m_strOtherDelimiter = other.m_strOtherDelimiter;
    m_nQuotation = other.m_nQuotation;
    m_strOtherQuotation = other.m_strOtherQuotation;
    m_bIncludeHeadings = other.m_bIncludeHeadings;
    m_bTextExpansionMode = other.m_bTextExpansionMode;
    m_strExpansionText = other.m_strExpansionText;
    m_bRemoveDiacriticalMarks = other.m_bRemoveDiacriticalMarks;
}

CCloneableObject* CExportTextFileLayout::Clone() const { return new CExportTextFileLayout(*this); }

BOOL CExportTextFileLayout::IsEqual(const CCloneableObject* pOther) const
{
    const auto* pLayout = dynamic_cast<const CExportTextFileLayout*>(pOther);
    // Flags are compared as set or not set, so 1 and 2 are equal though they are stored with
    // different letters. The sizes are compared before the loop, which indexes both arrays by one
    // count.
    if (pLayout == nullptr || m_nDelimiter != pLayout->m_nDelimiter ||
        m_strOtherDelimiter != pLayout->m_strOtherDelimiter || m_nQuotation != pLayout->m_nQuotation ||
        m_strOtherQuotation != pLayout->m_strOtherQuotation ||
        (m_bIncludeHeadings != 0) != (pLayout->m_bIncludeHeadings != 0) ||
        (m_bTextExpansionMode != 0) != (pLayout->m_bTextExpansionMode != 0) ||
        m_strExpansionText != pLayout->m_strExpansionText ||
        (m_bRemoveDiacriticalMarks != 0) != (pLayout->m_bRemoveDiacriticalMarks != 0) ||
        m_columns.GetSize() != pLayout->m_columns.GetSize())
        return FALSE;
    for (INT_PTR i = 0; i < m_columns.GetSize(); ++i)
        if (m_columns[i] != pLayout->m_columns[i])
            return FALSE;
    return TRUE;
}

void CExportTextFileLayout::Reset()
{
    m_nObjectValue = RESET_OBJECT_VALUE;
    m_columns.RemoveAll();
    m_nDelimiter = DELIMITER_COMMA;
    m_strOtherDelimiter = ";";
    m_nQuotation = QUOTATION_NONE;
    m_strOtherQuotation.Empty();
    m_bIncludeHeadings = TRUE;
    m_bTextExpansionMode = FALSE;
    m_strExpansionText.Empty();
    m_bRemoveDiacriticalMarks = FALSE;
}

CString CExportTextFileLayout::SaveToString() const
{
    CStringArray items;
    items.Add("d");
    items.Add(m_strOtherDelimiter);
    items.Add(m_strOtherQuotation);
    // The columns are encoded into one item of their own, so the outer list has ten items whatever
    // their number.
    items.Add(EncodeStringArray(m_columns));
    items.Add(Letter(kDelimiterLetters, m_nDelimiter, 3, DELIMITER_COMMA));
    items.Add(Letter(kQuotationLetters, m_nQuotation, 4, QUOTATION_NONE));
    items.Add(FlagLetter(m_bIncludeHeadings));
    items.Add(FlagLetter(m_bTextExpansionMode));
    items.Add(m_strExpansionText);
    items.Add(FlagLetter(m_bRemoveDiacriticalMarks));
    return EncodeStringArray(items);
}

BOOL CExportTextFileLayout::LoadFromString(const char* pszText)
{
    // The text doesn't hold the object value, so it is carried across the reset. A text that can't
    // be read leaves the other settings at their defaults.
    const int nObjectValue = m_nObjectValue;
    Reset();
    m_nObjectValue = nObjectValue;
    CStringArray items;
    if (pszText == nullptr || !DecodeStringArray(pszText, items) || items.GetSize() == 0)
        return FALSE;
    const INT_PTR nCount = items.GetSize();
    const CString& strForm = items[0];
    // Form letter and count have to agree: "c" with ten items is refused.
    const BOOL bKnown = (strForm == "a" && nCount == 6) || (strForm == "b" && nCount == 7) ||
                        (strForm == "c" && nCount == 9) || (strForm == "d" && nCount == 10);
    // Read into a fresh layout, so a bad late item leaves no half-read settings behind, and items
    // that an older form lacks keep the constructor's values: a "b" text of seven items sets the
    // headings flag but leaves expansion and mark removal off.
    CExportTextFileLayout read;
    BOOL bRead = bKnown && DecodeStringArray(items[3], read.m_columns) &&
                 ReadLetter(items[4], kDelimiterLetters, read.m_nDelimiter) &&
                 ReadLetter(items[5], kQuotationLetters, read.m_nQuotation);
    if (bRead && nCount >= 7)
        bRead = ReadFlag(items[6], read.m_bIncludeHeadings);
    if (bRead && nCount >= 9) {
        bRead = ReadFlag(items[7], read.m_bTextExpansionMode);
        read.m_strExpansionText = items[8];
    }
    if (bRead && nCount >= 10)
        bRead = ReadFlag(items[9], read.m_bRemoveDiacriticalMarks);
    if (!bRead)
        return FALSE;
    read.m_strOtherDelimiter = items[1];
    read.m_strOtherQuotation = items[2];
    CopySettingsFrom(read);
    return TRUE;
}

BOOL CExportTextFileLayout::Edit(CWnd* pParent, const char* pszCaption, BOOL, CObject* pOwner, int)
{
    CExportTextFileLayoutDlg dialog(*this, dynamic_cast<CReg*>(pOwner), pParent);
    dialog.m_strCaption = pszCaption != nullptr ? pszCaption : "";
    if (dialog.DoModal() != IDOK)
        return FALSE;
    *this = dialog.m_layout;
    return TRUE;
}

char CExportTextFileLayout::GetSeparator() const
{
    switch (m_nDelimiter) {
        case DELIMITER_TAB: return '\t';
        // Just the first character of the other text counts, and an empty text falls back to a
        // comma; in GetQuotation an empty one means no quotation.
        case DELIMITER_OTHER: return m_strOtherDelimiter.IsEmpty() ? ',' : m_strOtherDelimiter[0];
        default: return ',';
    }
}

char CExportTextFileLayout::GetQuotation() const
{
    switch (m_nQuotation) {
        case QUOTATION_NONE: return '\0';
        case QUOTATION_SINGLE: return '\'';
        case QUOTATION_OTHER: return m_strOtherQuotation.IsEmpty() ? '\0' : m_strOtherQuotation[0];
        default: return '"';
    }
}

namespace {

// A column's name without a register: its own label, else its code with a blank before
// each inner capital ("DateOfBirth": "Date Of Birth").
CString SpacedCode(const CString& strCode)
{
    CString strName;
    for (int i = 0; i < strCode.GetLength(); ++i) {
        const char ch = strCode[i];
        // A blank goes in only between a small letter and a capital: "SireID" gives "Sire ID",
        // while "IDNumber" stays whole.
        if (i > 0 && ch >= 'A' && ch <= 'Z' && strCode[i - 1] >= 'a' && strCode[i - 1] <= 'z')
            strName += ' ';
        strName += ch;
    }
    return strName;
}

} // namespace

CString CExportTextFileLayout::Describe(CReg* pReg) const
{
    if (m_bTextExpansionMode) {
        // The fields the text names, in words that wrap; a text naming none is shown as it is.
        CString strFields;
        for (int nOpen = m_strExpansionText.Find('<'); nOpen >= 0; nOpen = m_strExpansionText.Find('<', nOpen + 1)) {
            const int nClose = m_strExpansionText.Find('>', nOpen + 1);
            // A "<" with no ">" after it ends the search; the fields found so far are kept.
            if (nClose < 0)
                break;
            CAdornedOutputField column;
            column.SetCode(m_strExpansionText.Mid(nOpen + 1, nClose - nOpen - 1));
            if (!strFields.IsEmpty())
                strFields += ", ";
            const CString strName = pReg != nullptr ? column.GetCodeLabel(pReg) : CString();
            strFields += strName.IsEmpty() ? SpacedCode(column.m_strCode) : strName;
        }
        return strFields.IsEmpty() ? "One line for each record, made from: " + m_strExpansionText
                                   : "One line for each record, made from its " + strFields;
    }
    CString strText;
    const char chSeparator = GetSeparator();
    if (chSeparator == '\t')
        strText = "Tab-separated text";
    else if (chSeparator == ',')
        strText = "Comma-separated values (CSV)";
    else
        strText.Format("Text with the columns separated by '%c'", chSeparator);
    const char chQuotation = GetQuotation();
    if (chQuotation == '"')
        strText += ", each value in double quotes";
    else if (chQuotation != '\0')
        strText.AppendFormat(", each value between %c", chQuotation);
    strText += m_bIncludeHeadings ? ", with a heading line" : ", no heading line";
    CString strColumns;
    for (INT_PTR i = 0; i < m_columns.GetSize(); ++i) {
        CAdornedOutputField column;
        // A column text that can't be read is left out of the words but stays in m_columns.
        if (!column.LoadFromString(m_columns[i]))
            continue;
        CString strName = column.m_strLabel;
        if (strName.IsEmpty())
            strName = pReg != nullptr ? column.GetCodeLabel(pReg) : SpacedCode(column.m_strCode);
        // Tests the text so far, not the index, so a skipped first column leaves no leading comma.
        if (!strColumns.IsEmpty())
            strColumns += ", ";
        strColumns += strName;
    }
    // Tab, double quotes, headings and the columns Name and Sex give "Tab-separated text, each
    // value in double quotes, with a heading line: Name, Sex".
    if (!strColumns.IsEmpty())
        strText += ": " + strColumns;
    return strText;
}
