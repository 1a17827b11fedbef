// The copies of a database kept apart from its file, named here once for everything that
// makes them or looks for them: the previous versions beside the file (Dogs.gz1, the
// newest, to Dogs.gz9; CPreviousVersions), the copy kept in an old build's format
// (Dogs.ofd) and the backup in the backup folder (Dogs.bak; Database > Backup).
#pragma once

#include "platform/core/core.h"
#include "platform/core/system_time.h"

#include <vector>

// The backup of the database at `pszDatabasePath` in `pszFolder`: the database's name
// with ".bak" for its extension; empty when the name has no extension.
CString GetBackupPath(LPCTSTR pszDatabasePath, LPCTSTR pszFolder);

struct CKeptCopy {
    enum EKind : int {
        PREVIOUS_VERSION,
        OLD_FORMAT_COPY,
        BACKUP,
        // A file in a previous version's place that no save kept there (or that changed
        // since): perhaps a version an older build kept, perhaps another file.
        NAMED_AS_VERSION
    };
    CString strPath;
    EKind nKind = PREVIOUS_VERSION;
    FILETIME lastWritten{};
};

// The kept copies of the database that exist as files, the last written first (in the
// order above where the times are equal). The previous versions and the old-format copy
// are those beside the file the path leads to (through links), and for a previous version
// opened as the database also the other versions of its database (files in their places
// that are no versions are listed as NAMED_AS_VERSION; another database's versions and
// the database's own second name not at all; a version a stopped save held back under
// its "~" name is listed by that name); the backup is looked for in `pszBackupFolder` (not
// at all when it is empty).
std::vector<CKeptCopy> FindKeptCopies(LPCTSTR pszDatabasePath, LPCTSTR pszBackupFolder);
