/*
 * Holds a comparison kind and a date, either of which may come from text, an archive or a field
 * value. A date may be partial: month 0 or day 0 leaves that part open, and year 0 stands for no
 * date. MakeIndexKey turns the condition into bounds for an ordered search and widens them so that
 * partial dates are not missed. Text and archive loading clear the kind and the date first, and
 * read a new date into a local before storing it.
 */
#include "fields/date_field_match_data.h"

#include "fields/canonical_text.h"
#include "fields/date_field_compare_data.h"
#include "fields/date_field_val.h"
#include "fields/field_family_errors.h"
#include "fields/field_family_support.h"
#include "foundation/date_format.h"
#include "foundation/number_text.h"
#include "foundation/prompt_exception.h"
#include "storage/archive_checksum.h"

IMPLEMENT_DYNCREATE(CDateFieldMatchData, CFieldMatchData)

namespace {

constexpr BYTE kMagic = 0x92;
constexpr BYTE kVersion = 1;

// The first and the last full-order date that compare partially equal to `date`.
CDate LowestPartialMatch(const CDate& date) { return CDate(date.m_nYear, 0, 0); }

// Open parts are raised to their maximum: 1999 gives 31 December 1999 and March 1999 gives 31
// March 1999, whereas 15 March 1999 stays as it is. Day 31 is used for every month, as it only has
// to sort last.
CDate HighestPartialMatch(const CDate& date)
{
    return CDate(date.m_nYear, date.m_nMonth != 0 ? date.m_nMonth : 12,
                 date.m_nMonth != 0 && date.m_nDay != 0 ? date.m_nDay : 31);
}

} // namespace

CDateFieldMatchData::CDateFieldMatchData() : m_nKind(0) {}

CDateFieldMatchData::CDateFieldMatchData(EField nField, int nMode, int nKind, const CDate& date)
    : CFieldMatchData(nField, nMode), m_nKind(nKind), m_date(date)
{}

CCloneableObject* CDateFieldMatchData::Clone() const
{
    return new CDateFieldMatchData(m_nField, m_nMode, m_nKind, m_date);
}

BOOL CDateFieldMatchData::IsEqual(const CCloneableObject* pOther) const
{
    const CDateFieldMatchData* o = dynamic_cast<const CDateFieldMatchData*>(pOther);
    return o != nullptr && o->m_nField == m_nField && o->m_nMode == m_nMode && o->m_nKind == m_nKind &&
           o->m_date == m_date;
}

// Without a usable value only the mode changes; the old kind and date remain and still count in
// IsEqual.
void CDateFieldMatchData::CopyFrom(const CFieldVal* pValue)
{
    const CDateFieldVal* v = dynamic_cast<const CDateFieldVal*>(pValue);
    if (v == nullptr || v->IsNotSet()) {
        m_nMode = MATCH_MODE_NOT_SET;
        return;
    }
    m_nMode = MATCH_MODE_VALUE;
    m_nKind = KIND_EQUAL;
    m_date = v->m_value;
}

BOOL CDateFieldMatchData::MakeIndexKey(CFieldCompareData** ppKey, CFieldVal** ppLow, CFieldVal** ppHigh) const
{
    // Other modes have no date to take bounds from, so the base class answers.
    if (m_nMode != MATCH_MODE_VALUE)
        return CFieldMatchData::MakeIndexKey(ppKey, ppLow, ppHigh);
    CDateFieldVal* pBound = new CDateFieldVal(m_nField);
    pBound->SetDate(m_date);
    if (!HandOutKindIndexKey(m_nKind, pBound, CreateCompareData(), ppKey, ppLow, ppHigh))
        return FALSE;
    // Without a year there is no partially equal run to widen to, so the bounds stay as handed
    // out.
    if (m_date.m_nYear == 0)
        return TRUE;
    // The condition's date itself as a bound would leave out the dates that compare
    // partially equal to it but sort on the other side of it (the year 1999 alone
    // before 1 March 1999, 15 March 1999 after March 1999): widen the inclusive bounds
    // to the whole partially equal run. "earlier than" and "later than" keep the date,
    // as partially smaller or greater dates are smaller or greater in full order too.
    if (*ppLow != nullptr && m_nKind != KIND_GREATER)
        static_cast<CDateFieldVal*>(*ppLow)->SetDate(LowestPartialMatch(m_date));
    // With both bounds widened, March 1999 searches from 1999 alone to 31 March 1999. That range
    // also takes in 10 February 1999, so lying within the bounds does not prove that a date meets
    // the condition.
    if (*ppHigh != nullptr && m_nKind != KIND_LESS)
        static_cast<CDateFieldVal*>(*ppHigh)->SetDate(HighestPartialMatch(m_date));
    return TRUE;
}

