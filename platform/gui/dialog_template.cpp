/*
 * Converts between the binary dialog template format and DialogTemplateInfo, in both directions.
 * AfxParseDialogTemplate reads the classic and the extended layout through a bounds-checked
 * Reader, header first and then the controls in order, and copies texts and creation data out of
 * the buffer. AfxBuildDialogTemplate writes the extended layout only, so a parsed classic template
 * comes out extended. The two must agree on field order, on the DWORD alignment of each control
 * and on the class atoms. AfxMakeDialogItem fills in one control for a template assembled in code.
 */
#include "platform/gui/dialog_template.h"

#include "platform/core/byte_order.h"
#include "platform/gui/window_styles.h"

#include <cstring>

namespace {

// Cursor over little-endian template data. A read past the end returns 0 and clears m_ok, which
// nothing sets again, so a caller can read a run of fields and test ok() once after it.
class Reader {
public:
    Reader(const BYTE* p, DWORD size) : m_p(p), m_end(p + size), m_begin(p) {}
    bool ok() const { return m_ok; }
    WORD Word()
    {
        if (m_p + 2 > m_end) {
            m_ok = false;
            return 0;
        }
        WORD w = ReadLE16(m_p);
        m_p += 2;
        return w;
    }
    DWORD Dword()
    {
        DWORD lo = Word();
        // Separate statements fix the order: the low word comes first in the data, and the
        // operands of | may be evaluated in either order.
        DWORD hi = Word();
        return lo | (hi << 16);
    }
    short Short() { return static_cast<short>(Word()); }
    BYTE Byte()
    {
        if (m_p + 1 > m_end) {
            m_ok = false;
            return 0;
        }
        return *m_p++;
    }
    // sz_Or_Ord: 0 = none, 0xFFFF + ordinal, or a zero-terminated string.
    void SzOrOrd(CString& text, WORD& ordinal)
    {
        WORD first = Word();
        ordinal = 0;
        text.Empty();
        if (first == 0)
            return;
        if (first == 0xFFFF) {
            ordinal = Word();
            return;
        }
        // The first unit is already consumed, so it is appended here and String must add to the
        // text rather than clear it.
        AppendUnit(text, first);
        String(text, true);
    }
    void String(CString& text, bool append = false)
    {
        if (!append)
            text.Empty();
        for (;;) {
            WORD ch = Word();
            // A failed read also ends the loop, so text without a terminator stops at the end of
            // the data.
            if (!m_ok || ch == 0)
                return;
            AppendUnit(text, ch);
        }
    }
    void AlignDword()
    {
        // Alignment counts from the start of the template, not from the memory address: offset 30
        // moves to 32, and 32 stays. Padding cut short by the end of the data is no error in
        // itself; the next read reports it.
        size_t off = static_cast<size_t>(m_p - m_begin);
        if (off % 4 != 0)
            m_p += 4 - off % 4;
        if (m_p > m_end)
            m_p = m_end;
    }
    void Skip(size_t n)
    {
        if (m_p + n > m_end) {
            m_ok = false;
            m_p = m_end;
            return;
        }
        m_p += n;
    }
    const BYTE* Pos() const { return m_p; }

private:
    static void AppendUnit(CString& text, WORD ch)
    {
        // Code units carry Windows-1252 bytes; others cannot be shown.
        text += static_cast<char>(ch <= 0xFF ? ch : '?');
    }
    const BYTE* m_p;
    const BYTE* m_end;
    const BYTE* m_begin;
    bool m_ok = true;
};

const char* PredefinedClass(WORD atom)
{
    switch (atom) {
        case 0x80: return "BUTTON";
        case 0x81: return "EDIT";
        case 0x82: return "STATIC";
        case 0x83: return "LISTBOX";
        case 0x84: return "SCROLLBAR";
        case 0x85: return "COMBOBOX";
        default: return nullptr;
    }
}

} // namespace

BOOL AfxParseDialogTemplate(const void* pTemplate, DWORD size, DialogTemplateInfo& info)
{
    if (pTemplate == nullptr)
        return FALSE;
    if (size == 0)
        size = 0x100000; // the caller vouches for the template
    Reader r(static_cast<const BYTE*>(pTemplate), size);
    info = DialogTemplateInfo{};
    WORD w0 = r.Word();
    WORD w1 = r.Word();
    // The extended layout starts with the words 1 and 0xFFFF. In a classic template the same four
    // bytes are the style, low word first: 0x00C0 and 0x80C8 give 0x80C800C0.
    info.extended = (w0 == 1 && w1 == 0xFFFF);
    int count = 0;
    if (info.extended) {
        info.helpId = r.Dword();
        info.exStyle = r.Dword();
        info.style = r.Dword();
    } else {
        info.style = static_cast<DWORD>(w0) | (static_cast<DWORD>(w1) << 16);
        info.exStyle = r.Dword();
    }
    count = r.Word();
    info.x = r.Short();
    info.y = r.Short();
    info.cx = r.Short();
    info.cy = r.Short();
    r.SzOrOrd(info.menuName, info.menuOrdinal);
    WORD classOrd = 0;
    // The class ordinal is dropped, but it has to be read for the caption to start at the right
    // place.
    r.SzOrOrd(info.className, classOrd);
    r.String(info.caption);
    if (info.style & (DS_SETFONT | DS_FIXEDSYS)) {
        info.hasFont = (info.style & DS_SETFONT) != 0;
        info.pointSize = r.Word();
        if (info.extended) {
            info.weight = r.Word();
            info.italic = r.Byte() != 0;
            info.charSet = r.Byte();
        }
        r.String(info.faceName);
    }
    if (!r.ok())
        return FALSE;
    for (int i = 0; i < count; ++i) {
        r.AlignDword();
        DialogItemInfo item;
        if (info.extended) {
            item.helpId = r.Dword();
            item.exStyle = r.Dword();
            item.style = r.Dword();
        } else {
            item.style = r.Dword();
            item.exStyle = r.Dword();
        }
        item.x = r.Short();
        item.y = r.Short();
        item.cx = r.Short();
        item.cy = r.Short();
        item.id = info.extended ? r.Dword() : r.Word();
        if (!info.extended)
            item.id = static_cast<WORD>(item.id);
        WORD atom = 0;
        r.SzOrOrd(item.className, atom);
        if (atom != 0) {
            const char* name = PredefinedClass(atom);
            item.className = name != nullptr ? name : "STATIC";
        } else {
            item.className.MakeUpper();
        }
        r.SzOrOrd(item.text, item.textOrdinal);
        // The creation-data count includes its own two bytes: 0 or 2 means no data,
        // 1 is malformed. The controls read before a malformed one stay in `info`.
        const WORD count = r.Word();
        if (count == 1)
            return FALSE;
        if (count > 2) {
            // A count of 6 means 4 data bytes. The start is taken before Skip moves the cursor,
            // and the copy waits for ok(), so it stays inside the given size.
            const BYTE* p = r.Pos();
            r.Skip(count - 2u);
            if (r.ok())
                item.creationData.assign(p, p + (count - 2u));
        }
        // Tested before the item is stored, so a truncated control is not added.
        if (!r.ok())
            return FALSE;
        info.items.push_back(item);
    }
    return TRUE;
}

