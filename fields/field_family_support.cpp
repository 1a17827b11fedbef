/*
 * Gives the field families their common groundwork: finding the dictionary that describes a field,
 * evaluating and wording comparison kinds, and turning a comparison into index bounds. It also
 * saves and loads family conditions as nested text, and reads and writes the headers and strings
 * of their stored parts. Dictionaries are shared state, held as plain pointers in one list, so
 * they must be registered before a lookup can find them and unregistered before they are
 * destroyed. The save and load routines come in pairs whose layouts must change together.
 */
#include "fields/field_family_support.h"

#include "fields/ent_config.h"
#include "fields/ent_match_data.h"
#include "fields/field_compare_data.h"
#include "fields/field_match_data.h"
#include "fields/field_val.h"
#include "foundation/prompt_exception.h"
#include "foundation/string_array_codec.h"
#include "foundation/string_utils.h"
#include "storage/archive_checksum.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

const CEntConfig* (*g_pfnFieldConfigOf)(CReg*, EField) = nullptr;

namespace {

std::vector<const CEntConfig*>& RegisteredConfigs()
{
    // Built on first use, so a dictionary may register itself during another file's static
    // initialisation.
    static std::vector<const CEntConfig*> configs;
    return configs;
}

} // namespace

void RegisterFieldConfig(const CEntConfig* pConfig)
{
    auto& configs = RegisteredConfigs();
    // A second registration is ignored, so a single UnregisterFieldConfig is enough to remove the
    // dictionary.
    if (pConfig != nullptr && std::find(configs.begin(), configs.end(), pConfig) == configs.end())
        configs.push_back(pConfig);
}

void UnregisterFieldConfig(const CEntConfig* pConfig)
{
    auto& configs = RegisteredConfigs();
    configs.erase(std::remove(configs.begin(), configs.end(), pConfig), configs.end());
}

const CEntConfig* FindFieldConfig(CReg* pContext, EField nField)
{
    // The register's own dictionary has precedence. A null answer falls through to the list, where
    // the earliest registered dictionary holding the field wins.
    if (g_pfnFieldConfigOf != nullptr) {
        if (const CEntConfig* pConfig = g_pfnFieldConfigOf(pContext, nField))
            return pConfig;
    }
    for (const CEntConfig* pConfig : RegisteredConfigs()) {
        if (pConfig->m_allFields.Contains(nField) || pConfig->m_computedFields.Contains(nField))
            return pConfig;
    }
    return nullptr;
}

BOOL IsMultiLineTextField(CReg* pContext, EField nField)
{
    const CEntConfig* pConfig = FindFieldConfig(pContext, nField);
    return pConfig != nullptr && (pConfig->GetFieldFlags(nField) & FIELDFLAG_MULTILINE) != 0 &&
           !pConfig->m_computedFields.Contains(nField);
}

BOOL IsRequiredField(CReg* pContext, EField nField)
{
    const CEntConfig* pConfig = FindFieldConfig(pContext, nField);
    return pConfig != nullptr && pConfig->m_requiredFields.Contains(nField);
}

void AppendFieldCondition(CEntMatchData& condition, CFieldMatchData* pFieldCondition)
{
    condition.m_conditions.Add(pFieldCondition);
}

// For value 5 and operand 7 the sign is -1, so not equal, less and no greater hold and the other
// three do not.
BOOL ComparisonKindHolds(int nKind, int nSign)
{
    switch (nKind) {
        case KIND_EQUAL: return nSign == 0;
        case KIND_NOT_EQUAL: return nSign != 0;
        case KIND_LESS: return nSign < 0;
        case KIND_NOT_GREATER: return nSign <= 0;
        case KIND_GREATER: return nSign > 0;
        case KIND_NOT_LESS: return nSign >= 0;
        default: return FALSE;
    }
}

CString GetComparisonKindText(int nKind, EKindWords words)
{
    // The three tables are indexed by the kind's number, so their order must follow the KIND_
    // values.
    static const char* const kNumber[] = {"equal to",        "not equal to", "less than",
                                          "no greater than", "greater than", "no less than"};
    static const char* const kTime[] = {"equal to",      "not equal to", "earlier than",
                                        "no later than", "later than",   "no earlier than"};
    static const char* const kCurrency[] = {
        "equal to", "not equal to", "less than", "less than or equal to", "greater than", "greater than or equal to"};
    if (nKind < 0 || nKind > 5)
        return CString();
    const char* const* table = words == KIND_WORDS_TIME ? kTime : words == KIND_WORDS_CURRENCY ? kCurrency : kNumber;
    return CString(table[nKind]);
}

