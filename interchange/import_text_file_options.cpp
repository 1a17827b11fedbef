#include "interchange/import_text_file_options.h"

#include "foundation/string_array_codec.h"

void CImportTextFileOptions::Reset()
{
    CImportOptions::Reset();
    m_strLayoutName.Empty();
}

CString CImportTextFileOptions::SaveToString() const
{
    CStringArray entries;
    entries.Add("b");
    entries.Add(CImportOptions::SaveToString());
    entries.Add(m_strLayoutName);
    return EncodeStringArray(entries);
}

BOOL CImportTextFileOptions::LoadFromString(const char* pszText)
{
    CStringArray entries;
    if (pszText != nullptr && DecodeStringArray(pszText, entries) && entries.GetSize() == 3 && entries[0] == "b" &&
        CImportOptions::LoadFromString(entries[1])) {
        m_strLayoutName = entries[2];
        return TRUE;
    }
    Reset();
    return FALSE;
}
