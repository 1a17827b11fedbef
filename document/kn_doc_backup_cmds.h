// The database menu's backup commands: "Backup" copies the saved database
// file into the backup folder as "<name>.bak"; "Test Backup" reads a chosen
// backup into a scratch database to show that it can be read, leaving the
// open database as it was.
#pragma once

#include "ui/cmd_base.h"

class CKnDoc;

#define ID_DATABASE_BACKUP 33136
#define ID_DATABASE_RESTORE 33140
#define ID_DATABASE_TEST_BACKUP 33141

class CKnDocBackupCmd : public CCmd<CKnDoc> {
public:
    CKnDocBackupCmd(CKnDoc* pDoc, UINT nId, int nKind);
    // Only a database that has a file can be backed up.
    BOOL IsEnabled() override;
    void Execute() override;
};

class CKnDocTestBackupCmd : public CCmd<CKnDoc> {
public:
    CKnDocTestBackupCmd(CKnDoc* pDoc, UINT nId, int nKind);
    void Execute() override;
    // Reads the backup into a scratch database and says whether it could.
    static BOOL TestBackup(const char* pszBackupPath);
};
