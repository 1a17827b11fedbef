#include "storage/reg_index.h"

#include "fields/ent_compare_data.h"
#include "fields/ent_config.h"
#include "fields/ent_match_data.h"
#include "fields/field_val.h"
#include "fields/text_field_compare_data.h"
#include "fields/text_field_match_data.h"
#include "fields/text_field_val.h"
#include "foundation/number_text.h"
#include "foundation/prompt_exception.h"
#include "foundation/string_utils.h"
#include "foundation/term_expansion.h"
#include "platform/core/scope_exit.h"
#include "storage/archive_checksum.h"
#include "storage/archive_string.h"
#include "storage/ent.h"
#include "storage/index_rebuild.h"
#include "storage/record_engine_ui.h"
#include "storage/reg.h"
#include "storage/reg_doc_base.h"
#include "storage/reg_errors.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(CRegIndex, CObject)

namespace {

constexpr BYTE kIndexMagic = 0x8D;
constexpr BYTE kIndexVersion = 3;

const char kLengthySearchQuestion[] =
    "This operation will involve searching through %s records, and may therefore take a long time. "
    "Exactly how long depends on the speed of your computer.\n\nMost likely this is because the index "
    "you are searching is not sorted using the same fields(s) as you are searching by.\n\nClick Yes if "
    "you wish to proceed.";

// Orders record numbers by an index's sort order, records equal in every key by their
// numbers (as the rebuild orders them).
void SortByOrder(CRegIndex& index, std::vector<DWORD>& numbers, int nWhich)
{
    std::sort(numbers.begin(), numbers.end());
    CReg* pReg = index.GetRegister();
    int nComparisons = 0;
    std::stable_sort(numbers.begin(), numbers.end(), [&](DWORD a, DWORD b) {
        if (++nComparisons % 200 == 0)
            pReg->TrimRecordCache();
        const CEnt* pA = pReg->GetEnt(a);
        const CEnt* pB = pReg->GetEnt(b);
        if (pA == nullptr || pB == nullptr)
            return pA != nullptr && pB == nullptr;
        return index.GetSortOrder().Compare(*pA, *pB, pReg, -1, nWhich) < 0;
    });
}

// An ascending key over whole texts: records equal in it stand ordered by the next key.
bool IsWholeTextKey(const CFieldCompareData* pKey)
{
    const auto* pTextKey = dynamic_cast<const CTextFieldCompareData*>(pKey);
    return pTextKey != nullptr && pTextKey->m_bAscending &&
           (UINT(pTextKey->m_nFlags) & (CT_LIMITA | CT_LIMITB | CT_FROMEND)) == 0;
}

// Whether the condition asks for one whole, non-empty text in the field (as the key
// matching of imports does), so that the records it admits are equal in that key.
bool HasExactTextCondition(const CEntMatchData& condition, EField nField)
{
    for (INT_PTR c = 0; c < condition.m_conditions.GetSize(); ++c) {
        const auto* pText = dynamic_cast<const CTextFieldMatchData*>(condition.m_conditions[c]);
        if (pText != nullptr && pText->m_nField == nField && pText->m_nMode == MATCH_MODE_VALUE &&
            (pText->m_nFlags & TEXT_MATCH_KIND_MASK) == TEXT_MATCH_EXACT &&
            (pText->m_nFlags & TEXT_MATCH_IGNORE_CASE) != 0 && !pText->m_strPattern.IsEmpty())
            return true;
    }
    return false;
}

// A condition's key and bounds as a search through an index compares them. A plain text
// condition's key is made here, not anew on the heap at every search, and its one bound
// (the pattern) is folded from the text: the bound's value is made only for a probe
// compared in full. Other conditions make theirs.
class CConditionBounds {
public:
    // FALSE when the condition makes no key.
    bool Make(const CFieldMatchData& condition)
    {
        // Only the text condition itself: a derived one may make its key otherwise.
        const auto* pText = typeid(condition) == typeid(CTextFieldMatchData)
                                ? static_cast<const CTextFieldMatchData*>(&condition)
                                : nullptr;
        int nTextFlags = 0;
        if (pText != nullptr && pText->GetIndexKeyFlags(nTextFlags)) {
            m_nField = pText->m_nField;
            m_pPattern = &pText->m_strPattern;
            m_pKey = &m_textKey.emplace(pText->m_nField, TRUE, nTextFlags);
            return true;
        }
        CFieldCompareData* pNewKey = nullptr;
        CFieldVal* pNewLow = nullptr;
        CFieldVal* pNewHigh = nullptr;
        const BOOL bMade = condition.MakeIndexKey(&pNewKey, &pNewLow, &pNewHigh);
        m_pMadeKey.reset(pNewKey);
        m_pMadeLow.reset(pNewLow);
        m_pMadeHigh.reset(pNewHigh);
        m_pKey = pNewKey;
        m_pLow = pNewLow;
        m_pHigh = pNewHigh;
        return bMade && pNewKey != nullptr;
    }

    CFieldCompareData* Key() const { return m_pKey; }
    bool HasBound(bool bHigh) const { return m_pPattern != nullptr || (bHigh ? m_pHigh : m_pLow) != nullptr; }
    // A descending key swaps the ends.
    void SetDescending()
    {
        std::swap(m_pLow, m_pHigh);
        m_pKey->SetAscending(FALSE);
    }

    const CFieldVal* Bound(bool bHigh)
    {
        if (m_pPattern == nullptr)
            return bHigh ? m_pHigh : m_pLow;
        if (!m_textBound) {
            m_textBound.emplace(m_nField);
            m_textBound->SetText(*m_pPattern);
        }
        return &*m_textBound;
    }

