#include "document/kept_copies.h"

#include "document/previous_versions.h"
#include "document/version_ledger.h"
#include "foundation/file_messages.h"
#include "foundation/path_utils.h"
#include "platform/core/file_identity.h"
#include "platform/core/guarded_file_system.h"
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
        CVersionLedger record;
        record.Load(strDatabase);
        for (int nVersion = 1; nVersion <= CPreviousVersions::MAX_VERSIONS; ++nVersion) {
            const CString strVersion = CPreviousVersions::GetVersionPath(strDatabase, nVersion);
            // Another database's version, in a place the two share, is none of this one's.
            const CString strOf = CPreviousVersions::GetVersionOf(strVersion);
            if (strOf.IsEmpty() || strOf == strDatabase)
                candidates.push_back(
                    {strVersion, strOf.IsEmpty() ? CKeptCopy::NAMED_AS_VERSION : CKeptCopy::PREVIOUS_VERSION});
            // A version a save that stopped held back under its "~" name.
            const CString strHeld = CPreviousVersions::GetHeldPath(strVersion);
            if (record.Find(strHeld, CVersionLedger::HeldPlaceOf(nVersion)).nNumber != 0)
                candidates.push_back({strHeld, CKeptCopy::PREVIOUS_VERSION});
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
    // The database itself under another spelling or another name (its second name, or its
    // copy where the file system has no hard links, left by a save that stopped) is no
    // copy of it: a version in its place holding the database's very bytes tells nothing
    // the database does not. Only a plain file at its name is a copy: a link there is
    // never followed, a pipe never opened.
    const CNameStatus database = AfxLookAtName(strFile);
    CFileIdentity databaseBytes;
    auto isTheDatabase = [&](const CKeptCopy& candidate, const CNameStatus& there) {
        if (candidate.strPath == strFile || there.IsSameFileAs(database))
            return true;
        if (candidate.nKind != CKeptCopy::PREVIOUS_VERSION || !database.IsPlainFile() || there.nSize != database.nSize)
            return false;
        if (!databaseBytes.IsKnown())
            databaseBytes.ReadFrom(strFile, FALSE);
        CFileIdentity bytes;
        return databaseBytes.IsKnown() && bytes.ReadFrom(candidate.strPath, FALSE) &&
               bytes.HasSameContents(databaseBytes);
    };
    std::vector<CKeptCopy> copies;
    for (CKeptCopy& candidate : candidates) {
        if (candidate.strPath.IsEmpty())
            continue;
        const CNameStatus there = AfxLookAtName(candidate.strPath);
        if (!there.IsPlainFile() || isTheDatabase(candidate, there) ||
            !GetFileLastWriteTime(candidate.strPath, &candidate.lastWritten))
            continue;
        copies.push_back(candidate);
    }
    std::stable_sort(copies.begin(), copies.end(), [](const CKeptCopy& first, const CKeptCopy& second) {
        return CompareFileTime(&first.lastWritten, &second.lastWritten) > 0;
    });
    return copies;
}
