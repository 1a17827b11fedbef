#include "foundation/text_operations.h"

#include "foundation/colour_codes.h"
#include "foundation/mount_points.h"
#include "foundation/path_utils.h"
#include "foundation/string_lists.h"
#include "platform/gui/ole_drag_drop.h"

#include <cctype>
#include <cstring>
#include <vector>

CFixedStringBuffer<2000> WrapText(char leading, const char* text, char trailing)
{
    CFixedStringBuffer<2000> buffer;
    if (leading != '\0')
        buffer.Append(&leading, 1);
    if (text != nullptr && *text != '\0')
        buffer.Append(text, static_cast<int>(strlen(text)));
    if (trailing != '\0')
        buffer.Append(&trailing, 1);
    return buffer;
}

CFixedStringBuffer<2000> MakeFieldCode(const char* name) { return WrapText('<', name, '>'); }

void CollapseSpaces(CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] != ' ' || i == 0 || text[i - 1] != ' ')
            out += text[i];
    text = out;
}

void ConvertLfToCrLf(CString& out, const char* text)
{
    out.Empty();
    if (text == nullptr)
        return;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n')
            out += '\r';
        out += *p;
    }
}

BYTE HexDigitsToByte(char high, char low)
{
    auto value = [](char c) {
        int v = static_cast<unsigned char>(c);
        if (v >= 'a')
            return v - 87;
        if (v >= 'A')
            return v - 55;
        return v - 48;
    };
    return static_cast<BYTE>((value(high) << 4) | value(low));
}

BOOL HexToBytes(const char* text, CByteArray* out)
{
    if (out != nullptr)
        out->RemoveAll();
    if (text == nullptr || out == nullptr)
        return TRUE;
    size_t n = strlen(text);
    for (size_t i = 0; i + 1 < n; i += 2)
        out->Add(HexDigitsToByte(text[i], text[i + 1]));
    return TRUE;
}

CString ModeLetterCode(int mode) { return mode == 1 ? "w" : mode == 2 ? "t" : "n"; }

CString FormatWithThousandsSeparators(ULONGLONG value)
{
    if (value < 1000)
        return FormatUInt64(value);
    return FormatWithThousandsSeparators(value / 1000) + "," + FormatUInt64(value % 1000, 3);
}

CString FormatAmountPart(const FLAG_AND_AMOUNT& value) { return FormatUInt(value.nAmount); }

BOOL ParseFlagAndAmount(FLAG_AND_AMOUNT& value, const char* text)
{
    if (text == nullptr || *text == '\0')
        return FALSE;
    const char* cut = strchr(text, '_');
    if (cut == nullptr || cut == text || cut[1] == '\0')
        return FALSE;
    CString flag(text, static_cast<int>(cut - text));
    int parsedFlag = 0;
    UINT amount = 0;
    if (!ParseTriState(flag, &parsedFlag) || !TryParseUInt(cut + 1, &amount))
        return FALSE;
    value.nFlag = parsedFlag;
    value.nAmount = amount;
    return TRUE;
}

BOOL ParseIntValue(int& value, const char* text) { return text != nullptr && *text != '\0' && ParseInt(text, &value); }

namespace {

bool IsSpace(char c) { return isspace(static_cast<unsigned char>(c)) != 0; }

void TrimRightSpaces(CFixedStringBuffer<100>& line)
{
    int n = line.GetLength();
    while (n > 0 && IsSpace(line.GetText()[n - 1]))
        --n;
    line.SetLength(n);
}

// One line longer than the width, wrapped into `out`.
void WrapOneLine(const CString& line, int width, CStringArray& out)
{
    // runs of white space and of other characters; leading white space
    // joins the first word
    std::vector<CString> runs;
    int i = 0, n = line.GetLength();
    while (i < n) {
        int start = i;
        bool space = IsSpace(line[i]);
        while (i < n && IsSpace(line[i]) == space)
            ++i;
        runs.push_back(line.Mid(start, i - start));
    }
    if (!runs.empty() && IsSpace(runs[0][0])) {
        if (runs.size() == 1) {
            out.Add(CString());
            return;
        }
        runs[1] = runs[0] + runs[1];
        runs.erase(runs.begin());
    }
    CFixedStringBuffer<100> current;
    for (const CString& run : runs) {
        bool space = IsSpace(run[0]);
        if (current.GetLength() == 0 || space) {
            current.Append(run, run.GetLength());
            continue;
        }
        if (current.GetLength() + run.GetLength() > width) {
            TrimRightSpaces(current);
            out.Add(CString(current.GetText()));
            current.Empty();
        }
        current.Append(run, run.GetLength());
    }
    TrimRightSpaces(current);
    if (current.GetLength() > 0)
        out.Add(CString(current.GetText()));
}

} // namespace

void WrapLines(CStringArray& lines, const char* text, int width)
{
    lines.RemoveAll();
    SplitLinesCRLF(lines, text);
    if (width <= 0)
        return;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        if (lines[i].GetLength() <= width)
            continue;
        CStringArray wrapped;
        WrapOneLine(lines[i], width, wrapped);
        if (wrapped.GetSize() == 0) {
            lines[i].Empty();
            continue;
        }
        lines[i] = wrapped[0];
        for (INT_PTR k = 1; k < wrapped.GetSize(); ++k)
            lines.InsertAt(i + k, wrapped[k]);
        i += wrapped.GetSize() - 1;
    }
}

BOOL SetFileTimes(const char* fileName, const FILETIME& time)
{
    CFile file;
    if (fileName == nullptr || !file.Open(fileName, CFile::modeReadWrite | CFile::shareExclusive))
        return FALSE;
    file.Close();
    CFileStatus status;
    if (!CFile::GetStatus(fileName, status))
        return FALSE;
    CTime when(AfxUnixFromFileTime(time));
    status.m_ctime = status.m_mtime = status.m_atime = when;
    try {
        CFile::SetStatus(fileName, status);
    } catch (CFileException* e) {
        AfxCatchGuard caught(e);
        return FALSE;
    }
    return TRUE;
}

CString MakeRelativeToFolder(const char* path, const char* folder)
{
    if (path == nullptr || *path == '\0')
        return CString();
    if (IsRelativePath(path) || folder == nullptr || *folder == '\0' || !IsPathInFolder(path, folder))
        return CString(path);
    return MakePathRelative(path, folder);
}

BOOL IsOnKnownDrive(const char* path)
{
    UINT type = GetDriveTypeOfPath(path);
    return type >= DRIVE_REMOVABLE && type <= DRIVE_RAMDISK;
}

BOOL SetClipboardDataSource(COleDataSource* dataSource)
{
    if (dataSource == nullptr)
        return FALSE;
    try {
        dataSource->SetClipboard();
    } catch (CException* e) {
        AfxCatchGuard caught(e);
        delete dataSource;
        return FALSE;
    }
    return TRUE;
}