    // Folds the bounds of plain text for comparing with the folded copies of the probed
    // keys; one bound for both ends is folded once.
    void FoldBounds(BOOL bKeyTexts)
    {
        const bool bOneBound = m_pPattern != nullptr || m_pHigh == m_pLow;
        m_bLowFolded = bKeyTexts && (m_pPattern != nullptr ? m_low.FoldText(*m_pPattern) : m_low.Fold(m_pLow));
        m_bHighFolded = bOneBound ? m_bLowFolded : bKeyTexts && m_high.Fold(m_pHigh);
        m_pHighFolded = bOneBound ? &m_low : &m_high;
    }
    BOOL IsFolded(bool bHigh) const { return bHigh ? m_bHighFolded : m_bLowFolded; }
    const CIndexKeyTexts::CProbe& Folded(bool bHigh) const { return bHigh ? *m_pHighFolded : m_low; }

private:
    EField m_nField{};
    const CString* m_pPattern = nullptr;
    std::optional<CTextFieldCompareData> m_textKey;
    std::optional<CTextFieldVal> m_textBound;
    std::unique_ptr<CFieldCompareData> m_pMadeKey;
    std::unique_ptr<CFieldVal> m_pMadeLow, m_pMadeHigh;
    CFieldCompareData* m_pKey = nullptr;
    const CFieldVal* m_pLow = nullptr;
    const CFieldVal* m_pHigh = nullptr;
    CIndexKeyTexts::CProbe m_low, m_high;
    const CIndexKeyTexts::CProbe* m_pHighFolded = &m_low;
    BOOL m_bLowFolded = FALSE;
    BOOL m_bHighFolded = FALSE;
};

// Generations of every index: a mark of one index never passes for another's.
std::atomic<uint64_t> g_nIndexGenerations{0};

// The change key of a change whose record's first key holds no folded text: it may be
// any key.
constexpr uint64_t kAnyChangeKey = 0;

// The change key of a record's value of the first sort key. A plain text has its folded
// text's; a value not set or empty matches no whole non-empty text (nor does a missing
// one), and a value of another kind may match anything.
uint64_t ChangeKeyOfValue(const CFieldVal* pValue)
{
    if (pValue != nullptr && typeid(*pValue) != typeid(CTextFieldVal))
        return kAnyChangeKey;
    const bool bText = pValue != nullptr && pValue->IsSet();
    return CIndexKeyTexts::HashFoldedText(bText ? static_cast<const CTextFieldVal*>(pValue)->m_value.GetString() : "");
}

} // namespace

BOOL CRegIndex::s_bUseKeyTexts = TRUE;
BOOL CRegIndex::s_bNarrowByFollowingKeys = TRUE;
void CRegIndex::RememberPosition(DWORD nRecord) const
{
    if (m_pRegister != nullptr && m_pRegister->GetDocument() != nullptr)
        m_pRegister->GetDocument()->RememberIndexPosition(m_pRegister->GetRegisterPosition(), m_strName, nRecord);
}

DWORD CRegIndex::GetRememberedRecord() const
{
    if (m_pRegister == nullptr || m_pRegister->GetDocument() == nullptr)
        return 0x100000;
    return m_pRegister->GetDocument()->GetRememberedIndexPosition(m_pRegister->GetRegisterPosition(), m_strName);
}

CString CRegIndex::FormatLengthySearchQuestion(int nRecords)
{
    CString strText;
    strText.Format(kLengthySearchQuestion, LPCTSTR(FormatCountAndTotal(0, nRecords, -1)));
    return strText;
}

CRegIndex::CRegIndex(CReg* pRegister)
    : m_nLastVisited(0), m_nKindCode(KIND_BUILT_IN), m_pRegister(pRegister),
      m_pSortOrder(std::make_unique<CEntCompareData>()), m_pSubset(std::make_unique<CEntMatchData>()), m_nInternal(0),
      m_bListed(FALSE), m_nDisplaySetting1(-1), m_nDisplaySetting2(-1), m_nAnnotationKind(-1), m_nAnnotationItemSize(0),
      m_nAnnotationPosition(0), m_dwStandardFlags(0), m_nVerifiedPosition(-1)
{
    m_entries.Resize(4, 0, CItemVector::DEFAULT_PAGE_SIZE, TRUE);
    NoteEntriesReplaced();
}

CRegIndex::CRegIndex(LPCTSTR pszName, LPCTSTR pszTitleTemplate, CReg* pRegister, const CEntCompareData& order,
                     const CEntMatchData& subset, WORD nInternal, const CRegIndexColItemArray* pColumns,
                     DWORD dwStandardFlags, int nKindCode)
    : CRegIndex(pRegister)
{
    m_strName = pszName != nullptr ? pszName : "";
    *m_pSortOrder = order;
    *m_pSubset = subset;
    m_nInternal = nInternal;
    m_dwStandardFlags = dwStandardFlags;
    m_nKindCode = nKindCode;
    if (pColumns != nullptr && pColumns->GetSize() > 0)
        m_columns = *pColumns;
    else {
        // Several keys on one field (a link sorted by the linked record's name parts)
        // show as one column.
        for (INT_PTR i = 0; i < m_pSortOrder->m_keys.GetSize(); ++i) {
            const EField nField = m_pSortOrder->m_keys[i]->m_nField;
            if (m_columns.FindByField(nField) < 0)
                m_columns.Add(CRegIndexColItem(nField));
        }
    }
    m_defaultColumns = m_columns;
    if (pszTitleTemplate != nullptr && *pszTitleTemplate != '\0')
        SetTitle(ExpandTermsText(pszTitleTemplate));
    SetListedFlag();
}

