/*
 * Finds fonts already made for a device context, so that layout and drawing need not create them
 * again. FindStyle and Find lead to a layout face by style parts or by text key; both maps hold
 * plain pointers to entries that m_faces owns. DrawFont keeps a separate, bounded list, searched
 * by font description.
 */
#include "render/typesetter_cache.h"

#include "platform/gui/dc.h"

#include <algorithm>
#include <cstring>

void CFaceABCWidths::Fill(CDC* dc, const TEXTMETRIC& metrics)
{
    m_nFirst = std::max<UINT>(metrics.tmFirstChar, 32);
    m_nLast = metrics.tmLastChar;
    m_abc.clear();
    m_pSpacing.reset();
    if (m_nLast < m_nFirst)
        return;
    const bool trueType = (metrics.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
    // Get looks a code up here as a single byte, so this way serves only fonts that end at 255 or
    // below; a null result falls through to the table.
    if (trueType && m_nLast <= 255 && (m_pSpacing = CCharSpacing::OfSelectedFont(*dc)) != nullptr)
        return;
    m_abc.resize(m_nLast - m_nFirst + 1);
    if (trueType && dc->GetCharABCWidths(m_nFirst, m_nLast, m_abc.data()))
        return;
    std::vector<int> widths(m_abc.size(), 10);
    if (!dc->GetCharWidth(m_nFirst, m_nLast, widths.data()))
        std::fill(widths.begin(), widths.end(), 10);
    // A plain width becomes B, with A and C zero: 7 gives {0, 7, 0}. A negative width is raised to
    // 0 because B is unsigned.
    for (size_t index = 0; index < widths.size(); ++index)
        m_abc[index] = ABC{0, static_cast<UINT>(std::max(widths[index], 0)), 0};
}

TYPESETTER_STYLE_PARTS::TYPESETTER_STYLE_PARTS(const CTextStyle& style)
    : faceName(static_cast<const char*>(style.m_strFaceName)), size(style.m_nSize), flags(style.m_attrs.m_wFlags),
      colour(style.m_attrs.m_crColour)
{}

size_t TYPESETTER_STYLE_PARTS_HASH::operator()(const TYPESETTER_STYLE_PARTS& parts) const
{
    size_t hash = std::hash<std::string>()(parts.faceName);
    for (const size_t part :
         {static_cast<size_t>(parts.size), static_cast<size_t>(parts.flags), static_cast<size_t>(parts.colour)})
        hash = hash * 31 + part;
    return hash;
}

TYPESETTER_FACE* CTypesetterCacheInfo::FindStyle(const TYPESETTER_STYLE_PARTS& parts) const
{
    auto found = m_byParts.find(parts);
    return found != m_byParts.end() ? found->second : nullptr;
}

void CTypesetterCacheInfo::Remember(const TYPESETTER_STYLE_PARTS& parts, TYPESETTER_FACE* face)
{
    m_byParts.emplace(parts, face);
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

CFont* CTypesetterCacheInfo::DrawFont(const LOGFONT& logFont, const CFont* inUse)
{
    auto same = [&logFont](const std::unique_ptr<CDrawFont>& entry) {
        // The numeric fields are compared as bytes, the name only up to its terminator, since what
        // follows it in the array may differ between equal names.
        return std::memcmp(&entry->logFont, &logFont, offsetof(LOGFONT, lfFaceName)) == 0 &&
               std::strncmp(entry->logFont.lfFaceName, logFont.lfFaceName, LF_FACESIZE) == 0;
    };
    auto found = std::find_if(m_drawFonts.begin(), m_drawFonts.end(), same);
    if (found != m_drawFonts.end())
        return &(*found)->font;
    if (m_drawFonts.size() >= DRAW_FONT_LIMIT) {
        // A font still selected must not be deleted, so with inUse at index 0 the entry at index 1
        // goes.
        auto oldest = std::find_if(m_drawFonts.begin(), m_drawFonts.end(),
                                   [inUse](const std::unique_ptr<CDrawFont>& entry) { return &entry->font != inUse; });
        if (oldest != m_drawFonts.end())
            m_drawFonts.erase(oldest);
    }
    auto made = std::make_unique<CDrawFont>();
    made->logFont = logFont;
    // The stock font is kept under the description that failed, so the same request finds it next
    // time.
    if (!made->font.CreateFontIndirect(&logFont))
        made->font.CreateStockObject(SYSTEM_FONT);
    m_drawFonts.push_back(std::move(made));
    return &m_drawFonts.back()->font;
}
