#include "foundation/file_kinds.h"

#include "foundation/string_utils.h"

#include <cstring>

namespace {

// Field n (from 0) of a text cut at `separator`; FALSE past the last field.
BOOL NthField(CString& field, const CString& text, int n, char separator)
{
    int start = 0;
    for (int i = 0; i < n; ++i) {
        int next = text.Find(separator, start);
        if (next < 0)
            return FALSE;
        start = next + 1;
    }
    int end = text.Find(separator, start);
    field = end < 0 ? text.Mid(start) : text.Mid(start, end - start);
    return TRUE;
}

struct FileKindRow {
    const char* name;
    const char* extensions;
};

const FileKindRow s_kinds[] = {
    {"Word document", "doc"},
    {"GEDCOM", "ged"},
    {"enhanced metafile", "emf"},
    {"metafile", "wmf"},
    {"JPEG image", "jpg,jpe,jpeg"},
    {"PNG image", "png"},
    {"Dralec graphics", "qgf"},
    {"Windows bitmap", "bmp"},
    {"HTML", "html"},
    {"PDF", "pdf"},
    {"compiled HTML help file", "chm"},
    {"DLL", "dll"},
    {"application", "exe"},
    {"standard gene configuration", "gen"},
    {"txt", "txt"},
    {"CSV", "csv"},
    {"Web Database", "dbw"},
    {"XML", "xml"},
    {nullptr, nullptr}, // the database: from the document description string
    {"gene configuration", ""},
    {"picture", ""},
    {"bitmap", ""},
    {"text", ""},
};
const int s_nKinds = static_cast<int>(sizeof(s_kinds) / sizeof(s_kinds[0]));

// The document description's fourth field reads "<name> (*.<ext>)"; worked
// out on first use and kept for the run.
void GetDatabaseKind(CString& name, CString& extension)
{
    static bool s_done = false;
    static CString s_name, s_extension;
    if (!s_done) {
        s_done = true;
        CString description;
        if (AfxLoadStringResource(103, description)) {
            CString field;
            if (!NthField(field, description, 3, '\n'))
                field.Empty();
            int open = field.Find("(*.");
            if (open >= 0) {
                s_name = field.Left(open);
                TrimString(s_name);
                int close = field.Find(')', open + 3);
                s_extension = close >= 0 ? field.Mid(open + 3, close - open - 3) : field.Mid(open + 3);
                TrimString(s_extension);
            }
        }
        if (s_name.IsEmpty())
            s_name = "database";
    }
    name = s_name;
    extension = s_extension;
}

} // namespace

CString GetFileKindName(int kind)
{
    if (kind < 1 || kind > s_nKinds)
        return "unknown";
    if (kind == FILEKIND_DATABASE) {
        CString name, extension;
        GetDatabaseKind(name, extension);
        return name;
    }
    return s_kinds[kind - 1].name;
}

CString GetFileKindExtensions(int kind, BOOL firstOnly)
{
    if (kind < 1 || kind > s_nKinds)
        return "???";
    CString list;
    if (kind == FILEKIND_DATABASE) {
        CString name;
        GetDatabaseKind(name, list);
    } else {
        list = s_kinds[kind - 1].extensions;
    }
    int comma = list.Find(',');
    if (firstOnly && comma >= 0)
        list = list.Left(comma);
    return list;
}

int FileKindFromExtension(const char* fileName)
{
    if (fileName == nullptr)
        return 0;
    const char* dot = strrchr(fileName, '.');
    if (dot == nullptr)
        return 0;
    const char* extension = dot + 1;
    for (int kind = 1; kind <= s_nKinds; ++kind) {
        CString list = GetFileKindExtensions(kind, FALSE);
        CString item;
        for (int i = 0; NthField(item, list, i, ','); ++i) {
            if (!item.IsEmpty() && CompareNoCase1252(item, extension) == 0)
                return kind;
        }
    }
    return 0;
}