CRegIndex::~CRegIndex() = default;

BOOL CRegIndex::HasSubsetCondition() const { return m_pSubset->GetCount() > 0; }

void CRegIndex::SetListedFlag()
{
    m_bListed = !m_strName.IsEmpty() && !m_strTitle.IsEmpty() && m_strName.CompareNoCase("subset") != 0;
}

CString CRegIndex::GetShownTitle() const { return ExpandTermsText(m_strTitle); }

void CRegIndex::SetTitle(LPCTSTR pszTitle) { m_strTitle = pszTitle != nullptr ? pszTitle : ""; }

void CRegIndex::Clear()
{
    m_entries.Resize(4, 0, CItemVector::DEFAULT_PAGE_SIZE, TRUE);
    NoteEntriesReplaced();
    DropKeyTexts();
    m_bTiesOutOfNumberOrder = FALSE;
}

void CRegIndex::Reset()
{
    Clear();
    m_columns = m_defaultColumns;
    m_nDisplaySetting1 = -1;
    m_nDisplaySetting2 = -1;
}

int CRegIndex::CompareWithEntry(const CEnt& ent, int nPosition, int nWhich) const
{
    const DWORD nOther = GetEntNo(nPosition);
    const CEnt* pOther = m_pRegister->GetEnt(nOther);
    if (pOther == nullptr)
        return -1;
    // A record under edit stands where its values from before the edit put it, whatever
    // has been typed into it since: it moves only when it is stored.
    const CSmartEntNoArray& edited = m_pRegister->GetUnderEditList();
    if (nWhich == VALUES_CURRENT && edited.GetCount() != 0 && edited.Find(nOther) >= 0)
        return m_pSortOrder->Compare(ent, nWhich, *pOther, VALUES_BEFORE_EDIT, m_pRegister);
    return m_pSortOrder->Compare(ent, *pOther, m_pRegister, -1, nWhich);
}

int CRegIndex::SearchKey(const CEnt& ent, int nWhich, int& nInsertAt) const
{
    // A probe whose folded first key differs from the record's is ordered by it alone;
    // equal ones, and those without a copy, compare every key (and a copy is taken).
    CIndexKeyTexts::CProbe folded;
    const CFieldCompareData* pFirst = m_pSortOrder->GetCount() > 0 ? m_pSortOrder->m_keys[0] : nullptr;
    // Other records are compared by their alternate values when those are asked for.
    BOOL bKeyTexts = pFirst != nullptr && nWhich != VALUES_ALTERNATE && CanUseKeyTexts(pFirst);
    if (bKeyTexts && !m_keyTexts.IsActive())
        m_keyTexts.Start();
    bKeyTexts = bKeyTexts && folded.Fold(ent.FindFieldVal(pFirst->m_nField, nWhich));
    const CSmartEntNoArray& edited = m_pRegister->GetUnderEditList();
    auto compareAt = [&](int nPos) {
        if (!bKeyTexts)
            return CompareWithEntry(ent, nPos, nWhich);
        const DWORD nRecord = GetEntNo(nPos);
        if (edited.GetCount() != 0 && edited.Find(nRecord) >= 0)
            return CompareWithEntry(ent, nPos, nWhich);
        int nOrder = 0;
        const CIndexKeyTexts::EState nState = m_keyTexts.Compare(nRecord, folded, nOrder);
        if (nState == CIndexKeyTexts::KEY_TEXT && nOrder != 0)
            return -nOrder;
        const CEnt* pOther = m_pRegister->GetEnt(nRecord);
        if (pOther == nullptr)
            return -1;
        if (nState == CIndexKeyTexts::KEY_UNREAD)
            m_keyTexts.Set(nRecord, pOther->FindFieldVal(pFirst->m_nField));
        return m_pSortOrder->Compare(ent, *pOther, m_pRegister, -1, nWhich);
    };
    int lo = 0, hi = GetCount() - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = compareAt(mid);
        if (c < 0)
            hi = mid - 1;
        else if (c > 0)
            lo = mid + 1;
        else
            return mid;
    }
    nInsertAt = lo;
    return -1;
}

int CRegIndex::FindPosition(DWORD nRecord, int nWhich) const
{
    const int nCount = GetCount();
    if (nCount == 0 || nRecord > 0xFFFFF || !m_pRegister->IsAllocated(nRecord))
        return -1;
    const CEnt* pEnt = m_pRegister->GetEnt(nRecord);
    if (pEnt == nullptr)
        return -1;
    // A damaged record does not hold the values it was placed by: it is looked for entry
    // by entry.
    if (m_pRegister->IsDamaged(nRecord)) {
        for (int p = 0; p < nCount; ++p) {
            if (GetEntNo(p) == nRecord)
                return p;
        }
        return -1;
    }
    int nInsertAt = 0;
    const int mid = SearchKey(*pEnt, nWhich, nInsertAt);
    if (mid < 0)
        return -1;
    if (GetEntNo(mid) == nRecord)
        return mid;
    // Records with equal keys stand in no defined order: scan the run both ways.
    for (int p = mid - 1; p >= 0 && CompareWithEntry(*pEnt, p, nWhich) == 0; --p) {
        if (GetEntNo(p) == nRecord)
            return p;
    }
    for (int p = mid + 1; p < nCount && CompareWithEntry(*pEnt, p, nWhich) == 0; ++p) {
        if (GetEntNo(p) == nRecord)
            return p;
    }
    return -1;
}

