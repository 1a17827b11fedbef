// The database menu's backup commands: "Backup" copies the saved database
// file into the backup folder as "<name>.bak"; "Restore" copies a chosen
// backup back as a database file and opens it, keeping a database file of
// that name as its first previous version; "Test Backup" reads a chosen
// backup into a scratch database to show that it can be read, leaving the
// open database as it was.
#pragma once

#include "document/document_command_ids.h"
#include "ui/cmd_base.h"

class CKnDoc;


class CKnDocBackupCmd : public CCmd<CKnDoc> {
public:
    CKnDocBackupCmd(CKnDoc* pDoc, UINT nId, int nKind);
    // Only a database that has a file can be backed up.
    BOOL IsEnabled() override;
    void Execute() override;
};

class CKnDocRestoreCmd : public CCmd<CKnDoc> {
public:
    CKnDocRestoreCmd(CKnDoc* pDoc, UINT nId, int nKind);
    void Execute() override;
    // Copies the backup to the file `pszName` in `pszFolder`. A file there
    // already is kept as its newest previous version, whatever its name, after
    // the user agreed, and put back when the copy fails; one that another copy
    // of the program has open is left alone. TRUE when the file holds the backup.
    static BOOL RestoreBackup(const char* pszBackupPath, const char* pszFolder, const char* pszName);
};

class CKnDocTestBackupCmd : public CCmd<CKnDoc> {
public:
    CKnDocTestBackupCmd(CKnDoc* pDoc, UINT nId, int nKind);
    void Execute() override;
    // Reads the backup into a scratch database and says whether it could.
    static BOOL TestBackup(const char* pszBackupPath);
};

// Reads the whole database file into a scratch database, as an open reads it, with the
// progress window "Testing <path>"; FALSE after the reading's own report and "One or
// more errors occurred", or after the user declined to go on with an old file (the
// test then says that it ended). The open database is not touched, and the program
// goes on whatever the answer.
BOOL TestReadDatabaseFile(const char* pszPath);
