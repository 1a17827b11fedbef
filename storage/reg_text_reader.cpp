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
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

} // namespace

CRegTextReader::CRegTextReader(CReg& reg, EField nField) : m_reg(reg), m_nField(nField)
{
    if (reg.GetConfig() != nullptr && reg.GetPrototype() != nullptr) {
        m_pLocator = std::make_unique<CPackedTextLocator>(*reg.GetConfig(), &reg, nField);
        if (!m_pLocator->IsUsable())
            m_pLocator.reset();
    }
}

const CString& CRegTextReader::Read(DWORD nRecord)
{
    const CCluster* pCluster = m_pLocator != nullptr ? m_reg.GetCluster(int(nRecord >> 5)) : nullptr;
    const int nEntry = int(nRecord & 31);
    const BYTE* pData = nullptr;
    int nLength = 0;
    if (pCluster != nullptr && m_reg.IsAllocated(nRecord) && pCluster->GetSlot(nEntry) == nullptr &&
        pCluster->GetFieldPart(nEntry, pData, nLength)) {
        const BYTE* pValue = nullptr;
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

void CollectDistinctTexts(CReg& reg, EField nField, CStringArray& texts)
{
    texts.RemoveAll();
    CRegTextReader reader(reg, nField);
    std::unordered_set<std::string, CTextHash, std::equal_to<>> seen;
    CRegMap& map = reg.GetAllocationMap();
    for (DWORD n = map.FindNextSet(0); n < REG_MAP_NUMBERS; n = map.FindNextSet(n + 1)) {
        const CString& strText = reader.Read(n);
        const std::string_view text(strText.GetString(), size_t(strText.GetLength()));
        if (!text.empty() && seen.emplace(text).second)
            texts.Add(strText);
    }
}