BOOL CRegIndex::HasSameKeys(const CEnt& first, int nFirstWhich, const CEnt& second, int nSecondWhich) const
{
    auto same = [&](EField nField) {
        const CFieldVal* pFirst = first.FindFieldVal(nField, nFirstWhich);
        const CFieldVal* pSecond = second.FindFieldVal(nField, nSecondWhich);
        const BOOL bFirstSet = pFirst != nullptr && !pFirst->m_bNotSet;
        const BOOL bSecondSet = pSecond != nullptr && !pSecond->m_bNotSet;
        if (!bFirstSet || !bSecondSet)
            return bFirstSet == bSecondSet;
        return pFirst == pSecond || pFirst->IsEqual(pSecond);
    };
    for (INT_PTR k = 0; k < m_pSortOrder->m_keys.GetSize(); ++k) {
        if (!same(m_pSortOrder->m_keys[k]->m_nField))
            return FALSE;
    }
    for (INT_PTR c = 0; c < m_pSubset->m_conditions.GetSize(); ++c) {
        if (!same(m_pSubset->m_conditions[c]->m_nField))
            return FALSE;
    }
    return TRUE;
}

int CRegIndex::InsertRecord(DWORD nRecord, int nWhich)
{
    const CEnt* pEnt = m_pRegister->GetEnt(nRecord);
    if (pEnt == nullptr || !m_pSubset->Matches(*pEnt, m_pRegister, nWhich))
        return -1;
    int lo = 0;
    const int mid = SearchKey(*pEnt, nWhich, lo);
    if (mid >= 0) {
        // After the records with the same keys.
        lo = mid + 1;
        while (lo < GetCount() && CompareWithEntry(*pEnt, lo, nWhich) == 0)
            ++lo;
        if (GetEntNo(lo - 1) > nRecord)
            m_bTiesOutOfNumberOrder = TRUE;
    }
    const DWORD n = nRecord;
    m_entries.InsertAt(DWORD(lo), &n);
    LogChange(*pEnt, nWhich);
    // The copies hold the current values.
    if (m_keyTexts.IsActive()) {
        if (nWhich == VALUES_CURRENT && m_pSortOrder->GetCount() > 0)
            m_keyTexts.Set(nRecord, pEnt->FindFieldVal(m_pSortOrder->m_keys[0]->m_nField, nWhich));
        else
            m_keyTexts.Forget(nRecord);
    }
    for (CFollowingKeyTexts& following : m_followingKeyTexts) {
        if (!following.texts.IsActive())
            continue;
        if (nWhich == VALUES_CURRENT)
            following.texts.Set(nRecord, pEnt->FindFieldVal(following.nField, nWhich));
        else
            following.texts.Forget(nRecord);
    }
    if (m_nAnnotationPosition > lo)
        m_nAnnotationPosition = lo;
    return lo;
}

BOOL CRegIndex::RemoveRecord(DWORD nRecord, int nWhich)
{
    const int nPos = FindPosition(nRecord, nWhich);
    if (nPos < 0)
        return FALSE;
    m_entries.RemoveAt(DWORD(nPos));
    if (const CEnt* pEnt = m_pRegister->GetEnt(nRecord))
        LogChange(*pEnt, nWhich);
    else
        LogChangeKey(kAnyChangeKey);
    m_keyTexts.Forget(nRecord);
    for (CFollowingKeyTexts& following : m_followingKeyTexts)
        following.texts.Forget(nRecord);
    if (m_nAnnotationPosition > nPos)
        m_nAnnotationPosition = nPos;
    return TRUE;
}

void CRegIndex::NoteEntriesReplaced()
{
    m_nGeneration = ++g_nIndexGenerations;
    m_nChanges = 0;
}

void CRegIndex::LogChangeKey(uint64_t nKey)
{
    m_changeLog[size_t(m_nChanges % CHANGE_LOG_SIZE)] = nKey;
    ++m_nChanges;
}

void CRegIndex::LogChange(const CEnt& ent, int nWhich)
{
    // Only the immediate indexes answer for change keys.
    if (m_nInternal == 0)
        return;
    if (m_pSortOrder->GetCount() == 0) {
        LogChangeKey(kAnyChangeKey);
        return;
    }
    const EField nFirst = m_pSortOrder->m_keys[0]->m_nField;
    const uint64_t nKey = ChangeKeyOfValue(ent.FindFieldVal(nFirst, nWhich));
    LogChangeKey(nKey);
    // Searches match records by their current values.
    if (nWhich != VALUES_CURRENT) {
        const uint64_t nCurrentKey = ChangeKeyOfValue(ent.FindFieldVal(nFirst, VALUES_CURRENT));
        if (nCurrentKey != nKey)
            LogChangeKey(nCurrentKey);
    }
}

