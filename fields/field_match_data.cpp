#include "fields/field_match_data.h"

#include "fields/field_compare_data.h"
#include "fields/field_family_codes.h"
#include "foundation/number_text.h"
#include "foundation/string_array_codec.h"
#include "storage/archive_checksum.h"
#include "storage/storage_errors.h"


IMPLEMENT_DYNAMIC(CFieldMatchData, CCloneableObject)


namespace {

constexpr BYTE kMatchMagic = 0x88;
constexpr BYTE kMatchVersion = 1;
const CFamilyPtrForm kPointerForm = {0x8F,
                                     0,
                                     IDS_FIELD_MATCH_PREFIX_EXPECTED,
                                     IDS_UNSUPPORTED_FIELD_MATCH_PREFIX,
                                     IDS_FIELD_MATCH_PREFIX_ARRAY,
                                     GetFieldMatchDataClassName,
                                     FindFieldMatchDataCode};
const CFamilyArrayForm kArrayForm = {0x8C, 0, IDS_FIELD_MATCH_ARRAY_EXPECTED, IDS_UNSUPPORTED_FIELD_MATCH_ARRAY};

} // namespace

CFieldMatchData::CFieldMatchData() : m_nField(field_none), m_nMode(MATCH_MODE_NOT_SET) {}

CFieldMatchData::CFieldMatchData(EField nField, int nMode) : m_nField(nField), m_nMode(nMode) {}

CFieldMatchData::~CFieldMatchData() = default;

CCloneableObject* CFieldMatchData::Clone() const { return nullptr; }

BOOL CFieldMatchData::IsEqual(const CCloneableObject*) const { return FALSE; }

BOOL CFieldMatchData::IsConditionOnField(const CFieldCompareData* pKey) const
{
    return pKey != nullptr && pKey->m_nField == m_nField && m_nMode == MATCH_MODE_VALUE;
}

BOOL CFieldMatchData::MakeIndexKey(CFieldCompareData** ppKey, CFieldVal** ppLow, CFieldVal** ppHigh) const
{
    *ppKey = nullptr;
    *ppLow = *ppHigh = nullptr;
    return FALSE;
}

BOOL CFieldMatchData::MatchesVaryingValues() const { return m_nMode == MATCH_MODE_ANY; }

CFieldCompareData* CFieldMatchData::CreateCompareData() const { return nullptr; }

void CFieldMatchData::AppendBaseItems(CStringArray& items) const
{
    CString strField, strMode;
    strField.Format("%d", int(m_nField));
    strMode.Format("%d", m_nMode);
    items.Add("a");
    items.Add(strField);
    items.Add(strMode);
}

BOOL CFieldMatchData::LoadBaseItems(const CStringArray& items)
{
    m_nField = field_none;
    m_nMode = MATCH_MODE_NOT_SET;
    if (items.GetSize() < 3 || items.GetAt(0) != "a")
        return FALSE;
    int nField = 0;
    if (!ParseInt(items.GetAt(1), &nField) || nField < 1 || nField > dummy_end_marker)
        return FALSE;
    m_nField = static_cast<EField>(nField);
    int nMode = 0;
    if (!ParseInt(items.GetAt(2), &nMode))
        return FALSE;
    m_nMode = nMode;
    return TRUE;
}

CString CFieldMatchData::SaveToString() const
{
    CStringArray items;
    AppendBaseItems(items);
    return EncodeStringArray(items);
}

BOOL CFieldMatchData::LoadFromString(LPCTSTR pszText)
{
    m_nField = field_none;
    m_nMode = MATCH_MODE_NOT_SET;
    CStringArray items;
    if (pszText == nullptr || !DecodeStringArray(pszText, items) || items.GetSize() != 3)
        return FALSE;
    return LoadBaseItems(items);
}

void CFieldMatchData::Serialize(CArchive& ar) { SerializeBase(ar); }

void CFieldMatchData::SerializeBase(CArchive& ar)
{
    if (ar.IsStoring()) {
        ArWriteByte(ar, kMatchMagic);
        ArWriteByte(ar, kMatchVersion);
        ArWriteWord(ar, WORD(m_nField));
        ArWriteByte(ar, BYTE(m_nMode));
        return;
    }
    m_nField = field_none;
    m_nMode = MATCH_MODE_NOT_SET;
    if (ArReadByte(ar) != kMatchMagic)
        ThrowPromptException(IDS_FIELD_MATCH_DATA_EXPECTED, 1);
    const BYTE nVersion = ArReadByte(ar);
    if (nVersion > kMatchVersion)
        ThrowPromptException(IDS_UNSUPPORTED_FIELD_MATCH_DATA, 2);
    const WORD nField = ArReadWord(ar);
    // A field outside the table would index every per-field table out of range.
    if (nField > dummy_end_marker)
        ThrowPromptException(IDS_FIELD_MATCH_DATA_EXPECTED, 3);
    const BYTE nModeByte = ArReadByte(ar);
    int nMode;
    if (nVersion == 0)
        nMode = nModeByte != 0 ? MATCH_MODE_NOT_SET : MATCH_MODE_VALUE; // a "not set" flag
    else
        nMode = nModeByte > MATCH_MODE_NOT_SET ? int(MATCH_MODE_VALUE) : int(nModeByte);
    m_nField = static_cast<EField>(nField);
    m_nMode = nMode;
}

EFieldKind CFieldMatchData::GetKind() const { return FIELD_KIND_NONE; }

int CFieldMatchDataArray::FindByField(EField nField) const
{
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if (GetAt(i) != nullptr && GetAt(i)->m_nField == nField)
            return int(i);
    }
    return -1;
}

void SerializeFieldMatchDataPtr(CArchive& ar, CFieldMatchData*& pCondition, BOOL bAllowNull)
{
    if (ar.IsLoading())
        pCondition = nullptr;
    CObject* pObject = SerializeFamilyPtr(ar, pCondition, bAllowNull, kPointerForm, RUNTIME_CLASS(CFieldMatchData));
    pCondition = static_cast<CFieldMatchData*>(pObject);
}

void CFieldMatchDataArray::Serialize(CArchive& ar)
{
    SerializeFamilyArray(ar, *this, kArrayForm, kPointerForm, RUNTIME_CLASS(CFieldMatchData));
}

CString GetMatchModeText(int nMode)
{
    if (nMode == MATCH_MODE_NOT_SET)
        return CString("not set");
    if (nMode == MATCH_MODE_ANY)
        return CString("matches any value");
    return CString();
}

CString SaveTaggedCondition(const CFieldMatchData* pCondition)
{
    const int nCode = FindFieldMatchDataCode(pCondition);
    if (nCode == 0)
        return CString();
    CString strText(TCHAR('B' + nCode - 1));
    strText += pCondition->SaveToString();
    return strText;
}

CFieldMatchData* LoadTaggedCondition(LPCTSTR pszText)
{
    if (pszText == nullptr)
        return nullptr;
    const char chLetter = pszText[0];
    // The dynamic-link family ("H") is written but never read back.
    if (chLetter < 'B' || chLetter > 'I' || chLetter == 'H')
        return nullptr;
    CObject* pObject = CRuntimeClass::CreateObject(GetFieldMatchDataClassName(chLetter - 'B' + 1));
    CFieldMatchData* pCondition = dynamic_cast<CFieldMatchData*>(pObject);
    if (pCondition == nullptr) {
        delete pObject;
        return nullptr;
    }
    if (!pCondition->LoadFromString(pszText + 1)) {
        delete pCondition;
        return nullptr;
    }
    return pCondition;
}
