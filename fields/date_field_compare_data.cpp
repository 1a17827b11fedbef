/*
 * Sorts records by date through a store of packed integer keys, one per record. AllocSortKeys must
 * come first; SetSortKey then fills the positions, CompareSortKeys or SortBySortKeys reads them,
 * and FreeSortKeys drops the store. CDateSortKeys starts with 16-bit keys and changes the whole
 * store to 32-bit keys when a date does not fit. The store belongs to one compare object and is
 * neither cloned nor written to an archive.
 */
#include "fields/date_field_compare_data.h"

#include "fields/field_family_errors.h"
#include "fields/field_family_support.h"
#include "storage/ent.h"

IMPLEMENT_DYNCREATE(CDateFieldCompareData, CFieldCompareData)

int CDateFieldCompareData::s_nBaseYearOverride = 0;

namespace {

constexpr BYTE kMagic = 0x91;
constexpr BYTE kVersion = 0;
// The largest span whose keys fit in a WORD: 31 December of year 156 gives (156 * 13 + 12) * 32 +
// 32 = 65312. The same day a year later would give 65728, above 65535.
constexpr int kWindowYears = 156;

WORD CompactKey(const CDate& date, int nBaseYear)
{
    // Month and day may be 0 in a partial date, hence 13 months and 32 days. With base year 1925,
    // 15 March 1999 gives (74 * 13 + 3) * 32 + 15 + 1 = 30896. The added 1 keeps 0 free for "no
    // key".
    return WORD(((date.m_nYear - nBaseYear) * 13 + date.m_nMonth) * 32 + date.m_nDay + 1);
}

DWORD WideKey(const CDate& date)
{
    // Year, month and day take separate bytes, so 15 March 1999 gives 0x07CF0310, the last byte
    // being the day plus 1.
    return DWORD(date.m_nYear) * 65536u + DWORD(date.m_nMonth & 0xFF) * 256u + DWORD(date.m_nDay & 0xFF) + 1u;
}

int CompareDates(const CDate& a, const CDate& b)
{
    if (a.m_nYear != b.m_nYear)
        return a.m_nYear < b.m_nYear ? -1 : 1;
    if (a.m_nMonth != b.m_nMonth)
        return a.m_nMonth < b.m_nMonth ? -1 : 1;
    if (a.m_nDay != b.m_nDay)
        return a.m_nDay < b.m_nDay ? -1 : 1;
    return 0;
}

} // namespace

CDateSortKeys::CDateSortKeys(int nCount, int nBaseYear) : m_nCount(nCount > 0 ? nCount : 0), m_nBaseYear(nBaseYear) {}

CDate CDateSortKeys::DecodeCompact(WORD nKey, int nBaseYear)
{
    const int d = int(nKey) - 1;
    // Undoes CompactKey: 30896 less 1 is 30895, which splits into 965 and day 15; 965 splits into
    // 74 years and month 3.
    return CDate((d / 32) / 13 + nBaseYear, (d / 32) % 13, d % 32);
}

CDate CDateSortKeys::DecodeWide(DWORD nKey)
{
    const DWORD d = nKey - 1;
    return CDate(int(d / 65536), int((d / 256) % 256), int(d % 256));
}

// Positions outside the store are ignored. Once the store is wide it stays wide, so at most one of
// the two arrays is in use.
void CDateSortKeys::SetKey(int nPosition, const CDate& date)
{
    if (nPosition < 0 || nPosition >= m_nCount)
        return;
    const size_t p = size_t(nPosition);
    if (!m_wide.empty()) {
        m_wide[p] = WideKey(date);
        return;
    }
    // A stored year that is not a calendar year (a damaged record) is kept out of
    // the compact form as well.
    if (date.m_nYear >= m_nBaseYear && date.m_nYear <= m_nBaseYear + kWindowYears && date.m_nMonth >= 0 &&
        date.m_nMonth <= 12 && date.m_nDay >= 0 && date.m_nDay <= 31) {
        // The array is created at the first key, so a store that goes wide at once never allocates
        // the compact one.
        if (m_compact.empty())
            m_compact.assign(size_t(m_nCount), 0);
        m_compact[p] = CompactKey(date, m_nBaseYear);
        return;
    }
    m_wide.assign(size_t(m_nCount), 0);
    for (size_t i = 0; i < m_compact.size(); ++i) {
        // Positions without a key stay 0; converting them would turn them into stored dates.
        if (m_compact[i] != 0)
            m_wide[i] = WideKey(DecodeCompact(m_compact[i], m_nBaseYear));
    }
    // Swapping with an empty vector releases the memory, which clear() need not do.
    std::vector<WORD>().swap(m_compact);
    m_wide[p] = WideKey(date);
}

