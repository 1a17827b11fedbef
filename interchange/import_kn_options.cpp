#include "interchange/import_kn_options.h"

#include "foundation/number_text.h"
#include "foundation/string_array_codec.h"
#include "foundation/text_utilities.h"

void CImportKnOptions::Reset()
{
    CImportOptions::Reset();
    m_nRecordTypes = RECORD_TYPE_ANIMALS;
}

CString CImportKnOptions::SaveToString() const
{
    CStringArray entries;
    entries.Add("a");
    entries.Add(CImportOptions::SaveToString());
    entries.Add(FormatInt(m_nRecordTypes));
    return EncodeStringArray(entries);
}

BOOL CImportKnOptions::LoadFromString(const char* pszText)
{
    CStringArray entries;
    int nTypes = 0;
    if (pszText != nullptr && DecodeStringArray(pszText, entries) && entries.GetSize() == 3 && entries[0] == "a" &&
        ParseInt(entries[2], &nTypes) && CImportOptions::LoadFromString(entries[1])) {
        m_nRecordTypes = nTypes;
        return TRUE;
    }
    Reset();
    return FALSE;
}
