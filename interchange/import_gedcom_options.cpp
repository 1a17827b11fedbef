#include "interchange/import_gedcom_options.h"

#include "foundation/string_array_codec.h"

void CImportGedcomOptions::Reset()
{
    CImportOptions::Reset();
    m_items.RemoveAll();
}

CString CImportGedcomOptions::SaveToString() const
{
    CStringArray entries;
    entries.Add("a");
    entries.Add(CImportOptions::SaveToString());
    entries.Add(EncodeStringArray(m_items));
    return EncodeStringArray(entries);
}

BOOL CImportGedcomOptions::LoadFromString(const char* pszText)
{
    CStringArray entries;
    if (pszText != nullptr && DecodeStringArray(pszText, entries) && entries.GetSize() == 3 && entries[0] == "a" &&
        DecodeStringArray(entries[2], m_items) && CImportOptions::LoadFromString(entries[1]))
        return TRUE;
    Reset();
    return FALSE;
}