BOOL CRegIndex::GetChangeKey(const CEntMatchData& condition, uint64_t& nKey) const
{
    if (m_nInternal == 0 || condition.m_bRelaxed || m_pSortOrder->GetCount() == 0 ||
        m_pRegister->GetUnderEditList().GetCount() != 0)
        return FALSE;
    const EField nFirst = m_pSortOrder->m_keys[0]->m_nField;
    auto isSortField = [this](EField nField) {
        for (INT_PTR k = 0; k < m_pSortOrder->m_keys.GetSize(); ++k)
            if (m_pSortOrder->m_keys[k]->m_nField == nField)
                return true;
        return false;
    };
    BOOL bKeyed = FALSE;
    for (INT_PTR c = 0; c < condition.m_conditions.GetSize(); ++c) {
        const CFieldMatchData* pCondition = condition.m_conditions[c];
        // A condition of another kind may match by more than the record's own values.
        if (typeid(*pCondition) != typeid(CTextFieldMatchData) || !isSortField(pCondition->m_nField))
            return FALSE;
        const auto* pText = static_cast<const CTextFieldMatchData*>(pCondition);
        if (bKeyed || pText->m_nField != nFirst || pText->m_nMode != MATCH_MODE_VALUE ||
            (pText->m_nFlags & (TEXT_MATCH_KIND_MASK | TEXT_MATCH_IGNORE_CASE)) !=
                (TEXT_MATCH_EXACT | TEXT_MATCH_IGNORE_CASE) ||
            pText->m_strPattern.IsEmpty())
            continue;
        nKey = CIndexKeyTexts::HashFoldedText(pText->m_strPattern.GetString());
        bKeyed = nKey != kAnyChangeKey;
    }
    return bKeyed;
}

BOOL CRegIndex::IsUnchangedFor(const CChangeMark& mark, uint64_t nKey) const
{
    if (mark.nGeneration != m_nGeneration || mark.nChanges > m_nChanges ||
        m_nChanges - mark.nChanges > uint64_t(CHANGE_LOG_SIZE) || m_nInternal == 0 ||
        m_pRegister->GetUnderEditList().GetCount() != 0)
        return FALSE;
    for (uint64_t n = mark.nChanges; n < m_nChanges; ++n) {
        const uint64_t nLogged = m_changeLog[size_t(n % CHANGE_LOG_SIZE)];
        if (nLogged == nKey || nLogged == kAnyChangeKey)
            return FALSE;
    }
    return TRUE;
}

void CRegIndex::DropKeyTexts()
{
    m_keyTexts.Drop();
    m_followingKeyTexts.clear();
}

CIndexKeyTexts& CRegIndex::FollowingKeyTexts(INT_PTR nKey, EField nField) const
{
    if (m_followingKeyTexts.size() < size_t(nKey))
        m_followingKeyTexts.resize(size_t(nKey)); // field_none, not following
    CFollowingKeyTexts& following = m_followingKeyTexts[size_t(nKey - 1)];
    if (!following.texts.IsActive() || following.nField != nField) {
        following.nField = nField;
        following.texts.Start();
    }
    return following.texts;
}

const CFieldVal* CRegIndex::FetchFieldAt(int nPosition, EField nField, BOOL* pbOwned) const
{
    const DWORD nRecord = GetEntNo(nPosition);
    if (const CEnt* pEnt = m_pRegister->PeekEnt(nRecord)) {
        *pbOwned = FALSE;
        return pEnt->FindFieldVal(nField);
    }
    *pbOwned = TRUE;
    return m_pRegister->ReadPackedField(nRecord, nField);
}

BOOL CRegIndex::CanUseKeyTexts(const CFieldCompareData* pKey) const
{
    if (!s_bUseKeyTexts || m_nInternal == 0 || pKey == nullptr || !pKey->m_bAscending ||
        m_pRegister->GetUnderEditList().GetCount() > MAX_EDITS_BESIDE_KEY_TEXTS)
        return FALSE;
    // The flags the text comparison adds to every key leave a plain folded comparison;
    // one limited in length or from the end does not.
    const auto* pTextKey = dynamic_cast<const CTextFieldCompareData*>(pKey);
    const UINT nFlags = pTextKey != nullptr ? UINT(pTextKey->m_nFlags) : 0u;
    return (nFlags & (CT_LIMITA | CT_LIMITB | CT_FROMEND)) == 0;
}