BOOL CDateFieldMatchData::MatchesVaryingValues() const
{
    if (m_nMode == MATCH_MODE_VALUE)
        return m_nKind != KIND_EQUAL;
    return CFieldMatchData::MatchesVaryingValues();
}

CFieldCompareData* CDateFieldMatchData::CreateCompareData() const { return new CDateFieldCompareData(m_nField, TRUE); }

CString CDateFieldMatchData::SaveToString() const
{
    CStringArray items;
    items.Add(FormatIntText(m_nKind));
    items.Add(m_date.ToKeyText());
    return SaveFamilyCondition(*this, items);
}

BOOL CDateFieldMatchData::LoadFromString(LPCTSTR pszText)
{
    // Cleared before parsing, so a text that is refused does not leave the former kind and date
    // behind.
    m_nKind = 0;
    m_date.SetEmpty();
    CStringArray items;
    if (!LoadFamilyCondition(*this, pszText, 2, items))
        return FALSE;
    int nKind = 0;
    if (!ParseInt(items.GetAt(0), &nKind) || nKind < 0 || nKind > 5)
        return FALSE;
    m_nKind = nKind;
    CDate date;
    // Parsed into a local, so when the date text is refused m_date stays empty, although the kind
    // has already been taken over.
    if (!date.FromKeyText(items.GetAt(1)))
        return FALSE;
    m_date = date;
    return TRUE;
}

CString CDateFieldMatchData::GetDescription() const
{
    if (m_nMode != MATCH_MODE_VALUE)
        return GetMatchModeText(m_nMode);
    // A comparison without a date has nothing to describe and gives an empty text, not the kind's
    // words alone.
    if (m_date.m_nYear == 0)
        return CString();
    const CString strDate = FormatDate(m_date, g_strOutputDateFormat);
    const CString strKind = GetComparisonKindText(m_nKind, KIND_WORDS_TIME);
    // A kind without words gives the bare date, with no leading space.
    return strKind.IsEmpty() ? strDate : strKind + " " + strDate;
}

void CDateFieldMatchData::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        m_nKind = 0;
        m_date.SetEmpty();
    }
    SerializeBase(ar);
    if (ar.IsStoring()) {
        StoreFamilyHeader(ar, kMagic, kVersion);
        ArWriteByte(ar, BYTE(m_nKind));
        ArWriteByte(ar, 0);
        // The year alone decides whether a date is present. 15 March 1999 is written as 1, then
        // the word 1999 and the bytes 3 and 15; an empty date ends after a 0.
        ArWriteByte(ar, m_date.m_nYear != 0 ? 1 : 0);
        if (m_date.m_nYear != 0) {
            ArWriteWord(ar, WORD(m_date.m_nYear));
            ArWriteByte(ar, BYTE(m_date.m_nMonth));
            ArWriteByte(ar, BYTE(m_date.m_nDay));
        }
        return;
    }
    const BYTE nVersion =
        LoadFamilyHeader(ar, kMagic, kVersion, IDS_DATE_FIELD_MATCH_EXPECTED, IDS_UNSUPPORTED_DATE_FIELD_MATCH);
    const BYTE nKind = ArReadByte(ar);
    // Version 0 has no presence byte and goes straight on to the date, so the flag starts as TRUE.
    BOOL bPresent = TRUE;
    if (nVersion >= 1) {
        if (ArReadByte(ar) != 0)
            ThrowPromptException(IDS_CORRUPT_FILE_DATE_EXPECTED, 0);
        const BYTE nPresent = ArReadByte(ar);
        if (nPresent > 1)
            ThrowPromptException(IDS_CORRUPT_FILE_DATE_EXPECTED, 1);
        bPresent = nPresent == 1;
    }
    CDate date;
    if (bPresent) {
        date.m_nYear = ArReadWord(ar);
        date.m_nMonth = ArReadByte(ar);
        date.m_nDay = ArReadByte(ar);
        // Parts outside the calendar would reach the date texts and keys.
        if (date.m_nMonth > 12 || date.m_nDay > 31 || (date.m_nMonth == 0 && date.m_nDay != 0))
            ThrowPromptException(IDS_CORRUPT_FILE_DATE_EXPECTED, 2);
        // Any month or day stored with year 0 is dropped, so that all absent dates look the same
        // to IsEqual.
        if (date.m_nYear == 0)
            date.SetEmpty();
    }
    // Reached only when everything has been read and checked; an exception before this leaves the
    // kind at 0 and the date empty.
    m_nKind = nKind;
    m_date = date;
}
