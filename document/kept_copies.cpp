#include "document/kept_copies.h"

#include "document/previous_versions.h"
#include "foundation/file_messages.h"
#include "foundation/path_utils.h"
#include "platform/core/linked_file.h"

#include <algorithm>

CString GetBackupPath(LPCTSTR pszDatabasePath, LPCTSTR pszFolder)
{
    CString strName;
    CString strBase;
    CString strExtension;
    if (!SplitPath(pszDatabasePath, nullptr, &strName) || !SplitExtension(strName, &strBase, &strExtension))
        return CString();
    return CombinePath(pszFolder, strBase + ".bak");
}

std::vector<CKeptCopy> FindKeptCopies(LPCTSTR pszDatabasePath, LPCTSTR pszBackupFolder)
{
    // The versions stand beside the file a link leads to; the backup is named after the
    // database as it was opened.
    const CString strFile = LinkedFilePath(pszDatabasePath);
    std::vector<CKeptCopy> candidates;
    auto addVersionsOf = [&](const CString& strDatabase) {
        for (int nVersion = 1; nVersion <= CPreviousVersions::MAX_VERSIONS; ++nVersion) {
            const CString strVersion = CPreviousVersions::GetVersionPath(strDatabase, nVersion);
            const BOOL bKept = CPreviousVersions::GetVersionOf(strVersion) == strDatabase;
            candidates.push_back({strVersion, bKept ? CKeptCopy::PREVIOUS_VERSION : CKeptCopy::NAMED_AS_VERSION});
        }
    };
    addVersionsOf(strFile);
    // A previous version opened as the database has the other versions of its database
    // beside it.
    if (const CString strOf = CPreviousVersions::GetVersionOf(strFile); !strOf.IsEmpty())
        addVersionsOf(strOf);
    candidates.push_back({CPreviousVersions::GetOldFormatCopyPath(strFile), CKeptCopy::OLD_FORMAT_COPY});
    if (pszBackupFolder != nullptr && *pszBackupFolder != '\0')
        candidates.push_back({GetBackupPath(pszDatabasePath, pszBackupFolder), CKeptCopy::BACKUP});
    std::vector<CKeptCopy> copies;
    for (CKeptCopy& candidate : candidates) {
        DWORD dwSize = 0;
        // The database itself under another spelling is no copy of it.
        if (candidate.strPath.IsEmpty() || candidate.strPath == strFile ||
            LinkedFilePath(candidate.strPath) == strFile || !GetFileSizeOf(candidate.strPath, &dwSize) ||
            !GetFileLastWriteTime(candidate.strPath, &candidate.lastWritten))
            continue;
        copies.push_back(candidate);
    }
    std::stable_sort(copies.begin(), copies.end(), [](const CKeptCopy& first, const CKeptCopy& second) {
        return CompareFileTime(&first.lastWritten, &second.lastWritten) > 0;
    });
    return copies;
}
