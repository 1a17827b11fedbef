#include "foundation/file_messages.h"

#include "foundation/date.h"
#include "foundation/date_format.h"
#include "foundation/file_kinds.h"
#include "foundation/string_utils.h"
#include "foundation/time_of_day.h"

#include <cstring>

namespace {

const char* const s_fileErrorFormats[] = {
    "Failed to open %sfile %sfor read access",
    "Failed to open %sfile %sfor write access",
    "Failed to open %sfile %sfor write access",
    "Failed to close %sfile %s",
    "Failed to read from %sfile %s",
    "Failed to write to %sfile %s",
    "Failed to save %sfile %s",
    "Failed to load %sfile %s",
    "%sfile %sis too large to load into memory",
    "%sfile %sis read only",
    "Failed to delete %sfile %s",
    "Failed to rename %sfile %s",
    "Failed to access %sfolder %s",
    "Failed to create %sfolder %s",
    "Failed to read %sfolder %s",
    "Failed to write %sfolder %s",
    "Failed to delete %sfolder %s",
    "Failed to get timestamp of %sfile %s",
    "Failed to set timestamp of %sfile %s",
    "Cannot access %sfile %s",
};

} // namespace

CString ReportFileError(int errorKind, const char* name, int fileKind)
{
    CString text;
    if (errorKind < 1 || errorKind > static_cast<int>(sizeof(s_fileErrorFormats) / sizeof(s_fileErrorFormats[0]))) {
        text = "undefined error";
    } else {
        CString kindName;
        if (fileKind != 0)
            kindName = GetFileKindName(fileKind) + " ";
        CString namePart;
        if (name != nullptr && *name != '\0')
            namePart = CString(name) + " ";
        text.Format(s_fileErrorFormats[errorKind - 1], static_cast<const char*>(kindName),
                    static_cast<const char*>(namePart));
    }
    TrimString(text);
    if (!text.IsEmpty() && IsLowerCaseLetter(static_cast<BYTE>(text[0])))
        text.SetAt(0, static_cast<char>(CharToUpper1252(static_cast<BYTE>(text[0]))));
    int n = text.GetLength();
    if (n == 0 || (text[n - 1] != '.' && text[n - 1] != '!' && text[n - 1] != '?'))
        text += ". ";
    return text;
}

BOOL GetFileLastWriteTime(const char* name, FILETIME* time)
{
    if (name == nullptr || time == nullptr)
        return FALSE;
    CFile file;
    if (!file.Open(name, CFile::modeRead | CFile::shareExclusive))
        return FALSE;
    CFileStatus status;
    BOOL ok = file.GetStatus(status);
    file.Close();
    if (!ok)
        return FALSE;
    *time = AfxFileTimeFromUnix(status.m_mtime.GetTime());
    return TRUE;
}

BOOL GetFileSizeOf(const char* name, DWORD* size)
{
    CFileStatus status;
    if (name == nullptr || *name == '\0' || !CFile::GetStatus(name, status))
        return FALSE;
    if (status.m_attribute & (CFile::directory | CFile::volume))
        return FALSE;
    if (size != nullptr)
        *size = static_cast<DWORD>(status.m_size);
    return TRUE;
}

CString GetFolderOfPath(const char* path)
{
    if (path == nullptr)
        return CString();
    const char* cut = nullptr;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '\\' || *p == '/' || *p == ':')
            cut = p;
    if (cut == nullptr)
        return CString();
    return CString(path, static_cast<int>(cut - path) + (*cut == ':' ? 1 : 0));
}

CString FormatFileTime(const FILETIME& time, UINT timeFlags)
{
    FILETIME local;
    SYSTEMTIME st;
    if (!FileTimeToLocalFileTime(&time, &local) || !FileTimeToSystemTime(&local, &st))
        AfxThrowInvalidArgException();
    CDate date(st.wYear, st.wMonth, st.wDay);
    CTimeOfDay clock(st.wHour * 60 + st.wMinute);
    // Before the user's output pattern is set the locale's stands in: a time is never
    // shown without its day.
    const CString strPattern = g_strOutputDateFormat.IsEmpty() ? GetLocaleDateFormat(TRUE) : g_strOutputDateFormat;
    return FormatDate(date, strPattern) + ", " + clock.Format((timeFlags & 1) != 0);
}
