/*
 * Turns the remembered export settings into one string and back, resetting every member when the
 * string does not fit.
 */
#include "interchange/export_text_file_options.h"

#include "foundation/colour_codes.h"
#include "foundation/string_array_codec.h"

void CExportTextFileOptions::Reset()
{
    m_strLayoutName.Empty();
    m_strFileName.Empty();
    m_bToClipboard = FALSE;
}

CString CExportTextFileOptions::SaveToString() const
{
    CStringArray items;
    items.Add("a");
    items.Add(m_strLayoutName);
    items.Add(m_strFileName);
    // Any value but 0 and 1 is saved as the third state, 2.
    items.Add(TriStateToLetter(m_bToClipboard == 0 ? 0 : m_bToClipboard == 1 ? 1 : 2));
    return EncodeStringArray(items);
}

BOOL CExportTextFileOptions::LoadFromString(const char* pszText)
{
    CStringArray items;
    int nToClipboard = 0;
    // The size test must precede items[3], and nothing is assigned until the letter has parsed
    // too.
    if (pszText != nullptr && DecodeStringArray(pszText, items) && items.GetSize() == 4 && items[0] == "a" &&
        ParseTriState(items[3], &nToClipboard)) {
        m_strLayoutName = items[1];
        m_strFileName = items[2];
        m_bToClipboard = nToClipboard;
        return TRUE;
    }
    Reset();
    return FALSE;
}
