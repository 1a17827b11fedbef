/*
 * Keeps the choices of an interchange export and turns them into one text and back; saving and
 * loading share the item order, so a change to one needs the same change in the other.
 */
#include "interchange/export_opsx_options.h"

#include "foundation/colour_codes.h"
#include "foundation/string_array_codec.h"

void CExportOPSXOptions::Reset()
{
    m_strFileName.Empty();
    m_strDescription.Empty();
    m_nIncludeContacts = 1;
    m_nIncludeUserFields = 0;
}

BOOL CExportOPSXOptions::operator==(const CExportOPSXOptions& other) const
{
    return m_strFileName == other.m_strFileName && m_strDescription == other.m_strDescription &&
           m_nIncludeContacts == other.m_nIncludeContacts && m_nIncludeUserFields == other.m_nIncludeUserFields;
}

CString CExportOPSXOptions::SaveToString() const
{
    CStringArray items;
    items.Add("a");
    items.Add(m_strFileName);
    items.Add(m_strDescription);
    items.Add(TriStateToLetter(m_nIncludeContacts));
    items.Add(TriStateToLetter(m_nIncludeUserFields));
    return EncodeStringArray(items);
}

BOOL CExportOPSXOptions::LoadFromString(const char* pszText)
{
    CStringArray items;
    int nContacts = 0;
    int nUserFields = 0;
    // The whole text is checked, with both flags parsed into locals, before a field is assigned:
    // four good items and a bad fifth letter give the reset values, not a mixture of old and new
    // choices.
    if (pszText == nullptr || !DecodeStringArray(pszText, items) || items.GetSize() != 5 || items[0] != "a" ||
        !ParseTriState(items[3], &nContacts) || !ParseTriState(items[4], &nUserFields)) {
        Reset();
        return FALSE;
    }
    m_strFileName = items[1];
    m_strDescription = items[2];
    m_nIncludeContacts = nContacts;
    m_nIncludeUserFields = nUserFields;
    return TRUE;
}
