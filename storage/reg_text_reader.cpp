/*
 * Takes field texts out of packed records without building the records, and turns to the
 * single-field getter wherever the packed bytes cannot be used. CRegTextReader does this for one
 * field and one record at a time. CollectDistinctTexts walks the allocated records once, locates
 * all its fields together and keeps one reader per field as its way out. Both depend on
 * GetPackedFieldPart to refuse records that are in memory, and on a locator that may be null.
 */
#include "storage/reg_text_reader.h"

#include "storage/cluster.h"
#include "storage/reg.h"

#include <string>
#include <string_view>
#include <unordered_set>

namespace {

// Hashes a text, looked up without copying it.
struct CTextHash {
    using is_transparent = void;
    // Lookup by string_view needs is_transparent here and a transparent comparison too, hence
    // std::equal_to<> in the set below.
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

using CTextSet = std::unordered_set<std::string, CTextHash, std::equal_to<>>;

// Gives null when the register has no configuration or prototype, or when the locator cannot serve
// these fields; callers then read through the getter.
std::unique_ptr<CPackedTextLocator> NewLocator(CReg& reg, const std::vector<EField>& fields)
{
    if (reg.GetConfig() == nullptr || reg.GetPrototype() == nullptr)
        return nullptr;
    auto pLocator = std::make_unique<CPackedTextLocator>(*reg.GetConfig(), &reg, fields);
    return pLocator->IsUsable() ? std::move(pLocator) : nullptr;
}

} // namespace

BOOL GetPackedFieldPart(const CReg& reg, DWORD nRecord, const BYTE*& pData, int& nLength)
{
    // A cluster holds 32 records, so the number splits into cluster and entry: record 100 is entry
    // 4 of cluster 3.
    const CCluster* pCluster = reg.GetCluster(int(nRecord >> 5));
    const int nEntry = int(nRecord & 31);
    // An occupied slot means the record is in memory, where it may hold changes the packed bytes
    // lack, so those bytes must not be used. The cluster is tested first because the later tests
    // go through it.
    return pCluster != nullptr && reg.IsAllocated(nRecord) && pCluster->GetSlot(nEntry) == nullptr &&
           pCluster->GetFieldPart(nEntry, pData, nLength);
}

CRegTextReader::CRegTextReader(CReg& reg, EField nField)
    : m_reg(reg), m_nField(nField), m_pLocator(NewLocator(reg, {nField}))
{}

const CString& CRegTextReader::Read(DWORD nRecord)
{
    const BYTE* pData = nullptr;
    int nLength = 0;
    if (m_pLocator != nullptr && GetPackedFieldPart(m_reg, nRecord, pData, nLength)) {
        const BYTE* pValue = nullptr;
        // Zero means the field is not set and a positive length gives bytes to decode; a negative
        // one falls through to the getter, as does a failed decode.
        const int nValueLength = m_pLocator->Locate(pData, nLength, &pValue);
        if (nValueLength == 0) {
            m_strText.Empty();
            return m_strText;
        }
        if (nValueLength > 0 && m_pLocator->Decode(pValue, nValueLength, m_strText))
            return m_strText;
    }
    // In memory, of an older layout or damaged: as the getter reads it (and reports it).
    m_getter.Fetch(&m_reg, nRecord, m_nField);
    m_strText = m_getter.GetTextOr("");
    return m_strText;
}

// The arrays pair with the fields by index, so there must be one for each field; whatever they
// held is removed.
void CollectDistinctTexts(CReg& reg, const std::vector<EField>& fields, const std::vector<CStringArray*>& texts)
{
    const size_t nFields = fields.size();
    std::unique_ptr<CPackedTextLocator> pLocator = NewLocator(reg, fields);
    std::vector<std::unique_ptr<CRegTextReader>> readers;
    for (size_t k = 0; k < nFields; ++k) {
        texts[k]->RemoveAll();
        readers.push_back(std::make_unique<CRegTextReader>(reg, fields[k]));
    }
    // Equal packed bytes hold equal texts: a text shared by many records is decoded once.
    std::vector<CTextSet> seenBytes(nFields);
    // Texts that come from the readers have no packed bytes to compare, so the texts themselves
    // need a set as well.
    std::vector<CTextSet> seen(nFields);
    std::vector<const BYTE*> values(nFields);
    std::vector<int> lengths(nFields);
    CString strDecoded;
    CRegMap& map = reg.GetAllocationMap();
    for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1)) {
        const BYTE* pData = nullptr;
        int nLength = 0;
        // Either all fields are located or none is used: if LocateAll fails, each field of this
        // record goes through its reader.
        const BOOL bPacked = pLocator != nullptr && GetPackedFieldPart(reg, n, pData, nLength) &&
                             pLocator->LocateAll(pData, nLength, values.data(), lengths.data());
        for (size_t k = 0; k < nFields; ++k) {
            const CString* pText = nullptr;
            if (bPacked) {
                if (lengths[k] == 0)
                    continue;
                const std::string_view bytes(reinterpret_cast<const char*>(values[k]), size_t(lengths[k]));
                if (seenBytes[k].find(bytes) != seenBytes[k].end())
                    continue;
                if (pLocator->Decode(values[k], lengths[k], strDecoded, k)) {
                    // Bytes are remembered only once they have decoded, so damaged ones reach the
                    // reader in every record that holds them.
                    seenBytes[k].emplace(bytes);
                    pText = &strDecoded;
                }
            }
            // The pointer is good only until this reader's next read; the text is copied into the
            // set and the array before that.
            if (pText == nullptr)
                pText = &readers[k]->Read(n);
            const std::string_view text(pText->GetString(), size_t(pText->GetLength()));
            // The insertion itself tells whether the text is new, which saves a separate lookup.
            if (!text.empty() && seen[k].emplace(text).second)
                texts[k]->Add(*pText);
        }
    }
}

void CollectDistinctTexts(CReg& reg, EField nField, CStringArray& texts)
{
    CollectDistinctTexts(reg, std::vector<EField>{nField}, std::vector<CStringArray*>{&texts});
}
