/*
 * Tests nothing itself: it holds a pattern, its match flags and a mode, and turns them into the
 * forms other code needs, namely index ranges, sort keys, text, a description and archive data.
 * Pattern and flags count in the mode MATCH_MODE_VALUE; in other modes the index range and the
 * description come from shared or base code. GetIndexKeyFlags decides whether an index can serve
 * the condition, and MakeIndexKey builds the range from its answer. Saving and loading, as text
 * and in the archive, mirror each other and must keep the same order of parts.
 */
#include "fields/text_field_match_data.h"

#include "fields/field_family_errors.h"
#include "fields/field_family_support.h"
#include "fields/text_field_compare_data.h"
#include "fields/text_field_val.h"
#include "foundation/text_utilities.h"
#include "storage/archive_checksum.h"

IMPLEMENT_DYNCREATE(CTextFieldMatchData, CFieldMatchData)

namespace {

constexpr BYTE kMagic = 0x89;
constexpr BYTE kVersion = 1;

// The comparison flags of a sort key that orders texts the way the kind matches them.
int CompareFlagsOfKind(int nKind)
{
    // A "contains" condition falls into the default and gets the prefix order. GetIndexKeyFlags
    // rejects that kind beforehand, so it reaches this point through CreateCompareData alone.
    switch (nKind) {
        case TEXT_MATCH_EXACT: return TEXT_COMPARE_WHOLE;
        case TEXT_MATCH_RIGHT: return TEXT_COMPARE_SUFFIX;
        default: return TEXT_COMPARE_PREFIX;
    }
}

} // namespace

CTextFieldMatchData::CTextFieldMatchData() : m_nFlags(TEXT_MATCH_LEFT | TEXT_MATCH_IGNORE_CASE) {}

CTextFieldMatchData::CTextFieldMatchData(EField nField, int nMode, int nFlags, LPCTSTR pszPattern)
    : CFieldMatchData(nField, nMode), m_strPattern(pszPattern != nullptr ? pszPattern : ""), m_nFlags(nFlags)
{}

CCloneableObject* CTextFieldMatchData::Clone() const
{
    return new CTextFieldMatchData(m_nField, m_nMode, m_nFlags, m_strPattern);
}

BOOL CTextFieldMatchData::IsEqual(const CCloneableObject* pOther) const
{
    // The cast gives null for a null pointer or another type, which then counts as unequal.
    // Patterns differing in case are unequal even when both conditions ignore case.
    const CTextFieldMatchData* o = dynamic_cast<const CTextFieldMatchData*>(pOther);
    return o != nullptr && o->m_nField == m_nField && o->m_nMode == m_nMode && o->m_nFlags == m_nFlags &&
           o->m_strPattern == m_strPattern;
}

void CTextFieldMatchData::CopyFrom(const CFieldVal* pValue)
{
    const CTextFieldVal* v = dynamic_cast<const CTextFieldVal*>(pValue);
    if (v == nullptr || v->IsNotSet()) {
        m_nMode = MATCH_MODE_NOT_SET;
        return;
    }
    m_nMode = MATCH_MODE_VALUE;
    // The exact kind is needed for the condition to stand for this value: a left match on "Red"
    // would also admit "Redwood".
    m_nFlags = TEXT_MATCH_EXACT | TEXT_MATCH_IGNORE_CASE;
    m_strPattern = v->m_value;
}

BOOL CTextFieldMatchData::MakeIndexKey(CFieldCompareData** ppKey, CFieldVal** ppLow, CFieldVal** ppHigh) const
{
    int nFlags = 0;
    if (!GetIndexKeyFlags(nFlags))
        return CFieldMatchData::MakeIndexKey(ppKey, ppLow, ppHigh);
    // Both ends hold the same text because the key's flags make the admitted texts compare equal
    // to it: for a left match on "Red", "Redwood" ranks equal to both. The caller receives three
    // separate new objects.
    CTextFieldVal* pLow = new CTextFieldVal(m_nField);
    pLow->SetText(m_strPattern);
    *ppLow = pLow;
    *ppHigh = static_cast<CFieldVal*>(pLow->Clone());
    *ppKey = new CTextFieldCompareData(m_nField, TRUE, nFlags);
    return TRUE;
}