void CRegIndex::FindRange(const CEntMatchData& condition, int& nLo, int& nHi, const CRegIndex*) const
{
    if ((condition.m_bRelaxed && condition.GetCount() != 1) || m_pSortOrder->GetCount() == 0)
        return;
    const CFieldCompareData* pFirst = m_pSortOrder->m_keys[0];
    for (INT_PTR c = 0; c < condition.m_conditions.GetSize() && nLo <= nHi; ++c) {
        const CFieldMatchData* pCondition = condition.m_conditions[c];
        if (!pCondition->IsConditionOnField(pFirst))
            continue;
        CConditionBounds bounds;
        if (!bounds.Make(*pCondition))
            continue;
        CFieldCompareData* pKey = bounds.Key();
        if (!pFirst->m_bAscending)
            bounds.SetDescending();
        if (pKey->m_nField == pFirst->m_nField && pFirst->IsSameOrder(pKey)) {
            // Bounds of plain text compare with the folded copies of the probed keys: a
            // probe whose copy is there reads neither its record nor its value.
            const BOOL bKeyTexts = CanUseKeyTexts(pKey);
            // Records open for editing may hold other keys than the index placed them by:
            // they are compared by what they hold now.
            DWORD underEdit[MAX_EDITS_BESIDE_KEY_TEXTS];
            int nUnderEdit = 0;
            if (bKeyTexts) {
                const CSmartEntNoArray& edited = m_pRegister->GetUnderEditList();
                for (; nUnderEdit < edited.GetCount(); ++nUnderEdit)
                    underEdit[nUnderEdit] = edited.GetAt(nUnderEdit);
            }
            bounds.FoldBounds(bKeyTexts);
            if ((bounds.IsFolded(false) || bounds.IsFolded(true)) && !m_keyTexts.IsActive())
                m_keyTexts.Start();
            auto compareAt = [&](int nPos, bool bHigh) {
                const DWORD nRecord = GetEntNo(nPos);
                CIndexKeyTexts::EState nState = CIndexKeyTexts::KEY_FULL_COMPARE;
                if (bounds.IsFolded(bHigh) &&
                    std::find(underEdit, underEdit + nUnderEdit, nRecord) == underEdit + nUnderEdit) {
                    int nOrder = 0;
                    nState = m_keyTexts.Compare(nRecord, bounds.Folded(bHigh), nOrder);
                    if (nState == CIndexKeyTexts::KEY_TEXT)
                        return nOrder;
                }
                BOOL bOwned = FALSE;
                const CFieldVal* pValue = FetchFieldAt(nPos, pFirst->m_nField, &bOwned);
                if (nState == CIndexKeyTexts::KEY_UNREAD)
                    m_keyTexts.Set(nRecord, pValue);
                // The condition's own key compares: a prefix bound ranks every text that
                // begins with it as equal to it.
                const int r = CompareFieldValueWithBound(pValue, bounds.Bound(bHigh), pKey, m_pRegister, 0);
                if (bOwned)
                    delete pValue;
                return r;
            };
            if (bounds.HasBound(false)) {
                int lo = nLo, hi = nHi;
                while (lo <= hi) {
                    const int mid = (lo + hi) / 2;
                    if (compareAt(mid, false) < 0)
                        lo = mid + 1;
                    else
                        hi = mid - 1;
                }
                nLo = lo;
            }
            if (bounds.HasBound(true) && nLo <= nHi) {
                // The range is mostly short (a key matches one record or none): steps
                // doubling from its start find its end in a few records, where a search
                // over the rest of the index would read a record at every halving.
                int lo = nLo, hi = nHi;
                for (int nStep = 1; lo <= hi; nStep *= 2) {
                    const int nProbe = nStep - 1 < hi - lo ? lo + nStep - 1 : hi;
                    if (compareAt(nProbe, true) > 0) {
                        hi = nProbe - 1;
                        break;
                    }
                    lo = nProbe + 1;
                    if (nStep > (INT_MAX >> 2))
                        break;
                }
                while (lo <= hi) {
                    const int mid = (lo + hi) / 2;
                    if (compareAt(mid, true) > 0)
                        hi = mid - 1;
                    else
                        lo = mid + 1;
                }
                nHi = hi;
            }
        }
    }
}

void CRegIndex::NarrowByFollowingKeys(const CEntMatchData& condition, int& nLo, int& nHi) const
{
    // Records open for editing may stand where their former keys placed them.
    if (!s_bNarrowByFollowingKeys || condition.m_bRelaxed || m_pRegister->GetUnderEditList().GetCount() != 0)
        return;
    const INT_PTR nKeys = m_pSortOrder->m_keys.GetSize();
    for (INT_PTR k = 0; k + 1 < nKeys && nLo <= nHi; ++k) {
        const CFieldCompareData* pPinned = m_pSortOrder->m_keys[k];
        const CFieldCompareData* pNext = m_pSortOrder->m_keys[k + 1];
        if (!IsWholeTextKey(pPinned) || !HasExactTextCondition(condition, pPinned->m_nField) || !IsWholeTextKey(pNext))
            return;
        BOOL bNarrowed = FALSE;
        for (INT_PTR c = 0; c < condition.m_conditions.GetSize() && nLo <= nHi; ++c) {
            // A text condition with a pattern: an empty bound would rank as an empty value.
            const auto* pCondition = dynamic_cast<const CTextFieldMatchData*>(condition.m_conditions[c]);
            if (pCondition == nullptr || !pCondition->IsConditionOnField(pNext) || pCondition->m_strPattern.IsEmpty())
                continue;
            // As on the first key; a condition of another kind here needs both bounds.
            CConditionBounds bounds;
            if (!bounds.Make(*pCondition) || !bounds.HasBound(false) || !bounds.HasBound(true))
                continue;
            CFieldCompareData* pKey = bounds.Key();
            if (pKey->m_nField != pNext->m_nField || !pNext->IsSameOrder(pKey))
                continue;
            // As on the first key, bounds of plain text compare with folded copies of the
            // probed records' texts (no record here is open for editing).
            const BOOL bKeyTexts = CanUseKeyTexts(pKey);
            bounds.FoldBounds(bKeyTexts);
            CIndexKeyTexts* pTexts =
                bounds.IsFolded(false) || bounds.IsFolded(true) ? &FollowingKeyTexts(k + 1, pNext->m_nField) : nullptr;
            auto compareAt = [&](int nPos, bool bHigh) {
                const DWORD nRecord = GetEntNo(nPos);
                CIndexKeyTexts::EState nState = CIndexKeyTexts::KEY_FULL_COMPARE;
                if (bounds.IsFolded(bHigh)) {
                    int nOrder = 0;
                    nState = pTexts->Compare(nRecord, bounds.Folded(bHigh), nOrder);
                    if (nState == CIndexKeyTexts::KEY_TEXT)
                        return nOrder;
                }
                BOOL bOwned = FALSE;
                const CFieldVal* pValue = FetchFieldAt(nPos, pNext->m_nField, &bOwned);
                if (nState == CIndexKeyTexts::KEY_UNREAD)
                    pTexts->Set(nRecord, pValue);
                const int r = CompareFieldValueWithBound(pValue, bounds.Bound(bHigh), pKey, m_pRegister, 0);
                if (bOwned)
                    delete pValue;
                return r;
            };
            int lo = nLo, hi = nHi;
            while (lo <= hi) {
                const int mid = (lo + hi) / 2;
                if (compareAt(mid, false) < 0)
                    lo = mid + 1;
                else
                    hi = mid - 1;
            }
            nLo = lo;
            lo = nLo;
            hi = nHi;
            while (lo <= hi) {
                const int mid = (lo + hi) / 2;
                if (compareAt(mid, true) > 0)
                    hi = mid - 1;
                else
                    lo = mid + 1;
            }
            nHi = hi;
            bNarrowed = TRUE;
        }
        if (!bNarrowed)
            return;
    }
}

