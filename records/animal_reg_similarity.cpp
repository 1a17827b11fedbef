// The animal similarity search: the letter-pair signature of one animal's name against
// those of all others, kept per record between searches unless the preference says not.
#include "fields/ent_config.h"
#include "fields/field_ids.h"
#include "fields/similarity_signature.h"
#include "foundation/string_utils.h"
#include "records/animal_preferences.h"
#include "records/animal_reg_transient_state.h"
#include "storage/item_vector.h"
#include "storage/reg.h"
#include "storage/reg_field_val_getter.h"
#include "storage/reg_text_reader.h"

#include <algorithm>

namespace {

// The scan keeps at most this many hits.
constexpr int kMaxHits = 1000;

} // namespace

// Only the state is reset; the old signature stays in its slot unused until a new one is written
// over it. A number beyond the cache has nothing to forget.
void CAnimalRegTransientState::FreeSignature(DWORD nRecord)
{
    if (nRecord < m_signatureStates.size())
        m_signatureStates[nRecord] = SIGNATURE_NOT_MADE;
}

// Swapping with empty vectors gives the memory back, which clear() need not do. An empty state
// vector is also what makes GetNameSignature fill the whole cache again.
void CAnimalRegTransientState::FreeAllSignatures()
{
    std::vector<CSimilaritySignature>().swap(m_signatures);
    std::vector<BYTE>().swap(m_signatureStates);
}

// Records known to have no signature are not counted: states of made, none and made give 2.
int CAnimalRegTransientState::GetCachedSignatureCount() const
{
    return int(std::count(m_signatureStates.begin(), m_signatureStates.end(), SIGNATURE_MADE));
}

// Stores a copy of the signature, or, for null, the fact that the name gives none, so that the
// name is not read again. Both vectors grow together: record 7 in a cache of 5 makes both 8 long.
// Growing can move the elements, so pointers returned earlier may no longer hold.
void CAnimalRegTransientState::KeepSignature(DWORD nRecord, const CSimilaritySignature* pSignature)
{
    if (nRecord >= m_signatureStates.size()) {
        m_signatures.resize(size_t(nRecord) + 1);
        m_signatureStates.resize(size_t(nRecord) + 1, SIGNATURE_NOT_MADE);
    }
    if (pSignature != nullptr)
        m_signatures[nRecord] = *pSignature;
    m_signatureStates[nRecord] = pSignature != nullptr ? SIGNATURE_MADE : SIGNATURE_NONE;
}

// Every record's name signature, made in one pass over the names as stored.
void CAnimalRegTransientState::MakeAllSignatures()
{
    CRegMap& map = m_pRegister->GetAllocationMap();
    const int nHighest = map.GetHighestNumber();
    if (nHighest < 0)
        return;
    m_signatures.resize(size_t(nHighest) + 1);
    // All states are reset first, so numbers that the loop does not reach, being unused, stay
    // marked as not made.
    m_signatureStates.assign(size_t(nHighest) + 1, SIGNATURE_NOT_MADE);
    CRegTextReader names(*m_pRegister, a_str_name);
    for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1)) {
        const BOOL bMade = ComputeSimilaritySignature(m_signatures[n], names.Read(n));
        m_signatureStates[n] = bMade ? SIGNATURE_MADE : SIGNATURE_NONE;
    }
}