namespace {

void PutString(std::vector<BYTE>& out, const CString& s)
{
    // Without the unsigned cast a signed char holding 0xE9 would widen to 0xFFE9, which Reader
    // turns into '?'.
    for (int i = 0; i < s.GetLength(); ++i)
        AppendLE16(out, static_cast<unsigned char>(s[i]));
    AppendLE16(out, 0);
}
void Align(std::vector<BYTE>& out)
{
    while (out.size() % 4 != 0)
        out.push_back(0);
}

} // namespace

std::vector<BYTE> AfxBuildDialogTemplate(const DialogTemplateInfo& info)
{
    std::vector<BYTE> out;
    DWORD style = info.style | (info.hasFont ? DS_SETFONT : 0);
    AppendLE16(out, 1);
    AppendLE16(out, 0xFFFF);
    AppendLE32(out, info.helpId);
    AppendLE32(out, info.exStyle);
    AppendLE32(out, style);
    AppendLE16(out, static_cast<WORD>(info.items.size()));
    AppendLE16(out, static_cast<WORD>(info.x));
    AppendLE16(out, static_cast<WORD>(info.y));
    AppendLE16(out, static_cast<WORD>(info.cx));
    AppendLE16(out, static_cast<WORD>(info.cy));
    if (info.menuOrdinal != 0) {
        AppendLE16(out, 0xFFFF);
        AppendLE16(out, info.menuOrdinal);
    } else {
        PutString(out, info.menuName);
    }
    PutString(out, info.className);
    PutString(out, info.caption);
    // The font block follows the style bit, not hasFont, because the parser looks at the style to
    // decide whether the block is there.
    if (style & DS_SETFONT) {
        AppendLE16(out, static_cast<WORD>(info.pointSize));
        AppendLE16(out, static_cast<WORD>(info.weight));
        out.push_back(info.italic ? 1 : 0);
        out.push_back(info.charSet);
        PutString(out, info.faceName);
    }
    for (const DialogItemInfo& item : info.items) {
        Align(out);
        AppendLE32(out, item.helpId);
        AppendLE32(out, item.exStyle);
        AppendLE32(out, item.style);
        AppendLE16(out, static_cast<WORD>(item.x));
        AppendLE16(out, static_cast<WORD>(item.y));
        AppendLE16(out, static_cast<WORD>(item.cx));
        AppendLE16(out, static_cast<WORD>(item.cy));
        AppendLE32(out, item.id);
        // The order must match PredefinedClass, since the index is added to 0x80: EDIT is at 1 and
        // becomes 0x81.
        static const char* kAtoms[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};
        int atom = -1;
        for (int i = 0; i < 6; ++i)
            if (item.className.CompareNoCase(kAtoms[i]) == 0)
                atom = i;
        if (atom >= 0) {
            AppendLE16(out, 0xFFFF);
            AppendLE16(out, static_cast<WORD>(0x80 + atom));
        } else {
            PutString(out, item.className);
        }
        if (item.textOrdinal != 0) {
            AppendLE16(out, 0xFFFF);
            AppendLE16(out, item.textOrdinal);
        } else {
            PutString(out, item.text);
        }
        AppendLE16(out, item.creationData.empty() ? 0 : static_cast<WORD>(item.creationData.size() + 2));
        out.insert(out.end(), item.creationData.begin(), item.creationData.end());
    }
    return out;
}

// WS_CHILD and WS_VISIBLE are added whatever dwStyle holds, so a hidden control needs WS_VISIBLE
// removed from the returned item's style. Null text becomes an empty string.
DialogItemInfo AfxMakeDialogItem(LPCTSTR lpszClass, DWORD dwStyle, int x, int y, int cx, int cy, UINT nID,
                                 LPCTSTR lpszText)
{
    DialogItemInfo item;
    item.className = lpszClass;
    item.style = WS_CHILD | WS_VISIBLE | dwStyle;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.id = nID;
    item.text = lpszText != nullptr ? lpszText : "";
    return item;
}
