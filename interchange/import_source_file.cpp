#include "interchange/import_source_file.h"

#include "foundation/file_messages.h"
#include "platform/core/file.h"

#include <algorithm>

BOOL ReadImportSourceFile(LPCTSTR pszPath, std::string& bytes, CString& strError, size_t nMaxBytes)
{
    bytes.clear();
    strError.Empty();
    CFile file;
    if (pszPath == nullptr || !file.Open(pszPath, CFile::modeRead | CFile::typeBinary)) {
        strError = ReportFileError(FILEERR_OPEN_READ, pszPath != nullptr ? pszPath : "", 0);
        strError.TrimRight();
        return FALSE;
    }
    try {
        char buffer[65536];
        while (bytes.size() < nMaxBytes) {
            const UINT nRead = file.Read(buffer, UINT(std::min(sizeof(buffer), nMaxBytes - bytes.size())));
            if (nRead == 0)
                break;
            bytes.append(buffer, nRead);
        }
        file.Close();
    } catch (CFileException* pError) {
        pError->Delete();
        file.Abort();
        bytes.clear();
        strError = ReportFileError(FILEERR_OPEN_READ, pszPath, 0);
        strError.TrimRight();
        return FALSE;
    }
    return TRUE;
}