int CRegIndex::FindFirstMatch(const CEntMatchData& condition, int nStart, DWORD nSkip, int nFlags,
                              const CRegIndex* pSource) const
{
    m_nLastVisited = 0;
    if (nStart < 0 || nStart >= GetCount())
        return -1;
    if (condition.GetCount() == 0)
        return condition.m_bRelaxed ? nStart : -1;
    int lo = nStart, hi = GetCount() - 1;
    FindRange(condition, lo, hi, pSource);
    if (lo > hi)
        return -1;
    if ((nFlags & FINDMATCH_WARN_LENGTHY) != 0 && hi - lo >= LENGTHY_SEARCH_RECORDS) {
        if (!GetRecordEngineUi().AskLengthySearch(hi - lo + 1))
            return -1;
        // The views show their state before the long wait begins.
        if (CRegDocBase* pDoc = m_pRegister->GetDocument())
            pDoc->UpdateAllViewsAndRecordHistory();
    }
    NarrowByFollowingKeys(condition, lo, hi);
    int nMisses = 0;
    for (int nPos = lo; nPos <= hi; ++nPos) {
        ++m_nLastVisited;
        const DWORD nRecord = GetEntNo(nPos);
        // The skipped record (the one checked against the others) is not read. A record
        // still packed is tested on the values read from its bytes, when they are all
        // set: it is not unpacked into the cache (and released again) for that.
        const CEnt* pEnt = nRecord != nSkip ? m_pRegister->PeekEnt(nRecord) : nullptr;
        const int nPacked = nRecord != nSkip && pEnt == nullptr ? MatchesPacked(condition, nRecord) : 0;
        if (nPacked == 1) {
            m_pRegister->TrimRecordCache();
            return nPos;
        }
        if (nPacked < 0)
            pEnt = m_pRegister->GetEnt(nRecord);
        if (pEnt != nullptr && condition.Matches(*pEnt, m_pRegister, 0)) {
            m_pRegister->TrimRecordCache();
            return nPos;
        }
        if (++nMisses % 100 == 0)
            m_pRegister->TrimRecordCache();
    }
    m_pRegister->TrimRecordCache();
    return -1;
}

int CRegIndex::MatchesPacked(const CEntMatchData& condition, DWORD nRecord) const
{
    if (m_pRegister->IsDamaged(nRecord))
        return -1;
    for (INT_PTR i = 0; i < condition.m_conditions.GetSize(); ++i) {
        const CFieldMatchData* pCondition = condition.m_conditions[i];
        const std::unique_ptr<CFieldVal> pValue(m_pRegister->ReadPackedField(nRecord, pCondition->m_nField));
        // A value not set, or not read, is left to the record's own test.
        if (pValue == nullptr || pValue->IsNotSet())
            return -1;
        const BOOL bHit = FieldValueMatches(pValue.get(), pCondition, m_pRegister, 0);
        if (condition.m_bRelaxed && bHit)
            return 1;
        if (!condition.m_bRelaxed && !bHit)
            return 0;
    }
    return condition.m_bRelaxed ? 0 : 1;
}

void CRegIndex::BuildFrom(const CRegIndex* pSource, int nWhich)
{
    if (pSource == nullptr) {
        DropKeyTexts();
        RebuildIndexes({this}, nullptr, nWhich);
        return;
    }
    Clear();
    std::vector<DWORD> kept;
    int nSeen = 0;
    auto consider = [&](DWORD nRecord) {
        const CEnt* pEnt = m_pRegister->GetEnt(nRecord);
        if (pEnt != nullptr && m_pSubset->Matches(*pEnt, m_pRegister, nWhich))
            kept.push_back(nRecord);
        if (++nSeen % 100 == 0)
            m_pRegister->TrimRecordCache();
    };
    int lo = 0, hi = pSource->GetCount() - 1;
    pSource->FindRange(*m_pSubset, lo, hi);
    for (int p = lo; p <= hi; ++p)
        consider(pSource->GetEntNo(p));
    if (m_pSortOrder->GetCount() > 0)
        SortByOrder(*this, kept, nWhich);
    m_entries.Resize(4, DWORD(kept.size()), CItemVector::DEFAULT_PAGE_SIZE, FALSE);
    for (size_t i = 0; i < kept.size(); ++i)
        m_entries.SetDWordAt(DWORD(i), kept[i]);
    m_pRegister->TrimRecordCache();
}

