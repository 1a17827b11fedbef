/*
 * Keeps a short list of texts with the latest at index 0 and stores it in three forms: nested
 * encoded string arrays, registry values and an archive. Add moves an item to the front and lets
 * the oldest drop out; a non-zero mode makes it normalise the text first. Loading replaces the
 * current items and takes the stored ones as they are, without normalising them.
 */
#include "ui/recently_used_items.h"

#include "foundation/registry_key.h"
#include "foundation/string_array_codec.h"
#include "foundation/string_utils.h"

IMPLEMENT_SERIAL(CRecentlyUsedItems, CRegPersistObject, 1)

CRecentlyUsedItems::CRecentlyUsedItems() : m_nMode(0), m_nMax(9) {}

CString NormaliseListPath(const char* path)
{
    CString text(path != nullptr ? path : "");
    TrimString(text);
    bool windows = text.GetLength() >= 2 && text[1] == ':';
    // A colon in second place decides at once; otherwise backslashes count as separators only when
    // no slash occurs. "C:/Temp/" becomes "C:\Temp", while "/a\b/" loses just its last slash.
    if (windows || (text.Find('\\') >= 0 && text.Find('/') < 0)) {
        text.Replace('/', '\\');
        bool driveRoot = text.GetLength() == 3 && text[1] == ':' && text[2] == '\\';
        // The root test is repeated after each cut so that a drive root keeps one backslash: "C:"
        // followed by two backslashes is cut once and stops at three characters.
        while (!driveRoot && text.GetLength() > 1 && text[text.GetLength() - 1] == '\\') {
            text.Truncate(text.GetLength() - 1);
            driveRoot = text.GetLength() == 3 && text[1] == ':' && text[2] == '\\';
        }
    } else {
        while (text.GetLength() > 1 && text[text.GetLength() - 1] == '/')
            text.Truncate(text.GetLength() - 1);
    }
    return text;
}

void CRecentlyUsedItems::Add(const char* text)
{
    if (text == nullptr || *text == '\0')
        return;
    CString item = m_nMode != 0 ? NormaliseListPath(text) : CString(text);
    if (item.IsEmpty())
        return;
    int found = -1;
    for (int i = 0; i < GetCount(); ++i) {
        if (m_aItems[i] == item) {
            found = i;
            break;
        }
    }
    // A known item is taken out and reinserted at the front, so the count stays the same; only a
    // new one pushes the last out of a full list. Adding C to A, B, C gives C, A, B.
    if (found >= 0)
        m_aItems.RemoveAt(found);
    else if (GetCount() >= static_cast<int>(m_nMax) && GetCount() > 0)
        m_aItems.RemoveAt(GetCount() - 1);
    m_aItems.InsertAt(0, item);
}

void CRecentlyUsedItems::RemoveAt(int index)
{
    if (index >= 0 && index < GetCount())
        m_aItems.RemoveAt(index);
}

CString CRecentlyUsedItems::SaveToText() const
{
    CStringArray outer;
    outer.Add("a");
    outer.Add(m_nMode == 0 ? "f" : m_nMode == 1 ? "t" : "i");
    CString max;
    max.Format("%u", static_cast<unsigned>(m_nMax));
    outer.Add(max);
    // The items are encoded into a single string first, so the outer array has four elements
    // however many items there are, which LoadFromText checks.
    outer.Add(EncodeStringArray(m_aItems));
    return EncodeStringArray(outer);
}

BOOL CRecentlyUsedItems::LoadFromText(const char* text)
{
    // Emptied before any check, so a refused text leaves no items behind.
    m_aItems.RemoveAll();
    m_nMax = 9;
    CStringArray outer;
    if (text == nullptr || !DecodeStringArray(text, outer) || outer.GetSize() != 4)
        return FALSE;
    if (outer[0] != "a")
        return FALSE;
    // The mode's letter or digit, in either case.
    const CString strMode = outer[1];
    if (strMode.GetLength() != 1)
        return FALSE;
    switch (strMode[0]) {
        case '0':
        case 'F':
        case 'f':
        case 'N':
        case 'n': m_nMode = 0; break;
        case '1':
        case 'T':
        case 't':
        case 'Y':
        case 'y': m_nMode = 1; break;
        case '2':
        case 'I':
        case 'i':
        case 'U':
        case 'u': m_nMode = 2; break;
        default: return FALSE;
    }
    char* end = nullptr;
    long max = strtol(outer[2], &end, 10);
    // Refuses a field without digits, with trailing characters ("9x") or with a value not above
    // zero.
    if (end == outer[2].GetString() || *end != '\0' || max <= 0)
        return FALSE;
    m_nMax = static_cast<DWORD>(max);
    CStringArray items;
    // Too many items refuse the whole text, whereas Serialize cuts the surplus.
    if (!DecodeStringArray(outer[3], items) || items.GetSize() > static_cast<INT_PTR>(m_nMax))
        return FALSE;
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        m_aItems.Add(items[i]);
    return TRUE;
}

BOOL CRecentlyUsedItems::ExchangeWithRegistry(BOOL save, CRegistryKey* key, void* unused)
{
    UNUSED(unused);
    if (key == nullptr)
        return FALSE;
    BOOL ok = TRUE;
    int mode = static_cast<int>(m_nMode);
    int max = static_cast<int>(m_nMax);
    int count = GetCount();
    ExchangeRegInt(&ok, save, key, "Mode", &mode, 0);
    // Max is exchanged before Count because it is passed on as the upper limit of Count.
    ExchangeRegIntInRange(&ok, save, key, "Max", &max, 1, 9, 9);
    ExchangeRegIntInRange(&ok, save, key, "Count", &count, 0, max, 0);
    if (!save) {
        m_nMode = static_cast<DWORD>(mode);
        m_nMax = static_cast<DWORD>(max);
        m_aItems.RemoveAll();
        for (int i = 0; i < count; ++i) {
            CString name, item;
            name.Format("Item%d", i);
            ExchangeRegString(&ok, FALSE, key, name, &item, "");
            m_aItems.Add(item);
        }
    } else {
        for (int i = 0; i < count; ++i) {
            CString name;
            name.Format("Item%d", i);
            CString item = m_aItems[i];
            ExchangeRegString(&ok, TRUE, key, name, &item, "");
        }
    }
    return ok;
}

void CRecentlyUsedItems::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<BYTE>(1);
        ar << m_nMode;
        ar << m_nMax;
        m_aItems.Serialize(ar);
    } else {
        BYTE version = 0;
        ar >> version;
        // Thrown before any member is changed, so an unknown version leaves the list as it was.
        if (version != 1)
            AfxThrowArchiveException(CArchiveException::genericException);
        DWORD mode = 0, max = 0;
        ar >> mode >> max;
        m_nMode = mode;
        // A damaged maximum must not make the list unbounded.
        m_nMax = (max >= 1 && max <= 9) ? max : 9;
        m_aItems.Serialize(ar);
        // Surplus items go from the end, where the oldest are: seven items with a maximum of 5
        // lose two.
        while (GetCount() > static_cast<int>(m_nMax))
            m_aItems.RemoveAt(GetCount() - 1);
    }
}
