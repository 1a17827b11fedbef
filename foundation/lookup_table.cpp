/*
 * Parses lines into key and value elements, sorts them, and finds keys by binary search. LoadLines
 * must finish with the sort, since Lookup relies on that order.
 */
#include "foundation/lookup_table.h"

#include "foundation/sort_search.h"
#include "foundation/string_utils.h"
#include "foundation/text_file_lines.h"

namespace {

int CompareKeyWithElt(void* container, const void* key, int index, LPARAM)
{
    const CEltArray* elements = static_cast<const CEltArray*>(container);
    return CompareNoCase1252(static_cast<const char*>(key), elements->GetElt(index)->m_strKey);
}

} // namespace

void CLookupTable::LoadLines(const CStringArray& lines, char separator)
{
    m_elements.DeleteAll();
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        CString line = lines[i];
        // Only the left side is trimmed, so a tab or blank that ends a ";SEP" line survives as the
        // separator.
        TrimStringLeft(line);
        if (line.IsEmpty())
            continue;
        if (line[0] == ';') {
            // The new separator applies to the lines after this one.
            if (line.GetLength() == 5 && line.Left(4) == ";SEP")
                separator = line[4];
            continue;
        }
        CString key = line, value;
        // "a=b=c" cut at "=" gives key "a" and value "b=c"; a line without the separator becomes a
        // key with an empty value.
        int cut = separator != '\0' ? line.Find(separator) : -1;
        if (cut >= 0) {
            key = line.Left(cut);
            value = line.Mid(cut + 1);
        }
        TrimString(key);
        TrimString(value);
        if (!key.IsEmpty())
            m_elements.Add(new CElt(key, value));
    }
    m_elements.Sort();
    m_bLoaded = TRUE;
}

BOOL CLookupTable::Load(const char* path, char separator)
{
    m_elements.DeleteAll();
    m_bLoaded = FALSE;
    CStringArray lines;
    CString error;
    if (!ReadTextFileLines(lines, path, 0, 2048, FALSE, &error))
        return FALSE;
    LoadLines(lines, separator);
    return TRUE;
}

const char* CLookupTable::Lookup(const char* key, int* index) const
{
    int found =
        key != nullptr ? BinarySearch(key, const_cast<CEltArray*>(&m_elements), GetCount(), &CompareKeyWithElt) : -1;
    if (found < 0) {
        if (index != nullptr)
            *index = -1;
        return nullptr;
    }
    if (index != nullptr)
        *index = found;
    // The pointer leads into the table's own element, so it must not be kept across a reload.
    return m_elements.GetElt(found)->m_strValue;
}
