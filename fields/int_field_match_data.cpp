/*
 * Holds a condition on a count field, which CIntFieldVal::Matches evaluates by comparing its own
 * number with the one kept here. The kind and number matter only in mode MATCH_MODE_VALUE; the
 * other modes are left to the base class or to shared texts. The condition can be built from a
 * value, turned into an index key, or saved and loaded as text or in an archive.
 */
#include "fields/int_field_match_data.h"

#include "fields/canonical_text.h"
#include "fields/field_family_errors.h"
#include "fields/field_family_support.h"
#include "fields/int_field_compare_data.h"
#include "fields/int_field_val.h"
#include "foundation/number_text.h"
#include "storage/archive_checksum.h"

IMPLEMENT_DYNCREATE(CIntFieldMatchData, CFieldMatchData)

namespace {
constexpr BYTE kMagic = 0xA3;
constexpr BYTE kVersion = 0;
} // namespace

CIntFieldMatchData::CIntFieldMatchData() : m_nKind(0), m_nNumber(0) {}

CIntFieldMatchData::CIntFieldMatchData(EField nField, int nMode, int nKind, int nNumber)
    : CFieldMatchData(nField, nMode), m_nKind(nKind), m_nNumber(nNumber)
{}

CCloneableObject* CIntFieldMatchData::Clone() const
{
    return new CIntFieldMatchData(m_nField, m_nMode, m_nKind, m_nNumber);
}

BOOL CIntFieldMatchData::IsEqual(const CCloneableObject* pOther) const
{
    const CIntFieldMatchData* o = dynamic_cast<const CIntFieldMatchData*>(pOther);
    return o != nullptr && o->m_nField == m_nField && o->m_nMode == m_nMode && o->m_nKind == m_nKind &&
           o->m_nNumber == m_nNumber;
}

// Null, a value of another family and a value that is not set all give the not-set mode, with the
// kind and number left as they were. A set 5 gives "equal to 5".
void CIntFieldMatchData::CopyFrom(const CFieldVal* pValue)
{
    const CIntFieldVal* v = dynamic_cast<const CIntFieldVal*>(pValue);
    if (v == nullptr || v->IsNotSet()) {
        m_nMode = MATCH_MODE_NOT_SET;
        return;
    }
    m_nMode = MATCH_MODE_VALUE;
    m_nKind = KIND_EQUAL;
    m_nNumber = v->m_value;
}

BOOL CIntFieldMatchData::MakeIndexKey(CFieldCompareData** ppKey, CFieldVal** ppLow, CFieldVal** ppHigh) const
{
    if (m_nMode != MATCH_MODE_VALUE)
        return CFieldMatchData::MakeIndexKey(ppKey, ppLow, ppHigh);
    // The number becomes a field value to serve as the bound of the index search. SetNumber marks
    // it not set if the number is out of range.
    CIntFieldVal* pBound = new CIntFieldVal(m_nField);
    pBound->SetNumber(m_nNumber);
    return HandOutKindIndexKey(m_nKind, pBound, CreateCompareData(), ppKey, ppLow, ppHigh);
}

BOOL CIntFieldMatchData::MatchesVaryingValues() const
{
    // Equality admits a single number, so the values found cannot differ; with the other kinds
    // they can.
    if (m_nMode == MATCH_MODE_VALUE)
        return m_nKind != KIND_EQUAL;
    return CFieldMatchData::MatchesVaryingValues();
}

// The key is ascending whatever order a list is shown in, since it serves the condition and not a
// display.
CFieldCompareData* CIntFieldMatchData::CreateCompareData() const { return new CIntFieldCompareData(m_nField, TRUE); }

CString CIntFieldMatchData::SaveToString() const
{
    CStringArray items;
    items.Add(FormatIntText(m_nKind));
    items.Add(FormatIntText(m_nNumber));
    return SaveFamilyCondition(*this, items);
}

BOOL CIntFieldMatchData::LoadFromString(LPCTSTR pszText)
{
    // Cleared first so that a text that cannot be read leaves no kind or number of the earlier
    // condition behind.
    m_nKind = 0;
    m_nNumber = 0;
    CStringArray items;
    if (!LoadFamilyCondition(*this, pszText, 2, items))
        return FALSE;
    int nKind = 0, nNumber = 0;
    // Kinds run from 0 to 5. The kind is stored before the number is parsed, so kind 3 followed by
    // an unreadable number returns FALSE with m_nKind 3 and m_nNumber 0.
    if (!ParseInt(items.GetAt(0), &nKind) || nKind < 0 || nKind > 5)
        return FALSE;
    m_nKind = nKind;
    if (!ParseInt(items.GetAt(1), &nNumber))
        return FALSE;
    m_nNumber = nNumber;
    return TRUE;
}

CString CIntFieldMatchData::GetDescription() const
{
    if (m_nMode != MATCH_MODE_VALUE)
        return GetMatchModeText(m_nMode);
    // A number outside the count range has no description, so the result is empty.
    if (!CIntFieldVal::IsInRange(m_nNumber))
        return CString();
    return GetComparisonKindText(m_nKind, KIND_WORDS_NUMBER) + " " + FormatCountAndTotal(0, m_nNumber, -1);
}

void CIntFieldMatchData::Serialize(CArchive& ar)
{
    // Reset before the base part is read, so a load that breaks off early does not keep the old
    // condition's kind and number.
    if (ar.IsLoading()) {
        m_nKind = 0;
        m_nNumber = 0;
    }
    SerializeBase(ar);
    if (ar.IsStoring()) {
        StoreFamilyHeader(ar, kMagic, kVersion);
        ArWriteByte(ar, BYTE(m_nKind));
        // A negative number is stored as its 32-bit pattern, -1 as 0xFFFFFFFF, and the cast to int
        // on loading brings it back.
        ArWriteDWord(ar, DWORD(m_nNumber));
        return;
    }
    LoadFamilyHeader(ar, kMagic, kVersion, IDS_INT_FIELD_MATCH_EXPECTED, IDS_UNSUPPORTED_INT_FIELD_MATCH);
    // Both items are read before either member changes, so a break between them cannot leave a new
    // kind with an old number.
    const BYTE nKind = ArReadByte(ar);
    const DWORD nNumber = ArReadDWord(ar);
    m_nKind = nKind;
    m_nNumber = int(nNumber);
}
