#include "interchange/import_opsx_options.h"

#include "foundation/colour_codes.h"
#include "foundation/locale_info.h"
#include "foundation/string_array_codec.h"

void CImportOPSXOptions::ResetOwn()
{
    m_nImportContacts = 1;
    m_nIncludeCountryInAddress = 0;
    m_strDefaultCountry = GetLocaleCountryName();
}

void CImportOPSXOptions::ResetAll()
{
    Reset();
    ResetOwn();
}

BOOL CImportOPSXOptions::IsSameAs(const CImportOPSXOptions& other) const
{
    return CImportOptions::operator==(other) && m_nImportContacts == other.m_nImportContacts &&
           m_nIncludeCountryInAddress == other.m_nIncludeCountryInAddress &&
           m_strDefaultCountry == other.m_strDefaultCountry;
}

CString CImportOPSXOptions::SaveAllToString() const
{
    CStringArray items;
    items.Add("a");
    items.Add(SaveToString());
    items.Add(TriStateToLetter(m_nImportContacts));
    items.Add(TriStateToLetter(m_nIncludeCountryInAddress));
    items.Add(m_strDefaultCountry);
    return EncodeStringArray(items);
}

BOOL CImportOPSXOptions::LoadAllFromString(const char* pszText)
{
    CStringArray items;
    int nContacts = 0;
    int nCountry = 0;
    CImportOptions common;
    if (pszText == nullptr || !DecodeStringArray(pszText, items) || items.GetSize() != 5 || items[0] != "a" ||
        !ParseTriState(items[2], &nContacts) || !ParseTriState(items[3], &nCountry) ||
        !common.LoadFromString(items[1])) {
        ResetAll();
        return FALSE;
    }
    CImportOptions::operator=(common);
    m_nImportContacts = nContacts;
    m_nIncludeCountryInAddress = nCountry;
    m_strDefaultCountry = items[4];
    return TRUE;
}