// Deletes the dropped bounds and nulls the caller's pointers. Kinds 2 and 3 leave the same bounds,
// so nothing here tells whether the bound's own value is included.
BOOL TrimBoundsByKind(int nKind, CFieldVal*& pLow, CFieldVal*& pHigh)
{
    auto drop = [](CFieldVal*& p) {
        delete p;
        p = nullptr;
    };
    switch (nKind) {
        case KIND_NOT_EQUAL:
            drop(pLow);
            drop(pHigh);
            break;
        case KIND_LESS:
        case KIND_NOT_GREATER: drop(pLow); break;
        case KIND_GREATER:
        case KIND_NOT_LESS: drop(pHigh); break;
        default: break;
    }
    return pLow != nullptr || pHigh != nullptr;
}

BOOL HandOutKindIndexKey(int nKind, CFieldVal* pBound, CFieldCompareData* pKey, CFieldCompareData** ppKey,
                         CFieldVal** ppLow, CFieldVal** ppHigh)
{
    CFieldVal* pLow = pBound;
    // The copy is needed because each end of the range is deleted separately. For "less than 10"
    // the original is deleted as the low bound and the copy is handed out as the high one, so
    // callers must not use pBound afterwards.
    CFieldVal* pHigh = static_cast<CFieldVal*>(pBound->Clone());
    if (!TrimBoundsByKind(nKind, pLow, pHigh)) {
        delete pKey;
        *ppKey = nullptr;
        *ppLow = *ppHigh = nullptr;
        return FALSE;
    }
    *ppKey = pKey;
    *ppLow = pLow;
    *ppHigh = pHigh;
    return TRUE;
}

int ApplyReplaceFrame(CFieldVal& value, int nMode, BOOL bModeZeroTest, BOOL bClear)
{
    BOOL bSelected = FALSE;
    // bModeZeroTest counts only in this mode; the other two ignore the family's test.
    if (nMode == MATCH_MODE_VALUE)
        bSelected = value.IsSet() && bModeZeroTest;
    else if (nMode == MATCH_MODE_ANY)
        bSelected = value.IsSet();
    else if (nMode == MATCH_MODE_NOT_SET)
        bSelected = value.IsNotSet();
    if (!bSelected)
        return FALSE;
    if (!bClear)
        return -1;
    // Read before the flag is changed, because the answer tells whether clearing altered anything:
    // an already empty value gives FALSE.
    const BOOL bWasSet = value.IsSet();
    value.m_bNotSet = TRUE;
    return bWasSet;
}

CString SaveFamilyCondition(const CFieldMatchData& condition, const CStringArray& familyItems)
{
    CStringArray items;
    items.Add("a");
    // The qualified call runs the base version even if the family overrides SaveToString; an
    // override that calls this function would otherwise recurse.
    items.Add(condition.CFieldMatchData::SaveToString());
    for (INT_PTR i = 0; i < familyItems.GetSize(); ++i)
        items.Add(familyItems.GetAt(i));
    return EncodeStringArray(items);
}

BOOL LoadFamilyCondition(CFieldMatchData& condition, LPCTSTR pszText, int nFamilyItems, CStringArray& familyItems)
{
    // Emptied first, so a failed load leaves no items from an earlier call.
    familyItems.RemoveAll();
    CStringArray items;
    // The count must match exactly: a family with two items needs four strings, the "a", the base
    // form and its own two. The size is tested before item 0 is read.
    if (pszText == nullptr || !DecodeStringArray(pszText, items) || items.GetSize() < 1 || items.GetAt(0) != "a" ||
        items.GetSize() != 2 + nFamilyItems)
        return FALSE;
    if (!condition.CFieldMatchData::LoadFromString(items.GetAt(1)))
        return FALSE;
    for (INT_PTR i = 2; i < items.GetSize(); ++i)
        familyItems.Add(items.GetAt(i));
    return TRUE;
}

void StoreFamilyHeader(CArchive& ar, BYTE nMagic, BYTE nVersion)
{
    ArWriteByte(ar, nMagic);
    ArWriteByte(ar, nVersion);
}

// Accepts older versions as well and returns the number, so that the caller can choose the
// matching layout.
BYTE LoadFamilyHeader(CArchive& ar, BYTE nMagic, BYTE nHighestVersion, UINT nExpectedId, UINT nUnsupportedId)
{
    if (ArReadByte(ar) != nMagic)
        ThrowPromptException(nExpectedId, 1);
    const BYTE nVersion = ArReadByte(ar);
    if (nVersion > nHighestVersion)
        ThrowPromptException(nUnsupportedId, 2);
    return nVersion;
}

// With the name "name=", the parameter "Name=abc" gives "abc" and "name=" gives an empty value
// with TRUE. strValue is untouched when the name does not match.
BOOL GetNamedParam(const CString& strParam, LPCTSTR pszName, CString& strValue)
{
    const int nName = int(std::strlen(pszName));
    if (strParam.GetLength() < nName || strParam.Left(nName).CompareNoCase(pszName) != 0)
        return FALSE;
    strValue = strParam.Mid(nName);
    return TRUE;
}

