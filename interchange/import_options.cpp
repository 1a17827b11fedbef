#include "interchange/import_options.h"

#include "foundation/number_text.h"
#include "foundation/string_array_codec.h"

namespace {

// Item counts of the versions "a" to "e".
constexpr int kItemCounts[] = {2, 3, 7, 8, 9};

CString NumberText(int nValue)
{
    CString strText;
    strText.Format("%d", nValue);
    return strText;
}

} // namespace

CImportOptions::CImportOptions() { Reset(); }

void CImportOptions::Reset()
{
    m_strFileName.Empty();
    m_bFromClipboard = FALSE;
    m_nFormatValue1 = 1;
    m_strFormatText1.Empty();
    m_strFormatText2.Empty();
    m_nFormatValue2 = 0;
    m_bPromptToResolveAmbiguities = FALSE;
    m_bRemoveDiacriticalMarks = FALSE;
}

BOOL CImportOptions::operator==(const CImportOptions& other) const
{
    return m_strFileName == other.m_strFileName && m_bFromClipboard == other.m_bFromClipboard &&
           m_nFormatValue1 == other.m_nFormatValue1 && m_strFormatText1 == other.m_strFormatText1 &&
           m_strFormatText2 == other.m_strFormatText2 && m_nFormatValue2 == other.m_nFormatValue2 &&
           m_bPromptToResolveAmbiguities == other.m_bPromptToResolveAmbiguities &&
           m_bRemoveDiacriticalMarks == other.m_bRemoveDiacriticalMarks;
}

CString CImportOptions::SaveToString() const
{
    CStringArray items;
    items.Add("e");
    items.Add(m_strFileName);
    items.Add(NumberText(m_bFromClipboard ? 1 : 0));
    items.Add(NumberText(m_nFormatValue1));
    items.Add(m_strFormatText1);
    items.Add(m_strFormatText2);
    items.Add(NumberText(m_nFormatValue2));
    items.Add(NumberText(m_bPromptToResolveAmbiguities ? 1 : 0));
    items.Add(NumberText(m_bRemoveDiacriticalMarks ? 1 : 0));
    return EncodeStringArray(items);
}

BOOL CImportOptions::LoadFromString(const char* pszText)
{
    CStringArray items;
    int nVersion = -1;
    if (pszText != nullptr && DecodeStringArray(pszText, items) && items.GetSize() > 0 && items[0].GetLength() == 1 &&
        items[0][0] >= 'a' && items[0][0] <= 'e')
        nVersion = items[0][0] - 'a';
    if (nVersion < 0 || items.GetSize() != kItemCounts[nVersion]) {
        Reset();
        return FALSE;
    }
    CImportOptions read;
    read.m_strFileName = items[1];
    BOOL bNumbersRead = TRUE;
    auto readNumber = [&](int nItem, int& nValue) {
        if (!ParseInt(items[nItem], &nValue))
            bNumbersRead = FALSE;
    };
    int nFlag = 0;
    if (nVersion >= 1) {
        readNumber(2, nFlag);
        read.m_bFromClipboard = nFlag != 0;
    }
    if (nVersion >= 2) {
        readNumber(3, read.m_nFormatValue1);
        read.m_strFormatText1 = items[4];
        read.m_strFormatText2 = items[5];
        readNumber(6, read.m_nFormatValue2);
    }
    if (nVersion >= 3) {
        readNumber(7, nFlag);
        read.m_bPromptToResolveAmbiguities = nFlag != 0;
    }
    if (nVersion >= 4) {
        readNumber(8, nFlag);
        read.m_bRemoveDiacriticalMarks = nFlag != 0;
    }
    if (!bNumbersRead) {
        Reset();
        return FALSE;
    }
    *this = read;
    return TRUE;
}