const CRegIndex* CRegIndex::Redefine(const CEntCompareData& order, const CEntMatchData& condition)
{
    *m_pSortOrder = order;
    *m_pSubset = condition;
    const CRegIndex* pSource = nullptr;
    int nBestSize = 0;
    for (int i = 0; i < m_pRegister->GetIndexCount(); ++i) {
        const CRegIndex* pIndex = m_pRegister->GetIndex(i);
        // The index kind is the internal flag that also splits change notices; the kind
        // code differs between the built-in indexes and the search results.
        if (pIndex == this || pIndex->HasSubsetCondition() || pIndex->m_nInternal != m_nInternal ||
            pIndex->GetCount() == 0)
            continue;
        int lo = 0, hi = pIndex->GetCount() - 1;
        pIndex->FindRange(condition, lo, hi);
        const int nSize = hi >= lo ? hi - lo + 1 : 0;
        if (pSource == nullptr || nSize < nBestSize) {
            pSource = pIndex;
            nBestSize = nSize;
        }
    }
    // An index that narrows nothing would be read record by record in its own order: the
    // register's own scan tests every record far sooner.
    if (pSource != nullptr && nBestSize >= pSource->GetCount())
        pSource = nullptr;
    BuildFrom(pSource);
    return pSource;
}

void CRegIndex::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ArWriteByte(ar, kIndexMagic);
        ArWriteByte(ar, kIndexVersion);
        m_entries.SerializeBlock(ar);
        CChecksumScopeGuard scope(ar);
        ArWriteWord(ar, m_nInternal);
        m_pSortOrder->Serialize(ar);
        m_pSubset->Serialize(ar);
        ArWriteString(ar, m_strName);
        ArWriteString(ar, m_strTitle);
        ArWriteString(ar, m_strDescription);
        m_columns.Serialize(ar);
        ArWriteDWord(ar, DWORD(m_nDisplaySetting1));
        ArWriteDWord(ar, DWORD(m_nDisplaySetting2));
        ArWriteWord(ar, WORD(m_nAnnotationKind));
        ArWriteWord(ar, WORD(m_nAnnotationItemSize));
        if (m_nAnnotationItemSize != 0)
            m_annotation.Serialize(ar);
        ArWriteDWord(ar, DWORD(m_nAnnotationPosition));
        ArWriteWord(ar, m_bListed ? 1 : 0);
        ArWriteDWord(ar, DWORD(m_nKindCode));
        scope.Close();
        return;
    }
    // An index that fails to load is left empty.
    ScopeExit resetOnFailure([this] { Reset(); });
    if (ArReadByte(ar) != kIndexMagic)
        ThrowPromptException(IDS_REG_INDEX_EXPECTED, 1);
    const BYTE nVersion = ArReadByte(ar);
    if (nVersion > kIndexVersion)
        ThrowPromptException(IDS_UNSUPPORTED_REG_INDEX, 2);
    DropKeyTexts();
    NoteEntriesReplaced();
    m_entries.SerializeBlock(ar);
    CChecksumScopeGuard scope(ar);
    m_nInternal = ArReadWord(ar);
    m_pSortOrder->Serialize(ar);
    m_pSubset->Serialize(ar);
    m_strName = ArReadString(ar);
    m_strTitle = ArReadString(ar);
    m_strDescription = nVersion >= 1 ? ArReadString(ar) : CString();
    m_columns.Load(ar, nVersion >= 3);
    m_nDisplaySetting1 = int(ArReadDWord(ar));
    m_nDisplaySetting2 = int(ArReadDWord(ar));
    const short nKind = short(ArReadWord(ar));
    const WORD nItemSize = ArReadWord(ar);
    if (nItemSize != 0)
        m_annotation.Serialize(ar);
    m_nAnnotationPosition = int(ArReadDWord(ar));
    m_bListed = ArReadWord(ar) != 0;
    m_nKindCode = nVersion >= 2 ? int(ArReadDWord(ar)) : -1;
    const WORD nSum = scope.Close();
    if (ArReadWord(ar) != nSum)
        AfxThrowArchiveException(CArchiveException::genericException);
    // Every record type asks for no annotation: one of another size is dropped.
    (void)nKind;
    if (nItemSize != 0) {
        m_annotation.Resize(m_annotation.GetItemSize(), 0, m_annotation.GetPageSize(), FALSE);
        m_nAnnotationPosition = 0;
    }
    m_defaultColumns = m_columns;
    resetOnFailure.Dismiss();
}

void CRegIndex::ApplyDisplayColumns()
{
    if (!(m_dwStandardFlags & 1))
        return;
    const CEntConfig* pConfig = m_pRegister != nullptr ? m_pRegister->GetConfig() : nullptr;
    CRegIndexColItemArray columns;
    const auto add = [&](const CRegIndexColItem& item) {
        if (item.m_nField != field_none && pConfig != nullptr && pConfig->GetFieldSlot(item.m_nField) < 0 &&
            !pConfig->m_backrefFields.Contains(item.m_nField))
            return;
        for (INT_PTR i = 0; i < columns.GetSize(); ++i) {
            if (columns[i] == item)
                return;
        }
        columns.Add(item);
    };
    for (INT_PTR i = 0; i < m_pSortOrder->m_keys.GetSize(); ++i)
        add(CRegIndexColItem(m_pSortOrder->m_keys[i]->m_nField));
    for (INT_PTR i = 0; i < m_pSubset->m_conditions.GetSize(); ++i) {
        const CFieldMatchData* pCondition = m_pSubset->m_conditions[i];
        if (pCondition != nullptr && pCondition->MatchesVaryingValues())
            add(CRegIndexColItem(pCondition->m_nField));
    }
    for (INT_PTR i = 0; i < m_extraColumns.GetSize(); ++i)
        add(m_extraColumns[i]);
    m_columns = columns;
    m_defaultColumns = columns;
}