BOOL CTextFieldMatchData::GetIndexKeyFlags(int& nFlags) const
{
    const int nKind = m_nFlags & TEXT_MATCH_KIND_MASK;
    // Sort keys always fold case, and no run of an index holds the texts that merely
    // contain the pattern.
    if (m_nMode != MATCH_MODE_VALUE || !(m_nFlags & TEXT_MATCH_IGNORE_CASE) || nKind == TEXT_MATCH_CONTAINS)
        return FALSE;
    // Flags 4 (exact) give 0, 5 (left) give 8 and 6 (right) give 24. On FALSE, nFlags is left as
    // it was.
    nFlags = CompareFlagsOfKind(nKind);
    return TRUE;
}

BOOL CTextFieldMatchData::MatchesVaryingValues() const
{
    if (m_nMode == MATCH_MODE_VALUE)
        return !((m_nFlags & TEXT_MATCH_KIND_MASK) == TEXT_MATCH_EXACT && !(m_nFlags & TEXT_MATCH_IGNORE_CASE));
    return CFieldMatchData::MatchesVaryingValues();
}

CFieldCompareData* CTextFieldMatchData::CreateCompareData() const
{
    return new CTextFieldCompareData(m_nField, TRUE, CompareFlagsOfKind(m_nFlags & TEXT_MATCH_KIND_MASK));
}

CString CTextFieldMatchData::SaveToString() const
{
    CStringArray items;
    CString strFlags;
    // Written as an unsigned decimal, so that ParseUInt can read it back; a left match ignoring
    // case is "5". LoadFromString expects the flags first and the pattern second.
    strFlags.Format("%u", unsigned(m_nFlags));
    items.Add(strFlags);
    items.Add(m_strPattern);
    return SaveFamilyCondition(*this, items);
}

BOOL CTextFieldMatchData::LoadFromString(LPCTSTR pszText)
{
    // Reset before parsing, so a text that fails leaves the default flags and an empty pattern,
    // not the previous ones.
    m_nFlags = TEXT_MATCH_LEFT | TEXT_MATCH_IGNORE_CASE;
    m_strPattern.Empty();
    CStringArray items;
    if (!LoadFamilyCondition(*this, pszText, 2, items))
        return FALSE;
    UINT nFlags = 0;
    if (!ParseUInt(items.GetAt(0), &nFlags))
        return FALSE;
    m_nFlags = int(nFlags);
    m_strPattern = items.GetAt(1);
    return TRUE;
}

CString CTextFieldMatchData::GetDescription() const
{
    if (m_nMode != MATCH_MODE_VALUE)
        return GetMatchModeText(m_nMode);
    // Indexed by the kind, so the order must follow the values 0 to 3; the mask keeps the index in
    // range. Flags 1 with the pattern Red give: left matches 'Red', case sensitive.
    static const char* const kKinds[] = {"matches ", "left matches ", "right matches ", "contains "};
    CString strText = kKinds[m_nFlags & TEXT_MATCH_KIND_MASK];
    strText += "'" + m_strPattern + "'";
    if (!(m_nFlags & TEXT_MATCH_IGNORE_CASE))
        strText += ", case sensitive";
    return strText;
}

void CTextFieldMatchData::Serialize(CArchive& ar)
{
    // Cleared first and assigned at the very end, so a read that throws midway leaves no old
    // pattern or flags behind.
    if (ar.IsLoading()) {
        m_nFlags = 0;
        m_strPattern.Empty();
    }
    SerializeBase(ar);
    if (ar.IsStoring()) {
        StoreFamilyHeader(ar, kMagic, kVersion);
        ArWriteDWord(ar, DWORD(m_nFlags));
        StoreFamilyString(ar, m_strPattern);
        return;
    }
    const BYTE nVersion =
        LoadFamilyHeader(ar, kMagic, kVersion, IDS_TEXT_FIELD_MATCH_EXPECTED, IDS_UNSUPPORTED_TEXT_FIELD_MATCH);
    int nFlags = int(ArReadDWord(ar));
    const CString strPattern = LoadFamilyString(ar);
    // A version 0 record with flags 1 becomes 5.
    if (nVersion == 0)
        nFlags |= TEXT_MATCH_IGNORE_CASE;
    m_nFlags = nFlags;
    m_strPattern = strPattern;
}
