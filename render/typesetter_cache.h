// The typesetter's font cache: the fonts, metrics and ABC widths of the
// faces laid out on one device-context object, under the text form of their
// style. It hangs on CDC::m_pTypesetterCache (made on first use, deleted with
// the device context), so that the many typesetters of a printed page or a
// window share their fonts.
#pragma once

#include "platform/gui/gdi_object.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CDC;

// The (A, B, C) spacing of each character of a face.
class CFaceABCWidths {
public:
    // From the font selected in the device context.
    void Fill(CDC* dc, const TEXTMETRIC& metrics);
    BOOL IsEmpty() const { return m_abc.empty(); }

    UINT m_nFirst = 0;
    UINT m_nLast = 0;
    std::vector<ABC> m_abc;
};

// One font of the cache, under its key (the text form of its style).
struct TYPESETTER_FACE {
    CString key;
    CFont font;
    CFaceABCWidths abcWidths;
    LOGFONT logFont{};
    TEXTMETRIC metrics{};
};

// The font cache of one device-context object; entries are never removed.
class CTypesetterCacheInfo : public CObject {
public:
    // The entry of the key (exact comparison), or null.
    TYPESETTER_FACE* Find(const CString& key) const;
    TYPESETTER_FACE* Add(std::unique_ptr<TYPESETTER_FACE> face);
    int GetCount() const { return static_cast<int>(m_faces.size()); }

private:
    std::vector<std::unique_ptr<TYPESETTER_FACE>> m_faces;
    std::unordered_map<std::string, TYPESETTER_FACE*> m_byKey;
};