CDate CDateSortKeys::Decode(int nPosition) const
{
    const size_t p = size_t(nPosition);
    if (!m_wide.empty())
        return DecodeWide(m_wide[p]);
    if (!m_compact.empty())
        return DecodeCompact(m_compact[p], m_nBaseYear);
    return DecodeWide(0);
}

int CDateSortKeys::Compare(int a, int b) const
{
    if (a < 0 || b < 0 || a >= m_nCount || b >= m_nCount)
        return 0;
    return CompareDates(Decode(a), Decode(b));
}

int64_t CDateSortKeys::GetOrderKey(int nPosition) const
{
    if (nPosition < 0 || nPosition >= m_nCount)
        return 0;
    const CDate date = Decode(nPosition);
    return int64_t(date.m_nYear) * 65536 + int64_t(date.m_nMonth & 0xFF) * 256 + int64_t(date.m_nDay & 0xFF);
}

CDateFieldCompareData::CDateFieldCompareData() = default;

CDateFieldCompareData::CDateFieldCompareData(EField nField, BOOL bAscending) : CFieldCompareData(nField, bAscending) {}

CDateFieldCompareData::~CDateFieldCompareData() { delete m_pKeys; }

// The copy starts without a key store, so two objects never delete the same one.
CCloneableObject* CDateFieldCompareData::Clone() const { return new CDateFieldCompareData(m_nField, m_bAscending); }

BOOL CDateFieldCompareData::IsEqual(const CCloneableObject* pOther) const
{
    const CDateFieldCompareData* o = dynamic_cast<const CDateFieldCompareData*>(pOther);
    return o != nullptr && o->m_nField == m_nField && IsSameOrder(o);
}

void CDateFieldCompareData::AllocSortKeys(int nRecords)
{
    // A repeated call drops the earlier store together with its keys.
    delete m_pKeys;
    int nBaseYear = s_nBaseYearOverride;
    if (nBaseYear == 0) {
        CDate today;
        today.SetToday();
        // In 2025 the base year is 1925, so compact keys reach from 1925 to 2081.
        nBaseYear = today.m_nYear - 100;
    }
    m_pKeys = new CDateSortKeys(nRecords, nBaseYear);
}

void CDateFieldCompareData::SetSortKey(int nKey, const CEnt* pEnt, int nWhich)
{
    SetSortKeyDate(nKey, pEnt != nullptr ? pEnt->GetDateField(m_nField, nWhich) : CDate());
}

void CDateFieldCompareData::SetSortKeyDate(int nKey, const CDate& date)
{
    if (m_pKeys != nullptr)
        m_pKeys->SetKey(nKey, date);
}

int CDateFieldCompareData::CompareSortKeys(int i, int j) const
{
    if (m_pKeys == nullptr)
        return 0;
    const int r = m_pKeys->Compare(i, j);
    // Only the sign is turned for descending order; the stored keys are the same for both
    // directions.
    return m_bAscending ? r : -r;
}

void CDateFieldCompareData::SortBySortKeys(std::vector<DWORD>& numbers) const
{
    if (m_pKeys == nullptr)
        return;
    // Each number is taken as a position in the key store, and its date becomes one integer, so
    // the sort need not compare dates part by part.
    SortNumbersByOrderKeys(numbers, m_bAscending, [this](DWORD n) { return m_pKeys->GetOrderKey(int(n)); });
}

void CDateFieldCompareData::FreeSortKeys()
{
    delete m_pKeys;
    m_pKeys = nullptr;
}

void CDateFieldCompareData::Serialize(CArchive& ar)
{
    SerializeBase(ar);
    if (ar.IsStoring())
        StoreFamilyHeader(ar, kMagic, kVersion);
    else
        LoadFamilyHeader(ar, kMagic, kVersion, IDS_DATE_FIELD_COMPARE_EXPECTED, IDS_UNSUPPORTED_DATE_FIELD_COMPARE);
}
