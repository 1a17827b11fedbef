#include "render/typesetter_cache.h"

#include "platform/gui/dc.h"

#include <algorithm>

void CFaceABCWidths::Fill(CDC* dc, const TEXTMETRIC& metrics)
{
    m_nFirst = std::max<UINT>(metrics.tmFirstChar, 32);
    m_nLast = metrics.tmLastChar;
    m_abc.clear();
    if (m_nLast < m_nFirst)
        return;
    m_abc.resize(m_nLast - m_nFirst + 1);
    if ((metrics.tmPitchAndFamily & TMPF_TRUETYPE) != 0 && dc->GetCharABCWidths(m_nFirst, m_nLast, m_abc.data()))
        return;
    std::vector<int> widths(m_abc.size(), 10);
    if (!dc->GetCharWidth(m_nFirst, m_nLast, widths.data()))
        std::fill(widths.begin(), widths.end(), 10);
    for (size_t index = 0; index < widths.size(); ++index)
        m_abc[index] = ABC{0, static_cast<UINT>(std::max(widths[index], 0)), 0};
}

TYPESETTER_FACE* CTypesetterCacheInfo::Find(const CString& key) const
{
    auto found = m_byKey.find(std::string(key));
    return found != m_byKey.end() ? found->second : nullptr;
}

TYPESETTER_FACE* CTypesetterCacheInfo::Add(std::unique_ptr<TYPESETTER_FACE> face)
{
    TYPESETTER_FACE* added = face.get();
    m_byKey.emplace(std::string(added->key), added);
    m_faces.push_back(std::move(face));
    return added;
}
