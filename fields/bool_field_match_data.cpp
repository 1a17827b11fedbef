/*
 * Tests, describes and stores a condition on a flag, made up of the base class's mode and a
 * setting of its own. A flag value being matched asks AcceptsSetting, while MakeIndexKey expresses
 * the same condition as a low and a high value under a sort key. The condition travels as text
 * through SaveToString and LoadFromString, and in binary through Serialize.
 */
#include "fields/bool_field_match_data.h"

#include "fields/bool_field_compare_data.h"
#include "fields/bool_field_val.h"
#include "fields/field_family_errors.h"
#include "fields/field_family_support.h"
#include "foundation/colour_codes.h"
#include "storage/archive_checksum.h"

IMPLEMENT_DYNCREATE(CBOOLFieldMatchData, CFieldMatchData)

namespace {
constexpr BYTE kMagic = 0x8B;
constexpr BYTE kVersion = 0;
constexpr int kEitherSetting = 2;
} // namespace

CBOOLFieldMatchData::CBOOLFieldMatchData() : m_nSetting(0) {}

CBOOLFieldMatchData::CBOOLFieldMatchData(EField nField, int nMode, int nSetting)
    : CFieldMatchData(nField, nMode), m_nSetting(nSetting)
{}

CCloneableObject* CBOOLFieldMatchData::Clone() const { return new CBOOLFieldMatchData(m_nField, m_nMode, m_nSetting); }

BOOL CBOOLFieldMatchData::IsEqual(const CCloneableObject* pOther) const
{
    const CBOOLFieldMatchData* o = dynamic_cast<const CBOOLFieldMatchData*>(pOther);
    // The setting counts in every mode, so two not-set conditions with settings 0 and 1 are
    // unequal.
    return o != nullptr && o->m_nField == m_nField && o->m_nMode == m_nMode && o->m_nSetting == m_nSetting;
}

BOOL CBOOLFieldMatchData::AcceptsSetting(BOOL bSetting) const
{
    if (m_nSetting == kEitherSetting)
        return TRUE;
    // Any setting other than 0 and 2 acts as TRUE here.
    return bSetting ? m_nSetting != 0 : m_nSetting == 0;
}

void CBOOLFieldMatchData::CopyFrom(const CFieldVal* pValue)
{
    const CBOOLFieldVal* v = dynamic_cast<const CBOOLFieldVal*>(pValue);
    if (v == nullptr || v->IsNotSet()) {
        // m_nSetting keeps its old value, which GetDescription and MakeIndexKey do not read in
        // this mode.
        m_nMode = MATCH_MODE_NOT_SET;
        return;
    }
    m_nMode = MATCH_MODE_VALUE;
    m_nSetting = v->m_value ? 1 : 0;
}

BOOL CBOOLFieldMatchData::MakeIndexKey(CFieldCompareData** ppKey, CFieldVal** ppLow, CFieldVal** ppHigh) const
{
    if (m_nMode != MATCH_MODE_VALUE)
        return CFieldMatchData::MakeIndexKey(ppKey, ppLow, ppHigh);
    // Setting 0 gives FALSE to FALSE, 1 gives TRUE to TRUE and 2 gives FALSE to TRUE. The two
    // values and the key are new objects handed out through the pointers, and this condition keeps
    // no hold on them.
    CBOOLFieldVal* pLow = new CBOOLFieldVal(m_nField);
    CBOOLFieldVal* pHigh = new CBOOLFieldVal(m_nField);
    // Either setting runs from FALSE to TRUE.
    pLow->SetValue(m_nSetting != 0 && m_nSetting != kEitherSetting);
    pHigh->SetValue(m_nSetting != 0);
    *ppLow = pLow;
    *ppHigh = pHigh;
    *ppKey = CreateCompareData();
    return TRUE;
}

// Ascending, to agree with the low-to-high range MakeIndexKey builds.
CFieldCompareData* CBOOLFieldMatchData::CreateCompareData() const { return new CBOOLFieldCompareData(m_nField, TRUE); }

CString CBOOLFieldMatchData::SaveToString() const
{
    CStringArray items;
    items.Add(TriStateToLetter(m_nSetting));
    return SaveFamilyCondition(*this, items);
}

BOOL CBOOLFieldMatchData::LoadFromString(LPCTSTR pszText)
{
    // Cleared first, so that a text that fails to load leaves 0 and not the previous setting.
    m_nSetting = 0;
    CStringArray items;
    if (!LoadFamilyCondition(*this, pszText, 1, items))
        return FALSE;
    // Parsed into a local, so m_nSetting changes only once the letter has been accepted.
    int nSetting = 0;
    if (!ParseTriState(items.GetAt(0), &nSetting))
        return FALSE;
    m_nSetting = nSetting;
    return TRUE;
}

CString CBOOLFieldMatchData::GetDescription() const
{
    if (m_nMode != MATCH_MODE_VALUE)
        return GetMatchModeText(m_nMode);
    if (m_nSetting == kEitherSetting)
        return CString("matches either setting");
    // With no register at hand the words are looked up with a null context; a word "&Yes" for
    // setting 1 comes out as "yes".
    CString strWord =
        CBOOLFieldVal::GetPlainWord(CBOOLFieldVal::GetSettingWords(nullptr, m_nField), m_nSetting != 0 ? 1 : 0);
    strWord.MakeLower();
    return strWord;
}

void CBOOLFieldMatchData::Serialize(CArchive& ar)
{
    // Cleared before anything is read, so a load that throws partway does not leave the old
    // setting behind.
    if (ar.IsLoading())
        m_nSetting = 0;
    // Storing and loading must keep the same order: base part, header, then the setting byte.
    SerializeBase(ar);
    if (ar.IsStoring()) {
        StoreFamilyHeader(ar, kMagic, kVersion);
        ArWriteByte(ar, BYTE(m_nSetting));
        return;
    }
    LoadFamilyHeader(ar, kMagic, kVersion, IDS_BOOL_FIELD_MATCH_EXPECTED, IDS_UNSUPPORTED_BOOL_FIELD_MATCH);
    m_nSetting = ArReadByte(ar);
}