CString ConvertLfToCrLf(LPCTSTR pszText)
{
    CString strOut;
    for (const char* p = pszText != nullptr ? pszText : ""; *p != '\0'; ++p) {
        if (*p == '\n')
            strOut += '\r';
        strOut += *p;
    }
    return strOut;
}

void StoreFamilyString(CArchive& ar, const CString& strText)
{
    const DWORD nLength = DWORD(strText.GetLength());
    // The length takes the shortest of three forms: 254 fits one byte, 255 becomes 0xFF and a
    // word, and 65534 already needs 0xFF, the word 0xFFFF and a double word. The word 0xFFFE is
    // never written as a length, and LoadFamilyString rejects it.
    if (nLength < 255) {
        ArWriteByte(ar, BYTE(nLength));
    } else {
        ArWriteByte(ar, 0xFF);
        if (nLength < 0xFFFE) {
            ArWriteWord(ar, WORD(nLength));
        } else {
            ArWriteWord(ar, 0xFFFF);
            ArWriteDWord(ar, nLength);
        }
    }
    ArWriteBytes(ar, (LPCTSTR)strText, nLength);
}

CString LoadFamilyString(CArchive& ar)
{
    DWORD nLength = ArReadByte(ar);
    if (nLength == 0xFF) {
        nLength = ArReadWord(ar);
        if (nLength == 0xFFFE)
            AfxThrowArchiveException(CArchiveException::badIndex);
        if (nLength == 0xFFFF)
            nLength = ArReadDWord(ar);
    }
    // Read in slices, so that a damaged length never reserves more than arrives.
    CString strText;
    char chunk[4096];
    // A length of 10000 is read as 4096, 4096 and 1808 bytes; a slice that comes up short raises
    // the end-of-file error.
    while (nLength > 0) {
        const UINT nWant = nLength < sizeof(chunk) ? UINT(nLength) : UINT(sizeof(chunk));
        if (ArReadBytes(ar, chunk, nWant) != nWant)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        strText += CString(chunk, int(nWant));
        nLength -= nWant;
    }
    return strText;
}

namespace {

// What each byte of a text becomes in the interchange files: the reference or the
// ISO-8859-15 byte; null for a byte that stays as it is.
class CXmlTextBytes {
public:
    // Fills the table with the character set conversion first, then overrides the bytes that need
    // references. Byte 0 is left out because it ends the text.
    CXmlTextBytes()
    {
        for (int i = 1; i < 256; ++i) {
            char text[2] = {char(i), '\0'};
            Windows1252ToLatin9(text);
            m_latin9[i] = text[0];
            // The pointer leads into this object's own m_latin9, so a copied object would still
            // point into the original.
            if (text[0] != char(i))
                m_replacements[i] = &m_latin9[i];
            m_lengths[i] = 1;
        }
        SetReference('&', "&#038;");
        SetReference('<', "&#060;");
        SetReference('>', "&#062;");
        SetReference('\n', "&#013;");
        // An empty replacement is not null: the byte is replaced by nothing, which drops it.
        // "a\r\nb" thus becomes "a&#013;b".
        SetReference('\r', "");
    }
    const char* Replacement(BYTE ch, int& nLength) const
    {
        nLength = m_lengths[ch];
        return m_replacements[ch];
    }

private:
    void SetReference(char ch, const char* pszReference)
    {
        m_replacements[BYTE(ch)] = pszReference;
        m_lengths[BYTE(ch)] = int(std::strlen(pszReference));
    }

    char m_latin9[256] = {};
    const char* m_replacements[256] = {};
    int m_lengths[256] = {};
};

} // namespace

CString EscapeXmlText(LPCTSTR pszText)
{
    static const CXmlTextBytes s_bytes;
    const char* p = pszText != nullptr ? pszText : "";
    CString strOut;
    // Runs of bytes that stay as they are are copied whole.
    for (;;) {
        const char* pRun = p;
        int nLength = 0;
        const char* pReplacement = nullptr;
        // Stops at the end of the text or at a byte with a replacement, leaving that replacement
        // and its length for the append below.
        while (*p != '\0' && (pReplacement = s_bytes.Replacement(BYTE(*p), nLength)) == nullptr)
            ++p;
        // The pending run is copied before the end test, or the text after the last replaced byte
        // would be lost.
        if (p != pRun)
            strOut.Append(pRun, int(p - pRun));
        if (*p == '\0')
            return strOut;
        strOut.Append(pReplacement, nLength);
        ++p;
    }
}
