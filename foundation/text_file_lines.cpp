#include "foundation/text_file_lines.h"

#include "foundation/file_locations.h"
#include "foundation/file_messages.h"
#include "foundation/string_lists.h"
#include "ui/message_box.h"

#include <vector>

namespace {

void ReportOrStore(const CString& message, CString* error)
{
    if (error != nullptr)
        *error = message;
    else
        ShowWarning(nullptr, 0, "%s", static_cast<const char*>(message));
}

} // namespace

BOOL ReadTextFileLines(CStringArray& lines, const char* path, int fileKind, int lineLength, BOOL trim, CString* error)
{
    lines.RemoveAll();
    if (error != nullptr)
        error->Empty();
    FILE* file = OpenFileInInstallDir(path, "rt");
    if (file == nullptr) {
        ReportOrStore(ReportFileError(FILEERR_OPEN_READ, path, fileKind), error);
        return FALSE;
    }
    int size = lineLength > 256 ? lineLength : 256;
    std::vector<char> buffer(static_cast<size_t>(size) + 1);
    // one more than the line, as the line reader keeps a byte in hand
    while (ReadTextLine(file, buffer.data(), size + 1, trim ? 0x07 : 0x01))
        lines.Add(buffer.data());
    BOOL failed = ferror(file) != 0;
    CloseFile(file);
    if (failed) {
        lines.RemoveAll();
        ReportOrStore(ReportFileError(FILEERR_READ, path, fileKind), error);
        return FALSE;
    }
    return TRUE;
}

BOOL WriteTextFileLines(const CStringArray& lines, const char* fileName, int fileKind, CString* error)
{
    if (error != nullptr)
        error->Empty();
    FILE* file = OpenFileInInstallDir(fileName, "wt");
    if (file == nullptr) {
        ReportOrStore(ReportFileError(FILEERR_OPEN_WRITE, fileName, fileKind), error);
        return FALSE;
    }
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const CString& line = lines[i];
        if (fwrite(static_cast<const char*>(line), 1, static_cast<size_t>(line.GetLength()), file) !=
                static_cast<size_t>(line.GetLength()) ||
            fputc('\n', file) == EOF) {
            fclose(file);
            ReportOrStore(ReportFileError(FILEERR_WRITE, fileName, fileKind), error);
            return FALSE;
        }
    }
    if (fclose(file) != 0) {
        ReportOrStore(ReportFileError(FILEERR_CLOSE, fileName, fileKind), error);
        return FALSE;
    }
    return TRUE;
}