// Returns a pointer into the cache, a pointer to pBuffer, or null when the name gives no
// signature. A pointer into the cache holds only until the cache grows or is freed, and pBuffer
// must outlive the use of the result.
const CSimilaritySignature* CAnimalRegTransientState::GetNameSignature(DWORD nRecord, CSimilaritySignature* pBuffer)
{
    const BOOL bUseCache = GetAnimalPreferences().bUseNameSimilarityCache;
    if (m_pRegister == nullptr || nRecord >= NO_RECORD)
        return nullptr;
    // Nothing is added while changes are open. Signatures already held are still used then, since
    // a record's own entry is dropped when it is added or updated.
    const BOOL bKeep = !m_bModified && bUseCache;
    // The first signature asked for makes them all: a search reads every name.
    if (bKeep && m_signatureStates.empty())
        MakeAllSignatures();
    if (bUseCache && nRecord < m_signatureStates.size()) {
        if (m_signatureStates[nRecord] == SIGNATURE_MADE)
            return &m_signatures[nRecord];
        if (m_signatureStates[nRecord] == SIGNATURE_NONE)
            return nullptr;
    }
    CRegFieldValGetter getter;
    getter.Fetch(m_pRegister, nRecord, a_str_name);
    const BOOL bMade = ComputeSimilaritySignature(*pBuffer, getter.GetTextOr(""));
    if (bKeep)
        KeepSignature(nRecord, bMade ? pBuffer : nullptr);
    return bMade ? pBuffer : nullptr;
}

void CAnimalRegTransientState::SimilaritySearch(DWORD nRecord, CSignedDWordVector& records, CSignedByteVector& scores,
                                                int& nStoppedAtLimit)
{
    CRegTransientState::SimilaritySearch(nRecord, records, scores, nStoppedAtLimit);
    if (m_pRegister == nullptr)
        return;
    // The preference is a percentage: 50 becomes 0.5. The test below is strict, so a score of
    // exactly 0.5 is then left out.
    const double dThreshold = GetAnimalPreferences().nSimilarityThreshold / 100.0;
    CSimilaritySignature own{};
    const CSimilaritySignature* pOwn = GetNameSignature(nRecord, &own);
    if (pOwn == nullptr)
        return;
    if (pOwn != &own)
        own = *pOwn; // the cache may move while the others are stored
    struct CHit {
        DWORD nRecord;
        int nPercent;
        CString strName;
    };
    std::vector<CHit> hits;
    CSimilaritySignature other{};
    CRegMap& map = m_pRegister->GetAllocationMap();
    for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1)) {
        if (n == nRecord)
            continue;
        const CSimilaritySignature* pOther = GetNameSignature(n, &other);
        if (pOther == nullptr)
            continue;
        const double dScore = SimilarityScore(own, *pOther);
        if (dScore <= dThreshold)
            continue;
        // Tested only once a further match is found, so exactly 1000 matches do not set the flag
        // and the 1001st does. The scan goes by record number, so the hits kept are the first ones
        // met, not the highest scores.
        if (int(hits.size()) >= kMaxHits) {
            nStoppedAtLimit = 1;
            break;
        }
        // The fraction is cut off, not rounded: 0.876 is kept as 87. Hits that differ only below
        // one percent therefore rank as equal.
        hits.push_back({n, int(dScore * 100), CString()});
    }
    // Names are read only for the hits, after the scan, because they serve just to order equal
    // percentages.
    CRegFieldValGetter getter;
    for (CHit& hit : hits) {
        getter.Fetch(m_pRegister, hit.nRecord, a_str_name);
        hit.strName = getter.GetTextOr("");
    }
    // Highest percentage first, then name without regard to case, then record number. The last
    // step leaves no two hits equal, so the result does not depend on how std::sort treats ties.
    std::sort(hits.begin(), hits.end(), [](const CHit& a, const CHit& b) {
        if (a.nPercent != b.nPercent)
            return a.nPercent > b.nPercent;
        const int nOrder = CompareNoCase1252(a.strName, b.strName);
        return nOrder != 0 ? nOrder < 0 : a.nRecord < b.nRecord;
    });
    // Both vectors are extended in step, so that a score has the same position among the added
    // entries as its record.
    for (const CHit& hit : hits) {
        records.AddDWord(hit.nRecord);
        scores.GrowByOne(TRUE);
        *scores.GetAt(scores.GetCount() - 1) = BYTE(hit.nPercent);
    }
}
