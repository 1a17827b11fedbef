// The typesetter's font cache: the fonts, metrics and ABC widths of the
// faces laid out on one device-context object, under the text form of their
// style. It hangs on CDC::m_pTypesetterCache (made on first use, deleted with
// the device context), so that the many typesetters of a printed page or a
// window share their fonts.
#pragma once

#include "platform/gui/char_spacing.h"
#include "platform/gui/gdi_object.h"
#include "render/text_style.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CDC;

// The (A, B, C) spacing of each character of a face.
class CFaceABCWidths {
public:
    // From the font selected in the device context. A TrueType font's
    // characters are measured when first asked for, with the font and
    // mapping of this moment.
    void Fill(CDC* dc, const TEXTMETRIC& metrics);
    BOOL IsEmpty() const { return m_nLast < m_nFirst; }
    // The spacing of a character from m_nFirst to m_nLast.
    ABC Get(UINT code) const
    {
        return m_pSpacing ? m_pSpacing->Get(static_cast<unsigned char>(code)) : m_abc[code - m_nFirst];
    }

    UINT m_nFirst = 0;
    UINT m_nLast = 0;

private:
    std::unique_ptr<CCharSpacing> m_pSpacing;
    std::vector<ABC> m_abc; // when there is no m_pSpacing
};

// One font of the cache, under its key (the text form of its style).
struct TYPESETTER_FACE {
    CString key;
    CTextStyle style; // read back from the key
    CFont font;
    CFaceABCWidths abcWidths;
    LOGFONT logFont{};
    TEXTMETRIC metrics{};
};

// What a style's text form is made of: styles equal in these have one key.
// Mark-up switches styles at every code, and finding a face by these parts
// spares writing and reading the text form each time.
struct TYPESETTER_STYLE_PARTS {
    std::string faceName;
    int size = 0;
    WORD flags = 0;
    COLORREF colour = 0;

    explicit TYPESETTER_STYLE_PARTS(const CTextStyle& style);
    bool operator==(const TYPESETTER_STYLE_PARTS& other) const = default;
};
struct TYPESETTER_STYLE_PARTS_HASH {
    size_t operator()(const TYPESETTER_STYLE_PARTS& parts) const;
};

// The font cache of one device-context object; layout entries are never
// removed.
class CTypesetterCacheInfo : public CObject {
public:
    // The entry of the key (exact comparison), or null.
    TYPESETTER_FACE* Find(const CString& key) const;
    TYPESETTER_FACE* Add(std::unique_ptr<TYPESETTER_FACE> face);
    int GetCount() const { return static_cast<int>(m_faces.size()); }
    // The entry found before for a style of these parts, or null; Remember
    // notes the entry of a style's key under its parts.
    TYPESETTER_FACE* FindStyle(const TYPESETTER_STYLE_PARTS& parts) const;
    void Remember(const TYPESETTER_STYLE_PARTS& parts, TYPESETTER_FACE* face);

    // The drawing font of a description (the system font when none can be
    // made): the typesetters of a page draw the same few scaled fonts cell
    // after cell. The oldest drawing fonts give way beyond a limit (zooming
    // makes new sizes), never `inUse`, the one the caller has selected.
    CFont* DrawFont(const LOGFONT& logFont, const CFont* inUse);
    int GetDrawFontCount() const { return static_cast<int>(m_drawFonts.size()); }
    // A drawing font made before, the oldest first.
    CFont* GetDrawFont(int index) const { return &m_drawFonts.at(static_cast<size_t>(index))->font; }
    static constexpr size_t DRAW_FONT_LIMIT = 64;

private:
    struct CDrawFont {
        LOGFONT logFont{};
        CFont font;
    };
    std::vector<std::unique_ptr<TYPESETTER_FACE>> m_faces;
    std::unordered_map<std::string, TYPESETTER_FACE*> m_byKey;
    std::unordered_map<TYPESETTER_STYLE_PARTS, TYPESETTER_FACE*, TYPESETTER_STYLE_PARTS_HASH> m_byParts;
    std::vector<std::unique_ptr<CDrawFont>> m_drawFonts; // oldest first
};
